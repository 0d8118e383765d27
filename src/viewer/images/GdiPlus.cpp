/*
 * Decodes picture bytes and draws scaled icons through the flat interface of GDI+, whose functions
 * are looked up in the DLL at run time. The first use of Gdip loads the library and starts it, and
 * the outcome holds for the rest of the process. Both the decoder and the icon drawing ask
 * GdiPlusAvailable first and report failure if it says no. Images, graphics and streams are plain
 * handles, released by hand at the end of each call.
 */
#include "viewer/images/GdiPlus.h"

#include <objidl.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace viewer
{

namespace
{

// The flat interface's types, as the library takes them.
struct GpGraphics;
// Bitmaps go by this type too, so one GdipDisposeImage serves pictures loaded and pictures made
// here.
struct GpImage;
using GpStatus = int;
constexpr GpStatus kOk = 0;
constexpr uint32_t kPixelFormat24bppRGB = 0x21808;
constexpr uint32_t kPixelFormat32bppARGB = 0x26200A;
constexpr unsigned kLockRead = 1;
constexpr unsigned kLockWrite = 2;

// The library reads or fills this struct and the two below directly, so the order and types of
// their fields are fixed.
struct StartupInput
{
    UINT32 version = 1;
    void* debugCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

struct LockRect
{
    INT x, y, width, height;
};

struct BitmapData
{
    UINT width;
    UINT height;
    INT stride;
    uint32_t pixelFormat;
    void* scan0;
    UINT_PTR reserved;
};

struct Api
{
    HMODULE library = nullptr;
    ULONG_PTR token = 0;
    // True only when every function was found and startup succeeded; the function pointers may be
    // called only then.
    bool started = false;
    GpStatus(WINAPI* GdiplusStartup)(ULONG_PTR*, const StartupInput*, void*) = nullptr;
    void(WINAPI* GdiplusShutdown)(ULONG_PTR) = nullptr;
    GpStatus(WINAPI* GdipCreateBitmapFromHICON)(HICON, GpImage**) = nullptr;
    GpStatus(WINAPI* GdipCreateBitmapFromGraphics)(INT, INT, GpGraphics*, GpImage**) = nullptr;
    GpStatus(WINAPI* GdipCreateFromHDC)(HDC, GpGraphics**) = nullptr;
    GpStatus(WINAPI* GdipDrawImageRectI)(GpGraphics*, GpImage*, INT, INT, INT, INT) = nullptr;
    GpStatus(WINAPI* GdipLoadImageFromStream)(IStream*, GpImage**) = nullptr;
    GpStatus(WINAPI* GdipDisposeImage)(GpImage*) = nullptr;
    GpStatus(WINAPI* GdipDeleteGraphics)(GpGraphics*) = nullptr;
    GpStatus(WINAPI* GdipBitmapLockBits)(GpImage*, const LockRect*, UINT, uint32_t, BitmapData*) = nullptr;
    GpStatus(WINAPI* GdipBitmapUnlockBits)(GpImage*, BitmapData*) = nullptr;
    GpStatus(WINAPI* GdipGetImagePixelFormat)(GpImage*, uint32_t*) = nullptr;
    GpStatus(WINAPI* GdipGetImageWidth)(GpImage*, UINT*) = nullptr;
    GpStatus(WINAPI* GdipGetImageHeight)(GpImage*, UINT*) = nullptr;

    Api()
    {
        // Never from the current folder, which the program moves to the folders the user browses.
        library = ::LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library)
            return;
        // The cast takes its type from the slot, so each signature is written once, at the member.
        // A name that is not found leaves the slot null.
        const auto find = [this](auto& slot, const char* name)
        {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                reinterpret_cast<void*>(::GetProcAddress(library, name)));
        };
        find(GdiplusStartup, "GdiplusStartup");
        find(GdiplusShutdown, "GdiplusShutdown");
        find(GdipCreateBitmapFromHICON, "GdipCreateBitmapFromHICON");
        find(GdipCreateBitmapFromGraphics, "GdipCreateBitmapFromGraphics");
        find(GdipCreateFromHDC, "GdipCreateFromHDC");
        find(GdipDrawImageRectI, "GdipDrawImageRectI");
        find(GdipLoadImageFromStream, "GdipLoadImageFromStream");
        find(GdipDisposeImage, "GdipDisposeImage");
        find(GdipDeleteGraphics, "GdipDeleteGraphics");
        find(GdipBitmapLockBits, "GdipBitmapLockBits");
        find(GdipBitmapUnlockBits, "GdipBitmapUnlockBits");
        find(GdipGetImagePixelFormat, "GdipGetImagePixelFormat");
        find(GdipGetImageWidth, "GdipGetImageWidth");
        find(GdipGetImageHeight, "GdipGetImageHeight");
        const StartupInput input;
        // The order matters: GdiplusStartup runs last, after all the pointers have proved
        // non-null, so a false result leaves nothing to shut down.
        started = GdiplusStartup && GdiplusShutdown && GdipCreateBitmapFromHICON && GdipCreateBitmapFromGraphics &&
                  GdipCreateFromHDC && GdipDrawImageRectI && GdipLoadImageFromStream && GdipDisposeImage &&
                  GdipDeleteGraphics && GdipBitmapLockBits && GdipBitmapUnlockBits && GdipGetImagePixelFormat &&
                  GdipGetImageWidth && GdipGetImageHeight && GdiplusStartup(&token, &input, nullptr) == kOk;
    }
    ~Api()
    {
        // Shutdown must come before FreeLibrary, as its code lives in the DLL.
        if (started)
            GdiplusShutdown(token);
        if (library)
            ::FreeLibrary(library);
    }
};

std::atomic<bool> g_disabled = false;

Api& Gdip()
{
    // A local static is initialised once, even when several threads arrive together.
    static Api s_api;
    return s_api;
}

// GetIconInfo makes new bitmaps that its caller must delete, which the destructor does on every
// way out. An icon without colour leaves hbmColor null.
struct IconParts
{
    // Must stay declared before `valid`, whose initialiser fills it.
    ICONINFO info{};
    bool valid = false;
    explicit IconParts(HICON icon)
        : valid(::GetIconInfo(icon, &info) != FALSE)
    {
    }
    ~IconParts()
    {
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
    }
};

} // namespace

