/*
 * Drives the whole differ window as a user would: files are written to the fixture's folder,
 * opened through ShowDiffer or Opened, and judged by status texts, line tags, message boxes and
 * the bytes left on disk. ShowDiffer covers the first-show path with its boxes and its progress
 * window, while Opened hands over a visible window to work on directly. A DialogScript is started
 * before the call that raises a box, because that call returns only once the box is answered. A
 * closed window can outlive the call that closed it, so tests pump until Windows() is empty.
 */
#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "controls/DialogScript.h"
#include "editor/differ/DifferWindowFixture.h"
#include "filesources/filesystem/FakeElevatedWorker.h"
#include "foundation/SafeSave.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using namespace testing_support;

class DifferWindowGui : public testing_support::DifferWindowFixture
{
};

TEST_F(DifferWindowGui, IdenticalFilesAreSaidToBeSoAndShownOnlyWhenAsked)
{
    const std::string left = Write("left.txt", "one\ntwo\n");
    const std::string right = Write("right.txt", "one\ntwo\n");
    const std::string message = "The two files are identical!\r\n\r\n" + left + "\r\n" + right;
    // Each round gives one answer: Close must leave no differ window behind, Show must leave a
    // visible one.
    for (const char* button : {"&Close", "&Show"})
    {
        SCOPED_TRACE(button);
        DialogScript script;
        Answer(script, message, button);
        script.Start();
        ShowDiffer(left, right);
        EXPECT_TRUE(script.Finished());
        Settle();
        if (std::string(button) == "&Close")
            EXPECT_TRUE(Windows().empty());
        else
            ASSERT_NE(ShownWindow(), nullptr);
        // Windows() returns its own list, so a form that leaves the screen's list while being
        // discarded does not disturb the loop.
        for (TfrmDiffer* window : Windows())
            window->Discard();
        Settle();
    }
}

TEST_F(DifferWindowGui, TextIdenticalButForLineEndingsAndEncoding)
{
    // The right file is a 2-byte mark and four characters of 2 bytes, 10 in all. Decoded, it has
    // the same lines as the left one, so only the storage differs. Nobody chose its encoding, so
    // the name in the message comes from detection.
    const std::string left = Write("left.txt", "a\r\nb\r\n");
    const std::string right = Write("right.txt", std::string("\xFF\xFE"
                                                             "a\0\n\0b\0\n\0",
                                                             10));
    DialogScript script;
    Answer(script,
           "The text is identical, but the files do not match!\nThe following differences were found:\r\n"
           "Encoding (utf8, utf16le)\r\nLine-endings",
           "&Close");
    script.Start();
    ShowDiffer(left, right);
    EXPECT_TRUE(script.Finished());
}

TEST_F(DifferWindowGui, DifferencesShowTheWindowWithCountsAndAlignedPanes)
{
    // Neither file ends in a break, so there is no empty last line to count: "a" and "d" match,
    // "b"/"x" and "c"/"y" are modified. CaretY counts from 1 and LineKind from 0, so the first
    // difference is 2 for the one and index 1 for the other.
    ShowDiffer(Write("l.txt", "a\nb\nc\nd"), Write("r.txt", "a\nx\ny\nd"));
    Settle();
    TfrmDiffer* window = ShownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->StatusText(0), " Matches: 2");
    EXPECT_EQ(window->StatusText(1), " Modifies: 2");
    EXPECT_EQ(window->StatusText(2), " Adds: 0");
    EXPECT_EQ(window->StatusText(3), " Deletes: 0");
    EXPECT_EQ(window->LeftPane().CaretY(), 2) << "the caret starts on the first difference";
    EXPECT_EQ(LineKind(window->LeftPane().Lines(), 1), TDiffKind::dkModify);
    EXPECT_EQ(LineKind(window->RightPane().Lines(), 2), TDiffKind::dkModify);

    TfrmDiffer& added = Opened(Write("l2.txt", "a\nc"), Write("r2.txt", "a\nb\nc"));
    added.StartCompare();
    EXPECT_EQ(added.LeftPane().Lines().Count(), 3);
    EXPECT_TRUE(IsFakeLineTag(added.LeftPane().Lines().Objects(1)));
    EXPECT_EQ(added.RightPane().Lines().Objects(1), MakeLineTag(TDiffKind::dkAdd, 2));
    EXPECT_EQ(LineNumber(added.LeftPane().Lines(), 2), 2u);
    EXPECT_EQ(LineNumber(added.RightPane().Lines(), 2), 3u);
}

