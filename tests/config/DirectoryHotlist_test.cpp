/*
 * Tests the directory hot list without a window: loading and saving, the menu built from it, its
 * exchange with a tree model, and the check for missing folders. Submenus lie flat in the list,
 * framed by a start and an end entry, while the tree nests them, and much of the testing concerns
 * going from one form to the other. Most tests begin with LoadFixture and address its entries by
 * index. Tree nodes point to entries of the list, so filling and rebuilding must keep those
 * pointers matched.
 */
#include "config/ConfigFakes.h"
#include "config/DirectoryHotlist.h"
#include "config/DirectoryHotlistPresence.h"
#include "platform/framework/TreeModel.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace config
{
namespace
{

using test::ReadFixture;

// The file store ends with this function, so the list returned must not need it. EXPECT is used
// because a gtest ASSERT cannot stand in a function that returns a value.
TDirectoryHotlist LoadFixture()
{
    TMemoryConfigFiles files;
    files.files["localconfig.xml"] = ReadFixture("localconfig.xml");
    TDirectoryHotlist list;
    EXPECT_TRUE(list.ImportXmlFile(files, "localconfig.xml"));
    return list;
}

// One level only; submenus are marked with ">" and compared by a further call.
std::vector<std::string> Captions(const TMenuItemModel& menu)
{
    std::vector<std::string> captions;
    for (const TMenuItemModel& item : menu.items)
        captions.push_back(item.kind == MenuItemKind::Submenu ? item.caption + ">" : item.caption);
    return captions;
}

TEST(DirectoryHotlist, LoadRepairsSubmenusAndReadsTheEntries)
{
    const TDirectoryHotlist list = LoadFixture();
    std::vector<THotDirKind> kinds;
    for (size_t index = 0; index < list.Count(); ++index)
        kinds.push_back(list.GetHotDir(index).kind);
    // Later tests count on these indexes: 0 Data, 1 Root, 2 Server, 3 Copy, 4 and 5 separators, 6
    // Work, 7 separator, 8 Projects, 9 Help, 10 Empty with its end at 11, 12 "--x", 13 the end of
    // Work.
    EXPECT_EQ(kinds, (std::vector<THotDirKind>{hdkChangePath, hdkChangePath, hdkChangePath, hdkCommand, hdkSeparator,
                                               hdkSeparator, hdkSubmenuStart, hdkSeparator, hdkChangePath, hdkCommand,
                                               hdkSubmenuStart, hdkSubmenuEnd, hdkChangePath, hdkSubmenuEnd}))
        << "a leading \"--\" is dropped; the open Work submenu gets its end";
    const THotDir& data = list.GetHotDir(0);
    EXPECT_EQ(data.path, "C:\\Data");
    EXPECT_EQ(data.target, "D:\\Backup");
    EXPECT_EQ(data.pathSort, 2);
    EXPECT_EQ(data.targetSort, 7);
    // A drive root and an ftp address keep their closing delimiter, while C:\Data has none.
    EXPECT_EQ(list.GetHotDir(1).path, "C:\\");
    EXPECT_EQ(list.GetHotDir(2).path, "ftp://example.org/pub/");
    EXPECT_EQ(list.GetHotDir(3).path, "CM_Copy");
    EXPECT_EQ(list.GetHotDir(3).pathSort, 0);
    EXPECT_EQ(list.GetHotDir(6).name, "Work");
    // Just "--" by itself ends a submenu; a longer name starting that way is an ordinary path
    // entry.
    EXPECT_EQ(list.GetHotDir(12).name, "--x");
    EXPECT_EQ(list.GetHotDir(12).path, "E:\\x");
}

TEST(DirectoryHotlist, SavesWhatItLoadsAndAppendsWithoutReset)
{
    const TDirectoryHotlist list = LoadFixture();
    TMemoryConfigFiles files;
    ASSERT_TRUE(list.ExportXmlFile(files, "out.xml", true));
    const std::string saved = files.files["out.xml"];
    // The element closes right after Path, so an empty target and sort codes of 0 are not written.
    EXPECT_NE(saved.find("<HotDir Name=\"Copy\" Path=\"CM_Copy\"/>"), std::string::npos) << saved;
    // In the file a leading dash marks the start of a submenu; in the list the name is plain
    // "Work".
    EXPECT_NE(saved.find("<HotDir Name=\"-Work\" Path=\"\"/>"), std::string::npos);
    EXPECT_NE(saved.find("Name=\"Data\" Path=\"C:\\Data\" Target=\"D:\\Backup\" PathSort=\"2\" TargetSort=\"7\""),
              std::string::npos);

    TDirectoryHotlist again;
    ASSERT_TRUE(again.ImportXmlFile(files, "out.xml"));
    // Equal signatures stand in for a comparison field by field.
    EXPECT_EQ(again.ComputeSignature(0), list.ComputeSignature(0));
    EXPECT_EQ(again.Count(), list.Count());

    // Without the reset the entries go after those already there, so 14 become 28.
    ASSERT_TRUE(list.ExportXmlFile(files, "out.xml", false));
    ASSERT_TRUE(again.ImportXmlFile(files, "out.xml"));
    EXPECT_EQ(again.Count(), 2 * list.Count());

    // The elements are never closed, so the file cannot be parsed. The export has to fail without
    // touching it, even when asked to reset the list.
    files.files["broken.xml"] = "<Velmora><DirectoryHotList>";
    EXPECT_FALSE(list.ExportXmlFile(files, "broken.xml", true));
    EXPECT_EQ(files.files["broken.xml"], "<Velmora><DirectoryHotList>") << "left alone";
}

TEST(DirectoryHotlist, SignatureFollowsTheEntries)
{
    TDirectoryHotlist list = LoadFixture();
    const uint32_t signature = list.ComputeSignature(0);
    // groupNumber counts towards the signature, so a mark left in it would make an unchanged list
    // look edited. Setting it back gives the old value again.
    list.GetHotDir(0).groupNumber = 1;
    EXPECT_NE(list.ComputeSignature(0), signature);
    list.GetHotDir(0).groupNumber = 0;
    EXPECT_EQ(list.ComputeSignature(0), signature);
    list.GetHotDir(0).targetSort = 1;
    EXPECT_NE(list.ComputeSignature(0), signature);
}

HotlistMenuContext Context(std::string active, std::vector<std::string> selected = {})
{
    HotlistMenuContext context;
    context.activeLocation = std::move(active);
    context.selectedDirectories = std::move(selected);
    // Stands in for the real expansion; it handles one variable, in this spelling, at the start of
    // the path.
    context.expandPath = [](std::string_view path)
    {
        std::string text(path);
        const std::string variable = "%USERPROFILE%";
        if (text.starts_with(variable))
            text.replace(0, variable.size(), "C:\\Users\\me");
        return text;
    };
    context.specialDirectories.kind = MenuItemKind::Submenu;
    context.specialDirectories.caption = "Special";
    context.configurationShortcut = "Ctrl+Shift+D";
    return context;
}

TEST(DirectoryHotlist, MenuFollowsTheSeparatorAndSubmenuRules)
{
    const TDirectoryHotlist list = LoadFixture();
    const TMenuItemModel menu = list.PopulateMenu(Context("C:\\Temp"));
    // The two separators in a row after Copy come out as one.
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"Data", "Root", "Server", "Copy", "-", "Work>", "-", "Special>", "-",
                                        "Add current dir: C:\\Temp", "Configuration of Directory Hotlist"}));
    const TMenuItemModel& work = menu.items[5];
    EXPECT_EQ(Captions(work), (std::vector<std::string>{"Projects", "Help", "--x"}))
        << "no separator first; the empty submenu is gone; Work's missing end came at the end";
    EXPECT_EQ(work.imageIndex, 0);
    // The tag is the entry's index in the list, 8 for Projects, and not its position in the menu.
    EXPECT_EQ(work.items[0].tag, 8);
    EXPECT_EQ(work.items[0].handler, MenuHandler::Entry);
    EXPECT_EQ(menu.items.back().tag, kHotlistActionConfig);
    EXPECT_EQ(menu.items.back().shortcut, "Ctrl+Shift+D");
    EXPECT_EQ(menu.items[9].tag, kHotlistActionAdd);
    EXPECT_EQ(menu.items[9].handler, MenuHandler::Extra);

    HotlistMenuContext plain = Context("C:\\Temp");
    // This mode ends the menu after the list's own entries: no special folders, no adding, no
    // configuration. The command Copy stays at the top level, while Help inside Work goes.
    plain.mode = 2;
    plain.tagBase = 100;
    const TMenuItemModel reduced = list.PopulateMenu(plain);
    EXPECT_EQ(Captions(reduced), (std::vector<std::string>{"Data", "Root", "Server", "Copy", "-", "Work>"}));
    EXPECT_EQ(Captions(reduced.items[5]), (std::vector<std::string>{"Projects", "--x"}))
        << "mode 2 drops commands inside submenus";
    // The tag base is added to the index: 100 + 0 for Data.
    EXPECT_EQ(reduced.items[0].tag, 100);
}

