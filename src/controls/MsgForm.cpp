/*
 * Builds the message box window and turns clicks, keys and the close box into one answer index.
 * PrepareMsgBox or PrepareMsgChoiceBox must fill the form before it is shown: they create the
 * buttons, give each a tag and set the escape answer and tab order. A click passes its tag to
 * ButtonClick, which either records clickedIndex and closes or calls actionHandler and leaves the
 * window open. Escape and the close box end in the same clickedIndex, which stays -1 when there is
 * no escape answer.
 */
#include "controls/MsgForm.h"

#include "controls/ShowMsg.h"
#include "foundation/AppName.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace controls
{

using namespace framework;
using namespace filesources;

namespace
{

// More than this many answers and the last ones go into the "Other" menu, which takes the ninth place.
constexpr size_t kMaxButtons = 9;
constexpr size_t kButtonsBeforeOther = 8;
constexpr int kChoiceBoxMaxWidth = 600;

// Measured on a screen context with the form's font and DPI, because the width is needed before
// the buttons exist.
int TextWidth(const Form& form, const std::string& text)
{
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), form.CurrentDpi());
    canvas.SetFont(form.GetFont());
    return canvas.MeasureText(text, TextSingleLine).width;
}

// A button that belongs to no form supplies the default width, the lower limit for the answer
// buttons.
int NewButtonWidth()
{
    Button button;
    return button.Width();
}

// The click handler reads the tag from the sender, so the tag alone decides what a click does.
// Buttons must be added in answer order, since form.buttons is later indexed by position.
Button& AddAnswerButton(TfrmMsg& form, const std::string& caption, int minWidth, std::intptr_t tag)
{
    Button& button = form.pnlButtons->Add<Button>();
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.GetConstraints().minWidth = minWidth;
    button.SetTag(tag);
    button.onClick = [&form](Control& sender) { form.ButtonClick(sender.Tag()); };
    form.buttons.push_back(&button);
    return button;
}

// The tab order starts at the default button and wraps around; "Other" stays last.
void RotateTabOrder(TfrmMsg& form, size_t shown, int defaultIndex)
{
    std::vector<Button*> ordered;
    if (defaultIndex < 0)
    {
        ordered = form.buttons;
    }
    else
    {
        // With five buttons and default 2 the order is 2, 3, 4, 0, 1.
        for (size_t i = 0; i < shown; ++i)
            ordered.push_back(form.buttons[(static_cast<size_t>(defaultIndex) + i) % shown]);
        if (form.btnOther)
            ordered.push_back(form.btnOther);
    }
    form.SetTabSequence(std::move(ordered));
}

void PrepareWindow(TfrmMsg& form, const std::string& caption, const std::string& message)
{
    form.SetBorderStyle(BorderStyle::Single);
    form.SetBorderIcons(BorderIconSystemMenu);
    form.SetPosition(FormPosition::ScreenCenter);
    form.SetCaption(caption);
    form.lblMsg->SetCaption(message);
}

} // namespace

TfrmMsg::TfrmMsg()
{
    SetName("frmMsg");
    SetAutoSize(true);
    GetConstraints().minWidth = 250;
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;
    SetKeyPreview(true);
    SetPosition(FormPosition::ScreenCenter);

    lblMsg = &Add<Label>();
    lblMsg->SetAlign(Align::Top);
    lblMsg->SetBorderSpacing({12, 12, 12, 0, 0});
    // An "&" in the message, as in a file name, is shown instead of marking an accelerator.
    lblMsg->SetShowAccelChar(false);

    pnlButtons = &Add<Panel>();
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Client);
    pnlButtons->GetBorderSpacing().around = 12;
    pnlButtons->SetAutoSize(true);
    ChildSizing& sizing = pnlButtons->GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = kButtonsPerLine;
    sizing.horizontalSpacing = 12;
    sizing.leftRightSpacing = 12;
    sizing.verticalSpacing = 4;
    sizing.enlargeHorizontal = ChildResize::HomogenousChildResize;

    mnuOther = &Make<PopupMenu>();
}

void TfrmMsg::ButtonClick(std::intptr_t tag)
{
    if (tag >= -1)
    {
        // Must be set before Close, because DoClose takes a remaining -1 as "no answer yet" and
        // puts the escape answer there.
        clickedIndex = static_cast<int>(tag);
        Close();
    }
    else if (actionHandler)
    {
        actionHandler(static_cast<int>(tag));
    }
}

