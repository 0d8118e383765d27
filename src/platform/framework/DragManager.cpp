#include "platform/framework/DragManager.h"

#include "platform/framework/Application.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <exception>

namespace framework
{
namespace
{

constexpr UINT_PTR kDragSubclassId = 0x52564447; // "RVDG"
constexpr wchar_t kImageClass[] = L"RavlenDragImage";
constexpr BYTE kImageOpacity = 192;

LRESULT CALLBACK ImageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Never the window under the cursor: the target is what lies below the image.
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

Point ScreenPointOf(HWND window, LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(window, &point);
    return {point.x, point.y};
}

Point CursorPosition()
{
    POINT point{};
    ::GetCursorPos(&point);
    return {point.x, point.y};
}

} // namespace

DragManager& DragManager::Instance()
{
    static DragManager instance;
    return instance;
}

void DragManager::BeginDrag(Control& source, DragStart start, int threshold)
{
    BeginDragAt(source, start, CursorPosition(), threshold);
}

void DragManager::BeginDragAt(Control& source, DragStart start, Point screenStart, int threshold)
{
    // A graphic source's parent holds the mouse for it.
    const HWND window = source.HostWindow();
    if (m_source || m_object || !window)
        return;
    m_source = &source;
    m_sourceWindow = window;
    m_overProgram = true;
    m_detector.Arm(screenStart, threshold < 0 ? m_threshold : threshold);
    ::SetWindowSubclass(m_sourceWindow, SourceProc, kDragSubclassId, 0);
    if (::GetCapture() != m_sourceWindow)
        ::SetCapture(m_sourceWindow);
    if (start == DragStart::Immediate)
    {
        m_detector.Disarm();
        Start(screenStart);
    }
}

void DragManager::Start(Point screenPoint)
{
    std::unique_ptr<DragObject> object;
    try
    {
        object = m_source->DoStartDrag();
    }
    catch (...)
    {
        Finish();
        throw;
    }
    if (!m_source) // the handler freed the source
        return;
    if (!object)
        object = std::make_unique<DragObject>(*m_source);
    object->m_start = m_detector.Start();
    object->m_position = screenPoint;
    m_object = std::move(object);
    // A press that became a drag is no click of the source.
    m_source->m_leftDown = false;
    ShowImage();
    DragMove(screenPoint);
}

void DragManager::ShowImage()
{
    const Bitmap& image = m_object->DragImage();
    if (image.IsEmpty())
        return;
    static const bool registered = []
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = ImageWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kImageClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return;
    m_imageWindow = ::CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kImageClass, L"",
        WS_POPUP, 0, 0, image.Width(), image.Height(), nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!m_imageWindow)
        return;
    const Point at = DragImagePosition(m_object->Position(), m_object->DragImageHotSpot());
    POINT position{at.x, at.y};
    SIZE size{image.Width(), image.Height()};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, kImageOpacity, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_imageWindow, nullptr, &position, &size, image.Dc(), &origin, 0, &blend, ULW_ALPHA);
    ::ShowWindow(m_imageWindow, SW_SHOWNOACTIVATE);
}

Control* DragManager::FindDragTarget(Point screenPoint)
{
    HWND window = ::WindowFromPoint(POINT{screenPoint.x, screenPoint.y});
    if (!window)
        return nullptr;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId())
        return nullptr;
    Control* found = Control::FindControl(window);
    if (found && Control::FromHandle(window) == found)
        if (Control* graphic = found->GraphicChildAt(found->ScreenToClient(screenPoint), true))
            found = graphic;
    return FindDragTargetInChain(
        found, [](Control* control) { return control->Parent(); },
        [](Control* control) { return control->IsEnabled() && control->IsVisible() && control->TakesDrags(); });
}

bool DragManager::IsProgramWindowAt(Point screenPoint)
{
    HWND window = ::WindowFromPoint(POINT{screenPoint.x, screenPoint.y});
    DWORD process = 0;
    if (window)
        ::GetWindowThreadProcessId(window, &process);
    return window && process == ::GetCurrentProcessId();
}

