/*
 * Implements the tooltip settings page: general options plus an editable list of file types, each
 * with a name, a mask and a hint. Work is done on m_list, a copy of the global tooltip list taken
 * in Load, and Save copies it back. The list box and m_list are linked by position only, so a
 * change to one has to be made to the other. Typing in the mask or hint switches the page from
 * browsing to editing, which locks the list until the edit is applied or discarded. m_updating and
 * m_filling keep changes made by the code from being taken for the user's.
 */
#include "options/pages/OptionsToolTips.h"

#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/FileServices.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/FileFunctions.h"
#include "main/commands/MaskInputDlg.h"
#include "options/ControlSignatures.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/FileAssocRules.h"
#include "options/pages/PageLayout.h"
#include "options/pages/PluginsRules.h"
#include "platform/framework/DragManager.h"
#include "platform/rtl/Format.h"

#include <windows.h>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorToolTips{"ulng.rsoptionseditortooltips", "Tooltips"};
// The position is the stored mode. Load checks against the number of items actually in the box, so
// it needs no change if an item is added here.
const foundation::ResourceString rsShowToolTipModeList{
    "ulng.rstooltipmodelist",
    "Combine RV and system tooltip, RV first (legacy);Combine RV and system tooltip, system first;Show RV tooltip "
    "when possible and system when not;Show RV tooltip only;Show system tooltip only"};
// Stored by position, 0 for the system default up to 8 for "Never hide"; the delays are not stored
// as seconds, so inserting an item would change the meaning of saved values.
const foundation::ResourceString rsToolTipHideTimeOutList{
    "ulng.rstooltiphidetimeoutlist", "System default;1 sec;2 sec;3 sec;5 sec;10 sec;30 sec;1 min;Never hide"};
// Shown as the hint of the list box while an edit is pending, to explain why the list does not
// react.
const foundation::ResourceString rsToolTipModified{
    "ulng.rstooltipmodified", "To change file type tooltip configuration, either APPLY or DELETE current editing one"};
const foundation::ResourceString rsToolTipAddFileType{"ulng.rstooltipaddfiletype", "Adding new tooltip file type"};
const foundation::ResourceString rsToolTipRenameFileType{"ulng.rstooltiprenamefiletype", "Renaming tooltip file type"};
const foundation::ResourceString rsToolTipFileTypeName{"ulng.rstooltipfiletypename", "Tooltip file type name:"};
const foundation::ResourceString rsToolTipFileTypeRenameName{"ulng.rstooltipfiletyperenamename",
                                                             "Tooltip file type name"};
const foundation::ResourceString rsOptToolTipFileTypeAlreadyExists{"ulng.rsopttooltipfiletypealreadyexists",
                                                                   "\"%s\" already exists!"};
const foundation::ResourceString rsOptToolTipFileTypeConfirmDelete{"ulng.rsopttooltipconfirmdelete",
                                                                   "Are you sure you want to delete: \"%s\"?"};
const foundation::ResourceString rsFilterToolTipFiles{"ulng.rsfiltertooltipfiles", "RV Tooltip files"};
const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};
const foundation::ResourceString rsToolTipExportTitle{"ulng.rstooltipexporttitle",
                                                      "Export tooltip file type configuration"};
const foundation::ResourceString rsToolTipExportPrompt{"ulng.rstooltipexportprompt",
                                                       "Select the one(s) you want to export"};
const foundation::ResourceString rsToolTipImportTitle{"ulng.rstooltipimporttitle",
                                                      "Import tooltip file type configuration"};
const foundation::ResourceString rsToolTipImportPrompt{"ulng.rstooltipimportprompt",
                                                       "Select the one(s) you want to import"};
const foundation::ResourceString rsToolTipSaveTitle{
    "ulng.rstooltipsavetitle", "Enter location and filename where to save tooltip file type configuration"};
const foundation::ResourceString rsToolTipDefaultExportName{"ulng.rstooltipdefaultexportname",
                                                            "Exported tooltip file type configuration"};
const foundation::ResourceString rsToolTipOpenTitle{"ulng.rstooltipopentitle",
                                                    "Select the file to import tooltip file type configuration(s)"};
const foundation::ResourceString rsToolTipExportDone{"ulng.rstooltipexportdone",
                                                     "Exportation of %d elements to file \"%s\" completed."};
const foundation::ResourceString rsToolTipImportDone{"ulng.rstooltipimportdone",
                                                     "Importation of %d elements from file \"%s\" completed."};
const foundation::ResourceString rsMsgSelectMask{"ulng.rsmsgselectmask", "Select mask"};
const foundation::ResourceString rsMsgInputMask{"ulng.rsmsginputmask", "Input mask:"};

// Which entry the page selects when it is made again in this run.
int s_lastSelected = -1;

// The button gets no position here; the resize handler of its row lays it out.
Button& AddListButton(Panel& row, const char* name, const char* caption)
{
    Button& button = row.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    return button;
}

// Copies a tree of content fields into a menu. Entries without children become commands that
// insert text, the others become submenus filled by recursion. Each step down hands on the current
// item as the parent, so that the insert text can be built from a field and the levels above it.
void FillFieldMenu(MenuItem& parent, const filesources::TContentFieldMenuItem& item,
                   const filesources::TContentFieldMenuItem* itemParent,
                   const filesources::TContentFieldMenuItem* grandParent, TfrmOptionsToolTips& page)
{
    for (const filesources::TContentFieldMenuItem& child : item.Items)
    {
        if (child.Items.empty())
        {
            // Passes the field, its direct parent and the parent above that. For a field directly
            // under the root the last one is null; for one inside submenu A of the root, item is A
            // and itemParent is the root.
            std::string text = filesources::ContentFieldInsertText(child, &item, itemParent);
            // Fields tagged 3 get one trailing space, while an empty text stays empty.
            if (child.Tag == 3 && !text.empty())
                text += ' ';
            // The text is captured by value because the menu item stays in pmFields after the
            // local field tree is gone. The page is captured by reference and has to outlive the
            // menu items.
            parent.Add(child.Caption, [&page, text](MenuItem&) { page.InsertField(text); });
        }
        else
            FillFieldMenu(parent.Add(child.Caption), child, &item, itemParent, page);
    }
    (void)grandParent;
}

} // namespace

