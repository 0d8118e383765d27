/*
 * Lets the user edit the favorite tabs as a tree and writes the result back to the global list.
 * Load copies the global list into m_working and fills the tree from it; each node points to an
 * entry owned by m_entries. Edits change the nodes and their entries, and RebuildWorkingList turns
 * the tree back into m_working before anything reads that list as a whole. Save then copies
 * m_working to the global list. Import and export work on the global list directly, so they first
 * settle unsaved edits. While code fills controls, m_updating keeps the change handlers from
 * acting.
 */
#include "options/pages/OptionsFavoriteTabs.h"

#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "options/ControlSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsDirectoryHotlist.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"

#include <windows.h>

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;
using config::TFavoriteTabs;
using config::TFavoriteTabsKind;
using config::TFavoriteTabsTreeNode;

namespace
{

const foundation::ResourceString rsOptionsEditorFavoriteTabs{"ulng.rsoptionseditorfavoritetabs", "Favorite Tabs"};
// Three combo boxes share these items, and the selected index is stored as the value itself.
// Changing the order would give already saved entries another meaning.
const foundation::ResourceString rsFavTabsPanelSideSelection{"ulng.rsfavtabspanelsideselection",
                                                             "Left;Right;Active;Inactive;Both;None"};
// Index 1 must stay the affirmative choice, because ComboChanged stores true for exactly that
// index.
const foundation::ResourceString rsFavTabsSaveDirHistory{"ulng.rsfavtabssavedirhistory", "No;Yes"};
const foundation::ResourceString rsMsgFavoriteTabsSubMenuName{"ulng.rsmsgfavoritetabssubmenuname", "Submenu name"};
const foundation::ResourceString rsMsgFavoriteTabsDragHereEntry{"ulng.rsmsgfavoritetabsdraghereentry",
                                                                "Drag here other entries"};
const foundation::ResourceString rsMsgFavoriteTabsRenameTitle{"ulng.rsmsgfavoritetabsrenametitle",
                                                              "Rename Favorite Tabs"};
const foundation::ResourceString rsMsgFavoriteTabsRenamePrompt{"ulng.rsmsgfavoritetabsrenameprompt",
                                                               "Enter new friendly name for this Favorite Tabs"};
const foundation::ResourceString rsMsgFavoriteTabsRenameMenuTitle{"ulng.rsmsgfavoritetabsrenamemenutitle",
                                                                  "Rename Favorite Tabs sub-menu"};
const foundation::ResourceString rsMsgFavoriteTabsRenameMenuPrompt{"ulng.rsmsgfavoritetabsrenamemenuprompt",
                                                                   "Enter new name for this menu"};
const foundation::ResourceString rsMsgFavoriteTabsDeleteAll{
    "ulng.rsmsgfavoritetabsdeleteall",
    "Are you sure you want to remove all entries of your Favorite Tabs? (There is no \"undo\" to this action!)"};
const foundation::ResourceString rsMsgFavoriteTabsModifiedNotSaved{
    "ulng.rsmsgfavoritetabsmodifiednotsaved",
    "Last Favorite Tabs modification have been saved yet. Do you want to save them prior to continue?"};
const foundation::ResourceString rsMsgFavoriteTabsImportedSubMenu{"ulng.rsmsgfavoritetabsimportedsubmenu",
                                                                  "Legacy tabs imported"};
const foundation::ResourceString rsMsgFavoriteTabsImportTitle{
    "ulng.rsmsgfavoritetabsimporttitle", "Select .tab file(s) to import (could be more than one at the time!)"};
const foundation::ResourceString rsMsgFavoriteTabsImportedSuccessfully{
    "ulng.rsmsgfavoritetabsimportedsuccessfully", "Number of file(s) imported successfully: %d on %d"};
const foundation::ResourceString rsMsgFavoriteTabsExportedSuccessfully{
    "ulng.rsmsgfavoritetabsexportedsuccessfully", "Number of Favorite Tabs exported successfully: %d on %d"};
const foundation::ResourceString rsMsgFavoriteTabsThisWillLoadFavTabs{"ulng.rsmsgfavoritetabsthiswillloadfavtabs",
                                                                      "This will load the Favorite Tabs: \"%s\""};
const foundation::ResourceString rsSelectDir{"ulng.rsselectdir", "Select a directory"};

// Puts each value in place of the next %d or %s, whichever comes first. With the values 2 and 3,
// "successfully: %d on %d" becomes "successfully: 2 on 3". Values are already text, so both
// markers are treated alike. Surplus values are dropped, and markers without a value stay in the
// text.
std::string FillNumbers(std::string format, std::initializer_list<std::string> values)
{
    for (const std::string& value : values)
    {
        size_t at = format.find("%d");
        const size_t text = format.find("%s");
        if (at == std::string::npos || (text != std::string::npos && text < at))
            at = text;
        // Neither marker was found: at took over the npos of the %s search.
        if (at == std::string::npos)
            break;
        format.replace(at, 2, value);
    }
    return format;
}

// Tells SortTreeRuns which nodes are separators. A node without an entry is not one.
bool IsFavoriteSeparator(const TreeNode& node)
{
    const TFavoriteTabs* entry = TfrmOptionsFavoriteTabs::EntryOf(node);
    return entry != nullptr && entry->kind == config::ftkSeparator;
}

// Every field of every entry: what decides whether Save must write the file.
std::string ListText(const config::TFavoriteTabsList& list)
{
    std::string text;
    for (size_t i = 0; i < list.Count(); ++i)
    {
        const TFavoriteTabs& entry = list.GetFavoriteTabs(i);
        // A field missing from this text would be missing from the comparison in Save, and a
        // change to that field alone would then never reach the file. New fields of TFavoriteTabs
        // belong here as well. Since the entries follow each other in list order, a mere
        // reordering also counts as a change.
        text += std::to_string(entry.kind) + "|" + entry.name + "|" +
                std::to_string(entry.destinationForSavedLeftTabs) + "|" +
                std::to_string(entry.destinationForSavedRightTabs) + "|" + std::to_string(entry.existingTabsToKeep) +
                "|" + (entry.saveDirHistory ? "1" : "0") + "|" + config::GuidToString(entry.uniqueId) + "\n";
    }
    return text;
}

// A callback set in FavoriteTabsPageDialogs takes the place of the real dialog. The value goes in
// as the suggestion and comes back as the answer; false means the caller should change nothing.
bool AskText(const std::string& caption, const std::string& prompt, std::string& value)
{
    if (FavoriteTabsPageDialogs().inputQuery)
        return FavoriteTabsPageDialogs().inputQuery(caption, prompt, value);
    return controls::ShowInputQuery(caption, prompt, value);
}

} // namespace

