/*
 * Exercises the favorite tabs list from end to end without real panels or a real disk. Sets are
 * taken from fake notebooks, written to an in-memory file store, reread by a second list and put
 * back into the notebooks. The list under test reaches the panels only through the host interface,
 * so the fake records what is asked of it and applies the tab codes itself. The fixture must give
 * the list its context before anything is saved or loaded. Later steps inside a test often depend
 * on the file, the last loaded set or the list indexes left by earlier ones.
 */
#include "config/ConfigFakes.h"
#include "config/Crc32.h"
#include "config/FavoriteTabs.h"
#include "config/MainConfig.h"

#include <gtest/gtest.h>

namespace config
{
namespace
{

// Ends in a backslash because file names are appended directly. The list gets this same directory,
// so kFile is the key under which its file appears in the store.
const std::string kDir = "C:\\cfg\\";
const std::string kFile = kDir + "favoritetabs.xml";

// Two notebooks of folder names; the loader follows the destination and keep codes.
struct FakePanels final : IFavoriteTabsHost
{
    // Index 0 is the left notebook and 1 the right, the same numbering as the side and panel
    // arguments.
    std::vector<std::string> notebooks[2];
    int selected = 0;
    int focusCalls = 0;
    std::vector<std::string> answers; // InputQuery: the next text, "" for cancel
    std::vector<std::string> prompts;
    TMenuItemModel menuItem;
    // While this is false the host reports no menu item, so tests that don't care about menus run
    // without one.
    bool hasMenu = false;
    std::map<std::string, bool, std::less<>> enabled;

    int SelectedPanel() const override { return selected; }
    void SetSelectedPanel(int panel) override
    {
        selected = panel;
        ++focusCalls;
    }
    // Only appends tabs and never removes any, so re-saving a set replaces its old tabs only if
    // the list passes a node that no longer holds them.
    void SaveTabsXml(foundation::TXmlConfig& config, xml::Element* node, int side, bool history) override
    {
        xml::Element* tabs = config.LocateNode(node, side == 0 ? "Left" : "Right", true);
        config.WriteInteger(tabs, "ActiveTab", 0);
        for (const std::string& path : notebooks[side])
        {
            xml::Element* tab = config.AppendNode(tabs, "Tab");
            config.WriteString(tab, "Path", path);
            if (history)
                config.WriteString(tab, "History", path);
        }
    }
    // Called once per saved side, with cleared carried from one call to the next as a bit mask of
    // panels already handled. Without it the second side would wipe what the first had just
    // loaded. If both sides go to the left panel, the first call empties it, adds L1 and L2 and
    // sets bit 0; the second finds the bit set and only adds R1.
    void LoadTabsXml(const foundation::TXmlConfig& config, const xml::Element* node, int side, int32_t destination,
                     int32_t keep, TTabsCleared& cleared) override
    {
        // Codes such as kTabsActive are relative, so the selected panel is needed to turn them
        // into a mask: bit 0 for left, bit 1 for right.
        const unsigned targets = TabsPanelsOfCode(destination, selected);
        const unsigned kept = TabsPanelsOfCode(keep, selected);
        for (int panel = 0; panel < 2; ++panel)
        {
            const unsigned bit = 1u << panel;
            if ((targets & bit) == 0)
                continue;
            if ((cleared & bit) == 0 && (kept & bit) == 0)
                notebooks[panel].clear();
            cleared |= bit;
            const xml::Element* tabs = config.LocateNode(node, side == 0 ? "Left" : "Right", false);
            // Siblings need not be elements, so the kind is checked before AsElement is used.
            for (const xml::Node* tab = tabs->FirstChild(); tab != nullptr; tab = tab->NextSibling())
                if (tab->IsElement() && tab->AsElement()->Name() == "Tab")
                    notebooks[panel].push_back(config.ReadString(tab->AsElement(), "Path", ""));
        }
    }
    bool InputQuery(const std::string& caption, const std::string&, std::string& value) override
    {
        // Recorded before the answer is looked at, so the proposed text can be checked even when
        // the prompt is cancelled.
        prompts.push_back(caption + ": " + value);
        // A cancel stays at the front of the queue and cancels later prompts too, until the test
        // assigns new answers.
        if (answers.empty() || answers.front().empty())
            return false;
        // An answer of "=" accepts the proposed text unchanged.
        value = answers.front() == "=" ? value : answers.front();
        answers.erase(answers.begin());
        return true;
    }
    TMenuItemModel* FavoriteTabsMenuItem() override { return hasMenu ? &menuItem : nullptr; }
    void EnableAction(std::string_view action, bool on) override { enabled[std::string(action)] = on; }
    void MainMenuChanged() override {}
};

struct FavoriteTabsTest : ::testing::Test
{
    TMemoryConfigFiles files;
    TMainSettings settings;
    FakePanels panels;
    // Declared last, so it is destroyed first, while the objects whose addresses it received in
    // SetUp still exist.
    TFavoriteTabsList list;

