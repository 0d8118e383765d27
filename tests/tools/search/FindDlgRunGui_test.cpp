// clang-format off
// First: the fakes name a member that windows.h renames.
#include "main/commands/MainCommandsFakes.h"
// clang-format on

#include "filesources/CommandServices.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

namespace search
{
namespace
{

using namespace commands;
using namespace commands::fakes;

// The fed tab gets a view of its own, which records what it is given.
class TFeedMainWindow : public TFakeMainWindow
{
public:
    // Hands the page made by the base class back with its view pointer turned to fedView. All new
    // pages therefore write into one recorder, so two opened tabs leave their events in a single
    // list.
    class TNotebook : public TFakeNotebook
    {
    public:
        IMainFileViewPage& NewPage(const IMainFileView& view) override
        {
            // The base call has to come first, because it creates the page whose view is then
            // replaced. The cast is unchecked and relies on the fake notebook making TFakePage
            // objects.
            IMainFileViewPage& page = TFakeNotebook::NewPage(view);
            static_cast<TFakePage&>(page).view = &fedView;
            return page;
        }
        // Belongs to the notebook and not to a page, so clearing the pages keeps its events. A
        // test that wants a fresh record has to clear them too.
        TFakeView fedView;
    };
    IMainNotebook* ActiveNotebook() override { return &notebook; }
    TNotebook notebook;
};

// The local disk, where listing a folder waits until the gate opens: a search that runs until the test
// lets it end.
class TGatedFileSystem final : public TFindFileSystem
{
public:
    std::unique_ptr<TFindListing> List(const std::string& folder) override
    {
        // The wait looks at nothing but the gate. A cancelled search also stays here until the
        // gate opens, so a test that closes it must see that it is opened again.
        while (!open)
            ::Sleep(5);
        return SystemFindFileSystem().List(folder);
    }
    // Only listing waits at the gate; this call and the ones below go straight to the system file
    // system.
    bool GetEntry(const std::string& path, TFindEntry& entry) override
    {
        return SystemFindFileSystem().GetEntry(path, entry);
    }
    std::string ResolveLinkChain(const std::string& path) override
    {
        return SystemFindFileSystem().ResolveLinkChain(path);
    }
    std::string CreateTempFolder(const std::string& parent) override
    {
        return SystemFindFileSystem().CreateTempFolder(parent);
    }
    void RemoveFile(const std::string& path) override { SystemFindFileSystem().RemoveFile(path); }
    void RemoveFolder(const std::string& path) override { SystemFindFileSystem().RemoveFolder(path); }
    // Atomic because the test sets it while a search that is still running polls it.
    std::atomic<bool> open{false};
};

// Gives each test a small folder tree, a fake main window standing on that folder, and a list of
// the messages the search windows would have shown.
class FindDlgRunGuiTest : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        for (const char* name : {"a.txt", "b.txt", "c.log"})
            testing_support::WriteFileBytes(m_folder / name, "x");
        ::CreateDirectoryW(testing_support::Wide(m_folder / "sub").c_str(), nullptr);
        // Lies one level down, so a count of three for *.txt is reached only when the search
        // enters subfolders. With a.txt, b.txt, c.log and sub itself the tree has five entries.
        testing_support::WriteFileBytes(m_folder / "sub\\d.txt", "x");
        m_main.active.path = m_folder.Path();
        m_main.active.source = filesources::TFileSystemFileSource::GetSharedInstance();
    }
    void TearDown() override
    {
        // Must precede the freeing of the windows and the settling: a search still waiting in List
        // could not end otherwise. The loop below walks a copy of the window list, since freeing
        // windows changes the list itself.
        s_gate.open = true;
        // Windows left by a test go with it.
        for (TfrmFindDlg* window : std::vector<TfrmFindDlg*>(FindWindowList()))
            window->CancelCloseAndFreeMem();
        Settle();
        GuiTestFixture::TearDown();
    }
    // Without newInstance an existing window may be returned, and its mask is then overwritten.
    // The message handler captures the fixture, so no window may outlive the test; TearDown frees
    // those that remain.
    TfrmFindDlg& Open(bool newInstance, const std::string& mask)
    {
        TfrmFindDlg& window = ShowFindDlg(m_main, "", newInstance);
        window.showError = [this](const std::string& text) { errors.push_back(text); };
        window.cmbFindFileMask->SetText(mask);
        return window;
    }
    // Starts the search and pumps until it is no longer running. A refused start leaves
    // Searching() false as well, so a true result alone doesn't prove that a search ran; callers
    // also look at the results or at errors.
    static bool Search(TfrmFindDlg& window)
    {
        window.cm_Start();
        return PumpUntil([&window] { return !window.Searching(); }, 20);
    }

