/*
 * Drives the differ window as a user would, with key messages, menu clicks and actions, and reads
 * the result from its panes, status texts and files. Most tests write two files, open and compare
 * them through Compared, and then send keys to whatever window has the focus. Where a command
 * opens a modal box, a DialogScript is started first and answers it while the command is still
 * waiting. Fake lines keep the two panes level, so a row in a pane and a line number in its file
 * can differ. Search services are replaced for the whole program and taken out again after each
 * test.
 */
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "editor/differ/DifferWindowFixture.h"
#include "editor/search/EditSearchReplace.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace editor::differ
{
namespace
{

using controls::testing_support::DefaultHotkeysInstalled;
using namespace testing_support;

std::string Numbered(const char* prefix, int from, int to)
{
    std::string text;
    // Both ends are included. The line end after the last number gives a pane one more, empty row,
    // so 1 to 200 fills 201 rows.
    for (int i = from; i <= to; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

std::string ReadAll(const std::string& name)
{
    // Binary mode keeps CR LF and LF apart, which the tests on unwritten files compare byte by
    // byte. A file that cannot be opened reads as an empty string.
    std::ifstream file(name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class DifferCommandsGui : public testing_support::DifferWindowFixture
{
protected:
    void TearDown() override
    {
        // The services are shared by the whole program and their callbacks refer to variables of
        // the test's body, so they must not stay for the next test.
        SetDifferSearchServices({});
        DifferWindowFixture::TearDown();
    }
    // A shown, compared window with the left pane focused.
    TfrmDiffer& Compared(const std::string& left, const std::string& right)
    {
        TfrmDiffer& window = Opened(Write("l.txt", left), Write("r.txt", right));
        window.StartCompare();
        window.LeftPane().SetFocus();
        // Keys go to the focused window, so the focus has to have arrived before a test sends one.
        // An ASSERT is not possible in a function that returns a value.
        EXPECT_TRUE(PumpUntil([&] { return window.LeftPane().Focused(); }));
        return window;
    }
    // A key to the focused window with the modifiers held, handled before the call returns.
    static void PressKey(WORD key, bool ctrl = false, bool alt = false, bool shift = false)
    {
        BYTE state[256]{};
        ::GetKeyboardState(state);
        // The modifiers are set in the thread's key table, because a posted key message does not
        // change it and the handlers would see Ctrl, Alt and Shift as up. Both the general and the
        // left-hand key are set, to suit code that asks for either.
        state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
        state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
        state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(state);
        ::PostMessageW(::GetFocus(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
        MSG message;
        // The modifiers must stay down until the key has been taken from the queue and handled;
        // releasing them earlier would turn Alt+Down into a plain Down.
        PumpUntil([&] { return !::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); });
        framework::Application::Instance().ProcessMessages();
        state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_MENU] = state[VK_LMENU] = 0;
        state[VK_SHIFT] = state[VK_LSHIFT] = 0;
        ::SetKeyboardState(state);
    }
    // Answers the go-to-line box with `answer`; `seen` tells whether one came.
    static void AnswerGotoLine(DialogScript& script, std::string answer, bool* seen = nullptr)
    {
        // The step runs after this function has returned, so it holds its own copy of the answer,
        // while `seen` must point to something that outlives the script. Returning false makes the
        // script try the step again until the box is there.
        script.Then(
            [answer, seen]
            {
                framework::Form* box =
                    OpenForm<framework::Form>([](framework::Form& form) { return form.Caption() == "Goto Line"; });
                if (!box)
                    return false;
                if (seen)
                    *seen = true;
                controls::testing_support::FindControl<framework::Edit>(*box)->SetText(answer);
                PostClick(*FindButton(*box, controls::MsgBoxCaptions[filesources::msmbOK]));
                return true;
            });
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the hot keys are there
    // for as long as a window can be open.
    DefaultHotkeysInstalled m_hotkeys;
};

TEST_F(DifferCommandsGui, TheDifferKeysMoveBothPanesFromRunToRun)
{
    // Rows 50 and 150 differ in 201, the last one empty.
    std::string left = Numbered("l", 1, 200), right = left;
    // The letter and the line end pin the search to one line: "50" alone would also be found
    // within "l150".
    right.replace(right.find("l50\n"), 4, "r50\n");
    right.replace(right.find("l150\n"), 5, "r150\n");
    TfrmDiffer& window = Compared(left, right);
    struct Step
    {
        WORD key;
        int row;
    };
    // Row 201 is no difference but the last row: Down goes there once no run is left below, and a
    // further Down stays.
    for (const Step step : {Step{VK_END, 150}, Step{VK_HOME, 50}, Step{VK_DOWN, 150}, Step{VK_UP, 50},
                            Step{VK_DOWN, 150}, Step{VK_DOWN, 201}, Step{VK_DOWN, 201}})
    {
        SCOPED_TRACE(step.row);
        PressKey(step.key, false, true);
        EXPECT_EQ(window.LeftPane().CaretY(), step.row);
        EXPECT_EQ(window.RightPane().CaretY(), step.row);
        // A run is scrolled to the top of the pane. Row 201 has too few rows below it to expect
        // that, so there the panes just have to agree with each other.
        if (step.row < 200)
        {
            EXPECT_EQ(window.LeftPane().TopLine(), step.row);
            EXPECT_EQ(window.RightPane().TopLine(), step.row);
        }
        EXPECT_EQ(window.RightPane().TopLine(), window.LeftPane().TopLine());
    }
    // The window's own Escape still closes it under the hot-key manager.
    PressKey(VK_ESCAPE);
    Settle();
    EXPECT_TRUE(Windows().empty());
}

// A compare is no edit: the fake lines it adds and takes away leave both panes at their save points,
// so Escape closes at once and neither file is written, not even one with mixed line ends.
TEST_F(DifferCommandsGui, ACompareWithAddsAndDeletesClosesWithEscapeUnaskedAndWritesNothing)
{
    // The mixed line ends make a needless save visible, since writing the pane with one kind of
    // line end would change the bytes.
    const std::string leftBytes = "same\r\nonly left\nsame 2\r\nleft end\n";
    const std::string rightBytes = "same\nsame 2\nadded 1\nadded 2\nleft end\nadded 3";
    const std::string leftName = Write("l.txt", leftBytes);
    const std::string rightName = Write("r.txt", rightBytes);
    ShowDiffer(leftName, rightName);
    ASSERT_TRUE(PumpUntil([] { return ShownWindow() != nullptr; }));
    TfrmDiffer& window = *ShownWindow();
    ASSERT_EQ(window.StatusText(3), " Deletes: 1");
    window.LeftPane().SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return window.LeftPane().Focused(); }));
    for (const WORD key : {VK_DOWN, VK_DOWN, VK_UP, VK_END, VK_HOME})
        PressKey(key, false, true);
    // A second compare has to take out the fake lines of the first and insert them anew, which
    // must not count as an edit either.
    window.StartCompare();
    EXPECT_FALSE(window.LeftPane().Modified());
    EXPECT_FALSE(window.RightPane().Modified());
    PressKey('Z', true);
    EXPECT_FALSE(window.LeftPane().Modified()) << "no undo step takes a pane off its save point";

    // Without the dialogs a question answers as closed unanswered, which keeps the window open.
    controls::RemoveDialogs();
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    const bool closed = PumpUntil([] { return Windows().empty(); });
    // Comes before the ASSERT, which leaves the test when it fails and would leave later tests
    // without dialogs.
    controls::InstallDialogs();
    ASSERT_TRUE(closed) << "a question kept the window";
    EXPECT_EQ(ReadAll(leftName), leftBytes);
    EXPECT_EQ(ReadAll(rightName), rightBytes);
}

// After an edit typed into a pane Escape asks, the question has the keyboard, and No keeps the file.
TEST_F(DifferCommandsGui, AfterATypedEditEscapeAsksWithTheFocusAndNoKeepsTheFile)
{
    TfrmDiffer& window = Compared("a\nb\nc\n", "a\nc\nd\n");
    const std::string leftName = (m_folder / "l.txt").string();
    ::PostMessageW(::GetFocus(), WM_CHAR, 'x', 1);
    ASSERT_TRUE(PumpUntil([&] { return window.LeftPane().Modified(); }));
    EXPECT_FALSE(window.RightPane().Modified());

    bool focused = false;
    int boxes = 0;
    DialogScript script;
    script.Then(
        [&]
        {
            // The text has to match the full path, so a question about the right file would not be
            // answered and the wait below would run out.
            controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>(
                [&](controls::TfrmMsg& form)
                { return form.lblMsg->Caption() == "File " + leftName + " changed, save?"; });
            if (!box)
                return false;
            const HWND focus = ::GetFocus();
            if (!(focus == box->Handle() || ::IsChild(box->Handle(), focus)))
                return false; // the step runs again until the box has the keyboard, or the script times out
            focused = true;
            ++boxes;
            PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbNo));
            return true;
        });
    // Started before the key, because the box may keep the key's handling from returning until it
    // has been answered.
    script.Start();
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }, 15));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(focused);
    EXPECT_EQ(boxes, 1) << "the unedited right pane asks nothing";
    // The typed "x" is in the pane but has not reached the file.
    EXPECT_EQ(ReadAll(leftName), "a\nb\nc\n");
}

