// Favourite tab sets: named snapshots of both panels' tabs kept in "favoritetabs.xml", ordered as a
// menu with separators and submenus, restored into the panels by per-set rules, and exchanged one
// set at a time as ".tab" files.
#pragma once

#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/MenuModel.h"
#include "foundation/TextUtils.h"

#include <memory>
#include <string>
#include <vector>

namespace config
{

enum TFavoriteTabsKind : int32_t
{
    ftkNone,
    ftkEntry,
    ftkSeparator,
    ftkSubmenuStart,
    ftkSubmenuEnd,
};

// Panel codes of the destination and keep rules.
constexpr int32_t kTabsLeft = 0;
constexpr int32_t kTabsRight = 1;
constexpr int32_t kTabsActive = 2;
constexpr int32_t kTabsInactive = 3;
constexpr int32_t kTabsBoth = 4;
constexpr int32_t kTabsNone = 5;
extern const char* const kTabsPanelWords[6]; // "left" ... "none"

// The panels (bit 0 left, bit 1 right) that a code names while `selectedPanel` (0 or 1) is selected;
// 0 for "none" and for codes out of range.
unsigned TabsPanelsOfCode(int32_t code, int selectedPanel) noexcept;

std::string GuidToString(const foundation::Guid& guid); // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
bool TryStringToGuid(std::string_view text, foundation::Guid& guid) noexcept;
bool SameGuid(const foundation::Guid& a, const foundation::Guid& b) noexcept;

class TFavoriteTabs
{
public:
    TFavoriteTabs();
    void CopyTo(TFavoriteTabs& other, bool keepIdentifier) const;
    // "GUID" and the identifier without braces: the element of the saved tabs below ActualTabs.
    std::string TabsNodeName() const;
    void SaveToConfig(foundation::TXmlConfig& config, xml::Element* node) const;

    TFavoriteTabsKind kind = ftkEntry;
    std::string name;
    int32_t destinationForSavedLeftTabs = kTabsLeft;
    int32_t destinationForSavedRightTabs = kTabsRight;
    int32_t existingTabsToKeep = kTabsNone;
    bool saveDirHistory = false;
    foundation::Guid uniqueId{};
    int32_t groupNumber = 0; // the options page's working value; never stored
};

// Which notebooks a load of one set has emptied already (bit 0 left, bit 1 right).
using TTabsCleared = unsigned;

// What the sets need of the main window and its panels.
class IFavoriteTabsHost
{
public:
    virtual ~IFavoriteTabsHost() = default;

    virtual int SelectedPanel() const = 0; // 0 left, 1 right
    // Selects the panel and focuses its file view.
    virtual void SetSelectedPanel(int panel) = 0;
    // Writes one notebook's tabs below `node` as "Left" or "Right" (side 0 or 1).
    virtual void SaveTabsXml(foundation::TXmlConfig& config, xml::Element* node, int side, bool saveDirHistory) = 0;
    // Loads the saved tabs of one side below `node` into the notebooks `destination` names. Before the
    // first tabs reach a notebook that `cleared` doesn't hold yet, its tabs are closed unless `keep`
    // names it; the notebook is then added to `cleared`.
    virtual void LoadTabsXml(const foundation::TXmlConfig& config, const xml::Element* node, int side,
                             int32_t destination, int32_t keep, TTabsCleared& cleared) = 0;
    // A text prompt; false when the user cancels.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // The favourite-tabs item of the main menu, null until the window has one; its first four items are
    // the window's own.
    virtual TMenuItemModel* FavoriteTabsMenuItem() = 0;
    virtual void EnableAction(std::string_view action, bool enabled) = 0;
    // The main menu's model changed and its native menu needs rebuilding.
    virtual void MainMenuChanged() = 0;
};

// Tags of the menus: below this a set is loaded, from it on (minus it) a set is re-saved.
constexpr int32_t kFavoriteTabsResaveTagBase = 65536;

// The options page's tree: a node per entry, a submenu as a node with children.
struct TFavoriteTabsTreeNode
{
    std::string text;
    std::shared_ptr<const TFavoriteTabs> entry;
    bool selected = false;
    std::vector<TFavoriteTabsTreeNode> children;
};

struct FavoriteTabsContext
{
    IConfigFiles* files = nullptr;
    std::string configDir; // with its trailing separator
    const TMainSettings* settings = nullptr;
    IFavoriteTabsHost* host = nullptr;
};

class TFavoriteTabsList
{
public:
    static constexpr std::string_view kFileName = "favoritetabs.xml";

