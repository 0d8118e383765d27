// The decisions of the Windows form helpers that need no window: how an icon reference names a file
// and an icon, which root a newly mapped drive opens, the clipboard text of network names, the
// proposed shortcut name and its overwrite question, the main window's title.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

// "path,number": an icon inside a program or library. False, and the name unchanged, otherwise.
bool SplitIconFileName(std::string_view name, std::string& path, int32_t& iconIndex);
std::string JoinIconFileName(std::string_view path, int32_t iconIndex);

// The root of the drive a connection got: device number 1 is "a:\". A connection made without a
// drive letter (-1, or anything outside 1 to 26) has no root, and the panel stays where it is.
std::optional<std::string> NetworkDriveRoot(int32_t deviceNumber);

// The network form of every path, one per line, without a final line break.
std::string JoinNetNames(const std::vector<std::string>& paths,
                         const std::function<std::string(const std::string& path)>& expandToUncPath);

// The other panel's folder + the file's name without its extension + ".lnk".
std::string ProposedShortcutName(std::string_view targetFolder, std::string_view fileName);
// "File %s exists, overwrite?" with the name broken into lines of at most 100 characters.
std::string ShortcutOverwriteQuestion(std::string_view linkName);

// " - Administrator" follows the title of an elevated program.
std::string MainWindowTitle(std::string_view title, bool elevated);

} // namespace controls
