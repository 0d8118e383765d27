/*
 * Translates between search option bits and the states of the dialog's controls, without touching
 * a window. One pair of functions serves an editor search, where each choice is one bit and the
 * window keeps the result. Another pair serves the request for two texts, where two neighbouring
 * bits per choice tell apart on, off and not offered. The remaining functions adjust options to
 * the selection before the dialog, set the direction and replace bits for a run, and compose
 * texts. They keep no state between calls, so results depend on the arguments and the catalogue's
 * strings.
 */
#include "editor/search/SearchReplaceRules.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"

namespace editor::search
{

namespace
{

// This string and the next serve twice: as the dialog's captions and, in StringsToControls, as the
// texts shown for empty input.
const rtl::ResourceString rseditsearchcaption{"ulng.rseditsearchcaption", "Search"};
const rtl::ResourceString rseditsearchreplace{"ulng.rseditsearchreplace", "Replace"};
const rtl::ResourceString rsviewnotfound{"ulng.rsviewnotfound", "%s not found!"};

bool Has(std::uint32_t flags, std::uint32_t bit)
{
    return (flags & bit) != 0;
}

// A box of a `GetSearchReplaceStrings` pair: enabled by either bit, checked by the lower.
TOptionBox PairBox(std::uint32_t bits, std::uint32_t lower)
{
    // With lower 4, bits 4 give an enabled, checked box, 8 an enabled, unchecked one, and 0 a
    // disabled one. If both are set (12), the box is checked.
    return {Has(bits, lower) || Has(bits, lower * 2), Has(bits, lower)};
}

// The reverse of PairBox: with lower 16, a checked box gives 16 and an unchecked one 32. A
// disabled box gives 0 even if it is checked, so a choice that was not offered is not reported.
std::uint32_t PairBits(const TOptionBox& box, std::uint32_t lower)
{
    return !box.enabled ? 0 : box.checked ? lower : lower * 2;
}

} // namespace

std::string SearchDialogCaption(bool replaceChecked)
{
    return replaceChecked ? rseditsearchreplace.Str() : rseditsearchcaption.Str();
}

// The mode alone decides the replace controls; replace bits in the flags are ignored. Boxes keep
// their default of enabled.
TSearchDialogState OptionsToControls(const TEditSearchOptions& options, TSearchDialogMode mode)
{
    TSearchDialogState state;
    state.replaceShown = mode != TSearchDialogMode::SearchOnly;
    state.replaceChecked = mode == TSearchDialogMode::Replace;
    state.replaceTextEnabled = state.replaceChecked;
    state.caption = SearchDialogCaption(state.replaceChecked);
    state.searchText = options.SearchText;
    state.replaceText = options.ReplaceText;
    state.caseSensitive.checked = Has(options.Flags, sfMatchCase);
    state.wholeWords.checked = Has(options.Flags, sfWholeWord);
    state.selectedOnly.checked = Has(options.Flags, sfSelectedOnly);
    // Inverted: the box says "from caret" while the bit says the whole text. ControlsToOptions
    // turns it back.
    state.fromCursor.checked = !Has(options.Flags, sfEntireScope);
    state.regularExpression.checked = Has(options.Flags, sfRegExpr);
    state.multiLine.checked = Has(options.Flags, sfRegExprMultiLine);
    state.backward = Has(options.Flags, sfBackwards);
    return state;
}

// Looks at checks, not at whether a box is enabled, and leaves out the replace check, which the
// caller takes from the state.
TEditSearchOptions ControlsToOptions(const TSearchDialogState& state)
{
    TEditSearchOptions options;
    options.SearchText = state.searchText;
    options.ReplaceText = state.replaceText;
    // Case sensitivity and backward checked, with "from caret" unchecked, give 1 + 4 + 8 = 13.
    options.Flags = (state.caseSensitive.checked ? sfMatchCase : 0) | (state.wholeWords.checked ? sfWholeWord : 0) |
                    (state.selectedOnly.checked ? sfSelectedOnly : 0) | (state.fromCursor.checked ? 0 : sfEntireScope) |
                    (state.regularExpression.checked ? sfRegExpr : 0) |
                    (state.multiLine.checked ? sfRegExprMultiLine : 0) | (state.backward ? sfBackwards : 0);
    return options;
}

// Changes its own copy, so the caller's stored options survive a cancel. A selection over several
// lines keeps the stored search text, even with findWordAtCursor on. Without a selection an empty
// word replaces the stored text too.
TEditSearchOptions OptionsForSelection(TEditSearchOptions options, const TEditorSelection& selection,
                                       bool findWordAtCursor)
{
    if (selection.spansLines)
        options.Flags |= sfSelectedOnly;
    if (selection.withinLine)
        options.SearchText = selection.selectedText;
    else if (findWordAtCursor && !selection.spansLines)
        options.SearchText = selection.wordAtCaret;
    return options;
}

std::uint32_t SearchRunFlags(std::uint32_t flags, bool replace, bool backwards)
{
    // The direction bit is set or cleared explicitly, so a stored backward search can run forward.
    // Flags 5, forward and replacing: 5 loses 4 and becomes 1, then 32, 64 and 128 are added,
    // giving 225.
    flags = backwards ? flags | sfBackwards : flags & ~static_cast<std::uint32_t>(sfBackwards);
    if (replace)
        flags |= sfReplace | sfReplaceAll | sfPrompt;
    return flags;
}

std::intptr_t HistoryFlagValue(bool caseSensitive, bool regularExpression)
{
    return (caseSensitive ? 1 : 0) + (regularExpression ? 2 : 0);
}

std::string NotFoundText(const std::string& searchText)
{
    // The quotation marks are added here, around the argument, and are not part of the catalogue's
    // format.
    return rtl::Format(rsviewnotfound.Text(), {"\"" + searchText + "\""});
}

TSearchDialogState StringsToControls(std::uint32_t bitsIn, const std::string& searchText,
                                     const std::string& replaceText)
{
    TSearchDialogState state;
    state.replaceShown = true;
    state.replaceChecked = true;
    state.replaceTextEnabled = true;
    state.caption = SearchDialogCaption(true);
    state.searchText = searchText.empty() ? rseditsearchcaption.Str() : searchText;
    state.replaceText = replaceText.empty() ? rseditsearchreplace.Str() : replaceText;
    // Each pair starts at four times the previous one's lower bit. Input 2057 (1 + 8 + 2048) gives
    // case sensitivity checked, whole words offered but unchecked, the other pairs disabled, and
    // the direction enabled and forward.
    state.caseSensitive = PairBox(bitsIn, 1);
    state.wholeWords = PairBox(bitsIn, 4);
    state.selectedOnly = PairBox(bitsIn, 16);
    state.fromCursor = PairBox(bitsIn, 64);
    state.regularExpression = PairBox(bitsIn, 256);
    // Has no bits of its own: it is offered along with regular expressions, starts unchecked, and
    // ControlsToStringBits does not report it.
    state.multiLine = {state.regularExpression.enabled, false};
    // Either bit enables the direction; if both are set, backward wins.
    state.directionEnabled = Has(bitsIn, 2048) || Has(bitsIn, 4096);
    state.backward = Has(bitsIn, 4096);
    return state;
}

std::uint32_t ControlsToStringBits(const TSearchDialogState& state)
{
    std::uint32_t bits = PairBits(state.caseSensitive, 1) | PairBits(state.wholeWords, 4) |
                         PairBits(state.selectedOnly, 16) | PairBits(state.fromCursor, 64) |
                         PairBits(state.regularExpression, 256);
    // A direction that was not offered adds nothing, like a disabled box in PairBits.
    if (state.directionEnabled)
        bits |= state.backward ? 4096 : 2048;
    return bits;
}

bool StringsMakeAReplacement(const std::string& searchText, const std::string& replaceText)
{
    // An exact comparison, so "Foo" and "foo" count as a replacement even without case
    // sensitivity. An empty replacement text is accepted and an empty search text is not.
    return !searchText.empty() && searchText != replaceText;
}

} // namespace editor::search
