// clang-format off
// First: the fakes name a member that windows.h renames.
#include "main/commands/MainCommandsFakes.h"
// clang-format on

#include "config/ConfigKeys.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Text.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindDlg.h"
#include "tools/search/FindThread.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace search
{
namespace
{

using namespace commands;
using namespace commands::fakes;

// The main window's four actions the find window puts into its menus.
class TFakeMainCommands final : public IFormCommands
{
public:
    TFakeMainCommands()
    {
        // The handler keeps this and the name pointer, so the object has to stay where it is and
        // the names have to be string literals or live as long.
        const auto add = [this](const char* name, const char* caption, framework::ShortCut shortCut)
        {
            framework::Action& action = m_actions.Add(name, caption, shortCut);
            action.onExecute = [this, name](framework::Action&) { executed.push_back(name); };
        };
        add("actDeleteSearches", "Delete Searches", {});
        add("actAddNewSearch", "New Search...", {'F', framework::ShiftCtrl | framework::ShiftShift});
        add("actViewSearches", "View Open Searches", {'V', framework::ShiftCtrl | framework::ShiftShift});
        add("actConfigSearches", "Configuration of Searches", {});
    }
    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) override
    {
        // Logs the command with its first parameter alone, separated by a space. Direct commands
        // and menu actions share the one list, so a test sees them in the order they ran.
        executed.push_back(std::string(command) + (params.empty() ? "" : " " + params.front()));
        return cerSuccess;
    }
    std::string GetCommandCaption(std::string_view, TCommandCaptionType) const override { return {}; }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view command) const override
    {
        // Drops the three characters of "cm_" and puts "act" in front, so "cm_ViewSearches" finds
        // "actViewSearches". A command shorter than three characters would make substr throw.
        return m_actions.Find("act" + std::string(command.substr(3)));
    }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }
    std::vector<std::string> executed;

private:
    framework::ActionList m_actions;
};

// Opens real find windows over a temporary folder. For the length of a test it replaces the
// settings used by the find windows with its own and empties the shared template list, so tests do
// not see each other's changes.
class FindDlgCommandsGuiTest : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // Two texts and a log: "*" finds three files, and "*.txt" without "b.*" finds one.
        for (const char* name : {"a.txt", "b.txt", "c.log"})
            testing_support::WriteFileBytes(m_folder / name, "x");
        m_main.active.path = m_folder.Path();
        m_main.active.source = filesources::TFileSystemFileSource::GetSharedInstance();
        // The previous pointer is kept for TearDown, since settings dies with the fixture and must
        // not stay registered.
        m_savedSettings = FindSettings();
        SetFindSettings(&settings);
        SearchTemplates().Clear();
    }
    void TearDown() override
    {
        // Walks over a copy, because closing a window takes it out of the list that is being read.
        for (TfrmFindDlg* window : std::vector<TfrmFindDlg*>(FindWindowList()))
            window->CancelCloseAndFreeMem();
        // Comes before the settings are put back, so whatever the closing windows still do meets
        // this fixture's settings and not the previous ones.
        Settle();
        SearchTemplates().Clear();
        SetFindSettings(m_savedSettings);
        GuiTestFixture::TearDown();
    }
    // Replaces the window's message, question and input boxes with functions that record their
    // text. A real box would be modal and would hold the test until someone answered it.
    TfrmFindDlg& Open(bool newInstance = false)
    {
        TfrmFindDlg& window = ShowFindDlg(m_main, "", newInstance);
        window.showError = [this](const std::string& text) { errors.push_back(text); };
        window.showInfo = [this](const std::string& text) { infos.push_back(text); };
        window.askYesNo = [this](const std::string& text)
        {
            questions.push_back(text);
            return answer;
        };
        window.askText = [this](const std::string&, const std::string& prompt, std::string& value)
        {
            // The prompt is recorded together with the value it offers, before that value is
            // overwritten. "Template name:" followed by "Texts" shows that "Texts" was proposed.
            prompts.push_back(prompt + value);
            // An empty queue plays the user who cancels. Otherwise the first name is used up, so a
            // test puts in one name for each prompt it wants accepted.
            if (names.empty())
                return false;
            value = names.front();
            names.erase(names.begin());
            return true;
        };
        return window;
    }
    static bool Search(TfrmFindDlg& window)
    {
        window.cm_Start();
        // Messages are pumped while waiting, so the window can go on working during the search.
        // False means that the search was still running when the limit ran out.
        return PumpUntil([&window] { return !window.Searching(); }, 20);
    }
    // An item with an action shows that action's caption, so its own is used only when it has
    // none. Separators come out as "-".
    static std::vector<std::string> Captions(const framework::MenuItem& menu)
    {
        std::vector<std::string> captions;
        for (const framework::MenuItem* item : menu.Items())
            captions.push_back(item->GetAction() ? item->GetAction()->Caption() : item->Caption());
        return captions;
    }

    testing_support::TestFolder m_folder;
    TFakeMainWindow m_main;
    config::TMainSettings settings;
    config::TMainSettings* m_savedSettings = nullptr;
    std::vector<std::string> errors, infos, questions, prompts, names;
    // False answers No to askYesNo until a test changes it.
    bool answer = false;
};

