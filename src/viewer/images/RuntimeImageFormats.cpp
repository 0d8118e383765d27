/*
 * Adds picture decoders found at run time to a registry, and reads files with the decoder their
 * entry names. For libheif, libjxl and libjpeg-turbo, registration loads the library, binds its
 * functions into a local table and moves table and module into globals once everything has
 * succeeded; the matching read function tests the module before it uses the table. ReadPictureFile
 * finds the entry by file name and ReadRegisteredPicture picks the decoder, leaving the rest to
 * the framework. The tables and modules have no lock, so registration must be over before another
 * thread reads pictures.
 */
#include "viewer/images/RuntimeImageFormats.h"

#include "foundation/DebugLog.h"
#include "foundation/Environment.h"
#include "foundation/SafeSave.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/PictureCodecFactory.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "viewer/images/GdiPlus.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/PnmReader.h"
#include "viewer/images/PsdReader.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <wincodec.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>

namespace viewer
{
namespace
{

// Larger files are no picture this program shows (as the system decoder's limit).
constexpr size_t kMaxPictureBytes = size_t(1) << 30;
// At 4 bytes a pixel this is 1,024,000,000 bytes for one picture.
constexpr uint64_t kMaxPixels = 256ull * 1000 * 1000;

// Set after all the registrations, so a thread that sees true also sees the tables they filled.
std::atomic<bool> g_registered{false};
// The decoder list PrepareWicDecoderList started, until a registration takes it (start-up's thread).
std::future<std::string> g_preparedWicDecoders;

// The cast takes its type from the table's field, so that declaration is all that describes the
// call. The compiler cannot notice when it differs from the library's function.
template <class F> void Bind(foundation::ModuleHandle module, F& function, const char* name)
{
    function = reinterpret_cast<F>(foundation::GetProcAddressChecked(module, name));
}

// unique_ptr does not call this for null, so a library that failed to load is not unloaded.
struct ModuleCloser
{
    void operator()(void* module) const noexcept { foundation::UnloadModule(module); }
};
using ModulePtr = std::unique_ptr<void, ModuleCloser>;

// The one gate for sizes that come from a file: zero sides and sides beyond an int are refused
// first, which also keeps the 64-bit product from overflowing.
TPixels BlankChecked(uint64_t width, uint64_t height)
{
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || width * height > kMaxPixels)
        throw rtl::Exception("The picture has no size or is too large");
    return TPixels::Blank(static_cast<int>(width), static_cast<int>(height));
}

// Red, green, blue, alpha bytes with straight alpha into our premultiplied pixels.
void StoreRgba(const uint8_t* rgba, uint32_t& pixel)
{
    const uint32_t alpha = rgba[3];
    // Rounded to the nearest: 255 at alpha 128 gives (32640 + 127) / 255 = 128, so a colour never
    // exceeds its alpha.
    const auto mul = [alpha](uint32_t value) { return static_cast<uint8_t>((value * alpha + 127) / 255); };
    pixel = PixelOf(mul(rgba[0]), mul(rgba[1]), mul(rgba[2]), static_cast<uint8_t>(alpha));
}

// --- libheif -------------------------------------------------------------------------------------------

struct heif_error
{
    int code;
    int subcode;
    const char* message;
};
// Just the leading fields of the library's record. It must come from heif_decoding_options_alloc
// and never be created or copied here, as the real record may be longer.
struct heif_decoding_options_head
{
    uint8_t version;
    uint8_t ignore_transformations;
    void (*start_progress)(int, int, void*);
    void (*on_progress)(int, int, void*);
    void (*end_progress)(int, void*);
    void* progress_user_data;
    // from version 2
    uint8_t convert_hdr_to_8bit;
};
// These three are the library's own enum values, passed as plain ints; they ask for RGBA bytes in
// a single plane.
constexpr int kHeifColorspaceRgb = 1;
constexpr int kHeifChromaInterleavedRgba = 11;
constexpr int kHeifChannelInterleaved = 10;

// The library's opaque types appear as void pointers, so the compiler does not tell a context, a
// handle and an image apart. Take care which one is passed.
struct THeifApi
{
    void* (*heif_context_alloc)();
    void (*heif_context_free)(void*);
    heif_error (*heif_decode_image)(const void* handle, void** image, int colorspace, int chroma,
                                    const heif_decoding_options_head* options);
    void (*heif_image_release)(const void*);
    int (*heif_image_get_width)(const void*, int channel);
    int (*heif_image_get_height)(const void*, int channel);
    void (*heif_image_handle_release)(const void*);
    void (*heif_decoding_options_free)(heif_decoding_options_head*);
    heif_decoding_options_head* (*heif_decoding_options_alloc)();
    const uint8_t* (*heif_image_get_plane_readonly)(const void*, int channel, int* stride);
    int (*heif_image_handle_has_alpha_channel)(const void*);
    heif_error (*heif_context_get_primary_image_handle)(void* context, void** handle);
    heif_error (*heif_context_read_from_memory_without_copy)(void* context, const void* data, size_t size,
                                                             const void* options);
};
// All null until RegisterHeif succeeds; use it only while g_heifModule is set.
THeifApi g_heif{};
ModulePtr g_heifModule;

// Code 0 is success. The message can be null, which must not reach the exception as a pointer.
void CheckHeif(const heif_error& error)
{
    if (error.code != 0)
        throw rtl::Exception(error.message != nullptr ? error.message : "");
}

TPixels ReadHeif(std::string_view bytes)
{
    if (!g_heifModule)
        throw rtl::Exception("HEIF: the library is not loaded");
    const THeifApi& api = g_heif;
    // The context, the handle and the image below are released in reverse order of their creation,
    // also when something raises.
    std::unique_ptr<void, void (*)(void*)> context(api.heif_context_alloc(), api.heif_context_free);
    if (!context)
        throw rtl::Exception("HEIF: no context");
    // The check of the format: the context refers to the bytes, which outlive it here.
    CheckHeif(api.heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr));
    void* rawHandle = nullptr;
    CheckHeif(api.heif_context_get_primary_image_handle(context.get(), &rawHandle));
    std::unique_ptr<const void, void (*)(const void*)> handle(rawHandle, api.heif_image_handle_release);
    heif_decoding_options_head* options = api.heif_decoding_options_alloc();
    // The field exists from version 2 on; with an older record this would write past its end. Null
    // options are passed on and mean the library's defaults.
    if (options != nullptr && options->version > 1)
        options->convert_hdr_to_8bit = 1;
    void* rawImage = nullptr;
    // Kept and checked later, so that the options are freed first; raising here would leak them.
    const heif_error decoded =
        api.heif_decode_image(handle.get(), &rawImage, kHeifColorspaceRgb, kHeifChromaInterleavedRgba, options);
    if (options != nullptr)
        api.heif_decoding_options_free(options);
    CheckHeif(decoded);
    // Owned from here on. The plane below belongs to the image, so the image must live until the
    // pixels are copied.
    std::unique_ptr<const void, void (*)(const void*)> image(rawImage, api.heif_image_release);
    const int width = api.heif_image_get_width(image.get(), kHeifChannelInterleaved);
    const int height = api.heif_image_get_height(image.get(), kHeifChannelInterleaved);
    // The distance between rows in bytes, which may include padding.
    int stride = 0;
    const uint8_t* plane = api.heif_image_get_plane_readonly(image.get(), kHeifChannelInterleaved, &stride);
    if (plane == nullptr || width <= 0 || height <= 0 || stride < width * 4)
        throw rtl::Exception("");
    TPixels pixels = BlankChecked(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
    for (int y = 0; y < height; ++y)
    {
        // With a width of 3 and a stride of 16, row 2 starts at byte 32 and not at 24. The offset
        // is computed in pointer width, as it can outgrow an int.
        const uint8_t* row = plane + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            StoreRgba(row + 4 * x, pixels.At(x, y));
    }
    return pixels;
}

// --- libjxl -------------------------------------------------------------------------------------------

struct JxlPixelFormat
{
    uint32_t num_channels;
    int data_type;
    int endianness;
    size_t align;
};
constexpr int kJxlTypeUint8 = 2;
constexpr int kJxlNativeEndian = 0;
constexpr int kJxlSigCodestream = 2;
constexpr int kJxlSigContainer = 3;
constexpr int kJxlDecSuccess = 0;
constexpr int kJxlDecError = 1;
constexpr int kJxlDecNeedMoreInput = 2;
constexpr int kJxlDecNeedImageOutBuffer = 5;
// The decoder's events are single bits, so they can be joined for the subscription.
// JxlDecoderProcessInput returns them in the same int as the plain status numbers above.
constexpr int kJxlDecBasicInfo = 0x40;
constexpr int kJxlDecColorEncoding = 0x100;
constexpr int kJxlDecFullImage = 0x1000;

using JxlRunner = int (*)(void*, void*, void*, void*, uint32_t, uint32_t);
struct TJxlApi
{
    void* (*JxlDecoderCreate)(const void* memoryManager);
    void (*JxlDecoderDestroy)(void*);
    int (*JxlSignatureCheck)(const uint8_t*, size_t);
    int (*JxlDecoderSetInput)(void*, const uint8_t*, size_t);
    void (*JxlDecoderCloseInput)(void*);
    int (*JxlDecoderProcessInput)(void*);
    int (*JxlDecoderGetBasicInfo)(const void*, void* info);
    int (*JxlDecoderSubscribeEvents)(void*, int events);
    void (*JxlColorEncodingSetToSRGB)(void* encoding, int isGray);
    int (*JxlDecoderSetImageOutBuffer)(void*, const JxlPixelFormat*, void*, size_t);
    int (*JxlDecoderSetParallelRunner)(void*, JxlRunner, void*);
    int (*JxlDecoderSetPreferredColorProfile)(void*, const void* encoding);
};
// From a second, optional library: the table is filled completely or not at all, and
// g_jxlThreadsModule tells which.
struct TJxlThreadsApi
{
    JxlRunner JxlResizableParallelRunner;
    void* (*JxlResizableParallelRunnerCreate)(const void* memoryManager);
    void (*JxlResizableParallelRunnerDestroy)(void*);
    void (*JxlResizableParallelRunnerSetThreads)(void*, size_t);
    uint32_t (*JxlResizableParallelRunnerSuggestThreads)(uint64_t, uint64_t);
};
TJxlApi g_jxl{};
TJxlThreadsApi g_jxlThreads{};
ModulePtr g_jxlModule;
ModulePtr g_jxlThreadsModule;

TPixels ReadJxl(std::string_view bytes)
{
    if (!g_jxlModule)
        throw rtl::Exception("JPEG XL: the library is not loaded");
    const TJxlApi& api = g_jxl;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The check can also answer that the bytes are too few or no such picture; everything but the
    // two accepted kinds is refused.
    const int signature = api.JxlSignatureCheck(data, bytes.size());
    if (signature != kJxlSigCodestream && signature != kJxlSigContainer)
        throw rtl::Exception("Not a JPEG XL image");
    std::unique_ptr<void, void (*)(void*)> decoder(api.JxlDecoderCreate(nullptr), api.JxlDecoderDestroy);
    if (!decoder)
        throw rtl::Exception("JxlDecoderCreate");
    const bool threads = static_cast<bool>(g_jxlThreadsModule);
    // unique_ptr needs a callable deleter of the same type in both cases, hence the one that does
    // nothing. Without the threads library the runner is null and the calls below that use it are
    // skipped.
    std::unique_ptr<void, void (*)(void*)> runner(
        threads ? g_jxlThreads.JxlResizableParallelRunnerCreate(nullptr) : nullptr,
        threads ? g_jxlThreads.JxlResizableParallelRunnerDestroy : [](void*) {});
    // The subscription and the runner must be set before the first JxlDecoderProcessInput.
    if (api.JxlDecoderSubscribeEvents(decoder.get(), kJxlDecBasicInfo | kJxlDecColorEncoding | kJxlDecFullImage) !=
        kJxlDecSuccess)
        throw rtl::Exception("JxlDecoderSubscribeEvents");
    if (runner && api.JxlDecoderSetParallelRunner(decoder.get(), g_jxlThreads.JxlResizableParallelRunner,
                                                  runner.get()) != kJxlDecSuccess)
        throw rtl::Exception("JxlDecoderSetParallelRunner");
    // The decoder keeps a pointer to the bytes, which therefore must stay in place until decoding
    // ends.
    if (api.JxlDecoderSetInput(decoder.get(), data, bytes.size()) != kJxlDecSuccess)
        throw rtl::Exception("JxlDecoderSetInput");
    // Tells the decoder that no more bytes will come, so a truncated file ends the loop below
    // instead of leaving it waiting.
    api.JxlDecoderCloseInput(decoder.get());
    // Four bytes a pixel and an alignment of 0, which means rows without padding. This matches the
    // width * height * 4 bytes of the buffer below.
    const JxlPixelFormat format{4, kJxlTypeUint8, kJxlNativeEndian, 0};
    // The library's colour encoding and basic information records, larger than either.
    alignas(8) uint8_t encoding[512] = {};
    // The 0 says that the encoding is for colour, not grey.
    api.JxlColorEncodingSetToSRGB(encoding, 0);
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
    // Each turn runs the decoder until it reports an event or needs something. The usual order is
    // basic information, colour encoding, request for the buffer, full image; the size from the
    // first of them is what the buffer is made from.
    for (;;)
    {
        const int status = api.JxlDecoderProcessInput(decoder.get());
        // Ends at the first full image, so an animation gives its first frame.
        if (status == kJxlDecSuccess || status == kJxlDecFullImage)
            break;
        switch (status)
        {
        case kJxlDecBasicInfo:
        {
            alignas(8) uint8_t info[1024] = {};
            if (api.JxlDecoderGetBasicInfo(decoder.get(), info) != kJxlDecSuccess)
                throw rtl::Exception("JxlDecoderGetBasicInfo");
            // Width and height are the 32-bit fields at byte 4 and byte 8 of the library's record,
            // copied out because only raw bytes are declared here.
            std::memcpy(&width, info + 4, 4);
            std::memcpy(&height, info + 8, 4);
            BlankChecked(width, height); // refuses a hostile size before any memory is taken
            rgba.assign(static_cast<size_t>(width) * height * 4, 0);
            // The library suggests a number of threads from the picture's size, so this has to
            // wait until the size is known.
            if (runner)
                g_jxlThreads.JxlResizableParallelRunnerSetThreads(
                    runner.get(), g_jxlThreads.JxlResizableParallelRunnerSuggestThreads(width, height));
            break;
        }
        case kJxlDecColorEncoding:
            // The result is not checked: when the decoder does not take sRGB as its output,
            // decoding goes on all the same.
            api.JxlDecoderSetPreferredColorProfile(decoder.get(), encoding);
            break;
        case kJxlDecNeedImageOutBuffer:
            // An empty buffer means that no basic information came before this request. The vector
            // must not be resized after this call, as the decoder writes through the pointer.
            if (rgba.empty() ||
                api.JxlDecoderSetImageOutBuffer(decoder.get(), &format, rgba.data(), rgba.size()) != kJxlDecSuccess)
                throw rtl::Exception("JxlDecoderSetImageOutBuffer");
            break;
        case kJxlDecError:
            throw rtl::Exception("JxlDecoderProcessInput(JXL_DEC_ERROR)");
        // The input was closed, so this means that the file ends too early.
        case kJxlDecNeedMoreInput:
            throw rtl::Exception("JxlDecoderProcessInput(JXL_DEC_NEED_MORE_INPUT)");
        default:
            throw rtl::Exception("");
        }
    }
    // The decoder can also end without having reported a size, and then there is nothing to
    // convert.
    if (rgba.empty())
        throw rtl::Exception("JxlDecoderProcessInput(JXL_DEC_NEED_MORE_INPUT)");
    TPixels pixels = BlankChecked(width, height);
    // Both hold width * height pixels in the same order without padding, so one index serves both.
    for (size_t i = 0; i < pixels.data.size(); ++i)
        StoreRgba(rgba.data() + 4 * i, pixels.data[i]);
    return pixels;
}

// --- libjpeg-turbo ------------------------------------------------------------------------------------

constexpr int kTjPixelFormatBgra = 8; // our pixels' byte order
// Asks for the more exact transform, at some cost in speed.
constexpr int kTjFlagAccurateDct = 4096;
// The sizes are unsigned long, which has 32 bits on Windows. ReadTurboJpeg therefore refuses
// longer input before its cast.
struct TTurboApi
{
    void* (*tjInitDecompress)();
    int (*tjDestroy)(void*);
    char* (*tjGetErrorStr2)(void*);
    int (*tjDecompressHeader3)(void*, const unsigned char*, unsigned long, int*, int*, int*, int*);
    int (*tjDecompress2)(void*, const unsigned char*, unsigned long, unsigned char*, int, int, int, int, int);
};
TTurboApi g_turbo{};
ModulePtr g_turboModule;

TPixels ReadTurboJpeg(std::string_view bytes)
{
    if (!g_turboModule)
        throw rtl::Exception("libjpeg-turbo is not loaded");
    if (bytes.size() > 0xFFFFFFFFu)
        throw rtl::Exception("The file is too large for a picture");
    const TTurboApi& api = g_turbo;
    std::unique_ptr<void, int (*)(void*)> handle(api.tjInitDecompress(), api.tjDestroy);
    if (!handle)
        throw rtl::Exception("");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    // The text belongs to the decompressor, so it is copied into a string before the exception
    // destroys the handle.
    const auto errorText = [&api, &handle]
    {
        const char* text = api.tjGetErrorStr2(handle.get());
        return std::string(text != nullptr ? text : "");
    };
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    // Reads the header alone, so the size is known and checked before the pixels are allocated.
    if (api.tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourSpace) < 0)
        throw rtl::Exception(errorText());
    if (width <= 0 || height <= 0)
        throw rtl::Exception("The picture has no size");
    TPixels pixels = BlankChecked(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
    // The pitch of 0 means rows of width * 4 bytes without padding, as TPixels stores them. The
    // size passed is the one from the header, so the library writes exactly the allocated area.
    if (api.tjDecompress2(handle.get(), data, size, reinterpret_cast<unsigned char*>(pixels.data.data()), width, 0,
                          height, kTjPixelFormatBgra, kTjFlagAccurateDct) < 0)
        throw rtl::Exception(errorText());
    return pixels;
}

// --- the system's imaging component -------------------------------------------------------------------

std::string g_wicExtensions;

std::string GuidText(const GUID& guid)
{
    // The text of a GUID has 38 characters and a final zero, so 40 are enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    std::string narrow;
    // Lower case is raised by 32 to upper case, so that the comparison with the excluded
    // identifiers does not depend on it. The text is plain ASCII, which makes the narrowing
    // lossless.
    for (const wchar_t* c = text; *c != 0; ++c)
        narrow += static_cast<char>(*c >= L'a' && *c <= L'z' ? *c - 32 : *c);
    return narrow;
}

// Runs on the thread PrepareWicDecoderList starts or on the registering one, so it sets up COM for
// itself and touches no globals of this file. Whatever fails on the way shortens the list or
// leaves it empty, without an error.
std::string EnumerateWicDecoders()
{
    const foundation::TWindowsVersion version = foundation::WindowsVersion();
    const std::vector<std::string> excluded = WicExcludedDecoders(version.major, version.build);
    // The result is kept because CoUninitialize may follow only a success. That includes S_FALSE
    // for a thread already set up this way, but not the failure when the thread uses another
    // threading model.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string list;
    if (IWICImagingFactory* const factory = framework::ThreadImagingFactory())
    {
        IEnumUnknown* components = nullptr;
        if (SUCCEEDED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &components)))
        {
            IUnknown* component = nullptr;
            ULONG fetched = 0;
            // Counted in characters and shared by all decoders; each successful call overwrites it
            // with a zero-terminated list.
            std::vector<wchar_t> buffer(32767);
            // Asks for one component at a time; at the end Next gives S_FALSE and the loop stops.
            while (components->Next(1, &component, &fetched) == S_OK && fetched == 1)
            {
                IWICBitmapCodecInfo* info = nullptr;
                if (SUCCEEDED(component->QueryInterface(IID_PPV_ARGS(&info))))
                {
                    CLSID id{};
                    UINT length = 0;
                    // The tests run from left to right: the identifier must have been read before
                    // it is compared, and an excluded decoder is not asked for its extensions.
                    if (SUCCEEDED(info->GetCLSID(&id)) &&
                        std::find(excluded.begin(), excluded.end(), GuidText(id)) == excluded.end() &&
                        SUCCEEDED(info->GetFileExtensions(static_cast<UINT>(buffer.size()), buffer.data(), &length)))
                    {
                        std::string narrow;
                        // A character outside ASCII becomes an underscore, as it has no
                        // single-byte form here.
                        for (const wchar_t* c = buffer.data(); *c != 0; ++c)
                            narrow += static_cast<char>(*c < 128 ? *c : '_');
                        if (!narrow.empty())
                            list += WicExtensionListPart(narrow);
                    }
                    // Released on every path through the loop, whether or not the decoder was
                    // listed.
                    info->Release();
                }
                component->Release();
            }
            components->Release();
        }
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return list;
}

} // namespace