void TfrmMsg::ButtonOtherClick()
{
    if (!btnOther)
        return;
    mnuOther->Popup(btnOther->ClientToScreen({0, btnOther->Height()}), btnOther);
}

void TfrmMsg::SetTabSequence(std::vector<Button*> ordered)
{
    m_tabSequence = std::move(ordered);
    if (!m_tabSequence.empty())
        SetActiveControl(m_tabSequence.front());
}

std::string TfrmMsg::ClipboardText() const
{
    const std::string caption = Caption();
    // The dashes are counted with Utf8Length instead of the byte size, so a caption with accented
    // letters doesn't get too long a line.
    return caption + "\r\n" + std::string(rtl::Utf8Length(caption), '-') + "\r\n\r\n" + lblMsg->Caption();
}

bool TfrmMsg::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Other bits of the shift state are masked off, so they can't spoil the exact comparisons
    // below.
    const unsigned modifiers = shift & (ShiftCtrl | ShiftAlt | ShiftShift);
    if (key == 'C' && modifiers == ShiftCtrl)
    {
        SetClipboardText(ClipboardText());
        key = 0;
        return true;
    }
    if (key == VK_ESCAPE && modifiers == ShiftNone && escapeIndex >= 0)
    {
        // Taken as the key, before the form's dialog keys can give it to a cancel button; the character
        // (27) is answered in OnKeyPress as well.
        AnswerEscape();
        key = 0;
        return true;
    }
    // Tab counts with or without Shift; combined with Ctrl or Alt it goes to the base class.
    const bool tab = key == VK_TAB && (modifiers & ~ShiftShift) == 0;
    if (!tab && key != VK_UP && key != VK_DOWN)
        return TModalForm::OnKeyDown(key, shift);
    // Arrows and Tab follow the tab order of the buttons (which starts at the default one), not the
    // order they are laid out in.
    auto* focused = dynamic_cast<Button*>(ActiveControl());
    const auto current = std::find(m_tabSequence.begin(), m_tabSequence.end(), focused);
    // A focused control that is no button casts to null, which isn't in the sequence, so the base
    // class gets the key.
    if (current == m_tabSequence.end())
        return TModalForm::OnKeyDown(key, shift);
    const int count = static_cast<int>(m_tabSequence.size());
    int index = static_cast<int>(current - m_tabSequence.begin());
    // Adding count - 1 steps back without a negative remainder: Shift+Tab at index 0 of 5 gives 4.
    if (tab)
        index = (index + ((modifiers & ShiftShift) ? count - 1 : 1)) % count;
    else
        index += key == VK_UP ? -kButtonsPerLine : kButtonsPerLine;
    // Tab wraps around but the arrows, which move by a row of three, don't. With five buttons,
    // Down leads from 1 to 4; from 4 it would give 7, so the focus stays and the key is still used
    // up.
    if (index >= 0 && index < count)
        m_tabSequence[static_cast<size_t>(index)]->SetFocus();
    key = 0;
    return true;
}

bool TfrmMsg::OnKeyPress(std::string& character)
{
    if (character == "\x1b" && escapeIndex >= 0)
    {
        character.clear();
        AnswerEscape();
        return true;
    }
    return TModalForm::OnKeyPress(character);
}

void TfrmMsg::AnswerEscape()
{
    clickedIndex = escapeIndex;
    Close();
}

// Runs after an answer as well, and keeps a clickedIndex that ButtonClick or AnswerEscape has
// already set.
void TfrmMsg::DoClose(CloseAction& action)
{
    // The close box answers like Escape.
    if (clickedIndex == -1 && escapeIndex >= 0)
        clickedIndex = escapeIndex;
    TModalForm::DoClose(action);
}

