/*
 * Tests the progress window, the sound at the end of an operation and the progress bar with fake
 * operations, a settable clock and recorded calls in place of the sound player and the task bar.
 * Adding an operation to the manager opens its window; the tests then set statistics or flags from
 * the main thread, pump messages until the operation's thread has reacted, and call the window's
 * timer event themselves instead of waiting for it. Settings, clock, player and factories are
 * global, so whatever a test or fixture replaces has to be put back at its end.
 */
#include "controls/DialogScript.h"
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "filesources/shell/ShellFileOperationProgress.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Sound.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TaskbarProgress.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;
using progress_testing::TFakeOperation;

// A TDateTime counts in days, so one second is 1/86400 of its unit.
constexpr double kSecond = 1.0 / 86400.0;
// The scripts find the message box by this text, so it has to match the window's question exactly.
const std::string kCancelQuestion = "Are you sure that you want to cancel this operation?";

// Wine reports Windows 7, where bars show no text; the tests of the text answer as Windows 10 does.
bool Always()
{
    return true;
}
bool Never()
{
    return false;
}

using TFakeCopy = TFakeOperation<TFileSourceCopyOperationStatistics>;
using TFakeDelete = TFakeOperation<TFileSourceDeleteOperationStatistics>;

// Every operation added through Add is remembered by its handle. Handles are kept rather than
// pointers, because an operation is freed once it leaves the manager, which may happen in the
// middle of a test.
class ProgressWindowGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        InstallDialogs();
        InstallProgressWindows();
        // Kind 0 opens progress windows; some tests switch to 2, which opens none.
        OperationSettings().ProgressKind = 0;
        SetBarTextSupport(&Always);
    }
    // Ends whatever a test left behind: first the operations, then their windows. A test may
    // therefore return early through an ASSERT and still leave nothing running for the next one.
    void TearDown() override
    {
        for (TOperationHandle handle : m_handles)
            if (TOperationsManagerItem* item = Manager().GetItemByHandle(handle))
            {
                // An operation in a paused queue would not get as far as seeing its `finish` flag.
                item->Queue()->UnPause();
                // `finish` belongs to two unrelated template instances, so each type has to be
                // tried in turn.
                if (auto* copy = dynamic_cast<TFakeCopy*>(&item->Operation()))
                    copy->finish = true;
                else if (auto* remove = dynamic_cast<TFakeDelete*>(&item->Operation()))
                    remove->finish = true;
                // Resumes a paused operation, which otherwise would stay where it is and never
                // leave its loop.
                item->Operation().Start();
            }
        // The manager must be empty before the windows are waited for, since a window closes only
        // after its operation has ended.
        EXPECT_TRUE(PumpUntil([] { return OperationsManager().GetOperationsCount() == 0; }));
        for (TOperationHandle handle : m_handles)
            EXPECT_TRUE(PumpUntil([handle] { return !TfrmFileOp::IsOpenedFor(handle); })) << handle;
        // Let the closed windows be freed.
        PumpUntil([] { return false; }, 200);
        OperationSettings().ProgressKind = 0;
        SetBarTextSupport(nullptr);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    static TOperationsManager& Manager() { return OperationsManager(); }

    // Creates a fake operation of type T and gives it to the manager. `operation`, if wanted,
    // receives a plain pointer to it, which is good only until the operation leaves the manager.
    template <class T = TFakeCopy>
    TOperationHandle Add(int32_t queue, T** operation = nullptr, TFileSourceOperationType kind = fsoCopy)
    {
        auto owned = std::make_unique<T>(kind);
        // Taken before the move below, after which `owned` is empty.
        if (operation)
            *operation = owned.get();
        const TOperationHandle handle = Manager().AddOperationToQueue(std::move(owned), queue, false);
        m_handles.push_back(handle);
        return handle;
    }
    static bool WaitForState(TOperationHandle handle, TFileSourceOperationState state)
    {
        return PumpUntil(
            [&]
            {
                // Looked up anew on each try: the item can vanish while messages are pumped, and
                // then the state counts as not reached.
                TOperationsManagerItem* item = OperationsManager().GetItemByHandle(handle);
                return item && item->Operation().GetState() == state;
            });
    }
    // Handles messages until `done` holds or the time is up, and returns which of the two it was.
    // `done` is tried at least once, even with a time of zero. A condition that never holds turns
    // this into a plain wait that keeps the windows alive.
    static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000)
    {
        const DWORD deadline = ::GetTickCount() + static_cast<DWORD>(milliseconds);
        while (!done())
        {
            // The signed difference survives the wrap of the tick count: with a deadline of 0x10
            // just after the wrap and a count of 0xFFFFFFF0 just before it, the result is -32, not
            // yet due.
            if (static_cast<LONG>(::GetTickCount() - deadline) > 0)
                return false;
            // The wait after this ends on a new message or after 5 ms, so changes made by other
            // threads, which send no message, are noticed too.
            Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }

    std::vector<TOperationHandle> m_handles;
};

