/*
 * Edits the external archivers on a working copy, `m_list`, which Save writes to the INI file and
 * to the configured list. Selecting a name fills the tab controls through ShowSelected; a change
 * by the user then locks the name list until the edits are applied, discarded or their archiver is
 * deleted. The enabled state of that list box is itself the flag for pending edits. `m_loading`
 * and `m_filling` keep the page's own updates from counting as the user's. Load has to run before
 * the list commands are used, and Done gives up the working copy.
 */
#include "options/pages/OptionsArchivers.h"

#include "config/ConfigPaths.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "options/pages/PluginsRules.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/DragManager.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorArchivers{"ulng.rsoptionseditorarchivers", "Archivers"};
const foundation::ResourceString rsOptArchiveTypeName{"ulng.rsoptarchivetypename", "Archive type name:"};
const foundation::ResourceString rsOptArchiverConfirmDelete{"ulng.rsoptarchiverconfirmdelete",
                                                            "Are you sure you want to delete: \"%s\"?"};
const foundation::ResourceString rsMsgArchiverCustomizations{
    "ulng.rsmsgarchivercustomizations",
    "To change current editing archive configuration, either APPLY or DELETE current editing one"};
const foundation::ResourceString rsOptArchiverExportCaption{"ulng.rsoptarchiverexportcaption",
                                                            "Export archiver configuration"};
const foundation::ResourceString rsOptArchiverExportPrompt{"ulng.rsoptarchiverexportprompt",
                                                           "Select the one(s) you want to export"};
const foundation::ResourceString rsOptArchiverWhereToSave{
    "ulng.rsoptarchiverwheretosave", "Enter location and filename where to save archiver configuration"};
const foundation::ResourceString rsOptArchiverDefaultExportFilename{"ulng.rsoptarchiverdefaultexportfilename",
                                                                    "Exported Archiver Configuration"};
const foundation::ResourceString rsOptArchiverExportDone{"ulng.rsoptarchiverexportdone",
                                                         "Exportation of %d elements to file \"%s\" completed."};
const foundation::ResourceString rsOptArchiverImportFile{"ulng.rsoptarchiverimportfile",
                                                         "Select the file to import archiver configuration(s)"};
const foundation::ResourceString rsOptArchiverImportCaption{"ulng.rsoptarchiverimportcaption",
                                                            "Import archiver configuration"};
const foundation::ResourceString rsOptArchiverImportPrompt{"ulng.rsoptarchiverimportprompt",
                                                           "Select the one(s) you want to import"};
const foundation::ResourceString rsOptArchiverImportDone{"ulng.rsoptarchiverimportdone",
                                                         "Importation of %d elements from file \"%s\" completed."};
const foundation::ResourceString rsOptArchiverImportedDisabled{
    "ulng.rsoptarchiverimporteddisabled",
    "The imported archivers are disabled: read the command lines of each, then enable it."};
const foundation::ResourceString rsOptArchiverProgramL{"ulng.rsoptarchiverprogram", "Select archiver executable"};
const foundation::ResourceString rsFilterArchiverConfigFiles{"ulng.rsfilterarchiverconfigfiles",
                                                             "Archiver config files"};
const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};

// The index of the archiver last shown, for the next opening of the window.
int s_lastArchiverIndex = -1;

// The count goes in before the file name, because a file name may itself contain "%d" while digits
// cannot contain "%s". A text that lacks a placeholder is left without that value.
std::string Formatted(std::string text, int count, const std::string& fileName)
{
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fileName);
    return text;
}

Label& FieldLabel(Control& parent, const char* name, const char* caption)
{
    Label& label = AddTop<Label>(parent, name, caption);
    label.GetBorderSpacing().top = 6;
    return label;
}

// Linking the label to the edit lets the label's accelerator key move the focus into the field.
Edit& FieldEdit(Control& parent, const char* name, Label& label)
{
    Edit& edit = AddTop<Edit>(parent, name);
    edit.GetBorderSpacing().top = 1;
    label.SetFocusControl(&edit);
    return edit;
}

Label& Divider(Control& parent, const char* name, const char* caption)
{
    Label& divider = AddTop<Label>(parent, name, caption);
    divider.GetBorderSpacing().top = 10;
    Font font = divider.GetFont();
    font.SetStyle(FontBold);
    divider.SetFont(font);
    return divider;
}

// Fills the existing target with copies, so the two lists share no items afterwards. The target is
// emptied before the source is read, so both must not be the same list. Pointers to the target's
// former items are not to be used after this.
void ReplaceList(filesources::TMultiArcList& target, const filesources::TMultiArcList& source)
{
    target.Clear();
    for (int i = 0; i < source.GetCount(); ++i)
        target.Add(source.GetName(i), source.GetItem(i)->Clone());
}

} // namespace

const TOptionsEditorClass TfrmOptionsArchivers::kClass{
    "TfrmOptionsArchivers", &rsOptionsEditorArchivers,      {}, 18, false,
    "/multiarc.html",       &MakePage<TfrmOptionsArchivers>};

// The name is joined without a separator, so ConfigDir has to end with one.
std::string TfrmOptionsArchivers::ArchiverFileName()
{
    return config::ConfigDir + "multiarc.ini";
}

