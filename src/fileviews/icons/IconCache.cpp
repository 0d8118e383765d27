/*
 * Reads an icon-theme cache held as one byte string and answers which icons a sub-folder has. Load
 * rejects a missing or outdated file, then FromBytes wraps the bytes and hands the object out only
 * after Validate has walked the folder list, the hash buckets and the image lists.
 * GetDirectoryIcons later walks the same offsets without checking bounds again, so whatever it
 * reads must first be covered by Validate. Nothing is changed after construction.
 */
#include "fileviews/icons/IconCache.h"

#include "fileviews/icons/IconThemeFiles.h"

#include <cstring>
#include <unordered_set>

namespace fileviews::icons
{
namespace
{

constexpr uint32_t kEndOfChain = 0xFFFFFFFF;
// Three four-byte offsets: the next record of the chain, the icon's name and its image list.
constexpr uint64_t kIconRecordSize = 12;
// A two-byte folder number and two bytes of flags, then four bytes that are not read here.
constexpr uint64_t kImageRecordSize = 8;
constexpr uint16_t kFlagXpm = 1;
constexpr uint16_t kFlagSvg = 2;
constexpr uint16_t kFlagPng = 4;

} // namespace

std::unique_ptr<TIconCache> TIconCache::Load(const IIconThemeFiles& files, const std::string& themeFolder)
{
    const std::string fileName = themeFolder + "\\icon-theme.cache";
    int64_t cacheTime = 0;
    int64_t folderTime = 0;
    if (!files.ModificationTime(fileName, cacheTime))
        return nullptr;
    // Equal times still count as current, and a folder whose time can't be read doesn't rule the
    // cache out.
    if (files.ModificationTime(themeFolder, folderTime) && cacheTime < folderTime)
        return nullptr;
    std::string bytes;
    if (!files.ReadFile(fileName, bytes))
        return nullptr;
    return FromBytes(std::move(bytes));
}

std::unique_ptr<TIconCache> TIconCache::FromBytes(std::string bytes)
{
    std::unique_ptr<TIconCache> cache(new TIconCache(std::move(bytes)));
    if (!cache->Validate())
        return nullptr;
    return cache;
}

bool TIconCache::Inside(uint64_t offset, uint64_t length) const noexcept
{
    // Subtracting after the first test keeps the sum of offset and length from wrapping round: for
    // 100 bytes, offset 96 allows a length of 4 but not 5.
    return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
}

// Numbers are stored high byte first, so the bytes 01 02 give 0x0102 on any processor. Neither
// reader checks bounds; the caller must have done so.
uint16_t TIconCache::U16(uint64_t offset) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data()) + offset;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t TIconCache::U32(uint64_t offset) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data()) + offset;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

bool TIconCache::Text(uint64_t offset, std::string_view& text) const
{
    if (offset >= m_bytes.size())
        return false;
    // The search stops at the end of the bytes. The view it yields points into m_bytes and lives
    // no longer than this object.
    const void* nul = std::memchr(m_bytes.data() + offset, 0, m_bytes.size() - offset);
    if (!nul)
        return false;
    text = std::string_view(m_bytes.data() + offset, static_cast<const char*>(nul) - (m_bytes.data() + offset));
    return true;
}

bool TIconCache::Validate() const
{
    std::string_view text;
    if (!Inside(0, 12) || U16(0) != 1 || U16(2) != 0)
        return false;
    const uint64_t directories = U32(8);
    if (!Inside(directories, 4))
        return false;
    const uint64_t directoryCount = U32(directories);
    // The count is held in 64 bits, so a huge value times four can't wrap to a small length that
    // would pass.
    if (!Inside(directories + 4, directoryCount * 4))
        return false;
    for (uint64_t i = 0; i < directoryCount; ++i)
        if (!Text(U32(directories + 4 + i * 4), text))
            return false;

    const uint64_t hash = U32(4);
    if (!Inside(hash, 4))
        return false;
    const uint64_t bucketCount = U32(hash);
    if (!Inside(hash + 4, bucketCount * 4))
        return false;
    // Every icon record is visited once: a chain that comes back to a record seen before would
    // otherwise never end.
    std::unordered_set<uint32_t> seen;
    for (uint64_t bucket = 0; bucket < bucketCount; ++bucket)
    {
        for (uint32_t icon = U32(hash + 4 + bucket * 4); icon != kEndOfChain; icon = U32(icon))
        {
            // The order matters: the record must lie inside the bytes before its name offset is
            // read, and the loop's step to the next record relies on the same test.
            if (!seen.insert(icon).second || !Inside(icon, kIconRecordSize) || !Text(U32(icon + 4), text))
                return false;
            const uint64_t images = U32(icon + 8);
            if (!Inside(images, 4) || !Inside(images + 4, uint64_t{U32(images)} * kImageRecordSize))
                return false;
        }
    }
    return true;
}

std::unique_ptr<foundation::TStringHashListUtf8> TIconCache::GetDirectoryIcons(std::string_view subFolder,
                                                                               int extensionCount) const
{
    const uint64_t directories = U32(8);
    const uint32_t directoryCount = U32(directories);
    std::string_view text;
    int64_t number = -1;
    // Stops at the first folder of that name; its position in the list is the number that image
    // records refer to.
    for (uint32_t i = 0; i < directoryCount && number < 0; ++i)
        if (Text(U32(directories + 4 + uint64_t{i} * 4), text) && text == subFolder)
            number = i;
    if (number < 0)
        return nullptr;

    auto list = std::make_unique<foundation::TStringHashListUtf8>(false);
    const uint64_t hash = U32(4);
    const uint32_t bucketCount = U32(hash);
    for (uint32_t bucket = 0; bucket < bucketCount; ++bucket)
    {
        for (uint32_t icon = U32(hash + 4 + uint64_t{bucket} * 4); icon != kEndOfChain; icon = U32(icon))
        {
            const uint64_t images = U32(icon + 8);
            const uint32_t imageCount = U32(images);
            for (uint32_t i = 0; i < imageCount; ++i)
            {
                const uint64_t image = images + 4 + uint64_t{i} * kImageRecordSize;
                if (U16(image) != number)
                    continue;
                // With PNG and SVG both set (6), an extensionCount of 3 gives kind 2 and a count
                // of 2 gives kind 0. XPM alone with a count of 1 gives -1, and the icon is left
                // out.
                const uint16_t flags = U16(image + 2);
                // SVG first, as the cache ranks them, but only while SVG can be drawn at all.
                int kind = flags & kFlagSvg && extensionCount > 2   ? 2
                           : flags & kFlagPng                       ? 0
                           : flags & kFlagXpm && extensionCount > 1 ? 1
                                                                    : -1;
                if (kind >= 0 && Text(U32(icon + 4), text))
                    list->Add(text, reinterpret_cast<void*>(static_cast<intptr_t>(kind)));
            }
        }
    }
    // A listed folder without usable icons gives an empty list, unlike the null for an unlisted
    // one.
    return list;
}

} // namespace fileviews::icons
