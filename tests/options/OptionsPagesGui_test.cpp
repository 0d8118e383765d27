// The configuration, language and miscellaneous pages in the real window over a configuration
// folder the program wrote: OK writes back exactly what was read, damaged values come back as the
// built-in ones, and the configuration page's own behaviours.
#include "controls/DialogScript.h"
#include "controls/MsgForm.h"
#include "editor/manager/HighlighterStyles.h"
#include "foundation/ResourceStrings.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsConfiguration.h"
#include "options/pages/OptionsLanguage.h"
#include "options/pages/OptionsMisc.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::ButtonOf;
using controls::testing_support::DialogScript;
using controls::testing_support::PostClick;
using filesources::msmbOK;

// The exact text of the box that asks for a restart. The language test compares whole messages
// with it, so a changed wording has to be changed here too.
const std::string kRestartMessage = "Please, restart Ravlen in order to apply changes";

// Adds to the window fixture what these tests share: two language files, a walk over the pages, an
// OK click that waits for the close, and a snapshot of the configuration folder that two moments
// can be compared by.
class OptionsPagesGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        // The base goes first and the language files follow, so both lie in the language folder
        // before a test body starts the configuration or opens the language page.
        OptionsWindowFixture::SetUp();
        WriteLanguage("ravlen.de.po", "Deutsch");
        // The literal is split in two because a hex escape takes every hex digit that follows it:
        // unsplit, the "a" of "ais" would be read as part of \xA7. The two bytes are the UTF-8
        // form of the c with a cedilla.
        WriteLanguage("ravlen.fr.po", "Fran\xC3\xA7"
                                      "ais");
    }

    // Writes the smallest useful translation file: only the header entry, the one with the empty
    // msgid, carrying the native name. The language page shows that name before the file name, as
    // in "Deutsch = ravlen.de.po". The folder and the name are joined as they are, so LanguageDir
    // has to end in a separator.
    void WriteLanguage(const std::string& name, const std::string& nativeName)
    {
        ::testing_support::WriteFileBytes(config::LanguageDir + name,
                                          "msgid \"\"\nmsgstr \"\"\n\"X-Native-Language: " + nativeName + "\\n\"\n");
    }

    // Every page made once, as the user would by choosing each in the tree.
    static void VisitEveryPage(TfrmOptions& window)
    {
        // Pages are reached through their tree nodes, so a page's editor comes about by the
        // selection itself and not by a direct call from the test.
        for (const auto& view : window.Views())
        {
            window.tvTreeView->SetSelected(view->treeNode);
            // The selection's messages are worked off before the current editor is asked for;
            // otherwise the check could still see the page chosen before.
            Settle();
            // Checks both directions at once: a class marked empty must leave no current editor,
            // and any other class must give one. It is an EXPECT, so one failing page does not end
            // the walk.
            EXPECT_EQ(window.CurrentEditor() == nullptr, view->editorClass->isEmpty) << view->editorClass->name;
        }
    }

    // Ends the options window the way a user does. Once it returns, the window and references to
    // its pages must not be used again; callers go on with the settings, the files or a newly
    // opened window.
    void ClickOkAndWaitForTheClose(TfrmOptions& window)
    {
        Click(*window.btnOK);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // following checks still run and may fail as well.
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    // Maps each file name to its bytes, so two snapshots show changed, missing and added files
    // alike.
    std::map<std::string, std::string> ConfigurationFiles() const
    {
        std::map<std::string, std::string> files = FolderFiles(ConfigFolder());
        // The session file is left out of the snapshot, so a difference in it does not count as a
        // change of the configuration.
        files.erase("session.ini");
        return files;
    }
};

