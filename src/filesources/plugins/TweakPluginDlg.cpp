/*
 * Shows the dialog that edits one configured plug-in, with one page for packers and another for
 * all other kinds. ShowTweakPluginDlg builds the form, lets Fill load the fields, runs it and
 * calls Apply only after OK. On the packer page the handlers change a TTweakPackerModel and then
 * bring the combo box and the check boxes in line with it. This rests on the combo box and the
 * model listing the extensions in the same order, so that one index serves both.
 */
#include "filesources/plugins/TweakPluginDlg.h"

#include "config/SpecialDir.h"
#include "controls/DialogButtons.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <windows.h>

namespace filesources
{

using namespace framework;

namespace
{

const foundation::ResourceString rsoptenterext{"ulng.rsoptenterext", "Enter extension"};
const foundation::ResourceString rsoptassocpluginwith{"ulng.rsoptassocpluginwith", "Associate plugin \"%s\" with:"};

// The edit the path menu writes into.
class TEditTarget : public config::PathEditTarget
{
public:
    explicit TEditTarget(Edit& edit)
        : m_edit(edit)
    {
    }
    std::string GetText() const override { return m_edit.Text(); }
    void SetText(const std::string& text) override { m_edit.SetText(text); }

private:
    // Held by reference, so the edit must outlive any use of the target.
    Edit& m_edit;
};

Panel& AddRow(Control& parent)
{
    Panel& row = parent.Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetAlign(Align::Top);
    row.SetAutoSize(true);
    row.GetBorderSpacing().top = 4;
    return row;
}

// The default width suits worded buttons; the ">>" button of the path rows passes 30 instead.
Button& AddSideButton(Control& row, const char* name, const char* caption, int minWidth = 75)
{
    Button& button = row.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.SetAlign(Align::Right);
    button.GetConstraints().minWidth = minWidth;
    button.GetBorderSpacing().left = 6;
    return button;
}

Label& AddLabel(Control& parent, const char* name, const char* caption)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    label.SetAlign(Align::Top);
    label.GetBorderSpacing().top = 6;
    return label;
}

Edit& AddEdit(Control& parent, const char* name, Label& label)
{
    Edit& edit = parent.Add<Edit>();
    edit.SetName(name);
    edit.SetAlign(Align::Top);
    edit.GetBorderSpacing().top = 2;
    label.SetFocusControl(&edit);
    return edit;
}

// The path's edit with its path-menu button beside it.
Edit& AddPathRow(Control& parent, const char* editName, const char* buttonName, Button*& button)
{
    Label& label = AddLabel(parent, "lblPlugin", "&Plugin:");
    Panel& row = AddRow(parent);
    row.GetBorderSpacing().top = 2;
    // The button is handed out through the parameter because its click handler needs the finished
    // edit, and the constructor attaches it only at the end.
    button = &AddSideButton(row, buttonName, ">>", 30);
    button->SetHint("Some functions to select appropriate path");
    button->SetShowHint(true);
    Edit& edit = row.Add<Edit>();
    edit.SetName(editName);
    edit.SetAlign(Align::Client);
    label.SetFocusControl(&edit);
    return edit;
}

} // namespace