// One shared instance, created on the first call. It is returned by reference, so a handler set by
// one caller is seen by the later ones.
TFileTypePageDialogs& FileTypePageDialogs()
{
    static TFileTypePageDialogs s_dialogs;
    return s_dialogs;
}

// Lets a handler stored in FileTypePageDialogs() take the place of the real file dialog. The
// handler gets no owner window; without one the dialog runs as usual. A false result means that
// the caller should stop.
bool RunFileTypePageDialog(FileDialog& dialog, Control* owner)
{
    if (FileTypePageDialogs().runFileDialog)
        return FileTypePageDialogs().runFileDialog(dialog);
    return dialog.Execute(owner);
}

// Keeps a pointer to the title string, so that string has to live as long as this constant; both
// are static.
const TOptionsEditorClass TfrmOptionsToolTips::kClass{
    "TfrmOptionsToolTips",         &rsOptionsEditorToolTips, {}, 19, false, "/configuration.html#ConfigTooltips",
    &MakePage<TfrmOptionsToolTips>};

// Builds the page from top to bottom and connects the handlers at the end. The lists have no items
// yet and no file type is loaded; that is left to Init and Load.
TfrmOptionsToolTips::TfrmOptionsToolTips()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    SetHeight(480);

    dbOptions = &AddTop<Label>(*this, "dbOptions", "General options about tooltips:");
    chkShowToolTip = &AddTop<CheckBox>(*this, "chkShowToolTip", "&Show tooltip for files in the file panel");
    Panel& modeRow = AddRow(*this);
    lblTooltipShowingMode = &AddLeft<Label>(modeRow, "lblTooltipShowingMode", "Tooltip showing mode:");
    lblTooltipShowingMode->SetLayout(VerticalAlignment::Center);
    cbTooltipShowingMode = &AddLeft<ComboBox>(modeRow, "cbTooltipShowingMode");
    cbTooltipShowingMode->SetStyle(ComboStyle::DropDownList);
    cbTooltipShowingMode->SetWidth(380);
    lblTooltipShowingMode->SetFocusControl(cbTooltipShowingMode);
    Panel& hideRow = AddRow(*this);
    lblToolTipHideTimeOut = &AddLeft<Label>(hideRow, "lblToolTipHideTimeOut", "Tooltip hiding delay:");
    lblToolTipHideTimeOut->SetLayout(VerticalAlignment::Center);
    cbToolTipHideTimeOut = &AddLeft<ComboBox>(hideRow, "cbToolTipHideTimeOut");
    cbToolTipHideTimeOut->SetStyle(ComboStyle::DropDownList);
    cbToolTipHideTimeOut->SetWidth(160);
    lblToolTipHideTimeOut->SetFocusControl(cbToolTipHideTimeOut);

    // The file types: the list with its buttons, a splitter, the selected type's mask and hint.
    Panel& types = Add<Panel>();
    types.SetBevelOuter(Bevel::None);
    types.SetShowCaption(false);
    // Takes the space left below the general options, so the list and the editor grow with the
    // page.
    types.SetAlign(Align::Client);
    types.GetBorderSpacing().top = 8;

    pnlToolTipsListbox = &types.Add<Panel>();
    pnlToolTipsListbox->SetName("pnlToolTipsListbox");
    pnlToolTipsListbox->SetBevelOuter(Bevel::None);
    pnlToolTipsListbox->SetShowCaption(false);
    pnlToolTipsListbox->SetAlign(Align::Left);
    pnlToolTipsListbox->SetWidth(240);
    lblFileTypes = &AddTop<Label>(*pnlToolTipsListbox, "lblFileTypes", "&File types:");
    Panel& buttons = pnlToolTipsListbox->Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Bottom);
    // Room for three rows of buttons, each 27 high with a gap of 2.
    buttons.SetHeight(3 * 29);
    btnApplyToolTipsFileType = &AddListButton(buttons, "btnApplyToolTipsFileType", "A&pply");
    btnAddToolTipsFileType = &AddListButton(buttons, "btnAddToolTipsFileType", "A&dd");
    btnCopyToolTipsFileType = &AddListButton(buttons, "btnCopyToolTipsFileType", "Cop&y");
    btnRenameToolTipsFileType = &AddListButton(buttons, "btnRenameToolTipsFileType", "&Rename");
    btnDeleteToolTipsFileType = &AddListButton(buttons, "btnDeleteToolTipsFileType", "Delete");
    btnTooltipOther = &AddListButton(buttons, "btnTooltipOther", "Oth&er...");
    // The order fixes the layout: entries are placed row by row, two in a row.
    Button* const grid[] = {btnApplyToolTipsFileType,  btnAddToolTipsFileType,    btnCopyToolTipsFileType,
                            btnRenameToolTipsFileType, btnDeleteToolTipsFileType, btnTooltipOther};
    // The array is captured by value, since the local one is gone when the panel is resized.
    buttons.onResize = [grid](Control& panel)
    {
        // Two columns with a gap of 6 between them. For a client width of 240 each button is 117
        // wide; the second column starts at 123 and ends at 240.
        const int width = panel.ClientWidth() / 2 - 3;
        const int height = panel.Scale96(27);
        // i % 2 gives the column and i / 2 the row, so button 3 lands in the second column of the
        // second row.
        for (int i = 0; i < 6; ++i)
            grid[i]->SetBounds((i % 2) * (width + 6), (i / 2) * (height + 2), width, height);
    };
    lsbCustomFields = &pnlToolTipsListbox->Add<ListBox>();
    lsbCustomFields->SetName("lsbCustomFields");
    lsbCustomFields->SetAlign(Align::Client);
    lsbCustomFields->GetBorderSpacing().top = 2;
    lsbCustomFields->GetBorderSpacing().bottom = 4;
    lsbCustomFields->SetShowHint(true);
    lblFileTypes->SetFocusControl(lsbCustomFields);

    // Aligned left like the list panel before it, so that it sits between the list and the editor
    // and lets the user share out the width.
    splToolTips = &types.Add<Splitter>();
    splToolTips->SetName("splToolTips");
    splToolTips->SetAlign(Align::Left);
    splToolTips->SetWidth(6);

    pnlConfigurationToolTips = &types.Add<Panel>();
    pnlConfigurationToolTips->SetName("pnlConfigurationToolTips");
    pnlConfigurationToolTips->SetBevelOuter(Bevel::None);
    pnlConfigurationToolTips->SetShowCaption(false);
    pnlConfigurationToolTips->SetAlign(Align::Client);
    dbConfigurationToolTips = &AddTop<Label>(*pnlConfigurationToolTips, "dbConfigurationToolTips",
                                             "Tooltip configuration for selected file type:");
    lblFieldsMask = &AddTop<Label>(*pnlConfigurationToolTips, "lblFieldsMask", "Category &mask:");
    Panel& maskRow = AddRow(*pnlConfigurationToolTips);
    btnFieldsSearchTemplate = &AddPathButton(maskRow, "btnFieldsSearchTemplate", "...", 23);
    btnFieldsSearchTemplate->SetHint("Template...");
    edtFieldsMask = &maskRow.Add<Edit>();
    edtFieldsMask->SetName("edtFieldsMask");
    edtFieldsMask->SetAlign(Align::Client);
    lblFieldsMask->SetFocusControl(edtFieldsMask);
    Panel& hintHead = AddRow(*pnlConfigurationToolTips);
    hintHead.GetConstraints().minHeight = 25;
    btnFieldsList = &AddPathButton(hintHead, "btnFieldsList", ">>", 30);
    btnFieldsList->SetHint("");
    lblFieldsList = &hintHead.Add<Label>();
    lblFieldsList->SetName("lblFieldsList");
    lblFieldsList->SetCaption("Category &hint:");
    lblFieldsList->SetAlign(Align::Client);
    lblFieldsList->SetLayout(VerticalAlignment::Bottom);
    memFieldsList = &pnlConfigurationToolTips->Add<Memo>();
    memFieldsList->SetName("memFieldsList");
    memFieldsList->SetAlign(Align::Client);
    // Without wrapping, a line on screen is a line of the hint, which matters because the lines
    // are joined again on saving.
    memFieldsList->SetWordWrap(false);
    memFieldsList->SetScrollBars(ScrollBars::Both);
    memFieldsList->GetBorderSpacing().top = 2;
    lblFieldsList->SetFocusControl(memFieldsList);

    // The menu items are kept as members, because SetConfigurationState enables and disables them
    // later.
    pmTooltipOther = &Make<PopupMenu>();
    pmTooltipOther->SetName("pmTooltipOther");
    miToolTipsFileTypeDiscardModification = &pmTooltipOther->Add("Discard Modifications", [this](MenuItem&)
                                                                 { miToolTipsFileTypeDiscardModificationClick(); });
    pmTooltipOther->Items().AddSeparator();
    miToolTipsFileTypeSortFileType =
        &pmTooltipOther->Add("Sort Tooltip File Types", [this](MenuItem&) { miToolTipsFileTypeSortFileTypeClick(); });
    pmTooltipOther->Items().AddSeparator();
    miToolTipsFileTypeExport =
        &pmTooltipOther->Add("Export...", [this](MenuItem&) { miToolTipsFileTypeExportClick(); });
    miToolTipsFileTypeImport =
        &pmTooltipOther->Add("Import...", [this](MenuItem&) { miToolTipsFileTypeImportClick(); });
    // Left empty here; it is filled anew each time the field button is clicked.
    pmFields = &Make<PopupMenu>();
    pmFields->SetName("pmFields");

    // The handlers are connected once the controls exist, since several of them reach into both
    // the list and the editor.
    chkShowToolTip->onChange = [this](CheckBox&) { chkShowToolTipChange(); };
    lsbCustomFields->onSelectionChange = [this](ListBox&) { lsbCustomFieldsSelectionChange(); };
    lsbCustomFields->onMouseDown = [](Control& list, const MouseEvent& event)
    {
        // A drag begins only with the left button and a selected item, and only after the mouse
        // has moved some way, so a plain click still just selects.
        if (event.button == MouseButton::Left && static_cast<ListBox&>(list).ItemIndex() >= 0)
            list.BeginDrag(DragStart::AfterThreshold);
    };
    lsbCustomFields->onDragOver = [](Control&, framework::DragObject&, Point, DragState, bool& accept)
    { accept = true; };
    lsbCustomFields->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    { lsbCustomFieldsDragDrop(point); };
    // Mask and hint share one handler: a change in either starts the same pending edit.
    edtFieldsMask->onChange = [this](Edit&) { edtAnyChange(); };
    memFieldsList->onChange = [this](Edit&) { edtAnyChange(); };
    // The template button stays square beside the mask.
    edtFieldsMask->onResize = [this](Control& edit) { btnFieldsSearchTemplate->SetWidth(edit.Height()); };
    btnApplyToolTipsFileType->onClick = [this](Control&) { btnApplyToolTipsFileTypeClick(); };
    btnAddToolTipsFileType->onClick = [this](Control&) { btnAddToolTipsFileTypeClick(); };
    btnCopyToolTipsFileType->onClick = [this](Control&) { btnCopyToolTipsFileTypeClick(); };
    btnRenameToolTipsFileType->onClick = [this](Control&) { btnRenameToolTipsFileTypeClick(); };
    btnDeleteToolTipsFileType->onClick = [this](Control&) { btnDeleteToolTipsFileTypeClick(); };
    btnTooltipOther->onClick = [this](Control&) { btnTooltipOtherClick(); };
    btnFieldsList->onClick = [this](Control&) { btnFieldsListClick(); };
    btnFieldsSearchTemplate->onClick = [this](Control&) { btnFieldsSearchTemplateClick(); };
}

