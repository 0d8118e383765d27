/*
 * Keeps one list of open plugin connections with the number of users of each. AddConnection and
 * RemoveConnection count users under a key made of file system and path, while
 * DisconnectConnection closes a connection whatever its count and lets a panel showing it leave.
 * An index shifts when an earlier record is removed, but the key stays; ConnectionDrives therefore
 * stores the key in the drives, where ConnectionIndexOfDrive reads it back.
 */
#include "filesources/shell/ConnectionList.h"

#include "filesources/plugins/PluginWfx.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <memory>

namespace filesources::shell
{
namespace
{

struct TConnections
{
    TConnectionListServices services;
    std::vector<std::unique_ptr<TFileSourceRecord>> records; // in the order of first report
};

TConnections& Connections()
{
    static TConnections s_connections;
    return s_connections;
}

// Gives "Demo: \host" for Demo and \host. Drive labels and DisconnectActiveConnection rely on the
// same form, so it must change everywhere at once.
std::string KeyOf(const std::string& fileSystem, const std::string& path)
{
    return fileSystem + ": " + path;
}

int IndexOf(const std::string& key)
{
    const auto& records = Connections().records;
    for (size_t i = 0; i < records.size(); ++i)
        if (rtl::CompareText(KeyOf(records[i]->FileSystem, records[i]->Path), key) == 0)
            return static_cast<int>(i);
    return -1;
}

// Stands in when no disconnect service is set. A source that isn't a plugin's gives false, which
// the caller treats as a refusal.
bool PluginDisconnect(const TFileSourceRecord& record)
{
    const auto* plugin = dynamic_cast<const IWfxPluginFileSource*>(record.FileSource.Get());
    return plugin && plugin->GetWfxModule() && plugin->GetWfxModule()->Disconnect(record.Path);
}

// The panel must use an equal source and stand at the record's path or below it.
bool ShowsConnection(const TConnectionPanel* panel, const TFileSourceRecord& record)
{
    return panel && panel->source && record.FileSource && panel->source->Equals(record.FileSource) &&
           foundation::IsPathWithin(record.Path, panel->path, foundation::PathDepth::Any,
                                    foundation::PathEquality::Allowed);
}

// The first word of `text` between the separators after skipping `skip` of them.
std::string Word(std::string_view text, char separator, int skip)
{
    size_t start = 0;
    while (start < text.size() && text[start] == separator)
        ++start;
    for (int i = 0; i < skip; ++i)
    {
        start = text.find(separator, start);
        if (start == std::string_view::npos)
            return {};
        while (start < text.size() && text[start] == separator)
            ++start;
    }
    return std::string(text.substr(start, text.find(separator, start) - start));
}

} // namespace

void SetConnectionListServices(TConnectionListServices services)
{
    Connections().services = std::move(services);
}

void AddConnection(const std::string& fileSystem, const std::string& path, const IFileSourceRef& source)
{
    TConnections& connections = Connections();
    // A known key just gains a user: the first source stays and no service is called.
    if (const int index = IndexOf(KeyOf(fileSystem, path)); index >= 0)
    {
        ++connections.records[static_cast<size_t>(index)]->Count;
        return;
    }
    connections.records.push_back(std::make_unique<TFileSourceRecord>(TFileSourceRecord{1, fileSystem, path, source}));
    if (connections.services.enableDisconnectItem)
        connections.services.enableDisconnectItem(true);
    if (connections.services.updateDriveList)
        connections.services.updateDriveList();
}

void RemoveConnection(const std::string& fileSystem, const std::string& path)
{
    TConnections& connections = Connections();
    const int index = IndexOf(KeyOf(fileSystem, path));
    if (index < 0)
        return;
    TFileSourceRecord& record = *connections.records[static_cast<size_t>(index)];
    // With three users the count drops to two and the record stays; with one it is erased, and the
    // reference must not be used after that.
    if (record.Count-- > 1)
        return;
    connections.records.erase(connections.records.begin() + index);
    // Called after the erase, so that the services see the shortened list.
    const TConnectionListServices& services = connections.services;
    if (services.enableDisconnectItem)
        services.enableDisconnectItem(!connections.records.empty());
    // The log window goes with the last connection unless logWindowShown answers true; an unset
    // logWindowShown counts as false.
    if (connections.records.empty() && services.hideLogWindow &&
        !(services.logWindowShown && services.logWindowShown()))
        services.hideLogWindow();
    if (services.updateDriveList)
        services.updateDriveList();
}

bool DisconnectConnection(int index, TConnectionPanel* active, TConnectionPanel* other)
{
    TConnections& connections = Connections();
    if (index < 0 || index >= static_cast<int>(connections.records.size()))
        return false;
    // A copy, because RemoveConnection destroys the stored record while its path and source are
    // still needed to find the panel.
    const TFileSourceRecord record = *connections.records[static_cast<size_t>(index)];
    const bool closed =
        connections.services.disconnect ? connections.services.disconnect(record) : PluginDisconnect(record);
    // A refusal leaves the connection as it was: its other users still hold it.
    if (!closed)
        return false;
    // With the count set to one, RemoveConnection erases the record however many users it had.
    connections.records[static_cast<size_t>(index)]->Count = 1;
    RemoveConnection(record.FileSystem, record.Path);
    if (ShowsConnection(active, record))
        active->leaveSource();
    else if (ShowsConnection(other, record))
        other->leaveSource();
    return true;
}

void DisconnectActiveConnection(TConnectionPanel& active, TConnectionPanel& other)
{
    if (Connections().records.empty())
        return;
    const auto isPluginPanel = [](const TConnectionPanel& panel)
    { return panel.source && panel.source->IsInterface<IWfxPluginFileSource>() && panel.path != "\\"; };
    // The active panel goes first. A panel at the root "\" stands on no connection; when neither
    // panel qualifies, the last record is disconnected.
    TConnectionPanel* chosen = isPluginPanel(active) ? &active : isPluginPanel(other) ? &other : nullptr;
    if (!chosen)
    {
        DisconnectConnection(ConnectionCount() - 1, &active, &other);
        return;
    }
    const std::string key = KeyOf(Word(chosen->address, '/', 1), "\\" + Word(chosen->path, '\\', 0));
    if (const int index = IndexOf(key); index >= 0)
        DisconnectConnection(index, &active, &other);
}

int ConnectionCount()
{
    return static_cast<int>(Connections().records.size());
}

std::string ConnectionKey(int index)
{
    // A bad index makes at() throw std::out_of_range; a negative one becomes a huge unsigned value
    // and throws too.
    const TFileSourceRecord& record = *Connections().records.at(static_cast<size_t>(index));
    return KeyOf(record.FileSystem, record.Path);
}

int ConnectionCountOf(const std::string& key)
{
    const int index = IndexOf(key);
    return index < 0 ? 0 : Connections().records[static_cast<size_t>(index)]->Count;
}

std::string GetConnectionDriveAddress(const std::string& fileSystem, const std::string& path)
{
    std::string address = "wfx://" + fileSystem + path;
    std::replace(address.begin() + 6, address.end(), '\\', '/');
    return address;
}

// Unlike RemoveConnection, this calls no service, and it disconnects nothing itself.
void ClearConnections()
{
    Connections().records.clear();
}

std::vector<std::unique_ptr<foundation::TDrive>> ConnectionDrives()
{
    std::vector<std::unique_ptr<foundation::TDrive>> drives;
    const auto& records = Connections().records;
    for (size_t i = 0; i < records.size(); ++i)
    {
        auto drive = std::make_unique<foundation::TDrive>();
        // The index at the time of the call, which goes stale when the list changes; later lookups
        // use the key in the label.
        drive->DisplayName = std::to_string(i);
        drive->Path = records[i]->Path;
        drive->VolumeLabel = KeyOf(records[i]->FileSystem, records[i]->Path);
        drive->SourceId = "wfx://" + records[i]->FileSystem;
        drive->DriveType = foundation::dtVirtual;
        drive->Mounted = true;
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::string ConnectionDriveAddress(const foundation::TDrive& drive)
{
    if (drive.SourceId.rfind("wfx://", 0) != 0)
        return {};
    return GetConnectionDriveAddress(drive.SourceId.substr(6), drive.Path);
}

int ConnectionIndexOfDrive(const foundation::TDrive& drive)
{
    // Gives -1 as well when the connection has gone since the drive was made.
    return drive.SourceId.rfind("wfx://", 0) == 0 ? IndexOf(drive.VolumeLabel) : -1;
}

} // namespace filesources::shell