// A value other than the built-in one in every setting the three pages show.
void SetEverySettingToAnotherValue(config::TMainSettings& settings)
{
    // One of the two files the fixture writes, so the language page finds the chosen language in
    // its list and OK has no reason to ask for a restart.
    settings.poFileName = "ravlen.fr.po";
    settings.colorsUseCursorBorder = true;
    settings.colorsUseInvertedSelection = true;
    settings.colorsUseInactiveSelColor = true;
    settings.colorsAllowOverColor = false;
    settings.colorsInactivePanelBrightness = 70;
    settings.configurationSave = false;
    settings.mainWindowPositionSave = false;
    settings.configurationFolderTabsSave = false;
    settings.history.saveSearchReplaceHistory = false;
    settings.history.saveDirHistory = false;
    settings.history.saveCmdLineHistory = false;
    settings.history.saveFileMaskHistory = false;
    // The built-in values are 1 for the order and 0 for the tree type, so both are swapped here.
    settings.configurationSortOrder = 0;
    settings.configurationTreeType = 1;
    settings.miscellaneousShowWarningMessages = false;
    settings.goToRoot = true;
    settings.customColumnsChangeAllColumns = true;
    settings.showCurDirTitleBar = true;
    settings.miscellaneousDefaultTextEncoding = "cp1251";
    settings.thumbnailsSave = false;
    // Both differ from the built-in 128 and from each other, so a page that mixed up width and
    // height would change the file.
    settings.thumbnailsWidth = 200;
    settings.thumbnailsHeight = 64;
    // Here 0 replaces the built-in 2, and the 5 two lines down replaces the built-in 3.
    settings.descriptionDefaultEncoding = 0;
    settings.descriptionCreateNewUnicode = false;
    settings.descriptionCreateNewEncoding = 5;
    settings.qZSectionQZExecutableFilename = "d:\\vn\\vastonav64.exe";
    settings.qZSectionQZConfigFilename = "%COMMANDER_PATH%\\winnav.ini";
    settings.qZSectionQZToolbarPath = "d:\\bars";
    settings.onlyOneAppInstance = true;
    settings.minimizeToTray = true;
    settings.alwaysShowTrayIcon = true;
    settings.driveBlackList = "a:;b:";
    settings.driveBlackListUnmounted = true;
    settings.autoRefreshOptions = 13;
    settings.autoRefreshExcludeDirs = "d:\\slow";
    settings.quickSearchMatch = 2;
    settings.quickSearchItems = 1;
    settings.quickSearchCase = 0;
    settings.quickFilterAutoHide = false;
    settings.quickFilterSaveSessionModifications = true;
    settings.keyTypingActions = {1, 3, 0};
    settings.lynxLike = false;
    settings.mouseSelectionEnabled = false;
    settings.mouseSelectionButton = 1;
    settings.mouseScrollMode = 2;
    settings.mouseWheelScrollLines = 7;
    settings.mouseZoomWithCtrlWheel = false;
    settings.mouseSingleClickStart = 5;
    settings.runInTerminalStayOpenCmd = "pwsh.exe";
    settings.runInTerminalStayOpenParams = "-NoExit {command}";
    settings.runInTerminalCloseCmd = "pwsh.exe";
    settings.runInTerminalCloseParams = "-Command {command}";
    settings.justRunTerminal = "wt.exe";
    settings.justRunTermParams = "-d .";
    settings.fonts[config::rvfMain].name = "Tahoma";
    settings.fonts[config::rvfMain].size = 12;
    settings.fonts[config::rvfMain].style = 1;
    settings.fonts[config::rvfStatusBar].size = 0;
    // Assignment runs from right to left, so the current value and its "Next" partner get the same
    // 2. The menu icon size and the icon size below are set in the same paired way.
    settings.iconsShowModeNext = settings.iconsShowMode = 2;
    settings.iconsShowOverlays = true;
    settings.iconsShowHiddenDimmed = true;
    settings.iconsExclude = true;
    settings.iconsExcludeDirs = "\\\\server";
    settings.iconsShowButtonGlyphs = 1;
    settings.iconsShowInMenusEnabled = true;
    settings.iconsShowInMenusSizeNext = settings.iconsShowInMenusSize = 24;
    settings.iconsSizeNext = settings.iconsSize = 48;
    settings.iconsDiskSize = 24;
    settings.iconsTheme = "gone-theme";
    settings.ignoreListEnabled = true;
    settings.ignoreListIgnoreListFile = "%RV_CONFIG_PATH%\\mine.txt";
    settings.logEnabled = true;
    settings.logCount = 4;
    settings.logLogFileWithDateInName = true;
    settings.logFileName = "d:\\logs\\rv.log";
    settings.logOptions = 0x2A5;
    settings.fileOperationsShowDialogOnDragDrop = false;
    // The four levels are 2, 3, 0 and 1: each value from 0 to 3 occurs once, so two formats
    // swapped by a page would show up in the file.
    settings.fileOperationsDragAndDropTextRichtextDesireLevel = 2;
    settings.fileOperationsDragAndDropTextHtmlDesireLevel = 3;
    settings.fileOperationsDragAndDropTextUnicodeDesireLevel = 0;
    settings.fileOperationsDragAndDropTextSimpletextDesireLevel = 1;
    settings.fileOperationsDragAndDropAskFormatEachTime = true;
    settings.fileOperationsDragAndDropTextAutoFilename = true;
    settings.fileOperationsDragAndDropSaveUnicodeTextInUFT8 = false;
    settings.filesViewsSortingNaturalSorting = true;
    settings.filesViewsSortingSpecialSorting = true;
    settings.filesViewsSortingCaseSensitivity = 2;
    settings.filesViewsSortingSortFolderMode = 0;
    settings.filesViewsSortingNewFilesPosition = 3;
    settings.filesViewsSortingUpdatedFilesPosition = 1;
    settings.dateTimeFormat = "yy/mm/dd hh:mm";
    settings.fileSizeFormat = 8;
    settings.headerSizeFormat = 3;
    settings.footerSizeFormat = 11;
    settings.operationSizeFormat = 6;
    settings.fileSizeDigits = 3;
    settings.headerDigits = 2;
    settings.footerDigits = 0;
    settings.operationSizeDigits = 3;
    settings.personalizedByte = "";
    settings.personalizedKilo = " Ko";
    // A lone space, and units with a leading space around it: a page that trimmed its text fields
    // would write other bytes at OK and fail the comparison.
    settings.personalizedMega = " ";
    settings.personalizedGiga = " Go";
    settings.personalizedTera = " To";
    settings.miscellaneousSpaceMovesDown = true;
    settings.miscellaneousDirBrackets = false;
    settings.showSystemFiles = true;
    settings.listFilesInThread = false;
    settings.loadIconsSeparately = false;
    settings.delayLoadingTabs = false;
    settings.highlightUpdatedFiles = false;
    settings.miscellaneousInplaceRename = true;
    settings.miscellaneousDblClickToParent = true;
    settings.markMaskFilterWindows = true;
    settings.markShowWantedAttribute = true;
    settings.markDefaultWantedAttribute = "d-h+";
    settings.filesViewsBriefViewFileExtAligned = true;
    settings.filesViewsBriefViewColumnsAutoSize = 1;
    settings.filesViewsBriefViewColumnsFixedWidth = 240;
    settings.filesViewsBriefViewColumnsFixedCount = 5;
    settings.autoFillColumns = true;
    settings.autoSizeColumn = 0;
    settings.miscellaneousGridVertLine = true;
    settings.miscellaneousGridHorzLine = true;
    settings.cutTextToColumnWidth = false;
    settings.extendCellWidth = false;
    settings.columnsTitleLikeValues = true;
    // These lists are filled by position, so their values must stay in the order in which the
    // tool's fields are declared. The flags differ from tool to tool, which tells the three apart.
    settings.externalTools[config::etViewer] = {true, "%NAVIGATOR_PATH%\\view.exe", "-b", false, false};
    settings.externalTools[config::etEditor] = {true, "notepad.exe", "", true, true};
    settings.externalTools[config::etDiffer] = {false, "diff.exe", "-u", true, false};
    settings.viewerNumberOfColumns = 2;
    // Bits 5 and 15 are clear in 856075, so each exclusive-or turns one on: 856075 + 32 + 32768 =
    // 888875. Bit 27 adds 134217728, which gives 135106603. The other bits stay as they were, so
    // the page has to carry through bits both set and clear.
    settings.editorSynEditOptions = (856075 ^ (1 << 5) ^ (1 << 15)) | (1 << 27);
    settings.editorSynEditTabWidth = 4;
    settings.editorSynEditRightEdge = 100;
    settings.editorSynEditBlockIndent = 4;
    settings.toolsDifferFramePosAfterComp = 1;
}

