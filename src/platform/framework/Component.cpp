/*
 * Keeps an owner tree of unique_ptr and a pair of mirrored watch lists: if A stands in B's
 * m_observed, B stands in A's m_observers. Links are made and cut on both sides together, so
 * either end can go first. Destruction tells the observers, drops the links to watched components,
 * frees the owned ones and then removes queued calls.
 */
#include "platform/framework/Component.h"

#include "platform/rtl/MainThread.h"

#include <algorithm>

namespace framework
{

Component::~Component()
{
    // Observers go first: they may still look at the components this one owns.
    while (!m_observers.empty())
    {
        // The link is cut on both sides before the call, so the observer may even be destroyed in
        // its handler.
        Component* observer = m_observers.back();
        m_observers.pop_back();
        std::erase(observer->m_observed, this);
        observer->Notification(*this);
    }
    for (Component* observed : m_observed)
        std::erase(observed->m_observers, this);
    m_observed.clear();
    DestroyComponents();
    rtl::RemoveQueuedCalls(this);
}

void Component::FreeNotification(Component& observer)
{
    // Watching twice adds one entry, so one removal undoes it.
    if (&observer == this || std::find(m_observers.begin(), m_observers.end(), &observer) != m_observers.end())
        return;
    m_observers.push_back(&observer);
    observer.m_observed.push_back(this);
}

void Component::RemoveFreeNotification(Component& observer)
{
    std::erase(m_observers, &observer);
    std::erase(observer.m_observed, this);
}

void Component::Notification(Component&) {}

void FreeNotifier::Notification(Component& component)
{
    if (onFreeNotification)
        onFreeNotification(component);
}

void Component::Adopt(std::unique_ptr<Component> component)
{
    component->m_owner = this;
    m_components.push_back(std::move(component));
}

std::unique_ptr<Component> Component::ReleaseComponent(Component& component)
{
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const std::unique_ptr<Component>& owned) { return owned.get() == &component; });
    if (it == m_components.end())
        return nullptr;
    std::unique_ptr<Component> released = std::move(*it);
    m_components.erase(it);
    released->m_owner = nullptr;
    return released;
}

void Component::DestroyComponent(Component& component)
{
    // A component not owned here yields null, and the reset does nothing.
    ReleaseComponent(component).reset();
}

Component* Component::FindComponent(std::string_view name) const
{
    for (const auto& component : m_components)
        if (component->m_name == name)
            return component.get();
    return nullptr;
}

void Component::DestroyComponents() noexcept
{
    // Later components may refer to earlier ones (a button to its action): free the later first.
    while (!m_components.empty())
    {
        // Taken off the list first, so destructors that search or change the list do not meet it.
        std::unique_ptr<Component> last = std::move(m_components.back());
        m_components.pop_back();
        last.reset();
    }
}

} // namespace framework
