// Operations, user interfaces and waits of our own for the tests of the operation framework.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationUI.h"
#include "foundation/GuiMessageQueue.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace operationstest
{

using namespace filesources;

// Serves the main thread's calls until `done` holds; false after `limit`, so a broken wait fails the
// test instead of hanging it.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        rtl::CheckSynchronize(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the test's body as the operation's work and counts the steps around it.
class TProbeOperation : public TFileSourceOperation
{
public:
    explicit TProbeOperation(const rtl::RefPtr<IFileSource>& source = nullptr)
        : TFileSourceOperation(source)
    {
    }
    const char* ClassName() const noexcept override { return "TProbeOperation"; }
    TFileSourceOperationType GetID() const noexcept override { return fsoCopy; }

    using TFileSourceOperation::SetProgress;
    using TFileSourceOperation::UpdateState;

    std::function<void(TProbeOperation&)> body;
    std::function<void(TProbeOperation&)> initializeBody;
    std::atomic<int> initialized{0};
    std::atomic<int> finalized{0};
    std::atomic<int> reloaded{0};
    std::atomic<int> statisticsAtStart{0};
    std::atomic<bool> reloadedInMainThread{false};
    std::atomic<bool> connectionSeen{false};

protected:
    void Initialize() override
    {
        ++initialized;
        connectionSeen = Connection() != nullptr;
        if (initializeBody)
            initializeBody(*this);
    }
    void MainExecute() override
    {
        if (body)
            body(*this);
    }
    void Finalize() override { ++finalized; }
    void ReloadFileSources() override
    {
        ++reloaded;
        reloadedInMainThread = rtl::IsMainThread();
    }
    void UpdateStatisticsAtStartTime() override { ++statisticsAtStart; }
};

// Runs one operation's Execute on a thread with the operations' stack and keeps what escaped it.
class TExecuteThread : public rtl::TThread
{
public:
    explicit TExecuteThread(TFileSourceOperation& operation)
        : TThread(0x400000)
        , m_operation(operation)
    {
        m_operation.AssignThread(this);
    }
    ~TExecuteThread() override
    {
        if (!Finished())
        {
            m_operation.Stop();
            WaitFor();
        }
    }
    std::exception_ptr failure;
    std::function<void()> afterExecute;

protected:
    void Execute() override
    {
        try
        {
            m_operation.Execute();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        if (afterExecute)
            afterExecute();
    }

private:
    TFileSourceOperation& m_operation;
};

// Records the states it is told, with the thread it was told in.
class TStateLog
{
public:
    void Attach(TFileSourceOperation& operation, TFileSourceOperationStates states = AllFileSourceOperationStates())
    {
        operation.AddStateChangedListener(states, Handler());
    }
    TFileSourceOperationStateChangedNotify Handler()
    {
        return TFileSourceOperationStateChangedNotify::Bind<&TStateLog::OnStateChanged>(this);
    }
    std::vector<TFileSourceOperationState> States() const
    {
        std::lock_guard lock(m_lock);
        return m_states;
    }
    size_t Count(TFileSourceOperationState state) const
    {
        std::lock_guard lock(m_lock);
        size_t count = 0;
        for (TFileSourceOperationState seen : m_states)
            count += seen == state;
        return count;
    }
    bool AllInMainThread() const noexcept { return !m_outsideMainThread; }

private:
    void OnStateChanged(TFileSourceOperation&, TFileSourceOperationState state)
    {
        if (!rtl::IsMainThread())
            m_outsideMainThread = true;
        std::lock_guard lock(m_lock);
        m_states.push_back(state);
    }

    mutable std::mutex m_lock;
    std::vector<TFileSourceOperationState> m_states;
    std::atomic<bool> m_outsideMainThread{false};
};

// Answers every question by its script (the first response by default) and records what it was asked.
class TScriptedUI : public TFileSourceOperationUI
{
public:
    using TScript = std::function<TFileSourceOperationUIResponse(const TFileSourceOperationUIResponses&)>;
    explicit TScriptedUI(TScript script = {})
        : m_script(std::move(script))
    {
    }
    TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string&,
                                               const TFileSourceOperationUIResponses& responses,
                                               TFileSourceOperationUIResponse, TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler&) override
    {
        EXPECT_TRUE(rtl::IsMainThread());
        ++asked;
        lastMessage = message;
        if (m_script)
            return m_script(responses);
        return responses.empty() ? fsourNone : responses.front();
    }
    std::atomic<int> asked{0};
    std::string lastMessage;

private:
    TScript m_script;
};

// Every test of the framework runs with a main thread and the GUI message queue.
class OperationFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        foundation::StartGuiMessageQueue();
    }
    void TearDown() override { foundation::FinishGuiMessageQueue(); }
};

} // namespace operationstest
