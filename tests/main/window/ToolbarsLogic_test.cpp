// The tool bars' rules apart from the window: a first start's default bars, the one-time import of
// older bar files (sub-bars, hot keys, the files marked obsolete, loops) and the dropped files' text.
#include "../toolbar/FakeFormCommands.h"
#include "foundation/PathUtils.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/window/ToolbarsLogic.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXSeparatorItem;
using toolbar::TLUXToolBarItems;

// Collects the buttons and owns them. A test hands the sink and its items to the same call, so the
// code under test can see what the bar already holds.
struct TItemsSink final : toolbar::IToolButtonSink
{
    void AppendItem(toolbar::TToolItemPtr item) override { items.Add(std::move(item)); }
    TLUXToolBarItems items;
};

// Names as Windows compares them: without regard to case, "." and ".." resolved.
struct TFileNameLess
{
    // Both the lookup of files and the count of reads go through this key, so
    // "C:\\CFG\\.\\DEFAULT.BAR" and "C:\\cfg\\default.bar" are one file.
    static std::string Key(const std::string& name)
    {
        std::string key = foundation::ResolveDotSegments(name);
        // toupper is defined for values of unsigned char and EOF, so a negative char from a
        // non-ASCII name has to be converted first.
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return key;
    }
    bool operator()(const std::string& a, const std::string& b) const { return Key(a) < Key(b); }
};

// A disk made of a map from name to content. It also records reads and renames, which lets the
// tests check which files were touched, how often and in what order.
class TMemoryBarFiles : public IBarFiles
{
public:
    bool FileExists(const std::string& name) const override { return files.count(name) != 0; }
    std::optional<std::string> ReadFile(const std::string& name) const override
    {
        // Counted before the lookup, so an attempt to read a missing file shows up as well. The
        // count is mutable because reading is const.
        ++reads[TFileNameLess::Key(name)];
        const auto found = files.find(name);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        renames.emplace_back(from, to);
        // The content is copied out before the erase, which would otherwise destroy it, and the
        // erase comes before the insert, so a rename that changes only the case of a name keeps
        // the file.
        const std::string bytes = files[from];
        files.erase(from);
        files[to] = bytes;
        return true;
    }
    std::map<std::string, std::string, TFileNameLess> files;
    mutable std::map<std::string, int> reads;
    // Keeps both names exactly as they were passed, without the normalising of the key.
    std::vector<std::pair<std::string, std::string>> renames;
};

// A button-bar file of (cmd, param, misk) buttons.
std::string BarFile(const std::vector<std::vector<std::string>>& buttons)
{
    // Button numbers in the file start at 1, so the first inner list becomes cmd1 with the caption
    // "Button 1". An inner list needs at least the command. A missing param or misk writes no
    // line, whereas an empty string writes a line with an empty value, as for {"cm_Delete", "",
    // "F9"}.
    std::string text = "[Buttonbar]\r\nButtoncount=" + std::to_string(buttons.size()) + "\r\n";
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const std::string n = std::to_string(i + 1);
        text += "cmd" + n + "=" + buttons[i][0] + "\r\nmenu" + n + "=Button " + n + "\r\n";
        if (buttons[i].size() > 1)
            text += "param" + n + "=" + buttons[i][1] + "\r\n";
        if (buttons[i].size() > 2)
            text += "misk" + n + "=" + buttons[i][2] + "\r\n";
    }
    return text;
}

// Turns a button into a short text so that a whole bar can be compared as a list of strings: a
// command by its name, a separator as "-" and its style, a program with the word "program" before
// it. Other kinds, sub-menus among them, become "?", and the tests then cast those to look inside.
std::string CommandOf(const TLUXToolBarItems& items, size_t index)
{
    if (auto* command = dynamic_cast<TLUXCommandItem*>(&items[index]))
        return command->Command();
    if (auto* separator = dynamic_cast<TLUXSeparatorItem*>(&items[index]))
        return "-" + std::to_string(separator->Style);
    if (auto* program = dynamic_cast<TLUXProgramItem*>(&items[index]))
        return "program " + program->Command;
    return "?";
}

std::vector<std::string> Commands(const TLUXToolBarItems& items)
{
    std::vector<std::string> commands;
    for (size_t i = 0; i < items.Count(); ++i)
        commands.push_back(CommandOf(items, i));
    return commands;
}

