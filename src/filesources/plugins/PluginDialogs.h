// The dialog functions that plug-ins reach through the extension start-up record: the message, choice
// and input boxes, and the dialog functions proper. Plug-ins call them from any thread with whatever
// pointers and sizes they like, so each checks its arguments, never writes outside the buffer it was
// given, and lets no exception out. The boxes are shown by the program's dialogs, which start-up
// installs here (they run in the main thread and wait there for the answer); until then, and after
// the program has begun to end, every box answers at once as closed unanswered.
#pragma once

#include "filesources/plugins/ExtensionApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// A plug-in may name at most this many buttons; a list that never ends is cut here.
constexpr size_t kPluginChoiceBoxMaxButtons = 64;

struct TPluginBoxServices
{
    // True on OK; `value` then holds the text typed.
    std::function<bool(const std::string& caption, const std::string& prompt, bool masked, std::string& value)>
        inputQuery;
    // The pressed button's code, 0 when no box was shown.
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)> messageBox;
    // The index of the pressed button, -1 when none was.
    std::function<int(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                      int buttonDefault, int buttonEscape)>
        choiceBox;
};

// Any thread may call the boxes while this runs: calls that have begun keep the services they began
// with. Empty members answer as closed unanswered.
void SetPluginBoxServices(TPluginBoxServices services);
// Whether every member is installed (the start-up check).
bool PluginBoxServicesInstalled();

intptr_t PluginInputBox(const char* caption, const char* prompt, uint8_t masked, char* value,
                        int32_t valueSize) noexcept;
intptr_t PluginMessageBox(const char* text, const char* caption, uint32_t flags) noexcept;
intptr_t PluginChoiceBox(const char* text, const char* caption, const char* const* buttons, int32_t buttonDefault,
                         int32_t buttonEscape) noexcept;

class TDialogBox;
class TDialogControl;
struct TDialogClassInfo;

struct TPluginDialogServices
{
    // Shows the dialog modally on the main thread and answers its modal result.
    std::function<int(TDialogBox& dialog)> showModal;
    // Runs the call on the main thread and waits for it; directly when called there. Empty: directly.
    std::function<void(const std::function<void()>& call)> synchronize;
    // Makes the controls that `showModal` shows; empty for controls that only keep their state.
    std::function<std::unique_ptr<TDialogControl>(const TDialogClassInfo& info, std::string name, TDialogControl* form,
                                                  TDialogControl* parent)>
        makeControl;
    // The plug-in's catalogue file for the library that holds this address; empty when none.
    std::function<std::string(const void* address)> translationFileName;
};

// Until `showModal` is installed a dialog is built (and its errors logged) but not shown: it answers 0.
void SetPluginDialogServices(TPluginDialogServices services);
bool PluginDialogServicesInstalled();

// Dialogs from a form description: a text or stream that does not read, or that names an unknown
// class, property or handler, is written to the debug log and answers 0 without a dialog. The message
// and property functions answer -1 for a handle that is not a dialog being shown (0 from
// DialogBoxCreateControl) and touch nothing.
intptr_t DialogBoxFromFormText(const char* formText, uint32_t size, TDialogProc proc) noexcept;
intptr_t DialogBoxFromResource(const void* formStream, uint32_t size, TDialogProc proc) noexcept;
intptr_t DialogBoxFromFormFile(const char* fileName, TDialogProc proc) noexcept;
intptr_t DialogBoxFromFormTextEx(const void* data, uint32_t size, TDialogProc proc, uint32_t flags, uintptr_t userData,
                                 uintptr_t reserved) noexcept;
intptr_t DialogBoxSendMessage(TDialogHandle dialog, const char* controlName, int32_t message, intptr_t wParam,
                              intptr_t lParam) noexcept;
intptr_t DialogBoxSetProperty(TDialogHandle dialog, const char* controlName, const char* propertyName,
                              const void* value, int32_t valueType) noexcept;
intptr_t DialogBoxGetProperty(TDialogHandle dialog, const char* controlName, const char* propertyName, void* buffer,
                              int32_t valueType, int32_t bufferSize) noexcept;
uintptr_t DialogBoxCreateControl(TDialogHandle dialog, const char* parentName, const char* controlName,
                                 const char* className, uintptr_t reserved) noexcept;

// Copies `text` into a plug-in's buffer of `size` bytes: at most size - 1 bytes, cut between
// characters, and a NUL. Writes nothing when there is no buffer or `size` is 0 or less. Returns the
// bytes copied before the NUL.
int32_t CopyTextToPluginBuffer(std::string_view text, char* buffer, int32_t size) noexcept;
// The text a plug-in passed: empty for a null pointer.
std::string PluginText(const char* text);

} // namespace filesources
