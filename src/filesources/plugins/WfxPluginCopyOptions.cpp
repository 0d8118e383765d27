#include "filesources/plugins/WfxPluginCopyOptions.h"

#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "filesources/plugins/WfxPluginTransfer.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringUtils.h"

#include <atomic>

namespace filesources
{

using namespace framework;

namespace
{

const foundation::ResourceString rsFileOpCopyMoveFileExistsOptions{"ulng.rsfileopcopymovefileexistsoptions",
                                                                   "Ask;Overwrite;Skip"};

std::atomic<bool> s_installed{false};

controls::TfrmCopyDlg* DialogOf(Control& frame)
{
    for (Control* parent = frame.Parent(); parent != nullptr; parent = parent->Parent())
        if (auto* dialog = dynamic_cast<controls::TfrmCopyDlg*>(parent))
            return dialog;
    return nullptr;
}

template <class Operation> void SaveCommon(Operation& operation, const controls::TComboBoxAutoWidth& combo)
{
    operation.FileExistsOption = WfxFileExistsOptionOfRow(combo.ItemIndex(), operation.FileExistsOption);
}

template <class Operation> void SaveTime(Operation& operation, const CheckBox& box)
{
    if (box.Checked())
        operation.CopyPropertyFlags |= cpfAllTimes;
    else
        operation.CopyPropertyFlags &= ~TCopyPropertyFlags{cpfAllTimes};
}

} // namespace

int32_t WfxFileExistsOptionOfRow(int row, int32_t current) noexcept
{
    switch (row)
    {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return current;
    }
}

TWfxPluginCopyMoveOperationOptionsUI::TWfxPluginCopyMoveOperationOptionsUI(const IFileSourceRef& fileSource, TKind kind)
    : TFileSourceOperationOptionsUI(fileSource)
    , m_kind(kind)
{
    SetName("WfxPluginCopyMoveOperationOptionsUI");
    SetAutoSize(true);
    Panel& top = Add<Panel>();
    top.SetBevelOuter(Bevel::None);
    top.SetShowCaption(false);
    top.SetAlign(Align::Top);
    top.SetAutoSize(true);
    ChildSizing& sizing = top.GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = 2;
    sizing.horizontalSpacing = 8;
    sizing.verticalSpacing = 6;
    lblFileExists = &top.Add<Label>();
    lblFileExists->SetName("lblFileExists");
    lblFileExists->SetCaption("When file exists");
    lblFileExists->SetLayout(VerticalAlignment::Center);
    cmbFileExists = &top.Add<controls::TComboBoxAutoWidth>();
    cmbFileExists->SetName("cmbFileExists");
    cmbFileExists->SetStyle(ComboStyle::DropDownList);
    cmbFileExists->SetAutoSize(true);
    lblFileExists->SetFocusControl(cmbFileExists);
    cmbFileExists->SetItems(foundation::SplitToArray(rsFileOpCopyMoveFileExistsOptions.Text(), ';'));

    Panel& boxes = Add<Panel>();
    boxes.SetBevelOuter(Bevel::None);
    boxes.SetShowCaption(false);
    boxes.SetAlign(Align::Top);
    boxes.SetAutoSize(true);
    boxes.GetBorderSpacing().top = 8;
    boxes.GetChildSizing().layout = ChildLayout::TopToBottomThenLeftToRight;
    boxes.GetChildSizing().verticalSpacing = 4;
    cbWorkInBackground = &boxes.Add<CheckBox>();
    cbWorkInBackground->SetName("cbWorkInBackground");
    cbWorkInBackground->SetCaption("Work in background (separate connection)");
    cbWorkInBackground->SetAutoSize(true);
    cbWorkInBackground->SetVisible(false);
    cbCopyTime = &boxes.Add<CheckBox>();
    cbCopyTime->SetName("cbCopyTime");
    cbCopyTime->SetCaption("Copy d&ate/time");
    cbCopyTime->SetAutoSize(true);

    const config::TMainSettings& settings = controls::CopyMoveSettings();
    switch (settings.fileOperationsOptionsFileExists)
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
    const auto* plugin = dynamic_cast<IWfxPluginFileSource*>(fileSource.Get());
    TWFXModule* module = plugin ? plugin->GetWfxModule() : nullptr;
    const bool setsTime = module && (module->Functions().setTime || module->Functions().setTimeW);
    const int32_t flags = module ? module->BackgroundFlags() : 0;
    cbCopyTime->SetVisible(setsTime || kind == TKind::CopyOut);
    cbCopyTime->SetChecked(cbCopyTime->Visible() && settings.fileOperationsOptionsCopyTime);
    const int32_t background = kind == TKind::CopyIn ? wfx::kBgUpload : kind == TKind::CopyOut ? wfx::kBgDownload : 0;
    if (background != 0)
    {
        const bool asks = (flags & background) && (flags & wfx::kBgAskUser);
        cbWorkInBackground->SetVisible(asks);
        cbWorkInBackground->SetChecked(!asks && (flags & background));
        cbWorkInBackground->onChange = [this](CheckBox&) { cbWorkInBackgroundChange(); };
    }
}

void TWfxPluginCopyMoveOperationOptionsUI::CreateHandle()
{
    TFileSourceOperationOptionsUI::CreateHandle();
    if (m_kind == TKind::CopyIn || m_kind == TKind::CopyOut)
        cbWorkInBackgroundChange();
}

void TWfxPluginCopyMoveOperationOptionsUI::cbWorkInBackgroundChange()
{
    controls::TfrmCopyDlg* dialog = DialogOf(*this);
    if (dialog == nullptr)
        return;
    const bool background = cbWorkInBackground->Checked();
    controls::TfrmCopyDlg::SetQueueId(background ? 1 : -1);
    dialog->btnAddToQueue->SetVisible(background);
    dialog->btnCreateSpecialQueue->SetVisible(dialog->btnAddToQueue->Visible());
}

void TWfxPluginCopyMoveOperationOptionsUI::SetOperationOptions(TFileSourceOperation& operation)
{
    if (auto* copy = dynamic_cast<TWfxPluginCopyOperation*>(&operation))
    {
        SaveCommon(*copy, *cmbFileExists);
        SaveTime(*copy, *cbCopyTime);
    }
    else if (auto* move = dynamic_cast<TWfxPluginMoveOperation*>(&operation))
        SaveCommon(*move, *cmbFileExists);
    else if (auto* in = dynamic_cast<TWfxPluginCopyInOperation*>(&operation))
    {
        in->SetNeedsConnectionOption(!cbWorkInBackground->Checked());
        SaveCommon(*in, *cmbFileExists);
        SaveTime(*in, *cbCopyTime);
    }
    else if (auto* out = dynamic_cast<TWfxPluginCopyOutOperation*>(&operation))
    {
        out->SetNeedsConnectionOption(!cbWorkInBackground->Checked());
        SaveCommon(*out, *cmbFileExists);
        SaveTime(*out, *cbCopyTime);
    }
}

void InstallWfxCopyMoveOptionsUI()
{
    static const controls::TOptionsUIClassOf<TWfxPluginCopyOperationOptionsUI> s_copy;
    static const controls::TOptionsUIClassOf<TWfxPluginMoveOperationOptionsUI> s_move;
    static const controls::TOptionsUIClassOf<TWfxPluginCopyInOperationOptionsUI> s_copyIn;
    static const controls::TOptionsUIClassOf<TWfxPluginCopyOutOperationOptionsUI> s_copyOut;
    RegisterOptionsUIClass(TWfxPluginCopyOperation::kOptionsUIKey, &s_copy);
    RegisterOptionsUIClass(TWfxPluginMoveOperation::kOptionsUIKey, &s_move);
    RegisterOptionsUIClass(TWfxPluginCopyInOperation::kOptionsUIKey, &s_copyIn);
    RegisterOptionsUIClass(TWfxPluginCopyOutOperation::kOptionsUIKey, &s_copyOut);
    s_installed = true;
}

bool WfxCopyMoveOptionsUIInstalled() noexcept
{
    return s_installed;
}

} // namespace filesources
