/*
 * Parses a GIF held in memory into a list of frames and turns a frame back into coloured pixels on
 * demand. The load calls end in LoadFromBytes, which checks the header and then hands blocks to
 * ReadImage and ReadExtensions; these share the stream position and the loader's members for
 * palettes, frame index and the last graphic control values. ReadImage keeps the LZW data
 * compressed and runs the decoder once without output, to learn how many pixels the data give.
 * DecodeFrame and DrawFrame later decode the same data again through DecodeRows, so they need a
 * finished load and a valid frame index.
 */
#include "viewer/gif/GifImageLoader.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace viewer
{

namespace
{

// The number is printed as passed. ReadImage passes the zero-based frame index, so the first image
// is reported as "Image #0".
std::string ImageMessage(const char* text, int frameNumber)
{
    return "Image #" + std::to_string(frameNumber) + ": " + text;
}

constexpr const char* kInvalidEntry = "The decoder encountered an invalid entry (corrupted data)";

} // namespace

// TGIFFastMemoryStream

TGIFFastMemoryStream::TGIFFastMemoryStream(rtl::TStream& stream)
{
    stream.SetPosition(0);
    const std::string bytes = stream.ReadRest();
    m_buffer.assign(bytes.begin(), bytes.end());
}

TGIFFastMemoryStream::TGIFFastMemoryStream(std::span<const std::uint8_t> bytes)
    : m_buffer(bytes.begin(), bytes.end())
{
}

// At the end it returns 0 and stays where it is. The sub-block loops take that 0 for a terminator,
// so a truncated file ends them.
std::uint8_t TGIFFastMemoryStream::ReadByte() noexcept
{
    if (BytesLeft() < 1)
        return 0;
    return m_buffer[m_position++];
}

// Low byte first: the bytes 2C 01 give 0x012C, which is 300. With a single byte left the result is
// 0 and that byte stays unread.
std::uint16_t TGIFFastMemoryStream::ReadWord() noexcept
{
    if (BytesLeft() < 2)
        return 0;
    const std::uint16_t value = static_cast<std::uint16_t>(m_buffer[m_position] | (m_buffer[m_position + 1] << 8));
    m_position += 2;
    return value;
}

std::uint32_t TGIFFastMemoryStream::ReadDWord() noexcept
{
    if (BytesLeft() < 4)
        return 0;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | m_buffer[m_position + static_cast<size_t>(i)];
    m_position += 4;
    return value;
}

// Copies what is left when less than `count` remains and returns the number copied. Callers that
// need the full count must compare it.
size_t TGIFFastMemoryStream::Read(void* buffer, size_t count) noexcept
{
    count = std::min(count, static_cast<size_t>(BytesLeft()));
    if (count)
        std::memcpy(buffer, m_buffer.data() + m_position, count);
    m_position += count;
    return count;
}

// Origin 0 counts from the start, 1 from the current position, 2 from the end. The target is
// clamped to the data, so skipping a block cut off by the end of the file lands on the end instead
// of beyond it.
std::int64_t TGIFFastMemoryStream::Seek(std::int64_t offset, int origin)
{
    std::int64_t target = 0;
    switch (origin)
    {
    case 0:
        target = offset;
        break;
    case 1:
        target = Position() + offset;
        break;
    case 2:
        target = Size() + offset;
        break;
    default:
        throw rtl::Exception("TFastStream.Seek: Origine Invalide");
    }
    m_position = static_cast<size_t>(std::clamp<std::int64_t>(target, 0, Size()));
    return Position();
}

// The LZW decoder

LzwResult DecodeLzw(const std::uint8_t* input, std::uint8_t* output, std::int64_t inputSize, std::int64_t outputSize,
                    int minCodeSize, int frameNumber, std::vector<std::string>* messages)
{
    // With a null `output` nothing is written but `out` still counts, so a measuring pass and a
    // writing pass over the same data agree on `produced`.
    LzwResult result;
    if (inputSize < 1 || outputSize < 1)
    {
        result.status = inputSize < 1 && outputSize < 1 ? lzwBothSizesInvalid
                        : inputSize < 1                 ? lzwInputSizeInvalid
                                                        : lzwOutputSizeInvalid;
        return result;
    }
    // Codes have at most 12 bits, so 0 to 4095 are real entries. The extra slot 4096 is the "no
    // code" mark, and having it inside the arrays keeps a walk that reaches it within bounds.
    constexpr int kTableSize = 4097;
    constexpr int kNoCode = 4096;
    constexpr int kStackSize = 8192;
    std::array<std::uint16_t, kTableSize> prefix;
    std::array<std::uint8_t, kTableSize> suffix;
    std::array<std::uint8_t, kStackSize> stack;
    prefix.fill(kNoCode);
    for (int i = 0; i < kTableSize; ++i)
        suffix[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);

    // The limits keep the literals within a byte and the first code width between 3 and 9 bits.
    // For a size of 8: clear code 256, end code 257, first free entry 258, width 9, mask 511.
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int nextCode = clearCode + 2;
    int codeSize = minCodeSize + 1;
    int codeMask = (1 << codeSize) - 1;
    // A stream that does not begin with a clear code decodes its first code through the tables.
    int previousCode = 4095;
    bool tableFull = false;
    std::uint8_t firstByte = 0;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    std::int64_t out = 0;

    // The message is given once per image, however many bad codes follow, while the flag is set
    // even without a message list. Decoding goes on, so the pixels around the damage are kept.
    const auto noteDamage = [&]
    {
        if (!result.damaged && messages)
            messages->push_back(ImageMessage(kInvalidEntry, frameNumber));
        result.damaged = true;
    };

    for (std::int64_t in = 0; in < inputSize && out < outputSize; ++in)
    {
        // Codes are packed from the low bit up, so a new byte goes above the bits still waiting.
        // Fewer than 12 bits are waiting here, so the sum stays well within 32.
        bitBuffer |= static_cast<std::uint32_t>(input[in]) << bitCount;
        bitCount += 8;
        while (bitCount >= codeSize && out < outputSize)
        {
            int code = static_cast<int>(bitBuffer & static_cast<std::uint32_t>(codeMask));
            bitBuffer >>= codeSize;
            bitCount -= codeSize;
            if (code == endCode)
            {
                result.produced = out;
                return result;
            }
            // An entry above nextCode cannot have been defined yet. Handling it as a clear code
            // restarts the table and keeps the pixels already produced.
            if (code > nextCode)
            {
                noteDamage();
                code = clearCode;
            }
            if (code == clearCode)
            {
                codeSize = minCodeSize + 1;
                codeMask = (1 << codeSize) - 1;
                nextCode = clearCode + 2;
                previousCode = kNoCode;
                tableFull = false;
                continue;
            }
            // The first code after a clear has no predecessor, so it yields one byte and adds no
            // entry. Adding one here would shift the numbers of all later entries against the
            // encoder's.
            if (previousCode == kNoCode)
            {
                firstByte = suffix[static_cast<size_t>(code)];
                if (output)
                    output[out] = firstByte;
                ++out;
                previousCode = code;
                continue;
            }
            const int incomingCode = code;
            int top = 0;
            // The code may name the entry that this very step is about to add: the previous string
            // followed by its own first byte. With a minimum size of 2, the codes 4 (clear), 1, 6
            // give 1 and then 1 1. The byte is pushed first because the stack is emptied in
            // reverse.
            if (code == nextCode && !tableFull)
            {
                stack[static_cast<size_t>(top++)] = firstByte;
                code = previousCode;
            }
            // Walks the prefixes back to a literal, collecting the string from its last byte to
            // its first. The stack limit also ends a walk through entries that lead back to
            // themselves, which damaged data can produce.
            while (code > clearCode)
            {
                if (top >= kStackSize - 1)
                {
                    result.status = lzwStackOverflow;
                    result.produced = out;
                    return result;
                }
                stack[static_cast<size_t>(top++)] = suffix[static_cast<size_t>(code)];
                code = prefix[static_cast<size_t>(code)];
            }
            firstByte = suffix[static_cast<size_t>(code)];
            stack[static_cast<size_t>(top++)] = firstByte;
            while (top > 0)
            {
                // Reached when a string is longer than the room left. If a string ends exactly on
                // the last pixel, the loop conditions stop the decoding instead, with no message
                // and no change of status.
                if (out >= outputSize)
                {
                    if (messages)
                        messages->push_back(ImageMessage("The decoder could not decode all the data because the "
                                                         "output buffer is too small",
                                                         frameNumber));
                    result.status = lzwOutputFull;
                    result.produced = out;
                    return result;
                }
                --top;
                if (output)
                    output[out] = stack[static_cast<size_t>(top)];
                ++out;
            }
            if (!tableFull)
            {
                int slot = nextCode;
                if (slot > 4096)
                {
                    noteDamage();
                    slot = 4096;
                }
                prefix[static_cast<size_t>(slot)] = static_cast<std::uint16_t>(previousCode);
                suffix[static_cast<size_t>(slot)] = firstByte;
                // The width grows once the last entry the current width can name is filled: with
                // 3-bit codes, filling entry 7 makes the next code 4 bits wide. At 12 bits the
                // table is full, and codes keep that width, adding nothing, until a clear code.
                if (nextCode == codeMask)
                {
                    if (codeSize < 12)
                    {
                        ++codeSize;
                        codeMask = (1 << codeSize) - 1;
                    }
                    else
                        tableFull = true;
                }
                if (nextCode < 4096)
                    ++nextCode;
            }
            previousCode = incomingCode;
        }
    }
    // Input that runs out without an end code also arrives here. It is not an error: `produced` is
    // then simply smaller than `outputSize`.
    result.produced = out;
    return result;
}

// TGIFImageLoader

void TGIFImageLoader::LoadFromFile(const std::string& fileName)
{
    m_errors.clear();
    std::string name = fileName;
#ifdef _WIN32
    std::replace(name.begin(), name.end(), '/', '\\');
#endif
    // The name is taken as UTF-8. Building the path from a plain std::string would use the system
    // code page on Windows and lose accented names.
    const std::filesystem::path path(std::u8string(name.begin(), name.end()));
    std::error_code error;
    std::ifstream file;
    // Opening is tried for regular files alone, since some platforms let a directory be opened as
    // a stream. The error code form reports a bad path without throwing.
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open())
        throw rtl::Exception("Fichier non trouvé : \"" + fileName + "\"");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    LoadFromBytes(bytes);
}

