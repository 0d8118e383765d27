#include "controls/filetools/SplitterDlg.h"

#include "config/FormSessionStorage.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationsManager.h"
#include "foundation/FileProcedures.h"
#include "foundation/IniPropStorageEx.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Convert.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

constexpr int64_t kUnitMultipliers[4] = {1, 1024, 1048576, 1073741824};

std::vector<std::string> SplitPresets()
{
    std::vector<std::string> items;
    const std::string text = std::string(rsSplitPreDefinedSizes.Text());
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

TSplitterMessageBox& MessageBoxHook()
{
    static TSplitterMessageBox s_hook;
    return s_hook;
}

int AskBox(const std::string& text, const std::string& caption, unsigned flags)
{
    if (MessageBoxHook())
        return MessageBoxHook()(text, caption, flags);
    return ShowMessageBox(text, caption, flags);
}

std::string ErrorCaption()
{
    return std::string(rsSimpleWordError.Text()) + "!";
}

} // namespace

void SetSplitterMessageBox(TSplitterMessageBox messageBox)
{
    MessageBoxHook() = std::move(messageBox);
}

TfrmSplitter::TfrmSplitter(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file)
    : TfrmButtonForm(fileSource)
    , m_fileSize(file.GetSize())
{
    SetName("frmSplitter");
    SetCaption("Splitter");
    SetAutoSize(true);
    GetConstraints().minWidth = 420;

    const auto top = [](Control& control, int space)
    {
        control.SetAlign(Align::Top);
        control.GetBorderSpacing().top = space;
    };
    lbDirTarget = &pnlContent->Add<Label>();
    lbDirTarget->SetName("lbDirTarget");
    lbDirTarget->SetCaption("Split the file to directory:");
    top(*lbDirTarget, 0);
    Panel& targetRow = pnlContent->Add<Panel>();
    targetRow.SetBevelOuter(Bevel::None);
    targetRow.SetShowCaption(false);
    targetRow.SetAutoSize(true);
    top(targetRow, 2);
    btnRelativeFTChoice = &targetRow.Add<Button>();
    btnRelativeFTChoice->SetName("btnRelativeFTChoice");
    btnRelativeFTChoice->SetCaption(">");
    btnRelativeFTChoice->SetHint("Some functions to select appropriate path");
    btnRelativeFTChoice->SetAlign(Align::Right);
    btnRelativeFTChoice->SetBounds(0, 0, 23, 23);
    btnRelativeFTChoice->GetBorderSpacing().left = 4;
    edDirTarget = &targetRow.Add<Edit>();
    edDirTarget->SetName("edDirTarget");
    edDirTarget->SetAlign(Align::Client);
    lbDirTarget->SetFocusControl(edDirTarget);
    pmPathHelper = &Make<PopupMenu>();

    grbxSize = &pnlContent->Add<GroupBox>();
    grbxSize->SetName("grbxSize");
    grbxSize->SetCaption("Size and number of parts");
    grbxSize->SetAutoSize(true);
    top(*grbxSize, 8);
    cmbxSize = &grbxSize->Add<ComboBox>();
    cmbxSize->SetName("cmbxSize");
    cmbxSize->SetItems(SplitPresets());
    top(*cmbxSize, 2);
    Panel& unitRow = grbxSize->Add<Panel>();
    unitRow.SetBevelOuter(Bevel::None);
    unitRow.SetShowCaption(false);
    unitRow.SetAutoSize(true);
    top(unitRow, 4);
    const auto radio = [&unitRow](const char* name, const char* caption)
    {
        RadioButton& button = unitRow.Add<RadioButton>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAlign(Align::Left);
        button.SetAutoSize(true);
        button.GetBorderSpacing().right = 10;
        return &button;
    };
    rbtnByte = radio("rbtnByte", "&Bytes");
    rbtnKiloB = radio("rbtnKiloB", "&Kilobytes");
    rbtnMegaB = radio("rbtnMegaB", "&Megabytes");
    rbtnGigaB = radio("rbtnGigaB", "&Gigabytes");
    rbtnByte->SetChecked(true);
    Panel& partsRow = grbxSize->Add<Panel>();
    partsRow.SetBevelOuter(Bevel::None);
    partsRow.SetShowCaption(false);
    partsRow.SetAutoSize(true);
    top(partsRow, 6);
    lblNumberParts = &partsRow.Add<Label>();
    lblNumberParts->SetName("lblNumberParts");
    lblNumberParts->SetCaption("&Number of parts");
    lblNumberParts->SetAlign(Align::Left);
    lblNumberParts->SetLayout(VerticalAlignment::Center);
    teNumberParts = &partsRow.Add<Edit>();
    teNumberParts->SetName("teNumberParts");
    teNumberParts->SetAlign(Align::Left);
    teNumberParts->SetWidth(120);
    teNumberParts->GetBorderSpacing().left = 8;
    lblNumberParts->SetFocusControl(teNumberParts);

    cbRequireACRC32VerificationFile = &pnlContent->Add<CheckBox>();
    cbRequireACRC32VerificationFile->SetName("cbRequireACRC32VerificationFile");
    cbRequireACRC32VerificationFile->SetCaption("Require a CRC32 verification file");
    cbRequireACRC32VerificationFile->SetChecked(true);
    top(*cbRequireACRC32VerificationFile, 8);

    SetActiveControl(cmbxSize);
    cmbxSize->onChange = [this](ComboBox&) { cmbxSizeChange(); };
    cmbxSize->onSelect = [this](ComboBox&) { cmbxSizeChange(); };
    teNumberParts->onChange = [this](Edit&) { teNumberPartsChange(); };
    for (RadioButton* button : {rbtnByte, rbtnKiloB, rbtnMegaB, rbtnGigaB})
        button->onChange = [this](RadioButton& sender) { rbtnByteChange(sender); };
    btnRelativeFTChoice->onClick = [this](Control&) { btnRelativeFTChoiceClick(); };
    onCloseQuery = [this](Form&, bool& canClose)
    {
        if (GetModalResult() == mrOk)
            canClose = FormCloseQuery();
    };
}

