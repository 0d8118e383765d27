// The find-files window's commands, its menus and buttons, the "Load/Save" page of saved templates
// and the two modes in which other dialogs use the window to define or edit a template.
#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
#include "main/commands/CommandParams.h"
#include "main/commands/CommandTexts.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/AsciiCase.h"
#include "tools/search/FindDlg.h"
#include "tools/search/FindThread.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

namespace search
{

using namespace framework;
using commands::TCommandParams;

namespace
{

// Connects the find-files window's actions to its methods and runs the saved-template side of it.
// One table names the actions that buttons and menus share; a second maps command names to small
// adapter functions that cast the window and call a method. Template commands move criteria
// between the window and the program's template list as a TSearchTemplateRec, with the list box
// kept parallel to that list by index. For other dialogs the window runs modally: a prepare step
// fills it, and a confirm step reads it back before it is destroyed.
constexpr const char* kCategory = "Find files";

// CB_SETEDITSEL takes the start and end of the selection packed in one value; 0 and -1 together
// select the whole edit text.
void SelectAllText(ComboBox& combo)
{
    // The message needs a real window. Before the combo has one nothing is selected, which is why
    // the template modes call this on activation and not during set-up.
    if (combo.HandleAllocated())
        ::SendMessageW(combo.Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

struct TActionText
{
    const char* name;
    const char* caption;
};

// The names are the keys that Act() looks up, so renaming one here means renaming it wherever
// Act() or a menu list uses it. An ampersand in a caption marks the access key.
constexpr TActionText kActions[] = {
    {"actStart", "&Start"},
    {"actCancel", "C&ancel"},
    {"actCancelClose", "Cancel search and close window"},
    {"actClose", "&Close"},
    {"actNewSearch", "&New search"},
    {"actNewSearchClearFilters", "New search (clear filters)"},
    {"actLastSearch", "&Last search"},
    {"actIntelliFocus", "Find Data"},
    {"actView", "&View"},
    {"actEdit", "&Edit"},
    {"actGoToFile", "&Go to file"},
    {"actFeedToListbox", "Feed to &listbox"},
    {"actPageNext", "Switch to Nex&t Page"},
    {"actPagePrev", "Switch to &Previous Page"},
    {"actPageStandard", "Go to page \"Standard\""},
    {"actPageAdvanced", "Go to page \"Advanced\""},
    {"actPagePlugins", "Go to page \"Plugins\""},
    {"actPageLoadSave", "Go to page \"Load/Save\""},
    {"actPageResults", "Go to page \"Results\""},
    {"actFreeFromMem", "Cancel search, close and free from memory"},
    {"actFreeFromMemAllOthers", "For all other \"Find files\", cancel, close and free from memory"},
    {"actConfigFileSearchHotKeys", "Configuration of hot keys"},
};

// The method is a template argument, so each instantiation is a plain function whose address fits
// the command table. The cast is unchecked: the component passed in must be a TfrmFindDlg.
template <void (TfrmFindDlg::*Method)()> void Run(Component& window, const TCommandParams&)
{
    (static_cast<TfrmFindDlg&>(window).*Method)();
}

// The page index is fixed at compile time, which gives each page command its own table entry
// without a window method behind it.
template <int Page> void RunPage(Component& window, const TCommandParams&)
{
    static_cast<TfrmFindDlg&>(window).pgcSearch->SetActivePageIndex(Page);
}

void RunGoToFile(Component& window, const TCommandParams& params)
{
    // The default stands when no "close" parameter is given; "close=false" goes to the file and
    // keeps the window open.
    bool close = true;
    std::string value;
    if (commands::FindParamValue(params, "close", value))
        commands::GetBoolValue(value, close);
    static_cast<TfrmFindDlg&>(window).cm_GoToFile(close);
}

// A non-empty parameter list makes cm_NewSearch pass over the user's setting and its question, so
// the filters are cleared without asking.
void RunNewSearchClearFilters(Component& window, const TCommandParams&)
{
    static_cast<TfrmFindDlg&>(window).cm_NewSearch({"filters=clear"});
}

constexpr commands::TCommandMethodEntry kMethods[] = {
    {"cm_Start", &Run<&TfrmFindDlg::cm_Start>},
    {"cm_Cancel", &Run<&TfrmFindDlg::cm_Cancel>},
    {"cm_CancelClose", &Run<&TfrmFindDlg::cm_CancelClose>},
    {"cm_Close", &Run<&TfrmFindDlg::cm_Close>},
    {"cm_NewSearch", &commands::CommandMethod<&TfrmFindDlg::cm_NewSearch>},
    {"cm_NewSearchClearFilters", &RunNewSearchClearFilters},
    {"cm_LastSearch", &Run<&TfrmFindDlg::cm_LastSearch>},
    {"cm_IntelliFocus", &Run<&TfrmFindDlg::cm_IntelliFocus>},
    {"cm_View", &Run<&TfrmFindDlg::cm_View>},
    {"cm_Edit", &Run<&TfrmFindDlg::cm_Edit>},
    {"cm_GoToFile", &RunGoToFile},
    {"cm_FeedToListbox", &Run<&TfrmFindDlg::cm_FeedToListbox>},
    {"cm_PageNext", &Run<&TfrmFindDlg::cm_PageNext>},
    {"cm_PagePrev", &Run<&TfrmFindDlg::cm_PagePrev>},
    {"cm_PageStandard", &RunPage<fpStandard>},
    {"cm_PageAdvanced", &RunPage<fpAdvanced>},
    {"cm_PagePlugins", &RunPage<fpPlugins>},
    {"cm_PageLoadSave", &RunPage<fpLoadSave>},
    {"cm_PageResults", &RunPage<fpResults>},
    {"cm_FreeFromMem", &Run<&TfrmFindDlg::cm_FreeFromMem>},
    {"cm_FreeFromMemAllOthers", &Run<&TfrmFindDlg::cm_FreeFromMemAllOthers>},
    {"cm_ConfigFileSearchHotKeys", &Run<&TfrmFindDlg::cm_ConfigFileSearchHotKeys>},
};

// The quoted masks, and the start path after an arrow when the template keeps one.
std::string TemplateDescription(const TSearchTemplateRec& record)
{
    // Masks "*.txt" with start path "C:\Docs" read as "*.txt" -> "C:\Docs"; with an empty start
    // path only the quoted masks remain.
    std::string text = "\"" + record.FilesMasks + "\"";
    if (!record.StartPath.empty())
        text += " -> \"" + record.StartPath + "\"";
    return text;
}

} // namespace

const commands::TCommandClass TfrmFindDlg::kCommandClass{"TfrmFindDlg", nullptr, kMethods};

void RegisterFindFilesCommands()
{
    commands::RegisterCommandsForm(TfrmFindDlg::kCommandClass, kCategory, commands::rsHotkeyCategoryFindFiles);
}

// The lookup result is dereferenced unchecked, so the name must be in actList, and
// BuildActionsAndMenus must have filled that list first.
Action& TfrmFindDlg::Act(const char* name) const
{
    return *actList->Find(name);
}

void TfrmFindDlg::BuildActionsAndMenus()
{
    actList = &Make<ActionList>();
    actList->SetName("actList");
    for (const TActionText& text : kActions)
        actList->Add(text.name, text.caption).SetCategory(kCategory);
    // A new window has neither a previous search to repeat nor a result to act on.
    for (const char* name : {"actLastSearch", "actView", "actEdit", "actGoToFile", "actFeedToListbox"})
        Act(name).SetEnabled(false);
    m_formCommands = &Make<commands::TFormCommands>(*this, actList);

    // The buttons must exist by now, so the pages holding them have to be built before this runs.
    btnStart->SetAction(&Act("actStart"));
    btnStop->SetAction(&Act("actCancel"));
    btnClose->SetAction(&Act("actClose"));
    btnNewSearch->SetAction(&Act("actNewSearch"));
    btnLastSearch->SetAction(&Act("actLastSearch"));
    btnWorkWithFound->SetAction(&Act("actFeedToListbox"));
    btnGoToPath->SetAction(&Act("actGoToFile"));
    btnView->SetAction(&Act("actView"));
    btnEdit->SetAction(&Act("actEdit"));

    const config::TMainSettings* settings = FindSettings();
    // The template modes get no menu bar, nor does a normal window when the setting turns it off;
    // without settings the bar is built. mmMain stays null in the first two cases, which
    // AddMainWindowActions relies on.
    if (m_mode != TFindDlgMode::Normal || (settings && !settings->fileOperationsShowMenuBarInFindFiles))
    {
        // These members have no initializer in the class, so they are set here to keep them from
        // holding indeterminate pointers.
        miAction = miViewTab = miResult = miOptions = nullptr;
        return;
    }
    mmMain = &Make<MainMenu>();
    mmMain->SetName("mmMain");
    // An entry starting with "-" becomes a separator; the others must be action names known to
    // Act().
    const auto items = [this](MenuItem& menu, std::initializer_list<const char*> actions)
    {
        for (const char* name : actions)
            if (*name == '-')
                menu.AddSeparator();
            else
                menu.Add({}).SetAction(&Act(name));
    };
    miAction = &mmMain->Add("&Action");
    items(*miAction, {"actNewSearch", "actNewSearchClearFilters", "actLastSearch", "actStart", "actCancel", "-",
                      "actClose", "actCancelClose", "actFreeFromMem"});
    // This entry has a caption of its own, longer than the action's, so it executes the action
    // from a handler instead of being bound to it.
    miAction->Add("For all others, cancel, close and free from memory",
                  [this](MenuItem&) { Act("actFreeFromMemAllOthers").Execute(); });
    miViewTab = &mmMain->Add("&View");
    // The closing separator sets the page entries apart from the main window's commands that
    // AddMainWindowActions puts in this menu later.
    items(*miViewTab,
          {"actPageStandard", "actPageAdvanced", "actPagePlugins", "actPageLoadSave", "actPageResults", "-"});
    miResult = &mmMain->Add("&Result");
    items(*miResult, {"actView", "actEdit", "actFeedToListbox", "actGoToFile"});
    miOptions = &mmMain->Add("Options");
    items(*miOptions, {"actConfigFileSearchHotKeys"});
    SetMenu(mmMain);
}

void TfrmFindDlg::AddMainWindowActions(const commands::IFormCommands& mainCommands)
{
    // Without a menu bar the parent items are null, so there is nothing to attach the clones to.
    if (!mmMain)
        return;
    const auto clone = [&](const char* command, MenuItem* menu, int index)
    {
        // A command for which the main window has no action is left out of the menu.
        if (Action* action = mainCommands.GetCommandAction(command))
            commands::CloneAction(*action, *actList, menu, index);
    };
    clone("cm_DeleteSearches", miAction, -1);
    clone("cm_AddNewSearch", miViewTab, -1);
    clone("cm_ViewSearches", miViewTab, -1);
    clone("cm_ConfigSearches", miOptions, 0);
}

void TfrmFindDlg::cm_NewSearch(const TCommandParams& params)
{
    // The search is stopped before the results are cleared further down, so that a running one
    // does not go on filling a list that was just emptied.
    StopSearch();
    bool clear = false;
    if (params.empty())
    {
        const config::TMainSettings* settings = FindSettings();
        // The setting counts only when the command came without parameters: 1 clears, 2 asks, and
        // other values keep the filters. With no settings the value is 0; with no askYesNo
        // callback the answer is no.
        switch (settings ? settings->fileOperationsNewSearchClearFiltersAction : 0)
        {
        case 1:
            clear = true;
            break;
        case 2:
            clear = askYesNo && askYesNo("Do you want to clear filters for this new search?");
            break;
        default:
            break;
        }
    }
    // "filters=" is eight characters long, so substr(8) is the value: "filters=clear" clears and
    // another value keeps. If it is given more than once, the last one wins.
    for (const std::string& param : params)
        if (param.rfind("filters=", 0) == 0)
            clear = param.substr(8) == "clear";
    // False leaves the paths out of the clearing, so the new search starts from the same place.
    if (clear)
        ClearFilter(false);
    // The page is switched before the focus is tried, because a control on a hidden page can't
    // take it.
    pgcSearch->SetActivePageIndex(fpStandard);
    ClearResults();
    lblStatus->SetCaption({});
    lblCurrent->SetCaption({});
    lblFound->SetCaption({});
    UpdateCaption(1);
    if (pgcSearch->ActivePageIndex() == fpStandard && cmbFindFileMask->CanFocus())
        cmbFindFileMask->SetFocus();
}

void TfrmFindDlg::cm_LastSearch()
{
    if (!m_lastSearch)
        return;
    LoadSearchRecord(*m_lastSearch);
    pgcSearch->SetActivePageIndex(fpStandard);
    if (cmbFindFileMask->CanFocus())
        cmbFindFileMask->SetFocus();
}

// Works as a toggle: with the focus in the text box it turns the text search off and returns to
// the file mask; from elsewhere it turns the text search on and goes to the text box.
void TfrmFindDlg::cm_IntelliFocus()
{
    // The running search goes quietly: nothing of it reaches the window any more.
    StopSearch();
    // Dropped after StopSearch, together with the update timer, so that SetIdleState below is not
    // followed by late updates from the old search.
    m_receiver.reset();
    FUpdateTimer->SetEnabled(false);
    SetIdleState();
    btnStart->SetDefault(true);
    if (cmbFindText->Focused())
    {
        cbFindText->SetChecked(false);
        if (cmbFindFileMask->CanFocus())
        {
            cmbFindFileMask->SetFocus();
            SelectAllText(*cmbFindFileMask);
        }
        return;
    }
    // The page is shown and the box ticked before CanFocus is asked, since a hidden or disabled
    // combo would refuse the focus.
    pgcSearch->SetActivePageIndex(fpStandard);
    cbFindText->SetChecked(true);
    if (cmbFindText->CanFocus())
    {
        cmbFindText->SetFocus();
        SelectAllText(*cmbFindText);
    }
}

void TfrmFindDlg::cm_PageNext()
{
    const int count = pgcSearch->PageCount();
    // Wraps at the end: with five pages, page 4 leads to (4 + 1) % 5 = 0.
    pgcSearch->SetActivePageIndex((pgcSearch->ActivePageIndex() + 1) % count);
}

void TfrmFindDlg::cm_PagePrev()
{
    const int count = pgcSearch->PageCount();
    // Adding count keeps the left side from going negative, as % would then yield a negative
    // result. From page 0 of five: (0 + 5 - 1) % 5 = 4.
    pgcSearch->SetActivePageIndex((pgcSearch->ActivePageIndex() + count - 1) % count);
}

void TfrmFindDlg::cm_FreeFromMemAllOthers()
{
    // A copy, not a reference: a window leaves the shared list when it is freed, which would
    // invalidate the iterators of the loop below.
    const std::vector<TfrmFindDlg*> windows = FindWindowList();
    if (windows.size() < 2)
    {
        if (showInfo)
            showInfo("Sorry, no other \"Find files\" window to close and free from memory...");
        return;
    }
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (*window != this)
            (*window)->CancelCloseAndFreeMem();
}

void TfrmFindDlg::cm_ConfigFileSearchHotKeys()
{
    // The main form may be the command interface itself or merely own one, so both are tried. A
    // null form fails both casts and the command does nothing.
    auto* main = dynamic_cast<commands::IFormCommands*>(Application::Instance().MainForm());
    if (!main)
        if (auto* owner = dynamic_cast<commands::IFormCommandsOwner*>(Application::Instance().MainForm()))
            main = &owner->OwnedFormCommands();
    if (main)
        main->ExecuteCommand("cm_ConfigHotKeys", {"category=" + commands::rsHotkeyCategoryFindFiles.Str()});
}

void TfrmFindDlg::pgcSearchChange()
{
    const int page = pgcSearch->ActivePageIndex();
    // The focus is moved only when the target does not have it yet. The Load/Save page is reloaded
    // on each visit, which picks up templates saved or deleted in another window.
    if (page == fpStandard && cmbFindFileMask->CanFocus() && !cmbFindFileMask->Focused())
        cmbFindFileMask->SetFocus();
    else if (page == fpResults && lsFoundedFiles->CanFocus() && !lsFoundedFiles->Focused())
        lsFoundedFiles->SetFocus();
    else if (page == fpLoadSave)
        tsLoadSaveShow();
    if (page == fpStandard)
        btnStart->SetDefault(true);
}

void TfrmFindDlg::RefreshTemplateList()
{
    // Taken before the items are replaced and restored by position, not by name. After a change of
    // order the same index can mean another template, so callers that need a certain one follow up
    // with SelectTemplateByName.
    const int selected = lbSearchTemplates->ItemIndex();
    std::vector<std::string> names;
    const TSearchTemplateList& templates = SearchTemplates();
    for (int i = 0; i < templates.Count(); ++i)
        names.push_back(templates.GetTemplate(i)->GetTemplateName());
    lbSearchTemplates->SetItems(names);
    if (selected >= 0 && selected < static_cast<int>(names.size()))
        lbSearchTemplates->SetItemIndex(selected);
    // Called even when nothing is selected, so that the description of a former selection does not
    // stay on screen.
    lbSearchTemplatesSelectionChange();
}

void TfrmFindDlg::tsLoadSaveShow()
{
    RefreshTemplateList();
    // A selection that survived the refresh is kept; otherwise the first template is chosen.
    if (static_cast<int>(lbSearchTemplates->Items().size()) > 0 && lbSearchTemplates->ItemIndex() < 0)
    {
        lbSearchTemplates->SetItemIndex(0);
        lbSearchTemplatesSelectionChange();
    }
}

void TfrmFindDlg::lbSearchTemplatesSelectionChange()
{
    const int index = lbSearchTemplates->ItemIndex();
    const TSearchTemplateList& templates = SearchTemplates();
    // Covers both no selection (-1) and a list box still longer than the template list. The
    // buttons are enabled here, so the handlers check the index again themselves.
    if (index < 0 || index >= templates.Count())
    {
        lblSearchContents->SetCaption({});
        pnlLoadSaveBottomButtons->SetEnabled(true);
        return;
    }
    const TSearchTemplateRec& record = templates.GetTemplate(index)->SearchRecord();
    lblSearchContents->SetCaption(TemplateDescription(record));
    // In an archive the searches its packer can't run are neither loaded nor replaced.
    const bool unsupported =
        record.Duplicates || record.ContentPlugin || record.SearchPlugin.size() > 0 || record.IsReplaceText;
    // LoadSelectedTemplate reads this enabled state as its permission to load. A duplicate-search
    // template, for example, locks the buttons while archiveCapabilities is set and leaves them
    // usable otherwise.
    pnlLoadSaveBottomButtons->SetEnabled(!(m_criteria.archiveCapabilities && unsupported));
}

void TfrmFindDlg::LoadSelectedTemplate()
{
    const int index = lbSearchTemplates->ItemIndex();
    const TSearchTemplateList& templates = SearchTemplates();
    // The panel is tested too because this is also called from code, where a disabled button would
    // not stop it.
    if (index < 0 || index >= templates.Count() || !pnlLoadSaveBottomButtons->Enabled())
        return;
    const TSearchTemplate& found = *templates.GetTemplate(index);
    // The name is remembered so that SaveTemplate proposes it and ShowDefineTemplateDlg can hand
    // it back to its caller.
    m_criteria.lastTemplateName = found.GetTemplateName();
    LoadSearchRecord(found.SearchRecord());
}

// Letter case is ignored for ASCII letters only, and the first match wins. An unknown name leaves
// the selection as it was.
void TfrmFindDlg::SelectTemplateByName(const std::string& name)
{
    const std::vector<std::string>& names = lbSearchTemplates->Items();
    for (size_t i = 0; i < names.size(); ++i)
        if (rtl::AsciiLowerCase(names[i]) == rtl::AsciiLowerCase(name))
        {
            lbSearchTemplates->SetItemIndex(static_cast<int>(i));
            break;
        }
    lbSearchTemplatesSelectionChange();
}

void TfrmFindDlg::SaveTemplate(bool withStartPath)
{
    // Criteria with an expression that does not compile are not stored; HasInvalidRegExpr has
    // already told the user.
    if (HasInvalidRegExpr())
        return;
    std::string name = m_criteria.lastTemplateName;
    if (!askText || !askText("Save search template", "Template name:", name))
    {
        // In a modal run this ends the window as cancelled, so RunTemplateWindow reports false and
        // the caller's template stays unchanged.
        SetModalResult(mrCancel);
        return;
    }
    m_criteria.lastTemplateName = name;
    TSearchTemplateRec record;
    FillSearchRecord(record, withStartPath);
    TSearchTemplateList& templates = SearchTemplates();
    // A known name is overwritten in place, which keeps its position in the list and avoids a
    // second entry of the same name.
    if (TSearchTemplate* existing = templates.FindTemplate(name))
        existing->SetSearchRecord(record);
    else
    {
        auto made = std::make_unique<TSearchTemplate>();
        made->SetTemplateName(name);
        made->SetSearchRecord(record);
        templates.Add(std::move(made));
    }
    // The list box is refreshed first, because SelectTemplateByName searches the box and would not
    // find a template just added.
    RefreshTemplateList();
    SelectTemplateByName(name);
}

void TfrmFindDlg::btnSearchDeleteClick()
{
    const int index = lbSearchTemplates->ItemIndex();
    TSearchTemplateList& templates = SearchTemplates();
    if (index < 0 || index >= templates.Count())
        return;
    // Both lists lose the same index, which keeps the list box parallel to the templates.
    templates.DeleteTemplate(index);
    lbSearchTemplates->DeleteItem(index);
    const int count = static_cast<int>(lbSearchTemplates->Items().size());
    // The next template moves up into the selection, or the new last one is taken. Deleting index
    // 2 of three selects 1; deleting the only one gives -1, which clears the description.
    lbSearchTemplates->SetItemIndex(index < count ? index : count - 1);
    lbSearchTemplatesSelectionChange();
}

void TfrmFindDlg::SetupForTemplateMode()
{
    SetCaption("Define template");
    // What concerns running a search, its start folder, file contents or duplicates is hidden; the
    // remaining criteria are what the user can edit here.
    for (Control* hidden :
         std::initializer_list<Control*>{lblFindPathStart, cmbFindPathStart, btnChooseFolder, cbFollowSymLinks,
                                         cbSelectedFiles, cbOpenedTabs, btnStart, btnStop, btnNewSearch, btnLastSearch,
                                         btnSearchSaveWithStartingPath, gbFindData, chkDuplicates, pnlDuplicates})
        hidden->SetVisible(false);
    // A button shows as its action does.
    for (const char* name : {"actStart", "actCancel", "actNewSearch", "actLastSearch"})
        Act(name).SetVisible(false);
    Act("actPageResults").SetEnabled(false);
    // Both confirming buttons exist in the window; just the one for this mode is shown and takes
    // over Enter from the Start button.
    Button& chosen = m_mode == TFindDlgMode::DefineTemplate ? *btnSaveTemplate : *btnUseTemplate;
    chosen.SetVisible(true);
    btnStart->SetDefault(false);
    chosen.SetDefault(true);
    // The mask takes the keys as the window opens, its text selected to be typed over.
    SetActiveControl(cmbFindFileMask);
    // Done on activation because the combo must have its window handle before its text can be
    // selected.
    onActivate = [this](Form&) { SelectAllText(*cmbFindFileMask); };
}

namespace
{

bool RunTemplateWindow(TFindDlgMode mode, const std::function<void(TfrmFindDlg&)>& prepare,
                       const std::function<void(TfrmFindDlg&)>& confirmed)
{
    // Made for this one run: never listed among the find windows, freed when it ends.
    TfrmFindDlg window(mode);
    prepare(window);
    // The caller's dialog gets the activation back, which the system may hand to another window.
    const HWND caller = ::GetActiveWindow();
    const int result = window.ShowModal();
    // The caller's window may have been destroyed during the modal run, so the handle is checked
    // before it is used.
    if (caller && ::IsWindow(caller))
        ::SetActiveWindow(caller);
    if (result != mrOk)
        return false;
    // Runs while the window still exists, since the callbacks read the criteria out of its
    // controls and model.
    confirmed(window);
    return true;
}

} // namespace

bool ShowDefineTemplateDlg(std::string& templateName)
{
    bool listed = false;
    std::string saved;
    const bool ok = RunTemplateWindow(
        TFindDlgMode::DefineTemplate,
        [&templateName](TfrmFindDlg& window)
        {
            if (templateName.empty())
                return;
            // The list box has to be filled before a name can be selected in it. If the template
            // no longer exists, the window opens without loading one.
            window.RefreshTemplateList();
            if (const TSearchTemplate* found = SearchTemplates().FindTemplate(templateName))
            {
                window.SelectTemplateByName(found->GetTemplateName());
                window.LoadSelectedTemplate();
            }
        },
        [&](TfrmFindDlg& window)
        {
            // The results are copied out here because the window is gone once RunTemplateWindow
            // returns.
            listed = SearchTemplates().Count() > 0;
            saved = window.Criteria().lastTemplateName;
        });
    // An OK with no template in the list gives the caller nothing to refer to, so it counts as a
    // cancel. The caller's name is written only on success.
    if (!ok || !listed)
        return false;
    templateName = saved;
    return true;
}

bool ShowEditTemplateDlg(std::unique_ptr<filesources::TSearchTemplate>& searchTemplate)
{
    return RunTemplateWindow(
        TFindDlgMode::EditTemplate,
        [&searchTemplate](TfrmFindDlg& window)
        {
            // The cast yields null for an empty pointer as well as for another kind of template;
            // the window then opens with its own defaults.
            if (const auto* given = dynamic_cast<const TSearchTemplate*>(searchTemplate.get()))
            {
                window.LoadSearchRecord(given->SearchRecord());
                window.Criteria().lastTemplateName = given->GetTemplateName();
            }
        },
        [&searchTemplate](TfrmFindDlg& window)
        {
            auto* edited = dynamic_cast<TSearchTemplate*>(searchTemplate.get());
            // An empty pointer or another kind of template is replaced by a new object. This
            // happens only on OK, so after a cancel the caller's pointer is as it was.
            if (!edited)
            {
                auto made = std::make_unique<TSearchTemplate>();
                // The raw pointer stays valid after the move, which passes on ownership but leaves
                // the object where it is.
                edited = made.get();
                searchTemplate = std::move(made);
            }
            TSearchTemplateRec record;
            // The start path is left out, matching the hidden start-folder controls of this mode.
            window.FillSearchRecord(record, false);
            edited->SetTemplateName(window.Criteria().lastTemplateName);
            edited->SetSearchRecord(record);
        });
}

} // namespace search
