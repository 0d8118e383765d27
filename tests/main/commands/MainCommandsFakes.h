// Fakes of the main window, its panels, notebooks and command line for the main commands' tests:
// each records what the commands asked of it.
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "main/commands/MainCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace commands::fakes
{

using namespace filesources;

// Both values are Windows file attribute bits. The directory bit is what lets a test's file pass
// as a folder, and ShowShellContextMenu below then marks its entry with "|dir".
constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kArchive = 0x20;

// Builds a file without touching the disk. The path is the folder part, trailing backslash
// included, and its default equals the starting path of TFakeView, so MakeFile("a.txt") is an
// ordinary file lying in the folder the active panel shows.
inline std::unique_ptr<TFile> MakeFile(std::string_view name, uint32_t attributes = kArchive,
                                       std::string_view path = "C:\\dir\\")
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(attributes));
    file->SetName(name);
    return file;
}

// An operation that does no work when run: it carries its kind and a text describing its
// arguments. The fake window casts the operations it receives to this type without a check, so
// tests must hand it operations made by TFakeSource or built from this class.
class TRecordedOperation : public TFileSourceOperation
{
public:
    TRecordedOperation(const IFileSourceRef& source, TFileSourceOperationType kind, std::string what)
        : TFileSourceOperation(source)
        , kind(kind)
        , what(std::move(what))
    {
    }
    const char* ClassName() const noexcept override { return "TRecordedOperation"; }
    TFileSourceOperationType GetID() const noexcept override { return kind; }
    void MainExecute() override {}
    void UpdateStatisticsAtStartTime() override {}

    TFileSourceOperationType kind;
    std::string what;
    // Set through TFakeMainWindow::SetRecycle and copied into the record when the operation is
    // queued, so a change made after queueing would not show up there.
    bool recycle = false;
};

// A file source whose abilities are whatever the test passes in. The class name matters: the fake
// window tells "local", "archive" and "multilist" sources apart by that text alone. The set of
// operations is just reported; the Create methods do not consult it, so a command that skips the
// check still gets an operation.
class TFakeSource : public TFileSource
{
public:
    TFakeSource(std::string className, TFileSourceOperationTypes operations, TFileSourceProperties properties = {},
                std::string address = {})
        : TFileSource(std::move(className))
        , m_operations(operations)
        , m_properties(properties)
        , m_address(std::move(address))
    {
    }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_operations; }
    TFileSourceProperties GetProperties() const override { return m_properties; }
    std::string GetCurrentAddress() const override { return m_address; }

    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override
    {
        // Records the number of files, not their names: two selected files give the text "2".
        return Make(fsoDelete, std::to_string(files.GetCount()));
    }
    std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles& files) override
    {
        return Make(fsoWipe, std::to_string(files.GetCount()));
    }
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                         std::string_view directoryPath) override
    {
        return Make(fsoCreateDirectory, std::string(basePath) + "|" + std::string(directoryPath));
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef&, const TFiles& files,
                                                                std::string_view targetPath) override
    {
        // The text is source folder, first file name and target, for example
        // "C:\dir\|sub|D:\other\". Further files leave no trace, and the list must hold at least
        // one file because its first entry is read.
        return Make(fsoCopyIn, files.GetPath() + "|" + files[0]->GetName() + "|" + std::string(targetPath));
    }

    // Takes the first three characters, so "C:\dir\" gives "C:\". A shorter path comes back whole.
    std::string GetRootDir(std::string_view path) const override { return std::string(path.substr(0, 3)); }
    std::string GetCurrentRootDir() const override { return "\\"; }
    bool ShowOwnContextMenu(const TFiles& files, TPoint point) override
    {
        // The request is recorded before the answer is given, so a test sees that the source was
        // asked even when it declines. Two files at point 10,20 give "2 at 10,20".
        ownMenus.push_back(std::to_string(files.GetCount()) + " at " + std::to_string(point.X) + "," +
                           std::to_string(point.Y));
        return showsOwnMenu;
    }

    // Looks the file up by name without its folder. For a name not in localNames the result is
    // false and localPath keeps what the caller had in it.
    bool GetLocalName(const TFile& file, std::string& localPath) const override
    {
        const auto found = localNames.find(file.GetName());
        if (found == localNames.end())
            return false;
        localPath = found->second;
        return true;
    }

    // Makes each Create method above return null, which is how a test plays a source that cannot
    // build the operation.
    bool noOperations = false;
    bool showsOwnMenu = false;
    std::map<std::string, std::string> localNames;
    std::vector<std::string> ownMenus;