// Operations of the free queue run side by side and get a window each. Those of queue 1 run one
// after another, so the window of the first stands for both and the second has none of its own.
TEST_F(ProgressWindowGui, FreeQueueOperationsGetAWindowEachAndASequentialQueueShares)
{
    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle b = Add(FreeOperationsQueueId);
    TfrmFileOp* windowA = TfrmFileOp::FindFor(a);
    TfrmFileOp* windowB = TfrmFileOp::FindFor(b);
    ASSERT_NE(windowA, nullptr);
    ASSERT_NE(windowB, nullptr);
    EXPECT_NE(windowA, windowB);
    EXPECT_TRUE(::IsWindowVisible(windowA->Handle()));

    const TOperationHandle c = Add(1);
    const TOperationHandle d = Add(1);
    TfrmFileOp* queueWindow = TfrmFileOp::FindFor(c);
    ASSERT_NE(queueWindow, nullptr);
    EXPECT_EQ(TfrmFileOp::FindFor(d), nullptr);
    EXPECT_TRUE(TfrmFileOp::IsOpenedForQueue(1));
    queueWindow->UpdateTimerEvent();
    // rfind with position 0 tests only the beginning of the string. The figure in brackets is the
    // number of operations in the queue.
    EXPECT_EQ(queueWindow->Caption().rfind("[2] ", 0), 0u) << queueWindow->Caption();
    EXPECT_TRUE(queueWindow->pnlQueue->Visible());
    EXPECT_FALSE(windowA->pnlQueue->Visible());

    // A second window for a shown operation fails to bind and goes.
    TfrmFileOp& second = Application::Instance().Make<TfrmFileOp>(a);
    EXPECT_FALSE(second.Bound());
    EXPECT_EQ(TfrmFileOp::FindFor(a), windowA);
}

// The kind is read when an operation is added, so it has to be set before Add.
TEST_F(ProgressWindowGui, OperationsPanelKindOpensNoWindow)
{
    OperationSettings().ProgressKind = 2;
    const TOperationHandle a = Add(FreeOperationsQueueId);
    EXPECT_FALSE(TfrmFileOp::IsOpenedFor(a));
}

// Covers both answers to a changed queue: alone in its queue, the window moves along with its
// operation; with another operation left behind in a sequential queue, it stays and shows that
// one.
TEST_F(ProgressWindowGui, WindowFollowsItsOperationOrStaysWithItsQueue)
{
    const TOperationHandle a = Add(FreeOperationsQueueId);
    TfrmFileOp* window = TfrmFileOp::FindFor(a);
    ASSERT_NE(window, nullptr);
    Manager().GetItemByHandle(a)->SetQueue(Manager().GetOrCreateQueue(3), false);
    // The window notices the move in its timer event, not at the moment of SetQueue.
    window->UpdateTimerEvent();
    EXPECT_EQ(window->QueueIdentifier(), 3);
    EXPECT_EQ(window->OperationHandle(), a);
    EXPECT_TRUE(TfrmFileOp::IsOpenedForQueue(3));

    // Out of a sequential queue whose other item remains: the window keeps the queue.
    const TOperationHandle c = Add(5);
    const TOperationHandle d = Add(5);
    TfrmFileOp* queueWindow = TfrmFileOp::FindFor(c);
    ASSERT_NE(queueWindow, nullptr);
    Manager().GetItemByHandle(c)->SetQueue(Manager().GetOrCreateQueue(FreeOperationsQueueId), false);
    queueWindow->UpdateTimerEvent();
    EXPECT_EQ(queueWindow->QueueIdentifier(), 5);
    EXPECT_EQ(queueWindow->OperationHandle(), d);
    EXPECT_EQ(TfrmFileOp::FindFor(d), queueWindow);
    // The operation moved to the free queue is left without a window; the old one now belongs to
    // `d`.
    EXPECT_FALSE(TfrmFileOp::IsOpenedFor(c));
}

