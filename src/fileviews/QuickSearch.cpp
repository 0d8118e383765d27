/*
 * Keeps the state of the quick search and filter bar and turns keys, button clicks and command
 * parameters into callbacks for the view. Text, button and toggle changes meet in DoOnChange,
 * which sends the current text and options to the search or the filter callback by mode, or holds
 * them back while an update is open. Execute opens the bar and hands on to ProcessParams;
 * FrameExit decides what is left when the edit loses the focus. A filter text put aside on
 * switching to search is restored by ResetSearch, which CancelSearch and CloseSearch build on.
 */
#include "fileviews/QuickSearch.h"

#include "fileviews/FileViewSettings.h"
#include "main/commands/CommandParams.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

namespace fileviews
{

using namespace foundation;

namespace
{

constexpr uint8_t kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20, kVkEnd = 0x23, kVkHome = 0x24,
                  kVkUp = 0x26, kVkDown = 0x28, kVkSelect = 0x29, kVkInsert = 0x2D;

// Shift and Caps Lock are left out: they change the character's case, not which typing action
// applies.
constexpr TShiftState kHeldModifiers = ssAlt | ssCtrl | ssMeta;

// A value word: "toggle" inverts, a Boolean word sets, anything else keeps.
bool ApplyValueWord(std::string_view value, bool current)
{
    if (value == "toggle")
        return !current;
    bool set;
    return commands::GetBoolValue(value, set) ? set : current;
}

bool IsPrintable(std::string_view character) noexcept
{
    if (character.empty())
        return false;
    const auto first = static_cast<unsigned char>(character[0]);
    return first >= 0x20 && first != 0x7F;
}

bool IsTypingAction(int32_t action) noexcept
{
    return action == 2 || action == 3;
}

} // namespace

TQuickSearch::TQuickSearch(const TSearchFilterOptions& defaults)
    : m_options(defaults)
    , m_savedOptions(defaults)
{
    m_options.LastMode = qsNone;
    ButtonsFromOptions();
}

void TQuickSearch::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (OnVisibleChanged)
        OnVisibleChanged(visible);
}

void TQuickSearch::DoOnChange()
{
    // Only the fact of a change is kept. EndUpdate sends the text and options as they are by then,
    // so several changes cost one callback.
    if (m_updateCount > 0)
    {
        m_changePending = true;
        return;
    }
    m_options.LastMode = m_mode;
    if (m_mode == qsSearch)
    {
        if (OnChangeSearch)
            OnChangeSearch(m_text, m_options, false);
    }
    else if (OnChangeFilter)
        OnChangeFilter(m_text, m_options);
    m_changePending = false;
}

void TQuickSearch::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0 && m_changePending)
        DoOnChange();
}

void TQuickSearch::ButtonsFromOptions()
{
    m_buttons[qsbMatchBeginning] = m_options.Match.Contains(qsmBeginning);
    m_buttons[qsbMatchEnding] = m_options.Match.Contains(qsmEnding);
    m_buttons[qsbCaseSensitive] = m_options.SearchCase == qscSensitive;
    m_buttons[qsbDiacritics] = m_options.Diacritics;
    m_buttons[qsbFiles] = m_options.Items != qsiDirectories;
    m_buttons[qsbDirectories] = m_options.Items != qsiFiles;
}

void TQuickSearch::ButtonClick(TQuickSearchButton button, bool down)
{
    m_buttons[button] = down;
    switch (button)
    {
    case qsbMatchBeginning:
    case qsbMatchEnding:
    {
        const TQuickSearchMatch bit = button == qsbMatchBeginning ? qsmBeginning : qsmEnding;
        if (down)
            m_options.Match.Include(bit);
        else
            m_options.Match.Exclude(bit);
        break;
    }
    case qsbCaseSensitive:
        m_options.SearchCase = down ? qscSensitive : qscInsensitive;
        break;
    case qsbDiacritics:
        m_options.Diacritics = down;
        break;
    case qsbFiles:
    case qsbDirectories:
    {
        const bool files = m_buttons[qsbFiles];
        const bool directories = m_buttons[qsbDirectories];
        if (!files && !directories)
        {
            // Both released by the user: the current choice comes back, nothing else happens.
            if (m_updateCount == 0)
            {
                ButtonsFromOptions();
                return;
            }
            // Within ProcessParams both may be up for a moment, as when files goes off before
            // directories comes on; Items keeps its last value meanwhile.
            break;
        }
        m_options.Items = files && directories ? qsiFilesAndDirectories : files ? qsiFiles : qsiDirectories;
        break;
    }
    }
    if (saveSessionModifications && OnSaveDefaults)
        OnSaveDefaults(m_options);
    // QuickSearchFiles tests the cursor file first when there is no direction, so a changed option
    // moves the cursor only if that file no longer matches.
    m_options.Direction = qsdNone;
    DoOnChange();
}

