// The quick search and filter bar's behaviour: its options, the text, the filter toggle and the
// option buttons as state, and the rules that turn commands, clicks and keys into changes of them.
// The frame draws this state and forwards its controls' events; the view hears the four events.
#pragma once

#include "fileviews/SearchFilterOptions.h"
#include "foundation/Keyboard.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fileviews
{

enum TQuickSearchButton : int32_t
{
    qsbMatchBeginning,
    qsbMatchEnding,
    qsbCaseSensitive,
    qsbDiacritics,
    qsbFiles,
    qsbDirectories,
};

class TQuickSearch
{
public:
    // Options from the global defaults; hidden, no saved filter.
    explicit TQuickSearch(const TSearchFilterOptions& defaults);

    // What the view hears.
    std::function<void(const std::string& text, TSearchFilterOptions& options, bool selectFile)> OnChangeSearch;
    std::function<void(const std::string& text, TSearchFilterOptions& options)> OnChangeFilter;
    std::function<void()> OnExecute;
    std::function<void()> OnHide;
    // What the frame does for it: show or hide itself, put the focus into the edit (selecting all of
    // it), write changed defaults ("SaveSessionModifications").
    std::function<void(bool visible)> OnVisibleChanged;
    std::function<void()> OnFocusEdit;
    std::function<void(const TSearchFilterOptions& options)> OnSaveDefaults;
    bool saveSessionModifications = false;
    bool autoHide = true;

    // The commands' and typing's entry: shows the bar, focuses the edit (selecting all), puts the
    // character in place of the selection, then ProcessParams.
    void Execute(TQuickSearchMode mode, const std::vector<std::string>& params, std::string_view character = {});
    void ProcessParams(TQuickSearchMode mode, const std::vector<std::string>& params);

    // Whether a key pressed in the view (or the edit) starts search or filter; then it ran and the
    // key is consumed (true). `shift` is the key's modifier state.
    bool CheckSearchOrFilter(uint8_t virtualKey, foundation::TShiftState shift);
    bool CheckSearchOrFilter(std::string_view utf8Key, foundation::TShiftState shift);

    // Keys in the edit: true when consumed.
    bool EditKeyDown(uint8_t virtualKey, foundation::TShiftState shift);
    // The edit's text changed (by typing, or set here).
    void SetText(std::string_view text);
    // The filter toggle's state changed.
    void SetFilterToggle(bool checked);
    void ButtonClick(TQuickSearchButton button, bool down);
    // The frame loses the focus.
    void FrameExit();
    void CancelButtonClick() { CloseSearch(); }

    void BeginUpdate() noexcept { ++m_updateCount; }
    void EndUpdate();
    void ResetSearch();
    void CancelSearch();
    void CloseSearch();
    // Copies everything into another bar, without firing its handlers.
    void CloneTo(TQuickSearch& target) const;

    const TSearchFilterOptions& Options() const noexcept { return m_options; }
    TQuickSearchMode Mode() const noexcept { return m_mode; }
    bool Active() const noexcept { return m_active; }
    bool Visible() const noexcept { return m_visible; }
    bool FilterToggle() const noexcept { return m_filterToggle; }
    bool ButtonDown(TQuickSearchButton button) const noexcept { return m_buttons[button]; }
    const std::string& Text() const noexcept { return m_text; }
    const std::string& SavedFilterText() const noexcept { return m_savedFilterText; }
    bool editFocused = false;
    bool stayVisibleOnExit = false;

private:
    void DoOnChange();
    void SetVisible(bool visible);
    void ButtonsFromOptions();
    void RestoreSavedFilter();
    // Sets the toggle, running its change handling when it changes.
    void CheckToggle(bool checked);
    bool RunTypingAction(int32_t action, std::string_view character);

    TSearchFilterOptions m_options;
    TSearchFilterOptions m_savedOptions;
    TQuickSearchMode m_mode = qsSearch;
    bool m_active = false;
    bool m_visible = false;
    bool m_filterToggle = false;
    bool m_buttons[6] = {};
    std::string m_text;
    std::string m_savedFilterText;
    bool m_inFrameExit = false;
    int m_updateCount = 0;
    bool m_changePending = false;
    bool m_tabPressed = false;
};

} // namespace fileviews