    void SetUp() override
    {
        SetDefaultOptions(settings);
        list.SetContext({&files, kDir, &settings, &panels});
    }

    // Overwrites both notebooks, so leaving out the right side empties that panel. The saved tabs
    // also stay in the notebooks afterwards; tests that check a restore change them first.
    void Save(const std::string& name, std::vector<std::string> left, std::vector<std::string> right = {})
    {
        panels.notebooks[0] = std::move(left);
        panels.notebooks[1] = std::move(right);
        // ASSERT_TRUE returns from this helper only: after a failed save the test is marked as
        // failed, but its body goes on.
        ASSERT_TRUE(list.SaveNewEntry(name));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (size_t index = 0; index < list.Count(); ++index)
            names.push_back(list.GetFavoriteTabs(index).name);
        return names;
    }

    // Uses at(), which throws if the file was never written instead of quietly adding an empty
    // one.
    void LoadFile(foundation::TXmlConfig& config) const { config.LoadFromString(files.files.at(kFile)); }
};

TEST_F(FavoriteTabsTest, SavedSetsComeBackFromTheFileAndIntoThePanels)
{
    Save("Work", {"C:\\src", "C:\\doc"}, {"D:\\"});
    Save("Home", {"E:\\photos"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Work", "Home"}));
    // Saving a new set also makes it the last loaded one, hence index 1 after the second save.
    EXPECT_EQ(list.IndexOfLastLoaded(), 1);

    TFavoriteTabsList reread;
    reread.SetContext({&files, kDir, &settings, &panels});
    reread.LoadFromFile();
    ASSERT_EQ(reread.Count(), 2u);
    EXPECT_TRUE(SameGuid(reread.GetFavoriteTabs(0).uniqueId, list.GetFavoriteTabs(0).uniqueId));
    EXPECT_EQ(reread.GetFavoriteTabs(0).TabsNodeName().size(), 40u);

    // Other tabs and the non-default panel are set up so that leftovers from saving can't pass for
    // a successful restore.
    panels.notebooks[0] = {"X:\\"};
    panels.notebooks[1] = {"Y:\\"};
    panels.selected = 1;
    ASSERT_TRUE(reread.LoadTabsIntoPanels(0));
    EXPECT_EQ(panels.notebooks[0], (std::vector<std::string>{"C:\\src", "C:\\doc"}));
    EXPECT_EQ(panels.notebooks[1], (std::vector<std::string>{"D:\\"}));
    EXPECT_EQ(panels.selected, 1) << "the selected panel is restored";
    EXPECT_EQ(reread.IndexOfLastLoaded(), 0);
}

TEST_F(FavoriteTabsTest, LoadingFollowsTheSetsRulesOnlyWhenTheyAreOn)
{
    Save("Both", {"L1", "L2"}, {"R1"});
    // With the left panel selected, both destinations mean left, and the keep code names only the
    // right. The left is therefore not protected and loses "old left", while the right is no
    // target at all.
    list.GetFavoriteTabs(0).destinationForSavedLeftTabs = kTabsActive;
    list.GetFavoriteTabs(0).destinationForSavedRightTabs = kTabsActive;
    list.GetFavoriteTabs(0).existingTabsToKeep = kTabsInactive;
    const struct
    {
        bool rules;
        std::vector<std::string> left, right;
    } cases[] = {
        // Left selected: both sides go to the left, which is cleared once; the right keeps its tabs.
        {true, {"L1", "L2", "R1"}, {"old right"}},
        {false, {"L1", "L2"}, {"R1"}},
    };
    for (const auto& c : cases)
    {
        settings.favoriteTabsUseRestoreExtraOptions = c.rules;
        panels.notebooks[0] = {"old left"};
        panels.notebooks[1] = {"old right"};
        panels.selected = 0;
        ASSERT_TRUE(list.LoadTabsIntoPanels(0));
        EXPECT_EQ(panels.notebooks[0], c.left) << c.rules;
        EXPECT_EQ(panels.notebooks[1], c.right) << c.rules;
    }
}

TEST_F(FavoriteTabsTest, ASetWithoutSavedTabsRestoresNothingAndStillCountsAsLoaded)
{
    Save("Empty", {});
    // The fake empties an unprotected target panel as soon as it is asked to load, so "kept"
    // surviving shows that no such request was made for a set without tabs.
    panels.notebooks[0] = {"kept"};
    ASSERT_TRUE(list.LoadTabsIntoPanels(0));
    EXPECT_EQ(panels.notebooks[0], std::vector<std::string>{"kept"});
    EXPECT_EQ(list.IndexOfLastLoaded(), 0);
}

TEST_F(FavoriteTabsTest, WhereToAddPlacesNewSets)
{
    const struct
    {
        int32_t whereToAdd;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"aardvark", "Zulu", "Beta", "Alpha", "Gamma"}},
        {1, {"Alpha", "Gamma", "Beta", "Zulu", "aardvark"}},
        {2, {"aardvark", "Alpha", "Beta", "Gamma", "Zulu"}},
    };
    for (const auto& c : cases)
    {
        files.files.clear();
        list.Clear();
        // The two starting sets are always appended, so each case begins with the same order and
        // only the three later saves follow the tested setting.
        settings.whereToAdd = 1;
        Save("Alpha", {"a"});
        Save("Gamma", {"g"});
        settings.whereToAdd = c.whereToAdd;
        for (const char* name : {"Beta", "Zulu", "aardvark"})
            Save(name, {name});
        EXPECT_EQ(Names(), c.names) << c.whereToAdd;
        // The file holds the same order, whichever way it was written.
        TFavoriteTabsList reread;
        // No host is passed, as reading the list from the file needs no panels.
        reread.SetContext({&files, kDir, &settings, nullptr});
        reread.LoadFromFile();
        std::vector<std::string> fileNames;
        for (size_t index = 0; index < reread.Count(); ++index)
            fileNames.push_back(reread.GetFavoriteTabs(index).name);
        EXPECT_EQ(fileNames, c.names) << c.whereToAdd;
    }
}

TEST_F(FavoriteTabsTest, NewNamesAreProposedWithACounter)
{
    Save("Work", {});
    Save("Work(1)", {});
    panels.answers = {"="};
    std::string name;
    // The first letter is capitalised, then a counter is raised until the name is free: "Work" and
    // "Work(1)" are taken, which gives "Work(2)".
    ASSERT_TRUE(list.AskNewEntryName("work", name));
    EXPECT_EQ(name, "Work(2)");
    EXPECT_EQ(panels.prompts.back(), "Saving a new Favorite Tabs entry: Work(2)");
    panels.answers = {""};
    // The capital must also work beyond ASCII, where the first letter takes more than one byte in
    // UTF-8.
    EXPECT_FALSE(list.AskNewEntryName("éclair", name));
    EXPECT_EQ(panels.prompts.back(), "Saving a new Favorite Tabs entry: Éclair");
}

TEST_F(FavoriteTabsTest, ResavingReplacesTheTabsOfItsOwnSetOnly)
{
    Save("One", {"a", "b", "c"});
    Save("Two", {"z"});
    panels.notebooks[0] = {"d"};
    ASSERT_TRUE(list.ResaveEntry(0));
    // Emptied so that "d" can only come back from the file.
    panels.notebooks[0].clear();
    ASSERT_TRUE(list.LoadTabsIntoPanels(0));
    EXPECT_EQ(panels.notebooks[0], std::vector<std::string>{"d"}) << "old tabs are not left behind";
    ASSERT_TRUE(list.LoadTabsIntoPanels(1));
    EXPECT_EQ(panels.notebooks[0], std::vector<std::string>{"z"});

    // A set that the file no longer has: nothing is written.
    foundation::TXmlConfig config;
    LoadFile(config);
    // Changes the stored file behind the list's back. The list still knows both sets in memory,
    // and their tabs remain under ActualTabs, a separate node.
    config.RemoveNodeAt(config.GetRootNode(), "FavoriteTabsList");
    files.files[kFile] = config.SaveToString();
    const std::string before = files.files[kFile];
    EXPECT_FALSE(list.ResaveEntry(0));
    EXPECT_EQ(files.files[kFile], before);

    // The last loaded set is re-saved only when its history flag applies.
    ASSERT_TRUE(list.LoadTabsIntoPanels(1)); // still in the file's ActualTabs
    // ResaveEntry fails for a set that the file doesn't list, so true together with an unchanged
    // file means that no re-save was attempted: skipping counts as success.
    EXPECT_TRUE(list.ResaveLastLoaded());
    EXPECT_EQ(files.files[kFile], before);
}

TEST_F(FavoriteTabsTest, PreviousAndNextDoNotWrap)
{
    Save("A", {});
    files.files.clear();
    list.Clear();
    // Adds entries directly, because saving can't produce submenu marks or separators. No id is
    // set here, yet the entries must end up with different ones, as the lookups below find the
    // current set by id.
    auto add = [&](TFavoriteTabsKind kind, std::string name)
    {
        auto entry = std::make_unique<TFavoriteTabs>();
        entry->kind = kind;
        entry->name = std::move(name);
        list.Add(std::move(entry));
    };
    add(ftkSubmenuStart, "Sub");
    add(ftkEntry, "First");
    add(ftkSubmenuEnd, "--");
    add(ftkSeparator, "-");
    add(ftkEntry, "Second");
    // An id that no entry has: there is no previous set, and next starts at the first real one,
    // index 1, past the submenu start.
    list.SetLastLoadedUniqueId(foundation::Guid{1, 2, 3, {4}});
    EXPECT_EQ(list.PreviousEntryIndex(), -1);
    EXPECT_EQ(list.NextEntryIndex(), 1);
    list.SetLastLoadedUniqueId(list.GetFavoriteTabs(1).uniqueId);
    EXPECT_EQ(list.PreviousEntryIndex(), -1);
    // The submenu end at 2 and the separator at 3 are stepped over; only entries of kind ftkEntry
    // are stops.
    EXPECT_EQ(list.NextEntryIndex(), 4);
    list.SetLastLoadedUniqueId(list.GetFavoriteTabs(4).uniqueId);
    EXPECT_EQ(list.PreviousEntryIndex(), 1);
    EXPECT_EQ(list.NextEntryIndex(), -1);
}

TEST_F(FavoriteTabsTest, UnbalancedSubmenusAreRepairedAndDashedSetNamesStaySets)
{
    files.files[kFile] = test::ReadFixture("favoritetabs-unbalanced.xml");
    list.LoadFromFile();
    // The repaired list is balanced: the submenus opened at 1 and 4 are closed at 6 and 7, the
    // inner one first.
    const std::vector<TFavoriteTabsKind> kinds = {ftkEntry,        ftkSubmenuStart, ftkSeparator,  ftkEntry,
                                                  ftkSubmenuStart, ftkEntry,        ftkSubmenuEnd, ftkSubmenuEnd};
    ASSERT_EQ(list.Count(), kinds.size());
    for (size_t index = 0; index < kinds.size(); ++index)
        EXPECT_EQ(list.GetFavoriteTabs(index).kind, kinds[index]) << index;
    EXPECT_EQ(list.GetFavoriteTabs(0).destinationForSavedLeftTabs, 4);
    EXPECT_EQ(list.GetFavoriteTabs(0).destinationForSavedRightTabs, 1);
    EXPECT_EQ(list.GetFavoriteTabs(0).existingTabsToKeep, 1);
    EXPECT_EQ(list.GetFavoriteTabs(0).uniqueId.data4[7], 1);
    EXPECT_EQ(list.GetFavoriteTabs(3).name, "-dashed");
    EXPECT_EQ(list.GetFavoriteTabs(1).name, "Projects");

    // A written set named "-dashed" reads back as a set.
    ASSERT_TRUE(list.SaveToFile());
    TFavoriteTabsList reread;
    reread.SetContext({&files, kDir, &settings, nullptr});
    reread.LoadFromFile();
    ASSERT_EQ(reread.Count(), kinds.size());
    EXPECT_EQ(reread.GetFavoriteTabs(3).kind, ftkEntry);
    // One comparison covers the kinds, names and rules of the whole list, so any change made by
    // the round trip would show up here.
    EXPECT_EQ(reread.ComputeSignature(0), list.ComputeSignature(0));
}

TEST_F(FavoriteTabsTest, MenusMarkTheLoadedSetAndItsSubmenus)
{
    files.files[kFile] = test::ReadFixture("favoritetabs-menu.xml");
    panels.hasMenu = true;
    panels.menuItem.items.resize(5);
    list.LoadFromFile();
    // Entry 4 lies inside a submenu, so the check mark has to appear on the set and on the submenu
    // that leads to it.
    list.SetLastLoadedUniqueId(list.GetFavoriteTabs(4).uniqueId);

    const TMenuItemModel plain = list.PopulateMenu(0);
    ASSERT_EQ(plain.items.size(), 3u) << "one separator, no empty submenu";
    // A single ampersand in a menu caption marks the shortcut letter, so a literal one is doubled.
    EXPECT_EQ(plain.items[0].caption, "A && B");
    EXPECT_EQ(plain.items[0].tag, 0);
    EXPECT_TRUE(plain.items[1].IsSeparator());
    ASSERT_EQ(plain.items[2].items.size(), 1u) << "the submenu loses its last separator";
    EXPECT_TRUE(plain.items[2].checked);
    EXPECT_TRUE(plain.items[2].items[0].checked);

    const TMenuItemModel full = list.PopulateMenu(1);
    std::vector<std::string> tail;
    // The first three items are the sets checked above. Joining action and caption works because
    // the expected items carry one or the other, not both.
    for (size_t index = 3; index < full.items.size(); ++index)
        tail.push_back(full.items[index].IsSeparator() ? "-" : full.items[index].action + full.items[index].caption);
    EXPECT_EQ(tail,
              (std::vector<std::string>{"-", "actReloadFavoriteTabs", "actResaveFavoriteTabs", "-",
                                        "actSaveFavoriteTabs", "Save current tabs over existing Favorite Tabs entry",
                                        "-", "actConfigFolderTabs", "actConfigFavoriteTabs"}));
    // Sixth in the tail, so index 3 + 5 = 8. Its tags are a base plus the list index, which keeps
    // a click here apart from one that loads the same set.
    const TMenuItemModel& resave = full.items[8];
    EXPECT_FALSE(resave.checked);
    EXPECT_EQ(resave.items[2].items[0].tag, kFavoriteTabsResaveTagBase + 4);
    EXPECT_TRUE(resave.items[2].checked);

    // The main menu keeps its own four items.
    list.RefreshMainMenu();
    // Five items were there before: the first four stay, followed by one separator and the three
    // items seen in the plain menu.
    ASSERT_EQ(panels.menuItem.items.size(), 4u + 1 + 3);
    EXPECT_TRUE(panels.menuItem.items[4].IsSeparator());
    EXPECT_TRUE(panels.enabled["actReloadFavoriteTabs"]);
}

TEST_F(FavoriteTabsTest, TheOptionsTreeRebuildsTheListAndDropsTabsOfDeletedSets)
{
    Save("Keep", {"k"});
    Save("Drop", {"d"});
    std::vector<TFavoriteTabsTreeNode> tree = list.FillTreeView();
    ASSERT_EQ(tree.size(), 2u);
    // Fetched before the rebuild, since the dropped set can't be asked for its node name
    // afterwards.
    const std::string dropped = list.GetFavoriteTabs(1).TabsNodeName();
    // The user puts "Keep" into a new submenu with a separator and deletes "Drop".
    TFavoriteTabsTreeNode submenu{"Folder", nullptr, false, {tree[0]}};
    submenu.children[0].selected = true;
    auto separator = std::make_shared<TFavoriteTabs>();
    separator->kind = ftkSeparator;
    tree = {submenu, {"", separator, false, {}}};
    ASSERT_TRUE(list.RebuildFromTreeView(tree));
    // Submenu start, "Keep", submenu end and separator: the nested tree becomes a flat list, with
    // the end mark added after the children.
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.GetFavoriteTabs(0).kind, ftkSubmenuStart);
    EXPECT_EQ(list.GetFavoriteTabs(0).name, "Folder");
    EXPECT_EQ(list.GetFavoriteTabs(2).kind, ftkSubmenuEnd);
    ASSERT_EQ(tree.size(), 2u);
    // The tree is passed by reference and refilled from the new list, and the selection must
    // survive that.
    EXPECT_TRUE(tree[0].children[0].selected);
    // The middle dot takes two bytes in UTF-8, hence the length of 2.
    EXPECT_EQ(tree[1].text.substr(0, 2), "\u00B7");

