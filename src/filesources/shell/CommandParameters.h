// The %-parameters of configured commands: the names of the selected files of either panel, panel
// paths and addresses, list files, prompts and captured output put into a command's texts before it
// runs. The scanner works over a snapshot of both panels and injected services, so it needs no window.
#pragma once

#include "filesources/File.h"
#include "foundation/ResourceStrings.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace filesources::shell
{

inline const foundation::ResourceString rsMsgCofirmUserParam{"ulng.rsmsgcofirmuserparam", "Confirmation of parameter"};
inline const foundation::ResourceString rsMsgCannotWriteListFile{"ulng.rsmsgcannotwritelistfile",
                                                                 "Cannot write the list file \"%s\"."};

// One panel as the parameters see it.
struct TCommandPanel
{
    // The selected files, or the file under the cursor when none is selected; never "..". May be null.
    std::unique_ptr<TFiles> selection;
    // None when there is no cursor file or the cursor stands on "..".
    std::unique_ptr<TFile> cursorFile;
    // The current path as the source maps it to a real one, and the source's address (empty locally).
    std::string path;
    std::string address;
};

struct TCommandSnapshot
{
    TCommandPanel left;
    TCommandPanel right;
    bool leftIsActive = true;
};

// What the expansion takes from the program. Unset members: no snapshot (empty panels), prompts
// answered with Cancel, no list or capture files.
struct TCommandParameterServices
{
    std::function<TCommandSnapshot()> takeSnapshot;
    // An input query; false for Cancel.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
    std::function<void(const std::string& text)> msgOK;
    std::function<void(const std::string& text)> msgError;
    // A fresh file name in the program's temporary folder: `base` followed by "~", a number and `extension`.
    std::function<std::string(std::string_view base, std::string_view extension)> makeTempFileName;
    // Creates the file with these bytes; false when it could not.
    std::function<bool(const std::string& fileName, const std::string& bytes)> writeFile;
    // Runs the line through the command interpreter ("/C") and waits for its end.
    std::function<void(const std::string& commandLine)> runShellCommand;
    // UTF-8 to the system's ANSI code page.
    std::function<std::string(std::string_view text)> toAnsi;
    // The program's %-variables and the environment's.
    std::function<std::string(std::string_view text)> expandVariables;
};

void SetCommandParameterServices(TCommandParameterServices services);
const TCommandParameterServices& CommandParameterServices();
TCommandParameterServices& MutableCommandParameterServices();

// The flags a parameter may set; absent ones are left alone.
struct TCommandFlags
{
    bool* showCommandLine = nullptr;
    bool* runInTerminal = nullptr;
    bool* keepTerminalOpen = nullptr;
    bool* aborted = nullptr;
};

// The text with its parameters replaced; empty (and aborted set) when a prompt was cancelled or a
// list file could not be written. `file`, when given, is what parameters without a panel selector name.
std::string ExpandParameters(std::string_view text, const TFile* file, TCommandFlags flags = {});

enum TPrepareParameterOption : unsigned
{
    ppoUnifySeparators = 1,
    ppoFromUserInput = 2,
};

// Separators unified, the user's path read, %-variables expanded, the parameters expanded, then
// blanks and control characters trimmed from both ends.
std::string PrepareCommandParameters(std::string_view text, const TFile* file, unsigned options = 0,
                                     TCommandFlags flags = {});

// A value in double quotes; a quote inside it becomes \" with the backslashes before it doubled, as
// programs split their command lines, so that a name can't end the argument early.
std::string QuoteParameterValue(std::string_view value);
// The full path relative to the panel path: the shared leading folders dropped, "..\" for each other
// folder of the panel path; the full path itself on another drive.
std::string PathRelativeTo(std::string_view fullPath, std::string_view panelPath);

} // namespace filesources::shell
