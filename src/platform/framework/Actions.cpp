/*
 * Keeps a command's state and passes each change to the clients attached to it, while a list
 * groups actions and finds them by name or key. A setter stores the value and calls Changed, which
 * calls every client. Execute refreshes the action through onUpdate, applies auto-check, then
 * offers the command to the list's handler before its own. Action and list reach into each other's
 * private members, so both sides of that link must be kept in step.
 */
#include "platform/framework/Actions.h"

#include "platform/rtl/AsciiCase.h"

#include <algorithm>

namespace framework
{

Action::~Action()
{
    // A copy, because a client may call DetachClient in its answer and change m_clients during the
    // loop.
    const std::vector<ActionClient*> clients = m_clients;
    for (ActionClient* client : clients)
        client->ActionDestroyed(*this);
    // Otherwise the list would keep a dangling pointer for its searches.
    if (m_list)
        std::erase(m_list->m_actions, this);
}

void Action::SetCaption(std::string caption)
{
    m_caption = std::move(caption);
    Changed();
}

void Action::SetHint(std::string hint)
{
    m_hint = std::move(hint);
    Changed();
}

void Action::SetChecked(bool checked)
{
    // An unchanged value ends here, so a client that sets the same state back starts no endless
    // round of notices.
    if (checked == m_checked)
        return;
    m_checked = checked;
    // The others in the group are unchecked, and their clients told, before this action's own
    // clients hear of it. Without a list, or with group index 0, nothing else changes.
    if (checked && m_groupIndex > 0 && m_list)
        m_list->UncheckGroup(m_groupIndex, this);
    Changed();
}

void Action::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Changed();
}

void Action::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Changed();
}

void Action::SetImageIndex(int index)
{
    m_imageIndex = index;
    Changed();
}

void Action::SetShortCut(ShortCut shortCut)
{
    m_shortCut = shortCut;
    Changed();
}

bool Action::Execute(Component* sender)
{
    // Runs first so that onUpdate can still enable or disable the action before the test.
    Update();
    if (!m_enabled)
        return false;
    m_sender = sender;
    // Clears m_sender on every way out, exceptions included.
    struct Reset
    {
        Component*& sender;
        ~Reset() { sender = nullptr; }
    } reset{m_sender};
    // Happens before the handlers, which therefore see the new state. A grouped action stays
    // checked when run again; an ungrouped one toggles.
    if (m_autoCheck)
        SetChecked(m_groupIndex > 0 ? true : !m_checked);
    if (m_list && m_list->onExecute)
    {
        bool handled = false;
        m_list->onExecute(*this, handled);
        if (handled)
            return true;
    }
    if (!onExecute)
        return false;
    // A copy: the handler may replace itself while it runs.
    const std::function<void(Action&)> handler = onExecute;
    handler(*this);
    return true;
}

void Action::Update()
{
    if (onUpdate)
        onUpdate(*this);
}

void Action::AttachClient(ActionClient* client)
{
    // Attaching twice keeps one entry, but the client is told the current state each time.
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
    client->ActionChanged(*this);
}

void Action::DetachClient(ActionClient* client)
{
    std::erase(m_clients, client);
}

void Action::Changed()
{
    const std::vector<ActionClient*> clients = m_clients;
    for (ActionClient* client : clients)
        client->ActionChanged(*this);
}

Action& ActionList::Add(std::string name, std::string caption, ShortCut shortCut)
{
    Action& action = Make<Action>();
    action.SetName(std::move(name));
    action.m_caption = std::move(caption);
    action.m_shortCut = shortCut;
    action.m_list = this;
    m_actions.push_back(&action);
    return action;
}

Action* ActionList::Find(std::string_view name) const
{
    // With duplicate names the first one added wins.
    for (Action* action : m_actions)
        if (action->Name() == name)
            return action;
    return nullptr;
}

ActionList::~ActionList()
{
    // The actions leave m_actions as they go, so they must go while it still exists.
    DestroyComponents();
}

Action* ActionList::FindIgnoringCase(std::string_view name) const
{
    for (Action* action : m_actions)
        if (rtl::EqualsIgnoringAsciiCase(action->Name(), name))
            return action;
    return nullptr;
}

bool ActionList::IsShortCut(ShortCut shortCut)
{
    if (shortCut.IsEmpty())
        return false;
    for (Action* action : m_actions)
    {
        const auto& secondary = action->SecondaryShortCuts();
        const bool bound = action->GetShortCut() == shortCut ||
                           std::find(secondary.begin(), secondary.end(), shortCut) != secondary.end();
        if (!bound)
            continue;
        // Refreshed before the test. A disabled or hidden action lets the search go on to the next
        // one with the same key, while the first usable one ends it, whatever Execute returns.
        action->Update();
        if (action->Enabled() && action->Visible())
            return action->Execute(nullptr);
    }
    return false;
}

void ActionList::UncheckGroup(int groupIndex, const Action* except)
{
    // A null `except` unchecks the whole group.
    for (Action* action : m_actions)
        if (action != except && action->GroupIndex() == groupIndex && action->Checked())
        {
            action->m_checked = false;
            action->Changed();
        }
}

} // namespace framework
