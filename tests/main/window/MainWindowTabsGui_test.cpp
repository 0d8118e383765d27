// The main window's tabs and place kept between runs, built in the test process: tabs files read at
// start-up and written at the end, the favourite sets' loads with their keep rules, closing a tab by
// its lock, and the stored window place brought onto the screen.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/FavoriteTabs.h"
#include "filesources/DialogServices.h"
#include "filesources/FileFunctions.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/ViewTestSupport.h"
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/TestFolder.h"
#include "foundation/XmlConfig.h"
#include "main/commands/MainCommands.h"
#include "main/startup/CommandLine.h"
#include "main/window/MainWindow.h"
#include "main/window/TabsXml.h"
#include "main/window/WindowState.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using filesources::TMyMsgButton;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using ::testing_support::TestFolder;

// A headless view that stores itself as the columns view does, kind included.
class TStoredView : public fileviewstest::THeadlessView
{
public:
    using THeadlessView::THeadlessView;
    // The base writes the view first and the kind is added to the same node afterwards. A stored
    // view without "Type" is left out when the tabs are read, so tabs saved by one window would be
    // missing from the next.
    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory) override
    {
        THeadlessView::SaveConfiguration(config, node, saveHistory);
        config.WriteAttr(node, "Type", "columns");
    }
};

// `extra` lands inside the tab ahead of its view, so "<Options>1</Options>" becomes the tab's own
// element and not the view's. `path` goes in unescaped and must hold no "&" or "<".
std::string Tab(const std::string& path, const std::string& extra = {}, const std::string& type = "columns")
{
    return "<Tab>" + extra + "<FileView Type=\"" + type +
           "\"><History><Entry Active=\"True\"><FileSource Type=\"FileSystem\"/><Paths><Path>" + path +
           "</Path></Paths></Entry></History></FileView></Tab>";
}

