// The hot-list pages in the real options window over a real main window and configuration: the main
// window's requests add and select entries, OK reaches "localconfig.xml" and the main window's menu,
// the existence scan marks missing entries and holds a close back while it runs, and the list goes to
// and comes from files and backups.
#include "config/ConfigFiles.h"
#include "filesources/FileSourceUtil.h"
#include "foundation/PathUtils.h"
#include "main/window/MainWindow.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsDirectoryHotlist.h"
#include "options/pages/TreeTestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using config::THotDir;
using mainwindow::TfrmMain;
using pages::HotDirOf;

// "name=path" a path entry, "-" a separator, "[name" a submenu start, "]" its end.
void FillList(config::TDirectoryHotlist& list, const std::vector<std::string>& lines)
{
    // An earlier content is dropped, so a call replaces the list. The entries are added flat and
    // in the order given; the caller must pair each "[name" with its own "]".
    list.Clear();
    for (const std::string& line : lines)
    {
        auto entry = std::make_unique<THotDir>();
        // The two whole-line marks are tested before the first character is looked at. front()
        // needs a character, so a line must not be empty.
        if (line == "-")
            entry->kind = config::hdkSeparator;
        else if (line == "]")
            entry->kind = config::hdkSubmenuEnd;
        else if (line.front() == '[')
        {
            entry->kind = config::hdkSubmenuStart;
            entry->name = line.substr(1);
        }
        else
        {
            entry->kind = config::hdkChangePath;
            // The split is at the first '=': "aa=C:\aa" gives the name "aa" and the path "C:\aa".
            // A line without '=' becomes both name and path, because npos + 1 wraps to 0.
            entry->name = line.substr(0, line.find('='));
            entry->path = line.substr(line.find('=') + 1);
        }
        // Ownership passes to the list; the entry must not be touched here afterwards.
        list.Add(std::move(entry));
    }
}

// Turns a list back into the notation of FillList, without the paths, so a nested list can be
// compared as one flat vector: a submenu "sub" holding "a" reads "[sub", "a", "]".
std::vector<std::string> ListNames(const config::TDirectoryHotlist& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Count(); ++i)
    {
        const THotDir& entry = list.GetHotDir(i);
        names.push_back(entry.kind == config::hdkSeparator      ? "-"
                        : entry.kind == config::hdkSubmenuEnd   ? "]"
                        : entry.kind == config::hdkSubmenuStart ? "[" + entry.name
                                                                : entry.name);
    }
    return names;
}

// Answers message boxes from a timer by the start of their texts, several at once; records the texts.
class BoxAnswers
{
public:
    // The timer's callback is a lambda without captures and cannot know its object, so the answers
    // and the texts seen are static. Two objects must therefore not live at the same time; a new
    // one starts with an empty record.
    explicit BoxAnswers(std::vector<std::pair<std::string, filesources::TMyMsgButton>> answers)
    {
        s_answers = std::move(answers);
        s_seen.clear();
        // A timer without a window is served by whatever message loop runs on this thread, a modal
        // box's own loop included. That is how a box gets its answer while the call that opened it
        // is still waiting.
        m_timer = ::SetTimer(
            nullptr, 0, 50,
            [](HWND, UINT, UINT_PTR, DWORD)
            {
                // Each tick looks for a box for every prefix and no answer is used up, so the
                // boxes may come in any order and a text may come again.
                for (const auto& [prefix, button] : s_answers)
                    if (auto* box = controls::testing_support::OpenForm<controls::TfrmMsg>(
                            [&prefix](controls::TfrmMsg& form) { return form.lblMsg->Caption().starts_with(prefix); });
                        box && box->Tag() == 0)
                    {
                        // The click is only posted, so the box can still be open at the next tick.
                        // The tag marks it as answered; otherwise its text would be recorded and
                        // its button clicked twice.
                        box->SetTag(1);
                        s_seen.push_back(box->lblMsg->Caption());
                        controls::testing_support::PostClick(*controls::testing_support::ButtonOf(*box, button));
                    }
            });
    }
    ~BoxAnswers() { ::KillTimer(nullptr, m_timer); }
    // The texts stand in the order the boxes were answered, which lets a test check one by its
    // index.
    const std::vector<std::string>& Seen() const { return s_seen; }

private:
    static inline std::vector<std::pair<std::string, filesources::TMyMsgButton>> s_answers;
    static inline std::vector<std::string> s_seen;
    UINT_PTR m_timer = 0;
};

