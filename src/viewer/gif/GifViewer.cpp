/*
 * Drives an animated GIF control: the loader reads the file, the animation composes frames, a
 * timer advances them and painting samples the visible part of the composed screen. A load runs
 * Stop, Reset, read and AfterLoad in that order, with m_hasPicture false in between, so
 * ShownScreen gives null and nothing is drawn from a half-read file. The animation decides the
 * timer's interval and whether it runs; the control copies both after a change of playback.
 * WM_PAINT goes through an off-screen buffer the size of the clip box and then to the window.
 */
#include "viewer/gif/GifViewer.h"

#include "foundation/FilePrimitives.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Handles.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace viewer
{

namespace
{

// A composed frame, kept in bands as the screen was: a copy costs the rows its frames painted.
class ScreenPicture : public GifPicture
{
public:
    explicit ScreenPicture(std::unique_ptr<TFastBitmap> screen)
        : screen(std::move(screen))
    {
    }
    // ShownScreen hands out a raw pointer to this bitmap, good only while the picture itself is
    // held.
    std::unique_ptr<TFastBitmap> screen;
};

// The pixel of a picture `sourceLength` long that a pixel `index` of `destLength` pixels samples, at
// its centre.
int SourceIndex(int index, int destLength, int sourceLength) noexcept
{
    // Doubling both sides keeps the half-pixel centre in whole numbers: with 10 source pixels
    // shown on 4, index 1 gives 3 * 10 / 8 = 3. The 64-bit product cannot overflow for int lengths
    // of this kind.
    const std::int64_t source = (std::int64_t{index} * 2 + 1) * sourceLength / (std::int64_t{destLength} * 2);
    // An index outside the destination falls on the nearest edge pixel. Both lengths must be at
    // least 1, which DrawShown checks for the destination before it comes here.
    return static_cast<int>(std::clamp<std::int64_t>(source, 0, sourceLength - 1));
}

framework::Rect Intersection(const framework::Rect& a, const framework::Rect& b) noexcept
{
    // Rectangles that do not meet give crossed edges: 0..10 and 20..30 make left 20 and right 10.
    // What IsEmpty reports is replaced by a default Rect.
    const framework::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                            std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? framework::Rect{} : r;
}

} // namespace

// m_loader is declared before m_animation, so it is already constructed when passed here. Each
// picture is a clone, because the screen handed to the lambda goes on being composed. The
// callbacks below capture `this` and look up the public handlers when they fire, so an owner may
// assign those later.
TGIFViewer::TGIFViewer()
    : m_animation(m_loader, [](const TFastBitmap& screen) { return std::make_shared<ScreenPicture>(screen.Clone()); })
{
    SetBounds(0, 0, 90, 90);
    m_timer.SetInterval(1000);
    m_timer.onTimer = [this](framework::Timer&)
    {
        // Tick may move to a frame with another delay, so the timer is set again before the
        // repaint is asked for.
        m_animation.Tick();
        SyncTimer();
        Repaint();
    };
    m_animation.onFrameChange = [this]
    {
        if (onFrameChange)
            onFrameChange(*this);
    };
    m_animation.onStart = [this]
    {
        if (onStart)
            onStart(*this);
    };
    m_loader.onLoadError = [this](int count, const std::vector<std::string>& list)
    {
        if (onLoadError)
            onLoadError(count, list);
    };
}

TGIFViewer::~TGIFViewer()
{
    // Stopped first, so that no tick reaches members that are being destroyed.
    m_timer.SetEnabled(false);
}

framework::Color TGIFViewer::DefaultColor() const
{
    // Stands for no colour of its own: Paint then falls back to the parent's colour.
    return framework::kColorNone;
}

void TGIFViewer::HandleCreated()
{
    // The loaded notification: a name given before the window existed is read now.
    if (m_loadPending && !m_fileName.empty())
    {
        // Cleared before the load, so that neither an exception nor a window created again makes
        // the same request run twice.
        m_loadPending = false;
        LoadFromFile(m_fileName);
    }
}

const TFastBitmap* TGIFViewer::ShownScreen() const
{
    if (!m_hasPicture)
        return nullptr;
    // The cast is unchecked and relies on the factory given in the constructor, which makes
    // nothing but ScreenPicture.
    const auto* picture = static_cast<const ScreenPicture*>(m_animation.Shown().get());
    return picture ? picture->screen.get() : nullptr;
}

framework::Bitmap TGIFViewer::ShownFrameBitmap() const
{
    const TFastBitmap* shown = ShownScreen();
    return shown ? shown->GetBitmap() : framework::Bitmap();
}

void TGIFViewer::SyncTimer()
{
    // The interval goes first, so that a timer being enabled starts with the current frame's
    // delay.
    m_timer.SetInterval(m_animation.Interval());
    m_timer.SetEnabled(m_animation.TimerEnabled());
}

void TGIFViewer::Repaint()
{
    // Paint can run handlers that call setters: ComputeDestRect raises onStretchChanged, and
    // SetStretch comes back here. Invalidating then would ask for another paint from within each
    // paint.
    if (!m_painting)
        Invalidate();
}

void TGIFViewer::LoadFromFile(const std::string& fileName)
{
    Stop();
    if (!foundation::FileExists(fileName))
    {
        framework::ShowMessageBox(rtl::Format("The file %s  not found !", {fileName}), {}, MB_OK | MB_ICONERROR);
        return;
    }
    // From here until AfterLoad nothing counts as shown, so a read that throws leaves an empty
    // control instead of old frames beside a changed loader.
    m_animation.Reset();
    m_hasPicture = false;
    m_loader.LoadFromFile(fileName);
    // Reached only when the read succeeded; a load that throws leaves the name as it was before
    // the call.
    m_fileName = fileName;
    AfterLoad();
}

void TGIFViewer::LoadFromStream(rtl::TStream& stream)
{
    Stop();
    m_loader.ClearErrors();
    m_animation.Reset();
    m_hasPicture = false;
    m_loader.LoadFromStream(stream);
    AfterLoad();
}

void TGIFViewer::AfterLoad()
{
    // Stored before LayoutChanged, since MeasureContent answers from these two fields and not from
    // the loader.
    m_pictureWidth = m_loader.ScreenWidth();
    m_pictureHeight = m_loader.ScreenHeight();
    m_animation.AfterLoad();
    m_hasPicture = true;
    SyncTimer();
    if (GetAutoSize())
        LayoutChanged();
    Repaint();
    if (autoPlay || std::exchange(m_startPending, false))
        Start();
}

void TGIFViewer::Start()
{
    // Asked before the window was made, the start holds for the file read when it is.
    if (m_loadPending)
        m_startPending = true;
    m_animation.Start();
    SyncTimer();
}

void TGIFViewer::Pause()
{
    // Pausing also withdraws a start that was waiting for the window.
    m_startPending = false;
    m_animation.Pause();
    SyncTimer();
}

void TGIFViewer::Stop()
{
    // m_startPending is left alone on purpose of order: both load methods call Stop first, and
    // AfterLoad must still find a start asked for before the window existed.
    m_animation.Stop();
    SyncTimer();
}

void TGIFViewer::DisplayNextFrame()
{
    m_animation.DisplayNextFrame();
    // Only the interval is taken over, as the new frame may have another delay; stepping does not
    // itself switch the timer on or off.
    m_timer.SetInterval(m_animation.Interval());
    Repaint();
}

void TGIFViewer::DisplayPreviousFrame()
{
    m_animation.DisplayPreviousFrame();
    m_timer.SetInterval(m_animation.Interval());
    Repaint();
}

void TGIFViewer::SetFileName(const std::string& fileName)
{
    // Setting the name already held does nothing, not even a reload. A new name is stored at once,
    // so HandleCreated finds it when the load has to wait.
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    if (fileName.empty())
    {
        // No file: nothing shown and nothing read, rather than a search for a file without a name.
        m_loadPending = false;
        m_startPending = false;
        Stop();
        m_animation.Reset();
        m_hasPicture = false;
        Repaint();
        return;
    }
    if (HandleAllocated())
        LoadFromFile(fileName);
    else
        m_loadPending = true;
}

void TGIFViewer::SetTransparent(bool transparent)
{
    if (transparent == m_animation.transparent)
        return;
    m_animation.transparent = transparent;
    // The loader and the animation each hold the setting, and both must have it before the file is
    // read again. The reload stops playback, which resumes only through autoPlay or a pending
    // start. Without a file name only the flags change.
    m_loader.SetTransparent(transparent);
    if (!m_fileName.empty())
        LoadFromFile(m_fileName);
}

void TGIFViewer::SetCenter(bool center)
{
    if (center != m_center)
    {
        m_center = center;
        Repaint();
    }
}

void TGIFViewer::SetStretch(bool stretch)
{
    if (stretch != m_stretch)
    {
        m_stretch = stretch;
        Repaint();
    }
}

void TGIFViewer::SetAutoStretchMode(TGIFAutoStretchMode mode)
{
    if (mode != m_autoStretchMode)
    {
        m_autoStretchMode = mode;
        Repaint();
    }
}

void TGIFViewer::SetBevelInner(TBevelCut bevel)
{
    if (bevel != m_bevelInner)
    {
        m_bevelInner = bevel;
        Repaint();
    }
}

void TGIFViewer::SetBevelOuter(TBevelCut bevel)
{
    if (bevel != m_bevelOuter)
    {
        m_bevelOuter = bevel;
        Repaint();
    }
}

void TGIFViewer::SetBevelWidth(int width)
{
    if (width != m_bevelWidth)
    {
        m_bevelWidth = width;
        Repaint();
    }
}

// Not a plain query: it overwrites m_stretch with the outcome and may raise onStretchChanged, also
// in the middle of a paint.
GifRect TGIFViewer::ComputeDestRect()
{
    const TFastBitmap* shown = ShownScreen();
    DestRectParams params;
    params.pictureWidth = shown ? shown->Width() : 0;
    params.pictureHeight = shown ? shown->Height() : 0;
    params.clientWidth = ClientWidth();
    params.clientHeight = ClientHeight();
    params.autoStretchMode = m_autoStretchMode;
    params.stretch = m_stretch;
    params.center = m_center;
    params.border = border;
    params.borderWidth = borderWidth;
    params.bevelWidth = m_bevelWidth;
    // The qualifier is needed because the member function hides the free one of the same name.
    const DestRect result = viewer::ComputeDestRect(params);
    m_stretch = result.stretch;
    if (result.stretchDecided && onStretchChanged)
        onStretchChanged(*this, result.stretch);
    return result.rect;
}

framework::Size TGIFViewer::MeasureContent(int) const
{
    // The last 2 is the one-pixel gap a side that Paint also adds to its inset. With borderWidth 3
    // and m_bevelWidth 2 the extra is 2 * 5 + 2 = 12, so a 90 x 90 picture measures 102 x 102.
    const int extra = border ? 2 * (borderWidth + m_bevelWidth) + 2 : 0;
    return {m_pictureWidth + extra, m_pictureHeight + extra};
}

LRESULT TGIFViewer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PaintVisiblePart();
        return 0;
    }
    return Control::WindowProc(message, wParam, lParam);
}

