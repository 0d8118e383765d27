#include "viewer/gif/FastBitmap.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace viewer
{

TColor32 BlendColor32(TColor32 source, TColor32 destination) noexcept
{
    const unsigned sourceAlpha = AlphaOf32(source);
    if (sourceAlpha == 255)
        return source;
    if (sourceAlpha == 0 || source == destination)
        return destination;
    // Straight alpha "over": the destination shows through what the source leaves.
    const unsigned destAlpha = AlphaOf32(destination) * (255 - sourceAlpha) / 255;
    const unsigned alpha = sourceAlpha + destAlpha;
    const auto mix = [&](int channel)
    {
        const unsigned s = GetColor32Channel(source, channel);
        const unsigned d = GetColor32Channel(destination, channel);
        return static_cast<std::uint8_t>((s * sourceAlpha + d * destAlpha + alpha / 2) / alpha);
    };
    return Color32(mix(2), mix(1), mix(0), static_cast<std::uint8_t>(alpha));
}

TFastBitmap::TFastBitmap()
    : m_pixels(1, kClearColor32)
{
}

TFastBitmap::TFastBitmap(int width, int height)
{
    SetSize(width, height);
}

void TFastBitmap::SetSize(int width, int height)
{
    // The old buffer goes first, so that a large bitmap is never held twice.
    m_pixels = {};
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), kClearColor32);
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
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

TColor32* TFastBitmap::GetScanLine(int y)
{
    if (y < 0 || y >= m_height)
        throw rtl::Exception("Scanline : Index Out of range");
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
}

const TColor32* TFastBitmap::GetScanLine(int y) const
{
    return const_cast<TFastBitmap*>(this)->GetScanLine(y);
}

TColor32* TFastBitmap::GetPixelPtr(int x, int y) noexcept
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
}

TColor32 TFastBitmap::GetPixel(int x, int y) const noexcept
{
    const TColor32* pixel = const_cast<TFastBitmap*>(this)->GetPixelPtr(x, y);
    return pixel ? *pixel : kClearColor32;
}

bool TFastBitmap::SetPixel(int x, int y, TColor32 color) noexcept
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
    std::memcpy(m_pixels.data(), other.m_pixels.data(), m_pixels.size() * sizeof(TColor32));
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
        std::memcpy(m_pixels.data(), source.m_pixels.data(), m_pixels.size() * sizeof(TColor32));
        return;
    }
    // Clip in 64 bits: positions come from files and may sit near the ends of int.
    std::int64_t sx = srcX, sy = srcY, dx = destX, dy = destY, w = width, h = height;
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
        const TColor32* from = source.m_pixels.data() + static_cast<size_t>((sy + row) * source.m_width + sx);
        TColor32* to = m_pixels.data() + static_cast<size_t>((dy + row) * m_width + dx);
        switch (mode)
        {
        case DrawMode::Copy:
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

void TColor32Item::SetValue(TColor32 value) noexcept
{
    if (Color32Equal(value, m_value))
        return;
    m_value = value;
    ++m_changes;
}

void TColor32Item::SetChannel(int index, std::uint8_t value) noexcept
{
    if (GetColor32Channel(m_value, index) == value)
        return;
    m_value = SetColor32Channel(m_value, index, value);
    ++m_changes;
}

int TColor32List::AddColor(TColor32 value)
{
    auto item = std::make_unique<TColor32Item>();
    item->SetValue(value);
    m_items.push_back(std::move(item));
    return Count() - 1;
}

} // namespace viewer
