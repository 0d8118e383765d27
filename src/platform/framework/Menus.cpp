/*
 * Keeps a tree of menu items and mirrors it into native Windows menus. A changed property goes
 * through Changed, which either patches one native entry in place or has the owning menu rebuild.
 * BuildNative records in the items the handles they got, and two global maps lead from a command
 * id or sub-menu handle back to the item. A main menu keeps its native menu on a form's window; a
 * popup builds one for each showing. Recorded handles are forgotten before their native menu is
 * destroyed.
 */
#include "platform/framework/Menus.h"

#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"
#include "platform/framework/Form.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Wide.h"

#include <algorithm>
#include <map>

namespace framework
{

namespace
{

// Command identifiers of the items, and the native sub-menus they own. Only the main thread touches
// menus.
std::map<UINT, MenuItem*>& ItemsById()
{
    static std::map<UINT, MenuItem*> items;
    return items;
}

std::map<HMENU, MenuItem*>& ItemsBySubMenu()
{
    static std::map<HMENU, MenuItem*> items;
    return items;
}

UINT AllocateId()
{
    // Below the system commands (0xF000 and up).
    static UINT next = 1000;
    for (int tries = 0; tries < 0xE000; ++tries)
    {
        const UINT id = next;
        next = next >= 0xEFFF ? 1000 : next + 1;
        if (!ItemsById().contains(id))
            return id;
    }
    return 0;
}

// Drops the records and destroys nothing: Windows destroys sub-menus together with the menu that
// holds them. A leftover map entry could match a later menu that gets the same handle value.
void ForgetNative(HMENU& subMenu, HMENU& parent)
{
    if (subMenu)
        ItemsBySubMenu().erase(subMenu);
    subMenu = nullptr;
    parent = nullptr;
}

} // namespace

MenuItem::MenuItem()
    : m_id(AllocateId())
{
    ItemsById()[m_id] = this;
}

MenuItem::~MenuItem()
{
    // Owned sub-items go first, while this item's list still exists.
    DestroyComponents();
    if (m_action)
        m_action->DetachClient(this);
    // Sub-items still listed here belong to another owner; they live on and must not point at this
    // item.
    for (MenuItem* child : m_items)
        child->m_parentItem = nullptr;
    if (m_parentItem)
    {
        // The item leaves the list before Changed, since a rebuild walks that list. The rebuild
        // therefore no longer reaches this item, and its sub-menu entry is erased separately
        // below.
        std::erase(m_parentItem->m_items, this);
        m_parentItem->Changed(true);
    }
    if (m_nativeSubMenu)
        ItemsBySubMenu().erase(m_nativeSubMenu);
    ItemsById().erase(m_id);
}

void MenuItem::SetCaption(std::string caption)
{
    // A separator is inserted without an id and cannot be patched by id: going from "-" to "Open",
    // or back, needs a rebuild, while "Open" to "Close" does not.
    const bool structure = (caption == "-") != IsSeparator();
    m_caption = std::move(caption);
    Changed(structure);
}

void MenuItem::SetChecked(bool checked)
{
    if (checked && m_radioItem && m_parentItem)
    {
        for (MenuItem* sibling : m_parentItem->m_items)
            if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex && sibling->m_checked)
            {
                sibling->m_checked = false;
                sibling->Changed(false);
            }
    }
    m_checked = checked;
    Changed(false);
}

void MenuItem::SetRadioItem(bool radio)
{
    m_radioItem = radio;
    Changed(false);
}

void MenuItem::SetRightJustify(bool rightJustify)
{
    m_rightJustify = rightJustify;
    Changed(false);
}

void MenuItem::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Changed(false);
}

void MenuItem::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Changed(true);
}

void MenuItem::SetImageIndex(int index)
{
    // Whether an entry has an image is fixed when it is built. Going from -1 to 3 needs a rebuild;
    // 3 to 5 does not, because DrawMenuItem reads the index when it paints.
    const bool structure = (index >= 0) != (m_imageIndex >= 0);
    m_imageIndex = index;
    Changed(structure);
}

