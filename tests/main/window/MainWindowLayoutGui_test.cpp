// The window layout update on the real main window: which controls the settings show, where the
// drive bars and the drive-info controls go, the split of the panels, the function keys' captions
// with their hot keys and the tabs' options, each update in one layout pass.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/HotkeysForDialogs.h"
#include "filesources/OperationsManager.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/ViewTestSupport.h"
#include "foundation/TestFolder.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/LayoutLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TrayIcon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;

// Counts the layout passes over the window: every pass arranges this panel's children.
class TLayoutProbe : public Panel
{
public:
    // The probe holds one child of its own, so a layout pass over the window has something to
    // arrange here and reaches the override below.
    TLayoutProbe() { Add<Panel>(); }
    bool ArrangeOwnChildren(const Rect&) override
    {
        ++passes;
        return false;
    }
    // Also counts the passes made while the window is built and resized, so the value means
    // something only after Update has set it back to zero.
    int passes = 0;
};

// A view that counts how often it applies the settings.
class TSettingsCountingView : public fileviewstest::THeadlessView
{
public:
    using THeadlessView::THeadlessView;
    // Start-up may already have raised this, so tests compare it with a value noted earlier
    // instead of with a fixed number.
    int updates = 0;

protected:
    // Does not call the inherited UpdateView. Whatever else a settings update changes in this
    // view, such as the files' colours, therefore comes from outside this method.
    void UpdateView() override { ++updates; }
};

