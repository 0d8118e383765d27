/*
 * Checks the texts a search window shows and the way found entries are kept, hidden and turned
 * into a file tree. Results move from a batch into a TFoundStore, which keeps them all and lists
 * the shown ones by index. BuildFeedTree then reads the shown entries and makes a node of each
 * with the builder for its kind.
 */
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/archives/WcxModule.h"
#include "tools/search/FindResults.h"

#include <gtest/gtest.h>

namespace search
{
namespace
{

TFindResult Result(std::string name, int32_t group = 0)
{
    TFindResult result;
    result.Name = std::move(name);
    result.Group = group;
    return result;
}

TEST(FindResultsTest, CaptionAndStatusTexts)
{
    EXPECT_EQ(FindCaption(1, "", "", false, ""), "Find files");
    EXPECT_EQ(FindCaption(fcfSearchStart, "", "*.txt", true, "needle"),
              "Find files - Scanning - Files: *.txt - Text: needle");
    // An empty mask is shown as a star, and the text x is left out because the flag before it is
    // off.
    EXPECT_EQ(FindCaption(fcfSearchEnd, FoundText(12), "", false, "x"), "Find files - Finished - Found: 12 - Files: *");
    const struct
    {
        rtl::TDateTime elapsed;
        const char* suffix;
    } cases[] = {
        {0, ""},
        {0.4 / 86400000.0, ""}, // within one millisecond
        {1.0 / 86400000.0, " , Time of scan: 00:00:00.001"},
        {rtl::EncodeTime(1, 2, 3, 456), " , Time of scan: 01:02:03.456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanTimeSuffix(c.elapsed), c.suffix);
    EXPECT_EQ(ScannedText(200, ScanTimeSuffix(0)), "Scanned: 200");
}

TEST(FindResultsTest, RemovedEntriesStayInTheStore)
{
    TFoundStore store;
    std::vector<TFindResult> batch{Result("C:\\a"), Result("C:\\b"), Result("C:\\c"), Result("C:\\d")};
    // Adding takes the results over and leaves the batch empty.
    store.Add(batch);
    EXPECT_TRUE(batch.empty());
    // Both numbers are positions in the list as it was before the call. Removing 0 first and then
    // counting afresh would hide the fourth entry instead of the third.
    store.RemoveShown({2, 0});
    EXPECT_EQ(store.Shown(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(store.AnyRemoved());
    // Position 7 is past the end of the list and is ignored.
    store.RemoveShown({7});
    EXPECT_EQ(store.Shown().size(), 2u);
    store.ShowAll();
    EXPECT_EQ(store.Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(store.AnyRemoved());
}

// An entry gone since the search, or an archive entry with no archive to build it from, is left out;
// the rest are fed.
TEST(FindResultsTest, FeedBuildsEachEntryByItsKindAndLeavesOutWhatCannotBeBuilt)
{
    TFoundStore store;
    std::vector<TFindResult> batch{Result("C:\\x\\one.txt", 1), Result("C:\\x\\gone.txt", 1),
                                   Result("C:\\x\\two.txt", 2)};
    TFindResult inner = Result("C:\\x\\pack.zip/inner.txt");
    // The header marks an entry found inside an archive. No archive builder is set yet, so this
    // entry can't be built.
    inner.Header = std::make_shared<filesources::TWCXHeader>();
    batch.push_back(inner);
    store.Add(batch);
    TFeedBuilders builders;
    builders.fromDisk = [](const std::string& path) -> std::unique_ptr<filesources::TFile>
    {
        if (path.find("gone") != std::string::npos)
            throw std::runtime_error("File not found");
        auto file = std::make_unique<filesources::TFile>("C:\\x\\");
        file->SetName(path.substr(path.rfind('\\') + 1));
        return file;
    };
    // Four entries are shown: one.txt and two.txt are built, while gone.txt, whose builder throws,
    // and the archive entry are counted in left. The last argument asks for the group number as a
    // property.
    TFeedTree feed = BuildFeedTree(store, builders, true);
    ASSERT_EQ(feed.tree->GetSubNodesCount(), 2);
    EXPECT_EQ(feed.left, 2);
    const filesources::TFile* two = feed.tree->GetSubNode(1)->GetFile();
    EXPECT_EQ(two->GetName(), "two.txt");
    const auto* group =
        dynamic_cast<const filesources::TFileVariantProperty*>(two->GetProperty(filesources::fpVariant));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), kDuplicatePropertyName);
    EXPECT_EQ(group->GetValue(), filesources::TVariant(int64_t{2}));

    builders.fromArchive = [](const TFindResult&) { return std::make_unique<filesources::TFile>("C:\\x\\pack.zip\\"); };
    // Hides one.txt, so three entries remain. two.txt and now the archive entry are built, and
    // only gone.txt is left out.
    store.RemoveShown({0});
    feed = BuildFeedTree(store, builders, false);
    EXPECT_EQ(feed.tree->GetSubNodesCount(), 2);
    EXPECT_EQ(feed.left, 1);
    EXPECT_EQ(feed.tree->GetSubNode(0)->GetFile()->GetProperty(filesources::fpVariant), nullptr);
}

} // namespace
} // namespace search
