/*
 * Checks how TFileSystemTreeBuilder turns a TFiles list into a tree of nodes plus counts of files,
 * folders and bytes, above all when it follows links that vanish or lead back into the walk. Two
 * derived builders override its disk lookups, so that link cases can be played through without
 * real links, and Shape turns the resulting tree into text that can be compared. FillAndCount and
 * ApplyRenameMask are tried on real files as well. The environment registered at the end has to be
 * set up before the tests run, as it provides the main thread and the GUI message queue.
 */
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace
{

using namespace copyenginetest;
using testing_support::TestFolder;

// A link whose target is found and then gone before it is read.
class TVanishingTargetBuilder : public TFileSystemTreeBuilder
{
public:
    using TFileSystemTreeBuilder::TFileSystemTreeBuilder;

protected:
    // Resolving succeeds and yields a path that the test never creates; the override below then
    // fails as a read of a missing file would.
    std::string ResolveLinkChain(const std::string& fullPath) override { return fullPath + ".target"; }
    std::unique_ptr<TFile> CreateFileFromDisk(const std::string& fullPath) override
    {
        throw rtl::Exception("File " + fullPath + " not found.");
    }
};

TEST(FileSystemTreeBuilder, ALinkWhoseTargetVanishesIsLeftOutWithALogLine)
{
    TestFolder folder;
    WriteFileBytes(folder / "plain.txt", "12345");
    TFiles files(folder.Path());
    // The link exists only in memory, with the reparse attribute and a link property set by hand.
    // Nothing called "link" is on disk.
    auto link = std::make_unique<TFile>(folder.Path());
    link->SetName("link");
    link->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(FILE_ATTRIBUTE_REPARSE_POINT));
    link->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    files.Add(std::move(link));
    files.Add(FileFromDisk(folder / "plain.txt"));

    std::vector<std::string> lines;
    // The sink refers to local variables of this test, so it has to be emptied again before they
    // go out of scope.
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
        {
            lines.push_back(text);
            EXPECT_EQ(type, TLogMessageType::Error);
        });
    TVanishingTargetBuilder builder({}, {});
    builder.SymLinkOption = sloFollow;
    // The builder has to catch what CreateFileFromDisk throws, log it and carry on with plain.txt.
    EXPECT_NO_THROW(builder.BuildFromFiles(files));
    SetOperationLogSink({});
    ASSERT_EQ(builder.Tree()->GetSubNodesCount(), 1);
    EXPECT_EQ(builder.Tree()->GetSubNode(0)->GetFile()->GetName(), "plain.txt");
    // The dropped link adds nothing to the totals: one file with the five bytes of "12345".
    EXPECT_EQ(builder.FilesCount, 1);
    EXPECT_EQ(builder.FilesSize, 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(folder / "link"), std::string::npos) << lines[0];
}

// Folder links are empty folders marked as reparse points whose targets the test resolves: Wine
// creates no links.
class TLinkedFoldersBuilder : public TFileSystemTreeBuilder
{
public:
    using TFileSystemTreeBuilder::TFileSystemTreeBuilder;
    // Looked up by exact full path, so a key has to be spelled as GetFullPath returns it.
    std::map<std::string, std::string> targets; // link path -> final target

protected:
    // Lets the base class describe the entry and then turns a folder listed in `targets` into a
    // valid directory link. Other entries pass through unchanged.
    std::unique_ptr<TFile> CreateFileFromSearchRec(const std::string& path,
                                                   const foundation::TSearchRecEx& rec) override
    {
        std::unique_ptr<TFile> file = TFileSystemTreeBuilder::CreateFileFromSearchRec(path, rec);
        if (targets.count(file->GetFullPath()))
        {
            file->SetAttributes(file->GetAttributes() | FILE_ATTRIBUTE_REPARSE_POINT);
            auto link = std::make_unique<TFileLinkProperty>();
            link->SetIsLinkToDirectory(true);
            link->SetIsValid(true);
            file->SetLinkProperty(std::move(link));
        }
        return file;
    }
    // A path without an entry resolves to an empty string.
    std::string ResolveLinkChain(const std::string& fullPath) override
    {
        const auto found = targets.find(fullPath);
        return found == targets.end() ? std::string() : found->second;
    }
};