// Fixture for the hot-list page over one shared list: tests fill the configuration's list, the
// main window points at that same list, and the page's file and selection dialogs are replaced
// through HotlistPageDialogs(). The main window is made when a test first needs it.
class OptionsHotlistGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        OptionsWindowFixture::SetUp();
        StartConfiguration();
        // The hooks are shared by all tests of the program, so each test begins with none set and
        // then gets the default answer below.
        HotlistPageDialogs() = {};
        // The selection dialog answers "all" unless a test says otherwise.
        HotlistPageDialogs().runEntryDialog = [](Tfrmhotdirexportimport&) { return mrAll; };
    }
    void TearDown() override
    {
        // Several tests end with the options window still open. It is destroyed here, ahead of the
        // base fixture's teardown.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        // Hooks set by a test may hold references to its local variables, such as a file name,
        // which are gone by now. Clearing them keeps the next test from calling into them.
        HotlistPageDialogs() = {};
        OptionsWindowFixture::TearDown();
    }

    TfrmMain& Main()
    {
        // One main window serves the whole test. It gets a pointer to the configuration's list, so
        // entries put there by FillList are the ones its menu and commands work on.
        if (m_main == nullptr)
        {
            m_main = &MakeWindow([this](mainwindow::TMainWindowEnvironment& environment)
                                 { environment.hotlist = &m_chain->objects.hotlist; });
            ::SetForegroundWindow(m_main->Handle());
        }
        return *m_main;
    }

    // Opens the page the way a user does, through the main window's command, and hands it back
    // once the options window is visible. EXPECT_TRUE is used because an ASSERT_ macro cannot
    // stand in a function that returns a value.
    TfrmOptionsDirectoryHotlist& OpenPage()
    {
        Main().CommandTable().ExecuteCommand("cm_WorkWithDirectoryHotlist", {"action=show"});
        EXPECT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
        Settle();
        return PageOf<TfrmOptionsDirectoryHotlist>(*GetOptionsForm());
    }

    // The click is posted and the window then goes away by itself, so a page reference taken
    // earlier is no longer valid after this call. A failed ASSERT_ leaves this helper only, not
    // the test that called it.
    void Ok()
    {
        controls::testing_support::PostClick(*GetOptionsForm()->btnOK);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    // The main window's hot-list menu as it shows it now (opened and left with Escape).
    std::vector<std::string> MainMenuCaptions()
    {
        // The menu's own loop serves timers: one ends the menu once it is up.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
        // The command does not return while the menu is open; the timer set above ends it after
        // 300 ms. The items are read afterwards, when they are still as the command filled them.
        Main().CommandTable().ExecuteCommand("cm_DirHotList", {});
        ::KillTimer(nullptr, timer);
        Settle();
        std::vector<std::string> captions;
        // The items directly under the menu's root are read, so an entry inside a submenu does not
        // appear among the captions.
        for (MenuItem* item : Main().pmHotList->Items().Items())
            captions.push_back(item->Caption());
        return captions;
    }

    // CreateDirectoryW makes just the last part of a path, so a nested folder needs its parent
    // first: "work" before "work\a&b". A folder that exists already is fine, as the result is not
    // looked at.
    std::string Folder(const std::string& name)
    {
        const std::string path = m_root / name;
        ::CreateDirectoryW(::testing_support::Wide(path).c_str(), nullptr);
        return path;
    }

    TfrmMain* m_main = nullptr;
};

