// The program's one way of putting a message, a question with answer buttons, a choice among
// captions, or a request for a text or a list item in front of the user. The routines without a
// thread argument run in the main thread; those with one may be called from any thread: they run the
// dialog in the main thread and wait for the answer.
//
// When no box can be shown (before InstallDialogs, after RemoveDialogs, while the application
// terminates) every routine answers at once as if the box was closed unanswered: msmbNone, -1 or
// false, so that no worker is left waiting for a window that never comes.
#pragma once

#include "filesources/DialogServices.h"
#include "foundation/ResourceStrings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rtl
{
class TThread;
}

namespace controls
{

using filesources::TMsgBoxActionHandler;
using filesources::TMyMsgButton;

inline const foundation::ResourceString rsDlgButtonOther{"ulng.rsdlgbuttonother", "Ot&her"};

// The buttons' captions in the current language; written by LoadMsgBoxCaptions on the main thread.
extern std::array<std::string, filesources::kMsgButtonCount> MsgBoxCaptions;
// Called after the message catalogue is loaded; empty captions are written to the debug log.
void LoadMsgBoxCaptions();

// Whether a box can be shown now. Main thread.
bool CanShowDialogs();

// Call these as controls::MsgBox: the namespace of the button type holds the seam's MsgBox, which
// argument lookup finds as well.
// The button pressed, msmbNone when the box was closed without one. Buttons from msmbCompare on are
// actions: they call `actionHandler` and leave the box open.
TMyMsgButton MsgBox(const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton buttonDefault,
                    TMyMsgButton buttonEscape, const TMsgBoxActionHandler& actionHandler = {});
TMyMsgButton MsgBox(rtl::TThread* thread, const std::string& message, const std::vector<TMyMsgButton>& buttons,
                    TMyMsgButton buttonDefault, TMyMsgButton buttonEscape);
bool MsgYesNo(const std::string& message, TMyMsgButton buttonDefault = filesources::msmbYes);
bool MsgYesNo(rtl::TThread* thread, const std::string& message);
TMyMsgButton MsgYesNoCancel(const std::string& message, TMyMsgButton buttonDefault = filesources::msmbYes);
// Information texts.
void MsgOK(const std::string& message);
void MsgError(const std::string& message);
void MsgError(rtl::TThread* thread, const std::string& message);
// A box when "ShowWarningMessages" is on; else an error line of the operation log when the log
// window is on; else the system beep.
void MsgWarning(const std::string& message);

// Miscellaneous "ShowWarningMessages"; the configuration fills it at every load.
inline bool gShowWarningMessages = true;
// The beep of MsgWarning; tests listen here. Main thread.
void SetWarningBeep(std::function<void()> beep);

// The system's message box (MB_ flags); the identifier of the pressed button, 0 when none was shown.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
int ShowMessageBox(rtl::TThread* thread, const std::string& text, const std::string& caption, unsigned flags);

// True on OK; `value` then holds the text typed.
bool ShowInputQuery(const std::string& caption, const std::string& prompt, bool maskInput, std::string& value);
bool ShowInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, bool maskInput,
                    std::string& value);
bool ShowInputQuery(const std::string& caption, const std::string& prompt, std::string& value);
bool ShowInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, std::string& value);
// True on OK: a new text is appended to `items`, a known one moves to the top.
bool ShowInputComboBox(const std::string& caption, const std::string& prompt, std::vector<std::string>& items,
                       std::string& value);
// True when an item was chosen: `value` and `selectedIndex` name it.
bool ShowInputListBox(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                      std::string& value, int& selectedIndex);
// True on OK with a selection or on "select all" with items; the chosen indexes are appended to
// `selection` in ascending order.
bool ShowInputMultiSelectListBox(const std::string& caption, const std::string& prompt,
                                 const std::vector<std::string>& items, std::vector<int>& selection);

// Accepted for the callers' sake; the box looks the same for every type.
enum class TMsgDlgType
{
    Warning,
    Error,
    Information,
    Confirmation,
    Custom,
};
// The index of the button pressed, -1 when none was. An empty caption takes the application's title.
int MsgChoiceBox(const std::string& message, const std::string& caption, TMsgDlgType dialogType,
                 const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape);
int MsgChoiceBox(const std::string& message, const std::string& caption, const std::vector<std::string>& buttons,
                 int buttonDefault, int buttonEscape);
int MsgChoiceBox(rtl::TThread* thread, const std::string& message, const std::string& caption,
                 const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape);

// Start-up: fills every seam that waits for these dialogs (the file sources' message box, the copy
// engine's name query, the configuration's questions, the file routines' error box, the plug-ins'
// boxes) and loads the captions. Main thread, after the application is initialised.
void InstallDialogs();
// The program ends: boxes asked for from now on answer at once, and the seams are emptied.
void RemoveDialogs();

} // namespace controls
