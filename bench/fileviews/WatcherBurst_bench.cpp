// A burst of directory-watcher events into a view of many files: 10,000 events (files created,
// changed and deleted, every name distinct) are pushed from another thread into the hand-over queue
// that the directory watcher uses (WatcherEventQueue.h), which delivers them on the main thread, into a view of 100,000
// files of an in-memory source that lists on the view's thread. Prints the main thread's busy time until the view has
// settled beside one reload of the same view in the same run (the yardstick; goal: at most 2 times), and the longest
// single stretch of the main thread (goal: under 100 ms).
//   watcher_burst_bench [files] [events]
#include "BenchView.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/WatcherEventQueue.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace
{

using namespace fileviews;
using namespace filesources;
using Clock = std::chrono::steady_clock;

constexpr const char* kPath = "C:\\burst\\";

std::unique_ptr<TFile> MakeFile(const std::string& name, int64_t size)
{
    auto file = std::make_unique<TFile>(kPath);
    file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
    file->SetName(name);
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(size));
    file->SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateWithDateTime(45000.0));
    return file;
}

class TMemorySource;

class TMemoryListOperation : public TFileSourceListOperation
{
public:
    TMemoryListOperation(TMemorySource& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TMemoryListOperation"; }

protected:
    void MainExecute() override;

private:
    TMemorySource& m_source;
};

// The files by name; listing and reading one file take the lock, as the view's thread lists while the
// main thread reads single files.
class TMemorySource : public TFileSource
{
public:
    TMemorySource()
        : TFileSource("TMemorySource")
    {
    }
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList}; }
    TFilePropertiesTypes GetSupportedFileProperties() const override
    {
        return {fpName, fpSize, fpAttributes, fpModificationTime};
    }
    std::string GetRootDir(std::string_view) const override { return "C:\\"; }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override
    {
        return std::make_unique<TMemoryListOperation>(*this, path);
    }
    void RetrieveProperties(TFile& file, const TFilePropertiesTypes&, const std::vector<std::string>&) override
    {
        std::lock_guard guard(lock);
        const auto found = files.find(file.GetName());
        if (found == files.end())
            throw EFileNotFound(file.GetFullPath());
        found->second->CloneTo(file);
    }
    std::map<std::string, std::unique_ptr<TFile>> files;
    std::mutex lock;
};

TMemoryListOperation::TMemoryListOperation(TMemorySource& source, std::string_view path)
    : TFileSourceListOperation(IFileSourceRef(&source), path)
    , m_source(source)
{
}

void TMemoryListOperation::MainExecute()
{
    m_files = std::make_unique<TFiles>(m_path);
    std::lock_guard guard(m_source.lock);
    for (const auto& [name, file] : m_source.files)
        m_files->Add(file->Clone());
}

using bench::TBenchView;

// The main thread's work, message by message: the total and the longest.
struct TBusy
{
    double total = 0;
    double longest = 0;
    void Serve()
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            const auto start = Clock::now();
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            Account(start);
        }
        const auto start = Clock::now();
        if (rtl::CheckSynchronize())
            Account(start);
    }
    void Account(Clock::time_point start)
    {
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        longest = std::max(longest, took);
    }
};

bool Settled(const TBenchView& view)
{
    return !view.IsLoadingFileList() && !view.ReloadPending() && view.PendingChangesCount() == 0 &&
           !(view.PendingChangesTimer() && view.PendingChangesTimer()->Enabled());
}

} // namespace

int main(int argc, char** argv)
{
    framework::Application::Instance().Initialize();
    rtl::SetMainThread();
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int eventCount = argc > 2 ? std::atoi(argv[2]) : 10000;
    config::TMainSettings settings;
    settings.listFilesInThread = true;
    SetFileViewSettings(&settings);

    auto* source = new TMemorySource;
    const IFileSourceRef sourceRef(source);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "document " + std::to_string(i) + ".txt";
        source->files.emplace(name, MakeFile(name, i));
    }

    framework::Form form;
    TBenchView& view = TFileView::CreateNew<TBenchView>(form, sourceRef, kPath, {vfNoWatch});
    view.SetSorting({TFileSorting{{fsfName}, sdAscending}});
    TBusy ignored;
    while (view.loaded < 1 || view.IsLoadingFileList())
    {
        ignored.Serve();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }

    // The yardstick: one reload of the view, from asking to the list shown.
    const auto reloadStart = Clock::now();
    view.Reload(false);
    while (view.loaded < 2 || view.IsLoadingFileList())
    {
        ignored.Serve();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    const double reload = std::chrono::duration<double>(Clock::now() - reloadStart).count();
    // The shown list holds the parent entry beside the files.
    const int shownBefore = view.Files().Count();
    // Past the quick-reload window of the last load.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    // The events, and the disk they describe: thirds of new, changed and deleted files.
    std::vector<TFSWatcherEventData> events;
    events.reserve(static_cast<size_t>(eventCount));
    for (int i = 0; i < eventCount; ++i)
    {
        TFSWatcherEventData event;
        event.Path = "C:\\burst";
        switch (i % 3)
        {
        case 0:
            event.EventType = fweCreated;
            event.FileName = "new " + std::to_string(i) + ".txt";
            source->files.emplace(event.FileName, MakeFile(event.FileName, i));
            break;
        case 1:
            event.EventType = fweChanged;
            event.FileName = "document " + std::to_string(i) + ".txt";
            source->files[event.FileName]->SetSize(count + i);
            break;
        default:
            event.EventType = fweDeleted;
            event.FileName = "document " + std::to_string(i) + ".txt";
            source->files.erase(event.FileName);
            break;
        }
        events.push_back(std::move(event));
    }

    TBusy busy;
    const auto burstStart = Clock::now();
    std::atomic<bool> delivered{false};
    // The view's own part of the events, without the hand-over to the main thread around it.
    double inView = 0;
    double longestEvent = 0;
    TWatcherEventQueue handOver(
        [&](TFSWatcherEventData& event)
        {
            const auto start = Clock::now();
            view.WatcherEvent(event);
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            inView += took;
            longestEvent = std::max(longestEvent, took);
        });
    std::thread watcher(
        [&]
        {
            for (TFSWatcherEventData& event : events)
                handOver.Push(std::move(event));
            delivered = true;
        });
    while (!delivered || handOver.Pending() > 0 || !Settled(view))
    {
        busy.Serve();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    watcher.join();
    const double wall = std::chrono::duration<double>(Clock::now() - burstStart).count();

    const int shown = view.Files().Count();
    const int expected = shownBefore + static_cast<int>(source->files.size()) - count;
    form.DestroyComponent(view);
    SetFileViewSettings(nullptr);
    std::printf("%d files, %d watcher events: one reload %.3f s; the burst's main-thread time %.3f s, ratio %.2f "
                "(goal at most 2), of it in the view's event handler %.3f s, ratio %.2f; longest main-thread stretch "
                "%.1f ms (goal under 100 ms), longest event %.1f ms; settled after %.3f s with %d shown\n",
                count, eventCount, reload, busy.total, busy.total / reload, inView, inView / reload,
                busy.longest * 1000, longestEvent * 1000, wall, shown);
    if (shown != expected)
    {
        std::printf("the view shows %d entries, not %d: the burst was not applied\n", shown, expected);
        return 1;
    }
    return 0;
}
