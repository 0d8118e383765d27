#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <algorithm>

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
    auto link = std::make_unique<TFile>(folder.Path());
    link->SetName("link");
    link->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(FILE_ATTRIBUTE_REPARSE_POINT));
    link->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    files.Add(std::move(link));
    files.Add(FileFromDisk(folder / "plain.txt"));

    std::vector<std::string> lines;
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
        {
            lines.push_back(text);
            EXPECT_EQ(type, TLogMessageType::Error);
        });
    TVanishingTargetBuilder builder({}, {});
    builder.SymLinkOption = sloFollow;
    EXPECT_NO_THROW(builder.BuildFromFiles(files));
    SetOperationLogSink({});
    ASSERT_EQ(builder.Tree()->GetSubNodesCount(), 1);
    EXPECT_EQ(builder.Tree()->GetSubNode(0)->GetFile()->GetName(), "plain.txt");
    EXPECT_EQ(builder.FilesCount, 1);
    EXPECT_EQ(builder.FilesSize, 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(folder / "link"), std::string::npos) << lines[0];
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
    int64_t count = -1, size = -1;
    std::unique_ptr<TFiles> all = FillAndCount(files, false, false, count, size);
    std::vector<std::string> names;
    for (const TFile* file : *all)
        names.push_back(file->GetFullPath().substr(folder.Path().size()));
    std::sort(names.begin() + 1, names.begin() + 4);
    EXPECT_EQ(names, (std::vector<std::string>{"d", "d\\a.bin", "d\\e", "d\\e\\f", "top.txt"}));
    EXPECT_EQ(count, 2) << "files only";
    EXPECT_EQ(size, 5);
    FillAndCount(files, true, false, count, size);
    EXPECT_EQ(count, 5);

    std::unique_ptr<TFiles> contents = FillAndCount(*FilesOf(folder.Path(), {"d"}), false, true, count, size);
    EXPECT_EQ(contents->GetCount(), 3) << "not d itself";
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
    void SetUp() override
    {
        rtl::SetMainThread();
        foundation::StartGuiMessageQueue();
    }
    void TearDown() override { foundation::FinishGuiMessageQueue(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TOperationsEnvironment);

} // namespace
