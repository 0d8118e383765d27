#include "filesources/filesystem/FileSystemTreeBuilder.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

namespace filesources
{

// The file source builds files the same way for listings and for operations.
std::unique_ptr<TFile> FileFromSearchRec(const std::string& path, const foundation::TSearchRecEx& rec)
{
    return TFileSystemFileSource::CreateFileFromSearchRec(path, rec);
}

std::unique_ptr<TFile> FileFromDisk(const std::string& fullPath)
{
    return TFileSystemFileSource::CreateFileFromDisk(foundation::StripTrailingDelimiter(fullPath));
}

namespace
{

void ListForFill(const std::string& directory, bool countDirectories, TFiles& result, int64_t& count, int64_t& size)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TSearchRecEx rec;
    if (calls.FindFirst(directory + "*", 0, rec) == 0)
    {
        do
        {
            if (rec.Name == "." || rec.Name == "..")
                continue;
            std::unique_ptr<TFile> file = FileFromSearchRec(directory, rec);
            const bool link = file->IsLink();
            const bool folder = file->IsDirectory();
            const int64_t fileSize = file->GetSize();
            const std::string name = file->GetName();
            result.Add(std::move(file));
            if (link)
                continue;
            if (folder)
            {
                count += countDirectories;
                ListForFill(directory + name + "\\", countDirectories, result, count, size);
            }
            else
            {
                ++count;
                size += fileSize;
            }
        } while (calls.FindNext(rec) == 0);
    }
    calls.FindClose(rec);
}

} // namespace

std::unique_ptr<TFiles> FillAndCount(const TFiles& files, bool countDirectories, bool excludeRootDir,
                                     int64_t& filesCount, int64_t& filesSize)
{
    filesCount = 0;
    filesSize = 0;
    if (excludeRootDir)
    {
        if (files.GetCount() != 1)
            throw rtl::Exception("Only a single directory can be set with ExcludeRootDir=True");
        const std::string root = files[0]->GetFullPath();
        auto result = std::make_unique<TFiles>(root);
        ListForFill(root + "\\", countDirectories, *result, filesCount, filesSize);
        return result;
    }
    auto result = std::make_unique<TFiles>(files.GetPath());
    for (TFile* file : files)
    {
        foundation::TFileAttributeDataEx data{};
        if (FileSystemCalls().FileGetAttrEx(file->GetFullPath(), data))
        {
            file->SetSizeProperty(TFileSizeProperty::CreateWithSize(static_cast<int64_t>(data.size)));
            file->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(data.attributes));
            file->SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateWithDateTime(
                foundation::FileTimeToLocalDateTime(data.lastWriteTime)));
        }
        result->Add(file->Clone());
        if (file->IsLink())
            continue;
        if (file->IsDirectory())
        {
            filesCount += countDirectories;
            ListForFill(file->GetFullPath() + "\\", countDirectories, *result, filesCount, filesSize);
        }
        else
        {
            ++filesCount;
            filesSize += file->GetSizeProperty() ? file->GetSize() : 0;
        }
    }
    return result;
}

std::string ApplyRenameMask(const IFileSource* sourceFileSource, const TFile& file, std::string_view nameMask,
                            std::string_view extMask)
{
    const std::string name = sourceFileSource ? sourceFileSource->GetFileName(file) : file.GetName();
    if (file.IsDirectory() || file.IsLink())
        return name;
    return foundation::ApplyNameMask(name, nameMask, extMask);
}

void TFileSystemTreeBuilder::AddFilesInDirectory(const std::string& directoryPath, TFileTreeNode& currentNode)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TSearchRecEx rec;
    struct Closer
    {
        const TFileSystemCalls& calls;
        foundation::TSearchRecEx& rec;
        ~Closer() { calls.FindClose(rec); }
    } closer{calls, rec};
    if (calls.FindFirst(directoryPath + "*", 0, rec) != 0)
        return;
    m_walking.Enter(directoryPath);
    struct Leave
    {
        TFlatViewGuard& walking;
        ~Leave() { walking.Leave(); }
    } leave{m_walking};
    do
    {
        if (rec.Name != "." && rec.Name != "..")
            AddItem(CreateFileFromSearchRec(directoryPath, rec), currentNode);
    } while (calls.FindNext(rec) == 0);
}

std::unique_ptr<TFile> TFileSystemTreeBuilder::CreateFileFromSearchRec(const std::string& path,
                                                                       const foundation::TSearchRecEx& rec)
{
    return FileFromSearchRec(path, rec);
}

std::unique_ptr<TFile> TFileSystemTreeBuilder::CreateFileFromDisk(const std::string& fullPath)
{
    return FileFromDisk(fullPath);
}

std::string TFileSystemTreeBuilder::ResolveLinkChain(const std::string& fullPath)
{
    return foundation::ResolveLinkChain(fullPath);
}

void TFileSystemTreeBuilder::AddLinkTarget(std::unique_ptr<TFile> file, TFileTreeNode& currentNode)
{
    const std::string linkPath = file->GetFullPath();
    const std::string target = ResolveLinkChain(linkPath);
    if (target.empty() ||
        (file->IsLinkToDirectory() &&
         foundation::IsPathWithin(target, linkPath, foundation::PathDepth::Any, foundation::PathEquality::Allowed)) ||
        m_walking.LeadsBack(target))
    {
        AddLink(std::move(file), currentNode);
        return;
    }
    std::unique_ptr<TFile> targetFile;
    try
    {
        targetFile = CreateFileFromDisk(target);
    }
    catch (const rtl::Exception& e)
    {
        // The target went away after it was resolved: that one link is left out, the build goes on.
        const std::string text = "Error: skipped link " + linkPath + " -> " + target + ": " + e.what();
        LogDebug(text);
        if (OperationSettings().LogOptions & kLogErrors)
            LogWrite(nullptr, text, TLogMessageType::Error, true, true);
        return;
    }
    TFileTreeNode& node = AddNode(std::move(file), currentNode);
    NodeData(currentNode).SubnodesHaveLinks = true;
    AddItem(std::move(targetFile), node);
}

} // namespace filesources