TEST_F(OptionsHotlistGui, TheMainWindowsAddPutsThePanelsFolderWhereSmartAddSaysAndOkShowsItInTheMenu)
{
    Folder("work");
    const std::string folder = Folder("work\\a&b");
    // The new folder "work\a&b" sorts behind "work\a" and before "work\z", so the expected place
    // is the middle. The two entries are there for their paths alone; their folders are not
    // created.
    FillList(m_chain->objects.hotlist, {"aa=" + (m_root / "work\\a"), "zz=" + (m_root / "work\\z")});
    OptionsSettings().miscellaneousWhereToAddNewHotDir = 2;
    fileviews::TFileView* view = Main().ActiveFrame();
    ASSERT_NE(view, nullptr);
    // The add command below is given no path. It takes the folder from the active panel, so the
    // panel has to stand there first.
    filesources::ChooseFileSystemFileSource(*view, folder);

    Main().CommandTable().ExecuteCommand("cm_WorkWithDirectoryHotlist", {"action=add"});
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
    Settle();
    auto& page = PageOf<TfrmOptionsDirectoryHotlist>(*GetOptionsForm());
    // A single '&' in a menu caption marks the shortcut letter, so the folder "a&b" gets the name
    // "a&&b" to show one '&'.
    EXPECT_EQ(NodeTexts(page.tvDirectoryHotlist->Items()), (std::vector<std::string>{"aa", "a&&b", "zz"}));
    ASSERT_NE(page.tvDirectoryHotlist->Selected(), nullptr);
    EXPECT_EQ(page.tvDirectoryHotlist->Selected()->Text(), "a&&b");
    // Made the active page by the window's focus: the name field has it, no click went anywhere.
    EXPECT_TRUE(page.lbleditHotDirName->Focused());
    // Nothing reaches the global list before OK.
    EXPECT_EQ(m_chain->objects.hotlist.Count(), 2u);

    Ok();
    EXPECT_EQ(ListNames(m_chain->objects.hotlist), (std::vector<std::string>{"aa", "a&&b", "zz"}));
    // Only the name has the doubled '&'; the path must still be the real folder. A trailing
    // delimiter is stripped before comparing, so the stored path may have one or not.
    EXPECT_TRUE(foundation::FileNamesEqual(
        foundation::StripTrailingDelimiter(m_chain->objects.hotlist.GetHotDir(1).path), folder))
        << m_chain->objects.hotlist.GetHotDir(1).path;
    // A separate list read from the file shows that OK wrote to disk and did not just change the
    // list in memory.
    config::TDirectoryHotlist stored;
    ASSERT_TRUE(stored.ImportXmlFile(config::SystemConfigFiles(), ConfigFolder() + "localconfig.xml"));
    EXPECT_EQ(ListNames(stored), (std::vector<std::string>{"aa", "a&&b", "zz"}));
    const std::vector<std::string> captions = MainMenuCaptions();
    EXPECT_NE(std::find(captions.begin(), captions.end(), "a&&b"), captions.end());
}

TEST_F(OptionsHotlistGui, WhereToAddBeginningAndEndTakeTheSettingNotTheRadioGroup)
{
    const std::string folder = Folder("new");
    FillList(m_chain->objects.hotlist, {"aa=C:\\aa", "[sub", "bb=C:\\bb", "]"});
    // The setting says 1 while the radio group is put to 0. Since 0 means the beginning, an add
    // that followed the group would put "new" in front of "aa".
    OptionsSettings().miscellaneousWhereToAddNewHotDir = 1;
    auto& page = OpenPage();
    page.rgWhereToAdd->SetItemIndex(0);
    page.ExecuteHotlistAction(1, folder, {}, 0);
    // The end is the last node in tree order: behind "bb" inside the submenu.
    EXPECT_EQ(NodeTexts(page.tvDirectoryHotlist->Items()), (std::vector<std::string>{"aa", "sub", "bb", "new"}));
    EXPECT_EQ(NodeNamed(page.tvDirectoryHotlist->Items(), "new").Parent()->Text(), "sub");
    OptionsSettings().miscellaneousWhereToAddNewHotDir = 0;
    // Action 3 carries a target path beside the folder, which action 1 left empty. The first node
    // is taken by position, because the name "new" was already used by the add before.
    page.ExecuteHotlistAction(3, folder, "C:\\target", 0);
    EXPECT_EQ(page.tvDirectoryHotlist->Items().First()->Text(), "new");
    EXPECT_EQ(HotDirOf(*page.tvDirectoryHotlist->Items().First())->target, "C:\\target");
}

