/*
 * Scales 32-bit pictures by weighted sums of source pixels. Contributors works out which source
 * positions feed each destination position and with what weights, and ResampleBitmap applies those
 * lists first along the rows, into a picture of the new width and old height, and then down its
 * columns. The destination's size is an input: it is read at the start, and the picture is
 * replaced at the end. The filters are plain functions of the distance in source pixels, paired in
 * ResampleFilters with the distance at which they reach zero.
 */
#include "viewer/images/Resample.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace viewer
{

namespace
{

float BoxFilter(float x)
{
    // Open on one side, so a sample exactly halfway between two positions is not counted for both:
    // -0.5 gives 0 and 0.5 gives 1.
    return x > -0.5f && x <= 0.5f ? 1.0f : 0.0f;
}

float TriangleFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

// The two pieces meet at 0.5, where both give 0.5, and the second reaches 0 at 1.5.
float BellFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 0.5f)
        return 0.75f - t * t;
    if (t < 1.5f)
    {
        const float u = t - 1.5f;
        return 0.5f * u * u;
    }
    return 0.0f;
}

// Gives 2/3 at 0 and 1/6 at 1, so neighbours take part even at a scale of 1 and the picture is
// softened.
float SplineFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 1.0f)
        return 0.5f * t * t * t - t * t + 2.0f / 3.0f;
    if (t < 2.0f)
    {
        const float u = 2.0f - t;
        return 1.0f / 6.0f * u * u * u;
    }
    return 0.0f;
}

float Sinc(float v)
{
    // The quotient below would be 0 / 0 here; 1 is its limit.
    if (v == 0.0f)
        return 1.0f;
    const float product = static_cast<float>(3.14159265358979323846 * static_cast<double>(v));
    return static_cast<float>(std::sin(static_cast<double>(product)) / static_cast<double>(product));
}

// Negative between 1 and 2, so sums can leave the range 0 to 255; ClampRound brings them back.
float Lanczos3Filter(float x)
{
    return std::fabs(x) < 3.0f ? Sinc(x) * Sinc(x / 3.0f) : 0.0f;
}