void DragManager::DragMove(Point screenPoint)
{
    if (!m_object || m_ending)
        return;
    DragObject& object = *m_object;
    object.m_position = screenPoint;
    object.m_shift = KeyboardShift();
    if (m_imageWindow)
    {
        const Point at = DragImagePosition(screenPoint, object.DragImageHotSpot());
        ::SetWindowPos(m_imageWindow, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }

    const bool overProgram = IsProgramWindowAt(screenPoint);
    const bool left = m_overProgram && !overProgram;
    m_overProgram = overProgram;

    Control* target = FindDragTarget(screenPoint);
    const DragTargetChange change = ChangeOfDragTarget(object.m_target, target);
    if (change.leaveOld)
    {
        Control* old = object.m_target;
        object.m_target = nullptr;
        object.m_accepted = false;
        bool ignored = false;
        old->DragOver(object, old->ScreenToClient(screenPoint), DragState::Leave, ignored);
    }
    // A handler may have ended the drag.
    if (!m_object)
        return;
    if (change.enterNew || change.moveSame)
    {
        object.m_target = target;
        bool accept = false;
        target->DragOver(object, target->ScreenToClient(screenPoint),
                         change.enterNew ? DragState::Enter : DragState::Move, accept);
        if (!m_object)
            return;
        object.m_accepted = accept && object.m_target == target;
    }
    const int cursor = object.m_accepted && m_source ? m_source->DragCursor() : kCursorNo;
    ::SetCursor(Screen::Instance().CursorHandle(cursor));
    if (left && onLeaveProgram)
        onLeaveProgram(object, screenPoint);
}

void DragManager::MouseMoved()
{
    if (m_object)
        DragMove(CursorPosition());
}

void DragManager::EndDrag(DragEnd end)
{
    if (!m_source || m_ending)
        return;
    Control* source = m_source;
    Finish();
    if (!m_object)
        return; // only armed: no drag happened
    // The object stays ours while the handlers run, so a control freed by them is forgotten in it.
    m_ending = true;
    struct Reset
    {
        DragManager& self;
        ~Reset()
        {
            self.m_object.reset();
            self.m_ending = false;
        }
    } reset{*this};
    DragObject& object = *m_object;
    const Point point = object.m_position;
    if (Control* target = object.m_target; target && end == DragEnd::Drop && object.m_accepted)
    {
        object.m_dropped = true;
        target->DragDrop(object, target->ScreenToClient(point));
    }
    else if (target)
    {
        object.m_target = nullptr;
        bool ignored = false;
        target->DragOver(object, target->ScreenToClient(point), DragState::Leave, ignored);
    }
    Control* target = object.m_dropped ? object.m_target : nullptr;
    if (object.m_source == source)
        source->DoEndDrag(target, target ? target->ScreenToClient(point) : source->ScreenToClient(point));
}

void DragManager::Finish() noexcept
{
    HWND window = m_sourceWindow;
    m_source = nullptr;
    m_sourceWindow = nullptr;
    m_detector.Disarm();
    if (m_imageWindow)
    {
        ::DestroyWindow(m_imageWindow);
        m_imageWindow = nullptr;
    }
    if (window)
    {
        ::RemoveWindowSubclass(window, SourceProc, kDragSubclassId);
        if (::GetCapture() == window)
            ::ReleaseCapture();
    }
}

LRESULT CALLBACK DragManager::SourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR) noexcept
{
    DragManager& self = Instance();
    try
    {
        switch (message)
        {
        case WM_MOUSEMOVE:
        {
            const Point point = ScreenPointOf(window, lParam);
            if (self.m_detector.Move(point))
                self.Start(point);
            else
                self.DragMove(point);
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            self.DragMove(ScreenPointOf(window, lParam));
            self.EndDrag(DragEnd::Drop);
            break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window)
                self.EndDrag(DragEnd::Cancel);
            break;
        case WM_CANCELMODE:
            self.EndDrag(DragEnd::Cancel);
            break;
        case WM_NCDESTROY:
            // The control is going: nobody is told.
            if (!self.m_ending)
                self.m_object.reset();
            self.Finish();
            break;
        default:
            break;
        }
    }
    catch (...)
    {
        Application::Instance().HandleException(std::current_exception());
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

bool DragManager::PreTranslateMessage(const MSG& message)
{
    if (!m_source)
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
    {
        const bool dragging = IsDragging();
        EndDrag(DragEnd::Cancel);
        return dragging;
    }
    const bool keyChange = message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                           message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP;
    if (keyChange && (message.wParam == VK_SHIFT || message.wParam == VK_CONTROL || message.wParam == VK_MENU))
        MouseMoved();
    return false;
}

void DragManager::ControlDestroyed(Control* control) noexcept
{
    if (m_object && m_object->m_target == control)
    {
        m_object->m_target = nullptr;
        m_object->m_accepted = false;
    }
    if (m_object && m_object->m_source == control)
        m_object->m_source = nullptr;
    if (control == m_source)
    {
        // Its window is gone and so is the subclass; nobody is told.
        if (!m_ending)
            m_object.reset();
        m_sourceWindow = nullptr;
        Finish();
    }
}

// The control's side of dragging.

void Control::BeginDrag(DragStart start, int threshold)
{
    DragManager::Instance().BeginDrag(*this, start, threshold);
}

bool Control::Dragging() const
{
    return DragManager::Instance().DragSource() == this && DragManager::Instance().IsDragging();
}

bool Control::TakesDrags() const
{
    return static_cast<bool>(onDragOver) || static_cast<bool>(onDragDrop);
}

std::unique_ptr<DragObject> Control::DoStartDrag()
{
    std::unique_ptr<DragObject> object;
    if (onStartDrag)
        onStartDrag(*this, object);
    return object;
}

void Control::DragOver(DragObject& source, Point point, DragState state, bool& accept)
{
    accept = static_cast<bool>(onDragOver);
    if (onDragOver)
        onDragOver(*this, source, point, state, accept);
}

void Control::DragDrop(DragObject& source, Point point)
{
    if (onDragDrop)
        onDragDrop(*this, source, point);
}

void Control::DoEndDrag(Control* target, Point point)
{
    if (onEndDrag)
        onEndDrag(*this, target, point);
}

} // namespace framework