void TGIFImageLoader::LoadFromStream(rtl::TStream& stream)
{
    stream.SetPosition(0);
    const std::string bytes = stream.ReadRest();
    LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// The previous frames go before the header is checked, so when ReadHeader throws, the loader is
// left with no frames. The bytes need to live no longer than this call, because frames copy their
// data.
void TGIFImageLoader::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    m_frames.clear();
    m_globalPalette.reset();
    m_localPalette.reset();
    m_decodedPixels = 0;
    TGIFFastMemoryStream stream(bytes);
    ReadHeader(stream);

    // One item exists before any image is read, so that a comment ahead of the first image has
    // somewhere to go. ReadImage then fills this same item.
    m_frames.push_back(std::make_unique<TGIFImageListItem>());
    m_frameIndex = 0;
    m_transparentColorFlag = false;
    m_userInput = false;
    m_transparentIndex = 0;
    m_delay = 0;
    m_disposal = dmNone;

    // Stray zeros between blocks are passed over. After an unknown block byte, everything up to
    // the next zero is dropped and reading resumes there.
    while (!stream.EndOfStream())
    {
        const std::uint8_t block = stream.ReadByte();
        if (block == 0x3B)
            break;
        if (block == 0x2C)
            ReadImage(stream);
        else if (block == 0x21)
            ReadExtensions(stream);
        else if (block != 0)
        {
            while (!stream.EndOfStream() && stream.ReadByte() != 0)
            {
            }
        }
    }
    if (!m_errors.empty() && onLoadError)
        onLoadError(ErrorCount(), m_errors);
    // Frames share ownership of the palettes they use, so dropping the loader's references here
    // takes no colours from them.
    m_globalPalette.reset();
    m_localPalette.reset();
}

