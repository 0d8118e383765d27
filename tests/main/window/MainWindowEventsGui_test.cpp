// The main window's answers to its views, on a real window whose panels show folders of the disk:
// a locked tab's question, the folder history, synchronous navigation, the switch to a plug-in's own
// columns and back (also when the view is replaced), the caption and the selected panel.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/ListingTestSupport.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "fileviews/ViewTestSupport.h"
#include "main/startup/CommandLine.h"
#include "main/window/MainWindow.h"
#include "main/window/ViewEventsLogic.h"
#include "platform/framework/Actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using controls::TfrmMsg;
using filesources::IFileSourceRef;
using filesources::TFileSourceField;
using fileviews::TColumnsFileView;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using fileviews::TFileViewPage;

constexpr int32_t kTabReuseExisting = 0x4000;

// A file-system plug-in's source: its own file-system name and, with `ownColumns`, its own default
// columns (bit 11 of its properties).
class TPluginSource : public fileviewstest::TListingSource
{
public:
    explicit TPluginSource(bool ownColumns = true)
    {
        if (ownColumns)
            properties.Include(filesources::fspOwnColumnSet);
        SetNames({"d_folder", "one.txt"}, "C:\\plugin\\");
    }
    std::string GetFileSystem() const override { return "fakefs"; }
    bool GetDefaultView(filesources::TFileSourceFields& columns) override
    {
        columns = defaultView;
        return !columns.empty();
    }
    filesources::TFileSourceFields defaultView{{"[DC().GETFILENAME{}]", "Name", 100, filesources::taLeftJustify},
                                               {"[DC().GETFILESIZE{}]", "Size", 50, filesources::taRightJustify}};
};

// A view of another kind than the columns view, whose copies the automatic switch makes.
class TOtherKindView : public fileviewstest::THeadlessView
{
public:
    explicit TOtherKindView(fileviews::TFileViewFlags flags)
        : THeadlessView(flags)
    {
        ++alive;
    }
    ~TOtherKindView() override { --alive; }
    TFileView& Clone(Control& newParent) const override
    {
        return CreateClone<TOtherKindView>(newParent, *this, ViewFlags());
    }
    static inline int alive = 0;
};

void Answer(TfrmMsg& box, filesources::TMyMsgButton answer)
{
    Button* button = controls::testing_support::ButtonOf(box, answer);
    ASSERT_TRUE(button) << box.lblMsg->Caption();
    box.ButtonClick(button->Tag());
}

class MainWindowEventsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowEventsGui()
        : TLocalViewGuiFixture("mainevents")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        controls::InstallDialogs();
        for (const char* folder : {"a\\sub", "b\\sub", "c"})
            std::filesystem::create_directories(m_root + folder);
        // The default tabs show the test's folder.
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        fileviews::SetInitialBackupViewClass(fileviews::TFileViewClass::Of<TColumnsFileView>());
        SetCreateFileViewFunction(
            [this](Control& parent, const IFileSourceRef& source, std::string_view path) -> TFileView*
            {
                if (otherKind)
                    return &TFileView::CreateNew<TOtherKindView>(parent, source, path);
                return &fileviews::CreateColumnsFileView(parent, source, path);
            });
    }
    void TearDown() override
    {
        m_window.reset();
        // Views replaced by the switch are freed from the queue.
        PumpUntil([] { return TOtherKindView::alive == 0; });
        SetCreateFileViewFunction({});
        fileviews::SetInitialBackupViewClass({});
        fileviews::TPanelColumnsList& sets = fileviews::ColumnSetList();
        for (int i = sets.Count() - 1; i >= 0; --i)
            if (sets.NameAt(i) == "<fakefs>")
                sets.Delete(i);
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    TfrmMain& MakeWindow()
    {
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.histories = &histories;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        return *m_window;
    }
    Action& SyncAction() const { return *m_window->actionLst->Find("actSyncChangeDir"); }

    bool otherKind = false;
    config::THistories histories;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(MainWindowEventsGui, APathLockedTabAsksAndOpensTheFolderInAnotherTabOrRefuses)
{
    struct Case
    {
        const char* name;
        filesources::TMyMsgButton answer;
        bool reuseExisting;
        bool tabOnFolder;
        int pages;
        int activeIndex;
    };
    const Case cases[] = {
        {"Cancel refuses", filesources::msmbCancel, true, true, 2, 0},
        {"Yes opens a new tab", filesources::msmbYes, false, false, 2, 1},
        {"Yes without bit 14 opens a new tab beside one on the folder", filesources::msmbYes, false, true, 3, 2},
        {"Yes with bit 14 turns to the tab on the folder", filesources::msmbYes, true, true, 2, 1},
    };
    const std::string sub = m_root + "a\\sub\\";
    for (const Case& c : cases)
    {
        m_settings.tabsOptions =
            c.reuseExisting ? m_settings.tabsOptions | kTabReuseExisting : m_settings.tabsOptions & ~kTabReuseExisting;
        TfrmMain& window = MakeWindow();
        TFileViewNotebook& notebook = *window.LeftNotebook;
        TFileViewPage& locked = *notebook.GetPage(0);
        TFileView& lockedView = *locked.GetFileView();
        if (c.tabOnFolder)
            notebook.NewPage(&lockedView)->GetFileView()->SetCurrentPath(sub);
        locked.SetLockState(fileviews::tlsPathLocked);

        controls::testing_support::DialogScript script;
        script.OnBox("This tab (" + locked.Caption() + ") is locked! Open directory in another tab?",
                     [&c](TfrmMsg& box) { Answer(box, c.answer); });
        script.Start();
        lockedView.SetCurrentPath(sub);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); })) << c.name;

        EXPECT_EQ(lockedView.GetCurrentPath(), m_root) << c.name;
        EXPECT_EQ(notebook.PageCount(), c.pages) << c.name;
        EXPECT_EQ(notebook.ActivePageIndex(), c.activeIndex) << c.name;
        if (c.answer == filesources::msmbYes)
        {
            EXPECT_EQ(notebook.GetActiveView()->GetCurrentPath(), sub) << c.name;
        }
    }
}

TEST_F(MainWindowEventsGui, LocalFoldersOfActiveTabsEnterTheFolderHistoryMostRecentFirst)
{
    config::THistoryList& stored = histories[config::HistoryKind::Navigation];
    for (int i = 0; i < 256; ++i)
        stored.push_back({"C:\\old" + std::to_string(i) + "\\"});
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(&window.DirectoryHistory(), &stored);
    TFileView& left = *window.FrameLeft();
    const std::string a = m_root + "a\\";
    const std::string b = m_root + "b\\";
    left.SetCurrentPath(a);
    left.SetCurrentPath(b);
    ASSERT_EQ(stored.size(), kDirectoryHistoryLimit);
    EXPECT_EQ(stored[0].text, b);
    // The full list makes room before it finds the revisited folder.
    left.SetCurrentPath(a);
    ASSERT_EQ(stored.size(), kDirectoryHistoryLimit - 1);
    EXPECT_EQ(stored[0].text, a);
    EXPECT_EQ(stored[1].text, b);
    EXPECT_EQ(
        std::count_if(stored.begin(), stored.end(), [&](const config::THistoryItem& item) { return item.text == a; }),
        1);

    // A tab in the background and a plug-in's folders stay out of it.
    window.LeftNotebook->NewPage(&left)->GetFileView()->SetCurrentPath(m_root + "c\\");
    left.AddFileSource(IFileSourceRef(new TPluginSource(false)), "C:\\plugin\\");
    EXPECT_EQ(stored[0].text, a);
    EXPECT_EQ(stored.size(), kDirectoryHistoryLimit - 1);
}

