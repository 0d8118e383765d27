// The thumbnail cache's rules without the system: the thumbnail size, the cache file's name, the
// trailer that ties a cache file to its source, the walk that drops entries of vanished sources, and
// the bounded reading of a text file's first lines for its rendering.
#pragma once

#include "platform/framework/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileviews
{

// The range the options page offers for "Width" and "Height"; a damaged configuration is held to it.
constexpr int32_t kMinThumbnailSide = 16;
constexpr int32_t kMaxThumbnailSide = 512;
int32_t ClampThumbnailSide(int32_t value) noexcept;
// The settings' size held to the range, times the control's scale factor, rounded.
framework::Size ThumbnailSizeOf(int32_t width, int32_t height, double scale) noexcept;

// The size that fits a `width` x `height` picture into `maximum` keeping its proportions, at least one
// pixel each way; empty when the picture has no area.
framework::Size GetThumbnailSize(framework::Size maximum, int32_t width, int32_t height) noexcept;
// Whether a `width` x `height` answer to a request for `asked` is too small to stand for the file: its
// longer side under a quarter of the asked one (a system provider that answers every file with a 1 x 1
// bitmap). Such an answer counts as none, so the next provider or reader runs, and is never cached.
bool ThumbnailAnswerTooSmall(framework::Size asked, int32_t width, int32_t height) noexcept;

// "jpg" for a source whose extension is written "jpg", "jpeg" or "bmp", else "png".
std::string ThumbnailCacheExtension(std::string_view sourcePath);
// The folder, "\", the MD5 of the UTF-8 path in lower-case hexadecimal, ".", the cache extension.
std::string ThumbnailCacheFileName(std::string_view cacheFolder, std::string_view sourcePath);

// "file:///C:/a%20b" for "C:\a b", "file://server/share" for "\\server\share".
std::string FileNameToThumbnailUri(std::string_view path);
// Nothing for another scheme, a bad escape, or a name that is neither a drive nor a network path.
std::optional<std::string> ThumbnailUriToFileName(std::string_view uri);

// What identifies a source in its cache file.
struct TThumbnailSource
{
    std::string fullPath;
    int64_t size = 0;
    double modificationTime = 0; // days since 30 December 1899, compared bit for bit
    framework::Size thumbSize;
};

struct TThumbnailTrailer
{
    uint32_t pictureLength = 0; // the trailer's offset
    std::string uri;
    int64_t size = 0;
    uint64_t timeBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

// The bytes written after `pictureLength` bytes of encoded picture.
std::string MakeThumbnailTrailer(uint32_t pictureLength, const TThumbnailSource& source);

// A file to read from: its length and reads at an offset that fail past its end.
class IThumbnailCacheReader
{
public:
    virtual ~IThumbnailCacheReader() = default;
    virtual uint64_t Length() = 0;
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t length) = 0;
};

// A cache file already in memory; the bytes must outlive the reader.
class TMemoryCacheReader final : public IThumbnailCacheReader
{
public:
    explicit TMemoryCacheReader(std::string_view bytes) noexcept
        : m_bytes(bytes)
    {
    }
    uint64_t Length() override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, void* buffer, size_t length) override;

private:
    std::string_view m_bytes;
};

// Nothing when the last 4 bytes name no signature, or the trailer does not end exactly at the file's
// end: a damaged, truncated or foreign file.
std::optional<TThumbnailTrailer> ReadThumbnailTrailer(IThumbnailCacheReader& file);
// Whether the trailer names exactly this source, at its size, time and thumbnail size.
bool ThumbnailTrailerMatches(const TThumbnailTrailer& trailer, const TThumbnailSource& source);

// The cache folder as CompactThumbnailCache sees it.
class IThumbnailCacheFolder
{
public:
    struct Entry
    {
        std::string name;
        bool directory = false;
        bool link = false; // a symbolic link or a junction
    };
    virtual ~IThumbnailCacheFolder() = default;
    virtual std::vector<Entry> List(const std::string& folder) = 0;
    // Null when the file cannot be opened.
    virtual std::unique_ptr<IThumbnailCacheReader> Open(const std::string& file) = 0;
    virtual bool SourceExists(const std::string& path) = 0;
    virtual bool Delete(const std::string& file) = 0;
};

// Deletes every cache file of the folder and its sub-folders that is unreadable, damaged, or names a
// source that is gone; links and junctions to folders are not entered, so nothing outside the cache
// is touched. Returns how many files were deleted.
size_t CompactThumbnailCache(const std::string& folder, IThumbnailCacheFolder& access);

// The first lines of a text for its thumbnail: each line cut at kTextLineLimit bytes, and no more
// than `byteBudget` bytes read in all, however long its lines are.
class TTextThumbnailLines
{
public:
    static constexpr size_t kTextLineLimit = 4096;
    // `read` fills up to the given count and returns how many it gave, 0 at the end.
    TTextThumbnailLines(std::function<size_t(char* buffer, size_t count)> read, size_t byteBudget);
    // False at the end of the text or of the budget; a last line without a break still comes.
    bool Next(std::string& line);
    size_t BytesRead() const noexcept { return m_bytesRead; }

private:
    bool Fill();

    std::function<size_t(char*, size_t)> m_read;
    size_t m_budget;
    size_t m_bytesRead = 0;
    std::string m_buffer;
    size_t m_position = 0;
    bool m_ended = false;
};

// The byte budget for a rendering of `height` pixels: lines are at least three pixels apart.
size_t TextThumbnailByteBudget(int32_t height) noexcept;

} // namespace fileviews