// Fills the two choice lists and the filter for the file dialogs. The file types themselves are
// read in Load.
void TfrmOptionsToolTips::Init()
{
    // Both flags stay set after Init returns, so that events before Load are ignored.
    // FillListBoxWithToolTipsList clears m_filling and the end of Load clears m_updating.
    m_updating = true;
    m_filling = true;
    cbTooltipShowingMode->SetItems(SplitItems(rsShowToolTipModeList.Text()));
    cbToolTipHideTimeOut->SetItems(SplitItems(rsToolTipHideTimeOutList.Text()));
    // Pairs of a caption and a pattern, separated by bars; the first pair is the one selected
    // through filterIndex 1.
    m_filter = rsFilterToolTipFiles.Str() + "|*.tooltip|" + rsFilterAnyFiles.Str() + "|*";
}

// Remembers the selected position for the next time the page is made, then empties the working
// copy.
void TfrmOptionsToolTips::Done()
{
    const int selected = lsbCustomFields->ItemIndex();
    // Checked against m_list and therefore done before Clear; afterwards no position would pass.
    // Without a selection the earlier remembered position is kept.
    if (selected >= 0 && selected < static_cast<int>(m_list.HintItemList().size()))
        s_lastSelected = selected;
    m_list.Clear();
}

// Shows the settings and takes a fresh working copy of the global list, dropping whatever was in
// the old one. m_updating stays set for the whole run, so filling the editor does not start an
// edit.
void TfrmOptionsToolTips::Load()
{
    m_updating = true;
    const config::TMainSettings& settings = OptionsSettings();
    chkShowToolTip->SetChecked(settings.toolTipsShowToolTipMode);
    // Falls back to item 0 for a value outside the list: with five items 4 is kept, while 5 and -1
    // become 0.
    const auto itemOf = [](int32_t value, size_t count)
    { return value >= 0 && value < static_cast<int32_t>(count) ? value : 0; };
    cbTooltipShowingMode->SetItemIndex(
        itemOf(settings.toolTipsActualToolTipMode, cbTooltipShowingMode->Items().size()));
    cbToolTipHideTimeOut->SetItemIndex(
        itemOf(settings.toolTipsToolTipHideTimeOut, cbToolTipHideTimeOut->Items().size()));
    m_list.Assign(fileviews::gFileInfoToolTip());
    // Set only so that the next call does its work. SetConfigurationState returns at once if the
    // state seems unchanged, and the controls would keep their initial enabled states.
    m_editing = true;
    SetConfigurationState(true);
    // Comes after the switch to browsing, because it narrows down by the number of entries what
    // that switch enabled.
    FillListBoxWithToolTipsList();
    // Comes last so that a cleared "Show tooltip" box also disables the panels that filling the
    // list has just set up.
    chkShowToolTipChange();
    m_updating = false;
}

