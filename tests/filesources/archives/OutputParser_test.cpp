#include "TestArchiver.h"
#include "TestData.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/OutputParser.h"
#include "foundation/DebugLog.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

std::string DebianZip()
{
    std::string path = testing_support::TestDataPath("filesources/archives/debian.zip");
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

const std::string kStaticFormat =
    std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') + " yyyy-tt-dd hh:mm";

// Our archiver as "multiarc.ini" would describe it, listing with `switches`.
std::unique_ptr<TMultiArcItem> Archiver(const std::string& switches)
{
    auto item = std::make_unique<TMultiArcItem>();
    item->Archiver = testing_support::TestArchiverPath();
    item->Description = "Test archiver";
    item->List = "%P " + switches + " l {-p%W} -- %AQ";
    item->Start = "^-----";
    item->End = "^-----";
    item->Format = {kStaticFormat};
    return item;
}

struct Listing
{
    std::vector<TArchiveItem> items;
    bool failed = false;
    int32_t exitCode = 0;
};

Listing List(const TMultiArcItem& archiver, const std::string& archive = DebianZip(),
             const TArchiverPasswordQuery& query = {}, const std::string& password = {})
{
    Listing listing;
    TOutputParser parser(archiver, archive);
    parser.SetOnGetArchiveItem([&listing](std::unique_ptr<TArchiveItem> item) { listing.items.push_back(*item); });
    parser.SetPasswordQuery(query);
    parser.SetPassword(password);
    parser.Prepare();
    parser.Execute();
    listing.failed = parser.Failed();
    listing.exitCode = parser.ExitCode();
    return listing;
}

std::vector<std::string> Names(const Listing& listing)
{
    std::vector<std::string> names;
    for (const TArchiveItem& item : listing.items)
        names.push_back(item.FileName);
    return names;
}

const std::vector<std::string> kDebianNames = {
    "stored.txt", "deflated.txt", "empty.txt", "grüße.txt", "folder", "folder\\inner", "folder\\inner\\note.txt"};

TEST(OutputParser, ThreeFormatsListTheSameEntries)
{
    struct Case
    {
        const char* switches;
        std::vector<std::string> format;
    };
    const std::vector<Case> cases = {
        {"-f0", {kStaticFormat}},
        {"-f1", {"z+ $p+ dd.tt.yyyy n+"}},
        {"-f2", {"n+", "zzzzzzzzzzzz pppppppppppp yyyy-tt-dd"}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<TMultiArcItem> archiver = Archiver(std::string(c.switches) + " -nUTF8%OU");
        archiver->Format = c.format;
        const Listing listing = List(*archiver);
        EXPECT_EQ(Names(listing), kDebianNames) << c.switches;
        ASSERT_EQ(listing.items.size(), 7u) << c.switches;
        EXPECT_EQ(listing.items[1].UnpSize, 20000) << c.switches;
        EXPECT_EQ(listing.items[1].PackSize, 37) << c.switches;
        EXPECT_EQ(listing.items[1].Year, 2024) << c.switches;
        EXPECT_EQ(listing.items[1].Month, 3) << c.switches;
        EXPECT_EQ(listing.items[1].Day, 5) << c.switches;
        // The End marker stopped the archiver (when it had not ended already): not a failure.
        EXPECT_FALSE(listing.failed) << c.switches;
    }
}

TEST(OutputParser, OutputEncodings)
{
    for (const char* switches : {"-nOEM", "-nANSI%OA", "-nUTF8%OU"})
    {
        const Listing listing = List(*Archiver(switches));
        EXPECT_EQ(Names(listing), kDebianNames) << switches;
    }
    // Read in the wrong code page the name is not the archive's.
    const Listing wrong = List(*Archiver("-nANSI"));
    ASSERT_EQ(wrong.items.size(), 7u);
    EXPECT_NE(wrong.items[3].FileName, "grüße.txt");
}

TEST(OutputParser, ExitCodesAgainstTheErrorLevel)
{
    struct Case
    {
        const char* switches;
        const char* end;
        bool failed;
    };
    for (const Case& c : {Case{"-e0 %E2", "", false}, Case{"-e2 %E2", "", false}, Case{"-e3 %E2", "", true},
                          Case{"-e1", "", true}, Case{"-crash %E2", "", true}, Case{"-tail -e5", "^-----", false}})
    {
        std::unique_ptr<TMultiArcItem> archiver = Archiver(c.switches);
        archiver->End = c.end;
        archiver->IgnoreString = {"files", "^-----"};
        const Listing listing = List(*archiver);
        EXPECT_EQ(listing.failed, c.failed) << c.switches;
        if (*c.end)
        {
            EXPECT_EQ(listing.exitCode, -1) << c.switches;
        }
        EXPECT_EQ(listing.items.size(), 7u) << c.switches;
    }
}

TEST(OutputParser, StartMarkerAndIgnoredLines)
{
    std::unique_ptr<TMultiArcItem> archiver = Archiver("");
    archiver->IgnoreString = {"^folder", "empty"};
    EXPECT_EQ(Names(List(*archiver)), (std::vector<std::string>{"stored.txt", "deflated.txt", "grüße.txt"}));

    // A marker without "^" matches anywhere: "of arch" starts the listing at the title line, so the
    // first "-----" ends it at once.
    archiver = Archiver("");
    archiver->Start = "of arch";
    EXPECT_TRUE(List(*archiver).items.empty());
    archiver->Start = "^of arch";
    archiver->End = "";
    EXPECT_TRUE(List(*archiver).items.empty());
}

TEST(OutputParser, PasswordPromptAndTheDebugLog)
{
    testing_support::TestFolder folder;
    const std::string record = folder / "record.txt";
    const std::string log = folder / "debug.log";
    foundation::TRVLogger& logger = foundation::TRVLogger::Instance();
    const std::string previousLog = logger.FileName();
    ASSERT_TRUE(logger.SetFileName(log));

    std::unique_ptr<TMultiArcItem> archiver = Archiver("-prompt:Password: \"-rec:" + record + "\"");
    archiver->PasswordQuery = "Password:";
    archiver->Debug = true;
    std::vector<std::string> asked;
    const auto answer = [&asked](const std::string& caption, const std::string& prompt, std::string& value)
    {
        asked.push_back(caption + "|" + prompt + "|" + value);
        value = "N3wSecret";
        return true;
    };
    const Listing listing = List(*archiver, DebianZip(), answer, "01dSecret");
    EXPECT_EQ(Names(listing), kDebianNames);
    EXPECT_EQ(asked, std::vector<std::string>{"Test archiver|Please enter the password:|01dSecret"});
    const std::string recorded = testing_support::ReadFileBytes(record);
    EXPECT_NE(recorded.find("password: 01dSecret\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("answer: N3wSecret\n"), std::string::npos) << recorded;

    const auto cancel = [](const std::string&, const std::string&, std::string&) { return false; };
    const Listing cancelled = List(*archiver, DebianZip(), cancel, "01dSecret");
    EXPECT_TRUE(cancelled.items.empty());
    EXPECT_TRUE(cancelled.failed);
    EXPECT_EQ(cancelled.exitCode, -1);

    logger.SetFileName(previousLog);
    const std::string written = testing_support::ReadFileBytes(log);
    EXPECT_NE(written.find("TMultiArchiveStaticParser.Create"), std::string::npos);
    EXPECT_NE(written.find("testarc.exe"), std::string::npos);
    EXPECT_NE(written.find("Password:"), std::string::npos);
    EXPECT_EQ(written.find("01dSecret"), std::string::npos);
    EXPECT_EQ(written.find("N3wSecret"), std::string::npos);
}

} // namespace
} // namespace filesources