// Builds a real main window on settings that the test owns. The usual order is to set what must
// hold at start-up, call MakeWindow, change settings, call Update, then look at the controls.
// Update and the probe depend on MakeWindow having run.
class MainWindowLayoutGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // ExePath is global to the process. TearDown puts the old value back, so the folder chosen
        // here does not reach the next test.
        m_savedExePath = config::ExePath;
        wchar_t self[MAX_PATH];
        // The call returns the number of characters written, and the string is built from that
        // count and not from a terminator.
        std::wstring folder(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
        // Keeps the closing backslash: for C:\bin\tests.exe the last one is at index 6, so the
        // first 7 characters, C:\bin\, remain. The views are later expected to stand in exactly
        // this folder.
        config::ExePath = ::testing_support::Narrow(folder.substr(0, folder.find_last_of(L'\\') + 1));
        // Hands out the address of a fixture member, which is why TearDown must set the pointer
        // back to null before the fixture is gone.
        fileviews::SetFileViewSettings(&settings);
        // With this factory the window's views are of the counting type, which a later test finds
        // again with dynamic_cast.
        SetCreateFileViewFunction(
            [](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            { return &TFileView::CreateNew<TSettingsCountingView>(parent, source, path); });
        // The free space restarted by an update would arrive while the passes are counted and lay the
        // changed texts out once more: here no volume answers, and the texts stay as cleared.
        TfrmMain::SetFreeSpaceQuery([](filesources::IFileSource&, const std::string&, int64_t&, int64_t&)
                                    { return false; });
    }
    void TearDown() override
    {
        // The window goes first, while the settings pointer, the view factory and the free-space
        // query it was built with are still in place. Clearing those earlier would let its
        // destruction meet half-removed hooks.
        m_window.reset();
        TfrmMain::SetFreeSpaceQuery({});
        SetCreateFileViewFunction({});
        fileviews::SetFileViewSettings(nullptr);
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    // The window gets pointers to the fixture's settings and manager, so a later change to
    // settings is visible to it without rebuilding. The returned reference is valid until TearDown
    // destroys the window.
    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.operations = &m_manager;
        // An empty callback: when the window asks to terminate, nothing happens and the test
        // process goes on.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1001, 700);
        // The probe must sit inside the window so that the window's passes reach it. The plain
        // pointer is good for as long as m_window lives.
        m_probe = &m_window->Add<TLayoutProbe>();
        m_probe->SetBounds(0, 0, 1, 1);
        // Lets the passes queued by building and sizing the window run now, so that they are not
        // counted in the first Update.
        Settle();
        return *m_window;
    }

    // Runs the queued layout passes.
    void Settle()
    {
        // Handling one message can queue another, and some arrive a little later. Five rounds with
        // a short sleep, at least about 25 ms together, give such followers a turn, where a single
        // round could end too early.
        for (int i = 0; i < 5; ++i)
        {
            Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }

    // Applies the settings as the options dialog does and returns the layout passes it cost.
    int Update()
    {
        // Set to zero right before the update. Passes already queued by earlier work would still
        // be counted, so a test that resizes the window calls Settle first.
        m_probe->passes = 0;
        m_window->UpdateWindowView();
        EXPECT_EQ(m_probe->passes, 0) << "the update itself runs with layout suspended";
        Settle();
        // Covers the passes of all the rounds in Settle, so a result of 1 means that no second
        // pass followed later.
        return m_probe->passes;
    }

    // Tests assign a fresh TMainSettings to this object to get the defaults back. The object stays
    // where it is, so the pointers held by the window and the file views remain valid.
    config::TMainSettings settings;
    // Declared before m_window, as settings is, because the window holds pointers to both and
    // members are destroyed in reverse order.
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    TLayoutProbe* m_probe = nullptr;
    std::string m_savedExePath;
};

TEST_F(MainWindowLayoutGui, SettingsDecideTheVisibleControlsInOneLayoutPass)
{
    TfrmMain& w = MakeWindow();
    // A control named in neither list is left unchecked for that case, so the lists need to name
    // just what the case is about.
    struct Case
    {
        const char* what;
        std::function<void(config::TMainSettings&)> set;
        std::vector<Control*> shown;
        std::vector<Control*> hidden;
    };
    const Case cases[] = {
        {"side by side, the defaults",
         [](config::TMainSettings&) {},
         {w.pnlDisk, w.pnlDskLeft, w.pnlDskRight, w.pnlLeftTools, w.pnlRightTools, w.lblLeftDriveInfo,
          w.lblRightDriveInfo, w.btnLeftDrive, w.btnRightEqualLeft, w.pnlCommand, w.pnlCmdLine, w.pnlKeys,
          w.MainToolBar, w.PanelAllProgress},
         {w.pnlDiskLeftInner, w.pnlDiskRightInner, w.pbxLeftDrive, w.pbxRightDrive, w.seLogWindow, w.LogSplitter,
          w.MiddleToolBar, w.TreePanel}},
        {"stacked with both drive bars: one inside each panel",
         [](config::TMainSettings& s) { s.layoutHorizontalFilePanels = true; },
         {w.pnlDiskLeftInner, w.pnlDiskRightInner, w.pnlLeftTools, w.pnlRightTools},
         {w.pnlDisk, w.pnlDskLeft, w.pnlDskRight}},
        {"stacked with one drive bar: the common one",
         [](config::TMainSettings& s)
         {
             // Stacked panels alone would move the bars into the panels, as the case before shows.
             // Turning the second bar off brings the common row back, with its right half as the
             // visible one.
             s.layoutHorizontalFilePanels = true;
             s.layoutDriveBar2 = false;
         },
         {w.pnlDisk, w.pnlDskRight},
         {w.pnlDiskLeftInner, w.pnlDiskRightInner, w.pnlDskLeft}},
        {"no drive bars, no tool buttons, no indicator, the free space in the bar: no tools row",
         [](config::TMainSettings& s)
         {
             // The tools row goes only when nothing is left to put in it: no buttons, no
             // indicator, and the free space moved to the drive bar. The next case keeps the row
             // by its label and indicator, the last one by its buttons.
             s.layoutDriveBar1 = false;
             s.layoutDrivesListButtonEnabled = false;
             s.layoutDriveBarFreeSpace = true;
         },
         {},
         {w.pnlDisk, w.pnlLeftTools, w.pnlRightTools, w.lblLeftDriveInfo, w.btnLeftDrive}},
        {"the drive-info row without buttons: free space and indicator",
         [](config::TMainSettings& s)
         {
             s.layoutDrivesListButtonEnabled = false;
             s.layoutDriveIndicator = true;
         },
         {w.pnlLeftTools, w.pnlRightTools, w.lblLeftDriveInfo, w.pbxLeftDrive, w.lblRightDriveInfo, w.pbxRightDrive},
         {w.btnLeftDrive, w.btnLeftHome, w.btnLeftDirectoryHotlist, w.btnRightDrive, w.btnRightUp}},
        {"log, console without command line, no keys, both tool bars, the tray icon",
         [](config::TMainSettings& s)
         {
             s.layoutLogWindow = true;
             s.layoutCmdLine = false;
             // The console keeps pnlCommand visible although the command line inside it is off.
             // With both off, as in the last case, the whole panel is hidden.
             s.layoutTermWindow = true;
             s.layoutKeyButtons = false;
             s.layoutMiddleBarEnabled = true;
             s.alwaysShowTrayIcon = true;
         },
         {w.seLogWindow, w.LogSplitter, w.pnlCommand, w.MiddleToolBar, w.MainToolBar},
         {w.pnlCmdLine, w.pnlKeys}},
        {"nothing but the panels",
         [](config::TMainSettings& s)
         {
             // The drive-info buttons keep their default here, which is why the left tools row is
             // still expected although the drive bars are off.
             s.layoutCmdLine = false;
             s.layoutButtonBarEnabled = false;
             s.layoutKeyButtons = false;
             s.layoutDriveBar1 = false;
             s.layoutPanelOfOperationsInBackground = false;
         },
         {w.pnlLeftTools},
         {w.pnlCommand, w.MainToolBar, w.pnlKeys, w.pnlDisk, w.PanelAllProgress}},
    };
    for (const Case& c : cases)
    {
        // Starts from the defaults again, so cases do not add up. The window is the same one
        // throughout, so a case also proves that controls hidden or moved by the previous case
        // come back.
        settings = config::TMainSettings();
        c.set(settings);
        // One pass is expected however many controls change, and also for the first case, which
        // changes nothing.
        EXPECT_EQ(Update(), 1) << c.what;
        for (Control* control : c.shown)
            EXPECT_TRUE(control->Visible()) << c.what << ": " << control->Name();
        for (Control* control : c.hidden)
            EXPECT_FALSE(control->Visible()) << c.what << ": " << control->Name();

        EXPECT_EQ(w.MainTrayIcon->Visible(), settings.alwaysShowTrayIcon) << c.what;
        // No operation runs: the progress timer rests.
        EXPECT_FALSE(w.Timer->Enabled()) << c.what;

        // The bars' expected parents come from the layout logic itself, while the lists above
        // state the visible result by hand. A bar left in the old parent would be hidden along
        // with it.
        const TDriveBarsLayout bars =
            DriveBarsLayout(settings.layoutHorizontalFilePanels, settings.layoutDriveBar1, settings.layoutDriveBar2);
        EXPECT_EQ(w.dskLeft->Parent(), bars.barsInPanels ? w.pnlDiskLeftInner : w.pnlDskLeft) << c.what;
        EXPECT_EQ(w.dskRight->Parent(), bars.barsInPanels ? w.pnlDiskRightInner : w.pnlDskRight) << c.what;
        // The button leaves 6 pixels around the icon, so an icon size of 16 would give a height of
        // 22.
        EXPECT_EQ(w.dskLeft->ButtonHeight(), settings.iconsDiskSize + 6) << c.what;
        if (bars.barsInPanels)
        {
            // Greater than bottom - 1 means at or below the bar's lower edge, so the rows may
            // touch but not overlap.
            EXPECT_GT(w.pnlLeftTools->Top(), w.pnlDiskLeftInner->GetBounds().bottom - 1) << c.what;
        }

        // The bottom rows keep their order, the command line above the log, the keys lowest.
        std::vector<Control*> bottom;
        // Listed from top to bottom. Hidden rows are left out, because their old bounds say
        // nothing; with the log off the command panel is compared directly with the keys.
        for (Control* control : std::vector<Control*>{w.pnlCommand, w.LogSplitter, w.seLogWindow, w.pnlKeys})
            if (control->Visible())
                bottom.push_back(control);
        // Compares neighbours, so with no visible row or a single one the loop does not run, as in
        // the case that leaves nothing but the panels.
        for (size_t i = 1; i < bottom.size(); ++i)
            EXPECT_LE(bottom[i - 1]->GetBounds().bottom, bottom[i]->Top())
                << c.what << ": " << bottom[i - 1]->Name() << " above " << bottom[i]->Name();
    }
}

TEST_F(MainWindowLayoutGui, PanelsSplitByThePercentageWithTheSplitterInTheirSpacing)
{
    TfrmMain& w = MakeWindow();
    struct Case
    {
        bool horizontal;
        bool middleBar;
        double percent;
    };
    // The last case gives the left panel no size at all, so the right one must take everything
    // beyond the spacing.
    for (const Case& c : {Case{false, false, 50.0}, Case{false, true, 30.0}, Case{true, false, 50.0},
                          Case{true, true, 70.0}, Case{false, false, 0.0}})
    {
        const std::string what =
            std::to_string(c.horizontal) + std::to_string(c.middleBar) + " " + std::to_string(c.percent);
        settings = config::TMainSettings();
        settings.layoutHorizontalFilePanels = c.horizontal;
        settings.layoutMiddleBarEnabled = c.middleBar;
        // The percentage belongs to the window and not to the settings, so resetting the settings
        // does not touch it.
        w.PanelsSplitterPercent = c.percent;
        for (int width : {1001, 1000})
        {
            // The height shrinks with the width, 1001 by 701 and then 1000 by 700. Side by side or
            // stacked, the split thus meets both an odd and an even size.
            w.SetBounds(0, 0, width, 701 - (1001 - width));
            // Runs the pass caused by the resize beforehand; otherwise Update would count it and
            // report more than one.
            Settle();
            EXPECT_EQ(Update(), 1) << what;
            const Rect left = w.pnlLeft->GetBounds();
            const Rect right = w.pnlRight->GetBounds();
            const Rect splitter = w.MainSplitter->GetBounds();
            const int size = c.horizontal ? w.pnlNotebooks->Height() : w.pnlNotebooks->Width();
            const int extra = c.middleBar ? (c.horizontal ? w.MiddleToolBar->Height() : w.MiddleToolBar->Width()) : 0;
            // Picks the spacing that leaves an even number of pixels to share. Without a middle
            // bar, 1000 - 4 gives 996 and 1001 - 3 gives 998, so 50 percent is 498 or 499 and
            // needs no rounding.
            const int spacing = (size - extra) % 2 == 0 ? 4 : 3;
            const int leftSize = static_cast<int>(std::lround((size - extra - spacing) * c.percent / 100));
            EXPECT_EQ(c.horizontal ? left.Height() : left.Width(), leftSize) << what << " at " << size;
            // The right panel takes the rest beyond the spacing and the middle bar.
            if (c.horizontal)
            {
                // For a stacked size of 600 without the middle bar, the spacing is 4 and each half
                // 298: the left panel ends at 298 and the right one runs from 302 to 600.
                EXPECT_EQ(right.top, left.bottom + spacing + extra) << what;
                EXPECT_EQ(right.bottom, size) << what;
                // The splitter is 3 pixels thick whatever the spacing, so with a spacing of 4 one
                // pixel stays free behind it.
                EXPECT_EQ(splitter, Rect::FromBounds(left.left, left.bottom, left.Width(), 3)) << what;
                EXPECT_EQ(w.MainSplitter->GetCursor(), kCursorVSplit);
            }
            else
            {
                EXPECT_EQ(right.left, left.right + spacing + extra) << what;
                EXPECT_EQ(right.right, size) << what;
                EXPECT_EQ(splitter, Rect::FromBounds(left.right, left.top, 3, left.Height())) << what;
                EXPECT_EQ(w.MainSplitter->GetCursor(), kCursorHSplit);
            }
            EXPECT_EQ(((c.horizontal ? right.Height() : right.Width()) + leftSize) % 2, 0)
                << what << ": the panels share an even number of pixels";
        }
    }
}

TEST_F(MainWindowLayoutGui, DriveInfoSitsBetweenTheButtonsOrAcrossTheRow)
{
    TfrmMain& w = MakeWindow();
    struct Case
    {
        bool buttons;
        bool indicator;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}})
    {
        const std::string what = std::to_string(c.buttons) + std::to_string(c.indicator);
        settings = config::TMainSettings();
        settings.layoutDrivesListButtonEnabled = c.buttons;
        settings.layoutDriveIndicator = c.indicator;
        Update();
        // Label and row are compared in the tools panel's own coordinates.
        const Rect row = w.pnlLeftTools->ClientRect();
        const Rect label = w.lblLeftDriveInfo->GetBounds();
        if (c.buttons)
        {
            EXPECT_EQ(label.left, w.btnLeftDrive->GetBounds().right) << what;
            EXPECT_EQ(label.right, w.btnLeftDirectoryHotlist->Left()) << what;
        }
        else
        {
            EXPECT_EQ(label.left, row.left) << what;
            EXPECT_EQ(label.right, row.right) << what;
        }
        // With the indicator, label and indicator are stacked from the top of the row. Without it
        // the label is centred between the buttons, or starts at the top if there are none.
        // Centring uses whole pixels: a label 15 high in a row of 24 has its top at 5, and 5 + 7
        // equals 12.
        if (c.indicator)
        {
            const Rect indicator = w.pbxLeftDrive->GetBounds();
            EXPECT_EQ(label.top, row.top) << what;
            EXPECT_EQ(indicator.top, label.bottom) << what;
            EXPECT_EQ(indicator.left, label.left) << what;
            EXPECT_EQ(indicator.right, label.right) << what;
        }
        else if (c.buttons)
            EXPECT_EQ(label.top + label.Height() / 2, row.Height() / 2) << what;
        else
            EXPECT_EQ(label.top, row.top) << what;
    }
}

