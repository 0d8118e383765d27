/*
 * Holds the dialog's text and history rules as plain functions that take the time and the history
 * as arguments. MkDirExample trims first and then expands, so the preview and the name finally
 * created follow the same path. AddToMkDirHistory changes the caller's list in place.
 */
#include "controls/MkDirRules.h"

#include "foundation/PathUtils.h"

#include <algorithm>

namespace controls
{
namespace
{

bool Trimmable(char c)
{
    return static_cast<unsigned char>(c) <= 32 || c == '.';
}

bool Blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimComponent(std::string_view part)
{
    // Blanks go first, on a copy, so that "." and ".." are recognised before dots count as
    // trimmable: " .. " gives "..", while "..a. " gives "a".
    std::string_view blankless = part;
    while (!blankless.empty() && Blank(blankless.front()))
        blankless.remove_prefix(1);
    while (!blankless.empty() && Blank(blankless.back()))
        blankless.remove_suffix(1);
    if (blankless == "." || blankless == "..")
        return blankless;
    while (!part.empty() && Trimmable(part.front()))
        part.remove_prefix(1);
    while (!part.empty() && Trimmable(part.back()))
        part.remove_suffix(1);
    return part;
}

} // namespace

std::string TrimMkDirName(std::string_view name)
{
    std::string result;
    size_t start = 0;
    while (true)
    {
        const size_t found = name.find('\\', start);
        result += TrimComponent(name.substr(start, found == std::string_view::npos ? found : found - start));
        if (found == std::string_view::npos)
            break;
        result += '\\';
        start = found + 1;
    }
    return result;
}

std::string ExpandMkDirPattern(std::string_view pattern, rtl::TDateTime now)
{
    std::string result;
    std::string_view rest = pattern;
    while (!rest.empty())
    {
        const size_t open = rest.find('[');
        const size_t close = rest.find(']');
        // An unpaired bracket stops the loop as well: in "[yyyy]-[mm" the year is filled in and
        // "-[mm" is kept as text.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            break;
        result += rest.substr(0, open);
        result += rtl::FormatDateTime(rest.substr(open + 1, close - open - 1), now);
        rest.remove_prefix(close + 1);
    }
    result += rest;
    return result;
}

std::string MkDirExample(std::string_view text, bool extended, rtl::TDateTime now)
{
    const std::string trimmed = TrimMkDirName(text);
    // Because the test sees the trimmed text, blanks before "<" don't hide a pattern. The "<"
    // itself is dropped from the result.
    if (extended && !trimmed.empty() && trimmed.front() == '<')
        return ExpandMkDirPattern(std::string_view(trimmed).substr(1), now);
    return " ";
}

void AddToMkDirHistory(config::THistoryList& history, std::string_view name, bool extended)
{
    const auto found = std::find_if(history.begin(), history.end(),
                                    [name](const config::THistoryItem& entry)
                                    { return foundation::FileNamesEqual(entry.text, name); });
    if (found != history.end())
    {
        // The entry keeps its spelling; only its place and flag change.
        std::rotate(history.begin(), found, found + 1);
        // The rotation has put the found entry first and moved those before it down by one: A, B,
        // C with C found is now C, A, B.
        history.front().tag = extended ? 1 : 0;
        return;
    }
    history.insert(history.begin(), config::THistoryItem{std::string(name), extended ? 1 : 0});
    // A call adds one entry at most, so dropping one keeps a list within the maximum.
    if (history.size() > kMkDirHistoryMax)
        history.pop_back();
}

} // namespace controls