void TQuickSearch::SetText(std::string_view text)
{
    m_text = text;
    m_options.Direction = qsdNone;
    DoOnChange();
}

void TQuickSearch::CheckToggle(bool checked)
{
    // Setting the toggle has effects even when its value stays the same: it would reset LastMode
    // and, in an active bar, clear the filter.
    if (m_filterToggle != checked)
        SetFilterToggle(checked);
}

void TQuickSearch::SetFilterToggle(bool checked)
{
    m_filterToggle = checked;
    m_options.LastMode = qsNone;
    m_mode = checked ? qsFilter : qsSearch;
    // Leaving the filter while the bar is inactive saves its text and options for
    // RestoreSavedFilter; an active bar drops the saved text instead.
    if (!m_active && m_mode == qsSearch)
    {
        m_savedFilterText = m_text;
        m_savedOptions = m_options;
    }
    if (m_active)
    {
        // The empty filter is sent directly, even inside an update, so it reaches the view before
        // DoOnChange reports the new mode.
        m_savedFilterText.clear();
        m_savedOptions = m_options;
        // The view shows all files again.
        if (OnChangeFilter)
            OnChangeFilter(std::string(), m_savedOptions);
    }
    m_options.Direction = qsdNone;
    DoOnChange();
}

void TQuickSearch::RestoreSavedFilter()
{
    // With nothing saved this empties the text, which is also how closing the bar lifts a filter.
    // Otherwise the options have to be back before CheckToggle, which sends them along with the
    // text when it switches to the filter.
    SetText(m_savedFilterText);
    if (m_savedFilterText.empty())
        return;
    m_options = m_savedOptions;
    ButtonsFromOptions();
    m_savedFilterText.clear();
    CheckToggle(true);
}

void TQuickSearch::ResetSearch()
{
    RestoreSavedFilter();
    m_options.LastMode = qsNone;
    m_options.Direction = qsdNone;
    m_options.CycleState = qscNone;
}

void TQuickSearch::CancelSearch()
{
    ResetSearch();
    SetVisible(false);
}

void TQuickSearch::CloseSearch()
{
    CancelSearch();
    if (OnHide)
        OnHide();
}

void TQuickSearch::Execute(TQuickSearchMode mode, const std::vector<std::string>& params, std::string_view character)
{
    SetVisible(true);
    bool allSelected = false;
    if (!editFocused)
    {
        editFocused = true;
        allSelected = true;
        if (OnFocusEdit)
            OnFocusEdit();
    }
    // An edit that has just got the focus has its text replaced, one that already had it is
    // extended: c typed on ab gives c or abc.
    if (!character.empty())
        SetText(allSelected ? std::string(character) : m_text + std::string(character));
    m_active = true;
    ProcessParams(mode, params);
}

