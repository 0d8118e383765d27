// What the animated GIF control does, without the screen: composing the frames of a loaded file onto
// the virtual screen, the render cache of composed frames, the play states and the hand stepping, and
// where the picture goes in the control. The control (GifViewer) adds the window, the timer and the
// framework bitmaps; here a composed frame is whatever the picture factory makes of the screen.
//
// The render cache holds at most kMaxRenderCacheBytes of composed frames, whatever `Cache` says:
// frames beyond it are composed again when they are reached. Playing composes each frame from the one
// before; reaching back to a frame no longer cached composes it anew from frame 0.
#pragma once

#include "viewer/gif/FastBitmap.h"
#include "viewer/gif/GifImageLoader.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace viewer
{

enum TGIFAutoStretchMode
{
    smManual = 0,
    smStretchAll = 1,
    smStretchOnlyBigger = 2,
    smStretchOnlySmaller = 3,
};

constexpr std::int64_t kMaxRenderCacheBytes = std::int64_t{256} << 20;

// A composed frame as the platform draws it.
class GifPicture
{
public:
    virtual ~GifPicture() = default;
};
using GifPictureFactory = std::function<std::shared_ptr<GifPicture>(const TFastBitmap& screen)>;

struct GifRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    friend bool operator==(const GifRect&, const GifRect&) = default;
};

struct DestRectParams
{
    int pictureWidth = 0;
    int pictureHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    TGIFAutoStretchMode autoStretchMode = smManual;
    bool stretch = false;
    bool center = false;
    bool border = false;
    int borderWidth = 1;
    int bevelWidth = 1;
};

struct DestRect
{
    GifRect rect;
    bool stretch = false;        // the stretch in force afterwards
    bool stretchDecided = false; // an automatic mode decided it (OnStretchChanged)
};

DestRect ComputeDestRect(const DestRectParams& params);

class GifAnimation
{
public:
    GifAnimation(const TGIFImageLoader& loader, GifPictureFactory factory);

    // Compose every frame at load time (as far as the render cache holds them).
    bool cache = false;
    bool displayInvalidFrames = false;
    bool autoRemoveInvalidFrame = true;
    // Transparent pixels stay transparent; off, they show what the file says behind them.
    bool transparent = true;
    std::function<void()> onFrameChange;
    std::function<void()> onStart;

    // After the loader has read a file: raises rtl::Exception "All images in the GIF are corrupted.
    // Unable to display GIF file." when no frame can be shown.
    void AfterLoad();
    // Before the loader reads another file: forgets the frames (the shown picture stays).
    void Reset();
    void RenderFrame(int index);
    void RenderAllFrames();
    void ShowFirstFrame();

    void Start();
    void Pause();
    void Stop();
    // One timer tick.
    void Tick();
    void DisplayNextFrame();
    void DisplayPreviousFrame();

    int GetFrameCount() const noexcept { return static_cast<int>(m_order.size()); }
    int CurrentFrame() const noexcept { return m_current; }
    bool Playing() const noexcept { return m_playing; }
    bool Paused() const noexcept { return m_paused; }
    bool TimerEnabled() const noexcept { return m_timerEnabled; }
    unsigned Interval() const noexcept { return m_interval; }
    const std::shared_ptr<GifPicture>& Shown() const noexcept { return m_shown; }
    // The loader's index of a frame of the animation.
    int LoaderIndex(int frame) const { return m_order.at(static_cast<size_t>(frame)); }
    const TFastBitmap& Screen() const noexcept { return m_screen; }
    std::int64_t CachedBytes() const noexcept { return m_cachedBytes; }
    int CachedPictures() const noexcept { return static_cast<int>(m_cached.size()); }
    // Composes frame `frame` of the animation onto the screen (from frame 0 when it is not the next).
    void ComposeFrame(int frame);

private:
    const TGIFImageListItem& Item(int frame) const;
    bool IsInvalid(int frame) const { return Item(frame).invalid; }
    // The composed picture of `frame`, from the cache or composed now.
    std::shared_ptr<GifPicture> Picture(int frame);
    void Capture(int frame);
    void ClearCache();
    void Compose(int loaderIndex);
    void Show(int frame);
    void StepTo(int direction);

    const TGIFImageLoader& m_loader;
    GifPictureFactory m_factory;
    std::vector<int> m_order; // loader indices of the frames played
    TFastBitmap m_screen;
    std::vector<std::uint8_t> m_indices;
    // What a restoring frame puts back: the screen's rectangle under it before it was drawn.
    TFastBitmap m_saved;
    bool m_hasSaved = false;
    int m_composed = -1; // loader index of the frame last composed onto the screen
    int m_previousDisposal = dmNone;
    GifRect m_previousRect;

    std::unordered_map<int, std::shared_ptr<GifPicture>> m_cached; // by loader index
    std::deque<int> m_cacheOrder;                                  // oldest first
    std::int64_t m_cachedBytes = 0;

    std::shared_ptr<GifPicture> m_shown;
    std::shared_ptr<GifPicture> m_shownCandidate; // a picture too big for the cache, until shown
    int m_current = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_timerEnabled = false;
    unsigned m_interval = 1000;
};

} // namespace viewer