// Returns the one shared set of dialog callbacks, created on the first call. A callback stored
// through the reference stays in force until it is replaced. Empty callbacks make the page open
// its own dialogs.
TFavoriteTabsPageDialogs& FavoriteTabsPageDialogs()
{
    static TFavoriteTabsPageDialogs s_dialogs;
    return s_dialogs;
}

const TOptionsEditorClass TfrmOptionsFavoriteTabs::kClass{"TfrmOptionsFavoriteTabs",
                                                          &rsOptionsEditorFavoriteTabs,
                                                          {},
                                                          37,
                                                          false,
                                                          "/configuration.html#ConfigFavoriteTabs",
                                                          &MakePage<TfrmOptionsFavoriteTabs>};

// Builds the page from code: the restore group at the bottom, the buttons at the right and the
// tree in the remaining space. Menus and buttons pass small numbers to the handler methods, so one
// method can serve several commands. The combo boxes stay empty until Init, and the tree until
// Load.
TfrmOptionsFavoriteTabs::TfrmOptionsFavoriteTabs()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;
    SetHeight(460);

    gpSavedTabsRestorationAction = &Add<GroupBox>();
    gpSavedTabsRestorationAction->SetName("gpSavedTabsRestorationAction");
    gpSavedTabsRestorationAction->SetCaption("What to restore where for the selected entry:");
    gpSavedTabsRestorationAction->SetAlign(Align::Bottom);
    gpSavedTabsRestorationAction->SetAutoSize(true);
    gpSavedTabsRestorationAction->GetChildSizing().leftRightSpacing = 8;
    gpSavedTabsRestorationAction->GetChildSizing().topBottomSpacing = 4;
    // The tag tells ComboChanged which field of the entry a box edits: 1 for the left tabs, 2 for
    // the right tabs, 3 for the tabs to keep and 4 for the directory history.
    const auto choice = [this](const char* labelName, const char* caption, const char* name, int tag)
    {
        Panel& row = AddRow(*gpSavedTabsRestorationAction);
        Label& label = AddLeft<Label>(row, labelName, caption);
        label.SetAutoSize(false);
        label.SetWidth(230);
        label.SetLayout(VerticalAlignment::Center);
        ComboBox& box = AddLeft<ComboBox>(row, name);
        box.SetStyle(ComboStyle::DropDownList);
        box.SetWidth(120);
        box.SetTag(tag);
        label.SetFocusControl(&box);
        box.onChange = [this](ComboBox& changed) { ComboChanged(changed); };
        return &box;
    };
    cbTargetPanelLeftSavedTabs =
        choice("lblTargetPanelLeftSavedTabs", "Tabs saved on left to be restored to:", "cbTargetPanelLeftSavedTabs", 1);
    cbTargetPanelRightSavedTabs = choice("lblTargetPanelRightSavedTabs",
                                         "Tabs saved on right to be restored to:", "cbTargetPanelRightSavedTabs", 2);
    cbExistingTabsToKeep = choice("lblExistingTabsToKeep", "Existing tabs to keep:", "cbExistingTabsToKeep", 3);
    cbSaveDirHistory = choice("lblSaveDirHistory", "Save dir history:", "cbSaveDirHistory", 4);

    pnlButtons = &Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Right);
    pnlButtons->SetWidth(130);
    pnlButtons->GetBorderSpacing().left = 6;
    // The tag selects the menu that the shared click handler below opens. For Insert and Add it is
    // also part of the command code. btnRename has tag 0 and a handler of its own, so its tag is
    // not looked at.
    const auto button = [this](const char* name, const char* caption, int tag)
    {
        Button& made = AddTop<Button>(*pnlButtons, name, caption);
        made.SetTag(tag);
        made.GetBorderSpacing().top = 2;
        return &made;
    };
    btnRename = button("btnRename", "Rename", 0);
    btnInsert = button("btnInsert", "Insert...", 1);
    btnAdd = button("btnAdd", "Add...", 2);
    btnDelete = button("btnDelete", "Delete...", 3);
    btnImportExport = button("btnImportExport", "Import/Export", 7);
    btnSort = button("btnSort", "Sort...", 8);
    cbFullExpandTree = &AddTop<CheckBox>(*pnlButtons, "cbFullExpandTree", "Always expand tree");
    cbFullExpandTree->GetBorderSpacing().top = 10;

    tvFavoriteTabs = &Add<TreeView>();
    tvFavoriteTabs->SetName("tvFavoriteTabs");
    tvFavoriteTabs->SetAlign(Align::Client);
    tvFavoriteTabs->SetMultiSelect(true);
    // A double click renames the node, so it must not open or close the branch as well.
    tvFavoriteTabs->SetExpandOnDblClick(false);

    pmInsertAddToFavoriteTabs = &Make<PopupMenu>();
    // Combines the button that opened the menu with the chosen action. Insert has tag 1 and gives
    // 1 * 16 + 1 = 17, while Add has tag 2 and gives 2 * 16 + 1 = 33. miInsertAddFavoriteTabsClick
    // takes the code apart again.
    pmInsertAddToFavoriteTabs->Items().Add(
        "a separator", [this](MenuItem&) { miInsertAddFavoriteTabsClick(pmInsertAddToFavoriteTabs->Tag() * 16 + 1); });
    pmInsertAddToFavoriteTabs->Items().Add(
        "sub-menu", [this](MenuItem&) { miInsertAddFavoriteTabsClick(pmInsertAddToFavoriteTabs->Tag() * 16 + 2); });
    pmDeleteFavoriteTabs = &Make<PopupMenu>();
    // The number is handed through to DeleteTreeNodes and selects how a submenu is treated: 1 for
    // the selected item, 2 to keep the submenu's elements, 3 to remove them too.
    pmDeleteFavoriteTabs->Items().Add("selected item", [this](MenuItem&) { miDeleteSelectedEntryClick(1); });
    pmDeleteFavoriteTabs->Items().Add("just sub-menu but keep elements",
                                      [this](MenuItem&) { miDeleteSelectedEntryClick(2); });
    pmDeleteFavoriteTabs->Items().Add("sub-menu and all its elements",
                                      [this](MenuItem&) { miDeleteSelectedEntryClick(3); });
    pmDeleteFavoriteTabs->Items().Add("delete all!", [this](MenuItem&) { miDeleteAllFavoriteTabsClick(); });
    pmImportExport = &Make<PopupMenu>();
    // The number decides where the imported tabs go: 1 at the selected node, 0 by the default
    // setting, 2 into a new submenu.
    pmImportExport->Items().Add("Import legacy .tab file(s) at selected position",
                                [this](MenuItem&) { miImportLegacyTabFilesClick(1); });
    pmImportExport->Items().Add("Import legacy .tab file(s) according to default setting",
                                [this](MenuItem&) { miImportLegacyTabFilesClick(0); });
    pmImportExport->Items().Add("Import legacy .tab file(s) at selected position in a sub menu",
                                [this](MenuItem&) { miImportLegacyTabFilesClick(2); });
    pmImportExport->Items().Add("Export selection to legacy .tab file(s)",
                                [this](MenuItem&) { miExportToLegacyTabsFileClick(); });
    pmImportExport->Items().AddSeparator();
    pmImportExport->Items().Add(
        "Test resulting menu",
        [this](MenuItem&)
        {
            // The menu is made from m_working, which lags behind the tree, so the list is rebuilt
            // first. The test menu then shows the edits that have not been saved.
            RebuildWorkingList();
            pmFavoriteTabsTestMenu->Items().Clear();
            controls::FillMenu(
                pmFavoriteTabsTestMenu->Items(), m_working->PopulateMenu(0),
                [this](const config::TMenuItemModel& item)
                {
                    // The tag of a menu item is used as an index into m_working, and tags outside
                    // the list are ignored. Choosing an item only reports which tabs would be
                    // loaded and loads nothing.
                    if (item.tag >= 0 && static_cast<size_t>(item.tag) < m_working->Count())
                        controls::MsgOK(FillNumbers(rsMsgFavoriteTabsThisWillLoadFavTabs.Str(),
                                                    {m_working->GetFavoriteTabs(static_cast<size_t>(item.tag)).name}));
                });
            pmFavoriteTabsTestMenu->Popup(tvFavoriteTabs->ClientToScreen({tvFavoriteTabs->Width(), 0}), this);
        });
    pmImportExport->Items().Add("Open all branches", [this](MenuItem&) { tvFavoriteTabs->FullExpand(); });
    pmImportExport->Items().Add("Collapse all", [this](MenuItem&) { tvFavoriteTabs->FullCollapse(); });
    pmSortFavoriteTabsList = &Make<PopupMenu>();
    const char* const sortCaptions[] = {"...single group of item(s) only", "...current level of item(s) selected only",
                                        "...content of submenu(s) selected, no sublevel",
                                        "...content of submenu(s) selected and all sublevels",
                                        "...everything, from A to Z!"};
    // The tag is captured by value because each item needs its own number after the loop has
    // ended. Tags start at 1 and the captions at 0, hence the subtraction.
    for (int tag = 1; tag <= 5; ++tag)
        pmSortFavoriteTabsList->Items().Add(sortCaptions[tag - 1],
                                            [this, tag](MenuItem&) { miSortFavoriteTabsClick(tag); });
    pmFavoriteTabsTestMenu = &Make<PopupMenu>();

    // The tree's own menu and keys.
    PopupMenu& treeMenu = Make<PopupMenu>();
    // Adds a command together with its shortcut. The shortcuts are not only shown in the menu:
    // onKeyDown below searches these items to carry out the keys.
    const auto treeItem = [&treeMenu](const char* caption, const char* shortCut, std::function<void()> handler)
    {
        MenuItem& item = treeMenu.Items().Add(caption, [handler](MenuItem&) { handler(); });
        item.SetShortCut(TextToShortCut(shortCut));
        return &item;
    };
    treeItem("Rename", "F6", [this] { btnRenameClick(); });
    // Uses the same codes as the button menu: 17 and 18 insert before the selection, 33 and 34 add
    // after it. The lower part is 1 for a separator and 2 for a submenu.
    treeItem("Insert separator", "Shift+F10", [this] { miInsertAddFavoriteTabsClick(17); });
    treeItem("Add separator", "F10", [this] { miInsertAddFavoriteTabsClick(33); });
    treeItem("Insert sub-menu", "Shift+F7", [this] { miInsertAddFavoriteTabsClick(18); });
    treeItem("Add sub-menu", "F7", [this] { miInsertAddFavoriteTabsClick(34); });
    treeItem("Delete selected item", "Del", [this] { miDeleteSelectedEntryClick(1); });
    treeItem("Sort single group of item(s) only", "F2", [this] { miSortFavoriteTabsClick(1); });
    treeItem("Cut", "Ctrl+X", [this] { miCutSelectionClick(); });
    miPasteSelection = treeItem("Paste", "Ctrl+V", [this] { miPasteSelectionClick(); });
    // Paste stays disabled until miCutSelectionClick has something to move.
    miPasteSelection->SetEnabled(false);
    treeItem("Import legacy .tab file(s) at selected position", "", [this] { miImportLegacyTabFilesClick(1); });
    tvFavoriteTabs->SetPopupMenu(&treeMenu);

    for (Button* each : {btnInsert, btnAdd, btnDelete, btnImportExport, btnSort})
        each->onClick = [this](Control& control)
        {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            PopupMenu* menu = nullptr;
            switch (control.Tag())
            {
            case 1:
            case 2:
                // The menu is shared by Insert and Add, and its items read this tag when clicked.
                // It has to be set before the menu opens, or they would use the tag of the
                // previous button.
                pmInsertAddToFavoriteTabs->SetTag(control.Tag());
                menu = pmInsertAddToFavoriteTabs;
                break;
            case 3:
                menu = pmDeleteFavoriteTabs;
                break;
            case 7:
                menu = pmImportExport;
                break;
            // Among the buttons in this loop only btnSort, with tag 8, gets here.
            default:
                menu = pmSortFavoriteTabsList;
                break;
            }
            menu->Popup({cursor.x, cursor.y}, this);
        };
    btnRename->onClick = [this](Control&) { btnRenameClick(); };
    tvFavoriteTabs->onDblClick = [this](Control&) { btnRenameClick(); };
    tvFavoriteTabs->onChange = [this](TreeView&, TreeNode*) { SelectionChanged(); };
    // A press on empty space starts no drag, and a press on a node starts one only once the mouse
    // has moved past the threshold, so plain clicks still select.
    tvFavoriteTabs->onMouseDown = [this](Control&, const MouseEvent& event)
    {
        if (event.button == MouseButton::Left && tvFavoriteTabs->NodeAt(event.point) != nullptr)
            tvFavoriteTabs->BeginDrag(DragStart::AfterThreshold, 5);
    };
    // Only nodes of this tree can be dropped. DropOnNode moves the tree's current selection and
    // does not look at the dragged object, so a foreign source would move the wrong thing.
    tvFavoriteTabs->onDragOver = [this](Control&, framework::DragObject& source, Point, DragState, bool& accept)
    { accept = source.Source() == tvFavoriteTabs; };
    tvFavoriteTabs->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    {
        if (TreeNode* target = tvFavoriteTabs->NodeAt(point))
            DropOnNode(*target);
    };
    // Runs the first enabled menu item whose shortcut matches. Setting the key to 0 marks it as
    // used up, so the tree does not handle it too. A disabled item, such as Paste without a cut,
    // lets the key through.
    tvFavoriteTabs->onKeyDown = [this, &treeMenu](Control&, std::uint16_t& key, unsigned shift)
    {
        const ShortCut pressed{key, shift};
        for (MenuItem* item : treeMenu.Items().Items())
            if (item->GetShortCut() == pressed && item->Enabled())
            {
                key = 0;
                item->Click();
                return;
            }
    };
    cbFullExpandTree->onChange = [this](CheckBox&) { ApplyFullExpand(); };
}