TEST_F(DifferWindowGui, ABinaryFileForcesBinaryModeAndAMissingOneIsAnError)
{
    // The length is given because the bytes start with a NUL and the string would otherwise come
    // out empty. One such file is enough to put the window in binary mode, although the other is
    // plain text.
    ShowDiffer(Write("l.bin", std::string("\0\1\2\3text", 8)), Write("r.txt", "text\n"));
    Settle();
    ASSERT_TRUE(PumpUntil([] { return ShownWindow() != nullptr; }));
    EXPECT_TRUE(ShownWindow()->BinaryMode());
    EXPECT_EQ(ShownWindow()->StatusText(1), " Modifies: 1");
    ShownWindow()->Discard();
    Settle();

    const std::string missing = (m_folder / "missing.txt").string();
    std::string told;
    DialogScript script;
    // The wording of the error is not fixed here, so Dismiss closes whichever box appears and
    // hands back its text, in which only the path is looked for.
    Dismiss(script, told);
    script.Start();
    ShowDiffer(Write("a.txt", "a\n"), missing);
    EXPECT_TRUE(script.Finished());
    EXPECT_NE(told.find(missing), std::string::npos);
    Settle();
    EXPECT_TRUE(Windows().empty());
}

TEST_F(DifferWindowGui, AVeryLongLineTurnsLineDifferencesOff)
{
    TfrmDiffer& window = Opened(Write("l.txt", "a\n" + std::string(70000, 'x') + "\n"), Write("r.txt", "a\nb\n"));
    EXPECT_FALSE(window.LineDifferencesEnabled());
    // The option cannot be forced back on while the long line is loaded.
    window.SetLineDifferences(true);
    EXPECT_FALSE(window.LineDifferences());
}

TEST_F(DifferWindowGui, AHashCollisionHidesNoDifference)
{
    TfrmDiffer& window = Opened(Write("l.txt", "same\nleft\n"), Write("r.txt", "same\nright\n"));
    // With one hash for everything the engine matches all three rows; the later look at the texts
    // then turns "left" against "right" into the one modify.
    window.lineHash = [](std::string_view, bool, bool) { return 42; };
    window.SetIgnoreWhiteSpace(false);     // hashes both panes again with the hook, and compares
    EXPECT_EQ(window.Counts().Matches, 2); // the last empty lines and "same"
    EXPECT_EQ(window.Counts().Modifies, 1);
    EXPECT_EQ(LineKind(window.RightPane().Lines(), 1), TDiffKind::dkModify);
}

TEST_F(DifferWindowGui, AnOptionChangeHashesBothPanesAgain)
{
    TfrmDiffer& window = Opened(Write("l.txt", "Alpha\n"), Write("r.txt", "alpha\n"));
    window.StartCompare();
    // The empty last lines match already, which is why the matches reach 2 once case is ignored.
    EXPECT_EQ(window.Counts().Modifies, 1);
    window.SetIgnoreCase(true);
    EXPECT_EQ(window.Counts().Modifies, 0);
    EXPECT_EQ(window.Counts().Matches, 2);
}