// Stores the whole page, a pending edit included. Apply uses this too, so that button also saves
// the general options and earlier changes to the list.
TOptionsSaveFlags TfrmOptionsToolTips::Save()
{
    // Has to happen before the list is copied out, or the text still in the editor would be
    // missing from it.
    if (m_editing)
        ActualSaveCurrentToolTips();
    config::TMainSettings& settings = OptionsSettings();
    settings.toolTipsShowToolTipMode = chkShowToolTip->Checked();
    // Without a selection the stored mode is kept; the delay below follows the same rule.
    if (cbTooltipShowingMode->ItemIndex() >= 0)
        settings.toolTipsActualToolTipMode = cbTooltipShowingMode->ItemIndex();
    if (cbToolTipHideTimeOut->ItemIndex() >= 0)
        settings.toolTipsToolTipHideTimeOut = cbToolTipHideTimeOut->ItemIndex();
    fileviews::gFileInfoToolTip().Assign(m_list);
    SetConfigurationState(true);
    // Makes the saved state the one later changes are measured against. It runs after the return
    // to browsing, because ExtraSignature answers differently while an edit is pending.
    RetakeSignature();
    return 0;
}

// Sums up the state of the page in one number, so that unsaved changes can be noticed. The mask
// and hint controls are not part of it; an unfinished edit there is covered by the first test.
uint32_t TfrmOptionsToolTips::ExtraSignature(uint32_t seed)
{
    // A pending edit always counts as a change.
    if (m_editing)
        return LastSignature() ^ 1u;
    // Each result seeds the next call, so the order of these steps is part of the signature and
    // must not vary between runs.
    uint32_t crc = ControlSignature(*chkShowToolTip, seed);
    crc = ControlSignature(*cbTooltipShowingMode, crc);
    crc = ControlSignature(*cbToolTipHideTimeOut, crc);
    return m_list.ComputeSignature(crc);
}

