/*
 * Turns the plugin module list into table rows and applies row actions back to it, writes plugin
 * paths in the chosen style, and builds names, flags and parameter texts for archivers. A row
 * holds signs, library name, extensions and path in that order. ToggleWcxGroup and RemoveWcxGroup
 * find the list entries again through the path and extension cells, so BuildWcxRows and these two
 * must agree on the layout. Nothing is remembered between calls; changes go into the list passed
 * in.
 */
#include "options/pages/PluginsRules.h"

#include "filesources/archives/WcxModuleList.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RelativePath.h"

#include <algorithm>

namespace options
{

namespace
{

// Either kind of slash at the end is accepted as it is; an empty text becomes a single backslash.
std::string WithTrailingBackslash(std::string text)
{
    if (text.empty() || (text.back() != '\\' && text.back() != '/'))
        text += '\\';
    return text;
}

// Strips blanks and control characters at both ends. The cast matters where char is signed: bytes
// of 0x80 and above, as in UTF-8 text, would otherwise be negative and be stripped too.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string LibraryName(const std::string& path)
{
    return foundation::ExtractNameWithoutExt(path);
}

} // namespace

std::string ExpandPluginPath(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '/', '\\');
    result = foundation::ExpandVariables(result);
    // Classified only after the variables are expanded, because a path that begins with a variable
    // may turn out to be absolute.
    if (foundation::ClassifyPath(result) == foundation::PathKind::Absolute)
        return foundation::ResolveDotSegments(result);
    return foundation::ExpandFullPath(result);
}

std::string ApplyPluginPathStyle(std::string_view path, int32_t style, std::string_view relativeTo)
{
    if (style != pfsRelativeToProgram && style != pfsRelativeToFolder)
        return std::string(path);
    // The base stays unexpanded for the result, and only the comparison uses its expanded form. If
    // %NAVIGATOR_PATH% stands for C:\App, then C:\App\plugins\a.wcx becomes
    // %NAVIGATOR_PATH%\plugins\a.wcx.
    const std::string base = style == pfsRelativeToProgram ? std::string("%NAVIGATOR_PATH%") : std::string(relativeTo);
    const std::string full = WithTrailingBackslash(ExpandPluginPath(base));
    const std::string relative = foundation::CreateRelativePath(path, full);
    // An unchanged path means no relative form was found, for instance on another drive; putting
    // the base in front would spoil it.
    if (relative == path)
        return std::string(path);
    return WithTrailingBackslash(base) + relative;
}

std::vector<TWcxRow> BuildWcxRows(const filesources::TWCXModuleList& list, int32_t viewMode)
{
    std::vector<TWcxRow> rows;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        const std::string path = list.GetFileName(i);
        const std::string sign = list.GetEnabled(i) ? "+" : "-";
        // Any mode but 0 gives one row per list entry; mode 0 gathers the entries of one file into
        // a single row.
        if (viewMode != 0)
        {
            rows.push_back({sign, LibraryName(path), list.GetExt(i), path});
            continue;
        }
        // If a.wcx serves zip (enabled) and rar (disabled), its row gets the signs "+-" and the
        // extensions "zip rar ", so the nth sign belongs to the nth extension.
        auto row = std::find_if(rows.begin(), rows.end(), [&path](const TWcxRow& r) { return r[3] == path; });
        if (row == rows.end())
            rows.push_back({sign, LibraryName(path), list.GetExt(i) + " ", path});
        else
        {
            (*row)[0] += sign;
            (*row)[2] += list.GetExt(i) + " ";
        }
    }
    return rows;
}

std::vector<std::string> SplitWcxExtensions(std::string_view cell)
{
    std::vector<std::string> extensions;
    size_t start = 0;
    while (start < cell.size())
    {
        const size_t end = std::min(cell.find(' ', start), cell.size());
        // Skips the empty pieces between blanks: "zip  rar " gives just "zip" and "rar".
        if (end > start)
            extensions.emplace_back(cell.substr(start, end - start));
        start = end + 1;
    }
    return extensions;
}

std::string ToggleWcxGroup(filesources::TWCXModuleList& list, const TWcxRow& row)
{
    // The first sign decides for the whole group: "+-" starts enabled, so both entries are
    // disabled and "--" is returned. An empty sign cell also disables.
    const bool enable = !row[0].empty() && row[0][0] == '-';
    std::string signs;
    for (const std::string& extension : SplitWcxExtensions(row[2]))
    {
        const int32_t index = list.Find(row[3], extension);
        if (index >= 0)
            list.SetEnabled(index, enable);
        // A sign is added even for an extension not found in the list, which keeps the signs in
        // step with the extensions.
        signs += enable ? "+" : "-";
    }
    return signs;
}

void RemoveWcxGroup(filesources::TWCXModuleList& list, const TWcxRow& row)
{
    // The index is looked up anew for each extension, since a deletion can shift the entries after
    // it.
    for (const std::string& extension : SplitWcxExtensions(row[2]))
        if (const int32_t index = list.Find(row[3], extension); index >= 0)
            list.Delete(index);
}

