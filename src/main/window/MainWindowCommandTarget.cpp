#include "main/window/MainWindowCommandTarget.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/MkDirDlg.h"
// windows.h renames the sources' GetClassName, which the view functions below call.
#undef GetClassName
#include "filesources/FileSourceUtil.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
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

fileviews::TFileView* ViewOf(const commands::IMainFileView& view)
{
    const auto* panel = dynamic_cast<const TMainFileView*>(&view);
    return panel ? panel->View() : nullptr;
}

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
        m_view->SetActiveFile(name);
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

commands::IMainFileViewPage* TMainFileView::NotebookPage() const
{
    return m_view ? m_target.PageOf(dynamic_cast<fileviews::TFileViewPage*>(m_view->GetNotebookPage())) : nullptr;
}

fileviews::TFileSortings TMainFileView::GetSorting() const
{
    return m_view ? m_view->Sortings() : fileviews::TFileSortings();
}

void TMainFileView::SetSorting(const fileviews::TFileSortings& sortings)
{
    if (m_view)
        m_view->SetSorting(sortings);
}

void TMainFileView::AfterChangeFileSource()
{
    if (m_view)
        m_view->AfterChangeFileSource();
}

TMainFileViewPage::TMainFileViewPage(TMainWindowCommandTarget& target, fileviews::TFileViewPage& page)
    : m_target(target)
    , m_page(page)
    , m_view(target)
{
}

commands::IMainFileView* TMainFileViewPage::FileView() const
{
    m_view.Attach(m_page.GetFileView());
    return m_view.View() ? &m_view : nullptr;
}

commands::TTabLockState TMainFileViewPage::LockState() const
{
    return static_cast<commands::TTabLockState>(m_page.LockState);
}

void TMainFileViewPage::SetLockState(commands::TTabLockState lockState)
{
    m_page.SetLockState(static_cast<fileviews::TTabLockState>(lockState));
}

std::string TMainFileViewPage::LockPath() const
{
    return m_page.LockPath;
}

std::string TMainFileViewPage::PermanentTitle() const
{
    return m_page.OwnTitle;
}

void TMainFileViewPage::SetPermanentTitle(std::string_view title)
{
    m_page.SetOwnTitle(std::string(title));
}

std::string TMainFileViewPage::CurrentTitle() const
{
    return m_page.DisplayTitle;
}

void TMainFileViewPage::MakeActive()
{
    m_page.MakeActive();
}

void TMainFileViewPage::SetFileViewCloneOf(const commands::IMainFileView& view)
{
    fileviews::TFileView* source = ViewOf(view);
    if (!source || source == m_page.GetFileView())
        return;
    fileviews::TFileView& clone = source->Clone(m_page);
    m_page.SetFileView(&clone);
    m_target.Window().AssignFileViewEvents(clone);
}

int TMainNotebook::PageCount() const
{
    return m_notebook ? m_notebook->PageCount() : 0;
}

int TMainNotebook::ActivePageIndex() const
{
    return m_notebook ? m_notebook->ActivePageIndex() : -1;
}

commands::IMainFileViewPage* TMainNotebook::GetPage(int index) const
{
    if (!m_notebook || index < 0 || index >= m_notebook->PageCount())
        return nullptr;
    return m_target.PageOf(m_notebook->GetPage(index));
}

commands::IMainFileViewPage* TMainNotebook::ActivePage() const
{
    return m_notebook ? m_target.PageOf(m_notebook->GetActivePage()) : nullptr;
}

commands::IMainFileViewPage& TMainNotebook::NewPage(const commands::IMainFileView& view)
{
    fileviews::TFileViewPage* page = m_notebook->NewPage(ViewOf(view));
    if (!page)
        page = &m_notebook->NewEmptyPage();
    else if (fileviews::TFileView* clone = page->GetFileView())
        m_target.Window().AssignFileViewEvents(*clone);
    return *m_target.PageOf(page);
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

TMainFileViewPage* TMainWindowCommandTarget::PageOf(fileviews::TFileViewPage* page)
{
    if (!page)
        return nullptr;
    std::unique_ptr<TMainFileViewPage>& entry = m_pages[page];
    if (!entry)
        entry = std::make_unique<TMainFileViewPage>(*this, *page);
    return entry.get();
}

commands::IMainNotebook* TMainWindowCommandTarget::ActiveNotebook()
{
    m_activeNotebook.Attach(m_window.ActiveNotebook());
    return &m_activeNotebook;
}

commands::IMainNotebook* TMainWindowCommandTarget::NotActiveNotebook()
{
    m_notActiveNotebook.Attach(m_window.NotActiveNotebook());
    return &m_notActiveNotebook;
}

commands::TRemovePageResult TMainWindowCommandTarget::RemovePage(commands::IMainNotebook& notebook, int pageIndex,
                                                                 bool closeLocked, commands::TLockedTabConfirm confirm,
                                                                 bool offerAll)
{
    const auto* panel = dynamic_cast<TMainNotebook*>(&notebook);
    if (!panel || !panel->Notebook())
        return commands::TRemovePageResult::NothingDone;
    return static_cast<commands::TRemovePageResult>(
        m_window.RemovePage(*panel->Notebook(), pageIndex, closeLocked, static_cast<int>(confirm), offerAll));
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