// The nodes hold plain pointers into m_entries. They are removed here, while those entries still
// exist, because the members are destroyed as soon as this body ends.
TfrmOptionsFavoriteTabs::~TfrmOptionsFavoriteTabs()
{
    tvFavoriteTabs->Items().Clear();
}

// Gives null when the environment has no configuration. Callers check for that, and the page then
// works on m_working alone.
config::TFavoriteTabsList* TfrmOptionsFavoriteTabs::GlobalList() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.favoriteTabs : nullptr;
}

TNameOrder TfrmOptionsFavoriteTabs::NameOrder() const
{
    return NameOrderOf(OptionsSettings());
}

// The items must be in place before SelectionChanged sets an index. The three panel boxes share
// one list because their fields use the same set of values.
void TfrmOptionsFavoriteTabs::Init()
{
    const std::vector<std::string> sides = SplitItems(rsFavTabsPanelSideSelection.Str());
    for (ComboBox* box : {cbTargetPanelLeftSavedTabs, cbTargetPanelRightSavedTabs, cbExistingTabsToKeep})
        box->SetItems(sides);
    cbSaveDirHistory->SetItems(SplitItems(rsFavTabsSaveDirHistory.Str()));
}

void TfrmOptionsFavoriteTabs::UpdateRestoreGroupVisibility()
{
    gpSavedTabsRestorationAction->SetVisible(OptionsSettings().favoriteTabsUseRestoreExtraOptions);
}