void TGIFViewer::PaintVisiblePart()
{
    // The viewer makes the control as large as the picture inside its scroll box: the buffer covers
    // what is to be painted and can be seen (the paint DC's clip), not the whole window.
    framework::PaintDc paint(Handle());
    RECT box{};
    if (::GetClipBox(paint.Get(), &box) == NULLREGION || box.right <= box.left || box.bottom <= box.top)
        return;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (m_paintBuffer.Width() != width || m_paintBuffer.Height() != height)
        m_paintBuffer.SetSize(width, height);
    // The shifted origin lets Paint keep using client coordinates: with box.left at 200, client x
    // 200 lands on buffer x 0.
    HDC dc = m_paintBuffer.Dc();
    ::SelectClipRgn(dc, nullptr);
    ::SetViewportOrgEx(dc, -box.left, -box.top, nullptr);
    {
        // The block ends the canvas before the origin is put back and the buffer copied.
        framework::Canvas canvas(dc, Dpi());
        canvas.SetFont(GetFont());
        // DrawShown reads this clip back to limit how many pixels it converts.
        canvas.IntersectClip({box.left, box.top, box.right, box.bottom});
        Paint(canvas);
    }
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SelectClipRgn(dc, nullptr);
    ::BitBlt(paint.Get(), box.left, box.top, width, height, dc, 0, 0, SRCCOPY);
}