TEST_F(FindDlgCommandsGuiTest, EveryCommandRunsThroughItsTableWithItsActionsCaption)
{
    TfrmFindDlg& window = Open();
    const std::pair<const char*, const char*> commands[] = {
        {"cm_Start", "Start"},
        {"cm_Cancel", "Cancel"},
        {"cm_CancelClose", "Cancel search and close window"},
        {"cm_Close", "Close"},
        {"cm_NewSearch", "New search"},
        {"cm_NewSearchClearFilters", "New search (clear filters)"},
        {"cm_LastSearch", "Last search"},
        {"cm_IntelliFocus", "Find Data"},
        {"cm_View", "View"},
        {"cm_Edit", "Edit"},
        {"cm_GoToFile", "Go to file"},
        {"cm_FeedToListbox", "Feed to listbox"},
        {"cm_PageNext", "Switch to Next Page"},
        {"cm_PagePrev", "Switch to Previous Page"},
        {"cm_PageStandard", "Go to page \"Standard\""},
        {"cm_PageAdvanced", "Go to page \"Advanced\""},
        {"cm_PagePlugins", "Go to page \"Plugins\""},
        {"cm_PageLoadSave", "Go to page \"Load/Save\""},
        {"cm_PageResults", "Go to page \"Results\""},
        {"cm_FreeFromMem", "Cancel search, close and free from memory"},
        {"cm_FreeFromMemAllOthers", "For all other \"Find files\", cancel, close and free from memory"},
        {"cm_ConfigFileSearchHotKeys", "Configuration of hot keys"},
    };
    rtl::TStringList listed;
    // Filled from the command table itself, so the count below fails when a command is added or
    // removed without changing the list above.
    window.GetCommandsList(listed);
    EXPECT_EQ(listed.Count(), static_cast<int>(std::size(commands)));
    for (const auto& [command, caption] : commands)
    {
        EXPECT_EQ(window.GetCommandCaption(command, cctShort), caption) << command;
        // Asserted, because a command without an action would have no caption, shortcut or enabled
        // state to check.
        ASSERT_NE(window.GetCommandAction(command), nullptr) << command;
    }
    // Commands run by name; a disabled action's command is refused.
    EXPECT_EQ(window.ExecuteCommand("cm_PageAdvanced", {}), cerSuccess);
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpAdvanced);
    // There are no results yet, so there is no file to view. The refusal has its own code,
    // different from the one for the unknown command below.
    EXPECT_EQ(window.ExecuteCommand("cm_View", {}), cerDisabled);
    EXPECT_EQ(window.ExecuteCommand("cm_Nothing", {}), cerNotFound);

    // The pages go round both ways.
    window.pgcSearch->SetActivePageIndex(fpResults);
    window.ExecuteCommand("cm_PageNext", {});
    // Results is the last page, so going on from it leads to Standard, and one step back from
    // Standard returns to Results.
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpStandard);
    window.ExecuteCommand("cm_PagePrev", {});
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpResults);
    window.ExecuteCommand("cm_PagePrev", {});
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpLoadSave);

    // Alone, the window has no others to free.
    window.ExecuteCommand("cm_FreeFromMemAllOthers", {});
    EXPECT_EQ(infos,
              (std::vector<std::string>{"Sorry, no other \"Find files\" window to close and free from memory..."}));
    // The first window still exists, so true is needed to get a second one.
    TfrmFindDlg& second = Open(true);
    second.ExecuteCommand("cm_FreeFromMemAllOthers", {});
    // The other window is gone from the list once this has run. The reference named window must
    // not be used from here on.
    Settle();
    EXPECT_EQ(FindWindowList(), (std::vector<TfrmFindDlg*>{&second}));
}

