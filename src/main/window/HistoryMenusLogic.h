// The decisions behind the panels' tool buttons and menus that need no window: which positions of a
// view's history and which folders of the directory history a menu page shows, what choosing a
// hot-list entry runs, the parameters of the hot-list actions, and the width of the drive bars.
#pragma once

#include "config/DirectoryHotlist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mainwindow
{

// A view-history position in a menu item's tag: the file-source index in the upper 16 bits, the path
// index in the lower 16.
int32_t MakeHistoryTag(int fileSourceIndex, int pathIndex) noexcept;
void SplitHistoryTag(int32_t tag, int& fileSourceIndex, int& pathIndex) noexcept;

struct THistoryPosition
{
    int fileSource = -1;
    int path = -1;
    bool operator==(const THistoryPosition&) const = default;
};

// What a view-history menu needs of the view: the number of paths of each file source, where the
// view is, the path of a position and the current address of a file source.
struct TViewHistoryShape
{
    std::vector<int> pathCounts;
    THistoryPosition current;
    std::function<std::string(int fileSource, int path)> path;
    std::function<std::string(int fileSource)> address;
};

enum class TViewHistoryItemKind
{
    Earlier,   // "...": the page ending at the item's position
    Later,     // "...": the page starting after the item's position
    Separator, // before the positions of a further file source
    Address,   // disabled: "- " + the file source's address + " -"
    Position,  // moves the view there
};

struct TViewHistoryItem
{
    TViewHistoryItemKind kind = TViewHistoryItemKind::Position;
    std::string caption;
    int32_t tag = 0;
    THistoryPosition position;
    bool checked = false;
    bool enabled = true;
};

// The page of at most 21 positions: after `from` when it is given, else before `to` when that is
// given, else around the current position (fileSource -1: not given).
std::vector<TViewHistoryItem> ViewHistoryMenuItems(const TViewHistoryShape& shape, THistoryPosition from,
                                                   THistoryPosition to);

struct TDirHistoryItem
{
    bool more = false; // "...": the menu again from `index`
    int index = 0;     // the history entry, or where the page of a "..." item starts
};

// A page of the directory history of `count` entries: all from `start` with `showAll`, else the
// entries start..start + pageSize (the last one at most) with "..." before and after as needed.
std::vector<TDirHistoryItem> DirHistoryMenuItems(int count, bool showAll, int start, int pageSize);

// What choosing a hot-list entry does, in order.
struct THotDirStep
{
    enum class Kind
    {
        Sort,       // "cm_UniversalSingleDirectSort" with the parameters
        ChangePath, // the path (not yet expanded) in the active panel, or the other one
        Command,    // `command` with the parameters, through the command table
    };
    Kind kind = Kind::ChangePath;
    bool activePanel = true;
    std::string command;
    std::vector<std::string> parameters;
    std::string path;
};
std::vector<THotDirStep> HotDirSteps(const config::THotDir& entry, bool ctrlHeld);

// The parameters of "cm_WorkWithDirectoryHotlist" for the action item with `tag` (empty for a tag
// that names no action).
std::vector<std::string> HotDirActionParameters(int32_t tag, const std::string& activeLocation,
                                                const std::string& otherLocation);

// The fixed width of each drive bar's panel in the common strip.
struct TDriveStrip
{
    int clientWidth = 0;
    bool bothBars = false;
    bool sideBySide = true;
    int splitterWidth = 0;
    bool middleBarVisible = false;
    int middleBarWidth = 0;
};
int DriveBarPanelWidth(const TDriveStrip& strip) noexcept;

} // namespace mainwindow