// Builds the panels, tabs and menus first and connects the change handlers near the end, so that
// these find the controls they touch already made. The controls get their values later, from Init
// and Load.
TfrmOptionsArchivers::TfrmOptionsArchivers()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    Panel& left = Add<Panel>();
    left.SetBevelOuter(Bevel::None);
    left.SetShowCaption(false);
    left.SetAlign(Align::Left);
    left.SetWidth(170);
    lblArchiver = &AddTop<Label>(left, "lblArchiver", "Archi&vers:");
    lbxArchiver = &left.Add<ListBox>();
    lbxArchiver->SetName("lbxArchiver");
    lbxArchiver->SetAlign(Align::Client);
    lbxArchiver->GetBorderSpacing().top = 2;
    lbxArchiver->SetShowHint(true);
    lblArchiver->SetFocusControl(lbxArchiver);

    Panel& right = Add<Panel>();
    right.SetBevelOuter(Bevel::None);
    right.SetShowCaption(false);
    right.SetAlign(Align::Client);
    right.GetBorderSpacing().left = 8;
    Panel& buttons = AddRow(right);
    buttons.GetBorderSpacing().top = 0;
    chkArchiverEnabled = &AddLeft<CheckBox>(buttons, "chkArchiverEnabled", "E&nabled");
    chkArchiverEnabled->SetAutoSize(true);
    const auto button = [&buttons](const char* name, const char* caption)
    {
        Button& b = AddLeft<Button>(buttons, name, caption);
        b.SetAutoSize(true);
        b.GetBorderSpacing().right = 3;
        return &b;
    };
    btnArchiverApply = button("btnArchiverApply", "A&pply");
    btnArchiverAdd = button("btnArchiverAdd", "A&dd");
    btnArchiverCopy = button("btnArchiverCopy", "Cop&y");
    btnArchiverRename = button("btnArchiverRename", "&Rename");
    btnArchiverDelete = button("btnArchiverDelete", "Delete");
    btnArchiverOther = button("btnArchiverOther", "Oth&er...");
    // The list gives up width first in a narrow page, so that the row of buttons stays whole.
    onResize = [this, &left, &right, &buttons](Control&)
    {
        // The room for the list is what the page keeps after its side spacing, the gap between the
        // panels and the full row of buttons. At 96 dpi, a client width of 700 and a row of 520
        // leave 700 - 16 - 8 - 520 = 156, which lies within 100 to 170 and is used. A room of 60
        // is raised to 100, and one of 300 is cut to 170.
        const int room = ClientWidth() - 2 * GetChildSizing().leftRightSpacing - right.GetBorderSpacing().Left() -
                         LayoutEngine::PreferredSize(buttons).width;
        const int width = std::clamp(room, Scale96(100), Scale96(170));
        // Leaving here when the width is right keeps the new arrangement from setting off another
        // one without end.
        if (left.Width() == width)
            return;
        left.SetWidth(width);
        ArrangeNow(*this);
    };

    pcArchiverCommands = &right.Add<PageControl>();
    pcArchiverCommands->SetName("pcArchiverCommands");
    pcArchiverCommands->SetAlign(Align::Client);
    pcArchiverCommands->GetBorderSpacing().top = 6;
    tbArchiverGeneral = &pcArchiverCommands->AddPage("General");
    tbArchiverAdditional = &pcArchiverCommands->AddPage("Additional");
    for (TabSheet* tab : {tbArchiverGeneral, tbArchiverAdditional})
    {
        tab->GetChildSizing().leftRightSpacing = 8;
        tab->GetChildSizing().topBottomSpacing = 4;
    }
    // Both helper menus are made once and shared. The parameter menu serves each edit that has a
    // ">" button, and Init gives it its items.
    pmArchiverParamHelper = &Make<PopupMenu>();
    pmArchiverParamHelper->SetName("pmArchiverParamHelper");
    pmArchiverPathHelper = &Make<PopupMenu>();
    pmArchiverPathHelper->SetName("pmArchiverPathHelper");
    // An edit with the parameter button at its right.
    const auto paramEdit = [this](Control& tab, const char* name, Label& label)
    {
        Panel& row = AddRow(tab);
        row.GetBorderSpacing().top = 1;
        Button& helper = AddPathButton(row, (std::string(name) + "Helper").c_str(), ">");
        helper.SetHint("Variable reminder helper");
        Edit& edit = row.Add<Edit>();
        edit.SetName(name);
        edit.SetAlign(Align::Client);
        edit.SetAutoSize(false);
        edit.GetConstraints().minHeight = 23;
        label.SetFocusControl(&edit);
        helper.onClick = [this, &edit](Control&)
        {
            // The menu does not know which button opened it, so the edit is noted here and the
            // item handlers made in Init read it.
            m_paramTarget = &edit;
            POINT cursor{};
            ::GetCursorPos(&cursor);
            pmArchiverParamHelper->Popup({cursor.x, cursor.y}, this);
        };
        paramButtons.push_back(&helper);
        return &edit;
    };

    Control& general = *tbArchiverGeneral;
    // FieldLabel is an argument and therefore runs before the body of FieldEdit, which places the
    // label above its edit. The same holds for the calls to paramEdit below.
    edtArchiverDescription =
        &FieldEdit(general, "edtArchiverDescription", FieldLabel(general, "lblArchiverDescription", "De&scription:"));
    Label& archiverLabel = FieldLabel(general, "lblArchiverArchiver", "Arc&hiver:");
    Panel& archiverRow = AddRow(general);
    archiverRow.GetBorderSpacing().top = 1;
    btnArchiverRelativer = &AddPathButton(archiverRow, "btnArchiverRelativer");
    edtArchiverArchiver = &AddFileNameBox(archiverRow, "edtArchiverArchiver");
    archiverLabel.SetFocusControl(edtArchiverArchiver);
    chkHide = &AddTop<CheckBox>(general, "chkHide", "Show as normal files");
    edtArchiverExtension =
        &FieldEdit(general, "edtArchiverExtension", FieldLabel(general, "lblArchiverExtension", "E&xtension:"));
    chkFileNameOnlyList =
        &AddTop<CheckBox>(general, "chkFileNameOnlyList", "Use archive name without extension as list");
    // This has to stay the first call of paramEdit: chkFileNameOnlyListChange reaches this field's
    // helper button as the first element of `paramButtons`.
    edtArchiverList = paramEdit(general, "edtArchiverList", FieldLabel(general, "lblArchiverList", "&List:"));
    edtArchiverListStart = &FieldEdit(general, "edtArchiverListStart",
                                      FieldLabel(general, "lblArchiverListStart", "Listin&g start (optional):"));
    edtArchiverListEnd = &FieldEdit(general, "edtArchiverListEnd",
                                    FieldLabel(general, "lblArchiverListEnd", "Listing &finish (optional):"));
    Label& formatLabel = FieldLabel(general, "lblArchiverListFormat", "Listing for&mat:");
    memArchiverListFormat = &AddTop<Memo>(general, "memArchiverListFormat");
    memArchiverListFormat->SetHeight(60);
    memArchiverListFormat->SetScrollBars(ScrollBars::Both);
    formatLabel.SetFocusControl(memArchiverListFormat);
    edtArchiverExtract =
        paramEdit(general, "edtArchiverExtract", FieldLabel(general, "lblArchiverExtract", "Ex&tract:"));
    edtArchiverAdd = paramEdit(general, "edtArchiverAdd", FieldLabel(general, "lblArchiverAdd", "Add&ing:"));

    Control& additional = *tbArchiverAdditional;
    edtArchiverDelete =
        paramEdit(additional, "edtArchiverDelete", FieldLabel(additional, "lblArchiverDelete", "De&lete:"));
    edtArchiverTest = paramEdit(additional, "edtArchiverTest", FieldLabel(additional, "lblArchiverTest", "Tes&t:"));
    edtArchiverExtractWithoutPath =
        paramEdit(additional, "edtArchiverExtractWithoutPath",
                  FieldLabel(additional, "lblArchiverExtractWithoutPath", "Extract &without path:"));
    edtArchiverSelfExtract =
        paramEdit(additional, "edtArchiverSelfExtract",
                  FieldLabel(additional, "lblArchiverSelfExtract", "Create self extractin&g archive:"));
    edtArchiverPasswordQuery =
        &FieldEdit(additional, "edtArchiverPasswordQuery",
                   FieldLabel(additional, "lblArchiverPasswordQuery", "Password &query string:"));
    Divider(additional, "bvlArchiverIds",
            "ID's used with cm_OpenArchive to recognize archive by detecting its content and not via file "
            "extension:");
    edtArchiverId = &FieldEdit(additional, "edtArchiverId", FieldLabel(additional, "lblArchiverIds", "&ID:"));
    edtArchiverIdPosition = &FieldEdit(additional, "edtArchiverIdPosition",
                                       FieldLabel(additional, "lblArchiverIdPosition", "ID Po&sition:"));
    edtArchiverIdSeekRange = &FieldEdit(additional, "edtArchiverIdSeekRange",
                                        FieldLabel(additional, "lblArchiverIdSeekRange", "ID See&k Range:"));
    Divider(additional, "bvlArchiverParsingMode", "Format parsing mode:");
    ckbArchiverUnixPath = &AddTop<CheckBox>(additional, "ckbArchiverUnixPath", "&Unix path delimiter \"/\"");
    ckbArchiverWindowsPath = &AddTop<CheckBox>(additional, "ckbArchiverWindowsPath", "Windows path deli&miter \"\\\"");
    ckbArchiverUnixFileAttributes =
        &AddTop<CheckBox>(additional, "ckbArchiverUnixFileAttributes", "Uni&x file attributes");
    ckbArchiverWindowsFileAttributes =
        &AddTop<CheckBox>(additional, "ckbArchiverWindowsFileAttributes", "Windows &file attributes");
    Divider(additional, "bvlArchiverOptions", "Options:");
    chkArchiverMultiArcOutput = &AddTop<CheckBox>(additional, "chkArchiverMultiArcOutput", "S&how console output");
    chkArchiverMultiArcDebug = &AddTop<CheckBox>(additional, "chkArchiverMultiArcDebug", "De&bug mode");

    pmArchiverOther = &Make<PopupMenu>();
    pmArchiverOther->SetName("pmArchiverOther");
    miArchiverAutoConfigure = &pmArchiverOther->Add("Auto Configure", [this](MenuItem&) { miAutoConfigureClick(); });
    miArchiverDiscardModification =
        &pmArchiverOther->Add("Discard modifications", [this](MenuItem&) { miDiscardModificationsClick(); });
    pmArchiverOther->Items().AddSeparator();
    miArchiverSortArchivers = &pmArchiverOther->Add("Sort archivers", [this](MenuItem&) { miSortArchiversClick(); });
    miArchiverDisableAll = &pmArchiverOther->Add("Disable all", [this](MenuItem&) { miAdjustEnableAllClick(false); });
    miArchiverEnableAll = &pmArchiverOther->Add("Enable all", [this](MenuItem&) { miAdjustEnableAllClick(true); });
    pmArchiverOther->Items().AddSeparator();
    miArchiverExport = &pmArchiverOther->Add("Export...", [this](MenuItem&) { miArchiverExportClick(); });
    miArchiverImport = &pmArchiverOther->Add("Import...", [this](MenuItem&) { miArchiverImportClick(); });

    // A field left out here could be changed without locking the list, and its edit would be lost
    // at the next selection. The path box takes part through its inner edit field.
    for (Edit* edit : {edtArchiverDescription, &edtArchiverArchiver->Field(), edtArchiverExtension, edtArchiverList,
                       edtArchiverListStart, edtArchiverListEnd, edtArchiverExtract, edtArchiverAdd, edtArchiverDelete,
                       edtArchiverTest, edtArchiverExtractWithoutPath, edtArchiverSelfExtract, edtArchiverPasswordQuery,
                       edtArchiverId, edtArchiverIdPosition, edtArchiverIdSeekRange})
        edit->onChange = [this](Edit&) { edtAnyChange(); };
    memArchiverListFormat->onChange = [this](Edit&) { edtAnyChange(); };
    for (CheckBox* box : {chkHide, chkArchiverMultiArcOutput, chkArchiverMultiArcDebug})
        box->onChange = [this](CheckBox&) { edtAnyChange(); };
    // Makes a pair of boxes exclude each other, though both may be off. Clearing the partner
    // cannot bounce back, since a box that becomes unticked leaves the other alone.
    const auto exclusive = [this](CheckBox* box, CheckBox* other)
    {
        box->onChange = [this, other](CheckBox& self)
        {
            if (self.Checked())
                other->SetChecked(false);
            edtAnyChange();
        };
    };
    exclusive(ckbArchiverUnixPath, ckbArchiverWindowsPath);
    exclusive(ckbArchiverWindowsPath, ckbArchiverUnixPath);
    exclusive(ckbArchiverUnixFileAttributes, ckbArchiverWindowsFileAttributes);
    exclusive(ckbArchiverWindowsFileAttributes, ckbArchiverUnixFileAttributes);
    chkFileNameOnlyList->onChange = [this](CheckBox&) { chkFileNameOnlyListChange(); };
    chkArchiverEnabled->onChange = [this](CheckBox&) { chkArchiverEnabledChange(); };
    lbxArchiver->onSelectionChange = [this](ListBox&) { lbxArchiverSelectionChange(); };
    // Applying stores the edits in the working copy; the file and the configured list wait for
    // Save.
    btnArchiverApply->onClick = [this](Control&) { ActualSaveCurrentMultiArcItem(); };
    btnArchiverAdd->onClick = [this](Control&) { btnArchiverAddClick(); };
    btnArchiverCopy->onClick = [this](Control&) { btnArchiverCopyClick(); };
    btnArchiverRename->onClick = [this](Control&) { btnArchiverRenameClick(); };
    btnArchiverDelete->onClick = [this](Control&) { btnArchiverDeleteClick(); };
    btnArchiverOther->onClick = [this](Control&)
    {
        // The menu opens from the middle of the button, 5 pixels above its lower edge: a button of
        // 80 by 25 gives the point 40, 20, turned into screen coordinates.
        const Point point =
            btnArchiverOther->ClientToScreen({btnArchiverOther->Width() / 2, btnArchiverOther->Height() - 5});
        pmArchiverOther->Popup(point, this);
    };
    btnArchiverRelativer->onClick = [this](Control&)
    {
        if (edtArchiverArchiver->CanFocus())
            edtArchiverArchiver->SetFocus();
        controls::ShowPathHelperMenu(*pmArchiverPathHelper, *edtArchiverArchiver, false, *this);
    };
    lbxArchiver->onMouseDown = [](Control& list, const MouseEvent& event)
    {
        // The threshold keeps a plain click a selection, and the drag begins once the mouse has
        // moved far enough. With no row selected there is nothing to drag.
        if (event.button == MouseButton::Left && static_cast<ListBox&>(list).ItemIndex() >= 0)
            list.BeginDrag(DragStart::AfterThreshold);
    };
    lbxArchiver->onDragOver = [](Control&, framework::DragObject&, Point, DragState, bool& accept) { accept = true; };
    lbxArchiver->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    {
        // The selected row is the one that moves. A drop below the last name finds no row and
        // counts as a drop on the last one.
        const int at = lbxArchiver->ItemAtPos(point);
        MoveArchiver(lbxArchiver->ItemIndex(), at < 0 ? m_list->GetCount() - 1 : at);
    };
}

