/*
 * Checks a list of named directories against fixed answers for the folders, user, version and
 * environment it asks about, so the expected names, order and paths do not depend on the machine.
 * A test typically fills a list, then reads its entries, expands variables through it, builds
 * menus from it or sends it clicks that change an edit text. The path globals, the services and
 * the fake Windows version are shared by the whole process, so SetUp sets them again for each test
 * and TearDown drops the services and the global list.
 */
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "config/SpecialDir.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/LocalClock.h"

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace
{

using config::TMenuItemModel;

// Five folders have a path. The tests compare whole lists, so another case here can add an entry
// and shift the indexes that the expected tags and group ends count on.
std::string FakeSpecialFolder(int csidl)
{
    switch (csidl)
    {
    case CSIDL_PERSONAL:
        return "C:\\Users\\me\\Documents";
    case CSIDL_DESKTOP:
        return "C:\\Users\\me\\Desktop";
    case CSIDL_APPDATA:
        return "C:\\Users\\me\\AppData\\Roaming";
    case CSIDL_FONTS:
        return "C:\\Windows\\Fonts";
    case CSIDL_WINDOWS:
        return "C:\\Windows";
    default:
        return std::string(); // virtual or unknown folders give no entry
    }
}

// On false the path is left untouched, so the caller has to go by the result. The two folders
// known here are the entries that disappear when the Windows version is 5.
bool FakeKnownFolder(const GUID& id, std::string& path)
{
    if (IsEqualGUID(id, FOLDERID_Downloads))
        path = "C:\\Users\\me\\Downloads";
    else if (IsEqualGUID(id, FOLDERID_ApplicationShortcuts))
        path = "C:\\Users\\me\\Shortcuts";
    else
        return false;
    return true;
}

// Variable so that one test can play an older Windows; SetUp puts 10 back before each test.
int s_major = 10;
int FakeMajorVersion()
{
    return s_major;
}
std::string FakeUserName()
{
    return "tester";
}
// Each string stands for one parsing case. "=C:=C:\Work" starts with an equals sign, so its name
// is "=C:" and the split belongs at the second one. "8" and "a\b" are no full paths and count only
// when invalid values are allowed. TEMP ends in a backslash that the entry must lose, SHARE is a
// network path, and NOEQUALS gives no entry in either mode.
std::vector<std::string> FakeEnvironment()
{
    return {"=C:=C:\\Work",    "NUMBER_OF_PROCESSORS=8", "RELATIVE=a\\b",
            "TEMP=C:\\Temp\\", "SHARE=\\\\srv\\share",   "NOEQUALS"};
}

// Counts the writes apart from the text, so a test can tell an edit that was left alone from one
// that was given the same text again. The text passed to the constructor is not counted.
class FakeEdit : public config::PathEditTarget
{
public:
    explicit FakeEdit(std::string text)
        : m_text(std::move(text))
    {
    }
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override
    {
        m_text = text;
        ++writes;
    }
    const std::string& Text() const { return m_text; }
    int writes = 0;

private:
    std::string m_text;
};

class SpecialDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both folders end in a backslash here, while the entries made from them are expected
        // without it: "C:\Apps\Ravlen\" becomes "C:\Apps\Ravlen".
        config::ExePath = "C:\\Apps\\Ravlen\\";
        config::ConfigDir = "C:\\Apps\\Ravlen\\settings\\";
        s_major = 10;
        config::SpecialDirServices services;
        services.specialFolder = &FakeSpecialFolder;
        services.knownFolder = &FakeKnownFolder;
        services.windowsMajorVersion = &FakeMajorVersion;
        services.userName = &FakeUserName;
        services.environment = &FakeEnvironment;
        // The two sides differ in drive and name, so a mix-up of active and inactive shows in the
        // result.
        services.currentLocation = [](bool active) { return std::string(active ? "C:\\Left" : "D:\\Right"); };
        services.activePath = [] { return std::string("C:\\Left"); };
        // The chosen folder is filled in even when the dialog is set to be cancelled. A list that
        // looked at the folder instead of the result would therefore fail the cancel case in
        // Choices.
        services.selectDirectory = [this](const std::string& title, const std::string& initial, std::string& chosen)
        {
            m_dialogTitle = title;
            m_dialogStart = initial;
            chosen = "E:\\Chosen";
            return m_dialogConfirms;
        };
        // One hot directory with index 0, so its tag equals the base it is given: 65536 for using
        // it, 131072 for making a path relative to it.
        services.populateHotlistMenu = [](TMenuItemModel& parent, int tagBase, const config::MenuClickHandler& onClick)
        { parent.Add("Projects", tagBase + 0, onClick); };
        services.hotlistEntryPath = [](size_t index)
        { return index == 0 ? std::string("C:\\Projects") : std::string(); };
        config::SetSpecialDirServices(services);
    }

    // The directory dialog service captures this fixture, so the services must go before the
    // fixture does. The two flags return to the values the other tests count on: invalid
    // environment values hidden, captions without paths.
    void TearDown() override
    {
        config::FreeSpecialDirList();
        config::SetSpecialDirServices({});
        config::gShowOnlyValidEnv = true;
        config::gShowPathInPopup = false;
        foundation::SetLocalClock(nullptr);
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<std::string> Names(const config::TSpecialDirList& list)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.Count(); ++i)
            names.push_back(list.GetSpecialDir(i).variableName);
        return names;
    }

    // A menu tag is a base plus the index in the whole list, not in the group: "%$DESKTOP%" at
    // index 5 gives 105 for base 100. A missing name fails the test but lets it run on with tag 0.
    int TagOf(const config::TSpecialDirList& list, const std::string& name, int base)
    {
        for (size_t i = 0; i < list.Count(); ++i)
        {
            if (list.GetSpecialDir(i).variableName == name)
                return base + static_cast<int>(i);
        }
        ADD_FAILURE() << name;
        return 0;
    }

    // Sends a click without building a menu, since the list needs no more than the tag to know
    // what was chosen. The kind tells whether the text is a file name, whose last part is kept, or
    // a folder.
    std::string Choose(config::TSpecialDirList& list, const std::string& text, int kind, int tag, int* writes = nullptr)
    {
        FakeEdit edit(text);
        list.SetMenuTarget(&edit, kind);
        TMenuItemModel item;
        item.tag = tag;
        list.MenuItemClick(item);
        // The edit lives only in this call, so the list must let go of it before the return.
        list.SetMenuTarget(nullptr, kind);
        if (writes)
            *writes = edit.writes;
        return edit.Text();
    }

    bool m_dialogConfirms = true;
    std::string m_dialogTitle;
    std::string m_dialogStart;
};