// Covers the conditions for filling a bar: nothing stored for it in the configuration and no
// buttons in the list passed in. Either one alone is enough to stop the defaults.
TEST(ToolbarsLogic, AFirstStartFillsAndStoresBothBarsWithTheDefaultButtonsOnce)
{
    const std::vector<std::string> mainBar = {"cm_Refresh",
                                              "cm_RunTerm",
                                              "cm_Options",
                                              "-0",
                                              "cm_BriefView",
                                              "cm_ColumnsView",
                                              "cm_ThumbnailsView",
                                              "-0",
                                              "cm_FlatView",
                                              "-0",
                                              "cm_ViewHistoryPrev",
                                              "cm_ViewHistoryNext",
                                              "-0",
                                              "cm_MarkPlus",
                                              "cm_MarkMinus",
                                              "cm_MarkInvert",
                                              "-0",
                                              "cm_PackFiles",
                                              "cm_ExtractFiles",
                                              "-0",
                                              "cm_NetworkConnect",
                                              "cm_Search",
                                              "cm_MultiRename",
                                              "cm_SyncDirs",
                                              "cm_CopyFullNamesToClip"};
    const std::vector<std::string> middleBar = {"cm_View", "cm_Edit",      "cm_Copy",   "cm_Rename",
                                                "-1",      "cm_PackFiles", "cm_MakeDir"};
    toolbar::test::FakeFormCommands commands;
    foundation::TXmlConfig config;
    TItemsSink main, middle;
    EXPECT_TRUE(FillDefaultToolbar(config, kMainToolbarName, main, main.items, DefaultMainToolbarButtons(), &commands));
    EXPECT_TRUE(
        FillDefaultToolbar(config, kMiddleToolbarName, middle, middle.items, DefaultMiddleToolbarButtons(), &commands));
    EXPECT_EQ(Commands(main.items), mainBar);
    EXPECT_EQ(Commands(middle.items), middleBar);
    // Index 24 is the last of the 25 entries. Its icon is the command's name in lower case, and
    // the button keeps a pointer to the command table it was made with, so the table has to
    // outlive the bars.
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(main.items[24]).Icon, "cm_copyfullnamestoclip");
    EXPECT_EQ(dynamic_cast<TLUXCommandItem&>(main.items[24]).FormCommands(), &commands);

    // Both are stored, and read back the same.
    const toolbar::TLUXToolBarExtendedLoader loader(&commands);
    for (const auto& [name, expected] : {std::pair{kMainToolbarName, mainBar}, {kMiddleToolbarName, middleBar}})
    {
        // Read into a fresh list from the "Row" node under the bar, so the comparison depends on
        // what was stored and not on the buttons still in memory.
        TLUXToolBarItems loaded;
        loader.Load(config, config.LocateNode(config.GetRootNode(), ToolbarNodePath(name) + "/Row", false),
                    [&loaded](toolbar::TToolItemPtr item) { loaded.Add(std::move(item)); });
        EXPECT_EQ(Commands(loaded), expected) << name;
    }

    // A stored bar, even an empty one, and a bar with buttons get none.
    TItemsSink again;
    // This sink is empty, so it is the bar stored in config that stops the fill.
    EXPECT_FALSE(
        FillDefaultToolbar(config, kMainToolbarName, again, again.items, DefaultMainToolbarButtons(), &commands));
    foundation::TXmlConfig fresh;
    // Now the other way round: fresh has nothing stored, and one separator already on the bar is
    // enough to prevent the defaults.
    again.AppendItem(MakeDefaultSeparatorItem(0));
    EXPECT_FALSE(
        FillDefaultToolbar(fresh, kMainToolbarName, again, again.items, DefaultMainToolbarButtons(), &commands));
    EXPECT_EQ(again.items.Count(), 1u);
    SaveToolbarItems(fresh, kMiddleToolbarName, TLUXToolBarItems());
    // An empty list is passed on purpose instead of the sink's own items, which are full by now.
    // That leaves the stored empty bar as the reason for the refusal: a user who removed all the
    // buttons does not get them back.
    EXPECT_FALSE(FillDefaultToolbar(fresh, kMiddleToolbarName, middle, TLUXToolBarItems(),
                                    DefaultMiddleToolbarButtons(), &commands));
}