void TQuickSearch::ProcessParams(TQuickSearchMode mode, const std::vector<std::string>& params)
{
    BeginUpdate();
    m_options.Direction = qsdNone;
    bool filterSeen = false;
    bool keepOpen = false;
    for (const std::string& param : params)
    {
        std::string value;
        if (commands::GetParamValue(param, "filter", value))
        {
            if (mode == qsFilter && value == "toggle")
                CheckToggle(!(m_filterToggle && m_options.LastMode == qsFilter));
            else
                CheckToggle(ApplyValueWord(value, m_filterToggle));
            filterSeen = true;
            keepOpen = keepOpen || mode == qsSearch;
        }
        else if (mode == qsSearch && commands::GetParamValue(param, "search", value))
        {
            if (value == "cycle")
            {
                // Switching away from the filter resets LastMode to qsNone, so the first cycle
                // picks qsdFirst; once a search has been sent, a further cycle picks qsdNext.
                CheckToggle(false);
                if (m_options.LastMode != qsSearch)
                {
                    m_options.Direction = qsdFirst;
                    m_options.CycleState = qscFilterShown;
                }
                else
                {
                    m_options.Direction = qsdNext;
                    m_options.CycleState = qscSearching;
                }
            }
            else
            {
                m_options.CycleState = qscNone;
                // With a search already sent, toggle turns the filter toggle on, which contradicts
                // the qsSearch mode and makes the check at the end close the bar.
                if (value == "toggle")
                    CheckToggle(!m_filterToggle && m_options.LastMode == qsSearch);
                else
                {
                    // Search on means filter off; a word that is no Boolean inverts.
                    bool on;
                    CheckToggle(commands::GetBoolValue(value, on) ? !on : !m_filterToggle);
                }
            }
            filterSeen = true;
        }
        else if (commands::GetParamValue(param, "direction", value))
        {
            // Order counts: a direction survives only if no text, button or toggle change comes
            // after it, since each of those resets it to qsdNone.
            if (value == "first")
                m_options.Direction = qsdFirst;
            else if (value == "last")
                m_options.Direction = qsdLast;
            else if (value == "next")
                m_options.Direction = qsdNext;
        }
        else if (param == "filesdirectories")
        {
            // Both, files only, directories only, both again.
            const bool files = m_buttons[qsbFiles];
            const bool directories = m_buttons[qsbDirectories];
            if (files && directories)
                m_buttons[qsbDirectories] = false;
            else if (files)
            {
                m_buttons[qsbFiles] = false;
                m_buttons[qsbDirectories] = true;
            }
            else
                m_buttons[qsbFiles] = m_buttons[qsbDirectories] = true;
            ButtonClick(qsbFiles, m_buttons[qsbFiles]);
        }
        else if (commands::GetParamValue(param, "text", value))
            SetText(value);
        else
        {
            static constexpr std::pair<const char*, TQuickSearchButton> kButtons[] = {
                {"matchbeginning", qsbMatchBeginning}, {"matchending", qsbMatchEnding},
                {"casesensitive", qsbCaseSensitive},   {"files", qsbFiles},
                {"directories", qsbDirectories},
            };
            for (const auto& [key, button] : kButtons)
                if (commands::GetParamValue(param, key, value))
                {
                    ButtonClick(button, ApplyValueWord(value, m_buttons[button]));
                    break;
                }
        }
    }
    // Starting from both, turning files off and then directories off leaves Items at
    // qsiDirectories with both buttons up; this puts the directories button down again.
    if (m_options.Items == qsiFiles)
        m_buttons[qsbFiles] = true;
    else if (m_options.Items == qsiDirectories)
        m_buttons[qsbDirectories] = true;
    if (!filterSeen)
        CheckToggle(mode == qsFilter);
    // A toggle that ends up opposite to the command's mode means the command switched itself off.
    // A filter parameter given to a search command is exempt through keepOpen. Closing inside the
    // update lets EndUpdate report the reset text once.
    if (!keepOpen && ((mode == qsSearch && m_filterToggle) || (mode == qsFilter && !m_filterToggle)))
        CloseSearch();
    EndUpdate();
}

bool TQuickSearch::RunTypingAction(int32_t action, std::string_view character)
{
    Execute(action == 2 ? qsSearch : qsFilter, {}, character);
    return true;
}

bool TQuickSearch::CheckSearchOrFilter(uint8_t virtualKey, TShiftState shift)
{
    const config::TKeyTypingActions& actions = FileViewSettings().keyTypingActions;
    const TShiftState held = shift & kHeldModifiers;
    // Entry i of the settings belongs to modifier set i: none, Alt, Ctrl+Alt. Plain keys are left
    // to the character overload, so set 0 counts here only for Ctrl+Alt on a keyboard with AltGr,
    // where that combination types characters.
    const TShiftState sets[] = {0, ssAlt, ssCtrl | ssAlt};
    for (size_t i = 0; i < 3; ++i)
    {
        if (!IsTypingAction(actions[i]))
            continue;
        const bool applies =
            (held == sets[i] && sets[i] != 0) || (sets[i] == 0 && HasKeyboardAltGr() && held == (ssCtrl | ssAlt));
        if (!applies)
            continue;
        if (virtualKey == kVkSpace && m_text.empty())
            return false;
        // Removing the set's own modifiers gives the plain character; set 0 has none to remove, so
        // an AltGr character comes out as typed.
        const std::string character = KeyToCharacter(virtualKey, shift & ~sets[i]);
        if (IsPrintable(character))
            return RunTypingAction(actions[i], character);
    }
    return false;
}