void TGIFImageLoader::ReadHeader(TGIFFastMemoryStream& stream)
{
    // Zero-filled, so a file shorter than six bytes fails one of the two checks below instead of
    // comparing leftover memory.
    char header[6] = {};
    stream.Read(header, sizeof(header));
    if (std::string_view(header, 3) != "GIF")
        throw rtl::Exception(rtl::Format("GIF invalid signature: %s", {std::string(header, 3)}));
    m_version.assign(header + 3, 3);
    if (m_version != "87a" && m_version != "89a")
        throw rtl::Exception("Unknown GIF version");

    m_screenWidth = stream.ReadWord();
    m_screenHeight = stream.ReadWord();
    const std::uint8_t packed = stream.ReadByte();
    m_backgroundIndex = stream.ReadByte();
    stream.ReadByte(); // the aspect, never used
    // Refused before anything of the screen's size is allocated: the screen, each composed frame and
    // the saved screen are that big.
    if (m_screenWidth < 1 || m_screenHeight < 1 || m_screenWidth > kMaxScreenSide || m_screenHeight > kMaxScreenSide ||
        std::int64_t{m_screenWidth} * m_screenHeight > kMaxScreenPixels)
        throw rtl::Exception(rtl::Format("Invalid image size: %dx%d", {m_screenWidth, m_screenHeight}));

    m_backgroundColor = kClearColor32;
    if (packed & 0x80)
    {
        // The low three bits give the table size as a power of two: 0 means 2 colours, 7 means
        // 256. Each triple starts at zero, which is what the entries beyond the end of a truncated
        // file keep.
        auto palette = std::make_shared<TGIFPalette>(size_t{2} << (packed & 7));
        for (TColor32& color : *palette)
        {
            TRGBTriple rgb{};
            stream.Read(&rgb, 3);
            color = Color32(rgb);
        }
        if (static_cast<size_t>(m_backgroundIndex) < palette->size())
            m_backgroundColor = (*palette)[static_cast<size_t>(m_backgroundIndex)];
        m_globalPalette = std::move(palette);
    }
}