// The JPEG decoder that needs no extra library. RegisterTurboJpeg replaces it later when its own
// library can be used.
bool RegisterGdiPlusJpeg(TPictureRegistry& registry)
{
    if (!GdiPlusAvailable())
        return false;
    registry.UnregisterExtension("jpg");
    registry.Register({"jpg;jpeg;jpe;jfif", "JPEG Files", TPictureDecoder::GdiPlus, TPictureEncoder::Jpeg});
    return true;
}

bool RegisterHeif(TPictureRegistry& registry, const std::string& library)
{
    // Owned locally until everything is bound, so each early return or exception unloads the
    // library again.
    ModulePtr module(foundation::LoadLibraryWithSearchDirs(library));
    if (!module)
        return false;
    try
    {
        // Filled apart from g_heif, so a library that lacks a function never leaves a half-filled
        // table behind.
        THeifApi api{};
        void* m = module.get();
        Bind(m, api.heif_context_alloc, "heif_context_alloc");
        Bind(m, api.heif_context_free, "heif_context_free");
        Bind(m, api.heif_decode_image, "heif_decode_image");
        Bind(m, api.heif_image_release, "heif_image_release");
        Bind(m, api.heif_image_get_width, "heif_image_get_width");
        Bind(m, api.heif_image_get_height, "heif_image_get_height");
        Bind(m, api.heif_image_handle_release, "heif_image_handle_release");
        Bind(m, api.heif_decoding_options_free, "heif_decoding_options_free");
        Bind(m, api.heif_decoding_options_alloc, "heif_decoding_options_alloc");
        Bind(m, api.heif_image_get_plane_readonly, "heif_image_get_plane_readonly");
        Bind(m, api.heif_image_handle_has_alpha_channel, "heif_image_handle_has_alpha_channel");
        Bind(m, api.heif_context_get_primary_image_handle, "heif_context_get_primary_image_handle");
        Bind(m, api.heif_context_read_from_memory_without_copy, "heif_context_read_from_memory_without_copy");
        // The record tells its own version, so one is allocated just to read it. ReadHeif needs
        // the conversion to 8 bits, which version 2 brought.
        heif_decoding_options_head* options = api.heif_decoding_options_alloc();
        const int version = options != nullptr ? options->version : 0;
        if (options != nullptr)
            api.heif_decoding_options_free(options);
        if (version < 2)
            throw rtl::Exception("HEIF: Old version");
        // From here nothing in the block raises by itself; the table and the module that its
        // pointers lead into change together.
        g_heif = api;
        g_heifModule = std::move(module);
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
        return false;
    }
    // Reached only with a working library, so the registry gets no entry that ReadHeif would have
    // to refuse for want of it.
    registry.Register({"heif;heic;avif", "High Efficiency Image", TPictureDecoder::Heif, TPictureEncoder::None});
    return true;
}