TEST_F(ProgressWindowGui, WindowClosesAfterItsOperationEndsUnlessItsQueueGoesOn)
{
    TFakeCopy* operation = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &operation);
    ASSERT_TRUE(TfrmFileOp::IsOpenedFor(a));
    operation->finish = true;
    EXPECT_TRUE(PumpUntil([&] { return !TfrmFileOp::IsOpenedFor(a); }));
    // The window is gone only after the operation has left the manager, so the handle finds
    // nothing any more.
    EXPECT_EQ(Manager().GetItemByHandle(a), nullptr);

    TFakeCopy* first = nullptr;
    const TOperationHandle c = Add(6, &first);
    const TOperationHandle d = Add(6);
    TfrmFileOp* window = TfrmFileOp::FindFor(c);
    ASSERT_NE(window, nullptr);
    first->finish = true;
    // Compares the window itself: the queue's next operation must take over the same window, not
    // open a new one.
    EXPECT_TRUE(PumpUntil([&] { return TfrmFileOp::FindFor(d) == window; }));
    EXPECT_TRUE(TfrmFileOp::IsOpenedForQueue(6));
}

TEST_F(ProgressWindowGui, RowsBarsAndCaptionFollowTheStatistics)
{
    TFakeCopy* copy = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &copy);
    TfrmFileOp* window = TfrmFileOp::FindFor(a);
    ASSERT_NE(window, nullptr);
    // The checks below need an operation that is really under way, not one still waiting for its
    // thread.
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    EXPECT_TRUE(window->pnlFrom->Visible());
    EXPECT_TRUE(window->pnlTo->Visible());
    EXPECT_TRUE(window->pbCurrent->Visible());
    EXPECT_TRUE(window->pbTotal->Visible());
    // Only the total bar drives the task-bar button; with both bars on it, the button would jump
    // between two figures.
    EXPECT_TRUE(window->pbTotal->ShowInTaskbar());
    EXPECT_FALSE(window->pbCurrent->ShowInTaskbar());

    TFileSourceCopyOperationStatistics statistics;
    statistics.CurrentFileFrom = "C:\\source\\file.bin";
    statistics.CurrentFileTo = "D:\\target\\file.bin";
    // A total of -1 means that the size is not known: the bar then runs as a marquee and shows no
    // text.
    statistics.TotalBytes = -1;
    statistics.TotalFiles = 10;
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    EXPECT_TRUE(window->pbTotal->Marquee());
    EXPECT_FALSE(window->pbTotal->BarShowText());
    EXPECT_EQ(window->lblFileNameFrom->Hint(), "C:\\source\\file.bin");
    EXPECT_EQ(window->lblFileCount->Caption(), "0 / 10");

    statistics.TotalBytes = 100;
    statistics.DoneBytes = 45;
    statistics.DoneFiles = 4;
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    EXPECT_FALSE(window->pbTotal->Marquee());
    EXPECT_TRUE(window->pbTotal->BarShowText());
    // The bar's Max is not a fixed number, so the expected position is scaled from it: 45 of 100.
    EXPECT_EQ(window->pbTotal->Position(), ProgressPosition(window->pbTotal->Max(), 45, 100));
    EXPECT_NE(window->pbTotal->BarText().find("/"), std::string::npos) << window->pbTotal->BarText();
    EXPECT_NE(window->pbTotal->BarText().find(" (45%)"), std::string::npos) << window->pbTotal->BarText();
    EXPECT_EQ(window->lblFileCount->Caption(), "4 / 10");
    EXPECT_EQ(window->Caption(), "45% Copying");
    EXPECT_TRUE(window->btnPauseStart->Enabled());
    EXPECT_FALSE(window->btnPauseStart->StartPicture());

    copy->Pause();
    ASSERT_TRUE(WaitForState(a, fsosPaused));
    window->UpdateTimerEvent();
    // The state is appended to the caption while the percentage stays as it was.
    EXPECT_EQ(window->Caption(), "45% Copying [Paused]");
    EXPECT_EQ(window->lblEstimated->Caption(), " ");
    EXPECT_TRUE(window->btnPauseStart->Enabled());
    EXPECT_TRUE(window->btnPauseStart->StartPicture());

    // A delete has a single path and no bytes per file, so the "to" row and the bar of the current
    // file are hidden and the window is lower than that of a copy.
    TFakeDelete* remove = nullptr;
    const TOperationHandle b = Add<TFakeDelete>(FreeOperationsQueueId, &remove, fsoDelete);
    TfrmFileOp* deleteWindow = TfrmFileOp::FindFor(b);
    ASSERT_NE(deleteWindow, nullptr);
    EXPECT_TRUE(deleteWindow->pnlFrom->Visible());
    EXPECT_FALSE(deleteWindow->pnlTo->Visible());
    EXPECT_FALSE(deleteWindow->pbCurrent->Visible());
    EXPECT_TRUE(deleteWindow->pbTotal->Visible());
    EXPECT_LT(deleteWindow->ClientHeight(), window->ClientHeight());
}

