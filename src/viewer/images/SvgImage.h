// SVG and gzip-compressed SVG (SVGZ) pictures over the nanosvg kit, with bounds on what one picture may
// cost: a hostile file (a deflate bomb, a deep nest, a path of millions of points, a huge size or a
// `use` that refers to itself) fails to parse instead of exhausting memory or hanging a thread.
#pragma once

#include "viewer/images/Pixels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace viewer
{

// What one picture may cost; beyond any of these it does not parse.
constexpr size_t kMaxSvgBytes = 64 * 1024 * 1024; // inflated SVGZ, and plain SVG
constexpr int kMaxSvgDepth = 256;                 // element nesting
constexpr int64_t kMaxSvgPathPoints = 1000000;    // coordinate pairs of all paths and polygons
constexpr int kMaxSvgUseChain = 16;               // `use` that leads to `use` ...
constexpr int64_t kMaxSvgPixels = int64_t(1) << 26;

// The SVG text of the bytes: a gzip member (deflate) inflated, after the header fields its flags name;
// anything else as it stands. Nothing for a damaged member or one above kMaxSvgBytes.
std::optional<std::string> SvgTextOf(std::span<const std::uint8_t> bytes);

class TSvgPicture
{
public:
    ~TSvgPicture();
    TSvgPicture(const TSvgPicture&) = delete;
    TSvgPicture& operator=(const TSvgPicture&) = delete;

    // Null when the bytes (SVG or SVGZ) do not parse or exceed the bounds.
    static std::unique_ptr<TSvgPicture> Parse(std::span<const std::uint8_t> bytes);

    // The picture's own size in pixels at 96 dpi, at least 1 each.
    int Width() const noexcept;
    int Height() const noexcept;

    // The picture scaled to fit `width` x `height` with its aspect kept, centred; what the fit leaves is
    // transparent. Nothing when the size is empty or above kMaxSvgPixels, or when drawing at that scale
    // would cost beyond the bounds. One render at a time a picture: it adjusts the picture meanwhile.
    std::optional<TPixels> Render(int width, int height) const;
    // At its own size.
    std::optional<TPixels> Render() const { return Render(Width(), Height()); }

private:
    struct Image;
    explicit TSvgPicture(Image* image);
    Image* m_image;
};

} // namespace viewer
