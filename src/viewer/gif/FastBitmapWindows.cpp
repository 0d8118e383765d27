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
    for (int y = 0; y < m_height; ++y)
    {
        const TColor32* row = Row(y);
        std::uint32_t* to = target + static_cast<size_t>(y) * static_cast<size_t>(m_width);
        for (int x = 0; x < m_width; ++x)
            to[x] = PremultipliedColor32(row[x]);
    }
    return bitmap;
}

} // namespace viewer