// The shell reports work units, not bytes: the bar follows them without byte figures and the speed
// is "?".
TEST_F(ProgressWindowGui, ShellWorkUnitsShowABarWithoutFiguresAndAnUnknownSpeed)
{
    TFakeCopy* copy = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &copy);
    TfrmFileOp* window = TfrmFileOp::FindFor(a);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    TFileSourceCopyOperationStatistics working;
    // Takes the place of the shell's callbacks: it writes into `working` and passes each change on
    // to the fake copy, whose statistics the window reads.
    filesources::shell::TFileOperationProgress progress(
        &working, [copy](TFileSourceCopyOperationStatistics& record) { copy->UpdateStatistics(record); },
        [] { return true; });
    progress.PreCopyItem("C:\\source\\big.iso", "D:\\target", "");
    const DWORD started = ::GetTickCount();
    PumpUntil([started] { return ::GetTickCount() - started > 50; });
    // The total comes first, then the part done: 50 of 200 units is 25%.
    ASSERT_EQ(progress.UpdateProgress(200, 50), 0);
    window->UpdateTimerEvent();
    // The shell names the target folder; the window shows it joined with the name of the source
    // file.
    EXPECT_EQ(window->lblFileNameTo->Hint(), "D:\\target\\big.iso");
    EXPECT_FALSE(window->pbTotal->Marquee());
    EXPECT_EQ(window->pbTotal->Position(), ProgressPosition(window->pbTotal->Max(), 50, 200));
    EXPECT_EQ(window->pbTotal->BarText(), "25%"); // the share alone, no byte figures
    EXPECT_EQ(window->lblEstimated->Caption().rfind("Speed ?/s", 0), 0u) << window->lblEstimated->Caption();
    EXPECT_EQ(window->Caption(), "25% Copying");
}

// Copying only empty files moves no byte: the caption's percentage, the total bar and the time left
// follow the files done, where they would stay at "0%", a bouncing marker and the speed alone.
TEST_F(ProgressWindowGui, EmptyFilesProgressFollowsTheFileCount)
{
    TFakeCopy* copy = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &copy);
    TfrmFileOp* window = TfrmFileOp::FindFor(a);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    TFileSourceCopyOperationStatistics statistics;
    // No byte total is set, only a file count, which is what the window has to fall back on.
    statistics.TotalFiles = 20000;
    copy->UpdateStatistics(statistics);
    const DWORD started = ::GetTickCount();
    // The time left needs some time to have passed since the start.
    PumpUntil([started] { return ::GetTickCount() - started > 50; });
    statistics.DoneFiles = 5000;
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    // 5,000 of 20,000 files is 25%, though no byte has been counted.
    EXPECT_EQ(window->Caption(), "25% Copying");
    EXPECT_FALSE(window->pbTotal->Marquee());
    EXPECT_TRUE(window->pbTotal->BarShowText());
    EXPECT_EQ(window->pbTotal->Position(), ProgressPosition(window->pbTotal->Max(), 5000, 20000));
    EXPECT_EQ(window->pbTotal->BarText(), "5,000/20,000 (25%)");
    EXPECT_EQ(window->lblFileCount->Caption(), "5,000 / 20,000");
    EXPECT_NE(window->lblEstimated->Caption().find("time remaining"), std::string::npos)
        << window->lblEstimated->Caption();

    // The current empty file is done as soon as it is named, its bar full, not bouncing; the next
    // file's bytes show on the same bar.
    EXPECT_TRUE(window->pbCurrent->Marquee()); // no file named yet
    statistics.CurrentFileFrom = "C:\\source\\empty.txt";
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    EXPECT_FALSE(window->pbCurrent->Marquee());
    // A named file without bytes counts as complete, so the bar stands at its end.
    EXPECT_EQ(window->pbCurrent->Position(), window->pbCurrent->Max());
    statistics.CurrentFileFrom = "C:\\source\\full.bin";
    statistics.CurrentFileTotalBytes = 200;
    statistics.CurrentFileDoneBytes = 50;
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    EXPECT_FALSE(window->pbCurrent->Marquee());
    EXPECT_TRUE(window->pbCurrent->BarShowText());
    EXPECT_EQ(window->pbCurrent->Position(), ProgressPosition(window->pbCurrent->Max(), 50, 200));
    EXPECT_NE(window->pbCurrent->BarText().find(" (25%)"), std::string::npos) << window->pbCurrent->BarText();
}

