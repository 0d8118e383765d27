/*
 * Makes the preview bitmap of a file and looks after the cache folder on disk. CreatePreview tries
 * the cache file, the registered providers, the picture readers and a text rendering in that
 * order, and falls back to the file's icon. Provider pictures and decoded pictures that had to be
 * scaled can be saved with a trailer for the next call; text renderings, icons and pictures that
 * already fit are not. Providers and hooks are process-wide, each under its own mutex, and are
 * copied out before use so that callbacks run unlocked. TBitmapList keeps bitmaps under indexes
 * that hold until Clear.
 */
#include "fileviews/ThumbnailManager.h"

#include "config/ConfigPaths.h"
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/ControlUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathUtils.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/Resample.h"
#include "viewer/images/RuntimeImageFormats.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace fileviews
{
namespace
{

using framework::Bitmap;

std::mutex s_providersLock;
std::vector<TThumbnailProvider> s_providers;
std::mutex s_hooksLock;
TThumbnailHooks s_hooks;

// A cache file holds a thumbnail of at most a few hundred pixels a side; anything this large is foreign.
constexpr int64_t kMaxCacheFileSize = 64ll << 20;

// Returns a copy, so a hook runs without the lock and may itself call SetThumbnailHooks without a
// deadlock.
TThumbnailHooks Hooks()
{
    std::lock_guard lock(s_hooksLock);
    return s_hooks;
}

// unique_ptr skips its deleter for null only, so INVALID_HANDLE_VALUE must not be stored in one.
struct HandleCloser
{
    void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
};
using UniqueFileHandle = std::unique_ptr<void, HandleCloser>;

UniqueFileHandle OpenShared(const std::string& name)
{
    const HANDLE handle = foundation::FileOpen(name, foundation::kOpenRead | foundation::kShareAll);
    // INVALID_HANDLE_VALUE is not null; mapping it lets callers test with a plain !handle.
    return UniqueFileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

class FileCacheReader final : public IThumbnailCacheReader
{
public:
    // A failed size query counts as length 0, which ReadThumbnailTrailer rejects as too short.
    explicit FileCacheReader(UniqueFileHandle handle)
        : m_handle(std::move(handle))
        , m_length(std::max<int64_t>(0, foundation::GetFileSizeByHandle(m_handle.get())))
    {
    }
    uint64_t Length() override { return m_length; }
    bool ReadAt(uint64_t offset, void* buffer, size_t length) override
    {
        // ReadFile takes a 32-bit count, so a longer request is refused instead of being cut by
        // the cast.
        if (offset > m_length || length > m_length - offset || length > 0xFFFFFFFFu)
            return false;
        // The offset goes with the call in two 32-bit halves, so no separate seek is needed.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        // A short read is a failure: the caller would otherwise parse bytes that were not filled.
        return ::ReadFile(m_handle.get(), buffer, static_cast<DWORD>(length), &got, &at) && got == length;
    }

private:
    // Must stay declared before m_length, whose initialiser reads the size through this handle.
    UniqueFileHandle m_handle;
    uint64_t m_length;
};

class SystemCacheFolder final : public IThumbnailCacheFolder
{
public:
    // A folder that cannot be listed looks empty, so the walk deletes nothing in it.
    std::vector<Entry> List(const std::string& folder) override
    {
        std::vector<Entry> entries;
        WIN32_FIND_DATAW data{};
        const std::wstring pattern = foundation::ToLongPathUtf16(folder + "\\*");
        const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                               FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE)
            return entries;
        do
        {
            const std::wstring_view name = data.cFileName;
            // Without this the walk would enter the folder again through "." and leave the cache
            // through "..", deleting files there.
            if (name == L"." || name == L"..")
                continue;
            Entry entry;
            entry.name = rtl::WideToUtf8(name);
            entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // Set for every reparse point, a wider group than links and junctions. CompactFolder
            // looks at it for directories only.
            entry.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            entries.push_back(std::move(entry));
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
        return entries;
    }
    // Null makes CompactFolder treat the file as one to delete.
    std::unique_ptr<IThumbnailCacheReader> Open(const std::string& file) override
    {
        auto handle = OpenShared(file);
        if (!handle)
            return nullptr;
        return std::make_unique<FileCacheReader>(std::move(handle));
    }
    // Folders count as sources too, because CreatePreview also asks the providers about
    // directories and may save their answer.
    bool SourceExists(const std::string& path) override { return foundation::FileOrDirExists(path); }
    bool Delete(const std::string& file) override { return foundation::DeleteFile(file); }
};

std::unique_ptr<Bitmap> ResampledCopy(const Bitmap& picture, framework::Size size)
{
    if (picture.IsEmpty() || size.width < 1 || size.height < 1)
        return nullptr;
    auto result = viewer::BitmapOf(viewer::ResampleHermite(viewer::PixelsOf(picture), size.width, size.height));
    // An operand of ?: is not moved implicitly, and a unique_ptr cannot be copied, hence the
    // std::move.
    return result->Pixels() ? std::move(result) : nullptr;
}

// A provider's picture larger than the thumbnail is brought down to it.
std::unique_ptr<Bitmap> FitIntoThumbnail(std::unique_ptr<Bitmap> picture, framework::Size thumbSize)
{
    if (!picture || picture->IsEmpty() || !picture->Pixels())
        return nullptr;
    // A picture that fits is passed on as it is and not enlarged. A 320 x 200 one for 160 x 120
    // goes on and becomes 160 x 100.
    if (picture->Width() <= thumbSize.width && picture->Height() <= thumbSize.height)
        return picture;
    const auto size = GetThumbnailSize(thumbSize, picture->Width(), picture->Height());
    if (size.width < 1 || size.height < 1)
        return nullptr;
    return ResampledCopy(*picture, size);
}

// The whole file in one read; empty when it is missing, unreadable or too large to be a thumbnail.
std::string ReadCacheFile(const std::string& name)
{
    const auto handle = OpenShared(name);
    if (!handle)
        return {};
    const int64_t length = foundation::GetFileSizeByHandle(handle.get());
    // The upper limit, 64 MiB, also makes the cast to DWORD below lossless.
    if (length <= 0 || length > kMaxCacheFileSize)
        return {};
    std::string bytes(static_cast<size_t>(length), '\0');
    DWORD got = 0;
    // If the file shrank after its size was taken, the counts differ and it is treated as missing.
    if (!::ReadFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size())
        return {};
    return bytes;
}

// Either writes all the bytes or throws. After a failed write the partial file is removed.
void WriteWholeFile(const std::string& name, const std::string& bytes)
{
    const HANDLE raw = foundation::FileCreate(name, foundation::kOpenReadWrite | foundation::kShareNone);
    if (raw == INVALID_HANDLE_VALUE)
        throw rtl::EFCreateError("Cannot create the file (error " + std::to_string(::GetLastError()) + ")");
    UniqueFileHandle handle(raw);
    size_t done = 0;
    while (done < bytes.size())
    {
        DWORD written = 0;
        // At most 16 MiB a call, which fits a DWORD; the loop advances by what was really written.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        // A successful call that wrote nothing counts as an error, or the loop would not end.
        if (!::WriteFile(raw, bytes.data() + done, chunk, &written, nullptr) || written == 0)
        {
            // The error code is saved first, since closing and deleting may change it. The handle
            // is closed before the delete, which an open handle without sharing would block.
            const DWORD error = ::GetLastError();
            handle.reset();
            foundation::DeleteFile(name);
            throw rtl::EWriteError("Cannot write the file (error " + std::to_string(error) + ")");
        }
        done += written;
    }
}

} // namespace

// The list takes ownership. The index is the position at the end, and it stays good until Clear
// because Empty does not remove the slot.
int32_t TBitmapList::Add(std::unique_ptr<framework::Bitmap> bitmap)
{
    std::lock_guard lock(m_lock);
    m_items.push_back(std::move(bitmap));
    return static_cast<int32_t>(m_items.size() - 1);
}

// The lock covers the lookup only, and the list still owns the bitmap: the pointer is good until
// Empty or Clear drops it. Null comes back for a bad index and for an emptied slot.
framework::Bitmap* TBitmapList::Get(int32_t index) const
{
    std::lock_guard lock(m_lock);
    return index >= 0 && static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

// Still true for an emptied slot, for which Get returns null.
bool TBitmapList::IsValidIndex(int32_t index) const
{
    std::lock_guard lock(m_lock);
    return index >= 0 && static_cast<size_t>(index) < m_items.size();
}

void TBitmapList::Empty(int32_t index)
{
    // Declared before the lock and so destroyed after it: the bitmap is freed once the mutex is
    // released. The slot stays behind as null, so later indexes do not shift.
    std::unique_ptr<framework::Bitmap> dropped;
    std::lock_guard lock(m_lock);
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        dropped = std::move(m_items[static_cast<size_t>(index)]);
}

void TBitmapList::Clear()
{
    // Takes the items over and outlives the lock in the same way as in Empty. The next Add starts
    // again at index 0.
    std::vector<std::unique_ptr<framework::Bitmap>> dropped;
    std::lock_guard lock(m_lock);
    dropped.swap(m_items);
}

// Counts emptied slots as well, so it is the bound for indexes and not the number of bitmaps held.
int32_t TBitmapList::Count() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_items.size());
}

void SetThumbnailHooks(TThumbnailHooks hooks)
{
    std::lock_guard lock(s_hooksLock);
    s_hooks = std::move(hooks);
}

TThumbnailManager::TThumbnailManager(const framework::Control* control, framework::Color backColor)
    : m_control(control)
    , m_backColor(backColor)
    , m_thumbPath(config::ThumbnailCacheDir)
{
    // An empty path turns the disk cache off: CreatePreview then neither reads nor writes it, and
    // RemovePreview reports success.
    if (!m_thumbPath.empty() && !foundation::DirectoryExists(m_thumbPath))
        foundation::ForceDirectories(m_thumbPath);
}

// 96 dots per inch is scale 1, so 144 gives 1.5; a control that reports no positive value counts
// as 1.
double ThumbnailDensityScale(const framework::Control& control)
{
    return control.Dpi() > 0 ? control.Dpi() / 96.0 : 1.0;
}

TThumbnailManager::~TThumbnailManager() = default;

// Reads the settings on every call. After a change of size the old cache files no longer match
// their trailers and are made again.
framework::Size TThumbnailManager::ThumbSize() const
{
    const auto& settings = FileViewSettings();
    return ThumbnailSizeOf(settings.thumbnailsWidth, settings.thumbnailsHeight,
                           m_control ? ThumbnailDensityScale(*m_control) : 1.0);
}

std::unique_ptr<Bitmap> TThumbnailManager::CreatePreview(const filesources::TFile& file)
{
    // Declared outside the try so that the icon fallback can use it; it is still empty when
    // GetFullPath threw.
    std::string fullPath;
    try
    {
        fullPath = file.GetFullPath();
        TThumbnailSource source;
        source.fullPath = fullPath;
        // Taken once, so the cache check, the scaling and the trailer agree even if the settings
        // change meanwhile.
        source.thumbSize = ThumbSize();
        // A size or time the file does not have stays 0, both in the trailer written and in later
        // comparisons.
        if (file.GetSizeProperty())
            source.size = file.GetSize();
        if (file.GetModificationTimeProperty())
            source.modificationTime = file.GetModificationTime();
        const std::string cacheFile =
            m_thumbPath.empty() ? std::string() : ThumbnailCacheFileName(m_thumbPath, fullPath);
        if (!cacheFile.empty())
            if (auto cached = ReadCache(cacheFile, source))
                return cached;

        // Providers come before the built-in readers and are the only step after the cache that is
        // tried for directories.
        std::unique_ptr<Bitmap> picture = FromProviders(fullPath, source.thumbSize);
        if (!picture && !file.IsDirectory())
        {
            // Every format the viewer opens, by the same readers.
            if (const viewer::TPictureFormatEntry* format = viewer::PictureRegistry().FindByFileName(fullPath))
            {
                viewer::TPictureReadOptions options;
                options.fitWithin = source.thumbSize;
                auto decoded = viewer::ReadRegisteredPicture(fullPath, *format, options);
                // Both the fit test and the target size go by the source's own size, because the
                // fitWithin option may have changed that of the bitmap.
                const auto original = decoded.sourceSize;
                // Returns before the save below, so a picture that already fits is decoded afresh
                // on each call.
                if (original.width <= source.thumbSize.width && original.height <= source.thumbSize.height)
                    return std::make_unique<Bitmap>(std::move(decoded.bitmap));
                picture =
                    ResampledCopy(decoded.bitmap, GetThumbnailSize(source.thumbSize, original.width, original.height));
            }
            else if (foundation::FileExists(fullPath) && foundation::LooksLikeTextFile(fullPath))
            {
                std::unique_ptr<Bitmap> rendered;
                // The lambda writes to a local by reference and the result is read right after, so
                // this relies on Synchronize returning only once the lambda has run.
                rtl::Synchronize([&] { rendered = RenderText(fullPath, source.thumbSize); });
                if (rendered)
                    return rendered;
            }
        }
        if (picture)
        {
            // Files inside the cache folder are not saved, or showing that folder would add a
            // cache file for each cache file, and then for those. The save swallows its own
            // errors, so a full disk does not cost the preview.
            if (!cacheFile.empty() && FileViewSettings().thumbnailsSave &&
                !foundation::IsPathWithin(m_thumbPath, fullPath, foundation::PathDepth::Any,
                                          foundation::PathEquality::Allowed))
                SaveToCache(cacheFile, *picture, source);
            return picture;
        }
    }
    catch (...)
    {
        // A file that cannot be previewed shows its icon; a worker's loop goes on with the next.
    }
    // Reached after an exception and also when no step gave a picture. The result may be null.
    return IconOf(fullPath);
}

// Wraps the path in a file object and goes through the other overload, so both follow the same
// cache and fallback rules.
std::unique_ptr<Bitmap> TThumbnailManager::CreatePreview(const std::string& fullPath)
{
    std::unique_ptr<filesources::TFile> file;
    try
    {
        file = filesources::TFileSystemFileSource::CreateFileFromDisk(fullPath);
    }
    catch (const std::exception&)
    {
        return IconOf(fullPath);
    }
    return CreatePreview(*file);
}

bool TThumbnailManager::RemovePreview(const std::string& fullPath)
{
    if (m_thumbPath.empty())
        return true;
    // Finds the file by name alone, without reading its trailer. The path must be spelled as it
    // was for CreatePreview, since the name is the hash of that spelling.
    return foundation::DeleteFile(ThumbnailCacheFileName(m_thumbPath, fullPath));
}

void TThumbnailManager::CompactCache()
{
    const std::string folder = config::ThumbnailCacheDir;
    if (folder.empty() || !foundation::DirectoryExists(folder))
        return;
    SystemCacheFolder access;
    CompactThumbnailCache(folder, access);
}

// Providers are tried in the order they were registered. The number returned is the position,
// which starts at 0 again after ClearProviders.
int32_t TThumbnailManager::RegisterProvider(TThumbnailProvider provider)
{
    std::lock_guard lock(s_providersLock);
    s_providers.push_back(std::move(provider));
    return static_cast<int32_t>(s_providers.size() - 1);
}

// A FromProviders call already under way goes on with its own copy of the list.
void TThumbnailManager::ClearProviders()
{
    std::lock_guard lock(s_providersLock);
    s_providers.clear();
}

std::unique_ptr<Bitmap> TThumbnailManager::ReadCache(const std::string& cacheFile, const TThumbnailSource& source)
{
    // Both the reader and the decoder work on this buffer, so it must stay alive to the end. A
    // missing file gives an empty text, which is too short for a trailer.
    const std::string bytes = ReadCacheFile(cacheFile);
    TMemoryCacheReader reader(bytes);
    const auto trailer = ReadThumbnailTrailer(reader);
    // ReadThumbnailTrailer has checked that pictureLength lies inside the file, so the decoder
    // below gets the picture bytes without the trailer.
    if (!trailer || !ThumbnailTrailerMatches(*trailer, source) || trailer->pictureLength == 0)
        return nullptr;
    // Only EPictureError counts as a damaged file here; another exception passes to CreatePreview,
    // which then shows the icon.
    try
    {
        // The decoder is found from the bytes: naming it costs more than that where the system looks
        // it up among all of them.
        auto decoded = framework::DecodePicture(bytes.data(), trailer->pictureLength);
        // A stand-in of an earlier run (a system provider's 1 x 1 answer) is made again.
        if (ThumbnailAnswerTooSmall(source.thumbSize, decoded.bitmap.Width(), decoded.bitmap.Height()))
            return nullptr;
        return std::make_unique<Bitmap>(std::move(decoded.bitmap));
    }
    catch (const framework::EPictureError&)
    {
        // A damaged cache file is made again and overwritten.
        return nullptr;
    }
}

std::unique_ptr<Bitmap> TThumbnailManager::FromProviders(const std::string& fullPath, framework::Size thumbSize)
{
    // Copied under the lock and called without it, so a slow provider does not block registration
    // and a provider may register another.
    std::vector<TThumbnailProvider> providers;
    {
        std::lock_guard lock(s_providersLock);
        providers = s_providers;
    }
    for (const auto& provider : providers)
    {
        // An exception here skips the remaining providers and the readers: CreatePreview catches
        // it and shows the icon.
        std::unique_ptr<Bitmap> answer = provider(fullPath, thumbSize);
        // For 160 x 120 asked, a 1 x 1 answer gives 1 * 4 = 4, under 160, and the next provider is
        // tried.
        if (!answer || ThumbnailAnswerTooSmall(thumbSize, answer->Width(), answer->Height()))
            continue;
        if (auto picture = FitIntoThumbnail(std::move(answer), thumbSize))
            return picture;
    }
    return nullptr;
}

void TThumbnailManager::SaveToCache(const std::string& cacheFile, const Bitmap& picture, const TThumbnailSource& source)
{
    try
    {
        const bool jpeg = ThumbnailCacheExtension(source.fullPath) == "jpg";
        std::string bytes =
            framework::EncodePicture(picture, jpeg ? framework::PictureFormat::Jpeg : framework::PictureFormat::Png);
        // Taken before the trailer is added, because it is also the offset at which the trailer
        // starts.
        const auto pictureLength = static_cast<uint32_t>(bytes.size());
        bytes += MakeThumbnailTrailer(pictureLength, source);
        WriteWholeFile(cacheFile, bytes);
        // Called after the file is complete and closed. An exception from the hook ends in the log
        // below like a failed write, with the file left in place.
        if (const auto hooks = Hooks(); hooks.thumbnailSaved)
            hooks.thumbnailSaved(cacheFile);
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug("Cannot save thumbnail to file \"", cacheFile, "\": ", error.what());
    }
}

std::unique_ptr<Bitmap> TThumbnailManager::RenderText(const std::string& fullPath, framework::Size thumbSize)
{
    auto bitmap = std::make_unique<Bitmap>(thumbSize.width, thumbSize.height);
    // Null here sends CreatePreview on to the icon.
    if (!bitmap->Pixels())
        return nullptr;
    // Filled before the file is opened, so one that cannot be opened gives a blank page.
    bitmap->Clear(framework::kColorWindow);
    try
    {
        // Must outlive lines, whose callback holds a reference to it.
        auto handle = OpenShared(fullPath);
        if (!handle)
            return bitmap;
        TTextThumbnailLines lines(
            [&handle](char* buffer, size_t count) -> size_t
            {
                DWORD got = 0;
                // A read error returns 0, which TTextThumbnailLines takes as the end of the text.
                return ::ReadFile(handle.get(), buffer, static_cast<DWORD>(count), &got, nullptr) ? got : 0;
            },
            TextThumbnailByteBudget(thumbSize.height));
        framework::Canvas canvas(bitmap->Dc(), 96);
        // A height of 120 gives 120 / 16 = 7; below 16 the division would give 0, so it is held to
        // 1.
        framework::Font font("", std::max(1, thumbSize.height / 16));
        font.SetColor(framework::kColorWindowText);
        canvas.SetFont(font);
        canvas.SetTextColor(framework::kColorWindowText);
        canvas.SetBrushStyle(framework::BrushStyle::Clear);
        std::string line;
        int y = 0;
        // The height is tested first, so no line is read that would fall below the bitmap.
        while (y < thumbSize.height && lines.Next(line))
        {
            canvas.TextOut(0, y, line);
            // An empty line is measured by "Wg" so that it still takes up room. The 2 added pixels
            // and at least one of text make the three per line that TextThumbnailByteBudget counts
            // on.
            y += canvas.TextHeight(line.empty() ? std::string_view("Wg") : std::string_view(line)) + 2;
        }
    }
    catch (const std::exception&)
    {
        // What was drawn stays.
    }
    // Comes after the last drawing, since drawing through a device context can leave the alpha
    // bytes unset.
    bitmap->MakeOpaque();
    return bitmap;
}

std::unique_ptr<Bitmap> TThumbnailManager::IconOf(const std::string& fullPath) const
{
    // A hook replaces the icon manager altogether: its answer is returned even when null, and its
    // exceptions are not caught here.
    if (const auto hooks = Hooks(); hooks.loadIconBitmap)
        return hooks.loadIconBitmap(fullPath, m_backColor);
    icons::TPixMapManager* manager = icons::PixMapManager;
    // Without a manager there is no icon either, so callers of CreatePreview must be ready for
    // null.
    if (!manager)
        return nullptr;
    try
    {
        return manager->LoadIconBitmap(fullPath, manager->DefaultIconSize(), true);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

} // namespace fileviews