TEST_F(MainWindowEventsGui, SynchronousNavigationTakesTheOtherPanelAlongAndEndsWhereItCannotFollow)
{
    TfrmMain& window = MakeWindow();
    TFileView& left = *window.FrameLeft();
    TFileView& right = *window.FrameRight();
    left.SetCurrentPath(m_root + "a\\");
    right.SetCurrentPath(m_root + "b\\");
    // Checked, then the active panel's folder is the base.
    SyncAction().SetChecked(true);
    window.SetSelectedPanel(1);
    window.SetSelectedPanel(0);
    EXPECT_EQ(window.SyncNavigationBase, m_root + "a");

    left.SetCurrentPath(m_root + "a\\sub\\");
    EXPECT_EQ(right.GetCurrentPath(), m_root + "b\\sub\\");
    EXPECT_TRUE(SyncAction().Checked());
    EXPECT_EQ(window.SyncNavigationBase, m_root + "a\\sub");
    left.ChangePathToParent(true);
    EXPECT_EQ(right.GetCurrentPath(), m_root + "b\\");
    EXPECT_TRUE(SyncAction().Checked());

    // The other panel has no "sub": only the active one moves, and the navigation ends.
    SyncAction().SetChecked(false);
    right.SetCurrentPath(m_root + "c\\");
    SyncAction().SetChecked(true);
    window.SetSelectedPanel(1);
    window.SetSelectedPanel(0);
    left.SetCurrentPath(m_root + "a\\sub\\");
    EXPECT_EQ(left.GetCurrentPath(), m_root + "a\\sub\\");
    EXPECT_EQ(right.GetCurrentPath(), m_root + "c\\");
    EXPECT_FALSE(SyncAction().Checked());
    EXPECT_EQ(window.SyncNavigationBase, "");
    // Off, the other panel stays.
    left.ChangePathToParent(true);
    EXPECT_EQ(right.GetCurrentPath(), m_root + "c\\");
}

TEST_F(MainWindowEventsGui, APluginsOwnColumnsReplaceTheColumnSetWhileItsSourceIsShown)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> widths;
        // Widened to the panel's width in proportion; else kept.
        bool widened;
    };
    const Case cases[] = {
        {"narrower than the panel", {100, 50}, true},
        {"wider than the panel", {4000, 1000}, false},
        {"adding up to 0", {0, 0}, false},
        {"adding up to less than 0", {-50, 20}, false},
    };
    for (const Case& c : cases)
    {
        TfrmMain& window = MakeWindow();
        window.Show();
        TFileViewPage& page = *window.LeftNotebook->GetPage(0);
        auto& view = dynamic_cast<TColumnsFileView&>(*page.GetFileView());
        const std::string ownSet = view.ColumnSetName();
        const int clientWidth = view.ClientWidth();
        ASSERT_GT(clientWidth, 150) << c.name;
        rtl::RefPtr<TPluginSource> plugin(new TPluginSource);
        for (size_t i = 0; i < c.widths.size(); ++i)
            plugin->defaultView[i].Width = c.widths[i];

        view.AddFileSource(IFileSourceRef(plugin.Get()), "C:\\plugin\\");
        ASSERT_EQ(page.GetFileView(), &view) << c.name;
        EXPECT_EQ(view.GetFileSource().Get(), plugin.Get()) << c.name;
        EXPECT_EQ(view.ColumnSetName(), "<fakefs>") << c.name;
        EXPECT_EQ(page.AutoSwitchMark, "fakefs") << c.name;
        EXPECT_EQ(page.BackupColumnSet, ownSet) << c.name;
        const fileviews::TPanelColumnsClass* set = fileviews::ColumnSetList().GetColumnSet("<fakefs>", "fakefs");
        ASSERT_TRUE(set) << c.name;
        ASSERT_EQ(set->GetCount(), 2) << c.name;
        const int total = c.widths[0] + c.widths[1];
        for (int i = 0; i < 2; ++i)
        {
            const int expected = c.widened ? clientWidth * c.widths[i] / total : c.widths[i];
            EXPECT_EQ(set->GetColumnWidth(i), expected) << c.name << " " << i;
            EXPECT_EQ(set->GetColumnTitle(i), plugin->defaultView[i].Header) << c.name;
            EXPECT_EQ(set->GetColumnFuncString(i), plugin->defaultView[i].Content) << c.name;
        }
        EXPECT_EQ(set->GetColumnAlign(1), 1) << c.name;

        view.RemoveCurrentFileSource();
        EXPECT_EQ(page.GetFileView(), &view) << c.name;
        EXPECT_EQ(view.GetCurrentPath(), m_root) << c.name;
        EXPECT_EQ(view.ColumnSetName(), ownSet) << c.name;
        EXPECT_EQ(page.AutoSwitchMark, "") << c.name;

        // Made once, the plug-in's set is kept for the next visit.
        plugin->defaultView.clear();
        view.AddFileSource(IFileSourceRef(plugin.Get()), "C:\\plugin\\");
        EXPECT_EQ(view.ColumnSetName(), "<fakefs>") << c.name;
        view.RemoveCurrentFileSource();
        fileviews::TPanelColumnsList& sets = fileviews::ColumnSetList();
        sets.Delete(sets.IndexOf("<fakefs>"));
    }
}