TEST_F(DifferWindowGui, ACloseDuringTheCompareWaitsForTheEngine)
{
    std::string left, right;
    for (int i = 0; i < 3000; ++i)
    {
        left += "line " + std::to_string(i) + "\n";
        right += (i % 7 ? "line " : "other ") + std::to_string(i * 3) + "\n";
    }
    TfrmDiffer& window = Opened(Write("l.txt", left), Write("r.txt", right));
    bool closed = false;
    window.onCompareProgress = [&]
    {
        // The hook may run many times; the flag limits it to one Close, made while StartCompare is
        // still on the stack.
        if (!closed)
        {
            closed = true;
            window.Close();
        }
    };
    window.StartCompare();
    EXPECT_TRUE(closed);
    // The compare ended without aligning anything; the close then freed the window.
    EXPECT_EQ(window.LeftPane().Lines().Count(), 3001);
    // The 3001 lines counted above are the 3000 written and the empty one after the last break;
    // padding rows would have raised the number. The window could still be read there because it
    // is freed later, as messages are pumped.
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }));
}

TEST_F(DifferWindowGui, SavingKeepsTheFinalBreakAndRefusesWhatTheEncodingLacks)
{
    const std::string leftName = Write("l.txt", "one\ntwo\n");
    TfrmDiffer& window = Opened(leftName, Write("r.txt", "one\n"));
    window.StartCompare();
    TSynDiffEdit& pane = window.LeftPane();
    pane.Lines().Set(0, "ONE");
    ASSERT_TRUE(window.SaveToFile(pane, leftName));
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "ONE\ntwo\n");
    EXPECT_FALSE(pane.Modified());

    // The letter set below has no place in cp1252, so nothing may be written: the box names the
    // letter, the bytes of the first save stay on disk, and the pane stays modified so that the
    // edit is still known to be unsaved.
    pane.SetEncoding("cp1252");
    pane.Lines().Set(0, "\xE0\xA4\x85");
    std::string told;
    DialogScript script;
    Dismiss(script, told);
    script.Start();
    EXPECT_FALSE(window.SaveToFile(pane, leftName));
    EXPECT_NE(told.find("\xE0\xA4\x85"), std::string::npos);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(pane.Modified());
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "ONE\ntwo\n");
}

// A file whose save would change bytes nobody edited (mixed breaks) is asked about first; No writes
// nothing, Yes writes the breaks of the pane.
TEST_F(DifferWindowGui, ASaveThatWouldChangeUneditedBytesAsksFirst)
{
    // Two lines end in CRLF and one in LF. The pane joins its lines with one break style, here
    // CRLF, so a save would also change the break after "two", which the edit did not touch.
    const std::string mixed = "one\r\ntwo\nthree\r\n";
    const std::string leftName = Write("l.txt", mixed);
    TfrmDiffer& window = Opened(leftName, Write("r.txt", "one\n"));
    window.StartCompare();
    window.LeftPane().Lines().Set(0, "ONE");
    const std::string question = "Saving will change bytes of " + leftName +
                                 " that were not edited (its line breaks are mixed, or its encoding does not give it "
                                 "back unchanged). Save anyway?";
    DialogScript no;
    Answer(no, question, "&No");
    no.Start();
    EXPECT_FALSE(window.SaveToFile(window.LeftPane(), leftName));
    EXPECT_TRUE(no.Finished());
    EXPECT_EQ(foundation::ReadWholeFile(leftName), mixed);
    // The edit is still pending after No, so the next save asks the same question again.
    EXPECT_TRUE(window.LeftPane().Modified());

    DialogScript yes;
    Answer(yes, question, "&Yes");
    yes.Start();
    EXPECT_TRUE(window.SaveToFile(window.LeftPane(), leftName));
    EXPECT_TRUE(yes.Finished());
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "ONE\r\ntwo\r\nthree\r\n");
    // The file now holds what the pane would write, so there is nothing left to ask about, and no
    // script is waiting to answer a box.
    EXPECT_TRUE(window.SaveToFile(window.LeftPane(), leftName)) << "asked once";
}