// Whether this runs under Wine with its windows unmanaged ("Managed" = "N" of its X11 driver).
bool WineWindowsUnmanaged()
{
    // The ntdll of Wine exports this function and that of Windows does not, which tells the two
    // apart.
    if (!::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return false;
    wchar_t value[8]{};
    DWORD size = sizeof value;
    // A missing value makes the call fail, and so does one too long for the buffer; both count as
    // managed windows.
    return ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed", RRF_RT_REG_SZ, nullptr, value,
                          &size) == ERROR_SUCCESS &&
           (value[0] == L'N' || value[0] == L'n');
}

// Walks down the stacking order from `upper`. The result is false when `lower` lies above it, is
// the same window, or is not among the windows below.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND next = ::GetWindow(upper, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
        if (next == lower)
            return true;
    return false;
}

// A click on the main window leaves the progress window above it, where an unowned window would go
// behind and leave nothing showing that a copy runs. It keeps its own task-bar button.
TEST_F(ProgressWindowGui, ProgressWindowStaysAboveTheMainWindow)
{
    Form main;
    main.SetCaption("main");
    // Covers the whole screen, so that a click outside the progress window is bound to land on
    // this one.
    main.SetBounds(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    main.Show();
    TfrmFileOp::SetOwnerWindow(&main);
    // Declared after `main` and so destroyed before it: the owner is withdrawn while the form
    // still exists, also when an ASSERT or the skip below leaves the test early.
    struct ResetOwner
    {
        ~ResetOwner() { TfrmFileOp::SetOwnerWindow(nullptr); }
    } resetOwner;
    const TOperationHandle a = Add(FreeOperationsQueueId);
    TfrmFileOp* window = TfrmFileOp::FindFor(a);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    EXPECT_EQ(::GetWindow(window->Handle(), GW_OWNER), main.Handle());
    // An owned window gets no task-bar button by itself; this style asks for one all the same.
    EXPECT_NE(::GetWindowLongPtrW(window->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    // The owner going lets the window go on alone, not with it; the windows open then follow a new one.
    TfrmFileOp::SetOwnerWindow(nullptr);
    EXPECT_EQ(::GetWindow(window->Handle(), GW_OWNER), nullptr);
    TfrmFileOp::SetOwnerWindow(&main);
    EXPECT_EQ(::GetWindow(window->Handle(), GW_OWNER), main.Handle());

    // The owner is what Windows keeps the window above by. Wine draws an unmanaged window (the window
    // tests' prefixes have no window manager) in the stacking the X server gives it, which knows no
    // owners: there the click can only be checked where Wine manages its windows itself.
    if (WineWindowsUnmanaged())
        GTEST_SKIP() << "Wine: unmanaged windows stack as the X server raises them, whatever their owner";

    // A real click on a corner of the main window that the centred progress window leaves free.
    RECT frame{};
    ::GetWindowRect(window->Handle(), &frame);
    // The click goes to x = 10, which has to be clear of the progress window's left edge.
    ASSERT_GT(frame.left, 20);
    ::SetCursorPos(10, frame.top + 10);
    INPUT inputs[2] = {};
    // Both halves of the click go out in one SendInput call, so no other input can come between
    // them.
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    // SendInput only queues the click, so the activation has to be waited for.
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == main.Handle(); }));
    // Gives a late change of the stacking time to happen before the order is checked.
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(::IsWindowVisible(window->Handle()));
    EXPECT_TRUE(IsAbove(window->Handle(), main.Handle()));
}