// Adds one level of nodes under the parent and calls itself for the children; a null parent means
// the top level. Each node gets its own copy of the entry, so editing the tree leaves the source
// list alone. Callers set m_updating first, because selecting a node here can raise the tree's
// change event.
void TfrmOptionsFavoriteTabs::FillTree(const std::vector<TFavoriteTabsTreeNode>& nodes, TreeNode* parent)
{
    for (const TFavoriteTabsTreeNode& source : nodes)
    {
        auto entry = std::make_unique<TFavoriteTabs>();
        if (source.entry)
            source.entry->CopyTo(*entry, true);
        // Whatever has children is treated as a submenu, whatever kind the source entry carried.
        if (!source.children.empty())
            entry->kind = config::ftkSubmenuStart;
        TreeNode& node = tvFavoriteTabs->Items().Add(parent, source.text, entry.get());
        // The node has already received the plain pointer. It stays valid, because moving the
        // unique_ptr or growing the vector does not move the entry itself.
        m_entries.push_back(std::move(entry));
        if (source.selected)
            tvFavoriteTabs->SetSelected(&node);
        FillTree(source.children, &node);
    }
}

// The reverse of FillTree: reads a node, its following siblings and, by recursion, their children.
// A null start gives an empty result, which ends the recursion and also covers an empty tree. The
// entries are copied, so what is done with the result does not touch those of the tree.
std::vector<TFavoriteTabsTreeNode> TfrmOptionsFavoriteTabs::TreeNodes(const TreeNode* first) const
{
    std::vector<TFavoriteTabsTreeNode> nodes;
    for (const TreeNode* node = first; node != nullptr; node = node->NextSibling())
    {
        TFavoriteTabsTreeNode made;
        made.text = node->Text();
        if (const TFavoriteTabs* entry = EntryOf(*node))
            made.entry = std::make_shared<TFavoriteTabs>(*entry);
        made.selected = tvFavoriteTabs->IsSelected(*node);
        made.children = TreeNodes(node->FirstChild());
        nodes.push_back(std::move(made));
    }
    return nodes;
}