void TfrmOptionsArchivers::Init()
{
    edtArchiverArchiver->dialogTitle = rsOptArchiverProgramL.Str();
    // Clearing first keeps a second call from doubling the items.
    pmArchiverParamHelper->Items().Clear();
    const auto add = [this](const TArchiverParam& param)
    {
        // The caption doubles as the item's data: InsertParam derives the text to insert from it.
        // Captions therefore have to keep the form that ArchiverParamToken reads.
        pmArchiverParamHelper->Add(ArchiverParamCaption(param),
                                   [this](MenuItem& item)
                                   {
                                       if (m_paramTarget)
                                           InsertParam(*m_paramTarget, item.Caption());
                                   });
    };
    for (const TArchiverParam& param : kArchiverParams)
        add(param);
    pmArchiverParamHelper->Items().AddSeparator();
    for (const TArchiverParam& param : kArchiverModifiers)
        add(param);
}

void TfrmOptionsArchivers::Load()
{
    // The clone gives the page items of its own, so what is done here does not reach the
    // configured archivers before Save.
    m_list = filesources::ConfiguredArchivers.Clone();
    FillArchiverList();
    pcArchiverCommands->SetActivePageIndex(0);
}

TOptionsSaveFlags TfrmOptionsArchivers::Save()
{
    // A locked list means that edits still sit in the controls. They are applied first, because
    // the signatures compared next are taken from the lists and would miss them.
    if (!lbxArchiver->IsEnabled())
        ActualSaveCurrentMultiArcItem();
    // Unchanged, the file is left as it is, byte for byte.
    if (m_list->ComputeSignature(0x5A17) != filesources::ConfiguredArchivers.ComputeSignature(0x5A17))
    {
        // The file is written before the configured list changes, so if writing throws, the
        // program goes on with its former archivers.
        m_list->SaveToFile(ArchiverFileName());
        ReplaceList(filesources::ConfiguredArchivers, *m_list);
    }
    // Renews the value that ExtraSignature answers with, altered, while edits are pending.
    m_signature = m_list->ComputeSignature(0);
    return 0;
}

