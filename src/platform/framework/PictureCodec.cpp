/*
 * Turns picture bytes into premultiplied 32-bit bitmaps and bitmaps into PNG or JPEG bytes.
 * Decoding from a file only loads the bytes and passes them to the memory decoder, which picks a
 * decoder and a frame, puts a scaler in between when a box asks for it, converts the pixel format
 * and finally copies the pixels out. Encoding runs the other way, into a memory stream that is
 * copied to a string. Both take the imaging factory from a slot of the calling thread, and both
 * open a COM scope before they make any COM object. Failed calls surface as EPictureError.
 */
#include "platform/framework/PictureCodec.h"

#include "platform/framework/PictureCodecFactory.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/ThreadOwned.h"

#include <windows.h>

#include <objidl.h>
#include <ocidl.h>
#include <wincodec.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Exported by the imaging component's library, though no header declares it.
extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT sdkVersion, IWICImagingFactory** factory);

namespace framework
{
namespace
{

// Gives a ComPtr exactly one reference to own. A raw pointer that a COM call hands out is wrapped
// right after the call succeeds, so that a later throw still releases it. unique_ptr skips its
// deleter for null, so Release is not called on a null pointer.
struct ComReleaser
{
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
template <class T> using ComPtr = std::unique_ptr<T, ComReleaser>;

// COM for the length of one call on a thread that has none; a thread that has it keeps its mode.
struct ComScope
{
    // S_FALSE, for a thread already in this mode, counts as success and needs its own
    // CoUninitialize. A thread in the other mode gets RPC_E_CHANGED_MODE, a failure, and must not
    // be uninitialized here.
    HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ComScope() = default;
    // A copy would call CoUninitialize a second time for one initialization.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(result))
            ::CoUninitialize();
    }
};

// A decoded picture of more pixels than this (a 16,000 x 16,000 photo) is refused unless it is
// reduced while it is read.
constexpr uint64_t kMaxPixels = 256ull * 1000 * 1000;
// Larger files are no picture this program shows.
constexpr uint64_t kMaxFileSize = 1ull << 30;

// Raises the text with the result code behind it, for example "The picture is damaged
// (0x8007000E)". The code takes ten characters and the terminator, so it fits the buffer.
[[noreturn]] void Fail(const char* what, HRESULT result)
{
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    throw EPictureError(std::string(what) + " (" + code + ")");
}

void Check(HRESULT result, const char* what)
{
    if (FAILED(result))
        Fail(what, result);
}

// Atomic because factories are made on several threads. It counts successful creations by either
// route and does not go down when a factory is released.
std::atomic<size_t> g_factoriesMade{0};

ComPtr<IWICImagingFactory> CreateFactory()
{
    // The component's own constructor skips the class look-up of CoCreateInstance, which cost more
    // than decoding a thumbnail.
    IWICImagingFactory* factory = nullptr;
    if (SUCCEEDED(WICCreateImagingFactory_Proxy(WINCODEC_SDK_VERSION, &factory)) && factory)
    {
        ++g_factoriesMade;
        return ComPtr<IWICImagingFactory>(factory);
    }
    // The failed call may have written to the pointer, so it is cleared before the second attempt.
    factory = nullptr;
    // The fallback needs COM on this thread for its length.
    ComScope com;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        !factory)
        return nullptr;
    ++g_factoriesMade;
    return ComPtr<IWICImagingFactory>(factory);
}

// The class object of the imaging library's PNG decoder, taken from the library itself as the factory
// is; the library stays loaded (the program imports it) and its classes serve any thread.
IClassFactory* PngDecoderClass() noexcept
{
    // Initialized once, under the language's lock for local statics, so concurrent first calls are
    // fine. A failure is remembered as well: null then stays for the life of the process, and
    // callers fall back to the factory's own search. The reference is kept and not released.
    static IClassFactory* const s_class = []() -> IClassFactory*
    {
        using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
        const HMODULE library = ::GetModuleHandleW(L"windowscodecs.dll");
        const auto get = library ? reinterpret_cast<GetClassObject>(
                                       reinterpret_cast<void*>(::GetProcAddress(library, "DllGetClassObject")))
                                 : nullptr;
        IClassFactory* made = nullptr;
        if (!get || FAILED(get(CLSID_WICPngDecoder, IID_IClassFactory, reinterpret_cast<void**>(&made))))
            return nullptr;
        return made;
    }();
    return s_class;
}

// The raising form of ThreadImagingFactory. The reference is borrowed from the thread's slot, so
// callers neither release it nor wrap it in a ComPtr.
IWICImagingFactory& Factory()
{
    IWICImagingFactory* factory = ThreadImagingFactory();
    if (!factory)
        throw EPictureError("The imaging component is not available");
    return *factory;
}

// Icons leave the switch and share the return at the end, which also gives a value outside the
// enumeration a defined result.
const GUID& ContainerOf(PictureFormat format)
{
    switch (format)
    {
    case PictureFormat::Png:
        return GUID_ContainerFormatPng;
    case PictureFormat::Jpeg:
        return GUID_ContainerFormatJpeg;
    case PictureFormat::Bmp:
        return GUID_ContainerFormatBmp;
    case PictureFormat::Gif:
        return GUID_ContainerFormatGif;
    case PictureFormat::Tiff:
        return GUID_ContainerFormatTiff;
    case PictureFormat::Ico:
        break;
    }
    return GUID_ContainerFormatIco;
}

// The frame to show: the first, or of an icon file the largest image.
ComPtr<IWICBitmapFrameDecode> ChooseFrame(IWICBitmapDecoder& decoder, std::optional<unsigned> chosen, UINT& count)
{
    count = 0;
    if (FAILED(decoder.GetFrameCount(&count)) || count == 0)
        throw EPictureError("The file holds no picture");
    // Frame numbers start at zero: with three frames, 0 to 2 are accepted and 3 raises.
    if (chosen && *chosen >= count)
        throw EPictureError("The file holds no such picture");
    GUID container{};
    UINT best = chosen.value_or(0);
    // Only an icon file without an explicit choice is searched for its largest image. Other
    // containers with several frames, such as an animated GIF or a multi-page TIFF, keep frame 0.
    if (!chosen && count > 1 && SUCCEEDED(decoder.GetContainerFormat(&container)) &&
        container == GUID_ContainerFormatIco)
    {
        UINT bestArea = 0;
        // The search stops after 64 images, so that a file claiming a huge count cannot hold it
        // up. An image that cannot be opened is passed over instead of failing the whole icon.
        for (UINT i = 0; i < count && i < 64; ++i)
        {
            IWICBitmapFrameDecode* raw = nullptr;
            if (FAILED(decoder.GetFrame(i, &raw)))
                continue;
            ComPtr<IWICBitmapFrameDecode> candidate(raw);
            UINT w = 0, h = 0;
            // The side limit also keeps w * h within 32 bits (4096 * 4096 is 16,777,216). Images
            // of 16, 48 and 32 pixels a side give areas 256, 2304 and 1024, so index 1 wins. Of
            // equal areas the earlier stays, and if no image qualifies, frame 0 is used.
            if (SUCCEEDED(candidate->GetSize(&w, &h)) && w <= 4096 && h <= 4096 && w * h > bestArea)
            {
                bestArea = w * h;
                best = i;
            }
        }
    }
    IWICBitmapFrameDecode* frame = nullptr;
    Check(decoder.GetFrame(best, &frame), "The picture is damaged");
    return ComPtr<IWICBitmapFrameDecode>(frame);
}

// The size the reading reduces `size` to so that it is at most about twice `box`; `size` itself
// when it is no larger than that.
Size ReducedSize(Size size, Size box)
{
    // An empty box, the default of the options, means no reduction.
    if (box.width <= 0 || box.height <= 0)
        return size;
    // The smaller ratio wins, so both sides stay within twice the box and the proportions hold. A
    // 6000 x 4000 picture for a 300 x 300 box gives min(0.1, 0.15) = 0.1, hence 600 x 400. Both
    // sides of the size must be non-zero, which DecodePicture checks first.
    const double factor = std::min(2.0 * box.width / size.width, 2.0 * box.height / size.height);
    if (factor >= 1.0)
        return size;
    // A very thin picture could round to nothing: 10000 x 1 in a 100 x 100 box has factor 0.02,
    // and its height of 0.02 is raised to 1.
    return {std::max(1, static_cast<int>(std::lround(size.width * factor))),
            std::max(1, static_cast<int>(std::lround(size.height * factor)))};
}

} // namespace