// After an image is stored, m_frameIndex points one past it until the next image arrives. The
// clamp therefore gives a comment between two images to the earlier one, and a comment ahead of
// the first image to item 0. It needs a list that is not empty.
TGIFImageListItem& TGIFImageLoader::CurrentItem()
{
    const size_t index = std::min(static_cast<size_t>(m_frameIndex), m_frames.size() - 1);
    return *m_frames[index];
}

void TGIFImageLoader::ReadSubBlocks(TGIFFastMemoryStream& stream, std::vector<std::string>* lines)
{
    for (;;)
    {
        const std::uint8_t size = stream.ReadByte();
        if (size == 0 || stream.EndOfStream())
            break;
        std::string text(size, '\0');
        text.resize(stream.Read(text.data(), size));
        if (lines)
            lines->push_back(std::move(text));
    }
    // An empty line closes the group, so the texts of several extensions on one frame can be told
    // apart.
    if (lines)
        lines->emplace_back();
}

// Entered after the 0x21 introducer. It handles extensions in a row and returns at an image
// separator or at the end of the data; an unknown label costs one byte and the search goes on.
void TGIFImageLoader::ReadExtensions(TGIFFastMemoryStream& stream)
{
    while (!stream.EndOfStream())
    {
        std::uint8_t label = stream.ReadByte();
        while ((label == 0x21 || label == 0) && !stream.EndOfStream())
            label = stream.ReadByte();
        switch (label)
        {
        case 0x2C:
            // Puts the separator back, because the loop in LoadFromBytes has to read it to call
            // ReadImage.
            stream.Seek(-1, 1);
            return;
        case 0x01:
        {
            stream.ReadByte(); // block size: the header is 12 bytes whatever it says
            stream.Seek(12, 1);
            ReadSubBlocks(stream, &CurrentItem().texts);
            break;
        }
        case 0xF9:
        {
            // These values stay in force for every following image until another such block
            // replaces them. A packed byte of 0x09 gives disposal 2 with the transparent colour
            // on.
            stream.ReadByte(); // block size
            const std::uint8_t packed = stream.ReadByte();
            m_delay = stream.ReadWord();
            m_transparentIndex = stream.ReadByte();
            stream.ReadByte(); // terminator
            m_disposal = (packed & 0x1C) >> 2;
            m_transparentColorFlag = (packed & 1) != 0;
            m_userInput = (packed & 2) != 0;
            break;
        }
        case 0xFE:
            ReadSubBlocks(stream, &CurrentItem().texts);
            break;
        case 0xFF:
        {
            // Identifier and authentication code; no loop count is taken from them, the animation
            // repeats without end.
            stream.ReadByte();
            stream.Seek(11, 1);
            ReadSubBlocks(stream, nullptr);
            break;
        }
        default:
            break;
        }
    }
}

