// The attribute editor, the encoding chooser and the duplicate selection.
#include "config/Histories.h"
#include "fileviews/FileView.h"
#include "main/commands/MaskInputDlg.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

namespace search
{

using namespace framework;

namespace
{

// Not owned. Null until SetSearchHistories is called, and the readers below accept that.
config::THistories* s_histories = nullptr;

std::vector<std::string> FileMaskHistory()
{
    return HistoryTexts(config::HistoryKind::FileMask);
}

Panel& AddButtonRow(Control& parent)
{
    Panel& row = parent.Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetAlign(Align::Bottom);
    row.SetAutoSize(true);
    row.GetBorderSpacing().top = 8;
    return row;
}

Button& AddRowButton(Control& row, const char* name, const char* caption)
{
    Button& button = row.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.GetConstraints().minWidth = 75;
    button.SetAlign(Align::Right);
    button.GetBorderSpacing().left = 6;
    return button;
}

// Boxes start grayed, which means the attribute does not matter. AllowGrayed lets the user click
// back to that third state after choosing checked or unchecked.
CheckBox& AddBox(Control& parent, const char* name, const char* caption)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAutoSize(true);
    box.SetAlign(Align::Top);
    box.SetAllowGrayed(true);
    box.SetState(CheckState::Grayed);
    box.GetBorderSpacing().bottom = 2;
    return box;
}

// Grayed falls under the default and becomes Undetermined, which adds nothing to the pattern text.
TAttributeBoxState BoxState(const CheckBox& box)
{
    switch (box.State())
    {
    case CheckState::Checked:
        return TAttributeBoxState::Checked;
    case CheckState::Unchecked:
        return TAttributeBoxState::Unchecked;
    default:
        return TAttributeBoxState::Undetermined;
    }
}

} // namespace

// Keeps only the pointer, so the histories must outlive their use here. Passing null detaches them
// again.
void SetSearchHistories(config::THistories* histories)
{
    s_histories = histories;
}

// Returns copies in the order the history holds them, so a caller may change the list freely. With
// no histories installed the result is empty, not an error.
std::vector<std::string> HistoryTexts(config::HistoryKind kind)
{
    std::vector<std::string> texts;
    if (s_histories)
        for (const config::THistoryItem& item : (*s_histories)[kind])
            texts.push_back(item.text);
    return texts;
}

config::THistories* SearchHistories() noexcept
{
    return s_histories;
}

bool HasSearchHistories() noexcept
{
    return s_histories != nullptr;
}

// Attribute editor