// Runs the import of old bar files against files in memory. A test fills files and hotkeys, calls
// Import and then looks at bar, hotkeys, the recorded renames and the number of saves.
class ToolbarsImport : public ::testing::Test
{
protected:
    bool Import()
    {
        return ImportMainToolbar(files, config, kConfigDir, kConfigDir + std::string(kOldBarFileName), bar, &commands,
                                 &hotkeys,
                                 [this]
                                 {
                                     // The callback must store the bar as well as count the call,
                                     // because the stored bar is what makes a second import
                                     // refuse.
                                     ++saves;
                                     SaveToolbarItems(config, kMainToolbarName, bar.items);
                                 });
    }
    static constexpr const char* kConfigDir = "C:\\cfg\\";
    TMemoryBarFiles files;
    foundation::TXmlConfig config;
    // Declared before bar and therefore destroyed after it, so the pointer to this table held by
    // the buttons does not outlast it.
    toolbar::test::FakeFormCommands commands;
    hotkeys::THotkeys hotkeys;
    TItemsSink bar;
    int saves = 0;
};

TEST_F(ToolbarsImport, ImportsOnceWithSubBarsAndHotKeysAndMarksTheFilesObsolete)
{
    // Three levels are chained: default.bar opens sub.bar by a name relative to the configuration
    // folder, and that opens deep.bar by its full path, through the other of the two commands that
    // open a bar. "notepad.exe" is no internal command and has to become a program button.
    files.files["C:\\cfg\\default.bar"] =
        BarFile({{"cm_Copy", "param", "Ctrl+F5"}, {"cm_OpenBar", "sub.bar"}, {"notepad.exe"}, {"cm_Delete", "", "F9"}});
    files.files["C:\\cfg\\sub.bar"] = BarFile({{"cm_View", "", "Alt+V"}, {"cm_ShowButtonMenu", "C:\\cfg\\deep.bar"}});
    files.files["C:\\cfg\\deep.bar"] = BarFile({{"cm_Edit"}});
    // A button's old hot key is recognised by three things together: the key in the button's misk
    // field, this command and the button's parameters. Here the keys of cm_Copy and cm_View match.
    hotkeys.Add({"Ctrl+F5"}, {"param"}, "cm_Int_RunCommandFromBarFile");
    hotkeys.Add({"Alt+V"}, {}, "cm_Int_RunCommandFromBarFile");
    // Another command, or other parameters, are not the button's hot key.
    hotkeys.Add({"F9"}, {}, "cm_Delete");
    hotkeys.Add({"Ctrl+F6"}, {"other"}, "cm_Int_RunCommandFromBarFile");

    ASSERT_TRUE(Import());
    EXPECT_EQ(saves, 1);
    // The "?" in second place is the sub-menu that replaced the button for sub.bar.
    ASSERT_EQ(Commands(bar.items), (std::vector<std::string>{"cm_Copy", "?", "program notepad.exe", "cm_Delete"}));
    auto& menu = dynamic_cast<TLUXMenuItem&>(bar.items[1]);
    // The sub-menu takes its hint from the caption of the button it replaced.
    EXPECT_EQ(menu.Hint, "Button 2");
    ASSERT_EQ(Commands(menu.SubItems), (std::vector<std::string>{"cm_View", "?"}));
    EXPECT_EQ(Commands(dynamic_cast<TLUXMenuItem&>(menu.SubItems[1]).SubItems), std::vector<std::string>{"cm_Edit"});

    const auto& copy = dynamic_cast<TLUXCommandItem&>(bar.items[0]);
    const auto& view = dynamic_cast<TLUXCommandItem&>(menu.SubItems[0]);
    // A matched hot key now points at the button by its ID, which is read from the imported button
    // since it is not known beforehand. The two keys that did not match keep their command and
    // parameters, and the order of the list is unchanged.
    const std::vector<std::vector<std::string>> rebound = {{"cm_ExecuteToolbarItem", "ToolItemID=" + copy.GetID()},
                                                           {"cm_ExecuteToolbarItem", "ToolItemID=" + view.GetID()},
                                                           {"cm_Delete"},
                                                           {"cm_Int_RunCommandFromBarFile", "other"}};
    // ASSERT guards the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ(hotkeys.Count(), rebound.size());
    for (size_t i = 0; i < rebound.size(); ++i)
    {
        std::vector<std::string> actual = {hotkeys[i].Command};
        actual.insert(actual.end(), hotkeys[i].Params.begin(), hotkeys[i].Params.end());
        EXPECT_EQ(actual, rebound[i]) << i;
    }

    using Renames = std::vector<std::pair<std::string, std::string>>;
    // The main file is renamed first, then the bars below it in the order they are reached.
    EXPECT_EQ(files.renames, (Renames{{"C:\\cfg\\default.bar", "C:\\cfg\\default.bar.obsolete"},
                                      {"C:\\cfg\\sub.bar", "C:\\cfg\\sub.bar.obsolete"},
                                      {"C:\\cfg\\deep.bar", "C:\\cfg\\deep.bar.obsolete"}}));

    // The stored main bar keeps it from running again, even with the file back in place.
    files.files["C:\\cfg\\default.bar"] = files.files["C:\\cfg\\default.bar.obsolete"];
    // No second save and still four buttons: the refusal leaves the bar as it was.
    EXPECT_FALSE(Import());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(bar.items.Count(), 4u);
}