TEST_F(MainWindowLayoutGui, FunctionKeysShowTheirHotKeysAfterTheirCaptions)
{
    // Installed and loaded before the window is made, because the captions are checked straight
    // after MakeWindow with no update in between.
    controls::testing_support::DefaultHotkeysInstalled hotkeys;
    // As at start-up, the window finds the saved defaults loaded.
    hotkeys.manager.Load("C:\\config\\shortcuts.scf");
    TfrmMain& w = MakeWindow();
    EXPECT_EQ(w.btnF3->Caption(), "View F3");
    EXPECT_EQ(w.btnF5->Caption(), "Copy F5");
    EXPECT_EQ(w.btnF8->Caption(), "Delete F8");
    // The key shown comes from the hot key of the command and not from the button's name: F10
    // shows Alt+X.
    EXPECT_EQ(w.btnF10->Caption(), "Exit Alt+X");

    // A hot key of two keys shows both; a command without one keeps the bare caption.
    hotkeys::THMForm* form = hotkeys.manager.Forms().Find("Main");
    ASSERT_TRUE(form);
    // A command can have several hot keys, so the search is repeated after each removal until it
    // finds none.
    for (std::string_view command : {"cm_Edit", "cm_RunTerm"})
        while (hotkeys::THotkey* hotkey = form->Hotkeys.FindByCommand(command))
            form->Hotkeys.Remove(hotkey);
    // Two strings make one hot key whose keys are pressed in turn, and the caption joins them with
    // a blank.
    form->Hotkeys.Add({"Ctrl+K", "Ctrl+E"}, {}, "cm_Edit");
    settings.fonts[config::rvfFunctionButtons].size = 8;
    Update();
    EXPECT_EQ(w.btnF4->Caption(), "Edit Ctrl+K Ctrl+E");
    EXPECT_EQ(w.btnF9->Caption(), "Terminal");
    EXPECT_EQ(w.btnF6->Caption(), "Move F6");
    // Taken at font size 8, to be compared with the bar's height at size 20.
    const int smallHeight = w.pnlKeys->Height();

    // The keys take the function-key font, and the bar the height of its text.
    settings.fonts[config::rvfFunctionButtons].size = 20;
    Update();
    for (Control* key : w.pnlKeys->Controls())
        EXPECT_EQ(key->GetFont().PointSize(), 20) << key->Name();
    EXPECT_GT(w.pnlKeys->Height(), smallHeight);
    // The lower limit is the text height at the window's density plus 4 pixels, so the bar cannot
    // cut the text.
    EXPECT_GE(w.pnlKeys->Height(), w.btnF3->GetFont().PixelHeight(w.Dpi()) + 4);
    EXPECT_EQ(w.btnF3->Height(), w.pnlKeys->ClientHeight());
}