TEST_F(DifferCommandsGui, AltArrowsCopyABlockAndOneUndoTakesItBack)
{
    TfrmDiffer& window = Compared("a\nleft1\nleft2\nd\ne\n", "a\nright1\nright2\nd\nonly\ne\n");
    PressKey(VK_HOME, false, true); // the modified block
    ASSERT_EQ(window.LeftPane().CaretY(), 2);
    PressKey(VK_LEFT, false, true); // right to left
    EXPECT_EQ(window.LeftPane().Lines().Get(1), "right1");
    // Both lines of the block come over with a single key, and the single Ctrl+Z below has to
    // bring both back.
    EXPECT_EQ(window.LeftPane().Lines().Get(2), "right2");
    EXPECT_EQ(LineKind(window.LeftPane().Lines(), 1), TDiffKind::dkModify) << "painted as modified until compared";
    EXPECT_TRUE(window.LeftPane().Modified());
    PressKey('Z', true);
    EXPECT_EQ(window.LeftPane().Lines().Get(1), "left1");
    EXPECT_EQ(window.LeftPane().Lines().Get(2), "left2");

    PressKey(VK_DOWN, false, true); // the added row "only"
    // The left pane has a fake line here, level with "only" on the right. Copying fills that line
    // instead of adding one, so the rows below stay level.
    ASSERT_EQ(window.LeftPane().CaretY(), 5);
    PressKey(VK_LEFT, false, true);
    EXPECT_EQ(window.LeftPane().Lines().Get(4), "only");
    EXPECT_EQ(LineNumber(window.LeftPane().Lines(), 4), 5u);
    EXPECT_FALSE(IsFakeLineTag(window.LeftPane().Lines().Objects(4)));

    PressKey(VK_HOME, false, true);
    PressKey(VK_RIGHT, false, true); // left to right
    EXPECT_EQ(window.RightPane().Lines().Get(1), window.LeftPane().Lines().Get(1));
    EXPECT_TRUE(window.RightPane().Modified());
    // The undo key acts on the pane that has the focus.
    window.RightPane().SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return &window.FocusedPane() == &window.RightPane(); }));
    PressKey('Z', true);
    EXPECT_EQ(window.RightPane().Lines().Get(1), "right1");
    EXPECT_EQ(window.LeftPane().Lines().Get(1), "left1");
}

