// A menu as text for the context-menu tests: items by caption, separators "-", submenus in braces.
#pragma once

#include <windows.h>

#include <string>

namespace shelltest
{

inline std::string MenuText(HMENU menu)
{
    std::string text;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        wchar_t caption[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = caption;
        item.cch = 255;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        if (!text.empty())
            text += '|';
        if (item.fType & MFT_SEPARATOR)
            text += '-';
        else
            for (const wchar_t* c = caption; *c; ++c)
                text += static_cast<char>(*c); // the tests' captions are ASCII
        if (item.hSubMenu)
            text += '{' + MenuText(item.hSubMenu) + '}';
    }
    return text;
}

} // namespace shelltest
