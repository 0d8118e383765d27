#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zipfamily
{

void TMemorySource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    if (offset > m_size || count > m_size - offset)
        throw EArchiveError(kErrRead, "The archive ends early");
    if (count > 0) // an empty read may come with null addresses
        std::memcpy(buffer, m_data + offset, count);
}

size_t TMemoryStream::Read(void* buffer, size_t count)
{
    const size_t length = std::min(count, m_size - m_position);
    if (length > 0)
        std::memcpy(buffer, m_data + m_position, length);
    m_position += length;
    return length;
}

std::string SafeEntryName(const std::string& name)
{
    std::string result;
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        throw EArchiveError(kErrBadData, "The entry name \"" + name + "\" is absolute");
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..")
            throw EArchiveError(kErrBadData, "The entry name \"" + name + "\" leaves its folder");
        if (part.find(':') != std::string::npos)
            throw EArchiveError(kErrBadData, "The entry name \"" + name + "\" names a drive or a stream");
        if (!part.empty() && part != ".")
        {
            if (!result.empty())
                result += '\\';
            result += part;
        }
        start = end + 1;
    }
    if (result.empty())
        throw EArchiveError(kErrBadData, "An entry has no name");
    return result;
}

bool TakeEntryName(const std::string& raw, TEntry& entry)
{
    // "." parts alone are the archive's own folder; a leading separator makes a name absolute.
    if (!raw.empty() && raw.find_first_not_of("./\\") == std::string::npos && raw.find("..") == std::string::npos &&
        raw[0] != '/' && raw[0] != '\\')
        return false;
    try
    {
        entry.name = SafeEntryName(raw);
        entry.unsafe = false;
    }
    catch (const EArchiveError&)
    {
        entry.name = raw;
        std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
        entry.unsafe = true;
    }
    return true;
}

bool ResolveLinkTarget(const std::string& entryName, const std::string& linkTarget, bool hardLink, std::string& inside)
{
    inside.clear();
    if (linkTarget.empty() || linkTarget[0] == '/' || linkTarget[0] == '\\' ||
        linkTarget.find(':') != std::string::npos)
        return false;
    std::vector<std::string> parts;
    if (!hardLink)
        for (size_t start = 0, end; (end = entryName.find('\\', start)) != std::string::npos; start = end + 1)
            parts.push_back(entryName.substr(start, end - start));
    for (size_t start = 0; start <= linkTarget.size();)
    {
        size_t end = linkTarget.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = linkTarget.size();
        const std::string part = linkTarget.substr(start, end - start);
        if (part == "..")
        {
            if (parts.empty())
                return false;
            parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    for (const std::string& part : parts)
        inside += (inside.empty() ? "" : "\\") + part;
    return true;
}

uint32_t UnixTimeToDosTime(int64_t unixTime) noexcept
{
    if (unixTime < 315532800) // 1980-01-01
        unixTime = 315532800;
    int64_t days = unixTime / 86400;
    const int64_t seconds = unixTime % 86400;
    // Civil date from days since 1970 (Howard Hinnant's algorithm).
    days += 719468;
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year > 2107)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    const auto date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    const auto time =
        static_cast<uint32_t>(((seconds / 3600) << 11) | (((seconds / 60) % 60) << 5) | ((seconds % 60) / 2));
    return (date << 16) | time;
}

} // namespace zipfamily
