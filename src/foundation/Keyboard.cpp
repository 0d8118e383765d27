/*
 * Converts between virtual keys, shortcut codes and their texts, and works out the held modifiers
 * and the character a key gives. Shortcut texts are written and read through one table of 256 key
 * names, built by InitKeyboard or else on first use. InitKeyboard stores the AltGr flag before it
 * builds the table, because CharacterOfKey reads that flag. A new layout set by SetKeyboardLayout
 * leaves the flag and a built table as they were until InitKeyboard runs again.
 */
#include "foundation/Keyboard.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>

namespace foundation
{
namespace
{

// Ties the three forms of one modifier together: the shift-state bit, the shortcut flag and the
// text. Parsing, writing and MakeShortcut all loop over these rows.
struct ModifierName
{
    TShiftStateEnum state;
    TShortCut flag;
    std::string_view text;
};

// The order of every text made here.
constexpr std::array kModifiers{
    ModifierName{ssCtrl, scCtrl, "Ctrl+"},
    ModifierName{ssShift, scShift, "Shift+"},
    ModifierName{ssAlt, scAlt, "Alt+"},
    ModifierName{ssMeta, scMeta, "WinKey+"},
};
// Accepted in parsing only; it sets ssMeta, which is written back as "WinKey+".
constexpr std::string_view kCmdText = "Cmd+";

struct FixedName
{
    uint8_t key;
    std::string_view name;
};

// These names win over the layout: key 186 is ";" even where the layout gives another character
// for it.
constexpr std::array kFixedNames{
    FixedName{8, "BkSp"},   FixedName{9, "Tab"},    FixedName{12, "Clear"}, FixedName{13, "Enter"},
    FixedName{27, "Esc"},   FixedName{32, "Space"}, FixedName{33, "PgUp"},  FixedName{34, "PgDn"},
    FixedName{35, "End"},   FixedName{36, "Home"},  FixedName{37, "Left"},  FixedName{38, "Up"},
    FixedName{39, "Right"}, FixedName{40, "Down"},  FixedName{45, "Ins"},   FixedName{46, "Del"},
    FixedName{106, "Num*"}, FixedName{107, "Num+"}, FixedName{109, "Num-"}, FixedName{111, "Num/"},
    FixedName{186, ";"},    FixedName{187, "="},    FixedName{188, ","},    FixedName{189, "-"},
    FixedName{190, "."},    FixedName{191, "/"},    FixedName{192, "`"},    FixedName{219, "["},
    FixedName{220, "\\"},   FixedName{221, "]"},    FixedName{222, "'"},
};

// The modifiers stand in the order ModifierText writes, so "Shift+Ctrl+Z" matches only after
// NormalizeShortcutText. That function also turns a lone "Cmd+" into the "WinKey+" entry.
constexpr std::array<std::string_view, 28> kEditingShortcuts{
    "BkSp",      "Del",       "Left",       "Right",      "Space",        "WinKey+",         "Shift+F10",
    "Shift+Del", "Shift+Ins", "Shift+Home", "Shift+End",  "Shift+Left",   "Shift+Right",     "Ctrl+A",
    "Ctrl+C",    "Ctrl+V",    "Ctrl+X",     "Ctrl+Z",     "Ctrl+BkSp",    "Ctrl+Del",        "Ctrl+Ins",
    "Ctrl+Home", "Ctrl+End",  "Ctrl+Left",  "Ctrl+Right", "Ctrl+Shift+Z", "Ctrl+Shift+Left", "Ctrl+Shift+Right",
};

// `fixed` marks names that do not come from the layout: the build does not ask the layout for
// them, and TextToKeyShortcut searches them first.
struct KeyTable
{
    std::array<std::string, 256> names;
    std::array<bool, 256> fixed{};
    bool built = false;
};

IKeyboardLayout* s_layout = nullptr;
bool s_hasAltGr = false;
KeyTable s_table;

IKeyboardLayout& Layout()
{
    return s_layout != nullptr ? *s_layout : SystemKeyboardLayout();
}

bool IsDown(uint8_t state) noexcept
{
    return (state & 0x80) != 0;
}

// The character of `virtualKey` with the modifiers `wanted`, from the keyboard state `state`.
std::string CharacterOfKey(const IKeyboardLayout& layout, TKeyboardState state, uint8_t virtualKey, TShiftState wanted)
{
    // `state` is this call's own copy. Keys are only released in it, never pressed, so a wanted
    // modifier that is not held is not added to the key state.
    const auto release = [&state](uint8_t key) { state[key] &= static_cast<uint8_t>(~0x80); };
    const bool altGrHeld = s_hasAltGr && IsDown(state[vk::kRMenu]);
    if ((wanted & ssCtrl) == 0)
    {
        release(vk::kRControl);
        // The system pairs AltGr with a left Ctrl, and the layout needs both to give the AltGr
        // character, so that Ctrl stays down while AltGr is held and wanted.
        if (!(altGrHeld && (wanted & ssAltGr) != 0))
            release(vk::kLControl);
    }
    if ((wanted & ssAlt) == 0)
    {
        release(vk::kLMenu);
        // With AltGr on the layout, the right Alt key is AltGr and is handled below.
        if (!s_hasAltGr)
            release(vk::kRMenu);
    }
    // An unwanted AltGr goes together with its paired left Ctrl. With left Alt also down, the Ctrl
    // counts as a real one, the same rule as in GetCurrentShiftState.
    if (altGrHeld && (wanted & ssAltGr) == 0)
    {
        release(vk::kRMenu);
        if (!IsDown(state[vk::kLMenu]))
            release(vk::kLControl);
    }
    // Caps Lock counts by its toggle bit, the lowest one, not by whether the key is down.
    if ((wanted & ssCaps) == 0)
        state[vk::kCapital] &= static_cast<uint8_t>(~1);
    if ((wanted & ssShift) == 0)
    {
        release(vk::kLShift);
        release(vk::kRShift);
        release(vk::kShift);
    }
    // The side-neutral Ctrl and Alt entries must agree with the sided ones changed above, or the
    // layout would still see the modifier as held.
    if (!IsDown(state[vk::kLControl]) && !IsDown(state[vk::kRControl]))
        release(vk::kControl);
    if (!IsDown(state[vk::kLMenu]) && !IsDown(state[vk::kRMenu]))
        release(vk::kMenu);

    const std::string produced = rtl::Utf16ToUtf8(layout.ToUnicode(virtualKey, state));
    // A dead key gives nothing and some keys give several characters; both end as an empty result.
    if (produced.empty() || rtl::Utf8Length(produced) != 1)
        return {};
    // Shift and Caps Lock cancel each other: either alone gives upper case, both or neither lower
    // case.
    const bool upper = ((wanted & ssShift) != 0) != ((wanted & ssCaps) != 0);
    const std::string cased = upper ? rtl::Utf8UpperCase(produced) : rtl::Utf8LowerCase(produced);
    // A case mapping may yield more than one code point; only the first is kept.
    return cased.substr(0, rtl::DecodeUtf8(cased).length);
}

void BuildKeyTable()
{
    // Filled locally and moved into s_table at the end, so an exception on the way leaves the
    // previous table in place.
    KeyTable table;
    for (const FixedName& fixed : kFixedNames)
    {
        table.names[fixed.key] = fixed.name;
        table.fixed[fixed.key] = true;
    }
    for (uint8_t key = '0'; key <= '9'; ++key)
    {
        table.names[key] = std::string(1, static_cast<char>(key));
        // The keypad digit shares the name: '5' is key 53 and also names 53 - 48 + 96 = 101.
        // Reading "5" back gives 53, the lower code.
        table.names[key - '0' + 96] = table.names[key];
        table.fixed[key] = table.fixed[key - '0' + 96] = true;
    }
    for (uint8_t key = 'A'; key <= 'Z'; ++key)
    {
        table.names[key] = std::string(1, static_cast<char>(key));
        table.fixed[key] = true;
    }
    for (int key = 112; key <= 135; ++key)
    {
        // Key 112 becomes "F1" and key 135 "F24".
        table.names[key] = "F" + std::to_string(key - 111);
        table.fixed[key] = true;
    }
    // A control character is no name: it could not be typed back nor stored as text. The keyboard's
    // state is read once for all keys: each reading is a round trip to the window system.
    const IKeyboardLayout& layout = Layout();
    const TKeyboardState state = layout.KeyboardState();
    for (int key = 1; key < 256; ++key)
        if (!table.fixed[key] && layout.GivesCharacter(static_cast<uint8_t>(key)))
        {
            std::string character = CharacterOfKey(layout, state, static_cast<uint8_t>(key), 0);
            // An empty character becomes code point 0, which the range test below rejects, so the
            // key stays without a name.
            const char32_t codePoint = character.empty() ? 0 : rtl::DecodeUtf8(character).codePoint;
            if (codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0))
                table.names[key] = std::move(character);
        }
    table.built = true;
    s_table = std::move(table);
}

const KeyTable& Table()
{
    if (!s_table.built)
        BuildKeyTable();
    return s_table;
}

// Takes the modifier words at the start of `text`; `rest` is what follows them.
TShiftState ParseModifiers(std::string_view text, std::string_view& rest)
{
    TShiftState state = 0;
    // The table is tried from its start after each match, so any order and repeats are accepted:
    // "Shift+Ctrl+Shift+A" leaves "A" with ssShift and ssCtrl set. The comparison is
    // case-sensitive.
    for (;;)
    {
        bool matched = false;
        for (const ModifierName& modifier : kModifiers)
            if (text.starts_with(modifier.text))
            {
                state |= modifier.state;
                text.remove_prefix(modifier.text.size());
                matched = true;
                break;
            }
        if (!matched && text.starts_with(kCmdText))
        {
            state |= ssMeta;
            text.remove_prefix(kCmdText.size());
            matched = true;
        }
        if (!matched)
            break;
    }
    rest = text;
    return state;
}

std::string ModifierText(TShiftState state)
{
    // State bits without a row in kModifiers, such as ssAltGr or ssCaps, leave no trace in the
    // text.
    std::string text;
    for (const ModifierName& modifier : kModifiers)
        if ((state & modifier.state) != 0)
            text += modifier.text;
    return text;
}

} // namespace

