/*
 * Works out, as plain data, what the history and hot-list menus contain and how wide a drive bar
 * gets; it touches no control and keeps nothing between calls. ViewHistoryMenuItems treats the
 * histories of all file sources as one line of positions, fixes the first and last position of a
 * page with HistoryWalk, then emits the items between them. Items that can be chosen carry their
 * position twice, as indices and packed in the tag, which SplitHistoryTag takes apart again. A
 * hot-list entry becomes a list of steps whose order is the order to run them in.
 */
#include "main/window/HistoryMenusLogic.h"

#include "config/MenuModel.h"
#include "foundation/Quoting.h"

#include <algorithm>
#include <optional>

namespace mainwindow
{

int32_t MakeHistoryTag(int fileSourceIndex, int pathIndex) noexcept
{
    // The masks keep one index from spilling into the other half: source 2, path 5 gives
    // 0x00020005. An index outside 0..65535 wraps, so -1 comes back from SplitHistoryTag as 65535.
    const uint32_t packed =
        (static_cast<uint32_t>(fileSourceIndex) & 0xFFFFu) << 16 | (static_cast<uint32_t>(pathIndex) & 0xFFFFu);
    return static_cast<int32_t>(packed);
}

void SplitHistoryTag(int32_t tag, int& fileSourceIndex, int& pathIndex) noexcept
{
    // Unsigned before the shift: a source index of 0x8000 or more makes the tag negative, and
    // shifting it signed would bring back a negative index.
    const auto packed = static_cast<uint32_t>(tag);
    fileSourceIndex = static_cast<int>(packed >> 16);
    pathIndex = static_cast<int>(packed & 0xFFFFu);
}

namespace
{

constexpr int kPageSteps = 20;
constexpr int kSideSteps = 10;

// Steps through the positions of all file sources as if they lay end to end. It holds a reference
// to the counts, so the vector has to outlive the walk.
class HistoryWalk
{
public:
    explicit HistoryWalk(const std::vector<int>& counts)
        : m_counts(counts)
    {
    }

    bool Valid(THistoryPosition p) const
    {
        // The file source is checked first because the last test uses it as an index.
        return p.fileSource >= 0 && p.fileSource < static_cast<int>(m_counts.size()) && p.path >= 0 &&
               p.path < m_counts[static_cast<size_t>(p.fileSource)];
    }

    // File sources without paths are stepped over.
    std::optional<THistoryPosition> Next(THistoryPosition p) const
    {
        // With the counts {2, 0, 3}, {0, 1} is followed by {2, 0}, and {2, 2} by nothing.
        if (p.path + 1 < Count(p.fileSource))
            return THistoryPosition{p.fileSource, p.path + 1};
        for (int source = p.fileSource + 1; source < static_cast<int>(m_counts.size()); ++source)
            if (Count(source) > 0)
                return THistoryPosition{source, 0};
        return std::nullopt;
    }
    std::optional<THistoryPosition> Prev(THistoryPosition p) const
    {
        // The mirror of Next: with the counts {2, 0, 3}, {2, 0} goes back to the last path of
        // source 0, {0, 1}.
        if (p.path > 0)
            return THistoryPosition{p.fileSource, p.path - 1};
        for (int source = p.fileSource - 1; source >= 0; --source)
            if (Count(source) > 0)
                return THistoryPosition{source, Count(source) - 1};
        return std::nullopt;
    }

    // Moves `p` up to `steps` times; returns the steps taken.
    int Forward(THistoryPosition& p, int steps) const { return Walk(p, steps, true); }
    int Back(THistoryPosition& p, int steps) const { return Walk(p, steps, false); }

private:
    int Count(int source) const
    {
        return source >= 0 && source < static_cast<int>(m_counts.size()) ? m_counts[static_cast<size_t>(source)] : 0;
    }
    int Walk(THistoryPosition& p, int steps, bool forward) const
    {
        int taken = 0;
        while (taken < steps)
        {
            // At either end of the history `p` stays on the last position reached, and the smaller
            // count tells the caller how many steps were lacking.
            const std::optional<THistoryPosition> step = forward ? Next(p) : Prev(p);
            if (!step)
                break;
            p = *step;
            ++taken;
        }
        return taken;
    }