// Everything a window reads is set on the fixture before `MakeWindow`: the tabs file, `settings`,
// `mainConfig` and the start-up parameters. The folders, the parameters, the view factories and
// the dialog services are shared by the whole process, so tests built on this must not run side by
// side in one process.
class MainWindowTabsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // The process-wide values are saved before any of them is replaced; `TearDown` puts back
        // exactly these.
        m_savedConfigDir = config::ConfigDir;
        m_savedExePath = config::ExePath;
        m_savedParams = startup::CommandLineParams;
        config::ConfigDir = m_config.Path();
        // A side with no stored tabs opens on this folder, which gives the default tab a path the
        // tests can predict.
        config::ExePath = m_folders.Path();
        for (const char* name : {"a", "b", "c", "d", "e"})
            ::CreateDirectoryW(::testing_support::Wide(m_folders / name).c_str(), nullptr);
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &TFileView::CreateNew<TStoredView>(parent, source, path); });
        // Used for tabs that stored a view. The kind asked for is recorded, but a `TStoredView` is
        // made whatever it is, so a "thumbnails" tab would be written back as "columns".
        SetCreateFileViewFromConfigFunction(
            [this](TFileViewKind kind, Control& parent, foundation::TXmlConfig& config, xml::Element* node,
                   bool delayLoad) -> TFileView*
            {
                kinds.push_back(kind);
                // The delay request is passed on as a view flag, which is how the tests tell views
                // loaded at once from those that wait.
                fileviews::TFileViewFlags flags;
                if (delayLoad)
                    flags.Include(fileviews::vfDelayLoad);
                return &TFileView::CreateFromConfig<TStoredView>(parent, config, node, flags);
            });
        filesources::TDialogServices dialogs;
        // The box is answered on the spot with `answer`, so no modal loop holds up the test. The
        // message and buttons are kept for checking.
        dialogs.msgBox = [this](const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton,
                                TMyMsgButton, const filesources::TMsgBoxActionHandler&)
        {
            asked.push_back(message);
            askedButtons = buttons;
            return answer;
        };
        filesources::SetDialogServices(std::move(dialogs));
    }
    void TearDown() override
    {
        // The window goes first, while the folders, factories and dialog answers it may still use
        // are the fixture's. The lambdas capture `this`, so they must be taken out before the
        // fixture ends.
        m_window.reset();
        filesources::SetDialogServices({});
        SetCreateFileViewFunction({});
        SetCreateFileViewFromConfigFunction({});
        startup::CommandLineParams = m_savedParams;
        config::ConfigDir = m_savedConfigDir;
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    // Lets the queued calls and the window's messages run.
    static void Settle()
    {
        // Runs for the full 300 ms, since nothing tells when the last queued call is through.
        // Where a condition can be tested, `PumpUntil` is used before it.
        const DWORD end = ::GetTickCount() + 300;
        while (::GetTickCount() < end)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(10);
        }
    }
    // The trailing backslash matters: the results are compared as plain strings with the views'
    // current paths, which end in one.
    std::string Folder(const char* name) const { return m_folders / name + "\\"; }

    // `sides` is the "Left" and "Right" elements as text. The file lands in the folder set as
    // `ConfigDir` and replaces the one before; the window reads it while it is built, so call this
    // before `MakeWindow`.
    void WriteTabsFile(const std::string& sides)
    {
        // The root is the program's, as in every configuration file.
        const std::string root(foundation::GetAppName());
        ::testing_support::WriteFileBytes(m_config / "tabs.xml", "<?xml version=\"1.0\"?><" + root +
                                                                     "><Tabs><OpenedTabs>" + sides +
                                                                     "</OpenedTabs></Tabs></" + root + ">");
    }

    // `params`: the start-up parameters the window finds; null: the test process's own.
    TfrmMain& MakeWindow(const startup::TCommandLineParams* params = nullptr)
    {
        // The old window is destroyed before the new one is built, so two never share the files
        // and globals. Any reference from an earlier call dangles from here on. `settings`,
        // `mainConfig`, `kinds` and `asked` are not reset and carry over to the next window.
        m_window.reset();
        // Set anew for each window, because a window writes the panel it chose back into these
        // parameters and the next one would take that for a command-line choice.
        startup::CommandLineParams = params ? *params : m_savedParams;
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.mainConfig = &mainConfig;
        // Only counted; the callback itself writes nothing, so a test looks at `mainConfig` in
        // memory and at the tabs file.
        environment.saveMainState = [this] { ++saves; };
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        return *m_window;
    }

    // A page without a view gives an empty string, so the list stays as long as the page count and
    // a missing view shows up as a mismatch at its index.
    static std::vector<std::string> Paths(const TFileViewNotebook& notebook)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < notebook.PageCount(); ++i)
            paths.push_back(notebook.GetFileViewOnPage(i) ? notebook.GetFileViewOnPage(i)->GetCurrentPath() : "");
        return paths;
    }

    // The window holds pointers to this and to `mainConfig`. Both are declared before `m_window`,
    // so they outlive it even when only the destructors run.
    config::TMainSettings settings;
    foundation::TXmlConfig mainConfig;
    // Grows with each view made from a configuration, over all the windows of a test. Views of new
    // tabs don't count here.
    std::vector<TFileViewKind> kinds;
    std::vector<std::string> asked;
    // Holds the buttons of the latest box only, while `asked` collects the messages of them all.
    std::vector<TMyMsgButton> askedButtons;
    // `msmbNone` stands for a box closed without a choice.
    TMyMsgButton answer = filesources::msmbNone;
    int saves = 0;
    TestFolder m_config;
    TestFolder m_folders;
    std::unique_ptr<TfrmMain> m_window;

private:
    std::string m_savedConfigDir;
    std::string m_savedExePath;
    startup::TCommandLineParams m_savedParams{};
};

