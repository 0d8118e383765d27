// How the plug-in and archiver option pages turn their lists into grid rows and back: the stored
// form of a plug-in path, the packer page's two views, and the archivers page's naming, bits and
// parameter menu.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class TWCXModuleList;
}

namespace options
{

// `Plugins/PluginFilenameStyle`.
enum TPluginFilenameStyle : int32_t
{
    pfsAbsolute,
    pfsRelativeToProgram,
    pfsRelativeToFolder,
};

// The path as a new plug-in's is stored: style 1 relative to "%NAVIGATOR_PATH%", style 2 relative to
// `relativeTo` (which may hold variables), written after that base; unchanged for other styles and
// for a path that has no relative form (another drive).
std::string ApplyPluginPathStyle(std::string_view path, int32_t style, std::string_view relativeTo);
// A stored path as the system takes it: variables expanded, dot segments resolved.
std::string ExpandPluginPath(std::string_view path);

// One grid row of the packer page: signs, library name, extensions, library path.
using TWcxRow = std::array<std::string, 4>;
// Mode 0: one row a library, one sign a extension in the order of the extensions ("zip rar ", each
// followed by a blank); mode 1: one row an entry.
std::vector<TWcxRow> BuildWcxRows(const filesources::TWCXModuleList& list, int32_t viewMode);
// The extensions of a grouped row's cell, in order.
std::vector<std::string> SplitWcxExtensions(std::string_view cell);
// Enable of a grouped row: the first sign decides for every extension; the new signs.
std::string ToggleWcxGroup(filesources::TWCXModuleList& list, const TWcxRow& row);
// Removes every entry of a grouped row.
void RemoveWcxGroup(filesources::TWCXModuleList& list, const TWcxRow& row);

struct TWcxAddResult
{
    std::vector<std::string> added;
    std::vector<std::string> alreadyAssigned;
};
// The answer of "Enter extension" split at blanks (runs of blanks too): each extension the library
// has no entry for yet becomes an enabled entry with the flags.
TWcxAddResult AddWcxExtensions(filesources::TWCXModuleList& list, std::string_view answer, int32_t flags,
                               const std::string& path);

// A cell's hint: its text with '|' shown as '¦', only when the column is too narrow for it.
std::string PluginCellHint(std::string_view text, int columnWidth, int textWidth);

// The first "Base (k)", k from 2, that `exists` refuses; the base of "ZIP (2)" is "ZIP", and a name
// whose "(" starts it is its own base.
std::string ArchiverCopyName(std::string_view selected, const std::function<bool(const std::string&)>& exists);
// "Flags" and "FormMode" from the boxes; the bits without a box are cleared.
uint32_t ArchiverFlagsOf(bool fileNameOnlyList, bool showAsNormalFiles) noexcept;
uint32_t ArchiverFormModeOf(bool unixPath, bool windowsPath, bool unixAttributes, bool windowsAttributes) noexcept;

struct TArchiverParam
{
    const char* param;
    const char* description;
};
// The parameters, then (after a separator) the modifiers.
extern const std::array<TArchiverParam, 12> kArchiverParams;
extern const std::array<TArchiverParam, 6> kArchiverModifiers;
// "%P - Archive Program (long name)".
std::string ArchiverParamCaption(const TArchiverParam& param);
// What an item of the menu inserts: its caption before the first '-', trimmed.
std::string ArchiverParamToken(std::string_view caption);
// `text` with its selection replaced by `insert`; `caret` moves after it.
std::string InsertAtCaret(std::string_view text, int32_t selStart, int32_t selLength, std::string_view insert,
                          int32_t& caret);

} // namespace options
