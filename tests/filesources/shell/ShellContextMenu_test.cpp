// The shell's context menu with the program's own items, built on a fake shell menu that records what
// the menu asks of it (Wine's own has few verbs and no default menu over several folders): the
// background and file menus, the simple and expanded forms of the own items, the shell verbs the
// program carries out itself, the own items run after the menu has gone, and the menu messages.
// Then Wine's own shell menu for a real file.
#include "filesources/FileProperty.h"
#include "filesources/shell/CommandParameters.h"
#include "filesources/shell/MenuText.h"
#include "filesources/shell/RunCommands.h"
#include "filesources/shell/ShellContextMenu.h"
#include "filesources/shell/ShellThread.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/PathUtils.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{

using namespace filesources;
using namespace filesources::shell;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The shell's menu: one item per verb ("-" a separator), identifiers from the first one given.
class TFakeContextMenu final : public IContextMenu3
{
public:
    // `level` is the highest context menu interface the fake admits to: 3 answers for all of them,
    // 2 hides IContextMenu3, and 1 leaves only the basic IContextMenu. The message test uses this
    // to see which handler gets picked.
    explicit TFakeContextMenu(std::vector<std::string> verbs, int level = 3)
        : verbs(std::move(verbs))
        , level(level)
    {
    }

    // One pointer serves for each interface because IContextMenu3 derives from IContextMenu2,
    // which derives from IContextMenu. As COM requires, a successful query adds a reference and a
    // refused one sets the result to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IContextMenu) ||
            (level >= 2 && IsEqualIID(id, IID_IContextMenu2)) || (level >= 3 && IsEqualIID(id, IID_IContextMenu3)))
        {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is only bookkeeping: Release never deletes, since the fixture's unique_ptr owns
    // the fake. The count starts at 1 for that owner, so a test can check that users of the menu
    // gave back exactly what they took.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last, UINT flags) override
    {
        ++queries;
        queryFlags = flags;
        // A refusal returns before any item is added. `queries` and `queryFlags` are already
        // updated by then, so they tell about failed calls too.
        if (queryResult != S_OK)
            return queryResult;
        // The caller must fill an empty menu from the top and reserve identifiers 1 to 0xFFF for
        // the shell. Identifier 0 stays free because menu tracking uses it for "nothing chosen".
        EXPECT_EQ(index, 0u);
        EXPECT_EQ(first, 1u);
        EXPECT_EQ(last, 0xFFFu);
        // A separator uses up its position in the numbering although it gets no identifier. With
        // {"open", "-", "cut"}, "open" is 1 and "cut" is 3, so identifier minus 1 is always the
        // index into `verbs`.
        for (UINT i = 0; i < verbs.size(); ++i)
            if (verbs[i] == "-")
                ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenuW(menu, MF_STRING, first + i, std::wstring(verbs[i].begin(), verbs[i].end()).c_str());
        // The contract wants the largest identifier offset used plus one in the code part of the
        // HRESULT. Because separators count as positions, that is the size of `verbs`, and callers
        // must test with SUCCEEDED rather than compare with S_OK.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, verbs.size());
    }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override
    {
        // The shell thread test calls this from another thread while the test thread polls
        // `invoked`, so both sides take the lock.
        const std::lock_guard guard(lock);
        TInvoked call;
        call.mask = info->fMask;
        call.window = info->hwnd;
        call.show = info->nShow;
        call.thread = std::this_thread::get_id();
        // lpVerb holds either a small number, the item's offset from the first identifier, or a
        // pointer to a verb name. Reading an offset as a string would crash, so the two are told
        // apart first. `offset` stays -1 when a name was given.
        if (IS_INTRESOURCE(info->lpVerb))
            call.offset = static_cast<int>(reinterpret_cast<UINT_PTR>(info->lpVerb));
        else
            call.verb = info->lpVerb;
        // The directory fields exist only in the extended structure. cbSize is the one sign of
        // which structure was passed, and without this check the reads would run past the end of a
        // basic one.
        if (info->cbSize == sizeof(CMINVOKECOMMANDINFOEX))
        {
            const auto* extended = reinterpret_cast<const CMINVOKECOMMANDINFOEX*>(info);
            if (extended->lpDirectoryW)
                call.directory = extended->lpDirectoryW;
            if (extended->lpDirectory)
                call.ansiDirectory = extended->lpDirectory;
        }
        // The call is recorded before the result is returned, so an invocation that is told to
        // fail still counts. The shell thread test relies on this to count its failing runs.
        invoked.push_back(call);
        return invokeResult;
    }
    // Only the ANSI verb name is supported. The offset counts from zero, so the item with
    // identifier 2 is asked for as offset 1; asking for a separator's position would give "-".
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR offset, UINT type, UINT*, CHAR* name, UINT size) override
    {
        if (type != GCS_VERBA || offset >= verbs.size())
            return E_INVALIDARG;
        // lstrcpynA cuts the name to the caller's buffer and always ends it with a zero.
        lstrcpynA(name, verbs[offset].c_str(), static_cast<int>(size));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg(UINT message, WPARAM, LPARAM) override
    {
        handled2.push_back(message);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg2(UINT message, WPARAM, LPARAM, LRESULT* result) override
    {
        // The two handlers record into separate lists, so a test can tell which interface a
        // message came through.
        handled3.push_back(message);
        if (result)
            *result = 77;
        return S_OK;
    }

    struct TInvoked
    {
        int offset = -1;
        std::string verb;
        DWORD mask = 0;
        HWND window = nullptr;
        int show = 0;
        std::wstring directory;
        std::string ansiDirectory;
        std::thread::id thread;
    };

    std::vector<std::string> verbs;
    int level;
    // Atomic because the shell thread drops its reference on its own thread while the test polls
    // the count.
    std::atomic<ULONG> references{1};
    int queries = 0;
    UINT queryFlags = 0;
    HRESULT queryResult = S_OK;
    HRESULT invokeResult = S_OK;
    // Guards `invoked` only; the other fields are set or read without it.
    std::mutex lock;
    std::vector<TInvoked> invoked;
    std::vector<UINT> handled2, handled3;
};
#pragma GCC diagnostic pop

// Each wide character is cut to one char, which is enough for the ASCII captions used here but
// would garble anything else.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The text form used in all expectations: items joined with "|", a separator as "-", and a submenu
// as its caption followed by its items in braces, for example "open|Actions{View|Edit}|-|cut".
std::string Describe(HMENU menu)
{
    return shelltest::MenuText(menu);
}

// The identifier of the item with that caption, in the menu or its submenus; 0 when none.
UINT FindItem(HMENU menu, const std::string& wanted)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        // The buffer is cleared for each item, so one without text, such as a separator, compares
        // as an empty caption and not as the previous item's.
        wchar_t caption[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
        item.dwTypeData = caption;
        // One less than the buffer, which leaves room for the final zero.
        item.cch = 255;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        if (Narrow(caption) == wanted)
            return item.wID;
        // The search goes depth first: a submenu is searched completely before the next item of
        // its parent, and the first match wins. A result of 0 from a submenu means the search goes
        // on.
        if (item.hSubMenu)
            if (const UINT found = FindItem(item.hSubMenu, wanted))
                return found;
    }
    return 0;
}

