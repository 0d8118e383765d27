/*
 * Runs the program's message loop and the services around it: key routing, hints, timers and the
 * screen's monitors, forms and cursors. Run repeats HandleMessage, which takes one message and
 * hands it through ProcessMessage to PreTranslateMessage; a key that a handler takes there is
 * neither translated nor dispatched. Timer ticks come back through the same loop, and the hint
 * window is shown and hidden by such a timer. Exceptions caught in the idle handler, in key
 * routing and in timer callbacks end in HandleException.
 */
#include "platform/framework/Application.h"

#include "platform/framework/DragManager.h"
#include "platform/framework/Form.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/Wide.h"
#include "platform/framework/Win32Error.h"
#include "platform/rtl/MainThread.h"

#include <commctrl.h>
#include <shellscalingapi.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace framework
{

void HintWindow::ActivateHint(const Rect& bounds, std::string text)
{
    // Stored before the window is shown, since Paint draws from m_hintText.
    m_hintText = std::move(text);
    HandleNeeded();
    ::SetWindowPos(Handle(), HWND_TOPMOST, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
}

void HintWindow::HideHint()
{
    if (Handle())
        ::ShowWindow(Handle(), SW_HIDE);
}

// Measures without the hint's own handle, so the size can be had before the window exists. At 96
// dpi a text 100 wide gives a window 108 wide; WS_BORDER takes 1 on each side and Paint insets by
// 3, which leaves the 100 that were measured. Change these together, or the text may wrap
// differently.
Size HintWindow::CalcHintRect(int maxWidth, const std::string& text, int dpi) const
{
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), dpi);
    canvas.SetFont(GetFont());
    const Size size = canvas.MeasureText(text, TextWordBreak | TextNoPrefix, maxWidth);
    const int pad = ScaleByDpi(4, dpi, 96);
    return {size.width + 2 * pad, size.height + 2 * pad};
}

void HintWindow::FillCreateParams(CreateParams& params)
{
    params.className = L"RavlenHint";
    params.style = WS_POPUP | WS_BORDER;
    params.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

LRESULT HintWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    // HTTRANSPARENT passes the mouse on to the window of the same thread beneath, so the control
    // under the hint goes on getting its mouse messages.
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    return Control::WindowProc(message, wParam, lParam);
}

void HintWindow::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, GetColor() == kColorDefault ? kColorInfoBk : GetColor());
    canvas.SetTextColor(kColorInfoText);
    const int pad = Scale96(3);
    canvas.TextRect(client.Inflate(-pad, -pad), m_hintText, TextWordBreak | TextNoPrefix);
}

namespace
{

// Leads from a system timer id back to its object, as the callback gets just the id. A timer has
// an entry while its m_id is non-zero.
std::map<UINT_PTR, Timer*>& Timers()
{
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}

} // namespace

// The entry must go with the object: KillTimer does not remove a WM_TIMER already posted, and
// TimerProc drops such a late tick because it no longer finds the id.
Timer::~Timer()
{
    if (m_id)
    {
        ::KillTimer(nullptr, m_id);
        Timers().erase(m_id);
    }
}

void Timer::SetInterval(unsigned milliseconds)
{
    m_interval = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Restart();
}

// SetInterval and SetEnabled both come here, so either one restarts the countdown of a running
// timer: with 1000 ms set, SetEnabled(true) after 900 ms puts the tick off by another full 1000.
// An interval of 0 leaves the timer stopped.
void Timer::Restart()
{
    if (m_id)
    {
        ::KillTimer(nullptr, m_id);
        Timers().erase(m_id);
        m_id = 0;
    }
    if (m_enabled && m_interval > 0)
    {
        // Without a window the system picks the id itself. Ticks go to the calling thread's queue,
        // so that thread must dispatch messages. If SetTimer fails, m_id stays 0 and nothing is
        // registered.
        m_id = ::SetTimer(nullptr, 0, m_interval, TimerProc);
        if (m_id)
            Timers()[m_id] = this;
    }
}