TEST_F(MainWindowEventsGui, AViewOfAnotherKindIsReplacedByAColumnsViewAndComesBackOnLeaving)
{
    otherKind = true;
    TfrmMain& window = MakeWindow();
    window.Show();
    TFileViewPage& page = *window.LeftNotebook->GetPage(0);
    std::vector<TFileView*> changedTo;
    page.OnChangeFileView = [&](TFileView& view) { changedTo.push_back(&view); };
    TFileView* old = page.GetFileView();
    ASSERT_TRUE(dynamic_cast<TOtherKindView*>(old));
    old->SetFocus();
    const IFileSourceRef plugin(new TPluginSource);

    old->AddFileSource(plugin, "C:\\plugin\\");
    auto* columns = dynamic_cast<TColumnsFileView*>(page.GetFileView());
    ASSERT_TRUE(columns);
    EXPECT_EQ(window.FrameLeft(), columns);
    EXPECT_EQ(changedTo, std::vector<TFileView*>{columns});
    EXPECT_EQ(columns->ColumnSetName(), "<fakefs>");
    EXPECT_EQ(columns->GetFileSource().Get(), plugin.Get());
    EXPECT_EQ(columns->GetCurrentPath(), "C:\\plugin\\");
    EXPECT_EQ(page.AutoSwitchMark, "fakefs");
    // The old view went from the queue; the one of the right panel stays.
    EXPECT_TRUE(PumpUntil([] { return TOtherKindView::alive == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return columns->IsActive(); }));

    columns->RemoveCurrentFileSource();
    TFileView* back = page.GetFileView();
    ASSERT_TRUE(dynamic_cast<TOtherKindView*>(back));
    EXPECT_EQ(back->GetCurrentPath(), m_root);
    EXPECT_EQ(page.AutoSwitchMark, "");
    EXPECT_EQ(changedTo.size(), 2u);

    // A jump in the history out of the plug-in lands on the replacing view, at the same entry.
    back->AddFileSource(plugin, "C:\\plugin\\");
    TFileView* inPlugin = page.GetFileView();
    ASSERT_TRUE(dynamic_cast<TColumnsFileView*>(inPlugin));
    ASSERT_EQ(inPlugin->GetFileSourcesCount(), 2);
    inPlugin->GoToHistoryIndex(0, 0);
    TFileView* jumped = page.GetFileView();
    ASSERT_TRUE(dynamic_cast<TOtherKindView*>(jumped));
    EXPECT_TRUE(jumped->GetFileSource()->IsClass<filesources::TFileSystemFileSource>());
    EXPECT_EQ(jumped->GetCurrentPath(), m_root);
    EXPECT_EQ(jumped->GetCurrentFileSourceIndex(), 0);
    EXPECT_EQ(jumped->GetFileSourcesCount(), 2);
    EXPECT_EQ(page.AutoSwitchMark, "");
}