// The slot keeps the reference and the caller only borrows the pointer. A failed creation leaves
// the slot empty, so the next call tries again. Running out of memory is turned into null because
// the function may not throw.
IWICImagingFactory* ThreadImagingFactory() noexcept
{
    // A slot, not a thread_local with a destructor: see ThreadOwned.
    struct TSlot
    {
        ComPtr<IWICImagingFactory> factory;
    };
    struct TFactoryTag;
    try
    {
        TSlot& slot = rtl::ThreadOwned<TSlot, TFactoryTag>();
        if (!slot.factory)
            slot.factory = CreateFactory();
        return slot.factory.get();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Recognizes PNG by its eight signature bytes and makes that decoder directly, without the
// factory's search through the installed decoders. The caller owns the returned reference and
// still has to initialize the decoder. Null means "use the search", whether the bytes are
// something else or the class is unavailable.
IWICBitmapDecoder* CreateDecoderOfSignature(const void* data, size_t size) noexcept
{
    static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0)
        return nullptr;
    IClassFactory* const decoders = PngDecoderClass();
    IWICBitmapDecoder* decoder = nullptr;
    if (!decoders || FAILED(decoders->CreateInstance(nullptr, IID_PPV_ARGS(&decoder))))
        return nullptr;
    return decoder;
}

size_t ImagingFactoriesMade() noexcept
{
    return g_factoriesMade.load();
}

std::optional<PictureFormat> PictureFormatOfExtension(std::string_view extension)
{
    std::string lower(extension);
    // Only A to Z are folded, independently of the locale: "JPG" becomes "jpg", and other bytes
    // pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (lower == "png")
        return PictureFormat::Png;
    if (lower == "jpg" || lower == "jpeg" || lower == "jpe" || lower == "jfif")
        return PictureFormat::Jpeg;
    if (lower == "bmp" || lower == "dib")
        return PictureFormat::Bmp;
    if (lower == "gif")
        return PictureFormat::Gif;
    if (lower == "tif" || lower == "tiff")
        return PictureFormat::Tiff;
    if (lower == "ico")
        return PictureFormat::Ico;
    return std::nullopt;
}

// The source bytes must stay valid until the call returns, because the stream reads from them in
// place and the decoder fetches what it needs as late as CopyPixels.
TDecodedPicture DecodePicture(const void* data, size_t size, const TPictureDecodeOptions& options)
{
    if (!data || size == 0)
        throw EPictureError("The file is empty");
    // This limit of 1 GiB also makes the cast of the size to DWORD below lossless.
    if (size > kMaxFileSize)
        throw EPictureError("The file is too large for a picture");
    // First of the locals that matter to COM, so the pointers declared after it are released
    // before the apartment is left.
    ComScope com;
    IWICImagingFactory* const factory = &Factory();
    IWICStream* rawStream = nullptr;
    Check(factory->CreateStream(&rawStream), "The imaging component cannot make a stream");
    ComPtr<IWICStream> stream(rawStream);
    Check(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size)),
          "The imaging component cannot read the bytes");
    IWICBitmapDecoder* rawDecoder = nullptr;
    // A requested format is binding: if its decoder refuses the bytes, the call raises and no
    // other decoder is tried.
    if (options.format)
    {
        Check(factory->CreateDecoder(ContainerOf(*options.format), nullptr, &rawDecoder),
              "No decoder for this picture format");
        ComPtr<IWICBitmapDecoder> decoder(rawDecoder);
        Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand),
              "The file is not a picture of its format, or it is damaged");
        // Ownership leaves the inner pointer here and is taken up again by the outer one below,
        // which serves both branches.
        rawDecoder = decoder.release();
    }
    else
    {
        ComPtr<IWICBitmapDecoder> known(CreateDecoderOfSignature(data, size));
        if (known && SUCCEEDED(known->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
            rawDecoder = known.release();
        else
        {
            // What the known decoder refused gets the search's verdict, from the first byte.
            Check(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr),
                  "The imaging component cannot read the bytes");
            Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, &rawDecoder),
                  "The file is no picture the system can read");
        }
    }
    ComPtr<IWICBitmapDecoder> decoder(rawDecoder);
    UINT frameCount = 0;
    const auto frame = ChooseFrame(*decoder, options.frame, frameCount);

    UINT width = 0, height = 0;
    Check(frame->GetSize(&width, &height), "The picture is damaged");
    // Sizes are held as int from here on, so a side above 0x7FFFFFFF would turn negative.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        throw EPictureError("The picture has no size");
    TDecodedPicture result;
    result.frameCount = frameCount;
    result.sourceSize = {static_cast<int>(width), static_cast<int>(height)};

    // From here `source` is whatever feeds the converter: the frame itself, or the scaler placed
    // on top of it. It owns nothing; `frame` and `scaler` keep the objects alive.
    IWICBitmapSource* source = frame.get();
    ComPtr<IWICBitmapScaler> scaler;
    const Size target = ReducedSize(result.sourceSize, options.fitWithin);
    if (target != result.sourceSize)
    {
        IWICBitmapScaler* rawScaler = nullptr;
        Check(factory->CreateBitmapScaler(&rawScaler), "The imaging component cannot scale");
        scaler.reset(rawScaler);
        Check(scaler->Initialize(frame.get(), static_cast<UINT>(target.width), static_cast<UINT>(target.height),
                                 WICBitmapInterpolationModeFant),
              "The picture cannot be scaled");
        source = scaler.get();
    }
    // Tested on the reduced size. A 20,000 x 20,000 photo has 400 million pixels and is refused as
    // it stands, but with a 1000 x 1000 box it becomes 2000 x 2000 and passes. Being ahead of
    // SetSize, the test also prevents the large allocation.
    if (static_cast<uint64_t>(target.width) * static_cast<uint64_t>(target.height) > kMaxPixels)
        throw EPictureError("The picture is too large");

    IWICFormatConverter* rawConverter = nullptr;
    Check(factory->CreateFormatConverter(&rawConverter), "The imaging component cannot convert");
    ComPtr<IWICFormatConverter> converter(rawConverter);
    Check(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "The picture's pixel format cannot be converted");
    result.bitmap.SetSize(target.width, target.height);
    if (!result.bitmap.Pixels())
        throw EPictureError("Not enough memory for the picture");
    // Cannot overflow: the pixel limit holds the width to 256,000,000, and four times that is
    // 1,024,000,000.
    const UINT stride = static_cast<UINT>(target.width) * 4;
    const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(target.height);
    if (bytes > 0xFFFFFFFFull)
        throw EPictureError("The picture is too large");
    Check(converter->CopyPixels(nullptr, stride, static_cast<UINT>(bytes),
                                reinterpret_cast<BYTE*>(result.bitmap.Pixels())),
          "The picture is damaged");
    return result;
}