TEST_F(OptionsHotlistGui, ShiftOnTheMainMenusLastEntryOpensThePageAtIt)
{
    // "last" has index 4 in the list but is the third item of the menu, since "inner" and the
    // submenu's end take no place at the top level. Mixing up the two positions would open the
    // page at another entry.
    FillList(m_chain->objects.hotlist, {"first=C:\\a", "[sub", "inner=C:\\b", "]", "last=C:\\c"});
    // Called for its effect: showing the menu fills its items, which are searched next. The
    // captions are not needed.
    MainMenuCaptions();
    MenuItem* last = nullptr;
    for (MenuItem* item : Main().pmHotList->Items().Items())
        if (item->Caption() == "last")
            last = item;
    ASSERT_NE(last, nullptr);
    mainwindow::testing_support::SendKey(VK_SHIFT, false);
    Settle();
    last->Click();
    // The key is released before the next ASSERT_; a failure there leaves the test at once, and
    // Shift would stay down for the tests that follow.
    mainwindow::testing_support::SendKey(VK_SHIFT, true);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
    Settle();
    auto& page = PageOf<TfrmOptionsDirectoryHotlist>(*GetOptionsForm());
    ASSERT_NE(page.tvDirectoryHotlist->Selected(), nullptr);
    EXPECT_EQ(page.tvDirectoryHotlist->Selected()->Text(), "last");
    EXPECT_EQ(page.lbleditHotDirName->Text(), "last");
    // The panel stayed where it was.
    EXPECT_FALSE(foundation::FileNamesEqual(Main().ActiveFrame()->GetCurrentPath(), "C:\\c\\"));
}

TEST_F(OptionsHotlistGui, TheScanAsksEachDriveOnceAndMarksMissingEntriesAndTheirSubmenus)
{
    const std::string present = Folder("present");
    // "here" and "gone" share the test folder's drive, "q1" and "q2" share "Q:". "q2" lies two
    // submenus deep, so its mark has to travel up through "deeper" to "q".
    FillList(m_chain->objects.hotlist,
             {"here=" + present, "gone=" + (m_root / "gone"), "[q", "q1=Q:\\one", "[deeper", "q2=Q:\\two", "]", "]"});
    auto& page = OpenPage();
    // The probes are made away from this thread while the page goes on serving messages, so the
    // record needs a lock.
    std::mutex lock;
    std::vector<std::string> probes;
    HotlistPageDialogs().presence = [&]
    {
        // The system's services are kept and one function is replaced, so the rest of the scan
        // runs as in the program.
        config::HotDirPresenceServices services = config::SystemPresenceServices();
        services.directoryExists = [&](const std::string& path)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                probes.push_back(path);
            }
            // "Q:" is reported missing whether or not the machine has such a drive; other paths
            // are looked up on the disk for real.
            return !path.starts_with("Q:") &&
                   ::GetFileAttributesW(::testing_support::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
        };
        return services;
    };
    // The call returns when the scan is done, which is why the probes can be read below without
    // the lock.
    page.miDetectIfPathExistClick(1);

    std::multiset<std::string> drives;
    // A drive root such as "Q:\" has three characters, and a longer probe is a folder. The
    // multiset keeps repeated probes, so a drive asked twice would be counted twice.
    for (const std::string& probe : probes)
        if (probe.size() <= 3)
            drives.insert(probe);
    // One probe per drive: the folder's drive and "Q:", and never a folder on "Q:".
    EXPECT_EQ(drives.count("Q:\\"), 1u);
    EXPECT_EQ(drives.size(), 2u);
    // Once the drive has failed, "q1" and "q2" are taken as missing without being asked for, which
    // spares a wait for each folder of an unreachable drive.
    EXPECT_EQ(std::count_if(probes.begin(), probes.end(),
                            [](const std::string& p) { return p.starts_with("Q:\\") && p.size() > 3; }),
              0);
    const TreeModel& tree = page.tvDirectoryHotlist->Items();
    EXPECT_EQ(NodeNamed(tree, "here").ImageIndex(), -1);
    EXPECT_EQ(NodeNamed(tree, "gone").ImageIndex(), config::kHotlistImageMissing);
    EXPECT_EQ(NodeNamed(tree, "q2").ImageIndex(), config::kHotlistImageMissing);
    // A submenu has no path of its own to miss; its image says that something below it is missing,
    // at whatever depth.
    EXPECT_EQ(NodeNamed(tree, "q").ImageIndex(), config::kHotlistImageSubmenuWithMissing);
    EXPECT_EQ(NodeNamed(tree, "deeper").ImageIndex(), config::kHotlistImageSubmenuWithMissing);
    // The first missing entry without children is selected.
    ASSERT_NE(page.tvDirectoryHotlist->Selected(), nullptr);
    EXPECT_EQ(page.tvDirectoryHotlist->Selected()->Text(), "gone");
    EXPECT_TRUE(page.lbleditHotDirName->IsEnabled());
}

