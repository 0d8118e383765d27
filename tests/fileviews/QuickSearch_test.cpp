/*
 * Tests the logic of the quick search bar without a window. Commands, buttons, typed characters
 * and edit keys are fed to a TQuickSearch, and the tests then read its state or the log that its
 * callbacks fill. Settings and keyboard layout reach the bar through globals, so the fixture
 * installs both and takes them away again. InitKeyboard has to follow a change of the layout or of
 * its AltGr answer; the set of held keys can change freely, since the layout looks it up at each
 * call.
 */
#include "fileviews/FileViewSettings.h"
#include "fileviews/QuickSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace fileviews;
using namespace foundation;

// A layout that gives the letter of a key, upper-cased with Shift, and "@" for Ctrl+Alt+Q.
class FakeLayout final : public IKeyboardLayout
{
public:
    // What DetectAltGr answers. The key test calls InitKeyboard after setting it.
    bool altGr = false;
    // The high bit marks a held key: 0x8000 in this 16-bit answer, 0x80 in the bytes of
    // KeyboardState.
    uint16_t KeyState(uint8_t virtualKey) const override { return m_down.contains(virtualKey) ? 0x8000 : 0; }
    bool MouseButtonsSwapped() const override { return false; }
    TKeyboardState KeyboardState() const override
    {
        TKeyboardState state{};
        for (const uint8_t key : m_down)
            state[key] = 0x80;
        return state;
    }
    std::u16string ToUnicode(uint8_t virtualKey, const TKeyboardState& state) const override
    {
        // Looks at the general Ctrl and Alt codes, not at the left or right ones, so a test must
        // put the general code into m_down as well.
        const bool ctrl = state[vk::kControl] & 0x80;
        const bool alt = state[vk::kMenu] & 0x80;
        // Comes before the modifiers are looked at, so Ctrl+Alt with space still yields a
        // character. Refusing that key is therefore left to the bar.
        if (virtualKey == 0x20)
            return u" ";
        // Ctrl+Alt+B yields nothing, so the "b" that the key test expects for it cannot come from
        // a state with both held.
        if (ctrl && alt)
            return virtualKey == 'Q' ? u"@" : u"";
        if (ctrl || virtualKey < 'A' || virtualKey > 'Z')
            return u"";
        const bool shift = state[vk::kShift] & 0x80;
        // Key codes of letters equal their upper-case characters: 'A' is 65, and adding 32 gives
        // 97, 'a'.
        return std::u16string(1, static_cast<char16_t>(shift ? virtualKey : virtualKey + 32));
    }
    bool DetectAltGr() const override { return altGr; }
    std::set<uint8_t> m_down;
};

class QuickSearchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // With these entries plain typing searches, Alt has no action and Ctrl+Alt filters, as the
        // cases of the key test show.
        m_settings.keyTypingActions = {2, 0, 3};
        SetFileViewSettings(&m_settings);
        SetKeyboardLayout(&m_layout);
        // Comes after SetKeyboardLayout, so that it works on the fake layout.
        InitKeyboard();
        m_bar.OnChangeSearch = [this](const std::string& text, TSearchFilterOptions&, bool)
        { m_log.push_back("search " + text); };
        m_bar.OnChangeFilter = [this](const std::string& text, TSearchFilterOptions&)
        { m_log.push_back("filter " + text); };
        m_bar.OnHide = [this] { m_log.push_back("hide"); };
    }
    void TearDown() override
    {
        // The layout was installed by address and dies with the fixture, so it is withdrawn first
        // and the keyboard initialised again without it.
        SetKeyboardLayout(nullptr);
        InitKeyboard();
        SetFileViewSettings(nullptr);
    }

    config::TMainSettings m_settings;
    FakeLayout m_layout;
    TQuickSearch m_bar{TSearchFilterOptions{}};
    std::vector<std::string> m_log;
};

