// The rules of the search and replace dialog, apart from its window: which states its controls take
// from a window's search options and which options they give back, the same for the two texts and
// the option pairs of `GetSearchReplaceStrings`, the flags a repeated search runs with, the history
// flag values and the not-found text. The dialog only moves these states in and out of its controls.
#pragma once

#include <cstdint>
#include <string>

namespace editor::search
{

// The editor control's search option bits.
constexpr std::uint32_t sfMatchCase = 1;
constexpr std::uint32_t sfWholeWord = 2;
constexpr std::uint32_t sfBackwards = 4;
constexpr std::uint32_t sfEntireScope = 8;
constexpr std::uint32_t sfSelectedOnly = 16;
constexpr std::uint32_t sfReplace = 32;
constexpr std::uint32_t sfReplaceAll = 64;
constexpr std::uint32_t sfPrompt = 128;
constexpr std::uint32_t sfRegExpr = 512;
constexpr std::uint32_t sfRegExprMultiLine = 1024;

// A window's search state: the last search, which find-next repeats.
struct TEditSearchOptions
{
    std::string SearchText;
    std::string ReplaceText;
    std::uint32_t Flags = 0;
};

// The dialog's modes: search, replace, and search only (the text cannot change).
enum class TSearchDialogMode
{
    Search = 0,
    Replace = 1,
    SearchOnly = 2,
};

struct TOptionBox
{
    bool enabled = true;
    bool checked = false;
    bool operator==(const TOptionBox&) const = default;
};

// What the dialog's controls show.
struct TSearchDialogState
{
    std::string caption;
    std::string searchText;
    std::string replaceText;
    // The "Replace with" box and the replacement combo box.
    bool replaceShown = true;
    bool replaceChecked = false;
    bool replaceTextEnabled = false;
    TOptionBox caseSensitive;
    TOptionBox wholeWords;
    TOptionBox selectedOnly;
    TOptionBox fromCursor;
    TOptionBox regularExpression;
    TOptionBox multiLine;
    bool directionEnabled = true;
    bool backward = false;
    bool operator==(const TSearchDialogState&) const = default;
};

// The caption that goes with the replace box's check.
std::string SearchDialogCaption(bool replaceChecked);
// The controls of a dialog in `mode` showing `options`.
TSearchDialogState OptionsToControls(const TEditSearchOptions& options, TSearchDialogMode mode);
// The options the controls give back after OK.
TEditSearchOptions ControlsToOptions(const TSearchDialogState& state);

// What the editor's selection and caret make of the options before the dialog shows: a selection
// over several lines searches only in it, one within a line is the search text, else the word at
// the caret when `findWordAtCursor` is on.
struct TEditorSelection
{
    bool spansLines = false;
    bool withinLine = false;
    std::string selectedText;
    std::string wordAtCaret;
};
TEditSearchOptions OptionsForSelection(TEditSearchOptions options, const TEditorSelection& selection,
                                       bool findWordAtCursor);

// The flags one search or replace runs with: the direction set, and when replacing every occurrence
// replaced after a question for each.
std::uint32_t SearchRunFlags(std::uint32_t flags, bool replace, bool backwards);

// The flag value a history entry keeps: 1 case-sensitive, 2 regular expression, 3 both.
std::intptr_t HistoryFlagValue(bool caseSensitive, bool regularExpression);

// '"abc" not found!' for abc, from the catalogue's format.
std::string NotFoundText(const std::string& searchText);

// `GetSearchReplaceStrings`: the controls its input bits and texts give (empty texts become the
// catalogue's captions), and the output bits of a dialog closed with OK.
TSearchDialogState StringsToControls(std::uint32_t bitsIn, const std::string& searchText,
                                     const std::string& replaceText);
std::uint32_t ControlsToStringBits(const TSearchDialogState& state);
// Whether the texts make a replacement at all.
bool StringsMakeAReplacement(const std::string& searchText, const std::string& replaceText);

} // namespace editor::search
