// The options window's decisions that need no window: the order of the page tree, which pages the
// filter keeps, and whether a page being left asks, saves or stays.
#pragma once

#include "config/PoFile.h"
#include "options/OptionsRegistry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace options
{

// What saving a page did; osfNeedsRestart: its change takes effect at the next start only.
enum TOptionsSaveFlag : unsigned
{
    osfNeedsRestart = 1,
};
using TOptionsSaveFlags = unsigned;

// Negative when A goes before B. `sortOrder` is Configuration/SortOrder: 0 the registry's order (the
// indexes among siblings), 1 by title through `compareTitles` with the language page and the files
// views' extra page always first, anything else keeps both as equal.
int CompareOptionsEditors(const TOptionsEditorClass& a, int indexA, const TOptionsEditorClass& b, int indexB,
                          int32_t sortOrder,
                          const std::function<int(const std::string& a, const std::string& b)>& compareTitles);

// One catalogue text that the filter searches: the identifier and the shown text, lower case, its
// accelerator ampersands gone.
struct TOptionsCatalogueEntry
{
    std::string identifier;
    std::string text;
};

// "&Save" → "Save", "a && b" → "a & b".
std::string StripAccelerators(std::string_view text);

// For every class, depth first, the entries whose identifier begins with its name in lower case: a
// class whose name extends another's lists its entries under both, so an entry may come twice.
std::vector<TOptionsCatalogueEntry> OptionsCatalogueEntries(const config::TPOFile& catalogue,
                                                            const std::vector<std::string_view>& classNames);

// Whether the node of that class passes the filter text: an empty filter passes all; otherwise
// some entry whose identifier begins with the class name, lower case, contains the filter, lower case.
bool OptionsFilterPasses(const std::vector<TOptionsCatalogueEntry>& entries, std::string_view className,
                         std::string_view filter);

enum class TOptionsAnswer
{
    Yes,
    No,
    Cancel, // or the box closed without an answer
};

// What a page being left needs from its page.
struct TOptionsCloseSteps
{
    std::function<uint32_t()> computeSignature;
    uint32_t lastSignature = 0;
    // Brings the page before the user and asks whether to save it.
    std::function<TOptionsAnswer()> ask;
    std::function<TOptionsSaveFlags()> save;
};

// True when the page may be left. Unchanged without Force: nothing asked. Force saves without asking;
// otherwise Yes saves, No leaves the edited controls as they are, Cancel keeps the page.
bool OptionsCanClose(const TOptionsCloseSteps& steps, bool force, TOptionsSaveFlags& flags);

} // namespace options
