/*
 * Reads one notebook side out of the tabs document into plain values, writes one back, and plans
 * which notebooks a load clears. The values read keep pointers into the document, so it must
 * outlive them. Writing has a fixed order: BeginStoredSide empties the side, then AppendStoredTab
 * adds one tab per call below the element it returned. PlanTabsLoad keeps no state of its own; the
 * caller passes the same `cleared` through the calls of one load.
 */
#include "main/window/TabsXml.h"

#include "foundation/PathUtils.h"
#include "platform/xml/XmlDom.h"

namespace mainwindow
{

namespace
{

constexpr int32_t kHighestLockState = 3;

} // namespace

std::string_view StoredSideName(int32_t side) noexcept
{
    return side == 0 ? "Left" : "Right";
}

TStoredSide ReadStoredSide(const foundation::TXmlConfig& config, xml::Element* side,
                           const TDirectoryExists& directoryExists)
{
    TStoredSide stored;
    if (side == nullptr)
        return stored;
    stored.found = true;
    stored.activeTab = config.ReadInteger(side, "ActiveTab", 0);
    for (xml::Node* child = side->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        xml::Element* element = child->AsElement();
        // Other nodes, such as text or comments, are passed over without a line in `skipped`.
        if (element == nullptr || element->Name() != "Tab")
            continue;
        TStoredTab tab;
        if (xml::Element* fileView = config.LocateNode(element, "FileView", false))
        {
            if (!config.TryReadAttr(fileView, "Type", tab.viewType))
            {
                stored.skipped.push_back(
                    "File view type not specified in configuration: " + config.BuildNodePath(fileView) + ".");
                continue;
            }
            // An empty type is a columns view, as the window makes it; read so, the tab stays one with a
            // view of its own rather than passing for one of the older form.
            if (tab.viewType.empty())
                tab.viewType = "columns";
            tab.viewNode = fileView;
        }
        else
        {
            std::string path;
            if (!config.TryReadString(element, "Path", path))
            {
                stored.skipped.push_back("Invalid entry in configuration: " + config.BuildNodePath(element) + ".");
                continue;
            }
            // A stored C:\a\b\c of which only C:\a is left opens in C:\a.
            tab.path = foundation::DeepestExistingDir(path, directoryExists);
            if (tab.path.empty())
                continue;
            tab.viewNode = element;
        }
        const int32_t lockState = config.ReadInteger(element, "Options", 0);
        // A hand-edited or foreign state outside the four counts as a normal tab.
        tab.lockState = lockState >= 0 && lockState <= kHighestLockState ? lockState : 0;
        tab.lockPath = config.ReadString(element, "LockPath", "");
        tab.title = config.ReadString(element, "Title", "");
        stored.tabs.push_back(std::move(tab));
    }
    return stored;
}

int ActivePageIndex(int32_t activeTab, int pageCount) noexcept
{
    // With 3 pages, 2 stays 2, while 3 and -5 give -1.
    return activeTab >= 0 && activeTab < pageCount ? activeTab : -1;
}

xml::Element* BeginStoredSide(foundation::TXmlConfig& config, xml::Element* branch, int32_t side, int32_t activeTab)
{
    xml::Element* node = config.LocateNode(branch, StoredSideName(side), true);
    // Without this the tabs of an earlier save would stay in front of the ones appended next.
    config.EmptyNode(node);
    config.WriteInteger(node, "ActiveTab", activeTab);
    return node;
}

xml::Element* AppendStoredTab(foundation::TXmlConfig& config, xml::Element* sideNode, const TStoredTab& tab)
{
    xml::Element* element = config.AppendNode(sideNode, "Tab");
    // The keys left out here read back as the same 0 or empty text in ReadStoredSide.
    if (tab.lockState != 0)
        config.WriteInteger(element, "Options", tab.lockState);
    if (!tab.lockPath.empty())
        config.WriteString(element, "LockPath", tab.lockPath);
    if (!tab.title.empty())
        config.WriteString(element, "Title", tab.title);
    // Until the view has written its "Type", ReadStoredSide would skip this tab as malformed.
    return config.AppendNode(element, "FileView");
}

TTabsLoadStep PlanTabsLoad(int32_t destination, int32_t keep, int selectedPanel, bool sideFound,
                           config::TTabsCleared& cleared) noexcept
{
    TTabsLoadStep step;
    // Leaves `cleared` untouched, so a later side of the same load can still clear the notebook.
    if (!sideFound)
        return step;
    const unsigned into = config::TabsPanelsOfCode(destination, selectedPanel);
    const unsigned kept = config::TabsPanelsOfCode(keep, selectedPanel);
    for (const unsigned bit : {1u, 2u})
    {
        if (!(into & bit))
            continue;
        // With `into` 3, `kept` 2 and `cleared` 0, both notebooks are loaded but only the left is
        // cleared, and `cleared` becomes 1. A second call with the same codes clears nothing, so
        // its tabs join those of the first.
        const bool clear = !(kept & bit) && !(cleared & bit);
        if (clear)
            cleared |= bit;
        (bit == 1 ? step.loadLeft : step.loadRight) = true;
        (bit == 1 ? step.clearLeft : step.clearRight) = clear;
    }
    return step;
}

} // namespace mainwindow