TEST_F(MainWindowTabsGui, TabsFileComesBackWithLocksTitlesAndTheActiveTab)
{
    // "ActiveTab" counts from 0, so 1 means the second tab, folder b. The right side mixes two
    // usable tabs with two unusable ones, to show that a bad entry costs neither the tabs before
    // it nor those after it.
    WriteTabsFile("<Left><ActiveTab>1</ActiveTab>" + Tab(Folder("a")) +
                  Tab(Folder("b"), "<Options>1</Options><LockPath>" + Folder("b") + "</LockPath><Title>Own</Title>") +
                  Tab(Folder("c")) + "</Left><Right><ActiveTab>7</ActiveTab>" + Tab(Folder("d")) +
                  // Without "Type" and without any folder: left out, the rest loads.
                  "<Tab><FileView/></Tab><Tab/>" + Tab(Folder("e"), "<Options>3</Options>") + "</Right>");
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(Paths(*window.LeftNotebook), (std::vector{Folder("a"), Folder("b"), Folder("c")}));
    EXPECT_EQ(Paths(*window.RightNotebook), (std::vector{Folder("d"), Folder("e")}));
    EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 1);
    // "ActiveTab" 7 of two pages leaves the first active.
    EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 0);
    const fileviews::TFileViewPage& locked = *window.LeftNotebook->GetPage(1);
    // "Options" 1 is read as a path lock; the 3 of the right side's second tab is read as
    // `tlsDirsInNewTab`, checked after the round trip below.
    EXPECT_EQ(locked.LockState, fileviews::tlsPathLocked);
    EXPECT_EQ(locked.LockPath, Folder("b"));
    EXPECT_EQ(locked.OwnTitle, "Own");
    // A locked tab without its folder takes the view's.
    EXPECT_EQ(window.RightNotebook->GetPage(1)->LockPath, Folder("e"));
    // Three views on the left and two on the right: the two unusable tabs never reach the factory.
    EXPECT_EQ(kinds.size(), 5u);
    // The visible views load at once; the others wait until they are shown.
    ASSERT_TRUE(settings.delayLoadingTabs);
    EXPECT_FALSE(window.FrameLeft()->ViewFlags().Contains(fileviews::vfDelayLoad));
    EXPECT_FALSE(window.FrameRight()->ViewFlags().Contains(fileviews::vfDelayLoad));
    // Page 0 lies behind the active page 1, so its view is one of those that wait.
    EXPECT_TRUE(window.LeftNotebook->GetFileViewOnPage(0)->ViewFlags().Contains(fileviews::vfDelayLoad));

    // The end of the run writes the file anew, the next window reads the same tabs from it.
    window.SaveMainState(false);
    EXPECT_EQ(saves, 1);
    // This destroys the first window, so `window` must not be used below. What `again` shows can
    // come only from the file just written.
    TfrmMain& again = MakeWindow();
    EXPECT_EQ(Paths(*again.LeftNotebook), (std::vector{Folder("a"), Folder("b"), Folder("c")}));
    EXPECT_EQ(Paths(*again.RightNotebook), (std::vector{Folder("d"), Folder("e")}));
    EXPECT_EQ(again.LeftNotebook->ActivePageIndex(), 1);
    EXPECT_EQ(again.LeftNotebook->GetPage(1)->OwnTitle, "Own");
    EXPECT_EQ(again.RightNotebook->GetPage(1)->LockState, fileviews::tlsDirsInNewTab);
}

TEST_F(MainWindowTabsGui, ViewKindsFollowTheTypeNamesAndMalformedTabsAreLogged)
{
    const std::string log = m_config / "debug.log";
    // The logger serves the whole process, so it is pointed at the test's file just for the time
    // the window is built.
    foundation::TRVLogger::Instance().SetFileName(log);
    WriteTabsFile("<Left>" + Tab(Folder("a"), {}, "thumbnails") + Tab(Folder("b"), {}, "brief") +
                  Tab(Folder("c"), {}, "weird") + "<Tab><FileView/></Tab><Tab/></Left>");
    TfrmMain& window = MakeWindow();
    foundation::TRVLogger::Instance().SetFileName({});
    // Five entries give three views: "weird" falls back to the columns kind, and the two entries
    // without a usable view make none.
    EXPECT_EQ(kinds, (std::vector{TFileViewKind::Thumbnails, TFileViewKind::Brief, TFileViewKind::Columns}));
    EXPECT_EQ(Paths(*window.LeftNotebook), (std::vector{Folder("a"), Folder("b"), Folder("c")}));
    const std::string written = ::testing_support::ReadFileBytes(log);
    std::size_t at = 0;
    for (const char* line :
         {"File view type not specified in configuration: Tabs/OpenedTabs/Left/Tab/FileView.",
          "Invalid entry in configuration: Tabs/OpenedTabs/Left/Tab.", "Error: Invalid file view type \"weird\""})
    {
        // Each search starts where the line before was found, so the order is checked too. The
        // complaints about the last two tabs come before the one about "weird", although that tab
        // stands earlier in the file.
        at = written.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << written;
    }
}

