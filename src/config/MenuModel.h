// Menus as plain data: a tree of items with captions, tags and click actions, which the window
// framework turns into its popup menus and whose actions it calls back.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace config
{

struct TMenuItem;
using MenuClickHandler = std::function<void(const TMenuItem& item)>;

struct TMenuItem
{
    std::string caption; // "-" is a separator
    int tag = 0;
    MenuClickHandler onClick; // empty for separators and submenus
    std::vector<TMenuItem> items;

    TMenuItem& Add(std::string itemCaption, int itemTag = 0, MenuClickHandler handler = {})
    {
        items.push_back(TMenuItem{std::move(itemCaption), itemTag, std::move(handler), {}});
        return items.back();
    }
    bool IsSeparator() const noexcept { return caption == "-"; }
};

} // namespace config
