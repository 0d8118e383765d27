/*
 * Each control event goes into m_search, the rules change the state there, and ShowState copies
 * the result back into the controls. m_showing marks that copy, so the handlers can tell it from
 * the user's own input. Calls coming from the view first record whether the edit has the focus,
 * then run the rules and refresh the controls. Focus changes that must wait for the current event
 * are queued under this frame's pointer, and the destructor removes those still waiting.
 */
#include "fileviews/QuickSearchFrame.h"

#include "fileviews/FileViewSettings.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"

namespace fileviews
{

namespace
{

struct ButtonText
{
    const char* caption;
    const char* hint;
};
// The rows stand in the order of TQuickSearchButton, because the same index picks the text and is
// cast to the enum: row 2, "Aa", is qsbCaseSensitive. A change of order in one needs the same
// change in the other.
constexpr ButtonText kButtonTexts[6] = {
    {"{", "Match Beginning"},           {"}", "Match Ending"}, {"Aa", "Case Sensitive"},
    {"Ďï", "Diacritics and ligatures"}, {"F", "Files"},        {"D", "Directories"},
};

// Climbs the parent chain from the control itself, so the frame counts as inside itself and a null
// control as outside.
bool Contains(const framework::Control& frame, const framework::Control* control)
{
    for (; control != nullptr; control = control->Parent())
        if (control == &frame)
            return true;
    return false;
}

} // namespace

TfrmQuickSearch::TfrmQuickSearch()
    : m_search(DefaultSearchFilterOptions(FileViewSettings()))
{
    const config::TMainSettings& settings = FileViewSettings();
    m_search.autoHide = settings.quickFilterAutoHide;
    m_search.saveSessionModifications = settings.quickFilterSaveSessionModifications;
    SetAlign(framework::Align::Bottom);
    SetHeight(26);
    SetVisible(false);

    m_btnCancel = &Add<framework::Button>();
    m_btnCancel->SetCaption("X");
    m_btnCancel->SetHint("Close filter panel");
    // Aligned controls stack by their position: the close button rightmost, the options, the toggle.
    m_btnCancel->SetBounds(2000, 0, 24, 24);
    m_btnCancel->SetAlign(framework::Align::Right);
    m_pnlOptions = &Add<framework::Panel>();
    m_pnlOptions->SetBounds(1000, 0, 6 * 24, 24);
    m_pnlOptions->SetAlign(framework::Align::Right);
    for (int i = 0; i < 6; ++i)
    {
        framework::SpeedButton& button = m_pnlOptions->Add<framework::SpeedButton>();
        button.SetCaption(kButtonTexts[i].caption);
        button.SetHint(kButtonTexts[i].hint);
        button.SetBounds(i * 24, 0, 24, 24);
        button.SetAlign(framework::Align::Left);
        button.SetAllowAllUp(true);
        // A copy for each button: the handler runs long after the loop has ended and must still
        // know its own option.
        const auto which = static_cast<TQuickSearchButton>(i);
        button.onClick = [this, which](framework::Control&)
        {
            if (m_showing)
                return;
            // A click flips the button; the rules may put it back.
            m_search.ButtonClick(which, !m_search.ButtonDown(which));
            ShowState();
        };
        m_buttons[i] = &button;
    }
    m_tglFilter = &Add<framework::ToggleBox>();
    m_tglFilter->SetCaption("Filter");
    m_tglFilter->SetHint("Toggle between search or filter");
    m_tglFilter->SetBounds(0, 0, 60, 24);
    m_tglFilter->SetAlign(framework::Align::Right);
    m_tglFilter->onChange = [this](framework::CheckBox& toggle)
    {
        // ShowState sets the toggle too; without this test its change would come back as a click
        // by the user.
        if (m_showing)
            return;
        m_search.SetFilterToggle(toggle.Checked());
        ShowState();
    };
    m_edtSearch = &Add<framework::Edit>();
    m_edtSearch->SetAlign(framework::Align::Client);
    m_edtSearch->SetHint("Enter text to search for or filter by");
    m_edtSearch->onChange = [this](framework::Edit& edit)
    {
        if (m_showing)
            return;
        m_search.SetText(edit.Text());
        ShowState();
    };
    m_edtSearch->onKeyDown = [this](framework::Control&, uint16_t& key, unsigned shift)
    {
        // A key above 0xFF would lose its high bits in the cast and pass for another one, 0x141
        // for 0x41 (the A key), so it is left alone.
        if (key <= 0xFF && m_search.EditKeyDown(static_cast<uint8_t>(key), shift))
        {
            key = 0;
            ShowState();
        }
    };
    m_edtSearch->onExit = [this](framework::Control&) { FrameExit(); };
    m_btnCancel->onClick = [this](framework::Control&)
    {
        m_search.CancelButtonClick();
        ShowState();
    };

    // After a click on the toggle, or on the cancel button of a bar still shown, typing goes on in
    // the edit.
    const auto focusEditLater = [this](framework::Control&, const framework::MouseEvent&)
    {
        if (!Visible())
            return;
        // Queued so that the focus moves after the mouse event is done. By then the bar may be
        // hidden, which is why CanFocus is asked inside the call.
        framework::Application::Instance().QueueAsyncCall(
            [this]
            {
                if (m_edtSearch->CanFocus())
                    m_edtSearch->SetFocus();
            },
            this);
    };
    m_tglFilter->onMouseUp = focusEditLater;
    m_btnCancel->onMouseUp = focusEditLater;

    m_search.OnVisibleChanged = [this](bool visible) { SetVisible(visible); };
    m_search.OnFocusEdit = [this]
    {
        if (m_edtSearch->CanFocus())
            m_edtSearch->SetFocus();
        // Runs even when the edit can't take the focus, so the next typed text replaces the old in
        // either case.
        m_edtSearch->SelectAll();
    };
    ShowState();
}

void TfrmQuickSearch::ParentChanged()
{
    framework::Panel::ParentChanged();
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    // m_registered keeps a later change of parent from registering the edit twice. A refused
    // registration leaves it false, so the next change of parent tries again.
    if (!m_registered && manager && ParentForm() != nullptr)
        m_registered = manager->RegisterControl(*m_edtSearch, "Quick Search") != nullptr;
}

TfrmQuickSearch::~TfrmQuickSearch()
{
    // The queued calls hold this pointer and would otherwise run on a destroyed frame.
    framework::Application::Instance().RemoveAsyncCalls(this);
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registered)
        manager->UnRegisterControl(*m_edtSearch);
}

