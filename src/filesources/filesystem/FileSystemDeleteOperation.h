// Deleting files and directory trees of the local file system, directly or into the recycle bin,
// and the recycle-bin services the delete command asks.
#pragma once

#include "filesources/Description.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileUnlockRules.h"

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
// What the operation asks for the root of every item it recycles (a search result spans volumes);
// tests put their own volume answer in.
using TIsRecycleBinEnabledFunction = bool (*)(const std::string& volumeRoot);
extern TIsRecycleBinEnabledFunction VolumeHasRecycleBin;

// Who holds `path` open (true when somebody was found), and the unlock window that searches further
// and offers to close the handles (true when every row was handled). The process finder and the
// window plug in at start-up; until then nobody is found and the window is not shown.
using TGetFileInUseProcessesFunction = bool (*)(const std::string& path, TProcessInfoArray& processes);
using TShowFileUnlockFunction = bool (*)(const std::string& path, uint32_t errorCode, TProcessInfoArray& processes);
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
    bool RecycleBinTakes(const std::string& path);
    void LogMessage(const std::string& text, uint32_t optionBits, int type);

    std::unique_ptr<TDescription> m_description;
    std::unique_ptr<TFiles> m_fullTree;
    const TFiles* m_tree = nullptr;
    TFileSourceDeleteOperationStatistics m_statistics;
    int m_readOnlyAnswer = 0;
    int m_recycleFailureAnswer = 0;
    std::string m_recycleVolume; // the last volume asked about, and its answer
    bool m_recycleVolumeHasBin = false;
    int64_t m_itemsLeft = 0;
    bool m_allItemsDone = false;
};

} // namespace filesources
