/*
 * Orders and filters the command rows with their hot keys, checks a hot key against the ones
 * already set, writes it into a form's lists, and pairs cm_Delete hot keys with Shift-reversed
 * partners. Row data runs from BuildCommandRowsIndex, which groups hot keys by command and sorts
 * the rows, to FilterCommandRows, which can run again on the same index for another filter text.
 * The conflict check and the apply step share one rule for where a hot key belongs: the lists of
 * the checked controls, or the form's own list when none is checked. No state is kept between
 * calls. The functions that change hot keys work directly on the lists passed in, so entry
 * pointers taken earlier should not be reused after a change.
 */
#include "options/HotkeysRules.h"

#include "foundation/StringUtils.h"
#include "main/commands/CommandParams.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

namespace options
{

namespace
{

// Filled by position with what uses the key, then where: a command and its list's owner in
// CheckHotkeyConflicts, a typing action and the keys category in TypingConflictAction.
const rtl::ResourceString rsHotkeyConflictUsedFor{"ulng.rshotkeyconflictusedfor", "used for %s in %s"};
const rtl::ResourceString rsHotkeyConflictSameCommand{"ulng.rshotkeyconflictsamecommand",
                                                      "used for this command but with different parameters"};
// Split at ';' and indexed by the typing action's number, so the order of the names is part of the
// meaning: 0 is None, 2 is Quick Search. A translation has to keep the order and the separators.
const rtl::ResourceString rsTypingActions{"ulng.rsoptletters", "None;Command Line;Quick Search;Quick Filter"};
const rtl::ResourceString rsHotkeysKeysCategory{"ulng.rshotkeystypingcategory", "Keys"};
const rtl::ResourceString rsHotkeySequenceCannotPair{
    "ulng.rshotkeysequencecannotpair",
    "Shortcut %s for cm_Delete is a sequence shortcut for which a hotkey with reversed Shift cannot be "
    "assigned. This setting might not work."};
// The arguments are the cm_Delete shortcut, its Shift-reversed counterpart, and the command that
// now holds the counterpart.
const rtl::ResourceString rsHotkeyDeletePartnerTaken{
    "ulng.rshotkeydeletepartnertaken",
    "For this setting to work with shortcut %s, shortcut %s must be assigned to cm_Delete but it is already "
    "assigned to %s. Do you want to change it?"};
const rtl::ResourceString rsHotkeyDeleteOverrides{"ulng.rshotkeydeleteoverrides",
                                                  "Shortcut %s for cm_Delete has a parameter that overrides this "
                                                  "setting. Do you want to change this parameter to use the "
                                                  "global setting?"};
// The partner's shortcut comes first, as its parameter is the one to change; the shortcut it has
// to match comes second.
const rtl::ResourceString rsHotkeyDeleteMatchPartner{"ulng.rshotkeydeletematchpartner",
                                                     "Shortcut %s for cm_Delete needs to have a parameter changed "
                                                     "to match shortcut %s. Do you want to change it?"};
const rtl::ResourceString rsHotkeyDeleteRegister{"ulng.rshotkeydeleteregister",
                                                 "Shortcut %s for cm_Delete will be registered, so it can be used "
                                                 "to reverse this setting."};

constexpr std::string_view kDeleteCommand = "cm_Delete";

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Compares byte by byte after folding ASCII letters. The bytes are taken as unsigned, so UTF-8
// bytes above 127 sort after ASCII whether or not char is signed. When one text is the start of
// the other, the shorter goes first: "cm_Copy" before "cm_CopyNames".
int CompareAsciiFolded(std::string_view a, std::string_view b)
{
    const size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto ca = static_cast<unsigned char>(rtl::AsciiLowerCase(a[i]));
        const auto cb = static_cast<unsigned char>(rtl::AsciiLowerCase(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Column 1's rule: a text before none, two texts by their sort keys; 0 for two empty texts.
int CompareHotkeysCells(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    return CompareHotkeysTexts(a, b);
}

std::string JoinWith(const TStringArray& parts, std::string_view separator)
{
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i != 0)
            result += separator;
        result += parts[i];
    }
    return result;
}

bool StartsWithAscii(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && rtl::EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

// Builds a four-digit rank followed by the key name, so that a plain text comparison gives the
// wanted order. "Ctrl+F5" becomes "CTRL+F05": rank 0 for a function key, plus 1 for a name longer
// than one character, plus 4 for Ctrl, giving "0005F05". A plain "A" gives "0256A" and so sorts
// after it.
std::string HotkeySortKey(std::string_view text)
{
    std::string key(text);
    // A final '+' is the plus key, not a separator. Replacing it keeps the search for '+' below
    // from cutting there: "Ctrl++" becomes "Ctrl+,", whose key part is ",".
    if (key.size() > 1 && key.back() == '+')
        key.back() = ',';
    // A cell can hold several hot keys joined by ';'; the first one decides where the row sorts.
    if (const size_t semicolon = key.find(';'); semicolon != std::string::npos)
        key.resize(semicolon);
    for (char& c : key)
        c = rtl::AsciiUpperCase(c);
    // Pads single digits to two so that numbers compare by value: "F2" becomes "F02" and sorts
    // before "F10", which is already a pair and is stepped over whole.
    for (size_t i = 0; i < key.size();)
    {
        if (!IsDigit(key[i]))
            ++i;
        else if (i + 1 < key.size() && IsDigit(key[i + 1]))
            i += 2;
        else
        {
            // The insertion moves the digit one place on, so the step of two passes both the new
            // zero and the digit. A step of one would meet the same digit again and keep padding
            // it.
            key.insert(i, 1, '0');
            i += 2;
        }
    }
    const size_t p1 = key.find('+');
    const size_t p2 = p1 == std::string::npos ? std::string::npos : key.find('+', p1 + 1);
    std::string_view keyPart = key;
    std::string_view modifiers;
    int plusCount = 0;
    if (p2 != std::string::npos)
    {
        keyPart = std::string_view(key).substr(p2 + 1);
        modifiers = std::string_view(key).substr(0, p2);
        plusCount = 2;
    }
    else if (p1 != std::string::npos)
    {
        keyPart = std::string_view(key).substr(p1 + 1);
        modifiers = std::string_view(key).substr(0, p1);
        plusCount = 1;
    }
    // The size test keeps the letter F out of the function keys: "F" alone gets 0x100 like other
    // keys, while "F05" gets 0. The modifier ranks below add at most 0x40, so they cannot lift a
    // function key past that gap.
    int rank = keyPart.size() >= 2 && keyPart.front() == 'F' ? 0 : 0x100;
    if (keyPart.size() > 1)
        rank += 1;
    if (plusCount == 1)
    {
        if (modifiers.starts_with("ALT"))
            rank += 2;
        else if (modifiers.starts_with("CTRL"))
            rank += 4;
        else if (modifiers.starts_with("SHIFT"))
            rank += 8;
    }
    else if (plusCount == 2)
    {
        if (modifiers.starts_with("CTRL+ALT"))
            rank += 0x10;
        else if (modifiers.starts_with("CTRL+SHIFT"))
            rank += 0x20;
        else if (modifiers.starts_with("SHIFT+ALT"))
            rank += 0x40;
    }
    // The fixed width matters because the ranks are compared as text: without leading zeros, 16
    // would sort before 5. The largest rank is 0x100 + 0x40 + 1 = 321, which fits the four digits
    // and the buffer.
    char number[8];
    std::snprintf(number, sizeof number, "%4.4d", rank);
    return number + std::string(keyPart);
}

int CompareHotkeysTexts(std::string_view a, std::string_view b)
{
    return CompareAsciiFolded(HotkeySortKey(a), HotkeySortKey(b));
}

// A command bound to the same keys in the form and in several controls shows them once, since
// duplicates are dropped on the joined text before sorting. Shortcuts within one sequence are
// joined by blanks, and separate hot keys by ';', which is the mark HotkeySortKey cuts at.
std::string HotkeysToText(const std::vector<const hotkeys::THotkey*>& list)
{
    TStringArray texts;
    for (const hotkeys::THotkey* hotkey : list)
    {
        std::string joined = JoinWith(hotkey->Shortcuts, " ");
        if (std::find(texts.begin(), texts.end(), joined) == texts.end())
            texts.push_back(std::move(joined));
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return CompareHotkeysTexts(a, b) < 0; });
    return JoinWith(texts, ";");
}

// Command names are matched with case. The result points at entries inside the form's lists, so it
// should be used before those lists are changed.
std::vector<const hotkeys::THotkey*> CollectCommandHotkeys(const hotkeys::THMForm& form, std::string_view command)
{
    std::vector<const hotkeys::THotkey*> result;
    const auto collect = [&](const hotkeys::THotkeys& list)
    {
        for (size_t i = 0; i < list.Count(); ++i)
            if (list[i].Command == command)
                result.push_back(&list[i]);
    };
    collect(form.Hotkeys);
    for (size_t i = 0; i < form.Controls.Count(); ++i)
        collect(form.Controls[i].Hotkeys);
    return result;
}

int CompareCommandRows(const TCommandRow& a, const TCommandRow& b, int column)
{
    if (column == 1)
    {
        // With no hot keys on either side the cells would tie, so the names decide and the
        // unassigned commands stay in alphabetical order at the end.
        if (a.Hotkeys.empty() && b.Hotkeys.empty())
            return CompareAsciiFolded(a.Name, b.Name);
        return CompareHotkeysCells(a.Hotkeys, b.Hotkeys);
    }
    const int result =
        column == 0 ? CompareAsciiFolded(a.Name, b.Name) : CompareAsciiFolded(a.Description, b.Description);
    return result != 0 ? result : CompareHotkeysCells(a.Hotkeys, b.Hotkeys);
}

// Quotes let a filter name a key that is itself a separator: ctrl+"+" gives the parts "ctrl" and
// "+". A quote opens a quoted section only while the part is still empty; later in a part it is an
// ordinary character. An unclosed quote runs to the end of the text.
TStringArray SplitHotkeysFilter(std::string_view lowerFilter)
{
    TStringArray parts;
    std::string part;
    bool inQuotes = false;
    for (size_t i = 0; i < lowerFilter.size(); ++i)
    {
        const char c = lowerFilter[i];
        if (inQuotes)
        {
            if (c == '"')
                inQuotes = false;
            else
                part += c;
        }
        else if (c == '"' && part.empty())
            inQuotes = true;
        else if (c == '+' || c == ' ')
        {
            parts.push_back(std::move(part));
            part.clear();
        }
        else
            part += c;
    }
    parts.push_back(std::move(part));
    return parts;
}

bool HotkeysTextMatches(std::string_view lowerText, const TStringArray& parts)
{
    // The added '+' and ';' give the first key a separator before it and the last key an end mark,
    // so the searches below need no special case for either end: "ctrl+a" is searched as
    // "+ctrl+a;".
    const std::string whole = "+" + std::string(lowerText) + ";";
    bool any = false;
    for (const std::string& part : parts)
    {
        if (part.empty())
            continue;
        any = true;
        bool matched;
        // These letters also begin modifier names such as alt, ctrl and shift, so a match at the
        // start of a name would find far too much. "a" must therefore be a complete key: it
        // matches "+ctrl+a;" but not "+alt+x;". Another single character such as "f" matches the
        // start of a name, as in "+alt+f5;".
        if (part.size() == 1 && (part == "a" || part == "c" || part == "m" || part == "s"))
            matched = whole.find("+" + part + ";") != std::string::npos;
        else if (part.size() == 1)
            matched = whole.find("+" + part) != std::string::npos;
        else
            matched = lowerText.find(part) != std::string_view::npos;
        if (!matched)
            return false;
    }
    // A filter of separators only names no key.
    return any;
}

// Sort order 0 goes by name; the others go by hot keys. Small records with a sort key and an index
// are sorted first, and the rows are moved once at the end. The comparisons have to agree with
// CompareCommandRows, so a change to one belongs in the other too.
void SortCommandRows(std::vector<TCommandRow>& rows, int sortOrder)
{
    // CompareCommandRows' order, with each row's hot-key sort key made once rather than per comparison.
    const int column = sortOrder == 0 ? 0 : 1;
    struct Keyed
    {
        std::string sortKey;
        size_t index;
    };
    std::vector<Keyed> keyed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed[i] = {rows[i].Hotkeys.empty() ? std::string() : HotkeySortKey(rows[i].Hotkeys), i};
    // Same rule as CompareHotkeysCells, on the prepared keys. Emptiness is read from the row
    // itself, so rows without hot keys go last instead of first, where an empty sort key would put
    // them.
    const auto compareHotkeys = [&rows](const Keyed& a, const Keyed& b)
    {
        const bool aEmpty = rows[a.index].Hotkeys.empty();
        const bool bEmpty = rows[b.index].Hotkeys.empty();
        if (aEmpty || bEmpty)
            return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
        return CompareAsciiFolded(a.sortKey, b.sortKey);
    };
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b)
                     {
                         const TCommandRow& rowA = rows[a.index];
                         const TCommandRow& rowB = rows[b.index];
                         if (column == 1)
                         {
                             if (rowA.Hotkeys.empty() && rowB.Hotkeys.empty())
                                 return CompareAsciiFolded(rowA.Name, rowB.Name) < 0;
                             return compareHotkeys(a, b) < 0;
                         }
                         const int result = CompareAsciiFolded(rowA.Name, rowB.Name);
                         return (result != 0 ? result : compareHotkeys(a, b)) < 0;
                     });
    std::vector<TCommandRow> sorted;
    sorted.reserve(rows.size());
    // The rows may be moved out only now, because the comparison above reads them through the
    // indexes. An index occurs once in the list, so no row is moved twice.
    for (const Keyed& entry : keyed)
        sorted.push_back(std::move(rows[entry.index]));
    rows = std::move(sorted);
}

// Makes the complete row set for one category. Without a form, the commands are still listed, with
// empty hot-key cells. Descriptions are matched by position, and a command beyond the end of that
// list gets an empty one.
TCommandRowsIndex BuildCommandRowsIndex(const TStringArray& commandNames, const TStringArray& descriptions,
                                        const hotkeys::THMForm* form, int sortOrder)
{
    // One pass over the lists, in CollectCommandHotkeys' order, instead of one a command.
    std::unordered_map<std::string_view, std::vector<const hotkeys::THotkey*>> byCommand;
    if (form != nullptr)
    {
        // The map's keys are views of the Command strings inside the form's lists, so the lists
        // must stay unchanged while the map is in use.
        const auto index = [&byCommand](const hotkeys::THotkeys& list)
        {
            for (size_t i = 0; i < list.Count(); ++i)
                byCommand[list[i].Command].push_back(&list[i]);
        };
        index(form->Hotkeys);
        for (size_t i = 0; i < form->Controls.Count(); ++i)
            index(form->Controls[i].Hotkeys);
    }
    TCommandRowsIndex result;
    std::vector<TCommandRow>& rows = result.Rows;
    for (size_t i = 0; i < commandNames.size(); ++i)
    {
        const std::string& name = commandNames[i];
        const std::string description = i < descriptions.size() ? descriptions[i] : std::string();
        if (form == nullptr)
        {
            rows.push_back({name, {}, description});
            continue;
        }
        // A command without hot keys still gets one row. Otherwise sort orders 0 and 1 put its hot
        // keys into one cell, while order 2 makes a row for each: a command with F5 and Ctrl+C
        // takes one row in the first case and two in the second.
        const auto indexed = byCommand.find(name);
        if (indexed == byCommand.end())
            rows.push_back({name, {}, description});
        else if (sortOrder != 2)
            rows.push_back({name, HotkeysToText(indexed->second), description});
        else
            for (const hotkeys::THotkey* hotkey : indexed->second)
                rows.push_back({name, JoinWith(hotkey->Shortcuts, " "), description});
    }
    SortCommandRows(rows, sortOrder);
    // The lower-cased texts are made after the sort, so that position i in these arrays belongs to
    // Rows[i]. FilterCommandRows relies on that; reordering Rows later would break it.
    for (const TCommandRow& row : rows)
    {
        result.LowerNames.push_back(rtl::Utf8LowerCase(row.Name));
        result.LowerDescriptions.push_back(rtl::Utf8LowerCase(row.Description));
        result.LowerHotkeys.push_back(rtl::Utf8LowerCase(row.Hotkeys));
    }
    return result;
}

// A row stays when the whole filter text occurs in its name or description, or when its hot keys
// match the separate parts. "ctrl+f5" is thus looked for as one text in names, but as "ctrl" and
// "f5" in hot keys, where the order of the parts does not matter. An empty filter returns all
// rows.
std::vector<TCommandRow> FilterCommandRows(const TCommandRowsIndex& index, std::string_view filter)
{
    const std::string lowerFilter = rtl::Utf8LowerCase(filter);
    if (lowerFilter.empty())
        return index.Rows;
    const TStringArray parts = SplitHotkeysFilter(lowerFilter);
    std::vector<TCommandRow> rows;
    for (size_t i = 0; i < index.Rows.size(); ++i)
        if (index.LowerNames[i].find(lowerFilter) != std::string::npos ||
            index.LowerDescriptions[i].find(lowerFilter) != std::string::npos ||
            (!index.LowerHotkeys[i].empty() && HotkeysTextMatches(index.LowerHotkeys[i], parts)))
            rows.push_back(index.Rows[i]);
    return rows;
}

std::vector<TCommandRow> BuildCommandRows(const TStringArray& commandNames, const TStringArray& descriptions,
                                          const hotkeys::THMForm* form, std::string_view filter, int sortOrder)
{
    return FilterCommandRows(BuildCommandRowsIndex(commandNames, descriptions, form, sortOrder), filter);
}

std::string SetupNameOfFile(std::string_view fileName)
{
    std::string result;
    for (size_t i = 0; i < fileName.size();)
    {
        if (i + 4 <= fileName.size() && rtl::EqualsIgnoringAsciiCase(fileName.substr(i, 4), ".scf"))
            i += 4;
        else
            result += fileName[i++];
    }
    return result;
}

// Judges the typed text without touching the disk. The first test rejects an empty name and one
// made of ".scf" alone, and it must stay first because the calls to back() and front() below need
// at least one character.
bool IsPlainSetupName(std::string_view name)
{
    if (SetupNameOfFile(name).empty() || name.find("..") != std::string_view::npos)
        return false;
    // The cast to unsigned keeps UTF-8 bytes above 127 from counting as negative and being
    // rejected as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    // Windows drops trailing dots and blanks, so such a name would reach another file.
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        return false;
    // Windows reserves device names even with an extension, so just the part before the first dot
    // is compared, without its trailing blanks: "nul.scf" and "CON .scf" are both refused.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kDevices)
        if (rtl::EqualsIgnoringAsciiCase(base, device))
            return false;
    if (base.size() == 4 && (StartsWithAscii(base, "COM") || StartsWithAscii(base, "LPT")) && IsDigit(base[3]))
        return false;
    return true;
}

// Looks up the whole key sequence in each list the hot key would go to. An entry with the same
// command and the same parameters is no conflict. Count includes conflicts in both modes, but the
// caption and the hint are filled just when `remove` is false. A null form or an empty sequence
// gives a count of 0.
THotkeyConflicts CheckHotkeyConflicts(hotkeys::THMForm* form, const hotkeys::THotkey& hotkey,
                                      const TStringArray& checkedControls, bool remove)
{
    THotkeyConflicts result;
    if (form == nullptr || hotkey.Shortcuts.empty())
        return result;
    std::vector<std::pair<hotkeys::THotkeys*, std::string>> lists;
    for (size_t i = 0; i < form->Controls.Count(); ++i)
        if (foundation::StringInArray(checkedControls, form->Controls[i].Name))
            lists.emplace_back(&form->Controls[i].Hotkeys, form->Controls[i].Name);
    // No checked control belongs to this form, so the hot key would go to the form's own list and
    // is checked there, as ApplyHotkeyToForm does.
    if (lists.empty())
        lists.emplace_back(&form->Hotkeys, form->Name);
    TStringArray captionLines, hintLines;
    for (auto& [list, owner] : lists)
    {
        hotkeys::THotkey* found = list->Find(hotkey.Shortcuts);
        if (found == nullptr)
            continue;
        if (found->Command != hotkey.Command)
        {
            ++result.Count;
            if (remove)
                list->Remove(found);
            else
            {
                const std::string line = rtl::Format(rsHotkeyConflictUsedFor.Text(), {found->Command, owner});
                captionLines.push_back(line);
                hintLines.push_back(line);
            }
        }
        else if (!found->SameParams(hotkey.Params))
        {
            ++result.Count;
            if (remove)
                list->Remove(found);
            else
            {
                // The caption keeps to the short sentence, while the hint adds the existing hot
                // key's parameters, one to a line, so the two can be compared.
                captionLines.push_back(rsHotkeyConflictSameCommand.Str());
                std::string hint = rsHotkeyConflictSameCommand.Str();
                if (!found->Params.empty())
                {
                    hint += ":";
                    for (const std::string& param : found->Params)
                        hint += "\r\n " + param;
                }
                hintLines.push_back(std::move(hint));
            }
        }
    }
    result.Caption = JoinWith(captionLines, "\r\n");
    result.Hint = JoinWith(hintLines, "\r\n");
    return result;
}

// Returns the complete message rather than the bare action name: action 2 gives "used for Quick
// Search in Keys" with the default texts. Space is left out from the start.
std::string TypingConflictAction(uint8_t virtualKey, foundation::TShiftState shift,
                                 const config::TKeyTypingActions& actions)
{
    constexpr uint8_t kSpace = 0x20;
    if (virtualKey == kSpace)
        return {};
    using namespace foundation;
    // The position in this array is also the index into `actions`, so both must keep the order
    // none, Alt, Ctrl+Alt.
    static constexpr std::array<TShiftState, 3> kCombinations = {0, ssAlt, ssCtrl | ssAlt};
    // Shift is masked out because a shifted letter is still typing; it is passed to KeyToCharacter
    // instead. Meta stays in the mask, so a press with Meta held equals none of the combinations.
    const TShiftState held = shift & (ssAlt | ssCtrl | ssMeta);
    for (size_t i = 0; i < kCombinations.size(); ++i)
    {
        const int32_t action = actions[i];
        if (action == 0 || held != kCombinations[i])
            continue;
        const std::string character = KeyToCharacter(virtualKey, shift & ssShift);
        // Keys that yield no character, or a single control character below 32, do not type text
        // and so cannot collide with a typing action.
        if (character.empty() || (character.size() == 1 && static_cast<unsigned char>(character[0]) < 32))
            continue;
        const TStringArray names = foundation::SplitToArray(rsTypingActions.Text(), ';');
        const std::string name =
            action > 0 && static_cast<size_t>(action) < names.size() ? names[static_cast<size_t>(action)] : "";
        return rtl::Format(rsHotkeyConflictUsedFor.Text(), {name, rsHotkeysKeysCategory.Str()});
    }
    return {};
}

namespace
{

// One list after the dialog's OK: `add` says whether this list is to hold the hot key.
void UpdateHotkeyList(hotkeys::THotkeys& list, bool add, const hotkeys::THotkey* oldHotkey,
                      const hotkeys::THotkey& hotkey)
{
    // The entry is changed in place through its reference, and the list is told afterwards through
    // UpdateHotkey, once all three fields hold their new values.
    const auto takeValues = [&](hotkeys::THotkey& target)
    {
        target.Shortcuts = hotkey.Shortcuts;
        target.Command = hotkey.Command;
        target.Params = hotkey.Params;
        list.UpdateHotkey(target);
    };
    if (oldHotkey != nullptr)
    {
        // When editing, the entry is looked up by its old shortcuts, since the new ones may
        // differ. It counts as the edited hot key if its command is the one being applied.
        hotkeys::THotkey* found = list.Find(oldHotkey->Shortcuts);
        if (found != nullptr && found->Command == hotkey.Command)
        {
            if (add)
                takeValues(*found);
            else if (found->SameParams(oldHotkey->Params))
                list.Remove(found);
            return;
        }
        if (!add)
            return;
    }
    else
    {
        if (!add)
            return;
        // When adding, an entry with the same keys and command takes the new parameters, so no
        // second entry for the same keys appears. An entry of another command is not replaced
        // here; the new one is added beside it.
        if (hotkeys::THotkey* found = list.Find(hotkey.Shortcuts); found != nullptr && found->Command == hotkey.Command)
        {
            takeValues(*found);
            return;
        }
    }
    list.Add(hotkey.Shortcuts, hotkey.Params, hotkey.Command);
}

} // namespace

// Unchecked controls are visited too, because an edited hot key may have to leave them. Example: a
// hot key edited from the form's own list to one checked control is added to that control and
// removed from the form's list if its parameters there equal the old ones. When adding, lists that
// are not to hold the hot key are left alone.
void ApplyHotkeyToForm(hotkeys::THMForm& form, const hotkeys::THotkey* oldHotkey, const hotkeys::THotkey& hotkey,
                       const TStringArray& checkedControls)
{
    bool anyChecked = false;
    for (size_t i = 0; i < form.Controls.Count(); ++i)
    {
        const bool checked = foundation::StringInArray(checkedControls, form.Controls[i].Name);
        anyChecked = anyChecked || checked;
        UpdateHotkeyList(form.Controls[i].Hotkeys, checked, oldHotkey, hotkey);
    }
    // This comes after the loop because it depends on whether a control of this form was checked.
    // A checked name that no control here bears does not count.
    UpdateHotkeyList(form.Hotkeys, !anyChecked, oldHotkey, hotkey);
}

std::string ReversedShiftShortcut(const hotkeys::THotkey& hotkey)
{
    if (hotkey.Shortcuts.empty())
        return {};
    const foundation::TShortCut code = foundation::TextToKeyShortcut(hotkey.Shortcuts.front());
    // XOR flips the Shift bit and leaves the rest, so the step is its own inverse: F8 gives
    // Shift+F8, and Shift+F8 gives F8.
    return foundation::KeyShortcutToText(static_cast<foundation::TShortCut>(code ^ foundation::scShift));
}

namespace
{

bool TrashcanValue(const TStringArray& params, std::string& value)
{
    return commands::FindParamValue(params, "trashcan", value);
}

// Step of the pass that rewrites a parameter fixing the behaviour; false when the user cancels.
bool FixOverridingTrashParameter(hotkeys::THotkey& hotkey, std::string_view name, bool useSettingValue,
                                 IDeletePairingDialogs& dialogs)
{
    if (!dialogs.AskFixParameter(rtl::Format(rsHotkeyDeleteOverrides.Text(), {hotkey.Shortcuts.front()})))
        return false;
    foundation::RemoveFromStringArray(hotkey.Params, name);
    foundation::SetNameValueInArray(hotkey.Params, "trashcan", useSettingValue ? "setting" : "reversesetting");
    return true;
}

// Makes the partner do the opposite of `hotkey`: when that one reverses the setting, the partner
// is to follow it, and the other way round. The user is asked if the partner has a parameter that
// contradicts this; on No it stays as it is.
void MatchPartnerTrashParameter(hotkeys::THotkey& partner, const hotkeys::THotkey& hotkey, bool reverse,
                                IDeletePairingDialogs& dialogs)
{
    const TStringArray drop = reverse ? TStringArray{"recyclesettingrev", "recycle", "norecycle"}
                                      : TStringArray{"recyclesetting", "recycle", "norecycle"};
    const std::string_view mayStay = reverse ? "recyclesetting" : "recyclesettingrev";
    const std::string_view wanted = reverse ? "setting" : "reversesetting";
    std::string value;
    const bool hasValue = TrashcanValue(partner.Params, value);
    // A partner without any trash parameter deletes as the setting says: it is set without asking.
    if ((foundation::AnyStringInArray(partner.Params, drop) || (hasValue && value != wanted)) &&
        !dialogs.AskFixParameter(
            rtl::Format(rsHotkeyDeleteMatchPartner.Text(), {partner.Shortcuts.front(), hotkey.Shortcuts.front()})))
        return;
    for (const std::string& name : drop)
        foundation::RemoveFromStringArray(partner.Params, name);
    // The older word for the wanted behaviour may stay in place of a trashcan value, so nothing is
    // added when it is already there.
    if (!foundation::StringInArray(partner.Params, mayStay))
        foundation::SetNameValueInArray(partner.Params, "trashcan", wanted);
}

} // namespace

// Handles one list. For example, with useTrash on, F8 with trashcan=no is first rewritten, if the
// user agrees, to trashcan=reversesetting, which still bypasses the trash today. F8 then counts as
// reversed, so a missing Shift+F8 is offered with trashcan=setting.
void PairDeleteHotkeys(hotkeys::THotkeys& list, bool useTrash, IDeletePairingDialogs& dialogs)
{
    TStringArray done;
    // Adding partners grows the list: the ones added are passed by their shortcut being in `done`.
    for (size_t index = 0; index < list.Count(); ++index)
    {
        hotkeys::THotkey& hotkey = list[index];
        if (hotkey.Command != kDeleteCommand || hotkey.Shortcuts.empty())
            continue;
        if (hotkey.Shortcuts.size() > 1)
        {
            dialogs.WarnSequence(rtl::Format(rsHotkeySequenceCannotPair.Text(), {JoinWith(hotkey.Shortcuts, " ")}));
            continue;
        }
        if (foundation::StringInArray(done, hotkey.Shortcuts.front()))
            continue;
        const std::string reversed = ReversedShiftShortcut(hotkey);
        // Noted before the questions are asked, so that a No also settles the partner: when the
        // loop reaches Shift+F8 later, it does not start the same dialog from the other side.
        done.push_back(reversed);
        hotkeys::THotkey* partner = list.FindByBeginning({reversed}, false);
        if (partner != nullptr && partner->Command != hotkey.Command)
        {
            // On No, the whole pairing is dropped for this hot key, and its own parameters are not
            // rewritten either.
            if (!dialogs.AskChangeShortcut(rtl::Format(rsHotkeyDeletePartnerTaken.Text(),
                                                       {hotkey.Shortcuts.front(), reversed, partner->Command})))
                continue;
            partner->Command = std::string(kDeleteCommand);
            list.UpdateHotkey(*partner);
        }
        std::string trashcan;
        bool fixed = false;
        // `isBool` is needed beside `fixed`, because `fixed` also stays false when there is no
        // trashcan value or it is not a yes/no word. Without it, such hot keys would be treated as
        // trashcan=no.
        const bool isBool = TrashcanValue(hotkey.Params, trashcan) && commands::GetBoolValue(trashcan, fixed);
        if ((isBool && fixed) || foundation::StringInArray(hotkey.Params, "recycle"))
        {
            if (!FixOverridingTrashParameter(hotkey, "recycle", useTrash, dialogs))
                continue;
        }
        else if ((isBool && !fixed) || foundation::StringInArray(hotkey.Params, "norecycle"))
        {
            // The setting is negated because the parameter asks for no trash: with the trash
            // turned off this already equals the setting, and with it on it is the reverse.
            if (!FixOverridingTrashParameter(hotkey, "norecycle", !useTrash, dialogs))
                continue;
        }
        // Copied after the rewrite above, so it carries the relative value. The copy becomes the
        // new partner's parameters; removing the older words from it leaves the hot key itself
        // unchanged.
        TStringArray params = hotkey.Params;
        bool reverse;
        if (foundation::StringInArray(params, "recyclesettingrev"))
        {
            reverse = true;
            foundation::RemoveFromStringArray(params, "recyclesettingrev");
        }
        else if (foundation::StringInArray(params, "recyclesetting"))
        {
            reverse = false;
            foundation::RemoveFromStringArray(params, "recyclesetting");
        }
        else
            reverse = TrashcanValue(params, trashcan) && trashcan == "reversesetting";
        if (partner != nullptr)
        {
            MatchPartnerTrashParameter(*partner, hotkey, reverse, dialogs);
            list.UpdateHotkey(*partner);
        }
        else if (dialogs.AskAddShortcut(rtl::Format(rsHotkeyDeleteRegister.Text(), {reversed})))
        {
            foundation::SetNameValueInArray(params, "trashcan", reverse ? "setting" : "reversesetting");
            // A copy of its own, so that Add does not get a reference to an entry of the very list
            // it is growing.
            const std::string command = hotkey.Command;
            list.Add({reversed}, params, command);
        }
    }
}

// The form's list and the control lists are paired separately, so the same delete key present in
// two of them can bring up its questions twice. Without a "Main" form nothing happens.
void AddDeleteWithShiftHotkey(hotkeys::THotKeyManager& manager, bool useTrash, IDeletePairingDialogs& dialogs)
{
    hotkeys::THMForm* form = manager.Forms().Find("Main");
    if (form == nullptr)
        return;
    PairDeleteHotkeys(form->Hotkeys, useTrash, dialogs);
    for (size_t i = 0; i < form->Controls.Count(); ++i)
        PairDeleteHotkeys(form->Controls[i].Hotkeys, useTrash, dialogs);
}

int32_t BufferSizeFromText(std::string_view text, int32_t previousBytes)
{
    int64_t kilobytes = 0;
    // The upper limit is tested before multiplying. INT32_MAX / 1024 is 2097151, which gives
    // 2147482624 bytes and fits; 2097152 would give 2147483648, one too many, and returns the
    // previous size.
    if (!rtl::TryStrToInt64(text, kilobytes) || kilobytes < 1 || kilobytes > INT32_MAX / 1024)
        return previousBytes;
    return static_cast<int32_t>(kilobytes * 1024);
}

} // namespace options
