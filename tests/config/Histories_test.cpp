#include "config/ConfigFakes.h"
#include "config/Histories.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace config
{
namespace
{

const std::string kDir = "C:\\cfg\\";

THistories Filled(size_t entries)
{
    THistories histories;
    for (size_t list = 0; list < kHistoryCount; ++list)
        for (size_t index = 0; index < entries; ++index)
            histories.lists[list].push_back(
                {"entry " + std::to_string(list) + "." + std::to_string(index), static_cast<int64_t>(index + 1)});
    return histories;
}

TEST(Histories, AllFourteenListsRoundTripWithTheirTags)
{
    TMemoryConfigFiles files;
    const THistories saved = Filled(3);
    ASSERT_TRUE(SaveHistoryStep(files, kDir, saved, {}));
    const std::string text = files.files[kDir + "history.xml"];
    for (const char* name : {"Navigation", "CommandLine", "FileMask", "VolumeSize", "CreateDirectories", "SearchText",
                             "SearchTextPath", "ReplaceText", "ReplaceTextPath", "RenameNameMask", "RenameExtMask",
                             "SearchDirectories", "SearchExcludeFiles", "SearchExcludeDirectories"})
        EXPECT_NE(text.find(std::string("<") + name + ">"), std::string::npos) << name;
    EXPECT_LT(text.find("<VolumeSize>"), text.find("<CreateDirectories>"));

    THistories loaded;
    LoadHistoryStep(files, kDir, loaded, {});
    for (size_t list = 0; list < kHistoryCount; ++list)
        ASSERT_EQ(loaded.lists[list].size(), 3u) << list;
    EXPECT_EQ(loaded[HistoryKind::SearchText], saved[HistoryKind::SearchText]);
    EXPECT_EQ(loaded[HistoryKind::CreateDirectories], saved[HistoryKind::CreateDirectories]);
    EXPECT_EQ(loaded[HistoryKind::FileMask][2].tag, 0) << "lists without a tag column keep 0";
    EXPECT_EQ(loaded[HistoryKind::FileMask][2].text, "entry 2.2");
}

TEST(Histories, SwitchesLeaveListsOut)
{
    TMemoryConfigFiles files;
    THistorySettings settings;
    settings.saveDirHistory = false;
    settings.saveSearchReplaceHistory = false;
    ASSERT_TRUE(SaveHistoryStep(files, kDir, Filled(2), settings));
    const std::string text = files.files[kDir + "history.xml"];
    EXPECT_EQ(text.find("<Navigation>"), std::string::npos);
    EXPECT_EQ(text.find("<SearchText"), std::string::npos);
    EXPECT_EQ(text.find("<RenameExtMask>"), std::string::npos);
    EXPECT_NE(text.find("<CreateDirectories>"), std::string::npos);

    THistories loaded = Filled(1);
    LoadHistoryStep(files, kDir, loaded, settings);
    EXPECT_EQ(loaded[HistoryKind::Navigation].size(), 1u) << "a list absent from the file stays untouched";
    EXPECT_EQ(loaded[HistoryKind::CommandLine].size(), 2u);
}

TEST(Histories, AListIsWrittenAndReadUpToItsLimit)
{
    TMemoryConfigFiles files;
    ASSERT_TRUE(SaveHistoryStep(files, kDir, Filled(80), {}));
    const std::string text = files.files[kDir + "history.xml"];
    const std::string start = "<FileMask>";
    const size_t begin = text.find(start);
    const size_t end = text.find("</FileMask>");
    size_t items = 0;
    for (size_t at = text.find("<Item ", begin); at != std::string::npos && at < end; at = text.find("<Item ", at + 1))
        ++items;
    EXPECT_EQ(items, 50u);

    THistorySettings small;
    small.maxStringItems = 5;
    THistories loaded;
    LoadHistoryStep(files, kDir, loaded, small);
    EXPECT_EQ(loaded[HistoryKind::FileMask].size(), 5u);

    // A limit of 0 or below keeps one entry both ways.
    for (const int32_t limit : {0, -5})
    {
        THistorySettings none;
        none.maxStringItems = limit;
        ASSERT_TRUE(SaveHistoryStep(files, kDir, Filled(3), none));
        THistories reread;
        LoadHistoryStep(files, kDir, reread, none);
        EXPECT_EQ(reread[HistoryKind::FileMask].size(), 1u) << limit;
        THistories full;
        LoadHistoryStep(files, kDir, full, {});
        EXPECT_EQ(full[HistoryKind::FileMask].size(), 1u) << limit;
    }
}

TEST(Histories, ReadsHandWrittenItemsAndSkipsOtherElements)
{
    TMemoryConfigFiles files;
    files.files[kDir + "history.xml"] =
        "<?xml version=\"1.0\"?><Velmora><History><SearchText><Item Value=\"a\" Tag=\"5\"/><Item>by hand</Item>"
        "<Note Value=\"x\"/><Item Value=\"b\" Tag=\"five\"/></SearchText></History></Velmora>";
    THistories loaded;
    LoadHistoryStep(files, kDir, loaded, {});
    EXPECT_EQ(loaded[HistoryKind::SearchText], (THistoryList{{"a", 5}, {"by hand", 0}, {"b", 0}}));

    files.files[kDir + "history.xml"] = "<Velmora><History>";
    THistories kept = Filled(1);
    LoadHistoryStep(files, kDir, kept, {});
    EXPECT_EQ(kept[HistoryKind::Navigation].size(), 1u);
}

TEST(Histories, SessionSectionsPerMonitorResolution)
{
    EXPECT_EQ(SessionSectionName("TfrmMain", true, 1920, 1080), "TfrmMain(1920x1080)");
    EXPECT_EQ(SessionSectionName("TfrmMain", false, 0, 0), "TfrmMain");

    rtl::TMemIniFile session;
    session.WriteInteger(SessionSectionName("TfrmMain", true, 1920, 1080), "Left", 10);
    session.WriteInteger(SessionSectionName("TfrmMain", true, 2560, 1440), "Left", 700);
    EXPECT_EQ(session.ReadInteger("TfrmMain(1920x1080)", "Left", -1), 10);
    EXPECT_EQ(session.ReadInteger("TfrmMain(2560x1440)", "Left", -1), 700);
    EXPECT_EQ(session.ReadInteger(SessionSectionName("TfrmMain", true, 3840, 2160), "Left", -1), -1)
        << "a new screen size starts from an empty section";
}

} // namespace
} // namespace config
