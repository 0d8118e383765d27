/*
 * Tests the operations manager: queue order, pausing, stopping, handles, events, progress windows
 * and failures. Gated operations stay inside their work on their own threads until a test opens
 * the gate, which keeps queue states observable. Tests keep handles rather than item pointers,
 * because an item disappears once its operation has ended, and look the item up again each time.
 * State changes are awaited with WaitUntil, which also serves calls into the main thread. After
 * each test the fixture stops whatever is left and waits for the manager to empty before
 * destroying it.
 */
#include "OperationTestSupport.h"
#include "TestFileSources.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationThread.h"
#include "filesources/OperationsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace operationstest
{
namespace
{

// Holds an operation inside its work until the test opens it.
struct TGate
{
    // Written by the test's thread and read by the operation's thread, hence atomic.
    std::atomic<bool> open{false};
    // Counts entries into the body, not completions: 1 means the work has begun, and it stays 1
    // across a pause and resume.
    std::atomic<int> runs{0};
};

// The body captures the gate by shared pointer, so the gate outlives the test's own variable. A
// caller may even pass a temporary gate and keep no copy.
std::unique_ptr<TProbeOperation> GatedOperation(const std::shared_ptr<TGate>& gate, double progress = 0,
                                                const rtl::RefPtr<IFileSource>& source = nullptr)
{
    auto operation = std::make_unique<TProbeOperation>(source);
    operation->body = [gate, progress](TProbeOperation& self)
    {
        ++gate->runs;
        self.SetProgress(progress);
        while (!gate->open)
        {
            // Pause and stop requests take effect here. Besides the open gate this is the loop's
            // only way out, so without it stopping a gated operation would never end.
            self.CheckOperationState();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    return operation;
}

class OperationsManagerTest : public OperationFixture
{
protected:
    void TearDown() override
    {
        // The order matters: gates may still be closed, so operations are stopped first, and the
        // wait then serves the main thread while items are removed. Only then may the manager go,
        // and the message queue is finished last.
        manager->StopAll();
        EXPECT_TRUE(WaitUntil([&] { return manager->GetOperationsCount() == 0; }));
        manager.reset();
        // The reporter is set through a free function and not on the manager, so it would
        // otherwise stay in force for the next test with references to variables that are gone.
        SetExceptionReporter({});
        OperationFixture::TearDown();
    }

    // The operation of a live item; null once the item has gone.
    TFileSourceOperationState StateOf(TOperationHandle handle) const
    {
        TOperationsManagerItem* item = manager->GetItemByHandle(handle);
        // A removed item reads as stopped, so waiting for running or paused cannot succeed by
        // mistake on one that has gone. To learn whether it has gone, use Gone.
        return item ? item->Operation().GetState() : fsosStopped;
    }
    bool Gone(TOperationHandle handle) const { return manager->GetItemByHandle(handle) == nullptr; }
    TOperationHandle Add(const std::shared_ptr<TGate>& gate, int32_t queue, bool insertFirst = false,
                         double progress = 0)
    {
        // The final false asks for no progress window.
        return manager->AddOperationToQueue(GatedOperation(gate, progress), queue, insertFirst, false);
    }

    // GoogleTest builds a new fixture object for every test, so each begins with an empty manager.
    std::unique_ptr<TOperationsManager> manager = std::make_unique<TOperationsManager>();
};

TEST_F(OperationsManagerTest, TheFreeQueueRunsAtOnceANumberedQueueOneAfterAnother)
{
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>();
    const TOperationHandle freeA = Add(a, FreeOperationsQueueId), freeB = Add(b, FreeOperationsQueueId);
    // Neither gate is open yet, so both counters can reach 1 only if neither operation waits for
    // the other.
    EXPECT_TRUE(WaitUntil([&] { return a->runs == 1 && b->runs == 1; })) << "both run in parallel";
    a->open = b->open = true;
    ASSERT_TRUE(WaitUntil([&] { return Gone(freeA) && Gone(freeB); }));
    EXPECT_EQ(manager->GetQueuesCount(), 0) << "a queue lives only while it has items";

    auto first = std::make_shared<TGate>(), second = std::make_shared<TGate>();
    // The first operation holds the head of queue 1 behind its closed gate, which leaves time to
    // look at the second while it waits.
    const TOperationHandle h1 = Add(first, 1), h2 = Add(second, 1);
    ASSERT_TRUE(WaitUntil([&] { return first->runs == 1; }));
    EXPECT_EQ(manager->GetItemByHandle(h2)->Thread(), nullptr) << "no thread until its turn";
    EXPECT_EQ(StateOf(h2), fsosNotStarted);
    first->open = true;
    ASSERT_TRUE(WaitUntil([&] { return second->runs == 1; })) << "the next starts without user action";
    // The finished item is removed before its successor's work begins, so no further wait is
    // needed here.
    EXPECT_TRUE(Gone(h1));
    second->open = true;
    ASSERT_TRUE(WaitUntil([&] { return Gone(h2); }));
}

TEST_F(OperationsManagerTest, InsertingFirstPausesTheHeadAndItResumesAfterTheNewOneEnds)
{
    auto old = std::make_shared<TGate>(), urgent = std::make_shared<TGate>();
    const TOperationHandle hOld = Add(old, 1);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(hOld) == fsosRunning; }));
    // Inserting first puts the new item ahead of one that is already running; the queue then
    // pauses the old head and starts the new one.
    const TOperationHandle hUrgent = Add(urgent, 1, true);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(hOld) == fsosPaused && urgent->runs == 1; }));
    EXPECT_EQ(manager->GetQueueByIdentifier(1)->GetItem(0)->Handle(), hUrgent);
    urgent->open = true;
    ASSERT_TRUE(WaitUntil([&] { return Gone(hUrgent) && StateOf(hOld) == fsosRunning; }));
    old->open = true;
    ASSERT_TRUE(WaitUntil([&] { return Gone(hOld); }));
    EXPECT_EQ(old->runs, 1) << "resumed, not run again";
}

