// The tree builder of the local file system, and the files it makes from directory entries and from
// paths on disk.
#pragma once

#include "filesources/FileSourceTreeBuilder.h"
#include "foundation/DirectoryEnumeration.h"

#include <memory>
#include <string>

namespace filesources
{

// `path` ends with a delimiter.
std::unique_ptr<TFile> FileFromSearchRec(const std::string& path, const foundation::TSearchRecEx& rec);
// Raises EFileNotFound-like rtl::Exception when the path cannot be read.
std::unique_ptr<TFile> FileFromDisk(const std::string& fullPath);

class TFileSystemTreeBuilder : public TFileSourceTreeBuilder
{
public:
    using TFileSourceTreeBuilder::TFileSourceTreeBuilder;

protected:
    void AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode) override;
    void AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode) override;
    // Reads a followed link's target; a test puts a vanishing target here.
    virtual std::unique_ptr<TFile> CreateFileFromDisk(const std::string& fullPath);
    // The final target of a chain of links; empty for a broken chain or a loop.
    virtual std::string ResolveLinkChain(const std::string& fullPath);
};

} // namespace filesources
