/*
 * Answers the custom-columns page's questions about a list of column sets and the texts of a
 * column; no function here modifies what it is given, so acting on an answer is left to the
 * caller. The deletion check counts with the same lookup by file system that callers can use, and
 * "Save as" falls back on the same name builder.
 */
#include "options/pages/CustomColumnsRules.h"

#include "platform/rtl/StringList.h"

#include <charconv>

namespace options
{

std::vector<int> ColumnSetsOfFileSystem(const fileviews::TPanelColumnsList& list, std::string_view fileSystem)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.Count(); ++i)
        if (rtl::CompareText(list.SetAt(i)->FileSystem, fileSystem) == 0)
            indexes.push_back(i);
    return indexes;
}

std::string ProposedSetName(std::string_view base, std::string_view stamp)
{
    return std::string(base) + "(" + std::string(stamp) + ")";
}

std::optional<std::string> SaveAsName(const fileviews::TPanelColumnsList& list, bool answered, std::string_view answer,
                                      std::string_view base, std::string_view stamp)
{
    if (!answered)
        return std::nullopt;
    if (answer.empty() || list.IndexOf(answer) >= 0)
        return ProposedSetName(base, stamp);
    return std::string(answer);
}

TRenameCheck CheckSetRename(const fileviews::TPanelColumnsList& list, std::string_view name)
{
    if (name.empty())
        return TRenameCheck::Empty;
    return list.IndexOf(name) >= 0 ? TRenameCheck::Taken : TRenameCheck::Accepted;
}

bool CanDeleteColumnSet(const fileviews::TPanelColumnsList& list, int index)
{
    // The bounds test has to come before SetAt; an index of -1 simply gives false.
    if (index < 0 || index >= list.Count())
        return false;
    // Sets of other file systems may go down to the last one, so only the general ones are
    // counted: of two either may go, a single one may not.
    if (rtl::CompareText(list.SetAt(index)->FileSystem, fileviews::kGeneralFileSystem) != 0)
        return true;
    return ColumnSetsOfFileSystem(list, fileviews::kGeneralFileSystem).size() > 1;
}

namespace
{

std::string BeforeDescription(const std::string& caption)
{
    // Both blanks belong to the mark: "Size  (bytes)" gives "Size", while "Size (bytes)" stays
    // whole.
    const size_t at = caption.find("  (");
    return at == std::string::npos ? caption : caption.substr(0, at);
}

} // namespace

std::string ColumnTitleOfField(const filesources::TContentFieldMenuItem& item,
                               const filesources::TContentFieldMenuItem* parent)
{
    switch (item.Tag)
    {
    case 0:
        return BeforeDescription(item.Caption);
    case 3:
        return parent ? BeforeDescription(parent->Caption) : item.Caption;
    default:
        return item.Caption;
    }
}

std::string AppendFieldToken(std::string_view contents, std::string_view token)
{
    std::string text(contents);
    if (!text.empty() && text.back() != ' ')
        text += ' ';
    text += token;
    return text;
}

int32_t WidthOfCell(std::string_view text) noexcept
{
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    int32_t width = 0;
    // from_chars skips no blanks itself, hence the loop above. It stops at the first non-digit, so
    // " 120px" gives 120; a number too large for int32_t is an error and gives 0, but "-5" passes
    // as -5.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), width);
    (void)end;
    return error == std::errc() ? width : 0;
}

} // namespace options