TfrmAttributesEdit::TfrmAttributesEdit()
{
    // The ten attribute boxes are the only input; the text field is read-only and is rebuilt from
    // them after each change. Cancel closes through its modal result alone, while OK has a click
    // handler because the text must be handed over first.
    SetName("frmAttributesEdit");
    SetCaption("Choose attributes");
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::MainFormCenter);
    // Above the window that asked for it, which may itself stay on top.
    onShow = [](Form& form)
    { ::SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); };
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 10;
    GetChildSizing().topBottomSpacing = 10;
    Panel& buttons = AddButtonRow(*this);
    btnReset = &AddRowButton(buttons, "btnReset", "&Reset");
    btnCancel = &AddRowButton(buttons, "btnCancel", "&Cancel");
    btnOk = &AddRowButton(buttons, "btnOk", "&OK");
    btnOk->SetDefault(true);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);

    Panel& text = Add<Panel>();
    text.SetBevelOuter(Bevel::None);
    text.SetAlign(Align::Bottom);
    text.SetAutoSize(true);
    Label& label = text.Add<Label>();
    label.SetCaption("As te&xt:");
    label.SetAlign(Align::Left);
    label.GetBorderSpacing().right = 6;
    label.GetBorderSpacing().top = 3;
    edtAttrib = &text.Add<Edit>();
    edtAttrib->SetName("edtAttrib");
    edtAttrib->SetReadOnly(true);
    edtAttrib->SetAlign(Align::Client);

    Panel& columns = Add<Panel>();
    columns.SetBevelOuter(Bevel::None);
    columns.SetAlign(Align::Client);
    columns.SetAutoSize(true);
    Panel& common = columns.Add<Panel>();
    common.SetBevelOuter(Bevel::None);
    common.SetAlign(Align::Left);
    common.SetAutoSize(true);
    common.GetBorderSpacing().right = 12;
    cbDirectory = &AddBox(common, "cbDirectory", "&Directory");
    cbSymlink = &AddBox(common, "cbSymlink", "&Symlink");
    // Captures the columns panel by reference, which is fine because it is called only inside this
    // constructor. The returned box belongs to that panel.
    const auto group = [&columns](const char* name, const char* caption)
    {
        GroupBox& box = columns.Add<GroupBox>();
        box.SetName(name);
        box.SetCaption(caption);
        box.SetAlign(Align::Left);
        box.SetAutoSize(true);
        box.GetBorderSpacing().right = 8;
        box.GetChildSizing().leftRightSpacing = 8;
        box.GetChildSizing().topBottomSpacing = 4;
        return &box;
    };
    GroupBox* general = group("gbWinGeneral", "General attributes");
    cbArchive = &AddBox(*general, "cbArchive", "&Archive");
    cbReadOnly = &AddBox(*general, "cbReadOnly", "Read o&nly");
    cbHidden = &AddBox(*general, "cbHidden", "&Hidden");
    cbSystem = &AddBox(*general, "cbSystem", "S&ystem");
    GroupBox* ntfs = group("gbNtfsAttributes", "NTFS attributes");
    cbCompressed = &AddBox(*ntfs, "cbCompressed", "Co&mpressed");
    cbEncrypted = &AddBox(*ntfs, "cbEncrypted", "&Encrypted");
    cbTemporary = &AddBox(*ntfs, "cbTemporary", "&Temporary");
    cbSparse = &AddBox(*ntfs, "cbSparse", "S&parse");
    // A new attribute box has to be added to this list, to the one in Reset and to the table in
    // UpdateText; otherwise it changes no text or survives a reset.
    for (CheckBox* box : {cbDirectory, cbSymlink, cbArchive, cbReadOnly, cbHidden, cbSystem, cbCompressed, cbEncrypted,
                          cbTemporary, cbSparse})
        box->onChange = [this](CheckBox&) { UpdateText(); };
    // The pattern goes to onOk while the form is still open, and the callback is optional. The
    // modal result is set before Close, so a modal caller sees mrOk.
    btnOk->onClick = [this](Control&)
    {
        if (onOk)
            onOk(GetTextAttrs());
        SetModalResult(mrOk);
        Close();
    };
    btnReset->onClick = [this](Control&) { Reset(); };
}

void TfrmAttributesEdit::Reset()
{
    // Changing a box's state may call its onChange, so the flag holds UpdateText back until all
    // ten boxes are grayed. The text is cleared by hand, which is what UpdateText would give for
    // ten undetermined boxes.
    m_updating = true;
    for (CheckBox* box : {cbDirectory, cbSymlink, cbArchive, cbReadOnly, cbHidden, cbSystem, cbCompressed, cbEncrypted,
                          cbTemporary, cbSparse})
        box->SetState(CheckState::Grayed);
    edtAttrib->SetText("");
    m_updating = false;
}

void TfrmAttributesEdit::UpdateText()
{
    if (m_updating)
        return;
    // The order of this table is the order of the text, whichever box was clicked last. The
    // letters are the tokens written into the pattern, so changing one changes what the editor
    // hands out.
    edtAttrib->SetText(AttributesPatternText({{'d', BoxState(*cbDirectory)},
                                              {'l', BoxState(*cbSymlink)},
                                              {'a', BoxState(*cbArchive)},
                                              {'r', BoxState(*cbReadOnly)},
                                              {'h', BoxState(*cbHidden)},
                                              {'s', BoxState(*cbSystem)},
                                              {'c', BoxState(*cbCompressed)},
                                              {'e', BoxState(*cbEncrypted)},
                                              {'t', BoxState(*cbTemporary)},
                                              {'p', BoxState(*cbSparse)}}));
}

// Encoding chooser