void TfrmOptionsArchivers::Done()
{
    // The row is remembered for the next time the page is filled. Without a working copy, or with
    // no row selected, the earlier value stays.
    const int index = lbxArchiver->ItemIndex();
    if (m_list && index >= 0 && index < m_list->GetCount())
        s_lastArchiverIndex = index;
    m_list.reset();
}

// Pending edits are not yet in `m_list`, so its signature cannot show them. While the list is
// locked, the last known value with its lowest bit flipped is returned instead: 0x10 becomes 0x11,
// which differs from the value given before the edit. Without a working copy the page adds nothing
// and hands the seed back.
uint32_t TfrmOptionsArchivers::ExtraSignature(uint32_t seed)
{
    if (!m_list)
        return seed;
    if (lbxArchiver->IsEnabled())
    {
        m_signature = m_list->ComputeSignature(seed);
        return m_signature;
    }
    return m_signature ^ 1u;
}

// Null when no row is selected, when the row lies outside the working copy, or before Load and
// after Done. The pointer belongs to `m_list` and dies with the item, so it is fetched anew for
// each use.
filesources::TMultiArcItem* TfrmOptionsArchivers::Selected() const
{
    const int index = lbxArchiver->ItemIndex();
    return m_list && index >= 0 && index < m_list->GetCount() ? m_list->GetItem(index) : nullptr;
}

// Rebuilds the name list from `m_list` and picks the row to show. The order of the names has to
// equal that of `m_list`, because the row index is used directly as the item index.
void TfrmOptionsArchivers::FillArchiverList()
{
    m_filling = true;
    // The row is read before the names are replaced. Callers that want another row clear the
    // selection first and set `s_lastArchiverIndex`, as moving, sorting and importing do.
    const int kept = lbxArchiver->ItemIndex();
    std::vector<std::string> names;
    for (int i = 0; i < m_list->GetCount(); ++i)
        names.push_back(m_list->GetName(i));
    lbxArchiver->SetItems(std::move(names));
    const bool any = m_list->GetCount() > 0;
    pcArchiverCommands->SetEnabled(any);
    chkArchiverEnabled->SetEnabled(any);
    if (any)
    {
        const int count = m_list->GetCount();
        // The kept row wins if it still exists, then the remembered one, then the first. With 3
        // archivers, a kept -1 and a remembered 1 select row 1; a remembered 3 is out of range and
        // gives row 0.
        lbxArchiver->SetItemIndex(kept >= 0 && kept < count                                 ? kept
                                  : s_lastArchiverIndex >= 0 && s_lastArchiverIndex < count ? s_lastArchiverIndex
                                                                                            : 0);
    }
    SetActiveButtonsBasedOnArchiversQuantity();
    btnArchiverApply->SetEnabled(false);
    m_filling = false;
    // Selection changes were ignored while the list was being filled, so the controls are brought
    // up to date here, once.
    ShowSelected();
}

