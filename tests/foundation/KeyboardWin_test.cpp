#include "foundation/Keyboard.h"

#include <gtest/gtest.h>

namespace foundation
{
namespace
{

// The system's layout, whichever it is: letters are letters with Latin virtual keys on every layout.
TEST(KeyboardWinTest, SystemLayoutGivesLettersInTheWantedCase)
{
    SetKeyboardLayout(nullptr);
    InitKeyboard();
    EXPECT_EQ(KeyToCharacter('A', 0), "a");
    EXPECT_EQ(KeyToCharacter('A', ssShift), "A");
    EXPECT_EQ(KeyShortcutToText(MakeShortcut('C', ssCtrl)), "Ctrl+C");
    for (int key = 1; key < 256; ++key)
    {
        const std::string& name = KeyName(static_cast<uint8_t>(key));
        if (!name.empty())
        {
            EXPECT_GE(static_cast<unsigned char>(name[0]), 0x20u) << "key " << key;
        }
    }
}

} // namespace
} // namespace foundation
