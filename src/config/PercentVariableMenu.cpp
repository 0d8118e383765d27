/*
 * Turns the entry tree from BuildPercentVariableMenuEntries into one shared pop-up menu whose
 * items insert their text into an edit. ShowPercentVariableMenu makes the menu if needed and sets
 * the target before popping up; a chosen item then calls InsertIntoTarget with the text its
 * handler captured. The target is a borrowed pointer, cleared through the free notification that
 * SetTarget registers and Notification answers.
 */
#include "config/PercentVariableMenu.h"

#include "config/HelpPage.h"
#include "config/MenuModel.h"
#include "config/PercentVariables.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <memory>

namespace config
{

using namespace framework;

namespace
{

std::unique_ptr<TPercentVariablePopupMenu>& SharedMenu()
{
    static std::unique_ptr<TPercentVariablePopupMenu> s_menu;
    return s_menu;
}

void AddEntries(TPercentVariablePopupMenu& menu, MenuItem& parent, const TVariableMenuEntry& entry)
{
    for (const TVariableMenuEntry& child : entry.items)
    {
        if (child.IsSeparator())
        {
            parent.AddSeparator();
            continue;
        }
        std::function<void(MenuItem&)> onClick;
        // Help takes precedence over text. An entry with neither keeps an empty handler and only
        // opens its submenu.
        if (child.help)
            onClick = [](MenuItem&) { ShowHelpPage("/variables.html"); };
        else if (!child.text.empty())
            onClick = [&menu, text = child.text](MenuItem&) { menu.InsertIntoTarget(text); };
        MenuItem& item = parent.Add(EscapeMenuCaption(child.caption), std::move(onClick));
        // The handlers at every depth capture the same menu by reference, so they must not outlive
        // it.
        AddEntries(menu, item, child);
    }
}

} // namespace

TPercentVariablePopupMenu::TPercentVariablePopupMenu()
{
    AddEntries(*this, Items(), BuildPercentVariableMenuEntries());
}

void TPercentVariablePopupMenu::SetTarget(Control* target)
{
    // Setting the same target again must not register a second notification.
    if (target == m_target)
        return;
    if (m_target)
        m_target->RemoveFreeNotification(*this);
    m_target = target;
    if (m_target)
        m_target->FreeNotification(*this);
}

void TPercentVariablePopupMenu::Notification(Component& component)
{
    PopupMenu::Notification(component);
    if (&component == m_target)
        m_target = nullptr;
}

void TPercentVariablePopupMenu::InsertIntoTarget(const std::string& text)
{
    // A null target fails both casts, as does a control of another type, and the text is then
    // dropped.
    if (auto* directory = dynamic_cast<EditButton*>(m_target))
        directory->Field().SetSelText(text);
    else if (auto* edit = dynamic_cast<Edit*>(m_target))
        edit->SetSelText(text);
}

void ShowPercentVariableMenu(Control& edit)
{
    std::unique_ptr<TPercentVariablePopupMenu>& menu = SharedMenu();
    if (!menu)
        menu = std::make_unique<TPercentVariablePopupMenu>();
    menu->SetTarget(&edit);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    menu->Popup({cursor.x, cursor.y}, &edit);
}

TPercentVariablePopupMenu* PercentVariableMenu() noexcept
{
    return SharedMenu().get();
}

void FreePercentVariableMenu() noexcept
{
    SharedMenu().reset();
}

} // namespace config
