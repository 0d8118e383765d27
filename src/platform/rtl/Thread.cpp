#include "platform/rtl/Thread.h"

#include "platform/rtl/Exceptions.h"

#include <pthread.h>

#include <cstring>
#include <memory>

namespace rtl
{

namespace
{

constexpr std::chrono::milliseconds kServeInterval{10};

pthread_t& Native(void* handle)
{
    return *static_cast<pthread_t*>(handle);
}

void* RunDetached(void* argument) noexcept
{
    {
        const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
        try
        {
            (*work)();
        }
        catch (...)
        {
        }
    }
    // From this thread, after its work: nothing else touches its record while it ends.
    pthread_detach(pthread_self());
    return nullptr;
}

} // namespace

void StartDetachedThread(std::function<void()> work)
{
    auto* argument = new std::function<void()>(std::move(work));
    pthread_t thread;
    const int error = pthread_create(&thread, nullptr, &RunDetached, argument);
    if (error != 0)
    {
        delete argument;
        throw EThread(std::string("Cannot create a thread: ") + std::strerror(error));
    }
}

TThread::TThread(size_t stackSize)
    : m_stackSize(stackSize)
{
}

TThread::~TThread()
{
    RemoveQueuedEvents(this);
    if (!m_native)
        return;
    if (IsCurrentThread())
    {
        // A thread that frees itself: nobody joins it.
        pthread_detach(Native(m_native));
        delete static_cast<pthread_t*>(m_native);
        return;
    }
    if (!m_finished)
    {
        Terminate();
        WaitUntilFinished();
    }
    Join();
}

void TThread::Start()
{
    if (m_started.exchange(true))
        throw EThread("The thread has been started already");
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (m_stackSize > 0)
        pthread_attr_setstacksize(&attributes, m_stackSize);
    auto* handle = new pthread_t;
    int error;
    {
        // Run waits for this lock, so the handle is stored before the thread can free itself.
        std::lock_guard guard(m_lock);
        error = pthread_create(handle, &attributes, &TThread::Run, this);
        if (error == 0)
            m_native = handle;
    }
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        delete handle;
        m_started = false;
        throw EThread(std::string("Cannot create a thread: ") + std::strerror(error));
    }
}

void* TThread::Run(void* argument) noexcept
{
    auto* self = static_cast<TThread*>(argument);
    {
        std::lock_guard guard(self->m_lock);
        self->m_threadId = std::this_thread::get_id();
    }
    try
    {
        self->Execute();
    }
    catch (...)
    {
        self->m_fatalException = std::current_exception();
    }
    if (self->onTerminate)
    {
        try
        {
            Synchronize(self, self->onTerminate);
        }
        catch (...)
        {
            // The handler's failure is its own; the thread ends regardless.
        }
    }
    if (self->m_freeOnTerminate)
    {
        delete self;
        return nullptr;
    }
    // Under the lock, so that a waiter cannot miss the notification; the object stays alive until the
    // owner has joined this thread.
    std::lock_guard guard(self->m_lock);
    self->m_finished = true;
    self->m_ended.notify_all();
    return nullptr;
}

void TThread::Terminate()
{
    m_terminated = true;
    TerminatedSet();
}

void TThread::WaitUntilFinished()
{
    if (IsMainThread())
    {
        // The worker may be waiting for a synchronised call of its own: keep serving them.
        while (!m_finished)
            CheckSynchronize(kServeInterval);
        return;
    }
    std::unique_lock guard(m_lock);
    m_ended.wait(guard, [this] { return m_finished.load(); });
}

void TThread::Join() noexcept
{
    if (!m_native)
        return;
    pthread_join(Native(m_native), nullptr);
    delete static_cast<pthread_t*>(m_native);
    m_native = nullptr;
}

int TThread::WaitFor()
{
    if (!m_started)
        throw EThread("Cannot wait for a thread that was not started");
    if (m_freeOnTerminate)
        throw EThread("Cannot wait for a thread that frees itself");
    if (IsCurrentThread())
        throw EThread("A thread cannot wait for itself");
    WaitUntilFinished();
    Join();
    return m_returnValue;
}

void TThread::Synchronize(TThread*, MainThreadCall call)
{
    rtl::Synchronize(std::move(call));
}

void TThread::Queue(TThread* thread, MainThreadCall call)
{
    rtl::Queue(std::move(call), thread);
}

void TThread::RemoveQueuedEvents(TThread* thread)
{
    RemoveQueuedCalls(thread);
}

void QueueAsyncCall(MainThreadCall call, const void* owner)
{
    Queue(std::move(call), owner);
}

void RemoveAsyncCalls(const void* owner)
{
    RemoveQueuedCalls(owner);
}

} // namespace rtl