// The highlighters' files as the program's start installs them, so that their page has its copy.
config::ConfigChainHooks HighlighterHooks()
{
    // Both globals are dropped before the install, so each start begins with styles of its own and
    // not with those left by the start before. The hooks returned have to be passed to
    // StartConfiguration to take effect.
    editor::manager::gHighlighters.reset();
    editor::manager::dmHighl.reset();
    config::ConfigChainHooks hooks;
    editor::manager::InstallHighlighterStyles(hooks);
    return hooks;
}

// The test every page joins: the folder as the program wrote it, the window opened, every page
// visited, OK: every file as it was.
TEST_F(OptionsPagesGui, OkAfterVisitingEveryPageWritesEveryFileAsItWas)
{
    // A guard that drops the global highlighter objects when the test body ends, also when an
    // ASSERT returns early, so later tests do not inherit them. It is declared before the loop and
    // therefore outlives the locals of each pass.
    struct ResetHighlighters
    {
        ~ResetHighlighters()
        {
            editor::manager::gHighlighters.reset();
            editor::manager::dmHighl.reset();
        }
    } resetHighlighters;
    // The first pass shows that pages keep the built-in values, the second that they keep others.
    // A page that simply wrote its defaults would pass the first and fail the second.
    for (const bool changed : {false, true})
    {
        SCOPED_TRACE(changed ? "every setting changed" : "built-in settings");
        {
            // This run only produces the folder. The inner scope ends the reference to it before
            // the next StartConfiguration begins a run of its own.
            config::TConfigChain& first = StartConfiguration(HighlighterHooks());
            if (changed)
            {
                SetEverySettingToAnotherValue(first.settings);
                // Colouring rules, one of them naming a saved search, in both themes' colours.
                for (const char* masks : {"*.txt;*.log", ">Documents"})
                {
                    // The collection takes ownership of the rule by the move, so the rule is
                    // filled in completely first.
                    auto rule = std::make_unique<config::TMaskItem>();
                    rule->name = masks;
                    rule->SetMasks(masks, nullptr);
                    // Two different colours, one for each theme, so a page that saved only the
                    // current theme's colour, or swapped the two, would be noticed.
                    rule->colors = {0x0000C0, 0x00C0C0};
                    first.objects.fileColors.Add(std::move(rule));
                }
            }
            // Everything the second start reads comes from this save; settings changed after it
            // would not be part of the comparison.
            first.SaveConfiguration();
        }
        // The folder is read back as a new start would read it, so the pages show values that went
        // through the files and not the ones set in memory above.
        config::TConfigChain& chain = StartConfiguration(HighlighterHooks());
        // Without the highlighter object their page would have nothing to load or save, and its
        // part of the comparison would prove nothing.
        ASSERT_NE(editor::manager::dmHighl, nullptr);
        // This setting is false by default and true in the changed set, so it equals the pass's
        // flag only if the second start really read the saved file.
        ASSERT_EQ(chain.settings.goToRoot, changed);
        // Taken after the load and before any window exists, so whatever differs later was written
        // while the windows were in use or by OK.
        const std::map<std::string, std::string> before = ConfigurationFiles();
        // The comparison below goes over the files found here. With an empty snapshot its loop
        // would check nothing, so the two main files are required first.
        ASSERT_TRUE(before.count("ravlen.xml"));
        ASSERT_TRUE(before.count("highlighters.xml"));

        mainwindow::TfrmMain& main = StartMainWindow();
        TfrmOptions& window = RunOptionsCommand(main, {});
        VisitEveryPage(window);
        // Accepts a box with any text and answers OK, so an unexpected question is counted instead
        // of holding up the close. It has to exist before the click, since a box would appear
        // while OK is being handled.
        const BoxAnswerer boxes([](const std::string&) { return true; }, msmbOK);
        ClickOkAndWaitForTheClose(window);
        EXPECT_EQ(boxes.Answered(), 0) << "the same language asks for no restart";
        const std::map<std::string, std::string> after = ConfigurationFiles();
        // The loop below looks only at names known before; an additional file shows up by this
        // count alone.
        EXPECT_EQ(after.size(), before.size());
        // A file that is gone is compared as "<missing>", which reports its name; calling at() for
        // it would throw and end the test.
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(after.count(name) ? after.at(name) : "<missing>", bytes) << name;
        // The fixture's window goes, and its remaining messages are worked off, before the next
        // pass replaces the configuration.
        m_window.reset();
        Settle();
    }
}

