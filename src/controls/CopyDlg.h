// The modal dialog before files are copied or moved: what is copied, the target path and mask with
// completion, buttons with the paths of the other panel's tabs, the options frame of the source's
// operation, and Start or a queue of the operations manager.
#pragma once

#include "controls/CopyDlgRules.h"
#include "controls/FileSourceOperationOptionsUI.h"
#include "controls/FormCommandsHost.h"
#include "controls/LUXPathEdit.h"
#include "controls/OSForms.h"
#include "filesources/FileSource.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace config
{
struct TMainSettings;
}

namespace controls
{

enum class TCopyMoveDlgType
{
    Copy = 0,
    Move = 1,
};

// The other panel's tab notebook as the dialog reads it; the main window answers it.
class IPanelTabs
{
public:
    virtual int PageCount() const = 0;
    virtual std::string PageCaption(int index) const = 0;
    virtual bool FileViewVisible(int index) const = 0;
    virtual std::string CurrentPath(int index) const = 0;

protected:
    ~IPanelTabs() = default;
};

// The main window's not-active notebook; none until it installs one (no tab buttons then).
void SetNotActiveNotebook(std::function<IPanelTabs*()> notebook);

// The settings the dialog and its frames read and save: the configuration the program writes at the
// end (start-up sets it; until then the built-in defaults).
void SetCopyMoveSettings(config::TMainSettings* settings) noexcept;
config::TMainSettings& CopyMoveSettings() noexcept;

class TfrmCopyDlg
    : public TModalForm
    , public TFormCommandsHost
{
public:
    TfrmCopyDlg();
    TfrmCopyDlg(TCopyMoveDlgType kind, const filesources::IFileSourceRef& fileSource,
                const filesources::TFileSourceOperationOptionsUIClass* optionsClass);
    ~TfrmCopyDlg() override;

    // The queue the operation goes to after OK; -1 set by the caller stays whatever is pressed.
    static int32_t GetQueueId() noexcept;
    static void SetQueueId(int32_t value) noexcept;

    // Passes the created operation to the options frame (nothing without one).
    void SetOperationOptions(filesources::TFileSourceOperation& operation);
    TFileSourceOperationOptionsUI* OptionsFrame() const noexcept { return m_frame; }
    const std::vector<framework::Button*>& TabButtons() const noexcept { return m_tabButtons; }

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    void cm_AddToQueue(const commands::TCommandParams& params);
    void cm_ToggleSelectionInName(const commands::TCommandParams& params);
    void btnOKClick();
    void btnOptionsClick();
    void btnSaveOptionsClick();
    void btnCreateSpecialQueueClick();
    void mnuNewQueueClick();
    void mnuQueueNumberClick(framework::MenuItem& sender);
    void ShowOptions(bool show);
    void ShowTabsSelector();
    void UpdateSize();

    framework::Label* lblCopySrc;
    TLUXPathEdit* edtDst;
    framework::Panel* pnlSelector;
    framework::Panel* pnlButtons;
    framework::Button* btnOptions;
    framework::Button* btnAddToQueue;
    framework::Button* btnCreateSpecialQueue;
    framework::Button* btnCancel;
    framework::Button* btnOK;
    framework::Panel* pnlOptions;
    framework::GroupBox* grpOptions;
    framework::Button* btnSaveOptions;
    framework::PopupMenu* pmQueuePopup;
    framework::MenuItem* mnuNewQueue;
    framework::MenuItem* mnuQueue[5];

protected:
    void CreateHandle() override;

private:
    void FormCreate();
    void frmCopyDlgShow();
    void FormKeyDown(std::uint16_t& key, unsigned shift);
    void TabButtonClick(int tabIndex);

    TCopyMoveDlgType m_kind = TCopyMoveDlgType::Copy;
    filesources::IFileSourceRef m_fileSource;
    const TOptionsUIClass* m_optionsClass = nullptr;
    TFileSourceOperationOptionsUI* m_frame = nullptr;
    IPanelTabs* m_notebook = nullptr;
    std::vector<framework::Button*> m_tabButtons;
    int m_selectionCounter = 0;
    std::string m_queueButtonSuffix;
    bool m_captionsDone = false;
    bool m_registered = false;
};

// What the main window's copy and move commands do with the dialog: show it with the source text and
// the target, and after OK create the operation for the target the user left, give it the frame's
// options and queue it as chosen. The handle of the queued operation, or none after Cancel.
struct TCopyMoveDialogRequest
{
    TCopyMoveDlgType kind = TCopyMoveDlgType::Copy;
    filesources::IFileSourceRef fileSource;
    const filesources::TFileSourceOperationOptionsUIClass* optionsClass = nullptr;
    std::string sourceText;
    std::string target;     // path followed by the file mask
    bool runAtOnce = false; // the queue is fixed to -1 and the queue and options buttons hidden
    std::function<std::unique_ptr<filesources::TFileSourceOperation>(const std::string& target)> createOperation;
};
filesources::TOperationHandle ShowCopyMoveDialog(const TCopyMoveDialogRequest& request,
                                                 filesources::TOperationsManager& manager);

// Start-up: the dialog's hot-key category "Copy/Move Dialog" for the command registry.
void RegisterCopyDlgCommands();

} // namespace controls
