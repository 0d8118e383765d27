// What the main window's commands use of the file panels and the main window, as interfaces the
// main window implements, so that the commands run without a window under the sanitizers.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{
class TFileSourceOperation;
}

namespace commands
{

// A file panel's view as the commands see it.
class IMainFileView
{
public:
    virtual filesources::IFileSourceRef GetFileSource() const = 0;
    virtual std::string GetCurrentPath() const = 0;
    // The file under the cursor, ".." included; null when there is none.
    virtual std::unique_ptr<filesources::TFile> CloneActiveFile() const = 0;
    // The selection, or the file under the cursor when nothing is selected; never "..".
    virtual std::unique_ptr<filesources::TFiles> CloneSelectedOrActiveFiles() const = 0;
    virtual void SetCurrentPath(std::string_view path) = 0;
    // Puts the cursor on the name now or when the list arrives.
    virtual void SetActiveFile(std::string_view name) = 0;
    // Leaves the view's sources and shows the local file system at `path`.
    virtual void ChooseFileSystemFileSource(std::string_view path) = 0;
    // Enters `fileSource` at `path` on top of the view's sources.
    virtual void AddFileSource(const filesources::IFileSourceRef& fileSource, std::string_view path) = 0;
    // Shows `path`, choosing the source that serves it (a local folder, an archive, a plug-in's root).
    virtual void ChooseFileSource(std::string_view path) = 0;
    // Opens the file as an archive or through a plug-in in this view; false when neither takes it.
    virtual bool ChooseArchiveOrPlugin(const filesources::IFileSourceRef& fileSource,
                                       const filesources::TFile& file) = 0;
    virtual bool CanFocus() const = 0;
    virtual void SetFocus() = 0;

protected:
    virtual ~IMainFileView() = default;
};

// The command line's edit as the commands see it; the caret counts characters.
class IMainCommandLine
{
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual int GetCaret() const = 0;
    virtual void SetCaret(int position) = 0;
    // Makes the command line visible without moving the focus to it.
    virtual void ShowWithoutFocus() = 0;

protected:
    virtual ~IMainCommandLine() = default;
};

enum class TMsgAnswer
{
    Yes,
    No,
    Other,
};

// The members of the file-operation confirmation set, in the settings' order.
enum class TFileOpConfirmation
{
    Copy = 0,
    Move = 1,
    Delete = 2,
    DeleteToTrash = 3,
    VerifyChecksum = 4,
    TestArchive = 5,
};

// The main window, its settings and the services its commands reach through it.
class IMainWindow
{
public:
    virtual IMainFileView& ActiveFrame() = 0;
    virtual IMainFileView& NotActiveFrame() = 0;
    // Copy or move the active panel's selection; the dialog, the operation kind and the queue are the
    // window's matter.
    virtual void CopyFiles(std::string_view targetPath, bool showDialog, int32_t queueId) = 0;
    virtual void MoveFiles(std::string_view targetPath, bool showDialog, int32_t queueId) = 0;

    virtual bool IsConfirmed(TFileOpConfirmation member) const = 0;
    virtual bool UseTrash() const = 0;

    // The delete-style confirmation dialog; false for Cancel. `queueId` is the queue chosen in it, 0 for none.
    virtual bool ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource,
                                  int32_t& queueId) = 0;
    // The make-directory dialog; false for Cancel.
    virtual bool ShowMkDir(std::string& name) = 0;
    virtual void MsgWarning(std::string_view text) = 0;
    virtual void MsgError(std::string_view text) = 0;
    // A question with the buttons Yes and No; `yesByDefault` makes Yes the default and the escape
    // button, otherwise No is both.
    virtual TMsgAnswer MsgYesNoBox(std::string_view text, bool yesByDefault) = 0;
    virtual IMainCommandLine& CommandLine() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    // The target of a Windows shortcut file; false when it is none or can't be read.
    virtual bool ResolveLnkTarget(std::string_view fileName, std::string& target) = 0;

    // Whether the source is the local file system, and whether the recycle bin serves `path`.
    virtual bool IsLocalFileSystem(const filesources::IFileSourceRef& fileSource) const = 0;
    virtual bool IsArchive(const filesources::IFileSourceRef& fileSource) const = 0;
    // Search results and flat views: lists whose files carry paths of their own.
    virtual bool IsMultiList(const filesources::IFileSourceRef& fileSource) const = 0;
    virtual bool TrashAvailable(std::string_view path) const = 0;
    // Sets the recycle flag of a local delete operation; other operations are left alone.
    virtual void SetRecycle(filesources::TFileSourceOperation& operation, bool recycle) = 0;

    // The operations manager: queued, with progress, insert-first false; or run at once in the main
    // thread with questions as message boxes.
    virtual void AddOperationToQueue(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queueId) = 0;
    virtual void AddOperation(std::unique_ptr<filesources::TFileSourceOperation> operation) = 0;
    virtual void ExecuteInMainThread(filesources::TFileSourceOperation& operation) = 0;
    // Makes `name` with its missing parents in a fresh folder of the session's temporary folder and
    // lists its first component from disk, rooted at that folder; null after showing the error.
    virtual std::unique_ptr<filesources::TFiles> MakeTemporaryTree(std::string_view name) = 0;
    virtual filesources::IFileSourceRef LocalFileSystem() = 0;

protected:
    virtual ~IMainWindow() = default;
};

} // namespace commands