bool RegisterJxl(TPictureRegistry& registry, const std::string& library, const std::string& threadsLibrary)
{
    ModulePtr module(foundation::LoadLibraryWithSearchDirs(library));
    if (!module)
        return false;
    // May be null, which is no failure: the decoder is then registered without a runner.
    ModulePtr threads(foundation::LoadLibraryWithSearchDirs(threadsLibrary));
    try
    {
        TJxlApi api{};
        void* m = module.get();
        Bind(m, api.JxlDecoderCreate, "JxlDecoderCreate");
        Bind(m, api.JxlDecoderDestroy, "JxlDecoderDestroy");
        Bind(m, api.JxlSignatureCheck, "JxlSignatureCheck");
        Bind(m, api.JxlDecoderSetInput, "JxlDecoderSetInput");
        Bind(m, api.JxlDecoderCloseInput, "JxlDecoderCloseInput");
        Bind(m, api.JxlDecoderProcessInput, "JxlDecoderProcessInput");
        Bind(m, api.JxlDecoderGetBasicInfo, "JxlDecoderGetBasicInfo");
        Bind(m, api.JxlDecoderSubscribeEvents, "JxlDecoderSubscribeEvents");
        Bind(m, api.JxlColorEncodingSetToSRGB, "JxlColorEncodingSetToSRGB");
        Bind(m, api.JxlDecoderSetImageOutBuffer, "JxlDecoderSetImageOutBuffer");
        Bind(m, api.JxlDecoderSetParallelRunner, "JxlDecoderSetParallelRunner");
        Bind(m, api.JxlDecoderSetPreferredColorProfile, "JxlDecoderSetPreferredColorProfile");
        if (threads)
        {
            // Without its threads the decoder still works, on the calling thread.
            try
            {
                // Local for the same reason as the main table: g_jxlThreads must be complete
                // whenever its module is set.
                TJxlThreadsApi t{};
                void* tm = threads.get();
                Bind(tm, t.JxlResizableParallelRunner, "JxlResizableParallelRunner");
                Bind(tm, t.JxlResizableParallelRunnerCreate, "JxlResizableParallelRunnerCreate");
                Bind(tm, t.JxlResizableParallelRunnerDestroy, "JxlResizableParallelRunnerDestroy");
                Bind(tm, t.JxlResizableParallelRunnerSetThreads, "JxlResizableParallelRunnerSetThreads");
                Bind(tm, t.JxlResizableParallelRunnerSuggestThreads, "JxlResizableParallelRunnerSuggestThreads");
                g_jxlThreads = t;
            }
            catch (const std::exception&)
            {
                // Drops the threads library but not the registration; ReadJxl sees the null module
                // and sets no runner.
                threads.reset();
            }
        }
        // Published after both libraries are settled. A failure among the main functions leaves
        // the block earlier, and both modules are unloaded.
        g_jxl = api;
        g_jxlModule = std::move(module);
        g_jxlThreadsModule = std::move(threads);
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
        return false;
    }
    registry.Register({"jxl", "JPEG XL Image", TPictureDecoder::Jxl, TPictureEncoder::None});
    return true;
}

