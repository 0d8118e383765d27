#include "controls/LUXRules.h"

#include <algorithm>
#include <cstdio>

namespace controls
{

namespace
{

constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeySpace = 0x20;

bool IsPressKey(uint16_t key, bool modifiers)
{
    return !modifiers && (key == kKeyReturn || key == kKeySpace);
}

} // namespace

int ComboAutoWidth(std::string_view text, const std::vector<std::string>& items,
                   const std::function<int(std::string_view)>& measure, int buttonWidth, int maxWidth)
{
    if (text.empty() && items.empty())
        return 1;
    std::string_view longest = text;
    int widest = measure(text);
    for (const std::string& item : items)
        if (const int width = measure(item); width > widest)
        {
            widest = width;
            longest = item;
        }
    const int limit = maxWidth > 0 ? maxWidth : 10000;
    const int width = std::min(measure(std::string(longest) + "W"), limit);
    return width + buttonWidth;
}

std::string ColorItemName(uint32_t color)
{
    char text[16];
    std::snprintf(text, sizeof(text), "$%08X", static_cast<unsigned>(color));
    return text;
}

int SelectColorItem(std::vector<TColorItem>& items, uint32_t color, bool customColorFirst)
{
    const size_t first = customColorFirst ? 1 : 0;
    for (size_t i = first; i < items.size(); ++i)
        if (items[i].color == color)
            return static_cast<int>(i);
    if (customColorFirst && !items.empty())
        items.front().color = color;
    items.push_back({ColorItemName(color), color});
    return static_cast<int>(items.size() - 1);
}

void TLUXButtonStates::MouseEnter() noexcept
{
    m_state = TLUXButtonDrawState::Hot;
    m_mouseInside = true;
}

void TLUXButtonStates::MouseLeave() noexcept
{
    m_state = TLUXButtonDrawState::Normal;
    m_mouseInside = false;
}

void TLUXButtonStates::MouseDown() noexcept
{
    m_state = TLUXButtonDrawState::Pressed;
}

void TLUXButtonStates::MouseUp() noexcept
{
    m_state = TLUXButtonDrawState::Normal;
}

bool TLUXButtonStates::KeyDown(uint16_t key, bool modifiers) noexcept
{
    if (!IsPressKey(key, modifiers))
        return false;
    m_state = TLUXButtonDrawState::Pressed;
    return true;
}

bool TLUXButtonStates::KeyUp(uint16_t key, bool modifiers) noexcept
{
    if (!IsPressKey(key, modifiers))
        return false;
    m_state = TLUXButtonDrawState::Normal;
    return true;
}

void TLUXButtonStates::FocusGained() noexcept
{
    m_state = TLUXButtonDrawState::Focused;
}

void TLUXButtonStates::FocusLost() noexcept
{
    m_state = TLUXButtonDrawState::Normal;
}

void TLUXButtonStates::EnabledChanged(bool enabled) noexcept
{
    if (!enabled)
        m_state = TLUXButtonDrawState::Disabled;
    else
        m_state = m_mouseInside ? TLUXButtonDrawState::Hot : TLUXButtonDrawState::Normal;
}

} // namespace controls
