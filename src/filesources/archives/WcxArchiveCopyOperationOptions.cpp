/*
 * Builds the copy dialog's extra controls for packer-plug-in archives and carries the user's
 * choices into the operation that is about to run. The base frame creates all the controls with
 * the encrypt box hidden; the packing frame runs after it and reveals the box when the plug-in
 * reports that it can encrypt. SetOperationOptions tells unpacking from packing by the operation's
 * dynamic type. The install function registers one frame class per direction under the key its
 * operation uses, and an atomic flag records that this was done.
 */
#include "filesources/archives/WcxArchiveCopyOperationOptions.h"

#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/plugins/WfxPluginCopyOptions.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringUtils.h"

#include <atomic>

namespace filesources
{

using namespace framework;

namespace
{

// The row order is fixed: Ask is 0, Overwrite 1, Skip 2. The constructor's switch and
// WfxFileExistsOptionOfRow both work from the row index, so a translation must keep three parts in
// this order, split by semicolons.
const foundation::ResourceString rsFileOpCopyMoveFileExistsOptions{"ulng.rsfileopcopymovefileexistsoptions",
                                                                   "Ask;Overwrite;Skip"};

std::atomic<bool> s_installed{false};

} // namespace

TWcxArchiveCopyOperationOptionsUI::TWcxArchiveCopyOperationOptionsUI(const IFileSourceRef& fileSource)
    : TFileSourceOperationOptionsUI(fileSource)
    , m_source(dynamic_cast<TWcxArchiveFileSource*>(fileSource.Get()))
{
    SetName("WcxArchiveCopyOperationOptionsUI");
    SetAutoSize(true);
    pnlComboBoxes = &Add<Panel>();
    pnlComboBoxes->SetName("pnlComboBoxes");
    pnlComboBoxes->SetBevelOuter(Bevel::None);
    pnlComboBoxes->SetShowCaption(false);
    pnlComboBoxes->SetAlign(Align::Top);
    pnlComboBoxes->SetAutoSize(true);
    ChildSizing& sizing = pnlComboBoxes->GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = 3;
    sizing.horizontalSpacing = 8;
    sizing.verticalSpacing = 6;
    lblFileExists = &pnlComboBoxes->Add<Label>();
    lblFileExists->SetName("lblFileExists");
    lblFileExists->SetCaption("When file exists");
    lblFileExists->SetLayout(VerticalAlignment::Center);
    cmbFileExists = &pnlComboBoxes->Add<controls::TComboBoxAutoWidth>();
    cmbFileExists->SetName("cmbFileExists");
    cmbFileExists->SetStyle(ComboStyle::DropDownList);
    cmbFileExists->SetAutoSize(true);
    lblFileExists->SetFocusControl(cmbFileExists);
    cmbFileExists->SetItems(foundation::SplitToArray(rsFileOpCopyMoveFileExistsOptions.Text(), ';'));
    btnConfig = &pnlComboBoxes->Add<Button>();
    btnConfig->SetName("btnConfig");
    btnConfig->SetCaption("Con&figure");
    btnConfig->SetAutoSize(true);
    btnConfig->onClick = [this](Control&) { btnConfigClick(); };
    // m_source is null when the file source is of another type. The button is then disabled, just
    // as it is for a plug-in that lacks the options capability.
    btnConfig->SetEnabled(m_source && (m_source->PluginCapabilities() & wcx::kCapsOptions));

    pnlCheckboxes = &Add<Panel>();
    pnlCheckboxes->SetName("pnlCheckboxes");
    pnlCheckboxes->SetBevelOuter(Bevel::None);
    pnlCheckboxes->SetShowCaption(false);
    pnlCheckboxes->SetAlign(Align::Top);
    pnlCheckboxes->SetAutoSize(true);
    pnlCheckboxes->GetBorderSpacing().top = 8;
    pnlCheckboxes->SetEnabled(false);
    pnlCheckboxes->SetVisible(false);
    cbEncrypt = &pnlCheckboxes->Add<CheckBox>();
    cbEncrypt->SetName("cbEncrypt");
    cbEncrypt->SetCaption("Encr&ypt");
    cbEncrypt->SetAutoSize(true);
    cbEncrypt->SetVisible(false);

    // The setting and the rows number the last two choices the other way round: setting 1 is skip
    // and picks row 2, setting 2 is overwrite and picks row 1. Another value picks no row here.
    switch (controls::CopyMoveSettings().fileOperationsOptionsFileExists)
    {
    case 0:
        cmbFileExists->SetItemIndex(0);
        break;
    case 1:
        cmbFileExists->SetItemIndex(2);
        break;
    case 2:
        cmbFileExists->SetItemIndex(1);
        break;
    default:
        break;
    }
}

void TWcxArchiveCopyOperationOptionsUI::SetOperationOptions(TFileSourceOperation& operation)
{
    if (auto* out = dynamic_cast<TWcxArchiveCopyOutOperation*>(&operation))
        out->FileExistsOption = WfxFileExistsOptionOfRow(cmbFileExists->ItemIndex(), out->FileExistsOption);
    else if (auto* in = dynamic_cast<TArchiveCopyInOperation*>(&operation))
    {
        in->FileExistsOption = WfxFileExistsOptionOfRow(cmbFileExists->ItemIndex(), in->FileExistsOption);
        // The flag is added with |=, so packing flags set earlier survive. Testing Visible as well
        // keeps the flag from a plug-in that did not report encryption.
        if (cbEncrypt->Visible() && cbEncrypt->Checked())
            in->PackingFlags |= wcx::kPackEncrypt;
    }
}

void TWcxArchiveCopyOperationOptionsUI::btnConfigClick()
{
    if (m_source && m_source->WcxModule())
        m_source->WcxModule()->ShowConfiguration(Handle());
}

TWcxArchiveCopyInOperationOptionsUI::TWcxArchiveCopyInOperationOptionsUI(const IFileSourceRef& fileSource)
    : TWcxArchiveCopyOperationOptionsUI(fileSource)
{
    // The base constructor has finished by now, so the panel and the box exist and m_source is
    // set.
    pnlCheckboxes->SetEnabled(true);
    const bool encrypts = m_source && (m_source->PluginCapabilities() & wcx::kCapsEncrypt);
    pnlCheckboxes->SetVisible(encrypts);
    cbEncrypt->SetVisible(encrypts);
}

void InstallWcxArchiveCopyOptionsUI()
{
    // Registered by address, so they are static and outlive this call; calling again registers the
    // same two objects.
    static const controls::TOptionsUIClassOf<TWcxArchiveCopyOperationOptionsUI> s_copyOut;
    static const controls::TOptionsUIClassOf<TWcxArchiveCopyInOperationOptionsUI> s_copyIn;
    RegisterOptionsUIClass(TWcxArchiveCopyOutOperation::kOptionsUIKey, &s_copyOut);
    RegisterOptionsUIClass(kWcxArchiveCopyInOptionsUIKey, &s_copyIn);
    // Set last, so a true flag means both classes are registered.
    s_installed = true;
}

bool WcxArchiveCopyOptionsUIInstalled() noexcept
{
    return s_installed;
}

} // namespace filesources
