// Thumbnails of 500 JPEG photos: made once (decoded, scaled, encoded and written to the cache), then
// again from the cache, beside decoding the same cache files straight through the imaging component,
// the floor. Prints the best of five rounds of the cached pass and of the floor, and their ratio.
//   thumbnails_bench [count]   (default 500; the photos are made in %TEMP%\ravlen-thumbnails-bench\)
#include "config/ConfigPaths.h"
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/ThumbnailManager.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

// The steady clock never goes back, so setting the system time during a run cannot distort a
// result.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like picture: smooth light with grain, so that the JPEG is as dense as a photo's.
std::string MakePhoto(int index)
{
    // The message in main that reports the photos made spells out this size, so change both
    // together.
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    framework::Bitmap bitmap(kWidth, kHeight);
    // Seeding with the index gives each photo its own grain, and the same grain when it is made
    // again.
    std::mt19937 random(static_cast<unsigned>(index));
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // The clamp keeps the grain within a byte. At the top row green has base 0, and a
            // grain of -12 would otherwise become a huge unsigned number and spill into the other
            // channels.
            auto channel = [&](int base) { return static_cast<uint32_t>(std::clamp(base + grain(random), 0, 255)); };
            // Red rises from left to right and is shifted by 7 per photo, wrapping at 256: at x =
            // 512 photo 0 has base 127, and photo 100 has (127 + 700) % 256 = 59.
            const uint32_t r = channel((x * 255 / kWidth + index * 7) % 256);
            const uint32_t g = channel(y * 255 / kHeight);
            // A checkerboard of 64-pixel squares, with blue at 128 or 188 before the grain.
            const uint32_t b = channel(128 + ((x / 64 + y / 64) % 2) * 60);
            bitmap.Pixels()[y * kWidth + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    return framework::EncodePicture(bitmap, framework::PictureFormat::Jpeg);
}

// Holds one COM reference and gives it back at the end of the scope, on early returns too. The
// pointer is open so that its address can be passed to calls that fill it in. Do not copy a filled
// one: both copies would release the same reference.
template <class T> struct Released
{
    T* p = nullptr;
    ~Released()
    {
        if (p)
            p->Release();
    }
};

// The floor: each cache file decoded by the imaging component from its name, converted to the
// bitmap's pixel format and copied out.
bool DecodeStraight(IWICImagingFactory& factory, const std::string& file, std::vector<BYTE>& pixels)
{
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The chain stops at the first failure, so each step uses only pointers that an earlier step
    // has filled in. Whatever was obtained by then is released on return, in the order converter,
    // frame, decoder.
    if (FAILED(factory.CreateDecoderFromFilename(rtl::Utf8ToWide(file).c_str(), nullptr, GENERIC_READ,
                                                 WICDecodeMetadataCacheOnDemand, &decoder.p)) ||
        FAILED(decoder.p->GetFrame(0, &frame.p)) || FAILED(factory.CreateFormatConverter(&converter.p)) ||
        FAILED(converter.p->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                       WICBitmapPaletteTypeCustom)) ||
        FAILED(converter.p->GetSize(&width, &height)))
        return false;
    // Four bytes a pixel with no padding between rows: 160 x 120 would need 76,800 bytes at 640 a
    // row. Widening before the multiplication keeps the product from overflowing 32 bits. The
    // caller passes the same buffer each time, so it seldom has to grow.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    return SUCCEEDED(converter.p->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data()));
}

} // namespace

int main(int argc, char** argv)
{
    // Zero, a negative number or text that is not a number ends up as 1, so there is always a
    // photo to time.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    // As a view's function thread has it.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "ravlen-thumbnails-bench";
    const std::string photos = root + "\\photos";
    foundation::ForceDirectories(photos);

    std::vector<std::string> names;
    const auto making = std::chrono::steady_clock::now();
    int made = 0;
    for (int i = 0; i < count; ++i)
    {
        names.push_back(photos + "\\photo" + std::to_string(i) + ".jpg");
        // Photos of an earlier run are kept. After a change to MakePhoto, empty the folder, or the
        // old pictures are measured again.
        if (foundation::FileExists(names.back()))
            continue;
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement.
        std::ofstream(std::filesystem::path(rtl::Utf8ToWide(names.back())), std::ios::binary) << MakePhoto(i);
        ++made;
    }
    if (made > 0)
        std::printf("%d photos of 1024 x 768 made in %.1f s\n", made, Seconds(making));

    config::ThumbnailCacheDir = root + "\\cache";
    std::error_code ignored;
    // Emptied on each run so that the first pass has to make every thumbnail. The error code
    // overload does not throw when the folder is not there yet.
    std::filesystem::remove_all(std::filesystem::path(rtl::Utf8ToWide(config::ThumbnailCacheDir)), ignored);
    // The file objects are made before the clock starts, so reading their properties from disk is
    // not counted in any pass.
    std::vector<std::unique_ptr<filesources::TFile>> files;
    for (const auto& name : names)
        files.push_back(filesources::TFileSystemFileSource::CreateFileFromDisk(name));
    fileviews::TThumbnailManager manager(nullptr, framework::kColorWindow);
    std::vector<std::string> cacheFiles;
    for (const auto& name : names)
        cacheFiles.push_back(fileviews::ThumbnailCacheFileName(manager.ThumbPath(), name));

    auto start = std::chrono::steady_clock::now();
    for (const auto& file : files)
        if (!manager.CreatePreview(*file))
            return std::printf("no thumbnail for %s\n", file->GetFullPath().c_str()), 1;
    const double first = Seconds(start);
    // Checked after the time is taken. The floor reads these files, and the later passes count as
    // cached only if they exist.
    for (const auto& cacheFile : cacheFiles)
        if (!foundation::FileExists(cacheFile))
            return std::printf("not cached: %s\n", cacheFile.c_str()), 1;

    Released<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory.p))))
        return std::printf("no imaging component\n"), 1;
    double cached = 1e9;
    double floor = 1e9;
    std::vector<BYTE> pixels;
    // Floor and cached pass alternate within each round, so a change in the machine's load touches
    // both.
    for (int round = 0; round < 5; ++round)
    {
        start = std::chrono::steady_clock::now();
        for (const auto& cacheFile : cacheFiles)
            if (!DecodeStraight(*factory.p, cacheFile, pixels))
                return std::printf("the imaging component cannot read %s\n", cacheFile.c_str()), 1;
        floor = std::min(floor, Seconds(start));

        start = std::chrono::steady_clock::now();
        for (const auto& file : files)
            if (!manager.CreatePreview(*file))
                return 1;
        cached = std::min(cached, Seconds(start));
    }
    std::printf("%d JPEG photos: thumbnails made and cached %.3f s; again from the cache %.3f s; the cache files "
                "decoded straight %.3f s; cached pass / floor %.2f (goal at most 1.5)\n",
                count, first, cached, floor, cached / floor);
    // Released by hand because the holder's destructor runs only after CoUninitialize, when the
    // component may be unloaded. Clearing the pointer keeps the destructor from releasing it
    // again.
    factory.p->Release();
    factory.p = nullptr;
    ::CoUninitialize();
    return 0;
}
