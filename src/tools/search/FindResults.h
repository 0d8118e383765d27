// What the find-files window makes of a search's results apart from its controls: the caption and
// status texts, the store of the found entries with the ones the user removed from the list, and the
// tree of files a "Feed to listbox" hands to a panel.
#pragma once

#include "platform/rtl/DateTime.h"
#include "tools/search/FindThread.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{
class TFile;
class TFileTreeNode;
} // namespace filesources

namespace search
{

// Caption flags: the low three bits 2 "Scanning", 3 "Finished"; 8 the mask and text; 16 the found count.
enum TFindCaptionFlags : int
{
    fcfScanning = 2,
    fcfFinished = 3,
    fcfMaskAndText = 8,
    fcfFound = 16,
    fcfSearchStart = fcfScanning | fcfMaskAndText,
    fcfSearchEnd = fcfFinished | fcfMaskAndText | fcfFound,
};
// "Find files" and the parts the flags ask for; `text` only with a text search.
std::string FindCaption(int flags, const std::string& foundText, const std::string& mask, bool findText,
                        const std::string& text);
// " , Time of scan: hh:nn:ss.zzz", or nothing for a search that took no time.
std::string ScanTimeSuffix(rtl::TDateTime elapsed);
std::string ScannedText(int32_t scanned, const std::string& suffix);
std::string FoundText(int32_t found);

// The kinds of a found entry: 0 a file, 1 an archive entry, 2 a duplicate with its group.
enum TFoundItemKind : int
{
    fikPlain = 0,
    fikArchiveEntry = 1,
    fikDuplicate = 2,
};
TFoundItemKind FoundItemKind(const TFindResult& result);

// Every result of a search in the order found, and which of them the list shows.
class TFoundStore
{
public:
    void Add(std::vector<TFindResult>& results);
    void Clear();
    int Count() const noexcept { return static_cast<int>(m_results.size()); }
    const TFindResult& Get(int index) const { return m_results.at(static_cast<size_t>(index)); }
    // The list: positions into the store, in order.
    const std::vector<int>& Shown() const noexcept { return m_shown; }
    // Removes list positions (not store positions) from the list; the store keeps them.
    void RemoveShown(std::vector<int> listPositions);
    void ShowAll();
    bool AnyRemoved() const noexcept { return m_shown.size() != m_results.size(); }

private:
    std::vector<TFindResult> m_results;
    std::vector<int> m_shown;
};

// How a shown entry becomes a file of the panel: by its kind, null when it can't be (gone since the
// search, an archive entry outside an archive panel).
struct TFeedBuilders
{
    std::function<std::unique_ptr<filesources::TFile>(const std::string& path)> fromDisk;
    std::function<std::unique_ptr<filesources::TFile>(const TFindResult& result)> fromArchive;
};
struct TFeedTree
{
    std::unique_ptr<filesources::TFileTreeNode> tree;
    int left = 0; // entries that could not be built
};
// One node a shown entry that builds; a duplicate gets its group as variant property 128.
TFeedTree BuildFeedTree(const TFoundStore& store, const TFeedBuilders& builders, bool duplicates);
// The name of the duplicate group's property.
constexpr const char* kDuplicatePropertyName = "Plugin().Duplicate{}";

} // namespace search
