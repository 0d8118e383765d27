// The file-association and tool-tip pages' rules: extensions typed with "|", the stored forms of
// chosen paths, action names, the tool-tip copy names and the hint's lines.
#include "config/FileAssociations.h"
#include "foundation/PathVariables.h"
#include "options/pages/FileAssocRules.h"
#include "options/pages/PluginsRules.h"

#include <gtest/gtest.h>

#include <set>

namespace options
{
namespace
{

using Strings = std::vector<std::string>;

// The position is where the first new extension goes; -1 and a position past the end, such as 9 in
// a list of one, both append. The result is the index to select in the finished list, or -1 when
// the answer held no extension.
TEST(FileAssocRules, ExtensionsTypedWithBarsAreAddedOnceWhereTheyGo)
{
    struct Case
    {
        Strings before;
        const char* answer;
        int at;
        Strings after;
        int selected;
    };
    // In the "a|cfg|b" case "a" goes in at 0, "cfg" is found and only selected, and "b" follows
    // "a" at 1. The last part handled decides the selection, hence 1. In the first case the
    // repeated "txt" moves the selection back to 0.
    const Case cases[] = {
        // The last one was there already: it is selected.
        {{}, "txt|log|txt", -1, {"txt", "log"}, 0},
        {{}, "txt|log", -1, {"txt", "log"}, 1},
        {{"ini"}, "txt|log", 0, {"txt", "log", "ini"}, 1},
        {{"ini", "cfg"}, "txt|log", 1, {"ini", "txt", "log", "cfg"}, 2},
        // A known one (in any case) is only selected; the next one still goes after the last added.
        {{"ini", "TXT"}, "txt", 0, {"ini", "TXT"}, 1},
        {{"ini", "cfg"}, "a|cfg|b", 0, {"a", "b", "ini", "cfg"}, 1},
        {{"ini"}, "||", -1, {"ini"}, -1},
        {{"ini"}, "doc", 9, {"ini", "doc"}, 1},
    };
    for (const Case& c : cases)
    {
        // The function edits the list in place, so it works on a copy and the table keeps its
        // input.
        Strings extensions = c.before;
        EXPECT_EQ(InsertAddExtensions(extensions, c.answer, c.at), c.selected) << c.answer;
        EXPECT_EQ(extensions, c.after) << c.answer;
    }
}

// The old extension leaves its place and the typed ones go in there. Changing 0 to "log", which is
// already in the list, therefore drops "txt" and selects the existing "log". Typing "a|b" at 1
// fills places 1 and 2 and selects the second. An index outside the list changes nothing and gives
// -1.
TEST(FileAssocRules, EditingAnExtensionKeepsItsPlaceAndTheLastStaysLast)
{
    struct Case
    {
        int index;
        const char* answer;
        Strings after;
        int selected;
    };
    const Strings before = {"txt", "log", "ini"};
    const Case cases[] = {
        {2, "ini", {"txt", "log", "ini"}, 2},    {2, "cfg", {"txt", "log", "cfg"}, 2},
        {0, "doc", {"doc", "log", "ini"}, 0},    {0, "log", {"log", "ini"}, 0},
        {1, "a|b", {"txt", "a", "b", "ini"}, 2}, {5, "x", {"txt", "log", "ini"}, -1},
    };
    for (const Case& c : cases)
    {
        Strings extensions = before;
        EXPECT_EQ(EditExtension(extensions, c.index, c.answer), c.selected) << c.answer;
        EXPECT_EQ(extensions, c.after) << c.answer;
    }
}

// The folders behind the path variables are global state. Here %NAVIGATOR_PATH% stands for
// C:\Tools\App, and clearing it afterwards keeps that from leaking into other tests.
class FileNameStyleRules : public ::testing::Test
{
protected:
    void SetUp() override { foundation::SetPathVariableFolders("C:\\Tools\\App\\", "C:\\Tools\\App\\settings\\"); }
    void TearDown() override { foundation::SetPathVariableFolders({}, {}); }
};

// The style's last number is a set of bits, one to each kind of path: 2 lets the command through
// and leaves icon and start path as chosen, while 1 does the same for the icon.
TEST_F(FileNameStyleRules, OnlyTheTickedKindsAreStoredRelative)
{
    const TFileNameStyle commandsOnly{1, "%NAVIGATOR_PATH%", 2};
    struct Case
    {
        TFileNameKind kind;
        const char* chosen;
        TFileNameStyle style;
        const char* stored;
    };
    // A path on another drive has no relative form and stays full. With C:\Work as the base,
    // C:\Other\i.ico climbs one folder and keeps the base in front. C:\Work\src reads the same
    // either way, since base and remainder join to the chosen path.
    const Case cases[] = {
        {TFileNameKind::Command, "C:\\Tools\\App\\bin\\ed.exe", commandsOnly, "%NAVIGATOR_PATH%\\bin\\ed.exe"},
        {TFileNameKind::Icon, "C:\\Tools\\App\\bin\\ed.exe", commandsOnly, "C:\\Tools\\App\\bin\\ed.exe"},
        {TFileNameKind::StartPath, "C:\\Tools\\App\\bin", commandsOnly, "C:\\Tools\\App\\bin"},
        {TFileNameKind::Command, "D:\\ed.exe", commandsOnly, "D:\\ed.exe"},
        {TFileNameKind::StartPath, "C:\\Work\\src", {2, "C:\\Work", 4}, "C:\\Work\\src"},
        {TFileNameKind::Icon, "C:\\Other\\i.ico", {2, "C:\\Work", 1}, "C:\\Work\\..\\Other\\i.ico"},
        // Style 0 keeps the full path whatever is ticked.
        {TFileNameKind::Command, "C:\\Tools\\App\\ed.exe", {0, "", 7}, "C:\\Tools\\App\\ed.exe"},
        {TFileNameKind::Command, "C:\\Tools\\App\\x\\..\\ed.exe", {0, "", 0}, "C:\\Tools\\App\\ed.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyFileNameStyle(c.kind, c.chosen, c.style), c.stored) << c.chosen;
}

// The same list passes through two styles in turn: first with no kind ticked, which resolves
// variables and ".." parts, then with the three kinds ticked, which works on the full paths the
// first pass left.
TEST_F(FileNameStyleRules, ApplyingToAllWithoutAKindTickedOnlyExpands)
{
    config::TExts exts;
    auto type = std::make_unique<config::TExtAction>();
    type->iconFile = "%NAVIGATOR_PATH%\\icons\\t.ico";
    type->actions.push_back(
        std::make_unique<config::TExtActionCommand>("Open", "%NAVIGATOR_PATH%\\ed.exe", "%p", "C:\\Work\\..\\Src"));
    type->actions.push_back(std::make_unique<config::TExtActionCommand>("View", "{!RV-VIEWER}", "", ""));
    type->actions.push_back(std::make_unique<config::TExtActionCommand>("Sync", "cm_SyncDirs", "", ""));
    exts.AddItem(std::move(type));

    // No bit is set, so the relative style is not applied, yet the paths are still rewritten:
    // C:\Work\..\Src becomes C:\Src. The parameters are not a path and keep their "%p".
    ApplyFileNameStyleToAll(exts, {1, "", 0});
    const config::TExtAction& expanded = exts.GetItem(0);
    EXPECT_EQ(expanded.iconFile, "C:\\Tools\\App\\icons\\t.ico");
    EXPECT_EQ(expanded.actions[0]->command, "C:\\Tools\\App\\ed.exe");
    EXPECT_EQ(expanded.actions[0]->parameters, "%p");
    EXPECT_EQ(expanded.actions[0]->startPath, "C:\\Src");
    // What names no file, and what is empty, stays: an empty start path is not the current folder.
    EXPECT_EQ(expanded.actions[1]->command, "{!RV-VIEWER}");
    EXPECT_EQ(expanded.actions[1]->startPath, "");
    EXPECT_EQ(expanded.actions[2]->command, "cm_SyncDirs");

    // From C:\Tools\App two steps up lead to the drive's root, so C:\Src is stored as the variable
    // followed by \..\..\Src.
    ApplyFileNameStyleToAll(exts, {1, "", 7});
    EXPECT_EQ(exts.GetItem(0).iconFile, "%NAVIGATOR_PATH%\\icons\\t.ico");
    EXPECT_EQ(exts.GetItem(0).actions[0]->command, "%NAVIGATOR_PATH%\\ed.exe");
    EXPECT_EQ(exts.GetItem(0).actions[0]->startPath, "%NAVIGATOR_PATH%\\..\\..\\Src");
}

// An item number is a base action with flags added. The "with" flag appends the program's file
// name without its folder, and the insert flag leaves the name as it is. The dialog title uses the
// base action alone, since the program is still to be chosen there.
TEST(FileAssocRules, ActionNamesAndTheProgramDialogTitle)
{
    struct Case
    {
        int item;
        const char* program;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {kActionOpen, "", "Open", "Select executable file for \"Open\"..."},
        {kActionView + kActionWith, "C:\\bin\\less.exe", "View with less.exe",
         "Select executable file for \"View\"..."},
        {kActionEdit + kActionWith + kActionInsert, "C:\\n.exe", "Edit with n.exe",
         "Select executable file for \"Edit\"..."},
        {kActionCustom, "", "Print", "Select executable file for \"Print\"..."},
        {kActionCustom + kActionWith, "C:\\p.exe", "Print with p.exe", "Select executable file for \"Print\"..."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ActionNameOf(c.item, "Print", c.program), c.name) << c.item;
        EXPECT_EQ(ActionProgramDialogTitle(c.item, "Print"), c.title) << c.item;
    }
    // The whole extension is put in capitals, the part after an inner dot included.
    EXPECT_EQ(NewFileTypeName("xyz"), "XYZ files");
    EXPECT_EQ(NewFileTypeName("tar.Gz"), "TAR.GZ files");
}

// The counter is taken off the selected name, then numbers from 2 upwards are tried until one is
// free. "Images (2)" has the base "Images", where 2 is taken, so the copy is number 3. The
// three-digit "(123)" is not read as a counter and stays part of the name.
TEST(FileAssocRules, ToolTipCopyNamesCountOnFromTheBaseName)
{
    const std::set<std::string> names = {"Images", "Images (2)", "Images (123)", "(2)", "Docs(3)"};
    const auto exists = [&names](const std::string& name) { return names.contains(name); };
    struct Case
    {
        const char* selected;
        const char* copy;
    };
    const Case cases[] = {
        {"Images", "Images (3)"},
        {"Images (2)", "Images (3)"},
        {"Images (123)", "Images (123) (2)"},
        // Nothing stands before the "(": the name is its own base.
        {"(2)", "(2) (2)"},
        // The character before "(" goes even when it is no blank.
        {"Docs(3)", "Doc (2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiverCopyName(c.selected, exists), c.copy) << c.selected;
    // Counting starts at 2 even when no name is in use.
    EXPECT_EQ(ArchiverCopyName("Images", [](const std::string&) { return false; }), "Images (2)");
}

// The separator is a backslash followed by the letter n, not a line break. It ends a line and does
// not open another, so "a\n" is a single line and comes back without its separator. That is why
// the joined text has a column of its own.
TEST(FileAssocRules, HintLinesSplitAtTheTwoCharacterSeparator)
{
    struct Case
    {
        const char* hint;
        Strings lines;
        const char* joined;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"one", {"one"}, "one"},
        {"a\\nb", {"a", "b"}, "a\\nb"},
        // A last line of one character is kept.
        {"Size\\nx", {"Size", "x"}, "Size\\nx"},
        {"a\\n", {"a"}, "a"},
        {"a\\n\\nb", {"a", "", "b"}, "a\\n\\nb"},
        {"\\n", {""}, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HintToLines(c.hint), c.lines) << c.hint;
        EXPECT_EQ(LinesToHint(c.lines), c.joined) << c.hint;
    }
}

} // namespace
} // namespace options
