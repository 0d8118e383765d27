// How a view moves: within its source, into and out of sources, through its history, to the parent
// or a child folder, and by choosing a file. Every move passes BeforeChangePath and ends in
// AfterChangePath; the listener sits on exactly the shown source and the watch on the shown path.
#include "filesources/FileSourceUtil.h"
#include "filesources/SearchResultFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/Keyboard.h"
#include "foundation/PathUtils.h"
#include "foundation/Quoting.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/Notebook.h"

// The system headers name these as macros; the file sources mean their own methods.
#undef GetClassName
#undef GetObject

namespace fileviews
{

namespace
{

// Built on first use and looked up again for each call, so the services may be set before or after
// the first view exists.
TFileViewServices& Services()
{
    static TFileViewServices s_services;
    return s_services;
}

void ShowErrorBox(const std::string& caption, const std::string& text)
{
    if (Services().showError)
        Services().showError(caption, text);
    else
        framework::ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
}

constexpr uint16_t kKeyBack = 0x08;
constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeySelect = 0x29;
// Shift, Alt, Ctrl, Meta and AltGr: the modifiers that make Enter something else.
constexpr unsigned kModifiers =
    foundation::ssShift | foundation::ssAlt | foundation::ssCtrl | foundation::ssMeta | foundation::ssAltGr;

} // namespace

void SetFileViewServices(TFileViewServices services)
{
    Services() = std::move(services);
}

const TFileViewServices& FileViewServices()
{
    return Services();
}

// Asks whether a move may go ahead and, if so, takes the source to the new folder. On false the
// caller must leave history, listener and watch as they are. A null source skips the directory
// change and passes, provided the path is not empty and the handler agrees.
bool TFileView::BeforeChangePath(const IFileSourceRef& newFileSource, TChangePathReason reason,
                                 std::string_view newPath)
{
    if (newPath.empty())
        return false;
    if (OnBeforeChangePath && !OnBeforeChangePath(*this, newFileSource, reason, std::string(newPath)))
        return false;
    // Stored while the history still points at the folder being left, so that GoToHistoryIndex can
    // restore the focus there. It stays stored even if the directory change below fails.
    m_history.SetFilenameForCurrentPath(GetActiveFileName());
    if (newFileSource && !newFileSource->SetCurrentWorkingDirectory(newPath))
    {
        const std::string message = "Change current directory to \"" + std::string(newPath) + "\" failed!";
        if (const framework::Form* form = ParentForm(); form && form->IsVisible())
            ShowErrorBox("Error", message);
        foundation::LogDebug(message);
        return false;
    }
    return true;
}

// Drops the state kept for the former path, a waiting reload included, and loads the new list. The
// history must already be at its new entry, because the caption is made from GetCurrentPath.
void TFileView::AfterChangePath()
{
    m_lastActiveFileName.clear();
    m_requestedActiveFileName.clear();
    m_reloadPending = false;
    m_reloadTimer->SetEnabled(false);
    m_listStartTime = 0;
    m_listFinishTime = 0;
    m_quickReloadCount = 0;
    if (OnAfterChangePath)
        OnAfterChangePath(*this);
    if (framework::NotebookPage* page = GetNotebookPage(); page && Services().updatePageCaption)
        Services().updatePageCaption(*page);
    StartLoadingFileList();
}

void TFileView::AfterChangeFileSource()
{
    // Read before StopWorkers, which ends the loading in question. A load cut off here starts
    // again below; a list already there just needs its display list rebuilt.
    const bool wasLoading = IsLoadingFileList();
    StopWorkers();
    UpdateView();
    if (wasLoading)
        StartLoadingFileList();
    else if (m_allFiles)
        Request(vrMakeDisplayList);
    EnableWatcher(config::IsAutoRefreshEnabled(FileViewSettings().autoRefreshOptions));
    if (framework::NotebookPage* page = GetNotebookPage(); page && Services().updatePageCaption)
        Services().updatePageCaption(*page);
}

void TFileView::SetCurrentPath(std::string_view newPath)
{
    if (newPath == GetCurrentPath())
        return;
    if (!BeforeChangePath(GetFileSource(), cpChangePath, newPath))
        return;
    m_flatView = false;
    // The watch comes off while the history still holds the old folder and goes back on once it
    // holds the new one.
    EnableWatcher(false);
    m_history.AddPath(newPath);
    AfterChangePath();
    EnableWatcher(true);
}

bool TFileView::AddFileSource(const IFileSourceRef& fileSource, std::string_view path)
{
    const IFileSourceRef current = GetFileSource();
    // Equals decides, not identity: a new path on an equal source keeps the listener and skips
    // AfterChangeFileSource.
    const bool isNew = !current || !current->Equals(fileSource);
    if (!BeforeChangePath(fileSource, cpNewFileSource, path))
        return false;
    m_flatView = false;
    if (current && isNew)
        RemoveEventListener(current);
    EnableWatcher(false);
    m_history.Add(fileSource, path);
    AfterChangePath();
    if (isNew)
    {
        // AfterChangePath has just begun to load, so this call stops that load if it is still
        // running and starts it afresh.
        AfterChangeFileSource();
        AddEventListener(fileSource);
    }
    EnableWatcher(true);
    return true;
}

bool TFileView::RemoveCurrentFileSource()
{
    if (m_history.Count() == 0)
        return true;
    m_flatView = false;
    const IFileSourceRef current = GetFileSource();
    const std::string focus = current ? foundation::LastPathComponent(current->GetCurrentAddress()) : std::string();
    const int index = m_history.CurrentFileSourceIndex();
    // The first source has nothing beneath it: the view is emptied without BeforeChangePath, so
    // the handler cannot refuse, and the watch stays off because no path is left.
    if (index <= 0)
    {
        RemoveEventListener(current);
        EnableWatcher(false);
        m_history.Clear();
        AfterChangePath();
        return true;
    }
    // The view returns to the last path listed for the source beneath: with three paths there,
    // that is index 2.
    const IFileSourceRef target = m_history.FileSource(index - 1);
    const std::string targetPath = m_history.Path(index - 1, m_history.PathsCount(index - 1) - 1);
    if (!BeforeChangePath(target, cpLeaveFileSource, targetPath))
        return false;
    const bool changed = !target || !target->Equals(current);
    if (changed)
        RemoveEventListener(current);
    EnableWatcher(false);
    m_history.DeleteFromCurrentFileSource();
    AfterChangePath();
    if (changed)
    {
        AfterChangeFileSource();
        AddEventListener(target);
    }
    EnableWatcher(true);
    // AfterChangePath clears the active and requested file names, so the focus has to be asked for
    // after it.
    SetActiveFile(focus);
    return true;
}

void TFileView::RemoveAllFileSources()
{
    if (m_history.Count() == 0)
        return;
    RemoveEventListener(GetFileSource());
    EnableWatcher(false);
    m_history.Clear();
    // A closing view gets no handler call, no caption update and no new load.
    if (!m_closing)
        AfterChangePath();
}

void TFileView::AssignFileSources(const TFileView& fileView)
{
    if (&fileView == this)
        return;
    RemoveEventListener(GetFileSource());
    EnableWatcher(false);
    m_history.Assign(fileView.m_history);
    // Workers on the former source stop first; AfterChangePath then resets the state and loads the
    // copied path.
    AfterChangeFileSource();
    AddEventListener(GetFileSource());
    AfterChangePath();
    EnableWatcher(true);
}

void TFileView::GoToHistoryIndex(int fileSourceIndex, int pathIndex)
{
    m_history.SetFilenameForCurrentPath(GetActiveFileName());
    const IFileSourceRef current = GetFileSource();
    const IFileSourceRef target = m_history.FileSource(fileSourceIndex);
    if (!target)
        return;
    const bool isNew = !target->Equals(current);
    const std::string targetPath = m_history.Path(fileSourceIndex, pathIndex);
    // Set for the length of BeforeChangePath, so that its handler can tell which history entry is
    // meant. It is reset before the answer is looked at, so a refusal leaves no stale target.
    m_historyJumpTarget = {fileSourceIndex, pathIndex};
    const bool allowed = BeforeChangePath(target, cpChangePath, targetPath);
    m_historyJumpTarget = {-1, -1};
    if (!allowed)
        return;
    m_flatView = false;
    const std::string filename = m_history.Filename(fileSourceIndex, pathIndex);
    if (isNew)
        RemoveEventListener(current);
    EnableWatcher(false);
    m_history.SetIndexes(fileSourceIndex, pathIndex);
    if (isNew)
    {
        AfterChangeFileSource();
        AddEventListener(target);
    }
    AfterChangePath();
    EnableWatcher(true);
    if (!filename.empty())
        SetActiveFile(filename);
}

// Crosses from the first path of a source to the last path of the one before: from source 1, path
// 0, with four paths in source 0, it goes to source 0, path 3. At the very beginning nothing
// happens.
void TFileView::GoToPrevHistory()
{
    const int source = m_history.CurrentFileSourceIndex();
    const int path = m_history.CurrentPathIndex();
    if (path > 0)
        GoToHistoryIndex(source, path - 1);
    else if (source > 0)
        GoToHistoryIndex(source - 1, m_history.PathsCount(source - 1) - 1);
}

void TFileView::GoToNextHistory()
{
    const int source = m_history.CurrentFileSourceIndex();
    const int path = m_history.CurrentPathIndex();
    // With no current source there is no path count to ask for.
    if (source < 0)
        return;
    if (path < m_history.PathsCount(source) - 1)
        GoToHistoryIndex(source, path + 1);
    else if (source < m_history.Count() - 1)
        GoToHistoryIndex(source + 1, 0);
}

// Below the root this goes up one folder. At the root it goes back to the source beneath, but not
// for a top-level source, nor when the caller forbids it, nor when the history holds a single
// source, whose removal would empty the view.
void TFileView::ChangePathToParent(bool allowChangingFileSource)
{
    const IFileSourceRef fileSource = GetFileSource();
    if (!fileSource)
        return;
    const bool mayLeave = allowChangingFileSource && !fileSource->GetProperties().Contains(filesources::fspTopLevel);
    const std::string path = GetCurrentPath();
    if (!fileSource->IsPathAtRoot(path))
    {
        // Taken before the move: going up from "C:\a\b\" puts the cursor on "b", the folder just
        // left.
        const std::string focus = foundation::LastPathComponent(path);
        const std::string parent = fileSource->GetParentDir(path);
        if (!parent.empty())
        {
            SetCurrentPath(parent);
            SetActiveFile(focus);
        }
    }
    else if (m_history.Count() > 1 && mayLeave)
        RemoveCurrentFileSource();
}

void TFileView::ChangePathToChild(const filesources::TFile& file)
{
    if (!file.IsNameValid() || !(file.IsDirectory() || file.IsLinkToDirectory()))
        return;
    const IFileSourceRef fileSource = GetFileSource();
    if (!fileSource)
        return;
    // Search results can come from many folders, so the item's own full path is opened instead.
    // Elsewhere "C:\a\" and "b" give "C:\a\b\", which relies on the current path ending in a
    // backslash.
    if (fileSource->IsClass<filesources::TSearchResultFileSource>())
        filesources::ChooseFileSystemFileSource(*this, filesources::WithTrailingBackslash(file.GetFullPath()));
    else
        SetCurrentPath(GetCurrentPath() + fileSource->GetFileName(file) + "\\");
}

void TFileView::ChooseFile(TDisplayFile* file, bool folderMode)
{
    if (file == nullptr || file->FSFile() == nullptr || IsLoadingFileList() || IsPreviewView())
        return;
    // A copy, because the move started below can replace the list that owns the object behind the
    // pointer.
    const std::unique_ptr<filesources::TFile> chosen = file->FSFile()->Clone();
    try
    {
        // ".." comes first, or it could be taken for a child folder and appended to the path.
        // Links are tested before plain directories, since a link may answer to both.
        if (chosen->GetName() == "..")
            ChangePathToParent(true);
        else if (chosen->IsLinkToDirectory())
            filesources::EnterDirectoryLink(*this, *chosen);
        else if (chosen->IsDirectory())
            ChangePathToChild(*chosen);
        else if (!folderMode)
            filesources::OpenChosenFile(*this, GetFileSource(), *chosen);
    }
    catch (const foundation::EInvalidCommandLine& error)
    {
        ShowErrorBox("Error in command line", std::string("Error in command line: ") + error.what());
    }
    catch (const std::exception& error)
    {
        ShowErrorBox("Error", error.what());
    }
}

void TFileView::OpenActiveFile()
{
    ChooseFile(GetActiveDisplayFile(), false);
}

// Setting key to 0 marks it as used up. A combination not handled here, such as Ctrl+Enter, keeps
// its value for whoever looks at it next.
void TFileView::HandleKeyDown(uint16_t& key, unsigned shift)
{
    if (IsPreviewView())
        return;
    if (key == kKeyBack)
    {
        ChangePathToParent(true);
        key = 0;
        return;
    }
    if (key != kKeyReturn && key != kKeySelect)
        return;
    const unsigned modifiers = shift & kModifiers;
    if (modifiers == foundation::ssShift)
    {
        if (!IsActiveItemValid())
            return;
        // The whole name is the program, quoted: unquoted, "C:\Program Files\x.exe" would start
        // C:\Program.exe where one exists.
        const std::string folder = GetCurrentPath();
        if (Services().runExternalCommand)
            Services().runExternalCommand(foundation::QuoteText(folder + GetActiveFileName()), {}, folder);
        key = 0;
    }
    else if (modifiers == 0 && !IsEmpty())
    {
        ChooseFile(GetActiveDisplayFile(), false);
        key = 0;
    }
}

// Backspace still works during a load, so a folder that is slow to list can be left; Enter would
// have no finished list to act on.
void TFileView::HandleKeyDownWhenLoading(uint16_t& key, unsigned)
{
    if (key == kKeyBack)
    {
        ChangePathToParent(true);
        key = 0;
    }
}

} // namespace fileviews