void SetKeyboardLayout(IKeyboardLayout* layout)
{
    // Only the pointer is kept, so the layout object must outlive its use here.
    s_layout = layout;
}

void InitKeyboard()
{
    s_hasAltGr = Layout().DetectAltGr();
    BuildKeyTable();
}

bool HasKeyboardAltGr() noexcept
{
    return s_hasAltGr;
}

const std::string& KeyName(uint8_t virtualKey)
{
    // The reference points into s_table; a later InitKeyboard can change the text behind it.
    return Table().names[virtualKey];
}

TShiftState GetCurrentShiftState()
{
    const IKeyboardLayout& layout = Layout();
    const auto down = [&layout](uint8_t key) { return (layout.KeyState(key) & 0x8000) != 0; };
    TShiftState state = 0;
    TShiftState left = ssLeft, right = ssRight;
    // With swapped buttons, the left-button code reports ssRight and the right-button code ssLeft.
    if (layout.MouseButtonsSwapped())
        std::swap(left, right);
    if (down(vk::kLButton))
        state |= left;
    if (down(vk::kRButton))
        state |= right;
    // The side-neutral Ctrl and Alt codes are not asked here, since an AltGr press sets them too.
    if (s_hasAltGr)
    {
        // The system sends a left Ctrl with every AltGr press: that one is no Ctrl.
        if (down(vk::kLControl) && (!down(vk::kRMenu) || down(vk::kLMenu)))
            state |= ssCtrl;
        if (down(vk::kRMenu))
            state |= ssAltGr;
    }
    else
    {
        if (down(vk::kRMenu) || down(vk::kMenu))
            state |= ssAlt;
        if (down(vk::kLControl) || down(vk::kControl))
            state |= ssCtrl;
    }
    if (down(vk::kRControl))
        state |= ssCtrl;
    if (down(vk::kLMenu))
        state |= ssAlt;
    if (down(vk::kShift))
        state |= ssShift;
    if (down(vk::kLWin) || down(vk::kRWin))
        state |= ssMeta;
    if ((layout.KeyState(vk::kCapital) & 1) != 0)
        state |= ssCaps;
    return state;
}