TfrmChooseEncoding::TfrmChooseEncoding(const std::vector<TEncodingEntry>& encodings)
    : m_copy(encodings)
{
    // Each box edits the dialog's own copy of the list, so closing with Cancel leaves the caller's
    // marks as they were.
    SetName("frmChooseEncoding");
    SetCaption("Encoding");
    SetBorderStyle(BorderStyle::Sizeable);
    SetPosition(FormPosition::MainFormCenter);
    SetClientSize(260, 360);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    Panel& buttons = AddButtonRow(*this);
    Button& cancel = AddRowButton(buttons, "btnCancel", "&Cancel");
    Button& ok = AddRowButton(buttons, "btnOK", "&OK");
    ok.SetDefault(true);
    ok.SetModalResult(mrOk);
    cancel.SetCancel(true);
    cancel.SetModalResult(mrCancel);
    ScrollBox& list = Add<ScrollBox>();
    list.SetName("sbEncodings");
    list.SetAlign(Align::Client);
    list.SetHorizontalScrolling(false);
    list.GetChildSizing().leftRightSpacing = 4;
    for (size_t i = 0; i < m_copy.size(); ++i)
    {
        CheckBox& box = list.Add<CheckBox>();
        box.SetCaption(m_copy[i].text);
        box.SetChecked(m_copy[i].marked);
        box.SetAlign(Align::Top);
        box.SetAutoSize(true);
        // Captures the index rather than an element, as the index stays right for as long as the
        // list keeps its order and length. Boxes and entries share the same positions.
        box.onChange = [this, i](CheckBox& changed) { m_copy[i].marked = changed.Checked(); };
        boxes.push_back(&box);
    }
}

// The caller's list is replaced only after OK; on any other way of closing it is untouched and the
// result is false. The first parameter is not used.
bool ChooseEncoding(Control*, std::vector<TEncodingEntry>& encodings)
{
    TfrmChooseEncoding dialog(encodings);
    if (dialog.ShowModal() != mrOk)
        return false;
    encodings = dialog.Chosen();
    return true;
}

// Duplicate selection

