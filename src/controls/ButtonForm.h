// The base window of the dialogs that start an operation (delete, pack, extract, link, split,
// checksums): OK and Cancel, and beside them the buttons that put the operation into a queue of the
// operations manager instead of starting it at once. The choice is read after the dialog closed.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/OSForms.h"
#include "filesources/FileSource.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>

namespace controls
{

// The names the queue buttons and their menu go by in both kinds of operation dialogs.
struct TQueueButtons
{
    framework::Button* btnAddToQueue = nullptr;
    framework::Button* btnCreateSpecialQueue = nullptr;
    framework::PopupMenu* pmQueuePopup = nullptr;
    framework::MenuItem* mnuNewQueue = nullptr;
    framework::MenuItem* mnuQueue[5] = {};
};

// Makes the queue popup menu with "New queue" and "Queue 1" to "Queue 5", owned by `form`, its items
// calling the two handlers.
void MakeQueuePopup(framework::Form& form, TQueueButtons& buttons,
                    std::function<void(framework::MenuItem&)> onQueueNumber, std::function<void()> onNewQueue);
// The menu button's "▾" is missing from some user-interface fonts (Wine's Tahoma): the button then
// takes the first font at hand that has it.
void GiveQueueMenuButtonItsGlyph(framework::Button& button);
// The keys of the first hot key bound to "cm_AddToQueue" in the category, joined by blanks; empty
// when none is (or no hot-key manager exists).
std::string AddToQueueShortcutText(std::string_view category);

class TfrmButtonForm
    : public TModalForm
    , public TFormCommandsHost
{
public:
    // Without a source, or with one whose operations may run in the background, the queue buttons show.
    explicit TfrmButtonForm(const filesources::IFileSourceRef& fileSource = {});
    ~TfrmButtonForm() override;

    // The queue the operation goes to after OK: pass it to TOperationsManager::AddOperationToQueue.
    static int32_t GetQueueIdentifier() noexcept;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    void btnOKClick();
    void btnAddToQueueClick();
    void btnCreateSpecialQueueClick();
    void mnuNewQueueClick();
    void mnuQueueNumberClick(framework::MenuItem& sender);
    void cm_AddToQueue(const commands::TCommandParams& params);

    framework::Panel* pnlContent;
    framework::Panel* pnlButtons;
    framework::Button* btnAddToQueue;
    framework::Button* btnCreateSpecialQueue;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    framework::PopupMenu* pmQueuePopup;
    framework::MenuItem* mnuNewQueue;
    framework::MenuItem* mnuQueue[5];

protected:
    void CreateHandle() override;
    void ApplyLayout() override;

private:
    std::string m_queueButtonSuffix;
    bool m_captionsDone = false;
    bool m_registered = false;
};

// Start-up: the dialogs' hot-key category "Confirmation" for the command registry.
void RegisterButtonFormCommands();

} // namespace controls
