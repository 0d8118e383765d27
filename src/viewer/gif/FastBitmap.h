// A plain in-memory picture of 32-bit pixels for the GIF decoder and its control: row access, drawing
// one bitmap onto another, the colour helpers of GIF palettes, and the conversion into a framework
// bitmap for the screen. Nothing here but that conversion touches the system.
//
// The pixels live in bands of whole rows, each made when a row of it is first written: a screen of
// 16384 x 16384 that a file declares but never paints costs the rows it paints, not a gigabyte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace framework
{
class Bitmap;
}

namespace viewer
{

// One pixel: in memory the bytes blue, green, red, alpha (channel 0 is blue, 3 alpha); 0 is the clear
// colour, transparent black. Alpha is straight, not premultiplied.
using TColor32 = std::uint32_t;

constexpr TColor32 kClearColor32 = 0;

// The byte order of GIF palettes.
struct TRGBTriple
{
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// A colour with 16-bit channels (each byte repeated).
struct TFPColor
{
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
    std::uint16_t alpha;
    friend bool operator==(const TFPColor&, const TFPColor&) = default;
};

constexpr std::uint8_t GetColor32Channel(TColor32 color, int index) noexcept
{
    return static_cast<std::uint8_t>(color >> ((index & 3) * 8));
}
constexpr TColor32 SetColor32Channel(TColor32 color, int index, std::uint8_t value) noexcept
{
    const int shift = (index & 3) * 8;
    return (color & ~(TColor32{0xFF} << shift)) | (TColor32{value} << shift);
}
constexpr TColor32 Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255) noexcept
{
    return (TColor32{alpha} << 24) | (TColor32{red} << 16) | (TColor32{green} << 8) | blue;
}
constexpr TColor32 Color32(const TRGBTriple& rgb) noexcept
{
    return Color32(rgb.red, rgb.green, rgb.blue);
}
constexpr std::uint8_t RedOf32(TColor32 color) noexcept
{
    return GetColor32Channel(color, 2);
}
constexpr std::uint8_t GreenOf32(TColor32 color) noexcept
{
    return GetColor32Channel(color, 1);
}
constexpr std::uint8_t BlueOf32(TColor32 color) noexcept
{
    return GetColor32Channel(color, 0);
}
constexpr std::uint8_t AlphaOf32(TColor32 color) noexcept
{
    return GetColor32Channel(color, 3);
}
// The framework's 0x00BBGGRR colour: red + green × 256 + blue × 65536, alpha dropped.
constexpr std::uint32_t Color32ToColor(TColor32 color) noexcept
{
    return RedOf32(color) + GreenOf32(color) * 256u + BlueOf32(color) * 65536u;
}
constexpr TFPColor Color32ToFPColor(TColor32 color) noexcept
{
    return {static_cast<std::uint16_t>(RedOf32(color) * 257), static_cast<std::uint16_t>(GreenOf32(color) * 257),
            static_cast<std::uint16_t>(BlueOf32(color) * 257), static_cast<std::uint16_t>(AlphaOf32(color) * 257)};
}
// Every fully transparent colour is the same colour.
constexpr bool Color32Equal(TColor32 a, TColor32 b) noexcept
{
    return (AlphaOf32(a) == 0 && AlphaOf32(b) == 0) || a == b;
}
// The colour with its channels multiplied by its alpha, as the screen's bitmaps hold them.
constexpr TColor32 PremultipliedColor32(TColor32 color) noexcept
{
    const unsigned alpha = AlphaOf32(color);
    if (alpha == 255)
        return color;
    if (alpha == 0)
        return 0;
    return Color32(static_cast<std::uint8_t>(RedOf32(color) * alpha / 255),
                   static_cast<std::uint8_t>(GreenOf32(color) * alpha / 255),
                   static_cast<std::uint8_t>(BlueOf32(color) * alpha / 255), static_cast<std::uint8_t>(alpha));
}
// `source` over `destination`.
TColor32 BlendColor32(TColor32 source, TColor32 destination) noexcept;

enum class DrawMode
{
    Copy,        // the destination takes the source pixel
    Blend,       // the source blended over the destination
    Transparent, // alpha 0 leaves the destination, anything else is blended over it
};

class TFastBitmap
{
public:
    TFastBitmap();
    // Sizes below 1 become 1.
    TFastBitmap(int width, int height);
    TFastBitmap(TFastBitmap&&) noexcept = default;
    TFastBitmap& operator=(TFastBitmap&&) noexcept = default;
    TFastBitmap(const TFastBitmap&) = delete;
    TFastBitmap& operator=(const TFastBitmap&) = delete;

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    // The bytes of all pixels, made or not.
    std::int64_t Size() const noexcept { return std::int64_t{m_width} * m_height * 4; }
    // The bytes of the bands made so far.
    std::int64_t AllocatedBytes() const noexcept;
    // A new bitmap of the size (below 1 gives 1), cleared to the clear colour; no band is made yet.
    void SetSize(int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);
    void Clear(TColor32 color);
    // The rectangle from (left, top) to before (right, bottom), clipped, set to `color`; bands it
    // covers whole in the colour cleared to are given back rather than written.
    void FillRect(int left, int top, int right, int bottom, TColor32 color);