TShortCut MakeShortcut(uint8_t virtualKey, TShiftState shift) noexcept
{
    // F5 (116, 0x74) with Ctrl and Shift gives 0x74 | 0x4000 | 0x2000 = 0x6074.
    TShortCut code = virtualKey;
    for (const ModifierName& modifier : kModifiers)
        if ((shift & modifier.state) != 0)
            code |= modifier.flag;
    return code;
}

std::string KeyShortcutToText(TShortCut shortCut)
{
    // The low byte is the key: 0x6074 splits into 0x74 and the Ctrl and Shift flags, giving
    // "Ctrl+Shift+F5".
    const std::string& name = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
    if (name.empty())
        return {};
    TShiftState state = 0;
    for (const ModifierName& modifier : kModifiers)
        if ((shortCut & modifier.flag) != 0)
            state |= modifier.state;
    return ModifierText(state) + name;
}

TShortCut TextToKeyShortcut(std::string_view text)
{
    std::string_view rest;
    const TShiftState state = ParseModifiers(text, rest);
    if (rest.empty())
        return 0;
    // The fixed names first: a layout that also gives "." for the keypad's decimal key must not take
    // the main key's name from it.
    const KeyTable& table = Table();
    // Within a pass the lowest key code wins. The search starts at 8, which leaves out the
    // mouse-button codes.
    for (const bool fixedPass : {true, false})
        for (int key = 8; key < 256; ++key)
            if (table.fixed[key] == fixedPass && table.names[key] == rest)
                return MakeShortcut(static_cast<uint8_t>(key), state);
    return 0;
}

std::string NormalizeShortcutText(std::string_view text)
{
    std::string_view rest;
    const TShiftState state = ParseModifiers(text, rest);
    // The rest is not looked up as a key name: "Shift+Cmd+Ctrl+Foo" becomes
    // "Ctrl+Shift+WinKey+Foo".
    return ModifierText(state) + std::string(rest);
}

std::string KeyToCharacter(uint8_t virtualKey, TShiftState wanted)
{
    const IKeyboardLayout& layout = Layout();
    return CharacterOfKey(layout, layout.KeyboardState(), virtualKey, wanted);
}

bool IsEditingShortcut(std::string_view text) noexcept
{
    return std::find(kEditingShortcuts.begin(), kEditingShortcuts.end(), text) != kEditingShortcuts.end();
}

} // namespace foundation
