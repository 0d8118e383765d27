// Key names and shortcut texts ("Ctrl+Shift+F5") both ways, the modifier state of keyboard and mouse
// with AltGr told apart from Ctrl+Alt, and the character a key gives on the user's layout. The layout
// is asked through IKeyboardLayout, so the rules run natively on injected key states.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

// The virtual-key code in the low byte, the modifier flags above it.
using TShortCut = uint16_t;
constexpr TShortCut scMeta = 0x1000;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

enum TShiftStateEnum : uint32_t
{
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssMeta = 1u << 6,
    ssAltGr = 1u << 7,
    ssCaps = 1u << 8,
};
using TShiftState = uint32_t;

// Virtual-key codes the rules below look at.
namespace vk
{
constexpr uint8_t kLButton = 0x01, kRButton = 0x02, kTab = 0x09, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
                  kCapital = 0x14, kLWin = 0x5B, kRWin = 0x5C, kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2,
                  kRControl = 0xA3, kLMenu = 0xA4, kRMenu = 0xA5;
}

using TKeyboardState = std::array<uint8_t, 256>;

// The keyboard and its layout as the system reports them.
class IKeyboardLayout
{
public:
    virtual ~IKeyboardLayout() = default;
    // As GetKeyState: bit 0x8000 while the key is down, bit 1 when it is toggled on.
    virtual uint16_t KeyState(uint8_t virtualKey) const = 0;
    virtual bool MouseButtonsSwapped() const = 0;
    // As GetKeyboardState: 0x80 for a key that is down, 1 for a toggled key.
    virtual TKeyboardState KeyboardState() const = 0;
    // The UTF-16 units the key gives with these key states; empty for a dead key or no character.
    // Must not change the layout's pending dead-key state.
    virtual std::u16string ToUnicode(uint8_t virtualKey, const TKeyboardState& state) const = 0;
    // False for a key that gives no character without modifiers whatever the state (a cheap look at
    // the layout's tables before the dearer ToUnicode); true when that cannot be told.
    virtual bool GivesCharacter(uint8_t) const { return true; }
    // True when the current layout has an AltGr key; false whenever that cannot be told.
    virtual bool DetectAltGr() const = 0;
};

// The system's keyboard (natively: no key down, no characters).
IKeyboardLayout& SystemKeyboardLayout();
// Null puts the system's back. Call InitKeyboard afterwards; main thread only.
void SetKeyboardLayout(IKeyboardLayout* layout);

// Start-up: detects AltGr, then builds the key-name table from the layout.
void InitKeyboard();
bool HasKeyboardAltGr() noexcept;
// The name of a virtual key, empty when it has none.
const std::string& KeyName(uint8_t virtualKey);

TShiftState GetCurrentShiftState();
TShortCut MakeShortcut(uint8_t virtualKey, TShiftState shift) noexcept;
// Modifier texts in the order Ctrl, Shift, Alt, WinKey, then the key's name; empty for a key without one.
std::string KeyShortcutToText(TShortCut shortCut);
// Modifiers in any order ("Cmd+" for "WinKey+"); 0 when the rest names no key.
TShortCut TextToKeyShortcut(std::string_view text);
// The modifier prefix rewritten in the canonical order, the rest unchanged.
std::string NormalizeShortcutText(std::string_view text);
// One character (UTF-8) or empty: what the key gives with the wanted modifiers, of those held now.
std::string KeyToCharacter(uint8_t virtualKey, TShiftState wanted);
// The shortcuts edit fields handle themselves; compared exactly.
bool IsEditingShortcut(std::string_view text) noexcept;

} // namespace foundation
