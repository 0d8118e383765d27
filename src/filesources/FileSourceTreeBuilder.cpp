/*
 * Builds the node tree by mutual recursion between this class and its derived builder. AddItem
 * filters an entry and sends it to the link, directory or file path; AddDirectory has the derived
 * AddFilesInDirectory list the contents, which calls AddItem again for each entry. Counters grow
 * along the way, and flags in the node data record links and exclusions so that parents know about
 * them. Both build methods reset the counters, but a link policy changed by an answer stays for
 * later builds.
 */
#include "filesources/FileSourceTreeBuilder.h"

#include "filesources/Services.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace
{
const TResourceString rsmsgfollowsymlink{"ulng.rsmsgfollowsymlink", "Follow symlink \"%s\"?"};
}

// Returns a changeable reference even from a const node, which is how flags are set on parents. It
// throws if the data is absent or of another type.
TFileTreeNodeData& NodeData(const TFileTreeNode& node)
{
    auto* data = dynamic_cast<TFileTreeNodeData*>(node.GetData());
    if (!data)
        throw rtl::Exception("Tree node without data");
    return *data;
}

TFileSourceTreeBuilder::TFileSourceTreeBuilder(TAskQuestionFunction askQuestion,
                                               TCheckOperationStateFunction checkOperationState)
    : m_askQuestion(std::move(askQuestion))
    , m_checkOperationState(std::move(checkOperationState))
{
}

TFileSourceTreeBuilder::~TFileSourceTreeBuilder() = default;

void TFileSourceTreeBuilder::BuildFromFiles(const TFiles& files)
{
    m_filesTree = std::make_unique<TFileTreeNode>();
    m_filesTree->SetData(std::make_unique<TFileTreeNodeData>(Recursive));
    FilesSize = FilesCount = DirectoriesCount = 0;
    CurrentDepth = 0;
    RootDir = files.GetPath();
    // Dropped first so that checks prepared for an earlier template do not outlive it when no
    // template is set now.
    m_fileChecks.reset();
    if (SearchTemplate)
        m_fileChecks = SearchTemplate->PrepareChecks();

    // The contents of the listed directories go straight under the root. The directories
    // themselves get no node, are not counted and are not filtered, and plain files in the list
    // are passed over.
    if (ExcludeRootDir)
    {
        for (const TFile* file : files)
            if (file->IsDirectory())
                AddFilesInDirectory(file->GetFullPath() + "\\", *m_filesTree);
        return;
    }
    for (const TFile* file : files)
        AddItem(file->Clone(), *m_filesTree);
}

void TFileSourceTreeBuilder::BuildFromNode(TFileTreeNode& node)
{
    FilesSize = FilesCount = DirectoriesCount = 0;
    CurrentDepth = 0;
    m_borrowedTree = &node;
    RootDir = node.GetFile() ? node.GetFile()->GetPath() : std::string();
    // The node may have been made without listing its contents; its mark has to follow the current
    // setting now that they are being listed.
    NodeData(node).Recursive = Recursive;
    struct Restore
    {
        TFileTreeNode*& tree;
        ~Restore() { tree = nullptr; }
    } restore{m_borrowedTree};
    AddFilesInDirectory(node.GetFile()->GetFullPath() + "\\", node);
}

TFileTreeNode& TFileSourceTreeBuilder::AddNode(std::unique_ptr<TFile> file, TFileTreeNode& parent)
{
    TFileTreeNode* node = parent.GetSubNode(parent.AddSubNode(std::move(file)));
    // Data is attached at once because NodeData throws on a node without it, and adding children
    // sets flags through it.
    node->SetData(std::make_unique<TFileTreeNodeData>(Recursive));
    return *node;
}

bool TFileSourceTreeBuilder::PassesFilter(const TFile& file) const
{
    if (!SearchTemplate || !m_fileChecks)
        return true;
    // Directories, and links to them, are judged by name and by path relative to the search root;
    // everything else goes through the full file check.
    if (file.IsDirectory() || file.IsLinkToDirectory())
        return m_fileChecks->CheckDirectoryName(file.GetName()) &&
               m_fileChecks->CheckDirectoryNameEx(file.GetFullPath(), RootDir);
    return m_fileChecks->CheckFile(file);
}

