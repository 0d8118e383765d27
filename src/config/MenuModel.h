// Menus as plain trees of items: the lists build them, the framework's menus show them later and
// hand a click back with the item's tag to the handler the item names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace config
{

enum class MenuItemKind
{
    Item,
    Separator,
    Submenu,
};

// Which of the owner's click handlers an item calls.
enum class MenuHandler
{
    None,
    Entry,
    Extra,
};

struct TMenuItemModel;
using MenuClickHandler = std::function<void(const TMenuItemModel& item)>;

struct TMenuItemModel
{
    MenuItemKind kind = MenuItemKind::Item;
    std::string caption;
    int32_t tag = 0;
    MenuHandler handler = MenuHandler::None;
    int32_t imageIndex = -1;
    bool checked = false;
    bool enabled = true;
    std::string shortcut;
    // The action whose item this is, for items that stand for one (empty otherwise).
    std::string action;
    // Called with the item when it is clicked, for menus whose items carry their own action.
    MenuClickHandler onClick;
    std::vector<TMenuItemModel> items;

    // Appends an item ("-" makes a separator) and returns it, so that submenus can be filled in place.
    TMenuItemModel& Add(std::string itemCaption, int32_t itemTag = 0, MenuClickHandler handler = {})
    {
        TMenuItemModel& item = items.emplace_back();
        item.kind = itemCaption == "-" ? MenuItemKind::Separator : MenuItemKind::Item;
        item.caption = std::move(itemCaption);
        item.tag = itemTag;
        item.onClick = std::move(handler);
        return item;
    }
    bool IsSeparator() const noexcept { return kind == MenuItemKind::Separator; }
};

inline TMenuItemModel MenuSeparator()
{
    TMenuItemModel item;
    item.kind = MenuItemKind::Separator;
    item.caption = "-";
    return item;
}

// Every "&" doubled, so that a name shows as it is written.
inline std::string EscapeMenuCaption(const std::string& text)
{
    std::string result;
    for (char c : text)
    {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}

} // namespace config
