/*
 * Turns SVG and SVGZ files or bytes into bitmaps through a single process-wide reader kept behind
 * a mutex. Start-up tries to bind librsvg, cairo and GObject at run time and registers the
 * nanosvg-based reader when that fails. Callers then go through the static functions of
 * TVectorImage, which copy the shared pointer under the lock and render after releasing it. With
 * librsvg, an opened handle is passed to one private render step that also releases it; the other
 * reader parses, renders and converts pixels. Failures come back as null, not as exceptions thrown
 * here.
 */
#include "viewer/images/VectorImage.h"

#include "platform/rtl/Utf8.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/SvgImage.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace viewer
{
namespace
{

// A function-local static is built on first use, so registration works even from another file's
// static initialiser.
std::mutex& ReaderLock()
{
    static std::mutex lock;
    return lock;
}

// Hands out a reference to the shared slot itself, so it may only be touched while ReaderLock is
// held.
std::shared_ptr<const TVectorReader>& Reader()
{
    static std::shared_ptr<const TVectorReader> reader;
    return reader;
}

// The whole file, others allowed to read and write it meanwhile; nothing when it cannot be read or is
// beyond what a picture may be.
bool ReadWholeFile(const std::string& fileName, std::string& bytes)
{
    HANDLE file = ::CreateFileW(rtl::Utf8ToWide(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a plain null test would
    // miss it.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The bound is checked before the buffer is sized, so an oversized file costs no memory. It
    // also keeps the size within a DWORD for the single ReadFile below. For SVGZ this limits the
    // compressed size only; the inflated text has its own check.
    bool read = ::GetFileSizeEx(file, &size) && size.QuadPart >= 0 && uint64_t(size.QuadPart) <= kMaxSvgBytes;
    if (read)
    {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        // An empty file counts as read and leaves `bytes` empty, so rejecting it falls to the
        // parser. A short read, as when the file shrinks after its size was taken, is a failure.
        read = bytes.empty() ||
               (::ReadFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size());
    }
    ::CloseHandle(file);
    return read;
}

// The span only borrows the string's memory: the string must outlive it and stay unchanged.
std::span<const std::uint8_t> SpanOf(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The librsvg set's entry points, as those libraries export them.
struct TRsvgDimensions
{
    // librsvg writes through a pointer to this struct, so the order and types of the four fields
    // must match its own layout.
    int width;
    int height;
    double em;
    double ex;
};
// Library objects are passed as plain void pointers, so the compiler cannot tell a surface from a
// context or a handle. Look casts the exported address to the type declared here, so a wrong
// signature would compile and fail only when called.
struct TRsvgFunctions
{
    void* (*cairo_image_surface_create)(int format, int width, int height);
    void (*cairo_surface_destroy)(void* surface);
    unsigned char* (*cairo_image_surface_get_data)(void* surface);
    void* (*cairo_create)(void* surface);
    void (*cairo_destroy)(void* context);
    void (*cairo_scale)(void* context, double sx, double sy);
    void* (*rsvg_handle_new_from_file)(const char* fileName, void** error);
    void* (*rsvg_handle_new_from_data)(const std::uint8_t* data, size_t length, void** error);
    void (*rsvg_handle_get_dimensions)(void* handle, TRsvgDimensions* dimensions);
    int (*rsvg_handle_render_cairo)(void* handle, void* context);
    void (*g_type_init)();
    void (*g_object_unref)(void* object);
};

constexpr int kCairoArgb32 = 0;

// Every handle opened here must be released once. Render does that on all its paths, so a method
// that passes its handle on must not use it again, and one that returns earlier must unref it
// itself.
class TRVReaderRSVG final : public TVectorReader
{
public:
    explicit TRVReaderRSVG(const TRsvgFunctions& functions)
        : m_f(functions)
    {
    }

    std::unique_ptr<framework::Bitmap> CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                              int height) const override
    {
        void* handle = m_f.rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr);
        return handle ? RenderForSize(handle, width, height) : nullptr;
    }
    // Overrides the base version so that librsvg opens the file itself, without ReadWholeFile and
    // its size bound.
    std::unique_ptr<framework::Bitmap> CreateBitmap(const std::string& fileName, int width, int height) const override
    {
        void* handle = m_f.rsvg_handle_new_from_file(fileName.c_str(), nullptr);
        return handle ? RenderForSize(handle, width, height) : nullptr;
    }
    std::unique_ptr<framework::Bitmap> ReadOwnSize(std::span<const std::uint8_t> bytes) const override
    {
        void* handle = m_f.rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr);
        if (!handle)
            return nullptr;
        TRsvgDimensions size{};
        m_f.rsvg_handle_get_dimensions(handle, &size);
        return Render(handle, size.width, size.height, 1, 1);
    }
    bool IsLibrsvg() const noexcept override { return true; }

    // The picture fitted into `size` when larger, else at its own size: a thumbnail is never enlarged.
    std::unique_ptr<framework::Bitmap> Thumbnail(const std::string& fileName, framework::Size size) const
    {
        void* handle = m_f.rsvg_handle_new_from_file(fileName.c_str(), nullptr);
        if (!handle)
            return nullptr;
        TRsvgDimensions own{};
        m_f.rsvg_handle_get_dimensions(handle, &own);
        if (own.width <= 0 || own.height <= 0)
        {
            // Render is not reached on this path, so the handle is released here.
            m_f.g_object_unref(handle);
            return nullptr;
        }
        // Both sides must fit: a 64 x 32 picture asked for 100 x 100 stays 64 x 32, while a 200 x
        // 50 one goes on to be reduced.
        if (size.width >= own.width && size.height >= own.height)
            return Render(handle, own.width, own.height, 1, 1);
        // The smaller ratio keeps both sides inside the box: 400 x 200 into 100 x 100 gives
        // min(0.25, 0.5) = 0.25, hence 100 x 50. Sides are rounded to the nearest pixel but never
        // below 1, so 1000 x 3 becomes 100 x 1 and not 100 x 0.
        const double scale = std::min(double(size.width) / own.width, double(size.height) / own.height);
        const framework::Size fitted{std::max(1, int(own.width * scale + 0.5)),
                                     std::max(1, int(own.height * scale + 0.5))};
        // The factors come from the rounded sides, not from `scale`, so the drawing fills the
        // bitmap exactly; for 1000 x 3 they are 0.1 and 1/3.
        return Render(handle, fitted.width, fitted.height, double(fitted.width) / own.width,
                      double(fitted.height) / own.height);
    }

private:
    // Scales the axes independently, so the aspect is not kept: 200 x 100 asked for as 300 x 300
    // is drawn with factors 1.5 and 3.
    std::unique_ptr<framework::Bitmap> RenderForSize(void* handle, int width, int height) const
    {
        TRsvgDimensions own{};
        m_f.rsvg_handle_get_dimensions(handle, &own);
        // Without a positive own size there is nothing to divide by, so the picture is drawn
        // unscaled.
        const bool scaled = own.width > 0 && own.height > 0 && (width != own.width || height != own.height);
        return Render(handle, width, height, scaled ? double(width) / own.width : 1,
                      scaled ? double(height) / own.height : 1);
    }

    // Releases the handle whatever happens; null when the size is beyond bounds or the render failed.
    std::unique_ptr<framework::Bitmap> Render(void* handle, int width, int height, double sx, double sy) const
    {
        std::unique_ptr<framework::Bitmap> bitmap;
        // The product is taken in 64 bits, since 65536 x 65536 would overflow an int. 8192 x 8192
        // is exactly the limit and still passes.
        if (width > 0 && height > 0 && int64_t(width) * height <= kMaxSvgPixels)
        {
            void* surface = m_f.cairo_image_surface_create(kCairoArgb32, width, height);
            void* context = surface ? m_f.cairo_create(surface) : nullptr;
            if (context)
            {
                // librsvg draws at the picture's own size, so the scale has to be on the context
                // before the render call.
                if (sx != 1 || sy != 1)
                    m_f.cairo_scale(context, sx, sy);
                if (m_f.rsvg_handle_render_cairo(handle, context))
                    if (const unsigned char* data = m_f.cairo_image_surface_get_data(surface))
                    {
                        // Cairo's 32-bit pixels are premultiplied blue, green, red, alpha, as ours are.
                        bitmap = std::make_unique<framework::Bitmap>(width, height);
                        // One copy suffices because cairo's rows in this format are exactly width
                        // * 4 bytes, with no padding. If the bitmap has no pixels, null is
                        // returned instead of an undrawn bitmap.
                        if (bitmap->Pixels())
                            std::memcpy(bitmap->Pixels(), data, size_t(width) * height * 4);
                        else
                            bitmap.reset();
                    }
                m_f.cairo_destroy(context);
            }
            if (surface)
                m_f.cairo_surface_destroy(surface);
        }
        m_f.g_object_unref(handle);
        return bitmap;
    }

    TRsvgFunctions m_f;
};

// T is deduced from the field passed in, so the field's declaration decides the cast. A missing
// export leaves the field null and returns false.
template <typename T> bool Look(HMODULE module, const char* name, T& function)
{
    function = reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

// The default for readers that take only bytes: it loads the file and forwards to the virtual
// stream version, so TRVReaderSVG needs no file code of its own.
std::unique_ptr<framework::Bitmap> TVectorReader::CreateBitmap(const std::string& fileName, int width, int height) const
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        return nullptr;
    return CreateBitmapFromStream(SpanOf(bytes), width, height);
}

// Both steps can refuse: Parse for damaged or too costly input, Render for an empty or too large
// size. Either gives null.
std::unique_ptr<framework::Bitmap> TRVReaderSVG::CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                                        int height) const
{
    const auto picture = TSvgPicture::Parse(bytes);
    if (!picture)
        return nullptr;
    const auto pixels = picture->Render(width, height);
    return pixels ? BitmapOf(*pixels) : nullptr;
}

std::unique_ptr<framework::Bitmap> TRVReaderSVG::ReadOwnSize(std::span<const std::uint8_t> bytes) const
{
    const auto picture = TSvgPicture::Parse(bytes);
    if (!picture)
        return nullptr;
    const auto pixels = picture->Render();
    return pixels ? BitmapOf(*pixels) : nullptr;
}

void TVectorImage::RegisterReaderClass(std::shared_ptr<const TVectorReader> reader)
{
    std::lock_guard guard(ReaderLock());
    Reader() = std::move(reader);
}

// Returns a copy of the pointer, so a reader stays alive for a caller still rendering with it even
// if another is registered meanwhile.
std::shared_ptr<const TVectorReader> TVectorImage::ReaderClass()
{
    std::lock_guard guard(ReaderLock());
    return Reader();
}

std::unique_ptr<framework::Bitmap> TVectorImage::CreateBitmap(const std::string& fileName, int width, int height)
{
    const auto reader = ReaderClass();
    return reader ? reader->CreateBitmap(fileName, width, height) : nullptr;
}

std::unique_ptr<framework::Bitmap> TVectorImage::CreateBitmapFromStream(std::span<const std::uint8_t> bytes, int width,
                                                                        int height)
{
    const auto reader = ReaderClass();
    return reader ? reader->CreateBitmapFromStream(bytes, width, height) : nullptr;
}

std::unique_ptr<framework::Bitmap> TVectorImage::LoadOwnSize(const std::string& fileName)
{
    const auto reader = ReaderClass();
    std::string bytes;
    // The reader is tested first, so no file is read when none is registered.
    if (!reader || !ReadWholeFile(fileName, bytes))
        return nullptr;
    return reader->ReadOwnSize(SpanOf(bytes));
}

bool IsVectorImageFile(const std::string& fileName)
{
    const size_t separator = fileName.find_last_of("\\/");
    const size_t dot = fileName.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\a.svg\readme" has no extension and
    // is refused.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return false;
    std::string extension = fileName.substr(dot + 1);
    // Only ASCII letters are lowered, whatever the locale: 'S' (83) becomes 's' (115), and other
    // bytes stay as they are.
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return extension == "svg" || extension == "svgz";
}

std::shared_ptr<const TVectorReader> LoadLibrsvgReader(const std::string& libraryFolder)
{
    std::string folder = libraryFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    // The flag makes Windows look for a library's own dependencies in that library's folder
    // instead of the program's.
    const auto load = [&folder](const char* name)
    {
        // By full path only: a library of that name elsewhere on the search path is never taken.
        return ::LoadLibraryExW(rtl::Utf8ToWide(folder + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    };
    HMODULE rsvg = load("librsvg-2-2.dll");
    if (!rsvg)
        return nullptr;
    HMODULE cairo = load("libcairo-2.dll");
    HMODULE gobject = load("libgobject-2.0-0.dll");
    TRsvgFunctions f{};
    // The module handles are tested before any lookup, and the chain stops at the first missing
    // function, so a reader is never built over a partly filled table.
    if (!cairo || !gobject || !Look(cairo, "cairo_image_surface_create", f.cairo_image_surface_create) ||
        !Look(cairo, "cairo_surface_destroy", f.cairo_surface_destroy) ||
        !Look(cairo, "cairo_image_surface_get_data", f.cairo_image_surface_get_data) ||
        !Look(cairo, "cairo_create", f.cairo_create) || !Look(cairo, "cairo_destroy", f.cairo_destroy) ||
        !Look(cairo, "cairo_scale", f.cairo_scale) ||
        !Look(rsvg, "rsvg_handle_new_from_file", f.rsvg_handle_new_from_file) ||
        !Look(rsvg, "rsvg_handle_new_from_data", f.rsvg_handle_new_from_data) ||
        !Look(rsvg, "rsvg_handle_get_dimensions", f.rsvg_handle_get_dimensions) ||
        !Look(rsvg, "rsvg_handle_render_cairo", f.rsvg_handle_render_cairo) ||
        !Look(gobject, "g_type_init", f.g_type_init) || !Look(gobject, "g_object_unref", f.g_object_unref))
        return nullptr;
    // Older GLib needs its type system started before any object is created, so this precedes the
    // first handle.
    f.g_type_init();
    return std::make_shared<TRVReaderRSVG>(f);
}

std::shared_ptr<const TVectorReader> RegisterVectorImages(const std::string& libraryFolder)
{
    std::shared_ptr<const TVectorReader> reader = LoadLibrsvgReader(libraryFolder);
    if (!reader)
        reader = std::make_shared<TRVReaderSVG>();
    TVectorImage::RegisterReaderClass(reader);
    return reader;
}

// Unlike the other provider, it depends on the registered reader and declines when that is not
// librsvg's.
std::unique_ptr<framework::Bitmap> RsvgThumbnailProvider(const std::string& fileName, framework::Size size)
{
    if (!IsVectorImageFile(fileName))
        return nullptr;
    const auto reader = TVectorImage::ReaderClass();
    if (!reader || !reader->IsLibrsvg())
        return nullptr;
    // The cast relies on TRVReaderRSVG being the one class that answers true to IsLibrsvg; another
    // reader doing so would make it invalid.
    return static_cast<const TRVReaderRSVG&>(*reader).Thumbnail(fileName, size);
}

std::unique_ptr<framework::Bitmap> SvgThumbnailProvider(const std::string& fileName, framework::Size size)
{
    if (!IsVectorImageFile(fileName))
        return nullptr;
    // Uses a temporary reader of its own, so it works whichever reader is registered, or none.
    return TRVReaderSVG().CreateBitmap(fileName, size.width, size.height);
}

} // namespace viewer
