// The viewer window hosting our two fake lister plug-ins, which both take text files: which one shows
// a file, cycling them, refusals, the next file, the window's place and focus, the "Plugins" menu,
// commands both ways, searching and printing through a plug-in.
#include "FakeWlx.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "editor/search/EditSearchReplace.h"
#include "filesources/plugins/WlxModule.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "viewer/FindViewDialog.h"
#include "viewer/ViewerPluginsLogic.h"
#include "viewer/ViewerWindow.h"
#include "viewer/ViewerWindowGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace viewer
{
namespace
{

using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

std::string Narrow(const wchar_t* text)
{
    // The leading colons are needed: inside this namespace a plain testing_support would find
    // viewer::testing_support first.
    return ::testing_support::Narrow(std::wstring(text));
}

// The plug-in windows that are children of the viewer now.
std::vector<HWND> PluginWindows(HWND parent)
{
    std::vector<HWND> windows;
    // This walks the direct children from the top of the Z order down, hidden ones included, and
    // does not look into grandchildren.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        // Both fake plug-ins are recognised by this one class name, so the result tells how many
        // plug-in windows exist but not whose they are. The counters tell that.
        if (std::wstring(name) == L"RavlenFakeListerWindow")
            windows.push_back(child);
    }
    return windows;
}

// Each test starts with two plug-ins registered for the same extension, so their order alone
// decides which one shows a text file. The tests act through the viewer and read what reached a
// plug-in from its counters: full for fakewlx, bare for fakewlxbare.
class ViewerPluginsGui : public testing_support::ViewerWindowGuiFixture
{
protected:
    void SetUp() override
    {
        ViewerWindowGuiFixture::SetUp();
        SetViewerHistories(&histories);
        // This flag lives outside the fixture, so it is set again for each test instead of keeping
        // what an earlier search left in it.
        editor::search::FirstTextSearch = true;
        controls::InstallDialogs();
        full = fake_wlx::OpenCounters(L"fakewlx");
        bare = fake_wlx::OpenCounters(L"fakewlxbare");
        // The clearing below writes through both pointers, so a missing block of counters has to
        // stop the set-up here.
        ASSERT_TRUE(full && bare);
        // Clearing lets the tests compare absolute counts, such as one load after opening a file.
        // It also resets the switches in the same structure, failLoad and loadNextResult among
        // them, so a test must set those afterwards.
        std::memset(full, 0, sizeof *full);
        std::memset(bare, 0, sizeof *bare);
        // With 1 the viewer goes on from the plug-in's search dialog call to its text search; with
        // 0 the search ends there. It has to be set after the clearing, which would otherwise
        // leave it 0.
        full->searchDialogResult = 1;
        // The order of adding is the order of trying: fakewlx gets index 0 and fakewlxbare index
        // 1, and the tests rely on both numbers.
        plugins.Add("fakewlx", fake_wlx::TestPluginPath("fakewlx"), "EXT=\"TXT\"");
        plugins.Add("fakewlxbare", fake_wlx::TestPluginPath("fakewlxbare"), "EXT=\"TXT\"");
        SetViewerListerPlugins(&plugins);
    }
    void TearDown() override
    {
        // The base class goes first, while the dialogs and the histories are still in place. The
        // histories pointer is withdrawn last, but still before the member it points to is
        // destroyed.
        ViewerWindowGuiFixture::TearDown();
        controls::RemoveDialogs();
        SetViewerHistories(nullptr);
    }
    TViewerWindow& Open(const std::vector<std::string>& files)
    {
        // Plug-ins are asked during this call, so switches such as failLoad or Enabled must be set
        // before it.
        TViewerWindow& window = ShowViewer(files, 0);
        Settle();
        return window;
    }
    static void Run(TfrmViewer& viewer, const char* command, commands::TCommandParams params = {})
    {
        // A command that is expected to fail must not go through here, since anything but success
        // is reported as a failure. Such a test calls ExecuteCommand itself.
        EXPECT_EQ(viewer.Commands().ExecuteCommand(command, params), commands::cerSuccess) << command;
        Settle();
    }
    static void CloseAndWait(TViewerWindow& window)
    {
        window.Close();
        EXPECT_TRUE(PumpUntil(
            [&]
            {
                // The list of forms is searched for the window's address alone, so the window is
                // not touched after it has been destroyed. The caller's reference must not be used
                // after this either.
                const auto& forms = framework::Screen::Instance().Forms();
                return std::find(forms.begin(), forms.end(), &window) == forms.end();
            }));
    }
    static std::vector<std::string> MenuCaptions(TfrmViewer& viewer)
    {
        std::vector<std::string> captions;
        // A checked entry gets a star, so one comparison covers captions, order and check marks:
        // "fakewlx*" is the active plug-in.
        for (framework::MenuItem* item : viewer.MenuItem("mnuPlugins")->Items())
            captions.push_back(item->Caption() + (item->Checked() ? "*" : ""));
        return captions;
    }
    static RECT BoundsInParent(HWND window)
    {
        RECT rect;
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
        // The two points of the rectangle were mapped from screen to the parent's client
        // coordinates, the same ones PluginRect uses, so the two can be compared directly.
        return rect;
    }
    static void ExpectAt(HWND window, const framework::Rect& expected)
    {
        const RECT rect = BoundsInParent(window);
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
    }

    // The viewer gets the addresses of this member and of the plug-in list, so both have to
    // outlive the windows a test opens.
    config::THistories histories;
    filesources::TWLXModuleList plugins;
    // The fixture does not free these counters; they are null until SetUp has opened them.
    fake_wlx::TCounters* full = nullptr;
    fake_wlx::TCounters* bare = nullptr;
};

TEST_F(ViewerPluginsGui, TheFirstPluginShowsTheFileAndPluginsCyclesToTheNextAndBack)
{
    const std::string file = Write("a.txt", "text");
    TViewerWindow& window = Open({file});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Plugin);
    EXPECT_TRUE(viewer.PluginMode());
    // The index counts from 0 in the plug-in list, and -1 stands for no plug-in.
    EXPECT_EQ(viewer.ActivePluginIndex(), 0);
    EXPECT_EQ(full->listLoad, 1);
    EXPECT_EQ(bare->listLoad, 0);
    EXPECT_EQ(Narrow(full->lastFile), file);
    // An ordinary opening must not carry the force flag, which marks a load the user asked for, as
    // the next command does.
    EXPECT_EQ(full->lastShowFlags & kShowForce, 0);
    ASSERT_EQ(PluginWindows(viewer.Handle()).size(), 1u);
    EXPECT_TRUE(viewer.MenuItem("miPlugins")->Checked());
    EXPECT_EQ(viewer.Status->Panels()[1].text, "fakewlx");
    // The entry for no plug-in comes first, so here plug-in 0 is at menu position 1 and plug-in 1
    // at position 2, the one clicked below.
    EXPECT_EQ(MenuCaptions(viewer), (std::vector<std::string>{"Non&e", "fakewlx*", "fakewlxbare"}));
    EXPECT_TRUE(viewer.MenuItem("mnuPlugins")->Visible());
    // The one that prints brings both print actions.
    EXPECT_TRUE(viewer.Action("actPrint")->Visible());
    EXPECT_TRUE(viewer.Action("actPrintSetup")->Enabled());

    Run(viewer, "cm_ShowPlugins");
    EXPECT_EQ(viewer.ActivePluginIndex(), 1);
    // Switching closes the old plug-in's window instead of hiding it, which is why returning to
    // fakewlx later counts as a second load.
    EXPECT_EQ(full->listCloseWindow, 1);
    EXPECT_EQ(bare->listLoad, 1);
    EXPECT_NE(bare->lastShowFlags & kShowForce, 0) << "the user asked for a plug-in";
    EXPECT_EQ(PluginWindows(viewer.Handle()).size(), 1u) << "the first one's window is gone";
    EXPECT_EQ(MenuCaptions(viewer), (std::vector<std::string>{"Non&e", "fakewlx", "fakewlxbare*"}));
    EXPECT_FALSE(viewer.Action("actPrint")->Visible());
    EXPECT_FALSE(viewer.Action("actPrintSetup")->Enabled());

    // After the last plug-in the command starts again at index 0.
    Run(viewer, "cm_ShowPlugins");
    EXPECT_EQ(viewer.ActivePluginIndex(), 0);
    EXPECT_EQ(full->listLoad, 2);
    EXPECT_EQ(bare->listCloseWindow, 1);

    // The menu's item loads that one, forced; a built-in view ends plug-in mode.
    viewer.MenuItem("mnuPlugins")->Items()[2]->Click();
    Settle();
    EXPECT_EQ(viewer.ActivePluginIndex(), 1);
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Plugin);
    Run(viewer, "cm_ShowAsHex");
    // Switching to a built-in view has to undo all of the plug-in state together: the mode, the
    // index, the child window and the check mark in the menu.
    EXPECT_FALSE(viewer.PluginMode());
    EXPECT_EQ(viewer.ActivePluginIndex(), -1);
    EXPECT_TRUE(PluginWindows(viewer.Handle()).empty());
    EXPECT_EQ(MenuCaptions(viewer).front(), "Non&e*");
    CloseAndWait(window);
}

