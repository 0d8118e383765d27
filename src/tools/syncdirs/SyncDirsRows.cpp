/*
 * Holds the window's logic without its controls: it turns a comparison into grid rows, tracks the
 * row selection, works out new actions, and plans what is copied or deleted. FilterFoundItems
 * produces header rows, which have no record, followed by the file rows of that folder, and the
 * other functions rely on this order to find where a folder ends. Rows point to records that
 * belong to the comparison, so a changed action or a dropped file shows up there too. State is
 * what the filters and the default action go by, while Action is what gets counted and carried
 * out.
 */
#include "tools/syncdirs/SyncDirsRows.h"

#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace syncdirs
{

namespace
{

// The arguments are filled in by position: the count, the short size, then the exact number of
// bytes.
const foundation::ResourceString rsLeftToRightCopy{"ulng.rsleftorightcopy",
                                                   "Left to Right: Copy %d files, total size: %s (%s)"};
const foundation::ResourceString rsRightToLeftCopy{"ulng.rsrighttoleftcopy",
                                                   "Right to Left: Copy %d files, total size: %s (%s)"};
const foundation::ResourceString rsDeleteLeft{"ulng.rsdeleteleft", "Left: Delete %d file(s)"};
const foundation::ResourceString rsDeleteRight{"ulng.rsdeleteright", "Right: Delete %d file(s)"};

// True when exactly one side has a file. A record with neither side gives false as well, so
// PassesFilters rejects that case first.
bool IsSingle(const TFileSyncRec& record)
{
    return static_cast<bool>(record.FFileL) != static_cast<bool>(record.FFileR);
}

// Header rows that lead nowhere go: the last row, or one followed by another header.
void RemoveEmptyHeaders(TSyncRows& rows)
{
    // Going backwards lets one pass clear a chain of empty headers: with "a\" and "a\b\" at the
    // end, erasing the second makes the first the last row, and it goes next.
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i].IsHeader() && (i + 1 == rows.size() || rows[i + 1].IsHeader()))
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace

// Two independent tests must pass: the singles or duplicates button for the sides present, then
// the button for the state. The state is tested and not the action, so a row stays visible when
// the user picks another action for it.
bool PassesFilters(const TFileSyncRec& record, const TSyncFilters& filters)
{
    // DropDeletedFiles can leave a record in the comparison with both files gone; this keeps it
    // from returning when the list is filtered again.
    if (!record.FFileL && !record.FFileR)
        return false;
    const bool single = IsSingle(record);
    if (!((single && filters.singles) || (!single && filters.duplicates)))
        return false;
    switch (record.State())
    {
    // A deletion shares the button of a copy: deleting on the right goes with copying to the left,
    // and the reverse below.
    case fssCopyRightToLeft:
    case fssDeleteRight:
        return filters.copyLeft;
    case fssCopyLeftToRight:
    case fssDeleteLeft:
        return filters.copyRight;
    case fssEqual:
        return filters.equal;
    case fssNotEqual:
        return filters.notEqual;
    case fssUnknown:
        return filters.unknown;
    default:
        return false;
    }
}

TSyncRows FilterFoundItems(const TDirCompare& compare, const TSyncFilters& filters)
{
    TSyncRows rows;
    for (size_t i = 0; i < compare.FolderCount(); ++i)
    {
        const std::string& path = compare.FolderPath(i);
        // The root folder has an empty path and gets no header, so its files stand without one.
        if (!path.empty())
            rows.push_back({path + '\\', nullptr});
        const TSyncFolder& folder = compare.Folder(i);
        for (size_t j = 0; j < folder.Count(); ++j)
            if (TFileSyncRec* record = folder.Record(j); PassesFilters(*record, filters))
                rows.push_back({folder.Name(j), record});
    }
    RemoveEmptyHeaders(rows);
    return rows;
}

// Shift moves the end of the newest range and keeps its anchor, ctrl starts another range, and a
// plain click replaces them all. Shift wins when both are held. Example: click 3, shift 6, ctrl
// 10, shift 8 gives the ranges 3 to 6 and 10 to 8, so rows 3-6 and 8-10 are selected.
void TRowSelection::Click(int row, bool ctrl, bool shift)
{
    if (shift && !m_ranges.empty())
        m_ranges.back().last = row;
    else if (ctrl)
        m_ranges.push_back({row, row});
    else
        m_ranges = {{row, row}};
    m_current = row;
}

// The current row stays where it was; with no rows the selection is simply empty.
void TRowSelection::SelectAll(int rowCount)
{
    m_ranges.clear();
    if (rowCount > 0)
        m_ranges.push_back({0, rowCount - 1});
}

void TRowSelection::Reset(int row, int rowCount)
{
    m_ranges.clear();
    // The clamp needs a valid upper bound, so an empty list is handled apart and leaves -1,
    // meaning no current row.
    m_current = rowCount > 0 ? std::clamp(row, 0, rowCount - 1) : -1;
    if (m_current >= 0)
        m_ranges.push_back({m_current, m_current});
}

bool TRowSelection::IsSelected(int row) const noexcept
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [row](const Range& range) {
                           // A range dragged upwards has its last row above the anchor, so the
                           // bounds are ordered before comparing.
                           return row >= std::min(range.anchor, range.last) &&
                                  row <= std::max(range.anchor, range.last);
                       });
}

