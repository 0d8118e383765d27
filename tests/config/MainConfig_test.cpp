/*
 * Loads, converts and saves the main settings from XML text and checks the results, with backups
 * going to an in-memory file store. Tests that load call SetDefaultOptions first, so a value the
 * XML does not give shows up as its default. LoadMainConfig works on two things at once: it fills
 * the settings record and also edits the XML tree, dropping old or unusable elements, so the tests
 * look at both. The context carries the other results: the backup store, the hot list, the file
 * colors and the list of unusable values.
 */
#include "config/ConfigFakes.h"
#include "config/MainConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace config
{
namespace
{

using test::ReadFixture;

// Ends in a separator because file names are appended to it directly.
const std::string kDir = "C:\\cfg\\";

TEST(MainConfig, DefaultsComeFromTheKeyTable)
{
    TMainSettings settings;
    // Both values are moved off their defaults first, so the test shows that SetDefaultOptions
    // overwrites a used record (7 becomes 0, 3 becomes 50) and does not rely on a fresh one.
    settings.fileSizeFormat = 7;
    settings.history.maxStringItems = 3;
    SetDefaultOptions(settings);
    EXPECT_EQ(settings.fileSizeFormat, 0);
    EXPECT_EQ(settings.fileSizeDigits, 1);
    EXPECT_TRUE(settings.lynxLike);
    EXPECT_EQ(settings.runInTerminalStayOpenParams, "/K {command}");
    EXPECT_EQ(settings.history.maxStringItems, 50);
    EXPECT_TRUE(settings.history.saveDirHistory);
    EXPECT_EQ(settings.dirHistoryCount, 30);
    EXPECT_EQ(settings.whereToAdd, 1);
    EXPECT_EQ(settings.defaultKeep, 5);

    // Every key fills exactly one setting, with a default of its type, and no key is listed twice.
    std::set<std::string> seen;
    for (const ConfigKey& key : MainConfigKeys())
    {
        // Each comparison adds 0 or 1, so the sum counts the targets: a key with no target gives
        // 0, one with both a boolean and a bits target gives 2, and either fails.
        const int targets = (key.boolean != nullptr) + (key.integer != nullptr) + (key.text != nullptr) +
                            (key.historyBoolean != nullptr) + (key.historyInteger != nullptr) +
                            (key.typingActions != nullptr) + (key.integer64 != nullptr) + (key.rect != nullptr) +
                            (key.bits != nullptr);
        EXPECT_EQ(targets, 1) << key.path;
        // insert reports false for a string already in the set. Section and path are joined, so
        // the same path under two sections is not a duplicate.
        EXPECT_TRUE(seen.insert(std::string(key.section) + "/" + std::string(key.path)).second) << key.path;
        // A bits key switches a flag and so has a bool default, and a typing action is stored as
        // an integer. Text, 64-bit and rectangle keys are held only to having neither a bool nor
        // an int32_t default.
        const bool isBool = key.boolean != nullptr || key.historyBoolean != nullptr || key.bits != nullptr;
        const bool isInteger = key.integer != nullptr || key.historyInteger != nullptr || key.typingActions != nullptr;
        EXPECT_EQ(std::holds_alternative<bool>(key.defaultValue), isBool) << key.path;
        EXPECT_EQ(std::holds_alternative<int32_t>(key.defaultValue), isInteger) << key.path;
        const std::span<const std::string_view> sections = MainConfigSections();
        EXPECT_NE(std::find(sections.begin(), sections.end(), key.section), sections.end()) << key.section;
    }
}

// Loads the version 15 file before each test, so every test starts from a freshly converted tree
// and record. The context points at the other members, which therefore have to live as long as it
// does.
struct MainConfigOlderFile : ::testing::Test
{
    TMemoryConfigFiles files;
    TColorThemes themes;
    TColorExt fileColors;
    TDirectoryHotlist hotlist;
    TMainSettings settings;
    MainConfigContext context;
    foundation::TXmlConfig config;
    std::string original = ReadFixture("ravlen-v15.xml");

    // Filled during the load through context.unusableValues, one "path = text" entry for each
    // value that was refused.
    std::vector<std::string> unusable;

    void SetUp() override
    {
        // This assignment replaces the whole context, so the pointer to the list has to be set
        // after it.
        context = {&files, kDir, "1.0 gamma", &themes, &fileColors, &hotlist};
        context.unusableValues = &unusable;
        config.LoadFromString(original);
        SetDefaultOptions(settings);
        LoadMainConfig(config, settings, context);
    }
};

TEST_F(MainConfigOlderFile, IsConvertedWithItsBackupBesideIt)
{
    ASSERT_TRUE(files.FileExists(kDir + "ravlen-15.xml.bak"));
    foundation::TXmlConfig backup;
    backup.LoadFromString(files.files[kDir + "ravlen-15.xml.bak"]);
    // The element is still in the backup but gone from the converted tree below, so the backup has
    // to be taken before the conversion touches the tree.
    EXPECT_NE(backup.LocateNode(backup.GetRootNode(), "DirectoryHotList", false), nullptr)
        << "the backup is the file as it was";

    EXPECT_FALSE(settings.lynxLike);
    EXPECT_EQ(settings.footerDigits, 3);
    EXPECT_EQ(settings.history.maxStringItems, 20);
    EXPECT_FALSE(settings.history.saveDirHistory);
    // ASSERT and not EXPECT, because the next line reads entry 0.
    ASSERT_EQ(hotlist.Count(), 4u) << "the hot list moved out of the main file, its submenu closed";
    EXPECT_EQ(hotlist.GetHotDir(0).path, "C:\\Data");
    EXPECT_EQ(config.LocateNode(config.GetRootNode(), "DirectoryHotList", false), nullptr);
    ASSERT_EQ(fileColors.Count(), 1u);
    EXPECT_EQ(fileColors.GetItem(0)->name, "Archives");
}

TEST_F(MainConfigOlderFile, OrdinalsBeyondTheirCodesTakeTheirDefaultsAndAreNamed)
{
    // Never the nearest code: 99 is no "last format" the user chose.
    EXPECT_EQ(settings.fileSizeFormat, 0);
    EXPECT_EQ(settings.headerSizeFormat, 0);
    EXPECT_EQ(settings.whereToAdd, 1);
    // One value lies below its range and two lie above theirs. The comparison also fixes the order
    // in which they are reported and the form of the text.
    EXPECT_EQ(unusable, (std::vector<std::string>{"Behaviours/FileSizeFormat = 99", "Behaviours/HeaderSizeFormat = -4",
                                                  "FavoriteTabsOptions/WhereToAdd = 7"}));
}

TEST_F(MainConfigOlderFile, TwoSavesInARowGiveTheSameFile)
{
    // The second save runs on the tree the first one left. If saving appended elements or moved
    // them, the two texts would differ.
    SaveMainConfig(config, settings, context);
    const std::string first = config.SaveToString();
    SaveMainConfig(config, settings, context);
    EXPECT_EQ(config.SaveToString(), first);

    foundation::TXmlConfig reread;
    reread.LoadFromString(first);
    xml::Element* root = reread.GetRootNode();
    EXPECT_EQ(reread.ReadAttrInteger(root, "ConfigVersion", 0), 16);
    EXPECT_EQ(reread.ReadAttr(root, "RVVersion", ""), "1.0 gamma");
    // Nothing in the settings record matches this element, yet it survives the save, whereas a
    // foreign element inside Behaviours does not.
    EXPECT_EQ(reread.ReadString(root, "FileOperations/Sounds/Done", ""), "done.wav") << "kept";
    EXPECT_EQ(reread.LocateNode(root, "Behaviours/Foreign", false), nullptr) << "Behaviours is rewritten whole";
    EXPECT_EQ(reread.LocateNode(root, "Colors/FileFilters", false), nullptr);
    EXPECT_NE(reread.LocateNode(root, "Toolbars/MainToolbar/Row", false), nullptr);
    // The fallback -1 tells a stored 0 from a missing element. The history check below uses true
    // in the same way, so false can only come from the file.
    EXPECT_EQ(reread.ReadInteger(root, "Behaviours/FileSizeFormat", -1), 0) << "the default stored";
    EXPECT_FALSE(reread.ReadAttrBool(root, "History/DirHistory/Save", true));

    // Read again, the saved file is current: no backup, no conversion, the same settings.
    TMemoryConfigFiles otherFiles;
    TMainSettings again;
    SetDefaultOptions(again);
    TDirectoryHotlist otherHotlist;
    // The hot list is passed in but stays empty, since the first load already moved its entries
    // out of the main file. The themes and file colors may be null.
    LoadMainConfig(reread, again, {&otherFiles, kDir, "1.0", nullptr, nullptr, &otherHotlist});
    EXPECT_TRUE(otherFiles.files.empty());
    EXPECT_EQ(otherHotlist.Count(), 0u);
    EXPECT_EQ(again.footerDigits, 3);
    EXPECT_EQ(again.fileSizeFormat, 0);
}

TEST(MainConfig, ConversionsOfOlderVersions)
{
    struct Case
    {
        // Starts inside the root's opening tag, which the loop writes as "<Velmora ". A case
        // without a version therefore begins with the closing bracket.
        const char* body;
        int32_t fileSizeFormat;
        int32_t headerDigits;
        int32_t footerDigits;
    };
    const Case cases[] = {
        // Version 5: the short format flag decides, "FileSizeFormat" is ignored.
        {"ConfigVersion=\"5\"><Behaviours><ShortFileSizeFormat>False</ShortFileSizeFormat>"
         "<FileSizeFormat>4</FileSizeFormat></Behaviours>",
         1, 1, 1},
        // Version 12 and below: one value feeds header and footer.
        {"ConfigVersion=\"11\"><Behaviours><HeaderFooterDigits>2</HeaderFooterDigits><HeaderDigits>5</HeaderDigits>"
         "</Behaviours>",
         0, 2, 2},
        // No version: a current file, legacy keys ignored.
        {"><Behaviours><ShortFileSizeFormat>False</ShortFileSizeFormat><FileSizeFormat>4</FileSizeFormat>"
         "<HeaderFooterDigits>2</HeaderFooterDigits></Behaviours>",
         4, 1, 1},
    };
    for (const Case& c : cases)
    {
        foundation::TXmlConfig config;
        config.LoadFromString(std::string("<Velmora ") + c.body + "</Velmora>");
        TMemoryConfigFiles files;
        TMainSettings settings;
        SetDefaultOptions(settings);
        LoadMainConfig(config, settings, {&files, kDir, "", nullptr, nullptr, nullptr});
        // In the first case the flag False gives 1 although FileSizeFormat says 4. In the second,
        // 2 reaches both digit settings and the 5 in HeaderDigits is dropped.
        EXPECT_EQ(settings.fileSizeFormat, c.fileSizeFormat) << c.body;
        EXPECT_EQ(settings.headerDigits, c.headerDigits) << c.body;
        EXPECT_EQ(settings.footerDigits, c.footerDigits) << c.body;
    }
}

// With every write refused, the load still has to read the values and finish the conversion.
// LynxLike defaults to true, so false proves the file was read, and the missing Configuration
// element proves the old key was removed.
TEST(MainConfig, AFailedBackupDoesNotStopTheLoad)
{
    foundation::TXmlConfig config;
    config.LoadFromString("<Velmora ConfigVersion=\"12\"><Behaviours><LynxLike>False</LynxLike></Behaviours>"
                          "<Configuration><UseConfigInProgramDir>True</UseConfigInProgramDir></Configuration>"
                          "</Velmora>");
    TMemoryConfigFiles files;
    files.failWrites = true;
    TMainSettings settings;
    SetDefaultOptions(settings);
    LoadMainConfig(config, settings, {&files, kDir, "", nullptr, nullptr, nullptr});
    EXPECT_FALSE(settings.lynxLike);
    EXPECT_EQ(config.LocateNode(config.GetRootNode(), "Configuration/UseConfigInProgramDir", false), nullptr);
}

TEST(MainConfig, WindowBoundsNoDesktopHasAreTakenOutAndNamedAndUsableOnesStay)
{
    // A size has to be above zero, while a position may be negative within reason: -1200 stays and
    // -2147483648 goes. Text that is no number, the empty text included, is refused as well.
    const struct
    {
        const char* element;
        const char* text;
        bool usable;
    } cases[] =
        {
            {"Width", "99999999", false},   {"Height", "-5", false}, {"Width", "0", false},
            {"Left", "-2147483648", false}, {"Top", "abc", false},   {"Top", "", false},
            {"Left", "-1200", true}, // a monitor left of the main one
            {"Width", "1600", true},
        };
    for (const auto& c : cases)
    {
        foundation::TXmlConfig config;
        config.LoadFromString(std::string("<Velmora ConfigVersion=\"16\"><MainWindow><Position><") + c.element + ">" +
                              c.text + "</" + c.element + "><Maximized>False</Maximized></Position></MainWindow>" +
                              "</Velmora>");
        TMemoryConfigFiles files;
        TMainSettings settings;
        SetDefaultOptions(settings);
        std::vector<std::string> unusable;
        MainConfigContext context{&files, kDir, "", nullptr, nullptr, nullptr};
        context.unusableValues = &unusable;
        LoadMainConfig(config, settings, context);
        const std::string path = std::string("MainWindow/Position/") + c.element;
        // Passing false only looks the element up. Creating it here would make every case look
        // kept.
        const bool kept = config.LocateNode(config.GetRootNode(), path, false) != nullptr;
        EXPECT_EQ(kept, c.usable) << path << " = " << c.text;
        // A refused value is named with its text as written, so Height with -5 gives
        // "MainWindow/Position/Height = -5". A usable one must leave the list empty.
        EXPECT_EQ(unusable, c.usable ? std::vector<std::string>{} : std::vector<std::string>{path + " = " + c.text})
            << c.text;
        // Read with the fallback true, so false shows that the neighbouring element survived the
        // removal.
        EXPECT_FALSE(config.ReadBool(config.GetRootNode(), "MainWindow/Position/Maximized", true)) << "the rest stays";
    }
}

} // namespace
} // namespace config
