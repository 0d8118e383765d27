#include "filesources/plugins/WfxPluginFileSource.h"

#include "config/ConfigChain.h"
#include "digests/PasswordStore.h"
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/SharedConnections.h"
#include "filesources/VfsModuleList.h"
#include "filesources/plugins/WfxPluginOperations.h"
#include "filesources/plugins/WfxPluginTransfer.h"
#include "foundation/DebugLog.h"
#include "foundation/ResourceStrings.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#undef CreateFile
#undef CreateDirectory

namespace filesources
{

namespace
{

const foundation::ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const foundation::ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const foundation::ResourceString rsMsgLogMkDir{"ulng.rsmsglogmkdir", "Create directory %s"};
const foundation::ResourceString rsMsgLoadingFileList{"ulng.rsmsgloadingfilelist", "Loading file list..."};

constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kFolderAttributes = 0x30;
constexpr size_t kConfigFileSystemPluginKind = 3;
constexpr int kReservedConnections = 4;

std::atomic<bool> s_installed{false};

// Copy and move inside a plug-in share one.
int ReservedConnectionIndex(TFileSourceOperationType type) noexcept
{
    switch (type)
    {
    case fsoCopyIn:
        return 0;
    case fsoCopyOut:
        return 1;
    case fsoDelete:
        return 2;
    case fsoCopy:
    case fsoMove:
        return 3;
    default:
        return -1;
    }
}

// Shared by every plug-in source, made with the first one and kept to the end of the run.
TSharedConnections& Connections()
{
    static TSharedConnections* s_connections = new TSharedConnections(kReservedConnections, &ReservedConnectionIndex);
    return *s_connections;
}

std::string WithoutTrailingDelimiter(std::string path)
{
    if (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    return path;
}

std::string FormatPath(std::string_view format, const std::string& path)
{
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

} // namespace

TWfxPluginFileSource::TWfxPluginFileSource(const std::string& moduleFileName, const std::string& rootName)
    : TFileSource("TWfxPluginFileSource", TURI{"wfx", {}, {}, rootName, 0, {}, {}, {}, {}, true})
    , m_moduleFileName(moduleFileName)
    , m_rootName(rootName)
{
    m_module = ConfiguredFileSystemPlugins().LoadModule(moduleFileName);
    if (m_module == nullptr)
        throw EFileSourceException("Cannot load WFX module " + moduleFileName);
    TWfxCallbackList& list = WfxOperationList();
    m_callbackData = std::make_shared<TWfxCallbackData>(this);
    m_pluginNumber = list.IndexOf(rootName);
    if (m_pluginNumber < 0)
    {
        m_pluginNumber = list.Add(rootName, m_callbackData);
        m_module->Init(m_pluginNumber);
        try
        {
            m_module->InitializeModule();
        }
        catch (const std::exception& error)
        {
            foundation::LogDebug(error.what());
        }
        m_module->SetCryptCallback(m_pluginNumber, digests::CryptFlags(digests::PasswordStore.get()));
    }
    else
        list.Replace(m_pluginNumber, m_callbackData);
    SetOperationClass(fsoList, &TFileSourceOperationClass::Of<TWfxPluginListOperation>());
    SetOperationClass(fsoCopy, &TFileSourceOperationClass::Of<TWfxPluginCopyOperation>());
    SetOperationClass(fsoCopyIn, &TFileSourceOperationClass::Of<TWfxPluginCopyInOperation>());
    SetOperationClass(fsoCopyOut, &TFileSourceOperationClass::Of<TWfxPluginCopyOutOperation>());
    SetOperationClass(fsoMove, &TFileSourceOperationClass::Of<TWfxPluginMoveOperation>());
    SetOperationClass(fsoDelete, &TFileSourceOperationClass::Of<TWfxPluginDeleteOperation>());
    SetOperationClass(fsoCreateDirectory, &TFileSourceOperationClass::Of<TWfxPluginCreateDirectoryOperation>());
    SetOperationClass(fsoSetFileProperty, &TFileSourceOperationClass::Of<TWfxPluginSetFilePropertyOperation>());
    SetOperationClass(fsoExecute, &TFileSourceOperationClass::Of<TWfxPluginExecuteOperation>());
    Connections().MakeReserved([this] { return std::make_unique<TWfxPluginFileSourceConnection>(m_module); });
}

TWfxPluginFileSource::~TWfxPluginFileSource()
{
    // A newer source of the root name keeps its own entry.
    WfxOperationList().ClearIf(m_pluginNumber, m_callbackData.get());
}

IWfxPluginFileSourceRef TWfxPluginFileSource::CreateWithURI(const TURI& uri)
{
    TWFXModuleList& list = ConfiguredFileSystemPlugins();
    const int32_t index = list.FindFirstEnabledByName(uri.Host);
    if (index < 0)
        throw EFileSourceException("Cannot find Wfx module " + uri.Host);
    IWfxPluginFileSourceRef source(new TWfxPluginFileSource(list.GetFileName(index), uri.Host));
    foundation::LogDebug("Found registered plugin " + list.GetFileName(index) + " for file system " + uri.Host);
    return source;
}

IWfxPluginFileSourceRef TWfxPluginFileSource::CreateByRootName(std::string_view rootName)
{
    TWFXModuleList& list = ConfiguredFileSystemPlugins();
    const int32_t index = list.Count() > 0 ? list.FindFirstEnabledByName(rootName) : -1;
    if (index < 0)
        return {};
    IWfxPluginFileSourceRef source(new TWfxPluginFileSource(list.GetFileName(index), std::string(rootName)));
    foundation::LogDebug("Found registered plugin " + list.GetFileName(index) + " for file system " +
                         std::string(rootName));
    return source;
}

std::unique_ptr<TFile> TWfxPluginFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->EmplaceProperty<TNtfsFileAttributesProperty>(fpAttributes, 0);
    file->EmplaceProperty<TFileSizeProperty>(fpSize, 0);
    file->EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime);
    file->EmplaceProperty<TFileLastAccessDateTimeProperty>(fpLastAccessTime);
    file->EmplaceProperty<TFileCreationDateTimeProperty>(fpCreationTime);
    file->EmplaceProperty<TFileLinkProperty>(fpLink);
    return file;
}

bool TWfxPluginFileSource::IsSupportedPath(std::string_view path) const
{
    return path.substr(0, 6) == "wfx://";
}

TFilePropertiesTypes TWfxPluginFileSource::GetSupportedFileProperties() const
{
    return {fpName, fpSize, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime, fpLink};
}

TFilePropertiesTypes TWfxPluginFileSource::GetRetrievableFileProperties() const
{
    TFilePropertiesTypes types = TFileSource::GetRetrievableFileProperties();
    if (m_module->ContentPlugin())
        for (int t = fpVariant; t <= 255; ++t)
            types.Include(static_cast<TFilePropertyType>(t));
    return types;
}

TFileSourceOperationTypes TWfxPluginFileSource::GetOperationsTypes() const
{
    const TWFXModule::Exports& e = m_module->Functions();
    TFileSourceOperationTypes types{fsoList, fsoCalcStatistics};
    if (e.putFile || e.putFileW)
        types.Include(fsoCopyIn);
    if (e.getFile || e.getFileW)
        types.Include(fsoCopyOut);
    if (e.renMovFile || e.renMovFileW)
    {
        types.Include(fsoCopy);
        types.Include(fsoMove);
    }
    if (e.deleteFile || e.deleteFileW)
        types.Include(fsoDelete);
    if (e.mkDir || e.mkDirW)
        types.Include(fsoCreateDirectory);
    if (e.executeFile || e.executeFileW)
        types.Include(fsoExecute);
    // Renaming needs "FsRenMovFile"; Unix attributes travel as a "chmod " command.
    if (e.setAttr || e.setAttrW || e.executeFile || e.executeFileW || e.renMovFile || e.renMovFileW)
        types.Include(fsoSetFileProperty);
    return types;
}

TFileSourceProperties TWfxPluginFileSource::GetProperties() const
{
    const TWFXModule::Exports& e = m_module->Functions();
    TFileSourceProperties properties{fspUsesConnections, fspNoBackground};
    if (e.linksToLocalFiles && m_module->LinksToLocalFiles())
        properties.Include(fspLinksToLocalFiles);
    const int32_t flags = m_module->BackgroundFlags();
    if (flags == 0 || (flags & wfx::kBgAskUser))
    {
        properties.Include(fspNoBackgroundCopyIn);
        properties.Include(fspNoBackgroundCopyOut);
    }
    else
    {
        if (!(flags & wfx::kBgUpload))
            properties.Include(fspNoBackgroundCopyIn);
        if (!(flags & wfx::kBgDownload))
            properties.Include(fspNoBackgroundCopyOut);
    }
    if (e.extractCustomIcon || e.extractCustomIconW)
        properties.Include(fspOwnIcons);
    if (e.contentGetDefaultView || e.contentGetDefaultViewW)
        properties.Include(fspOwnColumnSet);
    return properties;
}

void TWfxPluginFileSource::RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                                              const std::vector<std::string>& variantNames)
{
    if (!m_module->ContentPlugin())
        return;
    for (int t = fpVariant; t <= 255; ++t)
    {
        const auto type = static_cast<TFilePropertyType>(t);
        const size_t index = static_cast<size_t>(t - fpVariant);
        if (!types.Contains(type) || index >= variantNames.size())
            continue;
        auto property = TFileVariantProperty::CreateWithName(variantNames[index]);
        property->SetValue(GetVariantFileProperty(variantNames[index], file, *this));
        file.SetProperty(type, std::move(property));
    }
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TWfxPluginListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateCopyOperation(const TFiles& files,
                                                                                std::string_view targetPath)
{
    return std::make_unique<TWfxPluginCopyOperation>(IFileSourceRef(this), files.Clone(), targetPath);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateCopyInOperation(
    const IFileSourceRef& sourceFileSource, const TFiles& files, std::string_view targetPath)
{
    return std::make_unique<TWfxPluginCopyInOperation>(sourceFileSource, IFileSourceRef(this), files.Clone(),
                                                       targetPath);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateCopyOutOperation(
    const IFileSourceRef& targetFileSource, const TFiles& files, std::string_view targetPath)
{
    return std::make_unique<TWfxPluginCopyOutOperation>(IFileSourceRef(this), targetFileSource, files.Clone(),
                                                        targetPath);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateMoveOperation(const TFiles& files,
                                                                                std::string_view targetPath)
{
    return std::make_unique<TWfxPluginMoveOperation>(IFileSourceRef(this), files.Clone(), targetPath);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateDeleteOperation(const TFiles& files)
{
    return std::make_unique<TWfxPluginDeleteOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateCreateDirectoryOperation(
    std::string_view basePath, std::string_view directoryPath)
{
    return std::make_unique<TWfxPluginCreateDirectoryOperation>(IFileSourceRef(this), basePath, directoryPath);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateExecuteOperation(const TFile& file,
                                                                                   std::string_view basePath,
                                                                                   std::string_view verb)
{
    return std::make_unique<TWfxPluginExecuteOperation>(IFileSourceRef(this), file.Clone(), basePath, verb);
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return std::make_unique<TWfxPluginCalcStatisticsOperation>(IFileSourceRef(this), files.Clone());
}

std::unique_ptr<TFileSourceOperation> TWfxPluginFileSource::CreateSetFilePropertyOperation(
    const TFiles& files, const TFileProperties& newProperties)
{
    TFileProperties properties;
    for (size_t i = 0; i < properties.size(); ++i)
        if (newProperties[i])
            properties[i] = newProperties[i]->Clone();
    return std::make_unique<TWfxPluginSetFilePropertyOperation>(IFileSourceRef(this), files.Clone(),
                                                                std::move(properties));
}

bool TWfxPluginFileSource::CreateDirectory(std::string_view path)
{
    const std::string directory(path);
    const int32_t result = m_module->MkDir(GetParentDir(directory), directory);
    const uint32_t options = OperationSettings().LogOptions;
    if (result != kWfxSuccess && (options & kLogPlugins) && (options & kLogErrors))
        LogWrite(nullptr, rsMsgLogError.Str() + FormatPath(rsMsgLogMkDir.Text(), directory), TLogMessageType::Error,
                 false, true);
    else if (result == kWfxSuccess && (options & kLogPlugins) && (options & kLogSuccess))
        LogWrite(nullptr, rsMsgLogSuccess.Str() + FormatPath(rsMsgLogMkDir.Text(), directory), TLogMessageType::Success,
                 false, true);
    return result == kWfxSuccess;
}

bool TWfxPluginFileSource::GetDefaultView(TFileSourceFields& columns)
{
    return m_module->GetDefaultView(columns);
}

bool TWfxPluginFileSource::GetLocalName(const TFile& file, std::string& localPath) const
{
    std::string name = file.GetFullPath();
    if (!m_module->GetLocalName(name))
        return false;
    localPath = std::move(name);
    return true;
}

TFileSourceConnection* TWfxPluginFileSource::GetConnection(TFileSourceOperation& operation)
{
    return Connections().Get(
        operation, [this] { return std::make_unique<TWfxPluginFileSourceConnection>(m_module); },
        [this](TFileSourceConnection& connection, TFileSourceOperation& lentTo)
        { return TryAcquireConnection(connection, lentTo); });
}

void TWfxPluginFileSource::RemoveOperationFromQueue(TFileSourceOperation& operation)
{
    Connections().RemoveFromQueue(operation);
}

TFileSourceConnection* TWfxPluginFileSource::FindConnectionByOperation(const TFileSourceOperation& operation) const
{
    return Connections().FindByOperation(operation);
}

void TWfxPluginFileSource::OperationFinished(TFileSourceOperation& operation)
{
    Connections().OperationFinished(operation);
}

void TWfxPluginFileSource::AddBelow(const std::string& folder, bool countDirs, TFiles& newFiles, int64_t& filesCount,
                                    int64_t& filesSize)
{
    m_module->ForEachEntry(folder,
                           [&](const TWfxFindData& entry)
                           {
                               if (entry.FileName == "." || entry.FileName == ".." || entry.FileName.empty())
                                   return true;
                               std::unique_ptr<TFile> file = CreateFileFromFindData(folder, entry);
                               const bool directory = file->IsDirectory() && !file->IsLinkToDirectory();
                               const std::string below = WithTrailingBackslash(file->GetFullPath());
                               const int64_t size = file->GetSize();
                               newFiles.Add(std::move(file));
                               if (directory)
                               {
                                   if (countDirs)
                                       ++filesCount;
                                   AddBelow(below, countDirs, newFiles, filesCount, filesSize);
                               }
                               else
                               {
                                   ++filesCount;
                                   filesSize += std::max<int64_t>(size, 0);
                               }
                               return true;
                           });
}

void TWfxPluginFileSource::FillAndCount(const TFiles& files, bool countDirs, bool excludeRootDir,
                                        std::unique_ptr<TFiles>& newFiles, int64_t& filesCount, int64_t& filesSize)
{
    filesCount = 0;
    filesSize = 0;
    if (excludeRootDir)
    {
        if (files.GetCount() != 1)
            throw EFileSourceException("Only a single directory can be set with ExcludeRootDir=True");
        const std::string root = WithTrailingBackslash(files[0]->GetFullPath());
        newFiles = std::make_unique<TFiles>(root);
        AddBelow(root, countDirs, *newFiles, filesCount, filesSize);
        return;
    }
    newFiles = std::make_unique<TFiles>(files.GetPath());
    for (int i = 0; i < files.GetCount(); ++i)
    {
        const TFile& file = *files[i];
        newFiles->Add(file.Clone());
        if (!file.IsDirectory() || file.IsLinkToDirectory())
        {
            ++filesCount;
            filesSize += std::max<int64_t>(file.GetSize(), 0);
        }
        else
        {
            if (countDirs)
                ++filesCount;
            AddBelow(WithTrailingBackslash(file.GetFullPath()), countDirs, *newFiles, filesCount, filesSize);
        }
    }
}

bool TWfxPluginFileSource::FindFile(std::string_view fullName, std::unique_ptr<TFile>& file)
{
    const size_t slash = fullName.rfind('\\');
    const std::string folder(slash == std::string_view::npos ? std::string_view("\\") : fullName.substr(0, slash + 1));
    const std::string_view name = slash == std::string_view::npos ? fullName : fullName.substr(slash + 1);
    bool found = false;
    m_module->ForEachEntry(folder,
                           [&](const TWfxFindData& entry)
                           {
                               if (entry.FileName != name)
                                   return true;
                               file = CreateFileFromFindData(folder, entry);
                               found = true;
                               return false;
                           });
    return found;
}

int32_t TWfxPluginFileSource::WfxCopyMove(const std::string& sourceName, const std::string& targetName, int32_t flags,
                                          wfx::TRemoteInfo* remoteInfo, bool internal, bool copyMoveIn)
{
    if (internal)
        return m_module->RenMovFile(sourceName, targetName, (flags & wfx::kCopyFlagsMove) != 0,
                                    (flags & wfx::kCopyFlagsOverwrite) != 0, remoteInfo);
    if (copyMoveIn)
        return m_module->PutFile(sourceName, targetName, flags);
    return m_module->GetFile(sourceName, targetName, flags, remoteInfo);
}

TWfxPluginListOperation::TWfxPluginListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
    , m_source(dynamic_cast<IWfxPluginFileSource*>(source.Get()))
    , m_statusPath(WithoutTrailingDelimiter(std::string(path)))
{
}

int32_t TWfxPluginListOperation::ListProgress(TFileSourceOperation& operation, const std::string*, const std::string*,
                                              int32_t percentDone)
{
    if (operation.GetRequestedState() == fsosStopping || operation.GetState() == fsosStopping)
        return 1;
    LogWrite(operation.GetThread(), rsMsgLoadingFileList.Str() + std::to_string(percentDone) + "%",
             TLogMessageType::Information, false, false);
    return operation.CheckOperationStateSafe() ? 0 : 1;
}

void TWfxPluginListOperation::Initialize()
{
    m_source->GetWfxModule()->StatusInfo(m_statusPath, wfx::kStatusStart, wfx::kStatusOpList);
    const TWfxProgressTarget target{this, &ListProgress};
    if (const std::shared_ptr<TWfxCallbackData> data = WfxOperationList().Get(m_source->GetPluginNumber()))
        data->SetProgress(target);
    SetWfxThreadProgress(target);
}

void TWfxPluginListOperation::MainExecute()
{
    TWFXModule& module = *m_source->GetWfxModule();
    const std::string path = WithTrailingBackslash(m_path);
    m_files = std::make_unique<TFiles>(path);
    bool hasUp = false;
    module.ForEachEntry(m_statusPath,
                        [&](const TWfxFindData& entry)
                        {
                            CheckOperationState();
                            if (entry.FileName == "." || entry.FileName.empty())
                                return true;
                            hasUp = hasUp || entry.FileName == "..";
                            m_files->Add(TWfxPluginFileSource::CreateFileFromFindData(path, entry));
                            return true;
                        });
    if (!hasUp)
    {
        std::unique_ptr<TFile> up = TWfxPluginFileSource::CreateFile(path);
        up->SetName("..");
        up->SetAttributes(kFolderAttributes);
        m_files->Insert(std::move(up), 0);
    }
}

void TWfxPluginListOperation::Finalize()
{
    SetWfxThreadProgress({});
    if (const std::shared_ptr<TWfxCallbackData> data = WfxOperationList().Get(m_source->GetPluginNumber()))
        data->ClearProgress(*this);
    m_source->GetWfxModule()->StatusInfo(m_statusPath, wfx::kStatusEnd, wfx::kStatusOpList);
}

bool FileSystemPluginsInstalled() noexcept
{
    return s_installed;
}

namespace
{

// A typed address that names no plug-in, or one that does not load, is reported where it was typed.
IFileSourceRef ReportedWfxSource(const TURI& uri)
{
    try
    {
        return IFileSourceRef(TWfxPluginFileSource::CreateWithURI(uri).Get());
    }
    catch (const rtl::Exception& error)
    {
        if (FileSourceUtilServices().showError)
            FileSourceUtilServices().showError(error.Message());
        return {};
    }
}

} // namespace

void InstallFileSystemPlugins(config::ConfigChainHooks& hooks)
{
    TWFXModuleList& list = ConfiguredFileSystemPlugins();
    config::SectionOwner& owner = hooks.owners.plugins[kConfigFileSystemPluginKind];
    owner.load = [&list](const foundation::TXmlConfig& config, const xml::Element* node) { list.Load(config, node); };
    owner.save = [&list](foundation::TXmlConfig& config, xml::Element* node) { list.Save(config, node); };
    PluginInstallServices().wfx = &list;
    TVfsModule module;
    module.SourceClass = &TFileSourceClass::Of<TWfxPluginFileSource>();
    module.ClassName = "TWfxPluginFileSource";
    module.CreateWithURI = &ReportedWfxSource;
    module.IsSupportedPath = [](std::string_view path) { return path.substr(0, 6) == "wfx://"; };
    RegisterVfsModule("WfxPlugin", std::move(module), false);
    TFileSourceUtilServices& services = FileSourceUtilServices();
    services.findWfxSource = [](std::string_view address) -> IFileSourceRef
    { return FileSourceManager() ? FileSourceManager()->Find<TWfxPluginFileSource>(address) : IFileSourceRef(); };
    services.createWfxByRootName = [](std::string_view rootName) -> IFileSourceRef
    {
        try
        {
            return IFileSourceRef(TWfxPluginFileSource::CreateByRootName(rootName).Get());
        }
        catch (const rtl::Exception& error)
        {
            if (FileSourceUtilServices().showError)
                FileSourceUtilServices().showError(error.Message());
            return {};
        }
    };
    s_installed = true;
}

} // namespace filesources