TEST_F(FindDlgCommandsGuiTest, MenusListTheCommandsWithTheMainWindowsActions)
{
    // Declared before the window and therefore destroyed after it: the window's copied actions run
    // handlers that write into this object.
    TFakeMainCommands main;
    TfrmFindDlg window;
    window.AddMainWindowActions(main);
    // The bar is dereferenced next, so a missing one has to end the test here.
    ASSERT_NE(window.mmMain, nullptr);
    std::vector<std::string> menus;
    for (const framework::MenuItem* item : window.mmMain->Items().Items())
        menus.push_back(item->Caption());
    EXPECT_EQ(menus, (std::vector<std::string>{"&Action", "&View", "&Result", "Options"}));
    EXPECT_EQ(Captions(*window.miAction),
              (std::vector<std::string>{"&New search", "New search (clear filters)", "&Last search", "&Start",
                                        "C&ancel", "-", "&Close", "Cancel search and close window",
                                        "Cancel search, close and free from memory",
                                        "For all others, cancel, close and free from memory", "Delete Searches"}));
    EXPECT_EQ(Captions(*window.miViewTab),
              (std::vector<std::string>{"Go to page \"Standard\"", "Go to page \"Advanced\"", "Go to page \"Plugins\"",
                                        "Go to page \"Load/Save\"", "Go to page \"Results\"", "-", "New Search...",
                                        "View Open Searches"}));
    EXPECT_EQ(Captions(*window.miResult),
              (std::vector<std::string>{"&View", "&Edit", "Feed to &listbox", "&Go to file"}));
    EXPECT_EQ(Captions(*window.miOptions),
              (std::vector<std::string>{"Configuration of Searches", "Configuration of hot keys"}));
    // The copies keep their shortcuts and run the main window's handlers.
    const framework::Action* copy = window.miViewTab->Items()[6]->GetAction();
    EXPECT_EQ(framework::ShortCutToText(copy->GetShortCut()), "Ctrl+Shift+F");
    window.miViewTab->Items()[7]->Click();
    // The entry comes from the action's own handler, so the click on the copy really reached the
    // main window's action.
    EXPECT_EQ(main.executed, (std::vector<std::string>{"actViewSearches"}));

    // Without the menu bar setting the window has none.
    settings.fileOperationsShowMenuBarInFindFiles = false;
    // Built after the setting changed; the window above keeps the bar it was created with.
    TfrmFindDlg bare;
    EXPECT_EQ(bare.mmMain, nullptr);
}