TEST_F(SpecialDirTest, GroupsAreFilledAndSorted)
{
    config::TSpecialDirList list;
    list.PopulateSpecialDir();
    const std::vector<std::string> expected = {"%CURRENTUSER%",
                                               "%NAVIGATOR_PATH%",
                                               "%RV_CONFIG_PATH%",
                                               "%RV_TODAYSDATE%",
                                               "%$PERSONAL%",
                                               "%$DESKTOP%",
                                               "%$APPDATA%",
                                               "%$Downloads%",
                                               "%$FONTS%",
                                               "%$ApplicationShortcuts%",
                                               "%$PERSONALXP%",
                                               "%$WINDOWS%",
                                               "%=C:%",
                                               "%SHARE%",
                                               "%TEMP%"};
    EXPECT_EQ(Names(list), expected);
    // A group end is the index after its last entry: group 1 holds 0 to 3, group 2 holds 4 to 8,
    // group 3 holds 9 to 11, and the rest, 12 to 14, is group 4.
    EXPECT_EQ(list.EndOfGroup(1), 4u);
    EXPECT_EQ(list.EndOfGroup(2), 9u);
    EXPECT_EQ(list.EndOfGroup(3), 12u);
    // The whole list is sorted, the program's own group too.
    EXPECT_EQ(list.GetSpecialDir(0).path, "tester");
    EXPECT_EQ(list.GetSpecialDir(1).path, "C:\\Apps\\Ravlen");
    EXPECT_EQ(list.GetSpecialDir(2).path, "C:\\Apps\\Ravlen\\settings");
    // Filling the list stores a fixed placeholder; the real date comes in when a text is expanded.
    EXPECT_EQ(list.GetSpecialDir(3).path, "1980-01-01");
    EXPECT_EQ(list.GetSpecialDir(14).path, "C:\\Temp");
    EXPECT_EQ(list.GetSpecialDir(14).group, 4);
}

