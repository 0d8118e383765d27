/*
 * Puts an operation's question to the user as a message box and turns the pressed button back into
 * a response. AskQuestion maps each response to a button, MsgBox forwards the call to the
 * installed dialog services, and ButtonToResponse maps the result back. A Compare press during the
 * question goes to the caller's action handler instead of counting as an answer. Separately, a
 * registry maps string keys to option frame classes that it does not own.
 */
#include "filesources/FileSourceOperationUI.h"

#include "filesources/Services.h"

#include <array>
#include <map>
#include <utility>

namespace filesources
{

namespace
{

// Indexed directly by TMyMsgButton, so the order must follow that enum and, shifted by one, the
// response enum: fsourRetry is 23, its button is 22, and entry 22 here is "Re&try".
const std::array<TResourceString, kMsgButtonCount> kButtonCaptions{{
    {"ulng.rsdlgbuttonok", "&OK"},
    {"ulng.rsdlgbuttonno", "&No"},
    {"ulng.rsdlgbuttonyes", "&Yes"},
    {"ulng.rsdlgbuttoncancel", "&Cancel"},
    {"ulng.rsdlgbuttonnone", "Non&e"},
    {"ulng.rsdlgbuttonappend", "A&ppend"},
    {"ulng.rsdlgbuttonresume", "&Resume"},
    {"ulng.rsdlgbuttoncopyinto", "&Merge"},
    {"ulng.rsdlgbuttoncopyintoall", "Mer&ge All"},
    {"ulng.rsdlgbuttonoverwrite", "&Overwrite"},
    {"ulng.rsdlgbuttonoverwriteall", "Overwrite &All"},
    {"ulng.rsdlgbuttonoverwriteolder", "Overwrite All Ol&der"},
    {"ulng.rsdlgbuttonoverwritesmaller", "Overwrite All S&maller"},
    {"ulng.rsdlgbuttonoverwritelarger", "Overwrite All &Larger"},
    {"ulng.rsdlgbuttonautorenamesource", "A&uto-rename source files"},
    {"ulng.rsdlgbuttonautorenametarget", "Auto-rename tar&get files"},
    {"ulng.rsdlgbuttonrename", "R&ename"},
    {"ulng.rsdlgbuttonskip", "&Skip"},
    {"ulng.rsdlgbuttonskipall", "S&kip All"},
    {"ulng.rsdlgbuttonignore", "Ig&nore"},
    {"ulng.rsdlgbuttonignoreall", "I&gnore All"},
    {"ulng.rsdlgbuttonall", "A&ll"},
    {"ulng.rsdlgbuttonretry", "Re&try"},
    {"ulng.rsdlgbuttonabort", "Ab&ort"},
    {"ulng.rsdlgbuttonretryadmin", "As Ad&ministrator"},
    {"ulng.rsdlgbuttonunlock", "&Unlock"},
    {"ulng.rsdlgbuttoncompare", "Compare &by content"},
}};

// A function-local static is built on first use, so the services can be installed from another
// file's static initialisation without depending on the order of construction.
TDialogServices& Services()
{
    static TDialogServices s_services;
    return s_services;
}

} // namespace

std::string MsgBoxCaption(TMyMsgButton button)
{
    return button < kMsgButtonCount ? LoadResString(kButtonCaptions[button]) : std::string();
}

void SetDialogServices(TDialogServices services)
{
    Services() = std::move(services);
}

TMyMsgButton MsgBox(const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton buttonDefault,
                    TMyMsgButton buttonEscape, const TMsgBoxActionHandler& actionHandler)
{
    // With no message box installed nobody is asked; the caller gets msmbNone at once and must
    // cope with it as an answer.
    if (!Services().msgBox)
        return msmbNone;
    return Services().msgBox(message, buttons, buttonDefault, buttonEscape, actionHandler);
}

TMyMsgButton ResponseToButton(TFileSourceOperationUIResponse response) noexcept
{
    // fsourInvalid and fsourOk both show as OK; from fsourNo on every response is the button one lower.
    if (response <= fsourOk || response >= kFileSourceOperationUIResponseCount)
        return msmbOK;
    return static_cast<TMyMsgButton>(response - 1);
}

TFileSourceOperationUIResponse ButtonToResponse(TMyMsgButton button) noexcept
{
    // Compare has to be caught before the shift below, which would otherwise turn it into
    // fsouaCompare, an action that callers do not expect as an answer.
    if (button >= msmbCompare)
        return fsourInvalid;
    return static_cast<TFileSourceOperationUIResponse>(button + 1);
}

TFileSourceOperationUIResponse TFileSourceOperationMessageBoxesUI::AskQuestion(
    const std::string& message, const std::string& question, const TFileSourceOperationUIResponses& possibleResponses,
    TFileSourceOperationUIResponse defaultOKResponse, TFileSourceOperationUIResponse defaultCancelResponse,
    const TFileSourceOperationUIActionHandler& actionHandler)
{
    // Stored before the box opens because the callback passed to MsgBox reaches the handler
    // through this member, not through the parameter.
    m_actionHandler = actionHandler;
    std::vector<TMyMsgButton> buttons;
    buttons.reserve(possibleResponses.size());
    for (TFileSourceOperationUIResponse response : possibleResponses)
        buttons.push_back(ResponseToButton(response));
    std::string text = message;
    // The space goes in only between two non-empty parts, so a caller that passes an empty
    // question shows its message unchanged.
    if (!message.empty() && !question.empty())
        text += ' ';
    text += question;
    const TMyMsgButton pressed =
        MsgBox(text, buttons, ResponseToButton(defaultOKResponse), ResponseToButton(defaultCancelResponse),
               [this](TMyMsgButton button) { MsgBoxActionHandler(button); });
    return ButtonToResponse(pressed);
}

void TFileSourceOperationMessageBoxesUI::MsgBoxActionHandler(TMyMsgButton button)
{
    if (m_actionHandler && button == msmbCompare)
        m_actionHandler(fsouaCompare);
}

namespace
{

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string for each lookup.
std::map<std::string, const TFileSourceOperationOptionsUIClass*, std::less<>>& OptionsUIClasses()
{
    static std::map<std::string, const TFileSourceOperationOptionsUIClass*, std::less<>> s_classes;
    return s_classes;
}

} // namespace

void RegisterOptionsUIClass(std::string_view key, const TFileSourceOperationOptionsUIClass* uiClass)
{
    // Registering a key again replaces its class. Removing a key that was never registered does
    // nothing.
    if (uiClass != nullptr)
        OptionsUIClasses().insert_or_assign(std::string(key), uiClass);
    else if (const auto found = OptionsUIClasses().find(key); found != OptionsUIClasses().end())
        OptionsUIClasses().erase(found);
}

const TFileSourceOperationOptionsUIClass* FindOptionsUIClass(std::string_view key) noexcept
{
    const auto found = OptionsUIClasses().find(key);
    return found != OptionsUIClasses().end() ? found->second : nullptr;
}

} // namespace filesources
