// What the synchronisation window shows of a comparison and what the user decides on it: the rows
// the filter buttons let through, the selection of several row ranges, the per-row actions, the
// clipboard text, the counts of the perform dialog and the steps a synchronisation carries out. No
// window here, so all of it runs natively.
#pragma once

#include "tools/syncdirs/DirCompare.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace syncdirs
{

// The seven "Show:" buttons, down (true) by default.
struct TSyncFilters
{
    bool copyRight = true; // ">"
    bool equal = true;
    bool notEqual = true;
    bool unknown = true;
    bool copyLeft = true; // "<"
    bool duplicates = true;
    bool singles = true;
};

// A folder header (no record; the text is the relative folder path with its separator) or a file row.
struct TSyncRow
{
    std::string text;
    TFileSyncRec* record = nullptr;
    bool IsHeader() const noexcept { return record == nullptr; }
};
using TSyncRows = std::vector<TSyncRow>;

bool PassesFilters(const TFileSyncRec& record, const TSyncFilters& filters);
// The rows of every folder in the engine's order; a folder left without a file row loses its header. A
// record whose files were all deleted is never shown.
TSyncRows FilterFoundItems(const TDirCompare& compare, const TSyncFilters& filters);

// Whole rows selected in several ranges, with the current row.
class TRowSelection
{
public:
    int Current() const noexcept { return m_current; }
    // A plain click: the row alone. With Ctrl another range of one row; with Shift the last range
    // stretches from its anchor to the row.
    void Click(int row, bool ctrl, bool shift);
    // Only the cursor moves (the right button on a row that is already selected).
    void SetCurrent(int row) noexcept { m_current = row; }
    void SelectAll(int rowCount);
    // After the rows changed: one row selected at `row` (none when there are no rows).
    void Reset(int row, int rowCount);
    bool IsSelected(int row) const noexcept;
    // More than one range.
    bool HasExtraRanges() const noexcept { return m_ranges.size() > 1; }
    // Every row of every range once, ascending; the current row when no range holds any.
    std::vector<int> SelectedRows() const;

private:
    struct Range
    {
        int anchor;
        int last;
    };
    std::vector<Range> m_ranges;
    int m_current = -1;
};

// The rows a selection command acts on: one selected row, or all the file rows of the folder when that
// row is a header; otherwise the file rows of every selected range.
std::vector<int> AffectedRows(const TSyncRows& rows, const TRowSelection& selection);

enum class TSelectCommand
{
    CopyDefault,
    Clear,
    CopyLeftToRight,
    CopyRightToLeft,
    CopyReverse,
    DeleteLeft,
    DeleteRight,
    DeleteBoth,
};

TFileSyncState SelectedAction(const TFileSyncRec& record, TSelectCommand command);
// The next action of a click on the action column; `asymmetric` is the box now.
TFileSyncState ToggledAction(const TFileSyncRec& record, bool asymmetric, TFileSyncState rightOnlyState);

// One line for each selected row, in row order, joined by line breaks.
std::string ClipboardText(const TSyncRows& rows, const std::vector<int>& selectedRows,
                          const std::string& dateTimeFormat);
// A file row's columns as the grid and the clipboard show them.
std::string SyncSizeText(const filesources::TFile& file);
std::string SyncTimeText(const filesources::TFile& file, const std::string& dateTimeFormat);

// What the shown rows ask for, as the perform dialog counts it.
struct TSyncActionCounts
{
    int32_t copyRightToLeft = 0, copyLeftToRight = 0, deleteLeft = 0, deleteRight = 0;
    int64_t bytesRightToLeft = 0, bytesLeftToRight = 0;
};
TSyncActionCounts CountActions(const TSyncRows& rows);

// The perform dialog's boxes before it shows: a copy direction is offered only when rows ask for it
// and the two sources can copy that way.
struct TSyncPerformChoice
{
    bool rightToLeftEnabled = false, leftToRightEnabled = false, deleteLeftEnabled = false, deleteRightEnabled = false;
    std::string rightToLeftCaption, leftToRightCaption, deleteLeftCaption, deleteRightCaption;
};
TSyncPerformChoice PerformChoice(const TSyncActionCounts& counts, bool canCopyRightToLeft, bool canCopyLeftToRight,
                                 int fileSizeDigits);

// The boxes as the user left them.
struct TSyncChecked
{
    bool rightToLeft = false, leftToRight = false, deleteLeft = false, deleteRight = false;
};

// One folder's part of a synchronisation: the files to copy each way and to delete on each side.
struct TSyncStep
{
    std::string relPath;
    std::vector<const filesources::TFile*> toLeft, toRight, deleteLeft, deleteRight;
};
// The shown rows by folder groups, in order; folders with nothing to do are left out.
std::vector<TSyncStep> PlanSynchronisation(const TSyncRows& rows, const TSyncChecked& checked);

// The files of the rows a delete command acts on.
struct TSyncDeleteSet
{
    std::vector<const filesources::TFile*> left, right;
};
TSyncDeleteSet CollectSelectedFiles(const TSyncRows& rows, const std::vector<int>& affected, bool left, bool right);
// Whether a file of the left (`leftSide`) or right side is no longer there.
using TFileGone = std::function<bool(const filesources::TFile& file, bool leftSide)>;
// After a delete command: a side that took part drops a file only when it is gone, so a file that a
// failed or stopped delete left keeps its row. Rows that keep a file are rated again, rows without one
// leave `rows`.
void DropDeletedFiles(TSyncRows& rows, const std::vector<int>& affected, bool left, bool right, const TFileGone& gone,
                      bool ignoreDate);

} // namespace syncdirs
