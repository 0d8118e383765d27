/*
 * Works out thumbnail sizes, cache file names and the bytes that follow the picture in a cache
 * file. MakeThumbnailTrailer and ReadThumbnailTrailer are two halves of one format, so a change to
 * the layout has to be made in both. The source path travels in the trailer as a file URI;
 * ThumbnailTrailerMatches decodes it to check a cache hit, and the folder walk decodes it to see
 * whether the source still exists. Files are reached through the interfaces and the read callback
 * passed in. TTextThumbnailLines stands apart and cuts text into lines under a byte budget.
 */
#include "fileviews/ThumbnailCacheLogic.h"

#include "foundation/FileClipboard.h"
#include "platform/crypto/DigestKit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace fileviews
{
namespace
{

constexpr std::array<unsigned char, 8> kSignature{0x00, 0x00, 0x23, 0x54, 0x48, 0x55, 0x4D, 0x42};
// Signature, L, size, time, width, height, N.
constexpr uint64_t kTrailerFixedLength = 8 + 4 + 8 + 8 + 2 + 2 + 4;
// Far beyond the longest path percent-encoded; a larger L is a foreign file, not read.
constexpr uint32_t kMaxUriLength = 1u << 20;
// Sub-folders of the cache are our own; a deeper tree is not ours to walk.
constexpr int kMaxFolderDepth = 32;

// Shifts the value out lowest byte first, so the layout does not depend on the machine: a uint16_t
// 0x0102 gives 02 01. A negative number is sign-extended by the cast and then cut to sizeof(T)
// bytes.
template <class T> void AppendLittleEndian(std::string& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

// The caller must supply sizeof(T) readable bytes. The sum is built unsigned and the final cast
// restores the sign: four FF bytes read as int32_t give -1.
template <class T> T ReadLittleEndian(const unsigned char* bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// Throws instead of returning an empty text, which would give different sources the same cache
// file name.
std::string Md5Hex(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    auto digest = crypto::CreateKitDigest(crypto::KitAlgorithm::Md5);
    if (!digest)
        throw std::runtime_error("MD5 is not available");
    digest->Update(text.data(), text.size());
    unsigned char bytes[16] = {};
    digest->Finish(bytes);
    std::string hex;
    for (const unsigned char b : bytes)
    {
        // High half first, so 0x3F becomes "3f" and the 16 bytes give 32 characters.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// The cast keeps isalpha defined for UTF-8 bytes above 0x7F, which may be negative as char.
bool IsDriveLetterAt(std::string_view text, size_t position)
{
    return text.size() > position + 1 && std::isalpha(static_cast<unsigned char>(text[position])) &&
           text[position + 1] == ':';
}

// The count is shared by reference across the recursion. The walk starts at depth 0, so files at
// depth 32 are still checked but folders below them are not entered. Folders themselves are not
// deleted, even when they end up empty.
void CompactFolder(const std::string& folder, IThumbnailCacheFolder& access, int depth, size_t& deleted)
{
    for (const auto& entry : access.List(folder))
    {
        const std::string path = folder + "\\" + entry.name;
        if (entry.directory)
        {
            // A link or junction leads outside the cache: its files are someone else's.
            if (!entry.link && depth < kMaxFolderDepth)
                CompactFolder(path, access, depth + 1, deleted);
            continue;
        }
        // Starts as false, so a file that cannot be opened, a bad trailer, an undecodable URI and
        // a missing source all end in deletion.
        bool keep = false;
        if (auto reader = access.Open(path))
        {
            if (const auto trailer = ReadThumbnailTrailer(*reader))
            {
                const auto source = ThumbnailUriToFileName(trailer->uri);
                keep = source && access.SourceExists(*source);
            }
        }
        // The reader went out of scope above, so it no longer holds the file when it is deleted. A
        // failed delete is not counted.
        if (!keep && access.Delete(path))
            ++deleted;
    }
}

} // namespace

int32_t ClampThumbnailSide(int32_t value) noexcept
{
    return std::clamp(value, kMinThumbnailSide, kMaxThumbnailSide);
}

framework::Size ThumbnailSizeOf(int32_t width, int32_t height, double scale) noexcept
{
    // Written as !(scale > 0) so that NaN, which fails every comparison, is caught too. A scale
    // above 16 falls back to 1, not to 16; the largest side is then 512 * 16 = 8192, which fits
    // the trailer's 16-bit fields.
    if (!(scale > 0) || !std::isfinite(scale) || scale > 16)
        scale = 1;
    return {static_cast<int>(std::lround(ClampThumbnailSide(width) * scale)),
            static_cast<int>(std::lround(ClampThumbnailSide(height) * scale))};
}

framework::Size GetThumbnailSize(framework::Size maximum, int32_t width, int32_t height) noexcept
{
    // Also keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0)
        return {};
    // 64 bits keep products such as maxW * h from overflowing. For a 400 x 200 picture in 160 x
    // 120, 160 * 200 / 400 = 80 fits the height and gives 160 x 80. For 400 x 350 the same sum
    // gives 140, too high, so the height is filled instead: 120 * 400 / 350 = 137 gives 137 x 120.
    const int64_t w = width;
    const int64_t h = height;
    const int64_t maxW = maximum.width;
    const int64_t maxH = maximum.height;
    // A sliver of a picture still gets one pixel across, not an empty bitmap.
    if (h < w && maxH >= maxW * h / w)
        return {maximum.width, static_cast<int>(std::max<int64_t>(1, maxW * h / w))};
    return {static_cast<int>(std::max<int64_t>(1, maxH * w / h)), maximum.height};
}

bool ThumbnailAnswerTooSmall(framework::Size asked, int32_t width, int32_t height) noexcept
{
    if (width <= 0 || height <= 0)
        return true;
    // Multiplying instead of dividing avoids rounding: for 160 x 120 asked, a longest side of 39
    // gives 156 and is too small, while 40 gives 160 and passes.
    const int64_t longest = std::max(width, height);
    return longest * 4 < std::max<int64_t>(asked.width, asked.height);
}

std::string ThumbnailCacheExtension(std::string_view sourcePath)
{
    const size_t separator = sourcePath.find_last_of("\\/:");
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const size_t dot = sourcePath.rfind('.');
    // A dot in a folder name ("C:\a.b\file") or at the start of the name (".jpg") does not begin
    // an extension.
    if (dot == std::string_view::npos || dot <= nameStart)
        return "png";
    const std::string_view extension = sourcePath.substr(dot + 1);
    // The comparison is case-sensitive, so "A.JPG" gets "png". SaveToCache picks its encoder by
    // this same function, which keeps name and content in step.
    return extension == "jpg" || extension == "jpeg" || extension == "bmp" ? "jpg" : "png";
}

// The path is hashed as given, without folding case, so two spellings of one path lead to two
// cache files.
std::string ThumbnailCacheFileName(std::string_view cacheFolder, std::string_view sourcePath)
{
    std::string name(cacheFolder);
    name += '\\';
    name += Md5Hex(sourcePath);
    name += '.';
    name += ThumbnailCacheExtension(sourcePath);
    return name;
}

std::string FileNameToThumbnailUri(std::string_view path)
{
    std::string uri = "file://";
    // "C:\x" gets an empty host, "\\server\x" keeps its slashes.
    if (!path.starts_with('\\'))
        uri += '/';
    std::string part;
    for (const char c : path)
    {
        if (c == '\\' || c == '/')
        {
            uri += foundation::PercentEncode(part);
            part.clear();
            // A slash of the name itself must not come back as a separator.
            uri += c == '\\' ? "/" : "%2f";
        }
        else
            part += c;
    }
    uri += foundation::PercentEncode(part);
    // "\C:x" must not read back as the drive path "C:x".
    if (path.starts_with('\\') && IsDriveLetterAt(path, 1))
        uri.replace(9, 1, "%3a");
    return uri;
}

std::optional<std::string> ThumbnailUriToFileName(std::string_view uri)
{
    constexpr std::string_view kPrefix = "file://";
    if (uri.size() < kPrefix.size())
        return std::nullopt;
    // The scheme is accepted in either case; kPrefix must stay lower-case for this.
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(uri[i])) != kPrefix[i])
            return std::nullopt;
    std::string rest(uri.substr(kPrefix.size()));
    // Done before the percent decoding, so that an encoded "%2f" comes back as "/" and not as a
    // separator.
    std::replace(rest.begin(), rest.end(), '/', '\\');
    // "/C:/x" has become "\C:\x" by now and loses its first backslash. A colon written as "%3a" is
    // not seen as a drive here, so that leading backslash stays.
    if (rest.starts_with('\\') && IsDriveLetterAt(rest, 1))
        rest.erase(0, 1);
    // Only a drive or network path names a source; anything else would be taken from the current folder.
    else if (!rest.starts_with('\\') && !IsDriveLetterAt(rest, 0))
        return std::nullopt;
    try
    {
        return foundation::PercentDecode(rest);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::string MakeThumbnailTrailer(uint32_t pictureLength, const TThumbnailSource& source)
{
    const std::string uri = FileNameToThumbnailUri(source.fullPath);
    std::string trailer(reinterpret_cast<const char*>(kSignature.data()), kSignature.size());
    AppendLittleEndian(trailer, static_cast<int32_t>(uri.size()));
    trailer += uri;
    AppendLittleEndian(trailer, source.size);
    // The bits are stored without conversion, so a later comparison needs no tolerance.
    uint64_t timeBits = 0;
    std::memcpy(&timeBits, &source.modificationTime, sizeof(timeBits));
    AppendLittleEndian(trailer, timeBits);
    AppendLittleEndian(trailer, static_cast<uint16_t>(source.thumbSize.width));
    AppendLittleEndian(trailer, static_cast<uint16_t>(source.thumbSize.height));
    AppendLittleEndian(trailer, pictureLength);
    return trailer;
}

bool TMemoryCacheReader::ReadAt(uint64_t offset, void* buffer, size_t length)
{
    // Subtracting after the first test avoids offset + length, which could wrap round.
    if (offset > m_bytes.size() || length > m_bytes.size() - offset)
        return false;
    if (length > 0)
        std::memcpy(buffer, m_bytes.data() + offset, length);
    return true;
}

// Works back from the end. With a 1000-byte picture and a 16-byte URI the file has 1052 bytes: the
// last four give 1000, the signature must stand there, and 1000 + 36 + 16 must equal 1052.
std::optional<TThumbnailTrailer> ReadThumbnailTrailer(IThumbnailCacheReader& file)
{
    const uint64_t length = file.Length();
    // Also keeps the subtractions from length below from wrapping.
    if (length < kTrailerFixedLength)
        return std::nullopt;
    unsigned char word[4];
    if (!file.ReadAt(length - 4, word, 4))
        return std::nullopt;
    TThumbnailTrailer trailer;
    trailer.pictureLength = ReadLittleEndian<uint32_t>(word);
    const uint64_t start = trailer.pictureLength;
    if (start > length - kTrailerFixedLength)
        return std::nullopt;
    unsigned char head[12];
    if (!file.ReadAt(start, head, sizeof(head)) || !std::equal(kSignature.begin(), kSignature.end(), head))
        return std::nullopt;
    // The sign is tested before the cast to unsigned and the limit before the resize, so a damaged
    // length cannot cause a huge allocation.
    const int32_t uriLength = ReadLittleEndian<int32_t>(head + 8);
    // The trailer must end exactly where the file does.
    if (uriLength < 0 || static_cast<uint32_t>(uriLength) > kMaxUriLength ||
        start + kTrailerFixedLength + static_cast<uint64_t>(uriLength) != length)
        return std::nullopt;
    trailer.uri.resize(static_cast<size_t>(uriLength));
    // Size 8, time 8, width 2 and height 2; the picture length after them is already known.
    unsigned char tail[20];
    if ((uriLength > 0 && !file.ReadAt(start + 12, trailer.uri.data(), trailer.uri.size())) ||
        !file.ReadAt(start + 12 + static_cast<uint64_t>(uriLength), tail, sizeof(tail)))
        return std::nullopt;
    trailer.size = ReadLittleEndian<int64_t>(tail);
    trailer.timeBits = ReadLittleEndian<uint64_t>(tail + 8);
    trailer.width = ReadLittleEndian<uint16_t>(tail + 16);
    trailer.height = ReadLittleEndian<uint16_t>(tail + 18);
    return trailer;
}

// The decoded path is compared too, so a cache file whose name merely has the same hash is not
// taken for this source. An undecodable URI is a mismatch.
bool ThumbnailTrailerMatches(const TThumbnailTrailer& trailer, const TThumbnailSource& source)
{
    uint64_t timeBits = 0;
    std::memcpy(&timeBits, &source.modificationTime, sizeof(timeBits));
    const auto fileName = ThumbnailUriToFileName(trailer.uri);
    return fileName && *fileName == source.fullPath && trailer.size == source.size && trailer.timeBits == timeBits &&
           trailer.width == source.thumbSize.width && trailer.height == source.thumbSize.height;
}

size_t CompactThumbnailCache(const std::string& folder, IThumbnailCacheFolder& access)
{
    size_t deleted = 0;
    CompactFolder(folder, access, 0, deleted);
    return deleted;
}

TTextThumbnailLines::TTextThumbnailLines(std::function<size_t(char* buffer, size_t count)> read, size_t byteBudget)
    : m_read(std::move(read))
    , m_budget(byteBudget)
{
}

// Called once the buffer is used up, since it overwrites it. After the end or the budget is
// reached, m_ended keeps the callback from being called again.
bool TTextThumbnailLines::Fill()
{
    if (m_ended || m_bytesRead >= m_budget)
    {
        m_ended = true;
        return false;
    }
    // With a budget of 5000 and full reads, the first asks for 4096 bytes and the second for 904.
    m_buffer.resize(std::min(kTextLineLimit, m_budget - m_bytesRead));
    // Held to the buffer's size in case the callback reports more than it was asked for.
    const size_t got = std::min(m_read(m_buffer.data(), m_buffer.size()), m_buffer.size());
    m_buffer.resize(got);
    m_position = 0;
    m_bytesRead += got;
    if (got == 0)
        m_ended = true;
    return got > 0;
}

bool TTextThumbnailLines::Next(std::string& line)
{
    line.clear();
    // Tells a last line without a break, which is returned, from the end of the text, which is
    // not.
    bool started = false;
    while (true)
    {
        if (m_position >= m_buffer.size() && !Fill())
            return started;
        started = true;
        const size_t end = m_buffer.find('\n', m_position);
        const size_t stop = end == std::string::npos ? m_buffer.size() : end;
        // Bytes beyond the limit are dropped, but the loop reads on to the break, so the next call
        // starts at a real line. The dropped bytes still count against the budget.
        if (line.size() < kTextLineLimit)
            line.append(m_buffer, m_position, std::min(stop - m_position, kTextLineLimit - line.size()));
        m_position = stop;
        if (end != std::string::npos)
        {
            ++m_position;
            // Tested on the assembled line, so a "\r\n" split between two blocks is handled too.
            if (line.ends_with('\r'))
                line.pop_back();
            return true;
        }
    }
}

size_t TextThumbnailByteBudget(int32_t height) noexcept
{
    // A height of 160 gives 160 / 3 + 1 = 54 lines, or 221184 bytes; a zero or negative height
    // still gives one line.
    const size_t lines = static_cast<size_t>(std::max(height, 0)) / 3 + 1;
    return lines * TTextThumbnailLines::kTextLineLimit;
}

} // namespace fileviews