// Must run before m_working is read as the current state, because moving, deleting and renaming
// only change the tree. It needs m_working to exist, which Load takes care of.
void TfrmOptionsFavoriteTabs::RebuildWorkingList()
{
    std::vector<TFavoriteTabsTreeNode> nodes = TreeNodes(tvFavoriteTabs->Items().First());
    m_working->RebuildFromTreeView(nodes);
}

// Throws away the edits in the tree and shows the global list again. The old nodes are gone
// afterwards, so the caller passes unique ids, and the matching entries are selected among the new
// nodes. Separators and submenus are not selected again.
void TfrmOptionsFavoriteTabs::ReloadFromGlobal(const std::vector<foundation::Guid>& select)
{
    if (const config::TFavoriteTabsList* global = GlobalList())
        global->CopyTo(*m_working);
    m_updating = true;
    tvFavoriteTabs->SetSelected(nullptr);
    // Nodes go before entries, because a node must not be left with a pointer to a freed entry.
    tvFavoriteTabs->Items().Clear();
    m_entries.clear();
    FillTree(m_working->FillTreeView(), nullptr);
    m_updating = false;
    ApplyFullExpand();
    tvFavoriteTabs->SetSelected(nullptr);
    for (TreeNode* node = tvFavoriteTabs->Items().First(); node != nullptr; node = node->Next())
        if (const TFavoriteTabs* entry = EntryOf(*node);
            entry && entry->kind == config::ftkEntry &&
            std::any_of(select.begin(), select.end(),
                        [entry](const foundation::Guid& guid) { return config::SameGuid(guid, entry->uniqueId); }))
            tvFavoriteTabs->AddToSelection(*node);
    // The change events were muted during the filling, so the restore group is brought up to date
    // once at the end.
    SelectionChanged();
}

// Prepares the page for display and rebuilds the tree. A pending cut is dropped, since it refers
// to nodes that are about to be removed.
void TfrmOptionsFavoriteTabs::Load()
{
    UpdateRestoreGroupVisibility();
    cbFullExpandTree->SetChecked(OptionsSettings().favoriteTabsOptionsExpand);
    m_cut.Clear();
    // The global list is read only the first time. A later Load keeps m_working and draws the tree
    // from it again.
    if (!m_working)
    {
        m_working = std::make_unique<config::TFavoriteTabsList>();
        if (const config::TFavoriteTabsList* global = GlobalList())
            global->CopyTo(*m_working);
    }
    if (const TOptionsEnvironment& environment = OptionsEnvironment(); environment.hotlistImages)
        tvFavoriteTabs->SetImages(environment.hotlistImages);
    m_updating = true;
    tvFavoriteTabs->SetSelected(nullptr);
    tvFavoriteTabs->Items().Clear();
    m_entries.clear();
    FillTree(m_working->FillTreeView(), nullptr);
    m_updating = false;
    ApplyFullExpand();
    RefreshTreeView(tvFavoriteTabs->Items().First());
}

// Brings the tree into m_working and stores it if anything differs from the global list. The main
// menu is refreshed even when nothing changed. Without a global list only the expand setting is
// kept.
TOptionsSaveFlags TfrmOptionsFavoriteTabs::Save()
{
    RebuildWorkingList();
    if (config::TFavoriteTabsList* global = GlobalList())
    {
        // An OK that changed nothing leaves the file as it is (or absent).
        if (ListText(*m_working) != ListText(*global))
        {
            m_working->CopyTo(*global);
            global->SaveToFile();
        }
        global->RefreshMainMenu();
    }
    OptionsSettings().favoriteTabsOptionsExpand = cbFullExpandTree->Checked();
    ApplyFullExpand();
    return 0;
}

// Makes edits to the tree count as changes of the page. The list is rebuilt first, or unsaved
// moves and renames would be overlooked. The seed passes through the list and then through the
// check box, and that order has to stay the same for two signatures to be comparable.
uint32_t TfrmOptionsFavoriteTabs::ExtraSignature(uint32_t seed)
{
    RebuildWorkingList();
    seed = m_working->ComputeSignature(seed);
    return ControlSignature(*cbFullExpandTree, seed);
}

// Without the tick the whole tree is collapsed, so branches opened by hand close again on Load, on
// Save and after a reload.
void TfrmOptionsFavoriteTabs::ApplyFullExpand()
{
    if (cbFullExpandTree->Checked())
        tvFavoriteTabs->FullExpand();
    else
        tvFavoriteTabs->FullCollapse();
}

// Reduces the selection to the given node, or to none for null. The old selection is cleared
// first, because the tree allows several selected nodes. SelectionChanged is called directly, so
// the restore group is right even if the tree raised no event.
void TfrmOptionsFavoriteTabs::RefreshTreeView(TreeNode* node)
{
    tvFavoriteTabs->SetSelected(nullptr);
    if (node != nullptr)
        tvFavoriteTabs->SetSelected(node);
    SelectionChanged();
}

// Shows the selected entry in the restore group. While it sets the combo boxes, m_updating is
// true, which keeps ComboChanged from writing values back. The same flag makes it return at once
// while the tree is being filled.
void TfrmOptionsFavoriteTabs::SelectionChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    TreeNode* node = tvFavoriteTabs->Selected();
    const TFavoriteTabs* entry = node ? EntryOf(*node) : nullptr;
    // Only a plain entry without children has tabs to restore. For separators, submenus and an
    // empty selection the group is disabled, and the boxes keep their last values.
    const bool set = entry && entry->kind == config::ftkEntry && node->Count() == 0;
    gpSavedTabsRestorationAction->SetEnabled(set);
    if (set)
    {
        cbTargetPanelLeftSavedTabs->SetItemIndex(entry->destinationForSavedLeftTabs);
        cbTargetPanelRightSavedTabs->SetItemIndex(entry->destinationForSavedRightTabs);
        cbExistingTabsToKeep->SetItemIndex(entry->existingTabsToKeep);
        cbSaveDirHistory->SetItemIndex(entry->saveDirHistory ? 1 : 0);
    }
    m_updating = false;
}

