// The command line's routing of a typed line against a fake window, and the typing rules against a
// fake keyboard.
#include "main/window/CommandLineLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

// Records each action as a line of text in the order it happens, so a test can compare the whole
// sequence. Questions such as FileExists are answered from the public fields and leave no record.
class FakeHost : public ICommandLineHost
{
public:
    bool directAccess = true;
    std::string path = "C:\\Users\\me\\work\\";
    std::set<std::string> files{"C:\\Windows\\notepad.exe", "C:\\Program Files\\App\\app.exe"};
    bool terminal = false;
    // "d" stands twice so that opening drive 1, and not 2, shows that the first match wins.
    std::vector<std::string> drives{"c", "d", "d", "e"};
    std::vector<std::string> calls;

    bool DirectAccess() const override { return directAccess; }
    std::string CurrentPath() const override { return path; }
    // Replaces the first %W% and leaves everything else alone, which is enough to see whether a
    // line was expanded before it was used.
    std::string ExpandVariables(const std::string& text) const override
    {
        std::string out = text;
        if (const size_t at = out.find("%W%"); at != std::string::npos)
            out.replace(at, 3, "C:\\Windows");
        return out;
    }
    std::string HomeFolder() const override { return "C:\\Users\\me\\"; }
    bool FileExists(const std::string& p) const override { return files.count(p) != 0; }
    void GoToRoot() override { calls.push_back("root"); }
    void GoToParent() override { calls.push_back("parent"); }
    // The file name, if there is one, is recorded after an "@". The current path moves to the
    // folder, as it would in a panel, so a host used for a second line starts from there.
    std::string OpenFolder(const std::string& folder, const std::string& fileName) override
    {
        calls.push_back("open " + folder + (fileName.empty() ? "" : " @" + fileName));
        path = folder;
        return folder;
    }
    bool TerminalActive() const override { return terminal; }
    void TerminalChangeDir(const std::string& p) override { calls.push_back("term cd " + p); }
    void TerminalWrite(const std::string& text) override { calls.push_back("term " + text); }
    std::vector<std::string> DriveDisplayNames() const override { return drives; }
    void OpenDrive(size_t index) override { calls.push_back("drive " + std::to_string(index)); }
    void RunExternal(const std::string& program, const std::string& parameters, const std::string& p,
                     bool runInTerminal) override
    {
        calls.push_back("run [" + program + "] [" + parameters + "] in " + p + (runInTerminal ? " terminal" : ""));
    }
    void ShowCommandLineError(const std::string& message) override { calls.push_back("error " + message); }
    void ExecuteInSource(const std::string& line) override { calls.push_back("source " + line); }
};

// The field terminal says whether a terminal is active in the window, while runInTerminal is the
// wish passed along with the line. An empty list of calls means that the line must do nothing at
// all.
struct LineCase
{
    const char* line;
    bool terminal;
    bool runInTerminal;
    std::vector<std::string> calls;
};

TEST(CommandLineLogic, LinesAreRoutedByWhatTheyAre)
{
    const std::vector<LineCase> cases{
        {"CD ..", false, false, {"parent"}},
        {"cd ..", false, false, {"parent"}},
        {"cd  \"..\" ", false, false, {"parent"}},
        {"cd \\", false, false, {"root"}},
        {"cd", false, false, {"open C:\\Users\\me\\"}},
        {"Cd", true, false, {"open C:\\Users\\me\\", "term cd C:\\Users\\me"}},
        {"cd sub", false, false, {"open C:\\Users\\me\\work\\sub"}},
        {"cd ..\\other", true, false, {"open C:\\Users\\me\\other", "term cd C:\\Users\\me\\other"}},
        {"cd C:\\Windows\\notepad.exe", false, false, {"open C:\\Windows\\ @notepad.exe"}},
        {"cd %W%\\notepad.exe", false, false, {"open C:\\Windows\\ @notepad.exe"}},
        {"cd \"C:\\Program Files\"", false, false, {"open C:\\Program Files"}},
        // Not a change of folder: "cd" must stand alone or before a blank.
        {"cdx", false, false, {"run [cdx] [] in C:\\Users\\me\\work\\"}},
        // The first drive of the letter opens; nothing runs.
        {"d:", false, false, {"drive 1"}},
        {"D:", true, false, {"drive 1"}},
        {"z:", false, false, {}},
        {"d:x", false, false, {"run [d:x] [] in C:\\Users\\me\\work\\"}},
        {"dir", true, false, {"term dir\r\n"}},
        {"dir %W%", true, false, {"term dir C:\\Windows\r\n"}},
        {"notepad a.txt", false, true, {"run [notepad] [a.txt] in C:\\Users\\me\\work\\ terminal"}},
        // Nothing to run: no error, nothing typed into the terminal.
        {"", false, false, {}},
        {"   ", true, false, {}},
        {"C:\\Program Files\\App\\app.exe /x",
         false,
         false,
         {"run [C:\\Program Files\\App\\app.exe] [/x] in C:\\Users\\me\\work\\"}},
    };
    for (const LineCase& c : cases)
    {
        // A new host for each line, since opening a folder changes the path that later relative
        // folders would be resolved against.
        FakeHost host;
        host.terminal = c.terminal;
        ExecuteCommandLine(host, c.line, c.runInTerminal);
        EXPECT_EQ(host.calls, c.calls) << c.line;
    }
}