void TfrmSplitter::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmSplitter");
    m_storage->onRestoreProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        m_updating = true;
        const std::string size = storage.ReadString(Name() + "_cmbxSize_Text", cmbxSize->Text());
        cmbxSize->SetText(size);
        cmbxSize->SetItemIndex(cmbxSize->IndexOf(size));
        const int unit = static_cast<int>(rtl::StrToInt64Def(storage.ReadString(Name() + "_Unit", "0"), 0));
        if (RadioButton* button = RadioButtons(unit))
            button->SetChecked(true);
        teNumberParts->SetText(storage.ReadString(Name() + "_teNumberParts_Text", teNumberParts->Text()));
        cbRequireACRC32VerificationFile->SetChecked(
            storage.ReadString(Name() + "_cbRequireACRC32VerificationFile_Checked", "True") == "True");
        m_updating = false;
    };
    m_storage->onSaveProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        storage.WriteString(Name() + "_cmbxSize_Text", cmbxSize->Text());
        for (int unit = 0; unit < 4; ++unit)
            if (RadioButtons(unit)->Checked())
                storage.WriteString(Name() + "_Unit", std::to_string(unit));
        storage.WriteString(Name() + "_teNumberParts_Text", teNumberParts->Text());
        storage.WriteString(Name() + "_cbRequireACRC32VerificationFile_Checked",
                            cbRequireACRC32VerificationFile->Checked() ? "True" : "False");
    };
    m_storage->RestoreProperties();
}

void TfrmSplitter::SaveProperties()
{
    if (m_storage != nullptr)
        m_storage->SaveProperties();
}

RadioButton* TfrmSplitter::RadioButtons(int index) const
{
    RadioButton* const buttons[] = {rbtnByte, rbtnKiloB, rbtnMegaB, rbtnGigaB};
    return index >= 0 && index < 4 ? buttons[index] : nullptr;
}

bool TfrmSplitter::RadioButtonFocused() const
{
    for (int unit = 0; unit < 4; ++unit)
        if (RadioButtons(unit)->Focused())
            return true;
    return false;
}

int64_t TfrmSplitter::SizeTextToBytes()
{
    int64_t multiplier = 1;
    for (int unit = 0; unit < 4; ++unit)
        if (RadioButtons(unit)->Checked())
            multiplier = kUnitMultipliers[unit];
    const TSizeText size = controls::SizeTextToBytes(cmbxSize->Text(), CurrentSizeUnitTexts(), multiplier);
    if (cmbxSize->Focused())
        for (int unit = 0; unit < 4; ++unit)
            RadioButtons(unit)->SetEnabled(!size.unitFound);
    return size.bytes;
}