// Rebuilds the list box from m_list and picks an entry. The flag silences events on the way, and
// the selection is then handled once at the end, when names, position and buttons agree.
void TfrmOptionsToolTips::FillListBoxWithToolTipsList()
{
    m_filling = true;
    // Read before SetItems, which replaces the items this position refers to.
    const int before = lsbCustomFields->ItemIndex();
    std::vector<std::string> names;
    for (const auto& item : m_list.HintItemList())
        names.push_back(item->Name);
    const int count = static_cast<int>(names.size());
    lsbCustomFields->SetItems(std::move(names));
    // The present position wins, then the one remembered from an earlier page, then the first
    // entry; an empty list gets -1. With 3 entries, a previous position of 5 and a remembered 1,
    // entry 1 is selected.
    int selected = -1;
    if (before >= 0 && before < count)
        selected = before;
    else if (s_lastSelected >= 0 && s_lastSelected < count)
        selected = s_lastSelected;
    else if (count > 0)
        selected = 0;
    lsbCustomFields->SetItemIndex(selected);
    SetActiveButtonsBasedOnToolTipsQuantity();
    // A freshly filled list has no pending edit to apply.
    btnApplyToolTipsFileType->SetEnabled(false);
    m_filling = false;
    // Needs m_filling cleared first, because it returns at once while the flag is set.
    lsbCustomFieldsSelectionChange();
}

// Enables the list commands according to the number of entries. An edit in progress disables them
// all, whatever the number.
void TfrmOptionsToolTips::SetActiveButtonsBasedOnToolTipsQuantity()
{
    const bool browsing = !m_editing;
    const size_t count = m_list.HintItemList().size();
    btnAddToolTipsFileType->SetEnabled(browsing);
    // Copy, rename and delete act on an entry, so they need at least one.
    for (Button* button : {btnCopyToolTipsFileType, btnRenameToolTipsFileType, btnDeleteToolTipsFileType})
        button->SetEnabled(browsing && count >= 1);
    miToolTipsFileTypeExport->SetEnabled(browsing && count >= 1);
    // Sorting needs two entries to make a difference.
    miToolTipsFileTypeSortFileType->SetEnabled(browsing && count >= 2);
}

// Switches between browsing and editing. While editing, the list is locked, so the selected
// position cannot move away from the entry whose mask and hint are in the editor; saving relies on
// that.
void TfrmOptionsToolTips::SetConfigurationState(bool browsing)
{
    // Nothing to do if the state already matches: browsing is true and m_editing false, or the
    // other way round.
    if (browsing == !m_editing)
        return;
    m_editing = !browsing;
    for (Control* control :
         std::initializer_list<Control*>{chkShowToolTip, lsbCustomFields, btnAddToolTipsFileType,
                                         btnCopyToolTipsFileType, btnRenameToolTipsFileType, btnDeleteToolTipsFileType})
        control->SetEnabled(browsing);
    for (MenuItem* item : {miToolTipsFileTypeSortFileType, miToolTipsFileTypeExport, miToolTipsFileTypeImport})
        item->SetEnabled(browsing);
    // Apply and Discard are the two ways out of an edit and are enabled only during one.
    btnApplyToolTipsFileType->SetEnabled(!browsing);
    miToolTipsFileTypeDiscardModification->SetEnabled(!browsing);
    lsbCustomFields->SetHint(browsing ? std::string() : rsToolTipModified.Str());
}

// Starts an edit at the first change the user makes. Changes made by the code come with m_updating
// set and are ignored, as are further changes once the edit has begun.
void TfrmOptionsToolTips::edtAnyChange()
{
    if (m_updating || m_editing)
        return;
    SetConfigurationState(false);
}

// Enables the list and the editor along with the tooltips. The editor also needs a selected entry,
// since its text would otherwise belong to nothing.
void TfrmOptionsToolTips::chkShowToolTipChange()
{
    const bool shown = chkShowToolTip->Checked();
    pnlConfigurationToolTips->SetEnabled(shown && lsbCustomFields->ItemIndex() >= 0);
    pnlToolTipsListbox->SetEnabled(shown);
}

// Shows the mask and hint of the selected entry, or empties the editor if there is none. It is
// also called directly wherever the code changes the selection itself.
void TfrmOptionsToolTips::lsbCustomFieldsSelectionChange()
{
    if (m_filling)
        return;
    // The old value is put back at the end instead of false, because Load calls this with the flag
    // set and needs it to stay set.
    const bool saved = m_updating;
    m_updating = true;
    const int selected = lsbCustomFields->ItemIndex();
    // Checked against m_list and not the list box, since the entry is fetched from there. Code
    // that adds an entry must therefore extend m_list before it selects the new position.
    const bool valid = selected >= 0 && selected < static_cast<int>(m_list.HintItemList().size());
    pnlConfigurationToolTips->SetEnabled(valid && chkShowToolTip->Checked());
    if (valid)
    {
        const fileviews::THintItem& item = m_list.GetHintItem(selected);
        edtFieldsMask->SetText(item.Mask);
        // A mask that refers to a search template cannot be edited as text; it is changed through
        // the template button.
        edtFieldsMask->SetEnabled(!config::IsMaskSearchTemplate(item.Mask));
        LoadMemoWithThisHint(item.Hint);
    }
    else
        ClearData();
    m_updating = saved;
}