// The two plug-ins are ruled out in different ways: fakewlx is disabled, while fakewlxbare asks
// for LOG files and is given a .txt. Neither is loaded, so the text panel shows the file, but the
// one that merely does not match keeps its place in the menu.
TEST_F(ViewerPluginsGui, ADisabledPluginIsNeitherTriedNorListed)
{
    plugins.GetWlxModule(0)->Enabled = false;
    plugins.GetWlxModule(1)->SetDetectStr("EXT=\"LOG\"");
    TViewerWindow& window = Open({Write("a.txt", "text")});
    TfrmViewer& viewer = window.Viewer();
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    EXPECT_EQ(full->listLoad, 0);
    EXPECT_EQ(bare->listLoad, 0);
    EXPECT_EQ(MenuCaptions(viewer), (std::vector<std::string>{"Non&e*", "fakewlxbare"}));
    // Forced, the one whose detect string does not match is not asked either.
    Run(viewer, "cm_ShowPlugins");
    EXPECT_EQ(bare->listLoad, 0);
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    CloseAndWait(window);

    // With one matching and one not, the matching one leads and a separator stands between.
    plugins.GetWlxModule(0)->Enabled = true;
    // Changes to the list are made between windows, and the next window opened picks them up. Here
    // fakewlx takes TXT again while fakewlxbare still asks for LOG.
    TViewerWindow& again = Open({Write("b.txt", "text")});
    EXPECT_EQ(MenuCaptions(again.Viewer()), (std::vector<std::string>{"Non&e", "fakewlx*", "-", "fakewlxbare"}));
    CloseAndWait(again);

    // Without any plug-in the menu stays hidden.
    SetViewerListerPlugins(nullptr);
    TViewerWindow& none = Open({Write("c.txt", "text")});
    EXPECT_FALSE(none.Viewer().MenuItem("mnuPlugins")->Visible());
    CloseAndWait(none);
}