void TfrmOptionsArchivers::lbxArchiverSelectionChange()
{
    if (!m_filling)
        ShowSelected();
}

// Copies the selected item into the controls and ends any pending state. It is the counterpart of
// ActualSaveCurrentMultiArcItem: a field added to one has to be added to the other, or its value
// is lost or overwritten with the text of another archiver.
void TfrmOptionsArchivers::ShowSelected()
{
    // Setting the controls may call their change handlers. Without this flag, showing an item
    // would lock the list as if the user had typed, and chkArchiverEnabledChange could write to
    // the item being shown.
    m_loading = true;
    const filesources::TMultiArcItem* item = Selected();
    const auto text = [item](Edit* edit, const std::string& value) { edit->SetText(item ? value : std::string()); };
    if (item == nullptr)
    {
        // With no archiver selected the fields are blanked, so that no text of a deleted one
        // remains.
        for (Control* control : TabControls())
            if (auto* edit = dynamic_cast<Edit*>(control))
                edit->SetText({});
            else if (auto* box = dynamic_cast<CheckBox*>(control))
                box->SetChecked(false);
        // The path box keeps its text in an inner field and is cleared through its own setter.
        edtArchiverArchiver->SetFileName({});
        chkArchiverEnabled->SetChecked(false);
    }
    else
    {
        text(edtArchiverDescription, item->Description);
        edtArchiverArchiver->SetFileName(item->Archiver);
        // Flags is read as two bits, 2 for this box and 1 for the list-by-name box further down. A
        // value of 3 ticks both.
        chkHide->SetChecked((item->Flags & 2u) != 0);
        text(edtArchiverExtension, item->Extension());
        chkFileNameOnlyList->SetChecked((item->Flags & 1u) != 0);
        text(edtArchiverList, item->List);
        text(edtArchiverListStart, item->Start);
        text(edtArchiverListEnd, item->End);
        memArchiverListFormat->SetLines(item->Format);
        text(edtArchiverExtract, item->Extract);
        text(edtArchiverAdd, item->Add);
        text(edtArchiverDelete, item->Delete);
        text(edtArchiverTest, item->Test);
        text(edtArchiverExtractWithoutPath, item->ExtractWithoutPath);
        text(edtArchiverSelfExtract, item->AddSelfExtract);
        text(edtArchiverPasswordQuery, item->PasswordQuery);
        text(edtArchiverId, item->ID());
        text(edtArchiverIdPosition, item->IDPos());
        text(edtArchiverIdSeekRange, item->IDSeekRangeText());
        // FormMode holds one bit per box: 5 is 1 + 4 and ticks the two Unix boxes, 10 is 2 + 8 and
        // ticks the two Windows boxes.
        ckbArchiverUnixPath->SetChecked((item->FormMode & 1u) != 0);
        ckbArchiverWindowsPath->SetChecked((item->FormMode & 2u) != 0);
        ckbArchiverUnixFileAttributes->SetChecked((item->FormMode & 4u) != 0);
        ckbArchiverWindowsFileAttributes->SetChecked((item->FormMode & 8u) != 0);
        chkArchiverMultiArcOutput->SetChecked(item->Output);
        chkArchiverMultiArcDebug->SetChecked(item->Debug);
        chkArchiverEnabled->SetChecked(item->Enabled);
    }
    // The enabled rule first, so that the list fields follow both boxes.
    SetControlsState(item == nullptr || item->Enabled);
    // This ends in edtAnyChange, which is why `m_loading` must still be set here: otherwise the
    // list would be locked as soon as an archiver is shown.
    chkFileNameOnlyListChange();
    // The controls now equal the stored item, so nothing is pending. This is also what unlocks the
    // list after discarding or deleting.
    SetConfigurationState(true);
    m_loading = false;
}

// The controls that follow the archiver's enabled state, helper buttons included; ShowSelected
// also walks them to blank the page. A control added to the tabs belongs here too. The "Enabled"
// box is left out on purpose, as it has to stay usable on a disabled archiver.
std::vector<Control*> TfrmOptionsArchivers::TabControls() const
{
    std::vector<Control*> controls{edtArchiverDescription,
                                   edtArchiverArchiver,
                                   btnArchiverRelativer,
                                   chkHide,
                                   edtArchiverExtension,
                                   chkFileNameOnlyList,
                                   edtArchiverList,
                                   edtArchiverListStart,
                                   edtArchiverListEnd,
                                   memArchiverListFormat,
                                   edtArchiverExtract,
                                   edtArchiverAdd,
                                   edtArchiverDelete,
                                   edtArchiverTest,
                                   edtArchiverExtractWithoutPath,
                                   edtArchiverSelfExtract,
                                   edtArchiverPasswordQuery,
                                   edtArchiverId,
                                   edtArchiverIdPosition,
                                   edtArchiverIdSeekRange,
                                   ckbArchiverUnixPath,
                                   ckbArchiverWindowsPath,
                                   ckbArchiverUnixFileAttributes,
                                   ckbArchiverWindowsFileAttributes,
                                   chkArchiverMultiArcOutput,
                                   chkArchiverMultiArcDebug};
    controls.insert(controls.end(), paramButtons.begin(), paramButtons.end());
    return controls;
}