TEST_F(MainWindowTabsGui, ActivePanelComesFromTheSettingUnlessTheCommandLineChoseIt)
{
    // `MakeWindow` copies this, so it stays unspecified while the global copy is changed. The
    // second window therefore follows the setting again and picks the left panel.
    startup::TCommandLineParams params{};
    settings.activeRight = true;
    EXPECT_EQ(MakeWindow(&params).SelectedPanel, 1);
    EXPECT_TRUE(startup::CommandLineParams.ActivePanelSpecified);
    EXPECT_TRUE(startup::CommandLineParams.ActiveRight);
    settings.activeRight = false;
    EXPECT_EQ(MakeWindow(&params).SelectedPanel, 0);
    // Now the command line names the right panel while the setting still says left, and the
    // command line wins.
    params.ActivePanelSpecified = 1;
    params.ActiveRight = 1;
    EXPECT_EQ(MakeWindow(&params).SelectedPanel, 1);
}

TEST_F(MainWindowTabsGui, OlderFormsAndMissingFilesStillOpenUsableTabs)
{
    // No file at all: each side gets the default tab on the program's folder.
    TfrmMain& fresh = MakeWindow();
    // `Paths` returns one entry here, so this also checks that no second tab is opened beside the
    // default one.
    EXPECT_EQ(Paths(*fresh.LeftNotebook), (std::vector{m_folders.Path()}));
    EXPECT_EQ(Paths(*fresh.RightNotebook), (std::vector{m_folders.Path()}));

    // A damaged file counts as none.
    ::testing_support::WriteFileBytes(m_config / "tabs.xml", "<?xml version=\"1.0\"?><Ravlen><Tabs>");
    EXPECT_EQ(Paths(*MakeWindow().LeftNotebook), (std::vector{m_folders.Path()}));

    // Older versions kept "Path" tabs in the main configuration: read in preference to the file, its
    // vanished folder opened at the deepest one left, and gone from the main configuration once saved.
    WriteTabsFile("<Left>" + Tab(Folder("e")) + "</Left>");
    // From "a\gone\deeper\" only a exists, so the first tab opens there. The file's folder e must
    // not appear. The right side is missing here and gets the default tab.
    mainConfig.LoadFromString("<?xml version=\"1.0\"?><Ravlen><Tabs><OpenedTabs><Left><Tab><Path>" + Folder("a") +
                              "gone\\deeper\\</Path></Tab><Tab><Path>" + Folder("c") +
                              "</Path></Tab></Left></OpenedTabs></Tabs></Ravlen>");
    // The sort order checked below needs the file functions and a default column set in place
    // while the window is built. The column set list is shared by the process, hence the clearing
    // before and after.
    filesources::FillFileFunctionList();
    fileviews::ColumnSetList().Clear();
    auto standard = std::make_unique<fileviews::TPanelColumnsClass>();
    standard->MakeDefault();
    fileviews::ColumnSetList().Add(std::move(standard));
    TfrmMain& older = MakeWindow();
    fileviews::ColumnSetList().Clear();
    EXPECT_EQ(Paths(*older.LeftNotebook), (std::vector{Folder("a"), Folder("c")}));
    EXPECT_EQ(Paths(*older.RightNotebook), (std::vector{m_folders.Path()}));
    // Such a tab stored no view, so its view sorts as a new tab's does.
    for (int i = 0; i < older.LeftNotebook->PageCount(); ++i)
        EXPECT_FALSE(older.LeftNotebook->GetFileViewOnPage(i)->Sortings().empty()) << i;
    older.SaveMainState(false);
    // The `false` keeps `LocateNode` from creating the node it looks for, so null means the save
    // really removed it.
    EXPECT_EQ(mainConfig.LocateNode(mainConfig.GetRootNode(), "Tabs/OpenedTabs", false), nullptr);
    // With the main configuration emptied of tabs, these paths come from the tabs file, where the
    // save has replaced folder e.
    EXPECT_EQ(Paths(*MakeWindow().LeftNotebook), (std::vector{Folder("a"), Folder("c")}));

    // With the tabs' saving off the file stays as it was, unless the save is forced.
    settings.configurationFolderTabsSave = false;
    TfrmMain& window = MakeWindow();
    // Makes the window differ from the file: without a change, an unchanged file would prove
    // nothing and a forced save might write the same bytes.
    window.LeftNotebook->ActivateTabByIndex(1);
    const std::string before = ::testing_support::ReadFileBytes(m_config / "tabs.xml");
    window.SaveMainState(false);
    EXPECT_EQ(::testing_support::ReadFileBytes(m_config / "tabs.xml"), before);
    window.SaveMainState(true);
    EXPECT_NE(::testing_support::ReadFileBytes(m_config / "tabs.xml"), before);
}