TEST_F(FindDlgCommandsGuiTest, NewLastSearchAndFindData)
{
    TfrmFindDlg& window = Open();
    // No search yet: nothing to load.
    window.cmbFindFileMask->SetText("*.keep");
    // SetText changes the control; Pull brings the criteria in step before the command runs, so
    // the check below is about what the command did.
    window.Pull();
    window.cm_LastSearch();
    EXPECT_EQ(window.cmbFindFileMask->Text(), "*.keep");

    window.cmbFindFileMask->SetText("*.txt");
    window.cmbExcludeFiles->SetText("b.*");
    // Start takes the two texts from the controls itself, without a Pull. This search is also the
    // one that "last search" brings back further down.
    ASSERT_TRUE(Search(window));
    // Of "a.txt" and "b.txt" the exclusion removes the second, so one entry remains.
    ASSERT_EQ(window.lsFoundedFiles->Count(), 1);
    // Asked, and No: the criteria stay, the results and status go.
    settings.fileOperationsNewSearchClearFiltersAction = 2;
    // Under setting 2 the command asks first. The answer is still false, so the filters must
    // survive while the list, status and caption are reset.
    window.ExecuteCommand("cm_NewSearch", {});
    EXPECT_EQ(questions, (std::vector<std::string>{"Do you want to clear filters for this new search?"}));
    EXPECT_EQ(window.cmbFindFileMask->Text(), "*.txt");
    EXPECT_EQ(window.cmbExcludeFiles->Text(), "b.*");
    EXPECT_EQ(window.lsFoundedFiles->Count(), 0);
    EXPECT_EQ(window.lblStatus->Caption(), "");
    EXPECT_EQ(window.lblFound->Caption(), "");
    EXPECT_EQ(window.Caption(), "Find files");
    EXPECT_EQ(window.pgcSearch->ActivePageIndex(), fpStandard);

    // "filters=clear" clears under setting 0 too; the start path stays.
    settings.fileOperationsNewSearchClearFiltersAction = 0;
    window.ExecuteCommand("cm_NewSearch", {"filters=clear"});
    // Still one question: the parameter decides by itself and nothing is asked.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(window.cmbExcludeFiles->Text(), "");
    EXPECT_EQ(window.cmbFindPathStart->Text(), m_folder.Path());

    // The last search comes back without its start path.
    window.cmbFindPathStart->SetText("C:\\elsewhere");
    window.Pull();
    window.ExecuteCommand("cm_LastSearch", {});
    // "b.*" was cleared above, so it can only come from the record kept when the search started.
    // The path typed since then stays, because a last search is loaded without its own.
    EXPECT_EQ(window.cmbExcludeFiles->Text(), "b.*");
    EXPECT_EQ(window.cmbFindPathStart->Text(), "C:\\elsewhere");

    // Find Data goes from the mask to the text and back.
    window.cmbFindFileMask->SetFocus();
    // The command goes by where the focus is. From the mask it checks the text option and moves to
    // the text.
    window.ExecuteCommand("cm_IntelliFocus", {});
    EXPECT_TRUE(window.cbFindText->Checked());
    EXPECT_TRUE(window.cmbFindText->Focused());
    // Now the focus is already in the text, so the same command clears the option and goes back to
    // the mask.
    window.ExecuteCommand("cm_IntelliFocus", {});
    EXPECT_FALSE(window.cbFindText->Checked());
    EXPECT_TRUE(window.cmbFindFileMask->Focused());
}

TEST_F(FindDlgCommandsGuiTest, TemplatesAreSavedLoadedReplacedAndDeleted)
{
    TfrmFindDlg& window = Open();
    window.cmbFindFileMask->SetText("*.txt");
    window.Pull();
    // Queued before the click, because the prompt is answered while the click handler is still
    // running.
    names = {"Texts"};
    window.btnSearchSaveWithStartingPathClick();
    window.cmbFindFileMask->SetText("*.log");
    window.cmbFindPathStart->SetText("C:\\other");
    window.Pull();
    names = {"Logs"};
    // The plain save leaves the start path out: "C:\\other" is in the control but does not appear
    // in the description below.
    window.btnSearchSaveClick();
    ASSERT_EQ(SearchTemplates().Count(), 2);
    EXPECT_EQ(window.lbSearchTemplates->Items(), (std::vector<std::string>{"Texts", "Logs"}));
    // A newly saved template becomes the selected one.
    EXPECT_EQ(window.lbSearchTemplates->ItemIndex(), 1);
    EXPECT_EQ(window.lblSearchContents->Caption(), "\"*.log\"");
    // The second prompt offered the name saved last.
    EXPECT_EQ(prompts, (std::vector<std::string>{"Template name:", "Template name:Texts"}));

    // Loading the one with a start path restores it; the other leaves the start path alone.
    window.lbSearchTemplates->SetItemIndex(0);
    // Called by hand because the test relies on no event from SetItemIndex; the handler is what
    // refreshes the description.
    window.lbSearchTemplatesSelectionChange();
    // A stored start path is appended after "->". Its absence marks a template that leaves the
    // path alone when loaded.
    EXPECT_EQ(window.lblSearchContents->Caption(), "\"*.txt\" -> \"" + m_folder.Path() + "\"");
    window.btnSearchLoadClick();
    EXPECT_EQ(window.cmbFindPathStart->Text(), m_folder.Path());
    EXPECT_EQ(window.cmbFindFileMask->Text(), "*.txt");
    window.cmbFindPathStart->SetText("C:\\kept");
    window.Pull();
    window.lbSearchTemplates->SetItemIndex(1);
    // No selection handler is called this time: loading goes by the list's current index.
    window.btnSearchLoadClick();
    EXPECT_EQ(window.cmbFindPathStart->Text(), "C:\\kept");
    EXPECT_EQ(window.cmbFindFileMask->Text(), "*.log");

    // The same name in other letters replaces the criteria and keeps the stored name.
    window.cmbFindFileMask->SetText("*.md");
    window.Pull();
    // Differs from "Texts" in letter case alone, so it has to hit the existing template and the
    // count stays at 2.
    names = {"TEXTS"};
    window.btnSearchSaveClick();
    ASSERT_EQ(SearchTemplates().Count(), 2);
    EXPECT_EQ(SearchTemplates().GetTemplate(0)->GetTemplateName(), "Texts");
    EXPECT_EQ(SearchTemplates().GetTemplate(0)->SearchRecord().FilesMasks, "*.md");
    // The selection moves to the replaced template, not to the end of the list.
    EXPECT_EQ(window.lbSearchTemplates->ItemIndex(), 0);

    // A cancelled prompt saves nothing.
    window.btnSearchSaveClick();
    // The queue of names is empty after "TEXTS" was used, so the prompt reported a cancel.
    EXPECT_EQ(SearchTemplates().Count(), 2);

    // Deleting the last selects the new last; deleting everything empties the description.
    window.lbSearchTemplates->SetItemIndex(1);
    // Removes "Logs" at position 1. Position 1 no longer exists afterwards, so the selection has
    // to move to 0 and the description with it.
    window.btnSearchDeleteClick();
    EXPECT_EQ(window.lbSearchTemplates->Items(), (std::vector<std::string>{"Texts"}));
    EXPECT_EQ(window.lbSearchTemplates->ItemIndex(), 0);
    EXPECT_EQ(window.lblSearchContents->Caption(), "\"*.md\"");
    // Deletes the remaining template without choosing it first, which works because the selection
    // was moved for it.
    window.btnSearchDeleteClick();
    EXPECT_EQ(SearchTemplates().Count(), 0);
    EXPECT_EQ(window.lblSearchContents->Caption(), "");
}

