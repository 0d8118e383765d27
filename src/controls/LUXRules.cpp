/*
 * Computes a combo box's width, fills a colour box and picks its item, and tracks how a button is
 * to be drawn. The three colour tables supply ColorBoxItems, while ColorItemName looks only in the
 * system table and writes other colours as numbers. SelectColorItem works on a list laid out as
 * ColorBoxItems does it, with the custom item at index 0, and may lengthen that list. In
 * TLUXButtonStates each accepted event simply replaces the drawing state; the mouse-inside flag is
 * all that is remembered beside it.
 */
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

struct TNamedColor
{
    const char* identifier; // after "cl"
    const char* prettyName;
    uint32_t color;
};

// The high bit marks a colour as an index into the system's colours rather than a colour value, so
// the theme can change what it looks like.
constexpr uint32_t kSystem = 0x80000000;

// Red is the lowest byte and blue the third: Maroon is 0x000080 and Navy 0x800000. The order of
// each table is the order the box shows.
constexpr TNamedColor kStandardColors[] = {
    {"Black", "Black", 0x000000}, {"Maroon", "Maroon", 0x000080},   {"Green", "Green", 0x008000},
    {"Olive", "Olive", 0x008080}, {"Navy", "Navy", 0x800000},       {"Purple", "Purple", 0x800080},
    {"Teal", "Teal", 0x808000},   {"Gray", "Gray", 0x808080},       {"Silver", "Silver", 0xC0C0C0},
    {"Red", "Red", 0x0000FF},     {"Lime", "Lime", 0x00FF00},       {"Yellow", "Yellow", 0x00FFFF},
    {"Blue", "Blue", 0xFF0000},   {"Fuchsia", "Fuchsia", 0xFF00FF}, {"Aqua", "Aqua", 0xFFFF00},
    {"White", "White", 0xFFFFFF},
};

constexpr TNamedColor kExtendedColors[] = {
    {"MoneyGreen", "Money green", 0xC0DCC0},
    {"SkyBlue", "Sky blue", 0xF0CAA6},
    {"Cream", "Cream", 0xF0FBFF},
    {"MedGray", "Medium gray", 0xA4A0A0},
};

// The indices are not contiguous: 25 is left out, and 31 is named by ColorItemName although the
// box never lists it from here.
constexpr TNamedColor kSystemColors[] = {
    {"ScrollBar", "Scroll bar", kSystem | 0},
    {"Background", "Background", kSystem | 1},
    {"ActiveCaption", "Active caption", kSystem | 2},
    {"InactiveCaption", "Inactive caption", kSystem | 3},
    {"Menu", "Menu", kSystem | 4},
    {"Window", "Window", kSystem | 5},
    {"WindowFrame", "Window frame", kSystem | 6},
    {"MenuText", "Menu text", kSystem | 7},
    {"WindowText", "Window text", kSystem | 8},
    {"CaptionText", "Caption text", kSystem | 9},
    {"ActiveBorder", "Active border", kSystem | 10},
    {"InactiveBorder", "Inactive border", kSystem | 11},
    {"AppWorkspace", "Application workspace", kSystem | 12},
    {"Highlight", "Highlight", kSystem | 13},
    {"HighlightText", "Highlight text", kSystem | 14},
    {"BtnFace", "Button face", kSystem | 15},
    {"BtnShadow", "Button shadow", kSystem | 16},
    {"GrayText", "Gray text", kSystem | 17},
    {"BtnText", "Button text", kSystem | 18},
    {"InactiveCaptionText", "Inactive caption text", kSystem | 19},
    {"BtnHighlight", "Button highlight", kSystem | 20},
    {"3DDkShadow", "3D dark shadow", kSystem | 21},
    {"3DLight", "3D light", kSystem | 22},
    {"InfoText", "Info text", kSystem | 23},
    {"InfoBk", "Info background", kSystem | 24},
    {"HotLight", "Hot light", kSystem | 26},
    {"GradientActiveCaption", "Gradient active caption", kSystem | 27},
    {"GradientInactiveCaption", "Gradient inactive caption", kSystem | 28},
    {"MenuHighlight", "Menu highlight", kSystem | 29},
    {"MenuBar", "Menu bar", kSystem | 30},
};

// Taking the array by reference lets N be deduced, so a table can grow without a count to update.
// The same entry reads "Money green" or "clMoneyGreen".
template <size_t N> void AddColors(std::vector<TColorItem>& items, const TNamedColor (&colors)[N], bool pretty)
{
    for (const TNamedColor& color : colors)
        items.push_back({pretty ? std::string(color.prettyName) : std::string("cl") + color.identifier, color.color});
}

} // namespace

