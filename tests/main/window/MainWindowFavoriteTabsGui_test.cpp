// The favourite tab sets and the tab-set commands on a real window whose panels show folders of the
// disk: a set saved through its name question comes back from the favourite-tabs menu chosen by keys,
// and a lock mode set for both notebooks reaches every tab.
#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/FavoriteTabs.h"
#include "controls/DialogScript.h"
#include "controls/ShowMsg.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using namespace controls::testing_support;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

// Each test gets one shown window over its own folder tree, with the favourite sets kept in a list
// that the fixture owns. ShowTabs puts a notebook into a known state, SaveAs stores both panels
// under a name, and Paths reads a notebook back as a list of folders that can be compared.
class MainWindowFavoriteTabsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowFavoriteTabsGui()
        : TLocalViewGuiFixture("favtabs")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        controls::InstallDialogs();
        for (const char* folder : {"home", "a", "b", "c", "cfg"})
            std::filesystem::create_directories(m_root + folder);
        // ExePath is shared by the whole process, so its old value is kept here and put back in
        // TearDown.
        m_savedExePath = config::ExePath;
        config::ExePath = m_root + "home\\";
        // Both creators are set before the window is built, since its first tabs already need
        // views.
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &fileviews::CreateColumnsFileView(parent, source, path); });
        // The sets bring their views back from what they stored.
        SetCreateFileViewFromConfigFunction(
            [](TFileViewKind, Control& parent, foundation::TXmlConfig& config, xml::Element* node, bool delayLoad)
            {
                // The flag is passed on, so a tab restored with delayed loading does not load its
                // folder at once.
                fileviews::TFileViewFlags flags;
                if (delayLoad)
                    flags.Include(fileviews::vfDelayLoad);
                return &TFileView::CreateFromConfig<fileviews::TColumnsFileView>(parent, config, node, flags);
            });

        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.favoriteTabs = &m_favorites;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        // The list's context needs the window's host, so it can be set only after the window is
        // built, although the window was already given the list's address.
        m_favorites.SetContext(
            {&config::SystemConfigFiles(), m_root + "cfg\\", &m_settings, &m_window->FavoriteTabsHost()});
        m_window->SetBounds(0, 0, 1000, 700);
        m_window->Show();
        m_window->SetActiveFrame(0);
        ::SetForegroundWindow(m_window->Handle());
        Settle();
    }
    void TearDown() override
    {
        // The menu test's handler holds references to that test's locals, which are gone by now,
        // so it must not run again.
        m_window->pmFavoriteTabs->onPopup = nullptr;
        // The window goes while the favourites list, the settings and the creators it was set up
        // with still exist.
        m_window.reset();
        SetCreateFileViewFunction({});
        SetCreateFileViewFromConfigFunction({});
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    // The notebook's pages show "home" and then the folders named.
    void ShowTabs(TFileViewNotebook& notebook, const std::vector<std::string>& folders)
    {
        // Pages are removed from the end, so page 0 stays and no index shifts under the loop. With
        // {"a", "b"} the notebook ends with three pages: home, a, b.
        while (notebook.PageCount() > 1)
            m_window->RemovePage(notebook, notebook.PageCount() - 1);
        notebook.GetFileViewOnPage(0)->SetCurrentPath(m_root + "home\\");
        for (const std::string& folder : folders)
            m_window->OpenPathInNewTab(notebook, m_root + folder);
        Settle();
    }
    static std::vector<std::string> Paths(TFileViewNotebook& notebook)
    {
        std::vector<std::string> paths;
        // A page without a view is skipped, so the result can be shorter than PageCount.
        for (int i = 0; i < notebook.PageCount(); ++i)
            if (TFileView* view = notebook.GetFileViewOnPage(i))
                paths.push_back(view->GetCurrentPath());
        return paths;
    }
    // Saves the panels' tabs as a new set, typing its name into the question.
    void SaveAs(const std::string& name)
    {
        DialogScript script;
        // The step reports true only after it has found an open form with an edit field, set the
        // name and posted the click on OK; until then it answers false.
        script.Then(
            [name]
            {
                for (Form* form : Screen::Instance().Forms())
                    if (IsOpenForm(form))
                        if (Edit* edit = FindControl<Edit>(*form))
                        {
                            edit->SetText(name);
                            PostClick(*FindButton(*form, controls::MsgBoxCaptions[filesources::msmbOK]));
                            return true;
                        }
                return false;
            });
        // The script has to be running before the command, because the question is answered while
        // ExecuteCommand is still at work and Finished is checked right after it.
        script.Start();
        m_window->Commands().ExecuteCommand("cm_SaveFavoriteTabs", {});
        EXPECT_TRUE(script.Finished()) << name;
    }
    static void Settle()
    {
        // Messages are handled for a fixed 150 ms, not until some condition holds, so queued work
        // and timers get their turn.
        const DWORD end = ::GetTickCount() + 150;
        while (::GetTickCount() < end)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }

    config::TFavoriteTabsList m_favorites;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
    // The timer callback is a plain function without captures, so the keys and the window they go
    // to are handed over in statics.
    static inline std::vector<WORD> s_keys;
    static inline HWND s_owner = nullptr;
};