private:
    // The common end of the Create methods. The operation is given a reference to this source, as
    // a real one would need, and the null case is decided here once for all kinds.
    std::unique_ptr<TFileSourceOperation> Make(TFileSourceOperationType kind, std::string what)
    {
        if (noOperations)
            return nullptr;
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), kind, std::move(what));
    }

    TFileSourceOperationTypes m_operations;
    TFileSourceProperties m_properties;
    std::string m_address;
};

// A panel whose state is set by the test. Requests to go elsewhere are written to events and
// change nothing: after SetCurrentPath, GetCurrentPath still returns the old path. Sorting is the
// exception, as it is stored and can be read back.
class TFakeView : public IMainDetachedFileView
{
public:
    IFileSourceRef GetFileSource() const override { return source; }
    std::string GetCurrentPath() const override { return path; }
    // Hands out a copy, so the command may keep or alter it while the test still owns the
    // original. Null stands for a panel with no active file.
    std::unique_ptr<TFile> CloneActiveFile() const override { return active ? active->Clone() : nullptr; }
    // Copies the selection and does not fall back to the active file, so a test that expects files
    // here must fill selection. With nothing selected the result is an empty list, not null.
    std::unique_ptr<TFiles> CloneSelectedOrActiveFiles() const override
    {
        auto files = std::make_unique<TFiles>(path);
        for (const auto& file : selection)
            files->Add(file->Clone());
        return files;
    }
    void SetCurrentPath(std::string_view newPath) override { events.push_back("path " + std::string(newPath)); }
    void SetActiveFile(std::string_view name) override { events.push_back("cursor " + std::string(name)); }
    void ChooseFileSystemFileSource(std::string_view newPath) override
    {
        events.push_back("local " + std::string(newPath));
    }
    void AddFileSource(const IFileSourceRef& fileSource, std::string_view newPath) override
    {
        events.push_back("add " + fileSource->GetClassName() + " " + std::string(newPath));
    }
    void ChooseFileSource(std::string_view newPath) override { events.push_back("choose " + std::string(newPath)); }
    bool ChooseArchiveOrPlugin(const IFileSourceRef& fileSource, const TFile& file) override
    {
        // The question mark in the text marks an attempt: the entry is written whether or not
        // opensFiles lets it succeed.
        events.push_back("open? " + fileSource->GetClassName() + " " + file.GetFullPath());
        return opensFiles;
    }
    bool CanFocus() const override { return true; }
    void SetFocus() override { events.push_back("focus"); }
    IMainFileViewPage* NotebookPage() const override { return page; }
    fileviews::TFileSortings GetSorting() const override { return sortings; }
    void SetSorting(const fileviews::TFileSortings& newSortings) override { sortings = newSortings; }
    void AfterChangeFileSource() override { events.push_back("relist"); }
    void CalculateSpaceOfAllDirectories() override { events.push_back("count folders"); }
    void Reload() override { events.push_back("reload"); }

    IFileSourceRef source;
    IMainFileViewPage* page = nullptr;
    fileviews::TFileSortings sortings;
    std::string path = "C:\\dir\\";
    std::unique_ptr<TFile> active;
    std::vector<std::unique_ptr<TFile>> selection;
    std::vector<std::string> events;
    bool opensFiles = false;
};

