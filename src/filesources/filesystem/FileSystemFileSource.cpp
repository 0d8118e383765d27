#include "filesources/filesystem/FileSystemFileSource.h"

#include "config/ConfigPaths.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSystemFileSourceWatcher.h"
#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "filesources/filesystem/FileSystemCalcStatisticsOperation.h"
#include "filesources/filesystem/FileSystemCombineOperation.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemCreateDirectoryOperation.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "filesources/filesystem/FileSystemEntries.h"
#include "filesources/filesystem/FileSystemExecuteOperation.h"
#include "filesources/filesystem/FileSystemListOperation.h"
#include "filesources/filesystem/FileSystemSetFilePropertyOperation.h"
#include "filesources/filesystem/FileSystemSplitOperation.h"
#include "filesources/filesystem/FileSystemWipeOperation.h"
#include "filesources/filesystem/SystemLinkInspector.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/Drives.h"
#include "foundation/FilePrimitives.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

namespace filesources
{

namespace
{

const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};
const TResourceString rsmsglogmkdir{"ulng.rsmsglogmkdir", "Create directory %s"};

// The smallest date-time value: a change time that could not be read.
constexpr rtl::TDateTime kMinDateTime = -693593.99999999;

const TFilePropertiesTypes& FindRecordProperties()
{
    static const TFilePropertiesTypes s_types{fpSize, fpAttributes, fpModificationTime, fpCreationTime,
                                              fpLastAccessTime};
    return s_types;
}

uint64_t JoinFileTime(const FILETIME& time) noexcept
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TFindEntry EntryOf(const WIN32_FIND_DATAW& data, std::string_view name) noexcept
{
    TFindEntry entry;
    entry.name = name;
    entry.attributes = data.dwFileAttributes;
    entry.reparseTag = data.dwReserved0;
    entry.size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    entry.creationTime = JoinFileTime(data.ftCreationTime);
    entry.lastAccessTime = JoinFileTime(data.ftLastAccessTime);
    entry.lastWriteTime = JoinFileTime(data.ftLastWriteTime);
    return entry;
}

// The folder entry of one path; false when it can't be found.
bool ReadFindRecord(std::string_view fullPath, WIN32_FIND_DATAW& data)
{
    const HANDLE find = ::FindFirstFileExW(foundation::ToLongPathUtf16(fullPath).c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(find);
    return true;
}

std::string ExtensionKey(const TFile& file)
{
    return rtl::Utf8LowerCase(file.GetExtension());
}

TFileSystemFileSourceWatcher& WatcherInstance()
{
    static TFileSystemFileSourceWatcher s_watcher;
    return s_watcher;
}

TFileSystemFileSourceProcessor& ProcessorInstance()
{
    static TFileSystemFileSourceProcessor s_processor;
    return s_processor;
}

} // namespace

TFileSystemFileSource::TFileSystemFileSource()
    : TFileSystemFileSource("TFileSystemFileSource")
{
}

TFileSystemFileSource::TFileSystemFileSource(std::string className)
    : TLocalFileSource(std::move(className))
    , m_description(std::make_unique<TDescription>(false))
{
    SetOperationClass(fsoList, &TFileSourceOperationClass::Of<TFileSystemListOperation>());
    // The copy and move dialogs find their option frames through these.
    SetOperationClass(fsoCopy, &TFileSourceOperationClass::Of<TFileSystemCopyOperation>());
    SetOperationClass(fsoCopyIn, &TFileSourceOperationClass::Of<TFileSystemCopyInOperation>());
    SetOperationClass(fsoCopyOut, &TFileSourceOperationClass::Of<TFileSystemCopyOutOperation>());
    SetOperationClass(fsoMove, &TFileSourceOperationClass::Of<TFileSystemMoveOperation>());
}

TFileSystemFileSource::~TFileSystemFileSource() = default;

IFileSystemFileSourceRef TFileSystemFileSource::GetSharedInstance()
{
    if (TFileSourceManager* manager = FileSourceManager())
    {
        const IFileSourceRef found = manager->Find<TFileSystemFileSource>("");
        if (auto* source = dynamic_cast<IFileSystemFileSource*>(found.Get()))
            return IFileSystemFileSourceRef(source);
    }
    return IFileSystemFileSourceRef(new TFileSystemFileSource());
}

std::unique_ptr<TFile> TFileSystemFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->EmplaceProperty<TNtfsFileAttributesProperty>(fpAttributes, 0);
    file->EmplaceProperty<TFileSizeProperty>(fpSize, 0);
    file->EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime);
    file->EmplaceProperty<TFileCreationDateTimeProperty>(fpCreationTime);
    file->EmplaceProperty<TFileLastAccessDateTimeProperty>(fpLastAccessTime);
    file->EmplaceProperty<TFileLinkProperty>(fpLink);
    file->SetOwnerProperty(std::make_unique<TFileOwnerProperty>());
    file->SetTypeProperty(std::make_unique<TFileTypeProperty>());
    file->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    return file;
}