TEST_F(MainWindowTabsGui, FavouriteSetsLoadWithTheirKeepRules)
{
    TfrmMain& window = MakeWindow();
    config::IFavoriteTabsHost& host = window.FavoriteTabsHost();
    // The third argument of `LoadTabsXml` picks the side of the set to read, 0 for "Left" and 1
    // for "Right". The next two say which notebooks receive its tabs and whose open tabs are kept.
    foundation::TXmlConfig set;
    set.LoadFromString("<?xml version=\"1.0\"?><Ravlen><Set><Left>" + Tab(Folder("a")) + Tab(Folder("b")) +
                       "<ActiveTab>1</ActiveTab></Left><Right>" + Tab(Folder("c")) + "</Right></Set></Ravlen>");
    const xml::Element* node = set.LocateNode(set.GetRootNode(), "Set", false);
    const std::string home = m_folders.Path();

    // Keep both: the stored tabs are appended to the open ones.
    config::TTabsCleared cleared = 0;
    // Only the stored left side is read, yet both notebooks receive it: where the tabs go does not
    // depend on where they were stored.
    host.LoadTabsXml(set, node, 0, config::kTabsBoth, config::kTabsBoth, cleared);
    EXPECT_EQ(Paths(*window.LeftNotebook), (std::vector{home, Folder("a"), Folder("b")}));
    EXPECT_EQ(Paths(*window.RightNotebook), (std::vector{home, Folder("a"), Folder("b")}));
    EXPECT_EQ(cleared, 0u);

    // Keep none across the two calls of one load: each notebook is emptied once.
    cleared = 0;
    // `cleared` carries one bit per notebook from call to call. The first call empties both and
    // adds a and b; the second finds both bits set and just appends c. With a fresh 0 for the
    // second call, only c would be left.
    host.LoadTabsXml(set, node, 0, config::kTabsBoth, config::kTabsNone, cleared);
    host.LoadTabsXml(set, node, 1, config::kTabsBoth, config::kTabsNone, cleared);
    EXPECT_EQ(Paths(*window.LeftNotebook), (std::vector{Folder("a"), Folder("b"), Folder("c")}));
    EXPECT_EQ(Paths(*window.RightNotebook), (std::vector{Folder("a"), Folder("b"), Folder("c")}));
    // Both bits set: 1 | 2 = 3.
    EXPECT_EQ(cleared, 3u);

    // A side the document doesn't hold changes nothing, not even the emptying.
    foundation::TXmlConfig leftOnly;
    leftOnly.LoadFromString("<?xml version=\"1.0\"?><Ravlen><Set><Left>" + Tab(Folder("d")) + "</Left></Set></Ravlen>");
    cleared = 0;
    // Side 1 is "Right", which this set lacks. Were the notebook emptied before the side is looked
    // up, its three tabs would be lost with nothing to replace them.
    host.LoadTabsXml(leftOnly, leftOnly.LocateNode(leftOnly.GetRootNode(), "Set", false), 1, config::kTabsRight,
                     config::kTabsNone, cleared);
    EXPECT_EQ(window.RightNotebook->PageCount(), 3);
    EXPECT_EQ(cleared, 0u);

    // Into the active panel, the right one: the left notebook stays as it is.
    host.SetSelectedPanel(1);
    EXPECT_EQ(window.SelectedPanel, 1);
    // Keeping the inactive side's tabs means the active notebook is emptied, so the right one ends
    // with d alone. `cleared` is still 0 from the call above, otherwise the emptying would be
    // skipped.
    host.LoadTabsXml(leftOnly, leftOnly.LocateNode(leftOnly.GetRootNode(), "Set", false), 0, config::kTabsActive,
                     config::kTabsInactive, cleared);
    EXPECT_EQ(Paths(*window.RightNotebook), (std::vector{Folder("d")}));
    EXPECT_EQ(window.LeftNotebook->PageCount(), 3);

    // Saving a set goes through the same writer.
    foundation::TXmlConfig saved;
    // Here `true` creates the node, as the document starts without it.
    xml::Element* savedNode = saved.LocateNode(saved.GetRootNode(), "Saved", true);
    host.SaveTabsXml(saved, savedNode, 0, false);
    host.SaveTabsXml(saved, savedNode, 1, false);
    // Reading the saved set back with the reader the stored sides use shows the three tabs of the
    // left notebook and the one of the right.
    const TStoredSide left = ReadStoredSide(saved, saved.LocateNode(savedNode, "Left", false), {});
    EXPECT_EQ(left.tabs.size(), 3u);
    EXPECT_EQ(ReadStoredSide(saved, saved.LocateNode(savedNode, "Right", false), {}).tabs.size(), 1u);
}