// The names below a node, links marked with "->" and followed ones with their target's contents.
std::string Shape(const TFileTreeNode& node)
{
    // Works depth first. Siblings are separated by one blank, and brackets appear only around
    // existing sub-nodes, so an empty folder looks like a file. A followed link to c that holds
    // g.txt reads "toC->(c(g.txt))", a link that was kept just "toA->".
    std::string text;
    for (int i = 0; i < node.GetSubNodesCount(); ++i)
    {
        const TFileTreeNode& sub = *node.GetSubNode(i);
        text += (text.empty() ? "" : " ") + sub.GetFile()->GetName();
        if (sub.GetFile()->IsLink())
            text += "->";
        if (sub.GetSubNodesCount() > 0)
            text += "(" + Shape(sub) + ")";
    }
    return text;
}

TEST(FileSystemTreeBuilder, AFollowedLinkBackIntoTheWalkIsKeptAsALink)
{
    TestFolder folder;
    // The links to be are created as ordinary empty folders; the builder marks them when it lists
    // their parent.
    for (const char* name : {"a\\toB", "b\\toA", "b\\toRoot", "b\\deep\\toB", "c"})
        ASSERT_TRUE(foundation::ForceDirectories(folder / name));
    WriteFileBytes(folder / "a\\f.txt", "12");
    WriteFileBytes(folder / "c\\g.txt", "345");
    ASSERT_TRUE(foundation::CreateDirectory(folder / "b\\toC"));
    TFiles files(folder.Path());
    // The walk starts at a and reaches b only through toB. From there toA, toRoot and the deeper
    // toB lead to a folder being walked or to one above it, so following them would never end.
    files.Add(FileFromDisk(folder / "a"));
    TLinkedFoldersBuilder builder({}, {});
    builder.SymLinkOption = sloFollow;
    // Two folders that link to each other, a link above both, one back from deeper down, and one
    // aside that may be followed.
    builder.targets = {{folder / "a\\toB", folder / "b"},
                       {folder / "b\\toA", folder / "a"},
                       {folder / "b\\toRoot", foundation::StripTrailingDelimiter(folder.Path())},
                       {folder / "b\\deep\\toB", folder / "b"},
                       {folder / "b\\toC", folder / "c"}};
    builder.BuildFromFiles(files);
    std::string shape = Shape(*builder.Tree());
    // The order within a folder is the system's: compare what each link became.
    for (const char* expected : {"toA->", "toRoot->", "deep(toB->)", "toC->(c(g.txt))", "f.txt"})
        EXPECT_NE(shape.find(expected), std::string::npos) << expected << " in " << shape;
    // The search above would also accept a followed toA; this one makes sure that nothing hangs
    // below it.
    EXPECT_EQ(shape.find("toA->("), std::string::npos) << shape;
    EXPECT_EQ(builder.FilesCount, 2 + 3) << "two files and the three links kept as links";
    // Two bytes from f.txt and three from g.txt; the kept links add no size.
    EXPECT_EQ(builder.FilesSize, 5);
}

TEST(FileSystemTreeBuilder, FolderLinksToEachOtherOnDiskEndTheWalk)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "a"));
    ASSERT_TRUE(foundation::ForceDirectories(folder / "b"));
    WriteFileBytes(folder / "b\\f.txt", "123");
    // Each folder gets a link to the other. The second link is tried only if the first was made.
    const bool made = foundation::CreateSymbolicLink(folder / "b", folder / "a\\toB", FILE_ATTRIBUTE_DIRECTORY) &&
                      foundation::CreateSymbolicLink(folder / "a", folder / "b\\toA", FILE_ATTRIBUTE_DIRECTORY);
    // A link that reports success but has no readable target is no use either, so the test is
    // skipped in that case too.
    if (!made || foundation::ReadLinkTarget(folder / "a\\toB").empty())
    {
        if (testing_support::IsWine())
            GTEST_SKIP() << "Wine: CreateSymbolicLinkW creates nothing";
        GTEST_SKIP() << "no right to create symbolic links here";
    }
    TFiles files(folder.Path());
    files.Add(FileFromDisk(folder / "a"));
    TFileSystemTreeBuilder builder({}, {});
    builder.SymLinkOption = sloFollow;
    builder.BuildFromFiles(files);
    // From a the link toB is followed into b, and toA there leads back to a, so it stays a link.
    // The exact text relies on f.txt being listed before toA.
    EXPECT_EQ(Shape(*builder.Tree()), "a(toB->(b(f.txt toA->)))");
}