std::vector<int> TRowSelection::SelectedRows() const
{
    std::vector<int> rows;
    for (const Range& range : m_ranges)
        for (int row = std::min(range.anchor, range.last); row <= std::max(range.anchor, range.last); ++row)
            rows.push_back(row);
    // Ranges may overlap, as 2-5 and 4-7 do; sorting and removing repeats gives each row once, in
    // ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With no range left, the current row stands in for the selection.
    if (rows.empty() && m_current >= 0)
        rows.push_back(m_current);
    return rows;
}

// Returns ascending indexes of file rows only, so callers can use the record of each without
// checking for null.
std::vector<int> AffectedRows(const TSyncRows& rows, const TRowSelection& selection)
{
    const int count = static_cast<int>(rows.size());
    std::vector<int> selected = selection.SelectedRows();
    // The selection does not know the row count and may still hold indexes from a longer list.
    std::erase_if(selected, [count](int row) { return row < 0 || row >= count; });
    std::vector<int> affected;
    // A header selected alone stands for its folder: the rows below it up to the next header are
    // taken. In a larger selection headers are just skipped.
    if (!selection.HasExtraRanges() && selected.size() == 1 && rows[static_cast<size_t>(selected[0])].IsHeader())
    {
        for (int row = selected[0] + 1; row < count && !rows[static_cast<size_t>(row)].IsHeader(); ++row)
            affected.push_back(row);
        return affected;
    }
    for (int row : selected)
        if (!rows[static_cast<size_t>(row)].IsHeader())
            affected.push_back(row);
    return affected;
}

// Gives the action a command leads to without changing the record. A copy needs its source file
// and a deletion needs its target, otherwise the row ends with no action.
TFileSyncState SelectedAction(const TFileSyncRec& record, TSelectCommand command)
{
    const bool left = static_cast<bool>(record.FFileL);
    const bool right = static_cast<bool>(record.FFileR);
    switch (command)
    {
    case TSelectCommand::CopyDefault:
        return record.State();
    case TSelectCommand::Clear:
        return fssNone;
    case TSelectCommand::CopyLeftToRight:
        return left ? fssCopyLeftToRight : fssNone;
    case TSelectCommand::CopyRightToLeft:
        return right ? fssCopyRightToLeft : fssNone;
    // Reversing starts from the current action, not the state, and leaves the row alone when it is
    // no copy or the new source is missing.
    case TSelectCommand::CopyReverse:
        if (record.Action() == fssCopyRightToLeft && left)
            return fssCopyLeftToRight;
        if (record.Action() == fssCopyLeftToRight && right)
            return fssCopyRightToLeft;
        return record.Action();
    case TSelectCommand::DeleteLeft:
        return left ? fssDeleteLeft : fssNone;
    case TSelectCommand::DeleteRight:
        return right ? fssDeleteRight : fssNone;
    case TSelectCommand::DeleteBoth:
        if (left && right)
            return fssDeleteBoth;
        return left ? fssDeleteLeft : right ? fssDeleteRight : fssNone;
    }
    return record.Action();
}