std::unique_ptr<TFile> TFileSystemFileSource::CreateFileFromDisk(std::string_view fullPath)
{
    WIN32_FIND_DATAW data;
    // The enumeration would match a wildcard against the folder and answer with another file.
    if (foundation::ContainsWildcards(foundation::ExtractNamePart(fullPath)) || !ReadFindRecord(fullPath, data))
        throw EFileNotFound(std::string(fullPath));
    auto file = std::make_unique<TFile>(foundation::ExtractDirPart(fullPath));
    FillFromFindEntry(*file, std::string(fullPath), EntryOf(data, {}), SystemLinkInspector());
    file->SetFullPath(fullPath);
    return file;
}

std::unique_ptr<TFile> TFileSystemFileSource::CreateFileFromSearchRec(std::string_view directoryPath,
                                                                      const foundation::TSearchRecEx& searchRec)
{
    TFindEntry entry = EntryOf(searchRec.FindData, searchRec.Name);
    entry.attributes = searchRec.Attr;
    entry.size = searchRec.Size;
    return CreateFileFromFindEntry(directoryPath, entry, SystemLinkInspector());
}

std::unique_ptr<TFiles> TFileSystemFileSource::CreateFilesFromDisk(std::string_view basePath,
                                                                   const std::vector<std::string>* paths)
{
    auto files = std::make_unique<TFiles>(basePath);
    if (paths != nullptr)
    {
        for (const std::string& path : *paths)
            files->Add(CreateFileFromDisk(path));
    }
    return files;
}

TFileSourceWatcher* TFileSystemFileSource::Watcher()
{
    return &WatcherInstance();
}

TFileSourceProcessor* TFileSystemFileSource::Processor()
{
    return &ProcessorInstance();
}

std::string TFileSystemFileSource::GetCurrentWorkingDirectory() const
{
    std::string directory = foundation::GetCurrentDir();
    if (!directory.empty() && directory.back() != '\\')
        directory += '\\';
    return directory;
}

bool TFileSystemFileSource::SetCurrentWorkingDirectory(std::string_view path)
{
    return foundation::DirectoryExists(path) && foundation::SetCurrentDir(path);
}

TFilePropertiesTypes TFileSystemFileSource::GetSupportedFileProperties() const
{
    TFilePropertiesTypes types = TLocalFileSource::GetSupportedFileProperties();
    for (const TFilePropertyType type :
         {fpSize, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime, fpLink})
        types.Include(type);
    return types;
}

TFilePropertiesTypes TFileSystemFileSource::GetRetrievableFileProperties() const
{
    TFilePropertiesTypes types = TLocalFileSource::GetRetrievableFileProperties();
    types.Include(fpName);
    for (int type = fpSize; type <= fpComment; ++type)
        types.Include(static_cast<TFilePropertyType>(type));
    for (int type = 128; type <= 255; ++type)
        types.Include(static_cast<TFilePropertyType>(type));
    return types;
}