TEST_F(QuickSearchTest, CommandParametersSetTheToggleAndCloseTheBarAsTheRulesSay)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<TQuickSearchMode, std::vector<std::string>>> commands;
        // The toggle and the visibility are separate results: "search=off" leaves the filter
        // toggle set and yet closes the bar.
        bool toggle;
        bool visible;
        // "filesdirectories" steps from both kinds to files, then to directories, then back to
        // both, so three in one command end where they began.
        TQuickSearchItems items;
    } cases[] = {
        {"quick filter", {{qsFilter, {}}}, true, true, qsiFilesAndDirectories},
        {"quick search", {{qsSearch, {}}}, false, true, qsiFilesAndDirectories},
        // After a filter, "filter=toggle" unchecks it and the bar closes.
        {"filter toggled off",
         {{qsFilter, {"text=a"}}, {qsFilter, {"filter=toggle"}}},
         false,
         false,
         qsiFilesAndDirectories},
        // A search command may set the filter and keeps the bar open.
        {"search sets filter", {{qsSearch, {"filter=on"}}}, true, true, qsiFilesAndDirectories},
        {"search=cycle", {{qsFilter, {"text=a"}}, {qsSearch, {"search=cycle"}}}, false, true, qsiFilesAndDirectories},
        {"search=off", {{qsSearch, {"search=off"}}}, true, false, qsiFilesAndDirectories},
        {"filesdirectories once", {{qsSearch, {"filesdirectories"}}}, false, true, qsiFiles},
        {"filesdirectories twice", {{qsSearch, {"filesdirectories", "filesdirectories"}}}, false, true, qsiDirectories},
        {"filesdirectories thrice",
         {{qsSearch, {"filesdirectories", "filesdirectories", "filesdirectories"}}},
         false,
         true,
         qsiFilesAndDirectories},
        {"files=off", {{qsSearch, {"files=off"}}}, false, true, qsiDirectories},
        {"search ignored by the filter command", {{qsFilter, {"search=on"}}}, true, true, qsiFilesAndDirectories},
    };
    for (const Case& c : cases)
    {
        // A fresh bar for each case, so that no toggle or item choice carries over.
        TQuickSearch bar{TSearchFilterOptions{}};
        for (const auto& [mode, params] : c.commands)
            bar.Execute(mode, params);
        EXPECT_EQ(bar.FilterToggle(), c.toggle) << c.name;
        EXPECT_EQ(bar.Visible(), c.visible) << c.name;
        EXPECT_EQ(bar.Options().Items, c.items) << c.name;
        // A button is up just when the other kind alone is chosen; with both kinds chosen both are
        // down.
        EXPECT_EQ(bar.ButtonDown(qsbFiles), c.items != qsiDirectories) << c.name;
        EXPECT_EQ(bar.ButtonDown(qsbDirectories), c.items != qsiFiles) << c.name;
    }
}

TEST_F(QuickSearchTest, CyclingStartsAtTheFirstFileAfterAFilterAndMovesOnThen)
{
    // Sets a filter first, because the first cycle step differs when it comes out of a filter: it
    // goes to the first file, the second step to the next one.
    m_bar.Execute(qsFilter, {"text=a"});
    m_bar.ProcessParams(qsSearch, {"search=cycle"});
    EXPECT_EQ(m_bar.Options().Direction, qsdFirst);
    EXPECT_EQ(m_bar.Options().CycleState, qscFilterShown);
    m_bar.ProcessParams(qsSearch, {"search=cycle"});
    EXPECT_EQ(m_bar.Options().Direction, qsdNext);
    EXPECT_EQ(m_bar.Options().CycleState, qscSearching);
}

TEST_F(QuickSearchTest, ReleasingBothItemButtonsBringsTheCurrentOneBack)
{
    m_bar.ButtonClick(qsbDirectories, false);
    EXPECT_EQ(m_bar.Options().Items, qsiFiles);
    // Cleared so that the empty log below speaks for the next click alone.
    m_log.clear();
    // Files is the last button still down, and releasing it would leave nothing to search. The bar
    // presses it again and notifies nobody, since no option changed.
    m_bar.ButtonClick(qsbFiles, false);
    EXPECT_TRUE(m_bar.ButtonDown(qsbFiles));
    EXPECT_FALSE(m_bar.ButtonDown(qsbDirectories));
    EXPECT_EQ(m_bar.Options().Items, qsiFiles);
    EXPECT_TRUE(m_log.empty());
    // The other buttons set their options and notify once.
    m_bar.ButtonClick(qsbCaseSensitive, true);
    EXPECT_EQ(m_bar.Options().SearchCase, qscSensitive);
    m_bar.ButtonClick(qsbMatchBeginning, false);
    EXPECT_FALSE(m_bar.Options().Match.Contains(qsmBeginning));
    // The text is empty, so an entry is "search " with nothing after the blank, one for each of
    // the two clicks.
    EXPECT_EQ(m_log, (std::vector<std::string>{"search ", "search "}));
}

