// What the shell's file-operation progress sink does with what the shell reports: the statistics it
// fills, the log line of every finished item and the answer that stops the shell. The COM sink
// (ShellFileSourceUtil) only turns the shell's items into names and hands them here, so these rules
// also run natively.
#pragma once

#include "filesources/FileSourceOperationStatistics.h"
#include "filesources/OperationServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace filesources::shell
{

// The shell's answer for an operation or an item that the user (or the program's Stop) cancelled.
constexpr int32_t kCopyEngineUserCancelled = static_cast<int32_t>(0x80270000);

enum class TShellItemAction : uint8_t
{
    Copy,
    Move,
    Delete,
};

struct TShellLogLine
{
    std::string text;
    TLogMessageType type = TLogMessageType::Information;
    bool operator==(const TShellLogLine&) const = default;
};

// The line for an item the shell finished with `result`; none for a cancelled item, or when the log
// options lack the action's group or the bit of a success or an error line. `subject` is the item's
// name ("source -> target" for a copy or move).
std::optional<TShellLogLine> ShellItemLogLine(TShellItemAction action, bool isFolder, int32_t result,
                                              uint32_t logOptions, const std::string& subject);

// Where a copy or move puts an item: the destination folder, a backslash and the new name, or the
// source's own file name when the shell gives no new one.
std::string ShellCopyTarget(const std::string& destinationFolder, const std::string& newName,
                            const std::string& sourceName);

// One run's statistics and log. Exactly one statistics record is set, the operation's working copy,
// which the operation outlives; the shell calls on the operation's thread, so it is written unlocked
// and handed to the update callback, which stores it under the operation's lock.
class TFileOperationProgress
{
public:
    using TCheckState = std::function<bool()>; // false once the operation is asked to stop
    template <class TRecord> using TUpdate = std::function<void(TRecord&)>;

    TFileOperationProgress(TFileSourceCopyOperationStatistics* statistics,
                           TUpdate<TFileSourceCopyOperationStatistics> update, TCheckState checkState);
    TFileOperationProgress(TFileSourceDeleteOperationStatistics* statistics,
                           TUpdate<TFileSourceDeleteOperationStatistics> update, TCheckState checkState);
    TFileOperationProgress(TFileSourceSetFilePropertyOperationStatistics* statistics,
                           TUpdate<TFileSourceSetFilePropertyOperationStatistics> update, TCheckState checkState);

    // A name the shell could not give is nullopt and leaves its field as it was.
    void PreRenameItem(const std::optional<std::string>& name);
    void PreCopyItem(const std::optional<std::string>& source, const std::optional<std::string>& destinationFolder,
                     const std::string& newName);
    void PostCopyItem(TShellItemAction action, int32_t result);
    void PreDeleteItem(const std::optional<std::string>& name);
    void PostDeleteItem(int32_t result, bool isFolder);
    // S_OK (0), or kCopyEngineUserCancelled once the operation is asked to stop. While the operation
    // is paused the check does not return, and the shell waits with it.
    int32_t UpdateProgress(uint32_t workTotal, uint32_t workSoFar);

private:
    TFileSourceCopyOperationStatistics* m_copy = nullptr;
    TUpdate<TFileSourceCopyOperationStatistics> m_updateCopy;
    TFileSourceDeleteOperationStatistics* m_delete = nullptr;
    TUpdate<TFileSourceDeleteOperationStatistics> m_updateDelete;
    TFileSourceSetFilePropertyOperationStatistics* m_setProperty = nullptr;
    TUpdate<TFileSourceSetFilePropertyOperationStatistics> m_updateSetProperty;
    TCheckState m_checkState;
};

} // namespace filesources::shell
