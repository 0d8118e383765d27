// The options of quick search and quick filter: one record, copied by value into the bar, the global
// defaults and the file-list builder.
#pragma once

#include "config/ConfigKeys.h"
#include "filesources/EnumSet.h"

#include <cstdint>

namespace fileviews
{

enum TQuickSearchMatch : uint8_t
{
    qsmBeginning = 0, // no star before the text
    qsmEnding = 1,    // no star between the name and the extension
};
using TQuickSearchMatches = filesources::TEnumSet<TQuickSearchMatch, 2>;

enum TQuickSearchCase : int32_t
{
    qscSensitive = 0,
    qscInsensitive = 1,
};

enum TQuickSearchItems : int32_t
{
    qsiFiles = 0,
    qsiDirectories = 1,
    qsiFilesAndDirectories = 2,
};

enum TQuickSearchDirection : int32_t
{
    qsdNone = 0, // from the current file
    qsdFirst = 1,
    qsdLast = 2,
    qsdNext = 3,
    qsdPrevious = 4,
};

enum TQuickSearchMode : int32_t
{
    qsSearch = 0,
    qsFilter = 1,
    qsNone = 2, // no change notified since the last reset or toggle
};

enum TQuickSearchCycle : int32_t
{
    qscNone = 0,
    qscFilterShown = 1, // a cycle started while a filter was shown
    qscSearching = 2,
};

struct TSearchFilterOptions
{
    TQuickSearchMatches Match{qsmBeginning, qsmEnding};
    TQuickSearchCase SearchCase = qscInsensitive;
    TQuickSearchItems Items = qsiFilesAndDirectories;
    bool Diacritics = true; // false: accents and ligatures are folded
    TQuickSearchDirection Direction = qsdNone;
    TQuickSearchMode LastMode = qsNone;
    TQuickSearchCycle CycleState = qscNone;

    // The direction, the last mode and the cycle state don't count.
    friend bool operator==(const TSearchFilterOptions& a, const TSearchFilterOptions& b) noexcept
    {
        return a.Match == b.Match && a.SearchCase == b.SearchCase && a.Items == b.Items && a.Diacritics == b.Diacritics;
    }
};

// The global defaults as the settings hold them.
inline TSearchFilterOptions DefaultSearchFilterOptions(const config::TMainSettings& settings)
{
    TSearchFilterOptions options;
    options.Match = {};
    if (settings.quickSearchMatch & 1)
        options.Match.Include(qsmBeginning);
    if (settings.quickSearchMatch & 2)
        options.Match.Include(qsmEnding);
    options.SearchCase = settings.quickSearchCase == 0 ? qscSensitive : qscInsensitive;
    options.Items = settings.quickSearchItems == 0   ? qsiFiles
                    : settings.quickSearchItems == 1 ? qsiDirectories
                                                     : qsiFilesAndDirectories;
    // The setting keeps the run's diacritics choice (true: they count), as its default shows.
    options.Diacritics = settings.quickSearchIgnoreAccents;
    return options;
}

} // namespace fileviews
