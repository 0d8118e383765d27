// The paths of a command line opened in the panels: the program's own once the saved tabs are loaded,
// and those a later start hands over, after the window has come back to the user. A handed-over record
// comes from another process: its paths change folders and place the cursor, nothing more.
#include "config/ConfigKeys.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "main/startup/CommandLine.h"
#include "main/startup/SingleInstance.h"
#include "main/window/MainWindow.h"
#include "main/window/ParamsLogic.h"

#include <windows.h>

namespace mainwindow
{

using fileviews::TFileView;
using fileviews::TFileViewNotebook;

void TfrmMain::OnUniqueInstanceMessage(startup::TUniqueInstance&, const startup::TCommandLineParams& params)
{
    // The server's buffer is reused by the next message; the record is ours from here.
    const startup::TCommandLineParams copy = params;
    RestoreWindow();
    ApplyCommandLineParams(copy);
}

void TfrmMain::RestoreWindow()
{
    if (HiddenToTray)
    {
        RestoreFromTray();
        return;
    }
    // A window that is not minimised keeps its state: until the tray's state handler follows every
    // change, LastWindowState may still be the stored one.
    if (GetWindowState() == framework::WindowState::Minimized)
        SetWindowState(LastWindowState == framework::WindowState::Maximized ? framework::WindowState::Maximized
                                                                            : framework::WindowState::Normal);
    BringToFront();
    ::SetForegroundWindow(Handle());
}

void TfrmMain::ApplyCommandLineParams(startup::TCommandLineParams params)
{
    const TOpenPathIn where = params.NewTab ? TOpenPathIn::NewTab : TOpenPathIn::ActivePage;
    OpenPathInNotebook(*LeftNotebook, startup::FieldText(params.LeftPath), where);
    OpenPathInNotebook(*RightNotebook, startup::FieldText(params.RightPath), where);
    if (params.ActivePanelSpecified)
        SetActiveFrame(params.ActiveRight ? 1 : 0);
    if (TFileViewNotebook* notebook = ActiveNotebook())
        OpenPathInNotebook(*notebook, startup::FieldText(params.ActivePanelPath), where);
    if (TFileView* view = ActiveFrame())
        FocusFileView(*view);
}

namespace
{

std::string ResolvedPath(std::string_view path)
{
    const TCommandLinePathProbe probe{
        [](std::string_view text) { return foundation::ExpandVariables(text); },
        [](std::string_view name) { return foundation::FileExists(name); },
        [](std::string_view name) { return foundation::DirectoryExists(name); },
    };
    return ResolveCommandLinePath(path, probe);
}

} // namespace

std::string TfrmMain::CommandLineFolder(const startup::TCommandLineParams& params, int side, bool activeRight)
{
    if (params.NewTab)
        return {};
    // The active panel's path is opened after the side's own, over it.
    std::string path = startup::FieldText(params.ActivePanelPath);
    if (path.empty() || (side == 1) != activeRight)
        path = startup::FieldText(side == 0 ? params.LeftPath : params.RightPath);
    const std::string resolved = ResolvedPath(path);
    if (resolved.empty())
        return {};
    return foundation::FileExists(resolved) ? foundation::ExtractDirPart(resolved) : resolved;
}

void TfrmMain::OpenPathInNotebook(TFileViewNotebook& notebook, std::string_view path, TOpenPathIn where)
{
    const std::string resolved = ResolvedPath(path);
    if (resolved.empty())
        return;
    if (where == TOpenPathIn::NewTab)
        OpenPathInNewTab(notebook, resolved);
    else if (TFileView* view = notebook.GetActiveView())
    {
        if (foundation::FileExists(resolved))
        {
            view->SetCurrentPath(foundation::ExtractDirPart(resolved));
            view->SetActiveFile(foundation::ExtractNamePart(resolved));
        }
        else
            view->SetCurrentPath(resolved);
    }
}

void TfrmMain::OpenPathInNewTab(TFileViewNotebook& notebook, std::string_view path)
{
    fileviews::TFileViewPage& page = notebook.AddPage();
    // A new view given a file opens its folder with the cursor on it. The page is turned to at once,
    // which would load a delayed view anyway: the view is made loading.
    TFileView* view = mainwindow::CreateFileView(page, filesources::TFileSystemFileSource::GetSharedInstance(), path);
    if (!view)
    {
        // No tab without a view.
        notebook.RemovePage(page.PageIndex());
        return;
    }
    SortByDefaultColumn(*view);
    AssignFileViewEvents(*view);
    page.MakeActive();
    // Turning to a page of the active panel changes the active folder, which the caption and the
    // command line show.
    UpdateCaption();
    UpdateCommandLinePath();
}

} // namespace mainwindow
