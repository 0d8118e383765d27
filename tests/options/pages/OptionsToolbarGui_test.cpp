// The tool-bar pages in the real options window over a real main window and configuration: "Edit" of a
// bar button opens the page at it and OK shows the change on the main window's bar; sub-bars, kinds,
// inserting and deleting; bars through files and backups; the middle bar's own node; button hot keys.
#include "config/DefaultHotkeys.h"
#include "editor/search/EditSearchReplace.h"
#include "foundation/PathVariables.h"
#include "main/commands/FormCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/ToolbarsLogic.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsToolbar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using pages::tipAfter;
using pages::tipFirst;
using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXNormalItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXSeparatorItem;
using toolbar::TLUXToolBar;
using toolbar::TLUXToolBarItems;

// Two pieces of process-wide state are borrowed here, the installed hot key manager and the hooks
// behind ToolbarPageDialogs(), so SetUp and TearDown both bring them to a known state. Within a
// test the order matters: bars and settings are stored first, then StartWindow builds the main
// window from them, then a page is opened over that window.
class OptionsToolbarGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        OptionsWindowFixture::SetUp();
        foundation::InitKeyboard();
        // The command forms outlive a single test, so "Main" is registered only when an earlier
        // test in the same process has not done it yet.
        if (commands::GetCommandsForm("Main") == nullptr)
            mainwindow::RegisterMainWindowCommands();
        // The previously installed manager is remembered for TearDown, because the tests run on
        // the program's own manager, which is shared and therefore emptied both before and after
        // use.
        m_savedManager = hotkeys::HotMan();
        hotkeys::SetHotMan(&config::ProgramHotKeyManager());
        hotkeys::HotMan()->ClearAll();
        // Tests dereference Forms().Find("Main") without a check, so the form has to exist before
        // they run.
        hotkeys::HotMan()->Forms().FindOrCreate("Main");
        StartConfiguration();
        OptionsSettings().nameShortcutFile = "shortcuts.scf";
        ToolbarPageDialogs() = {};
    }
    void TearDown() override
    {
        // An answer installed by AnswerFileDialog would otherwise stay in force for whatever runs
        // next.
        ToolbarPageDialogs() = {};
        // Several tests end with the options window still open, and a failed ASSERT can leave it
        // open in the others. It is destroyed here while the hot key manager and the base fixture
        // it works with are still in place.
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        // Clearing has to come before the swap below: it must empty the program's manager, not the
        // one that is put back.
        hotkeys::HotMan()->ClearAll();
        hotkeys::SetHotMan(m_savedManager);
        OptionsWindowFixture::TearDown();
    }

    // The bar stored as `node` of the main configuration: command buttons named by `commands`, "-"
    // a separator, "menu:" a menu holding the commands after the colon, separated by ",".
    void StoreBar(std::string_view barName, const std::vector<std::string>& entries)
    {
        TLUXToolBarItems items;
        for (const std::string& entry : entries)
            items.Add(MakeItem(entry));
        // The bar name goes in without its parent node: what is saved as "MainToolbar" is read
        // back by StoredHints under "Toolbars/MainToolbar".
        mainwindow::SaveToolbarItems(*m_chain->MainConfig(), barName, items);
    }
    static toolbar::TToolItemPtr MakeItem(const std::string& entry)
    {
        if (entry == "-")
            return std::make_unique<TLUXSeparatorItem>();
        if (entry.starts_with("menu:"))
        {
            auto menu = std::make_unique<TLUXMenuItem>();
            menu->Hint = "A menu";
            std::string rest = entry.substr(5);
            // Cuts off one entry per round. With "cm_View,cm_Edit" the first comma is at 7, so
            // "cm_View" is added and "cm_Edit" remains; the next round finds no comma, takes all
            // of it and ends the loop. A bare "menu:" never enters the loop and gives a menu
            // without items.
            while (!rest.empty())
            {
                // A missing comma yields npos, which is clipped to the length so that the last
                // entry needs no case of its own. The split is made at the outer level, so a menu
                // nested in a menu can hold one entry at most.
                const size_t comma = std::min(rest.find(','), rest.size());
                menu->SubItems.Add(MakeItem(rest.substr(0, comma)));
                rest = comma < rest.size() ? rest.substr(comma + 1) : std::string();
            }
            return menu;
        }
        auto command = std::make_unique<TLUXCommandItem>(nullptr);
        command->SetCommand(entry);
        // Icon and hint are both derived from the command name, which lets a check recognise a
        // button by its text: "cm_Copy" gets the icon "cm_Copy" and the hint "cm_Copy hint".
        command->Icon = entry;
        command->Hint = entry + " hint";
        return command;
    }

    mainwindow::TfrmMain& StartWindow()
    {
        mainwindow::TfrmMain& window = MakeWindow(
            [this](mainwindow::TMainWindowEnvironment& environment)
            {
                // The window works on the same configuration and settings objects as the fixture,
                // so a test can read through m_chain what the options window saved.
                environment.mainConfig = m_chain->MainConfig();
                environment.settings = &m_chain->settings;
            });
        ::SetForegroundWindow(window.Handle());
        // Starts from a copy of the environment already set and replaces one callback, so the
        // other members keep their values. The callback holds the window by reference, and the
        // window must therefore outlive its use.
        TOptionsEnvironment environment = OptionsEnvironment();
        environment.updateMainWindowView = [&window] { window.UpdateWindowView(); };
        SetOptionsEnvironment(std::move(environment));
        Settle();
        return window;
    }

    template <class Page> Page& OpenPage(mainwindow::TfrmMain& main)
    {
        // The page is chosen by its registered class name, so Page needs a kClass. The returned
        // reference belongs to the options window: once OK has closed that window, the page has to
        // be opened again.
        TfrmOptions& window = RunOptionsCommand(main, {std::string(Page::kClass.name)});
        return PageOf<Page>(window);
    }

    // The hints of a bar's buttons, separators as "-".
    static std::vector<std::string> Hints(const TLUXToolBar& bar)
    {
        std::vector<std::string> hints;
        for (int i = 0; i < bar.ButtonCount(); ++i)
        {
            // Commands, programs and menus are all normal items and carry a hint; a separator is
            // not, so the cast gives null and "-" is recorded. Separators thus keep their place in
            // the list.
            auto* normal = dynamic_cast<TLUXNormalItem*>(bar.GetButton(i)->ToolItem());
            hints.push_back(normal ? normal->Hint : "-");
        }
        return hints;
    }

    // The hints of a stored bar node, in order, separators as "-".
    std::vector<std::string> StoredHints(std::string_view path) const
    {
        // The node is loaded into a temporary bar so that stored and live bars go through the same
        // Hints and can be compared directly. The application creates the bar, hence the explicit
        // destruction below, after the strings have been copied out.
        TLUXToolBar& bar = Application::Instance().Make<TLUXToolBar>();
        const foundation::TXmlConfig& config = *m_chain->MainConfig();
        // If the node is not found the bar stays empty, so an empty result can mean a missing node
        // as well as a bar without buttons.
        if (const xml::Element* node = config.LocateNode(config.GetRootNode(), path, false))
            bar.LoadConfiguration(config, node, toolbar::TLUXToolBarExtendedLoader(nullptr), false);
        std::vector<std::string> hints = Hints(bar);
        Application::Instance().DestroyComponent(bar);
        return hints;
    }

    // The next file dialog answers with `fileName`.
    static void AnswerFileDialog(const std::string& fileName)
    {
        // The hook is not used up by one dialog: it keeps giving the same name until it is
        // replaced or reset, which lets a test import the same file several times in a row. The
        // name is captured by value because the caller's string may be gone by then. Returning
        // true stands for a confirmed dialog.
        ToolbarPageDialogs().runFileDialog = [fileName](FileDialog& dialog)
        {
            dialog.fileName = fileName;
            return true;
        };
    }