// Replaces `from` in the file's text by `to`; false when `from` is not there.
bool Patch(std::string& text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced, so `from` has to be specific enough that its first
    // match is the one meant. The text stays untouched when there is none.
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// Writes a good file, damages eight values in it, and follows them through the start, the pages
// and OK. The checks on the pages come before the close, those on the settings after reading the
// written file again.
TEST_F(OptionsPagesGui, DamagedValuesOpenEveryPageAndComeBackAsTheBuiltInOnes)
{
    StartConfiguration().SaveConfiguration();
    const std::string file = ConfigFolder() + "ravlen.xml";
    std::string text = ::testing_support::ReadFileBytes(file);
    // Each pair is the text a default configuration is expected to contain and its damaged form:
    // numbers out of range such as 9 or 99999, a negative one, words where a number or a truth
    // value belongs, and an unknown encoding.
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"SortOrder=\"1\"", "SortOrder=\"9\""},
        {"TreeType=\"0\"", "TreeType=\"x\""},
        {"<Width>128</Width>", "<Width>99999</Width>"},
        {"<Height>128</Height>", "<Height>-3</Height>"},
        {"<DefaultEncoding>2</DefaultEncoding>", "<DefaultEncoding>7</DefaultEncoding>"},
        {"<CreateNewEncoding>3</CreateNewEncoding>", "<CreateNewEncoding>banana</CreateNewEncoding>"},
        {"<DefaultTextEncoding>none</DefaultTextEncoding>", "<DefaultTextEncoding>klingon</DefaultTextEncoding>"},
        {"<GoToRoot>False</GoToRoot>", "<GoToRoot>perhaps</GoToRoot>"},
    };
    // A pair that no longer matches stops the test here. Otherwise a renamed element or a new
    // default would leave that value undamaged, and its later check would pass without testing
    // anything.
    for (const auto& [from, to] : damages)
        ASSERT_TRUE(Patch(text, from, to)) << from << " is not in\n" << text;
    ::testing_support::WriteFileBytes(file, text);

    StartConfiguration();
    // Eight values are damaged, yet the start asks a single question that gathers what it found;
    // the next check looks for the thumbnail width in it.
    ASSERT_EQ(m_configQuestions.size(), 1u) << "the start names what it cannot use";
    EXPECT_NE(m_configQuestions[0].find("Thumbnails/Width = 99999"), std::string::npos) << m_configQuestions[0];
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    VisitEveryPage(window);
    auto& misc = PageOf<TfrmOptionsMisc>(window);
    EXPECT_EQ(misc.speThumbWidth->Value(), 128);
    EXPECT_EQ(misc.speThumbHeight->Value(), 128);
    // Position 0 is the entry for "none", the value that replaces the unknown encoding name.
    EXPECT_EQ(misc.cmbDefaultEncoding->ItemIndex(), 0);
    EXPECT_EQ(misc.cmbDescDefaultEncoding->ItemIndex(), 2);
    // The position in this list is not the stored number: the built-in 3 is shown at position 0,
    // while in the list checked just above the stored 2 is also position 2.
    EXPECT_EQ(misc.cmbDescCreateEncoding->ItemIndex(), 0);
    EXPECT_EQ(PageOf<TfrmOptionsConfiguration>(window).gbSortOrderConfigurationOption->ItemIndex(), 1);
    ClickOkAndWaitForTheClose(window);

    // Starts once more from the file OK has just written, so these checks see what was saved and
    // not what the pages held.
    config::TConfigChain& reread = StartConfiguration();
    const config::TMainSettings defaults;
    EXPECT_EQ(reread.settings.configurationSortOrder, 1);
    EXPECT_EQ(reread.settings.configurationTreeType, defaults.configurationTreeType);
    EXPECT_EQ(reread.settings.thumbnailsWidth, 128);
    EXPECT_EQ(reread.settings.thumbnailsHeight, 128);
    EXPECT_EQ(reread.settings.descriptionDefaultEncoding, 2);
    EXPECT_EQ(reread.settings.descriptionCreateNewEncoding, 3);
    EXPECT_EQ(reread.settings.miscellaneousDefaultTextEncoding, "none");
    EXPECT_FALSE(reread.settings.goToRoot);
}

