// The fixture of the tests that drive ravlen.exe with real key events: a work folder with two files,
// a configuration of their own, the program started on the work folder with its window in front,
// and the ways to type into its command line and read its windows.
#pragma once

#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

namespace maintest
{

namespace fs = std::filesystem;

// Whether a child window of `window` shows a text holding `part`.
inline bool ChildContaining(HWND window, const wchar_t* part)
{
    struct Search
    {
        const wchar_t* part;
        bool found;
    } search{part, false};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL
        {
            auto& search = *reinterpret_cast<Search*>(parameter);
            wchar_t text[512] = {};
            ::GetWindowTextW(child, text, 512);
            search.found = std::wstring(text).find(search.part) != std::wstring::npos;
            return !search.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The files and folders the first panel footer counts ("files: 0 of 2, folders: 0 of 1"), else 0.
inline int ListedEntries(HWND window)
{
    int count = 0;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL
        {
            wchar_t text[512] = {};
            ::GetWindowTextW(child, text, 512);
            const std::wstring shown(text);
            const size_t files = shown.find(L"files: 0 of ");
            const size_t folders = shown.find(L"folders: 0 of ");
            if (files == std::wstring::npos || folders == std::wstring::npos)
                return TRUE;
            *reinterpret_cast<int*>(parameter) =
                _wtoi(shown.c_str() + files + 12) + _wtoi(shown.c_str() + folders + 14);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The text of another process's edit: it answers WM_GETTEXT only.
inline std::wstring EditText(HWND edit)
{
    wchar_t buffer[1024] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &ignored);
    return buffer;
}

// The control with the keyboard focus of the foreground thread, null when none has it.
inline HWND FocusedWindow()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(0, &info) ? info.hwndFocus : nullptr;
}

// Whether the window or a child of it has the keyboard focus of the foreground thread: keys sent
// now go to it, while keys sent before a window takes the focus are lost.
inline bool HasFocus(HWND window)
{
    const HWND focused = FocusedWindow();
    return focused && (focused == window || ::IsChild(window, focused));
}

// Whether a panel of the main window has the focus: a child of it that is no edit. Keys for the panel
// sent while the command line still has the focus go to the line (F3 and Insert too).
inline bool PanelHasFocus(HWND main)
{
    const HWND focused = FocusedWindow();
    if (!focused || focused == main || !::IsChild(main, focused))
        return false;
    wchar_t name[64] = {};
    ::GetClassNameW(focused, name, 64);
    return _wcsicmp(name, L"Edit") != 0 && _wcsicmp(name, L"ComboBox") != 0;
}

// Waits for the condition, up to the time.
inline bool Within(int milliseconds, const std::function<bool()>& done)
{
    return Reaches(done, milliseconds);
}

// Clicks into the window, its top window in front, until it has the focus, for up to 30 s: a click just
// after a window came or laid out can be lost, or reach the window below it, which then takes the keys.
// Whether the window has the focus.
inline bool ClickUntilFocused(HWND window)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HasFocus(window) && std::chrono::steady_clock::now() < deadline)
    {
        const HWND top = ::GetAncestor(window, GA_ROOT);
        if (!BringToFront(top, 5000))
            std::fprintf(stderr, "the window to click is not in front: %s is\n",
                         Describe(::GetForegroundWindow()).c_str());
        ClickInto(window);
        Within(3000, [window] { return HasFocus(window); });
    }
    return HasFocus(window);
}

// Presses the key until `done` holds, a few seconds for each press, up to 20 s: only for a key that
// does no harm a second time (Escape until a window is gone, a command until its dialog shows).
inline bool PressUntil(WORD key, std::initializer_list<WORD> modifiers, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        Press(key, modifiers);
        if (Within(3000, done))
            return true;
    }
    return done();
}