private:
    // Not owned; it is only meaningful between SetUp and TearDown.
    hotkeys::THotKeyManager* m_savedManager = nullptr;
};

TEST_F(OptionsToolbarGui, EditOfABarButtonOpensThePageAtItAndOkShowsTheChangeOnTheMainBar)
{
    StoreBar("MainToolbar", {"cm_Copy", "-", "cm_Move"});
    mainwindow::TfrmMain& main = StartWindow();
    ASSERT_EQ(main.MainToolBar->ButtonCount(), 3);

    // Separators count as buttons, so cm_Move, the second command, has index 2, and the page must
    // show the same number in Tag().
    main.EditToolbarButton(*main.MainToolBar, main.MainToolBar->GetButton(2));
    // Waits for the window instead of expecting it at once, and the ASSERT protects the
    // dereference that follows.
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
    TfrmOptions& window = *GetOptionsForm();
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsToolbar");
    auto& page = PageOf<TfrmOptionsToolbar>(window);
    ASSERT_NE(page.CurrentButton(), nullptr);
    EXPECT_EQ(page.CurrentButton()->Tag(), 2);
    // Makes sure the command list was really filled. With an empty list the next check could pass
    // simply because both sides report "not found".
    EXPECT_GT(page.cbInternalCommand->Items().size(), 50u);
    EXPECT_EQ(page.cbInternalCommand->ItemIndex(), page.cbInternalCommand->IndexOf("cm_Move"));
    EXPECT_TRUE(page.CurrentButton()->Down());

    // The edit field receives a backslash and the letter n as two characters; the item's hint must
    // come out with a real line break in their place.
    page.edtToolTip->SetText("Moves\\nfiles");
    window.btnOKClick();
    Settle();
    EXPECT_EQ(Hints(*main.MainToolBar), (std::vector<std::string>{"cm_Copy hint", "-", "Moves\nfiles"}));
    // Compares the saved node with the live bar, so OK must have done both: stored the items and
    // refreshed the main window.
    EXPECT_EQ(StoredHints("Toolbars/MainToolbar"), Hints(*main.MainToolBar));
    // Reads the file from disk, since the configuration object in memory would hold the new hint
    // even if nothing had been written.
    const std::string saved = ::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml");
    EXPECT_NE(saved.find("Moves"), std::string::npos) << "OK wrote the configuration";
}