TEST_F(OptionsHotlistGui, ACloseWhileTheScanWaitsComesAfterItAndThePageOutlivesTheScan)
{
    FillList(m_chain->objects.hotlist, {"q1=Q:\\one", "q2=Q:\\two"});
    auto& page = OpenPage();
    static std::atomic<bool> s_release{false};
    static HWND s_window = nullptr;
    // Statics keep their values when the test is repeated in one run, so they are set anew here.
    // They are static because the callbacks below have no captures.
    s_release = false;
    s_window = GetOptionsForm()->Handle();
    HotlistPageDialogs().presence = []
    {
        config::HotDirPresenceServices services = config::SystemPresenceServices();
        // The wait ends after 500 sleeps of 10 ms, about five seconds, even if the release never
        // comes, so the test fails instead of hanging.
        services.directoryExists = [](const std::string&)
        {
            // Blocks as an unreachable network drive would, until the test lets it go.
            for (int i = 0; i < 500 && !s_release; ++i)
                ::Sleep(10);
            return false;
        };
        return services;
    };
    // While the probe blocks: a close (as the title bar's), then the probe is let go.
    static int s_ticks = 0;
    s_ticks = 0;
    // The close is posted at the second tick, about 200 ms in, and the probe is let go at the
    // fifth, about 500 ms in. In between the close has to wait while the scan is still running.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100,
                                      [](HWND, UINT, UINT_PTR, DWORD)
                                      {
                                          if (++s_ticks == 2)
                                              ::PostMessageW(s_window, WM_CLOSE, 0, 0);
                                          if (s_ticks == 5)
                                              s_release = true;
                                      });
    page.miDetectIfPathExistClick(1);
    ::KillTimer(nullptr, timer);
    // Five ticks within the call above prove that messages were served during the scan and that
    // the close was posted before it ended. With fewer, the checks below would show nothing.
    ASSERT_GE(s_ticks, 5);
    // The page and its tree are whole: the scan finished its marks.
    ASSERT_NE(GetOptionsForm(), nullptr);
    EXPECT_EQ(NodeNamed(page.tvDirectoryHotlist->Items(), "q2").ImageIndex(), config::kHotlistImageMissing);
    // The close held back comes now; nothing changed, so nothing is asked.
    EXPECT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
}

