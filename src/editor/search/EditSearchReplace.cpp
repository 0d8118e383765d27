/*
 * Builds the modal search and replace window in code and runs searches and replacements in an
 * editor control with what the user chose. A caller constructs the form, then calls FormCreate,
 * SetHistories and SetState in that order, shows it, and reads State and the histories back after
 * OK. The form decides little itself: the mapping between option bits and control states lives in
 * the rules unit, and TSearchDialogState carries the values both ways. The histories travel inside
 * the combo boxes as item texts with a number attached to each item. The caller's options and
 * histories are written after OK, so a cancelled dialog leaves them as they were.
 */
#include "editor/search/EditSearchReplace.h"

#include "config/FormSessionStorage.h"
#include "controls/DialogButtons.h"
#include "controls/ShowMsg.h"
#include "foundation/ControlUtils.h"
#include "foundation/IniPropStorageEx.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/rtl/ResourceStrings.h"

#include <windows.h>

#include <exception>

namespace editor::search
{

using namespace framework;

// ShowSearchReplaceDialog clears this after the run, also when nothing was found or the editor
// threw, because DoSearchReplaceText handles both and returns normally.
bool FirstTextSearch = true;

namespace
{

const rtl::ResourceString rseditsearchfrw{"ulng.rseditsearchfrw", "&Forward"};
const rtl::ResourceString rseditsearchback{"ulng.rseditsearchback", "&Backward"};

CheckBox& AddOption(GroupBox& group, const char* name, const char* caption)
{
    CheckBox& box = group.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAlign(Align::Top);
    return box;
}

void SetBox(CheckBox& box, const TOptionBox& state)
{
    box.SetEnabled(state.enabled);
    box.SetChecked(state.checked);
}

TOptionBox BoxOf(const CheckBox& box)
{
    return {box.Enabled(), box.Checked()};
}

// Keeps the order of the history, which FillCombo relies on when it attaches tags by index.
std::vector<std::string> Texts(const config::THistoryList& history)
{
    std::vector<std::string> texts;
    for (const config::THistoryItem& item : history)
        texts.push_back(item.text);
    return texts;
}

// The items must be set before the tags, since each tag is attached to an item by its index. A
// history of ("foo", 1) and ("bar", 3) gives item 0 "foo" with 1 and item 1 "bar" with 3;
// HistoryOf reads the same pairs back.
void FillCombo(ComboBox& combo, const config::THistoryList& history)
{
    combo.SetItems(Texts(history));
    for (size_t i = 0; i < history.size(); ++i)
        combo.SetItemObject(static_cast<int>(i), static_cast<intptr_t>(history[i].tag));
}

// The reverse of FillCombo: text and attached number of each item, in list order. Entries that
// AddToHistoryList put into the combo box while the dialog was open are therefore part of the
// result.
config::THistoryList HistoryOf(const ComboBox& combo)
{
    config::THistoryList history;
    for (size_t i = 0; i < combo.Items().size(); ++i)
        history.push_back({combo.Items()[i], static_cast<int64_t>(combo.ItemObject(static_cast<int>(i)))});
    return history;
}

} // namespace

// Creates the controls, sets the starting state for the mode, and connects the handlers last. The
// texts and option boxes are left for SetState to fill.
TfrmEditSearchReplace::TfrmEditSearchReplace(TSearchDialogMode mode)
{
    SetName("frmEditSearchReplace");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 460, 330);
    GetConstraints().minWidth = 400;

    // Fills in btnOK and btnCancel as well as returning the panel, so it has to run before btnOK
    // gets its click handler below.
    ButtonPanel = &controls::AddOkCancelPanel(*this, btnOK, btnCancel);

    lblSearchFor = &Add<Label>();
    lblSearchFor->SetName("lblSearchFor");
    lblSearchFor->SetCaption("&Search for:");
    lblSearchFor->SetAlign(Align::Top);
    cbSearchText = &Add<ComboBox>();
    cbSearchText->SetName("cbSearchText");
    cbSearchText->SetAlign(Align::Top);
    cbSearchText->GetBorderSpacing().top = 2;
    lblSearchFor->SetFocusControl(cbSearchText);

