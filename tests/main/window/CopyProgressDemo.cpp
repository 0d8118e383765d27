// The main window during a long copy: the operation held at a part of its work, its progress in the
// menu bar and in the strip of operations, and the log window with an information, a success and an
// error line; for the screenshot of tests/main/window/copy-progress-screenshots. Not part of ravlen.exe.
//
//   copy_progress_demo.exe [--close-after=<ms>]
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "foundation/OperationLog.h"
#include "main/window/MainWindowDemo.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace
{

using namespace filesources;

// A copy that stays at the share of its work it was given until it is stopped.
class THeldCopy : public TFileSourceOperationWithStatistics<TFileSourceCopyOperationStatistics>
{
public:
    explicit THeldCopy(double progress)
        : TFileSourceOperationWithStatistics(nullptr)
        , m_progress(progress)
    {
    }
    const char* ClassName() const noexcept override { return "THeldCopy"; }
    TFileSourceOperationType GetID() const noexcept override { return fsoCopy; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails) const override
    {
        return "Copying big.iso to C:\\backup";
    }

protected:
    void MainExecute() override
    {
        SetProgress(m_progress);
        for (;;)
        {
            CheckOperationState();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    double m_progress;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    static config::TMainSettings settings;
    settings.layoutProgressInMenuBar = true;
    settings.layoutLogWindow = true;
    mainwindow::TfrmMain& window = mainwindow::demo::ShowDemoMainWindow(settings, 900, 600);
    filesources::ChooseFileSystemFileSource(*window.FrameLeft(), "C:\\windows\\");
    filesources::ChooseFileSystemFileSource(*window.FrameRight(), "C:\\users\\");

    const auto log = [](const rtl::ResourceString& prefix, const char* text, foundation::TLogMsgType type)
    { foundation::LogWrite(std::string(prefix.Text()) + text, type, true, false); };
    log(foundation::rsMsgLogInfo, "Copy C:\\windows\\big.iso -> C:\\backup\\big.iso", foundation::lmtInfo);
    log(foundation::rsMsgLogSuccess, "Copy C:\\windows\\notepad.exe -> C:\\backup\\notepad.exe",
        foundation::lmtSuccess);
    log(foundation::rsMsgLogError, "Copy C:\\windows\\locked.dat -> C:\\backup\\locked.dat", foundation::lmtError);
    // Progress kind "operations panel": no window of its own, the strip shows it.
    OperationSettings().ProgressKind = 2;
    OperationsManager().AddOperationToQueue(std::make_unique<THeldCopy>(0.42), FreeOperationsQueueId, false, true);

    Application& application = Application::Instance();
    demo::CloseAfterOption(application, argc, argv);
    application.Run();
    OperationsManager().StopAll();
    mainwindow::demo::EndDemo();
    return 0;
}
