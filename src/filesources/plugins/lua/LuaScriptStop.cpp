#include "filesources/plugins/lua/LuaScriptStop.h"

#include "controls/OSForms.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <vector>

namespace lua
{

using namespace framework;

namespace
{

const foundation::ResourceString rsScriptStopCaption{"ulng.rsscriptstopcaption", "Script"};
const foundation::ResourceString rsMsgScriptStillRunning{"ulng.rsmsgscriptstillrunning",
                                                         "The script \"%s\" is still running."};
const foundation::ResourceString rsScriptStopButton{"ulng.rsscriptstopbutton", "&Stop"};
const foundation::ResourceString rsMsgScriptStopped{"ulng.rsmsgscriptstopped", "The script was stopped."};

// How long a script runs before the window offers to stop it, and how often the hook then lets the
// program's messages through: often enough to keep the windows drawn and Stop answered, seldom enough
// that the script keeps nearly all its speed.
constexpr ULONGLONG kOfferStopAfterMs = 1000;
constexpr ULONGLONG kLookEveryMs = 30;
// Instructions between two calls of the hook; a look at the clock costs far less than these.
constexpr int kHookInstructions = 1000;
// Lua's LUA_MASKCOUNT, the same in every version.
constexpr int kMaskCount = 1 << 3;

class TfrmScriptStop final : public controls::TAloneForm
{
public:
    explicit TfrmScriptStop(const std::string& scriptName)
    {
        SetName(kScriptStopFormName);
        SetCaption(rsScriptStopCaption.Str());
        SetBorderStyle(BorderStyle::Dialog);
        SetBorderIcons(BorderIconSystemMenu);
        SetPosition(FormPosition::MainFormCenter);
        SetShowInTaskBar(false);
        GetChildSizing().leftRightSpacing = 12;
        GetChildSizing().topBottomSpacing = 12;
        SetAutoSize(true);

        Panel& buttons = Add<Panel>();
        buttons.SetName("pnlButtons");
        buttons.SetBevelOuter(Bevel::None);
        buttons.SetShowCaption(false);
        buttons.SetAlign(Align::Bottom);
        buttons.SetAutoSize(true);
        buttons.GetBorderSpacing().top = 12;
        btnStop = &buttons.Add<Button>();
        btnStop->SetName("btnStop");
        btnStop->SetCaption(rsScriptStopButton.Str());
        btnStop->SetAlign(Align::Right);
        btnStop->SetAutoSize(true);
        btnStop->GetConstraints().minWidth = 75;
        btnStop->SetDefault(true);
        btnStop->SetCancel(true);
        btnStop->onClick = [this](Control&) { stopAsked = true; };

        Label& message = Add<Label>();
        message.SetName("lblRunning");
        message.SetAlign(Align::Top);
        message.SetCaption(rtl::Format(rsMsgScriptStillRunning.Text(), {foundation::ExtractNamePart(scriptName)}));
        GetConstraints().minWidth = 320;
        SetActiveControl(btnStop);

        // Closing the window is asking to stop; the watch takes the window down itself.
        onClose = [this](Form&, CloseAction& action)
        {
            stopAsked = true;
            action = CloseAction::None;
        };
    }

    Button* btnStop = nullptr;
    bool stopAsked = false;
};

using THook = void (*)(lua_State*, void*);
// 5.1 answers an int that nobody needs, later versions nothing.
using TSetHook = void (*)(lua_State*, THook, int, int);

TSetHook SetHook()
{
    return reinterpret_cast<TSetHook>(Lua().lua_sethook);
}

} // namespace

struct TScriptStopWatch::TState
{
    std::string scriptName;
    ULONGLONG started = 0;
    ULONGLONG lastLook = 0;
    bool stopped = false;
    TfrmScriptStop* window = nullptr;
    // The windows of the program that the script's window disabled, and the one active before.
    std::vector<HWND> disabled;
    HWND previousActive = nullptr;
};

namespace
{

// The watch of the run in progress; the main thread's only.
TScriptStopWatch::TState* s_current = nullptr;
// The error's text, kept where it outlives the hook's frame, which the error leaves by a long jump.
std::string s_stopText;

void ShowStopWindow(TScriptStopWatch::TState& watch)
{
    watch.previousActive = ::GetActiveWindow();
    watch.window = &Application::Instance().Make<TfrmScriptStop>(watch.scriptName);
    watch.window->HandleNeeded();
    // Modal to the whole program while it shows: nothing else may run into the script's middle.
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL
        {
            auto& state = *reinterpret_cast<TScriptStopWatch::TState*>(parameter);
            if (window != state.window->Handle() && ::IsWindowVisible(window) && ::IsWindowEnabled(window))
            {
                ::EnableWindow(window, FALSE);
                state.disabled.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&watch));
    watch.window->Show();
    ::SetForegroundWindow(watch.window->Handle());
}

void CloseStopWindow(TScriptStopWatch::TState& watch) noexcept
{
    if (!watch.window)
        return;
    // Enabled before the window goes, so that the system activates the program and not another one.
    for (HWND window : watch.disabled)
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    watch.disabled.clear();
    try
    {
        watch.window->onClose = nullptr;
        watch.window->Hide();
        Application::Instance().DestroyComponent(*watch.window);
    }
    catch (...)
    {
    }
    watch.window = nullptr;
    if (watch.previousActive && ::IsWindow(watch.previousActive))
        ::SetActiveWindow(watch.previousActive);
}

// Whether the script is to stop. Whatever it builds is gone when it returns: the hook may leave by a
// long jump right after.
bool LookAtScript() noexcept
{
    TScriptStopWatch::TState* watch = s_current;
    if (!watch)
        return false;
    if (watch->stopped)
        return true;
    try
    {
        const ULONGLONG now = ::GetTickCount64();
        if (now - watch->started < kOfferStopAfterMs || now - watch->lastLook < kLookEveryMs)
            return false;
        watch->lastLook = now;
        if (!watch->window)
            ShowStopWindow(*watch);
        Application::Instance().ProcessMessages();
        if ((watch->window && watch->window->stopAsked) || Application::Instance().Terminated())
            watch->stopped = true;
        if (watch->stopped)
            s_stopText = rsMsgScriptStopped.Str();
    }
    catch (...)
    {
        // A window that can't be shown must not leave a script that can't be stopped either.
        watch->stopped = true;
        s_stopText = "stopped";
    }
    return watch->stopped;
}

void StopHook(lua_State* L, void*)
{
    if (!LookAtScript())
        return;
    // From now on every instruction raises the error again, so that a script that catches it with
    // pcall ends at the first instruction outside the protected call.
    SetHook()(L, &StopHook, kMaskCount, 1);
    Lua().luaL_error(L, "%s", s_stopText.c_str());
}

} // namespace

TScriptStopWatch::TScriptStopWatch(lua_State* L, const std::string& scriptName)
    : m_state(L)
    , m_watch(std::make_unique<TState>())
    , m_outer(s_current)
{
    m_watch->scriptName = scriptName;
    m_watch->started = ::GetTickCount64();
    s_current = m_watch.get();
    if (Lua().lua_sethook)
        SetHook()(L, &StopHook, kMaskCount, kHookInstructions);
}

TScriptStopWatch::~TScriptStopWatch()
{
    if (Lua().lua_sethook)
        SetHook()(m_state, nullptr, 0, 0);
    CloseStopWindow(*m_watch);
    s_current = m_outer;
}

bool TScriptStopWatch::Stopped() const noexcept
{
    return m_watch->stopped;
}

} // namespace lua