TEST(DirectoryHotlist, MenuOffersReAddForListedDirectories)
{
    TDirectoryHotlist list = LoadFixture();
    // Matches the Projects entry once its path has been expanded; letter case makes no difference.
    const TMenuItemModel current = list.PopulateMenu(Context("c:\\users\\ME\\projects"));
    // Configuration comes last, the item for the current folder just before it, and the one for
    // selected folders, if there is one, before that.
    EXPECT_EQ(current.items[current.items.size() - 2].caption, "Re-Add current dir: c:\\users\\ME\\projects");

    const TMenuItemModel selected = list.PopulateMenu(Context("C:\\Temp", {"C:\\Data\\"}));
    EXPECT_EQ(selected.items[selected.items.size() - 3].caption, "Add selected dir: C:\\Data\\")
        << "the listed path has lost its delimiter, the selected one keeps it";
    const TMenuItemModel several = list.PopulateMenu(Context("C:\\R&D", {"C:\\a", "C:\\b"}));
    EXPECT_EQ(several.items[several.items.size() - 3].caption, "Add 2 selected dirs");
    // A single "&" in a menu caption marks the access key, so one in a path is doubled to be
    // shown.
    EXPECT_EQ(several.items[several.items.size() - 2].caption, "Add current dir: C:\\R&&D");

    // Marks Root as missing. It then leaves the menu, and it no longer counts as listed either:
    // its own path is offered as "Add", not "Re-Add".
    list.GetHotDir(1).existenceState = 2;
    const TMenuItemModel missing = list.PopulateMenu(Context("C:\\"));
    EXPECT_EQ(missing.items[1].caption, "Server") << "a missing path is left out";
    EXPECT_EQ(missing.items[missing.items.size() - 2].caption, "Add current dir: C:\\");
}

