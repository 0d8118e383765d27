// What the multi-rename tool's small dialogs share: a modal form made by the window it opens from, so
// that it is modal to that window and centred on it, and freed when it closes; and the pieces their
// layouts are built of.
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Component.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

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

// Names the form, centres it on its owner with `spacing` around its contents, and puts the named panel
// "ButtonPanel" with OK and Cancel at its bottom. A dialog of `sizable` false has the fixed border
// and takes the size of its contents.
framework::Panel& SetUpDialog(framework::Form& form, const char* name, int spacing, bool sizable,
                              framework::Button*& ok, framework::Button*& cancel);

// A panel without border or caption that takes the size of its children.
framework::Panel& AddRow(framework::Control& parent, framework::Align align, int spacingBefore);
framework::Label& AddLabel(framework::Control& parent, const char* name, const char* caption, framework::Align align);
// A group box for a pair of radio buttons, sized to them.
framework::GroupBox& AddRadioGroup(framework::Control& parent, const char* name, const char* caption);
framework::RadioButton& AddRadio(framework::GroupBox& group, const char* name, const char* caption);

} // namespace multirename
