// The animated GIF control: a file read by TGIFImageLoader, its frames composed and cached by
// GifAnimation, played on a timer and drawn scaled and centred as the properties say.
//
// A composed frame stays in the decoder's bands, and painting converts only the part of it that the
// window shows: a file that declares a screen of 16384 x 16384 costs the pixels it paints and the
// pixels on screen, not a gigabyte of bitmap.
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"
#include "viewer/gif/GifAnimation.h"
#include "viewer/gif/GifImageLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewer
{

enum class TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace,
};

class TGIFViewer : public framework::Control
{
public:
    TGIFViewer();
    ~TGIFViewer() override;

    // A missing file shows "The file %s  not found !" and changes nothing; a damaged one raises
    // rtl::Exception.
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(rtl::TStream& stream);
    void Start();
    void Pause();
    void Stop();
    void DisplayNextFrame();
    void DisplayPreviousFrame();
    int GetFrameCount() const noexcept { return m_animation.GetFrameCount(); }
    int CurrentFrame() const noexcept { return m_animation.CurrentFrame(); }
    bool Playing() const noexcept { return m_animation.Playing(); }
    bool Paused() const noexcept { return m_animation.Paused(); }
    unsigned TimerInterval() const noexcept { return m_timer.Interval(); }
    const TGIFImageLoader& Loader() const noexcept { return m_loader; }
    const GifAnimation& Animation() const noexcept { return m_animation; }
    // The composed frame shown (straight alpha), or null.
    const TFastBitmap* ShownScreen() const;
    // The whole frame shown as a bitmap, premultiplied, made now at the screen's size (empty when
    // nothing is shown): for copying and exporting, never for painting.
    framework::Bitmap ShownFrameBitmap() const;
    GifRect ComputeDestRect();

    const std::string& FileName() const noexcept { return m_fileName; }
    void SetFileName(const std::string& fileName);
    bool Transparent() const noexcept { return m_animation.transparent; }
    void SetTransparent(bool transparent);
    bool Center() const noexcept { return m_center; }
    void SetCenter(bool center);
    bool Stretch() const noexcept { return m_stretch; }
    void SetStretch(bool stretch);
    TGIFAutoStretchMode AutoStretchMode() const noexcept { return m_autoStretchMode; }
    void SetAutoStretchMode(TGIFAutoStretchMode mode);
    TBevelCut BevelInner() const noexcept { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const noexcept { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const noexcept { return m_bevelWidth; }
    void SetBevelWidth(int width);
    bool Cache() const noexcept { return m_animation.cache; }
    void SetCache(bool cache) { m_animation.cache = cache; }
    bool DisplayInvalidFrames() const noexcept { return m_animation.displayInvalidFrames; }
    void SetDisplayInvalidFrames(bool display) { m_animation.displayInvalidFrames = display; }
    bool AutoRemoveInvalidFrame() const noexcept { return m_animation.autoRemoveInvalidFrame; }
    void SetAutoRemoveInvalidFrame(bool remove) { m_animation.autoRemoveInvalidFrame = remove; }

    // Plain fields.
    bool border = false;
    framework::Color borderColor = 0; // black
    int borderWidth = 1;
    framework::Color bevelColor = 0;
    bool autoPlay = false;

    std::function<void(TGIFViewer&)> onStart;
    std::function<void(TGIFViewer&)> onStop;
    std::function<void(TGIFViewer&)> onPause;
    std::function<void(TGIFViewer&)> onFrameChange;
    TGIFLoadErrorEvent onLoadError;
    std::function<void(TGIFViewer&, bool isStretched)> onStretchChanged;

    framework::Size MeasureContent(int widthLimit) const override;

protected:
    void Paint(framework::Canvas& canvas) override;
    framework::Color DefaultColor() const override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintVisiblePart();
    void DrawShown(framework::Canvas& canvas, const GifRect& dest);
    void AfterLoad();
    void SyncTimer();
    void Repaint();

    TGIFImageLoader m_loader;
    GifAnimation m_animation;
    framework::Timer m_timer;
    std::string m_fileName;
    bool m_center = false;
    bool m_stretch = false;
    TGIFAutoStretchMode m_autoStretchMode = smManual;
    TBevelCut m_bevelInner = TBevelCut::bvNone;
    TBevelCut m_bevelOuter = TBevelCut::bvNone;
    int m_bevelWidth = 1;
    int m_pictureWidth = 90;
    int m_pictureHeight = 90;
    bool m_painting = false;
    bool m_loadPending = false;
    bool m_startPending = false; // Start() came while the load waited for the window
    bool m_hasPicture = false;
    // Sized to what one paint draws, never to the whole window or picture.
    framework::Bitmap m_paintBuffer;
    framework::Bitmap m_pictureBuffer;
};

// The control as the viewer's image panel places it.
class TGIFView : public TGIFViewer
{
};

} // namespace viewer
