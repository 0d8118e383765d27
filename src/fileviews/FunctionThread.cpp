#include "fileviews/FunctionThread.h"

#include "filesources/OperationServices.h"

namespace fileviews
{

TFunctionThread::TFunctionThread(bool createSuspended)
    : rtl::TThread(kStackSize)
{
    if (!createSuspended)
        Start();
}

TFunctionThread::~TFunctionThread()
{
    // Execute uses this class's members: stop it before they go.
    Terminate();
    if (!Finished())
        try
        {
            WaitFor();
        }
        catch (...)
        {
            // Never started: nothing runs.
        }
}

void TFunctionThread::QueueFunction(std::function<void()> call)
{
    if (!call)
        return;
    {
        std::lock_guard guard(m_lock);
        if (Terminated())
            return;
        m_functionsToCall.push_back(std::move(call));
    }
    m_wake.notify_one();
}

void TFunctionThread::TerminatedSet()
{
    // Under the lock, so that the loop can't miss it between its check and its wait.
    std::lock_guard guard(m_lock);
    m_wake.notify_all();
}

void TFunctionThread::Execute()
{
    EnterThreadApartment();
    for (;;)
    {
        std::function<void()> call;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return !m_functionsToCall.empty() || Terminated(); });
            // The queue is drained before the thread ends.
            if (m_functionsToCall.empty())
                break;
            call = std::move(m_functionsToCall.front());
            m_functionsToCall.pop_front();
        }
        try
        {
            call();
        }
        catch (...)
        {
            filesources::HandleException(std::current_exception(), this);
        }
    }
    LeaveThreadApartment();
}

void TFunctionThread::Finalize(std::unique_ptr<TFunctionThread>& thread)
{
    if (!thread)
        return;
    thread->Finish();
    thread->WaitFor();
    thread.reset();
}

} // namespace fileviews
