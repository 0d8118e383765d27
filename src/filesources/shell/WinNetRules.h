// The network neighbourhood's decisions that need no system call: which paths lie above the share
// level, the parent of a path without the providers' browse list, the share a path needs connected,
// where executing an entry leads, and the attributes that show a server's shares as what they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace filesources::shell
{

// Fewer than three backslashes once a trailing one is dropped: the root, a workgroup ('\WORKGROUP\')
// or a server ('\\SERVER\'), above the share level.
bool IsNetworkPath(std::string_view path);
// Without SMB1 browsing: '\\SERVER\' goes to the root '\', a deeper path to its parent folder; a path
// that does not begin with two backslashes to the root.
std::string WinNetParentWithoutBrowsing(std::string_view path);
// What a listing connects first: a network path without its trailing backslash, else the path up to
// the share ('\\SERVER\share\dir\' gives '\\SERVER\share').
std::string WinNetRemoteName(std::string_view path);
// The path an entry above the share level executes to: its full path with a leading backslash, so a
// workgroup 'WORKGROUP' gives '\WORKGROUP' and a server stays '\\NAME'.
std::string WinNetExecutePath(std::string_view fullPath);

// SHARE_INFO_1's types.
constexpr uint32_t kShareDisk = 0;
constexpr uint32_t kSharePrinter = 1;
constexpr uint32_t kShareIpc = 3;
constexpr uint32_t kShareSpecial = 0x80000000;

// Disk shares are directories, IPC is a system entry, the special (administrative) shares and
// "FAX$" and "PRINT$" in any case are hidden, printers are plain entries.
uint32_t ShareAttributes(std::string_view name, uint32_t type);

} // namespace filesources::shell
