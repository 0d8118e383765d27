// The multi-rename run without the window: the plan that turns every file's new name into moves
// (swaps and rotations through temporary names, duplicates numbered " (n)") and the run that does
// them over a file-system interface, so that whatever fails or is stopped every file ends under its
// old or its new name, each move is a log line, and a file is never overwritten unasked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace multirename
{

// One file of the run. `folder` ends in a separator; names have no folder.
struct TRenameItem
{
    std::string folder;
    std::string oldName;
    std::string newName;
    bool validNewName = true;
};

enum class TRenamePlanResult
{
    Ready,
    InvalidName,       // item `problemItem`'s new name would leave its folder or is refused by the system
    DuplicatesRefused, // the auto-rename question was answered with anything but Yes
    NoTemporaryName,   // no free temporary name after 100 tries
};

// The moves of the first pass: entry n moves item n to `target` (its new name, or a temporary name
// when its new name is the old name of another file of the run, `finalName` being the new one).
struct TRenameMove
{
    std::string target;    // full path
    std::string finalName; // name without folder
    bool temporary = false;
};

struct TRenamePlan
{
    TRenamePlanResult result = TRenamePlanResult::Ready;
    int problemItem = -1;
    std::string problemName; // the full name of the duplicate or the refused name
    std::vector<TRenameMove> moves;
};

struct TRenamePlanServices
{
    // Whether a file or folder of that full name exists.
    std::function<bool(const std::string& path)> exists;
    // The first duplicate's full name; true for Yes (number them).
    std::function<bool(const std::string& fullName)> confirmDuplicates;
    // A random number for temporary names.
    std::function<uint32_t()> random;
};

// Names are compared without regard to letter case, as the file system does.
TRenamePlan PlanRename(std::vector<TRenameItem>& items, const TRenamePlanServices& services);

enum class TMoveOutcome
{
    Done,
    Failed,
    Skipped, // the user kept an existing target
    Abort,   // stop the run: no more first-pass moves
};

class IRenameFileSystem
{
public:
    virtual ~IRenameFileSystem() = default;
    virtual bool Exists(const std::string& path) = 0;
    // Never replaces an existing file unless `mayAskToReplace` and the user agrees.
    virtual TMoveOutcome Move(const std::string& from, const std::string& to, bool mayAskToReplace) = 0;
    // Asked before each first-pass move: true stops the run there.
    virtual bool Stopped() { return false; }
};

enum class TRenameResult : uint8_t
{
    Success = 0,
    Failure = 1,
    Skipped = 2,
};

// One attempted move, for the log: "OK      ", "FAILED  " or "SKIPPED " + from + " -> " + to.
struct TRenameLogEntry
{
    int item = -1;
    std::string from; // full paths
    std::string to;
    TRenameResult result = TRenameResult::Success;
};

struct TRenameRunResult
{
    // The name (without folder) each item ends under: its old or its new name. A temporary name only
    // when even the way back failed, which the log shows.
    std::vector<std::string> finalNames;
    std::vector<TRenameLogEntry> log;
    bool aborted = false;
};

TRenameRunResult RunRenamePlan(const std::vector<TRenameItem>& items, const TRenamePlan& plan, IRenameFileSystem& fs);

// "OK      " / "FAILED  " / "SKIPPED ", each eight characters.
std::string_view RenameResultText(TRenameResult result) noexcept;

} // namespace multirename
