// How the main window turns a copy or move request into operations, apart from the window: the
// destination text offered, what an entered destination means, the question, and the run through the
// consult, the dialog and the operations manager, with the dialog and the messages behind a host the
// window answers (tests answer it with a scripted dialog).
#pragma once

#include "filesources/FileSource.h"
#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{
class TOperationsManager;
class TFileSourceOperationOptionsUIClass;
struct TFileSourceConsultParams;
} // namespace filesources

namespace mainwindow
{

inline const foundation::ResourceString rsMsgCpSel{"ulng.rsmsgcpsel", "Copy selected \"%s\"?"};
inline const foundation::ResourceString rsMsgCpFldr{"ulng.rsmsgcpfldr", "Copy %d selected files/directories?"};
inline const foundation::ResourceString rsMsgRenSel{"ulng.rsmsgrensel", "Rename/move selected \"%s\"?"};
inline const foundation::ResourceString rsMsgRenFldr{"ulng.rsmsgrenfldr", "Rename/move %d selected files/directories?"};
inline const foundation::ResourceString rsMsgInvalidPath{"ulng.rsmsginvalidpath", "Invalid path"};
inline const foundation::ResourceString rsMsgErrCannotChangeTarget{"ulng.rsmsgerrcannotchangetarget",
                                                                   "You cannot change a target location!"};
inline const foundation::ResourceString rsMsgInvalidPathLong{"ulng.rsmsginvalidpathlong",
                                                             "Path %s contains forbidden characters."};
inline const foundation::ResourceString rsMsgTempCopyIncomplete{
    "ulng.rsmsgtempcopyincomplete",
    "The copy into the temporary folder did not finish, so nothing was copied into \"%s\"."};

enum class TCopyMoveKind
{
    Copy,
    Move,
};

// The text the dialog offers (or that is used without it): the target path, then "*.*" or the first
// file's name.
std::string InitialDestination(TCopyMoveKind kind, const filesources::TFiles& files, std::string_view targetPath);

// One file: the single-file format with its name as `fileSource` shows it (the file's own name without
// a source); more: the several-files format with the count. Raises for an empty list.
std::string ComposeOperationQuestion(std::string_view singleFileFormat, std::string_view severalFilesFormat,
                                     const filesources::TFiles& files, const filesources::IFileSource* fileSource);

struct TDestination
{
    std::string path;
    std::string mask;
    friend bool operator==(const TDestination&, const TDestination&) = default;
};

// Whether `path` is an existing folder of the local file system when `target` is that file system.
using TLocalFolderExists = std::function<bool(const filesources::IFileSourceRef& target, const std::string& path)>;

TDestination GetDestinationPathAndMask(const filesources::TFiles& files,
                                       const filesources::IFileSourceRef& targetFileSource, std::string_view entered,
                                       std::string_view baseFolder, const TLocalFolderExists& localFolderExists);

// Where the active panel was before its current file source: that source and the last path shown in
// it; no source when the history has none.
struct TPreviousLocation
{
    filesources::IFileSourceRef fileSource;
    std::string path;
};

// A destination beginning with ".." at the root of the source leaves it for `previous` (the target
// becomes its source, null when there is none); anything else as GetDestinationPathAndMask.
TDestination GetDestinationFromDialog(const filesources::TFiles& files,
                                      const filesources::IFileSourceRef& sourceFileSource,
                                      filesources::IFileSourceRef& targetFileSource, std::string_view entered,
                                      std::string_view baseFolder, const TPreviousLocation& previous,
                                      const TLocalFolderExists& localFolderExists);

// The copy/move dialog as the run uses it.
class ICopyMoveDialog
{
public:
    virtual ~ICopyMoveDialog() = default;
    virtual void SetQuestion(const std::string& text) = 0;
    virtual void SetDestination(const std::string& text, bool readOnly) = 0;
    // The queue fixed to modal, its buttons and the options hidden.
    virtual void FixModalQueue() = 0;
    // Modal; true after OK.
    virtual bool Execute() = 0;
    virtual std::string Destination() const = 0;
    virtual int32_t QueueIdentifier() const = 0;
    virtual void SetOperationOptions(filesources::TFileSourceOperation& operation) = 0;
};

// What the run needs of the window.
class ICopyMoveHost
{
public:
    virtual ~ICopyMoveHost() = default;
    virtual std::unique_ptr<ICopyMoveDialog> CreateCopyMoveDialog(
        TCopyMoveKind kind, const filesources::IFileSourceRef& fileSource,
        const filesources::TFileSourceOperationOptionsUIClass* optionsClass) = 0;
    virtual void Warning(const std::string& text) = 0;
    // An error box with OK; an empty caption shows none.
    virtual void ErrorBox(const std::string& caption, const std::string& text) = 0;
    virtual bool LocalFolderExists(const filesources::IFileSourceRef& target, const std::string& path) = 0;
    virtual TPreviousLocation PreviousLocation() = 0;
    // A fresh temporary local source; `rootFolder` gets its root with the trailing '\'.
    virtual filesources::IFileSourceRef CreateTemporaryFileSource(std::string& rootFolder) = 0;
    // Tells the user, later and outside the operation's notification that found it out.
    virtual std::function<void(const std::string& text)> DeferredError() = 0;
    virtual filesources::TOperationsManager& Operations() = 0;
};

// The copy and move requests of one window.
class TCopyMoveRunner
{
public:
    // `temporaryCopySucceeded` is set when the first step of a modal two-step copy stops: true when it
    // finished.
    TCopyMoveRunner(ICopyMoveHost& host, bool& temporaryCopySucceeded) noexcept
        : m_host(host)
        , m_temporaryCopySucceeded(temporaryCopySucceeded)
    {
    }

    // True when at least one operation was queued (for a two-step copy: both steps were made).
    bool CopyFileList(const filesources::IFileSourceRef& sourceFileSource,
                      const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                      const std::string& targetPath, bool showDialog, int32_t queueIdentifier);
    bool MoveFileList(const filesources::IFileSourceRef& sourceFileSource,
                      const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                      const std::string& targetPath, bool showDialog, int32_t queueIdentifier);

private:
    // How the copy and the move differ in the dialog loop.
    struct TDialogRules
    {
        std::string baseFolder;
        // A bare name is allowed only inside one source.
        bool nameNeedsSameSource = false;
        // The box for a destination that leads to no source or no path.
        std::string noTargetCaption;
        std::string noTargetText;
    };
    // Shows the dialog until a destination is accepted; false after Cancel or a refused change of the
    // target source.
    bool AskDestination(ICopyMoveDialog& dialog, const TDialogRules& rules,
                        filesources::TFileSourceConsultParams& consult, const filesources::TFiles& files,
                        filesources::IFileSourceRef& target, TDestination& resolved);
    // The destination as given; false, with a warning, when it leads nowhere.
    bool DirectDestination(filesources::TFileSourceConsultParams& consult, const filesources::TFiles& files,
                           const std::string& destination, const filesources::IFileSourceRef& target,
                           TDestination& resolved);
    TLocalFolderExists FolderTest();

    ICopyMoveHost& m_host;
    bool& m_temporaryCopySucceeded;
};

} // namespace mainwindow
