// Native builds have no keyboard: no key is down and no key gives a character.
#include "foundation/Keyboard.h"

namespace foundation
{
namespace
{

class NoKeyboard final : public IKeyboardLayout
{
public:
    uint16_t KeyState(uint8_t) const override { return 0; }
    bool MouseButtonsSwapped() const override { return false; }
    TKeyboardState KeyboardState() const override { return {}; }
    std::u16string ToUnicode(uint8_t, const TKeyboardState&) const override { return {}; }
    bool DetectAltGr() const override { return false; }
};

} // namespace

IKeyboardLayout& SystemKeyboardLayout()
{
    static NoKeyboard layout;
    return layout;
}

} // namespace foundation
