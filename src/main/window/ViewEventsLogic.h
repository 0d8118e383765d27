// The main window's answers to its views that need no window: the folder history step, the widths of
// a plug-in's default columns, the step synchronous navigation takes and the caption with the folder.
#pragma once

#include "config/Histories.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow
{

constexpr size_t kDirectoryHistoryLimit = 256;

// The path without one trailing '\' or '/'.
std::string ExcludeTrailingDelimiter(std::string_view path);
// The folder above `path` without its trailing delimiter ("C:\a\b" gives "C:\a", "C:\a" gives "C:").
std::string ParentFolderWithoutDelimiter(std::string_view path);

// A visit of `path`: the list keeps at most 256 folders, the path first; a folder already in it
// (letter case aside) moves to the top.
void AddToDirectoryHistory(config::THistoryList& history, std::string_view path);

// The widths of a source's default columns in a panel of `clientWidth` pixels: narrower ones are
// widened in proportion (rounded down); wider ones, and widths adding up to 0 or less, stay.
std::vector<int32_t> ScaleDefaultViewWidths(const std::vector<int32_t>& widths, int32_t clientWidth);

// What the other panel does after the active one moved from `base` to `path` (both without
// trailing delimiter).
struct TSyncNavigationStep
{
    enum TAction
    {
        // The panels' folders diverge: synchronous navigation ends.
        snStop,
        // The active panel entered `child` of the base: the other panel enters its own `child`.
        snEnterChild,
        // The active panel went up to the base's parent: so does the other one.
        snGoToParent,
    };
    TAction action = snStop;
    // The active panel went up (or sideways).
    bool up = false;
    std::string child;
};
TSyncNavigationStep SyncNavigationStep(std::string_view base, std::string_view path);

// "name (path) - title" for the active folder, else the title alone.
std::string MainCaption(std::string_view mainTitle, bool showPath, std::string_view path);

} // namespace mainwindow