TDecodedPicture DecodePictureFile(const std::string& fileName, const TPictureDecodeOptions& options)
{
    std::wstring name = Widen(fileName);
    // Paths of MAX_PATH characters or more need the extended prefix. For a network path, substr(1)
    // drops one of the two leading backslashes, so \\server\share\a.png becomes
    // \\?\UNC\server\share\a.png; a drive path simply gets the prefix in front.
    if (name.size() >= MAX_PATH && !name.starts_with(L"\\\\?\\"))
        name = name.starts_with(L"\\\\") ? L"\\\\?\\UNC" + name.substr(1) : L"\\\\?\\" + name;
    struct HandleCloser
    {
        void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
    };
    // Full sharing lets the file be read while another program has it open for writing, and lets
    // it be renamed or deleted meanwhile.
    HANDLE raw = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // Has to be tested before the handle is wrapped: CreateFileW reports failure with
    // INVALID_HANDLE_VALUE, which unique_ptr would take for a handle to close.
    if (raw == INVALID_HANDLE_VALUE)
        Fail("The picture file cannot be opened", HRESULT_FROM_WIN32(::GetLastError()));
    std::unique_ptr<void, HandleCloser> file(raw);
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(raw, &length))
        Fail("The picture file cannot be read", HRESULT_FROM_WIN32(::GetLastError()));
    if (static_cast<uint64_t>(length.QuadPart) > kMaxFileSize)
        throw EPictureError("The file is too large for a picture");
    std::vector<char> bytes(static_cast<size_t>(length.QuadPart));
    size_t done = 0;
    while (done < bytes.size())
    {
        DWORD got = 0;
        // ReadFile counts in a DWORD and may deliver less than was asked, so the file is read in
        // pieces of at most 16 MiB until the measured length is reached.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        if (!::ReadFile(raw, bytes.data() + done, want, &got, nullptr))
            Fail("The picture file cannot be read", HRESULT_FROM_WIN32(::GetLastError()));
        // The file became shorter after it was measured. What arrived is decoded, which is why
        // `done` and not the vector's size is passed on.
        if (got == 0)
            break;
        done += got;
    }
    if (done == 0)
        throw EPictureError("The file is empty");
    return DecodePicture(bytes.data(), done, options);
}

