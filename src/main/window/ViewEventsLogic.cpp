/*
 * Computes results for the main window from paths, widths and a history list passed in, with no
 * state of its own. The path helpers bring a parent folder to a form without its trailing
 * delimiter, which SyncNavigationStep relies on when it compares two folders.
 */
#include "main/window/ViewEventsLogic.h"

#include "foundation/PathUtils.h"
#include "platform/rtl/StringList.h"

#include <algorithm>

namespace mainwindow
{

std::string ExcludeTrailingDelimiter(std::string_view path)
{
    // Removes one delimiter at most; a lone "/" becomes empty.
    if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.remove_suffix(1);
    return std::string(path);
}

std::string ParentFolderWithoutDelimiter(std::string_view path)
{
    return ExcludeTrailingDelimiter(foundation::ParentFolderOf(path));
}

void AddToDirectoryHistory(config::THistoryList& history, std::string_view path)
{
    // Makes room before the lookup, as removing the last entry could invalidate the iterator
    // found.
    if (history.size() >= kDirectoryHistoryLimit)
        history.pop_back();
    const auto found =
        std::find_if(history.begin(), history.end(),
                     [path](const config::THistoryItem& item) { return rtl::CompareText(item.text, path) == 0; });
    // Moves the stored entry to the front and keeps the order of the others: A, B, C, D with C
    // found becomes C, A, B, D.
    if (found != history.end())
        std::rotate(history.begin(), found, found + 1);
    else
        history.insert(history.begin(), config::THistoryItem{std::string(path)});
}

std::vector<int32_t> ScaleDefaultViewWidths(const std::vector<int32_t>& widths, int32_t clientWidth)
{
    // Summed in 64 bits so that large widths can't overflow. Widths are only ever enlarged: a sum
    // that already reaches `clientWidth` returns them unchanged.
    int64_t total = 0;
    for (int32_t width : widths)
        total += width;
    // A sum of 0 or less has no proportions to keep.
    if (total <= 0 || total >= clientWidth)
        return widths;
    std::vector<int32_t> scaled;
    scaled.reserve(widths.size());
    for (int32_t width : widths)
    {
        const int64_t product = static_cast<int64_t>(clientWidth) * width;
        // Rounded down, also for a negative width.
        int64_t quotient = product / total;
        // Division truncates toward zero, so a negative product with a remainder needs one less:
        // -10 / 3 gives -3 and becomes -4. Rounding down keeps the sum within `clientWidth`: three
        // widths of 1 in 100 become 33 each.
        if (product % total != 0 && product < 0)
            --quotient;
        scaled.push_back(static_cast<int32_t>(quotient));
    }
    return scaled;
}

TSyncNavigationStep SyncNavigationStep(std::string_view base, std::string_view path)
{
    TSyncNavigationStep step;
    if (base.size() < path.size())
    {
        // The comparison is exact, so `base` must come without a trailing delimiter. From "/a" to
        // "/a/b" the child is "b".
        if (ParentFolderWithoutDelimiter(path) == base)
        {
            step.action = TSyncNavigationStep::snEnterChild;
            step.child = foundation::LastPathComponent(path);
        }
    }
    else
    {
        // Set for a path that is no longer than `base`, even when it isn't the parent; the action
        // is set only for the direct parent.
        step.up = true;
        if (ParentFolderWithoutDelimiter(base) == path)
            step.action = TSyncNavigationStep::snGoToParent;
    }
    return step;
}

std::string MainCaption(std::string_view mainTitle, bool showPath, std::string_view path)
{
    if (!showPath)
        return std::string(mainTitle);
    // For "/a/b" the caption reads "b (/a/b) - " and then the title.
    return foundation::LastPathComponent(path) + " (" + std::string(path) + ") - " + std::string(mainTitle);
}

} // namespace mainwindow