std::unique_ptr<TFile> MakeFile(const std::string& fullPath, uint32_t attributes)
{
    auto file = std::make_unique<TFile>(std::string_view{});
    file->SetFullPath(fullPath);
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(attributes));
    return file;
}

// The list's own folder is "C:\dir\" whatever the paths are, and one attribute value applies to
// all files. Tests that need another folder build their list themselves.
std::unique_ptr<TFiles> MakeFiles(std::initializer_list<std::string> fullPaths, uint32_t attributes = 0x20)
{
    auto files = std::make_unique<TFiles>("C:\\dir\\");
    for (const std::string& path : fullPaths)
        files->Add(MakeFile(path, attributes));
    return files;
}

// Replaces each service the menu needs from the program with a callback that records its call or
// returns a value set by the test. Most effects end up as lines in `log`, so a test can compare
// both what was done and in which order. A test sets the fields, calls PopUp and reads the
// records.
class ShellContextMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TShellMenuHost host;
        // Settings are fetched through the callback at the time of use, so a test can change them
        // between two menus without installing the host again.
        host.settings = [this] { return settings; };
        host.collectFileActions = [this](const TFile&, config::TExtActionList& list, bool allTypes)
        {
            // The flag is only recorded: the same associations are returned whatever it says, so
            // differences in the menu come from the menu's code and not from this list.
            collectedAllTypes = allTypes;
            for (const config::TExtActionCommand& action : associations)
            {
                list.push_back(action.Clone());
                list.back()->iconIndex = action.iconIndex;
            }
        };
        // The "cap:" prefix shows in the menu text which captions were fetched from the host by
        // command name.
        host.commandCaption = [](const std::string& command) { return "cap:" + command; };
        host.executeCommand = [this](const std::string& command) { log.push_back("command " + command); };
        host.runAction = [this](const std::string& action) { log.push_back("action " + action); };
        host.activePanelIsFileSystem = [this] { return localPanel; };
        host.reloadActivePanel = [this](bool unlessWatched)
        { log.push_back(unlessWatched ? "reload unless watched" : "reload"); };
        host.inputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value)
        {
            log.push_back("ask " + caption + " / " + prompt + " [" + value + "]");
            // The user's answer is fixed: the new label is always accepted. The log line keeps the
            // value that was offered, which should be the old label.
            value = "NEWLABEL";
            return true;
        };
        host.setClipboardText = [this](const std::string& text) { clipboard = text; };
        host.showError = [this](const std::string& text) { log.push_back("error " + text); };
        host.showCommandError = [this](const std::string& caption, const std::string& text)
        { log.push_back("box " + caption + ": " + text); };
        // The call is kept and not run. Tests run it themselves after PopUp has returned, when the
        // menu object no longer exists.
        host.queueCall = [this](std::function<void()> call) { queued.push_back(std::move(call)); };
        host.processExtCommand =
            [this](const std::string& command, const std::string& parameters, const std::string& startPath)
        {
            // The command name "throw" stands for a program that cannot be started, which lets a
            // test follow the error path.
            if (command == "throw")
                throw rtl::Exception("no such program");
            log.push_back("run " + command + " " + parameters + " in " + startPath);
            return true;
        };
        // Takes the place of the modal menu: it records the text and position and returns at once
        // with the choice. `choose`, a caption, wins over `chosenId`. A caption that is not in the
        // menu gives 0, the same as closing the menu without a choice.
        host.trackMenu = [this](HMENU menu, int x, int y, HWND)
        {
            shown = Describe(menu);
            trackedAt = {x, y};
            return choose.empty() ? chosenId : FindItem(menu, choose);
        };
        host.shellMenu = [this](HWND, const TFiles* files, bool background) -> TComPtr<IContextMenu>
        {
            ++shellMenuAsked;
            askedBackground = background;
            // -1 marks a null list, to keep it apart from an empty one.
            askedCount = files ? files->GetCount() : -1;
            if (!fake)
                return {};
            // The TComPtr made from the raw pointer takes over a reference and releases it at its
            // end. Without this AddRef the count would fall below 1 and the check in TearDown
            // would fail.
            fake->AddRef();
            return TComPtr<IContextMenu>(fake.get());
        };
        // No thread is started here; only the verb is logged, and whether the menu passed along is
        // the fake itself. The real thread has a test of its own.
        host.startShellThread = [this](HWND, const TComPtr<IContextMenu>& menu, const std::string& verb)
        { log.push_back("thread " + verb + (menu.Get() == fake.get() ? " on the shell menu" : "")); };
        host.volumeLabel = [](const std::string& root) { return "OLD:" + root; };
        host.changeVolumeLabel = [this](const std::string& root, const std::string& label)
        {
            log.push_back("label " + root + " " + label);
            return labelError;
        };
        host.shiftHeld = [this] { return shift; };
        SetShellMenuHost(std::move(host));
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, so the host must be emptied before the
        // fixture goes. It also comes before the reference check, so nothing held by the host can
        // disturb the count.
        SetShellMenuHost({});
        if (fake)
        {
            // More than 1 means a reference was leaked, while an extra Release would give 0 or
            // wrap to a huge number.
            EXPECT_EQ(fake->references.load(), 1u) << "the menu keeps a reference";
        }
    }

    // A menu made, shown and carried out; its text is in `shown`.
    void PopUp(std::unique_ptr<TFiles> files, bool background = false, bool actionsOnly = false)
    {
        // The menu lives only for this call. The constructor already asks the shell for its items
        // and can throw, in which case onClose is not yet set and `closed` stays unchanged.
        TShellContextMenu menu(nullptr, std::move(files), background, actionsOnly);
        menu.onClose = [this] { ++closed; };
        menu.PopUp(10, 20);
    }

    TShellMenuSettings settings;
    std::vector<config::TExtActionCommand> associations;
    bool collectedAllTypes = false;
    bool localPanel = true;
    bool shift = false;
    uint32_t labelError = 0;
    std::unique_ptr<TFakeContextMenu> fake = std::make_unique<TFakeContextMenu>(
        std::vector<std::string>{"open", "-", "cut", "copy", "paste", "delete", "rename", "-", "properties"});
    // Caption of the item to pick, searched in submenus too; when empty, `chosenId` is used
    // instead.
    std::string choose;
    UINT chosenId = 0;
    std::string shown;
    POINT trackedAt{};
    std::vector<std::string> log;
    std::string clipboard;
    // Own items waiting to run; they must not depend on the menu that queued them.
    std::vector<std::function<void()>> queued;
    int shellMenuAsked = 0;
    bool askedBackground = false;
    int askedCount = 0;
    int closed = 0;
};

