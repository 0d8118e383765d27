// The decisions of the program's own controls, as pure functions and small state machines: the
// auto-width of a combo box, the colour box's choice of an item for a colour, the drawing state of the
// panel-based button and the one size of a button panel's buttons. The controls only apply them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

// The preferred width of a combo box that fits its longest text: the widest of the current text and
// the items, measured with "W" appended and limited to `maxWidth` (10000 for none), plus room for the
// drop-down button (`buttonWidth`, the preferred height); 1 with no text and no items.
int ComboAutoWidth(std::string_view text, const std::vector<std::string>& items,
                   const std::function<int(std::string_view)>& measure, int buttonWidth, int maxWidth);

struct TColorItem
{
    std::string name;
    uint32_t color;
    bool operator==(const TColorItem&) const = default;
};

// TColorBoxStyle
constexpr unsigned cbStandardColors = 1; // the sixteen colours of the old palette
constexpr unsigned cbExtendedColors = 2; // money green, sky blue, cream, medium grey
constexpr unsigned cbSystemColors = 4;   // the system's colours, which follow the theme
constexpr unsigned cbIncludeNone = 8;
constexpr unsigned cbIncludeDefault = 16;
constexpr unsigned cbCustomColor = 32; // a first item that takes any colour
constexpr unsigned cbPrettyNames = 64; // "Black" rather than "clBlack"
constexpr unsigned kDefaultColorBoxStyle = cbStandardColors | cbExtendedColors | cbSystemColors | cbPrettyNames;
constexpr uint32_t kColorBoxNone = 0x1FFFFFFF;
constexpr uint32_t kColorBoxDefault = 0x20000000;

// The items of a colour box of `style`, in the order the box lists them; the default item shows
// `defaultColor`.
std::vector<TColorItem> ColorBoxItems(unsigned style, uint32_t defaultColor = kColorBoxNone);

// The name of a colour the box did not list: a system colour's, "None" or "Default" for those codes,
// else "$" and the colour as eight hexadecimal digits.
std::string ColorItemName(uint32_t color, bool pretty = true);
// The index to select for `color`: an item that has it (the first skipped when it is the custom
// item), else a new item at the end (and the custom item takes the colour too).
int SelectColorItem(std::vector<TColorItem>& items, uint32_t color, bool customColorFirst, bool prettyNames = true);

// The panel-based button's drawing states.
enum class TLUXButtonDrawState : uint8_t
{
    Normal = 0,
    Disabled = 1,
    Pressed = 2,
    Focused = 3,
    Hot = 4,
};

class TLUXButtonStates
{
public:
    TLUXButtonDrawState State() const noexcept { return m_state; }
    bool MouseInside() const noexcept { return m_mouseInside; }
    void MouseEnter() noexcept;
    void MouseLeave() noexcept;
    void MouseDown() noexcept;
    void MouseUp() noexcept;
    // Enter or Space without modifiers; KeyUp answers whether the button is clicked.
    bool KeyDown(uint16_t key, bool modifiers) noexcept;
    bool KeyUp(uint16_t key, bool modifiers) noexcept;
    void FocusGained() noexcept;
    void FocusLost() noexcept;
    void EnabledChanged(bool enabled) noexcept;

private:
    TLUXButtonDrawState m_state = TLUXButtonDrawState::Normal;
    bool m_mouseInside = false;
};

} // namespace controls