TEST(CommandLineLogic, AnUnclosedQuoteIsShownAsAnErrorOfTheCommandLine)
{
    FakeHost host;
    // The quote opens before the path and is never closed, so the program cannot be told from its
    // parameters and nothing may run.
    ExecuteCommandLine(host, "\"C:\\Program Files\\App\\app.exe /x", false);
    // Exactly one call: the error is shown and no run follows it. The ASSERT also guards the index
    // below.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(host.calls[0].starts_with("error Error in command line: ")) << host.calls[0];
}

TEST(CommandLineLogic, OtherSourcesGetTheLineAsTheirOwn)
{
    FakeHost host;
    host.directAccess = false;
    // The same lines would open the parent folder, open a drive or run a program on a panel with
    // direct access. Here they reach the source unchanged.
    for (const char* line : {"cd ..", "d:", "dir"})
    {
        // The host is reused, so the calls of the previous line have to go first.
        host.calls.clear();
        ExecuteCommandLine(host, line, false);
        EXPECT_EQ(host.calls, std::vector<std::string>{std::string("source ") + line});
    }
    // A folder of another drive or kind of source is opened by the panel itself.
    for (const char* folder : {"Z:\\folder", "vfs:\\"})
    {
        host.calls.clear();
        ExecuteCommandLine(host, std::string("cd ") + folder, false);
        EXPECT_EQ(host.calls, std::vector<std::string>{std::string("open ") + folder});
    }
}

// An address of its own scheme opens its source from that source's root, whatever the panel shows;
// anything else typed on a plug-in's panel stays the plug-in's.
TEST(CommandLineLogic, AnAddressWithItsOwnSchemeLeavesAPluginsPanel)
{
    const struct
    {
        const char* line;
        const char* call;
    } cases[] = {
        {"cd wfx://other", "open wfx://other"},          {"CD \"wfx://other\\dir\"", "open wfx://other\\dir"},
        {"cd smb://server", "open smb://server"},        {"cd other", "source cd other"},
        {"cd \\dir\\x://y", "source cd \\dir\\x://y"},   {"cd :// ", "source cd :// "},
        {"echo wfx://other", "source echo wfx://other"},
    };
    for (const auto& c : cases)
    {
        FakeHost host;
        host.directAccess = false;
        host.path = "\\inside\\";
        ExecuteCommandLine(host, c.line, false);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call}) << c.line;
    }
}

TEST(CommandLineLogic, TheHistoryKeepsItsLimitAndMovesARepeatUp)
{
    std::vector<std::string> items;
    for (int i = 1; i <= 51; ++i)
        PushCommandHistory(items, "line " + std::to_string(i), 50);
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items.front(), "line 51");
    EXPECT_EQ(items.back(), "line 2");
    // This line is already in the list, so it moves to the front; the size stays at 50 and no
    // other line is lost.
    PushCommandHistory(items, "line 10", 50);
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items.front(), "line 10");
    EXPECT_EQ(std::count(items.begin(), items.end(), "line 10"), 1);
    EXPECT_EQ(items[1], "line 51");
    // A blank line is not stored, and the front stays as it was.
    PushCommandHistory(items, " ", 50);
    EXPECT_EQ(items.front(), "line 10");
}

TEST(CommandLineLogic, EnterRunsWithoutAltCtrlAndMeta)
{
    struct Case
    {
        unsigned shift;
        bool runs;
        bool inTerminal;
    };
    // Shift alone sends the line to the terminal. Together with Ctrl it no longer runs, so Shift
    // does not override the other modifiers.
    for (const Case& c : std::vector<Case>{{0, true, false},
                                           {config::kShiftShift, true, true},
                                           {config::kShiftCtrl, false, false},
                                           {config::kShiftAlt, false, false},
                                           {config::kShiftShift | config::kShiftCtrl, false, false},
                                           {config::kShiftMeta, false, false}})
    {
        bool inTerminal = false;
        EXPECT_EQ(EnterRunsCommandLine(c.shift, inTerminal), c.runs) << c.shift;
        // The terminal flag is an output that has a meaning only when the line runs, so it is not
        // compared otherwise.
        if (c.runs)
        {
            EXPECT_EQ(inTerminal, c.inTerminal) << c.shift;
        }
    }
}