// The first choice lies inside the "Sort by" submenu, so it also shows that nested items are
// carried out. The shell's list has no paste verb here, yet the program's paste item still starts
// "paste" on the shell menu's thread.
TEST_F(ShellContextMenuTest, BackgroundMenuHasRefreshSortingAndPasteBeforeTheShellsItems)
{
    fake->verbs = {"View", "-", "NewFolder"};
    choose = "cap:cm_SortByExt";
    PopUp(MakeFiles({"C:\\dir"}, 0x10), true);
    EXPECT_EQ(shown, "cap:cm_Refresh|Sort by{cap:cm_SortByName|cap:cm_SortByExt|cap:cm_SortBySize|cap:cm_SortByDate|"
                     "cap:cm_SortByAttr|-|cap:cm_ReverseOrder}|-|cap:cm_PasteFromClipboard|-|View|-|NewFolder");
    EXPECT_TRUE(askedBackground);
    EXPECT_EQ(trackedAt.x, 10);
    EXPECT_EQ(trackedAt.y, 20);
    EXPECT_EQ(log, std::vector<std::string>{"command cm_SortByExt"});
    EXPECT_EQ(closed, 1);

    log.clear();
    choose = "cap:cm_PasteFromClipboard";
    PopUp(MakeFiles({"C:\\dir"}, 0x10), true);
    EXPECT_EQ(log, std::vector<std::string>{"thread paste on the shell menu"});
}