TFileSourceOperationTypes TFileSystemFileSource::ImplementedOperations()
{
    return {fsoList,
            fsoCopy,
            fsoCopyIn,
            fsoCopyOut,
            fsoMove,
            fsoDelete,
            fsoWipe,
            fsoSplit,
            fsoCombine,
            fsoCalcChecksum,
            fsoCalcStatistics,
            fsoSetFileProperty,
            fsoCreateDirectory,
            fsoExecute};
}

TFileSourceOperationTypes TFileSystemFileSource::GetOperationsTypes() const
{
    return ImplementedOperations();
}

TFileSourceProperties TFileSystemFileSource::GetProperties() const
{
    return {fspDirectAccess, fspListFlatView, fspTopLevel};
}

std::string TFileSystemFileSource::CachedTypeName(const TFile& file, const std::string& fullPath)
{
    if (file.IsDirectory())
        return foundation::GetFileTypeName(fullPath);
    const std::string key = ExtensionKey(file);
    {
        const std::lock_guard lock(m_typeNamesLock);
        if (const auto found = m_typeNames.find(key); found != m_typeNames.end())
            return found->second;
    }
    std::string typeName = foundation::GetFileTypeName(fullPath);
    // An empty text may be a passing failure: it is asked again next time.
    if (!typeName.empty())
    {
        const std::lock_guard lock(m_typeNamesLock);
        m_typeNames.emplace(key, typeName);
    }
    return typeName;
}