    ASSERT_TRUE(list.SaveToFile());
    foundation::TXmlConfig config;
    LoadFile(config);
    EXPECT_EQ(config.LocateNode(config.GetRootNode(), "ActualTabs/" + dropped, false), nullptr);
    EXPECT_NE(config.LocateNode(config.GetRootNode(), "ActualTabs/" + list.GetFavoriteTabs(1).TabsNodeName(), false),
              nullptr);

    std::vector<TFavoriteTabsTreeNode> empty;
    // An empty tree is a valid result. No SaveToFile call follows, so the rebuild itself removes
    // the file.
    ASSERT_TRUE(list.RebuildFromTreeView(empty));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(files.FileExists(kFile));
}

TEST_F(FavoriteTabsTest, TabFilesExportAndImport)
{
    Save("A:B", {"C:\\one", "C:\\two"}, {"D:\\"});
    Save("CON", {"x"});
    // Windows file names can't contain a colon, so it is dropped, and CON is a reserved device
    // name, so it gets an underscore. The folder works with or without a trailing backslash, and a
    // second export of the same set takes "(1)" instead of overwriting the first.
    ASSERT_TRUE(list.ExportLegacyTabsFile(0, "C:\\out"));
    ASSERT_TRUE(list.ExportLegacyTabsFile(0, "C:\\out\\"));
    ASSERT_TRUE(list.ExportLegacyTabsFile(1, "C:\\out"));
    EXPECT_EQ(list.Results(), (std::vector<std::string>{"C:\\out\\AB.tab", "C:\\out\\AB(1).tab", "C:\\out\\CON_.tab"}));

    foundation::TXmlConfig exported;
    exported.LoadFromString(files.files["C:\\out\\AB.tab"]);
    EXPECT_EQ(exported.ReadString(exported.GetRootNode(), "Tabs/OpenedTabs/Right/Tab/Path", ""), "D:\\");

    // Results adds up over calls, so it is emptied here to leave just the id of the imported set.
    list.Results().clear();
    settings.whereToAdd = 0;
    ASSERT_TRUE(list.ImportLegacyTabsFile("C:\\out\\AB(1).tab", 0));
    ASSERT_EQ(list.Count(), 3u);
    // The name comes from the file name without its extension, not from the original set name
    // "A:B".
    EXPECT_EQ(list.GetFavoriteTabs(0).name, "AB(1)");
    EXPECT_EQ(list.Results(), std::vector<std::string>{GuidToString(list.GetFavoriteTabs(0).uniqueId)});
    panels.notebooks[0].clear();
    ASSERT_TRUE(list.LoadTabsIntoPanels(0));
    EXPECT_EQ(panels.notebooks[0], (std::vector<std::string>{"C:\\one", "C:\\two"}));

    // A set without saved tabs exports nothing; a file that holds no tabs imports nothing.
    list.Add(std::make_unique<TFavoriteTabs>());
    // Index 3 is the set just added: two saved, one imported, then this one.
    EXPECT_FALSE(list.ExportLegacyTabsFile(3, "C:\\out"));
    files.files["C:\\out\\other.tab"] = "<?xml version=\"1.0\"?><Velmora><Other/></Velmora>";
    const std::string before = files.files[kFile];
    EXPECT_FALSE(list.ImportLegacyTabsFile("C:\\out\\other.tab", -1));
    EXPECT_FALSE(list.ImportLegacyTabsFile("C:\\out\\missing.tab", -1));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(files.files[kFile], before);
}

TEST_F(FavoriteTabsTest, ADamagedFileIsMovedAsideBeforeItIsReplaced)
{
    // The unclosed elements make the file unreadable. Loading then leaves an empty list and
    // renames the file, and the second half of the test relies on that backup still being there.
    files.files[kFile] = "<Velmora><FavoriteTabsList>";
    list.LoadFromFile();
    EXPECT_EQ(list.Count(), 0u);
    ASSERT_TRUE(files.FileExists(kFile + ".bak"));
    Save("New", {"n"});

    // With the backup name taken, the damaged file is left alone and nothing is saved over it.
    files.files[kFile] = "damaged";
    EXPECT_FALSE(list.SaveToFile());
    EXPECT_EQ(files.files[kFile], "damaged");
}

TEST(FavoriteTabs, SignatureCoversKindsNamesAndRulesOnly)
{
    TFavoriteTabsList list;
    auto entry = std::make_unique<TFavoriteTabs>();
    entry->name = "Work";
    list.Add(std::move(entry));
    // Rebuilds the checksum by hand to pin the order of its parts: kind, name, then the three rule
    // codes, which are 0, 1 and 5 in a new entry. The 7 is the start value, so results can be
    // chained.
    uint32_t expected = UpdateCrc32Byte(7, ftkEntry);
    expected = UpdateCrc32(expected, "Work");
    expected = UpdateCrc32Int32(expected, 0);
    expected = UpdateCrc32Int32(expected, 1);
    expected = UpdateCrc32Int32(expected, 5);
    EXPECT_EQ(list.ComputeSignature(7), expected);
    const uint32_t signature = list.ComputeSignature(0);
    // The history flag and the id may change without affecting the signature, whereas a rule code
    // may not.
    list.GetFavoriteTabs(0).saveDirHistory = true;
    foundation::NewGuid(list.GetFavoriteTabs(0).uniqueId);
    EXPECT_EQ(list.ComputeSignature(0), signature);
    list.GetFavoriteTabs(0).existingTabsToKeep = 4;
    EXPECT_NE(list.ComputeSignature(0), signature);

    foundation::Guid guid;
    // Parsing accepts hex digits in either case and formatting writes capitals. The rejected
    // strings are one digit short and have a plus where a hyphen belongs.
    EXPECT_TRUE(TryStringToGuid("{0123ABCD-4567-89ab-CDEF-0123456789AB}", guid));
    EXPECT_EQ(GuidToString(guid), "{0123ABCD-4567-89AB-CDEF-0123456789AB}");
    EXPECT_FALSE(TryStringToGuid("{0123ABCD-4567-89ab-CDEF-0123456789A}", guid));
    EXPECT_FALSE(TryStringToGuid("{0123ABCD+4567-89ab-CDEF-0123456789AB}", guid));
}

} // namespace
} // namespace config