// Writes the choice into the entry of the selected node, and only that one, even when several are
// selected. The change reaches m_working with the next RebuildWorkingList.
void TfrmOptionsFavoriteTabs::ComboChanged(ComboBox& box)
{
    TreeNode* node = tvFavoriteTabs->Selected();
    TFavoriteTabs* entry = node ? EntryOf(*node) : nullptr;
    if (m_updating || entry == nullptr || entry->kind != config::ftkEntry)
        return;
    switch (box.Tag())
    {
    case 1:
        entry->destinationForSavedLeftTabs = box.ItemIndex();
        break;
    case 2:
        entry->destinationForSavedRightTabs = box.ItemIndex();
        break;
    case 3:
        entry->existingTabsToKeep = box.ItemIndex();
        break;
    default:
        entry->saveDirHistory = box.ItemIndex() == 1;
        break;
    }
}

// Called after nodes were added, deleted, sorted or dropped, since a remembered cut may no longer
// fit the tree.
void TfrmOptionsFavoriteTabs::ClearCutAndPasteList()
{
    m_cut.Clear();
    miPasteSelection->SetEnabled(false);
}

// Translates an index of m_working into a node by way of the unique id, because nodes carry no
// index. An index out of range, such as -1 for not found, gives null, and so does an id that no
// node has.
TreeNode* TfrmOptionsFavoriteTabs::TryToGetExactFavoriteTabs(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_working->Count())
        return nullptr;
    const foundation::Guid& wanted = m_working->GetFavoriteTabs(static_cast<size_t>(index)).uniqueId;
    for (TreeNode* node = tvFavoriteTabs->Items().First(); node != nullptr; node = node->Next())
        if (const TFavoriteTabs* entry = EntryOf(*node); entry && config::SameGuid(entry->uniqueId, wanted))
            return node;
    return nullptr;
}

// The index refers to m_working, so the list is rebuilt first and matches the tree. If no entry
// was loaded last, or it is no longer in the tree, the first node is selected instead.
void TfrmOptionsFavoriteTabs::SelectLastLoadedEntry()
{
    RebuildWorkingList();
    TreeNode* node = TryToGetExactFavoriteTabs(m_working->IndexOfLastLoaded());
    RefreshTreeView(node ? node : tvFavoriteTabs->Items().First());
    if (!tvFavoriteTabs->Focused() && tvFavoriteTabs->CanFocus())
        tvFavoriteTabs->SetFocus();
}

// Creates an entry with the default targets from the settings and places its node relative to the
// selected one. The new node is not selected, so callers do that themselves before they add
// something relative to it.
TreeNode* TfrmOptionsFavoriteTabs::ActualAddFavoriteTabs(TFavoriteTabsKind kind, const std::string& name, int where)
{
    ClearCutAndPasteList();
    const config::TMainSettings& settings = OptionsSettings();
    auto entry = std::make_unique<TFavoriteTabs>();
    entry->kind = kind;
    entry->name = name;
    entry->destinationForSavedLeftTabs = settings.defaultLeftGoTo;
    entry->destinationForSavedRightTabs = settings.defaultRightGoTo;
    entry->existingTabsToKeep = settings.defaultKeep;
    TFavoriteTabs* data = entry.get();
    // The working list gets a copy of its own, separate from the one the node points to. The
    // node's real place is carried over by the next RebuildWorkingList.
    m_working->Add(std::make_unique<TFavoriteTabs>(*entry));
    m_entries.push_back(std::move(entry));
    // The page's own places: 4 before, 5 right after, 3 first child.
    const int place = where == 4 ? twBefore : where == 5 ? twAfter : twFirstChild;
    return &InsertTreeNode(tvFavoriteTabs->Items(), tvFavoriteTabs->Selected(), place, name, data);
}

// Splits the code into place and action. For 17 the place is 4, before the selection, and 17 & 15
// = 1 means a separator. For 34 the place is 5, after it, and 34 & 15 = 2 means a submenu.
void TfrmOptionsFavoriteTabs::miInsertAddFavoriteTabsClick(int code)
{
    const int where = code >= 32 ? 5 : 4;
    TreeNode* made = nullptr;
    if ((code & 15) == 1)
        made = ActualAddFavoriteTabs(config::ftkSeparator, std::string(config::kHotlistSeparatorText), where);
    else if ((code & 15) == 2)
    {
        TreeNode* submenu = ActualAddFavoriteTabs(config::ftkSubmenuStart, rsMsgFavoriteTabsSubMenuName.Str(), where);
        // The placeholder goes in as first child of the selected node, so the new submenu has to
        // be selected before the next call.
        RefreshTreeView(submenu);
        TreeNode* placeholder = ActualAddFavoriteTabs(config::ftkEntry, rsMsgFavoriteTabsDragHereEntry.Str(), 3);
        submenu->Expand();
        RefreshTreeView(placeholder);
        // Leaves the submenu selected and not the placeholder, because btnRenameClick renames the
        // selected node.
        RefreshTreeView(submenu);
        btnRenameClick();
        return;
    }
    if (made)
        RefreshTreeView(made);
}

