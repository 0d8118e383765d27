// The thumbnail manager: the small preview pictures of files for the thumbnails view and the viewer.
// A thumbnail comes from the disk cache, a registered provider, the picture decoder, or a rendering of
// a text file's first lines; what none of them gives is the file's icon. Provider results and
// downscaled pictures are cached, one file per source beside a trailer naming the source.
#pragma once

#include "fileviews/ThumbnailCacheLogic.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace filesources
{
class TFile;
}
namespace framework
{
class Control;
}

namespace fileviews
{

// The control's density over 96 pixels per inch: thumbnails grow with the screen as the view's text does.
double ThumbnailDensityScale(const framework::Control& control);

// A provider gets the full path and the thumbnail size and returns a new picture or null. Called on
// the views' worker threads as well as the GUI thread.
using TThumbnailProvider =
    std::function<std::unique_ptr<framework::Bitmap>(const std::string& fileName, framework::Size thumbSize)>;

// The thumbnails a view holds, at the positions their display files' Tag names. A worker appends
// while the GUI thread reads and drops entries: every call takes the list's lock, so no reader sees it
// half grown, and positions are handed out in the order of the appends.
class TBitmapList
{
public:
    // Any thread; the position of the new entry (which may be null).
    int32_t Add(std::unique_ptr<framework::Bitmap> bitmap);
    // GUI thread: null for a dropped entry or a position outside the list. The picture stays valid
    // until the GUI thread itself drops it or clears the list.
    framework::Bitmap* Get(int32_t index) const;
    bool IsValidIndex(int32_t index) const;
    // GUI thread: frees the picture, the entry stays.
    void Empty(int32_t index);
    void Clear();
    int32_t Count() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<framework::Bitmap>> m_items;
};

// Seams for tests: the icon fall-back in place of the icon manager's, and a look at every thumbnail
// written to the cache. Unset members change nothing.
struct TThumbnailHooks
{
    // The file's icon; null when there is none.
    std::function<std::unique_ptr<framework::Bitmap>(const std::string& fullPath, framework::Color backColor)>
        loadIconBitmap;
    std::function<void(const std::string& cacheFileName)> thumbnailSaved;
};
void SetThumbnailHooks(TThumbnailHooks hooks);

class TThumbnailManager
{
public:
    // Makes the cache folder (the configuration's thumbnail folder) with its parents when missing.
    // `control` may be null (scale factor 1).
    TThumbnailManager(const framework::Control* control, framework::Color backColor);
    ~TThumbnailManager();
    TThumbnailManager(const TThumbnailManager&) = delete;
    TThumbnailManager& operator=(const TThumbnailManager&) = delete;

    // Any thread: a new picture, null only when not even the icon fall-back gives one.
    std::unique_ptr<framework::Bitmap> CreatePreview(const filesources::TFile& file);
    std::unique_ptr<framework::Bitmap> CreatePreview(const std::string& fullPath);
    // Deletes the path's cache file; true also when there was none.
    bool RemovePreview(const std::string& fullPath);
    // Deletes the cache files whose sources are gone or that are damaged (the options' button).
    static void CompactCache();
    // Start-up: the position of the new provider. Providers are asked in this order.
    static int32_t RegisterProvider(TThumbnailProvider provider);
    static void ClearProviders();
    static framework::Size GetThumbnailSize(framework::Size maximum, int32_t width, int32_t height) noexcept
    {
        return fileviews::GetThumbnailSize(maximum, width, height);
    }

    const std::string& ThumbPath() const noexcept { return m_thumbPath; }
    // The size a request makes now: the settings, held to their range, times the control's scale.
    framework::Size ThumbSize() const;

private:
    std::unique_ptr<framework::Bitmap> ReadCache(const std::string& cacheFile, const TThumbnailSource& source);
    std::unique_ptr<framework::Bitmap> FromProviders(const std::string& fullPath, framework::Size thumbSize);
    void SaveToCache(const std::string& cacheFile, const framework::Bitmap& picture, const TThumbnailSource& source);
    // GUI thread.
    std::unique_ptr<framework::Bitmap> RenderText(const std::string& fullPath, framework::Size thumbSize);
    std::unique_ptr<framework::Bitmap> IconOf(const std::string& fullPath) const;

    // Each request reads the size anew, so the GUI thread and a worker may both use the manager.
    const framework::Control* m_control;
    framework::Color m_backColor;
    std::string m_thumbPath;
};

} // namespace fileviews
