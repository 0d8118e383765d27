#include "foundation/GuiMessageQueue.h"

#include "platform/rtl/MainThread.h"

#include <chrono>
#include <cstdio>
#include <memory>

#ifdef _WIN32
#include "foundation/Exceptions.h"
#endif

namespace foundation
{

namespace
{

void DefaultReportException(std::exception_ptr exception, const void* thread)
{
#ifdef _WIN32
    ReportException(std::move(exception), thread);
#else
    (void)thread;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Exception in a queued method: %s\n", e.what());
    }
    catch (...)
    {
        std::fputs("Exception in a queued method\n", stderr);
    }
#endif
}

std::unique_ptr<TGuiMessageQueueThread> g_queue;
std::function<void(const std::string&)> g_logDebug;

void Log(const std::string& text)
{
    if (g_logDebug)
        g_logDebug(text);
}

} // namespace

TGuiMessageQueueThread::TGuiMessageQueueThread()
    : TGuiMessageQueueThread(&DefaultReportException)
{
}

TGuiMessageQueueThread::TGuiMessageQueueThread(
    std::function<void(std::exception_ptr, const void* thread)> reportException)
    : m_reportException(std::move(reportException))
    , m_thread([this] { Run(); })
{
}

TGuiMessageQueueThread::~TGuiMessageQueueThread()
{
    {
        std::lock_guard guard(m_lock);
        m_terminated = true;
    }
    m_wakeUp.notify_all();
    // A turn waits for the main thread: when that is us, serve it while waiting, or neither ends.
    const bool onMainThread = rtl::IsMainThread();
    for (;;)
    {
        {
            std::lock_guard guard(m_lock);
            if (m_finished)
                break;
        }
        if (onMainThread)
            rtl::CheckSynchronize(std::chrono::milliseconds(10));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_thread.join();
    std::lock_guard guard(m_lock);
    while (Item* item = m_head)
    {
        m_head = item->next;
        delete item;
    }
    m_tail = nullptr;
}

void TGuiMessageQueueThread::QueueMethod(TGuiMethod method, std::uintptr_t argument, bool allowDuplicates)
{
    {
        std::lock_guard guard(m_lock);
        if (!allowDuplicates)
        {
            for (const Item* item = m_head; item; item = item->next)
            {
                if (item->method.code == method.code && item->method.object == method.object &&
                    item->argument == argument)
                    return;
            }
        }
        Item* item = new Item{method, argument, nullptr};
        if (m_tail)
            m_tail->next = item;
        else
            m_head = item;
        m_tail = item;
    }
    m_wakeUp.notify_one();
}

void TGuiMessageQueueThread::Run() noexcept
{
    for (;;)
    {
        {
            std::unique_lock guard(m_lock);
            m_wakeUp.wait(guard, [this] { return m_terminated || m_head; });
            if (m_terminated)
                break;
        }
        try
        {
            rtl::Synchronize([this] { RunTurn(); });
        }
        catch (...)
        {
            m_reportException(std::current_exception(), this);
        }
    }
    std::lock_guard guard(m_lock);
    m_finished = true;
}

void TGuiMessageQueueThread::RunTurn()
{
    for (int calls = 0; calls < kCallsPerTurn; ++calls)
    {
        Item* head;
        {
            std::lock_guard guard(m_lock);
            head = m_terminated ? nullptr : m_head; // what is still queued at shut-down is dropped
        }
        if (!head)
            break;
        try
        {
            head->method.code(head->method.object, head->argument);
        }
        catch (...)
        {
            m_reportException(std::current_exception(), this);
        }
        std::lock_guard guard(m_lock);
        m_head = head->next;
        if (!m_head)
            m_tail = nullptr;
        delete head;
    }
}

void StartGuiMessageQueue()
{
    Log("Starting GuiMessageQueue");
    g_queue = std::make_unique<TGuiMessageQueueThread>();
}

void FinishGuiMessageQueue()
{
    Log("Finishing GuiMessageQueue");
    g_queue.reset();
}

TGuiMessageQueueThread* GuiMessageQueue() noexcept
{
    return g_queue.get();
}

void SetGuiMessageQueueLog(std::function<void(const std::string&)> logDebug)
{
    g_logDebug = std::move(logDebug);
}

} // namespace foundation