// Asks for a new name for an entry or a submenu and ignores separators. A node with children
// counts as a submenu whatever its kind, which also decides the wording of the dialog.
void TfrmOptionsFavoriteTabs::btnRenameClick()
{
    TreeNode* node = tvFavoriteTabs->Selected();
    TFavoriteTabs* entry = node ? EntryOf(*node) : nullptr;
    if (entry == nullptr)
        return;
    const bool submenu = entry->kind == config::ftkSubmenuStart || node->Count() > 0;
    if (!submenu && entry->kind != config::ftkEntry)
        return;
    std::string value = entry->name;
    if (!AskText(submenu ? rsMsgFavoriteTabsRenameMenuTitle.Str() : rsMsgFavoriteTabsRenameTitle.Str(),
                 submenu ? rsMsgFavoriteTabsRenameMenuPrompt.Str() : rsMsgFavoriteTabsRenamePrompt.Str(), value))
        return;
    // Removes blanks and tabs at both ends. For "  Work " the first character is at 2 and the last
    // at 5, so four characters remain. An answer of blanks only is treated like a cancel and keeps
    // the old name.
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return;
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    // The name is held twice, in the entry and as the text of the node, and TreeNodes reads both.
    // They have to change together.
    entry->name = value;
    node->SetText(value);
}

// Works on a copy of the selection and clears the selection in the tree first, so the tree does
// not keep pointing at nodes that are being deleted. After a cancel the first of the old nodes is
// selected again, otherwise the one that DeleteTreeNodes proposes. The entries of deleted nodes
// stay in m_entries until the tree is next filled.
void TfrmOptionsFavoriteTabs::miDeleteSelectedEntryClick(int tag)
{
    const std::vector<TreeNode*> selected = tvFavoriteTabs->Selections();
    if (selected.empty())
        return;
    tvFavoriteTabs->SetSelected(nullptr);
    const TTreeDeleteOutcome outcome = DeleteTreeNodes(tvFavoriteTabs->Items(), selected, tag, AskDeleteSubmenuContent,
                                                       [this] { ClearCutAndPasteList(); });
    TreeNode* select = outcome.cancelled ? selected.front() : outcome.select;
    RefreshTreeView(select ? select : tvFavoriteTabs->Items().First());
}

// Goes ahead only on Yes. It empties the tree but not the global list, which changes with the next
// Save.
void TfrmOptionsFavoriteTabs::miDeleteAllFavoriteTabsClick()
{
    if (controls::MsgBox(rsMsgFavoriteTabsDeleteAll.Str(), {filesources::msmbYes, filesources::msmbNo},
                         filesources::msmbNo, filesources::msmbNo) != filesources::msmbYes)
        return;
    tvFavoriteTabs->SetSelected(nullptr);
    tvFavoriteTabs->Items().Clear();
    gpSavedTabsRestorationAction->SetEnabled(false);
    ClearCutAndPasteList();
}

// The tag from 1 to 5 sets the reach of the sort, from one group of items to the whole tree.
// Sorting moves nodes, so a pending cut is dropped.
void TfrmOptionsFavoriteTabs::miSortFavoriteTabsClick(int tag)
{
    SortTreeRuns(tvFavoriteTabs->Items(), tvFavoriteTabs->Selections(), tag, IsFavoriteSeparator, NameOrder());
    ClearCutAndPasteList();
}

// With nothing selected, an earlier cut remains available for pasting.
void TfrmOptionsFavoriteTabs::miCutSelectionClick()
{
    const std::vector<TreeNode*> selected = tvFavoriteTabs->Selections();
    if (selected.empty())
        return;
    m_cut.Cut(selected);
    miPasteSelection->SetEnabled(true);
}

// Moves the cut nodes to the selected node. A cut can be pasted once, after which the command is
// disabled again. Without a selected node nothing happens and the cut is kept.
void TfrmOptionsFavoriteTabs::miPasteSelectionClick()
{
    TreeNode* anchor = tvFavoriteTabs->Selected();
    if (m_cut.Empty() || anchor == nullptr)
        return;
    const std::vector<TreeNode*> moved = m_cut.Paste(tvFavoriteTabs->Items(), *anchor);
    miPasteSelection->SetEnabled(false);
    if (!moved.empty())
        RefreshTreeView(moved.front());
}

// Moves the whole selection, not just the node under the mouse, and cancels a pending cut.
void TfrmOptionsFavoriteTabs::DropOnNode(TreeNode& target)
{
    const std::vector<TreeNode*> selected = tvFavoriteTabs->Selections();
    if (selected.empty())
        return;
    MoveNodesToDropTarget(tvFavoriteTabs->Items(), selected, target);
    ClearCutAndPasteList();
}

