/*
 * Implements a top-level window whose stored bounds mix the outer window's position with the
 * client area's size, so each move to or from real window coordinates adds or removes the frame.
 * Layout runs both ways: a size set by the user is read back into the tree, and a size computed by
 * the layout is pushed to the window, with m_inLayout keeping the resulting WM_SIZE from starting
 * another pass. Showing follows a fixed order of handle, layout, first placement, onShow, child
 * windows, then focus. ShowModal disables other windows, pumps messages until m_modalResult is set
 * and accepted, and undoes everything in a destructor. Messages enter through WindowProc, which
 * falls back to Control for what it doesn't finish itself.
 */
#include "platform/framework/Form.h"

#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Translation.h"
#include "platform/framework/Wide.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

namespace framework
{

namespace
{

// Lies in the WM_APP range, which Windows leaves to applications, so it can't collide with a
// system message. It is posted rather than sent, so that many changes made in one handler end in a
// single layout.
constexpr UINT kLayoutMessage = WM_APP + 0x100;

} // namespace

// The window starts hidden, yet it counts as visible for layout, so the tree can be arranged
// before the first show. The form registers itself with Screen here, and the destructor takes it
// out again as its last step.
Form::Form()
{
    m_visible = false;
    SetLayoutVisible(true);
    SetDesignBounds(Rect::FromBounds(0, 0, 320, 240));
    Screen::Instance().AddForm(this);
}

Form::~Form()
{
    if (onDestroy)
    {
        // An exception must not leave a destructor, as that would end the program, so whatever the
        // handler throws goes to the application's exception handling and the teardown continues.
        try
        {
            onDestroy(*this);
        }
        catch (...)
        {
            Application::Instance().HandleException(std::current_exception());
        }
    }
    // A menu still attached would be destroyed with the window, behind its owner's back.
    SetMenu(nullptr);
    // The controls go while the form is still a form: their last messages may reach it.
    DestroyComponents();
    m_activeControl = m_focusedControl = m_defaultButton = m_cancelButton = nullptr;
    // A form destroyed while still modal would leave its parent disabled. The parent is enabled
    // before this window is destroyed, so that the system can activate it next.
    if (m_modalParent && ::IsWindow(m_modalParent) && m_modal)
        ::EnableWindow(m_modalParent, TRUE);
    if (Handle())
    {
        m_destroying = true;
        // Must come before DestroyWindow, which takes the owned windows down with this one.
        PassOwnedForms();
        ::DestroyWindow(Handle());
    }
    Screen::Instance().RemoveForm(this);
}

// The system destroys a window's owned windows with it. A form that this one owns only for its
// stacking (a box shown while this one was active, above all) lives on as an object of its own, and
// a modal one would go on waiting for an answer with no window to give it: they pass to this
// window's own owner instead.
void Form::PassOwnedForms()
{
    // Handed over through the LPARAM, since a lambda that captures can't become the plain function
    // pointer EnumThreadWindows wants. The call returns only after the enumeration, so a local
    // object lives long enough. `to` is null when this window has no owner, and the forms then end
    // up without one as well.
    struct Passing
    {
        HWND from;
        HWND to;
    } passing{Handle(), ::GetWindow(Handle(), GW_OWNER)};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL
        {
            const auto& passing = *reinterpret_cast<const Passing*>(data);
            auto* form = dynamic_cast<Form*>(Control::FromHandle(window));
            // The enumeration covers all the thread's top-level windows, so those that aren't
            // forms or have another owner are passed over. Returning TRUE keeps the enumeration
            // going.
            if (!form || ::GetWindow(window, GW_OWNER) != passing.from)
                return TRUE;
            ::SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(passing.to));
            if (form->m_modalParent == passing.from)
            {
                form->m_modalParent = passing.to;
                // Still modal to the window it now stands above.
                if (form->m_modal && passing.to && ::IsWindowEnabled(passing.to))
                {
                    ::EnableWindow(passing.to, FALSE);
                    // Added to the form's own list, so that the cleanup in its running ShowModal
                    // enables this window again. Disabled without being listed, it would stay dead
                    // after the box closes.
                    form->m_modalDisabled.push_back(passing.to);
                }
            }
            if (form->m_popupParent == passing.from)
                form->m_popupParent = passing.to;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&passing));
}

// Computes the style from the properties alone and leaves out WS_VISIBLE, so a caller that applies
// it to a living window has to add that bit itself, as SetBorderStyle does.
DWORD Form::WindowStyle() const
{
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    switch (m_borderStyle)
    {
    case BorderStyle::None:
        style |= WS_POPUP;
        break;
    case BorderStyle::Single:
        style |= WS_CAPTION | WS_BORDER;
        break;
    case BorderStyle::Sizeable:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case BorderStyle::Dialog:
        style |= WS_CAPTION | DS_MODALFRAME | WS_DLGFRAME;
        break;
    case BorderStyle::ToolWindow:
        style |= WS_CAPTION;
        break;
    case BorderStyle::SizeToolWindow:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    }
    // The minimize and maximize boxes are nested under the system menu because Windows shows them
    // only on a caption that has WS_SYSMENU. Dialog and tool window borders get the menu but
    // neither box.
    if (m_borderStyle != BorderStyle::None && (m_borderIcons & BorderIconSystemMenu))
    {
        style |= WS_SYSMENU;
        const bool normalFrame = m_borderStyle == BorderStyle::Single || m_borderStyle == BorderStyle::Sizeable;
        if (normalFrame && (m_borderIcons & BorderIconMinimize))
            style |= WS_MINIMIZEBOX;
        if (normalFrame && (m_borderIcons & BorderIconMaximize))
            style |= WS_MAXIMIZEBOX;
    }
    return style;
}

