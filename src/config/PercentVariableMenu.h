// The pop-up menu of percent variables beside the parameter and start-folder edits of the options
// pages: one shared menu, built on first use in the language loaded then, that types the chosen
// variable into the edit it was shown for. Main thread only.
#pragma once

#include "platform/framework/Menus.h"

namespace config
{

class TPercentVariablePopupMenu : public framework::PopupMenu
{
public:
    TPercentVariablePopupMenu();
    // The edit (an Edit, or an EditButton whose field takes the text) the next choice writes into;
    // not owned, and forgotten when it goes.
    framework::Control* Target() const noexcept { return m_target; }
    void SetTarget(framework::Control* target);
    // Replaces the target's selection with `text`, or inserts it at the caret.
    void InsertIntoTarget(const std::string& text);

protected:
    void Notification(framework::Component& component) override;

private:
    framework::Control* m_target = nullptr;
};

// Makes the shared menu when there is none, points it at `edit` and pops it up at the mouse.
void ShowPercentVariableMenu(framework::Control& edit);
// The shared menu, null before the first show.
TPercentVariablePopupMenu* PercentVariableMenu() noexcept;
// Frees the shared menu (at the program's end); the next show builds it anew.
void FreePercentVariableMenu() noexcept;

} // namespace config
