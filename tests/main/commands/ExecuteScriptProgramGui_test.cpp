// ravlen.exe with a real mouse click: a tool-bar button runs cm_ExecuteScript with a script and two
// arguments; a missing script is reported and nothing runs; a library that won't load offers the
// library's options.
#include "main/ProgramProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

// Asked by message: GetWindowText gives only the caption of another process's edit.
std::wstring TextOf(HWND window)
{
    wchar_t buffer[512] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &ignored);
    return buffer;
}

// The first child of `parent` whose text holds `part`.
HWND ChildHolding(HWND parent, const std::wstring& part)
{
    struct Search
    {
        const std::wstring& part;
        HWND found;
    } search{part, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM raw) -> BOOL
        {
            auto& search = *reinterpret_cast<Search*>(raw);
            if (TextOf(child).find(search.part) != std::wstring::npos)
                search.found = child;
            return search.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class ExecuteScriptProgramGui : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TProgramProcesses::ProgramPath()))
            GTEST_SKIP() << "ravlen.exe is not built beside the tests";
        m_root = fs::temp_directory_path() / ("execute-script-gui-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cfg");
        fs::create_directories(m_root / "work");
        std::ofstream(m_root / "cfg" / "marker.lua")
            << "local a, b = ...\nlocal f = io.open([[" << (m_root / "cfg" / "marker.txt").string()
            << "]], 'w')\nf:write(a, '|', b)\nf:close()\n";
    }
    void TearDown() override
    {
        m_programs.EndAll();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The configuration with one button that runs `script` with "one" and "two words".
    void Configure(const fs::path& script, const std::string& libraryPath = {})
    {
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours>";
        if (!libraryPath.empty())
            config << "<Lua><PathToLibrary>" << libraryPath << "</PathToLibrary></Lua>";
        config << "<Toolbars><MainToolbar><Row><Command><ID>s</ID><Text>RunScript</Text>"
                  "<Command>cm_ExecuteScript</Command><Param>"
               << script.string() << "</Param><Param>one</Param><Param>two words</Param></Command></Row></MainToolbar>"
               << "</Toolbars></Velmora>";
    }

    // Starts the program and clicks the button until `answered` holds: a click before the window takes
    // input is lost, and one while the script's box is up goes to a disabled window.
    void StartAndClickTheButton(const std::function<bool()>& answered)
    {
        const int index =
            m_programs.Start(m_root / "cfg", m_root / "log.txt", L"\"" + (m_root / "work").wstring() + L"\"");
        ASSERT_GE(index, 0);
        const HWND window = m_programs.WaitForMainWindow(index);
        ASSERT_TRUE(window);
        // The button takes the caption of the command's action; it has no window of its own.
        RECT button{};
        HWND holder = nullptr;
        ASSERT_TRUE(Reaches([&] { return GraphicChildHolding(window, L"Execute Script", button, holder); }))
            << ReadFile(m_root / "log.txt");
        Reaches(
            [&]
            {
                BringToFront(window);
                ClickGraphicChild(window, L"Execute Script");
                for (int tick = 0; tick < 60 && !answered(); ++tick)
                    ::Sleep(50);
                return answered();
            });
    }

    // A window of the program other than the main one that shows `part`.
    HWND BoxHolding(const std::wstring& part) const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"DualPanelMainWindow" && ChildHolding(window, part))
                return window;
        }
        return nullptr;
    }

    fs::path m_root;
    TProgramProcesses m_programs;
};

TEST_F(ExecuteScriptProgramGui, TheButtonRunsTheScriptWithItsTwoArguments)
{
    Configure(m_root / "cfg" / "marker.lua");
    ASSERT_NO_FATAL_FAILURE(StartAndClickTheButton([&] { return fs::exists(m_root / "cfg" / "marker.txt"); }));
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "cfg" / "marker.txt") == "one|two words"; }))
        << ReadFile(m_root / "cfg" / "marker.txt") << "\n"
        << ReadFile(m_root / "log.txt");
}

TEST_F(ExecuteScriptProgramGui, AMissingScriptIsReportedAndNothingRuns)
{
    Configure(m_root / "cfg" / "missing.lua");
    const std::wstring text = L"File \"" + (m_root / "cfg" / "missing.lua").wstring() + L"\" not found.";
    ASSERT_NO_FATAL_FAILURE(StartAndClickTheButton([&] { return BoxHolding(text) != nullptr; }));
    HWND box = nullptr;
    EXPECT_TRUE(Reaches([&] { return (box = BoxHolding(text)) != nullptr; })) << ReadFile(m_root / "log.txt");
    EXPECT_FALSE(fs::exists(m_root / "cfg" / "marker.txt"));
}

TEST_F(ExecuteScriptProgramGui, ALibraryThatWontLoadOffersItsOptions)
{
    Configure(m_root / "cfg" / "marker.lua", "nowhere\\lua-none.dll");
    ASSERT_NO_FATAL_FAILURE(StartAndClickTheButton(
        [&] { return BoxHolding(L"Do you want to configure Lua library location?") != nullptr; }));
    HWND box = nullptr;
    EXPECT_TRUE(
        Reaches([&] { return (box = BoxHolding(L"Do you want to configure Lua library location?")) != nullptr; }))
        << ReadFile(m_root / "log.txt");
    if (box)
    {
        EXPECT_TRUE(ChildHolding(box, L"ERROR: Problem loading Lua library file \"nowhere\\lua-none.dll\""));
    }
    EXPECT_FALSE(fs::exists(m_root / "cfg" / "marker.txt"));
}

} // namespace
