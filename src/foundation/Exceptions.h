// What happens to an exception that nobody handled: an entry with the versions, the process and the
// back trace goes to the error file and the debug log, and a dialog names the file and lets the user
// continue or end the program. Worker threads hand theirs to ReportException; the entry and the dialog
// are then made in the main thread.
#pragma once

#include "foundation/ExceptionReport.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace foundation
{

// What the neighbours supply; each has a stand-in until the real one is set at start-up.
struct ExceptionServices
{
    VersionTexts versions;
    std::string applicationTitle = "Ravlen";
    // The debug log (nothing by default).
    std::function<void(const std::string& text)> logDebug;
    // The dialog: true to continue, false to end the program. By default AskIgnoreOrAbort.
    std::function<bool(const std::string& caption, const std::string& text)> askContinue;
    // Whether a dialog may be shown now (the application initialised and not terminating).
    std::function<bool()> canShowDialog;
    // Start-up installs the handling before it knows the versions and the title: when set, these are
    // read as each report is made and take the place of the two texts above.
    std::function<VersionTexts()> currentVersions;
    std::function<std::string()> currentTitle;
};
void SetExceptionServices(ExceptionServices services);
// What was set, as it was set.
ExceptionServices CurrentExceptionServices();

// The program ends with this code when the user chooses to abort after an unhandled exception.
constexpr UINT kAbortExitCode = 3;
// The error file is kept below this size: the oldest entries go first.
constexpr size_t kMaxErrorFileSize = 1 << 20;

// The error file's full name; empty until the configuration folder is known (no entry is written then).
void SetErrorFileName(const std::string& fileName);
std::string ErrorFileName();

// Appends one entry; with an empty report it describes the current exception.
void WriteErrorFileEntry(const std::string& fileName, const std::string& report);
void WriteErrorFileEntry(const std::string& report);

// The crash dialog: the text beside an error sign and the buttons Ignore (the default; Esc and the
// close box answer it too) and Abort, modal to the calling thread's windows. Any thread; true unless
// Abort was chosen.
bool AskIgnoreOrAbort(const std::string& caption, const std::string& text);

// Shows the dialog for `text` (or the current exception's message); Abort ends the program.
void ShowUnhandledExceptionDialog(const std::string& text);

// Where every thread hands an exception that escaped its run loop; `thread` is the caller's thread
// object or null. Called on any thread.
void ReportException(std::exception_ptr exception, const void* thread);

class THandleException
{
public:
    void Report(std::exception_ptr exception, const void* thread);

private:
    void ReportInMainThread();

    std::mutex m_lock;
    std::string m_message;
    std::string m_report;
};

// The return addresses of the calling thread's stack, innermost first, without this function's frame.
std::vector<void*> CaptureBackTrace(unsigned skip = 0);

// The back-trace lines of an exception address and the frames around it.
std::vector<std::string> BackTraceLines(const std::vector<void*>& frames, bool firstIsInstruction);

// Makes unhandled system exceptions (access violations and the like) write their entry, with the stack
// of the fault, and show the dialog; continuing is not possible after one, so the program ends.
void InstallUnhandledExceptionFilter();

// What start-up calls once, before anything may throw: every rtl::Exception records the stack of its
// throw (the report's frames), back-trace lines name file and line, and unhandled system exceptions
// are reported.
void InstallExceptionHandling();

} // namespace foundation
