#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaced.h"
#include "platform/rtl/SyncObjects.h"
#include "platform/rtl/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// A worker defined by a function, so each test states what its Execute does.
class LambdaThread : public rtl::TThread
{
public:
    explicit LambdaThread(std::function<void(LambdaThread&)> body, size_t stackSize = 0)
        : TThread(stackSize)
        , m_body(std::move(body))
    {
    }
    ~LambdaThread() override
    {
        // Execute uses m_body: stop before it goes.
        if (!FreeOnTerminate())
        {
            Terminate();
            if (Finished() || m_startedHere)
                WaitFor();
        }
    }
    void Begin()
    {
        m_startedHere = true;
        Start();
    }

    using TThread::Queue;
    using TThread::SetReturnValue;
    using TThread::Synchronize;

protected:
    void Execute() override { m_body(*this); }

private:
    std::function<void(LambdaThread&)> m_body;
    bool m_startedHere = false;
};

class ThreadTest : public testing::Test
{
protected:
    void SetUp() override { rtl::SetMainThread(); }
};

TEST_F(ThreadTest, SynchronizeRunsOnTheMainThreadAndWaitForDoesNotDeadlock)
{
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    int total = 0;
    LambdaThread worker(
        [&](LambdaThread& self)
        {
            // Several round trips while the main thread sits in WaitFor.
            for (int i = 1; i <= 5; ++i)
            {
                int result = 0;
                self.Synchronize(
                    [&]
                    {
                        ranOn.push_back(std::this_thread::get_id());
                        result = i * 10;
                    });
                total += result;
            }
            self.SetReturnValue(7);
        });
    worker.Begin();
    EXPECT_EQ(worker.WaitFor(), 7);
    EXPECT_EQ(total, 150);
    ASSERT_EQ(ranOn.size(), 5u);
    for (const std::thread::id id : ranOn)
        EXPECT_EQ(id, mainId);
    EXPECT_TRUE(worker.Finished());
}

