// Windows networking of our own for the tests of the network and WSL sources: Wine has no browse
// list, shares or SMB (its mpr and netapi32 answer empty) and no WSL service.
#pragma once

#include "filesources/shell/WinNetFileSource.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <winnetwk.h>

#include <map>
#include <string>
#include <vector>

namespace shelltest
{

// A provider, a server with its shares, a browse list, the answers of every connection by remote
// name and the system's version; what was asked and shown is recorded.
struct TFakeNet
{
    uint32_t major = 10;
    uint32_t build = 19045;
    uint32_t smb1State = 0;
    uint32_t otherServiceState = 0;
    std::vector<std::string> servicesAsked;
    std::map<std::string, uint32_t> connectResults; // 0 when not named
    std::vector<std::string> connected;
    std::vector<filesources::shell::TNetShareEntry> shares;
    std::vector<filesources::shell::TNetResourceEntry> browseList;
    std::string browsedUnder = "<none>";
    uint32_t parentResult = 0;
    std::string parent;
    uint32_t resourceType = RESOURCETYPE_DISK;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
};
inline TFakeNet g_net;

inline const filesources::shell::TWinNetFunctions kFakeWinNetFunctions{
    [](std::string& name) -> uint32_t
    {
        name = "Microsoft Windows Network";
        return 0;
    },
    [](const filesources::shell::TNetworkResource& resource) -> uint32_t
    {
        const std::string remote = rtl::Utf16ToUtf8(resource.remoteName);
        g_net.connected.push_back(remote);
        const auto found = g_net.connectResults.find(remote);
        return found == g_net.connectResults.end() ? 0 : found->second;
    },
    [](const std::string&, const std::string&, std::string& parent) -> uint32_t
    {
        parent = g_net.parent;
        return g_net.parentResult;
    },
    [](const std::string& remoteName, const std::string&,
       std::vector<filesources::shell::TNetResourceEntry>& entries) -> uint32_t
    {
        g_net.browsedUnder = remoteName;
        entries = g_net.browseList;
        return ERROR_NO_MORE_ITEMS;
    },
    [](const std::string&, std::vector<filesources::shell::TNetShareEntry>& shares) -> uint32_t
    {
        shares = g_net.shares;
        return 0;
    },
    [](const std::string& remoteName, const std::string&, uint32_t& type, std::string& resolved) -> uint32_t
    {
        type = g_net.resourceType;
        resolved = remoteName;
        return 0;
    },
    [](const std::string& target) -> intptr_t
    {
        g_net.opened.push_back(target);
        return 42;
    },
    [](const std::string& service) -> uint32_t
    {
        g_net.servicesAsked.push_back(service);
        return service == "mrxsmb10" ? g_net.smb1State : g_net.otherServiceState;
    },
    []() -> uint32_t { return g_net.major; },
    []() -> uint32_t { return g_net.build; },
    [](const std::string& text) { g_net.errors.push_back(text); },
};

} // namespace shelltest