    // A check box despite its name: it turns replacing on, and the combo box below it is enabled
    // to match.
    lblReplaceWith = &Add<CheckBox>();
    lblReplaceWith->SetName("lblReplaceWith");
    lblReplaceWith->SetCaption("&Replace with:");
    lblReplaceWith->SetAlign(Align::Top);
    lblReplaceWith->GetBorderSpacing().top = 6;
    cbReplaceText = &Add<ComboBox>();
    cbReplaceText->SetName("cbReplaceText");
    cbReplaceText->SetAlign(Align::Top);
    cbReplaceText->GetBorderSpacing().top = 2;

    Panel& options = Add<Panel>();
    options.SetBevelOuter(Bevel::None);
    options.SetShowCaption(false);
    options.SetAlign(Align::Top);
    options.SetAutoSize(true);
    options.GetBorderSpacing().top = 8;
    rgSearchDirection = &options.Add<RadioGroup>();
    rgSearchDirection->SetName("rgSearchDirection");
    rgSearchDirection->SetCaption("Direction");
    // The order matters: SetState and State take index 0 as forward and index 1 as backward.
    rgSearchDirection->SetItems({rseditsearchfrw.Str(), rseditsearchback.Str()});
    rgSearchDirection->SetItemIndex(0);
    rgSearchDirection->SetAlign(Align::Right);
    rgSearchDirection->SetWidth(130);
    rgSearchDirection->GetBorderSpacing().left = 8;
    gbSearchOptions = &options.Add<GroupBox>();
    gbSearchOptions->SetName("gbSearchOptions");
    gbSearchOptions->SetCaption("Option");
    gbSearchOptions->SetAlign(Align::Client);
    gbSearchOptions->SetAutoSize(true);
    gbSearchOptions->GetChildSizing().leftRightSpacing = 8;
    gbSearchOptions->GetChildSizing().topBottomSpacing = 4;
    gbSearchOptions->GetChildSizing().verticalSpacing = 2;
    cbSearchCaseSensitive = &AddOption(*gbSearchOptions, "cbSearchCaseSensitive", "C&ase sensitivity");
    cbSearchWholeWords = &AddOption(*gbSearchOptions, "cbSearchWholeWords", "&Whole words only");
    cbSearchSelectedOnly = &AddOption(*gbSearchOptions, "cbSearchSelectedOnly", "Selected &text only");
    cbSearchFromCursor = &AddOption(*gbSearchOptions, "cbSearchFromCursor", "S&earch from caret");
    cbSearchRegExp = &AddOption(*gbSearchOptions, "cbSearchRegExp", "&Regular expressions");
    cbMultiLine = &AddOption(*gbSearchOptions, "cbMultiLine", "&Multiline pattern");
    SetActiveControl(cbSearchText);

    // The mode: search, replace, or search only with the replace controls hidden.
    const bool replace = mode == TSearchDialogMode::Replace;
    // The change handler is not connected yet, so the combo box's enabling and the caption are set
    // here by hand to agree with the check.
    lblReplaceWith->SetChecked(replace);
    cbReplaceText->SetEnabled(replace);
    SetCaption(SearchDialogCaption(replace));
    if (mode == TSearchDialogMode::SearchOnly)
    {
        // Hiding the box also steers later calls: SetState leaves a hidden box's check alone, and
        // State reports it as not checked, so this mode cannot start a replacement.
        lblReplaceWith->Hide();
        cbReplaceText->Hide();
    }

    lblReplaceWith->onChange = [this](CheckBox&) { lblReplaceWithChange(); };
    btnOK->onClick = [this](Control&) { btnOKClick(); };
    onShow = [this](Form&) { FormShow(); };
    onCloseQuery = [this](Form&, bool& canClose) { FormCloseQuery(canClose); };
}

// Separate from the constructor, so whoever creates the form must call it. It runs before
// SetHistories and SetState, which means the values those two write win over restored ones.
void TfrmEditSearchReplace::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmEditSearchReplace");
    m_storage->RestoreProperties();
}

