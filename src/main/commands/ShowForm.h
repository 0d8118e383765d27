// Opening files in the viewer, editor and differ: the configured external tool or the program's own
// window, files of sources that aren't local first copied into a temporary folder, and the wait data
// that travel with a window or a waiting thread and decide, when the tool is done, whether changed
// copies go back to their source and when the temporary folder goes.
//
// How the wait data live: each one has exactly one owner at a time, a std::unique_ptr handed from the
// command to a window, a waiting thread or a copy-back operation. Done and ShowWaitForm take the
// pointer: Done offers the changed copies back and frees the wait data (a copy-back operation keeps it
// until its stopped-state listener, which frees it); ShowWaitForm hands it to the wait window, which
// calls Done when it closes. A temporary folder goes with the last reference to its file source.
#pragma once

#include "config/SettingsUtils.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class TFileSourceCopyOperation;
}

namespace commands
{

inline const foundation::ResourceString rsMsgCopyBackward{"ulng.rsmsgcopybackward",
                                                          "The file %s has changed. Do you want to copy it backward?"};
inline const foundation::ResourceString rsMsgCouldNotCopyBackward{
    "ulng.rsmsgcouldnotcopybackward", "Could not copy backward - do you want to keep the changed file?"};

// The forced modes of the viewer; 0 is the configured one.
enum TViewerForcedMode : int
{
    vfmConfigured = 0,
    vfmText = 1,
    vfmBin = 2,
    vfmHex = 3,
    vfmDec = 6,
};

// The percent sign and the character 16: placeholder expansion stops there, the rest is literal.
inline constexpr std::string_view kPlaceholderStopMarker = "%\x10";

class TWaitData
{
public:
    virtual ~TWaitData() = default;
    // The wait window takes the wait data and ends the wait when it closes.
    static void ShowWaitForm(std::unique_ptr<TWaitData> waitData);
    // Offers the changed copies back; the wait data goes now or after the copy-back.
    static void Done(std::unique_ptr<TWaitData> waitData);
    // Shows a viewer, editor or differ window through the application's queue of later calls.
    static void ShowWindowAsync(std::function<void()> show);

protected:
    virtual void DoShowWaitForm(std::unique_ptr<TWaitData> self) = 0;
    virtual void DoDone(std::unique_ptr<TWaitData> self) = 0;
};

// Keeps a temporary copy while a viewer shows it; nothing to wait for or copy back.
class TViewerWaitData final : public TWaitData
{
public:
    explicit TViewerWaitData(filesources::IFileSourceRef tempFileSource);
    const filesources::IFileSourceRef& TempFileSource() const noexcept { return m_tempFileSource; }

protected:
    void DoShowWaitForm(std::unique_ptr<TWaitData>) override {}
    void DoDone(std::unique_ptr<TWaitData>) override {}

private:
    filesources::IFileSourceRef m_tempFileSource;
};

// Temporary copies that a tool may change, with what is needed to copy them back.
class TEditorWaitData final : public TWaitData
{
public:
    // From a finished copy-out operation: its files re-rooted at the temporary folder, their times now.
    static std::unique_ptr<TEditorWaitData> Create(const filesources::TFileSourceCopyOperation& copyOut, bool modal);

    const filesources::TFiles& Files() const noexcept { return *m_files; }
    const std::vector<int64_t>& FileTimes() const noexcept { return m_fileTimes; }
    const std::string& SourcePath() const noexcept { return m_sourcePath; }
    const filesources::IFileSourceRef& TempFileSource() const noexcept { return m_tempFileSource; }
    const filesources::IFileSourceRef& SourceFileSource() const noexcept { return m_sourceFileSource; }
    bool Modal() const noexcept { return m_modal; }
    // The first file's path under the temporary folder, then ", " and each further one.
    std::string FileNamesText() const;
    // The source's address followed by the source path, or the path alone when it holds the address.
    std::string TargetLocation() const;

protected:
    void DoShowWaitForm(std::unique_ptr<TWaitData> self) override;
    void DoDone(std::unique_ptr<TWaitData> self) override;

private:
    TEditorWaitData() = default;
    std::string RelativeName(const filesources::TFile& file) const;
    // Yes keeps the temporary folder with the changed files in it.
    void AskKeepChangedFiles();
    // Main thread, as operations call their listeners; frees the wait data.
    void OnCopyBackStopped(filesources::TFileSourceOperation& operation, filesources::TFileSourceOperationState state);

