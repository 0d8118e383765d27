/*
 * Builds the options page for file operations and carries its values between the controls and the
 * main settings. The constructor creates the controls, Init fills the two drop-down lists, Load
 * copies the settings into the controls and Save copies them back. The lists must have their items
 * before Load selects an entry by index. Six confirmation boxes share one integer setting as bits,
 * so Load and Save have to agree on their order. A change of the recycle bin box also goes
 * straight to the hotkeys page, except while Load is setting the controls.
 */
#include "options/pages/OptionsFileOperations.h"

#include "foundation/StringUtils.h"
#include "options/HotkeysRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

#include <array>
#include <string>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFileOperations{"ulng.rsoptionseditorfileoperations", "File operations"};
// The entries are separated by semicolons, and the position of an entry is the number stored in
// the settings: 0 is the separate window, 2 the operations panel. A translation must keep both the
// order and the number of entries.
const foundation::ResourceString rsOptFileOperationsProgressKind{
    "ulng.rsoptfileoperationsprogresskind", "separate window;minimized separate window;operations panel"};
// Split and stored by position like the progress kinds, so an entry must not contain a semicolon
// itself.
const foundation::ResourceString rsOptTypeOfDuplicatedRename{
    "ulng.rsopttypeofduplicatedrename",
    "RV legacy - Copy (x) filename.ext;Windows - filename (x).ext;Other - filename(x).ext"};

constexpr int kWipePassMax = 100;

// A label and the control after it, on one row.
template <class T>
T& AddLabelled(Control& parent, Label*& label, const char* labelName, const char* caption, const char* name, int width)
{
    // The label goes back through the reference parameter and the control through the return
    // value, so one call in the constructor sets both members. T cannot be deduced from the
    // arguments and has to be named by the caller.
    Panel& row = AddRow(parent);
    label = &AddLeft<Label>(row, labelName, caption);
    label->SetLayout(VerticalAlignment::Center);
    T& control = AddLeft<T>(row, name);
    control.SetWidth(width);
    // Ties the label to its control, so that the access key marked with & in the caption leads to
    // the field and not to the label.
    label->SetFocusControl(&control);
    return control;
}

// The settings hold bytes while the fields show whole kilobytes. The integer division drops a
// remainder: 65536 gives "64", 1536 gives "1" and anything from 0 to 1023 gives "0".
std::string KilobytesText(int32_t bytes)
{
    return std::to_string(bytes / 1024);
}

} // namespace

const TOptionsEditorClass TfrmOptionsFileOperations::kClass{"TfrmOptionsFileOperations",
                                                            &rsOptionsEditorFileOperations,
                                                            {},
                                                            8,
                                                            false,
                                                            "/configuration.html#ConfigOperations",
                                                            &MakePage<TfrmOptionsFileOperations>};