    // Has to be called before cm_Start, so that the search is given the gated file system. The
    // other services stay those of the program.
    static void Gate(TfrmFindDlg& window)
    {
        s_gate.open = false;
        window.findServices = []
        {
            TFindServices services = ProgramFindServices();
            services.fileSystem = &s_gate;
            return services;
        };
    }

    // Static because the services hold a plain pointer to it, and a search detached from its
    // window may still be listing after that window is gone.
    static TGatedFileSystem s_gate;
    testing_support::TestFolder m_folder;
    TFeedMainWindow m_main;
    std::vector<std::string> errors;
};

TEST_F(FindDlgRunGuiTest, SearchListsResultsAndReportsItsEnd)
{
    TfrmFindDlg& window = Open(false, "*.txt");
    EXPECT_EQ(window.cmbFindPathStart->Text(), m_folder.Path());
    // Each reading of the clock a second later than the one before.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    // One second is 1/86400 of a day, so any two readings differ by at least a second and the time
    // of scan can't be zero. The counter is shared with the copies of the function and atomic, so
    // it may be read from another thread.
    window.findServices = [ticks]
    {
        TFindServices services = ProgramFindServices();
        services.now = [ticks] { return 45000 + ++*ticks / 86400.0; };
        return services;
    };
    ASSERT_TRUE(Search(window));
    EXPECT_EQ(window.Caption(), "Find files - Finished - Found: 3 - Files: *.txt");
    EXPECT_EQ(window.lsFoundedFiles->Count(), 3);
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpResults);
    // Only the start of the text is compared, because the number of clock readings, and so the
    // last digit of the seconds, isn't fixed. The 5 counts c.log and the folder sub beside the
    // three matches.
    EXPECT_EQ(window.lblStatus->Caption().rfind("Scanned: 5 , Time of scan: 00:00:0", 0), 0u)
        << window.lblStatus->Caption();
    EXPECT_TRUE(window.btnWorkWithFound->Enabled());

    // A search that ends within the millisecond it started has no time of scan.
    window.findServices = []
    {
        TFindServices services = ProgramFindServices();
        services.now = [] { return 45000.5; };
        return services;
    };
    ASSERT_TRUE(Search(window));
    EXPECT_EQ(window.lblStatus->Caption(), "Scanned: 5");
    EXPECT_TRUE(errors.empty());

    // A start folder that is not there starts nothing.
    window.cmbFindPathStart->SetText(m_folder.Path() + ";" + m_folder / "gone");
    // One of the two start folders exists, yet the whole start is refused. The three results of
    // the previous search stay in the list.
    window.cm_Start();
    EXPECT_FALSE(window.Searching());
    EXPECT_EQ(errors, (std::vector<std::string>{"Directory " + (m_folder / "gone") + " does not exist!"}));
    EXPECT_EQ(window.lsFoundedFiles->Count(), 3);
}

TEST_F(FindDlgRunGuiTest, GoingToAFileKeepsOrClosesTheWindow)
{
    TfrmFindDlg& window = Open(false, "a.txt");
    // With partial matching off the mask stands for the whole name, which leaves exactly one
    // result to work with.
    window.cbPartialNameSearch->SetChecked(false);
    ASSERT_TRUE(Search(window));
    ASSERT_EQ(window.lsFoundedFiles->Count(), 1);
    window.lsFoundedFiles->SetItemIndex(0);
    std::uint16_t space = VK_SPACE;
    // The space key goes to the file and leaves the window open. The panel first changes to the
    // folder and then puts the cursor on the name; the reverse order would look for the name in
    // the old folder.
    window.lsFoundedFiles->onKeyDown(*window.lsFoundedFiles, space, 0);
    EXPECT_EQ(m_main.active.events, (std::vector<std::string>{"local " + m_folder.Path(), "cursor a.txt"}));
    EXPECT_TRUE(window.Visible());

    // A double click goes and closes.
    window.lsFoundedFiles->SetItemIndex(0);
    window.lsFoundedFiles->onDblClick(*window.lsFoundedFiles);
    EXPECT_EQ(m_main.active.events.back(), "cursor a.txt");
    EXPECT_FALSE(window.Visible());

    // The editor gets the entry while it exists.
    const filesources::TCommandServices saved = filesources::CommandServices();
    // The command services are shared by the whole program. The replacement holds a reference to
    // the local list edited, so the saved set must be put back before this test returns.
    filesources::TCommandServices services = saved;
    std::vector<std::string> edited;
    services.showEditorByGlob = [&edited](const std::string& name) { edited.push_back(name); };
    filesources::SetCommandServices(services);
    // The double click hid the window but kept its results, so it can be shown again and the same
    // entry edited.
    window.Show();
    window.pgcSearch->SetActivePageIndex(fpResults);
    window.lsFoundedFiles->SetItemIndex(0);
    window.cm_Edit();
    EXPECT_EQ(edited, (std::vector<std::string>{m_folder / "a.txt"}));

    ::DeleteFileW(testing_support::Wide(m_folder / "a.txt").c_str());
    // The file is gone now. Each of the two commands reports that in its own words, and the failed
    // jump doesn't close the window as the successful double click did.
    window.cm_Edit();
    window.cm_GoToFile(true);
    filesources::SetCommandServices(saved);
    EXPECT_EQ(errors, (std::vector<std::string>{"File \"" + (m_folder / "a.txt") + "\" not found.",
                                                "Object does not exist!\n" + (m_folder / "a.txt")}));
    EXPECT_TRUE(window.Visible());
}