TEST_F(OperationsManagerTest, MovingToTopOrBottomHandsTheHeadOver)
{
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>();
    // Both gates stay closed throughout, so every state change comes from a move. The order goes
    // from a,b to b,a, back to a,b, and finally to b,a.
    const TOperationHandle ha = Add(a, 1), hb = Add(b, 1);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosRunning; }));
    manager->GetItemByHandle(hb)->MoveToTop();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosPaused && StateOf(hb) == fsosRunning; }));
    manager->GetItemByHandle(hb)->MoveToBottom();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(hb) == fsosPaused && StateOf(ha) == fsosRunning; }));
    TOperationsManagerQueue* queue = manager->GetQueueByIdentifier(1);
    EXPECT_EQ(queue->IndexOf(ha), 0);
    EXPECT_EQ(queue->IndexOf(hb), 1);
    // False places the item behind the target. With the order a,b this moves a behind b, so b
    // becomes the head and runs again.
    manager->GetItemByHandle(ha)->MoveTo(hb, false);
    EXPECT_EQ(queue->IndexOf(hb), 0) << "after the target";
    ASSERT_TRUE(WaitUntil([&] { return StateOf(hb) == fsosRunning; }));
}

TEST_F(OperationsManagerTest, MovingBetweenQueuesFreesEmptyQueuesAndReusesTheirIdentifiers)
{
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>(), c = std::make_shared<TGate>();
    const TOperationHandle ha = Add(a, 1), hb = Add(b, 2), hc = Add(c, 2);
    // Queues 1 and 2 are taken, so 3 is the lowest free identifier. Asking for it does not create
    // a queue, as the count below shows.
    EXPECT_EQ(manager->GetNewQueueIdentifier(), 3);
    // True places the item before the target: queue 2 goes from b,c to b,a,c. The emptied queue 1
    // is removed and its number becomes free.
    manager->GetItemByHandle(ha)->MoveTo(hc, true); // queue 1 loses its last item
    EXPECT_EQ(manager->GetQueueByIdentifier(1), nullptr);
    EXPECT_EQ(manager->GetQueuesCount(), 1);
    TOperationsManagerQueue* two = manager->GetQueueByIdentifier(2);
    EXPECT_EQ(two->IndexOf(hb), 0);
    EXPECT_EQ(two->IndexOf(ha), 1);
    EXPECT_EQ(two->IndexOf(hc), 2);
    EXPECT_EQ(two->GetDescription(true), "Queue #2 [3]");
    EXPECT_EQ(two->GetDescription(false), "Queue #2");
    EXPECT_EQ(manager->GetItemByHandle(hc)->MoveToNewQueue(), 1) << "the lowest free identifier again";
    ASSERT_TRUE(WaitUntil([&] { return c->runs == 1; })) << "the head of its new queue runs";
    // The new queue has the lower number 1 but was created after queue 2. Indexes therefore run b,
    // a, c, and index 3 lies past the end and gives null.
    EXPECT_EQ(manager->GetItemByIndex(0)->Handle(), hb) << "queues in creation order, then items";
    EXPECT_EQ(manager->GetItemByIndex(2)->Handle(), hc);
    EXPECT_EQ(manager->GetItemByIndex(3), nullptr);
    EXPECT_EQ(manager->GetItemByHandle(InvalidOperationHandle), nullptr);
}

