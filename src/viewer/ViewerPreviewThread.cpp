#include "viewer/ViewerPreviewThread.h"

namespace viewer
{

namespace
{
constexpr size_t kThumbStack = 4 * 1024 * 1024;
}

TThumbThread::TThumbThread(std::vector<std::string> fileNames, TMake make, TDeliver deliver, TRepaint repaint)
    : rtl::TThread(kThumbStack)
    , m_fileNames(std::move(fileNames))
    , m_make(std::move(make))
    , m_deliver(std::move(deliver))
    , m_repaint(std::move(repaint))
{
}

TThumbThread::~TThumbThread()
{
    Terminate();
    try
    {
        WaitFor();
    }
    catch (const std::exception&)
    {
        // Never started: nothing to wait for.
    }
    RemoveQueuedEvents(this);
}

void TThumbThread::Execute()
{
    for (size_t index = 0; index < m_fileNames.size() && !Terminated(); ++index)
    {
        std::unique_ptr<TPreviewPicture> made;
        try
        {
            made = m_make(m_fileNames[index]);
        }
        catch (const std::exception&)
        {
            // A file that cannot be read has no thumbnail; the others still get theirs.
        }
        // The queue's calls are copied, so the picture travels in a shared holder.
        auto holder = std::make_shared<std::unique_ptr<TPreviewPicture>>(std::move(made));
        Queue(
            [this, index, holder]
            {
                ++m_delivered;
                m_deliver(*this, index, m_fileNames[index], std::move(*holder));
            });
        if (index % 3 == 0)
            Queue([this] { m_repaint(*this); });
    }
    Queue([this] { m_repaint(*this); });
}

} // namespace viewer