TEST_F(MainWindowLayoutGui, TabsOfASinglePageFollowTheTabOptions)
{
    // Set before the window is built, so the first layout already works without the option that
    // shows the tabs of a single page.
    settings.tabsOptions = 0;
    TfrmMain& w = MakeWindow();
    fileviews::TFileViewNotebook& left = *w.LeftNotebook;
    fileviews::TFileViewNotebook& right = *w.RightNotebook;
    EXPECT_FALSE(left.ShowTabs());
    EXPECT_FALSE(right.ShowTabs());

    struct Case
    {
        // Bits of one number: 1 shows the tabs even for a single page, 2 allows several lines and
        // 0x400 adds close buttons. 0x401 joins the first and last, yet with the directory tabs
        // off no tabs show, not even for two pages.
        int32_t options;
        int32_t position;
        bool directoryTabs;
        bool singleShows;
        bool pairShows;
    };
    for (const Case& c : {Case{0, 0, true, false, true}, Case{1, 1, true, true, true},
                          Case{0x401, 0, false, false, false}, Case{0x402, 1, true, false, true}})
    {
        settings.tabsOptions = c.options;
        settings.tabsPosition = c.position;
        settings.layoutDirectoryTabs = c.directoryTabs;
        const std::string what = std::to_string(c.options) + " " + std::to_string(c.position);
        // The right notebook gets two pages and the left is cut to one, so a single update shows
        // both answers. Later cases find the counts already right and change nothing.
        while (right.PageCount() < 2)
            right.AddPage();
        while (left.PageCount() > 1)
            left.RemovePage(left.PageCount() - 1);
        Update();
        for (fileviews::TFileViewNotebook* notebook : {&left, &right})
        {
            EXPECT_EQ(notebook->ShowTabs(), notebook == &left ? c.singleShows : c.pairShows) << what;
            EXPECT_EQ(notebook->CloseButtons(), (c.options & 0x400) != 0) << what;
            EXPECT_EQ(notebook->MultiLine(), (c.options & 0x2) != 0) << what;
            EXPECT_EQ(notebook->GetTabPosition(), c.position == 1 ? TabPosition::Bottom : TabPosition::Top) << what;
        }
    }
}