// When the active panel does not show the file system, the shell is never asked for a menu, and
// the paste item is left out together with the shell's items.
TEST_F(ShellContextMenuTest, BackgroundOfAnotherSourceGetsRefreshAndSortOnly)
{
    localPanel = false;
    PopUp(MakeFiles({"\\\\server\\"}, 0x10), true);
    EXPECT_EQ(shellMenuAsked, 0);
    EXPECT_EQ(shown, "cap:cm_Refresh|Sort by{cap:cm_SortByName|cap:cm_SortByExt|cap:cm_SortBySize|cap:cm_SortByDate|"
                     "cap:cm_SortByAttr|-|cap:cm_ReverseOrder}");
}

TEST_F(ShellContextMenuTest, ActionsGoAtTheFirstSeparatorOrTheLastItem)
{
    // The default verbs have their first separator after "open", so the submenu goes in at index
    // 1, just before it.
    PopUp(MakeFiles({"C:\\dir\\a.txt"}));
    EXPECT_EQ(shown, "open|Actions{View|Edit}|-|cut|copy|paste|delete|rename|-|properties");
    EXPECT_EQ(fake->queryFlags, static_cast<UINT>(CMF_EXPLORE | CMF_CANRENAME));

    // With no separator the submenu goes before the last item, here "properties".
    fake->verbs = {"open", "properties"};
    // Holding Shift adds the flag for extended verbs to the query; the other flags stay the same.
    shift = true;
    PopUp(MakeFiles({"C:\\dir\\a.txt"}));
    EXPECT_EQ(shown, "open|Actions{View|Edit}|properties");
    EXPECT_EQ(fake->queryFlags, static_cast<UINT>(CMF_EXPLORE | CMF_CANRENAME | CMF_EXTENDEDVERBS));

    // Only the program's items, straight in the menu: the shell is not asked to fill it.
    const int queries = fake->queries;
    PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true);
    EXPECT_EQ(shown, "View|Edit");
    EXPECT_EQ(fake->queries, queries);
}

