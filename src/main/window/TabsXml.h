// The tabs file's form apart from the window: what one stored notebook side would make (its tabs with
// their lock, title and view, the active one), how a side is written, and which notebooks a load closes
// and fills. Tab files come from outside (copied configurations, favourite sets, ".tab" imports), so the
// reading is a pure step over the document that damaged input can be tested and fuzzed against.
#pragma once

#include "config/FavoriteTabs.h"
#include "foundation/XmlConfig.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow
{

// The branch of the opened tabs, in "tabs.xml" and in older main configurations.
constexpr std::string_view kOpenedTabsBranch = "Tabs/OpenedTabs";
constexpr std::string_view kTabsFileName = "tabs.xml";

struct TStoredTab
{
    // 0 normal, 1 path locked, 2 path resets, 3 folders in a new tab; any other stored value reads as 0.
    int32_t lockState = 0;
    std::string lockPath;
    std::string title;
    // The view's kind as stored ("columns", "brief", "thumbnails", or what another version wrote; an
    // empty one reads as "columns", the view it makes); empty for a tab of the older form, which names
    // only a folder.
    std::string viewType;
    // The older form's folder: the stored one, or its deepest parent that still exists.
    std::string path;
    // What the view is built from: the "FileView" element, or the "Tab" element itself in the older form.
    xml::Element* viewNode = nullptr;
};

struct TStoredSide
{
    // Whether the document holds the side at all.
    bool found = false;
    std::vector<TStoredTab> tabs;
    // As stored; the window checks it against its pages (ActivePageIndex).
    int32_t activeTab = 0;
    // One debug-log line for each entry left out as malformed.
    std::vector<std::string> skipped;
};

using TDirectoryExists = std::function<bool(std::string_view path)>;

// "Left" for side 0, "Right" for any other.
std::string_view StoredSideName(int32_t side) noexcept;

// The tabs stored in the side element `side` (null: none found). A tab of the older form whose folder
// and all of whose parents are gone is left out without a log line.
TStoredSide ReadStoredSide(const foundation::TXmlConfig& config, xml::Element* side,
                           const TDirectoryExists& directoryExists);

// The page to turn to once a side is loaded into a notebook of `pageCount` pages; -1 when the stored
// index names none of them.
int ActivePageIndex(int32_t activeTab, int pageCount) noexcept;

// Empties (children and attributes) or makes the side's element below `branch` and writes the active
// index; the tabs are then appended in page order.
xml::Element* BeginStoredSide(foundation::TXmlConfig& config, xml::Element* branch, int32_t side, int32_t activeTab);
// Appends one "Tab" with the page's data (each key only when not empty or 0) and returns its empty
// "FileView" element, which the view fills with its own configuration and "Type".
xml::Element* AppendStoredTab(foundation::TXmlConfig& config, xml::Element* sideNode, const TStoredTab& tab);

// What one load of a stored side does to the two notebooks.
struct TTabsLoadStep
{
    bool loadLeft = false;
    bool clearLeft = false;
    bool loadRight = false;
    bool clearRight = false;
};

// The step for a side loaded into `destination` while `keep` names the notebooks whose tabs stay (the
// favourite tabs' side codes, active and inactive by `selectedPanel`). Nothing when the side is not
// found. A notebook is cleared once per load: `cleared` (bit 0 left, bit 1 right) remembers it between
// the calls of one load.
TTabsLoadStep PlanTabsLoad(int32_t destination, int32_t keep, int selectedPanel, bool sideFound,
                           config::TTabsCleared& cleared) noexcept;

} // namespace mainwindow
