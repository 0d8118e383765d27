/*
 * Opens the real dialogs through the functions that the rest of the program calls, and checks what
 * each returns and what it leaves in the caller's variables. A test starts a DialogScript and then
 * makes a call that blocks; the modal loop inside that call runs the steps, which find the open
 * form, look at it and post the click or key that ends it. The script therefore has to be started
 * before the call, and whatever its steps capture by reference must live until they have run.
 * Later tests ask from worker threads, an operation, the copy engine, the file routines and the
 * configuration. The installed dialogs, the log host and the warning settings are shared by the
 * whole process, so a test that changes them sets them again at its end.
 */
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "controls/DialogScript.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/DebugLog.h"
#include "foundation/FileProcedures.h"
#include "foundation/FoundationSettings.h"
#include "foundation/OperationLog.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;

// InstallDialogs runs before each test, which also brings the dialogs back after a script that ran
// out of time and removed them. PostKey can leave Ctrl down, so TearDown releases it for the next
// test.
class DialogsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallDialogs();
    }
    void TearDown() override
    {
        ReleaseCtrl();
        GuiTestFixture::TearDown();
    }
};

// The open form that holds a control of type T, and that control.
template <class T> T* OpenField()
{
    // Goes through the forms from the front of the list, where OpenForm goes from the back. A form
    // without a T is passed over, so a host window behind the dialog does no harm as long as it
    // has no such control.
    for (Form* form : Screen::Instance().Forms())
        if (IsOpenForm(form))
            if (T* field = FindControl<T>(*form))
                return field;
    // Null makes the calling step return false, and the script tries it again on a later turn of
    // the loop.
    return nullptr;
}

// Presses the button `caption` of the open form that holds a T.
template <class T> DialogScript::Step PressIn(const std::string& caption)
{
    // The caption is captured by value because the step runs long after PressIn has returned.
    return [caption]
    {
        T* field = OpenField<T>();
        if (!field)
            return false;
        Button* button = FindButton(*field->ParentForm(), caption);
        EXPECT_NE(button, nullptr) << caption;
        if (button)
            PostClick(*button);
        // An open form without the button counts as not ready: the failure is recorded and the
        // step is tried again until the script's deadline.
        return button != nullptr;
    };
}

// One way of leaving a box with two buttons. buttonEscape is an index into the captions, or -1 for
// none, and expected is what MsgChoiceBox must return.
struct ChoiceCase
{
    const char* name;
    int buttonEscape;
    bool pressEscape; // else the close box
    int expected;
};