    std::unique_ptr<filesources::TFiles> m_files;
    std::vector<int64_t> m_fileTimes;
    std::string m_sourcePath;
    filesources::IFileSourceRef m_tempFileSource;
    filesources::IFileSourceRef m_sourceFileSource;
    bool m_modal = false;
    // The files handed to the copy-back: fewer done ones mean one was skipped or the copy stopped.
    int m_copyBackCount = 0;
};

// The two sides of a comparison; either may be absent.
class TWaitDataDouble final : public TWaitData
{
public:
    TWaitDataDouble(std::unique_ptr<TWaitData> first, std::unique_ptr<TWaitData> second);

protected:
    void DoShowWaitForm(std::unique_ptr<TWaitData> self) override;
    void DoDone(std::unique_ptr<TWaitData> self) override;

private:
    std::unique_ptr<TWaitData> m_first;
    std::unique_ptr<TWaitData> m_second;
};

// A forced viewer mode carried across a temporary copy; it frees itself in its listener.
class TViewerModeData
{
public:
    explicit TViewerModeData(int mode)
        : Mode(mode)
    {
    }
    int Mode;
    void OnCopyFinished(filesources::TFileSourceOperation& operation, filesources::TFileSourceOperationState state);
};

// How a tool process went: whether it started (else the system's error code) and how long it ran.
struct TToolProcessResult
{
    bool started = false;
    uint32_t error = 0;
    uint64_t elapsedMilliseconds = 0;
};

// A wait window that can be closed from the code that showed it (closing runs its wait data's Done).
class IWaitForm
{
public:
    virtual void CloseWaitForm() = 0;

protected:
    virtual ~IWaitForm() = default;
};

// What these routines take from the program; start-up fills it, tests put fakes in. Unset members do
// nothing or fail.
struct TShowFormServices
{
    const config::TExternalToolsOptions* externalTools = nullptr;
    // "Editor/EditWaitTime" and "FileOperations/AutoCopyBackward".
    std::function<int32_t()> editWaitTime;
    std::function<bool()> autoCopyBackward;

    // The windows of the viewer, editor and differ. The viewer takes the wait data and frees it when
    // it closes; the editor and the differ call TWaitData::Done when they close.
    std::function<void(std::vector<std::string> fileNames, int forcedMode, std::unique_ptr<TWaitData> waitData)>
        showViewer;
    std::function<void(const std::string& fileName, std::unique_ptr<TWaitData> waitData)> showEditor;
    std::function<void(const std::string& left, const std::string& right, std::unique_ptr<TWaitData> waitData,
                       bool modal)>
        showDiffer;

    // The association's action of that name for the file.
    std::function<bool(const filesources::TFile& file, std::string_view action, std::string& command,
                       std::string& parameters, std::string& startPath)>
        findFileAction;
    // Runs a command line with its placeholders expanded against the active panel; true when started.
    std::function<bool(const std::string& program, const std::string& parameters, const std::string& workingDirectory,
                       const filesources::TFile* currentFile, bool runInTerminal, bool keepTerminalOpen)>
        processExtCommand;
    // Opens the file by the verb in the working directory (an association's action, else the system's
    // program for it); the process-wide current folder stays as it is.
    std::function<bool(const std::string& verb, const std::string& fileName, const std::string& workingDirectory)>
        executeFileByVerb;
    std::function<std::string(const std::string& text)> expandVariables;

    // A temporary file source over a fresh folder of the session's temporary folder that goes with it;
    // null with the system's reason when the folder can't be made.
    std::function<filesources::IFileSourceRef(std::string& errorText)> createTempFileSource;
    std::function<bool(const filesources::IFileSource& source)> isTempFileSource;
    // The temporary folder outlives its source.
    std::function<void(filesources::IFileSource& tempFileSource)> keepTempFolder;
    // An external archiver's source, which can't take changed files back.
    std::function<bool(const filesources::IFileSource& source)> isMultiArchive;
    // Tells a plug-in's copy-out to work without its background connection.
    std::function<void(filesources::TFileSourceOperation& copyOut)> prepareCopyOut;
    // Makes a copy-in overwrite existing targets.
    std::function<void(filesources::TFileSourceOperation& copyIn)> setOverwrite;
    // Queued with progress shown; or run to its end under a modal progress window.
    std::function<void(std::unique_ptr<filesources::TFileSourceOperation> operation)> addOperation;
    std::function<void(std::unique_ptr<filesources::TFileSourceOperation> operation)> addOperationModal;
    // Runs in the calling (main) thread, questions as message boxes.
    std::function<void(filesources::TFileSourceOperation& operation)> executeOperation;

    std::function<void(const std::string& text)> msgWarning;
    std::function<void(const std::string& text)> msgError;
    // Yes preselected; true for Yes.
    std::function<bool(const std::string& text)> askYesNo;
    std::function<std::string(uint32_t errorCode)> errorText;