TEST_F(ViewerPluginsGui, APluginThatRefusesTheFileIsUnloadedAndTheNextOneOrTheTextShowsIt)
{
    full->failLoad = 1;
    const std::string file = Write("a.txt", "text");
    TViewerWindow& window = Open({file});
    TfrmViewer& viewer = window.Viewer();
    // The count of 1 shows that fakewlx was really asked and refused, and was not just skipped.
    // After that its library must not stay loaded.
    EXPECT_EQ(full->listLoad, 1);
    EXPECT_FALSE(viewer.WlxModules().GetWlxModule(0)->IsLoaded());
    EXPECT_EQ(viewer.ActivePluginIndex(), 1);
    EXPECT_EQ(Narrow(bare->lastFile), file);
    CloseAndWait(window);

    // The refusal set for fakewlx above is still in force, so now both refuse and the built-in
    // text view is what remains.
    bare->failLoad = 1;
    TViewerWindow& text = Open({file});
    EXPECT_EQ(text.Viewer().ShownPanel(), TViewerPanel::Text);
    EXPECT_EQ(text.Viewer().ViewerControl->FileName(), file);
    EXPECT_EQ(text.Viewer().ActivePluginIndex(), -1);
    CloseAndWait(text);
}

TEST_F(ViewerPluginsGui, TheNextFileGoesThroughLoadNextUnlessThePluginAnswersAnError)
{
    const std::string a = Write("a.txt", "a");
    const std::string b = Write("b.txt", "b");
    const std::string c = Write("c.bin", "c");
    // The first two files match the plug-ins' extension and c.bin does not, so stepping through
    // them covers both a hand-over within the plug-in and leaving it.
    TViewerWindow& window = Open({a, b, c});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_EQ(viewer.ActivePluginIndex(), 0);
    // The handle is kept to show later that load-next reuses this window and does not create
    // another.
    const HWND shown = PluginWindows(viewer.Handle()).at(0);

    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(full->listLoadNext, 1);
    EXPECT_EQ(Narrow(full->lastFile), b);
    EXPECT_EQ(viewer.FileIndex(), 1);
    EXPECT_EQ(viewer.ShownFileName(), b);
    EXPECT_EQ(viewer.Status->Panels()[0].text, "2/3");
    EXPECT_EQ(window.Caption(), b);
    EXPECT_EQ(PluginWindows(viewer.Handle()), std::vector<HWND>{shown}) << "the same window shows it";

    // A file its detect string refuses ends plug-in mode without asking.
    Run(viewer, "cm_LoadNextFile");
    // The count stays at 1 because the detect string is checked before the plug-in is called.
    EXPECT_EQ(full->listLoadNext, 1);
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    EXPECT_EQ(viewer.ViewerControl->FileName(), c);

    // An error from the load-next call makes the viewer load the file itself (here: through the
    // plug-ins again, from the first).
    Run(viewer, "cm_LoadNextFile");
    // The command went on from c.bin, the last of the three, to a.txt at the start, and the
    // plug-in loaded that afresh.
    ASSERT_EQ(viewer.ActivePluginIndex(), 0);
    // The cleared value 0 meant success in the steps above; 1 is the error answer.
    full->loadNextResult = 1;
    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(full->listLoadNext, 2);
    EXPECT_EQ(viewer.FileIndex(), 1);
    // The first close came when c.bin ended plug-in mode, the second after the failed load-next.
    // The three loads are a.txt on opening, a.txt after the wrap and b.txt after the error.
    EXPECT_EQ(full->listCloseWindow, 2);
    EXPECT_EQ(full->listLoad, 3);
    EXPECT_EQ(Narrow(full->lastFile), b);
    CloseAndWait(window);
}

