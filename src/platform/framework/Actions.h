// Actions: a command with its caption, hint, check state, image and shortcut, shared by the menu
// items and buttons that show it; action lists find the action of a key.
#pragma once

#include "platform/framework/Component.h"
#include "platform/framework/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace framework
{

class ImageList;
class Action;

// What shows an action (a menu item, a button) and follows its changes.
class ActionClient
{
public:
    virtual void ActionChanged(Action& action) = 0;
    virtual void ActionDestroyed(Action& action) = 0;

protected:
    ~ActionClient() = default;
};

class ActionList;

class Action : public Component
{
public:
    Action() = default;
    ~Action() override;

    const std::string& Caption() const noexcept { return m_caption; }
    void SetCaption(std::string caption);
    const std::string& Hint() const noexcept { return m_hint; }
    void SetHint(std::string hint);
    bool Checked() const noexcept { return m_checked; }
    // Checking an action of a group (group index above 0) unchecks the others of its list's group.
    void SetChecked(bool checked);
    int GroupIndex() const noexcept { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    bool AutoCheck() const noexcept { return m_autoCheck; }
    void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
    bool Enabled() const noexcept { return m_enabled; }
    bool IsEnabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    int ImageIndex() const noexcept { return m_imageIndex; }
    void SetImageIndex(int index);
    ShortCut GetShortCut() const noexcept { return m_shortCut; }
    void SetShortCut(ShortCut shortCut);
    const std::vector<ShortCut>& SecondaryShortCuts() const noexcept { return m_secondary; }
    void SetSecondaryShortCuts(std::vector<ShortCut> shortCuts) { m_secondary = std::move(shortCuts); }
    const std::string& Category() const noexcept { return m_category; }
    void SetCategory(std::string category) { m_category = std::move(category); }
    ActionList* List() const noexcept { return m_list; }

    // Runs onExecute (the list's first); returns whether anything handled it. `sender` is the
    // control or menu item that fired it, or null for a shortcut.
    bool Execute(Component* sender = nullptr);
    Component* Sender() const noexcept { return m_sender; }
    void Update();

    void AttachClient(ActionClient* client);
    void DetachClient(ActionClient* client);

    std::function<void(Action&)> onExecute;
    std::function<void(Action&)> onUpdate;

private:
    friend class ActionList;
    void Changed();

    std::string m_caption;
    std::string m_hint;
    std::string m_category;
    bool m_checked = false;
    bool m_autoCheck = false;
    bool m_enabled = true;
    bool m_visible = true;
    int m_groupIndex = 0;
    int m_imageIndex = -1;
    ShortCut m_shortCut;
    std::vector<ShortCut> m_secondary;
    ActionList* m_list = nullptr;
    Component* m_sender = nullptr;
    std::vector<ActionClient*> m_clients;
};

class ActionList : public Component
{
public:
    ActionList() = default;
    ~ActionList() override;

    // Creates an action owned by the list; the name is the component name ("actCopy").
    Action& Add(std::string name, std::string caption = {}, ShortCut shortCut = {});
    const std::vector<Action*>& Actions() const noexcept { return m_actions; }
    Action* Find(std::string_view name) const;
    // As Find, with ASCII letters compared without regard to case ("actcopy" finds "actCopy").
    Action* FindIgnoringCase(std::string_view name) const;
    ImageList* Images() const noexcept { return m_images; }
    void SetImages(ImageList* images) { m_images = images; }
    // Runs the enabled, visible action bound to this key; returns whether one ran.
    bool IsShortCut(ShortCut shortCut);
    void UncheckGroup(int groupIndex, const Action* except);

    // Runs before every action's own handler; setting `handled` stops it.
    std::function<void(Action&, bool& handled)> onExecute;

private:
    friend class Action;
    std::vector<Action*> m_actions;
    ImageList* m_images = nullptr;
};

} // namespace framework