TEST_F(OptionsHotlistGui, ExportAllOfASubmenuAndANodeInsideItAlone)
{
    FillList(m_chain->objects.hotlist, {"[sub", "a=C:\\a", "b=C:\\b", "]"});
    auto& page = OpenPage();
    // The hook holds this variable by reference, so giving it a new value later sends the second
    // export to another file without a new hook.
    std::string fileName = m_root / "out.hotlist";
    HotlistPageDialogs().runFileDialog = [&fileName](FileDialog& dialog)
    {
        dialog.fileName = fileName;
        return true;
    };
    {
        // The four are the submenu's start, "a", "b" and the submenu's end: an export counts the
        // end too.
        BoxAnswerer ok([](const std::string& text) { return text.starts_with("Total entries exported: 4"); },
                       filesources::msmbOK);
        page.miExportToAnythingClick(1);
        EXPECT_EQ(ok.Answered(), 1);
    }
    config::TDirectoryHotlist written;
    ASSERT_TRUE(written.ImportXmlFile(config::SystemConfigFiles(), fileName));
    EXPECT_EQ(ListNames(written), (std::vector<std::string>{"[sub", "a", "b", "]"}));

    fileName = m_root / "one.hotlist";
    // The selection dialog now answers OK with "b" selected in place of "all", so that single node
    // is exported, without the submenu around it.
    HotlistPageDialogs().runEntryDialog = [](Tfrmhotdirexportimport& dialog)
    {
        dialog.tvDirectoryHotlistToExportImport->SetSelected(
            &NodeNamed(dialog.tvDirectoryHotlistToExportImport->Items(), "b"));
        return static_cast<int>(mrOk);
    };
    {
        BoxAnswerer ok([](const std::string& text) { return text.starts_with("Total entries exported: 1"); },
                       filesources::msmbOK);
        page.miExportToAnythingClick(1);
        EXPECT_EQ(ok.Answered(), 1);
    }
    // The list still holds the four entries read before, so finding "b" alone also shows that
    // reading a file replaces the content.
    ASSERT_TRUE(written.ImportXmlFile(config::SystemConfigFiles(), fileName));
    EXPECT_EQ(ListNames(written), (std::vector<std::string>{"b"}));
}

TEST_F(OptionsHotlistGui, BackupsWithinOneSecondBothStayAndRestoreYesShowsExactlyTheBackup)
{
    FillList(m_chain->objects.hotlist, {"[sub", "a=C:\\a", "]", "b=C:\\b"});
    auto& page = OpenPage();
    {
        BoxAnswerer ok([](const std::string& text) { return text.starts_with("Total entries saved: 4"); },
                       filesources::msmbOK);
        // Two backups in direct succession would normally fall into the same second, so a name
        // made from the time alone would let the second overwrite the first.
        page.miExportToAnythingClick(2);
        page.miExportToAnythingClick(2);
        EXPECT_EQ(ok.Answered(), 2);
    }
    const std::vector<std::string> backups = ::testing_support::ListFolder(page.BackupFolder());
    ASSERT_GE(backups.size(), 2u);
    // Either backup will do, as both were made from the same list before the edits below.
    const std::string backup = page.BackupFolder() + backups.front();

    // The page's unsaved edits are not in a backup, and a restore answered No leaves them.
    page.tvDirectoryHotlist->Items().Delete(NodeNamed(page.tvDirectoryHotlist->Items(), "b"));
    // The tree now lacks "b" and has "extra", so it differs from the backup in both directions: a
    // restore must bring one back and remove the other.
    page.ExecuteHotlistAction(1, Folder("extra"), {}, 0);
    HotlistPageDialogs().runFileDialog = [&backup](FileDialog& dialog)
    {
        dialog.fileName = backup;
        return true;
    };
    const std::vector<std::string> before = NodeTexts(page.tvDirectoryHotlist->Items());
    {
        BoxAnswerer no([](const std::string& text) { return text.starts_with("Warning! When restoring"); },
                       filesources::msmbNo);
        page.miImportFromAnythingClick(2);
        EXPECT_EQ(no.Answered(), 1);
    }
    EXPECT_EQ(NodeTexts(page.tvDirectoryHotlist->Items()), before);
    {
        // The restore opens two boxes within one call and they need different buttons, hence the
        // answers by text.
        const BoxAnswers answers(
            {{"Warning! When restoring", filesources::msmbYes}, {"Number of new entries", filesources::msmbOK}});
        page.miImportFromAnythingClick(2);
        // Submenu ends are not counted.
        ASSERT_EQ(answers.Seen().size(), 2u);
        // Three are "sub", "a" and "b". The backup reported four for the same list, because saving
        // counts the submenu's end.
        EXPECT_EQ(answers.Seen()[1], "Number of new entries: 3");
    }
    EXPECT_EQ(NodeTexts(page.tvDirectoryHotlist->Items()), (std::vector<std::string>{"sub", "a", "b"}));
    Ok();
    EXPECT_EQ(ListNames(m_chain->objects.hotlist), (std::vector<std::string>{"[sub", "a", "]", "b"}));
}

