// Menus: items with captions, check marks, radio groups, images, sub-items and shortcut texts;
// the main menu of a form (items may be attached and detached at run time) and popup menus.
#pragma once

#include "platform/framework/Actions.h"
#include "platform/framework/Component.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Text.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework
{

class Control;
class Form;
class ImageList;
class Menu;

class MenuItem
    : public Component
    , public ActionClient
{
public:
    MenuItem();
    ~MenuItem() override;

    // "-" is a separator; "&" marks the accelerator.
    const std::string& Caption() const noexcept { return m_caption; }
    // The caption as the menu shows it: with the accelerator its menu gave it (Menu::SetAutoHotkeys).
    std::string ShownCaption() const;
    void SetCaption(std::string caption);
    bool IsSeparator() const noexcept { return m_caption == "-"; }
    bool Checked() const noexcept { return m_checked; }
    // Checking a radio item unchecks the radio items of its group among its siblings.
    void SetChecked(bool checked);
    bool RadioItem() const noexcept { return m_radioItem; }
    void SetRadioItem(bool radio);
    int GroupIndex() const noexcept { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    bool AutoCheck() const noexcept { return m_autoCheck; }
    void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    int ImageIndex() const noexcept { return m_imageIndex; }
    void SetImageIndex(int index);
    ShortCut GetShortCut() const noexcept { return m_shortCut; }
    void SetShortCut(ShortCut shortCut);
    const std::string& Hint() const noexcept { return m_hint; }
    void SetHint(std::string hint) { m_hint = std::move(hint); }
    bool Default() const noexcept { return m_default; }
    void SetDefault(bool isDefault);
    Action* GetAction() const noexcept { return m_action; }
    void SetAction(Action* action);
    // On a menu bar: the item and the ones after it stand at the bar's right end.
    bool RightJustify() const noexcept { return m_rightJustify; }
    void SetRightJustify(bool rightJustify);
    // Images for the sub-items (instead of the menu's).
    void SetSubMenuImages(ImageList* images) { m_subMenuImages = images; }

    // Creates a sub-item owned by this item, at the end.
    MenuItem& Add(std::string caption, std::function<void(MenuItem&)> onClick = {});
    MenuItem& AddSeparator() { return Add("-"); }
    // Attaches an item owned elsewhere; Remove detaches it again without freeing it.
    void Insert(size_t index, MenuItem& item);
    void Append(MenuItem& item) { Insert(m_items.size(), item); }
    void Remove(MenuItem& item);
    void Clear();
    const std::vector<MenuItem*>& Items() const noexcept { return m_items; }
    size_t Count() const noexcept { return m_items.size(); }
    MenuItem* ParentItem() const noexcept { return m_parentItem; }
    int IndexOf(const MenuItem& item) const;
    Menu* OwnerMenu() const;
    MenuItem* Find(std::string_view caption) const;

    // The item's handler runs first, then its action.
    void Click();
    std::function<void(MenuItem&)> onClick;

    UINT CommandId() const noexcept { return m_id; }
    // Fills `menu` with the visible sub-items (recursively).
    void BuildNative(HMENU menu, int dpi);
    // The native menu of the sub-items is gone.
    void ForgetNativeTree();
    // Looks for the shortcut among the sub-items; clicks the item and returns true when found.
    bool IsShortCut(ShortCut shortCut);

    // Routing from the window that owns the native menu.
    static bool DispatchCommand(UINT id);
    static bool DrawMenuItem(const DRAWITEMSTRUCT& item);
    static bool MeasureMenuItem(MEASUREITEMSTRUCT& item, int dpi);
    static void InitMenuPopup(HMENU menu);
    static std::string HintOf(HMENU menu, UINT item, UINT flags);

    void ActionChanged(Action& action) override;
    void ActionDestroyed(Action& action) override;

protected:
    void Changed(bool structure);

private:
    friend class Menu;
    ImageList* Images() const;
    std::wstring NativeText() const;
    UINT NativeType() const;
    void UpdateNative();

    std::string m_caption;
    std::string m_hint;
    bool m_checked = false;
    bool m_radioItem = false;
    bool m_autoCheck = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_default = false;
    bool m_rightJustify = false;
    int m_groupIndex = 0;
    int m_imageIndex = -1;
    ShortCut m_shortCut;
    Action* m_action = nullptr;
    ImageList* m_subMenuImages = nullptr;
    std::vector<MenuItem*> m_items;
    MenuItem* m_parentItem = nullptr;
    Menu* m_menu = nullptr; // set on the root item
    UINT m_id;
    HMENU m_nativeParent = nullptr;
    HMENU m_nativeSubMenu = nullptr;
    int m_nativeDpi = 96;
    // Expires with the item: a click handler may free the menu it belongs to.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

class Menu : public Component
{
public:
    Menu();
    ~Menu() override;
    MenuItem& Items() noexcept { return m_root; }
    MenuItem& Add(std::string caption, std::function<void(MenuItem&)> onClick = {})
    {
        return m_root.Add(std::move(caption), std::move(onClick));
    }
    ImageList* Images() const noexcept { return m_images; }
    void SetImages(ImageList* images);
    // The structure changed: the native menu is made again.
    virtual void Rebuild() {}
    // A caption or state of an item on the bar changed in place.
    virtual void BarItemChanged() { Rebuild(); }
    // Items whose caption names no accelerator get one, unique among their siblings, where they show.
    bool AutoHotkeys() const noexcept { return m_autoHotkeys; }
    void SetAutoHotkeys(bool on);

protected:
    MenuItem m_root;
    ImageList* m_images = nullptr;
    bool m_autoHotkeys = false;
};

class MainMenu : public Menu
{
public:
    ~MainMenu() override;
    void AttachTo(Form& form);
    void DetachFrom(Form& form);
    bool IsShortCut(ShortCut shortCut) { return m_root.IsShortCut(shortCut); }
    void Rebuild() override;
    void BarItemChanged() override;
    HMENU Handle() const noexcept { return m_handle.get(); }

private:
    Form* m_form = nullptr;
    UniqueMenu m_handle;
};

class PopupMenu : public Menu
{
public:
    // Shows the menu at a screen point and runs the chosen item after the menu closed.
    void Popup(Point screenPoint, Control* component = nullptr);
    // The control the menu was last opened for.
    Control* PopupComponent() const noexcept { return m_component; }
    void SetPopupComponent(Control* component) { m_component = component; }
    std::function<void(PopupMenu&)> onPopup;
    std::function<void(PopupMenu&)> onClose;

private:
    Control* m_component = nullptr;
};

} // namespace framework