    const std::vector<int>& m_counts;
};

} // namespace

std::vector<TViewHistoryItem> ViewHistoryMenuItems(const TViewHistoryShape& shape, THistoryPosition from,
                                                   THistoryPosition to)
{
    const HistoryWalk walk(shape.pathCounts);
    THistoryPosition first;
    THistoryPosition last;
    if (from.fileSource >= 0 && walk.Valid(from))
    {
        // The page starts one past `from`, which the earlier page already showed. When nothing
        // follows, `from` itself is shown, so the page is not empty. Twenty steps on from the
        // first give 21 positions.
        first = walk.Next(from).value_or(from);
        last = first;
        walk.Forward(last, kPageSteps);
    }
    else if (to.fileSource >= 0 && walk.Valid(to))
    {
        // The same page built backwards: its end is fixed first, one before `to`, and the start is
        // walked back from there.
        last = walk.Prev(to).value_or(to);
        first = last;
        walk.Back(first, kPageSteps);
    }
    else
    {
        if (!walk.Valid(shape.current))
            return {};
        // Ten positions go to each side, and what one side lacks is given to the other. With 30
        // paths in a single source and the current one at 3, the walk gets 3 back and 10 forward,
        // then 7 more forward, so the page is 0 to 20.
        first = last = shape.current;
        int back = walk.Back(first, kSideSteps);
        const int forward = walk.Forward(last, kSideSteps);
        if (forward < kSideSteps)
            back += walk.Back(first, kSideSteps - forward);
        if (back < kSideSteps)
            walk.Forward(last, kSideSteps - back);
    }

    std::vector<TViewHistoryItem> items;
    const auto more = [&](TViewHistoryItemKind kind, THistoryPosition at)
    {
        TViewHistoryItem& item = items.emplace_back();
        item.kind = kind;
        item.caption = "...";
        item.position = at;
        item.tag = MakeHistoryTag(at.fileSource, at.path);
    };
    // The item holds the first position shown; given back as `to`, it yields the page that ends
    // one before it.
    if (walk.Prev(first))
        more(TViewHistoryItemKind::Earlier, first);
    for (std::optional<THistoryPosition> p = first; p; p = walk.Next(*p))
    {
        // Only a further file source entered at its first path gets a heading; the source the page
        // starts in has none.
        if (p->fileSource != first.fileSource && p->path == 0)
        {
            // Tag 0 is also the tag of source 0, path 0, so the kind has to tell headings from
            // positions.
            items.push_back({TViewHistoryItemKind::Separator, "-", 0, *p, false, true});
            const std::string address = shape.address ? shape.address(p->fileSource) : std::string();
            items.push_back(
                {TViewHistoryItemKind::Address, "- " + config::EscapeMenuCaption(address) + " -", 0, *p, false, false});
        }
        const std::string path = shape.path ? shape.path(p->fileSource, p->path) : std::string();
        items.push_back({TViewHistoryItemKind::Position, config::EscapeMenuCaption(path),
                         MakeHistoryTag(p->fileSource, p->path), *p, *p == shape.current, true});
        if (*p == last)
            break;
    }
    if (walk.Next(last))
        more(TViewHistoryItemKind::Later, last);
    return items;
}

std::vector<TDirHistoryItem> DirHistoryMenuItems(int count, bool showAll, int start, int pageSize)
{
    std::vector<TDirHistoryItem> items;
    // A negative start counts as the beginning; a start at or past `count` yields no entries.
    start = std::max(start, 0);
    if (showAll)
    {
        for (int i = start; i < count; ++i)
            items.push_back({false, i});
        return items;
    }
    pageSize = std::max(pageSize, 0);
    // A page holds pageSize + 1 entries, hence the extra 1: from start 40 with page size 15 the
    // page before starts at 24 and ends at 39. Near the beginning it starts at 0.
    if (start > 0)
        items.push_back({true, pageSize < start ? start - pageSize - 1 : 0});
    // `last` is inclusive. With no entries it is -1, so neither the loop nor the closing "..."
    // adds anything.
    const int last = std::min(start + pageSize, count - 1);
    for (int i = start; i <= last; ++i)
        items.push_back({false, i});
    if (last < count - 1)
        items.push_back({true, last + 1});
    return items;
}

std::vector<THotDirStep> HotDirSteps(const config::THotDir& entry, bool ctrlHeld)
{
    std::vector<THotDirStep> steps;
    const auto change = [&](const std::string& path, int32_t sort, bool active)
    {
        std::string column;
        std::string order;
        // A sort value that gives no parameters adds no sort step; the change of path follows
        // either way.
        if (config::HotlistSortParameters(sort, column, order))
            steps.push_back({THotDirStep::Kind::Sort,
                             active,
                             "cm_UniversalSingleDirectSort",
                             {active ? "panel=active" : "panel=inactive", column, order},
                             {}});
        steps.push_back({THotDirStep::Kind::ChangePath, active, {}, {}, path});
    };
    switch (entry.kind)
    {
    // The entry's path goes to the active panel and its target to the other one. Holding Ctrl
    // leaves the other panel alone, and an empty path or target adds no steps.
    case config::hdkChangePath:
        if (!entry.path.empty())
            change(entry.path, entry.pathSort, true);
        if (!ctrlHeld && !entry.target.empty())
            change(entry.target, entry.targetSort, false);
        break;
    case config::hdkCommand:
    {
        // Runs of spaces make no empty parameters.
        std::vector<std::string> words;
        size_t begin = 0;
        // The last word ends at the string's size, and `begin` then becomes size + 1, which ends
        // the loop. "cm_Copy  a b" gives the words cm_Copy, a and b; the second of the two spaces
        // finds end equal to begin and is skipped.
        while (begin <= entry.path.size())
        {
            size_t end = entry.path.find(' ', begin);
            if (end == std::string::npos)
                end = entry.path.size();
            if (end > begin)
                words.push_back(entry.path.substr(begin, end - begin));
            begin = end + 1;
        }
        if (words.empty())
            break;
        // The first word is the command and the others its parameters. Only spaces part words, so
        // quotes do not hold a parameter together.
        THotDirStep step{THotDirStep::Kind::Command, true, words.front(), {}, {}};
        step.parameters.assign(words.begin() + 1, words.end());
        steps.push_back(std::move(step));
        break;
    }
    default:
        break;
    }
    return steps;
}

std::vector<std::string> HotDirActionParameters(int32_t tag, const std::string& activeLocation,
                                                const std::string& otherLocation)
{
    const char* word = config::HotlistActionWord(tag);
    if (!word)
        return {};
    return {std::string("action=") + word, "source=" + foundation::QuoteIfHasSpace(activeLocation),
            "target=" + foundation::QuoteText(otherLocation), "index=0"};
}

int DriveBarPanelWidth(const TDriveStrip& strip) noexcept
{
    if (!strip.bothBars)
        return std::max(strip.clientWidth, 0);
    int room = strip.clientWidth;
    if (strip.sideBySide)
    {
        room -= strip.splitterWidth;
        if (strip.middleBarVisible)
            room -= strip.middleBarWidth;
    }
    // With a client width of 1000, a splitter of 4 and a middle bar of 28, each bar gets 484. An
    // odd pixel is dropped, and a strip too narrow for its fixed parts gives 0. Bars that are not
    // side by side halve the full width.
    return std::max(room / 2, 0);
}

} // namespace mainwindow
