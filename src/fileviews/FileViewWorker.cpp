/*
 * Runs a worker's job between its two handler calls and settles its state flags however the job
 * ends. Handlers go through CallHandler, which reports their exceptions; one thrown by Execute
 * leaves Start and skips OnFinished.
 */
#include "fileviews/FileViewWorker.h"

#include "filesources/OperationServices.h"

namespace fileviews
{

TFileViewWorker::TFileViewWorker(rtl::TThread* thread)
    : m_thread(thread)
{
}

void TFileViewWorker::Abort()
{
    m_aborted.store(true);
}

void TFileViewWorker::HandOver(const std::function<void()>& call)
{
    rtl::TThread::Synchronize(m_thread,
                              [this, &call]
                              {
                                  // Tested inside the synchronized call: a test on the worker
                                  // thread could pass just before the main thread detaches the
                                  // worker.
                                  if (!m_detached.load())
                                      call();
                              });
}

void TFileViewWorker::CallHandler(const std::function<void(TFileViewWorker&)>& handler)
{
    try
    {
        handler(*this);
    }
    catch (...)
    {
        filesources::HandleException(std::current_exception(), nullptr);
    }
}

void TFileViewWorker::AnnounceStart()
{
    // Moved out first, so that Start finds OnStarting empty and does not run it a second time.
    const std::function<void(TFileViewWorker&)> handler = std::move(OnStarting);
    OnStarting = nullptr;
    if (handler && !m_aborted.load())
    {
        m_announced = true;
        CallHandler(handler);
    }
}

void TFileViewWorker::Start()
{
    // A destructor sets the flags because Execute may throw; m_canBeDestroyed comes last, since
    // the worker may be freed once it reads true.
    struct Ending
    {
        TFileViewWorker& worker;
        ~Ending()
        {
            worker.m_working.store(false);
            worker.m_canBeDestroyed.store(true, std::memory_order_release);
        }
    } ending{*this};
    // An announced start is always followed by its finish, even for a job stopped before it began.
    if (m_aborted.load() && !m_announced)
        return;
    if (OnStarting)
        HandOver([this] { CallHandler(OnStarting); });
    if (!m_aborted.load())
        Execute();
    if (OnFinished)
        HandOver(
            [this]
            {
                m_working.store(false);
                CallHandler(OnFinished);
            });
}

} // namespace fileviews