DWORD Form::WindowExStyle() const
{
    // Lets GetNextDlgTabItem descend into child containers, which the Tab handling in DialogKey
    // and the first focus in SetVisible depend on.
    DWORD style = WS_EX_CONTROLPARENT;
    if (m_borderStyle == BorderStyle::ToolWindow || m_borderStyle == BorderStyle::SizeToolWindow)
        style |= WS_EX_TOOLWINDOW;
    if (m_borderStyle == BorderStyle::Dialog)
        style |= WS_EX_DLGMODALFRAME;
    // A form shown modally over a parent gets no taskbar button of its own, even with
    // m_showInTaskBar set.
    if (m_showInTaskBar && !m_modalParent && m_borderStyle != BorderStyle::ToolWindow)
        style |= WS_EX_APPWINDOW;
    if (m_allowDropFiles)
        style |= WS_EX_ACCEPTFILES;
    // Windows doesn't combine the help button with minimize or maximize boxes. Limiting it to
    // Dialog borders keeps them apart, since WindowStyle gives those no boxes.
    if ((m_borderIcons & BorderIconHelp) && m_borderStyle == BorderStyle::Dialog)
        style |= WS_EX_CONTEXTHELP;
    return style;
}

void Form::FillCreateParams(CreateParams& params)
{
    params.className = m_windowClassName.empty() ? L"RavlenForm" : m_windowClassName;
    params.ownClass = true;
    params.style = WindowStyle();
    params.exStyle = WindowExStyle();
    // For a top-level window this is the owner, not a container. The modal parent wins over the
    // popup parent while it is set.
    params.parent = m_modalParent ? m_modalParent : m_popupParent;
}

void Form::SetPopupParent(HWND owner)
{
    m_popupParent = owner;
    // While the form is modal its owner is the modal parent, so the new value is just stored. The
    // cleanup at the end of ShowModal applies it.
    if (Handle() && !m_modal)
        ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

// Returns what the frame adds around the client area, in width and height. A window of 336 by 279
// with a client of 320 by 240 gives 16 by 39. The real window is measured where possible, which
// includes a menu bar wrapped onto several lines.
Size Form::FrameSize() const
{
    if (Handle() && !::IsIconic(Handle()))
    {
        RECT window{};
        RECT client{};
        ::GetWindowRect(Handle(), &window);
        ::GetClientRect(Handle(), &client);
        return {(window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom};
    }
    // Without a window, or with a minimized one whose client area says nothing, the frame is
    // computed from the styles: an empty client rectangle is grown, and its size is then the frame
    // itself. This calculation allows for a menu bar of one line only.
    RECT r{0, 0, 0, 0};
    ::AdjustWindowRectExForDpi(&r, WindowStyle(), m_menu != nullptr, WindowExStyle(), static_cast<UINT>(m_dpi));
    return {r.right - r.left, r.bottom - r.top};
}

// The bounds hold the client size while window creation needs the outer one. With a frame of 16 by
// 39, a form of 320 by 240 is created at 336 by 279, at the same left and top.
Rect Form::CreationBounds() const
{
    const Rect& bounds = GetBounds();
    const Size frame = FrameSize();
    return Rect::FromBounds(bounds.left, bounds.top, bounds.Width() + frame.width, bounds.Height() + frame.height);
}

void Form::CreateHandle()
{
    // Once, after the derived form has built itself and before the windows take the texts.
    if (!m_translated)
    {
        m_translated = true;
        TranslateFormTexts(*this, GetTextTranslator());
    }
    // A copy and not a reference, because creating the window and attaching the menu can bring
    // WM_SIZE, which overwrites the stored bounds with the smaller client area. FitClient needs
    // the size from before that.
    const Rect designed = GetBounds();
    Control::CreateHandle();
    if (m_menu)
    {
        RECT before{};
        ::GetWindowRect(Handle(), &before);
        m_menu->AttachTo(*this);
        FitClient(designed.Width(), designed.Height(), before);
    }
    // Asked only now because the DPI depends on the monitor the window was created on. Scaling
    // comes before onCreate, so the handler sees the final sizes.
    const int actual = static_cast<int>(::GetDpiForWindow(Handle()));
    if (actual > 0 && actual != m_dpi)
        ScaleForDpi(actual);
    const Icon& icon = Application::Instance().GetIcon();
    if (!icon.IsEmpty())
    {
        ::SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                       reinterpret_cast<LPARAM>(icon.Handle(::GetSystemMetricsForDpi(SM_CXICON, m_dpi))));
        ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL,
                       reinterpret_cast<LPARAM>(icon.Handle(::GetSystemMetricsForDpi(SM_CXSMICON, m_dpi))));
    }
    if (m_allowDropFiles)
        ::DragAcceptFiles(Handle(), TRUE);
    // The value has no meaning beyond being non-null: GetPropW returns null for a property that
    // isn't there, so a null value couldn't be told from a missing one.
    if (!m_windowProperty.empty())
        ::SetPropW(Handle(), m_windowProperty.c_str(), reinterpret_cast<HANDLE>(1));
    // The flag keeps onCreate to a single call in the life of the form, even if its window is
    // created again later.
    if (!m_created)
    {
        m_created = true;
        if (onCreate)
            onCreate(*this);
    }
}

void Form::ApplyFontsTree(Control& control)
{
    control.ApplyFont();
    control.Invalidate();
    for (Control* child : control.Controls())
        ApplyFontsTree(*child);
}