// Runs the cancel question in three situations. While it is open the operation is held back, so a
// No has to bring back the earlier state, paused or running, and not simply start the operation.
TEST_F(ProgressWindowGui, CancelAsksAndStopsOrLeavesTheStateAsItWas)
{
    const struct
    {
        bool pausedBefore;
        TMyMsgButton answer;
        TFileSourceOperationState after;
    } cases[] = {
        {false, msmbNo, fsosRunning},
        {true, msmbNo, fsosPaused},
        {false, msmbYes, fsosStopped},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pausedBefore ? "paused, " : "running, ") + (c.answer == msmbYes ? "Yes" : "No"));
        TFakeCopy* operation = nullptr;
        const TOperationHandle a = Add(FreeOperationsQueueId, &operation);
        TfrmFileOp* window = TfrmFileOp::FindFor(a);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitForState(a, fsosRunning));
        if (c.pausedBefore)
        {
            operation->Pause();
            ASSERT_TRUE(WaitForState(a, fsosPaused));
        }
        // CancelOperation does not return before the question is answered. The script is started
        // first and clicks the button from within the messages handled meanwhile.
        DialogScript script;
        script.OnBox(kCancelQuestion, [&](TfrmMsg& box) { PostClick(*ButtonOf(box, c.answer)); });
        script.Start();
        EXPECT_EQ(window->CancelOperation(), c.answer == msmbYes);
        EXPECT_TRUE(script.Finished());
        // A stopped operation leaves the manager, so its disappearance is awaited; the state
        // itself could be missed.
        if (c.after == fsosStopped)
            EXPECT_TRUE(PumpUntil([&] { return !Manager().GetItemByHandle(a); }));
        else
            EXPECT_TRUE(WaitForState(a, c.after));
        // After a No the operation lives on without its window; TearDown makes it finish.
        if (c.answer == msmbNo)
            window->CloseDialog();
    }
}

// The window asks about an operation that ends and is freed before the answer comes. The script
// keeps the box open through its middle steps and answers only when another operation is running,
// which must come through unharmed whichever button is pressed.
TEST_F(ProgressWindowGui, AnOperationThatEndsDuringTheCancelQuestionIsNotTouched)
{
    for (TMyMsgButton answer : {msmbYes, msmbNo})
    {
        SCOPED_TRACE(answer == msmbYes ? "Yes" : "No");
        TFakeCopy* operation = nullptr;
        const TOperationHandle a = Add(FreeOperationsQueueId, &operation);
        TfrmFileOp* window = TfrmFileOp::FindFor(a);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitForState(a, fsosRunning));
        TFakeCopy* successor = nullptr;
        TOperationHandle next = InvalidOperationHandle;
        DialogScript script;
        // Stopped elsewhere (the operations panel) while the question is open.
        script
            .OnBox(kCancelQuestion,
                   [&](TfrmMsg&)
                   {
                       // This step does not click a button, so the question stays open for the
                       // ones that follow.
                       operation->finish = true;
                       operation->Stop();
                   })
            .Then(
                [&]
                {
                    // False means not yet: the step is tried again until the old operation has
                    // left the manager.
                    if (Manager().GetItemByHandle(a))
                        return false;
                    // A new operation of the same size, shown in no window, likely takes the freed
                    // memory: a window that kept the old pointer would stop or resume it.
                    OperationSettings().ProgressKind = 2;
                    next = Add(FreeOperationsQueueId, &successor);
                    OperationSettings().ProgressKind = 0;
                    return true;
                })
            .Then(
                [&]
                {
                    TOperationsManagerItem* item = Manager().GetItemByHandle(next);
                    return item && item->Operation().GetState() == fsosRunning;
                })
            .OnBox(kCancelQuestion, [&](TfrmMsg& box) { PostClick(*ButtonOf(box, answer)); });
        script.Start();
        // The result follows the button pressed even though there is nothing left to cancel.
        EXPECT_EQ(window->CancelOperation(), answer == msmbYes);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(PumpUntil([&] { return !TfrmFileOp::IsOpenedFor(a); }));
        ASSERT_NE(Manager().GetItemByHandle(next), nullptr);
        EXPECT_EQ(successor->GetState(), fsosRunning);
        // The requested state is checked as well, since a stop or pause asked for by mistake might
        // not have taken effect yet.
        EXPECT_EQ(successor->GetRequestedState(), fsosRunning);
    }
}

