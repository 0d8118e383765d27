// The pages of plain settings in the real window: the values they show for what is stored, their
// dependencies, what OK stores again and which changes ask for a restart.
#include "filesources/FileSourceUtil.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/OrderedFileView.h"
#include "main/window/MainWindow.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsBehavior.h"
#include "options/pages/OptionsDragDrop.h"
#include "options/pages/OptionsFonts.h"
#include "options/pages/OptionsHotkeys.h"
#include "options/pages/OptionsIcons.h"
#include "options/pages/OptionsLog.h"
#include "options/pages/OptionsMouse.h"

#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using filesources::msmbOK;

// Compared with the whole text of a message box, so it must match the program's wording exactly.
// Otherwise the tests that expect no restart question would pass without checking anything.
const std::string kRestartMessage = "Please, restart Ravlen in order to apply changes";

class OptionsSettingsPagesGui : public OptionsWindowFixture
{
protected:
    // Starts a main window only if the test has not already set m_main. A test that needs its own
    // settings or panel contents creates the window first, and the page then opens over that one.
    TfrmOptions& Open(const char* page)
    {
        if (m_main == nullptr)
            m_main = &StartMainWindow();
        return RunOptionsCommand(*m_main, {page});
    }

    // Waits until the form is gone, so the window and any page taken from it must not be used
    // after this call. A failed wait ends only this helper; the calling test runs on.
    void Ok(TfrmOptions& window)
    {
        Click(*window.btnOK);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    // Notes the state before the click and waits for the opposite one, so it works from either
    // starting state and the checks that follow see the dependent controls already updated.
    static void Toggle(CheckBox& box)
    {
        const bool was = box.Checked();
        Click(box);
        ASSERT_TRUE(Reaches([&] { return box.Checked() != was; })) << box.Name();
    }

    // The main window and its panels over the settings the pages edit, refreshed after every apply,
    // as the program wires them.
    mainwindow::TfrmMain& StartProgramWindow(config::TConfigChain& chain)
    {
        // The panels read the settings and the ignore list through these pointers, so both are set
        // before the window is made. They point into the chain, which must outlive the window;
        // TearDown clears them again.
        fileviews::SetFileViewSettings(&chain.settings);
        fileviews::SetFileViewObjects({nullptr, &chain.objects.ignoreList, nullptr});
        m_main = &MakeWindow([&chain](mainwindow::TMainWindowEnvironment& environment)
                             { environment.settings = &chain.settings; });
        // Takes the current environment, changes one member and puts it back, so whatever the
        // fixture had set stays in place. The callback reads m_main when it is called, not now.
        TOptionsEnvironment environment = OptionsEnvironment();
        environment.updateMainWindowView = [this] { m_main->UpdateWindowView(); };
        SetOptionsEnvironment(std::move(environment));
        return *m_main;
    }

    // The main window and its panels go before the configuration they read.
    void TearDown() override
    {
        // A test that stopped halfway may leave the options window open. It goes first, then the
        // main window, and only then are the global pointers cleared, since windows still alive
        // could read through them.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        m_window.reset();
        Settle();
        fileviews::SetFileViewSettings(nullptr);
        fileviews::SetFileViewObjects({});
        OptionsWindowFixture::TearDown();
    }

    // Names of the files the panel lists, the parent entry left out.
    static std::vector<std::string> ListedNames(fileviews::TFileView& view)
    {
        std::vector<std::string> names;
        for (const fileviews::TDisplayFile* file : view.Files().List())
            if (file->FSFile()->GetName() != "..")
                names.push_back(file->FSFile()->GetName());
        return names;
    }

    // Does not own the window. Null until Open or the test itself sets it, and that null is what
    // tells Open to start one.
    mainwindow::TfrmMain* m_main = nullptr;
};

// Sets the text of the first <element> after `section` in the file's text; false when either is missing.
bool PatchIn(std::string& text, const std::string& section, const std::string& element, const std::string& value)
{
    // Each search begins where the previous one hit, and a miss carries npos through to the single
    // check below. The tag must appear exactly as "<element>": one with attributes or a
    // self-closing one is not found. The search does not stop at the end of the section.
    const size_t at = text.find(section);
    const size_t open = at == std::string::npos ? at : text.find("<" + element + ">", at);
    const size_t close = open == std::string::npos ? open : text.find("</" + element + ">", open);
    if (close == std::string::npos)
        return false;
    // The 2 covers the angle brackets: "<Size>" is 4 + 2 = 6 characters, so the value begins 6
    // past the opening tag.
    const size_t start = open + element.size() + 2;
    text.replace(start, close - start, value);
    return true;
}

TEST_F(OptionsSettingsPagesGui, DamagedValuesOpenEveryPageAndOkKeepsThemSound)
{
    // Saving once writes a complete file first, so that the elements to be damaged exist and can
    // be patched.
    StartConfiguration().SaveConfiguration();
    const std::string file = ConfigFolder() + "ravlen.xml";
    std::string text = ::testing_support::ReadFileBytes(file);
    struct Damage
    {
        const char* section;
        const char* element;
        const char* value;
    };
    // Each value is one its page cannot show or its key does not accept. "<Log " ends in a blank
    // because that start tag carries attributes. The Fonts entries hit the first font after the
    // section start, which the checks below read as rvfMain.
    const Damage damages[] = {
        {"<Fonts>", "Name", "No Such Font At All"},
        {"<Fonts>", "Size", "-3"},
        {"<Fonts>", "Style", "99"},
        {"<Icons>", "Size", "17"},
        {"<Icons>", "Theme", "gone-theme"},

        {"<Mouse>", "SingleClickStart", "3"},
        {"<Log ", "Options", "123456"},
        {"<Mouse>", "WheelScrollLines", "99"},
        {"<Sorting>", "UpdatedFilesPosition", "7"},
        {"<Sorting>", "CaseSensitivity", "-4"},
        {"<Behaviours>", "FileSizeFormat", "99"},
        {"<Behaviours>", "CustomColumnsChangeAllColumns", "perhaps"},
        {"<Columns>", "AutoSize", "9"},
        {"<Tabs>", "ActionOnDoubleClick", "9"},
        {"<Miscellaneous>", "WhereToAddNewHotDir", "7"},
    };
    for (const Damage& damage : damages)
        ASSERT_TRUE(PatchIn(text, damage.section, damage.element, damage.value)) << damage.element;
    ::testing_support::WriteFileBytes(file, text);

    config::TConfigChain& chain = StartConfiguration();
    // A copy, not a reference: OK writes into chain.settings, and the later checks need the values
    // as they were just after loading.
    const config::TMainSettings read = chain.settings;
    TfrmOptions& window = Open("TfrmOptionsFonts");
    // Goes through every node of the tree, so each page has to load the damaged settings. Only
    // group entries, marked isEmpty, may leave the window without an editor.
    for (const auto& view : window.Views())
    {
        window.tvTreeView->SetSelected(view->treeNode);
        Settle();
        EXPECT_EQ(window.CurrentEditor() == nullptr, view->editorClass->isEmpty) << view->editorClass->name;
    }
    auto& fonts = PageOf<TfrmOptionsFonts>(window);
    EXPECT_EQ(fonts.rows[config::rvfMain].name->Text(), "No Such Font At All");
    // 17 matches no item, so nothing is selected. That empty selection is what lets OK leave the
    // stored size alone.
    EXPECT_EQ(PageOf<TfrmOptionsIcons>(window).cbIconsSize->ItemIndex(), -1);
    // Beyond what its page offers: the key's own default, named at start, never the nearest value.
    EXPECT_EQ(PageOf<TfrmOptionsMouse>(window).seWheelScrollLines->Value(), 3);
    ASSERT_FALSE(m_configQuestions.empty());
    // The start-up question names the full key path and the rejected value, so the user can tell
    // which setting was replaced.
    EXPECT_NE(m_configQuestions[0].find("Behaviours/Mouse/WheelScrollLines = 99"), std::string::npos)
        << m_configQuestions[0];
    // Must exist before OK is clicked, because it answers the box that click could raise.
    // Replacing damaged values by defaults does not count as a change that needs a restart.
    const BoxAnswerer restart([](const std::string& box) { return box == kRestartMessage; }, msmbOK);
    Ok(window);
    EXPECT_EQ(restart.Answered(), 0) << "nothing changed";

    // Starts the configuration again, so the checks see what OK wrote to the file and not merely
    // what is in memory.
    const config::TMainSettings& saved = StartConfiguration().settings;
    const config::TRVFontOptions& main = saved.fonts[config::rvfMain];
    EXPECT_EQ(main.name, "No Such Font At All");
    EXPECT_GE(main.size, main.minValue) << "the size box keeps the font's range";
    EXPECT_EQ(main.style, read.fonts[config::rvfMain].style);
    EXPECT_EQ(saved.iconsSize, read.iconsSize) << "a size without an item stays as stored";
    EXPECT_EQ(saved.iconsTheme, "gone-theme") << "a theme folder that is gone stays named";
    EXPECT_EQ(saved.mouseSingleClickStart, 3);
    // Only the ten low bits survive, one for each log box: 123456 is 120 * 1024 + 576, so 576 is
    // stored.
    EXPECT_EQ(saved.logOptions, 123456 & 1023);
    EXPECT_EQ(saved.mouseWheelScrollLines, 3);
    EXPECT_EQ(saved.filesViewsSortingUpdatedFilesPosition, 2) << "a value without an item shows the default";
    EXPECT_EQ(saved.filesViewsSortingCaseSensitivity, 0);
    EXPECT_EQ(saved.fileSizeFormat, read.fileSizeFormat);
    EXPECT_EQ(saved.dateTimeFormat, read.dateTimeFormat);
    EXPECT_EQ(saved.filesViewsBriefViewColumnsAutoSize, 2) << "shown as auto, stored as shown";
    EXPECT_EQ(saved.tabsActionOnDoubleClick, 1);
    EXPECT_EQ(saved.tabsOptions, read.tabsOptions) << "bits without a box stay";
    EXPECT_EQ(saved.miscellaneousWhereToAddNewHotDir, 2);
    EXPECT_FALSE(saved.customColumnsChangeAllColumns) << "not a truth value: the built-in one";
}

TEST_F(OptionsSettingsPagesGui, TypingActionsOutsideTheListShowTheDefaultsAndNothingRaises)
{
    config::TConfigChain& chain = StartConfiguration();
    {
        // The first round runs in a block of its own and ends with Cancel, so its window and page
        // references are out of scope before the second window opens.
        TfrmOptions& window = Open("TfrmOptionsKeyboard");
        auto& page = PageOf<TfrmOptionsKeyboard>(window);
        EXPECT_EQ(page.cbNoModifier->Text(), "Quick Search");
        EXPECT_EQ(page.cbAlt->Text(), "None");
        EXPECT_EQ(page.cbCtrlAlt->Text(), "Quick Filter");
        EXPECT_TRUE(page.cbLynxLike->Checked());
        Click(*window.btnCancel);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }
    // Two actions outside the list and one valid. 7 is shown as item 2, -2 as item 0, and 1 stays
    // item 1.
    chain.settings.keyTypingActions = {7, -2, 1};
    TfrmOptions& window = Open("TfrmOptionsKeyboard");
    auto& page = PageOf<TfrmOptionsKeyboard>(window);
    EXPECT_EQ(page.cbNoModifier->ItemIndex(), 2);
    EXPECT_EQ(page.cbAlt->ItemIndex(), 0);
    EXPECT_EQ(page.cbCtrlAlt->ItemIndex(), 1);
    // Clears the selection of a box whose stored action is 1. Saving has to treat -1 as "leave
    // it", so the stored result is {2, 0, 1} and not {2, 0, -1}.
    page.cbCtrlAlt->SetItemIndex(-1);
    Ok(window);
    EXPECT_EQ(chain.settings.keyTypingActions, (config::TKeyTypingActions{2, 0, 1}))
        << "shown defaults are stored, a list without selection keeps its action";
}

TEST_F(OptionsSettingsPagesGui, TheMouseOpenGroupAndSelectionDependencies)
{
    config::TConfigChain& chain = StartConfiguration();
    // 6 is shown as two controls at once: the radio button for folders and the box that keeps the
    // cursor from following.
    chain.settings.mouseSingleClickStart = 6;
    chain.settings.mouseSelectionIconClick = 1;
    TfrmOptions& window = Open("TfrmOptionsMouse");
    auto& page = PageOf<TfrmOptionsMouse>(window);
    EXPECT_TRUE(page.rbSingleClickFolders->Checked());
    EXPECT_TRUE(page.chkCursorNoFollow->Checked());
    EXPECT_TRUE(page.chkCursorNoFollow->IsEnabled());
    EXPECT_TRUE(page.chkMouseSelectionIconClick->Checked());
    // Switching mouse selection off both disables and unticks the icon-click box, so OK stores 0
    // for it although the setting started at 1.
    Toggle(*page.cbSelectionByMouse);
    EXPECT_FALSE(page.cbMouseMode->IsEnabled());
    EXPECT_FALSE(page.chkMouseSelectionIconClick->IsEnabled());
    EXPECT_FALSE(page.chkMouseSelectionIconClick->Checked());
    // The spin box limits the value itself: 25 becomes 10 at once, and 10 is what gets stored.
    page.seWheelScrollLines->SetValue(25);
    EXPECT_EQ(page.seWheelScrollLines->Value(), 10);
    Ok(window);
    EXPECT_EQ(chain.settings.mouseSingleClickStart, 6);
    EXPECT_EQ(chain.settings.mouseSelectionIconClick, 0);
    EXPECT_FALSE(chain.settings.mouseSelectionEnabled);
    EXPECT_EQ(chain.settings.mouseWheelScrollLines, 10);

    // None of these values has a radio button of its own. A page that rebuilt the number from its
    // buttons would turn them into something else on a plain OK, so each one is opened and closed
    // untouched.
    for (const int32_t kept : {3, 4, 7})
    {
        chain.settings.mouseSingleClickStart = kept;
        Ok(Open("TfrmOptionsMouse"));
        EXPECT_EQ(chain.settings.mouseSingleClickStart, kept) << "no radio button and untouched: as stored";
    }

    chain.settings.mouseSingleClickStart = 6;
    TfrmOptions& again = Open("TfrmOptionsMouse");
    auto& mouse = PageOf<TfrmOptionsMouse>(again);
    // With double click the cursor box is unticked as well as disabled. Were it only disabled, its
    // part of the value would survive and the stored result would not be 0.
    Click(*mouse.rbDoubleClick);
    ASSERT_TRUE(Reaches([&] { return mouse.rbDoubleClick->Checked(); }));
    EXPECT_FALSE(mouse.chkCursorNoFollow->IsEnabled());
    EXPECT_FALSE(mouse.chkCursorNoFollow->Checked());
    Ok(again);
    EXPECT_EQ(chain.settings.mouseSingleClickStart, 0);
}

TEST_F(OptionsSettingsPagesGui, AutoRefreshAndTrayDependencies)
{
    config::TConfigChain& chain = StartConfiguration();
    // 9 is 1 + 8, bits 0 and 3: watching file names and the excluded folders.
    chain.settings.autoRefreshOptions = 9;
    chain.settings.minimizeToTray = true;
    TfrmOptions& window = Open("TfrmOptionsAutoRefresh");
    auto& refresh = PageOf<TfrmOptionsAutoRefresh>(window);
    EXPECT_TRUE(refresh.cbWatchFileNameChange->Checked());
    EXPECT_FALSE(refresh.cbWatchAttributesChange->Checked());
    EXPECT_FALSE(refresh.cbWatchOnlyForeground->Checked());
    EXPECT_TRUE(refresh.cbWatchExcludeDirs->Checked());
    EXPECT_TRUE(refresh.edtWatchExcludeDirs->IsEnabled());
    EXPECT_TRUE(refresh.gbAutoRefreshDisable->IsEnabled());
    // Ticking the foreground box adds 4 and unticking file names takes away 1, so 9 becomes 12.
    // With attributes already off no reason to refresh is left, and the group below is disabled
    // while its bits are kept.
    Toggle(*refresh.cbWatchOnlyForeground);
    Toggle(*refresh.cbWatchFileNameChange);
    EXPECT_FALSE(refresh.gbAutoRefreshDisable->IsEnabled());

    // The second page opens in the same window, so the single OK below has to save both pages.
    window.SelectPage("TfrmOptionsBehavior");
    Settle();
    auto& behavior = PageOf<TfrmOptionsBehavior>(window);
    EXPECT_TRUE(behavior.cbMinimizeToTray->IsEnabled());
    // A tray icon that is always shown makes the minimize choice unavailable, but its tick stays.
    // That differs from the mouse page, where a disabled box is also cleared, and it keeps
    // minimizeToTray true after OK.
    Toggle(*behavior.cbAlwaysShowTrayIcon);
    EXPECT_FALSE(behavior.cbMinimizeToTray->IsEnabled());
    EXPECT_TRUE(behavior.cbMinimizeToTray->Checked()) << "disabled, not changed";
    Ok(window);
    EXPECT_EQ(chain.settings.autoRefreshOptions, 12) << "both reasons off keep bits 2 and 3";
    EXPECT_TRUE(chain.settings.alwaysShowTrayIcon);
    EXPECT_TRUE(chain.settings.minimizeToTray);
}

TEST_F(OptionsSettingsPagesGui, TheLogBitsAndTheCountBox)
{
    config::TConfigChain& chain = StartConfiguration();
    // All ten bits set, so every box must be ticked. The position of a box in logOptionBoxes is
    // its bit number.
    chain.settings.logOptions = 1023;
    chain.settings.logCount = 0;
    TfrmOptions& window = Open("TfrmOptionsLog");
    auto& page = PageOf<TfrmOptionsLog>(window);
    ASSERT_EQ(page.logOptionBoxes.size(), 10u);
    for (CheckBox* box : page.logOptionBoxes)
        EXPECT_TRUE(box->Checked()) << box->Name();
    EXPECT_FALSE(page.cbLogFileCount->IsEnabled());
    // The count box needs both the log file and the date in its name. Each is switched on in turn
    // to show that one alone is not enough.
    Toggle(*page.cbLogFile);
    EXPECT_FALSE(page.cbLogFileCount->IsEnabled()) << "the date box is still off";
    Toggle(*page.cbIncludeDateInLogFilename);
    EXPECT_TRUE(page.cbLogFileCount->IsEnabled());
    EXPECT_TRUE(page.seLogFileCount->IsEnabled());
    // The stored count is 0, which means no limit is ticked; ticking the box offers 7 instead of
    // 0.
    Toggle(*page.cbLogFileCount);
    EXPECT_EQ(page.seLogFileCount->Value(), 7);
    // Unticks bit 1, worth 2: 1023 - 2 = 1021. The caption check ties that position to its action,
    // so reordering the boxes would be noticed.
    Toggle(*page.logOptionBoxes[1]);
    EXPECT_EQ(page.logOptionBoxes[1]->Caption(), "&Delete");
    Ok(window);
    EXPECT_EQ(chain.settings.logOptions, 1021);
    EXPECT_EQ(chain.settings.logCount, 7);
    EXPECT_TRUE(chain.settings.logEnabled);
    EXPECT_TRUE(chain.settings.logLogFileWithDateInName);
}

TEST_F(OptionsSettingsPagesGui, OnlyIconChangesThatNeedAStartAskForARestart)
{
    config::TConfigChain& chain = StartConfiguration();
    struct Case
    {
        const char* what;
        // The lambdas below capture nothing, which is what allows them to be stored as plain
        // function pointers.
        void (*change)(TfrmOptionsIcons&);
        bool restart;
    };
    const Case cases[] = {
        {"disk size", [](TfrmOptionsIcons& page) { page.cbDiskIconsSize->SetItemIndex(2); }, false},
        {"overlays", [](TfrmOptionsIcons& page) { page.cbIconsShowOverlay->SetChecked(true); }, false},
        {"file-panel size", [](TfrmOptionsIcons& page) { page.cbIconsSize->SetItemIndex(3); }, true},
        {"mode", [](TfrmOptionsIcons& page) { page.rbIconsShowNone->SetChecked(true); }, true},
        {"menu icons", [](TfrmOptionsIcons& page) { page.cbIconsInMenus->SetChecked(true); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Back to the defaults each round. Otherwise an earlier change would still be stored, and
        // setting it again or saving beside it could alter whether a restart is asked for.
        chain.settings = config::TMainSettings{};
        TfrmOptions& window = Open("TfrmOptionsIcons");
        auto& page = PageOf<TfrmOptionsIcons>(window);
        EXPECT_EQ(page.cbIconsSize->Text(), "32x32");
        EXPECT_EQ(page.cbDiskIconsSize->Text(), "16x16");
        c.change(page);
        // Created after the change and before OK, so it counts only the question that this one
        // click raises.
        const BoxAnswerer restart([](const std::string& text) { return text == kRestartMessage; }, msmbOK);
        Ok(window);
        EXPECT_EQ(restart.Answered(), c.restart ? 1 : 0);
    }
    // The reset stands at the start of each round, so the settings still hold what the last case,
    // the menu icons, stored.
    EXPECT_TRUE(chain.settings.iconsShowInMenusEnabled);
    EXPECT_EQ(chain.settings.iconsShowInMenusSize, 16);
}

TEST_F(OptionsSettingsPagesGui, NoIconsDisablesTheIconChoicesAndThePreviewsFollowTheSizes)
{
    StartConfiguration();
    TfrmOptions& window = Open("TfrmOptionsIcons");
    auto& page = PageOf<TfrmOptionsIcons>(window);
    Click(*page.rbIconsShowNone);
    ASSERT_TRUE(Reaches([&] { return page.rbIconsShowNone->Checked(); }));
    // The list type is spelled out because the controls have different classes, and bare braces
    // would give the compiler no common pointer type.
    for (Control* control : std::initializer_list<Control*>{page.cbIconsSize, page.cbIconsShowOverlay,
                                                            page.chkShowHiddenDimmed, page.gbDisableSpecialIcons})
        EXPECT_FALSE(control->IsEnabled()) << control->Name();
    EXPECT_FALSE(page.edtIconsExcludeDirs->IsEnabled());
    Click(*page.cbIconsExclude);
    // Going back to all icons must release the choices again, so disabling them is not a one-way
    // step.
    Click(*page.rbIconsShowAll);
    ASSERT_TRUE(Reaches([&] { return page.rbIconsShowAll->Checked(); }));
    EXPECT_TRUE(page.cbIconsSize->IsEnabled());
}

TEST_F(OptionsSettingsPagesGui, TheFontRowsShowEachFontAndKeepSizesInTheirRange)
{
    config::TConfigChain& chain = StartConfiguration();
    // Size 0 has to pass through the page unchanged: the box shows 0 and OK stores 0, instead of
    // lifting it to some smallest visible size.
    chain.settings.fonts[config::rvfStatusBar].size = 0;
    chain.settings.fonts[config::rvfMain].size = 10;
    TfrmOptions& window = Open("TfrmOptionsFonts");
    auto& page = PageOf<TfrmOptionsFonts>(window);
    for (size_t i = 0; i < page.rows.size(); ++i)
    {
        // Rows and stored fonts share one index, so row i must describe fonts[i]. The name box is
        // also drawn in the font it names, which makes it the preview.
        const config::TRVFontOptions& font = chain.settings.fonts[i];
        EXPECT_EQ(page.rows[i].label->Caption(), font.usage) << i;
        EXPECT_EQ(page.rows[i].name->Text(), font.name) << i;
        EXPECT_EQ(page.rows[i].name->GetFont().Name(), font.name) << i;
        EXPECT_EQ(page.rows[i].name->GetFont().PointSize(), font.size) << i;
        EXPECT_TRUE(page.rows[i].button->IsVisible()) << i;
    }
    EXPECT_EQ(page.rows[config::rvfStatusBar].size->Value(), 0);

    Edit& main = *page.rows[config::rvfMain].name;
    // Sends a wheel message to the name box and returns the size afterwards. WM_MOUSEWHEEL carries
    // the keys in the low word and the distance in the high word, with the position in screen
    // coordinates, hence the conversion. SendMessage returns only when the message is handled, so
    // the size can be read at once.
    const auto wheel = [&](int delta, WPARAM keys)
    {
        const Rect bounds = main.BoundsRect();
        POINT at{bounds.left + 5, bounds.top + 5};
        ::ClientToScreen(main.Handle(), &at);
        ::SendMessageW(main.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), MAKELPARAM(at.x, at.y));
        return static_cast<int>(page.rows[config::rvfMain].size->Value());
    };
    EXPECT_EQ(wheel(WHEEL_DELTA, MK_CONTROL), 11);
    EXPECT_EQ(main.GetFont().PointSize(), 11);
    EXPECT_EQ(wheel(-WHEEL_DELTA, MK_CONTROL), 10);
    EXPECT_EQ(wheel(WHEEL_DELTA, 0), 10) << "without Ctrl";
    // At the upper limit a further notch must leave the size where it is.
    const int32_t largest = chain.settings.fonts[config::rvfMain].maxValue;
    page.rows[config::rvfMain].size->SetValue(largest);
    EXPECT_EQ(wheel(WHEEL_DELTA, MK_CONTROL), largest);
    // The setting is changed while the page is open, so the handler has to read it on each wheel
    // turn and not remember it from loading.
    chain.settings.mouseZoomWithCtrlWheel = false;
    page.rows[config::rvfMain].size->SetValue(10);
    EXPECT_EQ(wheel(WHEEL_DELTA, MK_CONTROL), 10) << "zoom with Ctrl+wheel off";
    chain.settings.mouseZoomWithCtrlWheel = true;

    Ok(window);
    EXPECT_EQ(chain.settings.fonts[config::rvfStatusBar].size, 0);
    EXPECT_EQ(chain.settings.fonts[config::rvfMain].size, 10);
}

TEST_F(OptionsSettingsPagesGui, TheFontDialogOffersFixedPitchFontsOnlyForTheTextFonts)
{
    StartConfiguration();
    TfrmOptions& window = Open("TfrmOptionsFonts");
    auto& page = PageOf<TfrmOptionsFonts>(window);
    DWORD flags = 0;
    // Runs while the modal dialog is up: it notes the flags of the request, then posts Cancel.
    // Without that the click handler would wait for a user and the test would hang. Posting lets
    // the dialog finish its start-up before it closes.
    page.dlgFnt.onShow = [&flags](HWND dialog, const CHOOSEFONTW& request)
    {
        flags = request.Flags;
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    // The second value says whether the dialog must be limited to fixed-pitch fonts and hide the
    // style choice: true for editor, viewer, log and console, false for the main and status bar
    // fonts.
    const std::pair<size_t, bool> cases[] = {
        {config::rvfMain, false}, {config::rvfEditor, true},  {config::rvfViewer, true},
        {config::rvfLog, true},   {config::rvfConsole, true}, {config::rvfStatusBar, false},
    };
    for (const auto& [index, fixed] : cases)
    {
        // Cleared before each dialog, so one that never appears leaves 0 and fails the
        // CF_SCREENFONTS check instead of passing on the previous flags.
        flags = 0;
        page.btnSelFontClick(index);
        EXPECT_EQ((flags & CF_FIXEDPITCHONLY) != 0, fixed) << index;
        EXPECT_EQ((flags & CF_NOSTYLESEL) != 0, fixed) << index;
        EXPECT_NE(flags & CF_SCREENFONTS, 0u) << index;
    }
    EXPECT_EQ(page.rows[config::rvfMain].name->Text(), OptionsSettings().fonts[config::rvfMain].name)
        << "a cancelled dialog changes nothing";
}

TEST_F(OptionsSettingsPagesGui, IgnoreDiacriticsLastsForTheRunOnly)
{
    config::TConfigChain& chain = StartConfiguration();
    // One OK without changes first, so the file is already in the form this page saves. Any later
    // difference in its bytes then comes from the ticked box alone.
    Ok(Open("TfrmOptionsQuickSearchFilter"));
    const std::string unchanged = ::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml");
    TfrmOptions& window = Open("TfrmOptionsQuickSearchFilter");
    auto& page = PageOf<TfrmOptionsQuickSearchFilter>(window);
    ASSERT_EQ(page.cgpOptionsItems.size(), 3u);
    EXPECT_FALSE(page.cgpOptionsItems[0]->Checked());
    EXPECT_EQ(page.rgpSearchItems->ItemIndex(), 2);
    EXPECT_EQ(page.rgpSearchCase->ItemIndex(), 1);
    // The box is the reverse of the setting: unticked while quickSearchIgnoreAccents is true, so
    // ticking it makes the setting false.
    Toggle(*page.cgpOptionsItems[0]);
    Ok(window);
    EXPECT_FALSE(chain.settings.quickSearchIgnoreAccents) << "diacritics no longer count in this run";
    EXPECT_EQ(::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml"), unchanged);
    EXPECT_TRUE(StartConfiguration().settings.quickSearchIgnoreAccents) << "the next run starts over";
}

TEST_F(OptionsSettingsPagesGui, AddSelectedNamesTakesThePanelsFilesAndOkWritesTheList)
{
    config::TConfigChain& chain = StartConfiguration();
    // The program's start-up names the configuration folder's variable; a test names the folder.
    chain.settings.ignoreListIgnoreListFile = ConfigFolder() + "ignorelist.txt";
    const std::string folder = m_root / "files\\";
    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    for (const char* name : {"one.txt", "two.txt"})
        ::testing_support::WriteFileBytes(folder + name, "x");
    m_main = &StartMainWindow();
    fileviews::TFileView& left = *m_main->FrameLeft();
    left.SetCurrentPath(folder);
    // The folder may not be listed yet when marking starts, so the marking is repeated on every
    // try until both files are selected. The parent entry does not count among the two.
    ASSERT_TRUE(Reaches(
        [&]
        {
            left.MarkFiles(true);
            return left.HasSelectedFiles() && SelectedFileNames(&left, false).size() == 2;
        }));
    // Hands the page a way to ask for the panel's selection. The callback holds a reference to the
    // left panel, so that panel must stay alive while the options window can use it.
    TOptionsEnvironment environment = OptionsEnvironment();
    environment.activePanelSelection = [&left](bool fullPaths) { return SelectedFileNames(&left, fullPaths); };
    SetOptionsEnvironment(std::move(environment));

    TfrmOptions& window = Open("TfrmOptionsIgnoreList");
    auto& page = PageOf<TfrmOptionsIgnoreList>(window);
    EXPECT_FALSE(page.memIgnoreList->IsEnabled());
    EXPECT_FALSE(page.btnAddSelWithPath->IsEnabled());
    Toggle(*page.chkIgnoreEnable);
    EXPECT_TRUE(page.btnAddSelWithPath->IsEnabled());
    // Starts with a line of its own, to show that the buttons append to the list and do not
    // replace it.
    page.memIgnoreList->SetLines({"*.bak"});
    Click(*page.btnAddSelWithPath);
    // Waits for the number of lines only (1 + 2 = 3, and 5 after the second button); the exact
    // contents are compared afterwards, which gives a readable failure.
    ASSERT_TRUE(Reaches([&] { return page.memIgnoreList->Lines().size() >= 3; }));
    EXPECT_EQ(page.memIgnoreList->Lines(), (std::vector<std::string>{"*.bak", folder + "one.txt", folder + "two.txt"}));
    Click(*page.btnAddSel);
    ASSERT_TRUE(Reaches([&] { return page.memIgnoreList->Lines().size() >= 5; }));
    Ok(window);
    const std::vector<std::string> list{"*.bak", folder + "one.txt", folder + "two.txt", "one.txt", "two.txt"};
    EXPECT_EQ(chain.objects.ignoreList, list);
    EXPECT_TRUE(chain.settings.ignoreListEnabled);
    EXPECT_EQ(m_configErrors, std::vector<std::string>{});
    // Looks for each entry in the written file without comparing all its bytes, so line ends and
    // encoding are left open.
    const std::string written = ::testing_support::ReadFileBytes(ConfigFolder() + "ignorelist.txt");
    for (const std::string& line : list)
        EXPECT_NE(written.find(line), std::string::npos) << line;

    left.MarkFiles(false);
    // Placing the cursor by name belongs to the ordered view, not to the base class. A panel of
    // another kind would throw here and fail the test.
    auto& ordered = dynamic_cast<fileviews::TOrderedFileView&>(left);
    ASSERT_TRUE(Reaches([&] { return ordered.SetActiveFileByName("two.txt", true, -1); }));
    EXPECT_EQ(SelectedFileNames(&left, true), std::vector<std::string>{folder + "two.txt"})
        << "nothing selected: the file under the cursor";
}

TEST_F(OptionsSettingsPagesGui, TheTextFormatListIsOrderedByDroppingAndOnlyAMoveIsAChange)
{
    config::TConfigChain& chain = StartConfiguration();
    // Equal levels give no order, so the list has to fall back to its built-in one, and nothing is
    // selected.
    SetTextDropLevels(chain.settings, {5, 5, 5, 5});
    TfrmOptions& window = Open("TfrmOptionsDragDrop");
    auto& page = PageOf<TfrmOptionsDragDrop>(window);
    ListBox& list = *page.lbMostDesiredTextFormat;
    EXPECT_EQ(list.Items(),
              (std::vector<std::string>{"Unicode Format", "Rich Text Format", "HTML Format", "Simple Text Format"}));
    EXPECT_EQ(list.ItemIndex(), -1);
    // The signature decides whether the page counts as changed. Selecting an item must leave it
    // alone, while moving one must alter it.
    const uint32_t loaded = page.LastSignature();
    list.SetItemIndex(2);
    EXPECT_EQ(page.ComputeSignature(), loaded) << "selecting is no change";
    list.SetItemIndex(0);
    // Drops the first item near the lower edge of the box, past the last entry. Unicode goes to
    // the end and the other three each move up by one.
    page.lbMostDesiredTextFormatDragDrop({5, list.Height() - 2});
    EXPECT_EQ(list.Items(),
              (std::vector<std::string>{"Rich Text Format", "HTML Format", "Simple Text Format", "Unicode Format"}))
        << "dropped below the items: the end";
    EXPECT_EQ(list.ItemIndex(), 3);
    EXPECT_NE(page.ComputeSignature(), loaded);
    Ok(window);
    // The levels are stored in a fixed order of formats, not in list order: rich text 0, HTML 1,
    // Unicode 3, simple text 2. These are the positions each has after the drop.
    EXPECT_EQ(TextDropLevels(chain.settings), (std::array<int32_t, 4>{0, 1, 3, 2}));
    // The offered names are spelled differently from those in the list, so sorting has to
    // recognize both. HTML is missing here: the levels 0, 2 and 3 still order the rest.
    std::vector<std::string> offered = {"Unicode format", "Simple text format", "Richtext format"};
    SortTextFormatsByPreference(offered, TextDropLevels(chain.settings));
    EXPECT_EQ(offered, (std::vector<std::string>{"Richtext format", "Simple text format", "Unicode format"}));
}

// The main window over the settings the pages edit, as in the program.
TEST_F(OptionsSettingsPagesGui, LettersSetToTheCommandLineGoThereAfterOk)
{
    config::TConfigChain& chain = StartConfiguration();
    // Gives the window a pointer to the settings that the page edits, so a changed typing action
    // takes effect without a restart.
    m_main = &MakeWindow([&chain](mainwindow::TMainWindowEnvironment& environment)
                         { environment.settings = &chain.settings; });
    TfrmOptions& window = Open("TfrmOptionsKeyboard");
    auto& page = PageOf<TfrmOptionsKeyboard>(window);
    // Makes sure that item 1 is the command line before selecting it by number.
    ASSERT_EQ(page.cbNoModifier->Items()[1], "Command Line");
    page.cbNoModifier->SetItemIndex(1);
    Ok(window);
    EXPECT_EQ(chain.settings.keyTypingActions[config::ktmNone], 1);
    fileviews::TFileView& left = *m_main->FrameLeft();
    m_main->SetActiveFrame(0);
    // The character is posted to whatever has the focus, so the test first waits until that is the
    // left panel or something inside it. Otherwise the letter could reach the command line without
    // the typing action being used.
    ASSERT_TRUE(Reaches([&] { return ::GetFocus() && ::IsChild(left.Handle(), ::GetFocus()); }));
    ::PostMessageW(::GetFocus(), WM_CHAR, 'q', 1);
    EXPECT_TRUE(Reaches([&] { return m_main->edtCommand->Text() == "q"; })) << m_main->edtCommand->Text();
}

TEST_F(OptionsSettingsPagesGui, ALargerMainFontRedrawsThePanelsAfterOk)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.fonts[config::rvfMain].size = 8;
    // This start also wires the refresh after applying; without it the size would be stored but
    // the panels would keep their old rows.
    mainwindow::TfrmMain& main = StartProgramWindow(chain);
    auto& left = dynamic_cast<fileviews::TColumnsFileView&>(*main.FrameLeft());
    auto& right = dynamic_cast<fileviews::TColumnsFileView&>(*main.FrameRight());
    // Taken as a plain number before the change, since the grid itself is altered by OK.
    const int rowHeight = left.Grid().DefaultRowHeight();
    TfrmOptions& window = Open("TfrmOptionsFonts");
    auto& page = PageOf<TfrmOptionsFonts>(window);
    page.rows[config::rvfMain].size->SetValue(40);
    Ok(window);
    ASSERT_EQ(chain.settings.fonts[config::rvfMain].size, 40);
    // Going from size 8 to 40 must add clearly more than rounding would, hence the margin of 10.
    // Both panels use the same font, so their rows must end up equally high.
    EXPECT_GT(left.Grid().DefaultRowHeight(), rowHeight + 10);
    EXPECT_EQ(right.Grid().DefaultRowHeight(), left.Grid().DefaultRowHeight());
}

TEST_F(OptionsSettingsPagesGui, IgnoredFilesLeaveThePanelAfterOk)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.ignoreListIgnoreListFile = ConfigFolder() + "ignorelist.txt";
    const std::string folder = m_root / "files\\";
    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    for (const char* name : {"keep.txt", "one.bak", "two.txt"})
        ::testing_support::WriteFileBytes(folder + name, "x");
    fileviews::TFileView& left = *StartProgramWindow(chain).FrameLeft();
    left.SetCurrentPath(folder);
    // Waits for the full listing first. Without it, a panel that has not loaded yet could pass for
    // one that has already dropped the ignored files.
    ASSERT_TRUE(Reaches([&] { return ListedNames(left).size() == 3; }));

    TfrmOptions& window = Open("TfrmOptionsIgnoreList");
    auto& page = PageOf<TfrmOptionsIgnoreList>(window);
    Toggle(*page.chkIgnoreEnable);
    // One entry of each kind: the mask takes out one.bak, the full path takes out two.txt, and
    // keep.txt matches neither.
    page.memIgnoreList->SetLines({"*.bak", folder + "two.txt"});
    Ok(window);
    // The panels read the same list object that OK fills, so the files go after the refresh
    // without the folder being opened again.
    EXPECT_TRUE(Reaches([&] { return ListedNames(left) == std::vector<std::string>{"keep.txt"}; }))
        << ListedNames(left).size();
    const std::string written = ::testing_support::ReadFileBytes(ConfigFolder() + "ignorelist.txt");
    EXPECT_NE(written.find("*.bak"), std::string::npos);
    EXPECT_NE(written.find(folder + "two.txt"), std::string::npos);
}

} // namespace
} // namespace options
