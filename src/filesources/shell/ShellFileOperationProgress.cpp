/*
 * Turns the callbacks of a shell file operation into updates of the program's own operation
 * statistics and into log lines. An object works on one statistics record, for copying, deleting
 * or setting properties, and the constructor used decides which. The calls before an item store
 * its names there, and the calls after a copy or delete build the log line from those stored
 * names, so the order before, then after, matters for each item. Progress calls write the
 * counters, pass the record to the update callback and answer whether the operation goes on.
 */
#include "filesources/shell/ShellFileOperationProgress.h"

#include "filesources/Services.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Format.h"

#include <utility>

namespace filesources::shell
{
namespace
{

const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};
const TResourceString rsmsglogcopy{"ulng.rsmsglogcopy", "Copy file %s"};
const TResourceString rsmsglogmove{"ulng.rsmsglogmove", "Move file %s"};
const TResourceString rsmsglogdelete{"ulng.rsmsglogdelete", "Delete file %s"};
const TResourceString rsmsglogrmdir{"ulng.rsmsglogrmdir", "Remove directory %s"};

const TResourceString& ActionMessage(TShellItemAction action, bool isFolder)
{
    switch (action)
    {
    case TShellItemAction::Copy:
        return rsmsglogcopy;
    case TShellItemAction::Move:
        return rsmsglogmove;
    case TShellItemAction::Delete:
        break;
    }
    // Deletion leaves the switch to get here, as it alone has separate texts for files and
    // folders; copy and move ignore `isFolder`.
    return isFolder ? rsmsglogrmdir : rsmsglogdelete;
}

void WriteLogLine(TShellItemAction action, bool isFolder, int32_t result, const std::string& subject)
{
    if (const auto line = ShellItemLogLine(action, isFolder, result, OperationSettings().LogOptions, subject))
        LogWrite(nullptr, line->text, line->type, false, true);
}

} // namespace

// Returns nothing when the user cancelled or the options filter the line out, so the caller writes
// only what it gets back.
std::optional<TShellLogLine> ShellItemLogLine(TShellItemAction action, bool isFolder, int32_t result,
                                              uint32_t logOptions, const std::string& subject)
{
    if (result == kCopyEngineUserCancelled)
        return std::nullopt;
    const uint32_t group = action == TShellItemAction::Delete ? kLogDelete : kLogCopyMoveLink;
    // The result follows the HRESULT convention: the sign bit marks failure. 0 and 1 both count as
    // success, while 0x80070005 is negative as an int32_t and counts as an error.
    const bool success = result >= 0;
    // Two option bits must be set together, one for the kind of operation and one for the outcome.
    // With kLogDelete and kLogErrors alone, a failed delete is logged, but a successful delete or
    // a failed copy is not.
    if ((logOptions & group) == 0 || (logOptions & (success ? kLogSuccess : kLogErrors)) == 0)
        return std::nullopt;
    // With the default texts, a copy that worked reads "Done: Copy file C:\a.txt -> D:\a.txt".
    return TShellLogLine{LoadResString(success ? rsmsglogsuccess : rsmsglogerror) +
                             rtl::Format(LoadResString(ActionMessage(action, isFolder)), {subject}),
                         success ? TLogMessageType::Success : TLogMessageType::Error};
}

std::string ShellCopyTarget(const std::string& destinationFolder, const std::string& newName,
                            const std::string& sourceName)
{
    // An empty new name means the item keeps its own: "D:\out" with source "C:\in\b.txt" gives
    // "D:\out\b.txt", and with the new name "c.txt" it gives "D:\out\c.txt".
    return destinationFolder + "\\" + (newName.empty() ? foundation::ExtractNamePart(sourceName) : newName);
}

// The statistics are held by pointer and written in place, so they must outlive this object.
TFileOperationProgress::TFileOperationProgress(TFileSourceCopyOperationStatistics* statistics,
                                               TUpdate<TFileSourceCopyOperationStatistics> update,
                                               TCheckState checkState)
    : m_copy(statistics)
    , m_updateCopy(std::move(update))
    , m_checkState(std::move(checkState))
{
}

TFileOperationProgress::TFileOperationProgress(TFileSourceDeleteOperationStatistics* statistics,
                                               TUpdate<TFileSourceDeleteOperationStatistics> update,
                                               TCheckState checkState)
    : m_delete(statistics)
    , m_updateDelete(std::move(update))
    , m_checkState(std::move(checkState))
{
}

TFileOperationProgress::TFileOperationProgress(TFileSourceSetFilePropertyOperationStatistics* statistics,
                                               TUpdate<TFileSourceSetFilePropertyOperationStatistics> update,
                                               TCheckState checkState)
    : m_setProperty(statistics)
    , m_updateSetProperty(std::move(update))
    , m_checkState(std::move(checkState))
{
}

// Only stores the name; the update callback gets it with the next UpdateProgress.
void TFileOperationProgress::PreRenameItem(const std::optional<std::string>& name)
{
    if (m_setProperty && name)
        m_setProperty->CurrentFile = *name;
}

void TFileOperationProgress::PreCopyItem(const std::optional<std::string>& source,
                                         const std::optional<std::string>& destinationFolder,
                                         const std::string& newName)
{
    if (!m_copy)
        return;
    if (source)
        m_copy->CurrentFileFrom = *source;
    // Must come after the source is stored, because the target takes its file name from
    // CurrentFileFrom when there is no new name.
    if (destinationFolder)
        m_copy->CurrentFileTo = ShellCopyTarget(*destinationFolder, newName, m_copy->CurrentFileFrom);
    if (m_updateCopy)
        m_updateCopy(*m_copy);
}

void TFileOperationProgress::PostCopyItem(TShellItemAction action, int32_t result)
{
    if (m_copy)
        WriteLogLine(action, false, result, m_copy->CurrentFileFrom + " -> " + m_copy->CurrentFileTo);
}

void TFileOperationProgress::PreDeleteItem(const std::optional<std::string>& name)
{
    if (m_delete && name)
        m_delete->CurrentFile = *name;
}

void TFileOperationProgress::PostDeleteItem(int32_t result, bool isFolder)
{
    if (m_delete)
        WriteLogLine(TShellItemAction::Delete, isFolder, result, m_delete->CurrentFile);
}

int32_t TFileOperationProgress::UpdateProgress(uint32_t workTotal, uint32_t workSoFar)
{
    if (m_copy)
    {
        // Work units, not bytes: the progress window shows the bar alone and "?" for the speed.
        m_copy->TotalBytes = -static_cast<int64_t>(workTotal);
        // The total is widened before it is negated, since negating a uint32_t would wrap to a
        // large positive number. 50 of 200 units is stored as DoneBytes 50 and TotalBytes -200.
        m_copy->DoneBytes = workSoFar;
        if (m_updateCopy)
            m_updateCopy(*m_copy);
    }
    else if (m_delete)
    {
        m_delete->TotalFiles = workTotal;
        m_delete->DoneFiles = workSoFar;
        if (m_updateDelete)
            m_updateDelete(*m_delete);
    }
    else if (m_setProperty)
    {
        m_setProperty->TotalFiles = workTotal;
        m_setProperty->DoneFiles = workSoFar;
        if (m_updateSetProperty)
            m_updateSetProperty(*m_setProperty);
    }
    // Asked after the counters are reported, so the last progress is shown even when stopping. A
    // missing check lets the operation run on; a check that answers false returns the cancel code.
    return m_checkState && !m_checkState() ? kCopyEngineUserCancelled : 0;
}

} // namespace filesources::shell