std::string EncodePicture(const Bitmap& bitmap, PictureFormat format)
{
    // Thumbnails are looked at small: a high quality costs little space at that size.
    return EncodePicture(bitmap, format, 90);
}

std::string EncodePicture(const Bitmap& bitmap, PictureFormat format, int jpegQuality)
{
    if (bitmap.IsEmpty() || !bitmap.Pixels())
        throw EPictureError("There is no picture to encode");
    if (format != PictureFormat::Png && format != PictureFormat::Jpeg)
        throw EPictureError("Pictures are written as PNG or JPEG only");
    ComScope com;
    IWICImagingFactory* const factory = &Factory();
    const UINT width = static_cast<UINT>(bitmap.Width());
    const UINT height = static_cast<UINT>(bitmap.Height());
    IWICBitmap* rawPixels = nullptr;
    // The const_cast only satisfies the interface's signature; the bitmap's pixels are not written
    // to.
    Check(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppPBGRA, width * 4, width * height * 4,
                                          reinterpret_cast<BYTE*>(const_cast<uint32_t*>(bitmap.Pixels())), &rawPixels),
          "The imaging component cannot take the picture");
    ComPtr<IWICBitmap> pixels(rawPixels);

    IStream* rawOut = nullptr;
    // TRUE makes the stream own its memory block and free it with the last Release, so the bytes
    // must be copied out while `out` is alive.
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, &rawOut), "No memory for the encoded picture");
    ComPtr<IStream> out(rawOut);
    IWICBitmapEncoder* rawEncoder = nullptr;
    Check(factory->CreateEncoder(ContainerOf(format), nullptr, &rawEncoder), "No encoder for this picture format");
    ComPtr<IWICBitmapEncoder> encoder(rawEncoder);
    Check(encoder->Initialize(out.get(), WICBitmapEncoderNoCache), "The encoder cannot start");
    IWICBitmapFrameEncode* rawFrame = nullptr;
    IPropertyBag2* rawOptions = nullptr;
    Check(encoder->CreateNewFrame(&rawFrame, &rawOptions), "The encoder cannot make a frame");
    ComPtr<IWICBitmapFrameEncode> frame(rawFrame);
    ComPtr<IPropertyBag2> frameOptions(rawOptions);
    // The property bag has to be filled before the frame's Initialize, which takes the options
    // over.
    if (format == PictureFormat::Jpeg && frameOptions)
    {
        PROPBAG2 option{};
        option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
        VARIANT value;
        ::VariantInit(&value);
        value.vt = VT_R4;
        // The encoder expects a fraction from 0 to 1: quality 90 becomes 0.9. Values out of range
        // are clamped, so 0 gives 0.01 and 150 gives 1.0.
        value.fltVal = static_cast<float>(std::clamp(jpegQuality, 1, 100)) / 100.0f;
        frameOptions->Write(1, &option, &value); // an encoder without the option keeps its default
    }
    Check(frame->Initialize(frameOptions.get()), "The encoder cannot start the frame");
    Check(frame->SetSize(width, height), "The encoder refuses the size");
    // PNG stores straight alpha, so the converter below undoes the premultiplication; the 24-bit
    // format for JPEG has no alpha channel.
    WICPixelFormatGUID pixelFormat =
        format == PictureFormat::Png ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    // The argument goes both ways: an encoder may replace it with the nearest format it supports.
    // The row size and the conversion below therefore follow the value that comes back, and a
    // layout not known here raises.
    Check(frame->SetPixelFormat(&pixelFormat), "The encoder refuses the pixel format");
    const bool fourBytes = pixelFormat == GUID_WICPixelFormat32bppBGRA || pixelFormat == GUID_WICPixelFormat32bppPBGRA;
    if (!fourBytes && pixelFormat != GUID_WICPixelFormat24bppBGR)
        throw EPictureError("The encoder asks for an unknown pixel format");

    // The encoders' own conversion differs between systems: the pixels go in already converted.
    IWICFormatConverter* rawConverter = nullptr;
    Check(factory->CreateFormatConverter(&rawConverter), "The imaging component cannot convert");
    ComPtr<IWICFormatConverter> converter(rawConverter);
    Check(converter->Initialize(pixels.get(), pixelFormat, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "The picture's pixel format cannot be converted");
    // Rows are packed without padding: a width of 5 takes 20 bytes at four bytes a pixel and 15 at
    // three.
    const UINT stride = width * (fourBytes ? 4 : 3);
    std::vector<BYTE> converted(static_cast<size_t>(stride) * height);
    Check(converter->CopyPixels(nullptr, stride, static_cast<UINT>(converted.size()), converted.data()),
          "The picture cannot be converted");
    Check(frame->WritePixels(height, stride, static_cast<UINT>(converted.size()), converted.data()),
          "The encoder cannot write the picture");
    // The frame must be committed before the encoder; only after both commits does the stream hold
    // a complete picture.
    Check(frame->Commit(), "The encoder cannot finish the frame");
    Check(encoder->Commit(), "The encoder cannot finish the picture");

    STATSTG status{};
    // The length is taken from the stream, because the global memory block behind it can be larger
    // than the data written to it.
    Check(out->Stat(&status, STATFLAG_NONAME), "The encoded picture cannot be read back");
    HGLOBAL memory = nullptr;
    Check(::GetHGlobalFromStream(out.get(), &memory), "The encoded picture cannot be read back");
    const size_t length = static_cast<size_t>(status.cbSize.QuadPart);
    const void* locked = ::GlobalLock(memory);
    if (!locked)
        Fail("The encoded picture cannot be read back", HRESULT_FROM_WIN32(::GetLastError()));
    std::string encoded(static_cast<const char*>(locked), length);
    ::GlobalUnlock(memory);
    return encoded;
}

} // namespace framework
