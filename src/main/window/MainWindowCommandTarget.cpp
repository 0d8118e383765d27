/*
 * Lets the main window's commands work on panels, tabs, command line and settings through
 * interfaces, by forwarding to TfrmMain and its controls. The target keeps one adapter for each
 * role, such as active or left, and points it at the window's current view or notebook on each
 * request, so an adapter stands for whatever was attached last. Page adapters are made on first
 * use and kept by page address. Views that leave their page are freed through the application's
 * queue, since their code may still be running. Settings are read through Settings() and changed
 * through EditSettings().
 */
#include "main/window/MainWindowCommandTarget.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/MkDirDlg.h"
#include "platform/framework/ShellTreeView.h"
// windows.h renames the sources' GetClassName, which the view functions below call.
#undef GetClassName
#include "config/ConfigFiles.h"
#include "filesources/AttributeChecks.h"
#include "filesources/FileSourceUtil.h"
#include "fileviews/BriefFileView.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/QuickViewPanel.h"
#include "fileviews/ThumbFileView.h"
#include "main/commands/MainCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "main/window/ViewEventsLogic.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsDirectoryHotlist.h"
#include "options/pages/OptionsFavoriteTabs.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

namespace mainwindow
{

namespace
{

// Leads from the command interface back to the real view. Null means either another implementation
// of the interface or a holder with nothing attached, and callers treat the two alike.
fileviews::TFileView* ViewOf(const commands::IMainFileView& view)
{
    const auto* panel = dynamic_cast<const TMainFileViewHolder*>(&view);
    return panel ? panel->View() : nullptr;
}

// A dynamic_cast of null gives null, so callers need a single test for both no view and a view of
// another kind.
fileviews::TColumnsFileView* ColumnsViewOf(fileviews::TFileView* view)
{
    return dynamic_cast<fileviews::TColumnsFileView*>(view);
}

// A view that left its page may still be on the call stack (the command ran from its keys).
void FreeLater(std::unique_ptr<framework::Component> view, const void* owner)
{
    if (!view)
        return;
    // A lambda that holds a unique_ptr cannot be copied; with the shared pointer around it, it
    // can. The view dies when the queued call resets it, or with the last copy of the lambda if
    // the call is dropped without running.
    auto held = std::make_shared<std::unique_ptr<framework::Component>>(std::move(view));
    framework::Application::Instance().QueueAsyncCall([held] { held->reset(); }, owner);
}

framework::Rect ScreenRect(const framework::Control& control, const framework::Rect& rect)
{
    const framework::Point topLeft = control.ClientToScreen({rect.left, rect.top});
    const framework::Point bottomRight = control.ClientToScreen({rect.right, rect.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The static is built on the first call, so a dialog can be installed during start-up without
// depending on the order in which globals are initialised. Until then it is empty, which
// ShowSelectDuplicates tests for.
TSelectDuplicatesDialog& SelectDuplicatesHook()
{
    static TSelectDuplicatesDialog s_dialog;
    return s_dialog;
}

} // namespace

void SetSelectDuplicatesDialog(TSelectDuplicatesDialog dialog)
{
    SelectDuplicatesHook() = std::move(dialog);
}

const TSelectDuplicatesDialog& SelectDuplicatesDialog()
{
    return SelectDuplicatesHook();
}

// The rule for this whole class: with no view attached, getters return a neutral value and the
// other methods do nothing. ActiveFrame hands out its adapter even when there is no view behind
// it, so each method has to make the test itself.
template <class Base> filesources::IFileSourceRef TMainFileViewOf<Base>::GetFileSource() const
{
    return m_view ? m_view->GetFileSource() : filesources::IFileSourceRef();
}

template <class Base> std::string TMainFileViewOf<Base>::GetCurrentPath() const
{
    return m_view ? m_view->GetCurrentPath() : std::string();
}

template <class Base> std::unique_ptr<filesources::TFile> TMainFileViewOf<Base>::CloneActiveFile() const
{
    return m_view ? m_view->CloneActiveFile() : nullptr;
}

// Gives an empty list, not null, when there is no view. CloneSelectedFiles and CloneDisplayedFiles
// return null in that case, so their callers have to test the pointer.
template <class Base> std::unique_ptr<filesources::TFiles> TMainFileViewOf<Base>::CloneSelectedOrActiveFiles() const
{
    return m_view ? m_view->CloneSelectedOrActiveFiles() : std::make_unique<filesources::TFiles>(std::string());
}

template <class Base> void TMainFileViewOf<Base>::SetCurrentPath(std::string_view path)
{
    if (m_view)
        m_view->SetCurrentPath(path);
}

template <class Base> void TMainFileViewOf<Base>::SetActiveFile(std::string_view name)
{
    if (m_view)
        m_view->SetActiveFile(name);
}

template <class Base> void TMainFileViewOf<Base>::ChooseFileSystemFileSource(std::string_view path)
{
    if (m_view)
        filesources::ChooseFileSystemFileSource(*m_view, std::string(path));
}

template <class Base>
void TMainFileViewOf<Base>::AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path)
{
    if (m_view)
        m_view->AddFileSource(fileSource, path);
}

template <class Base> void TMainFileViewOf<Base>::ChooseFileSource(std::string_view path)
{
    if (m_view)
        filesources::ChooseFileSource(*m_view, std::string(path));
}

// True only if the file was opened as a source in this view. The given file source is passed on,
// whereas ChooseArchive and OpenArchiveProbingContent take the view's own.
template <class Base>
bool TMainFileViewOf<Base>::ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource,
                                                  const filesources::TFile& file)
{
    return m_view && filesources::OpenChosenFileAsSource(*m_view, fileSource, file);
}

template <class Base> bool TMainFileViewOf<Base>::CanFocus() const
{
    return m_view && m_view->CanFocus();
}

template <class Base> void TMainFileViewOf<Base>::SetFocus()
{
    if (m_view)
        m_view->SetFocus();
}

// A view whose notebook page is not a TFileViewPage yields null, as PageOf passes null through.
// Otherwise this is the same adapter that TMainNotebook::GetPage returns, so page pointers can be
// compared.
template <class Base> commands::IMainFileViewPage* TMainFileViewOf<Base>::NotebookPage() const
{
    return m_view ? m_target.PageOf(dynamic_cast<fileviews::TFileViewPage*>(m_view->GetNotebookPage())) : nullptr;
}

template <class Base> fileviews::TFileSortings TMainFileViewOf<Base>::GetSorting() const
{
    return m_view ? m_view->Sortings() : fileviews::TFileSortings();
}

template <class Base> void TMainFileViewOf<Base>::SetSorting(const fileviews::TFileSortings& sortings)
{
    if (m_view)
        m_view->SetSorting(sortings);
}

template <class Base> void TMainFileViewOf<Base>::AfterChangeFileSource()
{
    if (m_view)
        m_view->AfterChangeFileSource();
}

// Told from the run-time type of the view. No view fails all three casts and comes out as None,
// like a view of any other type.
template <class Base> commands::TFileViewKind TMainFileViewOf<Base>::ViewKind() const
{
    if (ColumnsViewOf(m_view))
        return commands::TFileViewKind::Columns;
    if (dynamic_cast<const fileviews::TBriefFileView*>(m_view))
        return commands::TFileViewKind::Brief;
    if (dynamic_cast<const fileviews::TThumbFileView*>(m_view))
        return commands::TFileViewKind::Thumbnails;
    return commands::TFileViewKind::None;
}

template <class Base> std::string TMainFileViewOf<Base>::ColumnSetName() const
{
    const fileviews::TColumnsFileView* columns = ColumnsViewOf(m_view);
    return columns ? columns->ColumnSetName() : std::string();
}

template <class Base> void TMainFileViewOf<Base>::SetColumnSet(std::string_view name)
{
    if (fileviews::TColumnsFileView* columns = ColumnsViewOf(m_view))
        columns->SetColumnSet(std::string(name));
}

// The view receives its own copy and owns it, so the caller may change or drop its set afterwards.
// Views without columns ignore the call.
template <class Base> void TMainFileViewOf<Base>::SetPrivateColumnSet(const fileviews::TPanelColumnsClass& set)
{
    if (fileviews::TColumnsFileView* columns = ColumnsViewOf(m_view))
    {
        auto copy = std::make_unique<fileviews::TPanelColumnsClass>();
        copy->Assign(&set);
        columns->SetPrivateColumnSet(std::move(copy));
    }
}

// A column set with a CustomView is the sign of a duplicates list here; a view without columns or
// without a column class gives false.
template <class Base> bool TMainFileViewOf<Base>::ShowsDuplicates() const
{
    const fileviews::TColumnsFileView* columns = ColumnsViewOf(m_view);
    return columns && columns->GetColumnsClass() && columns->GetColumnsClass()->CustomView;
}

// Does nothing until a dialog has been installed through SetSelectDuplicatesDialog.
template <class Base> void TMainFileViewOf<Base>::ShowSelectDuplicates()
{
    if (m_view && SelectDuplicatesDialog())
        SelectDuplicatesDialog()(*m_view);
}

template <class Base> bool TMainFileViewOf<Base>::FlatView() const
{
    return m_view && m_view->FlatView();
}

template <class Base> void TMainFileViewOf<Base>::SetFlatView(bool flat)
{
    if (m_view)
        m_view->SetFlatView(flat);
}

template <class Base> void TMainFileViewOf<Base>::Reload()
{
    if (m_view)
        m_view->Reload();
}

template <class Base> void TMainFileViewOf<Base>::CalculateSpaceOfAllDirectories()
{
    if (m_view)
        m_view->CalculateSpaceOfAllDirectories();
}

template <class Base> void TMainFileViewOf<Base>::ChangePathToParent(bool allowChangingFileSource)
{
    if (m_view)
        m_view->ChangePathToParent(allowChangingFileSource);
}

template <class Base> std::unique_ptr<filesources::TFiles> TMainFileViewOf<Base>::CloneSelectedFiles() const
{
    return m_view ? m_view->CloneSelectedFiles() : nullptr;
}

// IsChild is false when a window is compared with itself, so the view's own handle is tested
// separately from its descendants.
template <class Base> bool TMainFileViewOf<Base>::Focused() const
{
    // The focus lies on the view's grid rather than on the view itself.
    if (!m_view || !m_view->Handle())
        return false;
    const HWND focus = ::GetFocus();
    return focus && (focus == m_view->Handle() || ::IsChild(m_view->Handle(), focus));
}

// Differs from OpenArchiveProbingContent in the last argument alone: false here, true there.
template <class Base> bool TMainFileViewOf<Base>::ChooseArchive(const filesources::TFile& file)
{
    return m_view && filesources::OpenArchiveInView(*m_view, m_view->GetFileSource(), file, false);
}

template <class Base> void TMainFileViewOf<Base>::ChangePathToChild(const filesources::TFile& file)
{
    if (m_view)
        m_view->ChangePathToChild(file);
}

template <class Base> bool TMainFileViewOf<Base>::OpenArchiveProbingContent(const filesources::TFile& file)
{
    return m_view && filesources::OpenArchiveInView(*m_view, m_view->GetFileSource(), file, true);
}

template <class Base> std::string TMainFileViewOf<Base>::GetCurrentLocation() const
{
    return m_view ? m_view->GetCurrentLocation() : std::string();
}

template <class Base> void TMainFileViewOf<Base>::GoToPrevHistory()
{
    if (m_view)
        m_view->GoToPrevHistory();
}

template <class Base> void TMainFileViewOf<Base>::GoToNextHistory()
{
    if (m_view)
        m_view->GoToNextHistory();
}

// A missing view answers like an unknown command, so the caller can go on looking for another
// handler.
template <class Base>
commands::TCommandExecResult TMainFileViewOf<Base>::ExecuteCommand(std::string_view command,
                                                                   const commands::TCommandParams& params)
{
    return m_view ? m_view->ExecuteCommand(command, params) : commands::cerNotFound;
}

template <class Base>
void TMainFileViewOf<Base>::MarkFilesWithAttributes(int mode, const std::optional<std::string>& pattern)
{
    if (m_view)
        m_view->MarkFilesWithAttributes(mode, pattern);
}

template <class Base>
void TMainFileViewOf<Base>::MarkGroup(std::string_view mask, bool select, std::optional<bool> caseSensitive,
                                      std::optional<bool> ignoreAccents, std::optional<bool> windowsInterpretation,
                                      const std::optional<std::string>& pattern)
{
    if (!m_view)
        return;
    // No pattern means the default from the file view settings, while an empty pattern that was
    // passed in is used as given. The checks are a local handed over by address, so they are valid
    // for the length of this call.
    const filesources::TFindFileAttrsChecks checks = filesources::AttributesPatternToChecks(
        pattern ? *pattern : fileviews::FileViewSettings().markDefaultWantedAttribute);
    m_view->MarkGroup(mask, select, caseSensitive, ignoreAccents, windowsInterpretation, &checks);
}

// The optional pattern is passed on as it is; MarkGroup, by contrast, turns it into attribute
// checks before it calls the view.
template <class Base>
void TMainFileViewOf<Base>::MarkGroupWithDialog(bool select, std::optional<bool> caseSensitive,
                                                std::optional<bool> ignoreAccents,
                                                std::optional<bool> windowsInterpretation,
                                                const std::optional<std::string>& pattern)
{
    if (m_view)
        m_view->MarkGroupWithDialog(select, caseSensitive, ignoreAccents, windowsInterpretation, pattern);
}

template <class Base> void TMainFileViewOf<Base>::MarkCurrentName(bool select)
{
    if (m_view)
        m_view->MarkCurrentName(select);
}

template <class Base> void TMainFileViewOf<Base>::MarkCurrentNameExt(bool select)
{
    if (m_view)
        m_view->MarkCurrentNameExt(select);
}

template <class Base> void TMainFileViewOf<Base>::MarkCurrentExtension(bool select)
{
    if (m_view)
        m_view->MarkCurrentExtension(select);
}

template <class Base> void TMainFileViewOf<Base>::MarkCurrentPath(bool select)
{
    if (m_view)
        m_view->MarkCurrentPath(select);
}

template <class Base> void TMainFileViewOf<Base>::SaveSelection()
{
    if (m_view)
        m_view->SaveSelection();
}

template <class Base> void TMainFileViewOf<Base>::RestoreSelection()
{
    if (m_view)
        m_view->RestoreSelection();
}

template <class Base> void TMainFileViewOf<Base>::SaveSelectionToFile(const std::string& fileName)
{
    if (m_view)
        m_view->SaveSelectionToFile(fileName);
}

template <class Base> void TMainFileViewOf<Base>::LoadSelectionFromFile(const std::string& fileName)
{
    if (m_view)
        m_view->LoadSelectionFromFile(fileName);
}

template <class Base> void TMainFileViewOf<Base>::LoadSelectionFromClipboard()
{
    if (m_view)
        m_view->LoadSelectionFromClipboard();
}

// Takes a snapshot for comparing two panels. Each entry's key is its index in the displayed list,
// not its place in the result: if file 1 of 0 to 3 is skipped, the keys are 0, 2 and 3.
// MarkCompareEntry needs that index to find the file again.
template <class Base> std::vector<commands::IMainFileView::TCompareEntry> TMainFileViewOf<Base>::CompareEntries() const
{
    std::vector<commands::IMainFileView::TCompareEntry> entries;
    if (!m_view)
        return entries;
    const fileviews::TDisplayFiles& files = m_view->Files();
    for (int i = 0; i < files.Count(); ++i)
    {
        const filesources::TFile* file = files[i]->FSFile();
        if (file == nullptr || !file->IsNameValid())
            continue;
        // Links to directories count as directories. A file without a modification time property
        // gets 0, so a time of 0 can mean unknown.
        entries.push_back({file->GetName(), file->IsDirectory() || file->IsLinkToDirectory(),
                           file->GetModificationTimeProperty() ? file->GetModificationTime() : 0, i});
    }
    return entries;
}

// The range test keeps a stale key from reading past the list, but it cannot tell whether the
// index still means the same file.
template <class Base>
void TMainFileViewOf<Base>::MarkCompareEntry(const commands::IMainFileView::TCompareEntry& entry, bool select)
{
    // The list is the one CompareEntries read: the command changes no file list in between.
    if (m_view && entry.key >= 0 && entry.key < m_view->Files().Count())
        m_view->MarkFile(m_view->Files()[entry.key], select, false);
}

// Sends the selection notification on its own, so a run of MarkCompareEntry calls can be followed
// by a single one.
template <class Base> void TMainFileViewOf<Base>::SelectionMarked()
{
    if (m_view)
        m_view->Notify(fileviews::vnSelectionChanged);
}

template <class Base> std::string TMainFileViewOf<Base>::GetCurrentRealPath() const
{
    return m_view ? m_view->GetCurrentRealPath() : std::string();
}

template <class Base> std::unique_ptr<filesources::TFiles> TMainFileViewOf<Base>::CloneDisplayedFiles() const
{
    return m_view ? m_view->CloneFiles() : nullptr;
}

// The method bodies live in this source file, so each base used elsewhere has to be instantiated
// here, or the program will not link.
template class TMainFileViewOf<commands::IMainFileView>;
template class TMainFileViewOf<commands::IMainDetachedFileView>;

// Takes ownership of the view. The static_cast is unchecked, so the component must be a TFileView;
// TakeFileView ensures that by releasing the page's own view.
TMainDetachedFileView::TMainDetachedFileView(TMainWindowCommandTarget& target,
                                             std::unique_ptr<framework::Component> view)
    : TMainFileViewOf(target)
    , m_owned(std::move(view))
{
    Attach(static_cast<fileviews::TFileView*>(m_owned.get()));
}

// Either returns the view to its page or lets it go. It needs the target and its window to be
// alive still, because the delayed release is queued in the window's name.
TMainDetachedFileView::~TMainDetachedFileView()
{
    fileviews::TFileView* view = View();
    // A page that still shows the view takes it back.
    if (auto* page = dynamic_cast<fileviews::TFileViewPage*>(view->Parent()); page && page->GetFileView() == view)
    {
        // Ownership is given up before the page gets the view; otherwise m_owned would delete it
        // at the end of this destructor while the page still shows it.
        m_owned.release();
        page->SetFileView(view);
        return;
    }
    FreeLater(std::move(m_owned), &m_target.Window());
}

TMainFileViewPage::TMainFileViewPage(TMainWindowCommandTarget& target, fileviews::TFileViewPage& page)
    : m_target(target)
    , m_page(page)
    , m_view(target)
{
}

// Attached anew on each call, since the page's view may have been replaced since the last one. An
// empty page gives null rather than an adapter without a view.
commands::IMainFileView* TMainFileViewPage::FileView() const
{
    m_view.Attach(m_page.GetFileView());
    return m_view.View() ? &m_view : nullptr;
}

// The lock state is converted by value here and in SetLockState, so the two TTabLockState
// enumerations must keep the same numbers. A state added to one has to be added to the other.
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

void TMainFileViewPage::ReplaceView(fileviews::TFileView& made)
{
    // `made` was built on the page and has put its own activation handler there already.
    if (fileviews::TFileView* old = m_page.GetFileView(); old && old != &made)
    {
        // Releasing the view from its owner leaves FreeLater as the sole holder. Since it merely
        // queues the deletion, the old view can still be detached from its parent below; deleting
        // it at once would make that call touch freed memory.
        if (framework::Component* owner = old->Owner())
            FreeLater(owner->ReleaseComponent(*old), &m_target.Window());
        old->SetParent(nullptr);
    }
    m_page.SetFileView(&made);
    // A new view does not carry the window's handlers, so this has to follow each replacement.
    m_target.Window().AssignFileViewEvents(made);
}

// Asking for a clone of the page's own view does nothing, and neither does a source without a
// view.
void TMainFileViewPage::SetFileViewCloneOf(const commands::IMainFileView& view)
{
    fileviews::TFileView* source = ViewOf(view);
    if (!source || source == m_page.GetFileView())
        return;
    ReplaceView(source->Clone(m_page));
}

// Unlike SetFileViewCloneOf, this accepts the page's own view as the source, which lets a page
// change from one kind of view to another. The new view is built from the source before
// ReplaceView lets the old one go. The column set matters for Columns alone, and None leaves the
// page as it is.
void TMainFileViewPage::SetFileViewCloneAs(const commands::IMainFileView& view, commands::TFileViewKind kind,
                                           std::string_view columnSet)
{
    fileviews::TFileView* source = ViewOf(view);
    if (!source)
        return;
    switch (kind)
    {
    case commands::TFileViewKind::Columns:
        ReplaceView(fileviews::CreateColumnsFileView(m_page, *source, std::string(columnSet), source->ViewFlags()));
        return;
    case commands::TFileViewKind::Brief:
        ReplaceView(fileviews::CreateBriefFileView(m_page, *source, source->ViewFlags()));
        return;
    case commands::TFileViewKind::Thumbnails:
        ReplaceView(fileviews::CreateThumbFileView(m_page, *source, source->ViewFlags()));
        return;
    case commands::TFileViewKind::None:
        return;
    }
}

// Compares the stored class with the three kinds that commands know; an unset or other class gives
// None.
commands::TFileViewKind TMainFileViewPage::BackupViewKind() const
{
    if (m_page.BackupViewClass == fileviews::TFileViewClass::Of<fileviews::TColumnsFileView>())
        return commands::TFileViewKind::Columns;
    if (m_page.BackupViewClass == fileviews::TFileViewClass::Of<fileviews::TThumbFileView>())
        return commands::TFileViewKind::Thumbnails;
    if (m_page.BackupViewClass == fileviews::TFileViewClass::Of<fileviews::TBriefFileView>())
        return commands::TFileViewKind::Brief;
    return commands::TFileViewKind::None;
}

// None clears the stored class, so BackupViewKind returns None afterwards. A new kind needs a case
// in both methods, or it will not survive being stored and read back.
void TMainFileViewPage::SetBackupViewKind(commands::TFileViewKind kind)
{
    switch (kind)
    {
    case commands::TFileViewKind::Columns:
        m_page.BackupViewClass = fileviews::TFileViewClass::Of<fileviews::TColumnsFileView>();
        return;
    case commands::TFileViewKind::Brief:
        m_page.BackupViewClass = fileviews::TFileViewClass::Of<fileviews::TBriefFileView>();
        return;
    case commands::TFileViewKind::Thumbnails:
        m_page.BackupViewClass = fileviews::TFileViewClass::Of<fileviews::TThumbFileView>();
        return;
    case commands::TFileViewKind::None:
        m_page.BackupViewClass = {};
        return;
    }
}

std::string TMainFileViewPage::BackupColumnSet() const
{
    return m_page.BackupColumnSet;
}

void TMainFileViewPage::SetBackupColumnSet(std::string_view name)
{
    m_page.BackupColumnSet = std::string(name);
}

std::string TMainFileViewPage::Caption() const
{
    return m_page.Caption();
}

// Moves ownership of the view from its owner to the returned object without changing its parent or
// telling the page. If the page still shows the view when that object dies, its destructor gives
// the view back. A page without a view, or a view without an owner, gives null.
std::unique_ptr<commands::IMainDetachedFileView> TMainFileViewPage::TakeFileView()
{
    fileviews::TFileView* view = m_page.GetFileView();
    framework::Component* owner = view ? view->Owner() : nullptr;
    if (!owner)
        return nullptr;
    return std::make_unique<TMainDetachedFileView>(m_target, owner->ReleaseComponent(*view));
}

int TMainNotebook::PageCount() const
{
    return m_notebook ? m_notebook->PageCount() : 0;
}

// Gives -1 without a notebook, an index that GetPage and MovePage reject.
int TMainNotebook::ActivePageIndex() const
{
    return m_notebook ? m_notebook->ActivePageIndex() : -1;
}

// Indexes outside 0 to PageCount() - 1 give null, so callers can step past either end without
// testing first.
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

// Needs an attached notebook. If no page comes back for the view, an empty one is made, so there
// is a page to return by reference in either case.
commands::IMainFileViewPage& TMainNotebook::NewPage(const commands::IMainFileView& view)
{
    fileviews::TFileViewPage* page = m_notebook->NewPage(ViewOf(view));
    if (!page)
        page = &m_notebook->NewEmptyPage();
    else if (fileviews::TFileView* clone = page->GetFileView())
        m_target.Window().AssignFileViewEvents(*clone);
    return *m_target.PageOf(page);
}

// Both indexes must name existing pages; otherwise the call is ignored and the tabs keep their
// order.
void TMainNotebook::MovePage(int fromIndex, int toIndex)
{
    if (m_notebook && fromIndex >= 0 && toIndex >= 0 && fromIndex < m_notebook->PageCount() &&
        toIndex < m_notebook->PageCount())
        m_notebook->MovePage(fromIndex, toIndex);
}

framework::Rect TMainNotebook::TabScreenBounds(int index) const
{
    if (!m_notebook || index < 0 || index >= m_notebook->PageCount())
        return {};
    return ScreenRect(*m_notebook, m_notebook->TabRect(index));
}

std::string TMainCommandLine::GetText() const
{
    return m_edit.Text();
}

void TMainCommandLine::SetText(std::string_view text)
{
    m_edit.SetText(std::string(text));
}

// Positions are counted in characters, while the edit control counts UTF-16 units. A character
// outside the basic plane takes two units, so with one such character after "a" the control's 3
// becomes 2 here.
int TMainCommandLine::GetCaret() const
{
    // Without a window there is no selection to ask for, and the caret is taken to be at the end
    // of the text.
    if (!m_edit.Handle())
        return static_cast<int>(rtl::Utf8Length(m_edit.Text()));
    DWORD start = 0;
    ::SendMessageW(m_edit.Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
    const std::wstring wide = framework::Widen(m_edit.Text());
    // The text before the caret is cut in UTF-16, turned back to UTF-8 and counted there. With a
    // selection, start is its beginning, so that is the position reported.
    return static_cast<int>(rtl::Utf8Length(framework::Narrow(wide.substr(0, start))));
}

// The reverse of GetCaret: the first position characters are widened, and their length in UTF-16
// units is what the control expects. A negative position counts as 0. Without a window the call
// has no effect and the position is not remembered.
void TMainCommandLine::SetCaret(int position)
{
    if (!m_edit.Handle())
        return;
    const std::string text = m_edit.Text();
    const auto units = static_cast<LPARAM>(
        framework::Widen(rtl::Utf8Copy(text, 0, static_cast<size_t>(position < 0 ? 0 : position))).size());
    ::SendMessageW(m_edit.Handle(), CB_SETEDITSEL, 0, MAKELPARAM(units, units));
}

// Shows the panel alone and leaves the focus where it is; the showAndFocus callback set in
// CommandLine() is the way that moves it.
void TMainCommandLine::ShowWithoutFocus()
{
    m_panel.Show();
}

TMainWindowCommandTarget::TMainWindowCommandTarget(TfrmMain& window)
    : m_window(window)
{
}

// Keeps one adapter for each page, so repeated calls return the same pointer. Each adapter is
// allocated on its own, and so keeps its address while m_pages grows. Null is turned away first,
// or it would get an entry of its own.
TMainFileViewPage* TMainWindowCommandTarget::PageOf(fileviews::TFileViewPage* page)
{
    if (!page)
        return nullptr;
    std::unique_ptr<TMainFileViewPage>& entry = m_pages[page];
    if (!entry)
        entry = std::make_unique<TMainFileViewPage>(*this, *page);
    return entry.get();
}

// The adapter is returned even if the window has no active notebook; its methods then report no
// pages. LeftNotebook and RightNotebook return null instead.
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

// The notebook has to be one of this target's adapters with something attached, or nothing is
// done. The confirm mode and the result cross to the window by value, so their numbers must match
// those that TfrmMain::RemovePage uses.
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

// A reference kept from an earlier call changes its meaning at the next one, as the same adapter
// is pointed at the view that is active then. To hold on to a certain view, go through its page.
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

void TMainWindowCommandTarget::CopyFiles(std::string_view targetPath, bool showDialog, int32_t queueId)
{
    m_window.CopyFiles(std::string(targetPath), showDialog, queueId);
}

void TMainWindowCommandTarget::MoveFiles(std::string_view targetPath, bool showDialog, int32_t queueId)
{
    m_window.MoveFiles(std::string(targetPath), showDialog, queueId);
}

// The setting is a bit mask in which the enumerator's value is the bit number. With a mask of 5
// (binary 101), value 2 is confirmed and value 1 is not, so reordering the enumeration would
// change the meaning of stored settings.
bool TMainWindowCommandTarget::IsConfirmed(commands::TFileOpConfirmation member) const
{
    return (m_window.Settings().fileOperationsConfirmations >> static_cast<int>(member)) & 1;
}

bool TMainWindowCommandTarget::UseTrash() const
{
    return m_window.Settings().fileOperationsUseTrash;
}

// Without stored histories the names go by a list that lasts as long as the program. It is static
// so that the dialog finds the same list on the next call.
bool TMainWindowCommandTarget::ShowMkDir(std::string& name)
{
    static config::THistoryList s_sessionHistory;
    config::THistories* histories = m_window.Histories();
    return controls::ShowMkDir(histories ? (*histories)[config::HistoryKind::CreateDirectories] : s_sessionHistory,
                               name);
}

void TMainWindowCommandTarget::ShowCommandLineHistory(std::optional<bool> treeView)
{
    m_window.ShowCommandLineHistory(treeView);
}

// Made on first use and kept. It holds references to the edit and its panel, so both controls must
// exist by then and outlive it. The callback goes through the window because showing the line
// depends on its layout setting and the current source.
commands::IMainCommandLine& TMainWindowCommandTarget::CommandLine()
{
    if (!m_commandLine)
    {
        m_commandLine = std::make_unique<TMainCommandLine>(*m_window.edtCommand, *m_window.pnlCommand);
        m_commandLine->showAndFocus = [this] { m_window.ShowCommandLine(true); };
    }
    return *m_commandLine;
}

} // namespace mainwindow

namespace mainwindow
{

framework::Control* TMainWindowCommandTarget::MenuOwner()
{
    return &m_window;
}

// Changes the setting alone; AttachMainMenu is what puts the menu on the window or takes it off.
void TMainWindowCommandTarget::StoreMainMenuShown(bool shown)
{
    m_window.EditSettings().layoutMainMenu = shown;
}

bool TMainWindowCommandTarget::IsMainMenuAttached() const
{
    return m_window.Menu() != nullptr;
}

// Detaching leaves mnuMain itself in place, so it can be attached again later.
void TMainWindowCommandTarget::AttachMainMenu(bool attach)
{
    m_window.SetMenu(attach ? m_window.mnuMain : nullptr);
}

void TMainWindowCommandTarget::Repaint()
{
    m_window.Repaint();
}

// Stores the share without moving anything; RelayoutPanels has to follow, as it runs the resize
// handler of the panels.
void TMainWindowCommandTarget::StorePanelsSplitPercent(int percent)
{
    m_window.PanelsSplitterPercent = percent;
}

void TMainWindowCommandTarget::RelayoutPanels()
{
    m_window.pnlNotebooksResize();
}

// Covers the notebook's client area in screen coordinates, or an empty rectangle if that side has
// no notebook.
framework::Rect TMainWindowCommandTarget::PanelScreenBounds(commands::TFilePanelSelect side) const
{
    const fileviews::TFileViewNotebook* notebook =
        side == commands::TFilePanelSelect::Left ? m_window.LeftNotebook : m_window.RightNotebook;
    return notebook ? ScreenRect(*notebook, notebook->ClientRect()) : framework::Rect();
}

// Returns null when the left side has no view, whereas ActiveFrame returns an empty adapter. Left
// and right have adapters of their own, so asking for them does not disturb the active one.
commands::IMainFileView* TMainWindowCommandTarget::FrameLeft()
{
    m_left.Attach(m_window.FrameLeft());
    return m_left.View() ? &m_left : nullptr;
}

commands::IMainFileView* TMainWindowCommandTarget::FrameRight()
{
    m_right.Attach(m_window.FrameRight());
    return m_right.View() ? &m_right : nullptr;
}

commands::IMainNotebook* TMainWindowCommandTarget::LeftNotebook()
{
    m_leftNotebook.Attach(m_window.LeftNotebook);
    return m_window.LeftNotebook ? &m_leftNotebook : nullptr;
}

commands::IMainNotebook* TMainWindowCommandTarget::RightNotebook()
{
    m_rightNotebook.Attach(m_window.RightNotebook);
    return m_window.RightNotebook ? &m_rightNotebook : nullptr;
}

// Any value other than 1 counts as the left side.
commands::TFilePanelSelect TMainWindowCommandTarget::SelectedPanel() const
{
    return m_window.SelectedPanel == 1 ? commands::TFilePanelSelect::Right : commands::TFilePanelSelect::Left;
}

void TMainWindowCommandTarget::SetSelectedPanel(commands::TFilePanelSelect side)
{
    // The cast relies on Left being 0 and Right being 1, the numbers the window uses for its
    // sides.
    m_window.SetSelectedPanel(static_cast<int32_t>(side));
}

bool TMainWindowCommandTarget::TabOptionSet(commands::TTabOption option) const
{
    // Stays 0 for a value outside the enumeration, and the test below then gives false.
    int32_t bit = 0;
    switch (option)
    {
    case commands::TTabOption::ConfirmCloseAll:
        bit = config::kTabsConfirmCloseAll;
        break;
    case commands::TTabOption::NewTabInForeground:
        bit = config::kTabsOpenForeground;
        break;
    case commands::TTabOption::LockedTabsWithAsterisk:
        bit = config::kTabsLockedAsterisk;
        break;
    }
    return (m_window.Settings().tabsOptions & bit) != 0;
}

// One menu, owned by the window, is reused for each popup. Its items are cleared before filling
// and not after Popup, so an item and its handler stay in place until the next popup.
void TMainWindowCommandTarget::PopupTabsMenu(const std::vector<commands::TTabsMenuEntry>& entries,
                                             framework::Point point)
{
    if (!m_tabsMenu)
        m_tabsMenu = &m_window.Make<framework::PopupMenu>();
    m_tabsMenu->Items().Clear();
    // The tag is captured by value, because the entries belong to the caller and may be gone when
    // an item is clicked.
    for (const commands::TTabsMenuEntry& entry : entries)
        m_tabsMenu->Add(entry.caption,
                        [this, tag = entry.tag](framework::MenuItem&) { m_window.Commands().TabsMenuItemClick(tag); });
    m_tabsMenu->Popup(point, &m_window);
}

bool TMainWindowCommandTarget::SaveDirHistorySetting() const
{
    return m_window.Settings().history.saveDirHistory;
}

// fileName goes in as the suggestion and comes back as the choice. On cancel it keeps its old
// value and the result is false.
bool TMainWindowCommandTarget::AskTabsFileName(bool save, std::string& fileName)
{
    std::unique_ptr<framework::FileDialog> dialog;
    if (save)
        dialog = std::make_unique<framework::SaveDialog>();
    else
        dialog = std::make_unique<framework::OpenDialog>();
    dialog->defaultExt = "tab";
    dialog->filter = "*.tab|*.tab";
    dialog->fileName = fileName;
    if (!dialog->Execute(&m_window))
        return false;
    fileName = dialog->fileName;
    return true;
}

config::IFavoriteTabsHost* TMainWindowCommandTarget::TabsHost()
{
    return &m_window.FavoriteTabsHost();
}

config::IConfigFiles* TMainWindowCommandTarget::TabFiles()
{
    return &config::SystemConfigFiles();
}

int32_t TMainWindowCommandTarget::DifferFramePosAfterCompSetting() const
{
    return m_window.Settings().toolsDifferFramePosAfterComp;
}

bool TMainWindowCommandTarget::SeparateTreeSetting() const
{
    return m_window.Settings().layoutSeparateTree;
}

// Stores the choice alone; UpdateTreePanelVisibility makes the window act on it.
void TMainWindowCommandTarget::StoreSeparateTreeSetting(bool separate)
{
    m_window.EditSettings().layoutSeparateTree = separate;
}

void TMainWindowCommandTarget::UpdateTreePanelVisibility()
{
    m_window.UpdateShellTree();
}

bool TMainWindowCommandTarget::IsTreePanelShown() const
{
    return m_window.TreePanel && m_window.TreePanel->Visible();
}

// Ignored when there is no tree or it cannot take the focus at the moment, for example while
// hidden.
void TMainWindowCommandTarget::FocusTreeView()
{
    if (framework::Control* tree = m_window.ShellTreeView; tree && tree->CanFocus())
        tree->SetFocus();
}

// Has to be paired with EnableAutoLayout, on early exits too, or the window's controls stay
// unaligned.
void TMainWindowCommandTarget::DisableAutoLayout()
{
    m_window.DisableAlign();
}

void TMainWindowCommandTarget::EnableAutoLayout()
{
    m_window.EnableAlign();
}

bool TMainWindowCommandTarget::IsQuickViewShown() const
{
    return fileviews::IsQuickViewShown();
}

void TMainWindowCommandTarget::QuickViewClose()
{
    fileviews::QuickViewClose();
}

void TMainWindowCommandTarget::UpdateDriveButtons(commands::TFilePanelSelect side)
{
    if (fileviews::TFileViewNotebook* notebook =
            side == commands::TFilePanelSelect::Left ? m_window.LeftNotebook : m_window.RightNotebook)
        m_window.UpdateSelectedDrive(*notebook);
}

void TMainWindowCommandTarget::ShowDrivesList(commands::TFilePanelSelect side)
{
    m_window.ShowDrivesList(static_cast<int32_t>(side));
}

void TMainWindowCommandTarget::ClearLogWindow()
{
    m_window.seLogWindow->Clear();
}

void TMainWindowCommandTarget::MinimizeMainWindow()
{
    m_window.MinimizeWindow();
}

void TMainWindowCommandTarget::CloseMainWindow()
{
    m_window.Close();
}

bool TMainWindowCommandTarget::MainToolBarShown() const
{
    return m_window.Settings().layoutButtonBarEnabled;
}

void TMainWindowCommandTarget::StoreMainToolBarShown(bool shown)
{
    m_window.EditSettings().layoutButtonBarEnabled = shown;
}

void TMainWindowCommandTarget::UpdateWindowView()
{
    m_window.UpdateWindowView();
}

void TMainWindowCommandTarget::ClickMenuEntry(framework::MenuItem& entry)
{
    entry.Click();
}

// False when the window has no main toolbar, just as when the toolbar does not execute the item.
bool TMainWindowCommandTarget::ExecuteMainToolBarItem(toolbar::TLUXToolItem& item)
{
    return m_window.MainToolBar && m_window.MainToolBar->ExecuteToolItem(item);
}

void TMainWindowCommandTarget::ClickToolBarItem(commands::TToolBarSelect bar, std::string_view id)
{
    toolbar::TLUXToolBar* toolBar =
        bar == commands::TToolBarSelect::Main ? m_window.MainToolBar : m_window.MiddleToolBar;
    if (toolBar)
        toolBar->ClickItem(id);
}

// The switch has no default, so a compiler can warn about an option without a case. The final
// return serves values outside the enumeration.
bool TMainWindowCommandTarget::TreeViewMenuOptionSet(commands::TTreeViewMenuOption option) const
{
    const config::TMainSettings& s = m_window.Settings();
    switch (option)
    {
    case commands::TTreeViewMenuOption::DirectoryHotlistFromCommand:
        return s.treeViewMenuUseTVMDirectoryHotlistFMC;
    case commands::TTreeViewMenuOption::DirectoryHotlistFromDoubleClick:
        return s.treeViewMenuUseTVMDirectoryHotlistFDC;
    case commands::TTreeViewMenuOption::DirHistory:
        return s.treeViewMenuUseTVMDirHistory;
    case commands::TTreeViewMenuOption::ViewHistory:
        return s.treeViewMenuUseTVMViewHistory;
    case commands::TTreeViewMenuOption::CommandLineHistory:
        return s.treeViewMenuUseTVMCommandLineHistory;
    case commands::TTreeViewMenuOption::FavoriteTabsFromCommand:
        return s.treeViewMenuUseTVMFavoriteTabsFMC;
    case commands::TTreeViewMenuOption::FavoriteTabsFromDoubleClick:
        return s.treeViewMenuUseTVMFavoriteTabsFDC;
    }
    return false;
}

framework::Point TMainWindowCommandTarget::MouseScreenPos() const
{
    // Starts at zero, so if Windows refuses to report the cursor the result is the point 0, 0 and
    // not garbage.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

void TMainWindowCommandTarget::ShowDirHotList(const commands::TMenuPlacement& placement)
{
    m_window.ShowDirHotList(placement);
}

void TMainWindowCommandTarget::ShowDirHistory(const commands::TMenuPlacement& placement)
{
    m_window.ShowDirHistory(placement);
}

void TMainWindowCommandTarget::ShowViewHistory(const commands::TMenuPlacement& placement)
{
    m_window.ShowViewHistoryMenu(placement);
}

bool TMainWindowCommandTarget::MainMenuSetting() const
{
    return m_window.Settings().layoutMainMenu;
}

void TMainWindowCommandTarget::ChooseFromMainMenu(const framework::Rect& bounds)
{
    m_window.ChooseFromMainMenu(bounds);
}

config::TFavoriteTabsList* TMainWindowCommandTarget::FavoriteTabs()
{
    return m_window.FavoriteTabsList();
}

bool TMainWindowCommandTarget::FavoriteTabsOptionSet(commands::TFavoriteTabsOption option) const
{
    const config::TMainSettings& s = m_window.Settings();
    switch (option)
    {
    case commands::TFavoriteTabsOption::GotoConfigAfterSave:
        return s.favoriteTabsOptionsGotoConfigAftSav;
    case commands::TFavoriteTabsOption::GotoConfigAfterResave:
        return s.gotoConfigAftReSav;
    // Shares the toolbar's error setting, so changing that one affects the favorite tabs as well.
    case commands::TFavoriteTabsOption::ReportErrorWithCommands:
        return s.layoutButtonBarReportErrorWithCommands;
    }
    return false;
}

void TMainWindowCommandTarget::ShowFavoriteTabsMenu(const commands::TMenuPlacement& placement)
{
    m_window.ShowFavoriteTabsMenu(placement);
}

void TMainWindowCommandTarget::ShowFavoriteTabsOptions()
{
    options::ShowFavoriteTabsOptionsPage();
}

void TMainWindowCommandTarget::WorkWithDirectoryHotlist(const commands::THotlistActionRequest& request)
{
    options::WorkWithDirectoryHotlistInOptions(request.action, request.sourcePath, request.targetPath, request.index);
}

void TMainWindowCommandTarget::ShowOptionsByName(const std::string& pageClassName)
{
    options::ShowOptionsByName(pageClassName);
}

// Quick view and font zoom.

void TMainWindowCommandTarget::QuickViewShow()
{
    // The preview takes the active page of the inactive side and follows the view of the active
    // side. If either is missing, nothing happens.
    fileviews::TFileViewNotebook* other = m_window.NotActiveNotebook();
    fileviews::TFileView* view = m_window.ActiveFrame();
    fileviews::TFileViewPage* page = other ? other->GetActivePage() : nullptr;
    if (page == nullptr || view == nullptr)
        return;
    fileviews::QuickViewShow(*page, *view, m_window.actionLst->Find("actQuickView"));
}

commands::TFontSizeRange TMainWindowCommandTarget::MainFontSize() const
{
    const config::TRVFontOptions& font = m_window.Settings().fonts[config::rvfMain];
    return {font.size, font.minValue, font.maxValue};
}

// Writes the size without limiting it, so the caller has to keep it within the range that
// MainFontSize returns. Views are not refreshed here.
void TMainWindowCommandTarget::StoreMainFontSize(int size)
{
    m_window.EditSettings().fonts[config::rvfMain].size = size;
}

bool TMainWindowCommandTarget::NtfsHourTimeDelay() const
{
    return m_window.Settings().fileOperationsNtfsHourTimeDelay;
}

bool TMainWindowCommandTarget::ShowsCurrentDirectory() const
{
    return m_window.Settings().layoutCurrentDirectory;
}

// Does nothing if the action list or the action is missing, as the checked state lives in the
// action itself.
void TMainWindowCommandTarget::ToggleSyncChangeDir()
{
    framework::Action* sync = m_window.actionLst ? m_window.actionLst->Find("actSyncChangeDir") : nullptr;
    if (!sync)
        return;
    sync->SetChecked(!sync->Checked());
    // Read after the flip, so this is the case of switching on: the active view's folder becomes
    // the base for synchronised navigation, without its trailing delimiter. Switching off leaves
    // the old base, which the next switching on replaces if there is an active view.
    if (sync->Checked())
        if (fileviews::TFileView* view = m_window.ActiveFrame())
            m_window.SyncNavigationBase = ExcludeTrailingDelimiter(view->GetCurrentPath());
}

} // namespace mainwindow
