#include "filesources/filesystem/FileSystemTreeBuilder.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

namespace filesources
{

namespace
{

uint64_t FileTimeValue(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void SetCommon(TFile& file, int64_t size, uint32_t attributes, uint64_t modification, uint64_t creation,
               uint64_t lastAccess)
{
    file.SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(attributes));
    file.SetSizeProperty(TFileSizeProperty::CreateWithSize((attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : size));
    file.SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateFromFileTime(modification));
    file.SetCreationTimeProperty(TFileCreationDateTimeProperty::CreateFromFileTime(creation));
    file.SetLastAccessTimeProperty(TFileLastAccessDateTimeProperty::CreateFromFileTime(lastAccess));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    {
        auto link = std::make_unique<TFileLinkProperty>();
        const std::string fullPath = file.GetFullPath();
        const int32_t targetAttributes = foundation::LinkTargetAttr(fullPath);
        link->SetIsValid(targetAttributes != -1);
        link->SetIsLinkToDirectory(targetAttributes != -1 ? (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                                          : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        link->SetLinkTo(foundation::ReadLinkTarget(fullPath));
        file.SetLinkProperty(std::move(link));
    }
}

} // namespace

std::unique_ptr<TFile> FileFromSearchRec(const std::string& path, const foundation::TSearchRecEx& rec)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(rec.Name);
    SetCommon(*file, rec.Size, rec.Attr, FileTimeValue(rec.FindData.ftLastWriteTime),
              FileTimeValue(rec.FindData.ftCreationTime), FileTimeValue(rec.FindData.ftLastAccessTime));
    return file;
}

std::unique_ptr<TFile> FileFromDisk(const std::string& fullPath)
{
    foundation::TFileAttributeDataEx data{};
    if (!FileSystemCalls().FileGetAttrEx(fullPath, data))
        throw rtl::Exception("File " + fullPath + " not found.");
    auto file = std::make_unique<TFile>();
    file->SetFullPath(foundation::StripTrailingDelimiter(fullPath));
    uint32_t attributes = data.attributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    {
        // Only name surrogates are links; other reparse points are plain files and folders.
        foundation::TSearchRecEx rec;
        if (foundation::FindFirst(fullPath, 0, rec) == 0)
            attributes = rec.Attr;
        foundation::FindClose(rec);
    }
    SetCommon(*file, static_cast<int64_t>(data.size), attributes, data.lastWriteTime, data.creationTime,
              data.lastAccessTime);
    return file;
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
    do
    {
        if (rec.Name != "." && rec.Name != "..")
            AddItem(FileFromSearchRec(directoryPath, rec), currentNode);
    } while (calls.FindNext(rec) == 0);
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
         foundation::IsPathWithin(target, linkPath, foundation::PathDepth::Any, foundation::PathEquality::Allowed)))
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