// Only creates and arranges the controls; at this point the lists are still empty and no setting
// has been read. The calls run in the order in which the controls follow each other on the page.
TfrmOptionsFileOperations::TfrmOptionsFileOperations()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    gbUserInterface = &AddGroup(*this, "gbUserInterface", "User interface");
    cbProgressKind = &AddLabelled<ComboBox>(*gbUserInterface, lblProgressKind, "lblProgressKind",
                                            "Show operations progress &initially in", "cbProgressKind", 200);
    cbProgressKind->SetStyle(ComboStyle::DropDownList);
    cbDropReadOnlyFlag = &AddTop<CheckBox>(*gbUserInterface, "cbDropReadOnlyFlag", "D&rop readonly flag");
    cbRenameSelOnlyName =
        &AddTop<CheckBox>(*gbUserInterface, "cbRenameSelOnlyName", "Select &file name without extension when renaming");
    cbShowCopyTabSelectPanel =
        &AddTop<CheckBox>(*gbUserInterface, "cbShowCopyTabSelectPanel", "Sho&w tab select panel in copy/move dialog");
    cbDeleteToTrash = &AddTop<CheckBox>(*gbUserInterface, "cbDeleteToTrash",
                                        "Dele&te to recycle bin (Shift key reverses this setting)");
    lblConfirmations = &AddTop<Label>(*gbUserInterface, "lblConfirmations", "Show confirmation window for:");
    lblConfirmations->GetBorderSpacing().top = 8;
    // Adds one indented box under the label above. It returns the address of the control itself,
    // not of a local, so the result can be kept in a member.
    const auto confirmation = [this](const char* name, const char* caption)
    {
        CheckBox& box = AddTop<CheckBox>(*gbUserInterface, name, caption);
        box.GetBorderSpacing().left = 12;
        return &box;
    };
    cbCopyConfirmation = confirmation("cbCopyConfirmation", "Cop&y operation");
    cbMoveConfirmation = confirmation("cbMoveConfirmation", "&Move operation");
    cbDeleteConfirmation = confirmation("cbDeleteConfirmation", "&Delete operation");
    cbDeleteToTrashConfirmation = confirmation("cbDeleteToTrashConfirmation", "D&elete to trash operation");
    cbVerifyChecksumConfirmation = confirmation("cbVerifyChecksumConfirmation", "Verify checksum operation");
    cbTestArchiveConfirmation = confirmation("cbTestArchiveConfirmation", "Test archive operation");

    gbExecutingOperations = &AddGroup(*this, "gbExecutingOperations", "Executing operations");
    edtBufferSize = &AddLabelled<Edit>(*gbExecutingOperations, lblBufferSize, "lblBufferSize",
                                       "&Buffer size for file operations (in KB):", "edtBufferSize", 80);
    edtHashBufferSize = &AddLabelled<Edit>(*gbExecutingOperations, lblHashBufferSize, "lblHashBufferSize",
                                           "Buffer size for &hash calculation (in KB):", "edtHashBufferSize", 80);
    seWipePassNumber = &AddLabelled<SpinEdit>(*gbExecutingOperations, lblWipePassNumber, "lblWipePassNumber",
                                              "&Number of wipe passes:", "seWipePassNumber", 60);
    // With at most 100 passes the value fits easily into the int32_t that Save casts it to.
    seWipePassNumber->SetRange(0, kWipePassMax);
    cbProcessComments =
        &AddTop<CheckBox>(*gbExecutingOperations, "cbProcessComments", "&Process comments with files/folders");
    cbSkipFileOpError = &AddTop<CheckBox>(*gbExecutingOperations, "cbSkipFileOpError",
                                          "S&kip file operations errors and write them to log window");
    cmbTypeOfDuplicatedRename =
        &AddLabelled<ComboBox>(*gbExecutingOperations, lblTypeOfDuplicatedRename, "lblTypeOfDuplicatedRename",
                               "Duplicated name auto-rename style:", "cmbTypeOfDuplicatedRename", 260);
    cmbTypeOfDuplicatedRename->SetStyle(ComboStyle::DropDownList);

    cbDeleteToTrash->onChange = [this](CheckBox&) { cbDeleteToTrashChange(); };
}

void TfrmOptionsFileOperations::Init()
{
    // Splitting at the semicolons makes each item's index equal to its position in the text, which
    // is what Load and Save exchange with the settings.
    cbProgressKind->SetItems(foundation::SplitToArray(rsOptFileOperationsProgressKind.Text(), ';'));
    cmbTypeOfDuplicatedRename->SetItems(foundation::SplitToArray(rsOptTypeOfDuplicatedRename.Text(), ';'));
}

void TfrmOptionsFileOperations::Load()
{
    // Holds back cbDeleteToTrashChange while the box is set from the settings, since that is not a
    // choice of the user. An early return added below would have to clear the flag as well, or
    // later clicks would be ignored.
    m_loading = true;
    const config::TMainSettings& settings = OptionsSettings();
    cbProgressKind->SetItemIndex(settings.fileOperationsProgressKind);
    cbDropReadOnlyFlag->SetChecked(settings.fileOperationsDropReadOnlyFlag);
    cbRenameSelOnlyName->SetChecked(settings.fileOperationsRenameSelOnlyName);
    cbShowCopyTabSelectPanel->SetChecked(settings.fileOperationsShowCopyTabSelectPanel);
    cbDeleteToTrash->SetChecked(settings.fileOperationsUseTrash);
    // The position in this array is the bit number in the setting. Save has the same array, so
    // both must change together, and a new box belongs at the end so that masks already stored
    // keep their meaning.
    const std::array<CheckBox*, 6> confirmations = {cbCopyConfirmation,           cbMoveConfirmation,
                                                    cbDeleteConfirmation,         cbDeleteToTrashConfirmation,
                                                    cbVerifyChecksumConfirmation, cbTestArchiveConfirmation};
    // Box i is checked when bit i is set: a mask of 5 (1 + 4) checks the copy and delete
    // confirmations and clears the other four.
    for (size_t i = 0; i < confirmations.size(); ++i)
        confirmations[i]->SetChecked((settings.fileOperationsConfirmations & (1 << i)) != 0);
    edtBufferSize->SetText(KilobytesText(settings.fileOperationsBufferSize));
    edtHashBufferSize->SetText(KilobytesText(settings.fileOperationsHashBufferSize));
    seWipePassNumber->SetValue(settings.fileOperationsWipePassNumber);
    cbProcessComments->SetChecked(settings.fileOperationsProcessComments);
    cbSkipFileOpError->SetChecked(settings.fileOperationsSkipFileOpError);
    cmbTypeOfDuplicatedRename->SetItemIndex(settings.fileOperationsTypeOfDuplicatedRename);
    m_loading = false;
}

