#include "filesources/WatcherBuffer.h"

#include "foundation/PathUtils.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Utf8Case.h"

namespace filesources
{

namespace
{

constexpr size_t kRecordHeaderSize = 12; // next-entry offset, action, name length in bytes

uint32_t ReadUInt32(std::string_view bytes, size_t offset) noexcept
{
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

void AppendUInt32(std::string& buffer, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        buffer.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool IsSeparator(char c) noexcept
{
    return c == '\\' || c == '/';
}

} // namespace

std::vector<TWatcherChange> ParseChangeBuffer(std::string_view bytes, std::string& oldFileName)
{
    std::vector<TWatcherChange> changes;
    if (bytes.empty())
    {
        changes.push_back({fweUnknownChange, {}, {}});
        return changes;
    }
    size_t offset = 0;
    for (;;)
    {
        if (bytes.size() - offset < kRecordHeaderSize)
        {
            changes.push_back({fweUnknownChange, {}, {}});
            break;
        }
        const uint32_t next = ReadUInt32(bytes, offset);
        const uint32_t action = ReadUInt32(bytes, offset + 4);
        const uint32_t nameLength = ReadUInt32(bytes, offset + 8);
        // A record must hold its name, and the next one must start after it and inside the bytes.
        if (nameLength % 2 != 0 || nameLength > bytes.size() - offset - kRecordHeaderSize ||
            (next != 0 && (next < kRecordHeaderSize + nameLength || next > bytes.size() - offset)))
        {
            changes.push_back({fweUnknownChange, {}, {}});
            break;
        }
        std::string name = foundation::DecodeUtf16LEBytes(bytes.substr(offset + kRecordHeaderSize, nameLength));
        switch (action)
        {
        case kActionAdded:
            changes.push_back({fweCreated, std::move(name), {}});
            break;
        case kActionRemoved:
            changes.push_back({fweDeleted, std::move(name), {}});
            break;
        case kActionModified:
            changes.push_back({fweChanged, std::move(name), {}});
            break;
        case kActionRenamedOldName:
            oldFileName = std::move(name);
            break;
        case kActionRenamedNewName:
            changes.push_back({fweRenamed, oldFileName, std::move(name)});
            break;
        default:
            changes.push_back({fweUnknownChange, {}, {}});
            break;
        }
        if (next == 0)
            break;
        offset += next;
    }
    return changes;
}

void AppendChangeRecord(std::string& buffer, uint32_t action, std::u16string_view name)
{
    AppendUInt32(buffer, 0);
    AppendUInt32(buffer, action);
    AppendUInt32(buffer, static_cast<uint32_t>(name.size() * 2));
    for (char16_t unit : name)
    {
        buffer.push_back(static_cast<char>(unit & 0xFF));
        buffer.push_back(static_cast<char>(unit >> 8));
    }
    // The system keeps records on 4-byte boundaries.
    while (buffer.size() % 4 != 0)
        buffer.push_back('\0');
}

std::string ChainChangeRecords(const std::vector<std::string>& records)
{
    std::string buffer;
    for (size_t i = 0; i < records.size(); ++i)
    {
        std::string record = records[i];
        if (i + 1 < records.size() && record.size() >= 4)
            for (int b = 0; b < 4; ++b)
                record[b] = static_cast<char>((record.size() >> (8 * b)) & 0xFF);
        buffer += record;
    }
    return buffer;
}

bool PrepareWatchPath(std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
    if (path.empty())
        return false;
    if (path.front() == '\\')
    {
        size_t separators = 0;
        for (char c : path)
            separators += c == '\\';
        if (separators < 3)
            return false;
    }
    if (path.size() == 2 && path[1] == ':')
        path += '\\';
    return true;
}

uint32_t NotifyFilterOf(TFSWatchFilter filter) noexcept
{
    uint32_t notifyFilter = 0;
    if (filter.Contains(fwfNameChanges))
        notifyFilter |= 0x1 | 0x2;
    if (filter.Contains(fwfAttributeChanges))
        notifyFilter |= 0x4 | 0x8 | 0x10;
    return notifyFilter;
}

bool ObserverAcceptsChange(std::string_view targetPath, std::string_view watchPath, std::string_view fileName)
{
    std::string changed(watchPath);
    if (!changed.empty() && !IsSeparator(changed.back()))
        changed += '\\';
    changed += fileName;
    return foundation::IsPathWithin(targetPath, rtl::Utf8LowerCase(changed), foundation::PathDepth::Direct,
                                    foundation::PathEquality::Excluded);
}

} // namespace filesources