TEST(DirectoryHotlist, SortCodesAndActionWords)
{
    std::string column, order;
    EXPECT_FALSE(HotlistSortParameters(0, column, order));
    EXPECT_FALSE(HotlistSortParameters(9, column, order));
    ASSERT_TRUE(HotlistSortParameters(5, column, order));
    EXPECT_EQ(column + " " + order, "column=size order=descending");
    ASSERT_TRUE(HotlistSortParameters(8, column, order));
    EXPECT_EQ(column + " " + order, "column=datetime order=ascending");
    EXPECT_STREQ(HotlistActionWord(kHotlistActionAddSelected), "addsel");
    // A plain entry index such as 8 is no action, so there is no word for it.
    EXPECT_EQ(HotlistActionWord(8), nullptr);
}

// The tree as text: one line a node, indented by level, with its image, and whether its data is
// the list's own entry.
std::string Shape(const framework::TreeModel& tree, const TDirectoryHotlist* list = nullptr)
{
    std::string text;
    for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
    {
        text += std::string(2 * static_cast<size_t>(node->Level()), ' ') + node->Text();
        if (node->ImageIndex() >= 0)
            text += " [" + std::to_string(node->ImageIndex()) + "]";
        // Without a list to compare with, each node passes as owned and the mark never appears.
        bool owned = list == nullptr;
        // Compares addresses, not contents, so a node still pointing to an equal entry of another
        // list is reported.
        for (size_t index = 0; !owned && index < list->Count(); ++index)
            owned = &list->GetHotDir(index) == node->Data();
        text += owned ? "\n" : " (foreign)\n";
    }
    return text;
}

// Separators appear as "-" whatever their name, and submenu ends under their own name. An unnamed
// entry leaves nothing between the commas.
std::string Names(const TDirectoryHotlist& list)
{
    std::string text;
    for (size_t index = 0; index < list.Count(); ++index)
        text += (index ? "," : "") + (list.GetHotDir(index).kind == hdkSeparator ? "-" : list.GetHotDir(index).name);
    return text;
}

// Searches one level and does not descend; a null parent means the top level. The result is null
// when nothing matches.
framework::TreeNode* Child(framework::TreeNode* parent, framework::TreeModel& tree, const std::string& text)
{
    for (framework::TreeNode* node = parent ? parent->FirstChild() : tree.First(); node; node = node->NextSibling())
        if (node->Text() == text)
            return node;
    return nullptr;
}

