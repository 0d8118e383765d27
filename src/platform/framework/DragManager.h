// Dragging inside the program: the drag object that travels with the mouse, and the drag manager
// that arms a press, captures the mouse, shows the drag image, finds and asks the targets, and drops.
// Drags to and from other programs (OLE) build on the hooks at the end: the point test, ending a
// drag without a drop, and the event raised when the cursor leaves the program's windows.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"
#include "platform/framework/DragLogic.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace framework
{

class DragObject
{
public:
    explicit DragObject(Control& source) noexcept
        : m_source(&source)
    {
    }
    DragObject(const DragObject&) = delete;
    DragObject& operator=(const DragObject&) = delete;
    virtual ~DragObject() = default;

    // Null once the source control went away during the drag.
    Control* Source() const noexcept { return m_source; }
    // The image under the cursor: a 32-bit bitmap with premultiplied alpha; `hotSpot` is where the
    // cursor sits in it. Set it before the drag starts moving (in onStartDrag, say).
    void SetDragImage(Bitmap image, Point hotSpot)
    {
        m_image = std::move(image);
        m_hotSpot = hotSpot;
    }
    const Bitmap& DragImage() const noexcept { return m_image; }
    Point DragImageHotSpot() const noexcept { return m_hotSpot; }
    // Screen points: where the drag started and where the cursor was last.
    Point StartPoint() const noexcept { return m_start; }
    Point Position() const noexcept { return m_position; }
    // The keys held at the last move (Shift bits).
    unsigned Shift() const noexcept { return m_shift; }
    // The target under the cursor and whether it accepts.
    Control* Target() const noexcept { return m_target; }
    bool Accepted() const noexcept { return m_accepted; }
    bool Dropped() const noexcept { return m_dropped; }

private:
    friend class DragManager;
    Control* m_source;
    Bitmap m_image;
    Point m_hotSpot;
    Point m_start;
    Point m_position;
    unsigned m_shift = 0;
    Control* m_target = nullptr;
    bool m_accepted = false;
    bool m_dropped = false;
};

// How it works: BeginDrag subclasses the source's window and captures the mouse. Until the mouse
// passes the threshold the drag is only armed; a release disarms it. Once started, every mouse move
// (the source still sees it) finds the target under the cursor, tells old and new targets, sets the
// cursor (the source's drag cursor where accepted, else kCursorNo) and moves the image. A release
// drops on an accepting target, Escape or a lost capture cancels; the source hears onEndDrag either way.
class DragManager
{
public:
    static DragManager& Instance();

    int Threshold() const noexcept { return m_threshold; }
    void SetThreshold(int pixels) noexcept { m_threshold = pixels; }
    // Armed or started.
    bool IsActive() const noexcept { return m_source != nullptr; }
    bool IsDragging() const noexcept { return m_object != nullptr; }
    DragObject* CurrentDrag() const noexcept { return m_object.get(); }
    Control* DragSource() const noexcept { return m_source; }

    // Starts (or arms) a drag of `source` at the cursor; does nothing while another drag runs or when
    // the source has no window (a graphic source has its parent's).
    void BeginDrag(Control& source, DragStart start, int threshold = -1);
    void BeginDragAt(Control& source, DragStart start, Point screenStart, int threshold = -1);
    // Moves the drag to a screen point.
    void DragMove(Point screenPoint);
    // Asks the target at the cursor again (after the keys or the drag cursor changed).
    void MouseMoved();
    enum class DragEnd
    {
        Drop,
        Cancel,
    };
    // Drop: on the target when it accepts. Cancel: the target hears a leave and nothing is dropped.
    void EndDrag(DragEnd end);
    void CancelDrag() { EndDrag(DragEnd::Cancel); }

    // Our enabled control at a screen point that takes drags, or null.
    static Control* FindDragTarget(Point screenPoint);
    // Whether a window of this process is at the point (what decides to hand a drag over to OLE).
    static bool IsProgramWindowAt(Point screenPoint);
    // Raised once each time the cursor of a started drag leaves the windows of this program.
    std::function<void(DragObject&, Point screenPoint)> onLeaveProgram;
    // The window that shows the drag image; null without one.
    HWND DragImageWindow() const noexcept { return m_imageWindow; }

    // Called by the message loop (keys) and by a control that goes.
    bool PreTranslateMessage(const MSG& message);
    void ControlDestroyed(Control* control) noexcept;

private:
    DragManager() = default;
    static LRESULT CALLBACK SourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data) noexcept;
    void Start(Point screenPoint);
    void ShowImage();
    void Finish() noexcept;

    int m_threshold = kDefaultDragThreshold;
    Control* m_source = nullptr;
    HWND m_sourceWindow = nullptr;
    DragDetector m_detector;
    std::unique_ptr<DragObject> m_object;
    bool m_overProgram = true;
    bool m_ending = false;
    HWND m_imageWindow = nullptr;
};

} // namespace framework
