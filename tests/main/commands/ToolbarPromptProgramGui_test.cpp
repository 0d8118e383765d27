// ravlen.exe with real mouse and key events: a tool-bar program button whose parameters hold a prompt
// asks for the value, offering the expanded (quoted) default, and runs the command with the answer; cancelled,
// nothing runs.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class ToolbarPromptProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("toolbar-prompt-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        std::ofstream(m_root / "work" / "alpha.txt") << "alpha";
        // The button writes the answer beside the configuration, so the panel's listing stays as it is.
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours><Toolbars><MainToolbar><Row><Program><ID>ask</ID>"
                  "<Text>AskName</Text><Command>cmd</Command><Params>/c echo %[Name;%o]&gt;"
               << (m_root / "cfg" / "answer.txt").string()
               << "</Params></Program></Row></MainToolbar></Toolbars></Velmora>";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Starts the program on the work folder with the cursor on alpha.txt, then clicks the button until
    // its prompt shows: a click before the window takes input is lost, and one while the prompt is up
    // goes to a disabled window.
    HWND StartAndClickTheButton()
    {
        const int index =
            m_programs.Start(m_root / "cfg", m_root / "log.txt", L"\"" + (m_root / "work").wstring() + L"\"");
        if (index < 0)
            return nullptr;
        const HWND window = m_window = m_programs.WaitForMainWindow(index);
        if (!window)
            return nullptr;
        BringToFront(window);
        // Keys move over the listing only once it has come and the panel takes them.
        Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        CursorToFirstFile(window);
        RECT button{};
        HWND holder = nullptr;
        if (!Reaches([&] { return GraphicChildHolding(window, L"AskName", button, holder); }))
            return nullptr;
        HWND prompt = nullptr;
        Reaches(
            [&]
            {
                BringToFront(window);
                ClickGraphicChild(window, L"AskName");
                return Within(3000, [&] { return (prompt = Prompt(L"Name", L"\"alpha\"")) != nullptr; });
            });
        return prompt;
    }

    // Asked by message: GetWindowText gives only the caption of another process's edit, not what it holds.
    static std::wstring TextOf(HWND window)
    {
        wchar_t buffer[256] = {};
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000,
                              &ignored);
        return buffer;
    }

    static HWND ChildWithText(HWND parent, const std::wstring& text)
    {
        struct Search
        {
            const std::wstring& text;
            HWND found;
        } search{text, nullptr};
        ::EnumChildWindows(
            parent,
            [](HWND child, LPARAM raw) -> BOOL
            {
                auto& search = *reinterpret_cast<Search*>(raw);
                if (search.text == TextOf(child))
                    search.found = child;
                return search.found == nullptr;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The prompt: a window of the program other than the main one with the prompt's label and an edit
    // holding the offered value.
    HWND Prompt(const std::wstring& label, const std::wstring& value) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"DualPanelMainWindow" && ChildWithText(window, label) &&
                ChildWithText(window, value))
                return window;
        }
        return nullptr;
    }

    // How the program and the main window it showed stand, for a failure's message.
    std::string State() const
    {
        return m_programs.Describe(0) + "; main window " + (::IsWindow(m_window) ? "" : "gone ") +
               (::IsWindowVisible(m_window) ? "shown" : "hidden") + (::IsIconic(m_window) ? " minimised" : "") +
               (::GetForegroundWindow() == m_window ? " in front" : "") + "\n";
    }

    // The program's other windows with their children's texts, for a failure's message.
    std::string Describe() const
    {
        std::wstring text;
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t buffer[256] = {};
            ::GetClassNameW(window, buffer, 256);
            text += std::wstring(L"[") + buffer + L"]";
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM raw) -> BOOL
                {
                    if (const std::wstring text = TextOf(child); !text.empty())
                        *reinterpret_cast<std::wstring*>(raw) += L" '" + text + L"'";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&text));
            text += L"\n";
        }
        return std::string(text.begin(), text.end());
    }

    fs::path m_root;
    TProgramProcesses m_programs;
    HWND m_window = nullptr;
};

TEST_F(ToolbarPromptProgramGui, TheButtonAsksWithTheExpandedDefaultAndRunsWithTheAnswer)
{
    const HWND prompt = StartAndClickTheButton();
    ASSERT_TRUE(prompt) << Describe() << State() << ReadFile(m_root / "log.txt");
    EXPECT_FALSE(fs::exists(m_root / "cfg" / "answer.txt")) << "nothing runs before the answer";
    BringToFront(prompt);
    ASSERT_TRUE(Reaches([prompt] { return HasFocus(prompt); })) << Describe();
    Press('A', {VK_CONTROL});
    Type(L"beta");
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "cfg" / "answer.txt").starts_with("beta"); }))
        << ReadFile(m_root / "cfg" / "answer.txt") << "\n"
        << ReadFile(m_root / "log.txt");
}

TEST_F(ToolbarPromptProgramGui, TheCancelledPromptRunsNothing)
{
    const HWND prompt = StartAndClickTheButton();
    ASSERT_TRUE(prompt) << Describe() << State() << ReadFile(m_root / "log.txt");
    BringToFront(prompt);
    ASSERT_TRUE(Reaches([prompt] { return HasFocus(prompt); })) << Describe();
    EXPECT_TRUE(PressUntil(VK_ESCAPE, {}, [&] { return !::IsWindow(prompt) || !::IsWindowVisible(prompt); }));
    // cmd would have written the file by now had it started; the window still answers.
    ::Sleep(1500);
    EXPECT_FALSE(fs::exists(m_root / "cfg" / "answer.txt"));
    EXPECT_FALSE(m_programs.WaitForEnd(0, 0));
}

} // namespace
