// Shows the operation progress window for the screenshots (progress-screenshots): a copy paused
// halfway, or a sequential queue of two copies with the first one running. The statistics are
// scripted, since Wine's system copy reports no progress within a file.
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <memory>

namespace
{

using namespace filesources;
using TFakeCopy = controls::progress_testing::TFakeOperation<TFileSourceCopyOperationStatistics>;

constexpr int64_t kMiB = 1024 * 1024;

TFileSourceCopyOperationStatistics Halfway()
{
    TFileSourceCopyOperationStatistics statistics;
    statistics.CurrentFileFrom =
        "C:\\Users\\demo\\Documents\\Projects\\Ravlen\\Quarterly reports\\2026\\Q3\\Financial statements - final.ods";
    statistics.CurrentFileTo =
        "D:\\Backup\\2026-12-27\\Documents\\Projects\\Ravlen\\Quarterly reports\\2026\\Q3\\Financial statements - "
        "final.ods";
    statistics.CurrentFileTotalBytes = 96 * kMiB;
    statistics.CurrentFileDoneBytes = 40 * kMiB;
    statistics.TotalFiles = 236;
    statistics.DoneFiles = 118;
    statistics.TotalBytes = 1200 * kMiB;
    statistics.DoneBytes = 600 * kMiB;
    return statistics;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    controls::InstallProgressWindows();
    framework::demo::CloseAfterOption(application, argc, argv);
    const bool queue = framework::demo::Option(argc, argv, L"queue", 0) != 0;

    auto first = std::make_unique<TFakeCopy>(fsoCopy);
    TFakeCopy& copy = *first;
    OperationsManager().AddOperationToQueue(std::move(first), queue ? 1 : FreeOperationsQueueId, false);
    if (queue)
        OperationsManager().AddOperationToQueue(std::make_unique<TFakeCopy>(fsoCopy), 1, false);
    while (copy.GetState() != fsosRunning)
        application.HandleMessage();
    TFileSourceCopyOperationStatistics statistics = Halfway();
    copy.UpdateStatistics(statistics);
    // The window takes the running copy's figures at its next tick, then the copy pauses.
    const DWORD settle = ::GetTickCount() + 400;
    while (static_cast<LONG>(::GetTickCount() - settle) < 0)
    {
        application.ProcessMessages();
        ::Sleep(10);
    }
    if (!queue)
        copy.Pause();
    // A running copy moves on, so that its speed and time left are figures of its own.
    framework::Timer& progress = application.Make<framework::Timer>();
    progress.SetInterval(250);
    progress.onTimer = [&](framework::Timer&)
    {
        if (copy.GetState() != fsosRunning)
            return;
        statistics.DoneBytes += 3 * kMiB;
        statistics.CurrentFileDoneBytes = (statistics.CurrentFileDoneBytes + 3 * kMiB) % (96 * kMiB);
        copy.UpdateStatistics(statistics);
    };
    progress.SetEnabled(true);
    while (!application.Terminated())
        application.HandleMessage();
    OperationsManager().StopAll();
    return 0;
}