void CALLBACK Timer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    try
    {
        auto it = Timers().find(id);
        if (it != Timers().end() && it->second->onTimer)
            it->second->onTimer(*it->second);
    }
    catch (...)
    {
        Application::Instance().HandleException(std::current_exception());
    }
}

Application& Application::Instance()
{
    // Never destroyed: controls that outlive main still report to it.
    static Application* instance = new Application;
    return *instance;
}

// Later calls return at once. The density awareness has to be set before the process makes its
// first window, so call this before creating forms.
void Application::Initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    rtl::SetMainThread();
    rtl::SetQueuedCallExceptionHandler([this](std::exception_ptr exception) { HandleException(exception); });
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS |
                                                        ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
}

int Application::Run()
{
    m_terminated = false;
    if (showMainForm && m_mainForm && !m_mainForm->Visible())
        m_mainForm->Show();
    while (!m_terminated && HandleMessage())
    {
    }
    return m_exitCode;
}

void Application::ProcessMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            // WM_QUIT has left the queue here, so an outer Run can no longer see it; the flag is
            // what stops that loop.
            m_terminated = true;
            m_exitCode = static_cast<int>(message.wParam);
            return;
        }
        ProcessMessage(message);
    }
}

// Peeks first, so that onIdle runs once when the queue is empty, before the blocking wait, and not
// over and over. False comes from WM_QUIT, whose wParam holds the exit code, or from a failing
// GetMessageW.
bool Application::HandleMessage()
{
    MSG message;
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (onIdle)
        {
            try
            {
                onIdle();
            }
            catch (...)
            {
                HandleException(std::current_exception());
            }
        }
        const BOOL result = ::GetMessageW(&message, nullptr, 0, 0);
        if (result == -1)
            return false;
        if (result == 0)
        {
            m_terminated = true;
            m_exitCode = static_cast<int>(message.wParam);
            return false;
        }
    }
    else if (message.message == WM_QUIT)
    {
        m_terminated = true;
        m_exitCode = static_cast<int>(message.wParam);
        return false;
    }
    ProcessMessage(message);
    return true;
}

