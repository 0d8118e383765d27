// The tree builder of the local file system, and the files it makes from directory entries and from
// paths on disk.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceTreeBuilder.h"
#include "filesources/filesystem/FileSystemEntries.h"
#include "foundation/DirectoryEnumeration.h"

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

// `path` ends with a delimiter.
std::unique_ptr<TFile> FileFromSearchRec(const std::string& path, const foundation::TSearchRecEx& rec);
// Raises EFileNotFound-like rtl::Exception when the path cannot be read.
std::unique_ptr<TFile> FileFromDisk(const std::string& fullPath);

// One flat list of the selected items and everything below them (every item before its contents;
// links listed, never entered or counted), with the number of files and their size. With
// `excludeRootDir` the one selected directory's contents only; more than one item raises.
std::unique_ptr<TFiles> FillAndCount(const TFiles& files, bool countDirectories, bool excludeRootDir,
                                     int64_t& filesCount, int64_t& filesSize);

// The target name of a file under a rename mask; directories and links keep their names.
std::string ApplyRenameMask(const IFileSource* sourceFileSource, const TFile& file, std::string_view nameMask,
                            std::string_view extMask);

class TFileSystemTreeBuilder : public TFileSourceTreeBuilder
{
public:
    using TFileSourceTreeBuilder::TFileSourceTreeBuilder;

protected:
    void AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode) override;
    void AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode) override;
    // Makes the file of one directory entry; a test puts links of its own here.
    virtual std::unique_ptr<TFile> CreateFileFromSearchRec(const std::string& path,
                                                           const foundation::TSearchRecEx& rec);
    // Reads a followed link's target; a test puts a vanishing target here.
    virtual std::unique_ptr<TFile> CreateFileFromDisk(const std::string& fullPath);
    // The final target of a chain of links; empty for a broken chain or a loop.
    virtual std::string ResolveLinkChain(const std::string& fullPath);

private:
    // The folders being listed, outermost first: a link that leads back to one of them, or above one,
    // would be walked for ever.
    TFlatViewGuard m_walking;
};

} // namespace filesources