TEST_F(MainWindowTabsGui, RemovePageAsksForLockedTabsByTheConfirmMode)
{
    // Two tabs, because the last one of a notebook can't be closed: index 0 is the normal tab,
    // index 1 the locked one.
    const std::string twoTabs = Tab(Folder("a")) + Tab(Folder("b"), "<Options>1</Options>");
    struct Case
    {
        const char* name;
        // Bit 15, 0x8000, is the setting that asks before a locked tab is closed; it counts in
        // confirm mode 0 only.
        int32_t tabsOptions;
        int index;
        bool closeLocked;
        // 0 follows the setting's bit 15, 1 asks for a locked tab in any case, 2 never asks.
        int confirmMode;
        bool showAll;
        TMyMsgButton answer;
        // -1: nothing could be closed; 0: closed; 1: the locked tab was kept; 2: cancelled, which
        // a box closed without a choice counts as too; 3: closed with "All".
        int expected;
        bool asks;
    };
    // In rows that don't ask, `answer` is often one that would change the result if a box did come
    // up. "Not to be closed" returns 1 without a box even though bit 15 is set and the answer
    // would be Yes.
    const Case cases[] = {
        {"index out of range", 0, 2, true, 1, false, filesources::msmbYes, -1, false},
        {"negative index", 0, -1, true, 1, false, filesources::msmbYes, -1, false},
        {"normal tab, always asking", 0, 0, true, 1, false, filesources::msmbNo, 0, false},
        {"locked, mode 0, bit 15 clear", 0, 1, true, 0, false, filesources::msmbNo, 0, false},
        {"locked, mode 0, bit 15 set, Yes", 0x8000, 1, true, 0, false, filesources::msmbYes, 0, true},
        {"locked, mode 1, No", 0, 1, true, 1, false, filesources::msmbNo, 1, true},
        {"locked, mode 1, Cancel", 0, 1, true, 1, false, filesources::msmbCancel, 2, true},
        {"locked, mode 1, box closed", 0, 1, true, 1, false, filesources::msmbNone, 2, true},
        {"locked, mode 1, All", 0, 1, true, 1, true, filesources::msmbAll, 3, true},
        {"locked, not to be closed", 0x8000, 1, false, 0, false, filesources::msmbYes, 1, false},
        {"locked, mode 2 never asks", 0x8000, 1, true, 2, false, filesources::msmbNo, 0, false},
    };
    for (const Case& item : cases)
    {
        // File and window are made anew for each case, since a closed tab would leave the next one
        // with a single page.
        WriteTabsFile("<Left>" + twoTabs + "</Left>");
        settings.tabsOptions = item.tabsOptions;
        TfrmMain& window = MakeWindow();
        asked.clear();
        answer = item.answer;
        EXPECT_EQ(window.RemovePage(*window.LeftNotebook, item.index, item.closeLocked, item.confirmMode, item.showAll),
                  item.expected)
            << item.name;
        // Of the results only 0 and 3 take the page away.
        const bool closed = item.expected == 0 || item.expected == 3;
        EXPECT_EQ(window.LeftNotebook->PageCount(), closed ? 1 : 2) << item.name;
        // An assertion that stops the test, because `asked[0]` is read below.
        ASSERT_EQ(asked.size(), item.asks ? 1u : 0u) << item.name;
        if (!item.asks)
            continue;
        EXPECT_TRUE(asked[0].starts_with("This tab (")) << asked[0];
        EXPECT_TRUE(asked[0].ends_with(") is locked! Close anyway?")) << asked[0];
        // The order is compared as well: "All" stands second, between Yes and No.
        EXPECT_EQ(askedButtons, item.showAll
                                    ? (std::vector{filesources::msmbYes, filesources::msmbAll, filesources::msmbNo,
                                                   filesources::msmbCancel})
                                    : (std::vector{filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel}))
            << item.name;
    }

    // The tab commands close tabs through the same routine.
    WriteTabsFile("<Left>" + twoTabs + "</Left>");
    // With bit 15 set the command has to ask, so the same call leaves both tabs after No and
    // closes the locked one after Yes.
    settings.tabsOptions = 0x8000;
    TfrmMain& commanded = MakeWindow();
    asked.clear();
    answer = filesources::msmbNo;
    commanded.Commands().DoCloseTab(*commanded.Commands().MainWindow().ActiveNotebook(), 1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(commanded.LeftNotebook->PageCount(), 2);
    answer = filesources::msmbYes;
    commanded.Commands().DoCloseTab(*commanded.Commands().MainWindow().ActiveNotebook(), 1);
    EXPECT_EQ(commanded.LeftNotebook->PageCount(), 1);

    // The last tab stays whatever the lock.
    WriteTabsFile("<Left>" + Tab(Folder("a")) + "</Left>");
    TfrmMain& window = MakeWindow();
    // Mode 2 with `closeLocked` is the most permissive call there is, and the result is still -1.
    EXPECT_EQ(window.RemovePage(*window.LeftNotebook, 0, true, 2, false), -1);
    EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
}

// Adds the stored window place to the tabs fixture. `StorePosition` must come before `MakeWindow`,
// and `Saved` needs a window.
class MainWindowPlaceGui : public MainWindowTabsGui
{
protected:
    // The screen's own pixels per inch are stored, so sizes come back unscaled and 700 stays 700.
    // `splitter` is text so that a value that is no number can be stored. Loading replaces all of
    // `mainConfig`.
    void StorePosition(int left, int top, int width, int height, bool maximized, const char* splitter = "50")
    {
        mainConfig.LoadFromString("<?xml version=\"1.0\"?><Ravlen><MainWindow><Position><Left>" + std::to_string(left) +
                                  "</Left><Top>" + std::to_string(top) + "</Top><Width>" + std::to_string(width) +
                                  "</Width><Height>" + std::to_string(height) + "</Height><PixelsPerInch>" +
                                  std::to_string(Screen::Instance().PixelsPerInch()) + "</PixelsPerInch><Maximized>" +
                                  (maximized ? "True" : "False") + "</Maximized><Splitter>" + splitter +
                                  "</Splitter></Position></MainWindow></Ravlen>");
    }
    // Writes the window's state into `mainConfig` and reads it back from there, so the tests
    // compare what the next start would find.
    TStoredWindowPosition Saved()
    {
        m_window->SaveWindowState();
        return ReadWindowPosition(mainConfig, mainConfig.GetRootNode(), 96);
    }
    static RECT WindowRect(HWND window)
    {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }
};

TEST_F(MainWindowPlaceGui, StoredPlaceFarOffTheScreenOpensOnTheMonitor)
{
    StorePosition(5000, 5000, 700, 500, false, "NaN");
    TfrmMain& window = MakeWindow();
    window.Show();
    Settle();
    const RECT rect = WindowRect(window.Handle());
    // The work area is that of the monitor the window ended on, asked for after the window has
    // settled. It leaves out the taskbar, so all four edges must lie clear of it.
    const Rect work = Screen::Instance().MonitorOfWindow(window.Handle()).workArea;
    EXPECT_GE(rect.left, work.left);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);
    // The window is moved, not shrunk: the stored size survives. This needs a work area of at
    // least 700 by 500.
    EXPECT_EQ(window.Width(), 700);
    EXPECT_EQ(window.Height(), 500);
    EXPECT_FALSE(::IsZoomed(window.Handle()));
    // A split that is no percentage is not taken.
    EXPECT_EQ(window.PanelsSplitterPercent, 50.0);
}