TEST_F(DifferCommandsGui, GotoLineLandsOnTheFilesLineNumber)
{
    // The left pane's file lines 5 to 20 stand below five fake lines.
    TfrmDiffer& window =
        Compared(Numbered("l", 1, 20), Numbered("l", 1, 4) + "n1\nn2\nn3\nn4\nn5\n" + Numbered("l", 5, 20));
    ASSERT_TRUE(IsFakeLineTag(window.LeftPane().Lines().Objects(4)));
    struct Case
    {
        const char* answer;
        int row;
    };
    // An answer that is no number and one past the end both lead to row 1. "x" comes while the
    // caret is still in row 15 from the case before, so it has to move.
    for (const Case c : {Case{"10", 15}, Case{"x", 1}, Case{"999", 1}})
    {
        SCOPED_TRACE(c.answer);
        DialogScript script;
        AnswerGotoLine(script, c.answer);
        script.Start();
        PressKey('L', true);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        Settle();
        EXPECT_EQ(window.LeftPane().CaretY(), c.row);
        EXPECT_EQ(window.LeftPane().Lines().Get(c.row - 1), c.row == 1 ? "l1" : "l10");
    }
}

TEST_F(DifferCommandsGui, FindNextOpensTheDialogUntilTheFirstSearchThenRepeatsIt)
{
    bool first = true;
    std::vector<std::string> calls;
    TDifferSearchServices services;
    services.firstTextSearch = [&] { return first; };
    services.showSearchReplaceDialog =
        [&](framework::Form&, framework::TSynEdit&, int mode, TDifferSearchOptions& options)
    { calls.push_back("dialog " + std::to_string(mode) + " flags " + std::to_string(options.Flags)); };
    services.doSearchReplaceText = [&](framework::TSynEdit&, bool, bool backwards, TDifferSearchOptions& options)
    { calls.push_back(std::string(backwards ? "back" : "forth") + " flags " + std::to_string(options.Flags)); };
    SetDifferSearchServices(services);
    TfrmDiffer& window = Compared("a\nb\n", "a\nc\n");
    // The window's own options are set, so the calls recorded below show what each key does to
    // them.
    window.SearchOptions().Flags = kSearchEntireScope | kSearchBackwards;
    PressKey(VK_F3);
    PressKey(VK_F3, false, false, true);
    PressKey('F', true);
    first = false;
    window.SearchOptions().SearchText = "b";
    PressKey(VK_F3);
    PressKey(VK_F3, false, false, true);
    // While no search has been made, F3 takes the backwards bit out (12 becomes 8), Shift+F3 puts
    // it in again, and Ctrl+F leaves the options alone. A repeat gets its direction as an argument
    // instead, so the forward search still carries 12. The entire-scope bit is gone by the next
    // repeat, which leaves 4, so that one does not start over.
    EXPECT_EQ(calls, (std::vector<std::string>{"dialog 0 flags 8", "dialog 0 flags 12", "dialog 0 flags 12",
                                               "forth flags 12", "back flags 4"}));

    // Binary mode searches nothing and goes to no line.
    window.SetBinaryMode(true);
    // The binary compare runs in the background, and the checks below are meant for the settled
    // window.
    ASSERT_TRUE(PumpUntil([&] { return !window.Comparing(); }));
    calls.clear();
    window.LeftViewer().SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return window.LeftViewer().Focused(); }));
    // A go-to-line box would hold the key's handling until this timer closes it.
    bool asked = false;
    framework::Timer& closer = window.Make<framework::Timer>();
    closer.SetInterval(500);
    closer.onTimer = [&asked](framework::Timer& timer)
    {
        // Switching itself off makes the timer fire once, and it also tells the wait below that
        // the chance for a box has passed. Without that wait it could fire after `asked` is gone.
        timer.SetEnabled(false);
        if (framework::Form* box =
                OpenForm<framework::Form>([](framework::Form& form) { return form.Caption() == "Goto Line"; }))
        {
            asked = true;
            ::PostMessageW(box->Handle(), WM_CLOSE, 0, 0);
        }
    };
    closer.SetEnabled(true);
    PressKey(VK_F3);
    PressKey('L', true);
    PumpUntil([&] { return !closer.Enabled(); });
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(asked);
}

