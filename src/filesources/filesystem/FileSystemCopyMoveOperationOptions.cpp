/*
 * Shows the copy and move options as a panel of lists and check boxes and carries them over to an
 * operation. The constructor builds the controls and fills them from the stored options; from then
 * on the controls hold the state, and Values reads them afresh for saving and for
 * SetOperationOptions. A chosen file template is kept beside them and handed over with the
 * options. The functions at the end connect the panel to the rest of the program: one takes the
 * template dialog, another registers the panel classes for copy and move.
 */
#include "filesources/filesystem/FileSystemCopyMoveOperationOptions.h"

#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "foundation/StringUtils.h"

namespace filesources
{

using namespace framework;

namespace
{

// Split at the semicolons into the rows of the lists. The options store a row's number, so a
// translation has to keep the count and the order: here 0 is Ask and 3 is Skip.
const TResourceString rsFileOpFileExistsOptions{"ulng.rsfileopfileexistsoptions", "Ask;Overwrite;Overwrite Older;Skip"};
const TResourceString rsFileOpDirectoryExistsOptions{"ulng.rsfileopdirectoryexistsoptions", "Ask;Merge;Skip"};
const TResourceString rsFileOpSetPropertyErrorOptions{"ulng.rsfileopsetpropertyerroroptions",
                                                      "Ask;Don't set anymore;Ignore errors"};
const TResourceString rsSearchTemplateUnnamed{"ulng.rssearchtemplateunnamed", "<unnamed template>"};

// The system's copy function is always there on this platform: it carries attributes and times
// itself and allocates the target as it goes, so those boxes are not offered.
constexpr bool kSystemCopyAvailable = true;

// Empty until SetEditTemplateDialog is called; ShowEditTemplateDlg then answers false.
TEditTemplateDialog s_editTemplateDialog;

// Unchecked leaves the switch and shares the final return, which gives the function a result for a
// value outside the enumeration as well.
TTriCheck TriCheckOfBox(const CheckBox& box)
{
    switch (box.State())
    {
    case CheckState::Checked:
        return TTriCheck::Checked;
    case CheckState::Grayed:
        return TTriCheck::Grayed;
    case CheckState::Unchecked:
        break;
    }
    return TTriCheck::Unchecked;
}

// The reverse of TriCheckOfBox: a state shown and read back comes out unchanged.
CheckState BoxStateOf(TTriCheck check)
{
    switch (check)
    {
    case TTriCheck::Checked:
        return CheckState::Checked;
    case TTriCheck::Grayed:
        return CheckState::Grayed;
    case TTriCheck::Unchecked:
        break;
    }
    return CheckState::Unchecked;
}

// A template because it reaches the copy and the move operation through members of the same names;
// a new common option needs its member in both. `move` matters only to the choice of the
// properties to copy.
template <class TOperation> void ApplyCommon(TOperation& operation, const TCopyMoveOptionValues& v, bool move)
{
    // The operation's present value goes in along with the row, here and in the two lines below.
    operation.FileExistsOption = FileExistsOfRow(v.fileExists, operation.FileExistsOption);
    operation.DirExistsOption = DirectoryExistsOfRow(v.directoryExists, operation.DirExistsOption);
    operation.SetPropertyError = SetPropertyErrorOfRow(v.setPropertyError, operation.SetPropertyError);
    // The number is cast straight to the enumeration, so the values of TTriStateOption have to
    // agree with what TriStateValueOf returns.
    operation.CopyOnWrite = static_cast<TTriStateOption>(TriStateValueOf(v.copyOnWrite));
    // Starts from the set the operation already has and changes it by the boxes, instead of
    // building a new one.
    operation.CopyAttributesOptions = ApplyCopyPropertyChecks(operation.CopyAttributesOptions, v, move);
    operation.CorrectSymLinks = v.correctLinks;
    operation.CheckFreeSpace = v.checkFreeSpace;
    operation.ReserveSpace = v.reserveSpace;
    operation.Verify = v.verify;
    operation.ExcludeEmptyTemplateDirectories = v.excludeEmptyDirectories;
}

} // namespace

// The order of the steps counts: controls are created first, then hidden or shown, then filled,
// and the handlers come last. A derived constructor runs after all of this and may change what is
// visible.
TFileSystemCopyMoveOperationOptionsUI::TFileSystemCopyMoveOperationOptionsUI(const IFileSourceRef& fileSource)
    : TFileSourceOperationOptionsUI(fileSource)
{
    SetName("FileSystemCopyMoveOperationOptionsUI");
    SetAutoSize(true);

    Panel& top = Add<Panel>();
    top.SetBevelOuter(Bevel::None);
    top.SetShowCaption(false);
    top.SetAlign(Align::Top);
    top.SetAutoSize(true);

    pnlComboBoxes = &top.Add<controls::TLUXPanel>();
    pnlComboBoxes->SetName("pnlComboBoxes");
    pnlComboBoxes->SetBevelOuter(Bevel::None);
    pnlComboBoxes->SetShowCaption(false);
    pnlComboBoxes->SetAlign(Align::Left);
    pnlComboBoxes->SetAutoSize(true);
    ChildSizing& comboSizing = pnlComboBoxes->GetChildSizing();
    // Two controls to a line, filled from left to right: each label has to be followed by its
    // list, or the pairs slip apart.
    comboSizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    comboSizing.controlsPerLine = 2;
    comboSizing.horizontalSpacing = 8;
    comboSizing.verticalSpacing = 6;
    comboSizing.topBottomSpacing = 2;
    // Adds a label and its list as one pair, in that order. The list is returned and the label
    // comes back through the reference, so both members are set by one call.
    const auto addCombo = [this](const char* labelName, const char* caption, const char* comboName,
                                 Label*& label) -> controls::TComboBoxAutoWidth*
    {
        label = &pnlComboBoxes->Add<Label>();
        label->SetName(labelName);
        label->SetCaption(caption);
        label->SetLayout(VerticalAlignment::Center);
        auto& combo = pnlComboBoxes->Add<controls::TComboBoxAutoWidth>();
        combo.SetName(comboName);
        combo.SetStyle(ComboStyle::DropDownList);
        combo.SetAutoSize(true);
        // The accelerator letter in the label's caption moves the focus to the list, which has no
        // caption of its own.
        label->SetFocusControl(&combo);
        return &combo;
    };
    cmbFileExists = addCombo("lblFileExists", "When &file exists", "cmbFileExists", lblFileExists);
    cmbDirectoryExists =
        addCombo("lblDirectoryExists", "When dir&ectory exists", "cmbDirectoryExists", lblDirectoryExists);
    cmbSetPropertyError =
        addCombo("lblSetPropertyError", "When ca&nnot set property", "cmbSetPropertyError", lblSetPropertyError);
    cmbSetPropertyError->SetHint("What to do when cannot set file time, attributes, etc.");
    // The rows have to be there before ShowValues selects one by its number.
    cmbFileExists->SetItems(foundation::SplitToArray(rsFileOpFileExistsOptions.Text(), ';'));
    cmbDirectoryExists->SetItems(foundation::SplitToArray(rsFileOpDirectoryExistsOptions.Text(), ';'));
    cmbSetPropertyError->SetItems(foundation::SplitToArray(rsFileOpSetPropertyErrorOptions.Text(), ';'));

    gbFileTemplate = &top.Add<GroupBox>();
    gbFileTemplate->SetName("gbFileTemplate");
    gbFileTemplate->SetCaption("Use file template");
    gbFileTemplate->SetAlign(Align::Client);
    gbFileTemplate->GetBorderSpacing().left = 12;
    gbFileTemplate->SetAutoSize(true);
    gbFileTemplate->GetChildSizing().leftRightSpacing = 6;
    gbFileTemplate->GetChildSizing().topBottomSpacing = 4;
    btnSearchTemplate = &gbFileTemplate->Add<controls::TLUXButton>();
    btnSearchTemplate->SetName("btnSearchTemplate");
    btnSearchTemplate->SetCaption("...");
    btnSearchTemplate->SetHint("Choose template...");
    btnSearchTemplate->SetBounds(0, 0, 28, 24);
    btnSearchTemplate->SetAnchorSide(Side::Top, gbFileTemplate, AnchorTo::Near);
    btnSearchTemplate->SetAnchorSide(Side::Left, gbFileTemplate, AnchorTo::Near);
    lblTemplateName = &gbFileTemplate->Add<Label>();
    lblTemplateName->SetName("lblTemplateName");
    lblTemplateName->SetCaption("<no template>");
    // The caption becomes a template's name, in which an ampersand is to be seen as typed and not
    // taken for an accelerator.
    lblTemplateName->SetShowAccelChar(false);
    lblTemplateName->SetBounds(40, 8, 120, 16);
    lblTemplateName->AnchorVerticalCenterTo(btnSearchTemplate);
    lblTemplateName->SetAnchorSide(Side::Left, btnSearchTemplate, AnchorTo::Far);
    lblTemplateName->GetBorderSpacing().left = 6;
    cbExcludeEmptyDirectories = &gbFileTemplate->Add<CheckBox>();
    cbExcludeEmptyDirectories->SetName("cbExcludeEmptyDirectories");
    cbExcludeEmptyDirectories->SetCaption("E&xclude empty directories");
    cbExcludeEmptyDirectories->SetAutoSize(true);
    cbExcludeEmptyDirectories->SetAnchorSide(Side::Top, btnSearchTemplate, AnchorTo::Far);
    cbExcludeEmptyDirectories->AnchorParallel(Side::Left, btnSearchTemplate);
    cbExcludeEmptyDirectories->GetBorderSpacing().top = 6;

    pnlCheckboxes = &Add<Panel>();
    pnlCheckboxes->SetName("pnlCheckboxes");
    pnlCheckboxes->SetBevelOuter(Bevel::None);
    pnlCheckboxes->SetShowCaption(false);
    pnlCheckboxes->SetAlign(Align::Top);
    pnlCheckboxes->SetAutoSize(true);
    pnlCheckboxes->GetBorderSpacing().top = 8;
    ChildSizing& boxSizing = pnlCheckboxes->GetChildSizing();
    boxSizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    boxSizing.controlsPerLine = 2;
    boxSizing.horizontalSpacing = 24;
    boxSizing.verticalSpacing = 4;
    // The boxes fill the grid in the order of these calls, two to a line.
    const auto addBox = [this](const char* name, const char* caption)
    {
        CheckBox& box = pnlCheckboxes->Add<CheckBox>();
        box.SetName(name);
        box.SetCaption(caption);
        box.SetAutoSize(true);
        return &box;
    };
    chkVerify = addBox("chkVerify", "&Verify");
    cbCheckFreeSpace = addBox("cbCheckFreeSpace", "C&heck free space");
    cbReserveSpace = addBox("cbReserveSpace", "&Reserve space");
    cbFollowLinks = addBox("cbFollowLinks", "Fo&llow links");
    // The third state is a value of its own: Values reads it as TTriCheck::Grayed and does not
    // fold it into checked or unchecked.
    cbFollowLinks->SetAllowGrayed(true);
    cbCorrectLinks = addBox("cbCorrectLinks", "Correct lin&ks");
    cbCopyAttributes = addBox("cbCopyAttributes", "Cop&y attributes");
    cbDropReadOnlyFlag = addBox("cbDropReadOnlyFlag", "Drop readonly fla&g");
    cbCopyTime = addBox("cbCopyTime", "Copy d&ate/time");
    cbCopyOwnership = addBox("cbCopyOwnership", "Copy o&wnership");
    cbCopyPermissions = addBox("cbCopyPermissions", "Copy &permissions");
    chkCopyOnWrite = addBox("chkCopyOnWrite", "Copy on write");
    chkCopyOnWrite->SetAllowGrayed(true);

    // What the form hides, then what this kind shows and hides.
    cbFollowLinks->SetVisible(false);
    cbDropReadOnlyFlag->SetVisible(false);
    cbCopyOwnership->SetVisible(false);
    chkCopyOnWrite->SetVisible(false);
    cbCopyPermissions->SetVisible(true);
    // Hidden boxes are still filled by ShowValues and read by Values, so a stored choice survives
    // the next save although the user cannot see it.
    if (kSystemCopyAvailable)
    {
        cbCopyAttributes->SetVisible(false);
        cbCopyTime->SetVisible(false);
        cbReserveSpace->SetVisible(false);
    }

    // Filled before the handlers are set, so that loading the stored values cannot run them;
    // ShowValues sets the dependent boxes itself.
    ShowValues(LoadCopyMoveOptionValues(controls::CopyMoveSettings()));
    btnSearchTemplate->onClick = [this](Control&) { btnSearchTemplateClick(); };
    cbCopyAttributes->onChange = [this](CheckBox&) { cbCopyAttributesChange(); };
    cbReserveSpace->onChange = [this](CheckBox&) { cbReserveSpaceChange(); };
}

TFileSystemCopyMoveOperationOptionsUI::~TFileSystemCopyMoveOperationOptionsUI() = default;

// Sets the controls and then the states that depend on them, following the same rules as the two
// change handlers.
void TFileSystemCopyMoveOperationOptionsUI::ShowValues(const TCopyMoveOptionValues& v)
{
    cmbFileExists->SetItemIndex(v.fileExists);
    cmbDirectoryExists->SetItemIndex(v.directoryExists);
    cmbSetPropertyError->SetItemIndex(v.setPropertyError);
    chkCopyOnWrite->SetState(BoxStateOf(v.copyOnWrite));
    cbCopyAttributes->SetChecked(v.copyAttributes);
    cbCopyTime->SetChecked(v.copyTime);
    cbCopyOwnership->SetChecked(v.copyOwnership);
    cbCopyPermissions->SetChecked(v.copyPermissions);
    cbDropReadOnlyFlag->SetChecked(v.dropReadOnlyFlag);
    cbFollowLinks->SetState(BoxStateOf(v.followLinks));
    chkVerify->SetChecked(v.verify);
    cbCorrectLinks->SetChecked(v.correctLinks);
    cbReserveSpace->SetChecked(v.reserveSpace);
    cbCheckFreeSpace->SetChecked(v.checkFreeSpace);
    cbExcludeEmptyDirectories->SetChecked(v.excludeEmptyDirectories);
    // The starting value for cbReserveSpaceChange, which works out the tick of the free-space box
    // from it.
    m_reserveSpace.savedCheckFreeSpace = v.checkFreeSpace;
    // Reserving space and checking for it exclude each other in the panel: the box can be changed
    // only while nothing is reserved.
    cbCheckFreeSpace->SetEnabled(!v.reserveSpace);
    cbDropReadOnlyFlag->SetEnabled(v.copyAttributes);
}

// Reads the boxes whether or not they are enabled or visible. A ticked drop-readonly box that is
// grayed out because attributes are not copied still comes back as true.
TCopyMoveOptionValues TFileSystemCopyMoveOperationOptionsUI::Values() const
{
    TCopyMoveOptionValues v;
    v.fileExists = cmbFileExists->ItemIndex();
    v.directoryExists = cmbDirectoryExists->ItemIndex();
    v.setPropertyError = cmbSetPropertyError->ItemIndex();
    v.verify = chkVerify->Checked();
    v.checkFreeSpace = cbCheckFreeSpace->Checked();
    v.reserveSpace = cbReserveSpace->Checked();
    v.followLinks = TriCheckOfBox(*cbFollowLinks);
    v.correctLinks = cbCorrectLinks->Checked();
    v.copyAttributes = cbCopyAttributes->Checked();
    v.dropReadOnlyFlag = cbDropReadOnlyFlag->Checked();
    v.copyTime = cbCopyTime->Checked();
    v.copyOwnership = cbCopyOwnership->Checked();
    v.copyPermissions = cbCopyPermissions->Checked();
    v.copyOnWrite = TriCheckOfBox(*chkCopyOnWrite);
    v.excludeEmptyDirectories = cbExcludeEmptyDirectories->Checked();
    return v;
}

void TFileSystemCopyMoveOperationOptionsUI::SaveOptions()
{
    // Read once, so that both stores below receive the same values.
    const TCopyMoveOptionValues values = Values();
    SaveCopyMoveOptionValues(values, controls::CopyMoveSettings());
    // Only the options' fields: workers read none of them, and a running operation has its copies.
    SaveCopyMoveOptionValues(values, g_copyEngineSettings);
}

// The kind of operation is found by its type; one that is neither a file-system copy nor a move is
// left as it is.
void TFileSystemCopyMoveOperationOptionsUI::SetOperationOptions(TFileSourceOperation& operation)
{
    const TCopyMoveOptionValues values = Values();
    if (auto* copy = dynamic_cast<TFileSystemCopyOperation*>(&operation))
    {
        ApplyCommon(*copy, values, false);
        // Set for the copy alone: the box for following links is shown only in the copy panel.
        copy->SymLinkOption = static_cast<TSymLinkOption>(TriStateValueOf(values.followLinks));
        // The template changes owner, and m_template is empty afterwards. Without a chosen
        // template the operation keeps the one it has.
        if (m_template)
            copy->SetSearchTemplate(std::move(m_template));
    }
    else if (auto* move = dynamic_cast<TFileSystemMoveOperation*>(&operation))
    {
        ApplyCommon(*move, values, true);
        if (m_template)
            move->SetSearchTemplate(std::move(m_template));
    }
}

void TFileSystemCopyMoveOperationOptionsUI::btnSearchTemplateClick()
{
    // The dialog works on m_template itself, which is null until a template was first chosen. A
    // cancelled dialog leaves the caption as it was.
    if (ShowEditTemplateDlg(m_template) && m_template)
    {
        const std::string name = m_template->TemplateName();
        lblTemplateName->SetCaption(name.empty() ? rsSearchTemplateUnnamed.Str() : name);
    }
}

// Dropping the read-only flag makes sense only where attributes are copied. The box is disabled
// but keeps its tick, which is there again when attributes are switched back on.
void TFileSystemCopyMoveOperationOptionsUI::cbCopyAttributesChange()
{
    cbDropReadOnlyFlag->SetEnabled(cbCopyAttributes->Checked());
}

void TFileSystemCopyMoveOperationOptionsUI::cbReserveSpaceChange()
{
    const bool reserve = cbReserveSpace->Checked();
    // The present tick is passed in before it is overwritten, so that the helper can take note of
    // it; what it returns becomes the new tick.
    cbCheckFreeSpace->SetChecked(m_reserveSpace.ReserveSpaceChanged(reserve, cbCheckFreeSpace->Checked()));
    cbCheckFreeSpace->SetEnabled(!reserve);
}

TFileSystemCopyOperationOptionsUI::TFileSystemCopyOperationOptionsUI(const IFileSourceRef& fileSource)
    : TFileSystemCopyMoveOperationOptionsUI(fileSource)
{
    // The base constructor has hidden this box, so the move panel stays without it.
    cbFollowLinks->SetVisible(true);
    // Stays hidden as long as the system copy is available, like the attribute box it depends on.
    cbDropReadOnlyFlag->SetVisible(!kSystemCopyAvailable);
}

// Replaces an earlier dialog; an empty function takes it away again.
void SetEditTemplateDialog(TEditTemplateDialog dialog)
{
    s_editTemplateDialog = std::move(dialog);
}

bool HasEditTemplateDialog()
{
    return static_cast<bool>(s_editTemplateDialog);
}

bool ShowEditTemplateDlg(std::unique_ptr<TSearchTemplate>& searchTemplate)
{
    // Tested first because calling an empty std::function throws. Without a dialog the template is
    // left untouched.
    return s_editTemplateDialog && s_editTemplateDialog(searchTemplate);
}

void InstallCopyMoveOptionsUI()
{
    // Registered by address, so both objects have to outlive this function. Being static they are
    // made once, and a second call registers the same two again.
    static const controls::TOptionsUIClassOf<TFileSystemCopyOperationOptionsUI> s_copy;
    static const controls::TOptionsUIClassOf<TFileSystemMoveOperationOptionsUI> s_move;
    RegisterOptionsUIClass(TFileSystemCopyOperation::kOptionsUIKey, &s_copy);
    RegisterOptionsUIClass(TFileSystemMoveOperation::kOptionsUIKey, &s_move);
}

} // namespace filesources