// The cursor of the active panel on its first entry after "..", the panel with the focus. The cursor is
// there once Ctrl+Enter puts a name other than ".." on the command line: Home and Down pressed before
// can still be lost, or undone by the listing coming once more, as the panel settles after the start.
// They are pressed again until then; the line is emptied and the panel has the focus afterwards.
inline void CursorToFirstFile(HWND main)
{
    HWND edit = nullptr;
    ::EnumChildWindows(
        main,
        [](HWND child, LPARAM parameter) -> BOOL
        {
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            if (_wcsicmp(name, L"Edit") == 0 && ::IsWindowVisible(child))
                *reinterpret_cast<HWND*>(parameter) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&edit));
    const auto clear = [edit, main]
    {
        ::SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000, nullptr);
        Reaches([edit] { return EditText(edit).empty(); });
        // With the line empty, Escape gives the focus back to the panel.
        if (!PanelHasFocus(main))
            PressUntil(VK_ESCAPE, {}, [main] { return PanelHasFocus(main); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool onFile = false;
    while (!onFile && std::chrono::steady_clock::now() < deadline)
    {
        clear();
        Press(VK_HOME);
        Press(VK_DOWN);
        Press(VK_RETURN, {VK_CONTROL});
        std::wstring named;
        Within(3000, [&] { return !(named = EditText(edit)).empty(); });
        onFile = !named.empty() && named.find(L"..") == std::wstring::npos;
    }
    clear();
}

class ProgramGuiFixture : public testing::Test
{
protected:
    explicit ProgramGuiFixture(std::string folderPrefix)
        : m_folderPrefix(std::move(folderPrefix))
    {
    }

    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / (m_folderPrefix + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        std::ofstream(m_root / "work" / "alpha.txt") << "alpha";
        std::ofstream(m_root / "work" / "beta.txt") << "beta";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The configuration, with the helper as external viewer when asked and more behaviour keys.
    void WriteConfig(bool externalViewer, const std::string& behaviours = {})
    {
        const fs::path helper = TProgramProcesses::ProgramPath().parent_path() / "tool_helper.exe";
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance>"
               << behaviours << "</Behaviours>";
        if (externalViewer)
            config << "<Tools><Viewer Enabled=\"True\"><Path>" << helper.string() << "</Path></Viewer></Tools>";
        config << "</Velmora>";
    }

    // Starts the program on the work folder, its window in front, the cursor on alpha.txt.
    HWND Start()
    {
        std::wstring environment;
        for (const wchar_t* entry = ::GetEnvironmentStringsW(); *entry; entry += wcslen(entry) + 1)
            environment += std::wstring(entry) + L'\0';
        environment += L"RAVLEN_TOOL_LOG=" + (m_root / "tool.log").wstring() + L'\0';
        environment += L'\0';
        const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt",
                                           L"\"" + (m_root / "work").wstring() + L"\"", false, std::move(environment));
        if (index < 0)
            return nullptr;
        const HWND window = m_programs.WaitForMainWindow(index);
        if (!window)
            return nullptr;
        Reaches(
            [window]
            {
                if (::GetForegroundWindow() != window)
                    ::SetForegroundWindow(window);
                return ::GetForegroundWindow() == window;
            });
        // Keys move over the listing only once it has come (the work folder holds at least two files);
        // on a loaded machine a key pressed before it was lost.
        Reaches([window] { return ListedEntries(window) > 0; });
        Reaches([window] { return PanelHasFocus(window); });
        CursorToFirstFile(window);
        return window;
    }

    // The visible edit of the main window: the command line's.
    HWND CommandLineEdit() const
    {
        HWND found = nullptr;
        for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t name[64] = {};
                    ::GetClassNameW(child, name, 64);
                    if (_wcsicmp(name, L"Edit") == 0 && ::IsWindowVisible(child))
                        *reinterpret_cast<HWND*>(parameter) = child;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::wstring DialogText() const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) == L"DualPanelMainWindow" || !::IsWindowVisible(window))
                continue;
            std::wstring text;
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t buffer[512] = {};
                    ::GetWindowTextW(child, buffer, 512);
                    *reinterpret_cast<std::wstring*>(parameter) += std::wstring(buffer) + L"\n";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
            if (!text.empty())
                return text;
        }
        return {};
    }

    // The texts of the edits of the program's dialogs: another process's edits answer WM_GETTEXT only.
    std::wstring DialogEditTexts() const
    {
        std::wstring text;
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    wchar_t name[64] = {};
                    ::GetClassNameW(child, name, 64);
                    if (_wcsicmp(name, L"Edit") != 0)
                        return TRUE;
                    wchar_t buffer[1024] = {};
                    DWORD_PTR ignored = 0;
                    ::SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                                          2000, &ignored);
                    *reinterpret_cast<std::wstring*>(parameter) += std::wstring(buffer) + L"\n";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
        return text;
    }

    // A click into the command line, as a person would, then the line and Enter once the line shows it.
    // Just after a command has run, the focus can still go back to the panel and take the click or the
    // text typed after it: the line is emptied and typed again until it shows the text.
    void TypeCommandLine(const wchar_t* line)
    {
        const HWND edit = CommandLineEdit();
        ASSERT_TRUE(edit);
        for (int attempt = 0; attempt < 6; ++attempt)
        {
            ::SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000, nullptr);
            ClickIntoCommandLine();
            Type(line);
            if (Within(3000, [&] { return EditText(edit).find(line) != std::wstring::npos; }))
                break;
        }
        Press(VK_RETURN);
    }

    void ClickIntoCommandLine()
    {
        const HWND edit = CommandLineEdit();
        ASSERT_TRUE(edit) << "the program: " << m_programs.Describe(0);
        ClickUntilFocused(edit);
    }

    // Whether the visible top window of the program whose caption holds `caption` has the focus.
    bool FocusInCaption(const wchar_t* caption) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t text[512] = {};
            ::GetWindowTextW(window, text, 512);
            if (std::wstring(text).find(caption) != std::wstring::npos && HasFocus(window))
                return true;
        }
        return false;
    }

    // Whether an edit of the program's dialogs holds exactly `text`.
    bool DialogEditHolds(const std::wstring& text) const
    {
        return (L"\n" + DialogEditTexts()).find(L"\n" + text + L"\n") != std::wstring::npos;
    }

    std::string Captions() const
    {
        std::string all;
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            char caption[512] = {};
            ::GetWindowTextA(window, caption, 512);
            if (::IsWindowVisible(window))
                all += std::string(caption) + "\n";
        }
        for (const wchar_t ch : DialogText())
            all += static_cast<char>(ch);
        return all;
    }

    // Whether a visible top window of the program has a caption naming every one of the names.
    bool CaptionShown(std::initializer_list<const wchar_t*> names) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t caption[512] = {};
            ::GetWindowTextW(window, caption, 512);
            const std::wstring text = caption;
            if (::IsWindowVisible(window) &&
                std::all_of(names.begin(), names.end(),
                            [&](const wchar_t* name) { return text.find(name) != std::wstring::npos; }))
                return true;
        }
        return false;
    }

    std::string m_folderPrefix;
    fs::path m_root;
    TProgramProcesses m_programs;
};

} // namespace maintest