    TFavoriteTabsList();

    void SetContext(FavoriteTabsContext context) { m_context = std::move(context); }
    // The main window, once it exists; null again before it goes.
    void SetHost(IFavoriteTabsHost* host) noexcept { m_context.host = host; }
    std::string GetFavoriteTabsFileName() const;

    size_t Count() const noexcept { return m_items.size(); }
    TFavoriteTabs& GetFavoriteTabs(size_t index) { return *m_items.at(index); }
    const TFavoriteTabs& GetFavoriteTabs(size_t index) const { return *m_items.at(index); }
    void Add(std::unique_ptr<TFavoriteTabs> entry) { m_items.push_back(std::move(entry)); }
    void Delete(size_t index);
    void Clear() { m_items.clear(); }
    void CopyTo(TFavoriteTabsList& other) const;

    const foundation::Guid& LastLoadedUniqueId() const noexcept { return m_lastLoaded; }
    void SetLastLoadedUniqueId(const foundation::Guid& guid) { m_lastLoaded = guid; }
    // GUIDs of the sets imported or names of the files exported by the last import or export.
    std::vector<std::string>& Results() noexcept { return m_results; }

    int IndexOfLastLoaded() const noexcept { return IndexOfUniqueID(m_lastLoaded); }
    int IndexOfUniqueID(const foundation::Guid& guid) const noexcept;
    int IndexOfName(std::string_view name) const noexcept;
    int PreviousEntryIndex() const noexcept;
    int NextEntryIndex() const noexcept;

    bool AskNewEntryName(const std::string& proposal, std::string& name);
    bool SaveNewEntry(const std::string& name);
    bool ResaveEntry(size_t index);
    bool ResaveLastLoaded();
    bool LoadTabsIntoPanels(size_t index);

    // Position -1: the place WhereToAdd names.
    void InsertEntry(std::unique_ptr<TFavoriteTabs> entry, foundation::TXmlConfig& config, int position);

    // A missing or unreadable file gives an empty list.
    void LoadFromFile();
    void LoadFromConfig(const foundation::TXmlConfig& config);
    void SaveToConfig(foundation::TXmlConfig& config) const;
    bool SaveToFile() const;

    // Mode 0: the sets only; mode 1: with the reload, re-save, save and configuration items.
    TMenuItemModel PopulateMenu(int32_t mode, int32_t tagBase = 0) const;
    void RefreshMainMenu();

    std::vector<TFavoriteTabsTreeNode> FillTreeView() const;
    bool RebuildFromTreeView(std::vector<TFavoriteTabsTreeNode>& tree);

    bool ImportLegacyTabsFile(const std::string& fileName, int position);
    bool ExportLegacyTabsFile(size_t index, const std::string& folder);

    uint32_t ComputeSignature(uint32_t seed) const;

private:
    bool UseRestoreExtraOptions() const;
    bool AppliesDirHistory(const TFavoriteTabs& entry) const;
    // The file as a document; an empty one when it is missing or unreadable. False when a damaged
    // file could not be moved aside, so that saving must not replace it.
    bool OpenFile(foundation::TXmlConfig& config) const;
    bool SaveFile(const foundation::TXmlConfig& config) const;
    void SaveTabs(foundation::TXmlConfig& config, const TFavoriteTabs& entry);
    int AlphabeticalPlace(const std::string& name) const;

    std::vector<std::unique_ptr<TFavoriteTabs>> m_items;
    foundation::Guid m_lastLoaded{};
    std::vector<std::string> m_results;
    FavoriteTabsContext m_context;
};

} // namespace config
