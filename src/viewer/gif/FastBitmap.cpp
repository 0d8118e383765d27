/*
 * Keeps a picture as bands of whole rows that get memory on their first write, and copies or
 * blends one picture onto another. Pixel writes go through MakeRow, which allocates and fills a
 * band, except in Assign, which copies whole bands; reads go through Row, which hands out a shared
 * fill row where no band exists. SetSize fixes the band layout both rely on, and Clear changes the
 * fill colour and the fill row together. The palette items at the end stand apart and count their
 * own changes.
 */
#include "viewer/gif/FastBitmap.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace viewer
{

// Weighs each channel by the alpha its pixel contributes. Red 200 at alpha 128 over opaque red
// 100: destAlpha is 127, alpha 255, and red (200 * 128 + 100 * 127 + 127) / 255 = 150.
TColor32 BlendColor32(TColor32 source, TColor32 destination) noexcept
{
    const unsigned sourceAlpha = AlphaOf32(source);
    if (sourceAlpha == 255)
        return source;
    // Equal colours return early even when translucent, so painting alpha 128 onto itself stays at
    // 128 instead of growing to 191.
    if (sourceAlpha == 0 || source == destination)
        return destination;
    // Straight alpha "over": the destination shows through what the source leaves.
    const unsigned destAlpha = AlphaOf32(destination) * (255 - sourceAlpha) / 255;
    // Lies between 1 and 255, as destAlpha is at most 255 - sourceAlpha: the division below never
    // meets zero and the result fits a byte.
    const unsigned alpha = sourceAlpha + destAlpha;
    const auto mix = [&](int channel)
    {
        const unsigned s = GetColor32Channel(source, channel);
        const unsigned d = GetColor32Channel(destination, channel);
        return static_cast<std::uint8_t>((s * sourceAlpha + d * destAlpha + alpha / 2) / alpha);
    };
    return Color32(mix(2), mix(1), mix(0), static_cast<std::uint8_t>(alpha));
}

namespace
{

// About 256 KiB a band: a small picture is one band, a wide screen a few rows a band.
constexpr int kBandPixels = 1 << 16;

} // namespace

TFastBitmap::TFastBitmap()
{
    // The field initialisers leave m_bands and m_fillRow empty, and Row would index into nothing.
    SetSize(1, 1);
}

TFastBitmap::TFastBitmap(int width, int height)
{
    SetSize(width, height);
}

std::int64_t TFastBitmap::AllocatedBytes() const noexcept
{
    std::int64_t bands = 0;
    for (const auto& band : m_bands)
        bands += band != nullptr;
    // The last band is allocated at full length even if the picture ends inside it, so this can
    // exceed Size(): 1000 x 100 has two bands of 65 rows, 520000 bytes against 400000.
    return bands * m_bandRows * m_width * std::int64_t{sizeof(TColor32)};
}

void TFastBitmap::SetSize(int width, int height)
{
    // The old bands go first, so that a large bitmap is never held twice.
    std::vector<std::unique_ptr<TColor32[]>>().swap(m_bands);
    std::vector<TColor32>().swap(m_fillRow);
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    // A width of 1000 gives 65 rows a band; one of 100000 divides to 0 and is raised to 1. The
    // height is already at least 1, as clamp needs its bounds in order.
    m_bandRows = std::clamp(kBandPixels / m_width, 1, m_height);
    m_bands.resize(static_cast<size_t>((m_height + m_bandRows - 1) / m_bandRows));
    m_fill = kClearColor32;
    m_fillRow.assign(static_cast<size_t>(m_width), m_fill);
}

void TFastBitmap::SetWidth(int width)
{
    if (width != m_width)
        SetSize(width, m_height);
}

void TFastBitmap::SetHeight(int height)
{
    if (height != m_height)
        SetSize(m_width, height);
}

void TFastBitmap::Clear(TColor32 color)
{
    // Every band goes back to being made on its first write, in the new colour.
    for (auto& band : m_bands)
        band.reset();
    m_fill = color;
    std::fill(m_fillRow.begin(), m_fillRow.end(), color);
}

void TFastBitmap::FillRect(int left, int top, int right, int bottom, TColor32 color)
{
    const int x0 = std::clamp(left, 0, m_width);
    // Clamping from x0 turns a reversed rectangle into an empty one.
    const int x1 = std::clamp(right, x0, m_width);
    const int y0 = std::clamp(top, 0, m_height);
    const int y1 = std::clamp(bottom, y0, m_height);
    if (x0 == x1)
        return;
    for (int y = y0; y < y1;)
    {
        const int band = y / m_bandRows;
        const int bandEnd = std::min(m_height, (band + 1) * m_bandRows);
        // Only a band covered from its first row to its last may be dropped. With 65-row bands in
        // a picture 200 high, filling rows 0 to 99 drops band 0 and goes through rows 65 to 99
        // singly.
        if (color == m_fill && x0 == 0 && x1 == m_width && y == band * m_bandRows && bandEnd <= y1)
        {
            m_bands[static_cast<size_t>(band)].reset();
            y = bandEnd;
            continue;
        }
        if (!(color == m_fill && !RowMade(y)))
        {
            TColor32* row = MakeRow(y);
            std::fill(row + x0, row + x1, color);
        }
        ++y;
    }
}

// Needs y in range; callers check or clip first. A fill row pointer does not follow later writes,
// which go to a new band.
const TColor32* TFastBitmap::Row(int y) const noexcept
{
    const auto& band = m_bands[static_cast<size_t>(y / m_bandRows)];
    if (!band)
        return m_fillRow.data();
    return band.get() + static_cast<size_t>(y % m_bandRows) * static_cast<size_t>(m_width);
}

TColor32* TFastBitmap::MakeRow(int y)
{
    auto& band = m_bands[static_cast<size_t>(y / m_bandRows)];
    if (!band)
    {
        const size_t pixels = static_cast<size_t>(m_bandRows) * static_cast<size_t>(m_width);
        // The memory comes uninitialised, so the fill must cover the whole band before one row is
        // handed out.
        band = std::make_unique_for_overwrite<TColor32[]>(pixels);
        std::fill(band.get(), band.get() + pixels, m_fill);
    }
    return band.get() + static_cast<size_t>(y % m_bandRows) * static_cast<size_t>(m_width);
}

TColor32* TFastBitmap::GetScanLine(int y)
{
    if (y < 0 || y >= m_height)
        throw rtl::Exception("Scanline : Index Out of range");
    return MakeRow(y);
}

const TColor32* TFastBitmap::GetScanLine(int y) const
{
    if (y < 0 || y >= m_height)
        throw rtl::Exception("Scanline : Index Out of range");
    return Row(y);
}

TColor32* TFastBitmap::GetPixelPtr(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    return MakeRow(y) + x;
}

TColor32 TFastBitmap::GetPixel(int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kClearColor32;
    return Row(y)[x];
}

bool TFastBitmap::SetPixel(int x, int y, TColor32 color)
{
    TColor32* pixel = GetPixelPtr(x, y);
    if (!pixel)
        return false;
    *pixel = color;
    return true;
}

void TFastBitmap::Assign(const TFastBitmap& other)
{
    if (&other == this)
        return;
    if (other.m_width != m_width || other.m_height != m_height)
        SetSize(other.m_width, other.m_height);
    // Equal sizes give equal m_bandRows, so bands match index by index below. Clearing also drops
    // bands that the other bitmap lacks.
    Clear(other.m_fill);
    // Only the bands the other has made are copied: the rest read as the same fill.
    const size_t pixels = static_cast<size_t>(m_bandRows) * static_cast<size_t>(m_width);
    for (size_t i = 0; i < m_bands.size(); ++i)
    {
        if (!other.m_bands[i])
            continue;
        m_bands[i] = std::make_unique_for_overwrite<TColor32[]>(pixels);
        std::memcpy(m_bands[i].get(), other.m_bands[i].get(), pixels * sizeof(TColor32));
    }
}

std::unique_ptr<TFastBitmap> TFastBitmap::Clone() const
{
    auto copy = std::make_unique<TFastBitmap>(m_width, m_height);
    copy->Assign(*this);
    return copy;
}

void TFastBitmap::Draw(const TFastBitmap& source, int srcX, int srcY, int width, int height, int destX, int destY,
                       DrawMode mode)
{
    if (width <= 0 || height <= 0)
        return;
    if (mode == DrawMode::Copy && &source != this && srcX == 0 && srcY == 0 && destX == 0 && destY == 0 &&
        source.m_width == m_width && source.m_height == m_height && width >= m_width && height >= m_height)
    {
        Assign(source);
        return;
    }
    // Clip in 64 bits: positions come from files and may sit near the ends of int.
    std::int64_t sx = srcX, sy = srcY, dx = destX, dy = destY, w = width, h = height;
    // Both starts move by the same amount to keep pixels paired: sx -5, dx -3 and width 20 become
    // 0, 2 and 15.
    const auto clip = [&](std::int64_t& a, std::int64_t& b)
    {
        // Moves both starts until neither is negative.
        const std::int64_t shift = std::max<std::int64_t>({0, -a, -b});
        a += shift;
        b += shift;
        return shift;
    };
    w -= clip(sx, dx);
    h -= clip(sy, dy);
    w = std::min({w, std::int64_t{source.m_width} - sx, std::int64_t{m_width} - dx});
    h = std::min({h, std::int64_t{source.m_height} - sy, std::int64_t{m_height} - dy});
    if (w <= 0 || h <= 0)
        return;
    for (std::int64_t row = 0; row < h; ++row)
    {
        // A source row not made is all its fill: copied onto a row not made of the same fill, or drawn
        // while wholly transparent, it changes nothing, and no band is made for it.
        const int sourceRow = static_cast<int>(sy + row);
        if (!source.RowMade(sourceRow) &&
            (mode == DrawMode::Copy ? !RowMade(static_cast<int>(dy + row)) && source.m_fill == m_fill
                                    : AlphaOf32(source.m_fill) == 0))
            continue;
        // The target row first: making its band may make the band the source row lies in.
        TColor32* to = MakeRow(static_cast<int>(dy + row)) + dx;
        const TColor32* from = source.Row(static_cast<int>(sy + row)) + sx;
        switch (mode)
        {
        case DrawMode::Copy:
            // Source and target may be overlapping parts of one row when a bitmap is drawn onto
            // itself, which memcpy does not allow.
            std::memmove(to, from, static_cast<size_t>(w) * sizeof(TColor32));
            break;
        case DrawMode::Blend:
        case DrawMode::Transparent:
            for (std::int64_t x = 0; x < w; ++x)
                if (mode == DrawMode::Blend || AlphaOf32(from[x]) != 0)
                    to[x] = BlendColor32(from[x], to[x]);
            break;
        }
    }
}

// Two fully transparent colours count as equal, so the old value stays, hidden channels included.
void TColor32Item::SetValue(TColor32 value) noexcept
{
    if (Color32Equal(value, m_value))
        return;
    m_value = value;
    ++m_changes;
}

// Compares the raw byte, so unlike SetValue it records a red change even at alpha 0.
void TColor32Item::SetChannel(int index, std::uint8_t value) noexcept
{
    if (GetColor32Channel(m_value, index) == value)
        return;
    m_value = SetColor32Channel(m_value, index, value);
    ++m_changes;
}

// Items are held by pointer, so references to them survive growth of the list. A new item starts
// opaque black: adding any other colour leaves its change count at 1.
int TColor32List::AddColor(TColor32 value)
{
    auto item = std::make_unique<TColor32Item>();
    item->SetValue(value);
    m_items.push_back(std::move(item));
    return Count() - 1;
}

} // namespace viewer