// AddOperationModal returns only when the operation has ended, so the window has to be looked at
// from inside the operation, through `body`.
TEST_F(ProgressWindowGui, ModalWindowRunsTheOperationInTheMainThread)
{
    auto operation = std::make_unique<TFakeCopy>(fsoCopy);
    TFakeCopy& copy = *operation;
    bool sawWindow = false;
    bool buttonsHidden = false;
    // The lambda may refer to the locals of the test, because it runs while the modal call below
    // is still on the stack.
    copy.body = [&](TFakeCopy& self)
    {
        if (auto* window = OpenForm<TfrmFileOp>())
        {
            sawWindow = true;
            buttonsHidden = !window->btnViewOperations->Visible() && !window->btnMinimizeToPanel->Visible();
        }
        // Without this the fake would loop on and the modal call would not return.
        self.finish = true;
    };
    Manager().AddOperationModal(std::move(operation));
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(buttonsHidden);
    EXPECT_EQ(Manager().GetOperationsCount(), 0);
}

// The end-of-operation sound

std::atomic<double> s_now{0};
// Filled by FakePlayer, which is passed as a plain function and so cannot carry a list of its own.
std::vector<std::string> s_played;

// Reads an atomic value, as the operation's thread may ask for the time while the test moves it.
rtl::TDateTime TestNow()
{
    return s_now.load();
}

bool FakePlayer(const std::string& fileName)
{
    s_played.push_back(fileName);
    return true;
}

// Answers each question with OK at once, so the fake's question ends without a message box.
class TAnswerOk : public TFileSourceOperationUI
{
public:
    TFileSourceOperationUIResponse AskQuestion(const std::string&, const std::string&,
                                               const TFileSourceOperationUIResponses&, TFileSourceOperationUIResponse,
                                               TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler&) override
    {
        return fsourOk;
    }
};

// A question interrupts the operation and resets its start time to the moment it goes on. The test
// asks one at 11 seconds and checks that the sound still reckons from the first start.
TEST_F(ProgressWindowGui, SoundCountsTheDurationFromTheFirstStart)
{
    const double start = 46000.5;
    s_now = start;
    SetOperationClock(&TestNow);
    SetSoundPlayer(&FakePlayer);
    OperationSettings().ProgressKind = 2;
    OperationSoundSettings() = {};
    OperationSoundSettings().duration = 10;
    OperationSoundSettings().copy = "copy.wav";
    TAnswerOk answers;
    // Copying in from another source has to use the same sound setting as a plain copy.
    for (TFileSourceOperationType kind : {fsoCopy, fsoCopyIn})
    {
        SCOPED_TRACE(int(kind));
        s_played.clear();
        s_now = start;
        TFakeCopy* operation = nullptr;
        const TOperationHandle a = Add(FreeOperationsQueueId, &operation, kind);
        operation->AddUserInterface(&answers);
        ASSERT_TRUE(WaitForState(a, fsosRunning));
        s_now = start + 11 * kSecond;
        operation->ask = true;
        ASSERT_TRUE(PumpUntil([&] { return operation->asked.load(); }));
        // The start time has moved by the 11 seconds, which makes it useless as a measure of the
        // whole duration.
        EXPECT_DOUBLE_EQ(operation->GetStartTime(), start + 11 * kSecond);

        // The clock is set back: 9 seconds after the first start is below the limit of 10, so
        // nothing plays.
        s_now = start + 9 * kSecond;
        PlayOperationSound(*Manager().GetItemByHandle(a));
        EXPECT_TRUE(s_played.empty());
        // 12 seconds after the first start is past the limit. Counted from the later start it
        // would be only one second, and the sound would be missing.
        s_now = start + 12 * kSecond;
        PlayOperationSound(*Manager().GetItemByHandle(a));
        EXPECT_EQ(s_played, std::vector<std::string>{"copy.wav"});
        // `answers` is a local of the test, so the operation lets go of it before it is told to
        // finish.
        operation->RemoveUserInterface(&answers);
        operation->finish = true;
        ASSERT_TRUE(PumpUntil([&] { return !Manager().GetItemByHandle(a); }));
    }
    SetSoundPlayer(nullptr);
    SetOperationClock(nullptr);
    OperationSoundSettings() = {};
}

