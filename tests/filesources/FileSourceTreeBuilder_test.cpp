#include "filesources/FileSourceTreeBuilder.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace filesources;

constexpr uint32_t kDir = 0x10;
constexpr uint32_t kLink = 0x400;

std::unique_ptr<TFile> MakeFile(const std::string& path, const std::string& name, uint32_t attributes, int64_t size)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(name);
    file->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(attributes));
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(size));
    return file;
}

// Directories in memory: folder path (with its '\') to its entries.
struct TEntry
{
    std::string name;
    uint32_t attributes;
    int64_t size;
};

class TMemoryTreeBuilder : public TFileSourceTreeBuilder
{
public:
    TMemoryTreeBuilder(std::map<std::string, std::vector<TEntry>> folders, TAskQuestionFunction ask = {})
        : TFileSourceTreeBuilder(std::move(ask), [this] { ++checks; })
        , m_folders(std::move(folders))
    {
    }
    int checks = 0;
    int followed = 0;

protected:
    void AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode) override
    {
        for (const TEntry& entry : m_folders[directoryPath])
            AddItem(MakeFile(directoryPath, entry.name, entry.attributes, entry.size), currentNode);
    }
    void AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode) override
    {
        ++followed;
        TFileTreeNode& node = AddNode(std::move(file), currentNode);
        NodeData(currentNode).SubnodesHaveLinks = true;
        AddItem(MakeFile("C:\\t\\", "target", 0, 7), node);
    }

private:
    std::map<std::string, std::vector<TEntry>> m_folders;
};

class TAcceptAll : public TFindFileChecks
{
public:
    bool CheckDirectoryName(std::string_view) const override { return true; }
    bool CheckDirectoryNameEx(std::string_view, std::string_view) const override { return true; }
    bool CheckFile(const TFile& file) const override { return file.GetName() != "rejected.txt"; }
};

class TDepthTemplate : public TSearchTemplate
{
public:
    explicit TDepthTemplate(int depth)
        : m_depth(depth)
    {
    }
    int SearchDepth() const override { return m_depth; }
    std::unique_ptr<TFindFileChecks> PrepareChecks() const override { return std::make_unique<TAcceptAll>(); }

private:
    int m_depth;
};

std::unique_ptr<TFiles> Selection(std::vector<TEntry> entries)
{
    auto files = std::make_unique<TFiles>("C:\\s\\");
    for (const TEntry& entry : entries)
        files->Add(MakeFile("C:\\s\\", entry.name, entry.attributes, entry.size));
    return files;
}

TEST(FileSourceTreeBuilder, CountsFilesDirectoriesAndBytesWithAndWithoutRecursion)
{
    const std::map<std::string, std::vector<TEntry>> folders{{"C:\\s\\D\\", {{"x", 0, 5}, {"y", 0, 5}}}};
    for (const bool recursive : {true, false})
    {
        SCOPED_TRACE(recursive);
        TMemoryTreeBuilder builder(folders);
        builder.Recursive = recursive;
        builder.BuildFromFiles(*Selection({{"f", 0, 10}, {"D", kDir, 0}}));
        EXPECT_EQ(builder.FilesCount, recursive ? 3 : 1);
        EXPECT_EQ(builder.DirectoriesCount, 1);
        EXPECT_EQ(builder.FilesSize, recursive ? 20 : 10);
        EXPECT_EQ(builder.CurrentDepth, 0);
        std::unique_ptr<TFileTreeNode> tree = builder.ReleaseTree();
        ASSERT_EQ(tree->GetSubNodesCount(), 2);
        EXPECT_EQ(NodeData(*tree->GetSubNode(1)).Recursive, recursive);
        EXPECT_EQ(tree->GetSubNode(1)->GetSubNodesCount(), recursive ? 2 : 0);
    }

    TMemoryTreeBuilder excluding({{"C:\\s\\D\\", {{"a.txt", 0, 1}, {"sub", kDir, 0}}}});
    excluding.ExcludeRootDir = true;
    excluding.BuildFromFiles(*Selection({{"D", kDir, 0}}));
    ASSERT_EQ(excluding.Tree()->GetSubNodesCount(), 2);
    EXPECT_EQ(excluding.Tree()->GetSubNode(0)->GetFile()->GetName(), "a.txt");
    EXPECT_EQ(excluding.DirectoriesCount, 1) << "only sub";
}