TEST_F(ViewerPluginsGui, AFolderIsOfferedToThePluginsWithATrailingBackslash)
{
    // The fixture registers the plug-ins for the extension TXT, which a folder called sub does not
    // have, so the detect string is replaced before the window opens.
    plugins.GetWlxModule(0)->SetDetectStr("");
    const std::string sub = folder / "sub";
    std::filesystem::create_directory(std::filesystem::u8path(sub));
    TViewerWindow& window = Open({sub});
    TfrmViewer& viewer = window.Viewer();
    EXPECT_EQ(Narrow(full->lastFile), sub + "\\");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Plugin);
    // A folder taken by a plug-in must not leave the viewer's own folder size count running behind
    // it.
    EXPECT_FALSE(viewer.FolderSizeRunning());
    CloseAndWait(window);
}

TEST_F(ViewerPluginsGui, ThePluginWindowFollowsTheViewerAndTakesTheFocus)
{
    TViewerWindow& window = Open({Write("a.txt", "text")});
    TfrmViewer& viewer = window.Viewer();
    const HWND plugin = PluginWindows(viewer.Handle()).at(0);
    // The plug-in gets the client area less the status bar: with a client height of 400 and a bar
    // of 20 its bottom would be 380.
    framework::Rect expected = viewer.ClientRect();
    expected.bottom -= viewer.Status->GetBounds().Height();
    EXPECT_EQ(viewer.PluginRect(), expected);
    ExpectAt(plugin, expected);
    EXPECT_EQ(::GetFocus(), plugin);

    window.SetBounds(window.Left(), window.Top(), 640, 420);
    Settle();
    // Resizing changes the client area, so the expected rectangle is worked out again and not
    // carried over.
    expected = viewer.ClientRect();
    expected.bottom -= viewer.Status->GetBounds().Height();
    ExpectAt(plugin, expected);

    // A strip at the left (the preview and its splitter) pushes the plug-in right, and back.
    framework::Panel& strip = viewer.Add<framework::Panel>();
    strip.SetAlign(framework::Align::Left);
    strip.SetBounds(0, 0, 90, 100);
    viewer.Realign();
    Settle();
    // The strip is 90 wide and starts at 0, so the plug-in's area starts at 90. Both PluginRect
    // and the real window are checked, since the rectangle could be right while the window had not
    // moved.
    EXPECT_EQ(viewer.PluginRect().left, 90);
    ExpectAt(plugin, viewer.PluginRect());
    strip.SetVisible(false);
    viewer.Realign();
    Settle();
    ExpectAt(plugin, expected);

    // Without the status bar the plug-in reaches the bottom.
    viewer.Status->SetVisible(false);
    viewer.Realign();
    Settle();
    ExpectAt(plugin, viewer.ClientRect());

    // Focus given to the viewer goes on to the plug-in.
    viewer.SetFocus();
    Settle();
    EXPECT_EQ(::GetFocus(), plugin);
    CloseAndWait(window);
}