TEST_F(MainWindowLayoutGui, BothShownViewsAreLoadedAndALaterUpdateKeepsThem)
{
    TfrmMain& w = MakeWindow();
    // An assertion that stops the test, because both views are dereferenced below.
    ASSERT_TRUE(w.FrameLeft() && w.FrameRight());
    EXPECT_TRUE(w.ViewInitialized());
    for (TFileView* view : {w.FrameLeft(), w.FrameRight()})
        EXPECT_FALSE(view->ViewFlags().Contains(fileviews::vfDelayLoad)) << view->GetNotebookPage()->Name();
    Update();
    for (TFileView* view : {w.FrameLeft(), w.FrameRight()})
    {
        EXPECT_FALSE(view->ViewFlags().Contains(fileviews::vfDelayLoad));
        // ExePath is the folder chosen in SetUp; the update must not move a view away from it.
        EXPECT_EQ(view->GetCurrentPath(), config::ExePath);
    }
}

TEST_F(MainWindowLayoutGui, MenuIconsFollowTheShowInMenusSetting)
{
    TfrmMain& w = MakeWindow();
    // With the setting still at its default, even an explicit load must leave the action list and
    // the menus without images.
    w.LoadActionIcons();
    EXPECT_EQ(w.actionLst->Images(), nullptr);
    EXPECT_EQ(w.mnuMain->Images(), nullptr);
    EXPECT_EQ(w.pmHotList->Images(), nullptr);

    settings.iconsShowInMenusEnabled = true;
    settings.iconsShowInMenusSize = 24;
    w.LoadActionIcons();
    Update();
    // The casts bring the main menu and the popup menu to their common base, so that both fit in
    // one list.
    for (Menu* menu : {static_cast<Menu*>(w.mnuMain), static_cast<Menu*>(w.pmTabMenu)})
        EXPECT_EQ(menu->Images(), w.imgLstActions);
    EXPECT_EQ(w.actionLst->Images(), w.imgLstActions);
    EXPECT_EQ(w.pmHotList->Images(), w.imgLstDirectoryHotlist);
    for (ImageList* list : {w.imgLstActions, w.imgLstDirectoryHotlist})
    {
        EXPECT_EQ(list->Width(), 24);
        // Dividing by 96.0 keeps the fraction of the scale: 144 gives 1.5, where whole numbers
        // would give 1.
        EXPECT_EQ(list->ResolutionForDpi(w.Dpi()), MenuIconSizing(24, w.Dpi() / 96.0).resolution);
    }
}

