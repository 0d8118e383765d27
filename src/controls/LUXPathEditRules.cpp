/*
 * Works out the entries a typed path offers and, the other way, the text and selection an entry
 * leaves in the edit. CompletionDirectory cuts a text after its last delimiter, and both
 * CompletionItems and PutValue build on that cut. CompletionItems neither checks attributes nor
 * sorts, so OffersEntry and SortCandidates have to be applied to the listing beforehand. The last
 * two functions convert between the code points PutValue counts in and UTF-16 units.
 */
#include "controls/LUXPathEditRules.h"

#include "foundation/Masks.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace controls
{

namespace
{

constexpr uint32_t kAttributeHidden = 0x2;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr int kMaximumDropDownItems = 11;

bool IsDelimiter(char c) noexcept
{
    return c == '\\' || c == '/';
}

bool IsDirectory(const TPathCandidate& candidate) noexcept
{
    return (candidate.attributes & kAttributeDirectory) != 0;
}

} // namespace

std::string CompletionDirectory(std::string_view text)
{
    // Only a backslash switches completion on, but once there is one a slash ends the directory
    // too: "C:\a/b" gives "C:\a/", while "C:/a" gives nothing.
    if (text.find('\\') == std::string_view::npos)
        return {};
    size_t end = text.size();
    while (end > 0 && !IsDelimiter(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

bool OffersEntry(std::string_view name, uint32_t attributes, TObjectTypes objectTypes) noexcept
{
    if (name == "." || name == "..")
        return false;
    // Tested before the kind, so a hidden directory needs both otHidden and otFolders.
    if ((attributes & kAttributeHidden) != 0 && (objectTypes & otHidden) == 0)
        return false;
    if ((attributes & kAttributeDirectory) != 0)
        return (objectTypes & otFolders) != 0;
    return (objectTypes & otNonFolders) != 0;
}

void SortCandidates(std::vector<TPathCandidate>& candidates, TFileSortType sortType)
{
    const auto byName = [](const TPathCandidate& a, const TPathCandidate& b)
    { return rtl::CompareText(a.name, b.name) < 0; };
    switch (sortType)
    {
    case TFileSortType::fstAlphabet:
        std::stable_sort(candidates.begin(), candidates.end(), byName);
        break;
    case TFileSortType::fstFoldersFirst:
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const TPathCandidate& a, const TPathCandidate& b)
                         {
                             // The kind decides first and names are compared only within one kind;
                             // names that compare equal keep the listing's order, as the sort is
                             // stable.
                             if (IsDirectory(a) != IsDirectory(b))
                                 return IsDirectory(a);
                             return byName(a, b);
                         });
        break;
    case TFileSortType::fstNone:
    case TFileSortType::fstCustom:
        break;
    }
}

std::vector<std::string> CompletionItems(std::string_view text, const std::vector<TPathCandidate>& candidates,
                                         bool caseSensitive)
{
    const std::string directory = CompletionDirectory(text);
    std::vector<std::string> items;
    // "C:\Wi" splits into the directory "C:\" and the mask "Wi*"; the directory is put back before
    // each match, so an item is a whole path.
    if (directory.empty())
        return items;
    // The mask knows no character sets, so a "[" in a name is matched as itself.
    const foundation::TMask mask(std::string(text.substr(directory.size())) + "*",
                                 caseSensitive ? foundation::moCaseSensitive : 0);
    for (const TPathCandidate& candidate : candidates)
        if (mask.Matches(candidate.name))
            items.push_back(directory + candidate.name);
    return items;
}

int DropDownHeight(int itemCount, int itemHeight, int editHeight) noexcept
{
    if (itemCount <= 1)
        return editHeight;
    // With 16-pixel items, two items take 48 pixels, and ten or more take 176.
    return itemHeight * std::min(itemCount + 1, kMaximumDropDownItems);
}

int MoveSelection(int selected, int count, bool down) noexcept
{
    if (count <= 0)
        return -1;
    // No selection is one stop of the cycle: with three items Down runs 0, 1, 2, -1 and then 0
    // again, and Up runs the same way backwards.
    if (down)
        return selected < 0 ? 0 : selected >= count - 1 ? -1 : selected + 1;
    return selected < 0 ? count - 1 : selected == 0 ? -1 : selected - 1;
}

TPathEditValue PutValue(std::string_view currentText, std::string_view value)
{
    // Typed "C:\Wi" with the value "C:\Windows" keeps five characters and selects "ndows". If the
    // value does not contain the current text, as when "C:\Users" replaces "C:\Windows", only the
    // directory counts as typed and "Users" is selected.
    const std::string prefix =
        value.find(currentText) != std::string_view::npos ? std::string(currentText) : CompletionDirectory(currentText);
    TPathEditValue result;
    result.text = std::string(value);
    // The prefix can be longer than the value; the limit keeps selLength from going negative.
    const size_t typed = std::min(prefix.size(), value.size());
    result.selStart = static_cast<int>(rtl::Utf8Length(value.substr(0, typed)));
    result.selLength = static_cast<int>(rtl::Utf8Length(value)) - result.selStart;
    return result;
}

int Utf16Position(std::string_view text, int codePoints) noexcept
{
    int units = 0;
    size_t at = 0;
    for (int i = 0; i < codePoints && at < text.size(); ++i)
    {
        // A four-byte UTF-8 sequence lies beyond the basic plane and takes a surrogate pair, hence
        // two units. The minimum of one byte keeps the loop advancing on a byte that starts no
        // sequence.
        const size_t length = std::max<size_t>(1, rtl::Utf8CodePointLength(static_cast<unsigned char>(text[at])));
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

int CodePointPosition(std::string_view text, int utf16Units) noexcept
{
    int codePoints = 0;
    size_t at = 0;
    // A position in the middle of a surrogate pair counts the whole character: one unit into a
    // four-byte character gives 1.
    for (int units = 0; units < utf16Units && at < text.size(); ++codePoints)
    {
        const size_t length = std::max<size_t>(1, rtl::Utf8CodePointLength(static_cast<unsigned char>(text[at])));
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return codePoints;
}

} // namespace controls
