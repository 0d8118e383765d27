// Shows the operations viewer, or the operations panel in a window of its own, for the screenshots
// (operations-screenshots): free-queue copies running and paused, a queue of two at 30 and 0 %, a
// paused queue. The operations are fakes whose progress the program sets.
#include "config/ConfigPaths.h"
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "controls/FileOpsPanel.h"
#include "controls/FileOpsViewer.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace filesources;

// The public using declaration lets wmain set the progress from outside, which stands in for a
// copy doing real work.
class TDemoCopy : public controls::progress_testing::TFakeOperation<TFileSourceCopyOperationStatistics>
{
public:
    explicit TDemoCopy(std::string description)
        : TFakeOperation(fsoCopy, std::move(description))
    {
    }
    using TFileSourceOperation::SetProgress;
};

// One row of the scripted scene. Progress is a fraction from 0 to 1, and queue 0 is the free
// queue, whose operations do not wait for each other.
struct TDemoOperation
{
    int32_t queue;
    const char* description;
    double progress;
    bool pause;
};

// Keeps messages flowing for the given time, where a plain Sleep would leave them unhandled.
void Pump(framework::Application& application, DWORD milliseconds)
{
    // The end may wrap past 32 bits, so the loop tests the sign of the difference. Starting at
    // 0xFFFFFFF0 with 300 ms the end is 0x11C; the difference is still -300 and the loop runs,
    // where a plain "less than" would stop it at once.
    const DWORD end = ::GetTickCount() + milliseconds;
    while (static_cast<LONG>(::GetTickCount() - end) < 0)
    {
        application.ProcessMessages();
        ::Sleep(10);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    controls::InstallProgressWindows();
    OperationSettings().ProgressKind = 2; // no progress windows
    // The viewer keeps its place in session.ini: not in the folder the demonstration runs from.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // A UTF-16 unit takes at most three bytes in UTF-8, so four per unit leave room for the
    // longest path. The length -1 makes the conversion write the terminating null too, which the
    // assignment to ConfigDir relies on.
    char tempUtf8[4 * MAX_PATH] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, temp, -1, tempUtf8, sizeof(tempUtf8), nullptr, nullptr);
    config::ConfigDir = tempUtf8;
    framework::demo::CloseAfterOption(application, argc, argv);
    // Without the option the default 0 selects the viewer.
    const bool panel = framework::demo::Option(argc, argv, L"panel", 0) != 0;

    const std::vector<TDemoOperation> viewerOperations = {
        {0, "Copy from C:\\Users\\demo\\Pictures\\Holidays 2026 to D:\\Backup\\Pictures", 0.62, false},
        {0, "Move from C:\\Users\\demo\\Downloads\\iso to E:\\Archive", 0.45, true},
        {1, "Copy from C:\\Projects\\Ravlen to \\\\nas\\share\\Ravlen", 0.30, false},
        {1, "Copy from C:\\Users\\demo\\Music to \\\\nas\\share\\Music", 0.0, false},
        {2, "Delete C:\\Temp\\build-cache", 0.15, false},
    };
    const std::vector<TDemoOperation> panelOperations = {
        {1, "Copying", 0.30, false},
        {1, "Copying", 0.0, false},
        {0, "Copying", 0.45, false},
        {0, "Moving", 0.30, true},
    };
    // Borrowed pointers: the manager receives ownership of each operation, and these serve to
    // steer it afterwards.
    std::vector<TDemoCopy*> copies;
    // Both lists have the same const type, so the reference binds to the chosen one without a
    // copy. The index loop further down relies on copies having the same order and length as this
    // list.
    const std::vector<TDemoOperation>& operations = panel ? panelOperations : viewerOperations;
    for (const TDemoOperation& operation : operations)
    {
        auto owned = std::make_unique<TDemoCopy>(operation.description);
        // The pointer has to be taken before the move, which leaves owned empty.
        copies.push_back(owned.get());
        OperationsManager().AddOperationToQueue(std::move(owned), operation.queue, false);
    }
    // Gives the operations time to start before their progress is set and some are paused.
    Pump(application, 300);
    for (size_t i = 0; i < operations.size(); ++i)
    {
        copies[i]->SetProgress(operations[i].progress);
        if (operations[i].pause)
            copies[i]->Pause();
    }
    // Queue 2 occurs in the viewer's list alone, and the result is dereferenced directly, so the
    // panel's scene must not come here.
    if (!panel)
        OperationsManager().GetQueueByIdentifier(2)->Pause();
    // Lets the pauses take effect before a window shows the states.
    Pump(application, 300);

    if (panel)
    {
        framework::Form& host = application.Make<framework::Form>();
        host.SetCaption("Operations panel");
        host.SetBorderStyle(framework::BorderStyle::Single);
        host.SetPosition(framework::FormPosition::ScreenCenter);
        // The height of 40 is provisional; the panel's own height replaces it once the panel has
        // been laid out.
        host.SetBounds(0, 0, 520, 40);
        framework::Panel& strip = host.Add<framework::Panel>();
        strip.SetBevelOuter(framework::Bevel::None);
        strip.SetShowCaption(false);
        strip.SetAlign(framework::Align::Client);
        controls::TOperationsPanel& operationsPanel = strip.Add<controls::TOperationsPanel>();
        strip.onResize = [&operationsPanel](framework::Control& sender) { operationsPanel.ParentResized(sender); };
        host.Show();
        // Lays the panel out for the strip's present width, so that the height read next is up to
        // date.
        operationsPanel.ParentResized(strip);
        host.SetClientSize(host.ClientWidth(), operationsPanel.Height());
        // As the main window does while operations exist.
        framework::Timer& repaint = application.Make<framework::Timer>();
        repaint.SetInterval(200);
        repaint.onTimer = [&operationsPanel](framework::Timer&) { operationsPanel.Invalidate(); };
        repaint.SetEnabled(true);
    }
    else
    {
        controls::ShowOperationsViewer();
        controls::TfrmViewOperations* viewer = controls::TfrmViewOperations::Instance();
        viewer->SetClientSize(viewer->Scale96(720), viewer->Scale96(330));
        // Grown after it was centred: back onto the screen whole.
        viewer->SetBounds(20, 20, viewer->Width(), viewer->Height());
        // Root(0) needs at least one entry in the tree; the viewer's list supplies the operations
        // for it.
        viewer->tvOperations->SetSelected(&viewer->tvOperations->Items().Root(0));
    }
    while (!application.Terminated())
        application.HandleMessage();
    // The flag is set before anything is resumed, so a paused operation finds it as soon as it
    // runs on. StopAll comes last, once no pause holds an operation back.
    for (TDemoCopy* copy : copies)
        copy->finish = true;
    OperationsManager().UnPauseAll();
    OperationsManager().StopAll();
    return 0;
}