TEST_F(MainWindowLayoutGui, ANewDensityWorksOutTheKeysTheSplitAndTheMenuIconsAgain)
{
    settings.iconsShowInMenusEnabled = true;
    settings.iconsShowInMenusSize = 24;
    TfrmMain& w = MakeWindow();
    w.LoadActionIcons();
    // The density change below is worked out from 96, so the test stops here if the window started
    // at another one.
    ASSERT_EQ(w.Dpi(), 96);
    const int keysAt96 = w.pnlKeys->Height();

    RECT bounds{};
    ::GetWindowRect(w.Handle(), &bounds);
    // Keeps the top left corner and makes the size one and a half times as large, matching 144
    // against 96. A window of 1001 by 700 becomes 1501 by 1050, as whole-number division drops the
    // half.
    RECT suggested{bounds.left, bounds.top, bounds.left + (bounds.right - bounds.left) * 3 / 2,
                   bounds.top + (bounds.bottom - bounds.top) * 3 / 2};
    ::SendMessageW(w.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Settle();
    ASSERT_EQ(w.Dpi(), 144);

    // The keys keep their frame around the larger text: nothing of them is cut off.
    EXPECT_GT(w.pnlKeys->Height(), keysAt96);
    for (Control* key : w.pnlKeys->Controls())
        EXPECT_GE(w.pnlKeys->ClientHeight(), LayoutEngine::PreferredSize(*key).height) << key->Name();
    // The split holds at the new size.
    const int size = w.pnlNotebooks->Width();
    // The 0 stands for the middle bar, which is off by default, and the 50.0 below for the split
    // the window starts with.
    const int spacing = PanelSpacing(size, 0);
    EXPECT_EQ(w.pnlLeft->Width(), LeftPanelSize(size, 0, spacing, 50.0));
    EXPECT_EQ(w.pnlRight->Left(), w.pnlLeft->GetBounds().right + spacing);
    EXPECT_EQ(w.MainSplitter->Left(), w.pnlLeft->GetBounds().right);
    // The menus draw their icons at the new scale.
    for (ImageList* list : {w.imgLstActions, w.imgLstDirectoryHotlist})
        EXPECT_EQ(list->ResolutionForDpi(144), 36);
}

TEST_F(MainWindowLayoutGui, ALaterUpdateMakesTheViewsApplyTheSettingsAndWorkTheColoursOutAgain)
{
    TfrmMain& w = MakeWindow();
    // The added page holds no view, so the walk over the views must give two although there are
    // three pages.
    w.RightNotebook->AddPage();
    // The files arrive after the window is shown. Without waiting, the loops over the list could
    // run over nothing and prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return !w.FrameLeft()->Files().List().empty(); }, 20));
    std::vector<TSettingsCountingView*> views;
    w.ForEachView(
        [&](TFileView& view)
        {
            if (auto* counting = dynamic_cast<TSettingsCountingView*>(&view))
                views.push_back(counting);
        });
    ASSERT_EQ(views.size(), 2u) << "the added page holds no view";
    // Noted just before the update, so the calls made during start-up do not count.
    std::vector<int> before;
    for (TSettingsCountingView* view : views)
        before.push_back(view->updates);
    // Plants a colour that the update has to clear. If the files kept their worked-out colours,
    // red would still be there afterwards.
    for (fileviews::TDisplayFile* file : w.FrameLeft()->Files().List())
        file->TextColor = kColorRed;

    Update();
    // Exactly one more: a view that missed the update, or one that applied it twice, fails.
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(views[i]->updates, before[i] + 1) << i;
    for (fileviews::TDisplayFile* file : w.FrameLeft()->Files().List())
        EXPECT_EQ(file->TextColor, kColorNone) << file->FSFile()->GetName();
}

} // namespace
} // namespace mainwindow