class DialogsGuiChoice
    : public DialogsGui
    , public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(DialogsGuiChoice, AnswersTheEscapeButtonOrMinusOne)
{
    const ChoiceCase& c = GetParam();
    DialogScript script;
    script.OnBox("Go on?",
                 [&](TfrmMsg& box)
                 {
                     EXPECT_EQ(box.Caption(), "Größe");
                     if (c.pressEscape)
                         PostKey(VK_ESCAPE);
                 });
    if (c.pressEscape && c.buttonEscape < 0)
    {
        // Escape is no answer without an escape button: the box stays open until it is closed.
        script.OnBox("Go on?",
                     [](TfrmMsg& box)
                     {
                         EXPECT_TRUE(box.IsModal());
                         EXPECT_EQ(box.clickedIndex, -1);
                     });
    }
    // Only Escape with an escape button closes the box by itself; the other three cases need
    // WM_CLOSE. EscapeWithoutEscape so runs three steps (key, check, close) and EscapeWithEscape
    // just one, since a close step there would wait for a box that is gone and leave the script
    // unfinished.
    if (!c.pressEscape || c.buttonEscape < 0)
        script.OnBox("Go on?", [](TfrmMsg& box) { ::PostMessageW(box.Handle(), WM_CLOSE, 0, 0); });
    script.Start();
    EXPECT_EQ(MsgChoiceBox("Go on?", "Größe", {"&Continue", "E&xit program"}, 0, c.buttonEscape), c.expected);
    EXPECT_TRUE(script.Finished());
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogsGuiChoice,
                         ::testing::Values(ChoiceCase{"CloseBoxWithoutEscape", -1, false, -1},
                                           ChoiceCase{"EscapeWithoutEscape", -1, true, -1},
                                           ChoiceCase{"CloseBoxWithEscape", 1, false, 1},
                                           ChoiceCase{"EscapeWithEscape", 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsGui, ChoiceBoxCopiesANonAsciiCaptionWithOneDashACharacter)
{
    // A known text on the clipboard lets the second step tell when the copy has happened.
    SetClipboardText("before");
    std::string copied;
    DialogScript script;
    script.OnBox("Text", [](TfrmMsg&) { PostKey('C', true); })
        .Then(
            [&]
            {
                // The key was only posted, so the clipboard may still hold "before"; the step then
                // repeats. Ctrl is let go here so that it is not held during the click that
                // follows.
                ReleaseCtrl();
                copied = ClipboardText();
                return copied != "before";
            })
        .OnBox("Text", [](TfrmMsg& box) { PostClick(*box.buttons[1]); });
    script.Start();
    EXPECT_EQ(MsgChoiceBox("Text", "Größe", {"&A", "&B"}, 0, -1), 1);
    // "Größe" is five characters but seven bytes in UTF-8, so five dashes show that the line is
    // measured in characters.
    EXPECT_EQ(copied, "Größe\r\n-----\r\n\r\nText");
}

TEST_F(DialogsGui, ChoiceBoxWrapsALongTextWithinSixHundredPixels)
{
    // Forty sentences of 37 characters make 1480, far more than one line of the box can hold.
    std::string message;
    for (int i = 0; i < 40; ++i)
        message += "The configuration could not be read. ";
    DialogScript script;
    script.OnBox(message,
                 [](TfrmMsg& box)
                 {
                     // The limit goes through the box's own Scale96, so the check does not assume
                     // one screen resolution.
                     EXPECT_LE(box.Width(), box.Scale96(600));
                     EXPECT_GT(box.lblMsg->Height(), 3 * box.buttons[0]->Height()) << "the text wraps";
                     EXPECT_LE(box.lblMsg->GetBounds().right, box.ClientWidth());
                     PostClick(*box.buttons[0]);
                 });
    script.Start();
    // The click on the first button gives 0; the escape button is 1, so the two ways out cannot be
    // confused.
    EXPECT_EQ(MsgChoiceBox(message, "", {"&Continue", "E&xit program"}, 0, 1), 0);
    EXPECT_TRUE(script.Finished());
}

TEST_F(DialogsGui, InputComboBoxAppendsANewValueAndMovesAKnownOneToTheTop)
{
    std::vector<std::string> items{"alpha", "beta", "gamma"};
    std::string value = "beta";
    // The three rounds share items and value, each starting from what the one before left: {beta,
    // alpha, gamma} after the first, with delta added after the second.
    DialogScript known;
    known.Then(PressIn<ComboBox>(MsgBoxCaptions[msmbOK]));
    known.Start();
    ASSERT_TRUE(ShowInputComboBox("Find", "Text:", items, value));
    EXPECT_EQ(value, "beta");
    EXPECT_EQ(items, (std::vector<std::string>{"beta", "alpha", "gamma"}));

    DialogScript typed;
    typed
        .Then(
            []
            {
                ComboBox* combo = OpenField<ComboBox>();
                if (combo)
                    combo->SetText("delta");
                return combo != nullptr;
            })
        .Then(PressIn<ComboBox>(MsgBoxCaptions[msmbOK]));
    typed.Start();
    ASSERT_TRUE(ShowInputComboBox("Find", "Text:", items, value));
    EXPECT_EQ(value, "delta");
    // A new value goes to the end of the list, while a known one moves to the front. The "beta"
    // chosen in the first round therefore stays first.
    EXPECT_EQ(items, (std::vector<std::string>{"beta", "alpha", "gamma", "delta"}));

    DialogScript cancelled;
    cancelled.Then(PressIn<ComboBox>(MsgBoxCaptions[msmbCancel]));
    cancelled.Start();
    EXPECT_FALSE(ShowInputComboBox("Find", "Text:", items, value));
    EXPECT_EQ(value, "delta");
    // Cancel gives false and must leave the value and the length of the list as they were.
    EXPECT_EQ(items.size(), 4u);
}

TEST_F(DialogsGui, ListBoxSelectsValueOrTheFirstItemAndADoubleClickIsOk)
{
    const std::vector<std::string> items{"one", "two", "three"};
    struct Case
    {
        std::string value;
        int selectedAtStart;
    };
    // "missing" is not among the items, so the box starts on index 0, and OK then replaces the
    // caller's value with "one".
    for (const Case& c : {Case{"two", 1}, Case{"missing", 0}})
    {
        std::string value = c.value;
        int index = -1;
        // -2 is none of the expected indexes, so a step that did not get to read the list cannot
        // pass for one that did.
        int selectedAtStart = -2;
        DialogScript script;
        script
            .Then(
                [&]
                {
                    ListBox* list = OpenField<ListBox>();
                    if (list)
                        selectedAtStart = list->ItemIndex();
                    return list != nullptr;
                })
            .Then(PressIn<ListBox>(MsgBoxCaptions[msmbOK]));
        script.Start();
        EXPECT_TRUE(ShowInputListBox("Pick", "Item:", items, value, index));
        EXPECT_EQ(selectedAtStart, c.selectedAtStart) << c.value;
        EXPECT_EQ(index, c.selectedAtStart);
        EXPECT_EQ(value, items[static_cast<size_t>(c.selectedAtStart)]);
    }

    std::string value = "one";
    int index = -1;
    DialogScript doubleClick;
    doubleClick.Then(
        []
        {
            ListBox* list = OpenField<ListBox>();
            if (!list)
                return false;
            // Index 2 is the row of "three". The rectangle is in the list's client coordinates,
            // which the mouse messages use as well, and SendMessage has filled it in by the time
            // it returns.
            RECT item{};
            ::SendMessageW(list->Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
            const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
            ::PostMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageW(list->Handle(), WM_LBUTTONUP, 0, at);
            ::PostMessageW(list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            ::PostMessageW(list->Handle(), WM_LBUTTONUP, 0, at);
            // The four messages above are the sequence Windows gives for a double click: down, up,
            // double click, up. No button is pressed, so the double click alone has to close the
            // box with OK.
            return true;
        });
    doubleClick.Start();
    EXPECT_TRUE(ShowInputListBox("Pick", "Item:", items, value, index));
    EXPECT_EQ(value, "three");
    EXPECT_EQ(index, 2);

    DialogScript cancelled;
    cancelled.Then(PressIn<ListBox>(MsgBoxCaptions[msmbCancel]));
    cancelled.Start();
    EXPECT_FALSE(ShowInputListBox("Pick", "Item:", items, value, index));
    EXPECT_EQ(value, "three");
}

TEST_F(DialogsGui, MultiSelectListBoxAppendsTheChosenIndexesInOrder)
{
    const std::vector<std::string> items{"one", "two", "three", "four"};
    // 7 is no index of the four items. Finding it still in front afterwards shows that the chosen
    // indexes are added to the caller's list and do not replace it.
    std::vector<int> selection{7};
    DialogScript all;
    all.Then(PressIn<ListBox>(MsgBoxCaptions[msmbAll]));
    all.Start();
    EXPECT_TRUE(ShowInputMultiSelectListBox("Pick", "Items:", items, selection));
    EXPECT_EQ(selection, (std::vector<int>{7, 0, 1, 2, 3}));

    selection.clear();
    DialogScript chosen;
    chosen
        .Then(
            []
            {
                ListBox* list = OpenField<ListBox>();
                if (!list)
                    return false;
                EXPECT_TRUE(list->Selected(0)) << "the first item is chosen at the start";
                // Item 3 is selected before item 2, yet the result is {0, 2, 3}: the indexes come
                // back in list order, with item 0 there because it was selected from the start.
                list->SetSelected(3, true);
                list->SetSelected(2, true);
                return true;
            })
        .Then(PressIn<ListBox>(MsgBoxCaptions[msmbOK]));
    chosen.Start();
    EXPECT_TRUE(ShowInputMultiSelectListBox("Pick", "Items:", items, selection));
    EXPECT_EQ(selection, (std::vector<int>{0, 2, 3}));

    std::vector<int> none;
    DialogScript empty;
    empty.Then(PressIn<ListBox>(MsgBoxCaptions[msmbAll]));
    empty.Start();
    // With no items, even the button for all leaves nothing chosen, and that is reported as false,
    // like a cancelled box.
    EXPECT_FALSE(ShowInputMultiSelectListBox("Pick", "Items:", {}, none)) << "select all of nothing chooses nothing";
    EXPECT_TRUE(none.empty());
}

TEST_F(DialogsGui, InputQueryMasksAndGivesTheTypedText)
{
    std::string value = "old";
    bool masked = false;
    DialogScript script;
    script
        .Then(
            [&]
            {
                Edit* edit = OpenField<Edit>();
                if (!edit)
                    return false;
                EXPECT_EQ(edit->Text(), "old");
                // EM_GETPASSWORDCHAR gives 0 for an edit that shows its text. It has to be asked
                // while the box is open, because the edit's window is gone once ShowInputQuery
                // returns.
                masked = ::SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0) != 0;
                edit->SetText("secret");
                return true;
            })
        .Then(PressIn<Edit>(MsgBoxCaptions[msmbOK]));
    script.Start();
    EXPECT_TRUE(ShowInputQuery("Password", "Key:", true, value));
    EXPECT_TRUE(masked);
    EXPECT_EQ(value, "secret");

    DialogScript cancelled;
    cancelled.Then(PressIn<Edit>(MsgBoxCaptions[msmbCancel]));
    cancelled.Start();
    // This call leaves out the mask argument. Cancel must leave "secret" from the round before in
    // value.
    EXPECT_FALSE(ShowInputQuery("Name", "Name:", value));
    EXPECT_EQ(value, "secret");
}

// Keeps what is logged in two parallel lists, where lines[i] and types[i] belong to the same call.
// Visibility is a plain flag that the caller can switch.
class TestLogHost : public foundation::LogWindowHost
{
public:
    bool IsLogWindowVisible() const override { return visible; }
    void ShowLogWindow(bool show) override { visible = show; }
    void AppendLogLine(const std::string& text, foundation::TLogMsgType type) override
    {
        lines.push_back(text);
        types.push_back(type);
    }
    bool IsTerminating() const override { return false; }
    bool visible = false;
    std::vector<std::string> lines;
    std::vector<foundation::TLogMsgType> types;
};

TEST_F(DialogsGui, WarningShowsABoxOrLogsAnErrorLineOrBeeps)
{
    TestLogHost host;
    foundation::SetLogWindowHost(&host);
    int beeps = 0;
    SetWarningBeep([&] { ++beeps; });
    // Kept so that the setting can be put back at the end, as the test switches it both ways.
    const bool showLogWindow = foundation::g_logSettings.showLogWindow;

    bool boxShown = false;
    DialogScript script;
    script.OnBox("Disk full",
                 [&](TfrmMsg& box)
                 {
                     boxShown = true;
                     PostClick(*box.buttons[0]);
                 });
    script.Start();
    gShowWarningMessages = true;
    MsgWarning("Disk full");
    EXPECT_TRUE(boxShown);

    gShowWarningMessages = false;
    foundation::g_logSettings.showLogWindow = true;
    MsgWarning("Disk full");
    // The line is waited for while messages are pumped, so the test does not depend on it being
    // there as soon as MsgWarning returns.
    EXPECT_TRUE(PumpUntil([&] { return !host.lines.empty(); }));
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Disk full"}));
    EXPECT_EQ(host.types, (std::vector<foundation::TLogMsgType>{foundation::lmtError}));

    foundation::g_logSettings.showLogWindow = false;
    MsgWarning("Disk full");
    Application::Instance().ProcessMessages();
    // This is the count over all three warnings, so it also shows that neither the box nor the log
    // line came with a beep. The host still has its one line from before.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(host.lines.size(), 1u);

    gShowWarningMessages = true;
    foundation::g_logSettings.showLogWindow = showLogWindow;
    SetWarningBeep({});
    // The host and the beep counter are locals, so both are unhooked before the test returns; a
    // later warning would otherwise reach objects that no longer exist.
    foundation::SetLogWindowHost(nullptr);
}

// Stands for another modal window (the progress window) that the main thread sits in.
class HostDialog : public TModalDialog
{
public:
    HostDialog()
    {
        SetCaption("Host");
        SetClientSize(200, 100);
    }
};

TEST_F(DialogsGui, WorkersAreAnsweredWhileTheMainThreadSitsInAnotherModalForm)
{
    HostDialog host;
    // The only result looked at while the worker still runs, hence atomic. The worker's other
    // results are read after join, which makes them visible here without a lock.
    std::atomic<bool> workerDone{false};
    TMyMsgButton pressed = msmbNone;
    bool queried = false;
    std::string name = "a.txt";
    int chosen = -2;
    std::thread worker;
    DialogScript script;
    script
        .Then(
            [&]
            {
                // The worker starts once the host is up, so its first question already meets a
                // main thread that sits in the host's modal loop.
                if (!IsOpenForm(&host))
                    return false;
                worker = std::thread(
                    [&]
                    {
                        // The typed variable picks the overloads that take a thread. It is null
                        // because a std::thread has no TThread object to pass.
                        rtl::TThread* const thread = nullptr;
                        pressed = controls::MsgBox(thread, "From a worker", {msmbYes, msmbNo}, msmbNo, msmbNo);
                        queried = ShowInputQuery(thread, "Velmora", "Filename:", name);
                        chosen = MsgChoiceBox(thread, "Choose", "", {"&First", "&Second"}, 0, -1);
                        workerDone = true;
                    });
                return true;
            })
        .OnBox("From a worker", [](TfrmMsg& box) { PostClick(*ButtonOf(box, msmbYes)); })
        .Then(
            []
            {
                Edit* edit = OpenField<Edit>();
                if (edit)
                    edit->SetText("b.txt");
                return edit != nullptr;
            })
        .Then(PressIn<Edit>(MsgBoxCaptions[msmbOK]))
        .OnBox("Choose", [](TfrmMsg& box) { PostClick(*box.buttons[1]); })
        .Then(
            [&]
            {
                // The host stays open until the worker has all three answers, so each of them was
                // given from within the host's loop.
                if (!workerDone)
                    return false;
                host.SetModalResult(mrOk);
                return true;
            });
    script.Start();
    EXPECT_EQ(host.ShowModal(), mrOk);
    // If the script gave up, the worker may still need this thread to handle messages. Joining it
    // without pumping first could then block for ever.
    EXPECT_TRUE(PumpUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(pressed, msmbYes);
    EXPECT_TRUE(queried);
    EXPECT_EQ(name, "b.txt");
    EXPECT_EQ(chosen, 1);
}

TEST_F(DialogsGui, AfterRemoveDialogsEveryBoxAnswersAtOnce)
{
    // No script is started here: a box that did open would have nobody to answer it and would hold
    // up the test.
    RemoveDialogs();
    std::string value = "kept";
    std::vector<std::string> items{"x"};
    int index = -1;
    std::vector<int> selection;
    // The answer is msmbNone and not the escape button msmbNo, so a caller can tell that nobody
    // was asked. filesources has a MsgBox too, which is why the calls name their namespace.
    EXPECT_EQ(controls::MsgBox("No window", {msmbYes, msmbNo}, msmbYes, msmbNo), msmbNone);
    EXPECT_EQ(MsgChoiceBox("No window", "", {"&A"}, 0, 0), -1);
    EXPECT_FALSE(ShowInputQuery("c", "p", value));
    EXPECT_FALSE(ShowInputComboBox("c", "p", items, value));
    EXPECT_FALSE(ShowInputListBox("c", "p", items, value, index));
    EXPECT_FALSE(ShowInputMultiSelectListBox("c", "p", items, selection));
    EXPECT_EQ(value, "kept");
    // The seams read as closed unanswered too, and the file routines' error box shows nothing.
    EXPECT_EQ(filesources::MsgBox("No window", {msmbYes}, msmbYes, msmbYes), msmbNone);
    ::testing_support::TestFolder folder;
    ::testing_support::WriteFileBytes(folder / "a.txt", "a");
    // The folder "missing" does not exist, so the copy fails and reaches the error box that the
    // file routines would show.
    EXPECT_FALSE(foundation::CopyFileStreamed(folder / "a.txt", folder / "missing\\b.txt", false));

    // A worker is not left waiting for a main thread that shows nothing.
    TMyMsgButton pressed = msmbYes;
    // Like pressed and chosen, this starts with a value other than the expected one, so a result
    // that the worker did not write fails the check.
    bool queried = true;
    int chosen = 0;
    std::thread worker(
        [&]
        {
            rtl::TThread* const thread = nullptr;
            pressed = controls::MsgBox(thread, "No window", {msmbYes}, msmbYes, msmbYes);
            queried = ShowInputQuery(thread, "c", "p", value);
            chosen = MsgChoiceBox(thread, "No window", "", {"&A"}, 0, 0);
        });
    // The main thread handles no messages while it is blocked here, so this returns only if none
    // of the worker's calls waits for it.
    worker.join(); // without pumping messages
    EXPECT_EQ(pressed, msmbNone);
    EXPECT_FALSE(queried);
    EXPECT_EQ(chosen, -1);
    InstallDialogs();
}

// In a child process: the application stays terminated once it is.
TEST_F(DialogsGui, WhileTheApplicationTerminatesEveryBoxAnswersAtOnce)
{
    // In this style the child runs the test program anew up to the statement below, with its own
    // SetUp. The parent sees just the exit code, so all checks are gathered in `answered`, and 0
    // means that they held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Application::Instance().Terminate();
            std::string value = "kept";
            bool answered = controls::MsgBox("Ending", {msmbYes, msmbNo}, msmbYes, msmbNo) == msmbNone &&
                            MsgChoiceBox("Ending", "", {"&A"}, 0, 0) == -1 && !ShowInputQuery("c", "p", value);
            std::atomic<bool> done{false};
            TMyMsgButton pressed = msmbYes;
            std::thread worker(
                [&]
                {
                    rtl::TThread* const thread = nullptr;
                    pressed = controls::MsgBox(thread, "Ending", {msmbYes}, msmbYes, msmbYes);
                    done = true;
                });
            const bool finished = PumpUntil([&] { return done.load(); });
            worker.join();
            answered = answered && finished && pressed == msmbNone && value == "kept" && !OpenForm<TfrmMsg>();
            std::exit(answered ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DialogsGui, AnOperationsQuestionIsShownInTheRealBoxAndAnswered)
{
    TFileSourceOperationMessageBoxesUI ui;
    int compared = 0;
    DialogScript script;
    // Both questions have the same text. The step between them waits until the compare callback
    // has run, so that the last step does not click in the first box a second time.
    script
        .OnBox("Target exists. Overwrite?",
               [](TfrmMsg& box)
               {
                   EXPECT_EQ(box.Caption(), "Velmora");
                   PostClick(*ButtonOf(box, msmbCompare));
               })
        .Then([&] { return compared == 1; })
        .OnBox("Target exists. Overwrite?", [](TfrmMsg& box) { PostClick(*ButtonOf(box, msmbOverwriteAll)); });
    script.Start();
    const TFileSourceOperationUIResponse answer =
        ui.AskQuestion("Target exists.", "Overwrite?", {fsourOverwrite, fsourOverwriteAll, fsourSkip, fsouaCompare},
                       fsourOverwrite, fsourSkip,
                       [&](TFileSourceOperationUIAction action)
                       {
                           EXPECT_EQ(action, fsouaCompare);
                           ++compared;
                       });
    // Compare is an action and no answer: it calls the callback and the question is asked again.
    // Only the second box ends AskQuestion.
    EXPECT_EQ(answer, fsourOverwriteAll);
    EXPECT_TRUE(script.Finished());
}

TEST_F(DialogsGui, TheCopyEnginesRenameAnswerAsksForTheNameInTheRealDialogs)
{
    using namespace copyenginetest;
    ::testing_support::TestFolder folder;
    // Both folders keep their trailing backslash, so file names can be appended directly.
    const std::string src = folder / "src\\";
    const std::string dst = folder / "dst\\";
    ASSERT_TRUE(foundation::ForceDirectories(src));
    ASSERT_TRUE(foundation::ForceDirectories(dst));
    WriteFileBytes(src + "a.txt", "source");
    WriteFileBytes(dst + "a.txt", "target");

    std::string prompt;
    DialogScript script;
    script
        .Then(
            []
            {
                TfrmMsg* box =
                    OpenForm<TfrmMsg>([](TfrmMsg& form) { return form.lblMsg->Caption().rfind("Overwrite:", 0) == 0; });
                // The box is matched by how its text begins, as the rest of the message is not
                // spelled out here.
                if (!box)
                    return false;
                EXPECT_NE(box->btnOther, nullptr) << "more answers than fit";
                PostClick(*ButtonOf(*box, msmbRenameSource));
                return true;
            })
        .Then(
            [&]
            {
                Edit* edit = OpenField<Edit>();
                if (!edit)
                    return false;
                // The name query starts with the source's own name, and that name is already taken
                // in the target folder.
                EXPECT_EQ(edit->Text(), "a.txt");
                edit->SetText("renamed.txt");
                return true;
            })
        .Then(PressIn<Edit>(MsgBoxCaptions[msmbOK]));
    script.Start();

    auto copy = MakeCopy(src, {"a.txt"}, dst);
    TFileSourceOperationMessageBoxesUI ui;
    copy->AddUserInterface(&ui);
    {
        // The operation runs in its own thread while the script needs this one's message loop, so
        // the wait has to let messages through. The block ends the thread object before the user
        // interface is removed.
        operationstest::TExecuteThread thread(*copy);
        thread.Start();
        thread.WaitFor();
        EXPECT_FALSE(thread.failure);
    }
    // ui is declared after copy and so is destroyed first; taking it out here keeps copy from
    // holding a pointer to it.
    copy->RemoveUserInterface(&ui);
    EXPECT_TRUE(script.Finished());
    // The file that was in the way is unchanged, and the source arrived under the typed name.
    EXPECT_EQ(ReadFileBytes(dst + "a.txt"), "target");
    EXPECT_EQ(ReadFileBytes(dst + "renamed.txt"), "source");
}

TEST_F(DialogsGui, TheFileRoutinesErrorIsShownInTheRealBox)
{
    ::testing_support::TestFolder folder;
    ::testing_support::WriteFileBytes(folder / "a.txt", "a");
    const std::string target = folder / "missing\\b.txt";
    // The operator / binds tighter than +, so the path is built first and then joined to the text.
    // OnBox compares the whole message, so it must match to the letter.
    const std::string message = "Cannot copy file " + folder / "a.txt" + " to " + target;
    DialogScript script;
    script.OnBox(message,
                 [](TfrmMsg& box)
                 {
                     EXPECT_EQ(box.Caption(), "Error");
                     ASSERT_EQ(box.buttons.size(), 1u);
                     EXPECT_EQ(box.buttons[0]->Caption(), "&OK");
                     PostClick(*box.buttons[0]);
                 });
    script.Start();
    EXPECT_FALSE(foundation::CopyFileStreamed(folder / "a.txt", target, false));
    EXPECT_TRUE(script.Finished());
}

TEST_F(DialogsGui, TheConfigurationsQuestionIsAnsweredInTheRealBox)
{
    config::TMemoryConfigFiles files;
    config::ConfigLocation location;
    config::TConfigChain chain(files, location, {});
    // Button 1 must make ShowConfigErrors return false and button 0 true; each round opens a box
    // of its own.
    for (const auto& [button, goOn] : {std::pair{1, false}, std::pair{0, true}})
    {
        DialogScript script;
        // The copy in the capture list is needed because a structured binding cannot be captured
        // by name in C++17.
        script.OnBox("settings.xml is damaged",
                     [button = button](TfrmMsg& box)
                     {
                         EXPECT_EQ(box.Caption(), "Velmora - Error when loading configuration");
                         PostClick(*box.buttons[static_cast<size_t>(button)]);
                     });
        script.Start();
        // Declared inside the loop, so that each round passes the same text whatever the call does
        // to its argument.
        std::string errors = "settings.xml is damaged";
        EXPECT_EQ(chain.ShowConfigErrors(errors), goOn);
        EXPECT_TRUE(script.Finished());
    }
}

TEST(DialogCaptions, EmptyCaptionsAreWrittenToTheDebugLog)
{
    ::testing_support::TestFolder folder;
    const std::string logName = folder / "debug.log";
    foundation::TRVLogger& logger = foundation::TRVLogger::Instance();
    // The logger is a single shared object, so its file name is kept and put back before the log
    // is read.
    const std::string previous = logger.FileName();
    ASSERT_TRUE(logger.SetFileName(logName));
    foundation::ResourceString* skip = foundation::FindResourceString("ulng.rsdlgbuttonskip");
    ASSERT_NE(skip, nullptr);
    skip->SetTranslation("");
    // Captions are copied into the table when it is loaded. ResetToEnglish changes only the
    // resource string, so Skip stays empty in the table until the second load below.
    LoadMsgBoxCaptions();
    skip->ResetToEnglish();
    logger.SetFileName(previous);
    EXPECT_TRUE(MsgBoxCaptions[msmbSkip].empty());
    LoadMsgBoxCaptions();
    EXPECT_EQ(MsgBoxCaptions[msmbSkip], "&Skip");
    EXPECT_EQ(MsgBoxCaptions[msmbCompare], "Compare &by content");

    const std::string text = foundation::ReadFileToString(logName);
    EXPECT_NE(text.find("Warning: MsgBox button msmbSkip caption not set."), std::string::npos) << text;
    // The OK caption was set during the load, so its name must not turn up in the log.
    EXPECT_EQ(text.find("msmbOK"), std::string::npos) << "only the empty ones";
}

} // namespace
} // namespace controls