TEST_F(ThreadTest, QueuedCallsRunInOrderWithoutWaiting)
{
    std::vector<int> order;
    rtl::TEvent queued(true, false);
    LambdaThread worker(
        [&](LambdaThread& self)
        {
            for (int i = 0; i < 20; ++i)
                self.Queue([&order, i] { order.push_back(i); });
            rtl::QueueAsyncCall([&order] { order.push_back(100); });
            queued.SetEvent();
        });
    worker.Begin();
    // The worker never waits for its queued calls: it ends with all of them still pending.
    ASSERT_EQ(queued.WaitFor(5s), rtl::TWaitResult::Signaled);
    while (!worker.Finished())
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(order.empty());
    rtl::CheckSynchronize();
    ASSERT_EQ(order.size(), 21u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_EQ(order.back(), 100);
}

TEST_F(ThreadTest, DestroyingAThreadDropsItsQueuedCalls)
{
    bool ran = false;
    {
        LambdaThread worker([&](LambdaThread& self) { self.Queue([&] { ran = true; }); });
        worker.Begin();
        // Not WaitFor: in the main thread it would serve the queued call.
        while (!worker.Finished())
            std::this_thread::sleep_for(1ms);
    }
    rtl::CheckSynchronize();
    EXPECT_FALSE(ran);
}

TEST_F(ThreadTest, TerminateFlagEndsAPollingLoopAndOnTerminateRunsOnTheMainThread)
{
    rtl::TEvent wake(false, false);
    std::atomic<int> rounds{0};
    class Waiter : public LambdaThread
    {
    public:
        using LambdaThread::LambdaThread;
        rtl::TEvent* wake = nullptr;

    protected:
        void TerminatedSet() override { wake->SetEvent(); }
    };
    Waiter worker(
        [&](LambdaThread& self)
        {
            while (!self.Terminated())
            {
                ++rounds;
                wake.WaitFor();
            }
        });
    worker.wake = &wake;
    std::thread::id terminatedOn;
    worker.onTerminate = [&] { terminatedOn = std::this_thread::get_id(); };
    worker.Begin();
    while (rounds == 0)
        std::this_thread::sleep_for(1ms);
    worker.Terminate(); // wakes the wait through TerminatedSet
    worker.WaitFor();
    EXPECT_EQ(terminatedOn, std::this_thread::get_id());
}

TEST_F(ThreadTest, ExceptionsStayWithTheThreadAndMisuseRaises)
{
    LambdaThread failing([](LambdaThread&) { throw rtl::EConvertError("bad"); });
    EXPECT_THROW(failing.WaitFor(), rtl::EThread); // not started
    failing.Begin();
    failing.WaitFor();
    ASSERT_TRUE(failing.FatalException());
    EXPECT_THROW(std::rethrow_exception(failing.FatalException()), rtl::EConvertError);
    EXPECT_THROW(failing.Start(), rtl::EThread);

    std::exception_ptr selfWait;
    LambdaThread waitsForItself(
        [&](LambdaThread& self)
        {
            try
            {
                self.WaitFor();
            }
            catch (...)
            {
                selfWait = std::current_exception();
            }
        });
    waitsForItself.Begin();
    waitsForItself.WaitFor();
    EXPECT_THROW(std::rethrow_exception(selfWait), rtl::EThread);
}

TEST_F(ThreadTest, FreeOnTerminateDeletesTheThread)
{
    static std::atomic<bool> s_destroyed;
    s_destroyed = false;
    class SelfFreeing : public rtl::TThread
    {
    public:
        ~SelfFreeing() override { s_destroyed = true; }

    protected:
        void Execute() override {}
    };
    auto* thread = new SelfFreeing;
    thread->SetFreeOnTerminate(true);
    thread->Start();
    for (int i = 0; i < 5000 && !s_destroyed; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(s_destroyed);
}

TEST_F(ThreadTest, LargeStackIsUsable)
{
    // Deeper than a default 1 or 2 MiB stack allows.
    std::atomic<bool> done{false};
    LambdaThread worker(
        [&](LambdaThread&)
        {
            volatile char buffer[3 * 1024 * 1024];
            buffer[0] = 1;
            buffer[sizeof(buffer) - 1] = buffer[0];
            done = buffer[sizeof(buffer) - 1] == 1;
        },
        8 * 1024 * 1024);
    worker.Begin();
    worker.WaitFor();
    EXPECT_TRUE(done);
}

// Threads that nobody waits for, started while another thread creates and joins threads: each runs its
// work once, and what one raises ends only its own work.
TEST(DetachedThreadTest, EveryWorkRunsWhileOtherThreadsComeAndGo)
{
    constexpr int kDetached = 1000;
    std::atomic<int> ran{0};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread others(
        [&]
        {
            while (!stop)
            {
                int value = 0;
                std::thread joined([&value] { value = 1; });
                joined.join();
                if (value != 1)
                    ++wrong;
            }
        });
    for (int i = 0; i < kDetached; ++i)
        rtl::StartDetachedThread([&ran] { ++ran; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ran < kDetached && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    others.join();
    EXPECT_EQ(ran, kDetached);
    EXPECT_EQ(wrong, 0);
    // What the work raises stays in its thread.
    std::atomic<bool> after{false};
    rtl::StartDetachedThread([] { throw std::runtime_error("dropped"); });
    rtl::StartDetachedThread([&after] { after = true; });
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!after && std::chrono::steady_clock::now() < later)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(after);
}

TEST(SyncObjectsTest, EventsResetAsTheyWereCreated)
{
    rtl::TEvent manual(true, true);
    EXPECT_EQ(manual.WaitFor(0ms), rtl::TWaitResult::Signaled);
    EXPECT_EQ(manual.WaitFor(0ms), rtl::TWaitResult::Signaled); // stays set
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(1ms), rtl::TWaitResult::Timeout);

    rtl::TEvent automatic(false, false);
    std::thread setter([&] { automatic.SetEvent(); });
    EXPECT_EQ(automatic.WaitFor(), rtl::TWaitResult::Signaled);
    setter.join();
    EXPECT_EQ(automatic.WaitFor(1ms), rtl::TWaitResult::Timeout); // released one waiter and reset

    rtl::TCriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter()); // re-entrant
    section.Leave();
    bool otherGotIt = true;
    std::thread other([&] { otherGotIt = section.TryEnter(); });
    other.join();
    EXPECT_FALSE(otherGotIt);
    section.Leave();
}

class Counted : public rtl::TInterfacedObject
{
public:
    explicit Counted(std::atomic<int>& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Counted() override { ++m_destroyed; }

private:
    std::atomic<int>& m_destroyed;
};

TEST(InterfacedTest, LastReleaseFreesAcrossThreads)
{
    std::atomic<int> destroyed{0};
    rtl::RefPtr<Counted> object = rtl::MakeRef<Counted>(destroyed);
    EXPECT_EQ(object->RefCount(), 1);
    {
        std::vector<std::thread> holders;
        for (int i = 0; i < 4; ++i)
            holders.emplace_back(
                [copy = object]
                {
                    for (int j = 0; j < 1000; ++j)
                        rtl::RefPtr<Counted> another = copy;
                });
        for (std::thread& holder : holders)
            holder.join();
    }
    EXPECT_EQ(object->RefCount(), 1);
    rtl::RefPtr<rtl::IInterface> asInterface = object;
    object.Reset();
    EXPECT_EQ(destroyed, 0);
    asInterface.Reset();
    EXPECT_EQ(destroyed, 1);
}

// What a registry sees of an object it lists: its destructor asks once more, as a finder on another
// thread would, and is refused.
class Listed : public rtl::TInterfacedObject
{
public:
    explicit Listed(bool& refusedWhileDying)
        : m_refusedWhileDying(refusedWhileDying)
    {
    }
    ~Listed() override { m_refusedWhileDying = !TryAddRef(); }

private:
    bool& m_refusedWhileDying;
};

TEST(InterfacedTest, TryAddRefOnlyWhileReferenced)
{
    bool refusedWhileDying = false;
    auto* object = new Listed(refusedWhileDying);
    EXPECT_FALSE(object->TryAddRef()) << "not held yet";
    EXPECT_EQ(object->RefCount(), 0);
    rtl::RefPtr<Listed> held(object);
    ASSERT_TRUE(object->TryAddRef());
    EXPECT_EQ(object->RefCount(), 2);
    object->Release();
    held.Reset();
    EXPECT_TRUE(refusedWhileDying);
}

} // namespace