// Switches between the saved state, where the list and its commands are usable, and the pending
// state, where Apply and Discard are. Locking the list keeps the user from selecting another
// archiver, which would overwrite the edits in the controls.
void TfrmOptionsArchivers::SetConfigurationState(bool saved)
{
    // The list box carries the state, so it is changed together with the buttons in this method. A
    // call that asks for the present state does nothing and leaves the other controls as they are.
    if (lbxArchiver->IsEnabled() == saved)
        return;
    lbxArchiver->SetEnabled(saved);
    btnArchiverApply->SetEnabled(!saved);
    for (Control* control : std::initializer_list<Control*>{btnArchiverAdd, btnArchiverCopy, btnArchiverRename})
        control->SetEnabled(saved);
    for (MenuItem* item :
         {miArchiverImport, miArchiverSortArchivers, miArchiverExport, miArchiverDisableAll, miArchiverEnableAll})
        item->SetEnabled(saved);
    miArchiverDiscardModification->SetEnabled(!saved);
    // The hint tells the user why the list does not react while it is locked.
    lbxArchiver->SetHint(saved ? std::string() : rsMsgArchiverCustomizations.Str());
}

// The first change by the user moves the page to the pending state. Later ones, and changes made
// while an item is being loaded, return at once.
void TfrmOptionsArchivers::edtAnyChange()
{
    if (m_loading || !lbxArchiver->IsEnabled())
        return;
    SetConfigurationState(false);
}

void TfrmOptionsArchivers::chkFileNameOnlyListChange()
{
    // The listing fields need both conditions: the list is not taken from the archive name, and
    // the archiver is enabled. A disabled archiver with the name box unticked therefore still has
    // them off.
    const bool listed = !chkFileNameOnlyList->Checked() && chkArchiverEnabled->Checked();
    for (Control* control : std::initializer_list<Control*>{edtArchiverList, edtArchiverListStart, edtArchiverListEnd,
                                                            memArchiverListFormat})
        control->SetEnabled(listed);
    // The first helper button belongs to the list command and follows its edit.
    paramButtons.front()->SetEnabled(listed);
    // The method also serves as the box's change handler, so it reports the change. When it is
    // called from ShowSelected, the loading flag makes this call do nothing.
    edtAnyChange();
}

// The description edit stands for the whole group, because its state is changed nowhere but here.
// The listing fields could not serve, since chkFileNameOnlyListChange switches them separately.
void TfrmOptionsArchivers::SetControlsState(bool enabled)
{
    if (edtArchiverDescription->IsEnabled() == enabled)
        return;
    for (Control* control : TabControls())
        control->SetEnabled(enabled);
}

void TfrmOptionsArchivers::chkArchiverEnabledChange()
{
    if (m_loading)
        return;
    // The flag goes straight into the working copy without waiting for Apply, and
    // ActualSaveCurrentMultiArcItem does not write it. Discarding still undoes it, since that
    // replaces the working copy.
    if (filesources::TMultiArcItem* item = Selected())
        item->Enabled = chkArchiverEnabled->Checked();
    // Enabling switches on the listing fields along with the rest, so the name box has to be
    // applied afterwards to switch them off again where needed.
    SetControlsState(chkArchiverEnabled->Checked());
    chkFileNameOnlyListChange();
    edtAnyChange();
}

// Moves the contents of the controls into the selected item of the working copy and unlocks the
// list. Both the Apply button and Save come here. With no item selected, the state is reset and
// nothing is stored.
void TfrmOptionsArchivers::ActualSaveCurrentMultiArcItem()
{
    const int index = lbxArchiver->ItemIndex();
    if (filesources::TMultiArcItem* item = Selected())
    {
        // Selected has returned an item, so `index` is a valid row and the name list has an entry
        // for it.
        item->Packer = lbxArchiver->Items()[static_cast<size_t>(index)];
        item->Description = edtArchiverDescription->Text();
        item->Archiver = edtArchiverArchiver->FileName();
        // The extension and the three ID fields go through setters, and ShowSelected reads them
        // back through the matching getters. The other texts are plain members.
        item->SetExtension(edtArchiverExtension->Text());
        item->List = edtArchiverList->Text();
        item->Start = edtArchiverListStart->Text();
        item->End = edtArchiverListEnd->Text();
        item->Format = memArchiverListFormat->Lines();
        item->Extract = edtArchiverExtract->Text();
        item->Add = edtArchiverAdd->Text();
        item->Delete = edtArchiverDelete->Text();
        item->Test = edtArchiverTest->Text();
        item->ExtractWithoutPath = edtArchiverExtractWithoutPath->Text();
        item->AddSelfExtract = edtArchiverSelfExtract->Text();
        item->PasswordQuery = edtArchiverPasswordQuery->Text();
        item->SetID(edtArchiverId->Text());
        item->SetIDPos(edtArchiverIdPosition->Text());
        item->SetIDSeekRange(edtArchiverIdSeekRange->Text());
        // The two bits packed here have to match those that ShowSelected tests. The same goes for
        // the four of FormMode below.
        item->Flags = ArchiverFlagsOf(chkFileNameOnlyList->Checked(), chkHide->Checked());
        item->FormMode =
            ArchiverFormModeOf(ckbArchiverUnixPath->Checked(), ckbArchiverWindowsPath->Checked(),
                               ckbArchiverUnixFileAttributes->Checked(), ckbArchiverWindowsFileAttributes->Checked());
        item->Output = chkArchiverMultiArcOutput->Checked();
        item->Debug = chkArchiverMultiArcDebug->Checked();
    }
    SetConfigurationState(true);
    // A locked list cannot take the focus, so the state is reset before this test.
    if (lbxArchiver->CanFocus())
        lbxArchiver->SetFocus();
}

// Copying, renaming, deleting and exporting need at least one archiver, and sorting needs two. A
// locked list turns all of them off here, whatever the count.
void TfrmOptionsArchivers::SetActiveButtonsBasedOnArchiversQuantity()
{
    const bool copy = m_list->GetCount() > 0 && lbxArchiver->IsEnabled();
    for (Control* control : std::initializer_list<Control*>{btnArchiverCopy, btnArchiverRename, btnArchiverDelete})
        control->SetEnabled(copy);
    miArchiverAutoConfigure->SetEnabled(copy);
    miArchiverExport->SetEnabled(copy);
    miArchiverSortArchivers->SetEnabled(m_list->GetCount() >= 2 && lbxArchiver->IsEnabled());
}