TEST_F(DifferCommandsGui, FindNextRepeatsTheSearchInTheFocusedPane)
{
    TDifferSearchServices services;
    services.firstTextSearch = [] { return false; };
    services.doSearchReplaceText = &editor::search::DoSearchReplaceText;
    SetDifferSearchServices(services);
    TfrmDiffer& window = Compared("a\nb\nneedle\n", "a\nneedle\n");
    window.SearchOptions().SearchText = "needle";
    window.SearchOptions().Flags = kSearchEntireScope;
    PressKey(VK_F3);
    // Just the pane with the focus is searched, though "needle" stands in both.
    EXPECT_EQ(window.LeftPane().SelText(), "needle");
    EXPECT_EQ(window.LeftPane().BlockBegin().y, 3);
    EXPECT_EQ(window.RightPane().SelText(), "");
}

TEST_F(DifferCommandsGui, KeepScrollingLinksThePanesAndNeverWaitsForOneInsideACompare)
{
    // The 300 letters make the lines wide enough to scroll sideways to column 12.
    const std::string lines = Numbered(std::string(300, 'w').c_str(), 1, 200);
    TfrmDiffer& window = Compared(lines, lines + "extra\n");
    for (const bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        window.SetKeepScrolling(keep);
        // With the link on this moves the left pane too, so the right one is set back first and
        // the left moved after it.
        window.RightPane().SetTopLine(1);
        window.RightPane().SetLeftChar(1);
        window.LeftPane().SetTopLine(40);
        window.LeftPane().SetLeftChar(12);
        EXPECT_EQ(window.RightPane().TopLine(), keep ? 40 : 1);
        EXPECT_EQ(window.RightPane().LeftChar(), keep ? 12 : 1);
        window.LeftPane().SetTopLine(1);
        window.LeftPane().SetLeftChar(1);
    }
    window.SetKeepScrolling(true);
    window.RightPane().StartCompare();
    window.LeftPane().SetTopLine(70); // returns at once: the link keeps the move
    EXPECT_EQ(window.RightPane().TopLine(), 1);
    window.RightPane().FinishCompare();
    EXPECT_EQ(window.RightPane().TopLine(), 70);
}

