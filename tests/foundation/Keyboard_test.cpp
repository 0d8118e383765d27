#include "foundation/Keyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace foundation
{
namespace
{

// A German-like layout: letters, AltGr+Q gives "@", the key beside the left Shift gives "<", the
// keypad's decimal key ".", Ctrl+Break a control character, and one dead key.
class FakeLayout final : public IKeyboardLayout
{
public:
    uint16_t KeyState(uint8_t key) const override
    {
        return static_cast<uint16_t>(((keys[key] & 0x80) != 0 ? 0x8000 : 0) | (keys[key] & 1));
    }
    bool MouseButtonsSwapped() const override { return swapped; }
    TKeyboardState KeyboardState() const override { return keys; }
    std::u16string ToUnicode(uint8_t key, const TKeyboardState& state) const override
    {
        const bool shift = ((state[vk::kShift] & 0x80) != 0) != ((state[vk::kCapital] & 1) != 0);
        const bool altGr = (state[vk::kControl] & 0x80) != 0 && (state[vk::kMenu] & 0x80) != 0;
        if (key >= 'A' && key <= 'Z')
        {
            if (altGr)
                return key == 'Q' ? u"@" : u"";
            return std::u16string(1, static_cast<char16_t>(shift ? key : key - 'A' + 'a'));
        }
        switch (key)
        {
        case 0x03:
            return u"\x03";
        case 0x6E:
            return u".";
        case 0xE2:
            return u"<";
        case 0xDD: // dead acute
            return u"";
        case 0xE5:
            return u"ab";
        default:
            return u"";
        }
    }
    bool DetectAltGr() const override { return altGr; }

    void Press(std::initializer_list<uint8_t> pressed)
    {
        for (const uint8_t key : pressed)
            keys[key] |= 0x80;
    }

    TKeyboardState keys{};
    bool swapped = false;
    bool altGr = false;
};

class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override { Use(); }
    void TearDown() override
    {
        SetKeyboardLayout(nullptr);
        InitKeyboard();
    }
    void Use()
    {
        SetKeyboardLayout(&layout);
        InitKeyboard();
    }

    FakeLayout layout;
};

TEST_F(KeyboardTest, ShortcutTextsGoBothWays)
{
    struct Case
    {
        TShortCut code;
        std::string_view text;
    };
    for (const Case& c : {Case{scCtrl | scShift | 0x74, "Ctrl+Shift+F5"}, Case{scAlt | 0x0D, "Alt+Enter"},
                          Case{scMeta | 'Q', "WinKey+Q"}, Case{'0', "0"}, Case{0x6B, "Num+"},
                          Case{scCtrl | 0x6B, "Ctrl+Num+"}, Case{scCtrl | 0xDC, "Ctrl+\\"}, Case{scAlt | 0xC0, "Alt+`"},
                          Case{0x87, "F24"}, Case{scShift | scAlt | 0x0D, "Shift+Alt+Enter"}})
    {
        EXPECT_EQ(KeyShortcutToText(c.code), c.text);
        EXPECT_EQ(TextToKeyShortcut(c.text), c.code) << c.text;
    }
    // The keypad digits share the main digits' names; parsing gives the main key.
    EXPECT_EQ(KeyShortcutToText(0x60), "0");
    EXPECT_EQ(MakeShortcut('X', ssCtrl | ssAlt | ssLeft | ssCaps), scCtrl | scAlt | 'X');
}

TEST_F(KeyboardTest, ParsingTakesModifiersInAnyOrderAndRejectsUnknownKeys)
{
    EXPECT_EQ(TextToKeyShortcut("Shift+Ctrl+F5"), scCtrl | scShift | 0x74);
    EXPECT_EQ(TextToKeyShortcut("Cmd+Q"), scMeta | 'Q');
    for (const std::string_view bad : {"Ctrl+Foo", "Ctrl+", "", "ctrl+A", "Ctrl+a", "WinKey+", "F25"})
        EXPECT_EQ(TextToKeyShortcut(bad), 0) << bad;

    EXPECT_EQ(NormalizeShortcutText("Shift+Ctrl+X"), "Ctrl+Shift+X");
    EXPECT_EQ(NormalizeShortcutText("Cmd+Alt+Q"), "Alt+WinKey+Q");
    EXPECT_EQ(NormalizeShortcutText("Alt+Shift+Enter"), "Shift+Alt+Enter");
    EXPECT_EQ(NormalizeShortcutText("Num+"), "Num+");
}

TEST_F(KeyboardTest, EditingShortcutsCompareExactly)
{
    EXPECT_TRUE(IsEditingShortcut("Ctrl+C"));
    EXPECT_TRUE(IsEditingShortcut("Ctrl+Shift+Right"));
    EXPECT_TRUE(IsEditingShortcut("WinKey+"));
    EXPECT_FALSE(IsEditingShortcut("ctrl+c"));
    EXPECT_FALSE(IsEditingShortcut("Ctrl+Shift+C"));
}

TEST_F(KeyboardTest, OtherKeysAreNamedByTheLayout)
{
    EXPECT_EQ(KeyName(0xE2), "<");
    EXPECT_EQ(TextToKeyShortcut("Ctrl+<"), scCtrl | 0xE2);
    EXPECT_EQ(KeyName(0x6E), ".");
    // The main key keeps its name when the layout gives the keypad key the same character.
    EXPECT_EQ(TextToKeyShortcut("Ctrl+."), scCtrl | 0xBE);
    EXPECT_EQ(KeyName(0x03), "");
    EXPECT_EQ(KeyName(0xDD), "]");
    EXPECT_EQ(KeyName(0xE5), "");
    EXPECT_EQ(KeyShortcutToText(scCtrl | 0xE5), "");
}

TEST_F(KeyboardTest, ShiftStateTellsAltGrFromCtrlAlt)
{
    struct Case
    {
        bool altGrLayout;
        bool swapped;
        std::initializer_list<uint8_t> down;
        bool capsOn;
        TShiftState expected;
    };
    const Case cases[] = {
        // AltGr: the system's left Ctrl and both generic keys come with it.
        {true, false, {vk::kLControl, vk::kRMenu, vk::kControl, vk::kMenu}, false, ssAltGr},
        {true, false, {vk::kLControl, vk::kLMenu, vk::kControl, vk::kMenu}, false, ssCtrl | ssAlt},
        {true, false, {vk::kLControl, vk::kRMenu, vk::kRControl, vk::kControl, vk::kMenu}, false, ssAltGr | ssCtrl},
        {false, false, {vk::kLControl, vk::kRMenu, vk::kControl, vk::kMenu}, false, ssCtrl | ssAlt},
        {false, true, {vk::kLButton}, false, ssRight},
        {false, false, {vk::kLButton, vk::kRButton}, false, ssLeft | ssRight},
        {false, false, {vk::kShift, vk::kLShift, vk::kRWin}, true, ssShift | ssMeta | ssCaps},
    };
    for (const Case& c : cases)
    {
        layout.keys.fill(0);
        layout.altGr = c.altGrLayout;
        layout.swapped = c.swapped;
        layout.Press(c.down);
        if (c.capsOn)
            layout.keys[vk::kCapital] = 1;
        Use();
        EXPECT_EQ(GetCurrentShiftState(), c.expected) << "case " << (&c - cases);
    }
}

TEST_F(KeyboardTest, KeyToCharacterDropsUnwantedModifiers)
{
    EXPECT_EQ(KeyToCharacter('A', 0), "a");
    // A wanted Shift that isn't held is not pressed, but the case follows it.
    EXPECT_EQ(KeyToCharacter('A', ssShift), "A");
    layout.Press({vk::kShift, vk::kLShift});
    EXPECT_EQ(KeyToCharacter('A', 0), "a");
    layout.keys[vk::kCapital] = 1;
    EXPECT_EQ(KeyToCharacter('A', ssShift | ssCaps), "a");
    EXPECT_EQ(KeyToCharacter('A', ssCaps), "A");
    EXPECT_EQ(KeyToCharacter(0xDD, 0), "");
    EXPECT_EQ(KeyToCharacter(0xE5, 0), "");

    layout.keys.fill(0);
    layout.altGr = true;
    layout.Press({vk::kLControl, vk::kRMenu, vk::kControl, vk::kMenu});
    Use();
    EXPECT_EQ(KeyToCharacter('Q', ssAltGr), "@");
    EXPECT_EQ(KeyToCharacter('Q', 0), "q");
    // Ctrl wanted with AltGr unwanted: the left Ctrl of AltGr goes, so no generic Alt+Ctrl remains.
    EXPECT_EQ(KeyToCharacter('Q', ssCtrl), "q");
}

} // namespace
} // namespace foundation
