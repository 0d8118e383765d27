/*
 * Ties each control to a window or, for graphic controls, to a rectangle that its parent paints
 * and routes the mouse to. Messages enter through OwnWindowProc (own classes) or SubclassProc
 * (system classes) and pass through Dispatch, the windowProc hook, WindowProc and DefaultProc.
 * Parents forward notifications to the child concerned, found through the window table. Creating a
 * window may wait until the control or its form is shown, or until Handle() asks for it. Layout
 * results reach the windows in ApplyLayout, which moves only what differs from m_appliedBounds.
 */
#include "platform/framework/Control.h"

#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Wide.h"
#include "platform/framework/Win32Error.h"

#include <windowsx.h>

#include <algorithm>
#include <unordered_map>

namespace framework
{

namespace
{

constexpr wchar_t kControlClass[] = L"RavlenControl";
// The id and SubclassProc together name the subclass, so removing it must pass the same pair as
// setting it.
constexpr UINT_PTR kSubclassId = 0x52564C;

// The control of each of our windows. Every message looks its control up, and so do the message loop
// and the focus code; a window property cost a round trip to the Wine server each time, thousands
// before the first paint. Windows are bound and cleared on the thread that owns them, and a window
// of one thread may be asked about from another (its parent's chain), hence the lock: uncontended,
// it costs next to nothing beside the message.
class TControlTable
{
public:
    void Bind(HWND window, Control* control)
    {
        ::AcquireSRWLockExclusive(&m_lock);
        // Inserting can throw. The lock has no guard object here, so it is released by hand before
        // the exception goes on; left held, it would block every later lookup.
        try
        {
            m_controls[window] = control;
        }
        catch (...)
        {
            ::ReleaseSRWLockExclusive(&m_lock);
            throw;
        }
        ::ReleaseSRWLockExclusive(&m_lock);
    }
    // Only while `window` is still `control`'s: the window may be bound anew already.
    void Unbind(HWND window, const Control* control) noexcept
    {
        ::AcquireSRWLockExclusive(&m_lock);
        if (const auto found = m_controls.find(window); found != m_controls.end() && found->second == control)
            m_controls.erase(found);
        ::ReleaseSRWLockExclusive(&m_lock);
    }
    Control* Find(HWND window) noexcept
    {
        ::AcquireSRWLockShared(&m_lock);
        const auto found = m_controls.find(window);
        Control* control = found != m_controls.end() ? found->second : nullptr;
        ::ReleaseSRWLockShared(&m_lock);
        return control;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, Control*> m_controls;
};

// Never destroyed: windows still get messages while the program's statics go.
TControlTable& ControlTable()
{
    static TControlTable* const s_table = new TControlTable;
    return *s_table;
}

// `window` right below `previous` (HWND_TOP: first) among its siblings. A child window is made below
// its siblings, so those made in order are in place already; asking is cheaper than a move, which
// under Wine is several round trips to the server and messages.
void PlaceAfter(HWND window, HWND previous)
{
    // GW_HWNDPREV gives null for the first sibling, which is the place HWND_TOP asks for, so one
    // comparison covers both cases.
    if (::GetWindow(window, GW_HWNDPREV) != (previous == HWND_TOP ? nullptr : previous))
        ::SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The latest button press, shared by all controls, so a press on another control or with another
// button starts a new count.
struct ClickState
{
    const Control* control = nullptr;
    MouseButton button = MouseButton::Left;
    DWORD time = 0;
    POINT point{};
    int count = 0;
};
ClickState g_lastClick;

int CountClick(const Control* control, MouseButton button, POINT screenPoint)
{
    const DWORD now = ::GetMessageTime();
    // The metrics are the full width and height of the double-click area around the earlier press,
    // so half of each is allowed to either side: a width of 4 permits 2 pixels left or right.
    const int dx = ::GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const int dy = ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The times are unsigned, so the difference stays right when the message clock wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    const bool again = g_lastClick.control == control && g_lastClick.button == button &&
                       now - g_lastClick.time <= ::GetDoubleClickTime() &&
                       std::abs(screenPoint.x - g_lastClick.point.x) <= dx &&
                       std::abs(screenPoint.y - g_lastClick.point.y) <= dy;
    // Each press is compared with the one just before it, not with the first of the series. Four
    // quick presses return 1, 2, 3 and 4; the stored count then becomes 0, so a fifth gives min(0
    // + 1, 4) = 1.
    g_lastClick = {control, button, now, screenPoint, again ? std::min(g_lastClick.count + 1, 4) : 1};
    // After a quadruple click the next one starts again.
    const int count = g_lastClick.count;
    if (count == 4)
        g_lastClick.count = 0;
    return count;
}

} // namespace

unsigned MouseShift(WPARAM wParam)
{
    unsigned shift = ShiftNone;
    if (wParam & MK_SHIFT)
        shift |= ShiftShift;
    if (wParam & MK_CONTROL)
        shift |= ShiftCtrl;
    if (wParam & MK_LBUTTON)
        shift |= ShiftLeft;
    if (wParam & MK_RBUTTON)
        shift |= ShiftRight;
    if (wParam & MK_MBUTTON)
        shift |= ShiftMiddle;
    // Mouse messages carry no flag for Alt, so it is read from the keyboard state, where a
    // negative value means the key is down.
    if (::GetKeyState(VK_MENU) < 0)
        shift |= ShiftAlt;
    return shift;
}

unsigned KeyboardShift()
{
    unsigned shift = ShiftNone;
    if (::GetKeyState(VK_SHIFT) < 0)
        shift |= ShiftShift;
    if (::GetKeyState(VK_CONTROL) < 0)
        shift |= ShiftCtrl;
    if (::GetKeyState(VK_MENU) < 0)
        shift |= ShiftAlt;
    if (::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0)
        shift |= ShiftMeta;
    return shift;
}

Control::Control() = default;

void Control::RegisterOwnClass(const std::wstring& name, bool topLevel)
{
    static std::vector<std::wstring> registered;
    if (std::find(registered.begin(), registered.end(), name) != registered.end())
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // The two redraw styles invalidate the whole window when its size changes. CS_DBLCLKS makes
    // the second press arrive as a DBLCLK message, which HandleMouseButton counts as one more
    // press.
    windowClass.style = CS_DBLCLKS | (topLevel ? 0 : CS_HREDRAW | CS_VREDRAW);
    windowClass.lpfnWndProc = OwnWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    if (topLevel)
    {
        windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
        windowClass.hIconSm = windowClass.hIcon;
    }
    windowClass.lpszClassName = name.c_str();
    // A name is remembered only when registration succeeded, so after a failure the next window of
    // that class tries again.
    if (::RegisterClassExW(&windowClass))
        registered.push_back(name);
}

Control::~Control()
{
    // InvalidateInParent looks at this flag in the parent, so graphic children that leave during
    // the destructor do not ask for repaints of a window about to go.
    m_inDestructor = true;
    DetachFromParentAsGraphic();
    DestroyComponents();
    if (m_action)
        m_action->DetachClient(this);
    // Children still listed outlive this control, so their pointers to it are cleared. Controls()
    // returns a copy, which lets SetLayoutParent change the real list during the loop.
    for (Control* child : Controls())
    {
        child->m_parent = nullptr;
        child->m_drawnByParent = false;
        child->SetLayoutParent(nullptr);
    }
    m_graphicChildren.clear();
    m_mouseChild = nullptr;
    m_hoveredChild = nullptr;
    if (m_handle)
    {
        // DestroyWindow still sends messages, but the derived parts of this object are already
        // gone. With the flag set, Dispatch passes everything straight to DefaultProc and calls no
        // hook or virtual handler.
        m_destroying = true;
        const HWND window = m_handle;
        ::DestroyWindow(window);
        // A window that did not go (another thread's) must not lead to this control any more.
        ControlTable().Unbind(window, this);
        m_handle = nullptr;
    }
    // m_parent has been kept until now because ParentForm climbs through it to find the form that
    // must forget this control.
    if (m_parent)
    {
        if (Form* form = ParentForm())
            form->ControlDestroyed(this);
    }
    Application::Instance().ControlDestroyed(this);
    DragManager::Instance().ControlDestroyed(this);
}

Control* Control::FromHandle(HWND window) noexcept
{
    return window ? ControlTable().Find(window) : nullptr;
}

// Climbs from a window without a control of its own, such as the edit inside a combo box, to the
// nearest one that has a control. For a popup window GetParent gives the owner, so the climb can
// go on past it.
Control* Control::FindControl(HWND window) noexcept
{
    for (; window; window = ::GetParent(window))
        if (Control* control = FromHandle(window))
            return control;
    return nullptr;
}

std::vector<Control*> Control::Controls() const
{
    // The result is a snapshot: callers may add, remove or reorder children while they loop over
    // it. The cast relies on each layout child being a Control.
    std::vector<Control*> controls;
    for (LayoutItem* child : LayoutChildren())
        controls.push_back(static_cast<Control*>(child));
    return controls;
}

Form* Control::ParentForm() const noexcept
{
    const Control* control = this;
    while (control->m_parent)
        control = control->m_parent;
    // Null when the topmost ancestor is no form. It is null as well once a form has reached the
    // Control destructor, because the object is no longer a Form for dynamic_cast. A form without
    // a parent finds itself.
    return dynamic_cast<Form*>(const_cast<Control*>(control));
}

void Control::SetParent(Control* parent)
{
    if (parent == m_parent)
        return;
    // A window lives only inside a parent's window.
    if (m_handle && (!parent || !parent->m_handle))
        DestroyHandle();
    // Must come before m_parent changes: it takes the control out of the old parent's graphic list
    // and has the place it leaves repainted.
    DetachFromParentAsGraphic();
    m_parent = parent;
    SetLayoutParent(parent);
    if (parent && parent->m_handle)
    {
        // An existing window moves over. Otherwise one is made now, unless the form holds back the
        // windows of hidden controls and this one is hidden, or holds back those of all its
        // children. A graphic control skips these tests, since attaching it to an own-class parent
        // makes no window.
        if (m_handle)
            ::SetParent(m_handle, parent->m_handle);
        else if (m_graphic || ((m_visible || !WindowWaitsUntilShown()) && !WindowWaitsForForm()))
            CreateHandle();
    }
    if (m_parentFont)
        ParentFontChanged();
    ParentChanged();
}

HWND Control::Handle() const
{
    // Asking for the handle makes a window that was put off. m_creatingHandle keeps a call made
    // during creation from starting a second window. A control drawn by its parent has none, so
    // the result is null.
    if (!m_handle && !m_creatingHandle && !m_drawnByParent && m_parent)
    {
        // Before its form's first show the parents may still wait too: asked for, they come first.
        if (!m_parent->m_handle && WindowWaitsForForm())
            m_parent->Handle();
        if (m_parent->m_handle)
            const_cast<Control*>(this)->CreateDeferredHandle();
    }
    return m_handle;
}

// The window in which this control's pixels lie and which holds the mouse for it: the parent's for
// a graphic control, otherwise its own, or null while there is none.
HWND Control::HostWindow() const noexcept
{
    if (m_drawnByParent && m_parent)
        return m_parent->m_handle;
    return m_handle;
}

HWND Control::TopLevelWindow() const
{
    // Starts at the nearest ancestor with a window, so graphic controls and those whose window
    // still waits get an answer too.
    const Control* control = this;
    while (control && !control->m_handle)
        control = control->m_parent;
    return control ? ::GetAncestor(control->m_handle, GA_ROOT) : nullptr;
}

bool Control::WindowWaitsUntilShown() const noexcept
{
    // Concerns hidden controls only; the callers combine it with m_visible.
    const Form* form = ParentForm();
    return form && form->WindowsForShownControlsOnly();
}

bool Control::WindowWaitsForForm() const noexcept
{
    const Form* form = ParentForm();
    // The form itself is left out, otherwise its own window would be waiting for its own first
    // show.
    return form && form != this && form->ChildWindowsWaitForShow();
}

void Control::CreateDeferredHandle()
{
    CreateHandle();
    // CreateHandle may have attached the control to its parent as a graphic one; then there is no
    // window to place.
    if (!m_handle)
        return;
    // Its place in the tab order: after the nearest earlier sibling that has a window.
    HWND previous = HWND_TOP;
    // With siblings A (has a window), B (still waiting) and then this one, B is passed over and
    // the new window goes right below A.
    for (Control* sibling : m_parent->Controls())
    {
        if (sibling == this)
            break;
        if (sibling->m_handle)
            previous = sibling->m_handle;
    }
    PlaceAfter(m_handle, previous);
}

// Unlike Handle(), this also makes the window of a control without a parent, and it ignores the
// reasons a form may have to wait.
HWND Control::HandleNeeded()
{
    if (!m_handle && !m_drawnByParent)
    {
        if (m_parent)
            m_parent->HandleNeeded();
        // Tested again because making the parent's window runs CreateChildHandles, which may have
        // made or attached this control already.
        if (!m_handle && !m_drawnByParent)
            CreateHandle();
    }
    return m_handle;
}

void Control::FillCreateParams(CreateParams& params)
{
    params.className = kControlClass;
    params.ownClass = true;
}

void Control::CreateHandle()
{
    // Only an own-class parent paints graphic children and routes the mouse to them, so under a
    // system control a graphic control gets a window like any other.
    if (m_graphic && m_parent && m_parent->m_handle && m_parent->m_ownClass && !m_handle)
    {
        AttachToParentAsGraphic();
        return;
    }
    m_creatingHandle = true;
    // Clears the flag on every way out, also when creation throws, so that a later Handle() can
    // try again.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_creatingHandle};
    CreateParams params;
    params.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (m_parent)
        params.style |= WS_CHILD;
    // A control without a parent starts without WS_VISIBLE, whatever m_visible says, unless
    // FillCreateParams adds it.
    if (m_visible && m_parent)
        params.style |= WS_VISIBLE;
    if (!m_enabled)
        params.style |= WS_DISABLED;
    if (m_tabStop)
        params.style |= WS_TABSTOP;
    params.parent = m_parent ? m_parent->m_handle : nullptr;
    FillCreateParams(params);
    // Set before the window exists, because messages arrive during CreateWindowExW, and WindowProc
    // and DefaultProc choose their path by this flag.
    m_ownClass = params.ownClass;
    const Rect bounds = CreationBounds();
    // What the window is created with counts as applied, so ApplyLayout leaves it alone until the
    // layout gives other bounds.
    m_appliedBounds = bounds;
    const std::wstring text = Widen(Text());
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Child windows get identifiers of their own: WM_MEASUREITEM names its control only by one.
    static UINT_PTR nextId = 100;
    HMENU menuOrId = nullptr;
    if (params.style & WS_CHILD)
    {
        menuOrId = reinterpret_cast<HMENU>(nextId);
        // Identifiers run from 100 to 0xEFFF (61439) and then start over at 100, which keeps them
        // within the 16 bits that WM_COMMAND has for them.
        nextId = nextId >= 0xEFFF ? 100 : nextId + 1;
    }
    if (m_ownClass)
    {
        // Any own class with a name other than the shared one is registered as top level: with the
        // program's icon and without the full redraw on resizing.
        RegisterOwnClass(params.className, params.className != kControlClass);
        m_handle = nullptr;
        // `this` travels as the creation parameter. OwnWindowProc takes it from WM_NCCREATE and
        // sets m_handle and the table entry, so later messages sent during creation already reach
        // this control.
        HWND window =
            ::CreateWindowExW(params.exStyle, params.className.c_str(), text.c_str(), params.style, bounds.left,
                              bounds.top, bounds.Width(), bounds.Height(), params.parent, menuOrId, instance, this);
        if (!window)
            throw Win32Error("CreateWindowExW");
        m_handle = window;
    }
    else
    {
        // A system class knows nothing of the control, so binding and subclassing follow once the
        // window exists; what it receives during its creation does not pass through Dispatch.
        // WindowHeightFor may give the window another height than the layout has, while
        // m_appliedBounds keeps the layout's.
        HWND window = ::CreateWindowExW(params.exStyle, params.className.c_str(), text.c_str(), params.style,
                                        bounds.left, bounds.top, bounds.Width(), WindowHeightFor(bounds.Height()),
                                        params.parent, menuOrId, instance, nullptr);
        if (!window)
            throw Win32Error("CreateWindowExW");
        m_handle = window;
        ControlTable().Bind(window, this);
        ::SetWindowSubclass(window, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    // HandleCreated finds the font already set. The children come last because their windows need
    // this one as their parent.
    ApplyFont();
    HandleCreated();
    CreateChildHandles();
}

void Control::CreateChildHandles()
{
    // A window made here goes below its siblings, so those made in the order of the children are in
    // their tab-order place already; only one made before (its handle was asked for while the others
    // waited) may have to move.
    HWND previous = HWND_TOP;
    for (Control* child : Controls())
    {
        const bool madeBefore = child->m_handle != nullptr;
        // A hidden child's window may wait until it is shown: most of a window's hidden controls never are.
        // Those of a form not shown yet may wait for it.
        if (!madeBefore && !child->m_drawnByParent &&
            (child->m_graphic ||
             ((child->m_visible || !child->WindowWaitsUntilShown()) && !child->WindowWaitsForForm())))
            child->CreateHandle();
        // Made before, it makes the windows of its children that waited.
        else if (madeBefore && !child->m_creatingHandle)
            child->CreateChildHandles();
        // Graphic children have no window and leave `previous` as it is, so the next window is
        // placed against the last real one.
        if (child->m_handle)
        {
            if (madeBefore)
                PlaceAfter(child->m_handle, previous);
            previous = child->m_handle;
        }
    }
}

void Control::DestroyHandle()
{
    if (!m_handle)
        return;
    // DestroyWindow takes the whole subtree with it, so each control that has a window hears
    // HandleDestroying beforehand, parents before children, while all the windows still exist. The
    // control objects stay and CreateHandle can give them new windows.
    std::function<void(Control&)> keep = [&](Control& control)
    {
        control.HandleDestroying();
        for (Control* child : control.Controls())
            if (child->m_handle)
                keep(*child);
    };
    keep(*this);
    HWND window = m_handle;
    ::DestroyWindow(window);
    m_handle = nullptr;
}

LRESULT CALLBACK Control::OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    Control* self = nullptr;
    if (message == WM_NCCREATE)
    {
        self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self)
        {
            // Set at once, since handlers of this and the following messages may use m_handle
            // before CreateWindowExW has returned it.
            self->m_handle = window;
            try
            {
                ControlTable().Bind(window, self);
            }
            catch (...)
            {
                self->m_handle = nullptr;
                return FALSE; // out of memory: the window is not made
            }
        }
    }
    else
    {
        // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no table entry and
        // go to DefWindowProcW.
        self = FromHandle(window);
    }
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    try
    {
        result = self->Dispatch(message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not pass through the system code that called this procedure, and
        // noexcept would end the program, so Application gets it and the message is answered with
        // 0.
        Application::Instance().HandleException(std::current_exception());
    }
    if (message == WM_NCDESTROY)
    {
        // WM_NCDESTROY is a window's last message, so the link is cut only after Dispatch has had
        // it. The comparison below keeps a handle that already names another window.
        ControlTable().Unbind(window, self);
        if (self->m_handle == window)
            self->m_handle = nullptr;
    }
    return result;
}

LRESULT CALLBACK Control::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) noexcept
{
    Control* self = reinterpret_cast<Control*>(data);
    // The subclass has to be removed before the window is gone. Unlike in OwnWindowProc, this
    // message does not reach Dispatch. For an inner window the table and m_handle stay as they
    // are, because neither links that window to this control.
    if (message == WM_NCDESTROY)
    {
        ::RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        ControlTable().Unbind(window, self);
        if (self && self->m_handle == window)
            self->m_handle = nullptr;
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    if (!self)
        return ::DefSubclassProc(window, message, wParam, lParam);
    try
    {
        if (window != self->m_handle)
        {
            // A window inside the control: only focus and the mouse count for the control.
            if (message == WM_SETFOCUS && !self->m_destroying)
                self->NotifyFocus();
            return ::DefSubclassProc(window, message, wParam, lParam);
        }
        return self->Dispatch(message, wParam, lParam);
    }
    catch (...)
    {
        Application::Instance().HandleException(std::current_exception());
        return 0;
    }
}

void Control::AttachInnerWindow(HWND window)
{
    // The control's own window is left out, as CreateHandle subclasses it. Setting the same
    // procedure and id again replaces the data and adds no second subclass, so repeated calls are
    // fine.
    if (window && window != m_handle)
        ::SetWindowSubclass(window, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT Control::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_destroying)
        return DefaultProc(message, wParam, lParam);
    // The hook of this one object sees the message before the virtual WindowProc. A value ends the
    // handling; an empty optional lets it go on.
    if (windowProc)
        if (std::optional<LRESULT> answer = windowProc(*this, message, wParam, lParam))
            return *answer;
    return WindowProc(message, wParam, lParam);
}

LRESULT Control::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Own classes end at DefWindowProcW. For a subclassed system control the message must go on to
    // the control's original procedure, or it would stop working.
    if (m_ownClass)
        return ::DefWindowProcW(m_handle, message, wParam, lParam);
    return ::DefSubclassProc(m_handle, message, wParam, lParam);
}

LRESULT Control::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A case that has dealt with its message returns; `break` leads to DefaultProc at the end.
    switch (message)
    {
    case WM_COMMAND:
        // For a control's notification lParam holds its window. It is zero for menus, with a high
        // word of 0, and for accelerators, with 1; both are looked up as menu commands.
        if (lParam)
        {
            Control* child = FromHandle(reinterpret_cast<HWND>(lParam));
            if (child && child != this && child->OnCommand(HIWORD(wParam)))
                return 0;
        }
        else if (HIWORD(wParam) <= 1 && MenuItem::DispatchCommand(LOWORD(wParam)))
        {
            return 0;
        }
        break;
    case WM_NOTIFY:
    {
        NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
        Control* child = FromHandle(header.hwndFrom);
        LRESULT result = 0;
        if (child && child != this && child->OnNotify(header, result))
            return result;
        break;
    }
    case WM_DRAWITEM:
    {
        DRAWITEMSTRUCT& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType == ODT_MENU)
        {
            if (MenuItem::DrawMenuItem(item))
                return TRUE;
            break;
        }
        Control* child = FromHandle(item.hwndItem);
        if (child && child->OnDrawItem(item))
            return TRUE;
        break;
    }
    case WM_MEASUREITEM:
    {
        MEASUREITEMSTRUCT& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType == ODT_MENU)
        {
            if (MenuItem::MeasureMenuItem(item, Dpi()))
                return TRUE;
            break;
        }
        // A system control that asks while still inside its CreateWindowExW is not bound yet, so
        // no child is found and DefaultProc answers.
        Control* child = FromHandle(::GetDlgItem(m_handle, static_cast<int>(item.CtlID)));
        if (child && child->OnMeasureItem(item))
            return TRUE;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    {
        Control* child = FromHandle(reinterpret_cast<HWND>(lParam));
        // An inner window has no table entry, so the search climbs to the control around it. If
        // that is this control itself, DefaultProc answers.
        if (!child)
            child = FindControl(reinterpret_cast<HWND>(lParam));
        if (child && child != this)
            if (HBRUSH brush = child->OnControlColor(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A nonzero lParam names a scroll bar or similar child; zero means the window's own bars.
        // The position is read as a signed 16-bit value, so 0xFFFF arrives as -1.
        if (lParam)
        {
            if (Control* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this)
            {
                child->OnScroll(message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
                return 0;
            }
        }
        else
        {
            OnScroll(message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        }
        break;
    case WM_PAINT:
        if (m_ownClass)
        {
            PaintBuffered();
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (m_ownClass)
        {
            // Draws straight into the sender's DC without the back buffer. The clip box takes the
            // place of the dirty rectangle that PaintBuffered uses.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            {
                Canvas canvas(dc, Dpi());
                canvas.SetFont(GetFont());
                Paint(canvas);
            }
            RECT clip{};
            ::GetClipBox(dc, &clip);
            PaintGraphicChildren(dc, clip);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background as erased. The back buffer covers the whole dirty area anyway, and
        // erasing on the screen first would flicker.
        if (m_ownClass)
            return 1;
        break;
    case WM_SIZE:
        OnSize();
        break;
    case WM_COPYDATA:
        if (const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            data && data->dwData == kGraphicChildQuery && data->lpData)
        {
            // The length is in bytes, two to a character: 10 bytes are 5 characters. A sender must
            // not count a terminating null, since it would become part of the text searched for.
            // The first visible graphic child whose text contains the string answers with its
            // packed bounds, and 0 means none.
            const std::wstring wanted(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
            for (const Control* child : m_graphicChildren)
                if (child->m_visible && Widen(child->Text()).find(wanted) != std::wstring::npos)
                {
                    const Rect& r = child->m_appliedBounds;
                    return PackGraphicChildRect(r.left, r.top, r.Width(), r.Height());
                }
            return 0;
        }
        break;
    case WM_SETFOCUS:
        NotifyFocus();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
    {
        // A graphic child under the mouse, or one holding it, comes first; only when none takes
        // the press does it count for this control.
        if (!RouteMouseToGraphicChild(message, wParam, lParam))
            HandleMouseButton(message, wParam, lParam);
        // System controls need the message for their own work, and DefWindowProcW turns
        // WM_RBUTTONUP into WM_CONTEXTMENU, so it is passed on even when handled here.
        const LRESULT result = DefaultProc(message, wParam, lParam);
        // The X-button messages have consecutive numbers and, unlike the others, expect TRUE once
        // handled.
        return (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK) ? TRUE : result;
    }
    case WM_MOUSEMOVE:
    {
        if (!m_mouseInside)
        {
            // The request is good for one WM_MOUSELEAVE only. That message clears m_mouseInside,
            // so the next move asks again.
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_handle, 0};
            ::TrackMouseEvent(&track);
            m_mouseInside = true;
            OnMouseEnter();
        }
        const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (RouteMouseToGraphicChild(message, wParam, lParam))
            break;
        OnMouseMove(MouseShift(wParam), point);
        // A disabled child gets no mouse input, its parent does; its hint is still the one to show, as
        // a tool bar shows the tip of a command that cannot run now.
        Control* hinted = this;
        if (Control* graphic = GraphicChildAt(point, true))
            hinted = graphic;
        else if (HWND child = ::ChildWindowFromPointEx(m_handle, POINT{point.x, point.y}, CWP_SKIPINVISIBLE);
                 child && child != m_handle && !::IsWindowEnabled(child))
            if (Control* control = FromHandle(child))
                hinted = control;
        Application::Instance().HintMouseMove(hinted);
        break;
    }
    case WM_MOUSELEAVE:
        m_mouseInside = false;
        SetHoveredGraphicChild(nullptr);
        OnMouseLeave();
        Application::Instance().HintMouseLeave(this);
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        auto& handler = message == WM_MOUSEWHEEL ? onMouseWheel : onMouseWheelHorz;
        // Wheel messages give the position in screen coordinates, unlike the button and move
        // messages.
        const Point point = ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // A handler that returns true ends the matter. Otherwise DefaultProc gets the message, and
        // DefWindowProcW offers it to the parent window.
        if (handler && handler(*this, MouseShift(GET_KEYSTATE_WPARAM(wParam)), GET_WHEEL_DELTA_WPARAM(wParam), point))
            return message == WM_MOUSEHWHEEL ? TRUE : 0;
        break;
    }
    case WM_SETCURSOR:
        // The frame and child windows, which also report here, are left to DefaultProc.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_handle)
        {
            // A cursor set for the whole screen wins, then that of the graphic child holding the
            // mouse or lying under it, then this control's own; if all are default, DefaultProc
            // decides. A graphic child with the default cursor shows the arrow, not its parent's
            // cursor.
            int cursor = Screen::Instance().GetCursor();
            if (cursor == kCursorDefault && !m_graphicChildren.empty())
            {
                POINT at{};
                ::GetCursorPos(&at);
                const Control* over = m_mouseChild ? m_mouseChild : GraphicChildAt(ScreenToClient({at.x, at.y}));
                if (over)
                    cursor = over->m_cursor == kCursorDefault ? kCursorArrow : over->m_cursor;
            }
            if (cursor == kCursorDefault)
                cursor = m_cursor;
            if (cursor != kCursorDefault)
            {
                ::SetCursor(Screen::Instance().CursorHandle(cursor));
                return TRUE;
            }
        }
        break;
    case WM_CONTEXTMENU:
    {
        Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A position of -1, -1 means the menu was asked for by keyboard. It then opens at the
        // client area's top left corner, and graphic children are not searched.
        if (point.x == -1 && point.y == -1)
            point = ClientToScreen({0, 0});
        else if (GraphicContextPopup(point))
            return 0;
        bool handled = false;
        if (onContextPopup)
            onContextPopup(*this, ScreenToClient(point), handled);
        if (handled)
            return 0;
        if (m_popupMenu)
        {
            m_popupMenu->Popup(point, this);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

// Serves windows and graphic children alike: RouteMouseToGraphicChild calls it on the child with
// lParam already turned into the child's coordinates.
void Control::HandleMouseButton(UINT message, WPARAM wParam, LPARAM lParam)
{
    MouseEvent event;
    bool down = false;
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        down = true;
        [[fallthrough]];
    case WM_LBUTTONUP:
        event.button = MouseButton::Left;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        down = true;
        [[fallthrough]];
    case WM_RBUTTONUP:
        event.button = MouseButton::Right;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        down = true;
        [[fallthrough]];
    case WM_MBUTTONUP:
        event.button = MouseButton::Middle;
        break;
    default:
        // Only the X-button messages get here; the high word of wParam tells which of the two it
        // was.
        down = message != WM_XBUTTONUP;
        event.button = GET_XBUTTON_WPARAM(wParam) == XBUTTON2 ? MouseButton::X2 : MouseButton::X1;
        break;
    }
    event.shift = MouseShift(GET_KEYSTATE_WPARAM(wParam));
    event.point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Application::Instance().CancelHint();
    if (down)
    {
        // Counted in screen coordinates, so a control that moves between two presses does not
        // distort the distance between them.
        const Point screen = ClientToScreen(event.point);
        event.clickCount = CountClick(this, event.button, POINT{screen.x, screen.y});
        if (event.clickCount >= 2)
            event.shift |= ShiftDouble;
        // Own-class controls do here what system controls do in their own procedures: take the
        // focus, and hold the mouse so that the release arrives even outside the window.
        if (m_ownClass && event.button == MouseButton::Left)
        {
            if (m_tabStop && CanFocus() && !Focused())
                SetFocus();
            ::SetCapture(HostWindow());
            // Only the first press of a series arms Click. In a double click the first release
            // calls Click, the second press onDblClick, and the second release no further Click.
            m_leftDown = event.clickCount == 1;
        }
        OnMouseDown(event);
        if (event.clickCount == 2 && onDblClick)
            onDblClick(*this);
        else if (event.clickCount == 3 && onTripleClick)
            onTripleClick(*this);
        else if (event.clickCount == 4 && onQuadClick)
            onQuadClick(*this);
        return;
    }
    OnMouseUp(event);
    if (m_ownClass && event.button == MouseButton::Left)
    {
        // A press released outside the control is no click. The flag is cleared before Click runs,
        // because its handler may open a dialog and let other mouse messages in.
        const bool click = m_leftDown && ClientRect().Contains(event.point);
        m_leftDown = false;
        // A graphic child leaves the capture alone: it is the parent's, and
        // RouteMouseToGraphicChild gives it back once the buttons are up.
        if (::GetCapture() == HostWindow() && !m_drawnByParent)
            ::ReleaseCapture();
        if (click && ClicksFromMouse())
            Click();
    }
}

void Control::SetGraphic(bool graphic)
{
    if (graphic == m_graphic)
        return;
    m_graphic = graphic;
    if (graphic && m_handle && m_parent && m_parent->m_ownClass)
    {
        // The window has to go first, since CreateHandle attaches a graphic control only when it
        // has no handle.
        DestroyHandle();
        CreateHandle();
    }
    else if (!graphic && m_drawnByParent)
    {
        // Going back, the control leaves its parent's list and gets a window under the conditions
        // SetParent uses. A window held back now is made later by Handle() or when the reason to
        // wait has passed.
        DetachFromParentAsGraphic();
        if (m_parent && m_parent->m_handle && (m_visible || !WindowWaitsUntilShown()) && !WindowWaitsForForm())
            CreateDeferredHandle();
    }
}

void Control::AttachToParentAsGraphic()
{
    if (m_drawnByParent)
        return;
    m_drawnByParent = true;
    // Painted in the order of the children, as windows made in that order would stack.
    auto& order = m_parent->m_graphicChildren;
    const std::vector<Control*> siblings = m_parent->Controls();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    auto place = order.end();
    // Goes in before the first entry that is not an earlier sibling. With children A, B, C, D and
    // A, D already in the list, attaching C finds A among its predecessors but not D, which gives
    // A, C, D.
    for (auto it = order.begin(); it != order.end(); ++it)
        if (std::find(siblings.begin(), self, *it) == self)
        {
            place = it;
            break;
        }
    order.insert(place, this);
    const Point offset = m_parent->ChildOffset();
    // Held in the parent's client coordinates, less its child offset; painting, hit tests and
    // repaint requests all work with this rectangle.
    m_appliedBounds = GetBounds().Offset(-offset.x, -offset.y);
    Invalidate();
    // As a window hears its first size when it is made.
    OnSize();
}

void Control::DetachFromParentAsGraphic()
{
    if (!m_drawnByParent)
        return;
    m_drawnByParent = false;
    if (!m_parent)
        return;
    if (m_visible)
        InvalidateInParent(m_appliedBounds);
    auto& order = m_parent->m_graphicChildren;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    if (m_parent->m_hoveredChild == this)
        m_parent->m_hoveredChild = nullptr;
    // The parent took the capture on this child's behalf, so it ends with the child. No leave
    // handler is called here; the pointers are just dropped.
    if (m_parent->m_mouseChild == this)
    {
        m_parent->m_mouseChild = nullptr;
        if (m_parent->m_handle && ::GetCapture() == m_parent->m_handle)
            ::ReleaseCapture();
    }
}

Control* Control::GraphicChildAt(Point point, bool includeDisabled) const
{
    // Runs backwards through the painting order, so that the child drawn last, which lies on top,
    // wins where two overlap.
    for (auto it = m_graphicChildren.rbegin(); it != m_graphicChildren.rend(); ++it)
    {
        Control* child = *it;
        if (child->m_visible && (includeDisabled || child->m_enabled) && child->m_appliedBounds.Contains(point))
            return child;
    }
    return nullptr;
}

void Control::PaintGraphicChildren(HDC dc, const RECT& dirty)
{
    for (Control* child : m_graphicChildren)
    {
        const Rect& r = child->m_appliedBounds;
        // The part of the child inside the dirty area: a child from 10 to 50 and a dirty area from
        // 40 to 100 leave 40 to 50. An empty result skips the child.
        const RECT area{std::max(r.left, static_cast<int>(dirty.left)), std::max(r.top, static_cast<int>(dirty.top)),
                        std::min(r.right, static_cast<int>(dirty.right)),
                        std::min(r.bottom, static_cast<int>(dirty.bottom))};
        if (!child->m_visible || area.left >= area.right || area.top >= area.bottom)
            continue;
        // The clip is set before the origin moves, because `area` is in the parent's coordinates.
        // After the move the child paints from (0, 0), and restoring the DC undoes both for the
        // next child.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        ::OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        {
            Canvas canvas(dc, Dpi());
            canvas.SetFont(child->GetFont());
            child->Paint(canvas);
        }
        ::RestoreDC(dc, saved);
    }
}

void Control::SetHoveredGraphicChild(Control* child)
{
    if (child == m_hoveredChild)
        return;
    Control* old = m_hoveredChild;
    // Stored before the handlers run, so that a handler which changes the hovered child again is
    // noticed below and the outdated enter is left out.
    m_hoveredChild = child;
    if (old)
    {
        old->m_mouseInside = false;
        old->OnMouseLeave();
        Application::Instance().HintMouseLeave(old);
    }
    // The leave's handlers may have changed the children.
    if (child && m_hoveredChild == child)
    {
        child->m_mouseInside = true;
        child->OnMouseEnter();
    }
}

// True means a graphic child got the message and the caller must not treat it as its own. On a
// move the child holding the mouse gets it, even outside its bounds; otherwise the child under the
// cursor does.
bool Control::RouteMouseToGraphicChild(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_graphicChildren.empty())
        return false;
    constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
    const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A press whose release went elsewhere (a menu or a dialog took the mouse) holds it no longer.
    if (m_mouseChild && !(wParam & kButtons) && ::GetCapture() != m_handle)
        m_mouseChild = nullptr;
    Control* under = GraphicChildAt(point);
    if (message == WM_MOUSEMOVE)
    {
        // While a button is held only the child that holds the mouse counts as under the cursor.
        SetHoveredGraphicChild(m_mouseChild && under != m_mouseChild ? nullptr : under);
        Control* target = m_mouseChild ? m_mouseChild : under;
        if (!target)
            return false;
        const Rect& r = target->m_appliedBounds;
        target->OnMouseMove(MouseShift(wParam), {point.x - r.left, point.y - r.top});
        Application::Instance().HintMouseMove(target);
        return true;
    }
    Control* target = m_mouseChild ? m_mouseChild : under;
    if (!target)
        return false;
    const bool up =
        message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP || message == WM_XBUTTONUP;
    if (!up)
    {
        // Up and moves go to the child pressed until every button is released.
        m_mouseChild = target;
        if (::GetCapture() != m_handle)
            ::SetCapture(m_handle);
    }
    const Rect& r = target->m_appliedBounds;
    // The point may lie outside a child that holds the mouse. Negative values survive the packing
    // because they are read back as signed 16-bit numbers: with the child at 100 and the mouse at
    // 90, it gets -10.
    target->HandleMouseButton(message, wParam, MAKELPARAM(point.x - r.left, point.y - r.top));
    // On a release wParam lists the buttons still down. With left and right held, the first
    // release keeps the child and the second frees it. m_mouseChild is tested again because the
    // handler may have detached the child.
    if (up && !(wParam & kButtons) && m_mouseChild)
    {
        m_mouseChild = nullptr;
        if (::GetCapture() == m_handle)
            ::ReleaseCapture();
    }
    return true;
}

// False lets WM_CONTEXTMENU go on to this control's own handler and menu. Disabled children are
// not found, so a right click on one belongs to the parent.
bool Control::GraphicContextPopup(Point screenPoint)
{
    Control* child = GraphicChildAt(ScreenToClient(screenPoint));
    if (!child)
        return false;
    bool handled = false;
    if (child->onContextPopup)
        child->onContextPopup(*child, child->ScreenToClient(screenPoint), handled);
    if (handled)
        return true;
    if (child->m_popupMenu)
    {
        child->m_popupMenu->Popup(screenPoint, child);
        return true;
    }
    return false;
}

void Control::PaintBuffered()
{
    PaintDc paint(m_handle);
    RECT client{};
    ::GetClientRect(m_handle, &client);
    // An empty client area has nothing to show, and the buffer keeps its earlier size.
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // The buffer is kept between paints and resized only with the client area. Outside the dirty
    // rectangle it may hold old content, which does no harm because that part is not copied.
    if (m_backBuffer.Width() != client.right || m_backBuffer.Height() != client.bottom)
        m_backBuffer.SetSize(client.right, client.bottom);
    const RECT& dirty = paint.Dirty();
    {
        Canvas canvas(m_backBuffer.Dc(), Dpi());
        canvas.SetFont(GetFont());
        canvas.IntersectClip({dirty.left, dirty.top, dirty.right, dirty.bottom});
        Paint(canvas);
    }
    // The children are drawn after the control's own content and so lie over it. The finished
    // picture then reaches the screen in one copy, without the steps in between showing.
    PaintGraphicChildren(m_backBuffer.Dc(), dirty);
    ::BitBlt(paint.Get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, m_backBuffer.Dc(),
             dirty.left, dirty.top, SRCCOPY);
}

void Control::Paint(Canvas& canvas)
{
    canvas.FillRect(ClientRect(), EffectiveColor());
    if (onPaint)
        onPaint(*this, canvas);
}

bool Control::OnCommand(WORD)
{
    return false;
}

bool Control::OnNotify(NMHDR&, LRESULT&)
{
    return false;
}

HBRUSH Control::OnControlColor(HDC dc)
{
    // Null leaves the colours to the system. That is right only while the control's colour, its
    // font's colour and the parent's background are all the standard ones; otherwise the DC's text
    // and background colours are set along with the brush, which alone would not colour the text.
    const bool plain = m_color == kColorDefault && GetFont().GetColor() == kColorDefault &&
                       (!m_parent || m_parent->EffectiveColor() == kColorBtnFace);
    if (plain && DefaultColor() == kColorBtnFace)
        return nullptr;
    ::SetTextColor(dc, ColorToRgb(GetFont().GetColor(), kColorWindowText));
    ::SetBkColor(dc, ColorToRgb(EffectiveColor()));
    return BackgroundBrush();
}

HBRUSH Control::BackgroundBrush()
{
    const COLORREF color = ColorToRgb(EffectiveColor(), kColorBtnFace);
    // The system does not delete a brush returned for a control colour message, so the control
    // keeps it and makes a new one only when the resolved colour changes.
    if (!m_backgroundBrush || m_backgroundBrushColor != color)
    {
        m_backgroundBrush.reset(::CreateSolidBrush(color));
        m_backgroundBrushColor = color;
    }
    return m_backgroundBrush.get();
}

bool Control::OnDrawItem(DRAWITEMSTRUCT&)
{
    return false;
}

bool Control::OnMeasureItem(MEASUREITEMSTRUCT&)
{
    return false;
}

void Control::OnScroll(UINT, WORD, int) {}

void Control::OnSize()
{
    if (onResize)
        onResize(*this);
}

bool Control::OnKeyDown(std::uint16_t&, unsigned)
{
    return false;
}

bool Control::OnKeyPress(std::string&)
{
    return false;
}

void Control::OnMouseDown(const MouseEvent& event)
{
    if (onMouseDown)
        onMouseDown(*this, event);
}

void Control::OnMouseMove(unsigned shift, Point point)
{
    if (onMouseMove)
        onMouseMove(*this, shift, point);
}

void Control::OnMouseUp(const MouseEvent& event)
{
    if (onMouseUp)
        onMouseUp(*this, event);
}

void Control::OnMouseEnter()
{
    if (onMouseEnter)
        onMouseEnter(*this);
}

void Control::OnMouseLeave()
{
    if (onMouseLeave)
        onMouseLeave(*this);
}

void Control::OnEnter()
{
    if (onEnter)
        onEnter(*this);
}

void Control::OnExit()
{
    if (onExit)
        onExit(*this);
}

void Control::NotifyFocus()
{
    if (Form* form = ParentForm())
        form->FocusChanged(this);
}

bool Control::DoKeyDown(std::uint16_t& key, unsigned shift)
{
    // The program's handler runs first. By setting the key to 0 it swallows it, and OnKeyDown is
    // not called; another value replaces the key that OnKeyDown sees. True means the key is used
    // up.
    if (onKeyDown)
        onKeyDown(*this, key, shift);
    if (key == 0)
        return true;
    return OnKeyDown(key, shift) || key == 0;
}

bool Control::DoKeyUp(std::uint16_t& key, unsigned shift)
{
    if (onKeyUp)
        onKeyUp(*this, key, shift);
    return key == 0;
}

bool Control::DoKeyPress(std::string& character)
{
    // An empty string does here what key 0 does in DoKeyDown. A handler may also put another
    // character in place, and OnKeyPress then gets that one.
    if (onKeyPress)
        onKeyPress(*this, character);
    if (character.empty())
        return true;
    return OnKeyPress(character) || character.empty();
}

void Control::Click()
{
    // The control's own handler runs before its action's.
    if (onClick)
        onClick(*this);
    // Looked at after onClick, so a handler that changes or disables the action affects this very
    // click.
    if (m_action && m_action->IsEnabled())
        m_action->Execute(this);
}

void Control::SetAction(Action* action)
{
    if (m_action)
        m_action->DetachClient(this);
    m_action = action;
    if (action)
        action->AttachClient(this);
}

void Control::ActionChanged(Action& action)
{
    // An empty caption leaves the control's own text in place, whereas the hint is taken over even
    // when empty.
    if (!action.Caption().empty())
        SetText(action.Caption());
    SetHint(action.Hint());
    SetEnabled(action.Enabled());
    SetVisible(action.Visible());
}

void Control::ActionDestroyed(Action& action)
{
    if (m_action == &action)
        m_action = nullptr;
}

bool Control::WantsKey(std::uint16_t key, unsigned) const
{
    // Only system controls are asked; an own-class control reports no wish for keys here.
    if (!m_handle || m_ownClass)
        return false;
    // The message goes along in lParam so that a control can decide for this particular key, as it
    // can when the dialog manager asks.
    MSG message{m_handle, WM_KEYDOWN, key, 0, 0, {}};
    const LRESULT code = ::SendMessageW(m_handle, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    if (code & DLGC_WANTALLKEYS)
        return true;
    if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && (code & DLGC_WANTARROWS))
        return true;
    if (key == VK_TAB && (code & DLGC_WANTTAB))
        return true;
    return false;
}

bool Control::DoMnemonic()
{
    if (!CanFocus())
        return false;
    SetFocus();
    return true;
}

void Control::SetText(std::string text)
{
    // A system control's text can change in its window, by typing for instance, without m_text
    // knowing. Equal strings prove nothing there, so the text is sent again.
    if (text == m_text && !(m_handle && !m_ownClass))
        return;
    m_text = std::move(text);
    if (m_handle)
        ::SetWindowTextW(m_handle, Widen(m_text).c_str());
    TextChanged();
}

void Control::TextChanged()
{
    if (m_ownClass)
        Invalidate();
    // New text can shift the layout only if this control or its parent sizes itself by its
    // content.
    if (GetAutoSize() || (m_parent && m_parent->GetAutoSize()))
        LayoutChanged();
}

void Control::FontChanged()
{
    ApplyFont();
    Invalidate();
    LayoutChanged();
}

void Control::ApplyFont()
{
    if (m_handle && !m_ownClass)
    {
        std::shared_ptr<std::remove_pointer_t<HFONT>> font = GetFont().SharedHandle(Dpi());
        ::SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        // The window uses the font handle without owning it. The new font is kept here, and the
        // old one is let go only after the window has switched.
        m_appliedFont = std::move(font);
    }
}

void Control::EnabledChanged()
{
    Invalidate();
}

void Control::SetBounds(int left, int top, int width, int height)
{
    SetDesignBounds(Rect::FromBounds(left, top, width, height));
}

Rect Control::ClientRect() const
{
    if (m_handle)
    {
        RECT r{};
        ::GetClientRect(m_handle, &r);
        return {0, 0, r.right, r.bottom};
    }
    // Without a window the size comes from the bounds less the frame and does not go below zero: a
    // width of 3 with a frame of 4 gives 0.
    const Size nonClient = NonClientSize();
    return {0, 0, std::max(0, Width() - nonClient.width), std::max(0, Height() - nonClient.height)};
}

void Control::SetClientSize(int width, int height)
{
    const Size nonClient = NonClientSize();
    SetBounds(Left(), Top(), width + nonClient.width, height + nonClient.height);
}

Point Control::ClientToScreen(Point point) const
{
    // The point is moved into the parent first: (5, 5) in a child at (100, 20) is (105, 25) there.
    // A control with no window and no drawing parent returns the point unchanged.
    if (m_drawnByParent && m_parent)
        return m_parent->ClientToScreen({point.x + m_appliedBounds.left, point.y + m_appliedBounds.top});
    POINT p{point.x, point.y};
    if (m_handle)
        ::ClientToScreen(m_handle, &p);
    return {p.x, p.y};
}

Point Control::ScreenToClient(Point point) const
{
    if (m_drawnByParent && m_parent)
    {
        const Point inParent = m_parent->ScreenToClient(point);
        return {inParent.x - m_appliedBounds.left, inParent.y - m_appliedBounds.top};
    }
    POINT p{point.x, point.y};
    if (m_handle)
        ::ScreenToClient(m_handle, &p);
    return {p.x, p.y};
}

// For a control without a parent only the flag and the layout change; no window is shown or hidden
// here.
void Control::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    SetLayoutVisible(visible);
    if (m_drawnByParent && m_parent)
    {
        if (!visible)
        {
            // A hidden child gets no more moves, so its hover and its hold on the mouse are ended
            // now.
            if (m_parent->m_hoveredChild == this)
                m_parent->SetHoveredGraphicChild(nullptr);
            if (m_parent->m_mouseChild == this)
                SetMouseCapture(false);
        }
        // Called directly because Invalidate skips hidden controls, and a child just hidden must
        // still have its old place painted over.
        InvalidateInParent(m_appliedBounds);
    }
    else if (m_handle && m_parent)
        ::ShowWindow(m_handle, visible ? SW_SHOWNA : SW_HIDE);
    else if (visible && m_parent && m_parent->m_handle && !WindowWaitsForForm())
        CreateDeferredHandle();
}

bool Control::IsVisible() const noexcept
{
    for (const Control* control = this; control; control = control->m_parent)
        if (!control->m_visible)
            return false;
    return true;
}

void Control::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_handle)
        ::EnableWindow(m_handle, enabled);
    EnabledChanged();
}

bool Control::IsEnabled() const noexcept
{
    for (const Control* control = this; control; control = control->m_parent)
        if (!control->m_enabled)
            return false;
    return true;
}

void Control::SetColor(Color color)
{
    m_color = color;
    ColorChanged();
    Invalidate();
    // Children are repainted too, as their look may depend on this colour: OnControlColor checks
    // the parent's.
    for (Control* child : Controls())
        child->Invalidate();
}

Color Control::EffectiveColor() const
{
    return m_color == kColorDefault ? DefaultColor() : m_color;
}

const Font& Control::GetFont() const
{
    if (m_parentFont && m_parent)
        return m_parent->GetFont();
    return m_font;
}

void Control::SetFont(const Font& font)
{
    m_font = font;
    // A font of its own ends following the parent's. Each child then decides in ParentFontChanged
    // whether it is concerned.
    m_parentFont = false;
    FontChanged();
    for (Control* child : Controls())
        child->ParentFontChanged();
}

void Control::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    ParentFontChanged();
}

void Control::ParentFontChanged()
{
    // A control with its own font ends the walk here: nothing below it takes its font from further
    // up.
    if (!m_parentFont)
        return;
    FontChanged();
    for (Control* child : Controls())
        child->ParentFontChanged();
}

bool Control::CanFocus() const
{
    return IsVisible() && IsEnabled();
}

void Control::SetFocus()
{
    // Inside a form the form moves the focus, so that it knows its active control. The form itself
    // and controls outside a form set it directly.
    if (Form* form = ParentForm(); form && form != this)
        form->SetActiveControl(this);
    else if (m_handle)
        ::SetFocus(m_handle);
}

bool Control::Focused() const
{
    HWND focus = ::GetFocus();
    // A focused window inside this one counts as well, so a parent is also Focused while one of
    // its children has the focus.
    return m_handle && focus && (focus == m_handle || ::IsChild(m_handle, focus));
}

void Control::SetTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    if (m_handle)
    {
        LONG_PTR style = ::GetWindowLongPtrW(m_handle, GWL_STYLE);
        style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        ::SetWindowLongPtrW(m_handle, GWL_STYLE, style);
    }
}

int Control::TabOrder() const
{
    if (!m_parent)
        return -1;
    const std::vector<Control*> siblings = m_parent->Controls();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Control::SetTabOrder(int order)
{
    if (!m_parent)
        return;
    // The children's order is the tab order; aligned children keep stacking by their position.
    m_parent->MoveLayoutChild(this, static_cast<size_t>(std::max(0, order)));
    if (m_handle)
    {
        // The windows are lined up in the children's new order, each below the one before.
        // PlaceAfter leaves those already in place alone, and children without a window are passed
        // over.
        HWND previous = HWND_TOP;
        for (Control* child : m_parent->Controls())
        {
            if (!child->m_handle)
                continue;
            PlaceAfter(child->m_handle, previous);
            previous = child->m_handle;
        }
    }
}

int Control::Dpi() const
{
    if (Form* form = ParentForm())
        return form->CurrentDpi();
    return Screen::Instance().PixelsPerInch();
}

void Control::Invalidate()
{
    if (m_drawnByParent)
    {
        if (m_visible)
            InvalidateInParent(m_appliedBounds);
        return;
    }
    // A window not shown is painted whole once it is, and under Wine each invalidation is a round trip
    // to the server; asking whether it shows is not.
    if (m_handle && ::IsWindowVisible(m_handle))
        ::InvalidateRect(m_handle, nullptr, FALSE);
}

void Control::InvalidateInParent(const Rect& rect) const
{
    // A parent in its destructor is about to lose its window, and an empty rectangle covers no
    // pixel.
    if (!m_parent || m_parent->m_inDestructor || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    if (const HWND window = m_parent->m_handle; window && ::IsWindowVisible(window))
    {
        const RECT r{rect.left, rect.top, rect.right, rect.bottom};
        ::InvalidateRect(window, &r, FALSE);
    }
}

void Control::Update()
{
    const HWND window = HostWindow();
    if (window && ::IsWindowVisible(window))
        ::UpdateWindow(window);
}

void Control::Repaint()
{
    Invalidate();
    Update();
}

LRESULT Control::Perform(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_handle ? ::SendMessageW(m_handle, message, wParam, lParam) : 0;
}

void Control::Realign()
{
    // Layout runs from the root, since a change in one control can move others anywhere in the
    // tree. Without a form the result is computed and applied at once.
    Control* top = this;
    while (top->m_parent)
        top = top->m_parent;
    if (Form* form = dynamic_cast<Form*>(top))
        form->RunLayout();
    else
    {
        LayoutEngine::LayoutTree(*top);
        top->ApplyLayout();
    }
}

void Control::LayoutChanged()
{
    Control* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Only asks the form to schedule a layout. A tree without a form stays as it is until Realign.
    if (Form* form = dynamic_cast<Form*>(top))
        form->ScheduleLayout();
}

void Control::ApplyLayout()
{
    for (Control* child : Controls())
    {
        if (child->m_drawnByParent)
        {
            const Point offset = ChildOffset();
            const Rect bounds = child->GetBounds().Offset(-offset.x, -offset.y);
            if (bounds != child->m_appliedBounds)
            {
                const Rect old = child->m_appliedBounds;
                child->m_appliedBounds = bounds;
                if (child->m_visible)
                {
                    // Both the old and the new place need painting, since no window moves that
                    // would uncover the parent by itself.
                    child->InvalidateInParent(old);
                    child->InvalidateInParent(bounds);
                }
                // A mere move brings no OnSize, just as a window gets WM_SIZE only when its size
                // changes.
                if (old.Width() != bounds.Width() || old.Height() != bounds.Height())
                    child->OnSize();
            }
        }
        else if (child->m_handle)
        {
            const Point offset = ChildOffset();
            const Rect bounds = child->GetBounds().Offset(-offset.x, -offset.y);
            if (bounds != child->m_appliedBounds)
            {
                // Recorded before the call, because SetWindowPos sends WM_SIZE at once, and a
                // handler that starts another layout must find the new bounds here.
                child->m_appliedBounds = bounds;
                ::SetWindowPos(child->m_handle, nullptr, bounds.left, bounds.top, bounds.Width(),
                               child->WindowHeightFor(bounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        // Goes on below children that stayed put too, as their own children may have moved.
        child->ApplyLayout();
    }
}

void Control::BringToFront()
{
    if (m_drawnByParent && m_parent)
    {
        // Last in the list is painted last and so lies on top. Only the painting order changes;
        // the tab order follows the children's own list.
        auto& order = m_parent->m_graphicChildren;
        order.erase(std::remove(order.begin(), order.end(), this), order.end());
        order.push_back(this);
        Invalidate();
    }
    else if (m_handle)
        ::SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::SendToBack()
{
    if (m_drawnByParent && m_parent)
    {
        auto& order = m_parent->m_graphicChildren;
        order.erase(std::remove(order.begin(), order.end(), this), order.end());
        order.insert(order.begin(), this);
        Invalidate();
    }
    else if (m_handle)
        ::SetWindowPos(m_handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Control::MouseCapture() const
{
    // The capture is the parent window's, so it counts for this child only while m_mouseChild
    // names it as well.
    if (m_drawnByParent)
        return m_parent && m_parent->m_mouseChild == this && m_parent->m_handle && ::GetCapture() == m_parent->m_handle;
    return m_handle && ::GetCapture() == m_handle;
}

void Control::SetMouseCapture(bool capture)
{
    if (m_drawnByParent)
    {
        if (!m_parent || !m_parent->m_handle)
            return;
        if (capture)
        {
            m_parent->m_mouseChild = this;
            ::SetCapture(m_parent->m_handle);
        }
        else if (m_parent->m_mouseChild == this)
        {
            // Reached only by the child that holds the mouse, so one child cannot end a sibling's
            // capture.
            m_parent->m_mouseChild = nullptr;
            if (::GetCapture() == m_parent->m_handle)
                ::ReleaseCapture();
        }
        return;
    }
    if (capture && m_handle)
        ::SetCapture(m_handle);
    else if (!capture && MouseCapture())
        ::ReleaseCapture();
}

bool Control::IsDragStart(Point start, Point now)
{
    // Either direction is enough: with thresholds of 4, a move by 3 right and 3 down is no drag
    // yet, while 4 right alone is.
    return std::abs(now.x - start.x) >= ::GetSystemMetrics(SM_CXDRAG) ||
           std::abs(now.y - start.y) >= ::GetSystemMetrics(SM_CYDRAG);
}

Size Control::MeasureContent(int) const
{
    return {};
}

Size Control::MeasureText(std::string_view text, unsigned format, int width) const
{
    // Measured without the control's own window, so it works before that exists; Dpi() supplies
    // the scale.
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), Dpi());
    canvas.SetFont(GetFont());
    return canvas.MeasureText(text, format, width);
}

} // namespace framework
