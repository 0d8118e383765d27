// The active panel and the answers to the four events of every view: before and after a path
// change (tab locks, the switch to a plug-in's own columns, synchronous navigation, the folder
// history), activation and a change of the file list.
#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
// Before the system headers, which rename the sources' GetClassName that it calls.
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/BriefFileView.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/ThumbFileView.h"
#include "foundation/ResourceStrings.h"
#include "main/window/MainWindow.h"
#include "main/window/ViewEventsLogic.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <climits>

namespace mainwindow
{

using filesources::IFileSourceRef;
using fileviews::TChangePathReason;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using fileviews::TFileViewPage;

namespace
{

// Decides what happens around each path change of a view. The before handler can refuse the
// change, send it to another tab, or let the automatic switch replace the view and repeat the
// change there, which also counts as a refusal for the old view. The after handler updates
// history, tree, caption and drive display, and with synchronous navigation on it moves the other
// panel, whose own before handler then checks that target. The two handlers share
// SyncNavigationBase, the active panel's last path without its trailing delimiter, and
// SyncNavigationUp, the direction of the current step.
const foundation::ResourceString rsMsgTabLockedOpenInNewTab{"ulng.rsmsgtablockedopeninnewtab",
                                                            "This tab (%s) is locked! Open directory in another tab?"};

// Null when the view sits on no notebook page, since dynamic_cast passes a null pointer through;
// callers must test the result.
TFileViewPage* PageOf(const TFileView& view)
{
    return dynamic_cast<TFileViewPage*>(view.GetNotebookPage());
}

// Ignores case, so paths that differ only in case count as the same place.
bool SameText(std::string_view a, std::string_view b)
{
    return rtl::CompareText(a, b) == 0;
}

// The page's tag guards the automatic switch against the changes it makes itself.
class TSwitchGuard
{
public:
    explicit TSwitchGuard(TFileViewPage& page)
        : m_page(page)
    {
        m_page.SetTag(INT32_MAX);
    }
    // Resets to 0 rather than to an earlier tag. No positive value is lost, because
    // FileViewAutoSwitch returns on a tag of 1 or more before it makes a guard.
    ~TSwitchGuard() { m_page.SetTag(0); }
    TSwitchGuard(const TSwitchGuard&) = delete;
    TSwitchGuard& operator=(const TSwitchGuard&) = delete;

private:
    TFileViewPage& m_page;
};

} // namespace

// Each lambda keeps the window pointer, so the window must outlive any event the view can raise.
// Only OnBeforeChangePath returns an answer: false stops the change in that view.
void TfrmMain::AssignFileViewEvents(TFileView& view)
{
    view.OnBeforeChangePath = [this](TFileView& fileView, const IFileSourceRef& newFileSource, TChangePathReason mode,
                                     const std::string& newPath)
    { return FileViewBeforeChangePath(fileView, newFileSource, mode, newPath); };
    view.OnAfterChangePath = [this](TFileView& fileView) { FileViewAfterChangePath(fileView); };
    view.OnActivate = [this](TFileView& fileView) { FileViewActivate(fileView); };
    view.OnFileListChanged = [this](TFileView& fileView) { FileViewFilesChanged(fileView); };
}

// The panel is selected before its view takes the focus. If that focus raises OnActivate,
// SetSelectedPanel then finds the panel already selected and returns at once.
void TfrmMain::SetActiveFrame(int32_t panel)
{
    SetSelectedPanel(panel);
    if (TFileView* view = ActiveFrame())
        FocusFileView(*view);
}

void TfrmMain::SetSelectedPanel(int32_t panel)
{
    if (panel == SelectedPanel)
        return;
    // Set before the updates below, which work from the active view.
    SelectedPanel = panel;
    SyncTreeToActivePath();
    UpdateCaption();
    UpdateCommandLinePath();
    // Synchronous navigation measures each step from the active panel's previous path, so a change
    // of panel needs a new base. With the old one, the next step would be compared with a folder
    // of the other panel.
    if (framework::Action* sync = actionLst->Find("actSyncChangeDir"); sync && sync->Checked())
        if (TFileView* view = ActiveFrame())
            SyncNavigationBase = ExcludeTrailingDelimiter(view->GetCurrentPath());
}

void TfrmMain::FocusFileView(TFileView& view)
{
    // Before the window shows (the start, or hidden to the tray) no control can take the focus: the view
    // is then the one the show focuses, not the first tab stop of whatever windows were made first, whose
    // focus would select its panel.
    if (view.CanFocus() || !Visible())
        view.SetFocus();
    const IFileSourceRef fileSource = view.GetFileSource();
    // The terminal follows only to sources with direct access, whose paths are real folders, and
    // it does so whether or not the focus moved above.
    if (fileSource && fileSource->GetProperties().Contains(filesources::fspDirectAccess) &&
        m_settings->layoutTermWindow)
        ChangeTerminalDirectory(view.GetCurrentPath());
}

// Returns true to let the view go on with the change. False means it must stay where it is, either
// because the change was refused or because it has been carried out in another tab or in a
// replacement view.
bool TfrmMain::FileViewBeforeChangePath(TFileView& fileView, const IFileSourceRef& newFileSource,
                                        TChangePathReason mode, const std::string& newPath)
{
    TFileViewPage* page = PageOf(fileView);
    if (!page)
        return true;
    bool result = true;
    fileviews::TTabLockState lockState = page->LockState;
    if (lockState == fileviews::tlsPathLocked)
    {
        const std::string question = rtl::Format(rsMsgTabLockedOpenInNewTab.Str(), {page->Caption()});
        // Any answer but Yes, including closing the box, leaves the tab alone and ends the change
        // here, before the synchronous navigation checks.
        if (controls::MsgBox(question, {filesources::msmbYes, filesources::msmbCancel}, filesources::msmbCancel,
                             filesources::msmbCancel) != filesources::msmbYes)
            return false;
        // After a Yes the path-locked tab takes the same route as one that opens folders in new
        // tabs.
        lockState = fileviews::tlsDirsInNewTab;
    }
    if (lockState == fileviews::tlsDirsInNewTab)
    {
        // The locked tab itself stays put, even when no source was given and so nothing is opened.
        result = false;
        TFileViewNotebook* notebook = page->GetNotebook();
        if (newFileSource && notebook)
        {
            TFileViewPage* existing = nullptr;
            // Both address and path must match, as two sources can have equal paths. The loop
            // stops at the first match, so the leftmost of several duplicates is activated.
            if (m_settings->tabsOptions & config::kTabsReuseExisting)
                for (int i = 0; i < notebook->PageCount() && !existing; ++i)
                    if (TFileView* view = notebook->GetFileViewOnPage(i);
                        view && SameText(view->GetCurrentAddress(), newFileSource->GetCurrentAddress()) &&
                        SameText(view->GetCurrentPath(), newPath))
                        existing = notebook->GetPage(i);
            if (existing)
                existing->MakeActive();
            else if (TFileViewPage* newPage = notebook->NewPage(&fileView))
            {
                if (TFileView* view = newPage->GetFileView())
                    view->AddFileSource(newFileSource, newPath);
                newPage->MakeActive();
            }
        }
    }

    // A separate pointer, because FileViewAutoSwitch takes it by reference and may point it at a
    // replacement view.
    TFileView* view = &fileView;
    // Skipped when a lock has refused the change, so a locked tab does not get its view replaced.
    if (result && newFileSource && !FileViewAutoSwitch(newFileSource, view, mode, newPath))
        return false;

    framework::Action* sync = actionLst->Find("actSyncChangeDir");
    // The inactive view normally moves because the active one did, through
    // FileViewAfterChangePath. If it cannot follow, the mode is switched off, otherwise the panels
    // would drift apart and later steps would start from unrelated folders.
    if (sync && sync->Checked() && view == NotActiveFrame())
    {
        if (!result)
            sync->SetChecked(false);
        else if (newFileSource && !newFileSource->SetCurrentWorkingDirectory(newPath))
        {
            sync->SetChecked(false);
            result = false;
        }
        else if (!SyncNavigationUp)
        {
            // A null new source means the path changes within the view's present one. The
            // existence test applies to steps down or sideways only; SyncNavigationUp skips it for
            // a move to the parent.
            const IFileSourceRef fileSource = newFileSource ? newFileSource : view->GetFileSource();
            if (fileSource && !fileSource->FileSystemEntryExists(ExcludeTrailingDelimiter(newPath)))
            {
                sync->SetChecked(false);
                result = false;
            }
        }
    }
    return result;
}

// Returns true when the caller should go on with the change in the present view. False means the
// view was replaced, the change was already made on the new one, and fileView now points to it.
bool TfrmMain::FileViewAutoSwitch(const IFileSourceRef& fileSource, TFileView*& fileView, TChangePathReason mode,
                                  const std::string& path)
{
    // Moves within the same source object need no switch, so the column set is considered only
    // when the source changes.
    if (!fileSource || !fileView || fileSource.Get() == fileView->GetFileSource().Get())
        return true;
    TFileViewPage* page = PageOf(*fileView);
    // A positive tag means a switch on this page is still running, and this call comes from a
    // change made by it.
    if (!page || page->Tag() >= 1)
        return true;
    const TSwitchGuard guard(*page);
    // Read now, because after the replacement the old pointer can no longer be compared with the
    // active view.
    const bool wasActive = fileView == ActiveFrame();
    // The history entry a jump goes to, taken before the view is replaced.
    const std::pair<int, int> jumpTarget = fileView->HistoryJumpTarget();

    // The new view, made on the page from the old one; null when the view stays.
    std::function<TFileView&(framework::Control & page, const TFileView& old)> replacement;
    if (fileSource->GetProperties().Contains(filesources::fspOwnColumnSet))
    {
        const std::string fileSystem = fileSource->GetFileSystem();
        // The angle brackets mark a set made for a file system: the name abc gives the set <abc>.
        const std::string setName = "<" + fileSystem + ">";
        fileviews::TPanelColumnsList& sets = fileviews::ColumnSetList();
        fileviews::TPanelColumnsClass* set = sets.GetColumnSet(setName, fileSystem);
        // The first visit builds the set from the source's default view and adds it to the shared
        // list, so later visits find it there. If the source offers no default view, set stays
        // null and the view is left as it is.
        if (!set)
        {
            filesources::TFileSourceFields columns;
            if (fileSource->GetDefaultView(columns))
            {
                std::vector<int32_t> widths;
                for (const filesources::TFileSourceField& column : columns)
                    widths.push_back(column.Width);
                // The widths are scaled together to the view's client width, and the result is
                // read by column index below, so it must keep one entry per column.
                widths = ScaleDefaultViewWidths(widths, fileView->ClientWidth());
                auto made = std::make_unique<fileviews::TPanelColumnsClass>();
                for (size_t i = 0; i < columns.size(); ++i)
                    made->Add(columns[i].Header, columns[i].Content, widths[i], static_cast<int32_t>(columns[i].Align));
                made->Name = setName;
                made->FileSystem = fileSystem;
                // The pointer stays valid after the move, which hands over ownership but leaves
                // the object in place.
                set = made.get();
                sets.Add(std::move(made));
            }
        }
        if (set)
        {
            // The class, and for a columns view its set name, are saved before the switch so that
            // leaving the source can restore them.
            page->BackupViewClass = fileView->FileViewClass();
            if (auto* columnsView = dynamic_cast<fileviews::TColumnsFileView*>(fileView))
            {
                page->BackupColumnSet = columnsView->ColumnSetName();
                columnsView->SetColumnSet(setName);
            }
            else
                replacement = [setName](framework::Control& parent, const TFileView& old) -> TFileView&
                { return fileviews::CreateColumnsFileView(parent, old, setName, old.ViewFlags()); };
            // A non-empty mark tells a later change that this page was switched automatically and
            // has something to restore.
            page->AutoSwitchMark = fileSystem;
        }
    }
    else if (!page->AutoSwitchMark.empty())
    {
        // Reached on the way to a source without its own columns. Clearing the mark makes the
        // restore happen once, so a view type the user picks afterwards is kept.
        page->AutoSwitchMark.clear();
        const fileviews::TFileViewClass backup = page->BackupViewClass;
        // A view of another class must be made anew; one that already has the saved class only
        // gets its column set back.
        if (backup && !backup.isClassOf(*fileView))
            replacement = [backup, setName = page->BackupColumnSet](framework::Control& parent,
                                                                    const TFileView& old) -> TFileView&
            {
                TFileView& made = backup.createClone(parent, old);
                if (auto* columnsView = dynamic_cast<fileviews::TColumnsFileView*>(&made))
                    columnsView->SetColumnSet(setName);
                return made;
            };
        else if (auto* columnsView = dynamic_cast<fileviews::TColumnsFileView*>(fileView))
            columnsView->SetColumnSet(page->BackupColumnSet);
    }
    if (!replacement)
        return true;

    // The old view is on the call stack: it leaves the page now and is freed from the message queue.
    TFileView* old = fileView;
    if (framework::Component* owner = old->Owner())
    {
        // std::function needs a copyable callable, which a lambda holding a unique_ptr is not,
        // hence the shared_ptr around it. The queued call keeps the old view alive while the
        // replacement is copied from it and the callers return through it.
        auto owned = std::make_shared<std::unique_ptr<framework::Component>>(owner->ReleaseComponent(*old));
        framework::Application::Instance().QueueAsyncCall([this, owned] { FileViewFreeAsync(std::move(*owned)); },
                                                          this);
    }
    old->SetParent(nullptr);
    TFileView& made = replacement(*page, *old);
    fileView = &made;
    // The page's listener learns of the new view before the path change below runs on it.
    if (page->OnChangeFileView)
        page->OnChangeFileView(made);
    if (wasActive && made.CanFocus())
        made.SetFocus();

    // The old view's change is cancelled by the false returned below, so the same change is
    // repeated on the new view, in the form that matches its reason.
    switch (mode)
    {
    case fileviews::cpNewFileSource:
        made.AddFileSource(fileSource, path);
        break;
    case fileviews::cpLeaveFileSource:
        made.RemoveCurrentFileSource();
        break;
    case fileviews::cpChangePath:
        // A jump in the history goes to the same entry of the copied history.
        if (jumpTarget.first >= 0)
            made.GoToHistoryIndex(jumpTarget.first, jumpTarget.second);
        break;
    }
    return false;
}

void TfrmMain::FileViewAfterChangePath(TFileView& fileView)
{
    TFileViewPage* page = PageOf(fileView);
    TFileViewNotebook* notebook = page ? page->GetNotebook() : nullptr;
    // Tabs in the background may change too, but drive, command line, hint and history follow only
    // the visible page of each notebook.
    if (!notebook || notebook->GetActivePage() != page)
        return;
    if (const IFileSourceRef fileSource = fileView.GetFileSource())
    {
        if (fileSource->IsClass<filesources::TFileSystemFileSource>())
        {
            AddToDirectoryHistory(DirectoryHistory(), fileView.GetCurrentPath());
            SyncTreeToActivePath();
            UpdateCaption();
        }
        framework::Action* sync = actionLst->Find("actSyncChangeDir");
        // Only the active view drives the other one. The move made here raises this event for the
        // inactive view, which fails this test, so the panels do not chase each other.
        if (sync && sync->Checked() && &fileView == ActiveFrame())
        {
            const std::string path = ExcludeTrailingDelimiter(fileView.GetCurrentPath());
            const TSyncNavigationStep step = SyncNavigationStep(SyncNavigationBase, path);
            // Stored before the other view moves, because its before handler reads it during that
            // move.
            SyncNavigationUp = step.up;
            TFileView* other = NotActiveFrame();
            if (step.action == TSyncNavigationStep::snStop || !other)
                sync->SetChecked(false);
            else if (step.action == TSyncNavigationStep::snEnterChild)
                other->SetCurrentPath(other->GetCurrentPath() + step.child + "\\");
            else
                other->ChangePathToParent(true);
            // Checked again after the move, since the other view's before handler may have
            // switched the mode off; the base is then emptied.
            SyncNavigationBase = sync->Checked() ? path : std::string();
        }
        UpdateSelectedDrive(*notebook);
        UpdateCommandLinePath();
    }
    notebook->SetHint(fileView.GetCurrentPath());
}

void TfrmMain::FileViewActivate(TFileView& fileView)
{
    if (TFileViewPage* page = PageOf(fileView))
        if (TFileViewNotebook* notebook = page->GetNotebook())
        {
            SetSelectedPanel(notebook->NotebookSide);
            UpdateSelectedDrive(*notebook);
            UpdateFreeSpace(notebook->NotebookSide, false);
        }
    // Runs even for a view without a page, as it reads the active view and not the one passed in.
    UpdateViewTypeActions();
}

void TfrmMain::FileViewFilesChanged(TFileView& fileView)
{
    if (TFileViewPage* page = PageOf(fileView))
        if (TFileViewNotebook* notebook = page->GetNotebook(); notebook && notebook->GetActivePage() == page)
            UpdateFreeSpace(notebook->NotebookSide, false);
}

void TfrmMain::UpdateViewTypeActions()
{
    const TFileView* view = ActiveFrame();
    // A null view fails all three casts, which leaves all three actions unchecked.
    const bool columns = dynamic_cast<const fileviews::TColumnsFileView*>(view) != nullptr;
    const bool brief = dynamic_cast<const fileviews::TBriefFileView*>(view) != nullptr;
    const bool thumbnails = dynamic_cast<const fileviews::TThumbFileView*>(view) != nullptr;
    for (const auto& [name, checked] :
         {std::pair{"actColumnsView", columns}, {"actBriefView", brief}, {"actThumbnailsView", thumbnails}})
        if (framework::Action* action = actionLst->Find(name))
            action->SetChecked(checked);
}

void TfrmMain::UpdateCaption()
{
    const TFileView* view = ActiveFrame();
    const IFileSourceRef fileSource = view ? view->GetFileSource() : IFileSourceRef();
    // showPath implies a view, because the source comes from one; the dereference below relies on
    // that.
    const bool showPath = m_settings->showCurDirTitleBar && fileSource &&
                          fileSource->GetProperties().Contains(filesources::fspDirectAccess);
    SetCaption(MainCaption(MainTitle, showPath, showPath ? view->GetCurrentPath() : std::string()));
}

config::THistoryList& TfrmMain::DirectoryHistory()
{
    // Uses the environment's navigation history when one is supplied, otherwise the window's own
    // list. The result is a reference, so additions go straight into that list.
    return m_environment.histories ? (*m_environment.histories)[config::HistoryKind::Navigation] : m_directoryHistory;
}

// Runs from the message queue, when the old view's own methods are no longer on the call stack, so
// destroying it here cannot pull an object from under a running call.
void TfrmMain::FileViewFreeAsync(std::unique_ptr<framework::Component> view)
{
    view.reset();
}

} // namespace mainwindow