TEST_F(OptionsToolbarGui, ASelectedButtonKeepsTheCaptionItBroughtAndAnUnchangedPageIsUnchanged)
{
    TLUXToolBarItems items;
    // Built by hand because MakeItem sets no caption, and the caption is what could get lost when
    // selecting a button fills the editor fields.
    auto command = std::make_unique<TLUXCommandItem>(nullptr);
    command->SetCommand("cm_Copy");
    command->Text = "Pasted caption";
    items.Add(std::move(command));
    mainwindow::SaveToolbarItems(*m_chain->MainConfig(), "MainToolbar", items);
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    page.SelectButton(0);
    // Selecting copies the item into the editor fields. If that altered the item on the way, the
    // signature would differ from the one taken at loading and the page would count as edited.
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature()) << "selecting is no change";
    page.cbShowCaptions->SetChecked(!page.cbShowCaptions->Checked());
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature()) << "showing captions is no change";
    GetOptionsForm()->btnOKClick();
    Settle();
    const foundation::TXmlConfig& config = *m_chain->MainConfig();
    // Looks through the whole configuration text, because StoredHints returns hints and would not
    // show a caption.
    EXPECT_NE(config.SaveToString().find("Pasted caption"), std::string::npos);
}

TEST_F(OptionsToolbarGui, SubBarsKindsInsertingAndDeleting)
{
    StoreBar("MainToolbar", {"cm_Copy", "menu:cm_View,cm_Edit", "menu:"});
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    // Right after opening, only the top bar exists and its first button is already selected, which
    // is why the command panel shows.
    ASSERT_EQ(page.Toolbars().size(), 1u);
    EXPECT_TRUE(page.pnlCommand->Visible());

    page.SelectButton(1);
    ASSERT_EQ(page.Toolbars().size(), 2u) << "a menu shows its sub-bar below";
    EXPECT_EQ(Hints(*page.Toolbars()[1]), (std::vector<std::string>{"cm_View hint", "cm_Edit hint"}));
    // Entry 3 of the kind group is the menu; entry 2, used further down, is the external program.
    EXPECT_EQ(page.rgToolItemType->ItemIndex(), 3);
    EXPECT_FALSE(page.pnlCommand->Visible());

    // A button of the sub-bar: the sub-bar stays, the current-bar entries open up.
    page.PressButton(*page.Toolbars()[1]->GetButton(1));
    EXPECT_EQ(page.Toolbars().size(), 2u);
    // The entries for the current bar make sense only when a sub-bar's button is selected; with a
    // top-bar button the current bar is the top bar, and they are disabled again below.
    EXPECT_TRUE(page.currentBarEntries.front()->Enabled());
    page.SelectButton(2);
    ASSERT_EQ(page.Toolbars().size(), 2u) << "the other menu's sub-bar replaces the first";
    EXPECT_EQ(page.Toolbars()[1]->ButtonCount(), 1) << "an empty menu shows one empty command";
    page.SelectButton(0);
    EXPECT_EQ(page.Toolbars().size(), 1u) << "a top-bar button closes the sub-bars";
    EXPECT_FALSE(page.currentBarEntries.front()->Enabled());

    // A kind change keeps the place and the common data.
    page.rgToolItemType->SetItemIndex(2);
    TLUXToolBar& top = *page.GetTopToolbar();
    ASSERT_EQ(top.ButtonCount(), 3);
    // The kind lives in the item's class, so changing it means a new item object. The hint has to
    // be carried over to it, and the selection must land on the button that now stands at index 0.
    auto* program = dynamic_cast<TLUXProgramItem*>(top.GetButton(0)->ToolItem());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->Hint, "cm_Copy hint");
    EXPECT_EQ(page.CurrentButton(), top.GetButton(0));
    EXPECT_TRUE(page.pnlProgram->Visible());

    // After the last, then as first.
    page.SelectButton(2);
    page.SelectButton(0);
    // The argument packs two values: the kind above the low four bits, here 1 for a separator, and
    // the position in the low bits. The position is relative to the selected button, so "after"
    // button 0 gives index 1.
    page.InsertButton(1 << 4 | tipAfter);
    EXPECT_EQ(page.CurrentButton()->Tag(), 1);
    EXPECT_TRUE(page.pnlSeparator->Visible());
    // A clone goes directly behind its source and becomes the selection: three buttons plus the
    // separator plus its copy make five, and the copy of button 1 has index 2.
    page.btnCloneButtonClick();
    EXPECT_EQ(top.ButtonCount(), 5);
    EXPECT_EQ(page.CurrentButton()->Tag(), 2);

    // Deleting to the end leaves no selection and hides the kind group.
    while (top.ButtonCount() > 0)
    {
        // Selects the first button anew in each round, as deletion acts on the current button; the
        // loop ends only because each round removes one.
        page.SelectButton(0);
        page.btnDeleteButtonClick();
    }
    EXPECT_EQ(page.CurrentButton(), nullptr);
    EXPECT_FALSE(page.rgToolItemType->Visible());
    EXPECT_FALSE(page.btnDeleteButton->Visible());
    // Nothing is selected at this point, so inserting as first must work without a current button
    // to refer to.
    page.InsertButton(2 << 4 | tipFirst);
    EXPECT_EQ(top.ButtonCount(), 1) << "as first element on an empty bar";
}