const std::string kDots(kHotlistSeparatorText);

TEST(DirectoryHotlistTree, FillShowsSubmenusAsBranchesAndMarksMissingEntries)
{
    TDirectoryHotlist list = LoadFixture();
    list.GetHotDir(8).existenceState = kHotDirMissing;
    list.GetHotDir(6).existenceState = kHotDirMissing;
    framework::TreeModel tree;
    // Must be gone after the fill, which replaces what the tree held.
    tree.Add(nullptr, "stale");
    framework::TreeNode* projects = list.FillTreeView(tree, 8);
    EXPECT_EQ(projects, Child(Child(nullptr, tree, "Work"), tree, "Projects"));
    // Fourteen entries give twelve nodes, as the two submenu ends have none. Image 0 is a submenu,
    // 1 a missing path and 2 a submenu marked missing; an ordinary entry has no image.
    EXPECT_EQ(Shape(tree, &list), "Data\nRoot\nServer\nCopy\n" + kDots + "\n" + kDots + "\nWork [2]\n  " + kDots +
                                      "\n  Projects [1]\n  Help\n  Empty [0]\n  --x\n");
    // size counts bytes, so the length of one encoded dot is multiplied by 27.
    EXPECT_EQ(kDots.size(), 27 * std::string("\u00B7").size());
    EXPECT_EQ(list.FillTreeView(tree, 11), nullptr) << "a submenu end has no node";
    EXPECT_EQ(list.FillTreeView(tree, -1), nullptr);
}