std::vector<TColorItem> ColorBoxItems(unsigned style, uint32_t defaultColor)
{
    const bool pretty = (style & cbPrettyNames) != 0;
    std::vector<TColorItem> items;
    // Has to stay the first item, since SelectColorItem takes index 0 for the custom one. It
    // starts out black, like the standard "Black", which is one reason that search skips it.
    if (style & cbCustomColor)
        items.push_back({pretty ? "Custom..." : "clCustom", 0x000000});
    if (style & cbIncludeNone)
        items.push_back({pretty ? "None" : "clNone", kColorBoxNone});
    // Without a given defaultColor this item has the same colour as "None", and a search for that
    // colour then stops at "None" if both are listed.
    if (style & cbIncludeDefault)
        items.push_back({pretty ? "Default" : "clDefault", defaultColor});
    if (style & cbStandardColors)
        AddColors(items, kStandardColors, pretty);
    if (style & cbExtendedColors)
        AddColors(items, kExtendedColors, pretty);
    if (style & cbSystemColors)
        AddColors(items, kSystemColors, pretty);
    return items;
}

int ComboAutoWidth(std::string_view text, const std::vector<std::string>& items,
                   const std::function<int(std::string_view)>& measure, int buttonWidth, int maxWidth)
{
    if (text.empty() && items.empty())
        return 1;
    // A view is enough, because the text and the items both outlive the call. Of equally wide
    // texts the first is kept.
    std::string_view longest = text;
    int widest = measure(text);
    for (const std::string& item : items)
        if (const int width = measure(item); width > widest)
        {
            widest = width;
            longest = item;
        }
    const int limit = maxWidth > 0 ? maxWidth : 10000;
    // The limit holds for the text alone and the button comes on top: a text of 130 with a maximum
    // of 100 and a button of 20 gives 120, and with a maximum of 0 it gives 150.
    const int width = std::min(measure(std::string(longest) + "W"), limit);
    return width + buttonWidth;
}

std::string ColorItemName(uint32_t color, bool pretty)
{
    // A system colour follows the theme, so its code tells the user nothing: it goes by its name.
    if (color == kColorBoxNone)
        return pretty ? "None" : "clNone";
    if (color == kColorBoxDefault)
        return pretty ? "Default" : "clDefault";
    for (const TNamedColor& named : kSystemColors)
        if (named.color == color)
            return pretty ? std::string(named.prettyName) : std::string("cl") + named.identifier;
    // This system colour has a name but no entry in the table, so it is matched by itself.
    if (color == (kSystem | 31))
        return pretty ? "Form" : "clForm";
    // The result is nine characters and the terminator, which fits the buffer: red, 0x0000FF,
    // becomes "$000000FF".
    char text[16];
    std::snprintf(text, sizeof(text), "$%08X", static_cast<unsigned>(color));
    return text;
}

int SelectColorItem(std::vector<TColorItem>& items, uint32_t color, bool customColorFirst, bool prettyNames)
{
    // The custom item keeps the last colour it was given, so searching it too would select it in
    // place of the colour's own item.
    const size_t first = customColorFirst ? 1 : 0;
    for (size_t i = first; i < items.size(); ++i)
        if (items[i].color == color)
            return static_cast<int>(i);
    // The custom item only takes on the colour; the selection goes to the item added below. Asking
    // for the same colour again finds that item, so the list grows once for each new colour. The
    // empty check guards front().
    if (customColorFirst && !items.empty())
        items.front().color = color;
    items.push_back({ColorItemName(color, prettyNames), color});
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

// Goes to Normal even while the pointer is inside, and leaves m_mouseInside alone for
// EnabledChanged to use.
void TLUXButtonStates::MouseUp() noexcept
{
    m_state = TLUXButtonDrawState::Normal;
}

// Any other key, or one with modifiers, returns false and leaves the state untouched, so the
// caller can tell whether the key was used.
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

// Uses the remembered flag, so a button enabled under the pointer turns Hot without waiting for
// another MouseEnter. Focus is not remembered, so a focused button comes back as Normal or Hot.
void TLUXButtonStates::EnabledChanged(bool enabled) noexcept
{
    if (!enabled)
        m_state = TLUXButtonDrawState::Disabled;
    else
        m_state = m_mouseInside ? TLUXButtonDrawState::Hot : TLUXButtonDrawState::Normal;
}

} // namespace controls
