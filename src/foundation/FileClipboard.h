// Files cut and copied through the system clipboard in the shell's form (a file list, the shell's
// item list and the preferred drop effect), so that they paste in other programs and theirs in
// ours; beside it the percent-encoding of URLs and the plain-text clipboard call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace foundation
{

enum class TClipboardOperation
{
    Copy = 0,
    Cut = 1,
};

// What the clipboard needs of the main window: its handle as the clipboard's owner, the active
// panel's folder and the shell's own paste into a folder (which also takes virtual items). Unset,
// the clipboard has no owner and a paste it cannot read goes nowhere.
struct TFileClipboardHooks
{
    std::function<void*()> ownerWindow;
    std::function<std::string()> activePanelFolder;
    std::function<void(const std::string& folder)> shellPaste;
};
void SetFileClipboardHooks(TFileClipboardHooks hooks);
TFileClipboardHooks FileClipboardHooks();

bool CopyFilesToClipboard(const std::vector<std::string>& fileNames);
bool CutFilesToClipboard(const std::vector<std::string>& fileNames);
// False for an empty list, or when the clipboard cannot be opened or take the drop effect.
bool PutFilesOnClipboard(const std::vector<std::string>& fileNames, TClipboardOperation operation);
// False when the clipboard holds no file list that names existing files: then the shell pastes
// into the active panel's folder where it can.
bool PasteFilesFromClipboard(TClipboardOperation& operation, std::vector<std::string>& fileNames);
void ClearClipboard();
// The shell's item-ID list array ("Shell IDList Array") of the names, below the desktop; its count is
// the lists written. A name the shell cannot parse is left out, or with `refuseUnparsable` gives no
// block at all (the clipboard's rule).
std::vector<uint8_t> MakeShellIdListBlock(const std::vector<std::string>& fileNames, bool refuseUnparsable);
bool PutTextOnClipboard(const std::string& text);

// ASCII letters, digits and !$&'()*+,-./:;=_~@ stay; every other byte becomes "%" and two lower-case
// hexadecimal digits.
std::string PercentEncode(const std::string& text);
// "%" and two hexadecimal digits become that byte; a "%" among the last two characters stays.
// Raises EConvertError for digits that are not hexadecimal.
std::string PercentDecode(const std::string& text);

} // namespace foundation