TEST_F(ViewerPluginsGui, TheQuickViewShowsThePluginWithoutGivingItTheFocus)
{
    // In the quick view the viewer is a control inside an ordinary form, so it has no viewer
    // window and no list of files around it.
    framework::Form& form = framework::Application::Instance().Make<framework::Form>();
    form.SetBounds(0, 0, 500, 400);
    TfrmViewer& viewer = form.Add<TfrmViewer>(true);
    viewer.SetAlign(framework::Align::Client);
    form.Show();
    Settle();
    // The focus is noted before the file is loaded, so the later comparison shows that it did not
    // move at all, not merely that the plug-in lacks it.
    const HWND before = ::GetFocus();
    const std::string a = Write("a.txt", "a");
    viewer.LoadFile(a);
    Settle();
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Plugin);
    const HWND plugin = PluginWindows(viewer.Handle()).at(0);
    EXPECT_NE(::GetFocus(), plugin);
    EXPECT_EQ(::GetFocus(), before);
    ExpectAt(plugin, viewer.PluginRect());

    // The quick view's next file goes through load-next as well.
    const std::string b = Write("b.txt", "b");
    // The quick view is given the next file by name, where the viewer window steps through its own
    // list.
    viewer.LoadNextFile(b);
    EXPECT_EQ(full->listLoadNext, 1);
    EXPECT_EQ(viewer.ShownFileName(), b);
    viewer.ExitQuickView();
    // The plug-in's window is already gone here, before the form is closed and deleted.
    EXPECT_TRUE(PluginWindows(viewer.Handle()).empty());
    form.Close();
    delete &form;
}