TEST_F(OptionsToolbarGui, ButtonsMoveWithinABarAndToAnother)
{
    StoreBar("MainToolbar", {"cm_Copy", "cm_Move", "menu:cm_View"});
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    TLUXToolBar& top = *page.GetTopToolbar();
    page.MoveButtonWithin(top, 0, 1);
    EXPECT_EQ(Hints(top), (std::vector<std::string>{"cm_Move hint", "cm_Copy hint", "A menu"}));
    page.SelectButton(2);
    ASSERT_EQ(page.Toolbars().size(), 2u);
    // The sub-bar exists only while its menu is selected, so it can be fetched only after button 2
    // has been pressed.
    TLUXToolBar& sub = *page.Toolbars()[1];
    // The target button marks the place to insert before: cm_Move lands ahead of cm_View. The top
    // bar loses a button, which shifts the menu from index 2 to 1 in the checks below.
    page.MoveButtonToBar(*top.GetButton(0), sub, sub.GetButton(0));
    Settle();
    EXPECT_EQ(Hints(top), (std::vector<std::string>{"cm_Copy hint", "A menu"}));
    EXPECT_EQ(Hints(sub), (std::vector<std::string>{"cm_Move hint", "cm_View hint"}));
    auto& menu = dynamic_cast<TLUXMenuItem&>(*top.GetButton(1)->ToolItem());
    EXPECT_EQ(menu.SubItems.Count(), 2u) << "the sub-bar edits the menu's own items";
}

TEST_F(OptionsToolbarGui, SearchAndReplaceOverIconNamesProposesTheIconAndCountsTheFields)
{
    // Two icons contain the search text, one on the bar and one inside the menu; the separator has
    // no icon. That is where the count of 2 in the message box comes from.
    StoreBar("MainToolbar", {"cm_Copy", "-", "menu:cm_Copy"});
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    std::string proposed;
    controls::testing_support::DialogScript script;
    script.Then(
        [&proposed]
        {
            auto* dialog = controls::testing_support::OpenForm<editor::search::TfrmEditSearchReplace>(
                [](editor::search::TfrmEditSearchReplace&) { return true; });
            // Returning false tells the script that the dialog is not there yet, so this step is
            // tried again.
            if (!dialog)
                return false;
            // The proposal has to be read before the field is overwritten. The upper-case text
            // typed next still finds "cm_Copy", so the search ignores case here.
            proposed = dialog->cbSearchText->Text();
            dialog->cbSearchText->SetText("CM_COPY");
            dialog->cbReplaceText->SetText("mine");
            controls::testing_support::PostClick(*dialog->btnOK);
            return true;
        });
    script.OnBox(
        "Number of replacement: 2", [](controls::TfrmMsg& box)
        { controls::testing_support::PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbOK)); });
    // The script must be running before the click, because the search dialog and the message box
    // are answered while that call is being handled.
    script.Start();
    page.miSrcRplClick(pages::trfIcon);
    EXPECT_TRUE(Reaches([&script] { return script.Finished(); }));
    EXPECT_EQ(proposed, "cm_Copy") << "the selected button's icon";
    TLUXToolBar& top = *page.GetTopToolbar();
    EXPECT_EQ(dynamic_cast<TLUXNormalItem&>(*top.GetButton(0)->ToolItem()).Icon, "mine");
    auto& menu = dynamic_cast<TLUXMenuItem&>(*top.GetButton(2)->ToolItem());
    EXPECT_EQ(dynamic_cast<TLUXNormalItem&>(menu.SubItems[0]).Icon, "mine");
    // The command has the same text as the icon had, so its being unchanged shows that only the
    // requested field was searched.
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(menu.SubItems[0]).Command(), "cm_Copy");
}