TEST_F(ShellContextMenuTest, SimpleAndExpandedFormsOfTheOwnItems)
{
    // The own list has cases that the two forms treat differently: "VIEW" and "open" vanish from
    // the simple form but appear in the expanded one. The quoted path also checks that the file
    // name shown in brackets loses its folder and quotes.
    associations.emplace_back("VIEW", "\"C:\\bin\\prog.exe\"", "%p", "");
    associations.back().iconIndex = 3;
    associations.emplace_back("Play", "player.exe", "%p", "");
    associations.emplace_back("-", "", "", "");
    associations.emplace_back("open", "C:\\bin\\other.exe", "", "");
    associations.emplace_back("Info", "info.exe", "", "");
    PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true);
    EXPECT_EQ(shown, "View|Edit|-|Play|-|Info");
    EXPECT_FALSE(collectedAllTypes);

    settings.expandedContextMenu = true;
    // The external editor adds a second edit item ahead of the internal one. The external viewer
    // is still off, so viewing has a single entry.
    settings.externalEditorEnabled = true;
    PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true);
    EXPECT_TRUE(collectedAllTypes);
    EXPECT_EQ(shown, "View (with internal viewer)|Edit (with external editor)|Edit (with internal editor)|-|"
                     "VIEW (prog.exe)|Play|-|open (other.exe)|Info");

    settings.externalViewerEnabled = true;
    // Turning off the default actions removes all view and edit items, even though the external
    // viewer was just enabled.
    settings.defaultContextActions = false;
    settings.executeViaShell = settings.openSystemWithTerminalClose = settings.openSystemWithTerminalStayOpen = true;
    settings.includeFileAssociation = true;
    associations.clear();
    PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true);
    EXPECT_EQ(shown, "Open (Execute via shell)|Execute via terminal and close|Execute via terminal and stay open|-|"
                     "Configure file association");

    // Each item runs its own command, with the path as its parameters.
    settings.defaultContextActions = true;
    const std::string path = "\"C:\\dir\\a.txt\"";
    // The path is expected in quotes after a "%" and the character 0x10, the form in which a path
    // is passed on literally. The start folder is empty, so each line ends right after "in ". The
    // association item gets no parameters at all.
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"View (with external viewer)", "run {!VIEWER} %\x10" + path + " in "},
        {"View (with internal viewer)", "run {!RV-VIEWER} %\x10" + path + " in "},
        {"Edit (with internal editor)", "run {!RV-EDITOR} %\x10" + path + " in "},
        {"Open (Execute via shell)", "run {!SHELL} %\x10" + path + " in "},
        {"Execute via terminal and close", "run {!TERMANDCLOSE} %\x10" + path + " in "},
        {"Execute via terminal and stay open", "run {!TERMSTAYOPEN} %\x10" + path + " in "},
        {"Configure file association", "run cm_FileAssoc  in "},
    };
    for (const auto& [caption, expected] : runs)
    {
        log.clear();
        queued.clear();
        choose = caption;
        PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true);
        // Exactly one call must be waiting, and the log must still be empty: choosing an item only
        // queues its command. The command runs when the test calls it.
        ASSERT_EQ(queued.size(), 1u) << caption;
        EXPECT_TRUE(log.empty()) << "ran inside the menu: " << caption;
        queued.front()();
        EXPECT_EQ(log, std::vector<std::string>{expected}) << caption;
    }
}

TEST_F(ShellContextMenuTest, OwnItemRunsAfterTheMenuIsGoneAndItsErrorIsShown)
{
    associations.emplace_back("Broken", "throw", "", "");
    associations.emplace_back("Fine", "fine.exe", "%p", "C:\\start");
    for (const char* caption : {"Broken", "Fine"})
    {
        choose = caption;
        PopUp(MakeFiles({"C:\\dir\\a.txt"}), false, true); // the menu object is freed here
    }
    ASSERT_EQ(queued.size(), 2u);
    // Both menus are destroyed by now, so the calls work only if they own their data. The first
    // one throws inside; the error must be shown and not escape, otherwise the second call would
    // never run.
    for (const auto& call : queued)
        call();
    EXPECT_EQ(log,
              (std::vector<std::string>{"box Error in context menu command: Error in command line: no such program",
                                        "run fine.exe %p in C:\\start"}));
}

TEST_F(ShellContextMenuTest, AFileNameChangesNothingOfWhatAnOwnItemRuns)
{
    // The parameters of an own item, through the real expansion and the real runner.
    const std::string hostile = "C:\\dir\\x%p a%[Name?]%#b #p %\x10.txt";
    // The name is full of sequences that the expansion would normally replace. It must come out
    // unchanged, with only the surrounding quotes added.
    EXPECT_EQ(PrepareCommandParameters(LiteralPathParameter(hostile), nullptr, 0), "\"" + hostile + "\"");

    std::string viewed;
    // The services are global to the process, so the previous set is saved and put back for the
    // tests that follow.
    const TRunCommandServices saved = RunCommandServices();
    TRunCommandServices services;
    services.showInternalViewer = [&viewed](const std::string& fileName) { viewed = fileName; };
    SetRunCommandServices(std::move(services));
    EXPECT_TRUE(ProcessExtCommand("{!RV-VIEWER}", LiteralPathParameter(hostile), "", nullptr, false, false));
    SetRunCommandServices(saved);
    // The viewer receives the path without the quotes: they only keep the parameter in one piece
    // and are removed on the way.
    EXPECT_EQ(viewed, hostile);
}

// One row of the table: the verb chosen, the files it is chosen for, the attributes given to each
// of them, and the log lines expected in order.
struct TVerbCase
{
    const char* verb;
    std::vector<std::string> files;
    uint32_t attributes;
    std::vector<std::string> expected;
};

