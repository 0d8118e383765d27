/*
 * Reads a zip held in memory and answers lookups from an index of its stored entries. Both
 * constructors end in Index, which walks from the end record through the central directory to the
 * local headers and throws at the first violation, so no half-indexed archive comes into being.
 * The items point into the archive's own bytes instead of copying them. Find and GetFileList then
 * work on the index alone, with names in backslash form.
 */
#include "fileviews/icons/ZipArchive.h"

#include "fileviews/icons/IconThemeFiles.h"
#include "platform/rtl/AsciiCase.h"

#include <cstdint>
#include <vector>

namespace fileviews::icons
{
namespace
{

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kCentralSize = 46;
constexpr uint64_t kLocalSize = 30;
constexpr uint32_t kDirectoryAttribute = 0x10;

class Reader
{
public:
    explicit Reader(const std::string& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.data()))
        , m_size(bytes.size())
    {
    }

    // Throws unless [offset, offset + length) lies inside the file; 64-bit sums cannot wrap here.
    void Require(uint64_t offset, uint64_t length) const
    {
        // The offset is tested first so that the subtraction can't go below zero.
        if (offset > m_size || length > m_size - offset)
            throw EInvalidContainer();
    }
    uint16_t U16(uint64_t offset) const
    {
        Require(offset, 2);
        return static_cast<uint16_t>(m_data[offset] | m_data[offset + 1] << 8);
    }
    uint32_t U32(uint64_t offset) const
    {
        Require(offset, 4);
        return static_cast<uint32_t>(m_data[offset]) | static_cast<uint32_t>(m_data[offset + 1]) << 8 |
               static_cast<uint32_t>(m_data[offset + 2]) << 16 | static_cast<uint32_t>(m_data[offset + 3]) << 24;
    }
    // Does no check of its own: callers must have passed the range to Require.
    const unsigned char* At(uint64_t offset) const { return m_data + offset; }
    uint64_t Size() const noexcept { return m_size; }

private:
    const unsigned char* m_data;
    uint64_t m_size;
};

std::string WithBackslashes(std::string_view name)
{
    std::string result(name);
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

int KindOfExtension(std::string_view extension)
{
    std::string lower = rtl::AsciiLowerCase(extension);
    if (lower == "png")
        return 0;
    if (lower == "xpm")
        return 1;
    if (lower == "svg")
        return 2;
    return -1;
}

} // namespace

TZipArchive::TZipArchive(const IIconThemeFiles& files, const std::string& fileName)
{
    if (!files.ReadFile(fileName, m_bytes))
        throw EInvalidContainer();
    Index();
}

TZipArchive::TZipArchive(std::string bytes)
    : m_bytes(std::move(bytes))
{
    Index();
}

void TZipArchive::Index()
{
    Reader reader(m_bytes);
    if (reader.Size() < kEndSize)
        throw EInvalidContainer();
    // The end record is looked for only in the last 22 bytes, so a zip with a trailing archive
    // comment is refused.
    const uint64_t end = reader.Size() - kEndSize;
    if (reader.U32(end) != kEndSignature)
        throw EInvalidContainer();
    const uint16_t count = reader.U16(end + 8);
    uint64_t position = reader.U32(end + 16);

    std::vector<uint64_t> localOffsets;
    for (uint16_t i = 0; i < count; ++i)
    {
        reader.Require(position, kCentralSize);
        // Compression method 0 means stored; any other is refused, since the items hand out the
        // file's bytes as they are.
        if (reader.U32(position) != kCentralSignature || reader.U16(position + 10) != 0)
            throw EInvalidContainer();
        // Name, extra field and comment follow the fixed part, and their lengths together give the
        // step to the next header.
        const uint64_t variable =
            uint64_t{reader.U16(position + 28)} + reader.U16(position + 30) + reader.U16(position + 32);
        reader.Require(position + kCentralSize, variable);
        // Folder entries hold no picture and are left out of the index.
        if ((reader.U32(position + 38) & kDirectoryAttribute) == 0)
            localOffsets.push_back(reader.U32(position + 42));
        position += kCentralSize + variable;
    }

    for (uint64_t local : localOffsets)
    {
        reader.Require(local, kLocalSize);
        if (reader.U32(local) != kLocalSignature || reader.U16(local + 8) != 0)
            throw EInvalidContainer();
        const uint64_t size = reader.U32(local + 22);
        const uint16_t nameLength = reader.U16(local + 26);
        // The local header has its own name and extra lengths, which may differ from the central
        // ones, so the data position comes from here. With the header at 100, a 9-byte name and no
        // extra field, the data starts at 139.
        const uint64_t dataStart = local + kLocalSize + nameLength + reader.U16(local + 28);
        reader.Require(local + kLocalSize, dataStart - local - kLocalSize);
        reader.Require(dataStart, size);
        auto item = std::make_unique<TZipItem>();
        // Points into m_bytes, which must therefore stay unchanged as long as items are in use.
        item->Data = reader.At(dataStart);
        item->Size = static_cast<size_t>(size);
        std::string_view name(reinterpret_cast<const char*>(reader.At(local + kLocalSize)), nameLength);
        m_files.Add(WithBackslashes(name), std::move(item));
    }
}

const TZipItem* TZipArchive::Find(std::string_view name) const
{
    const auto* item = m_files.Find(name);
    return item ? item->Data.get() : nullptr;
}

std::unique_ptr<foundation::TStringHashListUtf8> TZipArchive::GetFileList(std::string_view subFolder) const
{
    auto list = std::make_unique<foundation::TStringHashListUtf8>(true);
    std::string prefix = WithBackslashes(subFolder);
    // The closing separator keeps "16" from matching "16x16\a.png". An empty folder name stays
    // empty and selects the entries at the top level.
    if (!prefix.empty() && prefix.back() != '\\')
        prefix += '\\';
    for (int i = 0; i < m_files.Count(); ++i)
    {
        std::string_view name = m_files.Items(i).Name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view file = name.substr(prefix.size());
        if (file.find('\\') != std::string_view::npos)
            continue;
        // With the folder "16x16/apps", the entry "16x16\apps\edit.PNG" is listed as "edit" with
        // kind 0. Folder names are compared with case, extensions without. Files with no dot, or
        // with nothing before their only dot, are skipped.
        const size_t dot = file.rfind('.');
        if (dot == std::string_view::npos || dot == 0)
            continue;
        const int kind = KindOfExtension(file.substr(dot + 1));
        if (kind < 0)
            continue;
        // The kind travels as the pointer's value; it points to nothing and must not be
        // dereferenced or freed.
        list->Add(file.substr(0, dot), reinterpret_cast<void*>(static_cast<intptr_t>(kind)));
    }
    return list;
}

} // namespace fileviews::icons