TEST_F(OptionsToolbarGui, BarsTravelThroughFilesAndBackupsWithinOneSecondBothStay)
{
    StoreBar("MainToolbar", {"cm_Copy", "cm_Move"});
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    // Keeps answering for the whole test and counts as it goes: one box after the export, three
    // after the two backups.
    BoxAnswerer ok([](const std::string& text) { return text.starts_with("Saved!"); }, filesources::msmbOK);
    const std::string file = m_root / "exported.toolbar";
    AnswerFileDialog(file);
    page.miExportToAnythingClick(2);
    EXPECT_TRUE(Reaches([&ok] { return ok.Answered() == 1; }));
    ASSERT_NE(::GetFileAttributesW(::testing_support::Wide(file).c_str()), INVALID_FILE_ATTRIBUTES);

    // Removing cm_Move first makes the import visible: the one remaining button is followed by the
    // two from the file.
    page.SelectButton(1);
    page.btnDeleteButtonClick();
    AnswerFileDialog(file);
    page.miImportFromAnythingClick(2);
    EXPECT_EQ(Hints(*page.GetTopToolbar()), (std::vector<std::string>{"cm_Copy hint", "cm_Copy hint", "cm_Move hint"}));
    EXPECT_EQ(page.CurrentButton()->Tag(), 2) << "the last imported button is selected";
    // With 0x80 added the file replaces the bar's content, giving two buttons instead of five.
    page.miImportFromAnythingClick(2 | 0x80);
    EXPECT_EQ(Hints(*page.GetTopToolbar()), (std::vector<std::string>{"cm_Copy hint", "cm_Move hint"}));
    // With 0x10 added the file's buttons arrive wrapped in a single menu at the end: two buttons
    // become three, and the menu holds the two imported ones.
    page.miImportFromAnythingClick(2 | 0x10);
    TLUXToolBar& top = *page.GetTopToolbar();
    EXPECT_EQ(m_configErrors, std::vector<std::string>{});
    ASSERT_EQ(top.ButtonCount(), 3);
    auto* imported = dynamic_cast<TLUXMenuItem*>(top.GetButton(2)->ToolItem());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->Icon, "cm_configtoolbars");
    EXPECT_EQ(imported->Hint, "Imported RV toolbar");
    EXPECT_EQ(imported->SubItems.Count(), 2u);

    // Two backups in the same second: both stay.
    page.miExportToAnythingClick(3);
    page.miExportToAnythingClick(3);
    EXPECT_TRUE(Reaches([&ok] { return ok.Answered() == 3; }));
    // Both backups normally start within one second, so a file name built from the time alone
    // would let the second overwrite the first and leave one file.
    EXPECT_EQ(::testing_support::ListFolder(page.BackupFolder()).size(), 2u);
}

TEST_F(OptionsToolbarGui, TheMiddlePageEditsItsOwnNodeAndAMainBarFileImportsNothingThere)
{
    StoreBar("MainToolbar", {"cm_Copy"});
    StoreBar("MiddleToolbar", {"cm_Move", "cm_View"});
    mainwindow::TfrmMain& main = StartWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsToolbar"});
    auto& mainPage = PageOf<TfrmOptionsToolbar>(window);
    const std::string file = m_root / "main.toolbar";
    BoxAnswerer ok([](const std::string& text) { return text.starts_with("Saved!"); }, filesources::msmbOK);
    AnswerFileDialog(file);
    mainPage.miExportToAnythingClick(2);
    EXPECT_TRUE(Reaches([&ok] { return ok.Answered() == 1; }));

    window.SelectPage("TfrmOptionsToolbarMiddle");
    auto& middle = PageOf<TfrmOptionsToolbarMiddle>(window);
    EXPECT_EQ(Hints(*middle.GetTopToolbar()), (std::vector<std::string>{"cm_Move hint", "cm_View hint"}));
    AnswerFileDialog(file);
    // The file records which bar it holds. The middle page finds no middle bar in it, so its two
    // buttons stay as they were instead of gaining cm_Copy.
    middle.miImportFromAnythingClick(2);
    EXPECT_EQ(middle.GetTopToolbar()->ButtonCount(), 2) << "the main bar's file holds no middle bar";
    middle.SelectButton(0);
    middle.btnDeleteButtonClick();
    window.btnOKClick();
    Settle();
    EXPECT_EQ(StoredHints("Toolbars/MiddleToolbar"), (std::vector<std::string>{"cm_View hint"}));
    // Both pages were opened in this window and are covered by the same OK, yet the deletion may
    // touch only the middle bar's node.
    EXPECT_EQ(StoredHints("Toolbars/MainToolbar"), (std::vector<std::string>{"cm_Copy hint"}));
    EXPECT_EQ(Hints(*main.MiddleToolBar), (std::vector<std::string>{"cm_View hint"}));
}