void TGIFImageLoader::ReadImage(TGIFFastMemoryStream& stream)
{
    const int left = stream.ReadWord();
    const int top = stream.ReadWord();
    int width = stream.ReadWord();
    int height = stream.ReadWord();
    const std::uint8_t packed = stream.ReadByte();
    // A zero or oversized side becomes the screen's: on a 100-pixel-wide screen, a width of 300 is
    // read as 100. The offset is kept, so the image may still reach past the edge; DrawFrame clips
    // it.
    width = width == 0 || width > m_screenWidth ? m_screenWidth : width;
    height = height == 0 || height > m_screenHeight ? m_screenHeight : height;
    const bool interlaced = (packed & 0x40) != 0;
    const bool localTable = (packed & 0x80) != 0;
    if (localTable)
    {
        auto palette = std::make_shared<TGIFPalette>(size_t{2} << (packed & 7));
        for (TColor32& color : *palette)
        {
            TRGBTriple rgb{};
            stream.Read(&rgb, 3);
            color = Color32(rgb);
        }
        m_localPalette = std::move(palette);
    }

    // The item already exists for the first image and after an image whose decoding failed;
    // otherwise a new one is added.
    if (static_cast<size_t>(m_frameIndex) >= m_frames.size())
        m_frames.push_back(std::make_unique<TGIFImageListItem>());
    TGIFImageListItem& item = *m_frames[static_cast<size_t>(m_frameIndex)];
    item.disposal = m_disposal;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.transparent = m_transparentColorFlag;
    // The file counts in hundredths of a second and the item in milliseconds: 5 becomes 50, and no
    // delay becomes 100.
    item.delay = m_delay == 0 ? 100 : m_delay * 10;
    item.invalid = false;
    item.m_interlaced = interlaced;
    item.m_localTable = localTable;
    item.m_applyTransparency = m_transparentColorFlag && m_transparent;
    item.m_transparentIndex = m_transparentIndex;
    item.m_decoded = 0;

    item.m_minCodeSize = std::clamp<int>(stream.ReadByte(), 2, 8);
    // Measured first, so that one buffer of the exact size takes the sub-blocks.
    const std::int64_t start = stream.Position();
    std::int64_t dataSize = 0;
    for (;;)
    {
        const std::uint8_t size = stream.ReadByte();
        if (size == 0 || stream.EndOfStream())
            break;
        dataSize += size;
        stream.Seek(size, 1);
    }
    stream.Seek(start, 0);
    // The declared sizes can exceed what a truncated file holds, so the buffer is capped at the
    // bytes left. The second pass then limits each read to the free room, and the resize
    // afterwards drops what was never filled.
    item.m_data.assign(static_cast<size_t>(std::min(dataSize, stream.BytesLeft())), 0);
    size_t filled = 0;
    for (;;)
    {
        const std::uint8_t size = stream.ReadByte();
        if (size == 0 || stream.EndOfStream())
            break;
        filled += stream.Read(item.m_data.data() + filled, std::min<size_t>(size, item.m_data.size() - filled));
    }
    item.m_data.resize(filled);

    const std::int64_t pixels = std::int64_t{width} * height;
    const auto markInvalid = [&item]
    {
        item.invalid = true;
        item.delay = 1;
    };
    // The test uses the declared size, while the count grows by the pixels really produced. With a
    // budget of 1000 and 600 used, an image of 500 is skipped and the count becomes 1001, so every
    // later image is skipped too, without another message.
    if (m_decodedPixels + pixels > m_decodeBudget)
    {
        // Named once: a file may hold thousands of such images.
        if (m_decodedPixels <= m_decodeBudget)
            AddError(ImageMessage("The images from here on are beyond what one file may decode and are skipped",
                                  m_frameIndex));
        m_decodedPixels = m_decodeBudget + 1;
        markInvalid();
        item.m_data = {};
        ++m_frameIndex;
        return;
    }
    // The first pass only measures: the pixels are decoded again whenever the frame is composed.
    const LzwResult result = DecodeLzw(item.m_data.data(), nullptr, static_cast<std::int64_t>(item.m_data.size()),
                                       pixels, item.m_minCodeSize, m_frameIndex, &m_errors);
    m_decodedPixels += result.produced;
    item.m_decoded = result.produced;
    switch (result.status)
    {
    case lzwDecoded:
    case lzwOutputFull:
        // Extra data after the last pixel spoil nothing: the frame keeps every pixel and the next image
        // gets the next frame, so that it never replaces this one.
        break;
    default:
        AddError(ImageMessage(
            result.status == lzwStackOverflow      ? "The decoder has been stopped to prevent a buffer "
                                                     "overflow"
            : result.status == lzwBothSizesInvalid ? "The size of the input and output buffer are invalid (size < = 0)"
            : result.status == lzwInputSizeInvalid ? "The size of the input buffer is invalid (size < = 0)"
                                                   : "The size of the output buffer is invalid (size < = 0)",
            m_frameIndex));
        markInvalid();
        item.m_data = {};
        return; // the frame index stays: the next image replaces this item
    }

    // The image's own table wins, then the global one. Without either, the last local table read
    // earlier in the file is used, which is why m_localPalette outlives its image.
    item.m_palette = localTable && m_localPalette ? m_localPalette : m_globalPalette ? m_globalPalette : m_localPalette;
    // When a palette exists and the applied transparent index is also the background index, the
    // background colour loses its alpha. That holds for the whole file, not just for this image.
    if (!item.m_palette)
    {
        AddError("Error no palette of color available for this image!");
        markInvalid();
    }
    else if (item.m_applyTransparency && m_transparentIndex == m_backgroundIndex)
        m_backgroundColor = SetColor32Channel(m_backgroundColor, 3, 0);
    // A damaged frame is marked but keeps its data and palette, so DecodeRows can still draw what
    // was decoded.
    if (result.damaged)
        markInvalid();
    ++m_frameIndex;
}

