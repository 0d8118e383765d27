// ravlen.exe itself, started by a test from beside the test executable, with a configuration folder
// and a debug log the test names; and what a test looks for in the started process's windows.
#pragma once

#include "platform/framework/Control.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace maintest
{

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Narrow(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// Waits for the condition, up to 20 s or the milliseconds given.
inline bool Reaches(const std::function<bool()>& done, int milliseconds = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (done())
            return true;
        ::Sleep(50);
    }
    return done();
}

inline void SendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

// The key, with the modifiers held while it goes down and up.
inline void Press(WORD key, std::initializer_list<WORD> modifiers = {})
{
    for (WORD modifier : modifiers)
        SendKey(modifier, false);
    SendKey(key, false);
    SendKey(key, true);
    for (WORD modifier : modifiers)
        SendKey(modifier, true);
}

// The text as typed characters.
inline void Type(const std::wstring& text)
{
    for (wchar_t c : text)
        for (bool up : {false, true})
        {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            ::SendInput(1, &input, sizeof(INPUT));
        }
}

// Brings the window to the front, as far as the system lets it within the wait (20 s or the milliseconds
// given).
inline bool BringToFront(HWND window, int milliseconds = 20000)
{
    return Reaches(
        [window]
        {
            if (::GetForegroundWindow() != window)
                ::SetForegroundWindow(window);
            return ::GetForegroundWindow() == window;
        },
        milliseconds);
}

// A left click at the point, as a person would.
inline void ClickAt(POINT point)
{
    ::SetCursorPos(point.x, point.y);
    for (const DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        ::SendInput(1, &input, sizeof(INPUT));
    }
}

// Whether the point of the screen shows the window or a window inside it.
inline bool PointShows(POINT point, HWND window)
{
    const HWND shown = ::WindowFromPoint(point);
    return shown && (shown == window || ::IsChild(window, shown));
}

// The window for a message: its class, caption, process and whether it stays on top.
inline std::string Describe(HWND shown)
{
    if (!shown)
        return "no window";
    wchar_t className[128] = {};
    wchar_t caption[128] = {};
    ::GetClassNameW(shown, className, 128);
    ::GetWindowTextW(shown, caption, 128);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(shown, &processId);
    const bool topmost = (::GetWindowLongPtrW(::GetAncestor(shown, GA_ROOT), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return Narrow(className) + " \"" + Narrow(caption) + "\" of process " + std::to_string(processId) +
           (topmost ? ", on top" : "");
}

inline std::string WindowAt(POINT point)
{
    return Describe(::WindowFromPoint(point));
}

// A left click at the point once it shows `window` (the window that draws what lies there), within 8 s:
// a click sent while a window still comes, moves or lays out lands on whatever lies there then, such as
// the main window's Exit or Terminal button. The cursor goes there first, so a hint it left elsewhere
// goes. False, and said on the error output, when the point never shows it.
inline bool ClickWhereShown(POINT point, HWND window)
{
    ::SetCursorPos(point.x, point.y);
    if (!Reaches([&] { return PointShows(point, window); }, 8000))
    {
        std::fprintf(stderr, "a click at %ld,%ld was not sent: the point shows %s\n", point.x, point.y,
                     WindowAt(point).c_str());
        return false;
    }
    ClickAt(point);
    return true;
}

// A left click into the middle of the screen rectangle once that point shows `window`.
inline bool ClickInto(const RECT& box, HWND window)
{
    return ClickWhereShown({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, window);
}

// A left click into the middle of the window, once it is there (as ClickWhereShown).
inline bool ClickInto(HWND window)
{
    const auto middle = [window]
    {
        RECT box{};
        ::GetWindowRect(window, &box);
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    };
    ::SetCursorPos(middle().x, middle().y);
    if (!Reaches([&] { return PointShows(middle(), window); }, 8000))
    {
        std::fprintf(stderr, "a click into the middle of a window was not sent: %ld,%ld shows %s\n", middle().x,
                     middle().y, WindowAt(middle()).c_str());
        return false;
    }
    ClickAt(middle());
    return true;
}

// Where on the screen a shown control without a window of its own (a tool-bar button) shows a text
// holding `part`, and the window that draws it: the windows that draw such controls are asked
// (kGraphicChildQuery).
inline bool GraphicChildHolding(HWND window, const std::wstring& part, RECT& screen, HWND& holder)
{
    struct Search
    {
        const std::wstring& part;
        RECT& screen;
        HWND& holder;
        bool found;
    } search{part, screen, holder, false};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM raw) -> BOOL
        {
            auto& search = *reinterpret_cast<Search*>(raw);
            if (!::IsWindowVisible(child))
                return TRUE;
            COPYDATASTRUCT data{framework::kGraphicChildQuery, static_cast<DWORD>(search.part.size() * sizeof(wchar_t)),
                                const_cast<wchar_t*>(search.part.c_str())};
            DWORD_PTR packed = 0;
            if (!::SendMessageTimeoutW(child, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 2000,
                                       &packed) ||
                packed == 0)
                return TRUE;
            POINT corner{static_cast<std::int16_t>(packed & 0xFFFF),
                         static_cast<std::int16_t>((packed >> 16) & 0xFFFF)};
            ::ClientToScreen(child, &corner);
            search.screen = {corner.x, corner.y, corner.x + static_cast<LONG>((packed >> 32) & 0xFFFF),
                             corner.y + static_cast<LONG>((packed >> 48) & 0xFFFF)};
            search.holder = child;
            search.found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click on the shown control without a window that shows a text holding `part`, where it is now and
// once its place shows the window that draws it: a tool bar still laying out drew it elsewhere, and a
// click on its old place lands on a panel's row. False when no such control shows.
inline bool ClickGraphicChild(HWND window, const std::wstring& part)
{
    RECT screen{};
    HWND holder = nullptr;
    return GraphicChildHolding(window, part, screen, holder) && ClickInto(screen, holder);
}

// Each text after the one before.
inline void ExpectInOrder(const std::string& log, std::initializer_list<const char*> texts)
{
    std::size_t at = 0;
    for (const char* text : texts)
    {
        const auto found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << text << "\n" << log;
        at = found + 1;
    }
}

// The visible top-level windows of the process that pass `keep`.
template <typename Keep> std::vector<HWND> WindowsOf(DWORD processId, Keep keep)
{
    struct Context
    {
        DWORD processId;
        Keep& keep;
        std::vector<HWND> windows;
    } context{processId, keep, {}};
    ::EnumWindows(
        [](HWND window, LPARAM raw) -> BOOL
        {
            auto& context = *reinterpret_cast<Context*>(raw);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == context.processId && ::IsWindowVisible(window) && context.keep(window))
                context.windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&context));
    return context.windows;
}

inline std::vector<HWND> TopWindowsOf(DWORD processId)
{
    return WindowsOf(processId, [](HWND) { return true; });
}

// The main windows: our class and our property.
inline std::vector<HWND> MainWindowsOf(DWORD processId)
{
    return WindowsOf(processId,
                     [](HWND window)
                     {
                         wchar_t className[64] = {};
                         ::GetClassNameW(window, className, 64);
                         return std::wstring(className) == L"DualPanelMainWindow" &&
                                ::GetPropW(window, L"WinControlRV");
                     });
}

// The viewer windows: forms of ours with a menu bar.
inline std::vector<HWND> ViewerWindowsOf(DWORD processId)
{
    return WindowsOf(processId,
                     [](HWND candidate)
                     {
                         wchar_t className[64] = {};
                         ::GetClassNameW(candidate, className, 64);
                         return std::wstring(className) == L"RavlenForm" && ::GetMenu(candidate) != nullptr;
                     });
}

// The program's body run in a second process of the test executable, as the tests that link it do:
// the child gets the current test's filter, `childMark` before the configuration folder root/"cfg",
// the debug log root/"log.txt", a server name of its own and the panels' paths, and writes its output
// to root/"output.txt". Expects it to end within three minutes with 0, else shows its output and log.
inline void RunSelfAsProgram(const std::filesystem::path& root, const std::wstring& childMark,
                             const std::wstring& serverName, const std::filesystem::path& left,
                             const std::filesystem::path& right)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const std::wstring filter(name.begin(), name.end()); // test names are ASCII
    const auto quoted = [](const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; };
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter + L" --no-splash \"" +
                           childMark + (root / "cfg").wstring() + L"\" \"--debug-log=" + (root / "log.txt").wstring() +
                           L"\" --servername=" + serverName + std::to_wstring(::GetCurrentProcessId()) + L" -L " +
                           quoted(left) + L" -R " + quoted(right);

    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const std::filesystem::path outputFile = root / "output.txt";
    HANDLE output =
        ::CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const BOOL created =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(output);
    ASSERT_TRUE(created);
    ::CloseHandle(process.hThread);
    const bool ended = ::WaitForSingleObject(process.hProcess, 180000) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(process.hProcess, 3);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hProcess);
    EXPECT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(exitCode, 0u) << ReadFile(outputFile) << "\n--- debug log ---\n" << ReadFile(root / "log.txt");
}

// The instances of ravlen.exe a test starts, by index in the order of their start. They end with the
// test process even when a time-out kills it before EndAll, so that no instance is left to answer
// under the names of the next run.
class TProgramProcesses
{
public:
    TProgramProcesses()
    {
        m_job = ::CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    ~TProgramProcesses()
    {
        EndAll();
        if (m_job)
            ::CloseHandle(m_job);
    }
    TProgramProcesses(const TProgramProcesses&) = delete;
    TProgramProcesses& operator=(const TProgramProcesses&) = delete;

    static std::filesystem::path ProgramPath()
    {
        wchar_t self[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        return std::filesystem::path(std::wstring(self, length)).parent_path() / L"ravlen.exe";
    }

    // Starts the program with "--config-dir=`configDir`" and "--debug-log=`log`", then `extra`; without
    // the splash unless `splash`. A non-empty `environment` is the process's whole environment block.
    // Returns the index, or -1 when it did not start.
    int Start(const std::filesystem::path& configDir, const std::filesystem::path& log, const std::wstring& extra = {},
              bool splash = false, std::wstring environment = {})
    {
        std::wstring command = L"\"" + ProgramPath().wstring() + (splash ? L"\"" : L"\" --no-splash") +
                               L" \"--config-dir=" + configDir.wstring() + L"\" \"--debug-log=" + log.wstring() +
                               L"\" " + extra;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                              environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                              environment.empty() ? nullptr : environment.data(), nullptr, &startup, &process))
            return -1;
        if (m_job)
            ::AssignProcessToJobObject(m_job, process.hProcess);
        ::CloseHandle(process.hThread);
        m_processes.push_back({process.hProcess, process.dwProcessId});
        return static_cast<int>(m_processes.size()) - 1;
    }

    // The first main window of the instance; null when the process ends or none shows in 30 s.
    HWND WaitForMainWindow(int index) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto windows = MainWindowsOf(m_processes[index].id);
            if (!windows.empty())
                return windows.front();
            if (WaitForEnd(index, 100))
                return nullptr;
        }
        return nullptr;
    }

    // True when the process ended within the time.
    bool WaitForEnd(int index, DWORD timeoutMs = 30000) const
    {
        return ::WaitForSingleObject(m_processes[index].handle, timeoutMs) == WAIT_OBJECT_0;
    }

    DWORD ProcessId(int index) const { return m_processes[index].id; }

    // Whether the instance runs or how it ended, and the caption and class of each of its visible
    // top-level windows: what a failed wait reports.
    std::string Describe(int index) const
    {
        std::ostringstream text;
        const DWORD code = ExitCode(index);
        if (code == STILL_ACTIVE)
            text << "running";
        else
            text << "ended with " << code;
        for (HWND window : TopWindowsOf(ProcessId(index)))
        {
            wchar_t caption[128] = {};
            wchar_t className[64] = {};
            ::GetWindowTextW(window, caption, 128);
            ::GetClassNameW(window, className, 64);
            text << "; window \"" << Narrow(caption) << "\" of class " << Narrow(className);
        }
        return text.str();
    }
    DWORD ExitCode(int index) const
    {
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(m_processes[index].handle, &code);
        return code;
    }
    int Count() const { return static_cast<int>(m_processes.size()); }

    // Ends the instances still running; the fixture's TearDown calls it before it removes their folders.
    void EndAll()
    {
        for (const Process& process : m_processes)
        {
            // Ended before the next test starts one: a window still on the display would take its clicks.
            if (::WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT && ::TerminateProcess(process.handle, 9))
                ::WaitForSingleObject(process.handle, 10000);
            ::CloseHandle(process.handle);
        }
        m_processes.clear();
    }

private:
    struct Process
    {
        HANDLE handle;
        DWORD id;
    };
    HANDLE m_job = nullptr;
    std::vector<Process> m_processes;
};

} // namespace maintest