// The panel the configuration names is the active one at the first show and has the focus, whatever order
// the window's controls get their windows in; the window's later steps after the show keep it.
TEST_F(MainWindowEventsGui, TheConfiguredPanelIsActiveAndFocusedFromTheFirstShow)
{
    for (const bool activeRight : {false, true})
    {
        m_settings.activeRight = activeRight;
        // The start's command line names no panel: the configuration's counts.
        startup::CommandLineParams = {};
        TfrmMain& window = MakeWindow();
        window.Show();
        TFileView& active = activeRight ? *window.FrameRight() : *window.FrameLeft();
        TFileView& other = activeRight ? *window.FrameLeft() : *window.FrameRight();
        // The show itself focuses it: a key that comes before the steps queued at the show goes there.
        EXPECT_TRUE(active.Focused()) << activeRight;
        EXPECT_EQ(window.SelectedPanel, activeRight ? 1 : 0);
        // Those steps have run once a call queued after them has.
        bool queuedRan = false;
        Application::Instance().QueueAsyncCall([&queuedRan] { queuedRan = true; });
        ASSERT_TRUE(PumpUntil([&] { return queuedRan; })) << activeRight;
        EXPECT_TRUE(active.Focused()) << activeRight;
        EXPECT_EQ(window.SelectedPanel, activeRight ? 1 : 0);
        EXPECT_EQ(window.ActiveFrame(), &active) << activeRight;
        EXPECT_TRUE(active.IsActive()) << activeRight;
        EXPECT_FALSE(other.IsActive()) << activeRight;
    }
    startup::CommandLineParams = {};
}

TEST_F(MainWindowEventsGui, TheCaptionFollowsTheActiveFolderAndSelectingTheSelectedPanelChangesNothing)
{
    m_settings.showCurDirTitleBar = true;
    TfrmMain& window = MakeWindow();
    window.Show();
    TFileView& left = *window.FrameLeft();
    TFileView& right = *window.FrameRight();
    const std::string title = window.MainTitle;
    left.SetCurrentPath(m_root + "a\\");
    EXPECT_EQ(window.Caption(), "a (" + m_root + "a\\) - " + title);
    // The other panel's move leaves the active folder in the caption.
    right.SetCurrentPath(m_root + "b\\");
    EXPECT_EQ(window.Caption(), "a (" + m_root + "a\\) - " + title);

    window.SetSelectedPanel(1);
    EXPECT_EQ(window.Caption(), "b (" + m_root + "b\\) - " + title);
    window.SetCaption("untouched");
    window.SetSelectedPanel(1);
    EXPECT_EQ(window.SelectedPanel, 1);
    EXPECT_EQ(window.Caption(), "untouched");

    // SetActiveFrame focuses the panel's view; the focus moving to a view selects its panel.
    window.SetActiveFrame(0);
    EXPECT_EQ(window.SelectedPanel, 0);
    EXPECT_TRUE(PumpUntil([&] { return left.IsActive() && !right.IsActive(); }));
    window.actionLst->Find("actColumnsView")->SetChecked(false);
    right.SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return window.SelectedPanel == 1; }));
    EXPECT_EQ(window.Caption(), "b (" + m_root + "b\\) - " + title);
    // The view-kind actions follow the activated view.
    EXPECT_TRUE(window.actionLst->Find("actColumnsView")->Checked());

    // A source that is no local path, or the setting off: the title alone.
    right.AddFileSource(IFileSourceRef(new TPluginSource(false)), "C:\\plugin\\");
    window.UpdateCaption();
    EXPECT_EQ(window.Caption(), title);
    m_settings.showCurDirTitleBar = false;
    window.SetSelectedPanel(0);
    EXPECT_EQ(window.Caption(), title);
}

} // namespace
} // namespace mainwindow