// Calls `row` with the target row, its colours and their count, in the order the file stores them,
// so interlaced rows do not arrive from top to bottom. The line buffer is reused, so the callback
// must copy what it wants to keep. `indices` is the caller's scratch space, which saves an
// allocation per frame.
void TGIFImageLoader::DecodeRows(int index, std::vector<std::uint8_t>& indices,
                                 const std::function<void(int, const TColor32*, int)>& row) const
{
    const TGIFImageListItem& item = *m_frames.at(static_cast<size_t>(index));
    if (!item.m_palette || item.m_decoded <= 0)
        return;
    // Only what the data give: a huge image with a few bytes of data costs a few bytes.
    indices.resize(static_cast<size_t>(item.m_decoded));
    // The measured count is the output size, so this pass stops where the first one did. No
    // message list is passed, or the damage would be reported at each drawing.
    const std::int64_t decoded =
        DecodeLzw(item.m_data.data(), indices.data(), static_cast<std::int64_t>(item.m_data.size()), item.m_decoded,
                  item.m_minCodeSize, index, nullptr)
            .produced;

    const TGIFPalette& palette = *item.m_palette;
    const size_t paletteSize = palette.size();
    std::array<TColor32, 256> colors{};
    // Data may use indices the palette lacks. Non-interlaced images show them as the clear colour,
    // interlaced ones without their own table as the last palette colour, and interlaced ones with
    // their own table repeat the pixel before.
    const TColor32 beyond = item.m_interlaced && !item.m_localTable ? palette.back() : kClearColor32;
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = i < paletteSize ? palette[i] : beyond;
    const bool previousForBeyond = item.m_interlaced && item.m_localTable;
    // The table has 256 entries whatever the palette size, so any transparent index fits. Just the
    // alpha is cleared; the colour channels stay.
    if (item.m_applyTransparency)
        colors[static_cast<size_t>(item.m_transparentIndex)] =
            SetColor32Channel(colors[static_cast<size_t>(item.m_transparentIndex)], 3, 0);

    // The k-th row of an interlaced image goes to rows 0, 8, 16 …; 4, 12 …; 2, 6 …; 1, 3 ….
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    int pass = 0;
    int passRow = 0;
    TColor32 previous = kClearColor32;
    const int width = item.width;
    std::vector<TColor32> line(static_cast<size_t>(width));
    // Stops at the first stored row without data. Rows that are missing get no callback, so the
    // target keeps what it had there.
    for (int k = 0; k < item.height && std::int64_t{k} * width < decoded; ++k)
    {
        int target = k;
        if (item.m_interlaced)
        {
            // A loop, because a low image can skip whole passes: with a height of 2, row 0 is
            // followed by row 1 of the last pass. The four passes cover each row once, so `pass`
            // stays within the tables while k is below the height.
            while (passRow >= item.height)
            {
                ++pass;
                passRow = kStart[pass];
            }
            target = passRow;
            passRow += kStep[pass];
        }
        const std::uint8_t* source = indices.data() + static_cast<size_t>(k) * static_cast<size_t>(width);
        // The last row may be cut short: with a width of 10 and 25 decoded pixels, row 2 passes 5
        // colours.
        const int count = static_cast<int>(std::min<std::int64_t>(width, decoded - std::int64_t{k} * width));
        for (int x = 0; x < count; ++x)
        {
            const std::uint8_t value = source[x];
            TColor32 color = colors[value];
            // `previous` is not reset between rows, so an unknown index at the start of a row
            // repeats the last pixel of the row stored before it.
            if (value >= paletteSize && previousForBeyond)
            {
                color = previous;
                if (item.m_applyTransparency && value == item.m_transparentIndex)
                    color = SetColor32Channel(color, 3, 0);
            }
            line[static_cast<size_t>(x)] = color;
            previous = color;
        }
        row(target, line.data(), count);
    }
}