// Adds an archiver that is enabled and otherwise holds the defaults of a new item. It goes into
// the working copy at once, so it exists without Apply, but it reaches the file with Save.
void TfrmOptionsArchivers::btnArchiverAddClick()
{
    std::string name;
    if (!controls::ShowInputQuery(rsOptArchiveTypeName.Str(), rsOptArchiveTypeName.Str(), name))
        return;
    auto item = std::make_unique<filesources::TMultiArcItem>();
    item->Enabled = true;
    // The list takes over the item. The index it returns is the row to select once the same name
    // has been added to the list box.
    const int index = m_list->Add(name, std::move(item));
    lbxArchiver->AddItem(name);
    lbxArchiver->SetItemIndex(index);
    // FillArchiverList switches the tabs and the box off when there are no archivers, so the first
    // one added has to switch them on again.
    pcArchiverCommands->SetEnabled(true);
    chkArchiverEnabled->SetEnabled(true);
    SetActiveButtonsBasedOnArchiversQuantity();
    ShowSelected();
    pcArchiverCommands->SetActivePageIndex(0);
    if (edtArchiverDescription->CanFocus())
        edtArchiverDescription->SetFocus();
}

// Puts a copy of the selected archiver right behind it, under a name not yet in the list, and
// selects the copy.
void TfrmOptionsArchivers::btnArchiverCopyClick()
{
    const int index = lbxArchiver->ItemIndex();
    if (Selected() == nullptr)
        return;
    const std::vector<std::string>& names = lbxArchiver->Items();
    // The test tells ArchiverCopyName which names are taken. `names` refers to the list box's own
    // items, so the new name is worked out before those are replaced.
    const std::string name = ArchiverCopyName(names[static_cast<size_t>(index)], [&names](const std::string& n)
                                              { return std::find(names.begin(), names.end(), n) != names.end(); });
    std::unique_ptr<filesources::TMultiArcItem> copy = m_list->GetItem(index)->Clone();
    // Behind the last item there is no place to insert at, so the copy is appended. With 5
    // archivers, copying row 2 inserts at 3 and copying row 4 appends as 5; both ways the copy
    // ends at index + 1.
    if (index + 1 >= m_list->GetCount())
        m_list->Add(name, std::move(copy));
    else
        m_list->Insert(index + 1, name, std::move(copy));
    lbxArchiver->SetItemIndex(-1);
    // Replacing the names and selecting the copy may report selection changes. They are held back,
    // and ShowSelected runs once when the rows and `m_list` agree again.
    m_filling = true;
    std::vector<std::string> all;
    for (int i = 0; i < m_list->GetCount(); ++i)
        all.push_back(m_list->GetName(i));
    lbxArchiver->SetItems(std::move(all));
    lbxArchiver->SetItemIndex(index + 1);
    m_filling = false;
    SetActiveButtonsBasedOnArchiversQuantity();
    ShowSelected();
}

void TfrmOptionsArchivers::btnArchiverRenameClick()
{
    const int index = lbxArchiver->ItemIndex();
    if (Selected() == nullptr)
        return;
    // The prompt starts with the present name. Cancelling returns before anything has changed.
    std::string name = m_list->GetName(index);
    if (!controls::ShowInputQuery(rsOptArchiveTypeName.Str(), rsOptArchiveTypeName.Str(), name))
        return;
    m_list->SetName(index, name);
    // The row still exists after a rename, so the refill keeps it selected.
    FillArchiverList();
}

// Deleting is one of the ways out of pending edits: the edited archiver goes, and ShowSelected
// then unlocks the list for its neighbour.
void TfrmOptionsArchivers::btnArchiverDeleteClick()
{
    const int index = lbxArchiver->ItemIndex();
    if (Selected() == nullptr)
        return;
    std::string question = rsOptArchiverConfirmDelete.Str();
    question.replace(question.find("%s"), 2, m_list->GetName(index));
    // Anything but Yes leaves the archiver in place.
    if (controls::MsgBox(question, {filesources::msmbYes, filesources::msmbCancel}, filesources::msmbCancel,
                         filesources::msmbCancel) != filesources::msmbYes)
        return;
    m_list->Delete(index);
    m_filling = true;
    lbxArchiver->DeleteItem(index);
    // The following archiver moves up into the freed row and is selected. Deleting row 3 of 4
    // gives min(3, 2) = 2, the new last one, and deleting the only archiver gives -1, no
    // selection.
    lbxArchiver->SetItemIndex(std::min(index, m_list->GetCount() - 1));
    m_filling = false;
    pcArchiverCommands->SetEnabled(m_list->GetCount() > 0);
    chkArchiverEnabled->SetEnabled(m_list->GetCount() > 0);
    ShowSelected();
    // This reads whether the list is locked, so it runs after ShowSelected has ended a pending
    // state.
    SetActiveButtonsBasedOnArchiversQuantity();
    if (lbxArchiver->CanFocus())
        lbxArchiver->SetFocus();
}

// Moves an archiver so that it ends at row `to`, counted in the finished list. Rows out of range
// and a drop on the same row change nothing, which also covers a drag without a selection.
void TfrmOptionsArchivers::MoveArchiver(int from, int to)
{
    if (from < 0 || from >= m_list->GetCount() || to < 0 || to >= m_list->GetCount() || from == to)
        return;
    std::string name = m_list->GetName(from);
    // Deleting destroys the item, so its name and a copy are taken first.
    std::unique_ptr<filesources::TMultiArcItem> item = m_list->GetItem(from)->Clone();
    m_list->Delete(from);
    // After the removal, `to` is already the right place in the shorter list. With 5 archivers,
    // moving 1 to 3 inserts at 3 among the remaining 4, and moving 1 to 4 finds no row 4 any more
    // and appends.
    if (to >= m_list->GetCount())
        m_list->Add(std::move(name), std::move(item));
    else
        m_list->Insert(to, std::move(name), std::move(item));
    // With the selection cleared, FillArchiverList has no row to keep and takes the remembered
    // one, which is the archiver's new place.
    lbxArchiver->SetItemIndex(-1);
    lbxArchiver->SetItems({});
    s_lastArchiverIndex = to;
    FillArchiverList();
}

void TfrmOptionsArchivers::miAutoConfigureClick()
{
    // Works on the working copy, so the configured archivers change with the next Save.
    // ShowSelected then displays the values as they are now.
    m_list->AutoConfigure();
    ShowSelected();
}

void TfrmOptionsArchivers::miDiscardModificationsClick()
{
    // The whole working copy is replaced, not just the edited item. Archivers added, deleted,
    // moved or applied since the last Save go back as well.
    m_list = filesources::ConfiguredArchivers.Clone();
    FillArchiverList();
}