    // A file's last-write time as a UTC file time; none when it can't be read.
    std::function<std::optional<int64_t>(const std::string& fileName)> fileAge;
    std::function<int64_t(const std::string& fileName)> fileSize;

    // The wait window of temporary copies; with a source it keeps that source too. Modal ones return
    // null once closed.
    std::function<IWaitForm*(const filesources::IFileSourceRef& fileSource, const std::string& fileNames,
                             const std::string& fromPath, std::unique_ptr<TWaitData> waitData, bool modal)>
        showTempFileWaitForm;

    // Starts the command line and waits for its end: on a thread of its own, never touching a window.
    std::function<TToolProcessResult(const std::string& commandLine)> runToolProcess;
    // A thread with a 4 MiB stack running the work; and a call into the main thread from it.
    std::function<void(std::function<void()> work)> startThread;
    std::function<void(std::function<void()> call)> synchronize;
    // A call on the application's queue of later calls.
    std::function<void(std::function<void()> call)> queueAsyncCall;
};

void SetShowFormServices(TShowFormServices services);
const TShowFormServices& ShowFormServices();
TShowFormServices& MutableShowFormServices();

// --- Command lines --------------------------------------------------------------------------------

// The tool's parameters, with the stop marker and the quoted name appended when they hold neither
// "%p" nor "%f".
std::string ExtToolParameters(const config::TExternalToolOptions& tool, std::string_view fileName);
// The differ's parameters: its own, the stop marker, then every name quoted; "%p" and "%f" are text.
std::string ExtDifferParameters(const config::TExternalToolOptions& differ, const std::vector<std::string>& names);
// A waiting thread's whole command line: the program quoted, its parameters, each file quoted; in a
// terminal, the configured closing terminal running that line.
std::string ExtToolWaitCommandLine(const config::TExternalToolOptions& tool, const std::vector<std::string>& files,
                                   const std::function<std::string(const std::string&)>& expandVariables);

// Until a runner expands placeholders, the stop marker goes and the text around it stays as it is.
std::string DropPlaceholderStopMarker(std::string_view parameters);

bool RunExtTool(const config::TExternalToolOptions& tool, const std::string& fileName);
bool RunExtDiffer(const std::vector<std::string>& names);

// --- Opening files --------------------------------------------------------------------------------

bool IsExternalToolEnabled(config::TExternalTool tool);
// The program's own viewer window; while there is none, the warning, and the wait ends at once.
void ShowViewer(std::vector<std::string> fileNames, int forcedMode, std::unique_ptr<TWaitData> waitData);
void ShowViewerByGlob(const std::string& fileName);
void ShowViewerByGlobList(const std::vector<std::string>& fileNames, const filesources::IFileSourceRef& fileSource);
void ShowEditorByGlob(const std::string& fileName);
void ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData> waitData);
void ShowDifferByGlob(const std::string& left, const std::string& right);
// The preparators' callback: an empty list means the preparation failed.
void ShowDifferByGlobList(const std::vector<std::string>& names, std::unique_ptr<TWaitData> waitData, bool modal);

// The result of PrepareFilesForTool.
enum TPrepareResult : int
{
    prFailed = 0,  // the reason was shown
    prLocal = 1,   // the files are local (mapped to their local names where needed)
    prCopying = 2, // a copy to a temporary folder runs; the listener continues
};

// Makes the files readable as local files: direct, through local names, or by a copy-out into a fresh
// temporary folder whose stopped state goes to `listener`.
TPrepareResult PrepareFilesForTool(const filesources::IFileSourceRef& fileSource, filesources::TFiles& files,
                                   filesources::TFileSourceOperationStateChangedNotify listener, bool modal);

// Receives the local names (empty when the preparation failed), a wait data or none, and Modal.
using TToolDataCallback =
    std::function<void(const std::vector<std::string>& names, std::unique_ptr<TWaitData> waitData, bool modal)>;

// One source's files prepared for a callback; frees itself.
void PrepareToolFiles(const filesources::IFileSourceRef& fileSource, filesources::TFiles& files,
                      TToolDataCallback callback, bool reportFailure);
// Two files, each of its own source, prepared for a comparison.
void PrepareToolData(const filesources::IFileSourceRef& fileSource1, const filesources::TFile& file1,
                     const filesources::IFileSourceRef& fileSource2, const filesources::TFile& file2,
                     TToolDataCallback callback, bool modal);

// Copies the file (with `withAll` the whole source) into a temporary folder, opens it with its
// program and shows the wait window; false, with no window left, when it could not be opened.
bool ShowFileExecuteYourSelf(const filesources::IFileSourceRef& fileSource, const std::string& currentPath,
                             const filesources::TFile& file, bool withAll);

} // namespace commands
