// Deleting files and directory trees of the local file system, directly or into the recycle bin,
// and the recycle-bin services the delete command asks.
#pragma once

#include "filesources/Description.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{

// Moves one item to the recycle bin; false when the shell refused or aborted it. The shell
// implementation is installed at start-up; tests put their own in.
using TMoveToRecycleBinFunction = bool (*)(const std::string& path);
extern TMoveToRecycleBinFunction MoveToRecycleBin;
bool ShellMoveToRecycleBin(const std::string& path);
// True when the recycle bin is in use for the volume of the existing folder `path`.
bool IsRecycleBinEnabled(const std::string& path);

// A program that holds a file open.
struct TFileInUseProcess
{
    uint32_t ProcessId = 0;
    std::string Description;
    std::string ExecutablePath;
};
using TFileInUseProcesses = std::vector<TFileInUseProcess>;
// Who holds `path` open (empty when nobody is known), and the unlock window that offers to close
// the handles; until the process finder plugs in nobody is found and the window is not shown.
using TGetFileInUseProcessesFunction = TFileInUseProcesses (*)(const std::string& path);
using TShowFileUnlockFunction = void (*)(const std::string& path, uint32_t errorCode, TFileInUseProcesses& processes);
extern TGetFileInUseProcessesFunction GetFileInUseProcesses;
extern TShowFileUnlockFunction ShowFileUnlock;

// The question before deleting or wiping a read-only, hidden or system item, with the operation's
// remembered answer (0 ask, 1 all, 2 skip all): true to go on with the item. Abort raises the abort.
bool ConfirmReadOnlyItem(TFileSourceOperation& operation, const std::string& path, int& answer);
// An operation-log line of deleting or wiping, written when the log options hold `optionBits` and the
// bit of the line's type.
void LogFileOperation(rtl::TThread* thread, const std::string& text, uint32_t optionBits, TLogMessageType type);

class TFileSystemDeleteOperation : public TFileSourceDeleteOperation
{
public:
    TFileSystemDeleteOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> filesToDelete);
    ~TFileSystemDeleteOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemDeleteOperation"; }

    // Set before the start: move the items to the recycle bin instead of deleting them.
    bool Recycle = false;
    bool SkipErrors;
    // After the run: every item is gone (nothing skipped or failed).
    bool AllItemsDone() const noexcept { return m_allItemsDone; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    enum class TRecycleChoice
    {
        None,
        DeleteDirectly,
        Skip,
    };

    void ProcessList(const TFiles& files);
    // False when the item is still there (skipped or failed).
    bool ProcessItem(const TFile& file);
    bool DeleteDirectoryDirectly(const TFile& file);
    void LogMessage(const std::string& text, uint32_t optionBits, int type);

    std::unique_ptr<TDescription> m_description;
    std::unique_ptr<TFiles> m_fullTree;
    const TFiles* m_tree = nullptr;
    TFileSourceDeleteOperationStatistics m_statistics;
    int m_readOnlyAnswer = 0;
    int m_recycleFailureAnswer = 0;
    int64_t m_itemsLeft = 0;
    bool m_allItemsDone = false;
};

} // namespace filesources
