// The operations' progress in the main window (the menu-bar items, the timer, the finish sounds)
// and the log window with its menu.
#include "filesources/OperationsManager.h"
#include "main/window/MainWindow.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"

namespace mainwindow
{

using namespace framework;

void TfrmMain::BuildProgressControls() {}

void TfrmMain::InstallProgressEvents() {}

void TfrmMain::EndProgressEvents() noexcept {}

void TfrmMain::OperationManagerNotify(filesources::TOperationsManagerItem&, filesources::TOperationManagerEvent) {}

void TfrmMain::AllProgressOnUpdateTimer() {}

bool TfrmMain::ProgressTimerWanted() const
{
    return false;
}

void TfrmMain::ShowLogWindow(bool show)
{
    seLogWindow->SetVisible(show);
    LogSplitter->SetVisible(show);
}

void TfrmMain::miLogMenuClick(MenuItem&) {}

void TfrmMain::seLogWindowSpecialLineColors(LogView&, int, bool&, Color&, Color&) {}

std::vector<TfrmMain::TLogWindowLine> TfrmMain::LogWindowLines() const
{
    std::vector<TLogWindowLine> lines;
    for (int line = 0; line < seLogWindow->LineCount(); ++line)
        lines.push_back(
            {seLogWindow->LineText(line), seLogWindow->LineType(line), seLogWindow->ColorsOfLine(line).foreground});
    return lines;
}

} // namespace mainwindow