// With an empty side no compare runs, and the user is told which file is empty.
TEST_F(DifferWindowGui, AnEmptyFileIsToldAndNotCompared)
{
    const std::string empty = Write("empty.txt", "");
    DialogScript script;
    Answer(script, "The file " + empty + " is empty: there is nothing to compare.", "&OK");
    script.Start();
    ShowDiffer(Write("full.txt", "a\nb\n"), empty);
    EXPECT_TRUE(script.Finished());
    // The window still opens on the two files although nothing was compared.
    ASSERT_TRUE(PumpUntil([] { return ShownWindow() != nullptr; }));
    EXPECT_EQ(ShownWindow()->StatusText(0), "");
}

// The hooks in the test below capture nothing, so they reach the worker and the guarded path
// through these globals.
filesources::elevation_testing::FakeWorker* g_worker = nullptr;
std::string g_guarded;

// A file the plain calls may not open is read through the elevated worker; a save the folder refuses
// goes through the elevation-aware calls (the plain ones here, the worker answering no creation).
TEST_F(DifferWindowGui, AFileThatNeedsRightsOpensAndSavesThroughTheElevationAwareCalls)
{
    using namespace filesources;
    const std::string leftName = Write("guarded.txt", "secret\nline\n");
    elevation_testing::FakeWorker worker;
    worker.opensFiles = true;
    g_worker = &worker;
    g_guarded = leftName;
    SetElevatedWorkerProvider([]() -> IElevatedWorker* { return g_worker; });
    // Only the exact path of the left file is refused; the zero lets r.txt open normally. Together
    // with the prompt answered by OK and the process reported as not elevated, the refusal sends
    // the read to the worker.
    SetPlainCallFault([](std::string_view path) -> uint32_t { return path == g_guarded ? ERROR_ACCESS_DENIED : 0; });
    SetElevationPrompt([](const std::string&, const std::string&) { return msmbOK; });
    SetIsElevated(false);
    TfrmDiffer& window = Opened(leftName, Write("r.txt", "secret\n"));
    // The hooks are taken back once both files are loaded and before the local worker goes out of
    // scope, so the save below runs without them.
    SetIsElevated(true);
    SetElevationPrompt(nullptr);
    SetPlainCallFault(nullptr);
    SetElevatedWorkerProvider(nullptr);
    g_worker = nullptr;
    EXPECT_NE(std::find(worker.calls.begin(), worker.calls.end(), "FileOpen " + leftName), worker.calls.end());
    ASSERT_EQ(window.LeftPane().Lines().Count(), 3);
    EXPECT_EQ(window.LeftPane().Lines().Get(1), "line");

    window.LeftPane().Lines().Set(1, "LINE");
    // Failing the temporary file plays the part of a folder that refuses new files. The save must
    // still succeed, by the other route.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::WriteTemporary; });
    EXPECT_TRUE(window.SaveToFile(window.LeftPane(), leftName));
    foundation::SetSafeSaveFault(nullptr);
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "secret\nLINE\n");
    EXPECT_FALSE(window.LeftPane().Modified());
}