TfrmSelectDuplicates::TfrmSelectDuplicates(fileviews::TFileView& view)
    : m_view(view)
{
    SetName("frmSelectDuplicates");
    SetCaption("Select duplicate files");
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::MainFormCenter);
    SetClientSize(420, 250);
    GetChildSizing().leftRightSpacing = 10;
    GetChildSizing().topBottomSpacing = 10;
    Panel& buttons = AddButtonRow(*this);
    // Apply has no modal result, so its handler marks files while the dialog stays open. OK only
    // closes the dialog with mrOk, and ShowSelectDuplicates then does the marking.
    btnApply = &AddRowButton(buttons, "btnApply", "&Apply");
    btnCancel = &AddRowButton(buttons, "btnCancel", "&Cancel");
    btnOK = &AddRowButton(buttons, "btnOK", "&OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(mrOk);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    // Builds one labelled line with a combo box and its template button. The last two parameters
    // are references to pointers, so the call stores the new controls straight into the dialog's
    // members.
    const auto maskLine =
        [this](const char* caption, const char* comboName, const char* buttonName, ComboBox*& combo, Button*& button)
    {
        Label& label = Add<Label>();
        label.SetCaption(caption);
        label.SetAlign(Align::Top);
        Panel& line = Add<Panel>();
        line.SetBevelOuter(Bevel::None);
        line.SetAlign(Align::Top);
        line.SetAutoSize(true);
        line.GetBorderSpacing().bottom = 6;
        button = &AddRowButton(line, buttonName, "Template...");
        combo = &line.Add<ComboBox>();
        combo->SetName(comboName);
        combo->SetAlign(Align::Client);
        combo->SetItems(FileMaskHistory());
        // The capture binds to the combo box itself, not to the parameter of the same name. The
        // handler runs long after this lambda has returned, when a reference to the parameter
        // could no longer be relied on.
        button->onClick = [this, &combo = *combo](Control&) { btnIncludeMaskClick(combo); };
    };
    maskLine("Select by &name/extension:", "cmbIncludeMask", "btnIncludeMask", cmbIncludeMask, btnIncludeMask);
    maskLine("&Remove selection by name/extension:", "cmbExcludeMask", "btnExcludeMask", cmbExcludeMask,
             btnExcludeMask);
    // "*" is added at the top only when the history does not hold it already, so the list shows it
    // once.
    if (cmbIncludeMask->IndexOf("*") < 0)
        cmbIncludeMask->InsertItem(0, "*");
    if (cmbExcludeMask->IndexOf("*") < 0)
        cmbExcludeMask->InsertItem(0, "*");
    // By default every file is selected and nothing is taken out again; an empty exclude mask
    // makes SelectDuplicates skip that step.
    cmbIncludeMask->SetText("*");
    cmbExcludeMask->SetText("");
    chkLeaveUnselected = &Add<CheckBox>();
    chkLeaveUnselected->SetName("chkLeaveUnselected");
    chkLeaveUnselected->SetCaption("&Leave at least one file in each group unselected:");
    chkLeaveUnselected->SetAlign(Align::Top);
    chkLeaveUnselected->SetAutoSize(true);
    chkLeaveUnselected->SetChecked(true);
    Panel& methods = Add<Panel>();
    methods.SetBevelOuter(Bevel::None);
    methods.SetAlign(Align::Top);
    methods.SetAutoSize(true);
    methods.GetBorderSpacing().left = 20;
    const auto method = [&methods](const char* caption, const char* name)
    {
        Label& label = methods.Add<Label>();
        label.SetCaption(caption);
        label.SetAlign(Align::Left);
        label.GetBorderSpacing().right = 4;
        label.GetBorderSpacing().top = 3;
        ComboBox& combo = methods.Add<ComboBox>();
        combo.SetName(name);
        combo.SetStyle(ComboStyle::DropDownList);
        combo.SetAlign(Align::Left);
        combo.SetWidth(140);
        combo.GetBorderSpacing().right = 12;
        return &combo;
    };
    cmbFirstMethod = method("&1.", "cmbFirstMethod");
    cmbSecondMethod = method("&2.", "cmbSecondMethod");
    // The item index is used directly as the method number, so the names must stay in the order of
    // the dm constants. The second list drops the last two names, "First in group" and "Last in
    // group"; cutting from the end leaves the other four indexes the same in both lists.
    std::vector<std::string> names = DuplicateMethodNames();
    cmbFirstMethod->SetItems(names);
    names.resize(names.size() - 2);
    cmbSecondMethod->SetItems(names);
    cmbFirstMethod->SetItemIndex(dmNewest);
    cmbSecondMethod->SetItemIndex(dmLargest);
    // The handlers are attached after the starting values are set, so they do not run while the
    // dialog is being built. The initial state already fits their rules: the box is checked and
    // "Newest" allows a second method.
    cmbFirstMethod->onChange = [this](ComboBox&) { cmbFirstMethodChange(); };
    chkLeaveUnselected->onChange = [this](CheckBox&) { chkLeaveUnselectedChange(); };
    btnApply->onClick = [this](Control&) { SelectDuplicates(); };
    // Kept as a callable member so that the mask prompt can be replaced; btnIncludeMaskClick does
    // nothing when it is empty. The history is read at each click and so includes masks added
    // since the dialog opened.
    askMask = [](std::string& mask)
    {
        std::vector<std::string> history = FileMaskHistory();
        return commands::ShowMaskInputDlg("Select mask", "Input mask:", history, mask);
    };
}

void TfrmSelectDuplicates::cmbFirstMethodChange()
{
    // The second method breaks ties only for the first four methods, which compare time or size.
    // Indexes 4 and 5 choose by place in the group, so a second key has no use there; an index of
    // -1, nothing chosen, disables it too. SelectDuplicates reads this enabled state to decide
    // whether the second method counts.
    cmbSecondMethod->SetEnabled(chkLeaveUnselected->Checked() && cmbFirstMethod->ItemIndex() >= 0 &&
                                cmbFirstMethod->ItemIndex() < 4);
}

