// The window's menus that show as tree-view menus when asked: the command line's history.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/StdControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using filesources::IFileSourceRef;

// Runs a real main window on the fixture's own settings, histories and operations manager. A test
// installs TreeViewMenuShownHook, executes cm_ShowCmdLineHistory and then looks at edtCommand. The
// hook, the view factory and config::ExePath outlive the window, so TearDown puts them back for
// the tests that follow.
class MainWindowTreeViewMenusGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowTreeViewMenusGui()
        : TLocalViewGuiFixture("tvmenus")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        SetCreateFileViewFunction([](Control& parent, const IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.histories = &m_histories;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->Show();
        m_window->edtCommand->SetItems({"dir /w", "echo one", "echo two"});
    }
    void TearDown() override
    {
        // The hook's lambda holds references to locals of a test body that has already returned,
        // so it goes first.
        TreeViewMenuShownHook() = nullptr;
        // The window was given pointers to m_settings, m_histories and m_manager, so it is
        // destroyed while they still exist.
        m_window.reset();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    config::THistories m_histories;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(MainWindowTreeViewMenusGui, CommandLineHistoryChosenInTheTreeViewGoesIntoTheCommandLine)
{
    std::vector<std::string> offered;
    std::string label;
    Rect bounds;
    // Stands in for the user: it records what the form offers, picks an entry and closes the form,
    // all before ExecuteCommand returns.
    TreeViewMenuShownHook() = [&](TfrmTreeViewMenu& form)
    {
        label = form.lblSearchingEntry->Caption();
        bounds = form.GetBounds();
        for (const TreeRow& row : form.tvMainMenu->Items().Rows())
            offered.push_back(row.node->Text());
        // Nodes count from 0, so 2 is the third entry, "echo two", which the command line must
        // hold afterwards.
        form.tvMainMenu->SetSelected(form.tvMainMenu->Items().NodeAt(2));
        form.AttemptToExitWithCurrentSelection();
    };
    // The setting asks for the tree view; the parameter can ask for it too.
    m_settings.treeViewMenuUseTVMCommandLineHistory = true;
    m_window->Commands().ExecuteCommand("cm_ShowCmdLineHistory", {});
    EXPECT_EQ(label, "Choose your command from Command Line History");
    EXPECT_EQ(offered, (std::vector<std::string>{"dir /w", "echo one", "echo two"}));
    EXPECT_EQ(m_window->edtCommand->Text(), "echo two");
    // Above the command line, as wide as it.
    const Point corner = m_window->edtCommand->ClientToScreen({0, 0});
    // The form's bounds are in screen coordinates, hence the conversion of the edit's client
    // origin.
    EXPECT_EQ(bounds.left, corner.x);
    EXPECT_EQ(bounds.Width(), m_window->edtCommand->Width());

    // The hook appends to the same vector, so without this the second run would end with six
    // entries.
    offered.clear();
    m_settings.treeViewMenuUseTVMCommandLineHistory = false;
    // Emptied so that "echo two" below can come only from the second run.
    m_window->edtCommand->SetText("");
    m_window->Commands().ExecuteCommand("cm_ShowCmdLineHistory", {"menutype=treeview"});
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(m_window->edtCommand->Text(), "echo two");
}

TEST_F(MainWindowTreeViewMenusGui, CommandLineHistoryOtherwiseDropsDownAndNeverWhileHidden)
{
    bool shown = false;
    TreeViewMenuShownHook() = [&shown](TfrmTreeViewMenu& form)
    {
        shown = true;
        // Should the form show after all, cancelling ends it, and the test fails on the flag
        // rather than waiting for input.
        form.SetModalResult(mrCancel);
    };
    // The setting asks for the tree view, so the drop-down proves that the parameter overrides it.
    m_settings.treeViewMenuUseTVMCommandLineHistory = true;
    m_window->Commands().ExecuteCommand("cm_ShowCmdLineHistory", {"menutype=popup"});
    EXPECT_FALSE(shown);
    EXPECT_TRUE(m_window->edtCommand->DroppedDown());
    m_window->edtCommand->SetDroppedDown(false);

    // The setting is still on and no parameter is given, which leaves the hidden panel as the
    // reason nothing shows.
    m_window->pnlCommand->SetVisible(false);
    m_window->Commands().ExecuteCommand("cm_ShowCmdLineHistory", {});
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace mainwindow