void TfrmEditSearchReplace::FormShow()
{
    // An empty search text is filled from the first history entry, for instance when
    // OptionsForSelection took an empty word at the caret. The text is then selected from 0 to -1,
    // meaning to its end, so that typing replaces it; the message needs an existing window handle.
    if (cbSearchText->Text().empty() && !cbSearchText->Items().empty())
        cbSearchText->SetText(cbSearchText->Items().front());
    // The combo box has no typed call for selecting its edit's text.
    if (cbSearchText->HandleAllocated())
        ::SendMessageW(cbSearchText->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

// Puts the search text into its combo box's history with the case and expression choices as its
// number, then sets the result that FormCloseQuery tests. Both happen before ShowModal returns, so
// SearchHistory already includes the new text.
void TfrmEditSearchReplace::btnOKClick()
{
    foundation::AddToHistoryList(cbSearchText->Text(), *cbSearchText,
                                 HistoryFlagValue(cbSearchCaseSensitive->Checked(), cbSearchRegExp->Checked()));
    SetModalResult(mrOk);
}

// Leaves the close permission untouched, so closing is not blocked here. With a result other than
// mrOk the replacement text is not recorded; with mrOk it is, whether or not the replace box is
// checked.
void TfrmEditSearchReplace::FormCloseQuery(bool&)
{
    if (GetModalResult() == mrOk)
        foundation::AddToHistoryList(cbReplaceText->Text(), *cbReplaceText,
                                     HistoryFlagValue(cbSearchCaseSensitive->Checked(), cbSearchRegExp->Checked()));
}

void TfrmEditSearchReplace::lblReplaceWithChange()
{
    SetCaption(SearchDialogCaption(lblReplaceWith->Checked()));
    cbReplaceText->SetEnabled(lblReplaceWith->Checked());
}

// Copies a prepared state into the controls. The caption and the combo box's enabling are written
// after the check, so the state's own values stand even if setting the check runs
// lblReplaceWithChange.
void TfrmEditSearchReplace::SetState(const TSearchDialogState& state)
{
    cbSearchText->SetText(state.searchText);
    cbReplaceText->SetText(state.replaceText);
    if (lblReplaceWith->Visible())
    {
        lblReplaceWith->SetChecked(state.replaceChecked);
        cbReplaceText->SetEnabled(state.replaceTextEnabled);
    }
    SetCaption(state.caption);
    SetBox(*cbSearchCaseSensitive, state.caseSensitive);
    SetBox(*cbSearchWholeWords, state.wholeWords);
    SetBox(*cbSearchSelectedOnly, state.selectedOnly);
    SetBox(*cbSearchFromCursor, state.fromCursor);
    SetBox(*cbSearchRegExp, state.regularExpression);
    SetBox(*cbMultiLine, state.multiLine);
    rgSearchDirection->SetEnabled(state.directionEnabled);
    rgSearchDirection->SetItemIndex(state.backward ? 1 : 0);
}

TSearchDialogState TfrmEditSearchReplace::State() const
{
    TSearchDialogState state;
    state.caption = Caption();
    state.searchText = cbSearchText->Text();
    state.replaceText = cbReplaceText->Text();
    state.replaceShown = lblReplaceWith->Visible();
    // A hidden box counts as unchecked, whatever check it still holds.
    state.replaceChecked = state.replaceShown && lblReplaceWith->Checked();
    state.replaceTextEnabled = cbReplaceText->Enabled();
    state.caseSensitive = BoxOf(*cbSearchCaseSensitive);
    state.wholeWords = BoxOf(*cbSearchWholeWords);
    state.selectedOnly = BoxOf(*cbSearchSelectedOnly);
    state.fromCursor = BoxOf(*cbSearchFromCursor);
    state.regularExpression = BoxOf(*cbSearchRegExp);
    state.multiLine = BoxOf(*cbMultiLine);
    state.directionEnabled = rgSearchDirection->Enabled();
    // Index 1 alone means backward; no selection at all would read as forward.
    state.backward = rgSearchDirection->ItemIndex() == 1;
    return state;
}

// Both callers do this before SetState, so the texts from the state are the last ones written to
// the combo boxes.
void TfrmEditSearchReplace::SetHistories(const config::THistoryList& search, const config::THistoryList& replace)
{
    FillCombo(*cbSearchText, search);
    FillCombo(*cbReplaceText, replace);
}

config::THistoryList TfrmEditSearchReplace::SearchHistory() const
{
    return HistoryOf(*cbSearchText);
}

config::THistoryList TfrmEditSearchReplace::ReplaceHistory() const
{
    return HistoryOf(*cbReplaceText);
}

// Works on a copy of the options until OK. After OK the options and histories are stored first,
// and then the search runs if there is a text to look for.
void ShowSearchReplaceDialog(Form* owner, TSynEdit& editor, TSearchDialogMode mode, TEditSearchOptions& options,
                             config::THistories& histories, bool findWordAtCursor)
{
    TfrmEditSearchReplace dialog(mode);
    dialog.FormCreate();
    if (owner)
        dialog.SetPopupParent(owner->Handle());
    TEditorSelection selection;
    if (editor.SelAvail())
    {
        // The two flags exclude each other: a selection is either over several lines or within
        // one. The word at the caret is fetched only without a selection, so both flags stay false
        // in that case.
        selection.spansLines = editor.BlockBegin().y != editor.BlockEnd().y;
        selection.withinLine = !selection.spansLines;
        selection.selectedText = editor.SelText();
    }
    else
        selection.wordAtCaret = editor.GetWordAtRowCol(editor.LogicalCaretXY());
    const TEditSearchOptions working = OptionsForSelection(options, selection, findWordAtCursor);
    config::THistoryList& searchHistory = histories[config::HistoryKind::SearchText];
    config::THistoryList& replaceHistory = histories[config::HistoryKind::ReplaceText];
    dialog.SetHistories(searchHistory, replaceHistory);
    dialog.SetState(OptionsToControls(working, mode));
    if (dialog.ShowModal() != mrOk)
        return;
    const TSearchDialogState state = dialog.State();
    // The flags are rebuilt from the controls rather than merged, so a bit without a control of
    // its own is dropped.
    options = ControlsToOptions(state);
    // Stored before the test for an empty search text, so OK with an empty text still updates
    // options and histories but starts no search.
    searchHistory = dialog.SearchHistory();
    replaceHistory = dialog.ReplaceHistory();
    if (options.SearchText.empty())
        return;
    // The replace choice is passed separately because the stored options do not carry it;
    // SearchRunFlags adds the replace bits for this run.
    DoSearchReplaceText(editor, state.replaceChecked, (options.Flags & sfBackwards) != 0, options);
    // Cleared only after the run, which still needs it. A repeated search then goes on from the
    // caret instead of covering the whole text again: flags 9 (match case and entire scope) become
    // 1.
    options.Flags &= ~sfEntireScope;
    FirstTextSearch = false;
}

// The given direction overrides the one in the stored flags, so one set of options serves both
// ways. A nonzero result from the editor ends the call; an exception is shown and leaves the
// selection to the editor; zero goes on to the not-found steps.
void DoSearchReplaceText(TSynEdit& editor, bool replace, bool backwards, const TEditSearchOptions& options)
{
    const std::uint32_t flags = SearchRunFlags(options.Flags, replace, backwards);
    try
    {
        if (editor.SearchReplace(options.SearchText, options.ReplaceText, flags) != 0)
            return;
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
        return;
    }
    // A miss leaves the caret where the search left off: before the selection going back, after it
    // going forward.
    const Point caret = backwards ? editor.BlockBegin() : editor.BlockEnd();
    // The target point was copied beforehand, so moving the block cannot change it. Equal begin
    // and end leave an empty selection.
    editor.SetBlockBegin(caret);
    editor.SetBlockEnd(caret);
    editor.SetLogicalCaretXY(caret);
    controls::MsgOK(NotFoundText(options.SearchText));
}

// The two texts and the histories are both input and output. A false result does not mean that
// nothing changed: after OK the bits, texts and histories are written even when the final test
// finds no replacement to make, as with two equal texts.
bool GetSearchReplaceStrings(Form* owner, std::uint32_t bitsIn, std::string& searchText, std::string& replaceText,
                             std::uint32_t& bitsOut, config::THistoryList& searchHistory,
                             config::THistoryList& replaceHistory)
{
    // Set first so that a cancelled dialog reports no choices.
    bitsOut = 0;
    TfrmEditSearchReplace dialog(TSearchDialogMode::Replace);
    dialog.FormCreate();
    if (owner)
        dialog.SetPopupParent(owner->Handle());
    const TSearchDialogState state = StringsToControls(bitsIn, searchText, replaceText);
    // The texts the dialog starts with are the caller's, also when it is cancelled.
    searchText = state.searchText;
    replaceText = state.replaceText;
    dialog.SetHistories(searchHistory, replaceHistory);
    dialog.SetState(state);
    if (dialog.ShowModal() != mrOk)
        return false;
    const TSearchDialogState chosen = dialog.State();
    bitsOut = ControlsToStringBits(chosen);
    searchHistory = dialog.SearchHistory();
    replaceHistory = dialog.ReplaceHistory();
    searchText = chosen.searchText;
    replaceText = chosen.replaceText;
    return StringsMakeAReplacement(searchText, replaceText);
}

} // namespace editor::search