// A layout where 'Q' gives "q", with Shift "Q", and with AltGr "@"; the numpad key 0x6B gives "+".
std::string FakeKeyCharacter(uint8_t key, foundation::TShiftState wanted)
{
    if (key == 'Q')
    {
        // Asked before Ctrl and Alt, so that "@" also comes out when those bits are set along with
        // AltGr.
        if (wanted & foundation::ssAltGr)
            return "@";
        // Ctrl or Alt left in the wanted state gives a control character. A case that expects "q"
        // therefore also proves that the modifiers were taken out before the key was looked up.
        if (wanted & (foundation::ssCtrl | foundation::ssAlt))
            return "\x11";
        return "q";
    }
    if (key == 0x20)
        return " ";
    if (key == 0x0D)
        return "\r";
    return {};
}

// The three actions belong to no modifier, Alt and Ctrl+Alt, in that order, and 1 is the value
// that types into the command line. The field empty tells whether the command line has no text
// yet; an empty typed means that nothing is typed.
struct TypingCase
{
    config::TKeyTypingActions actions;
    bool altGr;
    unsigned shift;
    uint16_t key;
    bool empty;
    const char* typed;
};

TEST(CommandLineLogic, ShortcutsTypeByTheirModifierState)
{
    constexpr unsigned kAlt = config::kShiftAlt, kCtrlAlt = config::kShiftCtrl | config::kShiftAlt;
    // With actions {1, 0, 0} and AltGr held, Ctrl+Alt has no action of its own, so the first one
    // applies and "@" is typed. With {1, 0, 3} the third action takes precedence and nothing is
    // typed. Ctrl alone has no place among the three and never types here.
    const std::vector<TypingCase> cases{
        // No modifier types through the key press, not here.
        {{1, 0, 0}, false, 0, 'Q', true, ""},
        {{0, 1, 0}, false, kAlt, 'Q', true, "q"},
        {{0, 0, 1}, false, kCtrlAlt, 'Q', true, "q"},
        {{0, 2, 0}, false, kAlt, 'Q', true, ""},
        {{0, 1, 0}, false, config::kShiftCtrl, 'Q', true, ""},
        // AltGr stands for no modifier when Ctrl+Alt has no action.
        {{1, 0, 0}, true, kCtrlAlt, 'Q', true, "@"},
        {{1, 0, 0}, false, kCtrlAlt, 'Q', true, ""},
        {{1, 0, 3}, true, kCtrlAlt, 'Q', true, ""},
        // Space on an empty line stays with the panel; control characters never type.
        {{0, 1, 0}, false, kAlt, 0x20, true, ""},
        {{0, 1, 0}, false, kAlt, 0x20, false, " "},
        {{0, 1, 0}, false, kAlt, 0x0D, false, ""},
    };
    for (const TypingCase& c : cases)
        EXPECT_EQ(TypeShortcutCharacter(c.actions, c.altGr, c.shift, c.key, c.empty, FakeKeyCharacter), c.typed)
            << c.shift << " key " << c.key << " actions " << c.actions[0] << c.actions[1] << c.actions[2];
}

TEST(CommandLineLogic, TypedCharactersLeaveTheSelectionKeysToThePanel)
{
    constexpr unsigned kCtrlAlt = config::kShiftCtrl | config::kShiftAlt;
    const config::TKeyTypingActions typing{1, 0, 0};
    EXPECT_TRUE(TypedCharacterGoesToCommandLine(typing, false, 0, "a"));
    // One character of two UTF-8 bytes, so letters outside ASCII have to pass as well.
    EXPECT_TRUE(TypedCharacterGoesToCommandLine(typing, false, 0, "\xC3\xA4"));
    for (const char* kept : {"+", "-", "*", " ", "\t"})
        EXPECT_FALSE(TypedCharacterGoesToCommandLine(typing, false, 0, kept)) << kept;
    // An action other than 1 keeps the character away from the command line.
    EXPECT_FALSE(TypedCharacterGoesToCommandLine({2, 0, 0}, false, 0, "a"));
    // AltGr borrows the action for no modifier, so the same "@" is refused when that is 0 and
    // accepted when it is 1.
    EXPECT_FALSE(TypedCharacterGoesToCommandLine({0, 0, 0}, true, kCtrlAlt, "@"));
    EXPECT_TRUE(TypedCharacterGoesToCommandLine({1, 0, 0}, true, kCtrlAlt, "@"));

    // The key press: a plus sign goes only after text, and only with the command line on.
    EXPECT_FALSE(KeyPressGoesToCommandLine(typing, 0, true, false, "+"));
    // The third argument tells whether the command line is on, the fourth whether it already holds
    // text. A letter may start an empty line, but a plus sign needs text before it. With Alt the
    // second action counts, which is 0 here.
    EXPECT_TRUE(KeyPressGoesToCommandLine(typing, 0, true, true, "+"));
    EXPECT_TRUE(KeyPressGoesToCommandLine(typing, 0, true, false, "a"));
    EXPECT_FALSE(KeyPressGoesToCommandLine(typing, 0, false, true, "a"));
    EXPECT_FALSE(KeyPressGoesToCommandLine(typing, config::kShiftAlt, true, true, "a"));
}

} // namespace
} // namespace mainwindow