TEST_F(ToolbarsImport, ABarNamingItselfOrACycleIsReadOnce)
{
    // The third button names the main file again in other case and with a "." segment, so
    // comparing the names as plain text would miss the loop.
    files.files["C:\\cfg\\default.bar"] =
        BarFile({{"cm_OpenBar", "default.bar"}, {"cm_OpenBar", "a.bar"}, {"cm_OpenBar", "C:\\CFG\\.\\DEFAULT.BAR"}});
    files.files["C:\\cfg\\a.bar"] = BarFile({{"cm_View"}, {"cm_OpenBar", "b.bar"}});
    // b.bar closes two loops, one to its parent a.bar and one to the main file.
    files.files["C:\\cfg\\b.bar"] = BarFile({{"cm_OpenBar", "a.bar"}, {"cm_OpenBar", "default.bar"}});

    ASSERT_TRUE(Import());
    // The counts are held under the normalised name, so reading one file under two spellings would
    // show as 2.
    for (const auto& [name, count] : files.reads)
        EXPECT_EQ(count, 1) << name;
    // A bar read already stays a plain button that opens it.
    ASSERT_EQ(Commands(bar.items), (std::vector<std::string>{"cm_OpenBar", "?", "cm_OpenBar"}));
    auto& a = dynamic_cast<TLUXMenuItem&>(bar.items[1]);
    ASSERT_EQ(Commands(a.SubItems), (std::vector<std::string>{"cm_View", "?"}));
    // Both buttons of b.bar lead to files already read, so neither turns into a sub-menu and the
    // nesting ends here.
    EXPECT_EQ(Commands(dynamic_cast<TLUXMenuItem&>(a.SubItems[1]).SubItems),
              (std::vector<std::string>{"cm_OpenBar", "cm_OpenBar"}));
    EXPECT_EQ(files.renames.size(), 3u);
}

TEST_F(ToolbarsImport, ABarOutsideTheConfigurationFolderIsReadAndLeftAlone)
{
    // The second path begins with the text of the configuration folder but resolves to
    // C:\elsewhere, so a check of the prefix alone would wrongly count it as inside.
    files.files["C:\\cfg\\default.bar"] = BarFile({{"cm_OpenBar", "D:\\bars\\tools.bar"},
                                                   {"cm_ShowButtonMenu", "C:\\cfg\\..\\elsewhere\\more.bar"},
                                                   {"cm_OpenBar", "missing.bar"}});
    files.files["D:\\bars\\tools.bar"] = BarFile({{"cm_View"}});
    files.files["C:\\cfg\\..\\elsewhere\\more.bar"] = BarFile({{"cm_Edit"}});

    ASSERT_TRUE(Import());
    EXPECT_EQ(Commands(dynamic_cast<TLUXMenuItem&>(bar.items[0]).SubItems), std::vector<std::string>{"cm_View"});
    EXPECT_EQ(Commands(dynamic_cast<TLUXMenuItem&>(bar.items[1]).SubItems), std::vector<std::string>{"cm_Edit"});
    // A bar file that cannot be found leaves its button as the command it was instead of an empty
    // sub-menu.
    EXPECT_EQ(CommandOf(bar.items, 2), "cm_OpenBar");
    using Renames = std::vector<std::pair<std::string, std::string>>;
    // Bars from other folders are imported but keep their names; the main file is the one file
    // renamed.
    EXPECT_EQ(files.renames, (Renames{{"C:\\cfg\\default.bar", "C:\\cfg\\default.bar.obsolete"}}));
    EXPECT_TRUE(files.FileExists("D:\\bars\\tools.bar"));
}