void TfrmOptionsArchivers::miSortArchiversClick()
{
    if (m_list->GetCount() == 0)
        return;
    // Row numbers are sorted instead of the items, because the items belong to `m_list` and the
    // comparison still needs their names there. For zip, ace, rar the order becomes 1, 2, 0. Equal
    // names keep their order.
    std::vector<int> order(static_cast<size_t>(m_list->GetCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return rtl::CompareText(m_list->GetName(a), m_list->GetName(b)) < 0; });
    // The new list is filled with copies while the old one is still intact, and takes its place
    // only when complete.
    auto sorted = std::make_unique<filesources::TMultiArcList>();
    for (const int i : order)
        sorted->Add(m_list->GetName(i), m_list->GetItem(i)->Clone());
    m_list = std::move(sorted);
    // Clearing the selection makes the refill use the remembered row, so the first archiver is
    // shown after sorting.
    lbxArchiver->SetItemIndex(-1);
    s_lastArchiverIndex = 0;
    lbxArchiver->SetItems({});
    FillArchiverList();
}

void TfrmOptionsArchivers::miAdjustEnableAllClick(bool enable)
{
    // As with the single box, the flags go into the working copy without Apply. ShowSelected then
    // updates the box and the fields of the archiver on show.
    for (int i = 0; i < m_list->GetCount(); ++i)
        m_list->GetItem(i)->Enabled = enable;
    ShowSelected();
}

void TfrmOptionsArchivers::miArchiverExportClick()
{
    if (m_list->GetCount() == 0)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < m_list->GetCount(); ++i)
        names.push_back(m_list->GetName(i));
    // The dialog answers with row numbers, and `names` was built in the order of `m_list`, so they
    // serve as item indexes too.
    std::vector<int> chosen;
    if (!controls::ShowInputMultiSelectListBox(rsOptArchiverExportCaption.Str(), rsOptArchiverExportPrompt.Str(), names,
                                               chosen))
        return;
    // A temporary list of copies is saved, so the file holds just the chosen archivers and
    // `m_list` stays as it was. Changes not yet saved are exported too, as the copies come from
    // the working copy.
    filesources::TMultiArcList exported;
    for (const int i : chosen)
        exported.Add(m_list->GetName(i), m_list->GetItem(i)->Clone());
    if (exported.GetCount() == 0)
        return;
    SaveDialog dialog;
    dialog.filter = rsFilterArchiverConfigFiles.Str() + "|*.ini|" + rsFilterAnyFiles.Str() + "|*";
    dialog.filterIndex = 1;
    dialog.defaultExt = "ini";
    dialog.title = rsOptArchiverWhereToSave.Str();
    dialog.fileName = rsOptArchiverDefaultExportFilename.Str();
    // When `executeFileDialog` is set, it is called in place of the real dialog. A false answer
    // from either ends the export before a file is written.
    if (!(executeFileDialog ? executeFileDialog(dialog) : dialog.Execute(this)))
        return;
    exported.SaveToFile(dialog.fileName);
    controls::MsgOK(Formatted(rsOptArchiverExportDone.Str(), exported.GetCount(), dialog.fileName));
}

// Reads archivers from a chosen file into a list of their own, lets the user pick some and appends
// copies of those to the working copy. The file and the configured archivers are left alone until
// Save.
void TfrmOptionsArchivers::miArchiverImportClick()
{
    OpenDialog dialog;
    dialog.filter = rsFilterArchiverConfigFiles.Str() + "|*.ini;*.addon|" + rsFilterAnyFiles.Str() + "|*";
    dialog.filterIndex = 1;
    dialog.title = rsOptArchiverImportFile.Str();
    if (!(executeFileDialog ? executeFileDialog(dialog) : dialog.Execute(this)))
        return;
    filesources::TMultiArcList imported;
    {
        // The INI object is needed for loading alone and is released before the user is asked
        // anything.
        rtl::TMemIniFile ini(dialog.fileName);
        imported.LoadFromIni(ini);
    }
    // A file without archivers ends the import without a message.
    if (imported.GetCount() == 0)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < imported.GetCount(); ++i)
        names.push_back(imported.GetName(i));
    std::vector<int> chosen;
    if (!controls::ShowInputMultiSelectListBox(rsOptArchiverImportCaption.Str(), rsOptArchiverImportPrompt.Str(), names,
                                               chosen))
        return;
    for (const int i : chosen)
    {
        // `i` is an index into the imported list, not into `m_list`. The copy is needed because
        // `imported` destroys its own items when the method ends.
        std::unique_ptr<filesources::TMultiArcItem> item = imported.GetItem(i)->Clone();
        // A file from elsewhere brings command lines that run when a matching archive is opened: none
        // runs before the user has read it and enabled its archiver.
        item->Enabled = false;
        m_list->Add(imported.GetName(i), std::move(item));
    }
    // Confirming the dialog with nothing picked has added nothing, so the selection stays and no
    // message appears.
    if (chosen.empty())
        return;
    lbxArchiver->SetItemIndex(-1);
    // The imported archivers were appended, so the last index is the last of them. With the
    // selection cleared, the refill chooses this row: 4 archivers plus 2 imported ones select row
    // 5.
    s_lastArchiverIndex = m_list->GetCount() - 1;
    lbxArchiver->SetItems({});
    FillArchiverList();
    lbxArchiver->SetItemIndex(m_list->GetCount() - 1);
    ShowSelected();
    // The number reported is that of the picked archivers, not of all those in the file.
    controls::MsgOK(Formatted(rsOptArchiverImportDone.Str(), static_cast<int>(chosen.size()), dialog.fileName) +
                    "\r\n" + rsOptArchiverImportedDisabled.Str());
}

// Puts the variable behind a menu caption into the edit, at the caret and with regard to the
// selection. The text counts as a change by the user, so the edit's change handler makes it
// pending.
void TfrmOptionsArchivers::InsertParam(Edit& edit, const std::string& caption)
{
    int32_t caret = 0;
    // The text, caret and selection are read as arguments before SetText changes the edit. `caret`
    // receives the new position, which is set afterwards with an empty selection so that typing
    // can go on there.
    edit.SetText(InsertAtCaret(edit.Text(), edit.SelStart(), edit.SelLength(), ArchiverParamToken(caption), caret));
    edit.SetSelection(caret, 0);
}

} // namespace options