void Application::ProcessMessage(MSG& message)
{
    try
    {
        if (PreTranslateMessage(message))
            return;
    }
    catch (...)
    {
        // A message whose handler threw counts as handled and is not dispatched.
        HandleException(std::current_exception());
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

// The flag alone would not wake a loop waiting in GetMessageW; the posted WM_QUIT does, with the
// same exit code.
void Application::Terminate(int exitCode)
{
    m_terminated = true;
    m_exitCode = exitCode;
    ::PostQuitMessage(exitCode);
}

void Application::QueueAsyncCall(std::function<void()> call, const void* owner)
{
    rtl::Queue(std::move(call), owner);
}

void Application::RemoveAsyncCalls(const void* owner)
{
    rtl::RemoveQueuedCalls(owner);
}

// Without onException the exception is rethrown here to find its type; one that is neither a
// Win32Error nor a std::exception keeps the rsUnknownError text. The message box runs a message
// loop of its own until it is closed, so timers and painting go on meanwhile.
void Application::HandleException(std::exception_ptr exception) noexcept
{
    try
    {
        if (onException)
        {
            onException(exception);
            return;
        }
        std::string text = rsUnknownError.Str();
        try
        {
            std::rethrow_exception(exception);
        }
        catch (const Win32Error& error)
        {
            text = error.Describe();
        }
        catch (const std::exception& error)
        {
            text = error.what();
        }
        catch (...)
        {
        }
        std::fprintf(stderr, "%s\n", text.c_str());
        ::MessageBoxW(::GetActiveWindow(), Widen(text).c_str(), Widen(m_title).c_str(), MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
        // The handler itself failed: nothing is left to tell.
    }
}

// The drag manager sees the message first, so a key it takes reaches no handler below. Returning
// true also skips TranslateMessage, which is why a taken WM_KEYDOWN produces no WM_CHAR.
bool Application::PreTranslateMessage(MSG& message)
{
    if (DragManager::Instance().PreTranslateMessage(message))
        return true;
    switch (message.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        CancelHint();
        const bool alt = message.wParam == VK_MENU || message.wParam == VK_LMENU || message.wParam == VK_RMENU;
        // Bit 30 is set when the key was already down, so the auto-repeat of a held Alt does not
        // wipe out the mark of a chord already taken.
        const bool repeated = (message.lParam & (1 << 30)) != 0;
        if (alt && !repeated)
            m_altChordTaken = false;
        const bool taken = RouteKeyDown(message);
        if (taken && !alt && message.message == WM_SYSKEYDOWN)
            m_altChordTaken = true;
        return taken;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Alt+F1 and the like: the release of Alt after a chord a handler took opens no menu.
        if (m_altChordTaken && (message.wParam == VK_MENU || message.wParam == VK_LMENU || message.wParam == VK_RMENU))
        {
            m_altChordTaken = false;
            return true;
        }
        return RouteKeyUp(message);
    case WM_CHAR:
        return RouteChar(message);
    case WM_SYSCHAR:
        return RouteSysChar(message);
    default:
        return false;
    }
}

// Offers the key in a fixed order: onKeyDownBefore, the form with key preview, the focused control
// and its parents, the form's shortcuts, onKeyDownAfter and last the form's DialogKey. The first
// to take it ends the walk, so moving a step changes who wins a key that two of them want.
bool Application::RouteKeyDown(MSG& message)
{
    Control* target = Control::FindControl(message.hwnd);
    if (!target)
        return false;
    Form* form = target->ParentForm();
    std::uint16_t key = static_cast<std::uint16_t>(message.wParam);
    const unsigned shift = KeyboardShift();
    if (onKeyDownBefore)
    {
        onKeyDownBefore(target, key, shift);
        if (key == 0)
            return true;
    }
    // With key preview the form's handler comes first, also when the form itself has the focus (the
    // walk below then stops at the form, so it sees the key once).
    if (form && form->KeyPreview() && form->DoKeyDown(key, shift))
        return true;
    for (Control* control = target; control; control = control->Parent())
    {
        if (control == form && form->KeyPreview())
            break;
        if (control->DoKeyDown(key, shift))
            return true;
    }
    if (form && form->IsShortCut(key, shift))
        return true;
    if (onKeyDownAfter)
    {
        onKeyDownAfter(target, key, shift);
        if (key == 0)
            return true;
    }
    if (form && form->DialogKey(target, key, shift))
        return true;
    // The callbacks get the key by reference and may have changed it, so the new code is written
    // back for translation and dispatch.
    message.wParam = key;
    return false;
}

// Unlike a key press, a release is not offered to the parents between target and form. Testing
// target != form keeps a focused form from getting it twice.
bool Application::RouteKeyUp(MSG& message)
{
    Control* target = Control::FindControl(message.hwnd);
    if (!target)
        return false;
    Form* form = target->ParentForm();
    std::uint16_t key = static_cast<std::uint16_t>(message.wParam);
    const unsigned shift = KeyboardShift();
    if (form && form->KeyPreview() && target != form && form->DoKeyUp(key, shift))
        return true;
    if (target->DoKeyUp(key, shift))
        return true;
    message.wParam = key;
    return false;
}

// WM_CHAR brings one UTF-16 unit, while handlers get a whole character. For U+1F600 the unit D83D
// is stored and DE00 completes the pair, so the handlers are called once, with both halves joined.
bool Application::RouteChar(MSG& message)
{
    Control* target = Control::FindControl(message.hwnd);
    if (!target)
        return false;
    const wchar_t unit = static_cast<wchar_t>(message.wParam);
    std::wstring wide;
    if (IS_HIGH_SURROGATE(unit))
    {
        m_highSurrogate = unit;
        return false;
    }
    if (IS_LOW_SURROGATE(unit) && m_highSurrogate)
        wide = {m_highSurrogate, unit};
    else
        wide = {unit};
    // Cleared after any other unit, so that a high half left without its partner is not joined to
    // a later character.
    m_highSurrogate = 0;
    std::string character = Narrow(wide);
    const std::string original = character;
    Form* form = target->ParentForm();
    if (form && form->KeyPreview() && target != form && form->DoKeyPress(character))
        return true;
    if (target->DoKeyPress(character))
        return true;
    // The message has room for one unit: an "a" that a handler turned into "b" is written back,
    // while a text that is now empty or longer than one unit is swallowed.
    if (character != original)
    {
        const std::wstring replaced = Widen(character);
        if (replaced.size() != 1)
            return true;
        message.wParam = replaced[0];
    }
    return false;
}

bool Application::RouteSysChar(MSG& message)
{
    Control* target = Control::FindControl(message.hwnd);
    if (!target)
        return false;
    Form* form = target->ParentForm();
    if (!form)
        return false;
    wchar_t unit = static_cast<wchar_t>(message.wParam);
    // CharLowerW takes a pointer whose high part is zero as a single character and returns that
    // character, hence the casts. Alt+F and Alt+Shift+F thus both reach Mnemonic as "f".
    unit = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(::CharLowerW(reinterpret_cast<LPWSTR>(unit))));
    return form->Mnemonic(static_cast<char32_t>(unit));
}

// Both members are plain pointers, so they must be cleared as the control goes; a pending hint
// timer would otherwise reach a destroyed control in ShowHintNow.
void Application::ControlDestroyed(Control* control) noexcept
{
    if (m_hintControl == control)
    {
        m_hintControl = nullptr;
        CancelHint();
    }
    if (m_mainForm == control)
        m_mainForm = nullptr;
}

void Application::ActivateApp(bool active)
{
    if (active && onActivate)
        onActivate();
    if (!active)
    {
        CancelHint();
        if (onDeactivate)
            onDeactivate();
    }
}

bool Application::QueryEndSession()
{
    // With no handler the session may end; a handler objects by setting this to false.
    bool canEnd = true;
    if (onQueryEndSession)
        onQueryEndSession(canEnd);
    return canEnd;
}

void Application::EndSession()
{
    if (onEndSession)
        onEndSession();
}

// "Save|Writes the file" gives "Save" here and "Writes the file" in LongHint. A text without a bar
// serves as both.
std::string Application::ShortHint(const std::string& hint)
{
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string Application::LongHint(const std::string& hint)
{
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// Keeps m_hintControl, so after a key press has cancelled a hint, moving within the same control
// does not bring it back: HintMouseMove returns early for a control it already has.
void Application::CancelHint()
{
    if (m_hintTimer)
        m_hintTimer->SetEnabled(false);
    if (m_hintWindow)
        m_hintWindow->HideHint();
    m_hintShown = false;
}

void Application::ActivateHint(Point screenPoint, const std::string& text)
{
    if (!m_hintWindow)
        m_hintWindow = std::make_unique<HintWindow>();
    const MonitorInfo monitor = Screen::Instance().MonitorOfPoint(screenPoint);
    const Size size = m_hintWindow->CalcHintRect(ScaleByDpi(300, monitor.dpi, 96), text, monitor.dpi);
    Rect bounds = Rect::FromBounds(screenPoint.x, screenPoint.y, size.width, size.height);
    const Rect& work = monitor.workArea;
    if (bounds.right > work.right)
        bounds = bounds.Offset(work.right - bounds.right, 0);
    // Flips the hint above the pointer instead of sliding it over the pointer. At 96 dpi with the
    // pointer at y 1000, ShowHintNow asks for 1020; a height of 40 passes a work area ending at
    // 1040, so the hint moves by -64 and ends at 996.
    if (bounds.bottom > work.bottom)
        bounds = bounds.Offset(0, -(size.height + ScaleByDpi(24, monitor.dpi, 96)));
    // Comes after the shift from the right edge, so that a hint wider than the work area keeps its
    // left edge, where the text begins, in view.
    if (bounds.left < work.left)
        bounds = bounds.Offset(work.left - bounds.left, 0);
    m_hintWindow->ActivateHint(bounds, text);
    m_hintShown = true;
}

// Acts when the pointer enters another control, not on further moves within it. The hint comes
// from the nearest control up the parent chain that has one. Its long part goes to onHint at once,
// an empty one included if the last was not; the short part waits for the timer.
void Application::HintMouseMove(Control* control)
{
    if (control == m_hintControl)
        return;
    m_hintControl = control;
    std::string hint;
    for (Control* c = control; c && hint.empty(); c = c->Parent())
        hint = c->Hint();
    const std::string longHint = LongHint(hint);
    if (longHint != m_hint)
    {
        m_hint = longHint;
        if (onHint)
            onHint(m_hint);
    }
    // Read before the reset below, as it chooses the pause: by default 50 ms if the flag was still
    // set, otherwise 500.
    const bool wasShown = m_hintShown;
    if (m_hintWindow)
        m_hintWindow->HideHint();
    m_hintShown = false;
    if (!m_hintTimer)
        m_hintTimer = std::make_unique<Timer>();
    m_hintTimer->SetEnabled(false);
    // A null control leaves the hint empty, so testing that first keeps ShowHint from being called
    // on null. A hint such as "|Status" has no short part and opens no window.
    if (!showHint || hint.empty() || !control->ShowHint() || ShortHint(hint).empty())
        return;
    m_hintTimer->onTimer = [this](Timer& timer)
    {
        timer.SetEnabled(false);
        ShowHintNow();
    };
    // The timer is off at this point, so this just stores the pause and SetEnabled starts the
    // countdown.
    m_hintTimer->SetInterval(wasShown ? hintShortPause : hintPause);
    m_hintTimer->SetEnabled(true);
}

void Application::HintMouseLeave(Control* control)
{
    // The hint may be a disabled child's that the control showed (Control's mouse move).
    if (!m_hintControl || (control != m_hintControl && m_hintControl->Parent() != control))
        return;
    // Forgotten so that coming back to the same control counts as a new entry in HintMouseMove.
    m_hintControl = nullptr;
    CancelHint();
}

// Looks the hint up again, so a text changed during the pause is shown as it is now. The timer
// then gets a second job: hiding the window after hintHidePause.
void Application::ShowHintNow()
{
    if (!m_hintControl)
        return;
    std::string hint;
    for (Control* c = m_hintControl; c && hint.empty(); c = c->Parent())
        hint = c->Hint();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const int dpi = m_hintControl->Dpi();
    ActivateHint({cursor.x, cursor.y + ScaleByDpi(20, dpi, 96)}, ShortHint(hint));
    m_hintTimer->onTimer = [this](Timer& timer)
    {
        timer.SetEnabled(false);
        if (m_hintWindow)
            m_hintWindow->HideHint();
    };
    m_hintTimer->SetInterval(hintHidePause);
    m_hintTimer->SetEnabled(true);
}

Screen& Screen::Instance()
{
    static Screen* instance = new Screen;
    return *instance;
}

namespace
{

// If GetMonitorInfoW fails, the rectangles keep their defaults, but the handle and density are
// still filled in. The effective density is the same on both axes, so dpiX stands for both.
MonitorInfo DescribeMonitor(HMONITOR monitor)
{
    MonitorInfo info;
    info.handle = monitor;
    MONITORINFO raw{};
    raw.cbSize = sizeof(raw);
    if (::GetMonitorInfoW(monitor, &raw))
    {
        info.bounds = {raw.rcMonitor.left, raw.rcMonitor.top, raw.rcMonitor.right, raw.rcMonitor.bottom};
        info.workArea = {raw.rcWork.left, raw.rcWork.top, raw.rcWork.right, raw.rcWork.bottom};
        info.primary = (raw.dwFlags & MONITORINFOF_PRIMARY) != 0;
    }
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (SUCCEEDED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) && dpiX > 0)
        info.dpi = static_cast<int>(dpiX);
    else
        info.dpi = static_cast<int>(::GetDpiForSystem());
    return info;
}

// Runs while EnumDisplayMonitors is still on the stack, so the caller's local vector is alive. An
// exception must not pass through the system's enumeration; FALSE ends it, and Monitors returns
// what was collected so far.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept
{
    try
    {
        reinterpret_cast<std::vector<MonitorInfo>*>(data)->push_back(DescribeMonitor(monitor));
    }
    catch (...)
    {
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::vector<MonitorInfo> Screen::Monitors() const
{
    std::vector<MonitorInfo> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

MonitorInfo Screen::MonitorOfWindow(HWND window) const
{
    return DescribeMonitor(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

MonitorInfo Screen::MonitorOfPoint(Point point) const
{
    return DescribeMonitor(::MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST));
}

MonitorInfo Screen::MonitorOfRect(const Rect& rect) const
{
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    return DescribeMonitor(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

MonitorInfo Screen::PrimaryMonitor() const
{
    // The primary monitor's top left corner is the origin of the virtual screen, so this point
    // lies on it.
    return DescribeMonitor(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

int Screen::PixelsPerInch() const
{
    return static_cast<int>(::GetDpiForSystem());
}

Form* Screen::ActiveForm() const
{
    return dynamic_cast<Form*>(Control::FromHandle(::GetActiveWindow()));
}

Control* Screen::ActiveControl() const
{
    return Control::FindControl(::GetFocus());
}

// Walks the desktop's top-level windows from the top down, because m_forms holds the order of
// registration and not the stacking. Windows that are not registered forms, or are hidden, are
// passed over.
std::vector<Form*> Screen::FormsInZOrder() const
{
    std::vector<Form*> forms;
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
    {
        Form* form = dynamic_cast<Form*>(Control::FromHandle(window));
        if (form && std::find(m_forms.begin(), m_forms.end(), form) != m_forms.end() && ::IsWindowVisible(window))
            forms.push_back(form);
    }
    return forms;
}

// Changes the pointer at once, without waiting for a mouse move. kCursorDefault is stored as it is
// but shown as the arrow.
void Screen::SetCursor(int cursor)
{
    m_cursor = cursor;
    ::SetCursor(CursorHandle(cursor == kCursorDefault ? kCursorArrow : cursor));
}

// An id that is neither listed here nor registered gives the arrow. Callers must not destroy the
// result: system cursors are shared, and registered ones belong to the screen.
HCURSOR Screen::CursorHandle(int cursor) const
{
    const wchar_t* system = nullptr;
    switch (cursor)
    {
    case kCursorIBeam:
        system = IDC_IBEAM;
        break;
    case kCursorWait:
        system = IDC_WAIT;
        break;
    case kCursorCross:
        system = IDC_CROSS;
        break;
    case kCursorSizeWE:
    case kCursorHSplit:
        system = IDC_SIZEWE;
        break;
    case kCursorSizeNS:
    case kCursorVSplit:
        system = IDC_SIZENS;
        break;
    case kCursorSizeAll:
        system = IDC_SIZEALL;
        break;
    case kCursorHand:
        system = IDC_HAND;
        break;
    case kCursorNo:
        system = IDC_NO;
        break;
    case kCursorAppStarting:
        system = IDC_APPSTARTING;
        break;
    case kCursorDrag:
        system = IDC_ARROW;
        break;
    default:
    {
        auto it = m_customCursors.find(cursor);
        if (it != m_customCursors.end())
            return it->second.get();
        system = IDC_ARROW;
        break;
    }
    }
    return ::LoadCursorW(nullptr, system);
}

void Screen::RegisterCursor(int id, HCURSOR cursor)
{
    m_customCursors[id] = UniqueCursor(cursor);
}

void Screen::AddForm(Form* form)
{
    m_forms.push_back(form);
}

void Screen::RemoveForm(Form* form)
{
    std::erase(m_forms, form);
}

} // namespace framework