void TfrmSelectDuplicates::chkLeaveUnselectedChange()
{
    // Both lists follow the check box first, which may enable the second one wrongly when the
    // first method goes by place. The call below then corrects that; with the box unchecked both
    // are already disabled and need no further check.
    cmbFirstMethod->SetEnabled(chkLeaveUnselected->Checked());
    cmbSecondMethod->SetEnabled(chkLeaveUnselected->Checked());
    if (chkLeaveUnselected->Checked())
        cmbFirstMethodChange();
}

// Serves the include and the exclude line alike; the combo box passed in tells which one. A
// cancelled prompt leaves its text and enabled state alone.
void TfrmSelectDuplicates::btnIncludeMaskClick(ComboBox& combo)
{
    std::string mask = combo.Text();
    if (!askMask || !askMask(mask))
        return;
    combo.SetText(mask);
    // A search template is picked by name, so typing in the box is blocked while one is set.
    // Choosing a plain mask later enables it again.
    combo.SetEnabled(!config::IsMaskSearchTemplate(mask));
}

// Marks the files matching the include mask, unmarks those matching the exclude mask, then frees
// one file in each group that ended up fully selected. Nothing is cleared at the start, so marks
// made before, by hand or by an earlier Apply, stay and count as selected.
void TfrmSelectDuplicates::SelectDuplicates()
{
    m_view.MarkGroup(cmbIncludeMask->Text(), true);
    // Runs after the include mask so that a file matching both ends up unmarked.
    if (!cmbExcludeMask->Text().empty())
        m_view.MarkGroup(cmbExcludeMask->Text(), false);
    if (!chkLeaveUnselected->Checked())
        return;
    // The order is worked out here over the view's files rather than by sorting the view: a new sort
    // key makes a search result list its files again, which would lose the selection just made.
    const int first = cmbFirstMethod->ItemIndex();
    // -1 matches no method, so DuplicateSortKeys adds no second key for it.
    const int second = cmbSecondMethod->Enabled() ? cmbSecondMethod->ItemIndex() : -1;
    const fileviews::TDisplayFiles& files = m_view.Files();
    std::vector<TDuplicateEntry> entries;
    for (int i = 0; i < files.Count(); ++i)
    {
        TDuplicateEntry entry;
        const filesources::TFile* file = files[i]->FSFile();
        // Read after both MarkGroup calls, so the entry shows the selection as those masks left
        // it.
        entry.selected = files[i]->Selected;
        entry.parent = file && file->GetName() == "..";
        if (file && !entry.parent)
        {
            // The group number travels in the file's variant property. A file without that
            // property, or with another type in it, keeps the default group of the entry.
            if (const auto* group =
                    dynamic_cast<const filesources::TFileVariantProperty*>(file->GetProperty(filesources::fpVariant)))
                if (const int64_t* number = std::get_if<int64_t>(&group->GetValue()))
                    entry.group = static_cast<int32_t>(*number);
            if (file->GetModificationTimeProperty())
                entry.modificationTime = file->GetModificationTime();
            if (file->GetSizeProperty())
                entry.size = file->GetSize();
        }
        // An entry is added for every row, even one without a file or the ".." row, because an
        // entry's index must equal its row in the view.
        entries.push_back(entry);
    }
    // Holds row numbers in sorted order. With order {2, 0, 1}, position 0 of the sorted list is
    // row 2 of the view.
    const std::vector<size_t> order = DuplicateOrder(entries, first, second);
    std::vector<TDuplicateEntry> sorted;
    for (const size_t index : order)
        sorted.push_back(entries[index]);
    // The returned positions refer to the sorted list, so each goes back through the order to
    // reach the right row.
    for (const size_t position : DuplicatesToLeaveUnselected(sorted, first))
        m_view.MarkFile(files[static_cast<int>(order[position])], false);
}

void ShowSelectDuplicates(fileviews::TFileView& view)
{
    // The dialog object outlives ShowModal, so its masks and methods can still be read after it
    // has closed. Cancel does not take back what Apply has already marked.
    TfrmSelectDuplicates dialog(view);
    if (dialog.ShowModal() == mrOk)
        dialog.SelectDuplicates();
}

} // namespace search