void TFileSystemFileSource::RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                                               const std::vector<std::string>& variantNames)
{
    const TFilePropertiesTypes wanted = types - file.GetAssignedProperties();
    if (wanted.IsEmpty())
        return;
    const std::string fullPath = file.GetFullPath();

    const TFileAttributesProperty* attributes = file.GetAttributesProperty();
    const bool linkNeedsRecord =
        wanted.Contains(fpLink) &&
        (attributes == nullptr || (attributes->GetAttributes() & FILE_ATTRIBUTE_REPARSE_POINT));
    WIN32_FIND_DATAW data{};
    if (!(wanted * FindRecordProperties()).IsEmpty() || linkNeedsRecord)
    {
        if (!ReadFindRecord(fullPath, data))
            throw EFileNotFound(fullPath);
        const TFindEntry entry = EntryOf(data, {});
        const uint32_t cleaned = foundation::CorrectReparseAttribute(entry.attributes, entry.reparseTag);
        if (!file.GetAttributesProperty())
            file.SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(cleaned));
        if (!file.GetSizeProperty())
            file.SetSizeProperty(std::make_unique<TFileSizeProperty>(entry.size));
        if (!file.GetModificationTimeProperty())
            file.SetModificationTimeProperty(
                TFileModificationDateTimeProperty::CreateFromFileTime(entry.lastWriteTime));
        if (!file.GetCreationTimeProperty())
            file.SetCreationTimeProperty(TFileCreationDateTimeProperty::CreateFromFileTime(entry.creationTime));
        if (!file.GetLastAccessTimeProperty())
            file.SetLastAccessTimeProperty(TFileLastAccessDateTimeProperty::CreateFromFileTime(entry.lastAccessTime));
    }

    if (wanted.Contains(fpLink))
    {
        file.SetLinkProperty(std::make_unique<TFileLinkProperty>());
        const TFileAttributesProperty* current = file.GetAttributesProperty();
        const uint32_t value = current ? current->GetAttributes() : 0;
        if ((value & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            FillLinkProperty(fullPath, file, data.dwReserved0, value, SystemLinkInspector());
    }
    if (wanted.Contains(fpOwner))
    {
        auto owner = std::make_unique<TFileOwnerProperty>();
        std::string ownerName;
        std::string groupName;
        if (foundation::GetFileOwner(fullPath, ownerName, groupName))
        {
            owner->OwnerStr = std::move(ownerName);
            owner->GroupStr = std::move(groupName);
        }
        file.SetOwnerProperty(std::move(owner));
    }
    if (wanted.Contains(fpType))
    {
        auto type = std::make_unique<TFileTypeProperty>();
        type->SetValue(CachedTypeName(file, fullPath));
        file.SetTypeProperty(std::move(type));
    }
    if (wanted.Contains(fpCompressedSize))
    {
        const uint64_t size = foundation::GetCompressedFileSize(fullPath);
        file.SetCompressedSizeProperty(TFileCompressedSizeProperty::CreateWithSize(static_cast<int64_t>(size)));
    }
    if (wanted.Contains(fpChangeTime))
    {
        auto change = std::make_unique<TFileChangeDateTimeProperty>(kMinDateTime);
        uint64_t changeTime = 0;
        const bool valid = foundation::GetFileChangeTime(fullPath, changeTime);
        if (valid)
            change->SetValue(foundation::FileTimeToLocalDateTime(changeTime));
        change->SetIsValid(valid);
        file.SetChangeTimeProperty(std::move(change));
    }
    if (wanted.Contains(fpComment))
    {
        auto comment = std::make_unique<TFileCommentProperty>();
        {
            const std::lock_guard lock(m_descriptionLock);
            comment->SetValue(m_description->ReadDescription(fullPath));
        }
        file.SetCommentProperty(std::move(comment));
    }
    for (int type = 128; type <= 255; ++type)
    {
        const auto propertyType = static_cast<TFilePropertyType>(type);
        const size_t index = static_cast<size_t>(type - 128);
        if (!wanted.Contains(propertyType) || index >= variantNames.size())
            continue;
        auto variant = std::make_unique<TFileVariantProperty>(variantNames[index]);
        variant->SetValue(GetVariantFileProperty(variantNames[index], file, *this));
        file.SetProperty(propertyType, std::move(variant));
    }
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TFileSystemListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCopyOperation(const TFiles& files,
                                                                                 std::string_view targetPath)
{
    const IFileSourceRef self(this);
    return std::make_unique<TFileSystemCopyOperation>(self, self, files.Clone(), targetPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCopyInOperation(
    const IFileSourceRef& sourceFileSource, const TFiles& files, std::string_view targetPath)
{
    return std::make_unique<TFileSystemCopyInOperation>(sourceFileSource, IFileSourceRef(this), files.Clone(),
                                                        targetPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCopyOutOperation(
    const IFileSourceRef& targetFileSource, const TFiles& files, std::string_view targetPath)
{
    return std::make_unique<TFileSystemCopyOutOperation>(IFileSourceRef(this), targetFileSource, files.Clone(),
                                                         targetPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateMoveOperation(const TFiles& files,
                                                                                 std::string_view targetPath)
{
    return std::make_unique<TFileSystemMoveOperation>(IFileSourceRef(this), files.Clone(), targetPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateDeleteOperation(const TFiles& files)
{
    return std::make_unique<TFileSystemDeleteOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateWipeOperation(const TFiles& files)
{
    return std::make_unique<TFileSystemWipeOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateSplitOperation(const TFile& file,
                                                                                  std::string_view targetPath)
{
    return std::make_unique<TFileSystemSplitOperation>(IFileSourceRef(this), file.Clone(), targetPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCombineOperation(const TFiles& files,
                                                                                    std::string_view targetFile)
{
    return std::make_unique<TFileSystemCombineOperation>(IFileSourceRef(this), files.Clone(), targetFile);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCreateDirectoryOperation(
    std::string_view basePath, std::string_view directoryPath)
{
    return std::make_unique<TFileSystemCreateDirectoryOperation>(IFileSourceRef(this), basePath, directoryPath);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateExecuteOperation(const TFile& file,
                                                                                    std::string_view currentPath,
                                                                                    std::string_view verb)
{
    return std::make_unique<TFileSystemExecuteOperation>(IFileSourceRef(this), file.Clone(), currentPath, verb);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCalcChecksumOperation(const TFiles& files,
                                                                                         std::string_view targetPath,
                                                                                         std::string_view targetMask)
{
    return std::make_unique<TFileSystemCalcChecksumOperation>(IFileSourceRef(this), files.Clone(), targetPath,
                                                              targetMask);
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return std::make_unique<TFileSystemCalcStatisticsOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TFileSystemFileSource::CreateSetFilePropertyOperation(
    const TFiles& files, const TFileProperties& properties)
{
    TFileProperties copies;
    for (size_t i = 0; i < copies.size(); ++i)
        if (properties[i])
            copies[i] = properties[i]->Clone();
    return std::make_unique<TFileSystemSetFilePropertyOperation>(IFileSourceRef(this), files.Clone(),
                                                                 std::move(copies));
}

bool TFileSystemFileSource::IsPathAtRoot(std::string_view path) const
{
    return IsLocalPathAtRoot(path);
}

std::string TFileSystemFileSource::GetParentDir(std::string_view path) const
{
    std::string parent = foundation::DeepestExistingDir(TLocalFileSource::GetParentDir(path));
    if (parent.empty())
        parent = config::ExePath;
    return parent;
}

std::string TFileSystemFileSource::GetRootDir(std::string_view path) const
{
    return foundation::DriveRootOf(path);
}

std::string TFileSystemFileSource::GetCurrentRootDir() const
{
    return GetRootDir(foundation::GetCurrentDir());
}

TPathType TFileSystemFileSource::GetPathType(std::string_view path) const
{
    return static_cast<TPathType>(foundation::ClassifyPath(path));
}

bool TFileSystemFileSource::CreateDirectory(std::string_view path)
{
    const bool created = foundation::CreateDirectory(path);
    const uint32_t options = OperationSettings().LogOptions;
    if ((options & kLogDirectories) != 0)
    {
        std::string text = LoadResString(rsmsglogmkdir);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, path);
        if (created && (options & kLogSuccess) != 0)
            LogWrite(nullptr, LoadResString(rsmsglogsuccess) + text, TLogMessageType::Success);
        else if (!created && (options & kLogErrors) != 0)
            LogWrite(nullptr, LoadResString(rsmsglogerror) + text, TLogMessageType::Error);
    }
    return created;
}

bool TFileSystemFileSource::FileSystemEntryExists(std::string_view path)
{
    return foundation::FileOrDirExists(path);
}

bool TFileSystemFileSource::GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize)
{
    return foundation::QueryDiskSpace(std::string(path), freeSize, totalSize);
}

void TFileSystemFileSource::DoReload(const TPathsArray& paths)
{
    {
        const std::lock_guard lock(m_descriptionLock);
        m_description->Reset();
    }
    TLocalFileSource::DoReload(paths);
}

void TFileSystemFileSourceProcessor::ConsultBeforeOperate(TFileSourceConsultParams& params)
{
    if (params.OperationType != fsoCopy)
    {
        TDefaultFileSourceProcessor::ConsultBeforeOperate(params);
        return;
    }
    const IFileSourceRef& source = params.SourceFileSource;
    const IFileSourceRef& target = params.TargetFileSource;
    if (params.Side == 0)
    {
        if (IsSameFileSourceForCopy(source, target))
        {
            params.ResultFileSource = source;
        }
        else if (target && target->GetOperationsTypes().Contains(fsoCopyIn))
        {
            params.ResultOperationType = fsoCopyIn;
            params.ResultFileSource = target;
        }
        else
        {
            params.Result = fcrUnsupported;
        }
        return;
    }
    if (source && source->GetOperationsTypes().Contains(fsoCopyOut))
    {
        params.ResultOperationType = fsoCopyOut;
        params.ResultFileSource = source;
        params.Result = fcrSupported;
        params.ThroughTemporaryCopy = false;
    }
}

} // namespace filesources
