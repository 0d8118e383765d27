#include "filesources/filesystem/FileUnlockRules.h"

#include "foundation/PathUtils.h"

#include <cstring>

namespace filesources
{

namespace
{

template <class T> T ReadAt(const uint8_t* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof(value));
    return value;
}

} // namespace

bool HandlePathMatches(std::string_view handlePath, std::string_view filePath)
{
    if (filePath.empty() || handlePath.size() < filePath.size())
        return false;
    if (!foundation::FileNamesEqual(handlePath.substr(0, filePath.size()), filePath))
        return false;
    return handlePath.size() == filePath.size() || handlePath[filePath.size()] == '\\';
}

void AddLockingProcess(TProcessInfoArray& list, TProcessInfo process)
{
    for (TProcessInfo& entry : list)
    {
        if (entry.ProcessId == process.ProcessId && entry.FileHandle == 0)
        {
            if (process.FileHandle != 0)
            {
                entry.FileHandle = process.FileHandle;
                entry.LockedPath = std::move(process.LockedPath);
                if (entry.CreationTime == 0)
                    entry.CreationTime = process.CreationTime;
            }
            return;
        }
    }
    list.push_back(std::move(process));
}

std::vector<TSystemHandleEntry> ParseSystemHandleList(const uint8_t* data, size_t length)
{
    std::vector<TSystemHandleEntry> entries;
    if (data == nullptr || length < kSystemHandleHeaderSize)
        return entries;
    const uint64_t count = ReadAt<uint64_t>(data, 0);
    if (count > (length - kSystemHandleHeaderSize) / kSystemHandleEntrySize)
        return entries;
    entries.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        const size_t at = kSystemHandleHeaderSize + i * kSystemHandleEntrySize;
        TSystemHandleEntry entry;
        entry.Object = ReadAt<uint64_t>(data, at);
        entry.ProcessId = ReadAt<uint64_t>(data, at + 8);
        entry.HandleValue = ReadAt<uint64_t>(data, at + 16);
        entry.GrantedAccess = ReadAt<uint32_t>(data, at + 24);
        entry.ObjectTypeIndex = ReadAt<uint16_t>(data, at + 30);
        entries.push_back(entry);
    }
    return entries;
}

uint16_t FindObjectType(const std::vector<TSystemHandleEntry>& entries, uint64_t processId, uint64_t handleValue)
{
    for (const TSystemHandleEntry& entry : entries)
        if (entry.ProcessId == processId && entry.HandleValue == handleValue)
            return entry.ObjectTypeIndex;
    return 0;
}

TProcessInfoArray CollectRestartManagerProcesses(IRestartManager& manager, const std::string& path)
{
    TProcessInfoArray list;
    if (!manager.Available())
        return list;
    uint32_t session = 0;
    if (manager.StartSession(session) != 0)
        return list;
    std::vector<TRestartManagerProcess> processes;
    if (manager.RegisterFile(session, path) == 0 && manager.GetList(session, kRestartManagerCapacity, processes) == 0 &&
        processes.size() <= kRestartManagerCapacity)
    {
        for (TRestartManagerProcess& process : processes)
        {
            TProcessInfo info;
            info.ProcessId = process.ProcessId;
            info.ApplicationName = std::move(process.ApplicationName);
            info.CreationTime = process.StartTime;
            if (const std::optional<TProcessFacts> facts = manager.QueryProcess(process.ProcessId);
                facts && facts->CreationTime == process.StartTime)
                info.ExecutablePath = facts->ExecutablePath;
            list.push_back(std::move(info));
        }
    }
    manager.EndSession(session);
    return list;
}

} // namespace filesources