TEST_F(FindDlgRunGuiTest, FeedListsTheShownEntriesInANewTab)
{
    TfrmFindDlg& window = Open(false, "*.txt");
    ASSERT_TRUE(Search(window));
    // Removing an entry only hides it: the count drops from three to two, and ShowAllFound brings
    // it back without a new search.
    window.lsFoundedFiles->SetSelected(0, true);
    window.RemoveSelectedFromList();
    EXPECT_EQ(window.lsFoundedFiles->Count(), 2);
    window.ShowAllFound();
    EXPECT_EQ(window.lsFoundedFiles->Count(), 3);
    // Two entries opened in tabs of their own, each on its folder with its name current.
    window.lsFoundedFiles->SetSelected(0, true);
    window.lsFoundedFiles->SetSelected(2, true);
    window.OpenInNewTabs();
    EXPECT_EQ(m_main.notebook.pages.size(), 2u);
    // Each tab records a change of folder and a cursor move, so two tabs give four events. The
    // next check compares a prefix, which also fits the folder sub, so it holds whichever entry
    // comes first.
    EXPECT_EQ(m_main.notebook.fedView.events.size(), 4u);
    EXPECT_EQ(m_main.notebook.fedView.events[0].rfind("local " + m_folder.Path(), 0), 0u);
    m_main.notebook.pages.clear();
    m_main.notebook.log.clear();
    m_main.notebook.fedView.events.clear();
    window.ShowAllFound();
    window.lsFoundedFiles->SetSelected(1, true);
    window.RemoveSelectedFromList();
    // Taken before the feed, to show afterwards that feeding and closing left the shown results as
    // they were, with the removed entry still hidden.
    const std::vector<std::string> left = window.ShownResults();
    window.cm_FeedToListbox();
    EXPECT_EQ(m_main.notebook.log, (std::vector<std::string>{"new page cloning " + m_folder.Path(),
                                                             "clone of " + m_folder.Path() + " active"}));
    ASSERT_EQ(m_main.notebook.fedView.events.size(), 2u);
    EXPECT_EQ(m_main.notebook.fedView.events[0].rfind("add TSearchResultFileSource ", 0), 0u);
    EXPECT_EQ(m_main.notebook.fedView.events[1], "focus");
    // A plain search has no groups to keep together, so the fed view gets no sorting of its own.
    EXPECT_TRUE(m_main.notebook.fedView.sortings.empty());
    EXPECT_FALSE(window.Visible());
    // Closed after a search, the window stays for the list of searches, with its results.
    ASSERT_EQ(FindWindowList().size(), 1u);
    EXPECT_EQ(window.ShownResults(), left);
}