TEST(FileSystemTreeBuilder, ListsDirectoriesFromDisk)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "d\\e"));
    WriteFileBytes(folder / "d\\a.bin", "abc");
    WriteFileBytes(folder / "d\\e\\b.bin", "defg");
    TFiles files(folder.Path());
    files.Add(FileFromDisk(folder / "d"));
    TFileSystemTreeBuilder builder({}, {});
    builder.BuildFromFiles(files);
    EXPECT_EQ(builder.FilesCount, 2);
    // The listed folder d counts along with e below it, and the sizes add up as 3 + 4.
    EXPECT_EQ(builder.DirectoriesCount, 2);
    EXPECT_EQ(builder.FilesSize, 7);
}

TEST(FileSystemTreeBuilder, FillAndCountListsEveryItemBeforeItsContents)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "d\\e\\f"));
    WriteFileBytes(folder / "d\\a.bin", "abc");
    WriteFileBytes(folder / "top.txt", "12");
    TFiles files(folder.Path());
    files.Add(FileFromDisk(folder / "d"));
    files.Add(FileFromDisk(folder / "top.txt"));
    // Start values that no count can have, so an output that was not filled in is noticed.
    int64_t count = -1, size = -1;
    std::unique_ptr<TFiles> all = FillAndCount(files, false, false, count, size);
    std::vector<std::string> names;
    for (const TFile* file : *all)
        names.push_back(file->GetFullPath().substr(folder.Path().size()));
    // Sorts just the three entries below d, whose order is up to the system. The first and last
    // positions stay untouched, so the check still proves that d precedes its contents and top.txt
    // follows them.
    std::sort(names.begin() + 1, names.begin() + 4);
    EXPECT_EQ(names, (std::vector<std::string>{"d", "d\\a.bin", "d\\e", "d\\e\\f", "top.txt"}));
    EXPECT_EQ(count, 2) << "files only";
    EXPECT_EQ(size, 5);
    // With the first flag set, folders count too: d, e and f plus the two files.
    FillAndCount(files, true, false, count, size);
    EXPECT_EQ(count, 5);

    std::unique_ptr<TFiles> contents = FillAndCount(*FilesOf(folder.Path(), {"d"}), false, true, count, size);
    EXPECT_EQ(contents->GetCount(), 3) << "not d itself";
    // The same flag that leaves out d itself is refused for a list of two entries.
    EXPECT_THROW(FillAndCount(files, false, true, count, size), rtl::Exception);

    const auto masked = [&](const std::string& name)
    { return ApplyRenameMask(nullptr, *FileFromDisk(folder / name), "*", ".bak"); };
    EXPECT_EQ(masked("top.txt"), "top.bak");
    EXPECT_EQ(masked("d"), "d") << "directories keep their names";
}

} // namespace

namespace
{

// Every test of this program runs with a main thread that serves the operations' calls and the GUI
// message queue that carries their notifications.
class TOperationsEnvironment : public ::testing::Environment
{
public:
    // The thread that runs the tests becomes the main thread before the queue is started.
    void SetUp() override
    {
        rtl::SetMainThread();
        foundation::StartGuiMessageQueue();
    }
    void TearDown() override { foundation::FinishGuiMessageQueue(); }
};

// Initialising this variable registers the environment before main starts the tests. GoogleTest
// takes ownership of the object, so it is not deleted here, and nothing reads the pointer.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TOperationsEnvironment);

} // namespace