TEST_F(OptionsHotlistGui, TheOtherManagersMenuIsErasedOrKeptAndImportCountsLeaveSubmenuEndsOut)
{
    // The other manager's files: its program and its INI with a directory menu of two entries.
    const std::string program = m_root / "vastonav.exe";
    const std::string ini = m_root / "winnav.ini";
    ::testing_support::WriteFileBytes(program, "MZ");
    ::testing_support::WriteFileBytes(m_root / "DEFAULT.bar", "[Buttonbar]\r\nButtoncount=0\r\n");
    ::testing_support::WriteFileBytes(ini, "[DirMenu]\r\nmenu1=Old one\r\ncmd1=cd C:\\old1\r\nmenu2=Old two\r\n"
                                           "cmd2=cd C:\\old2\r\n");
    // Program, INI and toolbar folder all point into the test's folder, so the test does not
    // depend on another manager being installed.
    OptionsSettings().qZSectionQZExecutableFilename = program;
    OptionsSettings().qZSectionQZConfigFilename = ini;
    OptionsSettings().qZSectionQZToolbarPath = m_root.Path();
    FillList(m_chain->objects.hotlist, {"[sub", "a=C:\\a", "]", "b=C:\\b"});
    auto& page = OpenPage();
    // The box answerer lives for one export, so the count of exactly one box holds for that export
    // alone. The tag is printed to tell which export failed.
    const auto exportWith = [&page](int tag)
    {
        BoxAnswerer ok([](const std::string& text) { return text.starts_with("Total entries exported"); },
                       filesources::msmbOK);
        page.miExportToAnythingClick(tag);
        EXPECT_EQ(ok.Answered(), 1) << tag;
    };
    // With 0 the entries already in the INI stay and the exported ones come behind them.
    exportWith(0);
    std::string text = ::testing_support::ReadFileBytes(ini);
    EXPECT_NE(text.find("Old one"), std::string::npos);
    EXPECT_LT(text.find("Old two"), text.find("C:\\b"));
    // With 128 the old entries are erased first, so the file then holds just "sub", "a" and "b"
    // for the import below.
    exportWith(128);
    text = ::testing_support::ReadFileBytes(ini);
    EXPECT_EQ(text.find("Old one"), std::string::npos);
    EXPECT_NE(text.find("C:\\b"), std::string::npos);

    const size_t nodes = static_cast<size_t>(page.tvDirectoryHotlist->Items().Count());
    {
        BoxAnswerer count([](const std::string& message) { return message == "Number of new entries: 3"; },
                          filesources::msmbOK);
        page.miImportFromAnythingClick(0);
        EXPECT_EQ(count.Answered(), 1);
    }
    // An import adds to the tree and does not replace it: three nodes become six. A submenu's end
    // has no node, so the nodes added agree with the count in the message.
    EXPECT_EQ(static_cast<size_t>(page.tvDirectoryHotlist->Items().Count()), nodes + 3);
}

} // namespace
} // namespace options