TEST_F(OptionsToolbarGui, AButtonsHotKeyShowsAndTheKeyFileIsWrittenOnlyWhenAKeyChanged)
{
    StoreBar("MainToolbar", {"cm_Copy", "cm_Move"});
    mainwindow::TfrmMain& main = StartWindow();
    // The file is deleted before the page opens, so its mere existence later tells whether the
    // keys were saved.
    const std::string keyFile = ConfigFolder() + "shortcuts.scf";
    ::DeleteFileW(::testing_support::Wide(keyFile).c_str());
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    auto& item = dynamic_cast<TLUXNormalItem&>(*page.GetTopToolbar()->GetButton(1)->ToolItem());
    hotkeys::THMForm& form = *hotkeys::HotMan()->Forms().Find("Main");
    // The key is added directly to the manager, behind the page's back, so it does not count as an
    // edit on the page. It finds its button through the item's ID in the parameters, not through
    // its position on the bar.
    form.Hotkeys.Add({"Ctrl+Alt+T"}, {"ToolBarID=TfrmOptionsToolbar", "ToolItemID=" + item.GetID()},
                     "cm_ExecuteToolbarItem");
    page.SelectButton(1);
    EXPECT_EQ(page.lblHotkeyValue->Caption(), "Ctrl+Alt+T");
    EXPECT_TRUE(page.btnRemoveHotkey->Enabled());
    page.SelectButton(0);
    EXPECT_EQ(page.lblHotkeyValue->Caption(), "<none>");
    EXPECT_FALSE(page.btnRemoveHotkey->Enabled());

    // Apply is used because it saves like OK but leaves the window open, so the same page can go
    // on to the second half.
    GetOptionsForm()->btnApplyClick();
    Settle();
    EXPECT_EQ(::GetFileAttributesW(::testing_support::Wide(keyFile).c_str()), INVALID_FILE_ATTRIBUTES)
        << "no key changed";

    page.SelectButton(1);
    page.btnRemoveHotkeyClick();
    EXPECT_EQ(page.lblHotkeyValue->Caption(), "<none>");
    EXPECT_TRUE(page.HotkeysChanged());
    GetOptionsForm()->btnOKClick();
    Settle();
    ASSERT_NE(::GetFileAttributesW(::testing_support::Wide(keyFile).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::testing_support::ReadFileBytes(keyFile).find(item.GetID()), std::string::npos);
}

TEST_F(OptionsToolbarGui, TheExtraPageShowsTheBaseFolderOnlyForItsStyleAndSavesTheBits)
{
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbarExtra>(main);
    EXPECT_EQ(page.cbToolbarFilenameStyle->ItemIndex(), 0);
    EXPECT_FALSE(page.dePathToBeRelativeTo->Visible());
    page.cbToolbarFilenameStyle->SetItemIndex(2);
    // The handler is called by hand after the index is set; it is what shows or hides the folder
    // field.
    page.cbToolbarFilenameStyleChange();
    EXPECT_TRUE(page.dePathToBeRelativeTo->Visible());
    page.ckbToolbarCommand->SetChecked(true);
    page.ckbToolbarStartPath->SetChecked(true);
    page.dePathToBeRelativeTo->SetText("C:\\Base");
    GetOptionsForm()->btnOKClick();
    Settle();
    EXPECT_EQ(m_chain->settings.layoutButtonBarFilenameStyle, 2);
    // Each ticked box contributes one bit: command and start path together give 2 + 4 = 6, and the
    // bit of value 1 stays clear.
    EXPECT_EQ(m_chain->settings.layoutButtonBarPathModifierElements, 6);
    EXPECT_EQ(m_chain->settings.layoutButtonBarPathToBeRelativeTo, "C:\\Base");
}

TEST_F(OptionsToolbarGui, ApplyToAllRewritesTheMainBarsPathsByTheNewStyle)
{
    config::ExePath = "C:\\Prog\\";
    foundation::SetPathVariableFolders("C:\\Prog\\", ConfigFolder());
    // A guard object rather than a call at the end, because a failing ASSERT leaves the test early
    // and the folders are shared by the whole process.
    struct ResetFolders
    {
        ~ResetFolders() { foundation::SetPathVariableFolders({}, {}); }
    } resetFolders;
    TLUXToolBarItems items;
    auto program = std::make_unique<TLUXProgramItem>();
    // One path starts with the variable and two are written in full, so the two passes below can
    // show both directions: expanding the variable and putting it in.
    program->Command = "%NAVIGATOR_PATH%\\plugins\\x.exe";
    program->StartPath = "C:\\Prog\\plugins\\";
    program->Icon = "C:\\Prog\\plugins\\x.exe";
    items.Add(std::move(program));
    mainwindow::SaveToolbarItems(*m_chain->MainConfig(), "MainToolbar", items);
    mainwindow::TfrmMain& main = StartWindow();
    auto& extra = OpenPage<TfrmOptionsToolbarExtra>(main);
    // The extra page does not hold the bar itself; the click brings up the bar page and has the
    // paths rewritten there, which is why that page is fetched afterwards.
    extra.btnPathToBeRelativeToAllClick();
    auto& page = PageOf<TfrmOptionsToolbar>(*GetOptionsForm());
    EXPECT_EQ(CurrentClass(*GetOptionsForm()), "TfrmOptionsToolbar");
    auto* item = dynamic_cast<TLUXProgramItem*>(page.GetTopToolbar()->GetButton(0)->ToolItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Command, "C:\\Prog\\plugins\\x.exe") << "no bit set: the full path";
    EXPECT_EQ(page.edtExternalCommand->Text(), item->Command) << "the editor shows the rewritten path";

    GetOptionsForm()->SelectPage("TfrmOptionsToolbarExtra");
    // Style 1 with the command's box ticked puts the variable back in place of the "C:\Prog"
    // prefix, so the command returns to its first form. The item is rewritten in place, so the
    // pointer taken earlier still shows the result.
    extra.cbToolbarFilenameStyle->SetItemIndex(1);
    extra.ckbToolbarCommand->SetChecked(true);
    extra.btnPathToBeRelativeToAllClick();
    EXPECT_EQ(item->Command, "%NAVIGATOR_PATH%\\plugins\\x.exe");
    EXPECT_EQ(item->Icon, "C:\\Prog\\plugins\\x.exe") << "the icon's bit is clear";
}

TEST_F(OptionsToolbarGui, AnOddStoredSizeShowsAndSavesEvenAndTheBarSliderPullsTheIconSlider)
{
    // The slider counts in steps of two pixels: 25 / 2 gives position 12, which is shown and saved
    // as 12 * 2 = 24.
    m_chain->settings.layoutButtonBarButtonHeight = 25;
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    EXPECT_EQ(page.trbBarSize->Position(), 12);
    EXPECT_EQ(page.lblBarSizeValue->Caption(), "24");
    // An unrelated option is flipped so that the page has a change to save; the height then goes
    // along with it.
    page.cbFlatButtons->SetChecked(!page.cbFlatButtons->Checked());
    GetOptionsForm()->btnOKClick();
    Settle();
    EXPECT_EQ(m_chain->settings.layoutButtonBarButtonHeight, 24);

    auto& again = OpenPage<TfrmOptionsToolbar>(main);
    again.trbBarSize->SetPosition(10);
    // As with the other controls set from code, the handler is run by hand. Position 10 means a
    // bar of 20 pixels, and the icon slider follows to 8, which is 16 pixels.
    again.trbBarSize->onChange(*again.trbBarSize);
    EXPECT_EQ(again.trbIconSize->Position(), 8);
    EXPECT_EQ(again.lblIconSizeValue->Caption(), "16");
    EXPECT_EQ(again.GetTopToolbar()->ButtonHeight(), 20);
}

TEST_F(OptionsToolbarGui, TheOtherManagersBarFileFillsTheMiddleBarToo)
{
    // The trailing backslash lets the file names below be appended directly.
    const std::string foreign = m_root / "vn\\";
    ::CreateDirectoryW(::testing_support::Wide(foreign).c_str(), nullptr);
    ::CreateDirectoryW(::testing_support::Wide(foreign + "bars").c_str(), nullptr);
    ::testing_support::WriteFileBytes(foreign + "vastonav.exe", "MZ");
    // The main bar is the one beside the configuration file.
    ::testing_support::WriteFileBytes(foreign + "winnav.ini", "[Configuration]\r\nLanguage=ENG\r\n");
    ::testing_support::WriteFileBytes(foreign + "DEFAULT.bar", "[Buttonbar]\r\nButtoncount=0\r\n");
    const std::string barFile = foreign + "bars\\mine.bar";
    ::testing_support::WriteFileBytes(barFile, "[Buttonbar]\r\nButtoncount=2\r\n"
                                               "button1=x.ico\r\ncmd1=cm_SelectFiles\r\nmenu1=Select\r\n"
                                               "button2=\r\n");
    // The settings must point to the made-up installation before the window and the page are
    // created.
    m_chain->settings.qZSectionQZExecutableFilename = foreign + "vastonav.exe";
    m_chain->settings.qZSectionQZConfigFilename = foreign + "winnav.ini";
    m_chain->settings.qZSectionQZToolbarPath = foreign + "bars";
    StoreBar("MiddleToolbar", {"cm_Move"});
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbarMiddle>(main);
    AnswerFileDialog(barFile);
    page.miImportFromAnythingClick(1);
    TLUXToolBar& top = *page.GetTopToolbar();
    EXPECT_EQ(m_configErrors, std::vector<std::string>{});
    // One button was there and the file adds two, so the imported ones stand at 1 and 2.
    ASSERT_EQ(top.ButtonCount(), 3);
    auto* imported = dynamic_cast<TLUXCommandItem*>(top.GetButton(1)->ToolItem());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->Command(), "cm_MarkPlus") << "the other manager's command as ours";
    // The second entry of the file has an empty button line and no command, and that is read as a
    // separator.
    EXPECT_NE(dynamic_cast<TLUXSeparatorItem*>(top.GetButton(2)->ToolItem()), nullptr);
    EXPECT_EQ(page.CurrentButton(), top.GetButton(2));
}

