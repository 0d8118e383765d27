// The conversion of a bitmap into the framework's, which the screen draws with alpha.
#include "platform/framework/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "viewer/gif/FastBitmap.h"

#include <windows.h>

namespace viewer
{

framework::Bitmap TFastBitmap::GetBitmap() const
{
    framework::Bitmap bitmap(m_width, m_height);
    std::uint32_t* target = bitmap.Pixels();
    if (!target)
        throw rtl::Exception("An Error occured while creating TBitmap");
    ::GdiFlush();
    // The framework's bitmaps are premultiplied, as alpha blending takes them.
    for (size_t i = 0, n = m_pixels.size(); i < n; ++i)
    {
        const TColor32 p = m_pixels[i];
        const std::uint32_t alpha = AlphaOf32(p);
        if (alpha == 255)
            target[i] = p;
        else if (alpha == 0)
            target[i] = 0;
        else
            target[i] = Color32(static_cast<std::uint8_t>(RedOf32(p) * alpha / 255),
                                static_cast<std::uint8_t>(GreenOf32(p) * alpha / 255),
                                static_cast<std::uint8_t>(BlueOf32(p) * alpha / 255), static_cast<std::uint8_t>(alpha));
    }
    return bitmap;
}

} // namespace viewer
