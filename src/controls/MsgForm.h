// The window of the message box: the message, the answer buttons in rows of three, and the "Other"
// menu for the buttons that do not fit. The routines in ShowMsg.h fill and show it.
#pragma once

#include "controls/OSForms.h"
#include "filesources/DialogServices.h"

#include <functional>
#include <string>
#include <vector>

namespace framework
{
class Button;
class Label;
class Panel;
class PopupMenu;
class MenuItem;
} // namespace framework

namespace controls
{

class TfrmMsg : public TModalForm
{
public:
    static constexpr int kButtonsPerLine = 3;

    TfrmMsg();

    framework::Label* lblMsg = nullptr;
    framework::Panel* pnlButtons = nullptr;
    framework::PopupMenu* mnuOther = nullptr;
    // The buttons in the order given, then "Other" when there is one.
    std::vector<framework::Button*> buttons;
    framework::Button* btnOther = nullptr;

    // -1: none.
    int escapeIndex = -1;
    int clickedIndex = -1;
    // Called with the (negative) tag of an action button.
    std::function<void(int tag)> actionHandler;

    // A button or menu item: a tag of -1 or more answers and closes, a lower one is an action.
    void ButtonClick(std::intptr_t tag);
    void ButtonOtherClick();
    // Makes `ordered` (every button) the tab order; the first one gets the focus.
    void SetTabSequence(std::vector<framework::Button*> ordered);
    const std::vector<framework::Button*>& TabSequence() const noexcept { return m_tabSequence; }
    // The caption, a line of dashes as long as it, an empty line and the message (CR LF line breaks).
    std::string ClipboardText() const;

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool OnKeyPress(std::string& character) override;
    void DoClose(framework::CloseAction& action) override;

private:
    void AnswerEscape();

    std::vector<framework::Button*> m_tabSequence;
};

// Fills the form as the message box shows `message` with `buttons`.
void PrepareMsgBox(TfrmMsg& form, const std::string& message, const std::vector<filesources::TMyMsgButton>& buttons,
                   filesources::TMyMsgButton buttonDefault, filesources::TMyMsgButton buttonEscape);
// Fills the form as the choice box shows `message` with caption buttons.
void PrepareMsgChoiceBox(TfrmMsg& form, const std::string& message, const std::string& caption,
                         const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape);

} // namespace controls