TEST_F(OptionsToolbarGui, AHotKeyEditedForAButtonIsWrittenAndRunsTheButtonInTheMainWindow)
{
    TLUXToolBarItems items;
    auto command = std::make_unique<TLUXCommandItem>(nullptr);
    command->SetCommand("cm_Options");
    // The parameter names a page other than the one in use, so the last check can tell that the
    // button ran with its own parameters.
    command->Params = {"TfrmOptionsMouse"};
    items.Add(std::move(command));
    mainwindow::SaveToolbarItems(*m_chain->MainConfig(), "MainToolbar", items);
    mainwindow::TfrmMain& main = StartWindow();
    auto& page = OpenPage<TfrmOptionsToolbar>(main);
    controls::testing_support::DialogScript script;
    script.Then(
        []
        {
            auto* dialog = controls::testing_support::OpenForm<TfrmEditHotkey>([](TfrmEditHotkey&) { return true; });
            if (!dialog)
                return false;
            EXPECT_FALSE(dialog->edtParameters->Visible()) << "the parameters are the button's own";
            dialog->SetShortcuts({"Ctrl+Alt+T"});
            dialog->CheckHotkeyConflicts();
            controls::testing_support::PostClick(*dialog->btnOK);
            return true;
        });
    script.Start();
    page.btnEditHotkeyClick();
    // Checked without waiting: the edit call returns only when its dialog has been closed, so the
    // script must be through by then.
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(page.lblHotkeyValue->Caption(), "Ctrl+Alt+T");
    GetOptionsForm()->btnOKClick();
    Settle();
    // Also a precondition for the wait further down, which would succeed at once if the old window
    // were still open.
    EXPECT_EQ(GetOptionsForm(), nullptr);
    const std::string keys = ::testing_support::ReadFileBytes(ConfigFolder() + "shortcuts.scf");
    EXPECT_NE(keys.find("cm_ExecuteToolbarItem"), std::string::npos);

    // What the main window runs for the key (its key dispatch has tests of its own).
    hotkeys::THotkey* bound = hotkeys::HotMan()->Forms().Find("Main")->Hotkeys.Find({"Ctrl+Alt+T"});
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->Command, "cm_ExecuteToolbarItem");
    // Runs the command with the parameters stored with the key, which identify the bar and the
    // button. The command then has to find that button and execute cm_Options for it.
    EXPECT_EQ(main.CommandTable().ExecuteCommand(bound->Command, bound->Params), commands::cerSuccess);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; })) << "the button ran";
    Settle();
    EXPECT_EQ(CurrentClass(*GetOptionsForm()), "TfrmOptionsMouse");
}

} // namespace
} // namespace options
