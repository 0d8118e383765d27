// The hot-keys page's and the edit-hotkey dialog's decisions that need no window: the order and the
// filter of the command rows, the setup names, the conflicts of a captured key sequence and how it
// lands in the hot-key lists, and the Shift partners of the delete keys. All act on the hot-key
// manager's lists directly: a change is live at once.
#pragma once

#include "config/SettingsUtils.h"
#include "main/hotkeys/HotkeyManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace options
{

using hotkeys::TStringArray;

// Function keys first, then the other keys; within each, no modifier < Alt < Ctrl < Shift <
// Ctrl+Alt < Ctrl+Shift < Shift+Alt, one-character keys before named keys, numbers by value.
std::string HotkeySortKey(std::string_view text);
// Negative when A goes first; by the sort keys, ASCII letters folded.
int CompareHotkeysTexts(std::string_view a, std::string_view b);

// Each hot key's shortcuts joined by blanks, duplicates dropped, in sort-key order, joined by ';'.
std::string HotkeysToText(const std::vector<const hotkeys::THotkey*>& list);
// The form's own hot keys of the command, then each control's, in order.
std::vector<const hotkeys::THotkey*> CollectCommandHotkeys(const hotkeys::THMForm& form, std::string_view command);

struct TCommandRow
{
    std::string Name;
    std::string Hotkeys;
    std::string Description;
};

// The command grid's comparison for a sort by `column` (0 names, 1 hot keys, else that column).
int CompareCommandRows(const TCommandRow& a, const TCommandRow& b, int column);

// The filter's parts: split at '+' and blanks, a part in double quotes whole; empty parts kept.
TStringArray SplitHotkeysFilter(std::string_view lowerFilter);
// Whether a lower-cased hot keys text matches every non-empty part; one letter of a, c, m, s only as
// a whole key, other single characters at the start of a key name.
bool HotkeysTextMatches(std::string_view lowerText, const TStringArray& parts);

// The command rows of one category for the filter, sorted for the sort order (0 by name, 1 by hot keys
// grouped, 2 one row per hot key). `descriptions` pairs with `commandNames`; `form` may be null.
std::vector<TCommandRow> BuildCommandRows(const TStringArray& commandNames, const TStringArray& descriptions,
                                          const hotkeys::THMForm* form, std::string_view filter, int sortOrder);
void SortCommandRows(std::vector<TCommandRow>& rows, int sortOrder);

// Every row a category offers, sorted, with the lower-cased texts the filter compares: filtering it
// gives BuildCommandRows' rows (a stable sort keeps a subset's order), without rebuilding them at
// each letter typed.
struct TCommandRowsIndex
{
    std::vector<TCommandRow> Rows;
    TStringArray LowerNames;
    TStringArray LowerDescriptions;
    TStringArray LowerHotkeys;
};
TCommandRowsIndex BuildCommandRowsIndex(const TStringArray& commandNames, const TStringArray& descriptions,
                                        const hotkeys::THMForm* form, int sortOrder);
std::vector<TCommandRow> FilterCommandRows(const TCommandRowsIndex& index, std::string_view filter);

// The setup's name in messages: the file name with every ".scf" removed, ignoring case.
std::string SetupNameOfFile(std::string_view fileName);
// A typed setup name is taken only as a plain file name in the configuration folder: no separator,
// drive, colon, "..", device name or character a file name cannot hold.
bool IsPlainSetupName(std::string_view name);

// The edit-hotkey dialog's conflicts of `hotkey` (command `command`) in the lists of the checked
// controls, or of the form when none is checked; with `remove` the conflicting hot keys go instead.
struct THotkeyConflicts
{
    int Count = 0;
    std::string Caption;
    std::string Hint;
};
THotkeyConflicts CheckHotkeyConflicts(hotkeys::THMForm* form, const hotkeys::THotkey& hotkey,
                                      const TStringArray& checkedControls, bool remove);

// The name of the typing action ("Quick Search") that a key press would run instead of a hot key: the
// key types a character under a modifier combination (none, Alt, Ctrl+Alt) whose action is not None.
// Empty when there is none.
std::string TypingConflictAction(uint8_t virtualKey, foundation::TShiftState shift,
                                 const config::TKeyTypingActions& actions);

// Puts the dialog's result into the form's lists: each control with `checkedControls` deciding whether
// it gets the hot key, then the form's own list when no control is checked. `oldHotkey` is the hot key
// edited (null when adding).
void ApplyHotkeyToForm(hotkeys::THMForm& form, const hotkeys::THotkey* oldHotkey, const hotkeys::THotkey& hotkey,
                       const TStringArray& checkedControls);

// The answers the delete-key pairing asks for.
class IDeletePairingDialogs
{
public:
    virtual void WarnSequence(const std::string& text) = 0;
    // "Change shortcut", "Fix parameter" and "Add shortcut" questions: true on Yes.
    virtual bool AskChangeShortcut(const std::string& text) = 0;
    virtual bool AskFixParameter(const std::string& text) = 0;
    virtual bool AskAddShortcut(const std::string& text) = 0;

protected:
    ~IDeletePairingDialogs() = default;
};

// The first shortcut of the hot key with Shift toggled.
std::string ReversedShiftShortcut(const hotkeys::THotkey& hotkey);
// Gives every single-key cm_Delete hot key of the list a partner with Shift reversed that deletes the
// opposite way, and rewrites parameters that fix the behaviour into the relative forms.
void PairDeleteHotkeys(hotkeys::THotkeys& list, bool useTrash, IDeletePairingDialogs& dialogs);
// The pass over the holder of form "Main": its own list, then each control's.
void AddDeleteWithShiftHotkey(hotkeys::THotKeyManager& manager, bool useTrash, IDeletePairingDialogs& dialogs);

// A buffer size typed in kilobytes: the new byte value, or `previousBytes` when the text is no number,
// is below 1 or does not fit the 32-bit setting once multiplied by 1024.
int32_t BufferSizeFromText(std::string_view text, int32_t previousBytes);

} // namespace options
