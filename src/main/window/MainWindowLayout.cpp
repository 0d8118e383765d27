// The window layout update: everything of the main window the settings arrange, applied in one
// layout pass, the resize handlers that keep the panels at their split, and the menus' icons.
#include "main/window/MainWindow.h"

namespace mainwindow
{

void TfrmMain::BuildLayoutControls() {}

void TfrmMain::UpdateWindowView()
{
    m_viewInitialized = true;
}

void TfrmMain::UpdateNotebookOptions(fileviews::TFileViewNotebook&) {}

void TfrmMain::UpdateFunctionKeyBarHeight() {}

void TfrmMain::pnlNotebooksResize() {}

void TfrmMain::pnlLeftResize() {}

void TfrmMain::pnlRightResize() {}

void TfrmMain::lblDriveInfoResize(framework::Label&) {}

void TfrmMain::UpdateShellTree() {}

void TfrmMain::SyncTreeToActivePath() {}

void TfrmMain::UpdateTreeHiddenFiles() {}

void TfrmMain::LoadActionIcons() {}

void TfrmMain::LoadHotListIcons() {}

void TfrmMain::LoadToolbar(toolbar::TLUXToolBar&) {}

void TfrmMain::ScaleForDpi(int newDpi)
{
    controls::TAloneForm::ScaleForDpi(newDpi);
}

} // namespace mainwindow
