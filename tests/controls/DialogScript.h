// Answers the program's dialogs the way a user would: a script of steps that runs from the message
// loop (the modal loops included), each step as soon as the window it needs is there. Clicks and keys
// are posted to the real windows.
#pragma once

#include "controls/MsgForm.h"
#include "controls/ShowMsg.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls::testing_support
{

inline bool IsOpenForm(framework::Form* form)
{
    const auto& forms = framework::Screen::Instance().Forms();
    return std::find(forms.begin(), forms.end(), form) != forms.end() && form->IsModal() && form->Handle() &&
           ::IsWindowVisible(form->Handle());
}

// The open modal form of type T that `accept` takes (the last opened first), or null.
template <class T> T* OpenForm(const std::function<bool(T&)>& accept = {})
{
    const auto& forms = framework::Screen::Instance().Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (auto* form = dynamic_cast<T*>(*it); form && IsOpenForm(form) && (!accept || accept(*form)))
            return form;
    return nullptr;
}

// The first control of type T in the tree below `parent`.
template <class T> T* FindControl(framework::Control& parent)
{
    for (framework::Control* child : parent.Controls())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = FindControl<T>(*child))
            return found;
    }
    return nullptr;
}

inline framework::Button* FindButton(framework::Control& parent, const std::string& caption)
{
    for (framework::Control* child : parent.Controls())
    {
        if (auto* button = dynamic_cast<framework::Button*>(child); button && button->Caption() == caption)
            return button;
        if (framework::Button* found = FindButton(*child, caption))
            return found;
    }
    return nullptr;
}

// The shown button of the box that stands for `kind`, or null.
inline framework::Button* ButtonOf(TfrmMsg& box, filesources::TMyMsgButton kind)
{
    return FindButton(*box.pnlButtons, MsgBoxCaptions[kind]);
}

inline void PostClick(framework::Control& button)
{
    ::PostMessageW(button.Handle(), BM_CLICK, 0, 0);
}

inline void SetCtrlState(bool down)
{
    BYTE state[256]{};
    ::GetKeyboardState(state);
    state[VK_CONTROL] = down ? 0x80 : 0;
    state[VK_LCONTROL] = state[VK_CONTROL];
    ::SetKeyboardState(state);
}

inline void ReleaseCtrl()
{
    SetCtrlState(false);
}

// A key to the focused window, with Ctrl held or released for it.
inline void PostKey(WORD key, bool ctrl = false)
{
    SetCtrlState(ctrl);
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
}

class DialogScript
{
public:
    using Step = std::function<bool()>;

    DialogScript()
        : m_state(std::make_shared<State>())
    {
    }

    DialogScript& Then(Step step)
    {
        m_state->steps.push_back(std::move(step));
        return *this;
    }
    // Waits for the open message box whose text is `message`, then runs `action` on it once.
    DialogScript& OnBox(const std::string& message, std::function<void(TfrmMsg&)> action)
    {
        return Then(
            [message, action]
            {
                TfrmMsg* box = OpenForm<TfrmMsg>([&](TfrmMsg& form) { return form.lblMsg->Caption() == message; });
                if (!box)
                    return false;
                action(*box);
                return true;
            });
    }
    // Waits until a step's box has taken its answer and gone.
    DialogScript& UntilClosed(const std::string& message)
    {
        return Then([message]
                    { return !OpenForm<TfrmMsg>([&](TfrmMsg& form) { return form.lblMsg->Caption() == message; }); });
    }

    // Runs the steps from the message loop, starting now.
    void Start()
    {
        m_state->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Schedule(m_state);
    }
    bool Finished() const { return m_state->next >= m_state->steps.size(); }

private:
    struct State
    {
        std::vector<Step> steps;
        size_t next = 0;
        std::chrono::steady_clock::time_point deadline;
    };

    static void Schedule(std::shared_ptr<State> state)
    {
        framework::Application::Instance().QueueAsyncCall(
            [state]
            {
                while (state->next < state->steps.size() && state->steps[state->next]())
                {
                    ++state->next;
                    // One step a turn of the loop, so that what it posted is handled before the next.
                    Schedule(state);
                    return;
                }
                if (state->next >= state->steps.size())
                    return;
                if (std::chrono::steady_clock::now() > state->deadline)
                {
                    ADD_FAILURE() << "step " << state->next << " of the dialog script never could run";
                    state->next = state->steps.size();
                    // Boxes asked for from now on answer at once, so that no worker waits for ever.
                    RemoveDialogs();
                    for (framework::Form* form : framework::Screen::Instance().Forms())
                        if (IsOpenForm(form))
                            ::PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
                    return;
                }
                ::Sleep(5);
                Schedule(state);
            });
    }

    std::shared_ptr<State> m_state;
};

} // namespace controls::testing_support
