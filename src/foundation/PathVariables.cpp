/*
 * Turns variables inside paths into folders and back, and answers small questions about paths. One
 * process-wide state holds the two program folders, a borrowed variable list and the day its date
 * was last renewed, all guarded by one mutex. ExpandVariables replaces folder variables, then list
 * variables and, with the mutex released, environment variables; ExpandFullPath builds on its
 * result. The mutex is not recursive, so a thread that holds LockPathVariables must not call the
 * functions here that take it themselves.
 */
#include "foundation/PathVariables.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/LocalClock.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <cmath>

namespace foundation
{

namespace
{

struct VariableState
{
    std::mutex lock;
    // Borrowed, not owned: expansions call through this pointer, so the owner must unregister the
    // list before destroying it.
    PathVariableList* list = nullptr;
    std::string programFolder; // without trailing '\'
    std::string configFolder;
    int64_t lastDateRefresh = 0; // day number of the last renewal of the date variable
};

VariableState& State()
{
    static VariableState state;
    return state;
}

char FoldAscii(char ch) noexcept
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

size_t FindIgnoringCase(std::string_view text, std::string_view needle, size_t from)
{
    // An empty needle finds nothing. ReplaceIgnoringCase relies on that: an empty name with an
    // empty value would never move its search position forward.
    if (needle.empty() || text.size() < needle.size())
        return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i)
    {
        size_t k = 0;
        while (k < needle.size() && FoldAscii(text[i + k]) == FoldAscii(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

void ReplaceIgnoringCase(std::string& text, std::string_view name, std::string_view value, bool all)
{
    size_t from = 0;
    while (true)
    {
        const size_t found = FindIgnoringCase(text, name, from);
        if (found == std::string::npos)
            return;
        text.replace(found, name.size(), value);
        if (!all)
            return;
        // The search resumes behind the inserted value, so a value that contains the name itself
        // is not expanded again and the loop ends.
        from = found + value.size();
    }
}

std::string WithoutTrailingBackslash(std::string_view folder)
{
    // "C:\" becomes "C:", so "%NAVIGATOR_PATH%\x" expands to "C:\x" with a single separator.
    if (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    return std::string(folder);
}

bool IsAsciiLetter(char ch) noexcept
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Renews the date variable once a day; the state's lock is held.
void RefreshTodaysDate(VariableState& state)
{
    const double now = LocalNow();
    // The whole part of the time value counts days; floor drops the time of day, so the comparison
    // changes only at midnight.
    const auto today = static_cast<int64_t>(std::floor(now));
    if (today == state.lastDateRefresh || state.list == nullptr)
        return;
    for (size_t i = 0; i < state.list->VariableCount(); ++i)
    {
        if (state.list->VariableName(i) == kTodaysDateVariable)
        {
            const DateTimeFields fields = DecodeDateTime(now);
            state.list->SetVariablePath(i, FormatVariableDate(fields.year, fields.month, fields.day));
            break;
        }
    }
    // Recorded even when the list has no date variable, which saves the scan until the next day or
    // until a new or refilled list sets the day back to 0.
    state.lastDateRefresh = today;
}

} // namespace

std::unique_lock<std::mutex> LockPathVariables()
{
    return std::unique_lock(State().lock);
}

void SetPathVariableList(PathVariableList* list)
{
    VariableState& state = State();
    const std::lock_guard guard(state.lock);
    state.list = list;
    state.lastDateRefresh = 0;
}

void UnregisterPathVariableList(const PathVariableList* list)
{
    VariableState& state = State();
    const std::lock_guard guard(state.lock);
    if (state.list == list)
        state.list = nullptr;
}

// Takes no lock: the argument stands for the one the caller already holds, and locking here again
// would deadlock.
void PathVariablesRefilled(const std::unique_lock<std::mutex>&)
{
    State().lastDateRefresh = 0;
}

void SetPathVariableFolders(std::string_view programFolder, std::string_view configFolder)
{
    VariableState& state = State();
    const std::lock_guard guard(state.lock);
    state.programFolder = WithoutTrailingBackslash(programFolder);
    state.configFolder = WithoutTrailingBackslash(configFolder);
}

std::string FormatVariableDate(int year, int month, int day)
{
    // The precision in "%2.2d" pads with zeros: 2026, 3, 5 gives "2026-03-05".
    return rtl::Format("%d-%2.2d-%2.2d", {year, month, day});
}

std::string ExpandVariables(std::string_view text)
{
    if (text.empty() || text.find('%') == std::string_view::npos)
        return std::string(text);
    std::string result(text);
    {
        VariableState& state = State();
        const std::lock_guard guard(state.lock);
        ReplaceIgnoringCase(result, "%NAVIGATOR_PATH%", state.programFolder, true);
        ReplaceIgnoringCase(result, "%RV_CONFIG_PATH%", state.configFolder, true);
        // Must come before the walk below, which would otherwise insert the date of an earlier
        // day.
        RefreshTodaysDate(state);
        if (state.list != nullptr)
        {
            // Each variable searches the text left by the ones before it, so a value may contain
            // the name of a variable further down the list, but not of one further up.
            for (size_t i = 0; i < state.list->VariableCount(); ++i)
            {
                const std::string& name = state.list->VariableName(i);
                // The exact-case find decides whether the variable applies at all; once it does,
                // other spellings of the name in the text are replaced too.
                if (!name.empty() && result.find(name) != std::string::npos)
                    ReplaceIgnoringCase(result, name, WithoutTrailingBackslash(state.list->VariablePath(i)), true);
            }
        }
    }
    // Runs last, so names that neither the folders nor the list knew are still intact here, and
    // percent names brought in by their values are expanded as well.
    return detail::ExpandEnvironment(result);
}

std::string ExpandPathVariables(std::string_view path)
{
    std::string result = UnifyPathSeparators(path);
    VariableState& state = State();
    const std::lock_guard guard(state.lock);
    ReplaceIgnoringCase(result, "%NAVIGATOR_PATH%", state.programFolder, false);
    ReplaceIgnoringCase(result, "%RV_CONFIG_PATH%", state.configFolder, false);
    return result;
}

std::string ReplacePathsWithVariables(std::string_view path)
{
    std::string result = UnifyPathSeparators(path);
    VariableState& state = State();
    const std::lock_guard guard(state.lock);
    const auto replaceFirst = [&](const std::string& folder, std::string_view variable)
    {
        // Searching for an empty folder would succeed at position 0 and put the variable in front
        // of every path.
        if (folder.empty())
            return;
        const size_t found = result.find(folder);
        if (found != std::string::npos)
            result.replace(found, folder.size(), variable);
    };
    // The program folder goes first. With "C:\App" and "C:\App\Cfg" as the folders, "C:\App\Cfg\x"
    // becomes "%NAVIGATOR_PATH%\Cfg\x", and the configuration folder is no longer found in it.
    replaceFirst(state.programFolder, "%NAVIGATOR_PATH%");
    replaceFirst(state.configFolder, "%RV_CONFIG_PATH%");
    return result;
}

std::string ExpandFullPath(std::string_view path)
{
    const size_t scheme = path.find("://");
    if (scheme != std::string_view::npos && scheme >= 2)
        return std::string(path);
    std::string result(path);
    for (char& ch : result)
    {
        if (ch == '/')
            ch = '\\';
    }
    result = ExpandVariables(result);
    // The search skips the first character: a bare name, or one whose only '\' is the leading one,
    // stays relative.
    if (result.find('\\', 1) != std::string::npos)
    {
        if (result.size() >= 2 && IsAsciiLetter(result[0]) && result[1] == ':' &&
            detail::IsNetworkDrive(result.substr(0, 2) + "\\"))
            result = ResolveDotSegments(result);
        else
            result = detail::SystemFullPath(result);
    }
    // Folds a doubled separator behind the drive: "c:\\x" becomes "c:\x".
    if (result.size() >= 4 && IsAsciiLetter(result[0]) && result.compare(1, 3, ":\\\\") == 0)
        result.erase(2, 1);
    return result;
}

std::string ShortenPathToWidth(std::string_view path, const TextWidthFunc& textWidth, int width)
{
    if (width <= 0)
        return std::string(path);
    const bool hasDelimiter = path.find('\\') != std::string_view::npos;
    const int margin = textWidth("XXX");
    // The reserve of three characters makes room for the "..\" that may be inserted after the
    // parts have been measured.
    const int available = width - margin;
    std::string result(path);
    if (hasDelimiter)
    {
        std::vector<std::string> parts;
        for (const std::string& part : SplitToArray(path, '\\'))
        {
            if (!part.empty())
                parts.push_back(part);
        }
        // The leading "\\" of a network path belongs to its server: without it the label would show a
        // relative path, and a click on a part would go to one.
        const size_t leading = path.find_first_not_of('\\');
        if (!parts.empty() && leading != 0 && leading != std::string_view::npos)
            parts[0].insert(0, path.substr(0, leading));
        if (parts.size() == 1)
            result = parts[0] + "\\";
        else if (parts.size() > 1)
        {
            const std::string last = parts.back();
            parts.pop_back();
            // Leading folders are kept while they fit together with the last part. At 10 pixels a
            // character and a width of 210, 180 are available: "C:\Users\Docs\Work\file.txt" keeps
            // "C:\Users\" (170 with the name), "Docs\" would make 220, and the result
            // "C:\Users\..\file.txt" takes 200.
            if (textWidth(parts[0] + "\\" + last) < available)
            {
                std::string taken;
                size_t next = 0;
                while (next < parts.size() && textWidth(taken + parts[next] + "\\" + last) < available)
                    taken += parts[next++] + "\\";
                result = next < parts.size() ? taken + "..\\" + last : taken + last;
            }
            else
                result = parts[0] + "\\..\\" + last;
        }
    }
    const int limit = hasDelimiter ? width : width + margin;
    const int target = hasDelimiter ? available : width;
    if (textWidth(result) > limit)
    {
        // Whole UTF-8 characters are removed from the end, so no sequence is split. At 10 pixels a
        // character, a 20-character name without '\' and a width of 100 is cut to 10 characters,
        // then loses three more to the "...".
        while (rtl::Utf8Length(result) > 2 && textWidth(result) > target)
            result.erase(rtl::Utf8CharStart(result, rtl::Utf8Length(result)));
        for (int i = 0; i < 3 && !result.empty(); ++i)
            result.erase(rtl::Utf8CharStart(result, rtl::Utf8Length(result)));
        result += "...";
    }
    return result;
}

bool IsInAnyPath(std::string_view folders, std::string_view path, char delimiter)
{
    const std::string upperPath = rtl::Utf8UpperCase(path);
    for (const std::string& folder : SplitToArray(folders, delimiter))
    {
        std::string upperFolder = rtl::Utf8UpperCase(folder);
        if (!upperFolder.empty() && upperFolder.back() == '\\')
            upperFolder.pop_back();
        if (upperFolder.empty())
            continue; // an empty entry names no folder
        // The character behind the prefix must be '\': "C:\DATA" covers "C:\DATA\X" but not
        // "C:\DATABASE".
        if (upperPath == upperFolder ||
            (upperPath.size() > upperFolder.size() && upperPath.compare(0, upperFolder.size(), upperFolder) == 0 &&
             upperPath[upperFolder.size()] == '\\'))
            return true;
    }
    return false;
}

std::string EnsureExeExtension(std::string_view fileName)
{
    std::string ext = ExtractExtWithoutDot(fileName);
    for (char& ch : ext)
        ch = FoldAscii(ch);
    // The comparison ignores ASCII case and an accepted name keeps its spelling: "tool.Exe" stays,
    // "tool.com" becomes "tool.exe".
    if (ext == "EXE")
        return std::string(fileName);
    return RemoveFileExt(fileName) + ".exe";
}

namespace detail
{

bool EntryMatchesFile(std::string entry, const std::string& fullPath, const std::string& name, bool isDirectory)
{
    // Classified before the trailing '\' is removed, so the entry as written decides between full
    // path and name.
    const bool absolute = ClassifyPath(entry) == PathKind::Absolute;
    if (!entry.empty() && entry.back() == '\\')
    {
        if (!isDirectory)
            return false;
        entry.pop_back();
    }
    return TMaskList(entry, ";", 0).Matches(absolute ? fullPath : name);
}

} // namespace detail

} // namespace foundation