// Steps a row to its next action. With both files present the cycle is right to left, not equal,
// left to right, and back to right to left. With only a left file it alternates between copying to
// the right and nothing. With only a right file, nothing leads to rightOnlyState, which the caller
// supplies.
TFileSyncState ToggledAction(const TFileSyncRec& record, bool asymmetric, TFileSyncState rightOnlyState)
{
    if (record.State() == fssEqual)
        return record.Action();
    switch (record.Action())
    {
    case fssCopyRightToLeft:
        return record.FFileL ? fssNotEqual : fssNone;
    case fssCopyLeftToRight:
        return record.FFileR ? fssCopyRightToLeft : fssNone;
    case fssNotEqual:
        return fssCopyLeftToRight;
    case fssNone:
        return record.FFileL ? fssCopyLeftToRight : rightOnlyState;
    case fssDeleteRight:
        // In asymmetric mode the step goes through no action, from where the next one gives
        // rightOnlyState to a right-only row.
        return asymmetric ? fssNone : record.State();
    case fssDeleteLeft:
    case fssDeleteBoth:
        return record.State();
    default:
        return record.Action();
    }
}

std::string SyncSizeText(const filesources::TFile& file)
{
    return foundation::IntToStrGrouped(file.GetSize());
}

std::string SyncTimeText(const filesources::TFile& file, const std::string& dateTimeFormat)
{
    return rtl::FormatDateTime(dateTimeFormat, file.GetModificationTime());
}

// The right side is written in mirrored order, time, size, name, like the two halves of the grid
// around the state. Line breaks go between rows, so none follows the last.
std::string ClipboardText(const TSyncRows& rows, const std::vector<int>& selectedRows,
                          const std::string& dateTimeFormat)
{
    std::vector<int> ordered = selectedRows;
    // Works on a sorted copy, so the text follows the grid order and a repeated index is written
    // once.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    std::string text;
    bool first = true;
    for (int index : ordered)
    {
        if (index < 0 || index >= static_cast<int>(rows.size()))
            continue;
        const TSyncRow& row = rows[static_cast<size_t>(index)];
        std::string line;
        if (row.IsHeader())
            line = row.text;
        else
        {
            const TFileSyncRec& record = *row.record;
            if (record.FFileL)
                line = record.FFileL->GetName() + '\t' + SyncSizeText(*record.FFileL) + '\t' +
                       SyncTimeText(*record.FFileL, dateTimeFormat);
            if (!line.empty())
                line += '\t';
            line += SyncStateText(record.State());
            if (!line.empty())
                line += '\t';
            if (record.FFileR)
                line += SyncTimeText(*record.FFileR, dateTimeFormat) + '\t' + SyncSizeText(*record.FFileR) + '\t' +
                        record.FFileR->GetName();
        }
        if (!first)
            text += "\r\n";
        text += line;
        first = false;
    }
    return text;
}

