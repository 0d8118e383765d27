// The window base of every control: a LayoutItem with a window. It binds itself to its window (at
// WM_NCCREATE for our own classes, by subclassing for the system's), dispatches the messages once to
// typed handlers, reflects the notifications a parent receives back to the child they are about,
// and paints our own classes through a back buffer. A graphic control (a label, a speed button) has
// no window: the windowed parent paints it and hands it the mouse messages over its rectangle.
#pragma once

#include "platform/framework/Actions.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Component.h"
#include "platform/framework/Layout.h"
#include "platform/framework/Text.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework
{

class Form;
class PopupMenu;
class Action;
class DragObject;

// Dragging inside the program (DragManager.h): whether a drag starts at once or once the mouse moved
// past the threshold, and what a target is told as the cursor comes, moves over it and goes.
enum class DragStart
{
    Immediate,
    AfterThreshold,
};
enum class DragState
{
    Enter,
    Move,
    Leave,
};

enum class MouseButton
{
    Left,
    Right,
    Middle,
    X1,
    X2,
};

struct MouseEvent
{
    MouseButton button = MouseButton::Left;
    unsigned shift = ShiftNone;
    Point point;        // client coordinates
    int clickCount = 1; // 2 for a double, up to 4 for a quadruple click
};

// Cursors by number; custom ones are registered with the screen from kCursorCustom on.
enum CursorId : int
{
    kCursorDefault = 0,
    kCursorArrow,
    kCursorIBeam,
    kCursorWait,
    kCursorCross,
    kCursorSizeWE,
    kCursorSizeNS,
    kCursorSizeAll,
    kCursorHSplit,
    kCursorVSplit,
    kCursorHand,
    kCursorNo,
    kCursorAppStarting,
    kCursorDrag,
    kCursorCustom = 1000,
};

// A graphic control has no window whose text another process could read. A tool outside the process
// (a test driving the program) sends a windowed parent WM_COPYDATA with this tag and a UTF-16 text;
// the answer is the rectangle of the first shown graphic child whose text holds it, in the parent's
// client coordinates, packed by PackGraphicChildRect, or 0 when none does.
constexpr ULONG_PTR kGraphicChildQuery = 0x52564743;
constexpr LRESULT PackGraphicChildRect(int left, int top, int width, int height) noexcept
{
    return static_cast<LRESULT>(static_cast<std::uint64_t>(static_cast<std::uint16_t>(left)) |
                                static_cast<std::uint64_t>(static_cast<std::uint16_t>(top)) << 16 |
                                static_cast<std::uint64_t>(static_cast<std::uint16_t>(width)) << 32 |
                                static_cast<std::uint64_t>(static_cast<std::uint16_t>(height)) << 48);
}

// The shift state of a mouse message's key flags, Alt read from the keyboard.
unsigned MouseShift(WPARAM keyFlags);

class Control
    : public Component
    , public LayoutItem
    , public ActionClient
{
public:
    Control();
    ~Control() override;

    // Our control of exactly this window, or null.
    static Control* FromHandle(HWND window) noexcept;
    // Our control of this window or of its nearest ancestor (the edit inside a combo box).
    static Control* FindControl(HWND window) noexcept;

    // The window. In a form that makes windows only for its shown controls, a hidden control gets none
    // with its parent's (its state waits in the control) but when it is first shown or its window is
    // first asked for here. A graphic control drawn by its parent has none: null.
    HWND Handle() const;
    bool HandleAllocated() const noexcept { return m_handle != nullptr; }
    // Makes the window (and those of the children) when the parent has one, or for a top level.
    HWND HandleNeeded();
    // Drawn by its windowed parent, with no window of its own: a control of a graphic class placed on
    // a parent of our own classes (on a system control it gets a window after all).
    bool DrawnByParent() const noexcept { return m_drawnByParent; }
    // The top-level window the control shows in (the owner for its menus and dialogs), or null.
    HWND TopLevelWindow() const;
    // The graphic child drawn at `point` of the client area, the topmost one; disabled ones too when asked.
    Control* GraphicChildAt(Point point, bool includeDisabled = false) const;
    // A control that needs no window (speed buttons, paint boxes, splitters by their class; a label
    // whose text nothing outside reads) is drawn by its parent and takes the mouse through it. It holds
    // no children. Set on a control that has its window already, the window goes (or comes).
    bool IsGraphic() const noexcept { return m_graphic; }
    void SetGraphic(bool graphic);

    Control* Parent() const noexcept { return m_parent; }
    void SetParent(Control* parent);
    std::vector<Control*> Controls() const;
    // Creates a control owned by this one and placed in it.
    template <class T, class... Args> T& Add(Args&&... args)
    {
        T& control = Make<T>(std::forward<Args>(args)...);
        control.SetParent(this);
        return control;
    }
    Form* ParentForm() const noexcept;

    virtual std::string Text() const { return m_text; }
    virtual void SetText(std::string text);
    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

    Rect BoundsRect() const noexcept { return GetBounds(); }
    int Left() const noexcept { return GetBounds().left; }
    int Top() const noexcept { return GetBounds().top; }
    int Width() const noexcept { return GetBounds().Width(); }
    int Height() const noexcept { return GetBounds().Height(); }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // The client area in the control's own coordinates.
    Rect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientSize(int width, int height);
    Point ClientToScreen(Point point) const;
    Point ScreenToClient(Point point) const;

    bool Visible() const noexcept { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and all its parents.
    bool IsVisible() const noexcept;
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const noexcept;

    Color GetColor() const noexcept { return m_color; }
    void SetColor(Color color);
    // The colour the background is painted with: the own one, else the class's default.
    Color EffectiveColor() const;
    const Font& GetFont() const;
    void SetFont(const Font& font);
    bool ParentFont() const noexcept { return m_parentFont; }
    void SetParentFont(bool parentFont);
    int GetCursor() const noexcept { return m_cursor; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    const std::string& Hint() const noexcept { return m_hint; }
    void SetHint(std::string hint) { m_hint = std::move(hint); }
    bool ShowHint() const noexcept { return m_showHint; }
    void SetShowHint(bool showHint) { m_showHint = showHint; }
    PopupMenu* GetPopupMenu() const noexcept { return m_popupMenu; }
    void SetPopupMenu(PopupMenu* menu) { m_popupMenu = menu; }
    Action* GetAction() const noexcept { return m_action; }
    virtual void SetAction(Action* action);

    virtual bool CanFocus() const;
    void SetFocus();
    bool Focused() const;
    bool TabStop() const noexcept { return m_tabStop; }
    void SetTabStop(bool tabStop);
    int TabOrder() const;
    void SetTabOrder(int order);

    // The pixel density the control's layout values are in (that of its form's monitor).
    int Dpi() const;
    int Scale96(int value) const { return ScaleByDpi(value, Dpi(), 96); }

    void Invalidate();
    void Update();
    void Repaint();
    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Lays out the tree this control belongs to now, instead of at the next idle moment.
    void Realign();
    void BringToFront();
    void SendToBack();
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);
    // Whether a drag from `start` to `now` has gone past the system's threshold.
    static bool IsDragStart(Point start, Point now);

    // Events.
    std::function<void(Control&)> onClick;
    std::function<void(Control&)> onDblClick;
    std::function<void(Control&)> onTripleClick;
    std::function<void(Control&)> onQuadClick;
    std::function<void(Control&)> onEnter;
    std::function<void(Control&)> onExit;
    std::function<void(Control&)> onResize;
    std::function<void(Control&)> onMouseEnter;
    std::function<void(Control&)> onMouseLeave;
    std::function<void(Control&, const MouseEvent&)> onMouseDown;
    std::function<void(Control&, const MouseEvent&)> onMouseUp;
    std::function<void(Control&, unsigned shift, Point point)> onMouseMove;
    // Wheels: `delta` in the system's units (120 a notch; high-resolution wheels send less). Return
    // true when handled; otherwise the parent gets the wheel.
    std::function<bool(Control&, unsigned shift, int delta, Point point)> onMouseWheel;
    std::function<bool(Control&, unsigned shift, int delta, Point point)> onMouseWheelHorz;
    // Keys: set `key` to 0 to take it.
    std::function<void(Control&, std::uint16_t& key, unsigned shift)> onKeyDown;
    std::function<void(Control&, std::uint16_t& key, unsigned shift)> onKeyUp;
    // Characters as UTF-8; clear the text to take it, change it to type another.
    std::function<void(Control&, std::string& character)> onKeyPress;
    std::function<void(Control&, Canvas&)> onPaint;
    std::function<void(Control&, Point point, bool& handled)> onContextPopup;
    // Dragging inside the program (DragManager.h). Points are in the control's client coordinates.
    // A source starts with BeginDrag (threshold -1: the drag manager's); onStartDrag may supply the
    // drag object. A target accepts in onDragOver and receives onDragDrop; the source hears onEndDrag
    // with the target, or null when the drag was cancelled or nothing took the drop.
    void BeginDrag(DragStart start, int threshold = -1);
    bool Dragging() const;
    int DragCursor() const noexcept { return m_dragCursor; }
    void SetDragCursor(int cursor) { m_dragCursor = cursor; }
    std::function<void(Control&, std::unique_ptr<DragObject>& object)> onStartDrag;
    std::function<void(Control&, DragObject& source, Point point, DragState state, bool& accept)> onDragOver;
    std::function<void(Control&, DragObject& source, Point point)> onDragDrop;
    std::function<void(Control&, Control* target, Point point)> onEndDrag;
    // The drag handling of a class; the defaults raise the events above (a control with onDragOver
    // takes drags and accepts unless the handler says otherwise).
    virtual bool TakesDrags() const;
    virtual std::unique_ptr<DragObject> DoStartDrag();
    virtual void DragOver(DragObject& source, Point point, DragState state, bool& accept);
    virtual void DragDrop(DragObject& source, Point point);
    virtual void DoEndDrag(Control* target, Point point);

    // A replaceable window procedure: answers the messages it returns a value for, before the control.
    std::function<std::optional<LRESULT>(Control&, UINT, WPARAM, LPARAM)> windowProc;

    // Key routing, called by the application's message loop; each returns whether it took the key.
    bool DoKeyDown(std::uint16_t& key, unsigned shift);
    bool DoKeyUp(std::uint16_t& key, unsigned shift);
    bool DoKeyPress(std::string& character);
    virtual void Click();
    // Whether the control handles this key itself (arrows in an edit, Enter in a memo), so that the
    // dialog keys (Tab, Enter, Escape, arrows between buttons) leave it alone.
    virtual bool WantsKey(std::uint16_t key, unsigned shift) const;
    // Whether the accelerator of the caption (Alt+letter) belongs to this control, and the answer to
    // it; DoMnemonic returns whether it took it.
    virtual bool AcceptsMnemonic() const { return false; }
    // The buttons that Enter and Escape press in a form.
    virtual bool IsDefaultButton() const { return false; }
    virtual bool IsCancelButton() const { return false; }
    // A push button, check box or radio button: arrows move between them; Enter presses only a push button.
    virtual bool IsButtonControl() const { return false; }
    virtual bool DoMnemonic();

    Size MeasureContent(int widthLimit) const override;
    void ActionChanged(Action& action) override;
    void ActionDestroyed(Action& action) override;
    // Moves the windows of this subtree to their laid-out bounds.
    virtual void ApplyLayout();

protected:
    struct CreateParams
    {
        std::wstring className;
        DWORD style = 0;
        DWORD exStyle = 0;
        HWND parent = nullptr;
        bool ownClass = true; // a class of ours, bound at WM_NCCREATE; otherwise subclassed
    };
    virtual void FillCreateParams(CreateParams& params);
    virtual void CreateHandle();
    void DestroyHandle();
    // Where the window is created: the bounds, or for a form its frame around the client bounds.
    virtual Rect CreationBounds() const { return GetBounds(); }
    // The window height for a laid-out height (a combo box's includes its drop-down list).
    virtual int WindowHeightFor(int height) const { return height; }
    // How far the children's windows are shifted from their laid-out bounds (a scrolled box).
    virtual Point ChildOffset() const { return {}; }
    virtual void ParentChanged() {}
    // The window exists: put into it the state kept in the object (items, selection, font).
    virtual void HandleCreated() {}
    // The window is about to go: keep what lives only in it.
    virtual void HandleDestroying() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Notifications reflected from the parent.
    virtual bool OnCommand(WORD code);
    virtual bool OnNotify(NMHDR& header, LRESULT& result);
    virtual HBRUSH OnControlColor(HDC dc);
    virtual bool OnDrawItem(DRAWITEMSTRUCT& item);
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT& item);
    virtual void OnScroll(UINT message, WORD code, int position);

    virtual void Paint(Canvas& canvas);
    virtual void OnSize();
    virtual bool OnKeyDown(std::uint16_t& key, unsigned shift);
    virtual bool OnKeyPress(std::string& character);
    virtual void OnMouseDown(const MouseEvent& event);
    virtual void OnMouseMove(unsigned shift, Point point);
    virtual void OnMouseUp(const MouseEvent& event);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void TextChanged();
    virtual void FontChanged();
    // The own colour changed (a control that paints through another kit passes it on).
    virtual void ColorChanged() {}
    virtual void EnabledChanged();
    virtual void OnEnter();
    virtual void OnExit();
    virtual Color DefaultColor() const { return kColorBtnFace; }
    // Our own classes get mouse clicks as Click; system buttons report them themselves.
    virtual bool ClicksFromMouse() const { return m_ownClass; }
    // Painted completely by Paint, through the back buffer.
    bool IsOwnClass() const noexcept { return m_ownClass; }

    Size MeasureText(std::string_view text, unsigned format, int width = 0) const;
    void LayoutChanged() override;
    // Subclasses a window inside this control (the edit of a combo box) so that focus and keys
    // arriving there count for this control.
    void AttachInnerWindow(HWND window);
    HBRUSH BackgroundBrush();
    void ApplyFont();

    friend class Form;
    friend class Application;
    friend class DragManager;

private:
    static void RegisterOwnClass(const std::wstring& name, bool topLevel);
    static LRESULT CALLBACK OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data) noexcept;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateChildHandles();
    void PaintBuffered();
    void HandleMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    void ParentFontChanged();
    void NotifyFocus();

    // Graphic children (DrawnByParent), held by the windowed parent in painting order, bottom first.
    HWND HostWindow() const noexcept;
    void AttachToParentAsGraphic();
    void DetachFromParentAsGraphic();
    void InvalidateInParent(const Rect& rect) const;
    void PaintGraphicChildren(HDC dc, const RECT& dirty);
    // The mouse messages over a graphic child, or to the one holding the mouse; whether one took it.
    bool RouteMouseToGraphicChild(UINT message, WPARAM wParam, LPARAM lParam);
    void SetHoveredGraphicChild(Control* child);
    bool GraphicContextPopup(Point screenPoint);

    // Whether a hidden control's window waits until it is shown (its form asks for that).
    bool WindowWaitsUntilShown() const noexcept;
    // Whether the window waits for its form's first show (Form::SetChildWindowsWaitForShow).
    bool WindowWaitsForForm() const noexcept;
    // A hidden control's window, made when it is shown or asked for, in its tab-order place.
    void CreateDeferredHandle();
    HWND m_handle = nullptr;
    bool m_creatingHandle = false;
    bool m_graphic = false;
    bool m_drawnByParent = false;
    bool m_inDestructor = false;
    std::vector<Control*> m_graphicChildren;
    // The graphic child a held button (or its capture) gives the mouse to, and the one under the cursor.
    Control* m_mouseChild = nullptr;
    Control* m_hoveredChild = nullptr;
    Control* m_parent = nullptr;
    std::string m_text;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_ownClass = true;
    bool m_destroying = false;
    bool m_mouseInside = false;
    bool m_leftDown = false;
    bool m_tabStop = false;
    bool m_parentFont = true;
    bool m_showHint = true;
    Color m_color = kColorDefault;
    Font m_font;
    int m_cursor = kCursorDefault;
    int m_dragCursor = kCursorDrag;
    std::string m_hint;
    PopupMenu* m_popupMenu = nullptr;
    Action* m_action = nullptr;
    Rect m_appliedBounds;
    // The font the window was given: it lives as long as the window may draw with it.
    std::shared_ptr<std::remove_pointer_t<HFONT>> m_appliedFont;
    Bitmap m_backBuffer;
    UniqueBrush m_backgroundBrush;
    COLORREF m_backgroundBrushColor = 0;
};

// Extracts the modifier bits of the keyboard now.
unsigned KeyboardShift();

} // namespace framework
