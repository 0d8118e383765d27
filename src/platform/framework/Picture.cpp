/*
 * Reads one picture file through a chain of decoder, frame and format converter, all obtained from
 * the thread's shared imaging factory. The chain is lazy: the pixels are pulled through it when
 * CopyPixels asks the converter for them. A step that fails returns an empty bitmap, and the smart
 * pointers release whatever was made up to that point.
 */
#include "platform/framework/Picture.h"

#include "platform/framework/PictureCodecFactory.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <wincodec.h>

#include <cstring>
#include <memory>

namespace framework
{
namespace
{

struct ComReleaser
{
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
template <class T> using ComPtr = std::unique_ptr<T, ComReleaser>;

} // namespace

Bitmap LoadPictureFile(const std::string& fileName)
{
    // The imaging factory needs COM on this thread; a thread that has it already keeps its mode.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Declared ahead of the ComPtrs below, so it is destroyed after them and their Release calls
    // still run inside the apartment.
    struct ComScope
    {
        HRESULT result;
        ~ComScope()
        {
            if (SUCCEEDED(result))
                ::CoUninitialize();
        }
    } scope{com};

    IWICImagingFactory* const factory = ThreadImagingFactory();
    if (!factory)
        return {};
    IWICBitmapDecoder* rawDecoder = nullptr;
    if (FAILED(factory->CreateDecoderFromFilename(Widen(fileName).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &rawDecoder)))
        return {};
    ComPtr<IWICBitmapDecoder> decoder(rawDecoder);
    IWICBitmapFrameDecode* rawFrame = nullptr;
    if (FAILED(decoder->GetFrame(0, &rawFrame)))
        return {};
    ComPtr<IWICBitmapFrameDecode> frame(rawFrame);
    IWICFormatConverter* rawConverter = nullptr;
    if (FAILED(factory->CreateFormatConverter(&rawConverter)))
        return {};
    ComPtr<IWICFormatConverter> converter(rawConverter);
    if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    UINT width = 0;
    UINT height = 0;
    // A picture beyond any glyph's size is refused rather than allocated.
    constexpr UINT kMaxSide = 4096;
    // The side limit is checked before the bitmap is allocated. It also keeps the byte count
    // passed to CopyPixels well inside a UINT: 4096 * 4096 * 4 is 67,108,864.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide)
        return {};
    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    if (!bitmap.Pixels())
        return {};
    // The bitmap's rows run top down, as the converter writes them.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(bitmap.Pixels()))))
        return {};
    return bitmap;
}

} // namespace framework
