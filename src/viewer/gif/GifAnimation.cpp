/*
 * Builds the full picture of each GIF frame from the frames before it, keeps finished pictures in
 * a bounded cache and steps through them for playback. ComposeFrame runs Compose in file order on
 * one shared screen, Capture turns that screen into a picture, and Picture joins both behind a
 * cache lookup. Cache and composition go by loader index, while playback goes by position in
 * m_order, from which damaged frames may be removed. AfterLoad sets all this up and has to run
 * before frames are shown.
 */
#include "viewer/gif/GifAnimation.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace viewer
{

// Fits the picture into the client area and places it. An empty picture returns early, which also
// avoids dividing by zero below.
DestRect ComputeDestRect(const DestRectParams& p)
{
    DestRect result;
    result.stretch = p.stretch;
    const int w = p.pictureWidth;
    const int h = p.pictureHeight;
    if (w <= 0 || h <= 0)
        return result;
    const int cw = p.clientWidth;
    const int ch = p.clientHeight;
    switch (p.autoStretchMode)
    {
    case smStretchAll:
        result.stretch = true;
        result.stretchDecided = true;
        break;
    case smStretchOnlyBigger:
        result.stretch = !(w <= cw && h <= ch);
        result.stretchDecided = true;
        break;
    case smStretchOnlySmaller:
        // Both sides must be smaller: 50 x 100 in a 100 x 100 client is not stretched.
        result.stretch = w < cw && h < ch;
        result.stretchDecided = true;
        break;
    case smManual:
        break;
    }
    std::int64_t width = w;
    std::int64_t height = h;
    if (result.stretch)
    {
        // Tries the full client width first, then falls back to the full height. In a 100 x 100
        // client, 200 x 100 becomes 100 x 50, while 100 x 200 would be 200 high and so becomes 50
        // x 100.
        height = std::int64_t{h} * cw / w;
        if (height > ch)
        {
            height = ch;
            width = std::int64_t{w} * ch / h;
        }
        else
            width = cw;
    }
    const int e = p.border ? p.borderWidth + p.bevelWidth : 0;
    std::int64_t left = e;
    std::int64_t top = e;
    if (p.center)
    {
        // Goes negative for a picture wider than the client: 300 in 100 without a border starts at
        // -100, cutting both sides equally.
        left = e + (cw - 2 * e - width) / 2;
        top = e + (ch - 2 * e - height) / 2;
    }
    result.rect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                   static_cast<int>(top + height)};
    return result;
}

GifAnimation::GifAnimation(const TGIFImageLoader& loader, GifPictureFactory factory)
    : m_loader(loader)
    , m_factory(std::move(factory))
{
}

const TGIFImageListItem& GifAnimation::Item(int frame) const
{
    return *m_loader.Frames().at(static_cast<size_t>(LoaderIndex(frame)));
}

void GifAnimation::ClearCache()
{
    m_cached.clear();
    m_cacheOrder.clear();
    m_cachedBytes = 0;
}

// Must run for consecutive indices from 0, because it first carries out the disposal that the
// previous call left in m_previousDisposal, m_previousRect and m_saved.
void GifAnimation::Compose(int loaderIndex)
{
    const TGIFImageListItem& item = *m_loader.Frames().at(static_cast<size_t>(loaderIndex));
    const TColor32 eraseColor = transparent ? kClearColor32 : m_loader.BackgroundColor();
    if (loaderIndex == 0)
    {
        if (m_screen.Width() != m_loader.ScreenWidth() || m_screen.Height() != m_loader.ScreenHeight())
            m_screen.SetSize(m_loader.ScreenWidth(), m_loader.ScreenHeight());
        m_screen.Clear(eraseColor);
        m_previousDisposal = dmNone;
    }
    else
    {
        // What the frame before asked to become of it once shown.
        const GifRect& r = m_previousRect;
        if (m_previousDisposal == dmErase)
        {
            // Frames may lie partly or wholly off the screen; erasing what was never painted costs nothing.
            m_screen.FillRect(r.left, r.top, r.right, r.bottom, eraseColor);
        }
        else if (m_previousDisposal == dmRestore && m_hasSaved)
            m_screen.Draw(m_saved, 0, 0, m_saved.Width(), m_saved.Height(), r.left, r.top, DrawMode::Copy);
    }
    m_previousRect = {item.left, item.top, item.left + item.width, item.top + item.height};
    // The first frame has nothing before it to go back to: it stays, as it does for ImageMagick.
    m_hasSaved = item.disposal == dmRestore && loaderIndex > 0;
    // Saved before the frame is drawn, so the next call can put back what lay beneath it. Draw
    // clips both ways, so parts off the screen do no harm.
    if (m_hasSaved)
    {
        m_saved.SetSize(item.width, item.height);
        m_saved.Draw(m_screen, item.left, item.top, item.width, item.height, 0, 0, DrawMode::Copy);
    }
    m_previousDisposal = item.disposal;

    // Unknown disposals draw every pixel, as the first frame does on its empty screen.
    const bool known = item.disposal >= dmNone && item.disposal <= dmRestore;
    const DrawMode mode = transparent && known && loaderIndex > 0 ? DrawMode::Transparent : DrawMode::Copy;
    m_loader.DrawFrame(loaderIndex, m_screen, mode, m_indices);
    m_composed = loaderIndex;
}

void GifAnimation::ComposeFrame(int frame)
{
    const int target = LoaderIndex(frame);
    if (m_composed == target)
        return;
    // Each frame stands on the ones before it: go on from the last one composed, else start over.
    for (int k = m_composed >= 0 && m_composed < target ? m_composed + 1 : 0; k <= target; ++k)
        Compose(k);
}