TEST_F(DifferWindowGui, ClosingAsksForEachEditedPaneAndCancelKeepsTheWindow)
{
    const std::string leftName = Write("l.txt", "a\n");
    const std::string rightName = Write("r.txt", "b\n");
    TfrmDiffer& window = Opened(leftName, rightName);
    window.LeftPane().Lines().Set(0, "A");
    window.RightPane().Lines().Set(0, "B");
    DialogScript script;
    // Cancel on the first question ends the whole close: the right pane is edited too, but no
    // question about it follows.
    Answer(script, "File " + leftName + " changed, save?", "&Cancel");
    script.Start();
    window.Close();
    EXPECT_TRUE(script.Finished());
    Settle();
    EXPECT_TRUE(window.Visible());

    // Yes with a save that fails: the error is told and the window stays, still modified. (A refused
    // temporary file would go through the elevation-aware calls instead: the rename fails here.)
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::Rename; });
    DialogScript failing;
    Answer(failing, "File " + leftName + " changed, save?", "&Yes");
    failing.Then(
        []
        {
            // The step returns false until the box it wants is open. The question's own box may
            // still be there after Yes was clicked, so a box with its text is passed over until
            // the error appears.
            controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>(
                [](controls::TfrmMsg& form)
                { return form.lblMsg->Caption().find("changed, save?") == std::string::npos; });
            if (!box)
                return false;
            PostClick(*box->buttons.front());
            return true;
        });
    failing.Start();
    window.Close();
    // The fault has to go before the next part, whose save of the right file is meant to succeed.
    foundation::SetSafeSaveFault({});
    EXPECT_TRUE(failing.Finished());
    Settle();
    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(window.LeftPane().Modified());
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "a\n");

    // The left pane is still modified after the failed save, so both questions come, the left one
    // first. No drops the left edit and leaves "a" on disk, Yes writes "B", and the close then
    // goes through.
    DialogScript both;
    Answer(both, "File " + leftName + " changed, save?", "&No");
    Answer(both, "File " + rightName + " changed, save?", "&Yes");
    both.Start();
    window.Close();
    EXPECT_TRUE(both.Finished());
    EXPECT_EQ(foundation::ReadWholeFile(rightName), "B\n");
    EXPECT_EQ(foundation::ReadWholeFile(leftName), "a\n");
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }));
}

TEST_F(DifferWindowGui, ASlowFirstCompareShowsTheProgressWindowWhoseCancelDiscardsTheWindow)
{
    std::string left, right;
    for (int i = 0; i < 2000; ++i)
    {
        left += "line " + std::to_string(i) + "\n";
        right += (i % 5 ? "line " : "other ") + std::to_string(i * 7) + "\n";
    }
    const std::string leftName = Write("l.txt", left);
    const std::string rightName = Write("r.txt", right);
    // Each step of the engine waits a while: the compare lasts until the progress window is cancelled.
    bool progressShown = false;
    bool cancelled = false;
    // The hook is set through the callback because ShowDiffer makes the window and compares it
    // before returning. At 5 ms a report, about 200 reports fill the second after which the
    // progress window may appear.
    ShowDiffer(leftName, rightName, false,
               [&](TfrmDiffer& window)
               {
                   window.onCompareProgress = [&window, &progressShown, &cancelled]
                   {
                       ::Sleep(5);
                       if (window.ProgressWindow() && !cancelled)
                       {
                           progressShown = true;
                           EXPECT_FALSE(window.Visible());
                           // Set before the click, so that a report arriving during or after it
                           // does not click Cancel again.
                           cancelled = true;
                           window.ProgressWindow()->CancelButton().Click();
                       }
                   };
               });
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ShownWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }));

    // A compare done within the second never shows it.
    bool everShown = false;
    ShowDiffer(Write("a.txt", "a\nb\n"), Write("b.txt", "a\nc\n"), false,
               [&](TfrmDiffer& window)
               { window.onCompareProgress = [&] { everShown = everShown || window.ProgressWindow(); }; });
    Settle();
    ASSERT_NE(ShownWindow(), nullptr);
    EXPECT_FALSE(everShown);
    EXPECT_EQ(ShownWindow()->ProgressWindow(), nullptr);
}

TEST_F(DifferWindowGui, TheBinaryThreadStopsBeforeItsDataGo)
{
    // 24 MiB with one byte in 32 changed gives 786,432 differing bytes, so the thread is still at
    // work when the calls below come.
    std::string bytes(24 * 1024 * 1024, '\0');
    std::string other = bytes;
    for (size_t i = 0; i < other.size(); i += 32)
        other[i] = 1;
    const std::string leftName = Write("l.bin", bytes);
    const std::string rightName = Write("r.bin", other);
    TfrmDiffer& window = framework::Application::Instance().Make<TfrmDiffer>();
    window.Show();
    window.OpenFileLeft(leftName);
    window.OpenFileRight(rightName);
    // Round 0 opens another file, round 1 leaves binary mode and round 2 closes. The close has to
    // come last, since no further round could use the window.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        window.SetBinaryMode(true);
        EXPECT_TRUE(window.Comparing());
        // Each of these changes the viewers' data under the thread unless it stops it first.
        if (round == 0)
            window.OpenFileLeft(rightName);
        else if (round == 1)
            window.SetBinaryMode(false);
        else
            window.Close();
        // Read without pumping messages first: each call must have stopped the compare before it
        // returned, not merely asked it to stop.
        EXPECT_FALSE(window.Comparing());
    }
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }));
}