// Keeps the state of the command line in plain fields. Setting the text does not move the caret,
// and the history index is not checked against the count, so a test sees exactly the values the
// command passed.
class TFakeCommandLine : public IMainCommandLine
{
public:
    std::string GetText() const override { return text; }
    void SetText(std::string_view newText) override { text = newText; }
    int GetCaret() const override { return caret; }
    void SetCaret(int position) override { caret = position; }
    void ShowWithoutFocus() override { shown = true; }
    bool IsEnabled() const override { return enabled; }
    // Sets a different flag from ShowWithoutFocus and leaves shown alone, so a test can tell which
    // of the two calls was made.
    void ShowAndFocus() override { focused = true; }
    int HistoryCount() const override { return historyCount; }
    int HistoryIndex() const override { return historyIndex; }
    void SetHistoryIndex(int index) override { historyIndex = index; }

    std::string text;
    int caret = 0;
    bool shown = false;
    bool enabled = true;
    bool focused = false;
    int historyCount = 0;
    int historyIndex = -1;
};

// A page records what is done to it; the view it holds is named by a text.
class TFakePage : public IMainFileViewPage
{
public:
    // The log is held by reference and must outlive the page. Pages made by TFakeNotebook::AddPage
    // share their notebook's log, which keeps the actions on several pages in one sequence.
    explicit TFakePage(std::string viewName, std::vector<std::string>& log)
        : viewName(std::move(viewName))
        , log(log)
    {
    }
    IMainFileView* FileView() const override { return view; }
    TTabLockState LockState() const override { return lockState; }
    void SetLockState(TTabLockState state) override
    {
        // The state is stored as well as logged, so LockState answers with it afterwards. lockPath
        // is not touched; a test sets it directly.
        lockState = state;
        log.push_back(viewName + " lock " + std::to_string(static_cast<int>(state)));
    }
    std::string LockPath() const override { return lockPath; }
    std::string PermanentTitle() const override { return permanentTitle; }
    void SetPermanentTitle(std::string_view title) override
    {
        permanentTitle = title;
        log.push_back(viewName + " title " + std::string(title));
    }
    // A permanent title hides the path title. Setting it to an empty text brings the path title
    // back.
    std::string CurrentTitle() const override { return permanentTitle.empty() ? pathTitle : permanentTitle; }
    // Defined below TFakeNotebook because its body needs the notebook's members, which are not yet
    // known here.
    void MakeActive() override;
    void SetFileViewCloneOf(const IMainFileView& source) override
    {
        // Logged before the rename, so the entry carries the old name. Page "first" cloning a view
        // at "C:\dir\" logs "first now clones C:\dir\", and later entries start with "clone of
        // C:\dir\".
        log.push_back(viewName + " now clones " + source.GetCurrentPath());
        viewName = "clone of " + source.GetCurrentPath();
    }

    std::string viewName;
    std::vector<std::string>& log;
    IMainFileView* view = nullptr;
    // Filled in by AddPage and followed without a check in MakeActive, so a page built by hand
    // needs it set before it is activated.
    class TFakeNotebook* notebook = nullptr;
    TTabLockState lockState = TTabLockState::Normal;
    std::string lockPath, permanentTitle, pathTitle;
};

// Owns its pages and the log they write to. Pages hold a reference to that log and a pointer back
// to the notebook, so the notebook must stay at one address once it has pages.
class TFakeNotebook : public IMainNotebook
{
public:
    int PageCount() const override { return static_cast<int>(pages.size()); }
    int ActivePageIndex() const override { return activeIndex; }
    IMainFileViewPage* GetPage(int index) const override
    {
        // An index outside the list gives null. That covers ActivePage too: activeIndex starts at
        // 0, so an empty notebook has no active page.
        return index >= 0 && index < PageCount() ? pages[static_cast<size_t>(index)].get() : nullptr;
    }
    IMainFileViewPage* ActivePage() const override { return GetPage(activeIndex); }
    // Appends the page at the end and does not activate it; a command that wants it in front has
    // to call MakeActive, which leaves its own entry after this one.
    IMainFileViewPage& NewPage(const IMainFileView& view) override
    {
        log.push_back("new page cloning " + view.GetCurrentPath());
        return AddPage("clone of " + view.GetCurrentPath());
    }