bool TQuickSearch::CheckSearchOrFilter(std::string_view utf8Key, TShiftState shift)
{
    if (utf8Key.empty())
        return false;
    if (utf8Key.size() == 1)
    {
        // Control characters, space, DEL and the three signs do not start typing here; false
        // leaves them to the caller.
        const auto c = static_cast<unsigned char>(utf8Key[0]);
        if (c <= 0x20 || c == 0x7F || c == '*' || c == '+' || c == '-')
            return false;
    }
    const config::TKeyTypingActions& actions = FileViewSettings().keyTypingActions;
    const TShiftState held = shift & kHeldModifiers;
    const TShiftState sets[] = {0, ssAlt};
    for (size_t i = 0; i < 2; ++i)
    {
        if (!IsTypingAction(actions[i]) || held != sets[i])
            continue;
        const bool upper = ((shift & ssShift) != 0) != ((shift & ssCaps) != 0);
        return RunTypingAction(actions[i], upper ? rtl::Utf8UpperCase(utf8Key) : rtl::Utf8LowerCase(utf8Key));
    }
    return false;
}

bool TQuickSearch::EditKeyDown(uint8_t virtualKey, TShiftState shift)
{
    // Tried first, so a key with a typing modifier adds to the text before its editing meaning is
    // looked at.
    if (CheckSearchOrFilter(virtualKey, shift))
        return true;
    const bool selectFile = (shift & ssShift) != 0;
    // Calls the search callback directly, in filter mode too, so the cursor can walk the filtered
    // list without LastMode changing.
    const auto move = [this](TQuickSearchDirection direction, bool select)
    {
        if (!OnChangeSearch)
            return;
        m_options.Direction = direction;
        OnChangeSearch(m_text, m_options, select);
    };
    switch (virtualKey)
    {
    case kVkTab:
        // Makes FrameExit ignore stayVisibleOnExit for one exit.
        m_tabPressed = true;
        if (OnHide)
            OnHide();
        return true;
    case kVkReturn:
    case kVkSelect:
        // Runs before CloseSearch, which resets the text and could change the list under the
        // cursor.
        if (OnExecute)
            OnExecute();
        CloseSearch();
        return true;
    case kVkEscape:
        CloseSearch();
        return true;
    case kVkDown:
        move(qsdNext, selectFile);
        return true;
    case kVkUp:
        move(qsdPrevious, selectFile);
        return true;
    case kVkHome:
    case kVkEnd:
        if ((shift & ssCtrl) == 0)
            return false;
        move(virtualKey == kVkHome ? qsdFirst : qsdLast, selectFile);
        return true;
    case kVkInsert:
        if ((shift & (kHeldModifiers | ssShift)) != 0)
            return false;
        move(qsdNext, true);
        return true;
    default:
        return false;
    }
}

void TQuickSearch::FrameExit()
{
    // Hiding the bar or resetting the text runs callbacks, which may move the focus and lead back
    // here.
    if (m_inFrameExit)
        return;
    m_inFrameExit = true;
    m_active = false;
    editFocused = false;
    const bool keep = m_tabPressed ? false : stayVisibleOnExit;
    m_tabPressed = false;
    // A filter with text outlives the focus: at most the bar hides. A search, or a filter without
    // text, is reset either way.
    if (m_mode == qsFilter && !m_text.empty())
    {
        if (!keep && autoHide)
            SetVisible(false);
    }
    else if (keep)
        ResetSearch();
    else
        CancelSearch();
    m_inFrameExit = false;
}

void TQuickSearch::CloneTo(TQuickSearch& target) const
{
    target.m_active = m_active;
    target.m_mode = m_mode;
    target.m_options = m_options;
    std::copy(std::begin(m_buttons), std::end(m_buttons), std::begin(target.m_buttons));
    target.m_savedOptions = m_savedOptions;
    target.m_savedFilterText = m_savedFilterText;
    target.m_text = m_text;
    target.m_filterToggle = m_filterToggle;
    target.SetVisible(m_visible);
    // A bar left open without focus by stayVisibleOnExit would linger in a target without that
    // setting, so the target runs its own exit, once text and mode are in place for FrameExit to
    // judge by.
    if (m_visible && !editFocused && stayVisibleOnExit && !target.stayVisibleOnExit)
        target.FrameExit();
}

} // namespace fileviews
