// The message box that operations' questions are shown in. The real dialogs plug in here through
// one table of functions; without them nothing is shown and every box reads as closed unanswered,
// which keeps headless runs and tests free of windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace filesources
{

enum TMyMsgButton : uint8_t
{
    msmbOK,
    msmbNo,
    msmbYes,
    msmbCancel,
    msmbNone,
    msmbAppend,
    msmbResume,
    msmbCopyInto,
    msmbCopyIntoAll,
    msmbOverwrite,
    msmbOverwriteAll,
    msmbOverwriteOlder,
    msmbOverwriteSmaller,
    msmbOverwriteLarger,
    msmbAutoRenameSource,
    msmbAutoRenameTarget,
    msmbRenameSource,
    msmbSkip,
    msmbSkipAll,
    msmbIgnore,
    msmbIgnoreAll,
    msmbAll,
    msmbRetry,
    msmbAbort,
    msmbRetryAdmin,
    msmbUnlock,
    msmbCompare, // an action: pressing it calls the action handler and leaves the box open
};

constexpr int kMsgButtonCount = msmbCompare + 1;

// Called for action buttons while the box stays open.
using TMsgBoxActionHandler = std::function<void(TMyMsgButton button)>;

// The caption of a button in the current language ("&OK", "Compare &by content", ...).
std::string MsgBoxCaption(TMyMsgButton button);

struct TDialogServices
{
    // Shows `message` with `buttons` and answers the button pressed, msmbNone when the box was closed
    // without one. Called in the main thread.
    std::function<TMyMsgButton(const std::string& message, const std::vector<TMyMsgButton>& buttons,
                               TMyMsgButton buttonDefault, TMyMsgButton buttonEscape,
                               const TMsgBoxActionHandler& actionHandler)>
        msgBox;
};

// Installed by start-up on the main thread before any question can be asked (tests install a script).
void SetDialogServices(TDialogServices services);

// Main thread only.
TMyMsgButton MsgBox(const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton buttonDefault,
                    TMyMsgButton buttonEscape, const TMsgBoxActionHandler& actionHandler = {});

} // namespace filesources