TOptionsSaveFlags TfrmOptionsFileOperations::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    // The index is negative when no entry is selected; the setting then keeps its former value.
    if (cbProgressKind->ItemIndex() >= 0)
        settings.fileOperationsProgressKind = cbProgressKind->ItemIndex();
    settings.fileOperationsDropReadOnlyFlag = cbDropReadOnlyFlag->Checked();
    settings.fileOperationsRenameSelOnlyName = cbRenameSelOnlyName->Checked();
    settings.fileOperationsShowCopyTabSelectPanel = cbShowCopyTabSelectPanel->Checked();
    settings.fileOperationsUseTrash = cbDeleteToTrash->Checked();
    const std::array<CheckBox*, 6> confirmations = {cbCopyConfirmation,           cbMoveConfirmation,
                                                    cbDeleteConfirmation,         cbDeleteToTrashConfirmation,
                                                    cbVerifyChecksumConfirmation, cbTestArchiveConfirmation};
    // The mask is built from zero, so a cleared box loses its bit. Copy and test archive alone
    // give 1 + 32 = 33.
    int32_t bits = 0;
    for (size_t i = 0; i < confirmations.size(); ++i)
        if (confirmations[i]->Checked())
            bits |= 1 << i;
    settings.fileOperationsConfirmations = bits;
    settings.fileOperationsBufferSize = BufferSizeFromText(edtBufferSize->Text(), settings.fileOperationsBufferSize);
    settings.fileOperationsHashBufferSize =
        BufferSizeFromText(edtHashBufferSize->Text(), settings.fileOperationsHashBufferSize);
    settings.fileOperationsWipePassNumber = static_cast<int32_t>(seWipePassNumber->Value());
    settings.fileOperationsProcessComments = cbProcessComments->Checked();
    settings.fileOperationsSkipFileOpError = cbSkipFileOpError->Checked();
    if (cmbTypeOfDuplicatedRename->ItemIndex() >= 0)
        settings.fileOperationsTypeOfDuplicatedRename = cmbTypeOfDuplicatedRename->ItemIndex();
    // No save flag is raised for any of the changes on this page.
    return 0;
}

// Passes the new state of the box to the hotkeys page at once, while the setting itself is written
// only by Save.
void TfrmOptionsFileOperations::cbDeleteToTrashChange()
{
    if (m_loading || OptionsHost() == nullptr)
        return;
    const TOptionsEditorClass* hotkeysClass = nullptr;
    // Finds the page's class by name, so this page needs no access to the hotkeys page's type. The
    // pointer is used after the walk, so it must refer to an entry of the list and not to a copy.
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&hotkeysClass](const TOptionsEditorClass& editorClass)
                         {
                             if (editorClass.name == kHotkeysPageClassName)
                                 hotkeysClass = &editorClass;
                         });
    if (hotkeysClass == nullptr)
        return;
    // The cast gives null both when FindEditor returns null and when the editor does not implement
    // the interface; in either case nothing is changed.
    if (auto* pairing = dynamic_cast<IDeleteHotkeysPairing*>(OptionsHost()->FindEditor(*hotkeysClass)))
        pairing->AddDeleteWithShiftHotkey(cbDeleteToTrash->Checked());
}

} // namespace options