// Both pages are built in full whatever the kind, so no control pointer is null later; the kind
// decides only sizes, visibility and the first focus.
TfrmTweakPlugin::TfrmTweakPlugin(TPluginKind kind)
    : m_kind(kind)
{
    SetName("frmTweakPlugin");
    SetCaption("Tweak plugin");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    // Starting size only: ShowTweakPluginDlg replaces it when it has a remembered one.
    SetBounds(0, 0, kind == pkPacker ? 460 : 420, kind == pkPacker ? 420 : 260);
    GetConstraints().minWidth = 360;
    GetConstraints().minHeight = kind == pkPacker ? 400 : 220;
    pmPathHelper = &Make<PopupMenu>();
    controls::AddOkCancelPanel(*this, btnOK, btnCancel);

    pgTweakPacker = &Add<Panel>();
    pgTweakPacker->SetName("pgTweakPacker");
    pgTweakOther = &Add<Panel>();
    pgTweakOther->SetName("pgTweakOther");
    // Both pages claim the whole client area, which works because just one of them is made visible
    // below.
    for (Panel* page : {pgTweakPacker, pgTweakOther})
    {
        page->SetBevelOuter(Bevel::None);
        page->SetShowCaption(false);
        page->SetAlign(Align::Client);
    }

    fnePlugin1 = &AddPathRow(*pgTweakPacker, "fnePlugin1", "btnRelativePlugin1", btnRelativePlugin1);
    Label& extLabel = AddLabel(*pgTweakPacker, "lblExtension", "&Extension:");
    Panel& extRow = AddRow(*pgTweakPacker);
    extRow.GetBorderSpacing().top = 2;
    btnChange = &AddSideButton(extRow, "btnChange", "C&hange");
    btnAdd = &AddSideButton(extRow, "btnAdd", "A&dd new");
    btnRemove = &AddSideButton(extRow, "btnRemove", "&Remove");
    cbExt = &extRow.Add<ComboBox>();
    cbExt->SetName("cbExt");
    cbExt->SetStyle(ComboStyle::DropDownList);
    cbExt->SetAlign(Align::Client);
    extLabel.SetFocusControl(cbExt);
    Panel& flagsRow = AddRow(*pgTweakPacker);
    flagsRow.GetBorderSpacing().top = 8;
    lblFlags = &flagsRow.Add<Label>();
    lblFlags->SetName("lblFlags");
    lblFlags->SetCaption("Flags:");
    lblFlags->SetAlign(Align::Left);
    lblFlagsValue = &flagsRow.Add<Label>();
    lblFlagsValue->SetName("lblFlagsValue");
    lblFlagsValue->SetAlign(Align::Left);
    lblFlagsValue->GetBorderSpacing().left = 6;
    // cbFlags[i] belongs to kPackerFlagBoxes[i]; ShowFlags and cbPackerFlagsClick pair them by the
    // same index.
    for (size_t i = 0; i < kPackerFlagBoxes.size(); ++i)
    {
        CheckBox& box = pgTweakPacker->Add<CheckBox>();
        box.SetName(kPackerFlagBoxes[i].name);
        box.SetCaption(kPackerFlagBoxes[i].caption);
        box.SetAlign(Align::Top);
        box.GetBorderSpacing().top = 2;
        box.onChange = [this](CheckBox&) { cbPackerFlagsClick(); };
        cbFlags[i] = &box;
    }
    Panel& defaultRow = AddRow(*pgTweakPacker);
    defaultRow.GetBorderSpacing().top = 6;
    btnDefault = &defaultRow.Add<Button>();
    btnDefault->SetName("btnDefault");
    btnDefault->SetCaption("De&fault");
    btnDefault->SetAutoSize(true);
    btnDefault->SetAlign(Align::Left);
    btnDefault->GetConstraints().minWidth = 75;

    fnePlugin2 = &AddPathRow(*pgTweakOther, "fnePlugin2", "btnRelativePlugin2", btnRelativePlugin2);
    lblName = &AddLabel(*pgTweakOther, "lblName", "&Name:");
    edtName = &AddEdit(*pgTweakOther, "edtName", *lblName);
    lblDetectStr = &AddLabel(*pgTweakOther, "lblDetectStr", "D&etect string:");
    edtDetectStr = &AddEdit(*pgTweakOther, "edtDetectStr", *lblDetectStr);
    lblDescription = &AddLabel(*pgTweakOther, "lblDescription", "&Description:");
    edtDescription = &AddEdit(*pgTweakOther, "edtDescription", *lblDescription);

    const bool packer = kind == pkPacker;
    pgTweakPacker->SetVisible(packer);
    pgTweakOther->SetVisible(!packer);
    // Hiding affects the view alone: Fill and Apply still pass all the texts, so a hidden field
    // goes back as it was read.
    const TTweakOtherShown shown = TweakFieldsShown(kind);
    lblDetectStr->SetVisible(shown.detectString);
    edtDetectStr->SetVisible(shown.detectString);
    lblDescription->SetVisible(shown.description);
    edtDescription->SetVisible(shown.description);
    SetActiveControl(packer ? fnePlugin1 : fnePlugin2);

    // One pick may arrive through either event or both. Running the handler twice does no harm,
    // since it only sets the current item and shows its flags again.
    cbExt->onChange = [this](ComboBox&) { cbExtChange(); };
    cbExt->onSelect = [this](ComboBox&) { cbExtChange(); };
    btnDefault->onClick = [this](Control&) { btnDefaultClick(); };
    btnAdd->onClick = [this](Control&) { btnAddClick(); };
    btnChange->onClick = [this](Control&) { btnChangeClick(); };
    btnRemove->onClick = [this](Control&) { btnRemoveClick(); };
    btnRelativePlugin1->onClick = [this](Control&) { ShowPathHelper(*fnePlugin1); };
    btnRelativePlugin2->onClick = [this](Control&) { ShowPathHelper(*fnePlugin2); };
}

