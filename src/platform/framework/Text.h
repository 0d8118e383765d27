// Caption helpers that need no system call: accelerator ampersands, shortcut names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

// "&Open" -> "Open", "Fish && Chips" -> "Fish & Chips".
std::string StripAccelerator(std::string_view caption);
// The accelerator character of a caption, lower-cased for ASCII, or 0 when it has none.
char32_t AcceleratorOf(std::string_view caption);
// Doubles the ampersands so that a caption shows them literally.
std::string EscapeAmpersands(std::string_view text);
// The captions of one menu with an accelerator for each that has none: the first letter or digit not taken
// by a sibling, a word's first letter before the others. A caption that already names one keeps it; one
// whose letters are all taken, and a separator ("-"), stay as they are.
std::vector<std::string> AutoAccelerators(const std::vector<std::string>& captions);

// Modifier bits of a key or mouse event.
enum Shift : unsigned
{
    ShiftNone = 0,
    ShiftShift = 1,
    ShiftAlt = 2,
    ShiftCtrl = 4,
    ShiftLeft = 8, // mouse buttons held
    ShiftRight = 16,
    ShiftMiddle = 32,
    ShiftDouble = 64,
    ShiftMeta = 128,
};
constexpr unsigned kKeyModifiers = ShiftShift | ShiftAlt | ShiftCtrl | ShiftMeta;

// Turns wheel deltas into whole notches (120 units each, as the system counts). High-resolution wheels
// send a fraction of a notch at a time: the rest is kept for the next delta, and dropped when the
// direction turns.
class WheelAccumulator
{
public:
    static constexpr int kNotch = 120;
    int Add(int delta) noexcept
    {
        if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0))
            m_rest = 0;
        m_rest += delta;
        const int notches = m_rest / kNotch;
        m_rest -= notches * kNotch;
        return notches;
    }
    void Reset() noexcept { m_rest = 0; }

private:
    int m_rest = 0;
};

// A key with modifiers. Keys are the virtual-key codes of Windows.
struct ShortCut
{
    std::uint16_t key = 0;
    unsigned shift = ShiftNone;
    bool IsEmpty() const noexcept { return key == 0; }
    friend bool operator==(const ShortCut&, const ShortCut&) = default;
};

// "Ctrl+Shift+F5", "Alt+Enter", "Del"; an empty text for an empty shortcut.
std::string ShortCutToText(ShortCut shortCut);
// The reverse; an empty shortcut when the text names no key.
ShortCut TextToShortCut(std::string_view text);

} // namespace framework