void TFileSourceTreeBuilder::AddItem(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    if (!PassesFilter(*file))
    {
        // The rejected file is destroyed on return; this flag is the only trace that the node's
        // contents are incomplete.
        NodeData(currentNode).SubnodesHaveExclusions = true;
        return;
    }
    // Links are tested before directories so that a link that also reports itself as a directory
    // obeys the link policy instead of being descended into.
    if (file->IsLink())
        AddLinkByOption(std::move(file), currentNode);
    else if (file->IsDirectory())
        AddDirectory(std::move(file), currentNode);
    else
        AddFile(std::move(file), currentNode);
}

void TFileSourceTreeBuilder::AddFile(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    // Read before the file is moved into its node. A file without a size property is counted but
    // adds 0 bytes.
    const int64_t size = file->GetSizeProperty() ? file->GetSize() : 0;
    AddNode(std::move(file), currentNode);
    ++FilesCount;
    FilesSize += size;
    if (m_checkOperationState)
        m_checkOperationState();
}

void TFileSourceTreeBuilder::AddLink(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    AddNode(std::move(file), currentNode);
    NodeData(currentNode).SubnodesHaveLinks = true;
    // A link kept as a link counts as one file and adds nothing to FilesSize.
    ++FilesCount;
}

void TFileSourceTreeBuilder::AddDirectory(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    // Copied now, since the file is moved into the node on the next line.
    const std::string fullPath = file->GetFullPath();
    TFileTreeNode& node = AddNode(std::move(file), currentNode);
    ++DirectoriesCount;
    if (!Recursive)
        return;
    // A negative depth means no limit. With depth 0, a top directory is listed (0 >= 0), but its
    // subdirectories are met at CurrentDepth 1 and get only a node, without contents.
    if (!SearchTemplate || SearchTemplate->SearchDepth() < 0 || SearchTemplate->SearchDepth() >= CurrentDepth)
    {
        ++CurrentDepth;
        // Restores the depth even when the listing throws, for instance from an invalid answer
        // about a link.
        struct Leave
        {
            int& depth;
            ~Leave() { --depth; }
        } leave{CurrentDepth};
        AddFilesInDirectory(fullPath + "\\", node);
    }
    const TFileTreeNodeData& data = NodeData(node);
    if (SearchTemplate && ExcludeEmptyTemplateDirectories && node.GetSubNodesCount() == 0)
    {
        for (int i = currentNode.GetSubNodesCount() - 1; i >= 0; --i)
            if (currentNode.GetSubNode(i) == &node)
            {
                // The node is found by address and removed, so neither `node` nor `data` may be
                // used after this; hence the return before the flags are merged.
                currentNode.RemoveSubNode(i);
                break;
            }
        NodeData(currentNode).SubnodesHaveExclusions = true;
        return;
    }
    TFileTreeNodeData& parent = NodeData(currentNode);
    // Each directory passes its flags one level up after its own listing is done, so a link deep
    // in the tree ends up marked on every directory above it and on the root.
    parent.SubnodesHaveLinks = parent.SubnodesHaveLinks || data.SubnodesHaveLinks;
    parent.SubnodesHaveExclusions = parent.SubnodesHaveExclusions || data.SubnodesHaveExclusions;
}

void TFileSourceTreeBuilder::AddLinkByOption(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    switch (SymLinkOption)
    {
    case sloFollow:
        AddLinkTarget(std::move(file), currentNode);
        return;
    case sloDontFollow:
        AddLink(std::move(file), currentNode);
        return;
    case sloAsk:
        break;
    default:
        throw rtl::Exception("Invalid symlink option");
    }
    // Without a question callback the answer is No, and the link is added unfollowed.
    const TFileSourceOperationUIResponse answer =
        m_askQuestion ? m_askQuestion({}, rtl::Format(LoadResString(rsmsgfollowsymlink), {file->GetName()}),
                                      {fsourYes, fsourAll, fsourNo, fsourSkipAll}, fsourYes, fsourNo)
                      : fsourNo;
    switch (answer)
    {
    case fsourAll:
        // Changing the option itself makes the answer hold for all later links, which then no
        // longer reach the question.
        SymLinkOption = sloFollow;
        [[fallthrough]];
    case fsourYes:
        AddLinkTarget(std::move(file), currentNode);
        return;
    case fsourSkipAll:
        SymLinkOption = sloDontFollow;
        [[fallthrough]];
    case fsourNo:
        AddLink(std::move(file), currentNode);
        return;
    default:
        throw rtl::Exception("Invalid user response");
    }
}

} // namespace filesources