// Counts a copy only if its source exists and a deletion only if its target exists. Deleting both
// sides adds to both counters, so one row can count twice.
TSyncActionCounts CountActions(const TSyncRows& rows)
{
    TSyncActionCounts counts;
    for (const TSyncRow& row : rows)
    {
        if (row.IsHeader())
            continue;
        const TFileSyncRec& record = *row.record;
        switch (record.Action())
        {
        case fssCopyRightToLeft:
            if (record.FFileR)
            {
                ++counts.copyRightToLeft;
                counts.bytesRightToLeft += record.FFileR->GetSize();
            }
            break;
        case fssCopyLeftToRight:
            if (record.FFileL)
            {
                ++counts.copyLeftToRight;
                counts.bytesLeftToRight += record.FFileL->GetSize();
            }
            break;
        case fssDeleteLeft:
            counts.deleteLeft += record.FFileL ? 1 : 0;
            break;
        case fssDeleteRight:
            counts.deleteRight += record.FFileR ? 1 : 0;
            break;
        case fssDeleteBoth:
            counts.deleteLeft += record.FFileL ? 1 : 0;
            counts.deleteRight += record.FFileR ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return counts;
}

TSyncPerformChoice PerformChoice(const TSyncActionCounts& counts, bool canCopyRightToLeft, bool canCopyLeftToRight,
                                 int fileSizeDigits)
{
    const auto copyCaption = [fileSizeDigits](const foundation::ResourceString& format, int32_t count, int64_t bytes)
    {
        return rtl::Format(format.Text(),
                           {count, foundation::FormatFileSize(bytes, foundation::fsfFloat, fileSizeDigits),
                            foundation::IntToStrGrouped(bytes)});
    };
    TSyncPerformChoice choice;
    // A copy is offered only if there is something to copy and the caller allows that direction;
    // deletions depend on their count alone.
    choice.rightToLeftEnabled = counts.copyRightToLeft > 0 && canCopyRightToLeft;
    choice.leftToRightEnabled = counts.copyLeftToRight > 0 && canCopyLeftToRight;
    choice.deleteLeftEnabled = counts.deleteLeft > 0;
    choice.deleteRightEnabled = counts.deleteRight > 0;
    // Captions are made for disabled boxes too, which then show a count of 0.
    choice.rightToLeftCaption = copyCaption(rsRightToLeftCopy, counts.copyRightToLeft, counts.bytesRightToLeft);
    choice.leftToRightCaption = copyCaption(rsLeftToRightCopy, counts.copyLeftToRight, counts.bytesLeftToRight);
    choice.deleteLeftCaption = rtl::Format(rsDeleteLeft.Text(), {counts.deleteLeft});
    choice.deleteRightCaption = rtl::Format(rsDeleteRight.Text(), {counts.deleteRight});
    return choice;
}

// Groups the work into one step per folder, in row order, and leaves out folders with nothing to
// do. For a.txt, the header "sub\" and b.txt, both files copied to the right, it gives two steps.
// The steps hold plain pointers into the records, so those files must outlive the plan.
std::vector<TSyncStep> PlanSynchronisation(const TSyncRows& rows, const TSyncChecked& checked)
{
    std::vector<TSyncStep> steps;
    TSyncStep step;
    const auto endGroup = [&]
    {
        if (!step.toLeft.empty() || !step.toRight.empty() || !step.deleteLeft.empty() || !step.deleteRight.empty())
            steps.push_back(std::move(step));
        // Emptied even when nothing was added, so neither the path nor moved-from lists carry over
        // into the next folder.
        step = {};
    };
    for (const TSyncRow& row : rows)
    {
        if (row.IsHeader())
        {
            endGroup();
            continue;
        }
        const TFileSyncRec& record = *row.record;
        step.relPath = record.FRelPath;
        const TFileSyncState action = record.Action();
        if (action == fssCopyRightToLeft && checked.rightToLeft && record.FFileR)
            step.toLeft.push_back(record.FFileR.get());
        if (action == fssCopyLeftToRight && checked.leftToRight && record.FFileL)
            step.toRight.push_back(record.FFileL.get());
        if ((action == fssDeleteLeft || action == fssDeleteBoth) && checked.deleteLeft && record.FFileL)
            step.deleteLeft.push_back(record.FFileL.get());
        if ((action == fssDeleteRight || action == fssDeleteBoth) && checked.deleteRight && record.FFileR)
            step.deleteRight.push_back(record.FFileR.get());
    }
    // No header follows the last folder, so its step is closed here.
    endGroup();
    return steps;
}

// Takes the files whatever the row's action is. The indexes must be those of file rows, as
// AffectedRows returns them: an index past the end throws, and a header has no record to read.
TSyncDeleteSet CollectSelectedFiles(const TSyncRows& rows, const std::vector<int>& affected, bool left, bool right)
{
    TSyncDeleteSet set;
    for (int index : affected)
    {
        const TFileSyncRec& record = *rows.at(static_cast<size_t>(index)).record;
        if (left && record.FFileL)
            set.left.push_back(record.FFileL.get());
        if (right && record.FFileR)
            set.right.push_back(record.FFileR.get());
    }
    return set;
}

// Brings the rows in line after a deletion, asking gone for each file so that one which could not
// be deleted keeps its place. Each index may appear only once. Row indexes are out of date
// afterwards, and pointers from CollectSelectedFiles to dropped files must no longer be used.
void DropDeletedFiles(TSyncRows& rows, const std::vector<int>& affected, bool left, bool right, const TFileGone& gone,
                      bool ignoreDate)
{
    std::vector<int> ordered = affected;
    // Highest first, because erasing a row shifts those below it: with 2 and 5, removing 5 leaves
    // 2 valid.
    std::sort(ordered.begin(), ordered.end(), std::greater<>());
    for (int index : ordered)
    {
        TFileSyncRec& record = *rows.at(static_cast<size_t>(index)).record;
        bool dropped = false;
        if (left && record.FFileL && gone(*record.FFileL, true))
        {
            record.FFileL.reset();
            dropped = true;
        }
        if (right && record.FFileR && gone(*record.FFileR, false))
        {
            record.FFileR.reset();
            dropped = true;
        }
        if (!dropped)
            continue;
        // A row that still has one file remains, with its state worked out anew now that the other
        // side is missing.
        if (record.FFileL || record.FFileR)
            record.UpdateState(ignoreDate);
        else
            rows.erase(rows.begin() + index);
    }
    // Done last, since removing headers earlier would shift the indexes still to be handled.
    RemoveEmptyHeaders(rows);
}

} // namespace syncdirs