void TfrmSplitter::SetNumberOfPart()
{
    m_updating = true;
    if (IsAutomatic())
        teNumberParts->SetText(std::string(rsMsgUndeterminedNumberOfFile.Text()));
    else if (const std::optional<int64_t> count = controls::NumberOfParts(m_fileSize, SizeTextToBytes()))
        teNumberParts->SetText(std::to_string(*count));
    else
        teNumberParts->SetText(std::string(rsSimpleWordError.Text()));
    m_updating = false;
}

void TfrmSplitter::SetSizeOfPart()
{
    m_updating = true;
    if (const std::optional<int64_t> size = SizeOfParts(m_fileSize, TextToInt64(teNumberParts->Text())))
    {
        cmbxSize->SetText(std::to_string(*size));
        rbtnByte->SetChecked(true);
        for (int unit = 0; unit < 4; ++unit)
            RadioButtons(unit)->SetEnabled(true);
    }
    else
        cmbxSize->SetText(std::string(rsSimpleWordError.Text()));
    m_updating = false;
}

void TfrmSplitter::cmbxSizeChange()
{
    if (m_updating || !cmbxSize->Focused())
        return;
    if (IsAutomatic())
    {
        // Computing a size from the emptied count would write "Error" over "Automatic" and lose the
        // choice: the count shows "Undetermined" instead, ready to be typed over.
        teNumberParts->SetFocus();
        SetNumberOfPart();
    }
    else
        SetNumberOfPart();
}

void TfrmSplitter::teNumberPartsChange()
{
    if (!m_updating && teNumberParts->Focused())
        SetSizeOfPart();
}

void TfrmSplitter::rbtnByteChange(RadioButton& sender)
{
    if (m_updating || !sender.Checked() || !RadioButtonFocused())
        return;
    m_updating = true;
    cmbxSize->SetText(StripSizeUnit(cmbxSize->Text()));
    m_updating = false;
    SetNumberOfPart();
}

void TfrmSplitter::btnRelativeFTChoiceClick()
{
    ShowPathHelperMenu(*pmPathHelper, *edDirTarget, true, *this);
}

bool TfrmSplitter::FormCloseQuery()
{
    const bool automatic = IsAutomatic();
    m_partSize = automatic ? 0 : SizeTextToBytes();
    if (m_partSize < 1 && !automatic)
    {
        AskBox(std::string(rsSplitErrFileSize.Text()), ErrorCaption(), MB_OK | MB_ICONERROR);
        return false;
    }
    m_targetDirectory = foundation::ExpandFullPath(edDirTarget->Text());
    if (m_targetDirectory.empty() || (m_targetDirectory.back() != '\\' && m_targetDirectory.back() != '/'))
        m_targetDirectory += '\\';
    if (!foundation::ForceDirectories(m_targetDirectory))
    {
        AskBox(std::string(rsSplitErrDirectory.Text()), ErrorCaption(), MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string partsText = teNumberParts->Text();
    const bool undetermined = partsText == std::string(rsMsgUndeterminedNumberOfFile.Text());
    const int64_t parts = undetermined ? 0 : TextToInt64(partsText);
    // The operation counts parts in 32 bits: a count past that is no count it can split into.
    if ((parts < 1 || parts > kMaxNumberOfParts) && !undetermined)
    {
        AskBox(std::string(rsSplitErrSplitFile.Text()), ErrorCaption(), MB_OK | MB_ICONERROR);
        return false;
    }
    m_numberOfParts = static_cast<int32_t>(parts);
    if (m_numberOfParts > 100 &&
        AskBox(std::string(rsSplitMsgManyParts.Text()), Caption(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    return true;
}

bool ShowSplitterFileForm(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file,
                          const std::string& targetPath)
{
    TfrmSplitter dialog(fileSource, file);
    dialog.FormCreate();
    dialog.edDirTarget->SetText(targetPath);
    dialog.SetNumberOfPart();
    const int result = dialog.ShowModal();
    dialog.SaveProperties();
    if (result != mrOk)
        return false;
    std::unique_ptr<filesources::TFileSourceOperation> operation =
        fileSource->CreateSplitOperation(file, dialog.edDirTarget->Text());
    if (auto* split = dynamic_cast<filesources::TFileSourceSplitOperation*>(operation.get()))
    {
        split->PartSize = dialog.PartSize();
        split->NumberOfParts = dialog.NumberOfParts();
        split->VerificationMode = dialog.cbRequireACRC32VerificationFile->Checked();
        split->AutomaticMode = dialog.IsAutomatic();
        filesources::OperationsManager().AddOperationToQueue(std::move(operation), TfrmButtonForm::GetQueueIdentifier(),
                                                             false, true);
    }
    return true;
}

} // namespace controls
