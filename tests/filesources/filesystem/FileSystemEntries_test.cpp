/*
 * Checks how a directory entry becomes a listed file, with a fake link inspector in place of the
 * disk. Entry builds the find record, FakeLinks answers from its tables, and
 * CreateFileFromFindEntry combines the two, so a test can use links, broken targets or mounted
 * volumes that need not exist. The fake also counts its target reads and keeps the last root asked
 * about, which shows how it was consulted. The root test and the flat view guard are checked on
 * plain path strings.
 */
#include "filesources/filesystem/FileSystemEntries.h"
#include "foundation/FileTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace filesources
{
namespace
{

constexpr uint32_t kDirectory = foundation::kAttrDirectory;
constexpr uint32_t kReparse = foundation::kAttrReparsePoint;

// Answers from tables and counts what it was asked.
class FakeLinks final : public ILinkInspector
{
public:
    std::map<std::string, std::string> targets;
    std::map<std::string, int32_t> chainAttributes; // missing: broken
    bool driveReady = true;
    int reads = 0;
    std::string readyAsked;

    std::string ReadLinkTarget(const std::string& path) override
    {
        // Counted before the lookup, so a path missing from the table counts as well.
        ++reads;
        const auto found = targets.find(path);
        return found == targets.end() ? std::string() : found->second;
    }
    int32_t LinkTargetAttr(const std::string& path) override
    {
        // -1 is the answer for a link whose target can't be reached; the reparse point test relies
        // on it by leaving broken links out of the table.
        const auto found = chainAttributes.find(path);
        return found == chainAttributes.end() ? -1 : found->second;
    }
    bool IsDriveReady(const std::string& root) override
    {
        readyAsked = root;
        return driveReady;
    }
};

// The size needs more than 32 bits (4886718345 against a limit of 4294967295), so losing the high
// half would show. The three times differ from each other, so swapped fields would show too.
TFindEntry Entry(std::string_view name, uint32_t attributes, uint32_t tag = 0)
{
    TFindEntry entry;
    entry.name = name;
    entry.attributes = attributes;
    entry.reparseTag = tag;
    entry.size = 0x123456789;
    entry.creationTime = 132000000000000000;
    entry.lastAccessTime = 133000000000000000;
    entry.lastWriteTime = 134000000000000000;
    return entry;
}

TEST(FileSystemEntries, PlainEntryCarriesEveryFindRecordField)
{
    FakeLinks links;
    const auto file = CreateFileFromFindEntry("C:\\dir\\", Entry("report.txt", foundation::kAttrArchive), links);
    EXPECT_EQ(file->GetFullPath(), "C:\\dir\\report.txt");
    EXPECT_EQ(file->GetExtension(), "txt");
    EXPECT_EQ(file->GetSize(), 0x123456789);
    EXPECT_EQ(file->GetAttributes(), foundation::kAttrArchive);
    EXPECT_EQ(file->GetCreationTime(), TFileDateTimeProperty::FileTimeToValue(132000000000000000));
    EXPECT_EQ(file->GetLastAccessTime(), TFileDateTimeProperty::FileTimeToValue(133000000000000000));
    EXPECT_EQ(file->GetModificationTime(), TFileDateTimeProperty::FileTimeToValue(134000000000000000));
    ASSERT_NE(file->GetLinkProperty(), nullptr);
    EXPECT_FALSE(file->IsLink());
    EXPECT_EQ(file->GetOwnerProperty(), nullptr); // retrievable later, not listed
    EXPECT_EQ(links.reads, 0);
}

TEST(FileSystemEntries, ReparsePointsByTag)
{
    struct Case
    {
        const char* what;
        uint32_t attributes;
        uint32_t tag;
        const char* target;
        int32_t chain; // -1: broken
        bool isLink;
        bool linkToDirectory;
        bool valid;
        int reads;
    };
    // Bit 0x20000000 of a reparse tag marks a name surrogate: 0xA000001D has it and its target is
    // read, 0x80000013 hasn't and no read takes place. Broken links have no target attributes, so
    // whether they point to a directory comes from the entry's own attribute.
    const Case cases[] = {
        {"symbolic link to a file", kReparse, kReparseTagSymlink, "C:\\f.txt", 0x20, true, false, true, 1},
        {"symbolic link to a folder", kReparse | kDirectory, kReparseTagSymlink, "D:\\x", 0x10, true, true, true, 1},
        {"broken folder link", kReparse | kDirectory, kReparseTagSymlink, "D:\\gone", -1, true, true, false, 1},
        {"broken file link", kReparse, kReparseTagSymlink, "D:\\gone.txt", -1, true, false, false, 1},
        {"junction", kReparse | kDirectory, kReparseTagMountPoint, "C:\\target", 0x10, true, true, true, 1},
        {"other name surrogate", kReparse, 0xA000001D, "/usr/bin", 0x20, false, false, true, 1},
        {"no name surrogate (deduplicated)", kReparse, 0x80000013, "", 0x20, false, false, true, 0},
    };
    for (const Case& c : cases)
    {
        FakeLinks links;
        links.targets["C:\\dir\\entry"] = c.target;
        if (c.chain != -1)
            links.chainAttributes["C:\\dir\\entry"] = c.chain;
        const auto file = CreateFileFromFindEntry("C:\\dir\\", Entry("entry", c.attributes, c.tag), links);
        EXPECT_EQ(file->IsLink(), c.isLink) << c.what;
        // Entries that aren't treated as links lose the reparse bit, so it can't be taken for a
        // link mark later.
        EXPECT_EQ((file->GetAttributes() & kReparse) != 0, c.isLink) << c.what;
        EXPECT_EQ(file->GetLinkProperty()->IsLinkToDirectory(), c.linkToDirectory) << c.what;
        EXPECT_EQ(file->GetLinkProperty()->IsValid(), c.valid) << c.what;
        EXPECT_EQ(file->GetLinkProperty()->GetLinkTo(), c.target) << c.what;
        EXPECT_EQ(links.reads, c.reads) << c.what;
    }
}

TEST(FileSystemEntries, VolumeMountedInAFolderIsValidWhenTheDriveIsReady)
{
    for (const bool ready : {true, false})
    {
        FakeLinks links;
        // No chain attributes are given for this path, so the fake would call the target broken;
        // validity has to come from the drive's answer.
        links.targets["C:\\mnt\\disk"] = "Volume{0a1b2c3d-0000-0000-0000-100000000000}\\";
        links.driveReady = ready;
        const auto file =
            CreateFileFromFindEntry("C:\\mnt\\", Entry("disk", kReparse | kDirectory, kReparseTagMountPoint), links);
        EXPECT_TRUE(file->GetLinkProperty()->IsLinkToDirectory());
        EXPECT_EQ(file->GetLinkProperty()->IsValid(), ready);
        EXPECT_EQ(links.readyAsked, "C:\\mnt\\disk\\");
    }
}

TEST(FileSystemEntries, RootsOfDrivesAndShares)
{
    // A share counts as a root with or without the closing backslash; one folder below it no
    // longer does.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\", true},
        {"C:\\dir\\", false},
        {"C:\\dir", false},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\", true},
        {"\\\\server\\share\\dir\\", false},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(IsLocalPathAtRoot(path), root) << path;
}

TEST(FileSystemEntries, FlatViewGuardStopsAtLinksBackIntoTheListing)
{
    TFlatViewGuard guard;
    guard.Enter("C:\\top\\");
    guard.Enter("C:\\top\\a\\");
    guard.Enter("D:\\linked\\"); // entered through a link
    EXPECT_TRUE(guard.LeadsBack("C:\\top\\"));
    EXPECT_TRUE(guard.LeadsBack("c:\\TOP\\a\\"));
    EXPECT_TRUE(guard.LeadsBack("C:\\")); // above the listing
    EXPECT_TRUE(guard.LeadsBack("D:\\linked\\"));
    EXPECT_FALSE(guard.LeadsBack("C:\\top\\b\\")); // a sibling is entered once
    // The letters of "C:\top" match but the folder doesn't, so the comparison has to respect whole
    // path components.
    EXPECT_FALSE(guard.LeadsBack("C:\\topper\\"));
    EXPECT_FALSE(guard.LeadsBack("")); // a broken link
    // Drops the folder entered last, so entries and exits have to be paired in order.
    guard.Leave();
    EXPECT_FALSE(guard.LeadsBack("D:\\linked\\"));
}

} // namespace
} // namespace filesources