TEST_F(SpecialDirTest, OldWindowsAndEveryEnvironmentVariable)
{
    // Both settings must be in place before the list is filled. Version 5 takes away
    // "%$Downloads%" and "%$ApplicationShortcuts%", and showing every variable adds
    // "%NUMBER_OF_PROCESSORS%" and "%RELATIVE%", so the count stays at 15 while the names change.
    s_major = 5;
    config::gShowOnlyValidEnv = false;
    config::TSpecialDirList list;
    list.PopulateSpecialDir();
    const std::vector<std::string> expected = {"%CURRENTUSER%",
                                               "%NAVIGATOR_PATH%",
                                               "%RV_CONFIG_PATH%",
                                               "%RV_TODAYSDATE%",
                                               "%$PERSONAL%",
                                               "%$DESKTOP%",
                                               "%$APPDATA%",
                                               "%$FONTS%",
                                               "%$PERSONALXP%",
                                               "%$WINDOWS%",
                                               "%=C:%",
                                               "%NUMBER_OF_PROCESSORS%",
                                               "%RELATIVE%",
                                               "%SHARE%",
                                               "%TEMP%"};
    EXPECT_EQ(Names(list), expected);
}

TEST_F(SpecialDirTest, ExpansionThroughTheGlobalList)
{
    foundation::SetLocalClock([] { return 46376.5; }); // 2026-12-20 noon
    // ExpandVariables takes no list, so the entries have to come from the global one created here.
    config::CreateSpecialDirList();
    EXPECT_EQ(foundation::ExpandVariables("%$DESKTOP%\\x"), "C:\\Users\\me\\Desktop\\x");
    // The process normally has a TEMP of its own; the value of the list wins because the list is
    // asked first.
    EXPECT_EQ(foundation::ExpandVariables("%TEMP%\\y"), "C:\\Temp\\y");
    EXPECT_EQ(foundation::ExpandVariables("%RV_TODAYSDATE%"), "2026-12-20");
    // A new filling puts the placeholder back; the next expansion renews it again.
    config::CreateSpecialDirList();
    EXPECT_EQ(foundation::ExpandVariables("%$PERSONAL%\\%RV_TODAYSDATE%"), "C:\\Users\\me\\Documents\\2026-12-20");
    // Environment variables of the process expand after the list's.
    ASSERT_TRUE(foundation::SetEnvVar("RAVLEN_SPECIAL_TEST", "C:\\FromEnv"));
    EXPECT_EQ(foundation::ExpandVariables("%RAVLEN_SPECIAL_TEST%\\z"), "C:\\FromEnv\\z");
    config::FreeSpecialDirList();
    // With the list gone the name is unknown, and an unknown name stays in the text as it is
    // instead of becoming empty.
    EXPECT_EQ(foundation::ExpandVariables("%$DESKTOP%\\x"), "%$DESKTOP%\\x");
}