TEST_F(ToolbarsImport, NoFileNothingImported)
{
    EXPECT_FALSE(Import());
    EXPECT_EQ(saves, 0);
    // A refused import must not leave even an empty node behind, since a stored bar, though empty,
    // counts as present.
    EXPECT_FALSE(config.LocateNode(config.GetRootNode(), "Toolbars", false));
}

TEST(ToolbarsLogic, DroppedFilesAreQuotedAsTheyAre)
{
    struct Case
    {
        std::vector<std::string> paths;
        bool listOfFiles;
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {{"C:\\a b\\one.txt", "C:\\two%p.txt"}, false, "", "\"C:\\a b\\one.txt\" \"C:\\two%p.txt\""},
        {{"/pub/x %f.txt"}, false, "ftp://host", "\"ftp://host/pub/x %f.txt\""},
        {{"C:\\found\\x.txt", "D:\\y.txt"}, true, "search://", "\"C:\\found\\x.txt\" \"D:\\y.txt\""},
        {{}, false, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DroppedFilesParameters(c.paths, c.listOfFiles, c.address), c.expected) << c.expected;
}

TEST(ToolbarsLogic, AButtonsHintNamesTheHotKeysThatClickItOnItsBar)
{
    // Ctrl+3 belongs to another button and Ctrl+4 runs another command, so neither may show up.
    hotkeys::THotkeys keys;
    keys.Add({"Ctrl+1"}, {"ToolItemID=A"}, "cm_ExecuteToolbarItem");
    keys.Add({"Ctrl+2"}, {"ToolBarID=TfrmOptionsToolbarMiddle", "ToolItemID=A"}, "cm_ExecuteToolbarItem");
    keys.Add({"Ctrl+3"}, {"ToolItemID=B"}, "cm_ExecuteToolbarItem");
    keys.Add({"Ctrl+4"}, {"ToolItemID=A"}, "cm_Copy");
    keys.Add({"Alt+X", "Y"}, {"ToolBarID=TfrmOptionsToolbar", "ToolItemID=A"}, "cm_ExecuteToolbarItem");
    // A hot key that names no bar counts for the main bar, so Ctrl+1 appears here but not for the
    // middle bar. The two keys of the sequence Alt+X, Y are joined by a space, and so are separate
    // hot keys.
    EXPECT_EQ(ToolItemShortcutsText(keys, "TfrmOptionsToolbar", "A"), "Ctrl+1 Alt+X Y");
    EXPECT_EQ(ToolItemShortcutsText(keys, "TfrmOptionsToolbarMiddle", "A"), "Ctrl+2");
    EXPECT_EQ(ToolItemShortcutsText(keys, "TfrmOptionsToolbar", "C"), "");
}

TEST(ToolbarsLogic, OnlyALineFormOfFewerThanSixLinesIsIgnoredSilently)
{
    struct Case
    {
        std::string text;
        bool ignored;
    };
    // The header counts as a line. Five lines are too few, and a closing line break, even with
    // zero bytes after it, does not begin a sixth. Empty lines do count, so a header followed by
    // five of them is long enough. Text in the XML form or without a header is not the line form
    // and is not ignored here. The zero bytes are added one by one because a literal would end at
    // the first.
    const Case cases[] = {
        {"RAVLEN#BAR#DATA\r\nprog\r\nparams\r\nicon\r\nhint", true},
        {"RAVLEN#BAR#DATA\r\nprog\r\nparams\r\nicon\r\nhint\r\n", true},
        {std::string("OTHER#BAR#DATA\nprog\n\n\nhint\n") + '\0' + '\0', true},
        {"RAVLEN#BAR#DATA\r\nprog\r\nparams\r\nicon\r\nhint\r\nC:\\", false},
        {"OTHER#BAR#DATA\r\n\r\n\r\n\r\n\r\n\r\n", false},
        {"RAVLEN#TOOLBAR#XMLDATA<x/>", false},
        {"some text", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShortToolbarLineForm(c.text), c.ignored) << c.text;
}

} // namespace
} // namespace mainwindow