TEST_F(ViewerPluginsGui, CommandsGoToThePluginAndThePluginsCommandsSetTheViewersOptions)
{
    const std::string a = Write("a.txt", "a");
    const std::string b = Write("b.txt", "b");
    TViewerWindow& window = Open({a, b});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_EQ(viewer.ActivePluginIndex(), 0);
    // A plug-in that takes commands brings the edit, encoding and image menus.
    EXPECT_TRUE(viewer.MenuItem("miEncoding")->Visible());
    EXPECT_TRUE(viewer.MenuItem("miImage")->Visible());
    EXPECT_TRUE(viewer.Action("actCopyToClipboard")->Enabled());
    EXPECT_TRUE(viewer.Action("actFind")->Enabled());
    EXPECT_TRUE(viewer.Action("actWrapText")->Enabled());

    // The encoding menu offers Auto-detect, ANSI and OEM only.
    std::vector<std::string> enabled;
    for (framework::MenuItem* item : viewer.MenuItem("miEncoding")->Items())
        if (item->Enabled())
            enabled.push_back(item->Caption());
    // Disabled entries are left out above, so this list also proves that the other encodings
    // cannot be chosen while the plug-in is shown.
    EXPECT_EQ(enabled, (std::vector<std::string>{"Auto-detect", "ANSI", "OEM"}));

    // Each with the show flags as they are after it.
    const std::pair<const char*, commands::TCommandParams> sent[] = {
        {"cm_CopyToClipboard", {}}, {"cm_SelectAll", {}},   {"cm_ChangeEncoding", {"OEM"}},
        {"cm_WrapText", {}},        {"cm_ImageCenter", {}}, {"cm_ChangeEncoding", {"ANSI"}},
        {"cm_StretchImage", {}},
    };
    // Each row belongs to the command at the same place in the list above: the plug-in command
    // expected, then the encoding expected. A 0 in the second column means the encoding is not
    // compared, so the wrap row says nothing about it although OEM is still set there. Both lists
    // must keep the same length and order.
    const int32_t expected[][2] = {
        {kPluginCommandCopy, 0},      {kPluginCommandSelectAll, 0}, {kPluginCommandNewParams, kShowOem},
        {kPluginCommandNewParams, 0}, {kPluginCommandNewParams, 0}, {kPluginCommandNewParams, kShowAnsi},
        {kPluginCommandNewParams, 0},
    };
    for (size_t i = 0; i < std::size(sent); ++i)
    {
        SCOPED_TRACE(sent[i].first);
        const LONG before = full->listSendCommand;
        Run(viewer, sent[i].first, sent[i].second);
        // One viewer command has to make exactly one call; the count is relative because all the
        // rows share one counter.
        EXPECT_EQ(full->listSendCommand, before + 1);
        EXPECT_EQ(full->lastCommand, expected[i][0]);
        if (expected[i][0] == kPluginCommandNewParams)
        {
            // Changes of view options share one plug-in command that carries the whole set of
            // flags, so the parameter must equal the viewer's state after the change and not just
            // the option that changed.
            EXPECT_EQ(full->lastCommandParameter, viewer.PluginShowFlags());
            // Masking with both encoding flags leaves the encoding alone, whatever the wrap,
            // centre and stretch flags hold.
            EXPECT_EQ(full->lastCommandParameter & (kShowAnsi | kShowOem), viewer.PluginEncoding());
        }
        if (expected[i][1] != 0)
        {
            EXPECT_EQ(viewer.PluginEncoding(), expected[i][1]);
        }
    }
    // The wrap command ran several rows earlier, yet the last command's parameter must still agree
    // with the setting, whichever way the toggle went.
    EXPECT_EQ((full->lastCommandParameter & kShowWrapText) != 0, settings.viewerWrapText);

    // And back: the plug-in's own commands, sent to its parent.
    const auto send = [&](uint16_t command, uint16_t value)
    {
        ::SendMessageW(viewer.Handle(), WM_COMMAND, MAKEWPARAM(value, command),
                       reinterpret_cast<LPARAM>(PluginWindows(viewer.Handle()).at(0)));
    };
    // The value travels in the low word and the command in the high word, with the plug-in's
    // window as sender. SendMessage returns after the viewer has handled it, so the checks can
    // follow without a Settle.
    send(65529, 0);
    EXPECT_FALSE(viewer.Action("actImageCenter")->Checked());
    send(65529, 1);
    EXPECT_TRUE(viewer.Action("actImageCenter")->Checked());
    // For this command 2 turns on stretching, 3 stretching of large pictures alone, and 0 turns
    // off both. The two options exclude each other, so setting one has to clear the other.
    send(65531, 2);
    EXPECT_TRUE(viewer.Action("actStretchImage")->Checked());
    EXPECT_FALSE(viewer.Action("actStretchOnlyLarge")->Checked());
    send(65531, 1);
    EXPECT_TRUE(viewer.Action("actStretchImage")->Checked()) << "fit with 1 changes nothing";
    send(65531, 3);
    EXPECT_FALSE(viewer.Action("actStretchImage")->Checked());
    EXPECT_TRUE(viewer.Action("actStretchOnlyLarge")->Checked());
    send(65531, 0);
    EXPECT_FALSE(viewer.Action("actStretchOnlyLarge")->Checked());
    // Wrapping changes the viewer's stored setting as well as the check mark, so both are looked
    // at.
    send(65532, 1);
    EXPECT_TRUE(settings.viewerWrapText);
    EXPECT_TRUE(viewer.Action("actWrapText")->Checked());
    send(65532, 0);
    EXPECT_FALSE(settings.viewerWrapText);
    // Here 8 selects OEM and 4 ANSI, and PluginEncoding holds the same number. Auto-detect arrives
    // as 1 but is held as 0, so it adds no encoding flag.
    send(65533, 8);
    EXPECT_EQ(viewer.PluginEncoding(), 8);
    EXPECT_TRUE(viewer.MenuItem("miEncoding")->Find("OEM")->Checked());
    send(65533, 4);
    EXPECT_TRUE(viewer.MenuItem("miEncoding")->Find("ANSI")->Checked());
    send(65533, 1);
    EXPECT_EQ(viewer.PluginEncoding(), 0);
    EXPECT_TRUE(viewer.MenuItem("miEncoding")->Items().front()->Checked());
    // The built-in text control has to follow the plug-in's choice too, because the status bar
    // takes the encoding's name from it.
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veAutoDetect);
    EXPECT_EQ(viewer.Status->Panels()[3].text, "Encoding: " + std::string(viewer.ViewerControl->GetEncodingName()));
    // Centring was left on above, while both stretch options, wrapping and the encoding were each
    // reset to 0, so one flag remains.
    EXPECT_EQ(viewer.PluginShowFlags(), kShowCenter) << "centre from the plug-in, nothing else";
    send(65530, 0);
    Settle();
    EXPECT_EQ(viewer.FileIndex(), 1) << "next";
    CloseAndWait(window);
}