TEST(FileSourceTreeBuilder, AllAndSkipAllAnswersHoldForTheRestOfTheBuild)
{
    struct Case
    {
        TFileSourceOperationUIResponse answer;
        int followed;
        TSymLinkOption after;
    };
    for (const Case& c : {Case{fsourAll, 3, sloFollow}, Case{fsourSkipAll, 0, sloDontFollow}})
    {
        int asked = 0;
        TMemoryTreeBuilder builder(
            {{"C:\\s\\D\\", {{"l2", kLink, 0}, {"l3", kLink, 0}}}},
            [&](const std::string&, const std::string& question, const TFileSourceOperationUIResponses& responses,
                TFileSourceOperationUIResponse, TFileSourceOperationUIResponse)
            {
                ++asked;
                EXPECT_EQ(question, "Follow symlink \"l1\"?");
                EXPECT_EQ(responses, (TFileSourceOperationUIResponses{fsourYes, fsourAll, fsourNo, fsourSkipAll}));
                return c.answer;
            });
        builder.BuildFromFiles(*Selection({{"l1", kLink, 0}, {"D", kDir, 0}}));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(builder.followed, c.followed);
        EXPECT_EQ(builder.SymLinkOption, c.after);
        EXPECT_EQ(builder.FilesCount, 3) << "a link counts as one file, followed its target does";
        EXPECT_TRUE(NodeData(*builder.Tree()).SubnodesHaveLinks) << "carried up through D";
    }

    TMemoryTreeBuilder invalid({}, [](auto&&...) { return fsourOk; });
    EXPECT_THROW(
        {
            try
            {
                invalid.BuildFromFiles(*Selection({{"l", kLink, 0}}));
            }
            catch (const rtl::Exception& e)
            {
                EXPECT_STREQ(e.what(), "Invalid user response");
                throw;
            }
        },
        rtl::Exception);
}

TEST(FileSourceTreeBuilder, TemplateDepthAndExclusionsRemoveEmptyDirectoriesAndMarkAncestors)
{
    const std::map<std::string, std::vector<TEntry>> folders{
        {"C:\\s\\A\\", {{"f", 0, 1}, {"B", kDir, 0}, {"rejected.txt", 0, 9}}},
        {"C:\\s\\A\\B\\", {{"deep", 0, 1}}},
        {"C:\\s\\E\\", {{"B", kDir, 0}}}};
    TDepthTemplate depth0(0);
    for (const bool exclude : {false, true})
    {
        SCOPED_TRACE(exclude);
        TMemoryTreeBuilder builder(folders);
        builder.SearchTemplate = &depth0;
        builder.ExcludeEmptyTemplateDirectories = exclude;
        builder.BuildFromFiles(*Selection({{"A", kDir, 0}, {"E", kDir, 0}}));
        const TFileTreeNode& root = *builder.Tree();
        ASSERT_EQ(root.GetSubNodesCount(), exclude ? 1 : 2) << "E held only B";
        const TFileTreeNode& a = *root.GetSubNode(0);
        ASSERT_EQ(a.GetSubNodesCount(), exclude ? 1 : 2) << "f, and B not entered";
        EXPECT_EQ(a.GetSubNode(0)->GetFile()->GetName(), "f");
        EXPECT_TRUE(NodeData(a).SubnodesHaveExclusions);
        EXPECT_TRUE(NodeData(root).SubnodesHaveExclusions);
        EXPECT_EQ(builder.FilesCount, 1) << "the rejected file is not counted";
        EXPECT_EQ(builder.DirectoriesCount, 4) << "removed directories stay counted";
    }
}

} // namespace