// The boxes are greyed out, but their state still counts at OK: one is unchecked beforehand to
// show that its value is saved, and others stay checked to show that disabling does not clear
// them.
TEST_F(OptionsPagesGui, UncheckingSaveConfigurationDisablesTheSixBoxesWhoseValuesAreStillSaved)
{
    config::TConfigChain& chain = StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    auto& page = PageOf<TfrmOptionsConfiguration>(window);
    const std::vector<CheckBox*> dependent = {page.chkWindowState,    page.chkFolderTabs,
                                              page.cbDirHistory,      page.cbCmdLineHistory,
                                              page.cbFileMaskHistory, page.chkSearchReplaceHistory};
    for (CheckBox* box : dependent)
        EXPECT_TRUE(box->IsEnabled()) << box->Name();
    // This click has to come before the next one: once saving is unchecked the box is disabled and
    // takes no click.
    Click(*page.cbDirHistory);
    // The click's effect is waited for and not taken for granted on return, so the second click
    // starts from a known state.
    ASSERT_TRUE(Reaches([&] { return !page.cbDirHistory->Checked(); }));
    Click(*page.chkSaveConfiguration);
    ASSERT_TRUE(Reaches([&] { return !page.chkSaveConfiguration->Checked(); }));
    for (CheckBox* box : dependent)
        EXPECT_FALSE(box->IsEnabled()) << box->Name();
    ClickOkAndWaitForTheClose(window);
    EXPECT_FALSE(chain.settings.configurationSave);
    EXPECT_FALSE(chain.settings.history.saveDirHistory);
    // This box was disabled while checked, so its setting must still be true; the window position
    // below is the same case.
    EXPECT_TRUE(chain.settings.history.saveCmdLineHistory);
    EXPECT_TRUE(chain.settings.mainWindowPositionSave);
}