// Splits the stored hint into lines for the memo. LoadThisHintWithThisMemo is the way back.
void TfrmOptionsToolTips::LoadMemoWithThisHint(const std::string& hint)
{
    memFieldsList->SetLines(HintToLines(hint));
    // Puts the cursor at the start, so that a long hint is shown from its beginning.
    memFieldsList->SetSelection(0, 0);
}

std::string TfrmOptionsToolTips::LoadThisHintWithThisMemo() const
{
    return LinesToHint(memFieldsList->Lines());
}

// Copies the editor into the selected entry of m_list. Nothing reaches the global list here; that
// is done by Save, which calls this first.
void TfrmOptionsToolTips::ActualSaveCurrentToolTips()
{
    const int selected = lsbCustomFields->ItemIndex();
    if (selected < 0 || selected >= static_cast<int>(m_list.HintItemList().size()))
        return;
    fileviews::THintItem& item = m_list.GetHintItem(selected);
    // The list box holds the name the user sees, so it is taken from there together with the mask
    // and hint.
    item.Name = lsbCustomFields->Items()[static_cast<size_t>(selected)];
    item.Mask = edtFieldsMask->Text();
    item.Hint = LoadThisHintWithThisMemo();
}

// Empties the editor without starting an edit. As in the selection handler, the flag is restored,
// not cleared, so that nested calls work.
void TfrmOptionsToolTips::ClearData()
{
    const bool saved = m_updating;
    m_updating = true;
    edtFieldsMask->SetText({});
    // Undoes the lock that a template mask of the entry shown before may have left on the field.
    edtFieldsMask->SetEnabled(true);
    memFieldsList->SetLines({});
    m_updating = saved;
}

// Moves the selected entry to where it is dropped, in m_list and in the list box alike. The source
// is the selection, since a drag starts only from a selected item.
void TfrmOptionsToolTips::lsbCustomFieldsDragDrop(Point point)
{
    const int from = lsbCustomFields->ItemIndex();
    const int count = static_cast<int>(m_list.HintItemList().size());
    if (from < 0 || from >= count)
        return;
    // A drop below the last entry, or at no entry, counts as a drop on the last one.
    int to = lsbCustomFields->ItemAtPos(point);
    if (to < 0 || to >= count)
        to = count - 1;
    if (to == from)
        return;
    // Cloned before the list is rebuilt, because Assign below replaces the contents of m_list.
    std::unique_ptr<fileviews::THintItem> moved = m_list.GetHintItem(from).Clone();
    fileviews::TFileInfoToolTip reordered;
    for (int i = 0; i < count; ++i)
        if (i != from)
            reordered.AddHintItem(m_list.GetHintItem(i).Clone());
    // The target counts positions without the moved entry. Moving A from 0 to 2 in A, B, C, D
    // first leaves B, C, D; inserting at 2 gives B, C, A, D, so A ends up at position 2.
    reordered.InsertHintItem(to, std::move(moved));
    m_list.Assign(reordered);
    std::vector<std::string> items = lsbCustomFields->Items();
    // Makes the same move on the names. Both have to end in the same order, or a name would show
    // the mask and hint of another entry.
    MoveListItem(items, from, to);
    lsbCustomFields->SetItems(std::move(items));
    lsbCustomFields->SetItemIndex(to);
    lsbCustomFieldsSelectionChange();
}

// Saves the page and returns the focus to the list, which Save has unlocked again.
void TfrmOptionsToolTips::btnApplyToolTipsFileTypeClick()
{
    Save();
    if (lsbCustomFields->CanFocus())
        lsbCustomFields->SetFocus();
}

// Tells whether a name is still free, and shows the message itself if it is not, so callers simply
// stop. The comparison is exact: names that differ only in case count as different.
bool TfrmOptionsToolTips::isUniqueFileType(const std::string& name)
{
    const std::vector<std::string>& names = lsbCustomFields->Items();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return true;
    controls::MsgError(rtl::Format(rsOptToolTipFileTypeAlreadyExists.Text(), {name}));
    return false;
}

// Asks for a name and appends an entry with an empty mask and hint. It goes into the working copy
// only, so it is lost if the page is never saved.
void TfrmOptionsToolTips::btnAddToolTipsFileTypeClick()
{
    std::string name;
    // The tests run from left to right, so an empty name ends the command quietly and the
    // uniqueness message appears only for a real name.
    if (!controls::ShowInputQuery(rsToolTipAddFileType.Str(), rsToolTipFileTypeName.Str(), name) || name.empty() ||
        !isUniqueFileType(name))
        return;
    auto item = std::make_unique<fileviews::THintItem>();
    item->Name = name;
    // The entry joins m_list before the list box selects it, because the selection handler looks
    // the position up there.
    m_list.AddHintItem(std::move(item));
    lsbCustomFields->AddItem(name);
    lsbCustomFields->SetItemIndex(static_cast<int>(lsbCustomFields->Items().size()) - 1);
    lsbCustomFieldsSelectionChange();
    ClearData();
    // The first entry is what makes copy, rename, delete and export available, and the second
    // makes sorting so.
    SetActiveButtonsBasedOnToolTipsQuantity();
    if (edtFieldsMask->CanFocus())
        edtFieldsMask->SetFocus();
}