void TfrmTweakPlugin::Fill(int32_t index)
{
    // For these kinds m_packer stays null, which is why the packer handlers test it first.
    if (m_kind != pkPacker)
    {
        const TTweakOtherFields fields = ReadTweakFields(m_kind, index);
        fnePlugin2->SetText(fields.path);
        edtName->SetText(fields.name);
        edtDetectStr->SetText(fields.detectString);
        edtDescription->SetText(fields.description);
        return;
    }
    // The model takes its own copy of the list, so nothing edited here reaches the list if the
    // dialog is cancelled.
    m_packer = std::make_unique<TTweakPackerModel>(TweakPackerList(), index);
    fnePlugin1->SetText(m_packer->OpeningPath());
    std::vector<std::string> extensions;
    for (const TTweakPackerModel::Item& item : m_packer->Items())
        extensions.push_back(item.extension);
    // Filled in the order of the model's items; adding, changing and removing must keep the two in
    // step.
    cbExt->SetItems(std::move(extensions));
    cbExt->SetItemIndex(m_packer->Current());
    ShowFlags();
}

void TfrmTweakPlugin::Apply(int32_t index)
{
    // The packer branch doesn't use `index`, because the model remembers which library it was
    // opened for.
    if (m_kind == pkPacker)
    {
        if (m_packer)
            m_packer->Apply(fnePlugin1->Text(), TweakPackerList());
        return;
    }
    WriteTweakFields(m_kind, index,
                     {fnePlugin2->Text(), edtName->Text(), edtDetectStr->Text(), edtDescription->Text()});
}

void TfrmTweakPlugin::ShowFlags()
{
    // Worked out on every call, so the button follows as extensions are added and removed; it
    // needs at least two of them.
    btnRemove->SetEnabled(m_packer && m_packer->CanRemove());
    const int32_t item = m_packer ? m_packer->Current() : -1;
    // Without a model the item is -1, so the first test ends the condition before m_packer is
    // dereferenced.
    if (item < 0 || item >= static_cast<int32_t>(m_packer->Items().size()))
    {
        lblFlagsValue->SetCaption({});
        return;
    }
    const int32_t flags = m_packer->Items()[static_cast<size_t>(item)].flags;
    lblFlagsValue->SetCaption("(" + std::to_string(flags) + ")");
    // While this is -1, cbPackerFlagsClick ignores changes. Otherwise a box changed by this loop
    // could store a mixture of the new item's boxes and the previous item's as the flags.
    m_flagsItem = -1;
    // Flags of 5 tick the boxes for 1 and 4 and clear the others.
    for (size_t i = 0; i < kPackerFlagBoxes.size(); ++i)
        cbFlags[i]->SetChecked((flags & kPackerFlagBoxes[i].bit) != 0);
    // From here on, a click on a box edits this item.
    m_flagsItem = item;
}

void TfrmTweakPlugin::cbExtChange()
{
    if (!m_packer)
        return;
    m_packer->SetCurrent(cbExt->ItemIndex());
    ShowFlags();
}

void TfrmTweakPlugin::cbPackerFlagsClick()
{
    if (!m_packer || m_flagsItem < 0)
        return;
    // The number is rebuilt from all the boxes rather than by toggling one bit: with 1, 2 and 8
    // checked it is 11.
    int32_t flags = 0;
    for (size_t i = 0; i < kPackerFlagBoxes.size(); ++i)
        if (cbFlags[i]->Checked())
            flags |= kPackerFlagBoxes[i].bit;
    m_packer->SetFlags(m_flagsItem, flags);
    lblFlagsValue->SetCaption("(" + std::to_string(flags) + ")");
}

// Asks the library at the path now in the edit, which may differ from the opening path. A library
// that fails to load gives 0.
int32_t TfrmTweakPlugin::LibraryFlags()
{
    int32_t flags = 0;
    if (!ConfiguredPackerPlugins().LoadModule(fnePlugin1->Text(), flags))
        return 0;
    return flags;
}

void TfrmTweakPlugin::btnDefaultClick()
{
    if (!m_packer || m_packer->Current() < 0)
        return;
    // Affects the current extension alone; the library's other extensions keep their flags.
    m_packer->SetFlags(m_packer->Current(), LibraryFlags());
    ShowFlags();
}

