/*
 * Turns a tool item into marked clipboard text and back. Writing uses just the XML form, while
 * pasting strips trailing NULs, then picks a parser by the marker at the start of the text. Both
 * parsers report failure as a null item, which the paste function turns into one error message.
 */
#include "main/toolbar/ToolBarClipboard.h"

#include <vector>

namespace toolbar
{
namespace
{

// The line form's marker: capital letters, then "#BAR#DATA" (ours is one of that shape).
size_t LineMarkerLength(std::string_view text)
{
    constexpr std::string_view kTail = "#BAR#DATA";
    size_t letters = 0;
    while (letters < text.size() && text[letters] >= 'A' && text[letters] <= 'Z')
        ++letters;
    // Needs at least one capital before the tail: "ABC#BAR#DATA" gives 3 + 9 = 12, while
    // "#BAR#DATA" gives 0.
    if (letters == 0 || text.substr(letters, kTail.size()) != kTail)
        return 0;
    return letters + kTail.size();
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            // A break at the very end adds no empty line, but empty lines in between are kept, so
            // "a\r\n\r\nb" gives "a", "", "b" and later fields hold their positions.
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

TToolItemPtr FromLines(std::string_view text, size_t markerLength)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    // The marker must fill the first line by itself, so text can pass ClipboardHasToolBarData and
    // still give null here. Lines past the sixth are ignored.
    if (lines.size() < 6 || lines[0] != text.substr(0, markerLength))
        return nullptr;
    auto program = std::make_unique<TLUXProgramItem>();
    program->Command = lines[1];
    program->Params = lines[2];
    program->Icon = lines[3];
    program->Hint = lines[4];
    program->StartPath = lines[5];
    return program;
}

} // namespace

std::string CopyToolItemText(const TLUXToolItem& item)
{
    return std::string(kToolBarXmlMarker) + TLUXToolBarSerializer::Serialize(*item.Clone());
}

std::string CutToolItemText(const TLUXToolItem& item)
{
    return std::string(kToolBarXmlMarker) + TLUXToolBarSerializer::Serialize(item);
}

bool ClipboardHasToolBarData(std::string_view text)
{
    return text.starts_with(kToolBarXmlMarker) || LineMarkerLength(text) > 0;
}

TToolItemPtr PasteToolItemText(std::string_view text, commands::IFormCommands* formCommands, std::string& error)
{
    // Left in place, a terminating NUL would end up in the last field of the line form.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    TToolItemPtr item;
    if (text.starts_with(kToolBarXmlMarker))
        item = TLUXToolBarSerializer::Deserialize(text.substr(kToolBarXmlMarker.size()),
                                                  TLUXToolBarExtendedLoader(formCommands));
    else if (const size_t markerLength = LineMarkerLength(text); markerLength > 0)
        item = FromLines(text, markerLength);
    // On success `error` is left as the caller passed it.
    if (!item)
        error = rsClipboardContainsInvalidToolbarData.Str();
    return item;
}

} // namespace toolbar
