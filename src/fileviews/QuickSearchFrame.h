// The quick search and filter bar at the bottom of a file view: the framework's edit, filter toggle,
// cancel button and option speed buttons over a TQuickSearch, whose state they show and whose rules
// their events run. The edit is known to the hot-key manager as "Quick Search".
#pragma once

#include "fileviews/QuickSearch.h"
#include "platform/framework/StdControls.h"

namespace framework
{
class SpeedButton;
}

namespace fileviews
{

class TfrmQuickSearch : public framework::Panel
{
public:
    TfrmQuickSearch();
    ~TfrmQuickSearch() override;

    TQuickSearch& Search() noexcept { return m_search; }
    framework::Edit& edtSearch() noexcept { return *m_edtSearch; }
    framework::ToggleBox& tglFilter() noexcept { return *m_tglFilter; }
    framework::Button& btnCancel() noexcept { return *m_btnCancel; }
    framework::SpeedButton& OptionButton(TQuickSearchButton button) noexcept { return *m_buttons[button]; }

    // The view's commands and typing.
    void Execute(TQuickSearchMode mode, const std::vector<std::string>& params, std::string_view character = {});
    // A key or character typed in the view: true when it opened the bar (the key is then consumed).
    bool CheckSearchOrFilter(uint8_t virtualKey, foundation::TShiftState shift);
    bool CheckSearchOrFilter(std::string_view utf8Key, foundation::TShiftState shift);
    // Closes the bar as Escape in its edit does (a filter goes with it).
    void CloseSearch();
    // The state, the edit's text and selection and the visibility, into a clone's bar.
    void CloneTo(TfrmQuickSearch& target) const;

protected:
    // The manager knows controls of registered forms only: the edit is registered once the bar
    // stands in a form.
    void ParentChanged() override;

private:
    // The controls follow the state, without running their handlers.
    void ShowState();
    // After a typed key opened the bar: the controls follow, the caret after the text.
    bool ShowTyped(bool opened);
    void FrameExit();

    TQuickSearch m_search;
    framework::Edit* m_edtSearch = nullptr;
    framework::ToggleBox* m_tglFilter = nullptr;
    framework::Button* m_btnCancel = nullptr;
    framework::Panel* m_pnlOptions = nullptr;
    framework::SpeedButton* m_buttons[6] = {};
    bool m_showing = false;
    bool m_registered = false;
};

} // namespace fileviews