TEST_F(FindDlgRunGuiTest, FedDuplicatesAreSortedByGroupThenName)
{
    ::CreateDirectoryW(testing_support::Wide(m_folder / "copy").c_str(), nullptr);
    testing_support::WriteFileBytes(m_folder / "copy\\b.txt", "x");
    TfrmFindDlg& window = Open(false, "*.txt");
    // Turning duplicates on also checks comparison by name. Only b.txt occurs twice, in the root
    // and in copy, so a.txt and d.txt drop out and two rows remain.
    window.chkDuplicates->Click();
    ASSERT_TRUE(window.chkDuplicateName->Checked());
    ASSERT_TRUE(Search(window));
    ASSERT_EQ(window.lsFoundedFiles->Count(), 2);
    EXPECT_EQ(FoundItemKind(window.Found().Get(0)), fikDuplicate);
    window.cm_FeedToListbox();
    fileviews::TFileSortings expected;
    // The variant field carries the group number. It is added first to be the leading key, so
    // members of a group stay adjacent and names decide only within it.
    fileviews::AddSorting(expected, filesources::fsfVariant, fileviews::sdAscending);
    fileviews::AddSorting(expected, filesources::fsfName, fileviews::sdAscending);
    EXPECT_EQ(m_main.notebook.fedView.sortings, expected);

    // The columns share the given width as 40, 20 and 40 percent: 400 + 200 + 400 = 1000.
    const fileviews::TPanelColumnsClass set = DuplicatesColumnSet(1000);
    EXPECT_TRUE(set.CustomView);
    ASSERT_EQ(set.GetCount(), 3);
    const struct
    {
        const char* title;
        const char* function;
        int width;
        int align;
    } columns[] = {{"Name", "[RV().GETFILENAME{}]", 400, 0},
                   {"Group", "[Plugin().Duplicate{}]", 200, 2},
                   {"Path", "[RV().GETFILEPATH{}]", 400, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(set.GetColumnTitle(i), columns[i].title);
        EXPECT_EQ(set.GetColumnFuncString(i), columns[i].function);
        EXPECT_EQ(set.GetColumnWidth(i), columns[i].width);
        EXPECT_EQ(set.GetColumnAlign(i), columns[i].align);
    }
}

TEST_F(FindDlgRunGuiTest, WindowsCloseStayOrGoAndDetachTheirSearch)
{
    TfrmFindDlg& first = Open(false, "*.txt");
    TfrmFindDlg& second = Open(true, "*");
    EXPECT_NE(&first, &second);
    EXPECT_EQ(FindWindowList().size(), 2u);
    // With two windows open, asking for an existing one returns the later one.
    EXPECT_EQ(&Open(false, "*"), &second);
    // Never searched: closing frees it.
    second.Close();
    Settle();
    EXPECT_EQ(FindWindowList(), (std::vector<TfrmFindDlg*>{&first}));

    // A window freed while its search runs: the search ends later without reaching it.
    Gate(first);
    first.cm_Start();
    ASSERT_TRUE(first.Searching());
    // The search is still waiting in List at this moment. Opening the gate afterwards lets it
    // finish while the third window pumps messages, when a late report to the freed window would
    // do harm.
    first.CancelCloseAndFreeMem();
    Settle();
    EXPECT_TRUE(FindWindowList().empty());
    s_gate.open = true;
    // No window is left, so this makes a new one, which uses the ordinary file system and not the
    // gate.
    TfrmFindDlg& third = Open(false, "*.txt");
    ASSERT_TRUE(Search(third));
    EXPECT_EQ(third.lsFoundedFiles->Count(), 3);

    // cm_DeleteSearches during a search frees every window, the searching one too.
    TfrmFindDlg& fourth = Open(true, "*");
    Gate(fourth);
    fourth.cm_Start();
    ASSERT_TRUE(fourth.Searching());
    // The third window is idle and the fourth is searching, so the empty list covers both cases.
    DeleteSearches();
    Settle();
    EXPECT_TRUE(FindWindowList().empty());
    s_gate.open = true;
    Settle();
}

TEST_F(FindDlgRunGuiTest, OneContentPluginSearchAtATime)
{
    TfrmFindDlg& first = Open(false, "*");
    Gate(first);
    TfrmFindDlg& second = Open(true, "*");
    // Both windows have to use plugins for the second start to be refused. Only the first is
    // gated, which keeps its search running meanwhile.
    for (TfrmFindDlg* window : {&first, &second})
    {
        window->frmContentPlugins->chkUsePlugins->SetChecked(true);
        window->frmContentPlugins->btnDeleteClick();
    }
    first.cm_Start();
    ASSERT_TRUE(first.Searching());
    second.cm_Start();
    EXPECT_FALSE(second.Searching());
    EXPECT_EQ(errors,
              (std::vector<std::string>{"A file search using WDX plugin is already in progress.\nWe need that one "
                                        "to be completed before to launch a new one."}));
    // Cancelling alone can't end a search that waits in List, so the gate is opened before the
    // wait for its end.
    first.cm_Cancel();
    s_gate.open = true;
    ASSERT_TRUE(PumpUntil([&first] { return !first.Searching(); }, 20));
    errors.clear();
    // Search would return true for a refused start too; the empty error list shows that the second
    // window was let through.
    ASSERT_TRUE(Search(second));
    EXPECT_TRUE(errors.empty());
}

TGatedFileSystem FindDlgRunGuiTest::s_gate;

} // namespace
} // namespace search