void TfrmQuickSearch::Execute(TQuickSearchMode mode, const std::vector<std::string>& params, std::string_view character)
{
    // The rules can't see the control, so this must be set before they run.
    m_search.editFocused = m_edtSearch->Focused();
    m_search.Execute(mode, params, character);
    ShowState();
    // Without a character the selection stays as OnFocusEdit left it. With one, the caret goes
    // behind it: after "a" it stands at 1, and the next character is appended instead of replacing
    // the first.
    if (!character.empty())
        m_edtSearch->SetSelection(static_cast<int>(m_search.Text().size()), 0);
}

bool TfrmQuickSearch::CheckSearchOrFilter(uint8_t virtualKey, foundation::TShiftState shift)
{
    m_search.editFocused = m_edtSearch->Focused();
    return ShowTyped(m_search.CheckSearchOrFilter(virtualKey, shift));
}

bool TfrmQuickSearch::CheckSearchOrFilter(std::string_view utf8Key, foundation::TShiftState shift)
{
    m_search.editFocused = m_edtSearch->Focused();
    return ShowTyped(m_search.CheckSearchOrFilter(utf8Key, shift));
}

bool TfrmQuickSearch::ShowTyped(bool opened)
{
    if (!opened)
        return false;
    // The edit must hold the new text before the caret is placed by that text's length.
    ShowState();
    m_edtSearch->SetSelection(static_cast<int>(m_search.Text().size()), 0);
    return true;
}

void TfrmQuickSearch::CloseSearch()
{
    m_search.CloseSearch();
    ShowState();
}

void TfrmQuickSearch::CloneTo(TfrmQuickSearch& target) const
{
    m_search.CloneTo(target.m_search);
    target.ShowState();
    target.m_edtSearch->SetSelection(m_edtSearch->SelStart(), m_edtSearch->SelLength());
}

void TfrmQuickSearch::ShowState()
{
    m_showing = true;
    // An equal text is not written again, since that could move the caret while the user types.
    if (m_edtSearch->Text() != m_search.Text())
        m_edtSearch->SetText(m_search.Text());
    m_tglFilter->SetChecked(m_search.FilterToggle());
    for (int i = 0; i < 6; ++i)
        m_buttons[i]->SetDown(m_search.ButtonDown(static_cast<TQuickSearchButton>(i)));
    m_showing = false;
}

void TfrmQuickSearch::FrameExit()
{
    // Moving between the bar's own controls is no exit.
    if (Contains(*this, framework::Screen::Instance().ActiveControl()))
        return;
    // The rules run first and may hide the bar; the focus follows later.
    m_search.FrameExit();
    ShowState();
    // The focus is still on its way to another control here, so the view gets it afterwards.
    // Parent and active form are read when the call runs: with no parent, or no form of the
    // program active, the focus stays where it is.
    framework::Application::Instance().QueueAsyncCall(
        [this]
        {
            if (framework::Control* view = Parent();
                view && view->CanFocus() && framework::Screen::Instance().ActiveForm() != nullptr)
                view->SetFocus();
        },
        this);
}

} // namespace fileviews