TEST_F(OperationsManagerTest, AManagerWithAQueueThatNeverGotAnItemEnds)
{
    ASSERT_NE(manager->GetOrCreateQueue(4), nullptr);
    manager.reset(); // waited for that queue to empty, for ever
    // TearDown uses the manager without a null check, so the test must leave one behind.
    manager = std::make_unique<TOperationsManager>();
}

TEST_F(OperationsManagerTest, APausedQueueStartsNothingNewAndUnPauseStartsOnlyItsHead)
{
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>();
    const TOperationHandle ha = Add(a, 1);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosRunning; }));
    TOperationsManagerQueue* queue = manager->GetQueueByIdentifier(1);
    queue->Pause();
    EXPECT_TRUE(queue->Paused());
    const TOperationHandle hb = Add(b, 1, true);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosPaused; }));
    EXPECT_EQ(manager->GetItemByHandle(hb)->Thread(), nullptr) << "a paused queue starts nothing";
    manager->GetItemByHandle(ha)->MoveToBottom(); // b becomes the head without starting
    queue->UnPause();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(hb) == fsosRunning; }));
    // This one was running before the pause, yet it stays paused: resuming the queue does not
    // restore earlier states, it starts whatever is now the head.
    EXPECT_EQ(StateOf(ha), fsosPaused) << "only the head runs";
}

TEST_F(OperationsManagerTest, StoppingAQueueEndsItsWaitingItemsToo)
{
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>(), c = std::make_shared<TGate>();
    const TOperationHandle ha = Add(a, 1), hb = Add(b, 1), hc = Add(c, 1);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosRunning; }));
    // Pausing first makes the case harder: the stop has to end a paused operation and two that
    // have not started. No gate is opened, so nothing can finish by itself.
    manager->GetQueueByIdentifier(1)->Pause();
    manager->GetQueueByIdentifier(1)->Stop();
    ASSERT_TRUE(WaitUntil([&] { return Gone(ha) && Gone(hb) && Gone(hc); }));
    EXPECT_EQ(b->runs + c->runs, 0) << "stopped before their work began";
}

TEST_F(OperationsManagerTest, TogglePauseOfTheFreeQueueAlwaysPauses)
{
    auto a = std::make_shared<TGate>();
    const TOperationHandle ha = Add(a, FreeOperationsQueueId);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosRunning; }));
    TOperationsManagerQueue* queue = manager->GetQueueByIdentifier(0);
    // In the second round the operation is already paused. A toggle that alternated would set it
    // running again; here it has to remain paused.
    for (int i = 0; i < 2; ++i)
    {
        queue->TogglePause();
        ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosPaused; }));
    }
    manager->UnPauseAll();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosRunning; }));
    manager->PauseAll();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(ha) == fsosPaused; }));
}