TEST_F(ShellContextMenuTest, ShellVerbsTheProgramCarriesOutItself)
{
    // Renaming has three outcomes: a drive root asks for a new label, one file renames in place,
    // and several files open the multiple rename action. "Delete" keeps its capital in the log, so
    // the verb is passed on as the shell spelled it.
    const std::vector<TVerbCase> cases = {
        {"rename", {"D:\\"}, 0x50, {"ask Set volume label / Volume label: [OLD:D:\\]", "label D:\\ NEWLABEL"}},
        {"rename", {"C:\\dir\\a.txt"}, 0x20, {"action actRenameOnly"}},
        {"rename", {"C:\\dir\\a.txt", "C:\\dir\\b.txt"}, 0x20, {"action actRename"}},
        {"cut", {"C:\\dir\\a.txt"}, 0x20, {"action actCutToClipboard"}},
        {"copy", {"C:\\dir\\a.txt"}, 0x20, {"action actCopyToClipboard"}},
        {"NewFolder", {"C:\\dir\\"}, 0x10, {"action actMakeDir"}},
        {"paste", {"C:\\dir\\a.txt"}, 0x20, {"thread paste on the shell menu"}},
        {"Delete", {"C:\\dir\\a.txt", "C:\\dir\\b.txt"}, 0x20, {"thread Delete on the shell menu"}},
    };
    for (const TVerbCase& test : cases)
    {
        log.clear();
        fake->verbs = {"open", test.verb};
        // The verb under test is the second item, after "open", and identifiers start at 1.
        chosenId = 2;
        auto files = std::make_unique<TFiles>("C:\\dir\\");
        for (const std::string& path : test.files)
            files->Add(MakeFile(path, test.attributes));
        PopUp(std::move(files));
        EXPECT_EQ(log, test.expected) << test.verb;
        // Even paste and delete must not reach the menu's own InvokeCommand here: they go through
        // startShellThread, which this fixture only logs.
        EXPECT_TRUE(fake->invoked.empty()) << test.verb << " went to the shell";
    }
}

TEST_F(ShellContextMenuTest, ARefusedVolumeLabelShowsTheSystemsError)
{
    fake->verbs = {"rename"};
    chosenId = 1;
    labelError = ERROR_ACCESS_DENIED;
    auto files = std::make_unique<TFiles>("");
    files->Add(MakeFile("D:\\", 0x50));
    PopUp(std::move(files));
    // The three lines are the question for the label, the attempt to change it and the error. The
    // count is asserted first because the next lines index into the log.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].rfind("error ", 0), 0u);
    // "error " is 6 characters long, so anything longer has some message text. The text itself is
    // not compared, because the system supplies it.
    EXPECT_GT(log[2].size(), 6u) << "no text for the refusal";
}

TEST_F(ShellContextMenuTest, CopyAsPathWritesOneQuotedLinePerFileAndTheLongFormFrom260Characters)
{
    fake->verbs = {"copyaspath"};
    chosenId = 1;
    // "C:\dir\" is 7 characters, so 253 more make exactly 260, the first length that gets the
    // "\\?\" prefix. The path of 259 characters below stays as it is. Lines are parted by CR LF,
    // with none after the last.
    const std::string longPath = "C:\\dir\\" + std::string(253, 'x');  // 260 characters
    const std::string shortPath = "C:\\dir\\" + std::string(252, 'y'); // 259
    PopUp(MakeFiles({"C:\\dir\\a b.txt", shortPath, longPath}));
    EXPECT_EQ(clipboard, "\"C:\\dir\\a b.txt\"\r\n\"" + shortPath + "\"\r\n\"\\\\?\\" + longPath + "\"");
}