// Gives 8/9 at 0 and 1/18 at 1, where the two pieces meet, and dips below zero between there and
// 2.
float MitchellFilter(float x)
{
    const float t = std::fabs(x);
    const float t2 = t * t;
    if (t < 1.0f)
        return (7.0f * t * t2 - 12.0f * t2 + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f)
        return (-(7.0f / 3.0f) * t * t2 + 12.0f * t2 - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

// One source column or row and its share. The index is already reflected into the source, so the
// passes use it without a check.
struct Contributor
{
    int index;
    float weight;
};

struct ContributorList
{
    std::vector<Contributor> entries;
};

// Reflected at the edges until inside: a filter wider than the source reflects more than once.
int Reflect(int j, int length)
{
    // With a length of 5, -1 becomes 1 and 5 becomes 4. A far position in a very short source may
    // need many turns, so the steps are capped and the clamp guarantees a valid index.
    for (int step = 0; step < 64 && (j < 0 || j >= length); ++step)
        j = j < 0 ? -j : 2 * length - j - 1;
    return std::clamp(j, 0, length - 1);
}

float ScaleOf(int destination, int source)
{
    if (source == 1)
        return static_cast<float>(static_cast<double>(destination) / source);
    // One destination pixel from a longer source: the scale would be 0 and the support unbounded.
    if (destination == 1)
        return static_cast<float>(1.0 / source);
    // Maps the first pixel to the first and the last to the last: 3 pixels to 5 give a scale of 4
    // / 2 = 2, and destination 4 lies at source 2. A source of 1 would divide by zero and is
    // handled above.
    return static_cast<float>(static_cast<double>(destination - 1) / (source - 1));
}

std::vector<ContributorList> Contributors(float scale, TFilterProc filter, float support, int destination, int source)
{
    std::vector<ContributorList> lists(static_cast<size_t>(destination));
    const bool reducing = scale < 1.0f;
    // When reducing, the filter is stretched so that it covers the source pixels that fall
    // together: 9 pixels to 5 give a scale of 0.5, and a support of 1 becomes 2 source pixels on
    // either side.
    const float width = reducing ? support / scale : support;
    const float filterScale = 1.0f / scale;
    for (int i = 0; i < destination; ++i)
    {
        std::vector<Contributor>& entries = lists[static_cast<size_t>(i)].entries;
        entries.reserve(static_cast<size_t>(2 * width + 1));
        const float center = static_cast<float>(i) / scale;
        const int left = static_cast<int>(std::floor(center - width));
        const int right = static_cast<int>(std::ceil(center + width));
        // The range may run outside the source. Reflect brings such positions back, so one index
        // can appear twice in a list, and both weights count.
        for (int j = left; j <= right; ++j)
        {
            const float weight = reducing ? filter((center - static_cast<float>(j)) / filterScale) / filterScale
                                          : filter(center - static_cast<float>(j));
            if (weight != 0.0f)
                entries.push_back({Reflect(j, source), weight});
        }
        // Sampled kernels rarely sum to exactly 1 (Hermite at a scale of 2/3 sums to 1.03): a flat
        // area would change its value.
        float sum = 0;
        for (const Contributor& entry : entries)
            sum += entry.weight;
        // A sum near zero is left alone, as dividing by it would blow the weights up.
        if (std::fabs(sum) > 1e-6f)
            for (Contributor& entry : entries)
                entry.weight /= sum;
    }
    return lists;
}

// The limits come before the conversion, because converting a float outside the byte's range is
// undefined. In the default rounding mode halves go to the even number: 2.5 gives 2.
uint8_t ClampRound(float value)
{
    if (value > 255.0f)
        return 255;
    if (value < 0.0f)
        return 0;
    return static_cast<uint8_t>(std::nearbyint(value));
}

} // namespace

// Each support is the distance from which its filter gives 0. A smaller one would cut the filter
// off, a larger one would only cost time.
const std::array<TResampleFilter, 7> ResampleFilters = {{
    {"Box", BoxFilter, 0.5f},
    {"Triangle", TriangleFilter, 1.0f},
    {"Hermite", HermiteFilter, 1.0f},
    {"Bell", BellFilter, 1.5f},
    {"B-Spline", SplineFilter, 2.0f},
    {"Lanczos3", Lanczos3Filter, 3.0f},
    {"Mitchell", MitchellFilter, 2.0f},
}};

// Gives 1 at 0, 0.5 at 0.5 and 0 at 1. At a scale of 1 the neighbours therefore weigh nothing and
// the picture passes unchanged.
float HermiteFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

void ResampleBitmap(const TPixels& source, TPixels& destination, TFilterProc filter, float support)
{
    const int sw = source.width;
    const int sh = source.height;
    if (sw < 1 || sh < 1)
        throw rtl::Exception("Source bitmap too small");
    const int dw = std::max(destination.width, 0);
    const int dh = std::max(destination.height, 0);
    // Comes after the check of the source, so an empty source raises even when nothing was to be
    // drawn.
    if (dw == 0 || dh == 0)
    {
        destination = TPixels::Blank(dw, dh);
        return;
    }

    // The horizontal pass, into bytes.
    const std::vector<ContributorList> columns = Contributors(ScaleOf(dw, sw), filter, support, dw, sw);
    std::vector<uint32_t> work(static_cast<size_t>(dw) * static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
    {
        const uint32_t* row = source.data.data() + static_cast<size_t>(y) * static_cast<size_t>(sw);
        uint32_t* out = work.data() + static_cast<size_t>(y) * static_cast<size_t>(dw);
        for (int x = 0; x < dw; ++x)
        {
            float red = 0, green = 0, blue = 0, alpha = 0;
            for (const Contributor& c : columns[static_cast<size_t>(x)].entries)
            {
                const uint32_t p = row[c.index];
                red += c.weight * Channel(p, kRedShift);
                green += c.weight * Channel(p, kGreenShift);
                blue += c.weight * Channel(p, kBlueShift);
                alpha += c.weight * Channel(p, kAlphaShift);
            }
            // Rounded to bytes between the passes. Colour may exceed alpha here; the vertical pass
            // restores that rule.
            out[x] = PixelOf(ClampRound(red), ClampRound(green), ClampRound(blue), ClampRound(alpha));
        }
    }

    // The vertical pass, into the new picture.
    const std::vector<ContributorList> rows = Contributors(ScaleOf(dh, sh), filter, support, dh, sh);
    TPixels result = TPixels::Blank(dw, dh);
    for (int y = 0; y < dh; ++y)
    {
        // One list serves the whole destination row; only the column x changes inside.
        const std::vector<Contributor>& entries = rows[static_cast<size_t>(y)].entries;
        uint32_t* out = result.data.data() + static_cast<size_t>(y) * static_cast<size_t>(dw);
        for (int x = 0; x < dw; ++x)
        {
            float red = 0, green = 0, blue = 0, alpha = 0;
            for (const Contributor& c : entries)
            {
                const uint32_t p =
                    work[static_cast<size_t>(c.index) * static_cast<size_t>(dw) + static_cast<size_t>(x)];
                red += c.weight * Channel(p, kRedShift);
                green += c.weight * Channel(p, kGreenShift);
                blue += c.weight * Channel(p, kBlueShift);
                alpha += c.weight * Channel(p, kAlphaShift);
            }
            // Premultiplied colour never exceeds its alpha, whatever a filter's negative lobes did.
            const uint8_t a = ClampRound(alpha);
            out[x] =
                PixelOf(std::min(ClampRound(red), a), std::min(ClampRound(green), a), std::min(ClampRound(blue), a), a);
        }
    }
    // The source is not read after this point, so both parameters may be the same picture.
    destination = std::move(result);
}

TPixels ResampleHermite(const TPixels& source, int width, int height)
{
    // This blank picture only carries the wanted size into ResampleBitmap, which puts its own
    // result in its place.
    TPixels result = TPixels::Blank(width, height);
    ResampleBitmap(source, result, HermiteFilter, 1.0f);
    return result;
}

} // namespace viewer