TEST(DirectoryHotlistTree, RebuildTakesWhatTheTreeShowsAndSelectsTheSameEntry)
{
    TDirectoryHotlist list = LoadFixture();
    framework::TreeModel tree;
    list.FillTreeView(tree, -1);
    framework::TreeNode* work = Child(nullptr, tree, "Work");
    // Edits as the options page makes them: move Root into Work, delete Server and the second
    // separator, add a submenu holding Data, and an entry of the page's own.
    tree.Move(*Child(nullptr, tree, "Root"), work, 0);
    tree.Delete(*Child(nullptr, tree, "Server"));
    // With Root and Server gone the top level reads Data, Copy, separator, separator, Work, so
    // index 3 is the second separator.
    tree.Delete(tree.Root(3));
    auto submenu = std::make_unique<THotDir>();
    submenu->kind = hdkSubmenuStart;
    submenu->name = "New";
    auto added = std::make_unique<THotDir>();
    added->kind = hdkChangePath;
    added->name = "Added";
    added->path = "F:\\";
    framework::TreeNode& newMenu = tree.Add(nullptr, "New", submenu.get());
    tree.Move(*Child(nullptr, tree, "Data"), &newMenu, 0);
    framework::TreeNode& addedNode = tree.Add(&newMenu, "Added", added.get());
    // The nodes already hold the plain pointers. The list must own both entries before the
    // rebuild, which reads them through the nodes.
    list.Add(std::move(submenu));
    list.Add(std::move(added));

    // Returns the node for the entry that was selected. Nodes needed later are looked up again
    // with Child instead of being reused.
    framework::TreeNode* selected = list.RebuildFromTreeView(tree, &addedNode);
    EXPECT_EQ(Names(list), "Copy,-,Work,Root,-,Projects,Help,--x,--,New,Data,Added,--")
        << "the empty submenu is gone, the new one framed";
    // Counting from Copy at 0 puts New at 9, Data at 10, Added at 11 and the new end at 12.
    EXPECT_EQ(list.GetHotDir(9).kind, hdkSubmenuStart);
    EXPECT_EQ(list.GetHotDir(12).kind, hdkSubmenuEnd);
    EXPECT_EQ(list.GetHotDir(10).target, "D:\\Backup") << "copies with every field";
    EXPECT_EQ(list.GetHotDir(10).pathSort, 2);
    // No line ends in "(foreign)", so after the rebuild the nodes point to the new entries and not
    // to the ones replaced.
    EXPECT_EQ(Shape(tree, &list), "Copy\n" + kDots + "\nWork [0]\n  Root\n  " + kDots +
                                      "\n  Projects\n  Help\n  --x\nNew [0]\n  Data\n  Added\n");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(static_cast<THotDir*>(selected->Data()), &list.GetHotDir(11));

    // A path entry given children becomes a submenu; a lost selection falls back to the first node.
    tree.Move(*Child(Child(nullptr, tree, "Work"), tree, "--x"), Child(nullptr, tree, "Copy"), 0);
    // Copy was a command in the fixture; with "--x" below it, it too turns into a submenu and gets
    // an end.
    framework::TreeNode* first = list.RebuildFromTreeView(tree, nullptr);
    EXPECT_EQ(first, tree.First());
    EXPECT_EQ(list.GetHotDir(0).kind, hdkSubmenuStart);
    EXPECT_EQ(Names(list), "Copy,--x,--,-,Work,Root,-,Projects,Help,--,New,Data,Added,--");

    tree.Clear();
    // An empty tree empties the list, and there is no first node to return.
    EXPECT_EQ(list.RebuildFromTreeView(tree, nullptr), nullptr);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(DirectoryHotlistTree, AddFromSelectionCopiesMarkedEntriesWithTheirSubmenus)
{
    TDirectoryHotlist source = LoadFixture();
    framework::TreeModel tree;
    source.FillTreeView(tree, -1);
    framework::TreeNode* work = Child(nullptr, tree, "Work");
    const std::vector<framework::TreeNode*> selected = {Child(nullptr, tree, "Root"), work};

    struct Case
    {
        std::vector<framework::TreeNode*> selected;
        // Takes the whole tree whatever is selected; this case is run without a mirror.
        bool all;
        // Submenu ends are not counted: the first case adds seven entries and reports 6.
        size_t added;
        std::string names;
        std::string mirror;
    };
    // The empty submenu contributes nothing even when selected directly, so the second case adds
    // Projects alone. The third leaves names and mirror blank because the loop checks it
    // separately.
    const Case cases[] = {
        {selected, false, 6, "Root,Work,-,Projects,Help,--x,--",
         "Root\nWork [0]\n  " + kDots + "\n  Projects\n  Help\n  --x\n"},
        {{Child(work, tree, "Projects"), Child(work, tree, "Empty")}, false, 1, "Projects", "Projects\n"},
        {{}, true, 11, "", ""},
    };
    for (const Case& test : cases)
    {
        TDirectoryHotlist target;
        // An unnamed entry is there beforehand to show that the copies are appended; it accounts
        // for the leading comma in the names.
        target.Add(std::make_unique<THotDir>());
        framework::TreeModel mirror;
        EXPECT_EQ(target.AddFromTreeViewSelection(tree, test.selected, test.all ? nullptr : &mirror, test.all),
                  test.added);
        const std::string names = Names(target);
        if (test.all)
        {
            // The empty submenu has no end of its own to give and is left out.
            EXPECT_EQ(names, ",Data,Root,Server,Copy,-,-,Work,-,Projects,Help,--x,--");
            continue;
        }
        EXPECT_EQ(names, "," + test.names);
        // The mirror's nodes must point into target, not source, and they show just what was
        // added.
        EXPECT_EQ(Shape(mirror, &target), test.mirror);
    }
    // The call marks entries of the source in groupNumber and has to clear the marks again, since
    // the signature covers that field.
    EXPECT_EQ(source.GetHotDir(8).groupNumber, 0) << "the marks of the last call";
}

// A drive table in place of the system: the folders that exist, and which threads asked for what.
struct FakeDrives
{
    std::vector<std::string> folders;
    // The probe is called from several threads, and both records below change on each call.
    std::mutex lock;
    std::map<std::string, int> asked;
    std::vector<std::thread::id> askedFrom;

    // The function returned holds a pointer to this object, so the object must outlive the
    // services that use it.
    DirectoryProbe Probe()
    {
        return [this](const std::string& path)
        {
            std::lock_guard guard(lock);
            // Indexing creates a missing key, so whether a path was asked at all is checked with
            // count further down.
            ++asked[path];
            askedFrom.push_back(std::this_thread::get_id());
            // The comparison is exact, so the folder table has to use the spelling the check asks
            // with.
            return std::find(folders.begin(), folders.end(), path) != folders.end();
        };
    }
};

TEST(DirectoryHotlistPresence, MarksMissingPathsAndTheirSubmenusAskingEachDriveOnce)
{
    rtl::SetMainThread();
    TDirectoryHotlist list;
    const auto add = [&](THotDirKind kind, std::string name, std::string path = "", std::string target = "")
    {
        auto entry = std::make_unique<THotDir>();
        entry->kind = kind;
        entry->name = std::move(name);
        entry->path = std::move(path);
        entry->target = std::move(target);
        list.Add(std::move(entry));
    };
    // Indexes as used below: 0 Home, 1 Outer, 2 Inner, 3 Gone, 5 Lost, 7 Fine, 8 Share, 9 Copy; 4,
    // 6 and 10 are submenu ends.
    add(hdkChangePath, "Home", "%HOME%\\docs", "z:\\backup");
    add(hdkSubmenuStart, "Outer");
    add(hdkSubmenuStart, "Inner");
    add(hdkChangePath, "Gone", "Z:\\old");
    add(hdkSubmenuEnd, "--");
    add(hdkChangePath, "Lost", "c:\\lost");
    add(hdkSubmenuEnd, "--");
    add(hdkSubmenuStart, "Fine");
    add(hdkChangePath, "Share", "\\\\server\\share\\x");
    add(hdkCommand, "Copy", "cm_Copy");
    add(hdkSubmenuEnd, "--");

    FakeDrives drives;
    drives.folders = {"C:\\", "C:\\Users\\me\\docs", "\\\\SERVER\\SHARE\\", "\\\\server\\share\\x"};
    HotDirPresenceServices services;
    services.directoryExists = drives.Probe();
    services.expandPath = [](std::string_view path)
    {
        std::string text(path);
        if (text.starts_with("%HOME%"))
            text.replace(0, 6, "C:\\Users\\me");
        return text;
    };
    std::vector<int> pendingSeen;
    // Called while answers are outstanding. CheckSynchronize lets what the threads have queued for
    // this thread run; without it the wait would bring no progress.
    services.wait = [&](int pending)
    {
        pendingSeen.push_back(pending);
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    };

    framework::TreeModel tree;
    list.FillTreeView(tree, -1);
    MarkMissingHotDirs(tree, HotDirCheck::Paths, services);
    // A missing path marks the submenus around it: Gone marks Inner and Outer. Home stays plain,
    // because this check leaves out its target on Z:.
    EXPECT_EQ(Shape(tree), "Home\nOuter [2]\n  Inner [2]\n    Gone [1]\n  Lost [1]\nFine [0]\n  Share\n  Copy\n");
    EXPECT_EQ(list.GetHotDir(0).existenceState, kHotDirExists);
    EXPECT_EQ(list.GetHotDir(1).existenceState, kHotDirMissing);
    EXPECT_EQ(list.GetHotDir(3).existenceState, kHotDirMissing);
    // A submenu with nothing missing goes to 0, not to the value an existing path gets.
    EXPECT_EQ(list.GetHotDir(7).existenceState, 0);
    EXPECT_EQ(list.GetHotDir(8).existenceState, kHotDirExists);
    EXPECT_EQ(drives.asked["C:\\"], 1) << "one check a drive, whatever the letter case";
    EXPECT_EQ(drives.asked["Z:\\"], 1);
    EXPECT_EQ(drives.asked.count("Z:\\old"), 0u) << "no folder is asked on a missing drive";
    EXPECT_EQ(drives.asked["\\\\SERVER\\SHARE\\"], 1);
    EXPECT_FALSE(pendingSeen.empty());
    // The first three questions are for the three drives, and none may come from this thread,
    // where a slow drive would hold up the window.
    for (size_t index = 0; index < 3; ++index)
        EXPECT_NE(drives.askedFrom[index], std::this_thread::get_id()) << "drives are asked on the threads";

    // With the targets the missing backup folder shows at Home; a drive that returns clears old marks.
    // The wait serves the window, where the user may delete a node meanwhile.
    drives.folders.push_back("Z:\\");
    // z:\backup is still not listed, so Home's target stays missing although its drive is back.
    drives.folders.push_back("Z:\\old");
    services.wait = [&](int)
    {
        // Deletes the node on the first wait; later calls find nothing. The check must therefore
        // cope with nodes that vanish between its question and the answer.
        if (framework::TreeNode* lost = Child(Child(nullptr, tree, "Outer"), tree, "Lost"))
            tree.Delete(*lost);
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    };
    MarkMissingHotDirs(tree, HotDirCheck::PathsAndTargets, services);
    // Home is marked for its target. With Lost deleted and Gone found, nothing below Outer is
    // missing, so both submenus return to the plain image.
    EXPECT_EQ(Shape(tree), "Home [1]\nOuter [0]\n  Inner [0]\n    Gone\nFine [0]\n  Share\n  Copy\n");
    EXPECT_EQ(list.GetHotDir(2).existenceState, 0);
    EXPECT_EQ(list.GetHotDir(3).existenceState, kHotDirExists);
}

} // namespace
} // namespace config