// The bitmap takes the frame's own size and ignores its place on the screen. Pixels the data do
// not reach are not written by the copy.
void TGIFImageLoader::DecodeFrame(int index, TFastBitmap& bitmap, std::vector<std::uint8_t>& indices) const
{
    const TGIFImageListItem& item = *m_frames.at(static_cast<size_t>(index));
    bitmap.SetSize(item.width, item.height);
    DecodeRows(index, indices,
               [&](int y, const TColor32* colors, int count)
               { std::copy(colors, colors + count, bitmap.GetScanLine(y)); });
}

// Copy overwrites the screen pixel, alpha included, and Blend mixes in every pixel. The remaining
// mode leaves the screen untouched under fully transparent pixels and blends the others.
void TGIFImageLoader::DrawFrame(int index, TFastBitmap& screen, DrawMode mode, std::vector<std::uint8_t>& indices) const
{
    const TGIFImageListItem& item = *m_frames.at(static_cast<size_t>(index));
    // Left and top are at most 65535 and the screen at most 16384 wide: no overflow below.
    const int x0 = std::clamp(item.left, 0, screen.Width());
    DecodeRows(index, indices,
               [&](int y, const TColor32* colors, int count)
               {
                   const int screenY = item.top + y;
                   // Skips this row alone; in an interlaced image a later callback can bring a row
                   // higher up that is still visible.
                   if (screenY >= screen.Height())
                       return;
                   // Clips to the right edge: on a screen 100 wide, a row of 50 at left 90 ends at
                   // 100, so 10 pixels are drawn.
                   const int x1 = std::clamp(item.left + count, x0, screen.Width());
                   TColor32* target = screen.GetScanLine(screenY);
                   const TColor32* from = colors + (x0 - item.left);
                   for (int x = x0; x < x1; ++x, ++from)
                       if (mode == DrawMode::Copy)
                           target[x] = *from;
                       else if (mode == DrawMode::Blend || AlphaOf32(*from) != 0)
                           target[x] = BlendColor32(*from, target[x]);
               });
}

} // namespace viewer