TEST_F(ProgressWindowGui, InstalledSoundPlaysOnceWhenTheOperationLeavesTheManager)
{
    const double start = 46000.5;
    s_now = start;
    SetOperationClock(&TestNow);
    SetSoundPlayer(&FakePlayer);
    OperationSettings().ProgressKind = 2;
    OperationSoundSettings() = {};
    OperationSoundSettings().duration = 10;
    OperationSoundSettings().copy = "copy.wav";
    InstallOperationSounds();
    // Installed twice on purpose: the sound must still play once, as the single entry in the list
    // shows at the end.
    InstallOperationSounds();
    s_played.clear();
    TFakeCopy* operation = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &operation, fsoCopy);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    s_now = start + 12 * kSecond;
    // The limit has passed, but the operation is still at work, and passing the limit alone plays
    // nothing.
    EXPECT_TRUE(s_played.empty());
    operation->finish = true;
    // By the time the manager no longer knows the handle, the sound has been played.
    ASSERT_TRUE(PumpUntil([&] { return !Manager().GetItemByHandle(a); }));
    EXPECT_EQ(s_played, std::vector<std::string>{"copy.wav"});
    SetSoundPlayer(nullptr);
    SetOperationClock(nullptr);
    OperationSoundSettings() = {};
}

// The progress bar

struct TaskbarCall
{
    HWND window;
    std::uint64_t completed;
    std::uint64_t total;
};
// Kept outside the fake, because the bar owns the object the factory makes and the test has no
// pointer to it.
std::vector<TaskbarCall> s_taskbarCalls;

class FakeTaskbar : public TaskbarProgress
{
public:
    void SetProgressValue(HWND window, std::uint64_t completed, std::uint64_t total) override
    {
        s_taskbarCalls.push_back({window, completed, total});
    }
};

std::unique_ptr<TaskbarProgress> MakeFakeTaskbar()
{
    return std::make_unique<FakeTaskbar>();
}

// Replaces the task bar's object by one that records its calls. The factory is set before a test
// creates its bar and withdrawn afterwards, together with the text support a test may have chosen.
class LUXProgressBarGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        s_taskbarCalls.clear();
        SetTaskbarProgressFactory(&MakeFakeTaskbar);
    }
    void TearDown() override
    {
        SetTaskbarProgressFactory(nullptr);
        SetBarTextSupport(nullptr);
        framework::testing_support::GuiTestFixture::TearDown();
    }
};

TEST_F(LUXProgressBarGui, TextAndTaskbarFollowSetProgress)
{
    SetBarTextSupport(&Always);
    Form& form = Application::Instance().Make<Form>();
    form.SetClientSize(240, 60);
    TLUXProgressBar& bar = form.Add<TLUXProgressBar>();
    bar.SetBounds(20, 20, 200, 20);
    form.Show();
    // The bar's Max follows its width of 200 pixels, but only once messages have been handled
    // after showing.
    ASSERT_TRUE(PumpUntil([&] { return bar.Max() == 200; }));

    // 50 of 200 is a quarter; with a Max of 200 the position is 50 as well.
    bar.SetProgress(50, 200, "X");
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(bar.BarText(), "X (25%)");
    // With a total of zero there is no share to work out: the position goes to 0 and the text
    // stands without a percentage.
    bar.SetProgress(7, 0, "X");
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.BarText(), "X");
    EXPECT_TRUE(s_taskbarCalls.empty()) << "touched without ShowInTaskbar";

    bar.SetShowInTaskbar(true);
    bar.SetProgress(100, 200, "");
    ASSERT_EQ(s_taskbarCalls.size(), 1u);
    // The button on the task bar belongs to the top-level window, so the form's handle is passed
    // and not the bar's.
    EXPECT_EQ(s_taskbarCalls[0].window, form.Handle());
    EXPECT_EQ(s_taskbarCalls[0].completed, 100u);
    EXPECT_EQ(s_taskbarCalls[0].total, 200u);
    EXPECT_EQ(bar.BarText(), "50%");

    Application::Instance().DestroyComponent(form);
}

// Without support for text, a request to show it is ignored and the text stays empty, while the
// position goes on working.
TEST_F(LUXProgressBarGui, SystemsBeforeEightShowNoText)
{
    SetBarTextSupport(&Never);
    Form& form = Application::Instance().Make<Form>();
    TLUXProgressBar& bar = form.Add<TLUXProgressBar>();
    bar.SetBounds(0, 0, 200, 20);
    form.Show();
    bar.SetBarShowText(true);
    bar.SetProgress(50, 200, "X");
    EXPECT_FALSE(bar.BarShowText());
    EXPECT_EQ(bar.BarText(), "");
    EXPECT_EQ(bar.Position(), 50);
    Application::Instance().DestroyComponent(form);
}

TEST_F(LUXProgressBarGui, ShellTaskbarListIsThere)
{
    // Wine's shell answers for the task-bar list too; only that it exists can be seen.
    EXPECT_NE(CreateTaskbarProgress(), nullptr);
}

} // namespace
} // namespace controls