    // Also used by tests to set up pages, and therefore writes nothing to the log. The returned
    // reference stays good when more pages are added, since the vector holds pointers and not the
    // pages themselves.
    TFakePage& AddPage(std::string viewName)
    {
        pages.push_back(std::make_unique<TFakePage>(std::move(viewName), log));
        pages.back()->notebook = this;
        return *pages.back();
    }

    std::vector<std::unique_ptr<TFakePage>> pages;
    int activeIndex = 0;
    std::vector<std::string> log;
};

inline void TFakePage::MakeActive()
{
    // The page finds its index by comparing addresses. As the third page of its notebook it sets
    // activeIndex to 2.
    for (size_t i = 0; i < notebook->pages.size(); ++i)
        if (notebook->pages[i].get() == this)
            notebook->activeIndex = static_cast<int>(i);
    log.push_back(viewName + " active");
}

// Stands in for everything the commands reach through the main window. Calls end up as texts in
// the vectors at the bottom, grouped by sort, while the answers come from fields a test sets
// beforehand. Which panel is active is fixed: active and other do not swap.
class TFakeMainWindow : public IMainWindow
{
public:
    IMainFileView& ActiveFrame() override { return active; }
    IMainFileView& NotActiveFrame() override { return other; }
    void CopyFiles(std::string_view target, bool showDialog, int32_t queueId) override
    {
        calls.push_back("copy " + std::string(target) + " " + std::to_string(showDialog) + " " +
                        std::to_string(queueId));
    }
    void MoveFiles(std::string_view target, bool showDialog, int32_t queueId) override
    {
        calls.push_back("move " + std::string(target) + " " + std::to_string(showDialog) + " " +
                        std::to_string(queueId));
    }
    // The set starts empty, so no action asks for confirmation until a test inserts its member.
    bool IsConfirmed(TFileOpConfirmation member) const override { return confirmed.contains(member); }
    bool UseTrash() const override { return useTrash; }
    bool ShowDeleteDialog(std::string_view message, const IFileSourceRef&, int32_t& queueId) override
    {
        questions.emplace_back(message);
        // The queue is written back even when the dialog is declined, so a command must go by the
        // return value.
        queueId = dialogQueue;
        return dialogAnswer;
    }
    bool ShowMkDir(std::string& name) override
    {
        // The proposed name is kept before typedName replaces it. The replacement also happens
        // when mkdirAnswer is false.
        proposals.push_back(name);
        name = typedName;
        return mkdirAnswer;
    }
    void MsgWarning(std::string_view text) override { messages.push_back("warning " + std::string(text)); }
    void MsgError(std::string_view text) override { messages.push_back("error " + std::string(text)); }
    // The prefix records which button was proposed: "yes? " or "no? ". Without a set answer the
    // proposed button is returned, so yesByDefault decides the outcome.
    TMsgAnswer MsgYesNoBox(std::string_view text, bool yesByDefault) override
    {
        messages.push_back(std::string(yesByDefault ? "yes? " : "no? ") + std::string(text));
        return answer.value_or(yesByDefault ? TMsgAnswer::Yes : TMsgAnswer::No);
    }
    IMainCommandLine& CommandLine() override { return commandLine; }
    void SetClipboardText(std::string_view text) override { clipboard = text; }
    bool ResolveLnkTarget(std::string_view fileName, std::string& target) override
    {
        // The target is cleared for an unknown link, so a caller cannot mistake its earlier
        // content for a result.
        target = links.contains(std::string(fileName)) ? links.at(std::string(fileName)) : std::string();
        return links.contains(std::string(fileName));
    }
    bool IsMultiList(const IFileSourceRef& source) const override
    {
        // The null test comes first because the name is read through the reference. A missing
        // source is therefore none of the three kinds below and here.
        return source && source->GetClassName() == "multilist";
    }
    bool IsLocalFileSystem(const IFileSourceRef& source) const override
    {
        return source && source->GetClassName() == "local";
    }
    bool IsArchive(const IFileSourceRef& source) const override
    {
        return source && source->GetClassName() == "archive";
    }
    bool TrashAvailable(std::string_view) const override { return trashAvailable; }
    void SetRecycle(TFileSourceOperation& operation, bool recycle) override
    {
        static_cast<TRecordedOperation&>(operation).recycle = recycle;
    }
    // Takes ownership, so the operation is gone when this returns and its text is all that
    // remains. Deleting two files to the trash in queue 0 gives the number of fsoDelete followed
    // by " 2 recycle=1 queue=0".
    void AddOperationToQueue(std::unique_ptr<TFileSourceOperation> operation, int32_t queueId) override
    {
        auto& op = static_cast<TRecordedOperation&>(*operation);
        queued.push_back(std::to_string(op.kind) + " " + op.what + " recycle=" + std::to_string(op.recycle) +
                         " queue=" + std::to_string(queueId));
        // Notes how many events the other panel had at this moment. A mark of 1 means one event
        // came before the queueing and later ones came after, which lets a test check the order
        // across two separate records. The other two ways of starting an operation add to queued
        // without a mark.
        orderMarks.push_back(other.events.size());
    }
    void AddOperation(std::unique_ptr<TFileSourceOperation> operation) override
    {
        auto& op = static_cast<TRecordedOperation&>(*operation);
        queued.push_back("now " + std::to_string(op.kind) + " " + op.what);
    }
    void ExecuteInMainThread(TFileSourceOperation& operation) override
    {
        auto& op = static_cast<TRecordedOperation&>(operation);
        // The operation stays with the caller and is not run; the entry leaves out its kind.
        queued.push_back("sync " + op.what);
    }
    std::unique_ptr<TFiles> MakeTemporaryTree(std::string_view name) override
    {
        madeTrees.emplace_back(name);
        auto files = std::make_unique<TFiles>("T:\\tmp1\\");
        // Takes the part before the first backslash: "a\b\c" gives "a". Without a backslash find
        // returns npos and substr yields the whole name. The result is thus the top folder alone,
        // while madeTrees keeps the full name.
        const std::string first(name.substr(0, name.find('\\')));
        files->Add(MakeFile(first, kDirectory, "T:\\tmp1\\"));
        return files;
    }
    IFileSourceRef LocalFileSystem() override { return local; }

