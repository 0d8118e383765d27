/*
 * Turns image bytes into 32-bit bitmaps through the Windows Imaging Component, and copies, resizes
 * and dims such bitmaps. Decoding runs from a memory stream through a decoder and the chosen frame
 * to a format converter, which writes straight into the new bitmap; a failure at a required step
 * returns null. Resampling and dimming are left to the viewer's pixel functions, with the bitmap
 * converted to their pixel form and back.
 */
#include "fileviews/icons/IconPictures.h"
#include "fileviews/icons/IconThemeFiles.h"
#include "platform/framework/PictureCodecFactory.h"
#include "viewer/images/BitmapUtilities.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/Resample.h"

#include <windows.h>

#include <wincodec.h>

#include <cstring>

namespace fileviews::icons
{
namespace
{

// Owns one COM reference and releases it at scope end. The address operator exposes the bare
// pointer for out-parameters without releasing a held one, so it is meant for an empty pointer.
template <typename T> struct ComPtr
{
    T* p = nullptr;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T** operator&() noexcept { return &p; }
    T* operator->() const noexcept { return p; }
};

// COM for the length of one decoding on threads that have none; a thread that has it keeps its own.
struct ComScope
{
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComScope()
    {
        // Only a successful initialization is balanced, which includes the one reporting that COM
        // was already running. A thread in the other apartment model gets a failure and must not
        // be uninitialized here.
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

} // namespace

std::unique_ptr<Bitmap> DecodePicture(const void* data, size_t size, int wantedSize)
{
    if (!data || size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    // Declared before the COM pointers so that it is destroyed after them: their releases must
    // come before COM is closed.
    ComScope com;
    IWICImagingFactory* const factory = framework::ThreadImagingFactory();
    if (!factory)
        return nullptr;
    ComPtr<IWICStream> stream;
    // The stream reads the caller's memory without copying it, so the data must stay in place
    // until the pixels are copied out below.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size))))
        return nullptr;
    ComPtr<IWICBitmapDecoder> decoder;
    decoder.p = framework::CreateDecoderOfSignature(data, size);
    // A decoder found by signature still has to be given the stream; otherwise the factory picks
    // one from the stream's content.
    if (decoder.p
            ? FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand))
            : FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return nullptr;
    UINT frames = 1;
    UINT best = 0;
    if (SUCCEEDED(decoder->GetFrameCount(&frames)) && frames > 1)
    {
        UINT bestWidth = 0;
        for (UINT i = 0; i < frames && i < 64; ++i)
        {
            ComPtr<IWICBitmapFrameDecode> candidate;
            UINT w = 0, h = 0;
            if (FAILED(decoder->GetFrame(i, &candidate)) || FAILED(candidate->GetSize(&w, &h)))
                continue;
            const bool fits = static_cast<int>(w) >= wantedSize;
            const bool bestFits = static_cast<int>(bestWidth) >= wantedSize;
            // For a wanted 32 and widths 16, 48, 32, the choice moves from 16 to 48 to 32. For a
            // wanted 64 it ends at 48, the widest. Only widths are compared, and of equal widths
            // the first stays.
            if (bestWidth == 0 || (fits && (!bestFits || w < bestWidth)) || (!fits && !bestFits && w > bestWidth))
            {
                best = i;
                bestWidth = w;
            }
        }
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(best, &frame)))
        return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    // The limit also keeps the byte count below in range: 4096 x 4096 x 4 is 67,108,864.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 4096 || height > 4096)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
    if (!bitmap->Pixels() || FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                                          reinterpret_cast<BYTE*>(bitmap->Pixels()))))
        return nullptr;
    return bitmap;
}

std::unique_ptr<Bitmap> LoadPictureFile(const std::string& fileName, int wantedSize)
{
    std::string bytes;
    if (!SystemIconThemeFiles().ReadFile(fileName, bytes))
        return nullptr;
    return DecodePicture(bytes.data(), bytes.size(), wantedSize);
}

std::unique_ptr<Bitmap> CopyBitmap(const Bitmap& bitmap)
{
    auto copy = std::make_unique<Bitmap>(bitmap.Width(), bitmap.Height());
    if (!bitmap.IsEmpty() && copy->Pixels())
        std::memcpy(copy->Pixels(), bitmap.Pixels(), static_cast<size_t>(bitmap.Width()) * bitmap.Height() * 4);
    return copy;
}

std::unique_ptr<Bitmap> StretchBitmap(std::unique_ptr<Bitmap> bitmap, int size)
{
    // The input comes back untouched, null included, when there is nothing to resize. Otherwise
    // the result is square whatever the proportions were: 32 x 16 at size 16 becomes 16 x 16.
    if (!bitmap || bitmap->Width() < 1 || bitmap->Height() < 1 || (bitmap->Width() == size && bitmap->Height() == size))
        return bitmap;
    return viewer::BitmapOf(viewer::ResampleHermite(viewer::PixelsOf(*bitmap), size, size));
}

void ScaleBitmapAlpha(Bitmap& bitmap, double factor)
{
    viewer::TPixels pixels = viewer::PixelsOf(bitmap);
    viewer::BitmapAlpha(pixels, static_cast<float>(factor));
    // The dimming worked on the separate pixel buffer, so the result has to be written back into
    // the bitmap.
    if (bitmap.Pixels() && !pixels.data.empty())
        std::memcpy(bitmap.Pixels(), pixels.data.data(), pixels.data.size() * sizeof(uint32_t));
}

} // namespace fileviews::icons
