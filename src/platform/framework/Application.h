// The application object (start-up, the main form, the message loop with its key routing, events,
// the asynchronous call queue, hints), timers and the screen (monitors, densities, forms, cursors).
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Component.h"
#include "platform/framework/Control.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace framework
{

class Form;

// The window that shows a hint: a top-level popup in the hint colours that never takes the activation.
// The application keeps one for the controls' hints; a control may show one of its own (a splitter's
// position, say).
class HintWindow : public Control
{
public:
    // The size `text` needs, wrapped at `maxWidth`.
    Size CalcHintRect(int maxWidth, const std::string& text, int dpi) const;
    void ActivateHint(const Rect& screenBounds, std::string text);
    void HideHint();

protected:
    void FillCreateParams(CreateParams& params) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(Canvas& canvas) override;

private:
    std::string m_hintText;
};

class Timer : public Component
{
public:
    Timer() = default;
    ~Timer() override;
    unsigned Interval() const noexcept { return m_interval; }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    std::function<void(Timer&)> onTimer;

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) noexcept;
    void Restart();

    unsigned m_interval = 1000;
    bool m_enabled = false;
    UINT_PTR m_id = 0;
};

class Application : public Component
{
public:
    static Application& Instance();

    // Makes this thread the main thread, turns on per-monitor pixel densities and the common
    // controls, and routes the exceptions of queued calls to onException.
    void Initialize();
    const std::string& Title() const noexcept { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    const Icon& GetIcon() const noexcept { return m_icon; }
    void SetIcon(Icon icon) { m_icon = std::move(icon); }

    // Forms created through the application are owned by it; the first one is the main form.
    template <class T, class... Args> T& CreateForm(Args&&... args)
    {
        T& form = Make<T>(std::forward<Args>(args)...);
        if (!m_mainForm)
            m_mainForm = &form;
        return form;
    }
    Form* MainForm() const noexcept { return m_mainForm; }
    void SetMainForm(Form* form) noexcept { m_mainForm = form; }

    // Whether Run shows the main form (off when the main form is a hidden placeholder).
    bool showMainForm = true;
    // Shows the main form and runs the message loop until Terminate (or the main form closes).
    int Run();
    // Runs the messages waiting now, then returns.
    void ProcessMessages();
    // Waits for one message and handles it; false when the loop should end.
    bool HandleMessage();
    void Terminate(int exitCode = 0);
    bool Terminated() const noexcept { return m_terminated; }

    // Runs `call` later in the main thread, after those queued before it. `owner` tags it so that it
    // is dropped when the owner component goes first.
    void QueueAsyncCall(std::function<void()> call, const void* owner = nullptr);
    void RemoveAsyncCalls(const void* owner);

    // Gives the exception to onException, or shows it.
    void HandleException(std::exception_ptr exception) noexcept;

    // Hints.
    unsigned hintPause = 500;
    unsigned hintShortPause = 50;
    unsigned hintHidePause = 2500;
    bool showHint = true;
    const std::string& CurrentHint() const noexcept { return m_hint; }
    void CancelHint();
    void ActivateHint(Point screenPoint, const std::string& text);
    void HintMouseMove(Control* control);
    void HintMouseLeave(Control* control);
    // "short|long": the part shown in the hint window and the part for a status line.
    static std::string ShortHint(const std::string& hint);
    static std::string LongHint(const std::string& hint);

    // Events.
    std::function<void(std::exception_ptr)> onException;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onIdle;
    std::function<void(const std::string& hint)> onHint;
    std::function<void(bool& canEnd)> onQueryEndSession;
    std::function<void()> onEndSession;
    // Keys before the focused control sees them (the hot-key manager) and after the window's
    // actions passed them on (global hot keys). Set the key to 0 to take it.
    std::function<void(Control* target, std::uint16_t& key, unsigned shift)> onKeyDownBefore;
    std::function<void(Control* target, std::uint16_t& key, unsigned shift)> onKeyDownAfter;

    // Key routing of one message; returns whether it was handled (and must not be dispatched).
    bool PreTranslateMessage(MSG& message);
    void ControlDestroyed(Control* control) noexcept;
    void ActivateApp(bool active);
    bool QueryEndSession();
    void EndSession();

private:
    Application() = default;
    void ProcessMessage(MSG& message);
    bool RouteKeyDown(MSG& message);
    bool RouteKeyUp(MSG& message);
    bool RouteChar(MSG& message);
    bool RouteSysChar(MSG& message);
    void ShowHintNow();

    std::string m_title;
    Icon m_icon;
    Form* m_mainForm = nullptr;
    bool m_initialized = false;
    bool m_terminated = false;
    // A key pressed with Alt was taken by a handler since Alt went down: the system saw no key between
    // Alt's press and release and would enter the menu bar on the release.
    bool m_altChordTaken = false;
    int m_exitCode = 0;
    wchar_t m_highSurrogate = 0;
    // Hints.
    std::string m_hint;
    Control* m_hintControl = nullptr;
    bool m_hintShown = false;
    std::unique_ptr<HintWindow> m_hintWindow;
    std::unique_ptr<Timer> m_hintTimer;
};

struct MonitorInfo
{
    HMONITOR handle = nullptr;
    Rect bounds;
    Rect workArea;
    int dpi = 96;
    bool primary = false;
};

class Screen
{
public:
    static Screen& Instance();

    std::vector<MonitorInfo> Monitors() const;
    MonitorInfo MonitorOfWindow(HWND window) const;
    MonitorInfo MonitorOfPoint(Point point) const;
    MonitorInfo MonitorOfRect(const Rect& rect) const;
    MonitorInfo PrimaryMonitor() const;
    // The system's density (that of the primary monitor for a per-monitor aware program).
    int PixelsPerInch() const;

    Form* ActiveForm() const;
    Control* ActiveControl() const;
    // The visible forms, topmost first.
    std::vector<Form*> FormsInZOrder() const;
    const std::vector<Form*>& Forms() const noexcept { return m_forms; }

    // A cursor shown over every control (kCursorWait while busy); kCursorDefault ends it.
    int GetCursor() const noexcept { return m_cursor; }
    void SetCursor(int cursor);
    HCURSOR CursorHandle(int cursor) const;
    // Registers a cursor of our own; the screen owns it from then on.
    void RegisterCursor(int id, HCURSOR cursor);

    void AddForm(Form* form);
    void RemoveForm(Form* form);

private:
    Screen() = default;
    int m_cursor = kCursorDefault;
    std::map<int, UniqueCursor> m_customCursors;
    std::vector<Form*> m_forms;
};

} // namespace framework
