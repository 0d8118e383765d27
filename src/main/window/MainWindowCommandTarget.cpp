#include "main/window/MainWindowCommandTarget.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/MkDirDlg.h"
// windows.h renames the sources' GetClassName, which the view functions below call.
#undef GetClassName
#include "filesources/FileSourceUtil.h"
#include "fileviews/FileView.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

namespace mainwindow
{

namespace
{

// The view's cursor placement is for its descendants and the commands; the commands reach it here.
// FIXME: TFileView keeps SetActiveFile protected although the main commands need it.
struct TActiveFileAccess : fileviews::TFileView
{
    static void Place(fileviews::TFileView& view, std::string_view name)
    {
        (view.*(&TActiveFileAccess::SetActiveFile))(name);
    }
};

} // namespace

filesources::IFileSourceRef TMainFileView::GetFileSource() const
{
    return m_view ? m_view->GetFileSource() : filesources::IFileSourceRef();
}

std::string TMainFileView::GetCurrentPath() const
{
    return m_view ? m_view->GetCurrentPath() : std::string();
}

std::unique_ptr<filesources::TFile> TMainFileView::CloneActiveFile() const
{
    return m_view ? m_view->CloneActiveFile() : nullptr;
}

std::unique_ptr<filesources::TFiles> TMainFileView::CloneSelectedOrActiveFiles() const
{
    return m_view ? m_view->CloneSelectedOrActiveFiles() : std::make_unique<filesources::TFiles>(std::string());
}

void TMainFileView::SetCurrentPath(std::string_view path)
{
    if (m_view)
        m_view->SetCurrentPath(path);
}

void TMainFileView::SetActiveFile(std::string_view name)
{
    if (m_view)
        TActiveFileAccess::Place(*m_view, name);
}

void TMainFileView::ChooseFileSystemFileSource(std::string_view path)
{
    if (m_view)
        filesources::ChooseFileSystemFileSource(*m_view, std::string(path));
}

void TMainFileView::AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path)
{
    if (m_view)
        m_view->AddFileSource(fileSource, path);
}

void TMainFileView::ChooseFileSource(std::string_view path)
{
    if (m_view)
        filesources::ChooseFileSource(*m_view, std::string(path));
}

bool TMainFileView::ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file)
{
    return m_view && filesources::OpenChosenFileAsSource(*m_view, fileSource, file);
}

bool TMainFileView::CanFocus() const
{
    return m_view && m_view->CanFocus();
}

void TMainFileView::SetFocus()
{
    if (m_view)
        m_view->SetFocus();
}

std::string TMainCommandLine::GetText() const
{
    return m_edit.Text();
}

void TMainCommandLine::SetText(std::string_view text)
{
    m_edit.SetText(std::string(text));
}

int TMainCommandLine::GetCaret() const
{
    if (!m_edit.Handle())
        return static_cast<int>(rtl::Utf8Length(m_edit.Text()));
    DWORD start = 0;
    ::SendMessageW(m_edit.Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
    const std::wstring wide = framework::Widen(m_edit.Text());
    return static_cast<int>(rtl::Utf8Length(framework::Narrow(wide.substr(0, start))));
}

void TMainCommandLine::SetCaret(int position)
{
    if (!m_edit.Handle())
        return;
    const std::string text = m_edit.Text();
    const auto units = static_cast<LPARAM>(
        framework::Widen(rtl::Utf8Copy(text, 0, static_cast<size_t>(position < 0 ? 0 : position))).size());
    ::SendMessageW(m_edit.Handle(), CB_SETEDITSEL, 0, MAKELPARAM(units, units));
}

void TMainCommandLine::ShowWithoutFocus()
{
    m_panel.Show();
}

TMainWindowCommandTarget::TMainWindowCommandTarget(TfrmMain& window)
    : m_window(window)
{
}

commands::IMainFileView& TMainWindowCommandTarget::ActiveFrame()
{
    m_active.Attach(m_window.ActiveFrame());
    return m_active;
}

commands::IMainFileView& TMainWindowCommandTarget::NotActiveFrame()
{
    m_notActive.Attach(m_window.NotActiveFrame());
    return m_notActive;
}

void TMainWindowCommandTarget::CopyFiles(std::string_view, bool, int32_t)
{
    // The copy and move dialogs of the main window come with its drop and copy handling.
    MsgWarning(commands::rsMsgNotImplemented.Str());
}

void TMainWindowCommandTarget::MoveFiles(std::string_view, bool, int32_t)
{
    MsgWarning(commands::rsMsgNotImplemented.Str());
}

bool TMainWindowCommandTarget::IsConfirmed(commands::TFileOpConfirmation member) const
{
    return (m_window.Settings().fileOperationsConfirmations >> static_cast<int>(member)) & 1;
}

bool TMainWindowCommandTarget::UseTrash() const
{
    return m_window.Settings().fileOperationsUseTrash;
}

bool TMainWindowCommandTarget::ShowMkDir(std::string& name)
{
    static config::THistoryList s_sessionHistory;
    config::THistories* histories = m_window.Histories();
    return controls::ShowMkDir(histories ? (*histories)[config::HistoryKind::CreateDirectories] : s_sessionHistory,
                               name);
}

commands::IMainCommandLine& TMainWindowCommandTarget::CommandLine()
{
    if (!m_commandLine)
        m_commandLine = std::make_unique<TMainCommandLine>(*m_window.edtCommand, *m_window.pnlCommand);
    return *m_commandLine;
}

} // namespace mainwindow