TEST_F(QuickSearchTest, TypedKeysOpenTheBarOnlyWhereTheTypingActionsSay)
{
    struct Case
    {
        const char* name;
        std::string utf8; // typed character, or empty for the key path
        uint8_t key;      // key path
        TShiftState shift;
        bool altGr;
        // Also the expected visibility: a key that is not taken must leave the bar closed.
        bool taken;
        TQuickSearchMode mode;
        const char* text;
    } cases[] = {
        {"letter", "a", 0, 0, false, true, qsSearch, "a"},
        {"Shift upper-cases", "a", 0, ssShift, false, true, qsSearch, "A"},
        {"Caps and Shift cancel", "a", 0, ssShift | ssCaps, false, true, qsSearch, "a"},
        {"plus", "+", 0, 0, false, false, qsSearch, ""},
        {"minus", "-", 0, 0, false, false, qsSearch, ""},
        {"star", "*", 0, 0, false, false, qsSearch, ""},
        {"space typed", " ", 0, 0, false, false, qsSearch, ""},
        {"Alt has no action", "a", 0, ssAlt, false, false, qsSearch, ""},
        {"Ctrl+Alt key filters", "", 'B', ssCtrl | ssAlt, false, true, qsFilter, "b"},
        {"space key with an empty edit", "", 0x20, ssCtrl | ssAlt, false, false, qsSearch, ""},
        {"plain key: the typed path serves it", "", 'B', 0, false, false, qsSearch, ""},
        // With AltGr, Ctrl+Alt also counts for the no-modifier entry, which comes first.
        {"AltGr character searches", "", 'Q', ssCtrl | ssAlt | ssAltGr, true, true, qsSearch, "@"},
    };
    for (const Case& c : cases)
    {
        m_layout.altGr = c.altGr;
        // Run after altGr is set and before the key is tried, so that each case gets its own AltGr
        // answer.
        InitKeyboard();
        m_layout.m_down.clear();
        // The general code and a sided one go in together, as the system reports both for one held
        // key.
        if (c.shift & ssCtrl)
            m_layout.m_down.insert({vk::kControl, vk::kLControl});
        // AltGr is the right Alt key together with Ctrl, hence the other sided code in that case.
        if (c.shift & ssAlt)
            m_layout.m_down.insert({vk::kMenu, (c.shift & ssAltGr) ? vk::kRMenu : vk::kLMenu});
        TQuickSearch bar{TSearchFilterOptions{}};
        // An empty utf8 selects the overload for key codes, otherwise the one for typed characters
        // runs.
        const bool taken = c.utf8.empty() ? bar.CheckSearchOrFilter(c.key, c.shift)
                                          : bar.CheckSearchOrFilter(std::string_view(c.utf8), c.shift);
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(bar.Visible(), c.taken) << c.name;
        EXPECT_EQ(bar.Text(), c.text) << c.name;
        // For a refused key the mode in the table is mere filler.
        if (c.taken)
        {
            EXPECT_EQ(bar.Mode(), c.mode) << c.name;
        }
    }
}

TEST_F(QuickSearchTest, LeavingTheBarKeepsAFilterAndClosingPutsASavedOneBack)
{
    m_bar.Execute(qsFilter, {"text=doc"});
    // Stands for the focus leaving the bar.
    m_bar.FrameExit();
    // The filter stays applied; the bar hides (AutoHide).
    EXPECT_FALSE(m_bar.Visible());
    EXPECT_EQ(m_bar.Mode(), qsFilter);
    EXPECT_EQ(m_bar.Text(), "doc");
    // Switching to search while not active puts the filter aside; closing brings it back.
    m_bar.SetFilterToggle(false);
    EXPECT_EQ(m_bar.SavedFilterText(), "doc");
    // A search text unlike the saved one, so "doc" at the end must come from the saved filter.
    m_bar.SetText("x");
    m_log.clear();
    m_bar.CloseSearch();
    EXPECT_TRUE(m_bar.FilterToggle());
    EXPECT_EQ(m_bar.Text(), "doc");
    // Hiding is reported last, after the filter has been applied again.
    EXPECT_EQ(m_log.back(), "hide");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "filter doc"), m_log.end());
}

TEST_F(QuickSearchTest, KeysInTheEditMoveTheSearchAndCloseTheBar)
{
    std::vector<std::pair<TQuickSearchDirection, bool>> moves;
    // Replaces the fixture's callback, so these moves do not reach m_log.
    m_bar.OnChangeSearch = [&moves](const std::string&, TSearchFilterOptions& options, bool select)
    { moves.emplace_back(options.Direction, select); };
    m_bar.Execute(qsSearch, {});
    // Drops anything that opening the bar reported, so the list holds the key moves alone.
    moves.clear();
    EXPECT_TRUE(m_bar.EditKeyDown(0x28, 0));
    EXPECT_TRUE(m_bar.EditKeyDown(0x26, ssShift));
    EXPECT_TRUE(m_bar.EditKeyDown(0x24, ssCtrl));
    // Without Ctrl this key is left to the edit: it is not taken and adds no move, so five calls
    // give four entries.
    EXPECT_FALSE(m_bar.EditKeyDown(0x24, 0));
    // Selects without Shift and moves on to the next file.
    EXPECT_TRUE(m_bar.EditKeyDown(0x2D, 0));
    EXPECT_EQ(moves, (std::vector<std::pair<TQuickSearchDirection, bool>>{
                         {qsdNext, false}, {qsdPrevious, true}, {qsdFirst, false}, {qsdNext, true}}));
    bool executed = false;
    m_bar.OnExecute = [&executed] { executed = true; };
    // Runs the execute callback and closes the bar as well.
    EXPECT_TRUE(m_bar.EditKeyDown(0x0D, 0));
    EXPECT_TRUE(executed);
    EXPECT_FALSE(m_bar.Visible());
}

} // namespace