void MenuItem::SetShortCut(ShortCut shortCut)
{
    m_shortCut = shortCut;
    Changed(false);
}

void MenuItem::SetDefault(bool isDefault)
{
    m_default = isDefault;
    Changed(false);
}

void MenuItem::SetAction(Action* action)
{
    if (m_action)
        m_action->DetachClient(this);
    m_action = action;
    if (action)
        action->AttachClient(this);
}

void MenuItem::ActionChanged(Action& action)
{
    // Under automatic accelerators a new caption can change its siblings' as well.
    const Menu* owner = OwnerMenu();
    // This and structure below compare the action with the item's old values, so each is computed
    // before the fields it reads are overwritten.
    const bool siblingsShift =
        owner && owner->AutoHotkeys() && !action.Caption().empty() && action.Caption() != m_caption && m_nativeParent;
    if (!action.Caption().empty())
        m_caption = action.Caption();
    m_hint = action.Hint();
    m_checked = action.Checked();
    // Once an action with a group above 0 has made this a radio item, a later group of 0 does not
    // undo it.
    m_radioItem = m_radioItem || action.GroupIndex() > 0;
    m_enabled = action.Enabled();
    const bool structure =
        siblingsShift || m_visible != action.Visible() || (m_imageIndex >= 0) != (action.ImageIndex() >= 0);
    m_visible = action.Visible();
    m_imageIndex = action.ImageIndex();
    m_shortCut = action.GetShortCut();
    Changed(structure);
}

void MenuItem::ActionDestroyed(Action& action)
{
    // The item keeps the values last copied from the action, and with no action left IsShortCut
    // answers its shortcut itself.
    if (m_action == &action)
        m_action = nullptr;
}

MenuItem& MenuItem::Add(std::string caption, std::function<void(MenuItem&)> onClick)
{
    MenuItem& item = Make<MenuItem>();
    item.m_caption = std::move(caption);
    item.onClick = std::move(onClick);
    item.m_parentItem = this;
    m_items.push_back(&item);
    Changed(true);
    return item;
}

void MenuItem::Insert(size_t index, MenuItem& item)
{
    // The item leaves its old parent before the index is clamped. In a list A, B, C, inserting A
    // at 3 first leaves B, C, then clamps 3 to 2 and gives B, C, A.
    if (item.m_parentItem)
        item.m_parentItem->Remove(item);
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), &item);
    item.m_parentItem = this;
    Changed(true);
}