TEST_F(ShellContextMenuTest, OtherVerbsGoToTheShellWithTheWorkingFolder)
{
    fake->verbs = {"open", "link", ".txt"};
    chosenId = 1;
    PopUp(MakeFiles({"C:\\dir\\a.txt"}));
    ASSERT_EQ(fake->invoked.size(), 1u);
    // Identifier 1 becomes offset 0, because the shell counts from the first identifier it was
    // given.
    EXPECT_EQ(fake->invoked[0].offset, 0);
    // The Unicode mask tells the shell to read the wide fields. The folder is still filled in both
    // forms, for handlers that read only the ANSI one.
    EXPECT_EQ(fake->invoked[0].mask, static_cast<DWORD>(CMIC_MASK_UNICODE));
    EXPECT_EQ(fake->invoked[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(fake->invoked[0].directory, L"C:\\dir\\");
    EXPECT_EQ(fake->invoked[0].ansiDirectory, "C:\\dir\\");
    EXPECT_TRUE(log.empty());

    // A shortcut made reloads the panel; a "New" item of the background too, unless the panel watches.
    chosenId = 2;
    PopUp(MakeFiles({"C:\\dir\\a.txt"}));
    chosenId = 3;
    PopUp(MakeFiles({"C:\\dir"}, 0x10), true);
    EXPECT_EQ(log, (std::vector<std::string>{"reload", "reload unless watched"}));
    // For a background menu the working folder is the folder itself, taken from the single entry,
    // not the folder of the list as for a file.
    EXPECT_EQ(fake->invoked.back().directory, L"C:\\dir");

    // Cancels are silent; any other failure reaches the caller.
    chosenId = 1;
    // Both results are treated as the user backing out, so no exception may leave PopUp.
    for (HRESULT silent : {E_FAIL, kCopyEngineCancelled})
    {
        fake->invokeResult = silent;
        EXPECT_NO_THROW(PopUp(MakeFiles({"C:\\dir\\a.txt"})));
    }
    fake->invokeResult = E_ACCESSDENIED;
    // Reset so that the check after the throw counts this menu alone: onClose must run exactly
    // once even when the command fails.
    closed = 0;
    EXPECT_THROW(PopUp(MakeFiles({"C:\\dir\\a.txt"})), EContextMenuException);
    EXPECT_EQ(closed, 1);
}

TEST_F(ShellContextMenuTest, NoShellMenuShowsNothingAndAFailingShellRaises)
{
    fake.reset();
    PopUp(MakeFiles({"C:\\dir\\a.txt"}));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closed, 1);

    fake = std::make_unique<TFakeContextMenu>(std::vector<std::string>{"open"});
    fake->queryResult = E_OUTOFMEMORY;
    // The query happens in the constructor, so the failure is raised there and no menu object ever
    // comes to exist.
    EXPECT_THROW(TShellContextMenu(nullptr, MakeFiles({"C:\\dir\\a.txt"}), false, false), EContextMenuException);

    // The recycle bin: the shell's items only.
    fake->queryResult = S_OK;
    // A null list leads to a menu without the "Actions" submenu, since there are no files for the
    // program's own items to work on.
    PopUp(nullptr);
    EXPECT_EQ(shown, "open");
    EXPECT_EQ(askedCount, -1);
}

TEST_F(ShellContextMenuTest, MenuMessagesGoToTheNewestShellInterface)
{
    // The owner's own procedure counts the menu messages it sees.
    static int s_ownerSaw = 0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (message == WM_INITMENUPOPUP || message == WM_MENUCHAR)
            ++s_ownerSaw;
        return ::DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ShellContextMenuTestOwner";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    for (int level : {3, 2, 1})
    {
        s_ownerSaw = 0;
        // Replacing the fake destroys the previous one at once, whatever its count. That works
        // because the menu of the previous round ended with the inner block.
        fake = std::make_unique<TFakeContextMenu>(std::vector<std::string>{"open"}, level);
        LRESULT result = 0;
        {
            // While this object lives, menu messages sent to the owner window are passed to the
            // shell's menu. SendMessageW returns only after handling, so the counts below need no
            // waiting.
            TShellContextMenu menu(window, MakeFiles({"C:\\dir\\a.txt"}), false, false);
            result = ::SendMessageW(window, WM_INITMENUPOPUP, 0, 0);
            ::SendMessageW(window, WM_MENUCHAR, 0, 0);
        }
        ::SendMessageW(window, WM_INITMENUPOPUP, 0, 0); // the menu has gone: nothing more reaches it
        // Two messages are sent while the menu lives, and only the newest interface on offer gets
        // them. At level 3 the older handler must stay at 0, or a message would be handled twice.
        EXPECT_EQ(fake->handled3.size(), level == 3 ? 2u : 0u) << level;
        EXPECT_EQ(fake->handled2.size(), level == 2 ? 2u : 0u) << level;
        // Without a newer interface the owner answers; after the menu it always does.
        EXPECT_EQ(s_ownerSaw, level == 1 ? 3 : 1) << level;
        if (level == 3)
        {
            // Only HandleMenuMsg2 can hand back a result, so the marker is checked at level 3
            // alone.
            EXPECT_EQ(result, 77);
        }
    }
    ::DestroyWindow(window);
}

TEST_F(ShellContextMenuTest, ShellPasteTakesTheFoldersBackgroundMenu)
{
    // No menu is shown: the folder's background menu is fetched for a list of one entry, and its
    // "paste" verb is started directly.
    ShellPasteFromClipboard(nullptr, "C:\\target\\");
    EXPECT_TRUE(askedBackground);
    EXPECT_EQ(askedCount, 1);
    EXPECT_EQ(log, std::vector<std::string>{"thread paste on the shell menu"});
}

TEST_F(ShellContextMenuTest, ShellThreadInvokesItsVerbOnAThreadOfItsOwnAndReportsOnlyRealFailures)
{
    std::mutex lock;
    std::vector<std::string> reports;
    // The callback refers to local variables of this test and may be called from the shell thread,
    // hence the lock. It has to be removed before those variables go out of scope.
    TShellThread::SetErrorReport(
        [&](rtl::TThread*, const std::string& text)
        {
            const std::lock_guard guard(lock);
            reports.push_back(text);
        });
    const auto invokedCount = [this]
    {
        const std::lock_guard guard(fake->lock);
        return fake->invoked.size();
    };
    const auto waitFor = [&](size_t count)
    {
        // Waits at most 400 times 25 ms, about 10 seconds. It waits for the call and also for the
        // count to return to 1, which means the thread has let go of the menu. Otherwise the next
        // round could change `invokeResult` while the previous thread still uses the fake.
        for (int i = 0; i < 400 && (invokedCount() < count || fake->references.load() != 1); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    };
    // Success and both forms of cancelling must stay silent; only E_ACCESSDENIED is a failure
    // worth reporting, hence the single report expected below.
    const HRESULT results[] = {S_OK, kCopyEngineCancelled, HRESULT_FROM_WIN32(ERROR_CANCELLED), E_ACCESSDENIED};
    for (size_t i = 0; i < std::size(results); ++i)
    {
        fake->invokeResult = results[i];
        // This reference is handed over to the TComPtr and comes back when the thread is done.
        fake->AddRef();
        StartShellThread(nullptr, TComPtr<IContextMenu>(fake.get()), "paste");
        // `invoked` grows over all rounds, so round i waits for i + 1 calls in total.
        waitFor(i + 1);
    }
    TShellThread::SetErrorReport({});
    ASSERT_EQ(invokedCount(), std::size(results));
    // The thread passes the verb by name, not as an offset, so the menu does not have to be filled
    // first.
    EXPECT_EQ(fake->invoked[0].verb, "paste");
    EXPECT_NE(fake->invoked[0].thread, std::this_thread::get_id());
    EXPECT_EQ(fake->invoked[0].show, SW_SHOWNORMAL);
    const std::lock_guard guard(lock);
    EXPECT_EQ(reports.size(), 1u) << "only the refusal is reported";
}

// Wine's own menu for a file of a real folder, through the whole chain of shell calls.
TEST(ShellContextMenuLiveTest, TheSystemsMenuOfAFileHasTheProgramsActions)
{
    // This test has no fixture, so it starts from an empty host and installs just the callbacks it
    // needs.
    SetShellMenuHost({});
    ::OleInitialize(nullptr);
    testing_support::TestFolder folder;
    const std::string path = folder / "note.txt";
    std::ofstream(std::filesystem::u8path(path)) << "text";
    {
        // The menu and the lists live in an inner block so that their COM references are released
        // before OleUninitialize.
        std::string shown;
        TShellMenuHost host;
        host.activePanelIsFileSystem = [] { return true; };
        host.trackMenu = [&shown](HMENU menu, int, int, HWND)
        {
            shown = Describe(menu);
            // 0 means nothing was chosen, so PopUp carries out no command on the real file.
            return 0u;
        };
        SetShellMenuHost(std::move(host));
        auto files = std::make_unique<TFiles>(folder.Path());
        files->Add(MakeFile(path, FILE_ATTRIBUTE_ARCHIVE));
        TShellContextMenu menu(nullptr, std::move(files), false, false);
        ASSERT_NE(menu.ShellMenu(), nullptr) << "the shell gave no menu for a file";
        menu.PopUp(0, 0);
        EXPECT_NE(shown.find("Actions{View|Edit}"), std::string::npos) << shown;
        // Only the presence of shell items is checked, by length, because their captions depend on
        // the system and its language.
        EXPECT_GT(shown.size(), std::string("Actions{View|Edit}").size()) << "no shell items: " << shown;

        // The folder's background and the recycle bin come from the shell as well.
        const std::string self = folder.Path().substr(0, folder.Path().size() - 1);
        auto background = std::make_unique<TFiles>(foundation::ExtractDirPart(self));
        background->Add(MakeFile(self, FILE_ATTRIBUTE_DIRECTORY));
        EXPECT_TRUE(GetShellContextMenu(nullptr, background.get(), true));
        // A drive's menu comes from This PC.
        auto drive = std::make_unique<TFiles>("C:\\");
        drive->Add(MakeFile("C:\\", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
        EXPECT_TRUE(GetShellContextMenu(nullptr, drive.get(), false));
        // Files of two folders: the default menu over the program's data object.
        auto spread = std::make_unique<TFiles>(folder.Path());
        spread->Add(MakeFile(path, FILE_ATTRIBUTE_ARCHIVE));
        // The file lies in the folder while the folder lies in its parent, so the two entries have
        // different parent folders.
        spread->Add(MakeFile(self, FILE_ATTRIBUTE_DIRECTORY));
        try
        {
            GetShellContextMenu(nullptr, spread.get(), false);
        }
        catch (const EOleError& error)
        {
            // The error is turned into a test failure with its text, and the test still reaches
            // the clean-up below.
            ADD_FAILURE() << "files of two folders: " << error.what();
        }
    }
    SetShellMenuHost({});
    ::OleUninitialize();
}

} // namespace