TWcxAddResult AddWcxExtensions(filesources::TWCXModuleList& list, std::string_view answer, int32_t flags,
                               const std::string& path)
{
    TWcxAddResult result;
    for (const std::string& extension : SplitWcxExtensions(answer))
    {
        // An extension repeated in the answer is added once: "zip rar zip" on an empty list adds
        // zip and rar and reports the second zip as already assigned.
        if (list.Find(path, extension) >= 0 ||
            std::find(result.added.begin(), result.added.end(), extension) != result.added.end())
            result.alreadyAssigned.push_back(extension);
        else
        {
            list.Add(extension, flags, true, path);
            result.added.push_back(extension);
        }
    }
    return result;
}

std::string PluginCellHint(std::string_view text, int columnWidth, int textWidth)
{
    // No hint if the text fits with 10 to spare: a column of 100 needs none for a text of 90, but
    // does for one of 91.
    if (columnWidth >= textWidth + 10)
        return {};
    std::string hint;
    for (const char ch : text)
        hint += ch == '|' ? std::string("\xC2\xA6") : std::string(1, ch);
    return hint;
}

std::string ArchiverCopyName(std::string_view selected, const std::function<bool(const std::string&)>& exists)
{
    std::string base(selected);
    // A short suffix in brackets is dropped before numbering: "Zip (2)" has its bracket at 4 and 7
    // characters, 4 + 4 >= 7, so the base is "Zip". "Zip (123)" has 9 characters, fails the test
    // and becomes "Zip (123) (2)".
    const size_t open = selected.rfind('(');
    // A "(" at the very start has no blank before it to drop: such a name is its own base.
    if (!selected.empty() && selected.back() == ')' && open != std::string_view::npos && open > 0 &&
        open + 4 >= selected.size())
        base = std::string(selected.substr(0, open - 1));
    // Counting starts at 2 whatever number was dropped, so the lowest free one is taken. The loop
    // ends only when exists returns false.
    for (int k = 2;; ++k)
    {
        std::string name = base + " (" + std::to_string(k) + ")";
        if (!exists(name))
            return name;
    }
}

uint32_t ArchiverFlagsOf(bool fileNameOnlyList, bool showAsNormalFiles) noexcept
{
    return (fileNameOnlyList ? 1u : 0u) | (showAsNormalFiles ? 2u : 0u);
}

uint32_t ArchiverFormModeOf(bool unixPath, bool windowsPath, bool unixAttributes, bool windowsAttributes) noexcept
{
    // Each option has its own bit, so they combine freely: unixPath with windowsAttributes gives 1
    // | 8 = 9.
    return (unixPath ? 1u : 0u) | (windowsPath ? 2u : 0u) | (unixAttributes ? 4u : 0u) | (windowsAttributes ? 8u : 0u);
}

const std::array<TArchiverParam, 12> kArchiverParams = {{
    {"%P", "Archive Program (long name)"},
    {"%p", "Archive Program (short name)"},
    {"%A", "Archive File (long name)"},
    {"%a", "Archive file (short name)"},
    {"%L", "Filelist (long names)"},
    {"%l", "Filelist (short names)"},
    {"%F", "Single filename to process"},
    {"%E", "errorlevel"},
    {"%O", "Change Archiver Listing Encoding"},
    {"%R", "Target subdirecory"},
    {"%S", "Mode dependent, additional command"},
    {"{}", "Add if it is non-empty"},
}};

const std::array<TArchiverParam, 6> kArchiverModifiers = {{
    {"Q", "Quote names with spaces"},
    {"q", "Quote all names"},
    {"W", "Use name only, without path"},
    {"P", "Use path only, without name"},
    {"A", "Use ANSI encoding"},
    {"U", "Use UTF8 encoding"},
}};

std::string ArchiverParamCaption(const TArchiverParam& param)
{
    return std::string(param.param) + " - " + param.description;
}

std::string ArchiverParamToken(std::string_view caption)
{
    // Undoes ArchiverParamCaption by cutting at the first hyphen, so "%E - errorlevel" gives "%E".
    // A parameter must therefore contain no hyphen itself; a caption without one is returned
    // whole, trimmed.
    return std::string(Trimmed(caption.substr(0, std::min(caption.find('-'), caption.size()))));
}

std::string InsertAtCaret(std::string_view text, int32_t selStart, int32_t selLength, std::string_view insert,
                          int32_t& caret)
{
    // Start and length are clamped to the text, so a negative or too large selection cannot reach
    // outside it. In "abcdef", start 2 and length 3 with "XY" inserted give "abXYf" and a caret of
    // 4, just after the new text. Positions count bytes, not characters.
    const size_t start = std::min(static_cast<size_t>(std::max(selStart, 0)), text.size());
    const size_t length = std::min(static_cast<size_t>(std::max(selLength, 0)), text.size() - start);
    std::string result(text.substr(0, start));
    result += insert;
    result += text.substr(start + length);
    caret = static_cast<int32_t>(start + insert.size());
    return result;
}

} // namespace options