// Starts the slow listing ahead of time, so that RegisterWicDecoders may find it done. Calling it
// is optional.
void PrepareWicDecoderList()
{
    // The second test keeps a repeated call from starting another listing while the first has not
    // been collected.
    if (foundation::WindowsVersion().major < 6 || g_preparedWicDecoders.valid())
        return;
    try
    {
        // The policy demands a real thread, and std::async raises system_error when there is none.
        // If nobody collects the result, the future's destructor waits for the thread when the
        // program ends.
        g_preparedWicDecoders = std::async(std::launch::async, &EnumerateWicDecoders);
    }
    catch (const std::system_error&)
    {
        // No thread: the registration lists them itself.
    }
}

bool RegisterWicDecoders(TPictureRegistry& registry)
{
    if (foundation::WindowsVersion().major < 6)
        return false;
    // get() waits for the thread when it is still busy, passes on an exception from it and empties
    // the future. A second registration therefore lists the decoders anew on the calling thread.
    g_wicExtensions = g_preparedWicDecoders.valid() ? g_preparedWicDecoders.get() : EnumerateWicDecoders();
    if (g_wicExtensions.empty())
        return false;
    // The conversion the reads need, from the system folder only.
    const HMODULE codecs = ::LoadLibraryExW(L"WindowsCodecs.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Returns without an entry, but g_wicExtensions is already filled by now, so
    // WicDecoderExtensions can give a list although this failed. The module is not freed after the
    // test.
    if (codecs == nullptr || ::GetProcAddress(codecs, "WICConvertBitmapSource") == nullptr)
        return false;
    // A copy, so that the last character is taken off for the registry while g_wicExtensions keeps
    // it. The test for an empty list above is what allows pop_back.
    std::string list = g_wicExtensions;
    list.pop_back();
    registry.Register({list, "Windows Imaging Component", TPictureDecoder::Wic, TPictureEncoder::None});
    return true;
}

std::string WicDecoderExtensions()
{
    return g_wicExtensions;
}

bool RegisterTurboJpeg(TPictureRegistry& registry, const std::string& library)
{
    ModulePtr module(foundation::LoadLibraryWithSearchDirs(library));
    if (!module)
        return false;
    try
    {
        TTurboApi api{};
        void* m = module.get();
        Bind(m, api.tjInitDecompress, "tjInitDecompress");
        Bind(m, api.tjDestroy, "tjDestroy");
        Bind(m, api.tjGetErrorStr2, "tjGetErrorStr2");
        Bind(m, api.tjDecompressHeader3, "tjDecompressHeader3");
        Bind(m, api.tjDecompress2, "tjDecompress2");
        g_turbo = api;
        g_turboModule = std::move(module);
    }
    catch (const std::exception&)
    {
        // Gives up without a log entry, unlike the HEIF and JPEG XL registrations; the module is
        // unloaded on the way out.
        return false;
    }
    // Done only after the library has proved usable. On each failure above, the JPEG entry
    // registered before stays in force.
    registry.UnregisterExtension("jpg");
    registry.Register({"jpg;jpeg;jpe;jfif", "JPEG Files", TPictureDecoder::TurboJpeg, TPictureEncoder::Jpeg});
    return true;
}

// The results are ignored on purpose of the flow here: each format is optional, and one that fails
// does not stop the next. The order matters for JPEG, where libjpeg-turbo must come after GDI+ to
// take its place.
void RegisterRuntimeImageFormats(TPictureRegistry& registry, const TRuntimeImageLibraries& libraries)
{
    RegisterGdiPlusJpeg(registry);
    RegisterHeif(registry, libraries.heif);
    RegisterJxl(registry, libraries.jxl, libraries.jxlThreads);
    RegisterWicDecoders(registry);
    RegisterTurboJpeg(registry, libraries.turboJpeg);
    g_registered = true;
}

bool RuntimeImageFormatsRegistered()
{
    return g_registered;
}

framework::TDecodedPicture ReadRegisteredPicture(const std::string& fileName, const TPictureFormatEntry& format,
                                                 const TPictureReadOptions& options)
{
    // Turns decoded pixels into the framework's bitmap. A missing bitmap and one without width are
    // both reported as lack of memory, and the source size is that of the decoded pixels.
    const auto decoded = [](const TPixels& pixels)
    {
        framework::TDecodedPicture result;
        if (std::unique_ptr<framework::Bitmap> bitmap = BitmapOf(pixels))
            result.bitmap = std::move(*bitmap);
        if (result.bitmap.Width() == 0)
            throw framework::EPictureError("Not enough memory for the picture");
        result.sourceSize = {pixels.width, pixels.height};
        return result;
    };
    // A function and not a value, so the file is read whole only for the decoders that work from
    // memory.
    const auto bytes = [&fileName]
    {
        std::string content = foundation::ReadWholeFile(fileName, foundation::FileSharing::DenyNone);
        if (content.empty())
            throw framework::EPictureError("The file is empty");
        if (content.size() > kMaxPictureBytes)
            throw framework::EPictureError("The file is too large for a picture");
        return content;
    };
    switch (format.decoder)
    {
    case TPictureDecoder::Psd:
    case TPictureDecoder::Pnm:
    {
        // The two stream readers check sizes against the file themselves, so the limit on the
        // file's size is not applied here.
        rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
        return decoded(format.decoder == TPictureDecoder::Psd ? ReadPsd(stream) : ReadPnm(stream));
    }
    case TPictureDecoder::Svg:
    {
        // A drawing is rendered to fit the box when both its sides are given, and at its own size
        // otherwise. With a box the reported source size is that of the rendered bitmap.
        std::unique_ptr<framework::Bitmap> picture =
            options.fitWithin.width > 0 && options.fitWithin.height > 0
                ? TVectorImage::CreateBitmap(fileName, options.fitWithin.width, options.fitWithin.height)
                : TVectorImage::LoadOwnSize(fileName);
        if (!picture)
            throw framework::EPictureError("The drawing does not parse");
        framework::TDecodedPicture result;
        // Read before the move on the next line, which takes the contents of the picture away.
        result.sourceSize = {picture->Width(), picture->Height()};
        result.bitmap = std::move(*picture);
        return result;
    }
    case TPictureDecoder::GdiPlus:
    {
        TPixels pixels;
        uint32_t pixelFormat = 0;
        // Zero is success. The pixel format is filled by the call but has no use here.
        if (const int status = GdiPlusLoadFromStream(bytes(), pixels, pixelFormat); status != 0)
            throw rtl::Exception(rtl::Format("Unknown error code: %d", {status}));
        return decoded(pixels);
    }
    case TPictureDecoder::Heif:
        // The string that bytes() returns lives until the whole statement ends, so the view that
        // the decoder works on stays valid during the call. The same holds for the two cases
        // below.
        return decoded(ReadHeif(bytes()));
    case TPictureDecoder::Jxl:
        return decoded(ReadJxl(bytes()));
    case TPictureDecoder::TurboJpeg:
        return decoded(ReadTurboJpeg(bytes()));
    case TPictureDecoder::System:
    case TPictureDecoder::Gif: // its first frame, where no animated control shows it
    case TPictureDecoder::Wic:
        break;
    }
    // Reached by the three cases that break out of the switch. This is the one path that passes on
    // the wanted frame; the readers above take no notice of it.
    framework::TPictureDecodeOptions decode;
    decode.fitWithin = options.fitWithin;
    decode.frame = options.frame;
    return framework::DecodePictureFile(fileName, decode);
}

framework::TDecodedPicture ReadPictureFile(const std::string& fileName, const TPictureReadOptions& options)
{
    // The choice rests on the file's name, not its content, so a picture with the wrong extension
    // goes to that extension's decoder.
    const TPictureFormatEntry* format = PictureRegistry().FindByFileName(fileName);
    if (format == nullptr)
        throw framework::EPictureError("No picture format is registered for " + fileName);
    return ReadRegisteredPicture(fileName, *format, options);
}

} // namespace viewer