void PrepareMsgBox(TfrmMsg& form, const std::string& message, const std::vector<TMyMsgButton>& buttons,
                   TMyMsgButton buttonDefault, TMyMsgButton buttonEscape)
{
    PrepareWindow(form, std::string(foundation::kAppName), message);
    // Nine answers all get buttons. With ten, eight are shown and the "Other" menu holds the last
    // two.
    const bool withMenu = buttons.size() > kMaxButtons;
    const size_t shown = withMenu ? kButtonsBeforeOther : buttons.size();

    int width = NewButtonWidth();
    const auto widen = [&](const std::string& caption)
    {
        const int textWidth = TextWidth(form, caption);
        // Keeps 8 pixels beyond the widest caption: from a width of 75, a text of 60 changes
        // nothing and one of 70 gives 78.
        if (textWidth >= width - 8)
            width = textWidth + 8;
    };
    if (withMenu)
        widen(rsDlgButtonOther.Str());
    for (size_t i = 0; i < shown; ++i)
        widen(MsgBoxCaptions[buttons[i]]);

    int defaultIndex = -1;
    const int shieldWidth = ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(form.CurrentDpi()));
    // Values below msmbCompare are answers and carry their position; the rest are actions with a
    // negative tag. The offset of 2 keeps actions clear of -1, which ButtonClick treats as an
    // answer: position 0 gives -2, position 3 gives -5.
    const auto tagOf = [](size_t i, TMyMsgButton button)
    { return button < msmbCompare ? static_cast<std::intptr_t>(i) : -static_cast<std::intptr_t>(i + 2); };
    for (size_t i = 0; i < shown; ++i)
    {
        Button& button = AddAnswerButton(form, MsgBoxCaptions[buttons[i]], width, tagOf(i, buttons[i]));
        if (buttons[i] == msmbRetryAdmin)
        {
            // Widens this one button to make room for the shield icon, whose size follows the
            // form's DPI.
            button.GetConstraints().minWidth += shieldWidth;
            button.SetShield(true);
        }
        if (buttons[i] == buttonDefault)
        {
            button.SetDefault(true);
            defaultIndex = static_cast<int>(i);
        }
        if (buttons[i] == buttonEscape)
            form.escapeIndex = static_cast<int>(i);
    }
    if (withMenu)
    {
        Button& other = form.pnlButtons->Add<Button>();
        other.SetCaption(rsDlgButtonOther.Str());
        other.SetAutoSize(true);
        other.GetConstraints().minWidth = width;
        other.onClick = [&form](Control&) { form.ButtonOtherClick(); };
        form.btnOther = &other;
        // Added after the shown answers, so position i in form.buttons still is answer i.
        form.buttons.push_back(&other);
        // Goes on counting in the full answer list, so the ninth answer gets tag 8 although it is
        // first in the menu.
        for (size_t i = kButtonsBeforeOther; i < buttons.size(); ++i)
        {
            MenuItem& item = form.mnuOther->Add(MsgBoxCaptions[buttons[i]]);
            item.SetTag(tagOf(i, buttons[i]));
            item.onClick = [&form](MenuItem& sender) { form.ButtonClick(sender.Tag()); };
        }
    }
    if (defaultIndex >= 0)
        form.SetDefaultButton(form.buttons[static_cast<size_t>(defaultIndex)]);
    RotateTabOrder(form, shown, defaultIndex);
}

void PrepareMsgChoiceBox(TfrmMsg& form, const std::string& message, const std::string& caption,
                         const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape)
{
    PrepareWindow(form, caption.empty() ? Application::Instance().Title() : caption, message);
    form.lblMsg->SetWordWrap(true);
    form.GetConstraints().maxWidth = kChoiceBoxMaxWidth;
    int width = NewButtonWidth();
    for (const std::string& caption : buttons)
        width = std::max(width, TextWidth(form, caption) + 8);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        Button& button = AddAnswerButton(form, buttons[i], width, static_cast<std::intptr_t>(i));
        // An index given as both default and escape is treated as the default; escapeIndex then
        // keeps -1.
        if (static_cast<int>(i) == buttonDefault)
        {
            button.SetDefault(true);
            form.SetDefaultButton(&button);
        }
        else if (static_cast<int>(i) == buttonEscape)
        {
            button.SetCancel(true);
            form.escapeIndex = buttonEscape;
        }
    }
    // An index past the end counts as no default. Passed on unchecked, 7 with three buttons would
    // start the tab order at 7 % 3 = 1.
    RotateTabOrder(form, buttons.size(), buttonDefault < static_cast<int>(buttons.size()) ? buttonDefault : -1);
}

} // namespace controls
