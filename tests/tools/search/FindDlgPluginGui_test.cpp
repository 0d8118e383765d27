// clang-format off
// First: the fakes name a member that windows.h renames.
#include "main/commands/MainCommandsFakes.h"
// clang-format on

#include "../../filesources/plugins/TestRsx.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/RsxModule.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace search
{
namespace
{

using namespace commands::fakes;

std::string TestPluginPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\testrsx.rsx";
}

// The exports our plug-in was called through since the last look.
std::string PluginCalls()
{
    const auto calls = reinterpret_cast<test_rsx::TestRsxCallsFunc>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"testrsx.rsx"), "TestRsxCalls")));
    return calls ? calls() : std::string("(not loaded)");
}

class FindDlgPluginGuiTest : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        for (const char* name : {"a.txt", "b.txt", "Ω.txt"})
            testing_support::WriteFileBytes(m_folder / name, "x");
        ::CreateDirectoryW(testing_support::Wide(m_folder / "empty").c_str(), nullptr);
        m_main.active.path = m_folder.Path();
        m_main.active.source = filesources::TFileSystemFileSource::GetSharedInstance();
        filesources::ConfiguredSearchPlugins().Clear();
        filesources::ConfiguredSearchPlugins().Add("TestRsx", TestPluginPath(), "lists a folder");
    }
    void TearDown() override
    {
        for (TfrmFindDlg* window : std::vector<TfrmFindDlg*>(FindWindowList()))
            window->CancelCloseAndFreeMem();
        Settle();
        filesources::ConfiguredSearchPlugins().Clear();
        GuiTestFixture::TearDown();
    }
    TfrmFindDlg& Open(bool newInstance, const std::string& mask, const std::string& folder)
    {
        TfrmFindDlg& window = ShowFindDlg(m_main, "", newInstance);
        window.showError = [this](const std::string& text) { errors.push_back(text); };
        window.cmbFindPathStart->SetText(folder);
        window.cmbFindFileMask->SetText(mask);
        window.cbPartialNameSearch->SetChecked(false);
        window.cbUsePlugin->SetChecked(true);
        window.Pull();
        return window;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TestFolder m_folder;
    TFakeMainWindow m_main;
    std::vector<std::string> errors;
};

TEST_F(FindDlgPluginGuiTest, ThePluginsNamesFillTheResultsFromEitherThread)
{
    TfrmFindDlg& window = Open(false, "*inline*", m_folder.Path());
    ASSERT_EQ(window.cmbPlugin->Items(), (std::vector<std::string>{"TestRsx (lists a folder)"}));
    window.cm_Start();
    // The name reported inside StartSearch waits for the main thread like the others.
    EXPECT_TRUE(window.Searching());
    EXPECT_TRUE(window.OwnsPluginSearch());
    ASSERT_TRUE(PumpUntil([&window] { return !window.Searching(); }, 20)) << window.ShownResults().size();
    EXPECT_EQ(Sorted(window.ShownResults()), Sorted({m_folder / "a.txt", m_folder / "b.txt", m_folder / "Ω.txt"}));
    EXPECT_FALSE(window.OwnsPluginSearch());
    EXPECT_EQ(window.lblStatus->Caption().rfind("Scanned: ", 0), 0u) << window.lblStatus->Caption();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
    // A search that ended by itself leaves the plug-in loaded and not finalised.
    EXPECT_EQ(PluginCalls(), "Init,StartSearch");

    // An empty name at once: an empty list and idle.
    window.cmbFindPathStart->SetText(m_folder / "empty\\");
    window.cmbFindFileMask->SetText("*");
    window.Pull();
    window.cm_Start();
    ASSERT_TRUE(PumpUntil([&window] { return !window.Searching(); }, 20));
    EXPECT_TRUE(window.ShownResults().empty());
    EXPECT_EQ(window.Caption(), "Find files - Finished - Found: 0 - Files: *");
}

TEST_F(FindDlgPluginGuiTest, OneSearchAtATimeAndStopEndsIt)
{
    TfrmFindDlg& first = Open(false, "*wait*", m_folder.Path());
    first.cm_Start();
    ASSERT_TRUE(PumpUntil([&first] { return first.ShownResults().size() == 1; }, 20));
    EXPECT_TRUE(first.Searching());

    TfrmFindDlg& second = Open(true, "*", m_folder.Path());
    second.showError = [this](const std::string& text) { errors.push_back(text); };
    second.cm_Start();
    EXPECT_EQ(errors, (std::vector<std::string>{"A file search using RSX plugin is already in progress.\nWe need "
                                                "that one to be completed before to launch a new one."}));
    EXPECT_FALSE(second.Searching());
    EXPECT_TRUE(second.btnStart->Enabled());
    EXPECT_TRUE(first.OwnsPluginSearch());

    PluginCalls();
    first.cm_Cancel();
    EXPECT_FALSE(first.Searching());
    EXPECT_EQ(PluginCalls(), "StopSearch,Finalize");
    // The end the plug-in's thread still reported is dropped: nothing more arrives.
    Settle();
    EXPECT_EQ(first.ShownResults().size(), 1u);
    EXPECT_FALSE(first.Searching());

    // The way is free for the other window.
    second.cm_Start();
    ASSERT_TRUE(PumpUntil([&second] { return !second.Searching(); }, 20));
    EXPECT_EQ(second.ShownResults().size(), 3u);
}

TEST_F(FindDlgPluginGuiTest, AWindowFreedMidSearchStopsThePluginFirst)
{
    TfrmFindDlg& window = Open(false, "*wait*", m_folder.Path());
    window.cm_Start();
    ASSERT_TRUE(PumpUntil([&window] { return window.ShownResults().size() == 1; }, 20));
    PluginCalls();
    // Held here, the library outlives the window's module and keeps its record of calls.
    const HMODULE held = ::LoadLibraryW(testing_support::Wide(TestPluginPath()).c_str());
    window.CancelCloseAndFreeMem();
    Settle();
    EXPECT_TRUE(FindWindowList().empty());
    const std::string calls = PluginCalls();
    ::FreeLibrary(held);
    EXPECT_EQ(calls.rfind("StopSearch,Finalize", 0), 0u) << calls;
    // A new window can search at once.
    TfrmFindDlg& next = Open(true, "*", m_folder.Path());
    next.cm_Start();
    ASSERT_TRUE(PumpUntil([&next] { return !next.Searching(); }, 20));
    EXPECT_EQ(next.ShownResults().size(), 3u);
}

} // namespace
} // namespace search