    // Raises rtl::Exception "Scanline : Index Out of range" outside 0 ≤ y < Height. The writable row
    // makes its band; the read-only one of a band not made is a row of the colour last cleared to.
    TColor32* GetScanLine(int y);
    const TColor32* GetScanLine(int y) const;
    // Outside the bitmap: null, the clear colour, and a write that is ignored (false).
    TColor32* GetPixelPtr(int x, int y);
    TColor32 GetPixel(int x, int y) const noexcept;
    bool SetPixel(int x, int y, TColor32 color);

    void Assign(const TFastBitmap& other);
    std::unique_ptr<TFastBitmap> Clone() const;
    // The rectangle of `source` at (srcX, srcY), clipped to both bitmaps, onto this one at (destX, destY).
    void Draw(const TFastBitmap& source, int srcX, int srcY, int width, int height, int destX, int destY,
              DrawMode mode);

#ifdef _WIN32
    // The pixels premultiplied, as the framework's bitmaps hold them. Raises rtl::Exception
    // "An Error occured while creating TBitmap" when the system gives no bitmap.
    framework::Bitmap GetBitmap() const;
#endif

private:
    const TColor32* Row(int y) const noexcept;
    bool RowMade(int y) const noexcept
    {
        return m_bands[static_cast<size_t>(y / m_bandRows)] != nullptr;
    }
    TColor32* MakeRow(int y);

    int m_width = 1;
    int m_height = 1;
    int m_bandRows = 1;
    // Null for a band not made yet, which reads as m_fill.
    std::vector<std::unique_ptr<TColor32[]>> m_bands;
    // One row of m_fill, which every row of a band not made yet reads as.
    std::vector<TColor32> m_fillRow;
    TColor32 m_fill = kClearColor32;
};

// One named colour of a palette.
class TColor32Item
{
public:
    TColor32 Value() const noexcept { return m_value; }
    void SetValue(TColor32 value) noexcept;
    std::uint8_t Red() const noexcept { return RedOf32(m_value); }
    std::uint8_t Green() const noexcept { return GreenOf32(m_value); }
    std::uint8_t Blue() const noexcept { return BlueOf32(m_value); }
    std::uint8_t Alpha() const noexcept { return AlphaOf32(m_value); }
    void SetRed(std::uint8_t value) noexcept { SetChannel(2, value); }
    void SetGreen(std::uint8_t value) noexcept { SetChannel(1, value); }
    void SetBlue(std::uint8_t value) noexcept { SetChannel(0, value); }
    void SetAlpha(std::uint8_t value) noexcept { SetChannel(3, value); }
    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Tag() const noexcept { return m_tag; }
    void SetTag(int tag) noexcept { m_tag = tag; }
    // How many times the value really changed (a setter given the current value changes nothing).
    int Changes() const noexcept { return m_changes; }

private:
    void SetChannel(int index, std::uint8_t value) noexcept;

    TColor32 m_value = Color32(0, 0, 0);
    std::string m_name = "Black";
    int m_tag = 0;
    int m_changes = 0;
};

class TColor32List
{
public:
    int Count() const noexcept { return static_cast<int>(m_items.size()); }
    TColor32Item& Item(int index) { return *m_items.at(static_cast<size_t>(index)); }
    const TColor32Item& Item(int index) const { return *m_items.at(static_cast<size_t>(index)); }
    int AddColor(TColor32 value);
    void Clear() noexcept { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TColor32Item>> m_items;
};

} // namespace viewer
