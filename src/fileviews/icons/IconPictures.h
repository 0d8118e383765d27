// Pictures of the icon manager: 32-bit bitmaps decoded from PNG, ICO and other image bytes through
// the system's imaging component, copied, resampled and dimmed.
#pragma once

#include "fileviews/DisplayFile.h"
#include "platform/framework/Canvas.h"

#include <memory>
#include <string>

namespace fileviews::icons
{

using framework::Bitmap;

// Null when the bytes are no picture the system can decode. Of several images (an icon file) the
// smallest that is at least `wantedSize` is taken, else the largest.
std::unique_ptr<Bitmap> DecodePicture(const void* data, size_t size, int wantedSize = 0);
std::unique_ptr<Bitmap> LoadPictureFile(const std::string& fileName, int wantedSize = 0);
std::unique_ptr<Bitmap> CopyBitmap(const Bitmap& bitmap);
// A `size` x `size` copy resampled with the Hermite filter; the same picture when already that size.
std::unique_ptr<Bitmap> StretchBitmap(std::unique_ptr<Bitmap> bitmap, int size);
void ScaleBitmapAlpha(Bitmap& bitmap, double factor);

// A picture that a file source hands over for one file.
class TBitmapPicture : public TIconPicture
{
public:
    explicit TBitmapPicture(std::unique_ptr<Bitmap> bitmap)
        : m_bitmap(std::move(bitmap))
    {
    }
    std::unique_ptr<TIconPicture> Clone() const override
    {
        return std::make_unique<TBitmapPicture>(CopyBitmap(*m_bitmap));
    }
    const Bitmap& Picture() const noexcept { return *m_bitmap; }

private:
    std::unique_ptr<Bitmap> m_bitmap;
};

} // namespace fileviews::icons
