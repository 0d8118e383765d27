/*
 * Resamples 32-bit pixels with a Hermite filter and fades them by a factor. ResampleHermite
 * computes the weights for columns and rows separately, then applies them in two passes, which
 * costs far less than weighing a whole square of source pixels for each target pixel. Both
 * operations treat the four bytes of a pixel as premultiplied channels with alpha in the top byte.
 */
#include "fileviews/icons/IconPixels.h"

#include <algorithm>
#include <cmath>

namespace fileviews::icons
{
namespace
{

// A smooth bell from 1 at the centre to 0 at distance 1: 0.5 gives 0.5. It never goes negative, so
// sharp edges get no halos.
double Hermite(double t) noexcept
{
    t = std::fabs(t);
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

// The weights belong to consecutive source pixels starting at first.
struct Contribution
{
    int first = 0;
    std::vector<double> weights;
};

// The weights of the source pixels for each target pixel along one axis.
std::vector<Contribution> Contributions(int sourceSize, int targetSize)
{
    std::vector<Contribution> result(static_cast<size_t>(targetSize));
    const double scale = static_cast<double>(targetSize) / sourceSize;
    // When shrinking, the filter widens to cover all source pixels that fall into a target pixel;
    // when enlarging, it keeps a reach of one.
    const double width = scale < 1.0 ? 1.0 / scale : 1.0;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    for (int i = 0; i < targetSize; ++i)
    {
        // Pixel centres lie at half positions. Going from 4 to 2 pixels, target 0 is centred at
        // 0.5 and weighs sources 0 to 3 by about 0.458, 0.458, 0.085 and 0.
        const double center = (i + 0.5) / scale - 0.5;
        int left = static_cast<int>(std::floor(center - width));
        int right = static_cast<int>(std::ceil(center + width));
        left = std::max(left, 0);
        right = std::min(right, sourceSize - 1);
        Contribution& c = result[static_cast<size_t>(i)];
        c.first = left;
        double sum = 0;
        for (int j = left; j <= right; ++j)
        {
            const double w = Hermite((center - j) * filterScale);
            c.weights.push_back(w);
            sum += w;
        }
        if (sum <= 0)
        {
            c.weights.assign(1, 1.0);
            c.first = std::clamp(static_cast<int>(std::lround(center)), 0, sourceSize - 1);
            continue;
        }
        // Makes the weights add up to 1, so that pixels at the border, where part of the filter is
        // cut off, don't turn darker or more transparent.
        for (double& w : c.weights)
            w /= sum;
    }
    return result;
}

uint8_t Channel(uint32_t pixel, int shift) noexcept
{
    return static_cast<uint8_t>(pixel >> shift);
}

} // namespace

TPixels ResampleHermite(const TPixels& source, int width, int height)
{
    TPixels target;
    if (source.width < 1 || source.height < 1 || width < 1 || height < 1)
        return target;
    target.width = width;
    target.height = height;
    target.data.assign(static_cast<size_t>(width) * height, 0);
    const auto columns = Contributions(source.width, width);
    const auto rows = Contributions(source.height, height);

    // Horizontal pass into doubles, then the vertical one.
    std::vector<double> middle(static_cast<size_t>(width) * source.height * 4);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Contribution& c = columns[static_cast<size_t>(x)];
            double sum[4] = {};
            for (size_t k = 0; k < c.weights.size(); ++k)
            {
                const uint32_t p = source.data[static_cast<size_t>(y) * source.width + c.first + k];
                for (int ch = 0; ch < 4; ++ch)
                    sum[ch] += c.weights[k] * Channel(p, ch * 8);
            }
            std::copy(sum, sum + 4, &middle[(static_cast<size_t>(y) * width + x) * 4]);
        }
    for (int y = 0; y < height; ++y)
    {
        const Contribution& c = rows[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x)
        {
            double sum[4] = {};
            for (size_t k = 0; k < c.weights.size(); ++k)
            {
                const double* m = &middle[((c.first + k) * width + x) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    sum[ch] += c.weights[k] * m[ch];
            }
            // Premultiplied colour never exceeds its alpha.
            const double alpha = std::clamp(sum[3], 0.0, 255.0);
            uint32_t pixel = static_cast<uint32_t>(std::lround(alpha)) << 24;
            for (int ch = 0; ch < 3; ++ch)
                pixel |= static_cast<uint32_t>(std::lround(std::clamp(sum[ch], 0.0, alpha))) << (ch * 8);
            target.data[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    return target;
}

// Colour is scaled together with alpha to stay premultiplied: 0x80402010 at 0.5 becomes
// 0x40201008. The clamp to 0..1 keeps each channel within its byte.
void ScaleAlpha(uint32_t* pixels, size_t count, double factor)
{
    factor = std::clamp(factor, 0.0, 1.0);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t result = 0;
        for (int ch = 0; ch < 4; ++ch)
            result |= static_cast<uint32_t>(std::lround(Channel(pixels[i], ch * 8) * factor)) << (ch * 8);
        pixels[i] = result;
    }
}

} // namespace fileviews::icons