// Inserts a clone right below the selected entry, under a name not yet in the list, and selects
// it.
void TfrmOptionsToolTips::btnCopyToolTipsFileTypeClick()
{
    const int selected = lsbCustomFields->ItemIndex();
    if (selected < 0 || selected >= static_cast<int>(m_list.HintItemList().size()))
        return;
    const std::vector<std::string>& names = lsbCustomFields->Items();
    // The test function is asked for each candidate name and answers whether the list box already
    // has it.
    const std::string name =
        ArchiverCopyName(names[static_cast<size_t>(selected)], [&names](const std::string& candidate)
                         { return std::find(names.begin(), names.end(), candidate) != names.end(); });
    std::unique_ptr<fileviews::THintItem> copy = m_list.GetHintItem(selected).Clone();
    copy->Name = name;
    m_list.InsertHintItem(selected + 1, std::move(copy));
    // Silences events while names and position are replaced, so the editor is loaded once, below,
    // for the final selection.
    m_filling = true;
    // A real copy, needed because names refers to the items inside the list box, which SetItems
    // replaces.
    std::vector<std::string> items = names;
    items.insert(items.begin() + selected + 1, name);
    lsbCustomFields->SetItems(std::move(items));
    lsbCustomFields->SetItemIndex(selected + 1);
    m_filling = false;
    lsbCustomFieldsSelectionChange();
    SetActiveButtonsBasedOnToolTipsQuantity();
    if (edtFieldsMask->CanFocus())
        edtFieldsMask->SetFocus();
}

// Changes the name only. The mask and hint stay as they are, so the editor is not reloaded.
void TfrmOptionsToolTips::btnRenameToolTipsFileTypeClick()
{
    const int selected = lsbCustomFields->ItemIndex();
    if (selected < 0 || selected >= static_cast<int>(m_list.HintItemList().size()))
        return;
    std::string name = lsbCustomFields->Items()[static_cast<size_t>(selected)];
    if (!controls::ShowInputQuery(rsToolTipRenameFileType.Str(), rsToolTipFileTypeRenameName.Str(), name) ||
        name.empty() || !isUniqueFileType(name))
        return;
    m_list.GetHintItem(selected).Name = name;
    // Setting the items anew may move the selection; the flag hides that until the old position is
    // restored.
    m_filling = true;
    std::vector<std::string> items = lsbCustomFields->Items();
    items[static_cast<size_t>(selected)] = name;
    lsbCustomFields->SetItems(std::move(items));
    lsbCustomFields->SetItemIndex(selected);
    m_filling = false;
}

// Removes the selected entry after a question. Like the other list commands it changes the working
// copy, and Save makes it final.
void TfrmOptionsToolTips::btnDeleteToolTipsFileTypeClick()
{
    const int selected = lsbCustomFields->ItemIndex();
    if (selected < 0 || selected >= static_cast<int>(m_list.HintItemList().size()))
        return;
    const std::string message = rtl::Format(rsOptToolTipFileTypeConfirmDelete.Text(),
                                            {lsbCustomFields->Items()[static_cast<size_t>(selected)]});
    // Only an explicit Yes goes on; any other answer keeps the entry.
    if (controls::MsgBox(message, {filesources::msmbYes, filesources::msmbCancel}, filesources::msmbCancel,
                         filesources::msmbCancel) != filesources::msmbYes)
        return;
    // Builds a new list from clones of the entries to keep and assigns it back, leaving out the
    // selected position.
    fileviews::TFileInfoToolTip rest;
    for (int i = 0; i < static_cast<int>(m_list.HintItemList().size()); ++i)
        if (i != selected)
            rest.AddHintItem(m_list.GetHintItem(i).Clone());
    m_list.Assign(rest);
    m_filling = true;
    lsbCustomFields->DeleteItem(selected);
    const int count = static_cast<int>(lsbCustomFields->Items().size());
    // Keeps the position, which now holds the next entry, or steps back if the last one was
    // removed. Deleting entry 2 of three leaves two, so entry 1 is selected; an empty list gets
    // -1.
    lsbCustomFields->SetItemIndex(count == 0 ? -1 : std::min(selected, count - 1));
    m_filling = false;
    lsbCustomFieldsSelectionChange();
    SetActiveButtonsBasedOnToolTipsQuantity();
    if (edtFieldsMask->CanFocus())
        edtFieldsMask->SetFocus();
}

// Opens the menu from the middle of the button, slightly above its lower edge, in screen
// coordinates as a popup needs.
void TfrmOptionsToolTips::btnTooltipOtherClick()
{
    const Point point = btnTooltipOther->ClientToScreen(
        {btnTooltipOther->Width() / 2, btnTooltipOther->Height() - btnTooltipOther->Scale96(5)});
    pmTooltipOther->Popup(point, btnTooltipOther);
}

// Goes back to the global list as of the last Save or Load. The whole working copy is replaced, so
// entries added, renamed, moved or deleted since then are reverted along with the edit.
void TfrmOptionsToolTips::miToolTipsFileTypeDiscardModificationClick()
{
    m_list.Assign(fileviews::gFileInfoToolTip());
    // Needed before the refill, because the buttons are enabled there only when no edit is
    // pending.
    SetConfigurationState(true);
    FillListBoxWithToolTipsList();
    SetActiveButtonsBasedOnToolTipsQuantity();
}

// Sorts the working copy and shows it again. The refill keeps the selected position, so a
// different entry may be selected afterwards.
void TfrmOptionsToolTips::miToolTipsFileTypeSortFileTypeClick()
{
    if (m_list.HintItemList().empty())
        return;
    m_list.Sort();
    FillListBoxWithToolTipsList();
}