void TGIFViewer::DrawShown(framework::Canvas& canvas, const GifRect& dest)
{
    const TFastBitmap* shown = ShownScreen();
    if (!shown || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    // Only what the canvas lets through is converted, sampled from the frame at the shown scale.
    const framework::Rect part =
        Intersection(canvas.ClipRect(), Intersection({dest.left, dest.top, dest.right, dest.bottom}, ClientRect()));
    if (part.IsEmpty())
        return;
    if (m_pictureBuffer.Width() != part.Width() || m_pictureBuffer.Height() != part.Height())
        m_pictureBuffer.SetSize(part.Width(), part.Height());
    std::uint32_t* pixels = m_pictureBuffer.Pixels();
    if (!pixels)
        return;
    // The column mapping is the same for every row, so it is worked out once. If the picture
    // starts at 10 and the visible part at 30, x 0 samples destination pixel 20.
    std::vector<int> columns(static_cast<size_t>(part.Width()));
    for (int x = 0; x < part.Width(); ++x)
        columns[static_cast<size_t>(x)] = SourceIndex(part.left + x - dest.left, dest.Width(), shown->Width());
    ::GdiFlush();
    // GDI may hold back drawing calls, so the flush above comes before the bitmap's memory is
    // written directly.
    for (int y = 0; y < part.Height(); ++y)
    {
        const TColor32* row = shown->GetScanLine(SourceIndex(part.top + y - dest.top, dest.Height(), shown->Height()));
        std::uint32_t* to = pixels + static_cast<size_t>(y) * static_cast<size_t>(part.Width());
        for (int x = 0; x < part.Width(); ++x)
            to[x] = PremultipliedColor32(row[columns[static_cast<size_t>(x)]]);
    }
    canvas.Draw(part.left, part.top, m_pictureBuffer);
}

void TGIFViewer::Paint(framework::Canvas& canvas)
{
    // Set before any handler can run, so that Repaint ignores requests made during the paint.
    m_painting = true;
    const framework::Rect client = ClientRect();
    // A window of its own has no parent showing through: without a colour of its own the control
    // takes its parent's.
    const framework::Color color = EffectiveColor() != framework::kColorNone ? EffectiveColor()
                                   : Parent()                                ? Parent()->EffectiveColor()
                                                                             : framework::kColorBtnFace;
    canvas.FillRect(client, color);
    // Tested first, so that an empty control does not have its stretch decided from a picture of
    // size 0.
    if (ShownScreen())
        DrawShown(canvas, ComputeDestRect());
    if (border)
    {
        // m_bevelInner runs along the window's edge and m_bevelOuter lies further in, by
        // borderWidth + 1: a border of 3 puts it 4 pixels inside.
        framework::Rect rect = client;
        if (m_bevelInner != TBevelCut::bvNone)
            for (int i = 0; i < m_bevelWidth; ++i)
                canvas.DrawEdge({rect.left + i, rect.top + i, rect.right - i, rect.bottom - i},
                                m_bevelInner == TBevelCut::bvRaised, false);
        const int inset = borderWidth + 1;
        rect = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
        if (m_bevelOuter != TBevelCut::bvNone)
            for (int i = 0; i < m_bevelWidth; ++i)
                canvas.DrawEdge({rect.left + i, rect.top + i, rect.right - i, rect.bottom - i},
                                m_bevelOuter == TBevelCut::bvRaised, true);
        if (borderWidth > 0)
        {
            canvas.SetPen(borderColor, borderWidth);
            // The clear brush leaves the picture inside the outline untouched.
            canvas.SetBrushStyle(framework::BrushStyle::Clear);
            canvas.Rectangle(client);
        }
    }
    // Comes last, so the owner draws over picture and border.
    if (onPaint)
        onPaint(*this, canvas);
    m_painting = false;
}

} // namespace viewer