// Both choices act while the window is still open: the test waits for the settings themselves to
// change and never presses OK.
TEST_F(OptionsPagesGui, ChoosingTheOrderReSortsTheTreeAtOnceAndTheTreeStateFoldsIt)
{
    config::TConfigChain& chain = StartConfiguration();
    // Set before the window opens, because the built-in order is already alphabetical and the
    // later click would then change nothing.
    chain.settings.configurationSortOrder = 0;
    // A title that sorts last puts the registration order and the alphabetical one apart.
    foundation::ResourceString* title = foundation::FindResourceString("ulng.rsoptionseditorconfiguration");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->SetTranslation("Zeta"));
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    // Order 0 lists the pages as they were registered, with those under a page following it. The
    // renamed page stands between "Log" and "Quick search/filter", where its new title plays no
    // part.
    EXPECT_EQ(ShownTitles(window), (std::vector<std::string>{"Language",
                                                             "Behaviors",
                                                             "Tools",
                                                             "Viewer",
                                                             "Editor",
                                                             "Highlighters",
                                                             "Differ",
                                                             "Terminal",
                                                             "Fonts",
                                                             "Colors",
                                                             "File panels",
                                                             "File types",
                                                             "Keys",
                                                             "Hot keys",
                                                             "Mouse",
                                                             "Drag & drop",
                                                             "Files views",
                                                             "Files views extra",
                                                             "Brief",
                                                             "Columns",
                                                             "Custom columns",
                                                             "Plugins",
                                                             "Search plugins (.RSX)",
                                                             "Packer plugins (.WCX)",
                                                             "Content plugins (.WDX)",
                                                             "File system plugins (.WFX)",
                                                             "Viewer plugins (.WLX)",
                                                             "Layout",
                                                             "Drives list button",
                                                             "Tree View Menu",
                                                             "Tree View Menu Colors",
                                                             "Toolbar",
                                                             "Toolbar Middle",
                                                             "Toolbar Extra",
                                                             "File operations",
                                                             "File search",
                                                             "Multi-Rename Tool",
                                                             "Folder tabs",
                                                             "Favorite Tabs",
                                                             "Folder tabs extra",
                                                             "Log",
                                                             "Zeta",
                                                             "Quick search/filter",
                                                             "Miscellaneous",
                                                             "Auto refresh",
                                                             "Icons",
                                                             "Ignore list",
                                                             "Archivers",
                                                             "Tooltips",
                                                             "File associations",
                                                             "File associations extra",
                                                             "Directory Hotlist",
                                                             "Directory Hotlist Extra"}));
    auto& page = PageOf<TfrmOptionsConfiguration>(window);
    const std::vector<Control*> choices = page.gbSortOrderConfigurationOption->Controls();
    // The click below picks a choice by position, so the number of choices is checked before index
    // 1 is used. That index is also the value the setting takes.
    ASSERT_EQ(choices.size(), 2u);
    Click(*choices[1]);
    ASSERT_TRUE(Reaches([&] { return chain.settings.configurationSortOrder == 1; }));
    Settle();
    // The same titles in alphabetical order. "Language" stays first although "Archivers" sorts
    // before it, "Zeta" moves to the end, and "Highlighters" still follows "Editor", so a page
    // moves together with the one under it.
    EXPECT_EQ(ShownTitles(window), (std::vector<std::string>{"Language",
                                                             "Archivers",
                                                             "Auto refresh",
                                                             "Behaviors",
                                                             "Colors",
                                                             "File panels",
                                                             "File types",
                                                             "Directory Hotlist",
                                                             "Directory Hotlist Extra",
                                                             "File associations",
                                                             "File associations extra",
                                                             "File operations",
                                                             "File search",
                                                             "Multi-Rename Tool",
                                                             "Files views",
                                                             "Files views extra",
                                                             "Brief",
                                                             "Columns",
                                                             "Custom columns",
                                                             "Folder tabs",
                                                             "Favorite Tabs",
                                                             "Folder tabs extra",
                                                             "Fonts",
                                                             "Icons",
                                                             "Ignore list",
                                                             "Keys",
                                                             "Hot keys",
                                                             "Layout",
                                                             "Drives list button",
                                                             "Tree View Menu",
                                                             "Tree View Menu Colors",
                                                             "Log",
                                                             "Miscellaneous",
                                                             "Mouse",
                                                             "Drag & drop",
                                                             "Plugins",
                                                             "Content plugins (.WDX)",
                                                             "File system plugins (.WFX)",
                                                             "Packer plugins (.WCX)",
                                                             "Search plugins (.RSX)",
                                                             "Viewer plugins (.WLX)",
                                                             "Quick search/filter",
                                                             "Toolbar",
                                                             "Toolbar Extra",
                                                             "Toolbar Middle",
                                                             "Tools",
                                                             "Differ",
                                                             "Editor",
                                                             "Highlighters",
                                                             "Terminal",
                                                             "Viewer",
                                                             "Tooltips",
                                                             "Zeta"}));
    Click(*page.gpConfigurationTreeState->Controls()[1]);
    ASSERT_TRUE(Reaches([&] { return chain.settings.configurationTreeType == 1; }));
    // The title belongs to the program's strings and not to this window, so the translation is
    // taken back for tests that run later in the same process.
    title->ResetToEnglish();
}