TEST_F(MainWindowPlaceGui, MaximisedWindowKeepsAndSavesItsNormalBounds)
{
    StorePosition(120, 90, 700, 500, true, "30");
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(window.PanelsSplitterPercent, 30.0);
    // Known before `Show`, so the state comes from the configuration and not from the window on
    // the screen.
    EXPECT_EQ(window.LastWindowState, WindowState::Maximized);
    window.Show();
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window.Handle()) != FALSE; }));
    Settle();
    TStoredWindowPosition saved = Saved();
    EXPECT_TRUE(saved.maximized);
    // These are the bounds the window returns to, not the maximised rectangle it fills at this
    // moment.
    EXPECT_EQ(saved.bounds, (TWindowRect{120, 90, 700, 500}));
    EXPECT_EQ(saved.splitter, 30.0);

    // Sizes with bit 15 set are dropped before the window takes them.
    const int width = window.Width();
    ::SendMessageW(window.Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(0x8000, 300));
    Settle();
    // The message claimed a width of 0x8000, which is 32768; the old width shows that it was not
    // taken.
    EXPECT_EQ(window.Width(), width);

    ::ShowWindow(window.Handle(), SW_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(window.Handle()); }));
    Settle();
    EXPECT_EQ(window.Left(), 120);
    EXPECT_EQ(window.Top(), 90);
    EXPECT_EQ(window.Width(), 700);
    EXPECT_EQ(window.Height(), 500);

    // Moves in normal state are kept; those while maximised are not.
    window.SetBounds(150, 100, 640, 480);
    // The move's messages must be through before the window is maximised, so that the new bounds
    // are taken while it is still in normal state.
    Settle();
    ::ShowWindow(window.Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window.Handle()) != FALSE; }));
    Settle();
    saved = Saved();
    EXPECT_TRUE(saved.maximized);
    // The bounds set just before maximising have replaced 120, 90, 700, 500, and the maximised
    // size has not crept in.
    EXPECT_EQ(saved.bounds, (TWindowRect{150, 100, 640, 480}));
    EXPECT_EQ(window.NormalBounds().width, 640);
}

} // namespace
} // namespace mainwindow