    IMainNotebook* ActiveNotebook() override { return &activeNotebook; }
    IMainNotebook* NotActiveNotebook() override { return &otherNotebook; }
    // Reports success but leaves the page in place, so page counts and indexes do not change
    // between calls. A command that closes several pages is seen here by the indexes it asks for.
    TRemovePageResult RemovePage(IMainNotebook& notebook, int pageIndex, bool closeLocked, TLockedTabConfirm confirm,
                                 bool offerAll) override
    {
        calls.push_back(std::string(&notebook == &activeNotebook ? "remove active " : "remove other ") +
                        std::to_string(pageIndex) + " locked=" + std::to_string(closeLocked) +
                        " confirm=" + std::to_string(static_cast<int>(confirm)) + " all=" + std::to_string(offerAll));
        return TRemovePageResult::Closed;
    }
    bool ShowInputQuery(std::string_view caption, std::string_view prompt, std::string& value) override
    {
        // The value is recorded as proposed, before the answer overwrites it. On Cancel the
        // caller's value stays as it was.
        messages.push_back("input " + std::string(caption) + "|" + std::string(prompt) + "|" + value);
        if (!inputAnswer)
            return false;
        value = *inputAnswer;
        return true;
    }
    void MsgOK(std::string_view text) override { messages.push_back("ok " + std::string(text)); }
    void StoreMainMenuShown(bool shown) override { calls.push_back("store menu " + std::to_string(shown)); }
    bool IsMainMenuAttached() const override { return menuAttached; }
    void AttachMainMenu(bool attach) override
    {
        calls.push_back("attach menu " + std::to_string(attach));
        // The new state is kept, so a second toggle sees the result of the first.
        // StoreMainMenuShown, by contrast, just records.
        menuAttached = attach;
    }
    void Repaint() override { calls.push_back("repaint"); }
    void StorePanelsSplitPercent(int percent) override { calls.push_back("split " + std::to_string(percent)); }
    void RelayoutPanels() override { calls.push_back("relayout"); }
    framework::Rect PanelScreenBounds(TFilePanelSelect panel) const override
    {
        // Any value other than Left gets the right panel's bounds.
        return panel == TFilePanelSelect::Left ? leftBounds : rightBounds;
    }
    IFileSourceRef CreateVirtualRootFileSource() override { return virtualRoot; }
    void ShowShellContextMenu(std::unique_ptr<TFiles> files, framework::Point point, bool background,
                              bool justActionMenu) override
    {
        // Builds one entry for the whole call, with a bracket for each file: a file and a folder
        // end it with " [C:\dir\|a.txt] [C:\dir\|sub|dir]". An empty list leaves just the position
        // and flags.
        std::string text = "shell menu at " + std::to_string(point.x) + "," + std::to_string(point.y) +
                           " background=" + std::to_string(background) + " actions=" + std::to_string(justActionMenu);
        for (int i = 0; i < files->GetCount(); ++i)
        {
            const TFile& file = *(*files)[i];
            text += " [" + file.GetPath() + "|" + file.GetName() + (file.IsDirectory() ? "|dir]" : "]");
        }
        calls.push_back(text);
    }
    void PopupFileContextMenu(framework::Point point, bool showDelete, bool showRenameOnly) override
    {
        calls.push_back("own menu at " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        " delete=" + std::to_string(showDelete) + " rename=" + std::to_string(showRenameOnly));
    }