TEST_F(FindDlgCommandsGuiTest, OnAnArchiveTemplatesItsPackerCannotRunAreLocked)
{
    // Each entry pairs a name with a function that changes one field, so the templates differ in
    // exactly the option under test. The lambdas capture nothing and therefore convert to plain
    // function pointers.
    for (const auto& [name, set] :
         std::initializer_list<std::pair<const char*, void (*)(TSearchTemplateRec&)>>{
             {"plain", [](TSearchTemplateRec&) {}},
             {"dups", [](TSearchTemplateRec& r) { r.Duplicates = true; }},
             {"replace", [](TSearchTemplateRec& r) { r.IsReplaceText = true; }}})
    {
        auto made = std::make_unique<TSearchTemplate>();
        made->SetTemplateName(name);
        TSearchTemplateRec record;
        record.FilesMasks = "*.txt";
        set(record);
        made->SetSearchRecord(record);
        // The list takes ownership here; made is null afterwards.
        SearchTemplates().Add(std::move(made));
    }
    TfrmFindDlg& window = Open();
    // Capabilities of 0 allow neither duplicates nor replacing, which leaves "plain" as the one
    // template that may be loaded.
    window.SetupForFileSource(true, 0, "C:\\pack.zip");
    window.pgcSearch->SetActivePageIndex(fpLoadSave);
    // Positions follow the order in which the templates were added above.
    const std::pair<int, bool> expected[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& [index, enabled] : expected)
    {
        window.lbSearchTemplates->SetItemIndex(index);
        window.lbSearchTemplatesSelectionChange();
        // The whole panel is locked, so a template that cannot run here cannot be reached through
        // the buttons on it.
        EXPECT_EQ(window.pnlLoadSaveBottomButtons->Enabled(), enabled) << index;
    }
    // On the disk every template can be loaded.
    window.SetupForFileSource(false, 0, {});
    // The selection is still "replace", the last one refused, so the same template goes from
    // locked to available.
    window.lbSearchTemplatesSelectionChange();
    EXPECT_TRUE(window.pnlLoadSaveBottomButtons->Enabled());
}