TEST_F(MainWindowFavoriteTabsGui, ASavedSetComesBackFromTheMenuChosenByKeys)
{
    TfrmMain& window = *m_window;
    TFileViewNotebook& left = *window.LeftNotebook;
    TFileViewNotebook& right = *window.RightNotebook;
    ShowTabs(left, {"a", "b"});
    ShowTabs(right, {"c"});
    const std::vector<std::string> savedLeft = Paths(left);
    const std::vector<std::string> savedRight = Paths(right);
    SaveAs("First");
    ShowTabs(left, {"c"});
    ShowTabs(right, {});
    SaveAs("Second");
    ASSERT_EQ(m_favorites.Count(), 2u);
    // Both panels now differ from the first set: left has one tab where three were saved, right
    // has four where two were saved. Loading must therefore add tabs on one side and remove them
    // on the other.
    ShowTabs(left, {});
    ShowTabs(right, {"a", "b", "c"});
    window.SetActiveFrame(0);

    // The tab row's double click asks for the menu at the mouse.
    std::vector<std::string> captions;
    // The handler runs as the menu opens: it notes the captions, then starts a timer that stops
    // itself after one shot.
    window.pmFavoriteTabs->onPopup = [&](PopupMenu& menu)
    {
        for (MenuItem* item : menu.Items().Items())
            captions.push_back(item->Caption());
        // Down selects the first entry, "First", and Return chooses it. It is not the set saved
        // last, so a load of the latest one would fail the test.
        s_keys = {VK_DOWN, VK_RETURN};
        s_owner = window.Handle();
        // The keys arrive once the menu's own loop runs.
        ::SetTimer(nullptr, 0, 100,
                   [](HWND, UINT, UINT_PTR timer, DWORD)
                   {
                       ::KillTimer(nullptr, timer);
                       for (const WORD key : s_keys)
                           ::PostMessageW(s_owner, WM_KEYDOWN, key, 1);
                   });
    };
    window.Commands().ExecuteCommand("cm_LoadFavoriteTabs", {"position=cursor"});
    Settle();
    // Asserted first, because the checks below index into the list and read its last entry.
    ASSERT_GE(captions.size(), 6u);
    EXPECT_EQ(captions[0], "First");
    EXPECT_EQ(captions[1], "Second");
    // The window's own items follow the sets, captioned by their actions.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Save Tabs as New Favorite Tabs"), captions.end());
    EXPECT_EQ(captions.back(), "Configuration of Favorite Tabs");
    EXPECT_EQ(Paths(left), savedLeft);
    EXPECT_EQ(Paths(right), savedRight);
    // The choice is also recorded as the last loaded set, not just shown in the panels.
    EXPECT_EQ(m_favorites.GetFavoriteTabs(static_cast<size_t>(m_favorites.IndexOfLastLoaded())).name, "First");
}

TEST_F(MainWindowFavoriteTabsGui, LockingBothTabSetsLocksEveryTabOfBothNotebooks)
{
    TfrmMain& window = *m_window;
    ShowTabs(*window.LeftNotebook, {"a", "b"});
    ShowTabs(*window.RightNotebook, {"c"});
    // The left panel is made active so that "inactive" below means the right one.
    window.SetActiveFrame(0);
    window.Commands().ExecuteCommand("cm_SetAllTabsOptionPathLocked", {"BothTabs"});
    for (TFileViewNotebook* notebook : {window.LeftNotebook, window.RightNotebook})
        for (int i = 0; i < notebook->PageCount(); ++i)
            EXPECT_EQ(notebook->GetPage(i)->LockState, fileviews::tlsPathLocked) << i;
    // Home plus the named folders gives 3 and 2 pages: locking neither opens nor closes tabs.
    EXPECT_EQ(window.LeftNotebook->PageCount(), 3);
    EXPECT_EQ(window.RightNotebook->PageCount(), 2);

    // Only the right notebook returns to normal; the left one keeps its lock.
    window.Commands().ExecuteCommand("cm_SetAllTabsOptionNormal", {"side=inactive"});
    EXPECT_EQ(window.LeftNotebook->GetPage(1)->LockState, fileviews::tlsPathLocked);
    EXPECT_EQ(window.RightNotebook->GetPage(1)->LockState, fileviews::tlsNormal);
}

} // namespace
} // namespace mainwindow