TEST_F(OperationsManagerTest, TotalProgressIsTheMeanOfAllItems)
{
    // Without items the total is 0, with no division by the item count. For the two items below
    // the mean is (0.5 + 1.0) / 2 = 0.75.
    EXPECT_EQ(manager->GetTotalProgress(), 0);
    auto a = std::make_shared<TGate>(), b = std::make_shared<TGate>();
    Add(a, FreeOperationsQueueId, false, 0.5);
    Add(b, FreeOperationsQueueId, false, 1.0);
    ASSERT_TRUE(WaitUntil([&] { return a->runs == 1 && b->runs == 1; }));
    EXPECT_DOUBLE_EQ(manager->GetTotalProgress(), 0.75);
}

TEST_F(OperationsManagerTest, HandlesWrapThroughTheNegativesAndSkipZero)
{
    struct Case
    {
        // The constructor takes the last handle issued. After 2147483646 come 2147483647 and then
        // the lowest 32-bit value, written as a subtraction because 2147483648 does not fit an
        // int. After -2 comes -1, then 0 is skipped and 1 follows.
        TOperationHandle last, first, second;
    } const cases[] = {{0, 1, 2}, {2147483646, 2147483647, -2147483647 - 1}, {-2, -1, 1}};
    for (const Case& c : cases)
    {
        TOperationsManager local(c.last);
        auto gate = std::make_shared<TGate>();
        // Opened beforehand, so the body cannot block a caller that runs it in its own thread.
        gate->open = true;
        EXPECT_EQ(local.AddOperationModal(GatedOperation(gate)), c.first);
        EXPECT_EQ(local.AddOperationModal(GatedOperation(gate)), c.second);
    }
    EXPECT_EQ(manager->AddOperationToQueue(nullptr, 1, false), InvalidOperationHandle);
    EXPECT_EQ(manager->AddOperationModal(nullptr), InvalidOperationHandle);
}

class TNoBackgroundSource : public filesourcestest::TTestFileSource
{
public:
    // This property makes AddOperation choose the modal path instead of a background thread.
    TFileSourceProperties GetProperties() const override { return {fspNoBackground}; }
};

struct TEventLog
{
    void OnEvent(TOperationsManagerItem& item, TOperationManagerEvent event)
    {
        events.emplace_back(item.Handle(), event);
        // The queue is noted at the moment of the event, since the item may be elsewhere or gone
        // later. -99 marks an item that is in no queue. Entry i here belongs to entry i of the
        // events.
        queueAtEvent.push_back(item.Queue() ? item.Queue()->Identifier() : -99);
    }
    std::vector<std::pair<TOperationHandle, TOperationManagerEvent>> events;
    std::vector<int32_t> queueAtEvent;
};