TEST_F(FindDlgCommandsGuiTest, DefiningATemplateCancelledAtTheNameKeepsTheCallersName)
{
    // The modal window is driven from inside its own loop.
    const auto drive = [](const std::function<bool()>& answer)
    {
        // The work is queued before the modal call and runs once that call's loop handles
        // messages. The answer is copied into it, since drive has returned by then and its
        // parameter is gone.
        rtl::Queue(
            [answer]
            {
                // The caller gets no reference to the modal window, so it is looked up among the
                // open forms by its mode.
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* window = dynamic_cast<TfrmFindDlg*>(form);
                        window && window->Mode() == TFindDlgMode::DefineTemplate)
                    {
                        EXPECT_TRUE(window->btnSaveTemplate->Visible());
                        EXPECT_FALSE(window->btnStart->Visible());
                        EXPECT_EQ(window->Caption(), "Define template");
                        // The modal window stays out of the list of find windows, so commands that
                        // act on the others do not reach it.
                        EXPECT_TRUE(FindWindowList().empty());
                        window->cmbFindFileMask->SetText("*.txt");
                        window->askText = [answer](const std::string&, const std::string&, std::string& value)
                        {
                            // The value is changed even when the prompt is then cancelled. A
                            // caller that used it without looking at the result would lose the
                            // name "Caller".
                            value = "Made";
                            return answer();
                        };
                        window->btnSaveTemplate->Click();
                    }
            });
    };
    std::string name = "Caller";
    // Must come before the modal call: with nothing queued, the window would wait for a user.
    drive([] { return false; });
    EXPECT_FALSE(ShowDefineTemplateDlg(name));
    EXPECT_EQ(name, "Caller");
    // Cancelling at the name also leaves the template list as it was.
    EXPECT_EQ(SearchTemplates().Count(), 0);

    drive([] { return true; });
    EXPECT_TRUE(ShowDefineTemplateDlg(name));
    EXPECT_EQ(name, "Made");
    // Asserted before the pointer is used: accepting the name has to store the template as well as
    // return its name.
    ASSERT_NE(SearchTemplates().FindTemplate("Made"), nullptr);
    EXPECT_EQ(SearchTemplates().FindTemplate("Made")->SearchRecord().FilesMasks, "*.txt");
}

TEST_F(FindDlgCommandsGuiTest, EditingATemplateMakesOneOrChangesTheGivenOne)
{
    const auto drive = [](const char* mask, int result)
    {
        // Mask and result are copied into the queued work, which runs inside the modal loop after
        // drive has returned.
        rtl::Queue(
            [mask, result]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (auto* window = dynamic_cast<TfrmFindDlg*>(form);
                        window && window->Mode() == TFindDlgMode::EditTemplate)
                    {
                        EXPECT_TRUE(window->btnUseTemplate->Visible());
                        window->cmbFindFileMask->SetText(mask);
                        // Setting the result ends the modal loop, so no button has to be clicked.
                        window->SetModalResult(result);
                    }
            });
    };
    std::unique_ptr<filesources::TSearchTemplate> edited;
    drive("*.txt", framework::mrCancel);
    EXPECT_FALSE(ShowEditTemplateDlg(edited));
    // A cancelled edit must not leave a new template behind, even though the mask was already
    // typed.
    EXPECT_EQ(edited, nullptr);
    drive("*.txt", framework::mrOk);
    ASSERT_TRUE(ShowEditTemplateDlg(edited));
    // The caller holds the base type from filesources; the cast shows that the object made is this
    // module's own class and gives access to its record.
    const auto* made = dynamic_cast<const TSearchTemplate*>(edited.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SearchRecord().FilesMasks, "*.txt");
    // A template made this way carries no start path, so it can be applied in any folder.
    EXPECT_EQ(made->SearchRecord().StartPath, "");
    // The given template comes in loaded and goes out changed.
    drive("*.log", framework::mrOk);
    ASSERT_TRUE(ShowEditTemplateDlg(edited));
    // The same object is changed in place, so made, taken before the second edit, still points at
    // the edited template.
    EXPECT_EQ(edited.get(), made);
    EXPECT_EQ(made->SearchRecord().FilesMasks, "*.log");
}

