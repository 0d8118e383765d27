// Many operations started, paused, resumed, stopped and asked questions from several threads at once,
// round after round. A lost wake-up or a deadlock shows as a hang, which the watchdog turns into a
// failure; leaks and races show under the sanitizers.
#include "OperationTestSupport.h"
#include "filesources/OperationsManager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace operationstest
{
namespace
{

// Ends the process when the test has not finished in time: a hang must fail, not stall the run.
class TWatchdog
{
public:
    TWatchdog(std::chrono::seconds limit, const char* name)
        : m_thread(
              [this, limit, name]
              {
                  std::unique_lock lock(m_lock);
                  if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                  {
                      std::fprintf(stderr, "%s: no progress within %lld seconds, the operations hang\n", name,
                                   static_cast<long long>(limit.count()));
                      std::fflush(stderr);
                      std::abort();
                  }
              })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard lock(m_lock);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Answers with one of the offered responses, by chance.
class TRandomUI : public TFileSourceOperationUI
{
public:
    explicit TRandomUI(unsigned seed)
        : m_random(seed)
    {
    }
    TFileSourceOperationUIResponse AskQuestion(const std::string&, const std::string&,
                                               const TFileSourceOperationUIResponses& responses,
                                               TFileSourceOperationUIResponse, TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler&) override
    {
        if (!rtl::IsMainThread())
            wrongThread = true;
        ++asked;
        return responses[m_random() % responses.size()];
    }
    std::atomic<int> asked{0};
    std::atomic<bool> wrongThread{false};

private:
    std::mt19937 m_random;
};

const TFileSourceOperationUIResponses kAnswers{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort};

// Steps through its work, checking and now and then asking.
void StressBody(TProbeOperation& self, unsigned seed, int steps, std::atomic<bool>& completed)
{
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step)
    {
        self.CheckOperationState();
        if (random() % 6 == 0)
            self.AskQuestion("Cannot read file", "", kAnswers, fsourRetry, fsourAbort);
        if (random() % 3 == 0)
            std::this_thread::yield();
    }
    completed = true;
}

class OperationsStressTest : public OperationFixture
{
};

// Under Wine every thread start and contended wait goes through its server, some fifty times slower
// than natively; the native build under the sanitizers runs the full count.
#ifdef _WIN32
constexpr int kStressScale = 4;
#else
constexpr int kStressScale = 1;
#endif

TEST_F(OperationsStressTest, RequestsFromSeveralThreadsNeverHangOrLoseAStop)
{
    constexpr int kRounds = 2000 / kStressScale, kOperations = 6, kControllers = 3, kSteps = 25;
    TWatchdog watchdog(std::chrono::seconds(240), "OperationsStressTest.RequestsFromSeveralThreads");
    std::mt19937 random(20261221);
    int finished = 0, aborted = 0, questions = 0;
    std::vector<std::unique_ptr<TProbeOperation>>* currentOperations = nullptr;
    std::atomic<bool> roundOn{false}, testOver{false};
    std::atomic<int> controllersBusy{0};
    std::vector<std::thread> controllers;
    // Also when an assertion leaves the test early.
    struct TJoin
    {
        std::atomic<bool>& over;
        std::atomic<bool>& on;
        std::vector<std::thread>& threads;
        ~TJoin()
        {
            on = false;
            over = true;
            for (std::thread& thread : threads)
                thread.join();
        }
    } join{testOver, roundOn, controllers};
    for (int c = 0; c < kControllers; ++c)
        controllers.emplace_back(
            [&, seed = static_cast<unsigned>(random())]
            {
                std::mt19937 mine(seed);
                while (!testOver)
                {
                    // Counted before the check: once the main thread has ended the round and seen the count
                    // at zero, no controller is inside an operation of it.
                    ++controllersBusy;
                    if (roundOn)
                    {
                        TProbeOperation& operation = *(*currentOperations)[mine() % kOperations];
                        switch (mine() % 10)
                        {
                        case 0:
                        case 1:
                        case 2:
                            operation.Pause();
                            break;
                        case 3:
                        case 4:
                        case 5:
                            operation.Start();
                            break;
                        case 6:
                        case 7:
                            operation.TogglePause();
                            break;
                        case 8:
                            if (mine() % 6 == 0)
                                operation.Stop();
                            break;
                        default:
                            (void)operation.GetState();
                            break;
                        }
                    }
                    --controllersBusy;
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
            });
    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<std::unique_ptr<TRandomUI>> interfaces;
        std::vector<std::unique_ptr<TStateLog>> logs;
        std::vector<std::unique_ptr<TProbeOperation>> operations;
        std::vector<std::unique_ptr<TExecuteThread>> threads;
        std::vector<bool> attached(kOperations, false);
        std::unique_ptr<std::atomic<bool>[]> completed(new std::atomic<bool>[kOperations]);
        for (int i = 0; i < kOperations; ++i)
        {
            completed[i] = false;
            interfaces.push_back(std::make_unique<TRandomUI>(random()));
            logs.push_back(std::make_unique<TStateLog>());
            auto operation = std::make_unique<TProbeOperation>();
            const unsigned seed = random();
            std::atomic<bool>& done = completed[i];
            operation->body = [seed, &done](TProbeOperation& self) { StressBody(self, seed, kSteps, done); };
            logs.back()->Attach(*operation);
            if (random() % 4 == 0)
                operation->PreventStart(); // waits until a controller starts it
            if (random() % 2 == 0)
            {
                operation->AddUserInterface(interfaces.back().get());
                attached[i] = true;
            }
            threads.push_back(std::make_unique<TExecuteThread>(*operation));
            operations.push_back(std::move(operation));
        }
        for (auto& thread : threads)
            thread->Start();

        // The controllers may touch this round's operations only while the round is on.
        currentOperations = &operations;
        roundOn = true;

        // The main thread serves questions and notifications and attaches the missing interfaces.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * kStressScale);
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (int i = 0; i < kOperations; ++i)
                if (!attached[i] && random() % 8 == 0)
                {
                    operations[static_cast<size_t>(i)]->AddUserInterface(interfaces[static_cast<size_t>(i)].get());
                    attached[i] = true;
                }
            rtl::CheckSynchronize(std::chrono::milliseconds(0));
        }
        roundOn = false;
        while (controllersBusy != 0)
            std::this_thread::yield();
        // Whatever state the controllers left: a stop ends every operation.
        for (auto& operation : operations)
            operation->Stop();
        for (auto& thread : threads)
        {
            // WaitFor serves calls in coarse steps; waiting here first keeps the rounds short.
            WaitUntil([&] { return thread->Finished(); });
            thread->WaitFor();
        }

        for (int i = 0; i < kOperations; ++i)
        {
            const TProbeOperation& operation = *operations[static_cast<size_t>(i)];
            const TStateLog& log = *logs[static_cast<size_t>(i)];
            ASSERT_FALSE(threads[static_cast<size_t>(i)]->failure) << "round " << round;
            ASSERT_EQ(operation.GetState(), fsosStopped);
            ASSERT_EQ(log.Count(fsosStopped), 1u) << "round " << round << ", operation " << i;
            ASSERT_EQ(log.States().back(), fsosStopped);
            ASSERT_TRUE(log.AllInMainThread());
            ASSERT_FALSE(interfaces[static_cast<size_t>(i)]->wrongThread);
            ASSERT_EQ(operation.GetResult() == fsorFinished, completed[i].load()) << "round " << round;
            (operation.GetResult() == fsorFinished ? finished : aborted) += 1;
            questions += interfaces[static_cast<size_t>(i)]->asked;
        }
        threads.clear(); // before the operations they run
    }
    EXPECT_GT(finished, 0);
    EXPECT_GT(aborted, 0);
    EXPECT_GT(questions, 0);
    std::printf("%d operations finished, %d aborted, %d questions answered\n", finished, aborted, questions);
}

struct TManagerEvents
{
    void OnEvent(TOperationsManagerItem&, TOperationManagerEvent event)
    {
        if (event == omevOperationAdded)
            ++added;
        else if (event == omevOperationRemoved)
            ++removed;
    }
    int added = 0;
    int removed = 0;
};

TEST_F(OperationsStressTest, QueuesReshuffledWhileTheirOperationsRunNeverHang)
{
    constexpr int kOperations = 3000 / kStressScale, kLive = 12, kSteps = 30;
    TWatchdog watchdog(std::chrono::seconds(240), "OperationsStressTest.QueuesReshuffled");
    std::mt19937 random(42);
    TRandomUI ui(7);
    TManagerEvents events;
    std::atomic<int> completed{0};
    std::vector<std::unique_ptr<std::atomic<bool>>> done;
    {
        TOperationsManager manager;
        manager.AddEventsListener({omevOperationAdded, omevOperationRemoved},
                                  TOperationManagerEventNotify::Bind<&TManagerEvents::OnEvent>(&events));
        std::vector<TOperationHandle> handles;
        int added = 0;
        auto live = [&]
        {
            std::erase_if(handles, [&](TOperationHandle h) { return manager.GetItemByHandle(h) == nullptr; });
            return handles;
        };
        while (added < kOperations)
        {
            if (manager.GetOperationsCount() < kLive)
            {
                auto operation = std::make_unique<TProbeOperation>();
                done.push_back(std::make_unique<std::atomic<bool>>(false));
                std::atomic<bool>& flag = *done.back();
                operation->body = [seed = static_cast<unsigned>(random()), &flag, &completed](TProbeOperation& self)
                {
                    StressBody(self, seed, kSteps, flag);
                    ++completed;
                };
                const int32_t queue = static_cast<int32_t>(random() % 4);
                const TOperationHandle handle =
                    manager.AddOperationToQueue(std::move(operation), queue, random() % 3 == 0, false);
                if (TOperationsManagerItem* item = manager.GetItemByHandle(handle); item && random() % 2 == 0)
                    item->Operation().AddUserInterface(&ui);
                handles.push_back(handle);
                ++added;
            }
            const std::vector<TOperationHandle> current = live();
            if (!current.empty())
            {
                TOperationsManagerItem* item = manager.GetItemByHandle(current[random() % current.size()]);
                TOperationsManagerItem* other = manager.GetItemByHandle(current[random() % current.size()]);
                switch (random() % 14)
                {
                case 0:
                    item->MoveToTop();
                    break;
                case 1:
                    item->MoveToBottom();
                    break;
                case 2:
                    item->MoveTo(other->Handle(), random() % 2 == 0);
                    break;
                case 3:
                    item->MoveToNewQueue();
                    break;
                case 4:
                    item->SetQueue(manager.GetOrCreateQueue(static_cast<int32_t>(random() % 4)), random() % 2 == 0);
                    break;
                case 5:
                    item->Operation().Pause();
                    break;
                case 6:
                    item->Operation().Start();
                    break;
                case 7:
                    item->Operation().TogglePause();
                    break;
                case 8:
                    if (random() % 4 == 0)
                        item->Operation().Stop();
                    break;
                case 9:
                    item->Queue()->TogglePause();
                    break;
                case 10:
                    item->Queue()->UnPause();
                    break;
                case 11:
                    item->Operation().AddUserInterface(&ui);
                    break;
                default:
                    (void)manager.GetTotalProgress();
                    break;
                }
            }
            if (random() % 50 == 0)
                manager.UnPauseAll();
            rtl::CheckSynchronize(std::chrono::milliseconds(random() % 4 == 0 ? 1 : 0));
        }
        manager.StopAll();
        ASSERT_TRUE(WaitUntil([&] { return manager.GetOperationsCount() == 0; }, std::chrono::seconds(60)));
        EXPECT_EQ(manager.GetQueuesCount(), 0);
        manager.RemoveEventsListener({omevOperationAdded, omevOperationRemoved},
                                     TOperationManagerEventNotify::Bind<&TManagerEvents::OnEvent>(&events));
    }
    EXPECT_EQ(events.added, kOperations);
    EXPECT_EQ(events.removed, kOperations) << "every item was removed once its thread ended";
    EXPECT_FALSE(ui.wrongThread);
    EXPECT_GT(completed, 0);
    std::printf("%d of %d operations completed their work, %d questions answered\n", completed.load(), kOperations,
                ui.asked.load());
}

} // namespace
} // namespace operationstest
