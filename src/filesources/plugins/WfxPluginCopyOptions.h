// The copy and move dialog's frame for transfers of a file-system plug-in: what to do with existing
// files, whether to copy the time, and, for a plug-in that lets the user choose, whether a download
// or an upload runs in the background on a connection of its own (queued by the dialog). Windows only.
#pragma once

#include "controls/FileSourceOperationOptionsUI.h"
#include "controls/LUXComboBox.h"

namespace filesources
{

// The combo box's rows Ask, Overwrite, Skip as the operation's file-exists option (0 ask, 2
// overwrite, 1 skip); any other row keeps `current`.
int32_t WfxFileExistsOptionOfRow(int row, int32_t current) noexcept;

class TWfxPluginCopyMoveOperationOptionsUI : public controls::TFileSourceOperationOptionsUI
{
public:
    enum class TKind
    {
        Copy,
        Move,
        CopyIn,
        CopyOut,
    };
    TWfxPluginCopyMoveOperationOptionsUI(const IFileSourceRef& fileSource, TKind kind);

    void SaveOptions() override {}
    void SetOperationOptions(TFileSourceOperation& operation) override;
    // Switches the dialog's queue buttons: a background transfer goes to a queue.
    void cbWorkInBackgroundChange();

    framework::Label* lblFileExists;
    controls::TComboBoxAutoWidth* cmbFileExists;
    framework::CheckBox* cbWorkInBackground;
    framework::CheckBox* cbCopyTime;

protected:
    // The dialog is reachable once the frame sits in it.
    void CreateHandle() override;

private:
    TKind m_kind;
};

class TWfxPluginCopyOperationOptionsUI : public TWfxPluginCopyMoveOperationOptionsUI
{
public:
    explicit TWfxPluginCopyOperationOptionsUI(const IFileSourceRef& source)
        : TWfxPluginCopyMoveOperationOptionsUI(source, TKind::Copy)
    {
    }
};
class TWfxPluginMoveOperationOptionsUI : public TWfxPluginCopyMoveOperationOptionsUI
{
public:
    explicit TWfxPluginMoveOperationOptionsUI(const IFileSourceRef& source)
        : TWfxPluginCopyMoveOperationOptionsUI(source, TKind::Move)
    {
    }
};
class TWfxPluginCopyInOperationOptionsUI : public TWfxPluginCopyMoveOperationOptionsUI
{
public:
    explicit TWfxPluginCopyInOperationOptionsUI(const IFileSourceRef& source)
        : TWfxPluginCopyMoveOperationOptionsUI(source, TKind::CopyIn)
    {
    }
};
class TWfxPluginCopyOutOperationOptionsUI : public TWfxPluginCopyMoveOperationOptionsUI
{
public:
    explicit TWfxPluginCopyOutOperationOptionsUI(const IFileSourceRef& source)
        : TWfxPluginCopyMoveOperationOptionsUI(source, TKind::CopyOut)
    {
    }
};

// Start-up: the plug-in transfers name these frames from now on.
void InstallWfxCopyMoveOptionsUI();
bool WfxCopyMoveOptionsUIInstalled() noexcept;

} // namespace filesources