// Writes chosen entries to a file. They come from the working copy, so changes not yet saved are
// exported too.
void TfrmOptionsToolTips::miToolTipsFileTypeExportClick()
{
    if (m_list.HintItemList().empty())
        return;
    std::vector<int> chosen;
    // The names are offered in list box order, so a chosen index is also the position in m_list.
    if (!controls::ShowInputMultiSelectListBox(rsToolTipExportTitle.Str(), rsToolTipExportPrompt.Str(),
                                               lsbCustomFields->Items(), chosen) ||
        chosen.empty())
        return;
    fileviews::TFileInfoToolTip exported;
    // Entries are cloned into a list of their own, which leaves m_list untouched; indexes outside
    // the list are skipped.
    for (const int index : chosen)
        if (index >= 0 && index < static_cast<int>(m_list.HintItemList().size()))
            exported.AddHintItem(m_list.GetHintItem(index).Clone());
    if (exported.HintItemList().empty())
        return;
    SaveDialog dialog;
    dialog.title = rsToolTipSaveTitle.Str();
    dialog.fileName = rsToolTipDefaultExportName.Str();
    dialog.defaultExt = "tooltip";
    dialog.filter = m_filter;
    dialog.filterIndex = 1;
    dialog.options |= PathMustExist;
    if (!RunFileTypePageDialog(dialog, this))
        return;
    // A failure is reported with the file name, and the message about the number of exported
    // entries is not reached.
    if (!exported.SaveToFile(dialog.fileName, config::SystemConfigFiles()))
    {
        controls::MsgError(rtl::Format(config::rsMsgErrorSavingConfiguration.Text(), {}) + "\n" + dialog.fileName);
        return;
    }
    controls::MsgOK(rtl::Format(rsToolTipExportDone.Text(),
                                {static_cast<int64_t>(exported.HintItemList().size()), dialog.fileName}));
}

// Appends chosen entries from a file to the working copy. They become permanent with the next
// Save.
void TfrmOptionsToolTips::miToolTipsFileTypeImportClick()
{
    OpenDialog dialog;
    dialog.title = rsToolTipOpenTitle.Str();
    dialog.defaultExt = "tooltip";
    dialog.filter = m_filter;
    dialog.filterIndex = 1;
    if (!RunFileTypePageDialog(dialog, this))
        return;
    // Read into a separate list first, so that a cancelled choice or an unreadable file leaves the
    // page unchanged.
    fileviews::TFileInfoToolTip read;
    if (!read.LoadFromFile(dialog.fileName, config::SystemConfigFiles()) || read.HintItemList().empty())
        return;
    std::vector<std::string> names;
    for (const auto& item : read.HintItemList())
        names.push_back(item->Name);
    std::vector<int> chosen;
    if (!controls::ShowInputMultiSelectListBox(rsToolTipImportTitle.Str(), rsToolTipImportPrompt.Str(), names, chosen))
        return;
    int imported = 0;
    for (const int index : chosen)
    {
        if (index < 0 || index >= static_cast<int>(names.size()))
            continue;
        // Added to m_list and to the list box in the same round, which keeps the positions of both
        // in step.
        m_list.AddHintItem(read.GetHintItem(index).Clone());
        lsbCustomFields->AddItem(names[static_cast<size_t>(index)]);
        ++imported;
    }
    if (imported == 0)
        return;
    // Selects the last imported entry, since new ones are added at the end.
    lsbCustomFields->SetItemIndex(static_cast<int>(lsbCustomFields->Items().size()) - 1);
    lsbCustomFieldsSelectionChange();
    SetActiveButtonsBasedOnToolTipsQuantity();
    controls::MsgOK(rtl::Format(rsToolTipImportDone.Text(), {static_cast<int64_t>(imported), dialog.fileName}));
}

// Builds the field menu anew and opens it at the mouse position.
void TfrmOptionsToolTips::btnFieldsListClick()
{
    filesources::TContentFieldMenuItem root;
    filesources::FillContentFieldMenu(root, {});
    // Removes the commands of the previous click, or the fields would appear twice.
    pmFields->Items().Clear();
    FillFieldMenu(pmFields->Items(), root, nullptr, nullptr, *this);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    pmFields->Popup({cursor.x, cursor.y}, btnFieldsList);
}

// Puts the field in place of the selection, or at the cursor if nothing is selected, and returns
// to the memo for further typing. The text counts as a change by the user, since m_updating is not
// set.
void TfrmOptionsToolTips::InsertField(const std::string& text)
{
    memFieldsList->SetSelText(text);
    if (memFieldsList->CanFocus())
        memFieldsList->SetFocus();
}

// Lets the user pick or type a mask in a dialog that also offers earlier masks. Without a
// configuration object it still works, only with an empty history.
void TfrmOptionsToolTips::btnFieldsSearchTemplateClick()
{
    std::vector<std::string> history;
    // Remains null without a configuration, which later tells that there is nowhere to write the
    // history back to.
    config::THistoryList* masks = nullptr;
    if (config::TConfigChain* chain = OptionsEnvironment().configuration)
    {
        masks = &chain->objects.histories[config::HistoryKind::FileMask];
        for (const config::THistoryItem& item : *masks)
            history.push_back(item.text);
    }
    std::string mask = edtFieldsMask->Text();
    if (!commands::ShowMaskInputDlg(rsMsgSelectMask.Str(), rsMsgInputMask.Str(), history, mask))
        return;
    // Reached only if the dialog was accepted; a cancelled one leaves the stored history alone.
    // The stored list is cleared and refilled in the order the dialog left behind.
    if (masks != nullptr)
    {
        masks->clear();
        for (const std::string& text : history)
            masks->push_back({text, 0});
    }
    // Done without m_updating, so a new mask starts a pending edit just as typing does.
    edtFieldsMask->SetText(mask);
    // Repeats the rule of the selection handler for the new mask: a template locks the field and a
    // plain mask opens it again.
    edtFieldsMask->SetEnabled(!config::IsMaskSearchTemplate(mask));
}

} // namespace options