// Expects the screen to hold this frame already, so callers run ComposeFrame first.
void GifAnimation::Capture(int frame)
{
    const int index = LoaderIndex(frame);
    if (m_cached.count(index))
        return;
    std::shared_ptr<GifPicture> picture = m_factory(m_screen);
    const std::int64_t bytes = m_screen.Size();
    if (bytes > kMaxRenderCacheBytes)
    {
        m_shownCandidate = std::move(picture);
        return;
    }
    // Drops the picture captured longest ago, however recently it was shown. Subtracting the same
    // size for each relies on the screen keeping its size while the cache has entries; AfterLoad
    // empties the cache before resizing.
    while (m_cachedBytes + bytes > kMaxRenderCacheBytes && !m_cacheOrder.empty())
    {
        m_cached.erase(m_cacheOrder.front());
        m_cacheOrder.pop_front();
        m_cachedBytes -= bytes;
    }
    m_cached.emplace(index, std::move(picture));
    m_cacheOrder.push_back(index);
    m_cachedBytes += bytes;
}

std::shared_ptr<GifPicture> GifAnimation::Picture(int frame)
{
    const int index = LoaderIndex(frame);
    if (auto found = m_cached.find(index); found != m_cached.end())
        return found->second;
    ComposeFrame(frame);
    Capture(frame);
    if (auto found = m_cached.find(index); found != m_cached.end())
        return found->second;
    // A screen bigger than the whole cache is never kept.
    return std::move(m_shownCandidate);
}

void GifAnimation::RenderFrame(int frame)
{
    ComposeFrame(frame);
    Capture(frame);
    m_shownCandidate.reset();
}

void GifAnimation::RenderAllFrames()
{
    m_current = 0;
    ClearCache();
    // Stops before Capture would have to evict, or late frames would push out the early ones
    // needed first.
    for (int frame = 0; frame < GetFrameCount(); ++frame)
    {
        // The rest is composed when it is reached.
        if (m_cachedBytes + m_screen.Size() > kMaxRenderCacheBytes)
            break;
        RenderFrame(frame);
    }
    if (autoRemoveInvalidFrame)
    {
        // At least one entry stays, even if damaged. Removed frames are still composed, as later
        // ones build on them.
        for (auto it = m_order.begin(); it != m_order.end() && m_order.size() >= 2;)
        {
            if (m_loader.Frames()[static_cast<size_t>(*it)]->invalid)
                it = m_order.erase(it);
            else
                ++it;
        }
    }
    ShowFirstFrame();
}

void GifAnimation::Show(int frame)
{
    m_shown = Picture(frame);
    // A delay of 0 or less becomes 1, so the interval is never zero.
    m_interval = static_cast<unsigned>(std::max(Item(frame).delay, 1));
}

void GifAnimation::ShowFirstFrame()
{
    if (m_order.empty())
    {
        m_shown.reset();
        return;
    }
    int first = 0;
    if (!displayInvalidFrames)
    {
        while (first < GetFrameCount() && IsInvalid(first))
            ++first;
        // Even a single frame: a file whose every image is damaged shows nothing.
        if (first == GetFrameCount())
            throw rtl::Exception("All images in the GIF are corrupted. Unable to display GIF file.");
    }
    m_current = first;
    Show(first);
}

void GifAnimation::Reset()
{
    ClearCache();
    m_order.clear();
    // Makes the next ComposeFrame start from frame 0.
    m_composed = -1;
    m_current = 0;
}

void GifAnimation::AfterLoad()
{
    Reset();
    m_shown.reset();
    m_screen.SetSize(m_loader.ScreenWidth(), m_loader.ScreenHeight());
    m_order.resize(static_cast<size_t>(m_loader.FrameCount()));
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<int>(i);
    if (m_order.empty())
        return;
    if (cache)
        RenderAllFrames();
    else
    {
        RenderFrame(0);
        ShowFirstFrame();
    }
}

void GifAnimation::Start()
{
    // Resuming after Pause keeps the position. No picture is shown here; that waits for Tick.
    if (!m_paused)
        m_current = 0;
    m_paused = false;
    m_playing = true;
    m_timerEnabled = true;
    if (onStart)
        onStart();
}

void GifAnimation::Pause()
{
    m_timerEnabled = false;
    m_paused = true;
}

void GifAnimation::Stop()
{
    m_timerEnabled = false;
    m_paused = false;
    m_playing = false;
    m_current = 0;
}

void GifAnimation::Tick()
{
    if (m_order.empty())
        return;
    // Wraps round: three frames run 0, 1, 2, 0. The callback below sees the new position while
    // m_shown is still the old picture.
    m_current = m_current >= GetFrameCount() - 1 ? 0 : m_current + 1;
    if (onFrameChange)
        onFrameChange();
    if (displayInvalidFrames || !IsInvalid(m_current))
        Show(m_current);
    else
        m_interval = static_cast<unsigned>(std::max(Item(m_current).delay, 1));
}

// Does not wrap, and passes over damaged frames with one callback per step. If only damaged ones
// remain, the position ends on the last of them and the old picture stays.
void GifAnimation::StepTo(int direction)
{
    const int end = direction > 0 ? GetFrameCount() - 1 : 0;
    if (m_order.empty() || (direction > 0 ? m_current >= end : m_current <= end))
        return;
    do
    {
        m_current += direction;
        if (onFrameChange)
            onFrameChange();
        if (displayInvalidFrames || !IsInvalid(m_current))
        {
            m_shown = Picture(m_current);
            break;
        }
    } while (m_current != end);
    m_interval = static_cast<unsigned>(std::max(Item(m_current).delay, 1));
}

void GifAnimation::DisplayNextFrame()
{
    StepTo(1);
}

void GifAnimation::DisplayPreviousFrame()
{
    StepTo(-1);
}

} // namespace viewer