TEST_F(DifferCommandsGui, BinaryModeStepsThroughTheDifferingRows)
{
    std::string left(4096, 'a'), right = left;
    right[100] = 'b';
    right[3000] = 'b';
    TfrmDiffer& window = Opened(Write("l.bin", left), Write("r.bin", right));
    window.SetBinaryMode(true);
    ASSERT_TRUE(PumpUntil([&] { return !window.Comparing(); }));
    // Bytes 100 and 3000 lie in the separate rows at 96 and 2992, so there are two entries, with
    // the indices 0 and 1.
    ASSERT_EQ(window.BinaryResult().size(), 2u);
    window.cm_PrevDifference({});
    // -1 means that no difference has been stepped to yet. Going back from there stays at -1, and
    // going on from the last entry stays at the last; the steps do not wrap round.
    EXPECT_EQ(window.BinaryIndex(), -1);
    window.cm_NextDifference({});
    EXPECT_EQ(window.BinaryIndex(), 0);
    window.cm_LastDifference({});
    EXPECT_EQ(window.BinaryIndex(), 1);
    window.cm_NextDifference({});
    EXPECT_EQ(window.BinaryIndex(), 1);
    EXPECT_EQ(window.LeftViewer().Position(), window.RightViewer().Position());
}

TEST_F(DifferCommandsGui, AnEncodingPickedForOneSideReadsBothAgainAndCompares)
{
    // "a", "b" in UTF-16LE without a mark, which detection would not take for it.
    const std::string left = Write("l16.txt", std::string("a\0\n\0b\0", 6));
    const std::string right = Write("r8.txt", "a\nc");
    TfrmDiffer& window = Opened(left, right);
    framework::MenuItem* item = window.EncodingSubMenu(true).Find("UTF-16LE");
    ASSERT_NE(item, nullptr);
    item->Click();
    EXPECT_EQ(window.LeftPane().Encoding(), "UTF-16LE");
    EXPECT_TRUE(item->Checked());
    // The encoding can be picked in two menus, and both have to show the choice, whichever was
    // used.
    EXPECT_TRUE(window.EncodingMenu(true).Items().Find("UTF-16LE")->Checked());
    ASSERT_EQ(window.LeftPane().Lines().Count(), 2);
    // Read as UTF-16LE the left is "a", "b" against "a", "c": one match and one modified line,
    // without a separate call to compare.
    EXPECT_EQ(window.LeftPane().Lines().Get(0), "a");
    EXPECT_EQ(window.StatusText(0), " Matches: 1");
    EXPECT_EQ(window.StatusText(1), " Modifies: 1");
}

