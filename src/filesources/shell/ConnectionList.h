// The open connections of file-system plug-ins, keyed "name: path" in the order they were first
// reported, each counted by its connect reports. The main window lists them as drives and
// disconnects them; main thread only.
#pragma once

#include "filesources/FileSource.h"
#include "foundation/DriveRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{

struct TFileSourceRecord
{
    int Count = 0;
    std::string FileSystem;
    std::string Path;
    IFileSourceRef FileSource;
};

// What the list changes in the window, and how a connection is closed; a test gives its own.
struct TConnectionListServices
{
    std::function<void(bool enabled)> enableDisconnectItem; // miNetworkDisconnect
    std::function<void()> updateDriveList;
    std::function<void()> hideLogWindow;  // only asked when the last connection closed
    std::function<bool()> logWindowShown; // the Layout/LogWindow option
    // Unset: the plug-in module of the source answers.
    std::function<bool(const TFileSourceRecord& record)> disconnect;
};
void SetConnectionListServices(TConnectionListServices services);

// A panel as the disconnect sees it: its source, address ("wfx://FTP"), current path, and how it
// leaves the source.
struct TConnectionPanel
{
    IFileSourceRef source;
    std::string address;
    std::string path;
    std::function<void()> leaveSource;
};

void AddConnection(const std::string& fileSystem, const std::string& path, const IFileSourceRef& source);
void RemoveConnection(const std::string& fileSystem, const std::string& path);
// False when the plug-in refused: the connection then stays as it was.
bool DisconnectConnection(int index, TConnectionPanel* active = nullptr, TConnectionPanel* other = nullptr);
// cm_NetworkDisconnect: the connection a plug-in panel shows, else the last one.
void DisconnectActiveConnection(TConnectionPanel& active, TConnectionPanel& other);

int ConnectionCount();
std::string ConnectionKey(int index);
int ConnectionCountOf(const std::string& key); // 0 when not listed
std::string GetConnectionDriveAddress(const std::string& fileSystem, const std::string& path);
// One drive a connection, in list order: named by its index, its path the connection's path, its
// label the key, its device "wfx://" and the plug-in's name, virtual and ready.
std::vector<std::unique_ptr<foundation::TDrive>> ConnectionDrives();
// The address a connection drive opens; empty for another drive.
std::string ConnectionDriveAddress(const foundation::TDrive& drive);
// The index of the connection a connection drive stands for; -1 for another drive or one gone.
int ConnectionIndexOfDrive(const foundation::TDrive& drive);
void ClearConnections();

} // namespace filesources::shell
