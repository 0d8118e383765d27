// Turns the items an operation was given into a tree of nodes, a directory's contents below it, while
// counting files, directories and bytes, applying the link policy and a search template's filter.
// Derived builders supply the listing of one directory and the following of one link.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/SearchTemplate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TFileTreeNodeData : public TFileTreeNodeObject
{
public:
    explicit TFileTreeNodeData(bool recursive) noexcept
        : Recursive(recursive)
    {
    }
    // False on a directory means its contents were never listed, not that it is empty.
    bool Recursive;
    bool SubnodesHaveLinks = false;
    bool SubnodesHaveExclusions = false;
};

// The node's data; every node a builder made has one.
TFileTreeNodeData& NodeData(const TFileTreeNode& node);

using TAskQuestionFunction = std::function<TFileSourceOperationUIResponse(
    const std::string& message, const std::string& question, const TFileSourceOperationUIResponses& responses,
    TFileSourceOperationUIResponse defaultOK, TFileSourceOperationUIResponse defaultCancel)>;
using TCheckOperationStateFunction = std::function<void()>;

class TFileSourceTreeBuilder
{
public:
    TFileSourceTreeBuilder(TAskQuestionFunction askQuestion, TCheckOperationStateFunction checkOperationState);
    virtual ~TFileSourceTreeBuilder();
    TFileSourceTreeBuilder(const TFileSourceTreeBuilder&) = delete;
    TFileSourceTreeBuilder& operator=(const TFileSourceTreeBuilder&) = delete;

    // The list is not changed: its files are cloned into the tree.
    void BuildFromFiles(const TFiles& files);
    // Lists the directory of a node of an earlier tree into that node; the node must carry data.
    void BuildFromNode(TFileTreeNode& node);
    std::unique_ptr<TFileTreeNode> ReleaseTree() noexcept { return std::move(m_filesTree); }
    TFileTreeNode* Tree() const noexcept { return m_filesTree.get(); }

    // Takes the file: it becomes the new node's, or is dropped when the filter rejects it.
    void AddItem(std::unique_ptr<TFile> file, TFileTreeNode& currentNode);

    int64_t FilesCount = 0;
    int64_t DirectoriesCount = 0;
    int64_t FilesSize = 0;
    int CurrentDepth = 0;
    bool ExcludeRootDir = false;
    const TSearchTemplate* SearchTemplate = nullptr; // not owned
    bool ExcludeEmptyTemplateDirectories = false;
    TSymLinkOption SymLinkOption = sloAsk;
    bool Recursive = true;

protected:
    // `directoryPath` ends with a delimiter; calls AddItem for every entry but "." and "..".
    virtual void AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode) = 0;
    virtual void AddLink(std::unique_ptr<TFile> file, TFileTreeNode& currentNode);
    // Adds a node for the link with the target below it, or AddLink when it cannot be followed.
    virtual void AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode) = 0;

    TFileTreeNode& AddNode(std::unique_ptr<TFile> file, TFileTreeNode& parent);

    std::string RootDir;

private:
    void AddFile(std::unique_ptr<TFile> file, TFileTreeNode& currentNode);
    void AddDirectory(std::unique_ptr<TFile> file, TFileTreeNode& currentNode);
    void AddLinkByOption(std::unique_ptr<TFile> file, TFileTreeNode& currentNode);
    bool PassesFilter(const TFile& file) const;

    std::unique_ptr<TFileTreeNode> m_filesTree;
    TFileTreeNode* m_borrowedTree = nullptr;
    std::unique_ptr<TFindFileChecks> m_fileChecks;
    TAskQuestionFunction m_askQuestion;
    TCheckOperationStateFunction m_checkOperationState;
};

} // namespace filesources