void MenuItem::Remove(MenuItem& item)
{
    auto it = std::find(m_items.begin(), m_items.end(), &item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    item.m_parentItem = nullptr;
    Changed(true);
}

void MenuItem::Clear()
{
    // Iterates over a copy because Remove erases from m_items. Unlinking first also spares the
    // destructor a second rebuild; an item owned elsewhere is only unlinked.
    const std::vector<MenuItem*> items = m_items;
    for (MenuItem* item : items)
    {
        Remove(*item);
        if (item->Owner() == this)
            DestroyComponent(*item);
    }
}

int MenuItem::IndexOf(const MenuItem& item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), &item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

Menu* MenuItem::OwnerMenu() const
{
    const MenuItem* item = this;
    while (item->m_parentItem)
        item = item->m_parentItem;
    return item->m_menu;
}

MenuItem* MenuItem::Find(std::string_view caption) const
{
    for (MenuItem* item : m_items)
        if (StripAccelerator(item->m_caption) == StripAccelerator(caption))
            return item;
    return nullptr;
}

void MenuItem::Click()
{
    if (!m_enabled)
        return;
    if (m_autoCheck)
        SetChecked(m_radioItem ? true : !m_checked);
    // The item's own handler runs before its action: a handler may redirect what the action does.
    // It may also rebuild the menu and free this item, so what comes after is taken first.
    Action* const action = m_action;
    const std::weak_ptr<const bool> lifetime = m_lifetime;
    if (onClick)
    {
        // Calls a copy, because the handler may replace onClick or free the item while it is still
        // running.
        const std::function<void(MenuItem&)> handler = onClick;
        handler(*this);
    }
    if (action)
        action->Execute(lifetime.expired() ? nullptr : this);
}

ImageList* MenuItem::Images() const
{
    // The nearest ancestor with its own image list wins; the menu's list is consulted only at the
    // root. The search starts at the parent, since an item's m_subMenuImages serves the items
    // below it.
    for (const MenuItem* item = m_parentItem; item; item = item->m_parentItem)
    {
        if (item->m_subMenuImages)
            return item->m_subMenuImages;
        if (!item->m_parentItem && item->m_menu)
            return item->m_menu->Images();
    }
    return nullptr;
}

std::string MenuItem::ShownCaption() const
{
    const Menu* menu = OwnerMenu();
    if (!menu || !menu->AutoHotkeys() || !m_parentItem)
        return m_caption;
    // Accelerators are worked out for the visible siblings together, so own counts only those:
    // with the first of three items hidden, the third has own = 1.
    std::vector<std::string> siblings;
    size_t own = 0;
    for (const MenuItem* item : m_parentItem->m_items)
    {
        if (!item->m_visible)
            continue;
        if (item == this)
            own = siblings.size();
        siblings.push_back(item->m_caption);
    }
    const std::vector<std::string> shown = AutoAccelerators(siblings);
    return own < shown.size() ? shown[own] : m_caption;
}

void Menu::SetAutoHotkeys(bool on)
{
    if (m_autoHotkeys == on)
        return;
    m_autoHotkeys = on;
    Rebuild();
}

std::wstring MenuItem::NativeText() const
{
    std::string text = ShownCaption();
    const std::string shortCut = ShortCutToText(m_shortCut);
    if (!shortCut.empty())
        text += "\t" + shortCut;
    return Widen(text);
}

void MenuItem::BuildNative(HMENU menu, int dpi)
{
    UINT position = 0;
    for (MenuItem* child : m_items)
    {
        if (!child->m_visible)
            continue;
        ForgetNative(child->m_nativeSubMenu, child->m_nativeParent);
        child->m_nativeDpi = dpi;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        if (child->IsSeparator())
        {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
            ::InsertMenuItemW(menu, position++, TRUE, &info);
            continue;
        }
        std::wstring text = child->NativeText();
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        info.wID = child->m_id;
        info.dwTypeData = text.data();
        info.fType = child->NativeType();
        info.fState = (child->m_checked ? MFS_CHECKED : 0) | (child->m_enabled ? 0 : MFS_DISABLED) |
                      (child->m_default ? MFS_DEFAULT : 0);
        if (child->m_imageIndex >= 0 && child->Images())
        {
            info.fMask |= MIIM_BITMAP;
            // The callback bitmap makes Windows ask the owner window for the image's size and
            // drawing, which MeasureMenuItem and DrawMenuItem answer.
            info.hbmpItem = HBMMENU_CALLBACK;
        }
        // An item whose sub-items are all hidden becomes a plain command instead of opening an
        // empty sub-menu.
        const bool hasItems = std::any_of(child->m_items.begin(), child->m_items.end(),
                                          [](const MenuItem* item) { return item->m_visible; });
        if (hasItems)
        {
            HMENU subMenu = ::CreatePopupMenu();
            child->BuildNative(subMenu, dpi);
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = subMenu;
            child->m_nativeSubMenu = subMenu;
            ItemsBySubMenu()[subMenu] = child;
        }
        child->m_nativeParent = menu;
        ::InsertMenuItemW(menu, position++, TRUE, &info);
    }
}

// Includes hidden items, unlike BuildNative: one hidden since the last build still records handles
// of the old menu.
void MenuItem::ForgetNativeTree()
{
    for (MenuItem* child : m_items)
    {
        ForgetNative(child->m_nativeSubMenu, child->m_nativeParent);
        child->ForgetNativeTree();
    }
}

UINT MenuItem::NativeType() const
{
    return (m_radioItem ? MFT_RADIOCHECK : 0) | (m_rightJustify ? MFT_RIGHTJUSTIFY : 0);
}

void MenuItem::UpdateNative()
{
    if (!m_nativeParent || IsSeparator())
        return;
    std::wstring text = NativeText();
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // The image and sub-menu stay as built. The state is replaced as a whole, so a change of one
    // flag has to carry the others too.
    info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    info.dwTypeData = text.data();
    info.fType = NativeType();
    info.fState = (m_checked ? MFS_CHECKED : 0) | (m_enabled ? 0 : MFS_DISABLED) | (m_default ? MFS_DEFAULT : 0);
    ::SetMenuItemInfoW(m_nativeParent, m_id, FALSE, &info);
}

void MenuItem::Changed(bool structure)
{
    Menu* menu = OwnerMenu();
    if (structure)
    {
        if (menu)
            menu->Rebuild();
        return;
    }
    UpdateNative();
    // An item of the bar itself: changed in place while it is on the bar, since making the bar again
    // would close a menu the user has open (progress captions change several times a second).
    if (menu && m_parentItem && !m_parentItem->m_parentItem)
    {
        if (m_nativeParent)
            menu->BarItemChanged();
        else
            menu->Rebuild();
    }
}

bool MenuItem::IsShortCut(ShortCut shortCut)
{
    if (shortCut.IsEmpty())
        return false;
    for (MenuItem* item : m_items)
    {
        if (!item->m_visible)
            continue;
        // An item with an action leaves its shortcut to the action's list.
        if (item->m_shortCut == shortCut && !item->m_action && item->m_enabled)
        {
            item->Click();
            // Returns at once, since the handler may have changed the list this loop is iterating.
            return true;
        }
        // A disabled item does not fire, but its sub-items are still searched; a hidden one was
        // skipped with everything below it.
        if (item->IsShortCut(shortCut))
            return true;
    }
    return false;
}

bool MenuItem::DispatchCommand(UINT id)
{
    auto it = ItemsById().find(id);
    if (it == ItemsById().end())
        return false;
    it->second->Click();
    return true;
}

bool MenuItem::MeasureMenuItem(MEASUREITEMSTRUCT& measure, int dpi)
{
    auto it = ItemsById().find(measure.itemID);
    if (it == ItemsById().end())
        return false;
    ImageList* images = it->second->Images();
    if (!images)
        return false;
    const int size = images->DrawSize(it->second->m_nativeDpi > 0 ? it->second->m_nativeDpi : dpi);
    measure.itemWidth = static_cast<UINT>(size);
    measure.itemHeight = static_cast<UINT>(size);
    return true;
}

bool MenuItem::DrawMenuItem(const DRAWITEMSTRUCT& draw)
{
    auto it = ItemsById().find(draw.itemID);
    if (it == ItemsById().end())
        return false;
    MenuItem& item = *it->second;
    ImageList* images = item.Images();
    if (!images)
        return false;
    Canvas canvas(draw.hDC, item.m_nativeDpi);
    const int size = images->DrawSize(item.m_nativeDpi);
    const RECT& r = draw.rcItem;
    // Centres the image, but never starts left of the rectangle: in a width of 20, a 16 wide image
    // moves by 2 and a 24 wide one by 0 instead of -2.
    const int x = r.left + std::max(0, (static_cast<int>(r.right - r.left) - size) / 2);
    const int y = r.top + std::max(0, (static_cast<int>(r.bottom - r.top) - size) / 2);
    images->Draw(canvas, item.m_imageIndex, x, y, (draw.itemState & (ODS_DISABLED | ODS_GRAYED)) == 0);
    return true;
}

void MenuItem::InitMenuPopup(HMENU menu)
{
    auto it = ItemsBySubMenu().find(menu);
    // Calls onClick rather than Click, so opening a sub-menu neither toggles a check nor runs an
    // action.
    if (it != ItemsBySubMenu().end() && it->second->onClick)
        it->second->onClick(*it->second);
}

std::string MenuItem::HintOf(HMENU menu, UINT item, UINT flags)
{
    // With MF_POPUP the value is a position in the menu, otherwise a command id.
    if (flags & MF_POPUP)
    {
        auto it = ItemsBySubMenu().find(::GetSubMenu(menu, static_cast<int>(item)));
        return it == ItemsBySubMenu().end() ? std::string() : it->second->m_hint;
    }
    auto it = ItemsById().find(item);
    return it == ItemsById().end() ? std::string() : it->second->m_hint;
}

Menu::Menu()
{
    m_root.m_menu = this;
}

Menu::~Menu()
{
    // The items go after this body: they must not reach back into a menu that is gone.
    m_root.m_menu = nullptr;
}

void Menu::SetImages(ImageList* images)
{
    m_images = images;
    Rebuild();
}

MainMenu::~MainMenu()
{
    // The window has to let go of the native menu before m_handle destroys it. The second branch
    // covers a form that no longer names this menu while its window still shows the handle.
    if (m_form && m_form->Menu() == this)
        m_form->SetMenu(nullptr);
    else if (m_form && m_form->Handle() && ::GetMenu(m_form->Handle()) == m_handle.get())
        ::SetMenu(m_form->Handle(), nullptr);
}

void MainMenu::AttachTo(Form& form)
{
    m_form = &form;
    Rebuild();
}

void MainMenu::DetachFrom(Form& form)
{
    if (form.Handle())
        ::SetMenu(form.Handle(), nullptr);
    m_root.ForgetNativeTree();
    m_handle.reset();
    m_form = nullptr;
}

void MainMenu::Rebuild()
{
    if (!m_form || !m_form->Handle())
        return;
    m_root.ForgetNativeTree();
    UniqueMenu fresh(::CreateMenu());
    m_root.BuildNative(fresh.get(), m_form->CurrentDpi());
    ::SetMenu(m_form->Handle(), fresh.get());
    // Replacing m_handle destroys the old native menu, so the window must already have the fresh
    // one; the Windows SetMenu call does not destroy the menu it replaces.
    m_handle = std::move(fresh);
    ::DrawMenuBar(m_form->Handle());
}

void MainMenu::BarItemChanged()
{
    if (m_form && m_form->Handle() && m_handle)
        ::DrawMenuBar(m_form->Handle());
}

void PopupMenu::Popup(Point screenPoint, Control* component)
{
    // Set before onPopup so the handler can tell where the menu opens. The native menu is built
    // after the handler, so changes it makes to the items are shown.
    m_component = component;
    if (onPopup)
        onPopup(*this);
    HWND owner = component ? component->TopLevelWindow() : nullptr;
    if (!owner)
        owner = ::GetActiveWindow();
    if (!owner)
        return;
    const int dpi = static_cast<int>(::GetDpiForWindow(owner));
    UniqueMenu menu(::CreatePopupMenu());
    m_root.BuildNative(menu.get(), dpi > 0 ? dpi : 96);
    // TPM_RETURNCMD hands back the chosen id instead of sending a command message; 0 means nothing
    // was chosen.
    const UINT id = static_cast<UINT>(
        ::TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, owner, nullptr));
    m_root.ForgetNativeTree();
    menu.reset();
    if (onClose)
        onClose(*this);
    // The command runs last, after the native menu is gone and onClose has been called, so its
    // handler may change or free items without touching a menu on screen.
    if (id)
        MenuItem::DispatchCommand(id);
}

} // namespace framework