TEST_F(FindDlgCommandsGuiTest, ResultsListArrowsRightClicksAndZoom)
{
    TfrmFindDlg& window = Open();
    window.cmbFindFileMask->SetText("*");
    ASSERT_TRUE(Search(window));
    framework::VirtualListBox& list = *window.lsFoundedFiles;
    ASSERT_EQ(list.Count(), 3);

    // Left or Right leaves the list for the button it was entered from, else "New search".
    const auto press = [&list](std::uint16_t key)
    {
        // Focus is set first, because the previous press moved it to a button.
        list.SetFocus();
        list.onKeyDown(list, key, 0);
        // The handler takes the key by reference and sets it to 0 once handled, so a result of 0
        // means that the list itself no longer acts on the arrow.
        return key;
    };
    EXPECT_EQ(press(VK_RIGHT), 0);
    EXPECT_TRUE(window.btnNewSearch->Focused());
    std::uint16_t key = VK_LEFT;
    // Enters the list from the Close button and by that makes Close the place to return to; before
    // this the list had not been entered from a button, so "New search" was used.
    window.btnClose->onKeyDown(*window.btnClose, key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(list.Focused());
    press(VK_LEFT);
    EXPECT_TRUE(window.btnClose->Focused());

    // A right click on an entry outside the selection makes it the selection; inside, it stays.
    list.SetItemIndex(0);
    // Selects entries near the top, while the click below goes to entry 2, outside the selection.
    list.SetSelected(1, true);
    RECT item{};
    ::SendMessageW(list.Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    framework::MouseEvent right;
    right.button = framework::MouseButton::Right;
    // Two pixels inside the entry's rectangle, so the point hits the entry and not the edge it
    // shares with its neighbour.
    right.point = {item.left + 2, item.top + 2};
    list.onMouseDown(list, right);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{2}));
    list.SetSelected(0, true);
    ::SendMessageW(list.Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    right.point = {item.left + 2, item.top + 2};
    list.onMouseDown(list, right);
    // Entry 0 was just added to the selection, so clicking it leaves both 0 and 2 selected and a
    // menu command can act on the pair.
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{0, 2}));

    // With Ctrl the system's menu stands in for the list's own.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const auto withCtrl = [&](bool down)
    {
        // The high bit means that the key is down. SetKeyboardState changes the state of this
        // thread and presses no real key.
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
        bool handled = false;
        // The position -1, -1 is what Windows passes when a context menu is opened from the
        // keyboard.
        list.onContextPopup(list, {-1, -1}, handled);
        return handled;
    };
    EXPECT_FALSE(withCtrl(false));
    EXPECT_TRUE(withCtrl(true));
    // Releases Ctrl again, because the thread's key state outlasts the lambda and would affect
    // what follows.
    withCtrl(false);

    // Ctrl and the wheel size the results font within its bounds, in the settings too.
    settings.mouseZoomWithCtrlWheel = true;
    // A reference into the settings, so changes made by the window are seen here without fetching
    // the font again.
    config::TRVFontOptions& font = settings.fonts[config::rvfSearchResults];
    font.size = 10;
    font.maxValue = 11;
    // One notch of the wheel is 120. The first takes the size from 10 to 11; the second meets the
    // maximum and changes nothing, yet still counts as handled, so the list does not scroll.
    EXPECT_TRUE(list.onMouseWheel(list, framework::ShiftCtrl, 120, {}));
    EXPECT_TRUE(list.onMouseWheel(list, framework::ShiftCtrl, 120, {}));
    EXPECT_EQ(font.size, 11);
    EXPECT_EQ(list.GetFont().PointSize(), 11);
    EXPECT_TRUE(list.onMouseWheel(list, framework::ShiftCtrl, -120, {}));
    EXPECT_EQ(list.GetFont().PointSize(), 10);
    // False hands the wheel back to the list for scrolling, both without Ctrl and, below, with the
    // zoom setting off.
    EXPECT_FALSE(list.onMouseWheel(list, framework::ShiftNone, 120, {}));
    settings.mouseZoomWithCtrlWheel = false;
    EXPECT_FALSE(list.onMouseWheel(list, framework::ShiftCtrl, 120, {}));
    // Neither refused turn touched the stored size, which is still the 10 left by the turn
    // downwards.
    EXPECT_EQ(font.size, 10);
}

} // namespace
} // namespace search