TEST_F(SpecialDirTest, PathEditMenu)
{
    config::TSpecialDirList list;
    list.PopulateSpecialDir();
    TMenuItemModel popup;
    // Mode 0 builds the menu of a path edit. The positions used below count the separators too,
    // which stand at 5, 11 and 13.
    list.PopulateMenu(popup, 0);
    std::vector<std::string> captions;
    for (const TMenuItemModel& item : popup.items)
        captions.push_back(item.caption);
    const std::vector<std::string> expected = {"Use Ravlen special path...",
                                               "Use Windows special folder (QZ)...",
                                               "Use other Windows special folder...",
                                               "Use environment variable...",
                                               "Use hotdir path",
                                               "-",
                                               "Make relative to Ravlen special path...",
                                               "Make relative to Windows special folder (QZ)...",
                                               "Make relative to other Windows special folder...",
                                               "Make relative to environment variable...",
                                               "Make relative to hotdir path",
                                               "-",
                                               "Make path absolute",
                                               "-",
                                               "Add path from active frame",
                                               "Add path from inactive frame",
                                               "Browse and use selected path"};
    EXPECT_EQ(captions, expected);

    // The date and the user are no paths: the program's own group offers only the two folders.
    ASSERT_EQ(popup.items[0].items.size(), 2u);
    EXPECT_EQ(popup.items[0].items[1].caption, "%RV_CONFIG_PATH%");
    // Tags follow the index in the whole list, so entries left out of the menu leave gaps.
    // "%RV_CONFIG_PATH%" is the second item here but has index 2 in the list, hence 100 + 2; in
    // the relative menus the base is 1100, so index 1 gives 1101.
    EXPECT_EQ(popup.items[0].items[1].tag, 102);
    EXPECT_EQ(popup.items[1].items[1].tag, 105);
    EXPECT_EQ(popup.items[6].items[0].tag, 1101);
    EXPECT_EQ(popup.items[4].items.at(0).tag, 65536);
    EXPECT_EQ(popup.items[10].items.at(0).tag, 131072);
    EXPECT_EQ(popup.items[12].tag, 1);
    EXPECT_FALSE(popup.items[5].onClick);
    EXPECT_TRUE(popup.items[16].onClick);

    // Choosing an item writes into the target.
    FakeEdit edit("C:\\Data\\notes.txt");
    // The menu was built before there was a target, so its handlers must use whatever target is
    // set at the time of the click.
    list.SetMenuTarget(&edit, config::kTargetFileName);
    popup.items[1].items[1].onClick(popup.items[1].items[1]);
    EXPECT_EQ(edit.Text(), "%$DESKTOP%\\notes.txt");

    TMenuItemModel goTo;
    int clicked = 0;
    // Mode 1 hands the click to the caller instead of changing an edit. Its tags start at 65536,
    // the base that the path edit menu uses for hot directories, so the same number means
    // different things in the two menus.
    list.PopulateMenu(goTo, 1, [&](const TMenuItemModel& item) { clicked = item.tag; });
    ASSERT_EQ(goTo.items.size(), 1u);
    EXPECT_EQ(goTo.items[0].caption, "Special Dirs");
    ASSERT_EQ(goTo.items[0].items.size(), 4u);
    EXPECT_EQ(goTo.items[0].items[3].caption, "Go to environment variable...");
    const TMenuItemModel& desktop = goTo.items[0].items[1].items[1];
    desktop.onClick(desktop);
    EXPECT_EQ(clicked, 65536 + 5);

    TMenuItemModel none;
    // An unknown mode adds nothing.
    list.PopulateMenu(none, 2);
    EXPECT_TRUE(none.items.empty());
}