bool GdiPlusAvailable()
{
    // The switch is tested first, so the DLL is not loaded while disabled.
    return !g_disabled && Gdip().started;
}

void SetGdiPlusDisabledForTests(bool disabled)
{
    g_disabled = disabled;
}

// Returns a GDI+ status, 0 for success. `pixels` is replaced only after the whole picture was
// copied, but `pixelFormat` may already be set when a later step fails.
int GdiPlusLoadFromStream(std::string_view bytes, TPixels& pixels, uint32_t& pixelFormat)
{
    constexpr GpStatus kGenericError = 1;
    if (!GdiPlusAvailable())
        return kGenericError;
    Api& api = Gdip();
    // The stream holds its own copy of the bytes.
    IStream* stream = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream)
        return kGenericError;
    GpImage* image = nullptr;
    GpStatus status = api.GdipLoadImageFromStream(stream, &image);
    UINT width = 0, height = 0;
    if (status == kOk)
        status = api.GdipGetImageWidth(image, &width);
    if (status == kOk)
        status = api.GdipGetImageHeight(image, &height);
    // This is the format of the picture as loaded; the pixels themselves are converted below.
    if (status == kOk)
        status = api.GdipGetImagePixelFormat(image, &pixelFormat);
    if (status == kOk)
    {
        const LockRect rect{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
        BitmapData data{};
        // Asking for 24 bits makes GDI+ convert from whatever the source holds, and any
        // transparency is lost.
        status = api.GdipBitmapLockBits(image, &rect, kLockRead, kPixelFormat24bppRGB, &data);
        if (status == kOk)
        {
            TPixels result = TPixels::Blank(static_cast<int>(width), static_cast<int>(height));
            for (UINT y = 0; y < height; ++y)
            {
                // The stride counts padding to four bytes, so 5 pixels take 15 bytes in a row of
                // 16. It can also be negative, hence the signed arithmetic.
                const auto* row = static_cast<const uint8_t*>(data.scan0) + static_cast<ptrdiff_t>(y) * data.stride;
                // The bytes lie in the order blue, green, red.
                for (UINT x = 0; x < width; ++x)
                    result.At(static_cast<int>(x), static_cast<int>(y)) =
                        PixelOf(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
            api.GdipBitmapUnlockBits(image, &data);
            pixels = std::move(result);
        }
    }
    // The image goes before the stream, because GDI+ may read from the stream for as long as the
    // image lives.
    if (image)
        api.GdipDisposeImage(image);
    stream->Release();
    return status;
}

// False means that nothing was drawn by GDI+, and the caller may draw the icon some other way.
// Once `graphics` exists, every path must run to the end, where it is deleted.
bool GdiPlusStretchDraw(HICON icon, HDC dc, int x, int y, int width, int height)
{
    if (!GdiPlusAvailable())
        return false;
    Api& api = Gdip();
    const IconParts parts(icon);
    if (!parts.valid || !parts.info.hbmColor)
        return false;
    GpGraphics* graphics = nullptr;
    if (api.GdipCreateFromHDC(dc, &graphics) != kOk)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Without a buffer and with a bit count of 0, GetDIBits only fills the header with the
    // bitmap's size and depth.
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, parts.info.hbmColor, 0, 0, nullptr, &info, DIB_RGB_COLORS);
    GpImage* bitmap = nullptr;
    const int w = info.bmiHeader.biWidth;
    // A negative height marks rows stored top to bottom; only the size matters here.
    const int h = std::abs(info.bmiHeader.biHeight);
    if (info.bmiHeader.biBitCount == 32 && w > 0 && h > 0)
    {
        std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
        info.bmiHeader.biHeight = h; // bottom to top, as GDI gives them
        info.bmiHeader.biCompression = BI_RGB;
        // GetDIBits returns the number of rows copied, so anything but h counts as a failed read.
        const bool read =
            ::GetDIBits(screen, parts.info.hbmColor, 0, static_cast<UINT>(h), rows.data(), &info, DIB_RGB_COLORS) == h;
        bool hasAlpha = false;
        for (uint32_t pixel : rows)
            hasAlpha = hasAlpha || (pixel >> 24) != 0;
        // An icon whose alpha bytes are all zero is drawn through its mask, not as transparent.
        if (read && hasAlpha && api.GdipCreateBitmapFromGraphics(w, h, graphics, &bitmap) == kOk)
        {
            const LockRect rect{0, 0, w, h};
            BitmapData data{};
            if (api.GdipBitmapLockBits(bitmap, &rect, kLockWrite, kPixelFormat32bppARGB, &data) == kOk)
            {
                // The rows are turned over on the way: with h 32, row 0 of the bitmap comes from
                // row 31 of the buffer.
                for (int row = 0; row < h; ++row)
                    std::memcpy(static_cast<uint8_t*>(data.scan0) + static_cast<ptrdiff_t>(row) * data.stride,
                                rows.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w),
                                static_cast<size_t>(w) * 4);
                api.GdipBitmapUnlockBits(bitmap, &data);
            }
        }
    }
    ::ReleaseDC(nullptr, screen);
    // Taken for icons of another depth, without alpha, or whose pixels could not be read.
    if (!bitmap && api.GdipCreateBitmapFromHICON(icon, &bitmap) != kOk)
        bitmap = nullptr;
    const bool drawn = bitmap && api.GdipDrawImageRectI(graphics, bitmap, x, y, width, height) == kOk;
    if (bitmap)
        api.GdipDisposeImage(bitmap);
    api.GdipDeleteGraphics(graphics);
    return drawn;
}

} // namespace viewer