    TFakeNotebook activeNotebook;
    TFakeNotebook otherNotebook;
    std::optional<std::string> inputAnswer; // none: Cancel
    bool menuAttached = false;
    framework::Rect leftBounds, rightBounds;
    IFileSourceRef virtualRoot;
    // Offers the four operations TFakeSource can create, with no properties. The class name
    // "local" is what makes IsLocalFileSystem true for it.
    IFileSourceRef local = new TFakeSource("local", {fsoDelete, fsoWipe, fsoCreateDirectory, fsoCopyIn});
    TFakeView active;
    TFakeView other;
    std::set<TFileOpConfirmation> confirmed;
    bool useTrash = true;
    bool trashAvailable = true;
    bool dialogAnswer = true;
    int32_t dialogQueue = 0;
    bool mkdirAnswer = true;
    std::string typedName;
    std::vector<std::string> calls, questions, messages, queued, proposals, madeTrees;
    std::vector<size_t> orderMarks;
    std::optional<TMsgAnswer> answer; // none: Escape, which answers the proposed button
    TFakeCommandLine commandLine;
    std::string clipboard;
    std::map<std::string, std::string> links;
};

// Starts with both panels on the same local source in different folders, so the active panel's
// files and the other panel's target can be told apart in the records.
class MainCommandsTest : public ::testing::Test
{
protected:
    MainCommandsTest()
    {
        window.active.source = window.local;
        window.other.source = window.local;
        window.other.path = "D:\\other\\";
    }
    // Adds to the selection without clearing it, so a second call with kDirectory mixes folders
    // with the files already chosen. The files lie in MakeFile's default folder; a test that
    // changes the active path must add its own.
    void Select(std::initializer_list<const char*> names, uint32_t attributes = kArchive)
    {
        for (const char* name : names)
            window.active.selection.push_back(MakeFile(name, attributes));
    }

    // Declared before commands, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the window exists for as long as the commands do.
    TFakeMainWindow window;
    TMainCommands commands{window, nullptr};
};

} // namespace commands::fakes