TEST_F(SpecialDirTest, Choices)
{
    config::TSpecialDirList list;
    list.PopulateSpecialDir();
    const int useDesktop = TagOf(list, "%$DESKTOP%", 100);
    const int relativeToDocuments = TagOf(list, "%$PERSONAL%", 1100);
    using config::kTargetFileName;
    using config::kTargetFolder;

    // For a file name the folder is replaced and "notes.txt" stays; for a folder the whole text is
    // replaced and ends in a backslash.
    EXPECT_EQ(Choose(list, "C:\\Data\\notes.txt", kTargetFileName, useDesktop), "%$DESKTOP%\\notes.txt");
    EXPECT_EQ(Choose(list, "C:\\Data", kTargetFolder, useDesktop), "%$DESKTOP%\\");

    EXPECT_EQ(Choose(list, "C:\\Users\\me\\Documents\\Work", kTargetFolder, relativeToDocuments),
              "%$PERSONAL%\\Work\\");
    // Documents and Music share the parent "C:\Users\me", so the way goes up one level and down
    // again. The next cases show that letter case does not matter, and that a path on another
    // drive has no relative form and merely gains its closing backslash.
    EXPECT_EQ(Choose(list, "C:\\Users\\me\\Music", kTargetFolder, relativeToDocuments), "%$PERSONAL%\\..\\Music\\");
    EXPECT_EQ(Choose(list, "c:\\users\\me\\documents", kTargetFolder, relativeToDocuments), "%$PERSONAL%\\");
    EXPECT_EQ(Choose(list, "D:\\Other\\Work", kTargetFolder, relativeToDocuments), "D:\\Other\\Work\\");
    EXPECT_EQ(Choose(list, "C:\\Users\\me\\Documents\\Work\\report.txt", kTargetFileName, relativeToDocuments),
              "%$PERSONAL%\\Work\\report.txt");
    // A hot directory has no variable name, so the relative path is joined to its plain path and
    // the result is the full path again.
    EXPECT_EQ(Choose(list, "C:\\Projects\\Ravlen\\src", kTargetFolder, 131072), "C:\\Projects\\Ravlen\\src\\");
    EXPECT_EQ(Choose(list, "C:\\Elsewhere", kTargetFolder, 65536), "C:\\Projects\\");

    EXPECT_EQ(Choose(list, "x.txt", kTargetFileName, 2), "C:\\Left\\x.txt");
    EXPECT_EQ(Choose(list, "", kTargetFolder, 3), "D:\\Right\\");

    int writes = -1;
    EXPECT_EQ(Choose(list, "", kTargetFolder, 1, &writes), "");
    EXPECT_EQ(writes, 0); // an empty edit stays empty
    EXPECT_EQ(Choose(list, "%$desktop%\\", kTargetFolder, useDesktop, &writes), "%$desktop%\\");
    EXPECT_EQ(writes, 0); // the same text in other letters is not rewritten
    // Tag 999 would be index 899, far past the 15 entries, so no directory is chosen and the text
    // gains nothing but the closing backslash.
    EXPECT_EQ(Choose(list, "C:\\Data", kTargetFolder, 999, &writes), "C:\\Data\\");

    EXPECT_EQ(Choose(list, "", kTargetFolder, 4), "E:\\Chosen\\");
    EXPECT_EQ(m_dialogTitle, "Select a directory");
    // The edit was empty, so the dialog starts in the active path.
    EXPECT_EQ(m_dialogStart, "C:\\Left");
    m_dialogConfirms = false;
    EXPECT_EQ(Choose(list, "C:\\Keep\\", kTargetFolder, 4, &writes), "C:\\Keep\\");
    EXPECT_EQ(writes, 0);
}

TEST_F(SpecialDirTest, CaptionsWithPaths)
{
    EXPECT_EQ(config::FormatMenuCaptionWithPath("%X%", "C:\\a"), "%X%");
    config::gShowPathInPopup = true;
    EXPECT_EQ(config::FormatMenuCaptionWithPath("%X%", "C:\\a"), "%X% - [C:\\a\\]");
    // 3 + 96 = 99 characters are still shown whole. The next path has 3 + 17 + 100 = 120, so its
    // first 20 give way to three dots and the last 100 stay; the closing backslash comes on top of
    // that.
    const std::string path99 = "C:\\" + std::string(96, 'p');
    EXPECT_EQ(config::FormatMenuCaptionWithPath("%X%", path99), "%X% - [" + path99 + "\\]");
    const std::string path120 = "C:\\" + std::string(17, 'q') + std::string(100, 'r');
    EXPECT_EQ(config::FormatMenuCaptionWithPath("%X%", path120), "%X% - [..." + std::string(100, 'r') + "\\]");
}

} // namespace