// Rescales the whole tree from the current DPI to the new one. Alignment stays off while sizes and
// fonts change, so no layout works on a half-scaled tree, and one full layout follows at the end,
// after onDpiChanged has had its chance to adjust things.
void Form::ScaleForDpi(int newDpi)
{
    const int oldDpi = m_dpi;
    const Rect old = GetBounds();
    DisableAlign();
    LayoutEngine::ScaleTree(*this, newDpi, oldDpi);
    // The window stays where it is on the screen.
    const Rect scaled = GetBounds();
    SetLayoutBounds(Rect::FromBounds(old.left, old.top, scaled.Width(), scaled.Height()));
    m_dpi = newDpi;
    if (Handle() && !::IsIconic(Handle()) && !::IsZoomed(Handle()) && m_windowState != WindowState::FullScreen)
    {
        // The window takes the scaled size before the layout reads it back.
        const Size frame = FrameSize();
        // SetWindowPos sends WM_SIZE before it returns. With the flag set, WindowProc skips its
        // own sync and layout, which would otherwise run before the fonts are scaled.
        m_inLayout = true;
        ::SetWindowPos(Handle(), nullptr, 0, 0, scaled.Width() + frame.width, scaled.Height() + frame.height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_inLayout = false;
    }
    ApplyFontsTree(*this);
    EnableAlign();
    if (onDpiChanged)
        onDpiChanged(*this, oldDpi, newDpi);
    RunLayout();
}

// Takes the position from the outer window but the size from the client area, the mix that the
// stored bounds use. A minimized window is skipped, as its parked position and empty client would
// overwrite the real bounds.
void Form::SyncBoundsFromWindow()
{
    if (!Handle() || ::IsIconic(Handle()))
        return;
    RECT window{};
    RECT client{};
    ::GetWindowRect(Handle(), &window);
    ::GetClientRect(Handle(), &client);
    SetLayoutBounds(Rect::FromBounds(window.left, window.top, client.right, client.bottom));
}

void Form::ScheduleLayout()
{
    // Requests made during a layout are dropped, since they come from the changes that the layout
    // itself makes. A second request before the posted message arrives adds nothing.
    if (m_layoutPending || m_inLayout)
        return;
    m_layoutPending = true;
    // Without a window nothing can be posted, but the pending mark stays. SetVisible runs the
    // layout itself once the handle exists.
    if (Handle())
        ::PostMessageW(Handle(), kLayoutMessage, 0, 0);
}

// Arranges the tree and brings the window to the size that results. Without auto size the window's
// real size is read first and leads; with auto size the content decides and the window follows.
void Form::RunLayout()
{
    if (m_inLayout || IsAlignDisabled())
        return;
    m_inLayout = true;
    m_layoutPending = false;
    // Clears the flag on each way out, including the early return without a handle and an
    // exception from a layout. Left set, it would block every later layout.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inLayout};
    if (!GetAutoSize())
        SyncBoundsFromWindow();
    LayoutEngine::LayoutTree(*this);
    if (!Handle())
        return;
    const Rect& bounds = GetBounds();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // Minimized, maximized and full-screen windows keep the size the system or SetWindowState gave
    // them, so there the layout result isn't forced onto the window.
    if (!::IsIconic(Handle()) && !::IsZoomed(Handle()) && m_windowState != WindowState::FullScreen &&
        (client.right != bounds.Width() || client.bottom != bounds.Height()))
    {
        const Size frame = FrameSize();
        ::SetWindowPos(Handle(), nullptr, 0, 0, bounds.Width() + frame.width, bounds.Height() + frame.height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The frame may not give the size asked for (a menu bar that wraps): lay out what we got.
        ::GetClientRect(Handle(), &client);
        if (client.right != bounds.Width() || client.bottom != bounds.Height())
        {
            SetLayoutBounds(Rect::FromBounds(bounds.left, bounds.top, client.right, client.bottom));
            LayoutEngine::ArrangeChildren(*this);
        }
    }
    ApplyLayout();
}

// Width and height are those of the client area, left and top those of the outer window. After the
// resize, FitClient corrects what a wrapped menu bar took from the client height.
void Form::SetBounds(int left, int top, int width, int height)
{
    SetDesignBounds(Rect::FromBounds(left, top, width, height));
    if (Handle())
    {
        const Size frame = FrameSize();
        ::SetWindowPos(Handle(), nullptr, left, top, width + frame.width, height + frame.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        RECT placed{};
        ::GetWindowRect(Handle(), &placed);
        FitClient(width, height, placed);
    }
}

// Makes up for a menu bar that wrapped. Say 240 was asked for, a window 279 high gives 220, and
// its top is 760 on a work area ending at 1040: the outer height becomes 299. The bottom, 1039
// before, would now be 1059, so the top moves up to 741. A window that already passed the bottom
// beforehand isn't moved.
void Form::FitClient(int width, int height, const RECT& before)
{
    if (!Handle() || ::IsIconic(Handle()) || ::IsZoomed(Handle()) || m_windowState == WindowState::FullScreen)
        return;
    RECT client{};
    RECT window{};
    ::GetClientRect(Handle(), &client);
    ::GetWindowRect(Handle(), &window);
    int outer = window.bottom - window.top;
    // Only a client of the right width but too little height counts as a wrapped bar. If the width
    // differs too, the system limited the window for another reason, and growing it wouldn't help.
    if (m_menu && client.right == width && client.bottom < height)
        outer += height - client.bottom;
    // A window that fitted its monitor still does: it goes up by what would pass the bottom.
    const Rect work = Screen::Instance().MonitorOfWindow(Handle()).workArea;
    int top = window.top;
    if (before.bottom <= work.bottom && top + outer > work.bottom)
        top = std::max(static_cast<int>(work.top), work.bottom - outer);
    if (outer != window.bottom - window.top || top != window.top)
        ::SetWindowPos(Handle(), nullptr, window.left, top, window.right - window.left, outer,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetClientSize(int width, int height)
{
    SetBounds(Left(), Top(), width, height);
}

// Replacing GWL_STYLE would drop WS_VISIBLE, as WindowStyle never includes it, so it is added back
// from m_visible. Windows caches the frame, and SWP_FRAMECHANGED makes it take up the new styles.
void Form::SetBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    if (Handle())
    {
        ::SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(WindowStyle() | (m_visible ? WS_VISIBLE : 0)));
        ::SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(WindowExStyle()));
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void Form::SetBorderIcons(unsigned icons)
{
    m_borderIcons = icons;
    SetBorderStyle(m_borderStyle);
}

WindowState Form::GetWindowState() const
{
    // Full screen is the form's own state, which the system knows nothing of, so it has to be
    // answered before asking the window. Without a window, the stored state is the one wanted at
    // the first show.
    if (m_windowState == WindowState::FullScreen || !Handle())
        return m_windowState;
    if (::IsIconic(Handle()))
        return WindowState::Minimized;
    if (::IsZoomed(Handle()))
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetWindowState(WindowState state)
{
    const WindowState previous = GetWindowState();
    if (state == previous)
        return;
    if (previous == WindowState::FullScreen && Handle())
    {
        // Set to Normal before the style and bounds are restored: the WM_SIZE these cause then
        // finds the state unchanged and doesn't report a change of its own.
        m_windowState = WindowState::Normal;
        SetBorderStyle(m_borderStyle);
        const Rect& b = m_boundsBeforeFullScreen;
        ::SetWindowPos(Handle(), nullptr, b.left, b.top, b.Width(), b.Height(), SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    // Stored before ShowWindow, whose WM_SIZE compares against it. As both already agree,
    // onWindowStateChange is called once, at the end of this method. A hidden form just keeps the
    // value, and SetVisible applies it.
    m_windowState = state;
    if (!Handle() || !m_visible)
        return;
    switch (state)
    {
    case WindowState::Normal:
        ::ShowWindow(Handle(), SW_RESTORE);
        break;
    case WindowState::Minimized:
        ::ShowWindow(Handle(), SW_MINIMIZE);
        break;
    case WindowState::Maximized:
        ::ShowWindow(Handle(), SW_MAXIMIZE);
        break;
    case WindowState::FullScreen:
    {
        // Restored first, so that the rectangle saved below is the normal one and not that of a
        // maximized or minimized window. Leaving full screen puts the window back to exactly this
        // outer rectangle.
        if (::IsZoomed(Handle()) || ::IsIconic(Handle()))
            ::ShowWindow(Handle(), SW_RESTORE);
        RECT window{};
        ::GetWindowRect(Handle(), &window);
        m_boundsBeforeFullScreen = {window.left, window.top, window.right, window.bottom};
        const MonitorInfo monitor = Screen::Instance().MonitorOfWindow(Handle());
        ::SetWindowLongPtrW(Handle(), GWL_STYLE,
                            static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
        const Rect& b = monitor.bounds;
        ::SetWindowPos(Handle(), HWND_TOP, b.left, b.top, b.Width(), b.Height(), SWP_FRAMECHANGED);
        break;
    }
    }
    if (onWindowStateChange)
        onWindowStateChange(*this);
}

void Form::SetAllowDropFiles(bool allow)
{
    m_allowDropFiles = allow;
    if (Handle())
        ::DragAcceptFiles(Handle(), allow);
}

void Form::SetMenu(MainMenu* menu)
{
    if (m_menu == menu)
        return;
    // The client keeps its size: the window grows or shrinks by the bar.
    RECT client{};
    RECT before{};
    // Measured before the old menu is detached, since that already changes the client area. When
    // the window is minimized, maximized or full screen its size isn't the form's to choose, so
    // only the menu is swapped.
    const bool keep = Handle() && !::IsIconic(Handle()) && !::IsZoomed(Handle()) &&
                      m_windowState != WindowState::FullScreen && ::GetClientRect(Handle(), &client) &&
                      ::GetWindowRect(Handle(), &before);
    if (m_menu && Handle())
        m_menu->DetachFrom(*this);
    m_menu = menu;
    if (m_menu && Handle())
        m_menu->AttachTo(*this);
    if (keep)
    {
        const Size frame = FrameSize();
        ::SetWindowPos(Handle(), nullptr, 0, 0, client.right + frame.width, client.bottom + frame.height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        FitClient(client.right, client.bottom, before);
    }
    LayoutChanged();
}

// The control is remembered even when it can't take the focus yet. SetVisible and WM_SETFOCUS use
// it later, once its window exists.
void Form::SetActiveControl(Control* control)
{
    m_activeControl = control;
    if (control && Handle() && ::IsWindowVisible(Handle()) && control->Handle() && control->CanFocus())
        ::SetFocus(control->Handle());
}

void Form::FocusChanged(Control* control)
{
    // The form's own window receiving the focus doesn't count as leaving a control, so the last
    // focused one stays remembered.
    if (control == this || control == m_focusedControl)
        return;
    Control* previous = m_focusedControl;
    m_focusedControl = control;
    m_activeControl = control;
    // Containers take part: a frame is left when the focus goes to a control outside it, and is
    // entered before the control inside it.
    auto chain = [this](Control* c)
    {
        std::vector<Control*> controls;
        for (; c && c != this; c = c->Parent())
            controls.push_back(c);
        return controls;
    };
    // Each chain runs from the control outwards, without the form. Moving from an edit in group A
    // to one in group B gives {editA, A} and {editB, B}: exits run editA, A, and entries run
    // reversed as B, editB. Within one group, the group is in both chains and hears nothing. A
    // null control gives an empty chain, so the whole old chain is left.
    const std::vector<Control*> left = chain(previous);
    const std::vector<Control*> entered = chain(control);
    auto contains = [](const std::vector<Control*>& controls, Control* c)
    { return std::find(controls.begin(), controls.end(), c) != controls.end(); };
    for (Control* c : left)
        if (!contains(entered, c))
            c->OnExit();
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        if (!contains(left, *it))
            (*it)->OnEnter();
}

// These pointers don't own their controls, so each one naming the destroyed control is cleared.
// Otherwise the next focus change or Enter key would reach a deleted object.
void Form::ControlDestroyed(Control* control) noexcept
{
    if (m_activeControl == control)
        m_activeControl = nullptr;
    if (m_focusedControl == control)
        m_focusedControl = nullptr;
    if (m_defaultButton == control)
        m_defaultButton = nullptr;
    if (m_cancelButton == control)
        m_cancelButton = nullptr;
}

// Searches depth first in child order, so the first match wins when several buttons claim the same
// role.
Control* Form::FindButton(bool cancel) const
{
    std::function<Control*(const Control&)> find = [&](const Control& parent) -> Control*
    {
        for (Control* child : parent.Controls())
        {
            if (child->IsVisible() && (cancel ? child->IsCancelButton() : child->IsDefaultButton()))
                return child;
            if (Control* found = find(*child))
                return found;
        }
        return nullptr;
    };
    return find(*this);
}

void Form::PlaceOnFirstShow()
{
    Form* main = Application::Instance().MainForm();
    // A main form that is hidden or has no window yet gives no useful place, so the primary
    // monitor is used instead.
    const bool mainUsable = main && main != this && main->Handle() && ::IsWindowVisible(main->Handle());
    Rect area;
    switch (m_position)
    {
    case FormPosition::Designed:
        return;
    case FormPosition::Default:
    case FormPosition::ScreenCenter:
        area = (mainUsable ? Screen::Instance().MonitorOfWindow(main->Handle()) : Screen::Instance().PrimaryMonitor())
                   .workArea;
        break;
    case FormPosition::MainFormCenter:
    case FormPosition::OwnerFormCenter:
    {
        HWND around = m_position == FormPosition::OwnerFormCenter && m_modalParent
                          ? m_modalParent
                          : (mainUsable ? main->Handle() : nullptr);
        if (!around)
        {
            area = Screen::Instance().PrimaryMonitor().workArea;
            break;
        }
        RECT r{};
        ::GetWindowRect(around, &r);
        area = {r.left, r.top, r.right, r.bottom};
        break;
    }
    }
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // A window of 336 by 279 on a work area of 1920 by 1040 at the origin lands at 792, 380. The
    // negative result for an area smaller than the window, such as -68 for a width of 200, is
    // dealt with by the limits below.
    int left = area.left + (area.Width() - width) / 2;
    int top = area.top + (area.Height() - height) / 2;
    // Keep the whole window on its monitor.
    const Rect work = Screen::Instance().MonitorOfRect(Rect::FromBounds(left, top, width, height)).workArea;
    // The right edge is limited first and the left edge last. For a window larger than the work
    // area the left and top therefore win, which keeps the caption within reach.
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const Rect& bounds = GetBounds();
    SetLayoutBounds(Rect::FromBounds(left, top, bounds.Width(), bounds.Height()));
}

void Form::MakeWaitingChildWindows()
{
    if (!ChildWindowsWaitForShow())
        return;
    // Marked before the layout and the creation below, so that the children count as made while
    // both run.
    m_childWindowsMade = true;
    if (!Handle())
        return;
    // The size the window took when shown (maximized) is laid out before the windows are made.
    if (m_layoutPending)
        RunLayout();
    CreateChildHandles();
}

void Form::SetVisible(bool visible)
{
    if (visible)
    {
        // All three conditions matter: a form marked visible whose window is missing or was hidden
        // by other means still goes through the full show.
        if (m_visible && Handle() && ::IsWindowVisible(Handle()))
            return;
        HandleNeeded();
        // The layout must precede the placement, which centres the window by its actual size.
        // Placement happens on the first show only, so a form shown again stays where the user
        // moved it.
        RunLayout();
        if (!m_shownOnce)
        {
            PlaceOnFirstShow();
            m_shownOnce = true;
        }
        if (onShow)
            onShow(*this);
        m_visible = true;
        // A maximized or full-screen window has its size only once shown; the others have theirs now,
        // and their windows are best made before the form shows.
        const bool sizedByShowing = m_windowState == WindowState::Maximized || m_windowState == WindowState::FullScreen;
        if (!sizedByShowing)
            MakeWaitingChildWindows();
        int command = SW_SHOWNORMAL;
        if (m_windowState == WindowState::Maximized)
            command = SW_SHOWMAXIMIZED;
        else if (m_windowState == WindowState::Minimized)
            command = SW_SHOWMINIMIZED;
        ::ShowWindow(Handle(), command);
        if (m_windowState == WindowState::FullScreen)
        {
            // SetWindowState does nothing when the state is the current one, so the stored state
            // is put back to Normal first. Without this, a form set to full screen while hidden
            // would show at its normal size.
            m_windowState = WindowState::Normal;
            SetWindowState(WindowState::FullScreen);
        }
        MakeWaitingChildWindows();
        // The focus comes last, since the active control's window may have been made only a line
        // before. Without a usable active control, the first tab stop gets it.
        if (m_activeControl && m_activeControl->Handle() && m_activeControl->CanFocus())
            ::SetFocus(m_activeControl->Handle());
        else if (HWND first = ::GetNextDlgTabItem(Handle(), nullptr, FALSE))
            ::SetFocus(first);
        return;
    }
    if (!m_visible)
        return;
    m_visible = false;
    if (Handle())
        ::ShowWindow(Handle(), SW_HIDE);
    if (onHide)
        onHide(*this);
}

bool Form::CloseQuery()
{
    bool canClose = true;
    if (onCloseQuery)
        onCloseQuery(*this, canClose);
    return canClose;
}

void Form::DoClose(CloseAction& action)
{
    if (onClose)
        onClose(*this, action);
}

void Form::Close()
{
    if (m_modal)
    {
        // The modal loop asks CloseQuery and onClose itself.
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    Application& application = Application::Instance();
    // The main form closes with Free by default, which ends the application; other forms are
    // merely hidden. onClose may replace either choice.
    CloseAction action = application.MainForm() == this ? CloseAction::Free : CloseAction::Hide;
    DoClose(action);
    switch (action)
    {
    case CloseAction::None:
        return;
    case CloseAction::Hide:
        Hide();
        return;
    case CloseAction::Minimize:
        SetWindowState(WindowState::Minimized);
        return;
    case CloseAction::Free:
        Hide();
        if (application.MainForm() == this)
        {
            application.Terminate();
        }
        else if (Component* owner = Owner())
        {
            // Deletion waits in the queue because Close can be running inside one of this form's
            // own messages or handlers, which still use the object after it returns. A form
            // without an owner is hidden and nothing more.
            application.QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, owner);
        }
        return;
    }
}

// Decides whether a modal answer stands. If CloseQuery refuses or onClose picks None, the result
// goes back to mrNone, which ExecuteModal takes as the sign to keep running. Free is queued here
// too, as ShowModal is still on the stack and uses the form.
void Form::CloseModal()
{
    CloseAction action = CloseAction::None;
    if (CloseQuery())
    {
        action = CloseAction::Hide;
        DoClose(action);
    }
    if (action == CloseAction::None)
        m_modalResult = mrNone;
    else if (action == CloseAction::Free)
        if (Component* owner = Owner())
            Application::Instance().QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, owner);
}

int Form::ShowModal()
{
    Application& application = Application::Instance();
    if (m_visible || !Enabled() || m_modal)
    {
        std::string reasons;
        if (m_visible)
            reasons += " already visible";
        if (!Enabled())
            reasons += " not enabled";
        if (m_modal)
            reasons += " already modal";
        throw std::logic_error("ShowModal for " + Name() + " impossible, because" + reasons);
    }
    if (application.Terminated())
        return mrCancel;
    // A control holding the mouse, in the middle of a drag for example, would keep receiving the
    // input meant for the modal form.
    if (HWND capture = ::GetCapture())
    {
        ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
        ::ReleaseCapture();
    }
    // The owner's top-level window is preferred, then the active window. The form's own window is
    // ruled out, as a window can't own itself.
    HWND parent = nullptr;
    if (auto* owner = dynamic_cast<Control*>(Owner()))
        parent = owner->TopLevelWindow();
    if (!parent)
        parent = ::GetActiveWindow();
    if (parent == Handle())
        parent = nullptr;
    m_modalParent = parent;
    if (Handle())
        ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parent));

    // The list is a member so that PassOwnedForms can add to it while the modal loop runs. It
    // holds only windows that were enabled, so one already disabled by an outer modal form isn't
    // enabled when this one closes.
    std::vector<HWND>& disabled = m_modalDisabled;
    disabled.clear();
    if (m_modalScope == ModalScope::Owner)
    {
        if (parent && ::IsWindowEnabled(parent))
            disabled.push_back(parent);
    }
    else
    {
        for (Form* form : Screen::Instance().Forms())
            if (form != this && form->Handle() && ::IsWindowVisible(form->Handle()) &&
                ::IsWindowEnabled(form->Handle()))
                disabled.push_back(form->Handle());
    }
    // Read before the windows are disabled, because the focus may be gone from them afterwards.
    HWND previousFocus = ::GetFocus();
    m_modal = true;
    m_modalResult = mrNone;
    for (HWND window : disabled)
        ::EnableWindow(window, FALSE);

    // Being a destructor, the cleanup also runs when showing the form or the message loop throws,
    // so the other windows can't stay disabled. It is set up before Show for that reason.
    struct Restore
    {
        Form& form;
        std::vector<HWND>& disabled;
        HWND previousFocus;
        ~Restore()
        {
            // Enabled before hiding, so that the system activates the parent and not another program.
            for (HWND window : disabled)
                if (::IsWindow(window))
                    ::EnableWindow(window, TRUE);
            disabled.clear();
            form.m_modal = false;
            form.Hide();
            // The parent may have gone meanwhile and passed the form on to its own owner.
            if (HWND owner = form.m_modalParent; owner && ::IsWindow(owner) && ::IsWindowEnabled(owner))
                ::SetActiveWindow(owner);
            if (previousFocus && ::IsWindow(previousFocus))
                ::SetFocus(previousFocus);
            form.m_modalParent = nullptr;
            if (form.m_popupParent && form.Handle() && ::IsWindow(form.Handle()))
                ::SetWindowLongPtrW(form.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(form.m_popupParent));
        }
    } restore{*this, disabled, previousFocus};

    Show();
    ::SetActiveWindow(Handle());
    ExecuteModal();
    // The returned value is taken before the cleanup runs, so what onHide does to m_modalResult no
    // longer changes the answer.
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    return m_modalResult;
}

// Pumps messages until a result is set and accepted. Closing is tried at the top of the loop and
// not where the result is set, so the handler that set it has returned by then. A refused close
// leaves mrNone, and the loop goes on.
void Form::ExecuteModal()
{
    Application& application = Application::Instance();
    for (;;)
    {
        // A modal form whose window is gone can be answered no more.
        if (application.Terminated() || !Handle())
            m_modalResult = mrCancel;
        if (m_modalResult != mrNone)
        {
            CloseModal();
            if (m_modalResult != mrNone)
                break;
        }
        if (!application.HandleMessage())
        {
            // The quit message belongs to the outer loop: put it back.
            ::PostQuitMessage(0);
            m_modalResult = mrCancel;
        }
    }
}

// Looks through the action lists in the form's component tree and then the main menu. Other forms
// owned by this one are skipped along with all they own, so their shortcuts don't fire from here.
bool Form::IsShortCut(std::uint16_t key, unsigned shift)
{
    const ShortCut shortCut{key, shift & kKeyModifiers};
    std::function<bool(const Component&)> search = [&](const Component& component)
    {
        for (const auto& owned : component.Components())
        {
            if (auto* list = dynamic_cast<ActionList*>(owned.get()); list && list->IsShortCut(shortCut))
                return true;
            if (dynamic_cast<Form*>(owned.get()) == nullptr && search(*owned))
                return true;
        }
        return false;
    };
    if (search(*this))
        return true;
    return m_menu && m_menu->IsShortCut(shortCut);
}

// Handles the keys of dialog navigation and returns true when the key is used up. Each case asks
// the focused control first, so a control that wants Tab, Enter, Escape or the arrows keeps them.
// With Ctrl or Alt held, nothing is handled; Shift is let through for moving backwards with Tab.
bool Form::DialogKey(Control* target, std::uint16_t& key, unsigned shift)
{
    if ((shift & (ShiftCtrl | ShiftAlt)) != 0)
        return false;
    switch (key)
    {
    case VK_TAB:
    {
        if (target->WantsKey(VK_TAB, shift))
            return false;
        HWND next = ::GetNextDlgTabItem(Handle(), ::GetFocus(), (shift & ShiftShift) != 0);
        if (next)
            ::SetFocus(next);
        return true;
    }
    case VK_RETURN:
    {
        if (target->WantsKey(VK_RETURN, shift))
            return false;
        // Only a push button takes Enter for itself; on a check box or radio button Enter is the
        // dialog's default button, and Space (the system control's own key) toggles the box.
        if (dynamic_cast<Button*>(target) && target->IsEnabled())
        {
            target->Click();
            return true;
        }
        Control* button = DefaultButton();
        if (button && button->IsVisible() && button->IsEnabled())
        {
            button->Click();
            return true;
        }
        return false;
    }
    case VK_ESCAPE:
    {
        if (target->WantsKey(VK_ESCAPE, shift))
            return false;
        Control* button = CancelButton();
        if (button && button->IsVisible() && button->IsEnabled())
        {
            button->Click();
            return true;
        }
        return false;
    }
    // The arrows move within a group of button-like controls, left and up going backwards. The key
    // is used up even if the group has no other member to move to.
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    {
        if (!target->IsButtonControl() || target->WantsKey(key, shift))
            return false;
        HWND next = ::GetNextDlgGroupItem(Handle(), ::GetFocus(), key == VK_LEFT || key == VK_UP);
        if (next && next != ::GetFocus())
            ::SetFocus(next);
        return true;
    }
    default:
        return false;
    }
}

bool Form::Mnemonic(char32_t character)
{
    std::function<Control*(Control&)> find = [&](Control& parent) -> Control*
    {
        for (Control* child : parent.Controls())
        {
            // A hidden or disabled container is skipped with all its content, so a letter can't
            // trigger a control the user can't reach. The first match in depth-first order is
            // taken.
            if (!child->IsVisible() || !child->IsEnabled())
                continue;
            if (child->AcceptsMnemonic() && AcceleratorOf(child->Text()) == character)
                return child;
            if (Control* found = find(*child))
                return found;
        }
        return nullptr;
    };
    Control* control = find(*this);
    return control && control->DoMnemonic();
}

LRESULT Form::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case kLayoutMessage:
        if (m_layoutPending)
            RunLayout();
        return 0;
    case WM_SETTINGCHANGE:
        ForgetSystemFonts();
        break;
    case WM_SIZE:
    {
        // Resizes made by the form itself are ignored here, since the code that made them finishes
        // the layout. A minimized window has no client size worth taking over.
        if (wParam != SIZE_MINIMIZED && !m_inLayout)
        {
            SyncBoundsFromWindow();
            RunLayout();
        }
        if (m_windowState != WindowState::FullScreen)
        {
            const WindowState state = wParam == SIZE_MINIMIZED   ? WindowState::Minimized
                                      : wParam == SIZE_MAXIMIZED ? WindowState::Maximized
                                                                 : WindowState::Normal;
            // Reports changes the user made through the caption or taskbar. Those from
            // SetWindowState already match the stored state, and a form not yet shown reports
            // nothing.
            if (state != m_windowState && m_visible)
            {
                m_windowState = state;
                if (onWindowStateChange)
                    onWindowStateChange(*this);
            }
        }
        OnSize();
        return 0;
    }
    case WM_MOVE:
        // A minimized window is parked off the screen, and that position must not replace the real
        // one. Only left and top change here; the client size is kept.
        if (!::IsIconic(Handle()))
        {
            RECT window{};
            ::GetWindowRect(Handle(), &window);
            const Rect& bounds = GetBounds();
            SetLayoutBounds(Rect::FromBounds(window.left, window.top, bounds.Width(), bounds.Height()));
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
        {
            if (onActivate)
                onActivate(*this);
        }
        else
        {
            Application::Instance().CancelHint();
            if (onDeactivate)
                onDeactivate(*this);
        }
        break;
    case WM_SETFOCUS:
        // While the controls' windows wait for the first show (a maximized window is activated before it
        // has its size), asking for the active one's would make it at a place it leaves at once; the show
        // focuses it once they are made.
        if (ChildWindowsWaitForShow())
            break;
        if (m_activeControl && m_activeControl->Handle() && m_activeControl->CanFocus())
        {
            ::SetFocus(m_activeControl->Handle());
            return 0;
        }
        break;
    case WM_ACTIVATEAPP:
        Application::Instance().ActivateApp(wParam != 0);
        break;
    case WM_QUERYENDSESSION:
        return Application::Instance().QueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        if (wParam)
            Application::Instance().EndSession();
        return 0;
    case WM_DPICHANGED:
    {
        const int newDpi = LOWORD(wParam);
        const RECT& suggested = *reinterpret_cast<RECT*>(lParam);
        // The suggested rectangle is applied with the layout held back, because the controls still
        // have their old sizes. ScaleForDpi then scales the tree and lays it out.
        m_inLayout = true;
        ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                       suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        m_inLayout = false;
        if (newDpi != m_dpi)
            ScaleForDpi(newDpi);
        return 0;
    }
    case WM_DROPFILES:
    {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> files;
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i)
        {
            // With a null buffer the call returns the length without the terminator. The second
            // call is told of one more character, which falls on the string's own closing null.
            std::wstring name(::DragQueryFileW(drop, i, nullptr, 0), L'\0');
            ::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            files.push_back(Narrow(name));
        }
        ::DragFinish(drop);
        // The drop handle is already released at this point, so the handler works on copied names
        // and may take its time.
        if (onDropFiles)
            onDropFiles(*this, files);
        return 0;
    }
    case WM_GETMINMAXINFO:
    {
        // The constraints limit the client area while Windows asks for outer sizes, so the frame
        // is added: a minWidth of 300 with a frame 16 wide gives 316. Zero means no limit, and the
        // system's own value stays.
        MINMAXINFO& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        const Constraints& constraints = GetConstraints();
        const Size frame = FrameSize();
        if (constraints.minWidth > 0)
            info.ptMinTrackSize.x = constraints.minWidth + frame.width;
        if (constraints.minHeight > 0)
            info.ptMinTrackSize.y = constraints.minHeight + frame.height;
        if (constraints.maxWidth > 0)
            info.ptMaxTrackSize.x = constraints.maxWidth + frame.width;
        if (constraints.maxHeight > 0)
            info.ptMaxTrackSize.y = constraints.maxHeight + frame.height;
        return 0;
    }
    case WM_INITMENUPOPUP:
        MenuItem::InitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
    {
        const std::string hint = MenuItem::HintOf(reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam));
        if (Application::Instance().onHint)
            Application::Instance().onHint(hint);
        break;
    }
    default:
        break;
    }
    return Control::WindowProc(message, wParam, lParam);
}

void Form::SaveSession()
{
    if (!m_session || !Handle())
        return;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be filled in beforehand. The normal position is
    // used so that a maximized window saves the size it would be restored to.
    placement.length = sizeof(placement);
    ::GetWindowPlacement(Handle(), &placement);
    const RECT& r = placement.rcNormalPosition;
    const Size frame = FrameSize();
    m_session->WriteInteger("Left", r.left);
    m_session->WriteInteger("Top", r.top);
    // Width and height are saved without the frame, matching what RestoreSession passes to
    // SetBounds.
    m_session->WriteInteger("Width", (r.right - r.left) - frame.width);
    m_session->WriteInteger("Height", (r.bottom - r.top) - frame.height);
    m_session->WriteInteger("WindowState", static_cast<int>(GetWindowState()));
}

void Form::RestoreSession()
{
    if (!m_session)
        return;
    const Rect& current = GetBounds();
    // The current bounds serve as defaults, so values absent from the session leave the form as it
    // is.
    int left = current.left;
    int top = current.top;
    int width = current.Width();
    int height = current.Height();
    int state = static_cast<int>(WindowState::Normal);
    const bool placed = m_session->ReadInteger("Left", left) && m_session->ReadInteger("Top", top);
    m_session->ReadInteger("Width", width);
    m_session->ReadInteger("Height", height);
    m_session->ReadInteger("WindowState", state);
    // A window that was minimised comes back normal; one whose monitor is gone comes back fully
    // on the nearest one.
    WindowState restored = static_cast<WindowState>(std::clamp(state, 0, 3));
    if (restored == WindowState::Minimized)
        restored = WindowState::Normal;
    if (placed)
    {
        const Rect work = Screen::Instance().MonitorOfPoint({left, top}).workArea;
        const Size frame = FrameSize();
        // With a work area ending at 1920, a saved left of 1900, a width of 320 and a frame of 16,
        // the window moves to 1584 and fits entirely. One wider than the work area starts at its
        // left edge.
        left = std::max(work.left, std::min(left, work.right - (width + frame.width)));
        top = std::max(work.top, std::min(top, work.bottom - (height + frame.height)));
        // Without this, PlaceOnFirstShow would centre the form on its first show and undo the
        // restored position.
        m_position = FormPosition::Designed;
    }
    SetBounds(left, top, width, height);
    // Set after the bounds, so the normal size is in place underneath when the window is
    // maximized. On a form not yet visible the state is only stored and takes effect when it
    // shows.
    SetWindowState(restored);
}

Frame::Frame()
{
    SetBounds(0, 0, 320, 240);
}

void Frame::FillCreateParams(CreateParams& params)
{
    Control::FillCreateParams(params);
    // Lets Tab navigation enter the controls inside the frame, which GetNextDlgTabItem would
    // otherwise treat as a single child.
    params.exStyle |= WS_EX_CONTROLPARENT;
}

} // namespace framework