TEST_F(ViewerPluginsGui, PrintingPassesTheMarginsAndOnlyAPrintingPluginOffersIt)
{
    // Four different values, so that a mix-up in their order would show.
    settings.viewerPrintMargins = {125, 100, 150, 175};
    const std::string file = Write("a.txt", "text");
    TViewerWindow& window = Open({file});
    TfrmViewer& viewer = window.Viewer();
    Run(viewer, "cm_Print");
    EXPECT_EQ(full->listPrint, 1);
    // The plug-in is given the name without its folder, unlike lastFile, which holds the full
    // path.
    EXPECT_EQ(Narrow(full->printFile), "a.txt");
    EXPECT_EQ(Narrow(full->printer), "");
    EXPECT_EQ(full->printFlags, 0);
    EXPECT_EQ(std::vector<int32_t>(full->printMargins, full->printMargins + 4),
              (std::vector<int32_t>{125, 100, 150, 175}));

    Run(viewer, "cm_ShowPlugins");
    ASSERT_EQ(viewer.ActivePluginIndex(), 1);
    // The command is executed directly because Run would report the expected refusal as a failure.
    // The count of fakewlx staying at 1 shows that the request did not reach the plug-in shown
    // before.
    EXPECT_NE(viewer.Commands().ExecuteCommand("cm_Print", {}), commands::cerSuccess);
    EXPECT_EQ(full->listPrint, 1);
    CloseAndWait(window);
}