TEST_F(OptionsPagesGui, OnlyAnotherLanguageAsksForARestart)
{
    config::TConfigChain& chain = StartConfiguration();
    chain.settings.poFileName = "ravlen.de.po";
    mainwindow::TfrmMain& main = StartMainWindow();
    // The first pass presses OK with the language already set, the second with another one; the
    // stored name is the German file at the start of both.
    for (const char* chosen : {"ravlen.de.po", "ravlen.fr.po"})
    {
        SCOPED_TRACE(chosen);
        TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
        auto& page = PageOf<TfrmOptionsLanguage>(window);
        // The list is made from the two files of the fixture, each shown as its native name, an
        // equals sign and the file name. The positions used below rest on this order.
        ASSERT_EQ(page.lngList->Items(), (std::vector<std::string>{"Deutsch = ravlen.de.po", "Fran\xC3\xA7"
                                                                                             "ais = ravlen.fr.po"}));
        EXPECT_EQ(page.lngList->ItemIndex(), 0);
        page.lngList->SetItemIndex(std::string(chosen) == "ravlen.de.po" ? 0 : 1);
        // Matches the restart message alone, so a different box would not be counted as one. It
        // must stand before OK is clicked, since the box appears on the way to the close.
        const BoxAnswerer restart([](const std::string& text) { return text == kRestartMessage; }, msmbOK);
        ClickOkAndWaitForTheClose(window);
        // Expects 0 for the German file and 1 for the French one: a question for the wrong
        // language fails, and so does one asked twice.
        EXPECT_EQ(restart.Answered(), std::string(chosen) != "ravlen.de.po" ? 1 : 0);
        EXPECT_EQ(chain.settings.poFileName, chosen);
        // Puts the German file back, so the check for position 0 at the top holds whatever the
        // pass before has chosen.
        chain.settings.poFileName = "ravlen.de.po";
    }
}

