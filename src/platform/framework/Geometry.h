// Points, sizes and rectangles in pixels, without any Windows header, so that the layout engine and
// the code that computes with bounds build and run natively.
#pragma once

#include <algorithm>

namespace framework
{

struct Point
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size
{
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left and top inclusive, right and bottom exclusive, as Windows has it.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromBounds(int left, int top, int width, int height) noexcept
    {
        return {left, top, left + width, top + height};
    }
    constexpr int Width() const noexcept { return right - left; }
    constexpr int Height() const noexcept { return bottom - top; }
    constexpr Size GetSize() const noexcept { return {Width(), Height()}; }
    constexpr bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect Offset(int dx, int dy) const noexcept { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect Inflate(int dx, int dy) const noexcept { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr bool Intersects(const Rect& other) const noexcept
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Scales a length measured at `fromDpi` to `toDpi`, rounding half away from zero like MulDiv.
constexpr int ScaleByDpi(int value, int toDpi, int fromDpi) noexcept
{
    if (fromDpi <= 0 || toDpi == fromDpi)
        return value;
    const long long product = static_cast<long long>(value) * toDpi;
    const long long half = fromDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / fromDpi : -((-product + half) / fromDpi));
}

} // namespace framework
