// Reading GIF files (87a and 89a): the header, the logical screen, the colour tables, the extensions and
// every image with its own LZW decoder. The loader is lenient: damage in one image is collected as a
// message and marks that frame invalid, and the file opens as long as one frame survives.
//
// Memory stays bounded whatever the file says: the screen may not exceed kMaxScreenSide on a side or
// kMaxScreenPixels in all, and frames keep their compressed data, decoded again each time a frame is
// composed, so a file of thousands of full-screen frames costs its own size, not a bitmap a frame.
#pragma once

#include "viewer/gif/FastBitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rtl
{
class TStream;
}

namespace viewer
{

enum TGIFDisposalFlag
{
    dmNone = 0,
    dmKeep = 1,
    dmErase = 2,
    dmRestore = 3,
};

constexpr int kMaxScreenSide = 16384;
constexpr std::int64_t kMaxScreenPixels = std::int64_t{1} << 28;
// What the decoding of one file may produce in all (the sum of its images' pixels): past it the
// remaining images are not decoded, so that a small file cannot keep the decoder busy for hours.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 31;

// A private copy of a whole stream, read sequentially. Reads past the end give 0 and do not move.
class TGIFFastMemoryStream
{
public:
    explicit TGIFFastMemoryStream(rtl::TStream& stream);
    explicit TGIFFastMemoryStream(std::span<const std::uint8_t> bytes);

    std::uint8_t ReadByte() noexcept;
    std::uint16_t ReadWord() noexcept;
    std::uint32_t ReadDWord() noexcept;
    // As many bytes as are left, at most `count`; returns how many.
    size_t Read(void* buffer, size_t count) noexcept;
    // Origins 0 (start), 1 (current) and 2 (end); any other raises "TFastStream.Seek: Origine Invalide".
    std::int64_t Seek(std::int64_t offset, int origin);
    bool EndOfStream() const noexcept { return m_position >= m_buffer.size(); }
    std::int64_t Position() const noexcept { return static_cast<std::int64_t>(m_position); }
    std::int64_t Size() const noexcept { return static_cast<std::int64_t>(m_buffer.size()); }
    std::int64_t BytesLeft() const noexcept { return Size() - Position(); }

private:
    std::vector<std::uint8_t> m_buffer;
    size_t m_position = 0;
};

using TGIFPalette = std::vector<TColor32>;

// One image of the file.
class TGIFImageListItem
{
public:
    int disposal = dmNone;
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<std::string> texts;
    int delay = 100; // milliseconds
    bool transparent = false;
    bool invalid = false;

private:
    friend class TGIFImageLoader;
    std::vector<std::uint8_t> m_data; // the LZW data, sub-blocks joined
    int m_minCodeSize = 2;
    bool m_interlaced = false;
    bool m_localTable = false;
    bool m_applyTransparency = false;
    int m_transparentIndex = 0;
    std::shared_ptr<const TGIFPalette> m_palette; // null: no palette, nothing to convert
    std::int64_t m_decoded = 0;                   // pixels the data give, the rest stays clear
};

// Status codes of DecodeLzw.
enum LzwStatus
{
    lzwDecoded = 0,
    lzwOutputFull = 2,
    lzwStackOverflow = 4,
    lzwBothSizesInvalid = 5,
    lzwInputSizeInvalid = 6,
    lzwOutputSizeInvalid = 7,
};

struct LzwResult
{
    int status = lzwDecoded;
    std::int64_t produced = 0; // bytes written (or counted) to the output
    bool damaged = false;      // codes beyond the table were met
};

// Decodes `input` into `output` (null: only counts what would be written). `minCodeSize` is clamped
// to 2..8. Messages name the image `frameNumber`; the invalid-entry message comes once an image.
LzwResult DecodeLzw(const std::uint8_t* input, std::uint8_t* output, std::int64_t inputSize, std::int64_t outputSize,
                    int minCodeSize, int frameNumber, std::vector<std::string>* messages);

using TGIFLoadErrorEvent = std::function<void(int errorCount, const std::vector<std::string>& errorList)>;

class TGIFImageLoader
{
public:
    // Raises rtl::Exception "Fichier non trouvé : \"name\"" for a missing file.
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(rtl::TStream& stream);
    void LoadFromBytes(std::span<const std::uint8_t> bytes);

    const std::vector<std::unique_ptr<TGIFImageListItem>>& Frames() const noexcept { return m_frames; }
    int FrameCount() const noexcept { return static_cast<int>(m_frames.size()); }
    int ScreenWidth() const noexcept { return m_screenWidth; }
    int ScreenHeight() const noexcept { return m_screenHeight; }
    TColor32 BackgroundColor() const noexcept { return m_backgroundColor; }
    const std::vector<std::string>& ErrorList() const noexcept { return m_errors; }
    int ErrorCount() const noexcept { return static_cast<int>(m_errors.size()); }
    void ClearErrors() noexcept { m_errors.clear(); }
    const std::string& Version() const noexcept { return m_version; }

    // What one file may decode in all; kMaxDecodedPixels unless a test makes it small.
    void SetDecodeBudget(std::int64_t pixels) noexcept { m_decodeBudget = pixels; }

    bool Transparent() const noexcept { return m_transparent; }
    void SetTransparent(bool transparent) noexcept { m_transparent = transparent; }

    // Decodes frame `index` into `bitmap` (sized to the frame). `indices` is scratch the caller may keep
    // between calls.
    void DecodeFrame(int index, TFastBitmap& bitmap, std::vector<std::uint8_t>& indices) const;
    // Decodes frame `index` straight onto `screen` at its place, clipped: no bitmap of the frame's size
    // is made, and only as many indices as the data give.
    void DrawFrame(int index, TFastBitmap& screen, DrawMode mode, std::vector<std::uint8_t>& indices) const;

    TGIFLoadErrorEvent onLoadError;

private:
    void ReadHeader(TGIFFastMemoryStream& stream);
    void ReadExtensions(TGIFFastMemoryStream& stream);
    void ReadImage(TGIFFastMemoryStream& stream);
    TGIFImageListItem& CurrentItem();
    static void ReadSubBlocks(TGIFFastMemoryStream& stream, std::vector<std::string>* lines);
    void AddError(std::string message) { m_errors.push_back(std::move(message)); }
    // Calls `row` (frame row, colours, count) for each row the data reach, in the order they come.
    void DecodeRows(int index, std::vector<std::uint8_t>& indices,
                    const std::function<void(int, const TColor32*, int)>& row) const;

    std::string m_version;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_backgroundIndex = 0;
    std::shared_ptr<const TGIFPalette> m_globalPalette;
    std::shared_ptr<const TGIFPalette> m_localPalette;
    bool m_transparent = true;
    TColor32 m_backgroundColor = kClearColor32;
    std::vector<std::unique_ptr<TGIFImageListItem>> m_frames;
    int m_frameIndex = 0;
    std::vector<std::string> m_errors;
    std::int64_t m_decodedPixels = 0;
    std::int64_t m_decodeBudget = kMaxDecodedPixels;

    // The graphic control in force until the next one.
    bool m_transparentColorFlag = false;
    bool m_userInput = false;
    int m_transparentIndex = 0;
    int m_delay = 0; // hundredths of a second
    int m_disposal = dmNone;
};

} // namespace viewer