TEST_F(DifferWindowGui, TheOptionsFontsAndColoursComeFromTheSettingsAndTheOptionsGoBack)
{
    config::TMainSettings settings;
    settings.differIgnoreCase = true;
    settings.differAutoCompare = false;
    settings.differKeepScrolling = false;
    settings.differPaintBackground = false;
    settings.differLineDifferences = true;
    settings.fonts[config::rvfEditor].name = "Courier New";
    settings.fonts[config::rvfEditor].size = 13;
    // The settings and the themes must both be in place before Opened, since the window starts out
    // with their values. Both are locals, so the pointers to them are set back to null before the
    // test ends.
    SetDifferSettings(&settings);
    config::TColorThemes themes;
    // In order, these are the added, deleted and modified colours of the panes and the modified
    // colour of the viewers, as the checks below read them back.
    themes.DifferColors() = {0x102030, 0x405060, 0x708090, 0x0A0B0C};
    SetDifferColorThemes(&themes);
    TfrmDiffer& window = Opened(Write("l.txt", std::string(70000, 'x') + "\n"), Write("r.txt", "y\n"));
    EXPECT_TRUE(window.IgnoreCase());
    EXPECT_FALSE(window.AutoCompare());
    EXPECT_FALSE(window.KeepScrolling());
    EXPECT_FALSE(window.RightViewer().KeepScrolling());
    EXPECT_FALSE(window.LeftPane().PaintBackground());
    EXPECT_EQ(window.RightPane().GetFont().Name(), "Courier New");
    EXPECT_EQ(window.RightPane().GetFont().PointSize(), 13);
    EXPECT_EQ(window.RightPane().Colors().Added(), 0x102030u);
    // A theme change reaches an open window through the main window's message.
    themes.DifferColors().AddedColor = 0x112233;
    ::SendMessageW(window.Handle(), TfrmDiffer::kThemeChangedMessage, 0, 0);
    // SendMessageW returns only after the window has handled the message, so the new colour can be
    // read at once.
    EXPECT_EQ(window.LeftPane().Colors().Added(), 0x112233u);
    themes.DifferColors().AddedColor = 0x102030;
    ::SendMessageW(window.Handle(), TfrmDiffer::kThemeChangedMessage, 0, 0);
    // The window keeps the colours it was given: the checks below read them with the themes
    // already detached.
    SetDifferColorThemes(nullptr);
    EXPECT_EQ(window.LeftPane().Colors().Deleted(), 0x405060u);
    EXPECT_EQ(window.LeftPane().Colors().Modified(), 0x708090u);
    EXPECT_EQ(window.RightViewer().ModifiedColor(), 0x0A0B0Cu);
    // The long line forced Line Differences off: that state is not kept.
    EXPECT_FALSE(window.LineDifferences());
    window.SetIgnoreWhiteSpace(true);
    // Close writes the options back, so the settings are detached only after it. Ignoring blanks,
    // switched on just above, arrives as true, while Line Differences keeps its stored true
    // although the window had it off.
    window.Close();
    SetDifferSettings(nullptr);
    EXPECT_TRUE(settings.differIgnoreWhiteSpace);
    EXPECT_TRUE(settings.differLineDifferences);
    EXPECT_FALSE(settings.differPaintBackground);
    ASSERT_TRUE(PumpUntil([] { return Windows().empty(); }));
}

} // namespace
} // namespace editor::differ
