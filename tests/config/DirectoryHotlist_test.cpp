#include "config/ConfigFakes.h"
#include "config/DirectoryHotlist.h"

#include <gtest/gtest.h>

namespace config
{
namespace
{

using test::ReadFixture;

TDirectoryHotlist LoadFixture()
{
    TMemoryConfigFiles files;
    files.files["localconfig.xml"] = ReadFixture("localconfig.xml");
    TDirectoryHotlist list;
    EXPECT_TRUE(list.ImportXmlFile(files, "localconfig.xml"));
    return list;
}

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
    EXPECT_EQ(kinds, (std::vector<THotDirKind>{hdkChangePath, hdkChangePath, hdkChangePath, hdkCommand, hdkSeparator,
                                               hdkSeparator, hdkSubmenuStart, hdkSeparator, hdkChangePath, hdkCommand,
                                               hdkSubmenuStart, hdkSubmenuEnd, hdkChangePath, hdkSubmenuEnd}))
        << "a leading \"--\" is dropped; the open Work submenu gets its end";
    const THotDir& data = list.GetHotDir(0);
    EXPECT_EQ(data.path, "C:\\Data");
    EXPECT_EQ(data.target, "D:\\Backup");
    EXPECT_EQ(data.pathSort, 2);
    EXPECT_EQ(data.targetSort, 7);
    EXPECT_EQ(list.GetHotDir(1).path, "C:\\");
    EXPECT_EQ(list.GetHotDir(2).path, "ftp://example.org/pub/");
    EXPECT_EQ(list.GetHotDir(3).path, "CM_Copy");
    EXPECT_EQ(list.GetHotDir(3).pathSort, 0);
    EXPECT_EQ(list.GetHotDir(6).name, "Work");
    EXPECT_EQ(list.GetHotDir(12).name, "--x");
    EXPECT_EQ(list.GetHotDir(12).path, "E:\\x");
}

TEST(DirectoryHotlist, SavesWhatItLoadsAndAppendsWithoutReset)
{
    const TDirectoryHotlist list = LoadFixture();
    TMemoryConfigFiles files;
    ASSERT_TRUE(list.ExportXmlFile(files, "out.xml", true));
    const std::string saved = files.files["out.xml"];
    EXPECT_NE(saved.find("<HotDir Name=\"Copy\" Path=\"CM_Copy\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<HotDir Name=\"-Work\" Path=\"\"/>"), std::string::npos);
    EXPECT_NE(saved.find("Name=\"Data\" Path=\"C:\\Data\" Target=\"D:\\Backup\" PathSort=\"2\" TargetSort=\"7\""),
              std::string::npos);

    TDirectoryHotlist again;
    ASSERT_TRUE(again.ImportXmlFile(files, "out.xml"));
    EXPECT_EQ(again.ComputeSignature(0), list.ComputeSignature(0));
    EXPECT_EQ(again.Count(), list.Count());

    ASSERT_TRUE(list.ExportXmlFile(files, "out.xml", false));
    ASSERT_TRUE(again.ImportXmlFile(files, "out.xml"));
    EXPECT_EQ(again.Count(), 2 * list.Count());

    files.files["broken.xml"] = "<Velmora><DirectoryHotList>";
    EXPECT_FALSE(list.ExportXmlFile(files, "broken.xml", true));
    EXPECT_EQ(files.files["broken.xml"], "<Velmora><DirectoryHotList>") << "left alone";
}

TEST(DirectoryHotlist, SignatureFollowsTheEntries)
{
    TDirectoryHotlist list = LoadFixture();
    const uint32_t signature = list.ComputeSignature(0);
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
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"Data", "Root", "Server", "Copy", "-", "Work>", "-", "Special>", "-",
                                        "Add current dir: C:\\Temp", "Configuration of Directory Hotlist"}));
    const TMenuItemModel& work = menu.items[5];
    EXPECT_EQ(Captions(work), (std::vector<std::string>{"Projects", "Help", "--x"}))
        << "no separator first; the empty submenu is gone; Work's missing end came at the end";
    EXPECT_EQ(work.imageIndex, 0);
    EXPECT_EQ(work.items[0].tag, 8);
    EXPECT_EQ(work.items[0].handler, MenuHandler::Entry);
    EXPECT_EQ(menu.items.back().tag, kHotlistActionConfig);
    EXPECT_EQ(menu.items.back().shortcut, "Ctrl+Shift+D");
    EXPECT_EQ(menu.items[9].tag, kHotlistActionAdd);
    EXPECT_EQ(menu.items[9].handler, MenuHandler::Extra);

    HotlistMenuContext plain = Context("C:\\Temp");
    plain.mode = 2;
    plain.tagBase = 100;
    const TMenuItemModel reduced = list.PopulateMenu(plain);
    EXPECT_EQ(Captions(reduced), (std::vector<std::string>{"Data", "Root", "Server", "Copy", "-", "Work>"}));
    EXPECT_EQ(Captions(reduced.items[5]), (std::vector<std::string>{"Projects", "--x"}))
        << "mode 2 drops commands inside submenus";
    EXPECT_EQ(reduced.items[0].tag, 100);
}

TEST(DirectoryHotlist, MenuOffersReAddForListedDirectories)
{
    TDirectoryHotlist list = LoadFixture();
    const TMenuItemModel current = list.PopulateMenu(Context("c:\\users\\ME\\projects"));
    EXPECT_EQ(current.items[current.items.size() - 2].caption, "Re-Add current dir: c:\\users\\ME\\projects");

    const TMenuItemModel selected = list.PopulateMenu(Context("C:\\Temp", {"C:\\Data\\"}));
    EXPECT_EQ(selected.items[selected.items.size() - 3].caption, "Add selected dir: C:\\Data\\")
        << "the listed path has lost its delimiter, the selected one keeps it";
    const TMenuItemModel several = list.PopulateMenu(Context("C:\\R&D", {"C:\\a", "C:\\b"}));
    EXPECT_EQ(several.items[several.items.size() - 3].caption, "Add 2 selected dirs");
    EXPECT_EQ(several.items[several.items.size() - 2].caption, "Add current dir: C:\\R&&D");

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
    EXPECT_EQ(HotlistActionWord(8), nullptr);
}

} // namespace
} // namespace config
