// The thread that makes the thumbnails of the viewer's strip. It never writes the window's list: each
// finished picture is handed to the main thread by a queued call, which stores it only when the
// window still runs this thread and the entry is still the same file; the grid is repainted after
// every third file and once at the end, through queued calls as well.
#pragma once

#include "platform/rtl/Thread.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewer
{

// A thumbnail as the thread hands it over; the window's side knows what it holds.
class TPreviewPicture
{
public:
    virtual ~TPreviewPicture() = default;
};

class TThumbThread : public rtl::TThread
{
public:
    // Runs on the thread: the thumbnail of a file, or null.
    using TMake = std::function<std::unique_ptr<TPreviewPicture>(const std::string& fileName)>;
    // Main thread: the picture of entry `index` belongs to the receiver.
    using TDeliver = std::function<void(const TThumbThread& thread, size_t index, const std::string& fileName,
                                        std::unique_ptr<TPreviewPicture> picture)>;
    using TRepaint = std::function<void(const TThumbThread& thread)>;

    // Created suspended with a 4 MiB stack; Start runs it.
    TThumbThread(std::vector<std::string> fileNames, TMake make, TDeliver deliver, TRepaint repaint);
    // Terminates and waits; the calls not yet run are dropped with their pictures.
    ~TThumbThread() override;

    // Main thread, while the thread runs or after: how many pictures have been handed over.
    size_t Delivered() const noexcept { return m_delivered; }

protected:
    void Execute() override;

private:
    const std::vector<std::string> m_fileNames;
    TMake m_make;
    TDeliver m_deliver;
    TRepaint m_repaint;
    size_t m_delivered = 0;
};

} // namespace viewer