TEST_F(DifferCommandsGui, SaveAsWritesWithoutReadingOpenReloadsAndAFailedSaveStaysModified)
{
    TfrmDiffer& window = Compared("a\nb\n", "a\nc\n");
    window.LeftPane().Lines().Set(1, "edited");
    const std::string copy = (m_folder / "copy.txt").string();
    // Takes the place of the file dialog; returning true accepts the name.
    window.askSaveFileName = [&](std::string& name)
    {
        name = copy;
        return true;
    };
    window.FindAction("actSaveLeftAs")->Execute();
    EXPECT_EQ(ReadAll(copy), "a\nedited\n");
    EXPECT_FALSE(window.LeftPane().Modified());
    EXPECT_EQ(window.LeftFileName(), copy);
    // The kind is left over from the compare. Reading the file again would have set up new lines
    // without it.
    EXPECT_EQ(LineKind(window.LeftPane().Lines(), 1), TDiffKind::dkModify) << "the pane was not read again";

    const std::string other = Write("other.txt", "x\ny\nz\n");
    window.askOpenFileName = [&](std::string& name)
    {
        name = other;
        return true;
    };
    window.FindAction("actOpenLeft")->Execute();
    EXPECT_EQ(window.LeftPane().Lines().Get(0), "x");
    EXPECT_EQ(window.LeftFileName(), other);

    window.RightPane().Lines().Set(0, "changed");
    window.askSaveFileName = [&](std::string& name)
    {
        // The folder does not exist, so the file cannot be created and the save has to fail.
        name = (m_folder / "no-such-folder" / "r.txt").string();
        return true;
    };
    std::string told;
    DialogScript script;
    Dismiss(script, told);
    // The message about the failure has to be closed by the script, as Execute would otherwise not
    // come back.
    script.Start();
    window.FindAction("actSaveRightAs")->Execute();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(told.empty());
    // The edit is still unsaved, so the pane must go on counting as modified or closing the window
    // would lose it without asking.
    EXPECT_TRUE(window.RightPane().Modified());
}

TEST_F(DifferCommandsGui, TheCommandsAreListedUnderDifferWithTheirHotKeys)
{
    TfrmDiffer& window = Compared("a\n", "b\n");
    EXPECT_EQ(window.GetCommandCaption("cm_PrevDifference", commands::cctShort), "Previous Difference");
    EXPECT_EQ(window.FindAction("actNextDifference")->GetShortCut(), framework::TextToShortCut("Alt+Down"));
    EXPECT_EQ(window.FindAction("actEditUndo")->GetShortCut(), framework::TextToShortCut("Ctrl+Z"));
    EXPECT_EQ(window.ExecuteCommand("cm_CopyLeftToRight", {}), commands::cerSuccess);
    window.SetBinaryMode(true);
    ASSERT_TRUE(PumpUntil([&] { return !window.Comparing(); }));
    // The same command that worked on text is refused once the window compares bytes, and it says
    // so by its result instead of doing nothing silently.
    EXPECT_EQ(window.ExecuteCommand("cm_CopyLeftToRight", {}), commands::cerDisabled);
}

TEST_F(DifferCommandsGui, TheOptionActionsShowAndSetTheOptions)
{
    TfrmDiffer& window = Compared("a\n", "b\n");
    struct Case
    {
        const char* action;
        bool (TfrmDiffer::*option)() const noexcept;
        bool initial;
    };
    // Options are not switched back, so each case runs on top of those before it. Binary mode
    // comes last so that the others are tried on a text compare.
    for (const Case c : {Case{"actIgnoreCase", &TfrmDiffer::IgnoreCase, false},
                         Case{"actIgnoreWhiteSpace", &TfrmDiffer::IgnoreWhiteSpace, false},
                         Case{"actAutoCompare", &TfrmDiffer::AutoCompare, true},
                         Case{"actKeepScrolling", &TfrmDiffer::KeepScrolling, true},
                         Case{"actPaintBackground", &TfrmDiffer::PaintBackground, true},
                         Case{"actLineDifferences", &TfrmDiffer::LineDifferences, false},
                         Case{"actBinaryCompare", &TfrmDiffer::BinaryMode, false}})
    {
        SCOPED_TRACE(c.action);
        framework::Action& action = *window.FindAction(c.action);
        EXPECT_EQ(action.Checked(), c.initial);
        EXPECT_EQ((window.*c.option)(), c.initial);
        action.Execute();
        // Some options start a new compare, which has to end before the next action is tried.
        EXPECT_TRUE(PumpUntil([&] { return !window.Comparing(); }));
        EXPECT_EQ(action.Checked(), !c.initial);
        EXPECT_EQ((window.*c.option)(), !c.initial);
    }
}

} // namespace
} // namespace editor::differ