// Import and export use the global list, so the page must agree with it first. Unsaved edits are
// found by comparing signatures. Yes saves them, No drops them by reloading, and any other answer
// returns false, which makes the caller stop.
bool TfrmOptionsFavoriteTabs::MakeUsUpToDatePriorImportExport()
{
    RebuildWorkingList();
    if (ComputeSignature() == LastSignature())
        return true;
    switch (controls::MsgBox(rsMsgFavoriteTabsModifiedNotSaved.Str(),
                             {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                             filesources::msmbCancel, filesources::msmbCancel))
    {
    case filesources::msmbYes:
        SaveConfig();
        return true;
    case filesources::msmbNo:
    {
        // Reloading replaces the nodes, so the selection is remembered by unique id. Export needs
        // it afterwards, because it writes what is selected.
        std::vector<foundation::Guid> selected;
        for (TreeNode* node : tvFavoriteTabs->Selections())
            if (const TFavoriteTabs* entry = EntryOf(*node))
                selected.push_back(entry->uniqueId);
        ReloadFromGlobal(selected);
        return true;
    }
    default:
        return false;
    }
}

// Imports the chosen files into the global list and rebuilds the tree from it. For a new submenu,
// a placeholder child is created and saved first, so that the global list has a position inside
// the submenu to import at. The placeholder is deleted once the files are in. The imported entries
// end up selected.
void TfrmOptionsFavoriteTabs::miImportLegacyTabFilesClick(int tag)
{
    config::TFavoriteTabsList* global = GlobalList();
    if (global == nullptr || !MakeUsUpToDatePriorImportExport())
        return;
    foundation::Guid placeholder{};
    if (tag == 2)
    {
        TreeNode* submenu = ActualAddFavoriteTabs(config::ftkSubmenuStart, rsMsgFavoriteTabsImportedSubMenu.Str(), 4);
        RefreshTreeView(submenu);
        TreeNode* child = ActualAddFavoriteTabs(config::ftkEntry, rsMsgFavoriteTabsDragHereEntry.Str(), 3);
        submenu->Expand();
        RefreshTreeView(child);
        // Kept by id, because the reload further down replaces this node with a new one.
        placeholder = EntryOf(*child)->uniqueId;
        SaveConfig();
    }
    OpenDialog dialog;
    dialog.options |= AllowMultiSelect;
    dialog.filter = "Legacy RV .tab files|*.tab|Any files|*";
    dialog.filterIndex = 1;
    dialog.title = rsMsgFavoriteTabsImportTitle.Str();
    const bool chosen = FavoriteTabsPageDialogs().runOpenDialog ? FavoriteTabsPageDialogs().runOpenDialog(dialog)
                                                                : dialog.Execute(this);
    if (!chosen)
        return;
    // Covers a dialog that reports its choice only as a single name.
    if (dialog.files.empty() && !dialog.fileName.empty())
        dialog.files.push_back(dialog.fileName);
    // With -1 no position is passed on, as for tag 0 or when no node is selected. For tag 2 the
    // selected node is the placeholder, so the files land beside it in the submenu.
    int position = -1;
    if (tag != 0)
        if (TreeNode* node = tvFavoriteTabs->Selected(); node && EntryOf(*node))
            position = global->IndexOfUniqueID(EntryOf(*node)->uniqueId);
    global->Results().clear();
    int imported = 0;
    for (const std::string& file : dialog.files)
        if (global->ImportLegacyTabsFile(file, position))
        {
            ++imported;
            // Keeps several files in the order they were chosen. Starting at 4, the first goes to
            // 4 and the second to 5. A file that fails does not use up a position.
            if (position >= 0)
                ++position;
        }
    global->RefreshMainMenu();
    // The import changed only the global list, and this brings the new entries into the tree.
    ReloadFromGlobal({});
    if (tag == 2)
    {
        for (TreeNode* node = tvFavoriteTabs->Items().First(); node != nullptr; node = node->Next())
            if (const TFavoriteTabs* entry = EntryOf(*node); entry && config::SameGuid(entry->uniqueId, placeholder))
            {
                // The selection is cleared before the node goes. The loop must end right after the
                // deletion, because node no longer exists and cannot give its successor.
                tvFavoriteTabs->SetSelected(nullptr);
                tvFavoriteTabs->Items().Delete(*node);
                break;
            }
        SaveConfig();
    }
    tvFavoriteTabs->SetSelected(nullptr);
    for (TreeNode* node = tvFavoriteTabs->Items().First(); node != nullptr; node = node->Next())
        if (const TFavoriteTabs* entry = EntryOf(*node))
            for (const std::string& guid : global->Results())
            {
                // The results are ids in text form. Lines that cannot be read as an id are
                // skipped.
                foundation::Guid id;
                if (config::TryStringToGuid(guid, id) && config::SameGuid(id, entry->uniqueId))
                    tvFavoriteTabs->AddToSelection(*node);
            }
    SelectionChanged();
    // Page and global list agree again, so the present state becomes the new reference. Otherwise
    // the imported entries would count as unsaved edits.
    RetakeSignature();
    controls::MsgOK(FillNumbers(rsMsgFavoriteTabsImportedSuccessfully.Str(),
                                {std::to_string(imported), std::to_string(dialog.files.size())}));
    if (!tvFavoriteTabs->Focused() && tvFavoriteTabs->CanFocus())
        tvFavoriteTabs->SetFocus();
}

// Writes the selected entries as files into a chosen folder, taking them from the global list. The
// selection is read only after unsaved edits have been settled, as a reload there replaces the
// nodes.
void TfrmOptionsFavoriteTabs::miExportToLegacyTabsFileClick()
{
    config::TFavoriteTabsList* global = GlobalList();
    if (global == nullptr || !MakeUsUpToDatePriorImportExport())
        return;
    std::string folder;
    bool chosen = false;
    if (FavoriteTabsPageDialogs().selectDirectory)
        chosen = FavoriteTabsPageDialogs().selectDirectory(folder);
    else
    {
        SelectDirectoryDialog dialog;
        dialog.title = rsSelectDir.Str();
        chosen = dialog.Execute(this);
        folder = dialog.directory;
    }
    if (!chosen)
        return;
    // Makes sure the folder ends with a backslash, so a file name can be appended to it. An empty
    // folder stays empty.
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    global->Results().clear();
    const std::vector<TreeNode*> selected = tvFavoriteTabs->Selections();
    int written = 0;
    // Separators and submenus are skipped but still count in the total. With two entries and one
    // separator selected, the message reads "2 on 3" if both exports succeed.
    for (TreeNode* node : selected)
        if (const TFavoriteTabs* entry = EntryOf(*node); entry && entry->kind == config::ftkEntry)
            if (const int index = global->IndexOfUniqueID(entry->uniqueId);
                index >= 0 && global->ExportLegacyTabsFile(static_cast<size_t>(index), folder))
                ++written;
    std::string message = FillNumbers(rsMsgFavoriteTabsExportedSuccessfully.Str(),
                                      {std::to_string(written), std::to_string(selected.size())});
    message += "\n";
    // Lists what the export added to the results, one item per line below the count.
    for (const std::string& name : global->Results())
        message += "\n" + name;
    controls::MsgOK(message);
}

// Opens the options window on this page and selects the entry loaded last. It does nothing more
// when no window is available or the editor found is not of this type.
void ShowFavoriteTabsOptionsPage()
{
    IOptionsHost* host = ShowOptions(TfrmOptionsFavoriteTabs::kClass);
    if (host == nullptr)
        return;
    if (auto* page = dynamic_cast<TfrmOptionsFavoriteTabs*>(host->FindEditor(TfrmOptionsFavoriteTabs::kClass)))
        page->SelectLastLoadedEntry();
}

} // namespace options