void TfrmTweakPlugin::btnAddClick()
{
    if (!m_packer)
        return;
    std::string extension;
    // Cancelling the query or leaving it empty adds nothing.
    if (!controls::ShowInputQuery(rsoptenterext.Str(), rtl::Format(rsoptassocpluginwith.Text(), {fnePlugin1->Text()}),
                                  extension) ||
        extension.empty())
        return;
    // The model goes first: it makes the new last item current, and the combo box then appends at
    // the same position and selects it.
    m_packer->Add(extension, LibraryFlags());
    cbExt->AddItem(extension);
    cbExt->SetItemIndex(m_packer->Current());
    ShowFlags();
}

void TfrmTweakPlugin::btnChangeClick()
{
    if (!m_packer)
        return;
    const int32_t item = cbExt->ItemIndex();
    if (item < 0)
        return;
    // The query starts with the present extension, so the user can correct it instead of typing it
    // anew.
    std::string extension = cbExt->Items()[static_cast<size_t>(item)];
    // Rename stands last because it changes the model: it runs only for a confirmed, non-empty
    // text, and when it fails the combo box is left alone.
    if (!controls::ShowInputQuery(rsoptenterext.Str(), rtl::Format(rsoptassocpluginwith.Text(), {fnePlugin1->Text()}),
                                  extension) ||
        extension.empty() || !m_packer->Rename(item, extension))
        return;
    // Replaced at the same position to keep the order of the model. The selection is set again
    // afterwards; the flags haven't changed and need no refresh.
    cbExt->DeleteItem(item);
    cbExt->InsertItem(item, extension);
    cbExt->SetItemIndex(item);
}

void TfrmTweakPlugin::btnRemoveClick()
{
    // The model refuses to give up its last extension or to remove an item when none is selected;
    // the combo box then stays as it is.
    if (!m_packer || !m_packer->Remove(cbExt->ItemIndex()))
        return;
    // The combo box still has the old selection here, so this drops the item the model has just
    // removed. Current() already counts in the shortened list and may be set only afterwards.
    cbExt->DeleteItem(cbExt->ItemIndex() < 0 ? 0 : cbExt->ItemIndex());
    cbExt->SetItemIndex(m_packer->Current());
    ShowFlags();
}

void TfrmTweakPlugin::ShowPathHelper(Edit& edit)
{
    config::TSpecialDirList* specialDirs = config::gSpecialDirList();
    // Without the list of special directories the button does nothing.
    if (specialDirs == nullptr)
        return;
    edit.SetFocus();
    // Static because SetMenuTarget receives a bare pointer, so the target has to remain after this
    // function returns. The next opening replaces it, possibly for the other page's edit.
    static std::unique_ptr<TEditTarget> s_target;
    s_target = std::make_unique<TEditTarget>(edit);
    specialDirs->SetMenuTarget(s_target.get(), config::kTargetFileName);
    config::TMenuItemModel model;
    specialDirs->PopulateMenu(model, 0);
    // The popup menu is reused for each opening, so the previous entries have to go before it is
    // filled.
    pmPathHelper->Items().Clear();
    controls::FillMenu(pmPathHelper->Items(), model,
                       [specialDirs](const config::TMenuItemModel& item) { specialDirs->MenuItemClick(item); });
    // Zeroed first, so the menu opens at 0, 0 if the cursor position can't be read.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    pmPathHelper->Popup({cursor.x, cursor.y}, this);
}

bool ShowTweakPluginDlg(TPluginKind kind, int32_t index, std::array<int32_t, 5>& widths,
                        std::array<int32_t, 5>& heights)
{
    TfrmTweakPlugin dialog(kind);
    dialog.Fill(index);
    // The kind's number is the index into the sizes: pkSearch uses slot 0, pkLister slot 4.
    const auto slot = static_cast<size_t>(kind);
    // Both values must be positive; a zero in either keeps the constructor's size.
    if (widths[slot] > 0 && heights[slot] > 0)
        dialog.SetBounds(dialog.Left(), dialog.Top(), widths[slot], heights[slot]);
    const bool confirmed = dialog.ShowModal() == mrOk;
    // Applied while the form still exists, since the new values are read from its controls.
    if (confirmed)
        dialog.Apply(index);
    // The size is remembered after cancelling as well as after OK.
    widths[slot] = dialog.Width();
    heights[slot] = dialog.Height();
    return confirmed;
}

} // namespace filesources
