// The active panel and the answers to the four events of every view: before and after a path
// change (tab locks, the switch to a plug-in's own columns, synchronous navigation, the folder
// history), activation and a change of the file list.
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "main/window/MainWindow.h"

namespace mainwindow
{

using fileviews::TFileView;
using fileviews::TFileViewNotebook;

void TfrmMain::AssignFileViewEvents(TFileView& view)
{
    view.OnBeforeChangePath = [this](TFileView& fileView, const filesources::IFileSourceRef& newFileSource,
                                     fileviews::TChangePathReason mode, const std::string& newPath)
    { return FileViewBeforeChangePath(fileView, newFileSource, mode, newPath); };
    view.OnAfterChangePath = [this](TFileView& fileView) { FileViewAfterChangePath(fileView); };
    view.OnActivate = [this](TFileView& fileView) { FileViewActivate(fileView); };
    view.OnFileListChanged = [this](TFileView& fileView) { FileViewFilesChanged(fileView); };
}

void TfrmMain::SetActiveFrame(int32_t panel)
{
    SetSelectedPanel(panel);
}

void TfrmMain::SetSelectedPanel(int32_t panel)
{
    SelectedPanel = panel;
}

void TfrmMain::FocusFileView(TFileView&) {}

bool TfrmMain::FileViewBeforeChangePath(TFileView&, const filesources::IFileSourceRef&, fileviews::TChangePathReason,
                                        const std::string&)
{
    return true;
}

bool TfrmMain::FileViewAutoSwitch(const filesources::IFileSourceRef&, TFileView*&, fileviews::TChangePathReason,
                                  const std::string&)
{
    return true;
}

void TfrmMain::FileViewAfterChangePath(TFileView&) {}

void TfrmMain::FileViewActivate(TFileView& fileView)
{
    if (auto* page = dynamic_cast<fileviews::TFileViewPage*>(fileView.GetNotebookPage()))
        if (TFileViewNotebook* notebook = page->GetNotebook())
            SetSelectedPanel(notebook->NotebookSide);
}

void TfrmMain::FileViewFilesChanged(TFileView&) {}

void TfrmMain::UpdateViewTypeActions() {}

void TfrmMain::UpdateCaption() {}

config::THistoryList& TfrmMain::DirectoryHistory()
{
    return m_environment.histories ? (*m_environment.histories)[config::HistoryKind::Navigation] : m_directoryHistory;
}

void TfrmMain::FileViewFreeAsync(std::unique_ptr<framework::Component>) {}

void TfrmMain::UpdateCommandLinePath() {}

void TfrmMain::ChangeTerminalDirectory(const std::string&) {}

} // namespace mainwindow
