// What the multi-rename tool's small dialogs share: a modal form made by the window it opens from, so
// that it is modal to that window and centred on it, and freed when it closes.
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Component.h"

#include <utility>

namespace multirename
{

template <class TForm> class TOwnedForm
{
public:
    template <class... Args>
    explicit TOwnedForm(framework::Component* owner, Args&&... args)
        : m_owner(owner != nullptr ? *owner : framework::Application::Instance())
        , m_form(m_owner.Make<TForm>(std::forward<Args>(args)...))
    {
    }
    ~TOwnedForm() { m_owner.DestroyComponent(m_form); }
    TOwnedForm(const TOwnedForm&) = delete;
    TOwnedForm& operator=(const TOwnedForm&) = delete;

    TForm& operator*() const noexcept { return m_form; }
    TForm* operator->() const noexcept { return &m_form; }

private:
    framework::Component& m_owner;
    TForm& m_form;
};

} // namespace multirename
