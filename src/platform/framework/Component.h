// The owner tree: a component frees the components it owns, in reverse order of creation, and drops
// the calls it queued for the main thread when it goes. Components that keep a pointer to one they do
// not own watch it through free notification, so that they forget it before it is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace framework
{

class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Component* Owner() const noexcept { return m_owner; }
    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::intptr_t Tag() const noexcept { return m_tag; }
    void SetTag(std::intptr_t tag) noexcept { m_tag = tag; }

    // Creates a component owned by this one; it lives until this one is freed or it is destroyed
    // through DestroyComponent.
    template <class T, class... Args> T& Make(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Adopt(std::move(component));
        return result;
    }
    void Adopt(std::unique_ptr<Component> component);
    void DestroyComponent(Component& component);
    std::unique_ptr<Component> ReleaseComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return m_components; }
    Component* FindComponent(std::string_view name) const;

    // Calls observer.Notification(*this) when this component is destroyed. One component may have
    // several observers; either side's destruction undoes the link.
    void FreeNotification(Component& observer);
    void RemoveFreeNotification(Component& observer);

protected:
    // `component`, which this one watches, is being destroyed (its own destructor has begun).
    virtual void Notification(Component& component);
    // Frees the owned components now; a control calls it before its window goes.
    void DestroyComponents() noexcept;

private:
    Component* m_owner = nullptr;
    std::string m_name;
    std::intptr_t m_tag = 0;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<Component*> m_observers; // told when this one goes
    std::vector<Component*> m_observed;  // those this one watches
};

// A component whose only work is to report, through onFreeNotification, that a component it watches
// is being destroyed.
class FreeNotifier : public Component
{
public:
    std::function<void(Component&)> onFreeNotification;

protected:
    void Notification(Component& component) override;
};

} // namespace framework
