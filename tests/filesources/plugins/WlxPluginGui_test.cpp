// Our test lister plug-in in a headless parent of the framework: the names it gets, keys it ignores,
// commands it sends, closing with and without "ListCloseWindow", and detect tests racing a load.
#include "TestWlx.h"
#include "config/ConfigPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/WlxModule.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

template <class Function> Function Export(const wchar_t* library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(library), name)));
}

// The viewer's stand-in: records the commands and key-downs that reach its control.
class ListerParent : public framework::Form
{
public:
    std::vector<WPARAM> commands;
    std::vector<WPARAM> keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam != 0)
            commands.push_back(wParam);
        if (message == WM_KEYDOWN)
            keys.push_back(wParam);
        return Form::WindowProc(message, wParam, lParam);
    }
};

void PumpMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

class WlxPluginGui : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite() { framework::Application::Instance().Initialize(); }
    void SetUp() override
    {
        m_savedExePath = config::ExePath;
        // The program's folder: the test's own, which outlives the test folder.
        config::ExePath = TestPluginPath("");
        config::ExePath.resize(config::ExePath.size() - std::string("testplugins\\").size());
        m_library = GetParam() ? L"testwlxansi.wlx64" : L"testwlx.wlx64";
        m_module.Name = "TestWlx";
        m_module.FileName = TestPluginPath(testing_support::Narrow(m_library));
        m_parent.HandleNeeded();
        m_file = m_folder / "Grüße.txt";
        testing_support::WriteFileBytes(m_file, "text");
    }
    void TearDown() override
    {
        m_module.CallListCloseWindow();
        m_module.UnloadModule();
        config::ExePath = m_savedExePath;
    }

    testing_support::TestFolder m_folder;
    std::string m_savedExePath;
    std::wstring m_library;
    TWlxModule m_module;
    ListerParent m_parent;
    std::string m_file;
};

TEST_P(WlxPluginGui, ShowsTheFileAndRestoresBothProceduresOnClose)
{
    const bool ansiOnly = GetParam();
    ASSERT_TRUE(m_module.LoadModule());
    EXPECT_EQ(m_module.CallListGetDetectString(), "EXT=\"TXT\"");
    const HWND parent = m_parent.Handle();
    const LONG_PTR parentProc = ::GetWindowLongPtrW(parent, GWLP_WNDPROC);
    const HWND window = static_cast<HWND>(m_module.CallListLoad(parent, m_file, 0));
    ASSERT_TRUE(window);
    EXPECT_EQ(::GetParent(window), parent);
    EXPECT_NE(::GetWindowLongPtrW(parent, GWLP_WNDPROC), parentProc);

    // The ANSI export gets the code page's bytes, the wide one UTF-16 (here as UTF-8).
    const std::string received = Export<test_wlx::TestWlxReceivedFunc>(m_library.c_str(), "TestWlxReceived")();
    if (ansiOnly)
    {
        char ansi[MAX_PATH] = {};
        const std::wstring wide = testing_support::Wide(m_file);
        ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
        EXPECT_EQ(received, std::string("A:") + ansi);
    }
    else
    {
        EXPECT_EQ(received, "W:" + m_file);
    }

    // A key the plug-in ignores arrives at the parent as a posted key-down; one it handles does not.
    ::SendMessageA(window, WM_KEYDOWN, VK_F2, 0);
    PumpMessages();
    EXPECT_EQ(m_parent.keys, std::vector<WPARAM>{VK_F2});
    // A command the plug-in sends its parent reaches the parent's control once.
    Export<test_wlx::TestWlxSendCommandFunc>(m_library.c_str(), "TestWlxSendCommand")();
    EXPECT_EQ(m_parent.commands, std::vector<WPARAM>{MAKEWPARAM(77, EN_CHANGE)});

    ::SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
    m_module.CallListCloseWindow();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(::GetWindowLongPtrW(parent, GWLP_WNDPROC), parentProc);
    EXPECT_EQ(::GetPropW(parent, L"Ravlen"), nullptr);
    if (!ansiOnly)
    {
        EXPECT_EQ(Export<test_wlx::TestWlxProcAtCloseFunc>(m_library.c_str(), "TestWlxProcAtClose")(), 1);
    }
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_EQ(testing_support::Narrow(current) + "\\", config::ExePath);
    EXPECT_EQ(m_module.PluginWindow(), nullptr);
}

// A lister that faults where it should show the file shows nothing; the failure names the plug-in
// and the file, for the viewer's status, and goes to the log.
TEST(WlxPluginFaultGui, AFaultInTheLoadIsSaidWithThePluginAndTheFile)
{
    framework::Application::Instance().Initialize();
    testing_support::TestFolder folder;
    const std::string file = folder / "shown.txt";
    testing_support::WriteFileBytes(file, "text");
    std::vector<std::string> lines;
    SetOperationLogSink([&](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
                        { lines.push_back(text + (type == TLogMessageType::Error ? " (error)" : "")); });
    TWlxModule module;
    module.Name = "Faulty";
    module.FileName = TestPluginPath("faultwlx.wlx64");
    ListerParent parent;
    parent.HandleNeeded();
    ASSERT_TRUE(module.LoadModule());
    std::string said;
    try
    {
        module.CallListLoad(parent.Handle(), file, 0);
    }
    catch (const EPluginFault& fault)
    {
        said = fault.what();
    }
    SetOperationLogSink({});
    EXPECT_EQ(module.PluginWindow(), nullptr);
    EXPECT_NE(said.find("\"Faulty\""), std::string::npos) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_NE(said.find("ListLoadW"), std::string::npos) << said;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("(error)"), std::string::npos) << lines[0];
}

TEST_P(WlxPluginGui, ADisabledModuleMatchesNothing)
{
    m_module.SetDetectStr("EXT=\"TXT\"");
    EXPECT_TRUE(m_module.FileMatchesDetectString(m_file, false));
    m_module.Enabled = false;
    EXPECT_FALSE(m_module.FileMatchesDetectString(m_file, false));
    EXPECT_FALSE(m_module.FileMatchesDetectString(m_file, true));
}

// Detect tests from a thumbnail thread while the viewer loads and unloads the module: the module's
// lock keeps the parser whole.
TEST_P(WlxPluginGui, DetectTestsFromAnotherThreadDoNotRaceALoad)
{
    m_module.SetDetectStr("EXT=\"TXT\" | EXT=\"DAT\"");
    std::atomic<bool> stop{false};
    std::atomic<int> matches{0};
    std::thread thumbnails(
        [&]
        {
            while (!stop)
                if (m_module.FileMatchesDetectString(m_file, false))
                    ++matches;
        });
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(m_module.LoadModule());
        m_module.SetDetectStr(i % 2 ? "EXT=\"TXT\"" : "EXT=\"TXT\" | SIZE>0");
        m_module.UnloadModule();
    }
    stop = true;
    thumbnails.join();
    EXPECT_GT(matches.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Exports, WlxPluginGui, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("AnsiOnly") : std::string("Wide"); });

} // namespace
} // namespace filesources