// The page is opened twice over one main window, first without and then with a folder from the
// command line. The window is closed in between, so the second opening builds its captions anew.
TEST_F(OptionsPagesGui, TheLocationChoicesNameTheirFoldersUnlessTheCommandLineNamedOne)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    {
        TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
        auto& page = PageOf<TfrmOptionsConfiguration>(window);
        EXPECT_EQ(page.rbProgramDir->Caption(), "P&rogram directory (portable version) - [" + config::ExePath + "]");
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means "begins with". The home folder differs between machines, so only the text around
        // it is checked.
        EXPECT_EQ(page.rbUserHomeDir->Caption().rfind("&User home directory - [", 0), 0u);
        EXPECT_EQ(page.rbUserHomeDir->Caption().back(), ']');
        EXPECT_FALSE(page.lblCmdLineConfigDir->Visible());
        EXPECT_TRUE(page.rbUserHomeDir->Checked());
        Click(*window.btnCancel);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }
    // Given without a trailing separator on purpose: the caption checked at the end shows the
    // folder with one, "D:\portable\cfg" becoming "D:\portable\cfg\".
    config::CmdLineConfigDir = "D:\\portable\\cfg";
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    auto& page = PageOf<TfrmOptionsConfiguration>(window);
    EXPECT_FALSE(page.rbProgramDir->Visible());
    EXPECT_FALSE(page.rbUserHomeDir->Enabled());
    EXPECT_TRUE(page.lblCmdLineConfigDir->IsVisible());
    EXPECT_EQ(page.lblCmdLineConfigDir->Caption(), "Set on command line - [D:\\portable\\cfg\\]");
}

// Re-reading a main file that became unreadable ends nothing: the run goes on with the settings it
// has, saves no configuration and leaves the file as it is.
TEST_F(OptionsPagesGui, AnUnreadableMainFileAtApplyKeepsTheProgramAndTheFile)
{
    config::TConfigChain& chain = StartConfiguration();
    // The main file has to exist on disk first, as the test later replaces it by a damaged one.
    chain.SaveConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    auto& page = PageOf<TfrmOptionsConfiguration>(window);
    // Apply becomes available only after Edit was used, which is why the test has to go through
    // Edit to reach it.
    EXPECT_FALSE(page.btnConfigApply->Enabled());
    Click(*page.btnConfigEdit);
    ASSERT_TRUE(Reaches([&] { return page.btnConfigApply->Enabled(); }));
    // The fixture notes the paths handed to the editor, so this shows that exactly one file was
    // opened and which one.
    EXPECT_EQ(m_edited, std::vector<std::string>{ConfigFolder() + "ravlen.xml"});

    // The text breaks off inside a start tag, so no XML reader can accept it. The same bytes are
    // compared again at the end.
    const std::string damaged = "<?xml version=\"1.0\"?>\r\n<ravlen><Configuration";
    ::testing_support::WriteFileBytes(ConfigFolder() + "ravlen.xml", damaged);
    // The question about the damaged file is closed without an answer.
    m_configAnswer = -1;
    const BoxAnswerer error(
        [](const std::string& text) { return text.find("could not be read again") != std::string::npos; }, msmbOK);
    Click(*page.btnConfigApply);
    // Waits for both the answered box and the refreshed check box, since the page may show its new
    // state only after the box is closed.
    ASSERT_TRUE(Reaches([&] { return error.Answered() == 1 && !page.chkSaveConfiguration->Checked(); }));
    Settle();
    // Counted again after the remaining messages are worked off, so a second error box would be
    // noticed.
    EXPECT_EQ(error.Answered(), 1);
    // The failed reading turns saving off. This is what keeps the OK below from replacing the
    // damaged file with the settings in memory.
    EXPECT_FALSE(chain.settings.configurationSave);
    EXPECT_FALSE(page.chkSaveConfiguration->Checked());
    EXPECT_TRUE(::IsWindow(main.Handle()));
    ClickOkAndWaitForTheClose(window);
    // Compared byte for byte: the user's broken file is still there to be repaired, even after OK.
    EXPECT_EQ(::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml"), damaged);
    EXPECT_FALSE(chain.settings.configurationSave);
}

// Before the program first saved there is no main file; Edit writes it, so the editor opens a file.
TEST_F(OptionsPagesGui, EditBeforeTheFirstSaveOpensTheFileWrittenThen)
{
    StartConfiguration();
    // The file is removed in case the start has left one. The result of the deletion is not
    // checked, because a file that was never there is just as good.
    const std::string file = ConfigFolder() + "ravlen.xml";
    ::DeleteFileW(::testing_support::Wide(file).c_str());
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    auto& page = PageOf<TfrmOptionsConfiguration>(window);
    Click(*page.btnConfigEdit);
    ASSERT_TRUE(Reaches([&] { return page.btnConfigApply->Enabled(); }));
    EXPECT_EQ(m_edited, std::vector<std::string>{file});
    // Looks into the file for the element's opening, so a file that was merely created without
    // content would not do.
    EXPECT_NE(::testing_support::ReadFileBytes(file).find("<Configuration"), std::string::npos);
}

} // namespace
} // namespace options