TEST_F(ViewerPluginsGui, SearchingAsksThePluginsDialogThenItsTextSearch)
{
    TViewerWindow& window = Open({Write("a.txt", "text")});
    TfrmViewer& viewer = window.Viewer();
    DialogScript script;
    // The step answers false while no find dialog is open, and true once it has filled the dialog
    // in and pressed Find.
    script.Then(
        []
        {
            TfrmFindView* dialog = OpenForm<TfrmFindView>();
            if (!dialog)
                return false;
            // Plug-ins search text: neither hexadecimal nor regular expressions are offered.
            EXPECT_FALSE(dialog->chkHex->Visible());
            EXPECT_FALSE(dialog->cbRegExp->Visible());
            dialog->cbDataToFind->SetText("needle");
            dialog->cbCaseSens->SetChecked(true);
            PostClick(*dialog->btnFind);
            return true;
        });
    // The script has to be started before cm_Find: the dialog opens while Run is still executing
    // the command, so nothing after Run could operate it.
    script.Start();
    Run(viewer, "cm_Find");
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }));
    Settle();
    EXPECT_EQ(full->listSearchDialog, 1);
    // The argument is 0 for a new search and 1 when an earlier one is continued, as the second
    // entry shows below.
    EXPECT_EQ(full->searchDialogs[0], 0);
    ASSERT_EQ(full->listSearchText, 1);
    EXPECT_EQ(Narrow(full->searchText), "needle");
    EXPECT_EQ(full->searchFlags[0], kPluginSearchFindFirst | kPluginSearchMatchCase);

    Run(viewer, "cm_FindNext");
    Run(viewer, "cm_FindPrev");
    // Each repeat asks for the plug-in's own dialog again before searching, so both counts grow
    // from 1 to 3. Entry 1 of the recorded flags belongs to the forward repeat and entry 2 to the
    // backward one.
    EXPECT_EQ(full->listSearchDialog, 3);
    EXPECT_EQ(full->searchDialogs[1], 1);
    ASSERT_EQ(full->listSearchText, 3);
    // Matching case is remembered from the dialog, while the find-first flag is dropped; otherwise
    // a repeat would start over.
    EXPECT_EQ(full->searchFlags[1], kPluginSearchMatchCase);
    EXPECT_EQ(full->searchFlags[2], kPluginSearchMatchCase | kPluginSearchBackwards);

    // A plug-in that shows its own dialog ends the search there.
    full->searchDialogResult = 0;
    Run(viewer, "cm_FindNext");
    // The plug-in was asked a fourth time, but its answer of 0 kept the text search from being
    // called.
    EXPECT_EQ(full->listSearchDialog, 4);
    EXPECT_EQ(full->listSearchText, 3);

    // One that cannot search offers no find at all.
    Run(viewer, "cm_ShowPlugins");
    ASSERT_EQ(viewer.ActivePluginIndex(), 1);
    EXPECT_FALSE(viewer.Action("actFind")->Enabled());
    EXPECT_FALSE(viewer.MenuItem("miEncoding")->Visible());
    CloseAndWait(window);
}

} // namespace
} // namespace viewer