TEST_F(OperationsManagerTest, ANoBackgroundSourceRunsModallyAndReturnsAfterTheItemIsGone)
{
    TEventLog log;
    manager->AddEventsListener({omevOperationAdded, omevOperationRemoved, omevOperationMoved},
                               TOperationManagerEventNotify::Bind<&TEventLog::OnEvent>(&log));
    bool ranModal = false, inMainThread = false;
    // The first callback, for ordinary progress windows, is left empty. The second stands for the
    // modal window and must run the operation itself, which is why the work happens in the main
    // thread.
    manager->SetProgressWindows({{},
                                 [&](TOperationsManagerItem& item)
                                 {
                                     ranModal = true;
                                     EXPECT_EQ(item.Queue()->Identifier(), ModalQueueId);
                                     item.Operation().Execute();
                                 }});
    auto gate = std::make_shared<TGate>();
    gate->open = true;
    auto operation = GatedOperation(gate, 0, IFileSourceRef(rtl::MakeRef<TNoBackgroundSource>()));
    // Replaces the gated body, so the work merely notes its thread and returns.
    operation->body = [&](TProbeOperation&) { inMainThread = rtl::IsMainThread(); };
    const TOperationHandle handle = manager->AddOperation(std::move(operation));
    EXPECT_TRUE(ranModal);
    EXPECT_TRUE(inMainThread);
    // Checked without waiting, because the modal call returns only after the item has been
    // removed.
    EXPECT_TRUE(Gone(handle));
    EXPECT_EQ(manager->GetQueuesCount(), 0);
    // Entering a queue counts as a move, and that event comes before the one for adding.
    EXPECT_EQ(log.events,
              (std::vector<std::pair<TOperationHandle, TOperationManagerEvent>>{
                  {handle, omevOperationMoved}, {handle, omevOperationAdded}, {handle, omevOperationRemoved}}));
    EXPECT_EQ(log.queueAtEvent.back(), -99) << "removed from its queue before the event";
    manager->RemoveEventsListener({omevOperationAdded}, TOperationManagerEventNotify::Bind<&TEventLog::OnEvent>(&log));
    Add(std::make_shared<TGate>(), 3);
    // Moved precedes Added, so a listener still registered for Added would have made that the last
    // entry.
    EXPECT_EQ(log.events.back().second, omevOperationMoved) << "no Added listener left";
    // The log is a local variable, and TearDown still removes the gated item in queue 3. The
    // remaining events must be detached before the log is destroyed.
    manager->RemoveEventsListener({omevOperationRemoved, omevOperationMoved},
                                  TOperationManagerEventNotify::Bind<&TEventLog::OnEvent>(&log));
}

TEST_F(OperationsManagerTest, AnExceptionEscapingAnOperationIsReportedAndItsItemRemoved)
{
    std::atomic<int> reports{0};
    SetExceptionReporter(
        [&](std::exception_ptr exception, rtl::TThread* thread)
        {
            EXPECT_NE(dynamic_cast<TOperationThread*>(thread), nullptr);
            // Rethrowing shows that the original exception type survived the handover, and the
            // macro catches it again so that it does not leave the reporter.
            EXPECT_THROW(std::rethrow_exception(exception), std::logic_error);
            ++reports;
        });
    auto operation = std::make_unique<TProbeOperation>();
    operation->body = [](TProbeOperation&) { throw std::logic_error("broken"); };
    const TOperationHandle handle = manager->AddOperationToQueue(std::move(operation), 1, false, false);
    ASSERT_TRUE(WaitUntil([&] { return Gone(handle); }));
    EXPECT_EQ(reports, 1);
}

TEST_F(OperationsManagerTest, ShownProgressOpensAWindowForFreeOrLoneItemsByTheProgressKind)
{
    std::vector<std::pair<TOperationHandle, bool>> opened;
    manager->SetProgressWindows(
        {[&](TOperationsManagerItem& item, bool minimized) { opened.emplace_back(item.Handle(), minimized); }, {}});
    // One closed gate serves all five operations, so the first still occupies queue 1 when the
    // second is added.
    auto gate = std::make_shared<TGate>();
    const TOperationHandle lone = manager->AddOperationToQueue(GatedOperation(gate), 1, false, true);
    // Queue 1 already has an item, so no window opens although one was requested.
    const TOperationHandle second = manager->AddOperationToQueue(GatedOperation(gate), 1, false, true);
    OperationSettings().ProgressKind = 1;
    const TOperationHandle minimized = manager->AddOperationToQueue(GatedOperation(gate), 0, false, true);
    // Kind 2 opens no window even for a free operation that asks for one.
    OperationSettings().ProgressKind = 2;
    manager->AddOperationToQueue(GatedOperation(gate), 0, false, true);
    // With the kind back at 0, the last operation gets no window purely because its final argument
    // is false. The settings are shared, so this also keeps the changed kind from reaching later
    // tests.
    OperationSettings().ProgressKind = 0;
    manager->AddOperationToQueue(GatedOperation(gate), 0, false, false);
    EXPECT_EQ(opened, (std::vector<std::pair<TOperationHandle, bool>>{{lone, false}, {minimized, true}}));
    (void)second;
    gate->open = true;
}

} // namespace
} // namespace operationstest
