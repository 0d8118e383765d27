#include "filesources/plugins/WfxPluginOperations.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <cstdio>

#undef DeleteFile

namespace filesources
{

namespace
{

using foundation::ResourceString;

const ResourceString rsMsgFileReadOnly{"ulng.rsmsgfilereadonly",
                                       "File %s is marked as read-only/hidden/system. Delete it?"};
const ResourceString rsMsgNotDelete{"ulng.rsmsgnotdelete", "Can not delete file %s"};
const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgLogDelete{"ulng.rsmsglogdelete", "Delete file %s"};
const ResourceString rsMsgLogRmDir{"ulng.rsmsglogrmdir", "Remove directory %s"};
const ResourceString rsMsgLogMkDir{"ulng.rsmsglogmkdir", "Create directory %s"};
const ResourceString rsMsgErrNotSupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};

constexpr rtl::TDateTime kMaxDateTime = 2958465.99999999;
constexpr uint32_t kUnixTypeMask = 0xF000;

IWfxPluginFileSourceRef PluginSource(const IFileSourceRef& source)
{
    return IWfxPluginFileSourceRef(dynamic_cast<IWfxPluginFileSource*>(source.Get()));
}

std::string StatusPath(const TFiles& files)
{
    std::string path = files.GetPath();
    if (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    return path;
}

std::string Formatted(const ResourceString& format, const std::string& path)
{
    return rtl::Format(format.Text(), {path});
}

void LogPlugin(rtl::TThread* thread, const std::string& text, TLogMessageType type)
{
    LogFileOperation(thread, text, kLogPlugins, type);
}

// Windows: read-only, hidden or system; a Unix mode: readable by someone and writable by nobody.
bool MarkedReadOnly(const TFile& file)
{
    const TFileAttributesProperty* attributes = file.GetAttributesProperty();
    if (!attributes)
        return false;
    const uint32_t word = attributes->GetAttributes();
    if (dynamic_cast<const TUnixFileAttributesProperty*>(attributes))
        return (word & 0444) != 0 && (word & 0222) == 0;
    return (word & 0x07) != 0;
}

// What a plug-in opens from an execute call (properties, chmod) is owned by the main window: modal to
// it and placed over it. The main form and its window are made at start-up, before any operation, and
// stay until the end, so reading them from an operation's thread is safe.
void* PluginOwnerWindow()
{
    const framework::Form* main = framework::Application::Instance().MainForm();
    return main && main->HandleAllocated() ? main->Handle() : nullptr;
}

} // namespace

wfx::TFileTime WfxFileTimeOf(rtl::TDateTime value)
{
    if (!(value <= kMaxDateTime))
        return {wfx::kNoTimeLow, wfx::kNoTimeHigh};
    const uint64_t time = foundation::LocalDateTimeToFileTime(value);
    return {static_cast<uint32_t>(time), static_cast<uint32_t>(time >> 32)};
}

wfx::TRemoteInfo WfxRemoteInfo(const TFile& file)
{
    wfx::TRemoteInfo info{};
    const int64_t size = file.GetSizeProperty() ? file.GetSize() : 0;
    info.sizeLow = static_cast<uint32_t>(size);
    info.sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32);
    const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
    info.lastWriteTime =
        time && time->IsValid() ? WfxFileTimeOf(time->GetValue()) : wfx::TFileTime{wfx::kNoTimeLow, wfx::kNoTimeHigh};
    info.attributes =
        file.GetAttributesProperty() ? static_cast<int32_t>(file.GetAttributesProperty()->GetAttributes()) : 0;
    return info;
}

TWfxPluginDeleteOperation::TWfxPluginDeleteOperation(const IFileSourceRef& source, std::unique_ptr<TFiles> files)
    : TFileSourceDeleteOperation(source, std::move(files))
    , m_source(PluginSource(source))
{
}

void TWfxPluginDeleteOperation::Initialize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(FilesToDelete()), wfx::kStatusStart, wfx::kStatusOpDelete);
    TStatistics statistics = RetrieveStatistics();
    m_source->FillAndCount(FilesToDelete(), true, false, m_flat, statistics.TotalFiles, statistics.TotalBytes);
    UpdateStatistics(statistics);
}

void TWfxPluginDeleteOperation::MainExecute()
{
    // Contents before their directory.
    for (int i = m_flat->GetCount() - 1; i >= 0; --i)
    {
        const TFile& file = *(*m_flat)[i];
        TStatistics statistics = RetrieveStatistics();
        statistics.CurrentFile = file.GetFullPath();
        UpdateStatistics(statistics);
        ProcessFile(file);
        statistics = RetrieveStatistics();
        ++statistics.DoneFiles;
        statistics.DoneBytes += std::max<int64_t>(file.GetSize(), 0);
        UpdateStatistics(statistics);
        AppProcessMessages();
        CheckOperationState();
    }
}

void TWfxPluginDeleteOperation::ProcessFile(const TFile& file)
{
    const std::string path = file.GetFullPath();
    if (MarkedReadOnly(file))
    {
        if (m_readOnlyAnswer == 2)
            return;
        if (m_readOnlyAnswer == 0)
            switch (AskQuestion(Formatted(rsMsgFileReadOnly, path), {}, {fsourYes, fsourAll, fsourSkip, fsourSkipAll},
                                fsourYes, fsourSkip))
            {
            case fsourAll:
                m_readOnlyAnswer = 1;
                break;
            case fsourSkipAll:
                m_readOnlyAnswer = 2;
                return;
            case fsourYes:
                break;
            default:
                return;
            }
    }
    TWFXModule& module = *m_source->GetWfxModule();
    const bool directory = file.IsDirectory() && !file.IsLinkToDirectory();
    const std::string text = Formatted(directory ? rsMsgLogRmDir : rsMsgLogDelete, path);
    for (;;)
    {
        if (directory ? module.RemoveDir(path) : module.DeleteFile(path))
        {
            LogPlugin(GetThread(), rsMsgLogSuccess.Str() + text, TLogMessageType::Success);
            return;
        }
        LogPlugin(GetThread(), rsMsgLogError.Str() + text, TLogMessageType::Error);
        if (OperationSettings().SkipFileOpError || m_skipErrors)
            return;
        switch (AskQuestion(Formatted(rsMsgNotDelete, path), {}, {fsourRetry, fsourSkip, fsourSkipAll, fsourAbort},
                            fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourSkipAll:
            m_skipErrors = true;
            return;
        case fsourAbort:
            RaiseAbortOperation();
        default:
            return;
        }
    }
}

void TWfxPluginDeleteOperation::Finalize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(FilesToDelete()), wfx::kStatusEnd, wfx::kStatusOpDelete);
}

TWfxPluginCreateDirectoryOperation::TWfxPluginCreateDirectoryOperation(const IFileSourceRef& source,
                                                                       std::string_view basePath,
                                                                       std::string_view directoryPath)
    : TFileSourceCreateDirectoryOperation(source, basePath, directoryPath)
    , m_source(PluginSource(source))
{
}

void TWfxPluginCreateDirectoryOperation::MainExecute()
{
    const int32_t result = m_source->GetWfxModule()->MkDir(BasePath(), AbsolutePath());
    const std::string text = Formatted(rsMsgLogMkDir, AbsolutePath());
    if (result == kWfxNotSupported)
        AskQuestion(rsMsgErrNotSupported.Str(), {}, {fsourOk}, fsourOk, fsourOk);
    else if (result != kWfxSuccess)
        LogPlugin(GetThread(), rsMsgLogError.Str() + text, TLogMessageType::Error);
    else
        LogPlugin(GetThread(), rsMsgLogSuccess.Str() + text, TLogMessageType::Success);
}

TWfxPluginSetFilePropertyOperation::TWfxPluginSetFilePropertyOperation(const IFileSourceRef& source,
                                                                       std::unique_ptr<TFiles> files,
                                                                       TFileProperties newProperties)
    : TFileSourceSetFilePropertyOperation(source, std::move(files), std::move(newProperties))
    , m_source(PluginSource(source))
{
    SupportedProperties = {fpName, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime};
}

void TWfxPluginSetFilePropertyOperation::Initialize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(TargetFiles()), wfx::kStatusStart, wfx::kStatusOpAttrib);
    TStatistics statistics = RetrieveStatistics();
    if (Recursive)
    {
        int64_t bytes = 0;
        m_source->FillAndCount(TargetFiles(), true, false, m_recursive, m_total, bytes);
    }
    else
        m_total = TargetFiles().GetCount();
    statistics.TotalFiles = m_total;
    UpdateStatistics(statistics);
}

void TWfxPluginSetFilePropertyOperation::MainExecute()
{
    const TFiles& files = m_recursive ? *m_recursive : TargetFiles();
    for (int i = 0; i < files.GetCount(); ++i)
    {
        TFile& file = *files[i];
        TStatistics statistics = RetrieveStatistics();
        statistics.CurrentFile = file.GetFullPath();
        UpdateStatistics(statistics);
        const TFiles* templates = TemplateFiles();
        SetProperties(i, file, templates && i < templates->GetCount() ? (*templates)[i] : nullptr);
        statistics = RetrieveStatistics();
        ++statistics.DoneFiles;
        UpdateStatistics(statistics);
        CheckOperationState();
    }
}

TSetFilePropertyResult TWfxPluginSetFilePropertyOperation::SetNewProperty(TFile& file, TFileProperty& newProperty)
{
    TWFXModule& module = *m_source->GetWfxModule();
    const std::string path = file.GetFullPath();
    const auto result = [](bool done) { return done ? sfprSuccess : sfprError; };
    switch (newProperty.GetID())
    {
    case fpName:
    {
        const std::string& name = static_cast<TFileNameProperty&>(newProperty).GetValue();
        if (name == file.GetName())
            return sfprSkipped;
        wfx::TRemoteInfo info = WfxRemoteInfo(file);
        return result(m_source->WfxCopyMove(path, file.GetPath() + name, wfx::kCopyFlagsMove, &info, true, true) ==
                      wfx::kFileOk);
    }
    case fpAttributes:
    {
        auto& attributes = static_cast<TFileAttributesProperty&>(newProperty);
        const TFileAttributesProperty* current = file.GetAttributesProperty();
        if (current && current->GetAttributes() == attributes.GetAttributes())
            return sfprSkipped;
        if (dynamic_cast<TUnixFileAttributesProperty*>(&attributes))
        {
            char octal[16];
            std::snprintf(octal, sizeof octal, "%o", attributes.GetAttributes() & ~kUnixTypeMask);
            std::string name = path;
            return result(module.ExecuteFile(PluginOwnerWindow(), name, std::string("chmod ") + octal) == wfx::kExecOk);
        }
        if (dynamic_cast<TNtfsFileAttributesProperty*>(&attributes))
            return result(module.SetAttr(path, static_cast<int32_t>(attributes.GetAttributes())));
        throw EFileSourceException("Unsupported file attributes type");
    }
    case fpModificationTime:
    case fpCreationTime:
    case fpLastAccessTime:
    {
        const rtl::TDateTime value = static_cast<TFileDateTimeProperty&>(newProperty).GetValue();
        const auto* current = dynamic_cast<const TFileDateTimeProperty*>(file.GetProperty(newProperty.GetID()));
        if (current && !std::isnan(value) && current->GetValue() == value)
            return sfprSkipped;
        wfx::TFileTime time = WfxFileTimeOf(value);
        const TFilePropertyType type = newProperty.GetID();
        return result(module.SetTime(path, type == fpCreationTime ? &time : nullptr,
                                     type == fpLastAccessTime ? &time : nullptr,
                                     type == fpModificationTime ? &time : nullptr));
    }
    default:
        throw EFileSourceException("Trying to set unsupported property");
    }
}

void TWfxPluginSetFilePropertyOperation::Finalize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(TargetFiles()), wfx::kStatusEnd, wfx::kStatusOpAttrib);
}

TWfxPluginExecuteOperation::TWfxPluginExecuteOperation(const IFileSourceRef& source, std::unique_ptr<TFile> file,
                                                       std::string_view currentPath, std::string_view verb)
    : TFileSourceExecuteOperation(source, std::move(file), currentPath, verb)
    , m_source(PluginSource(source))
{
}

void TWfxPluginExecuteOperation::Initialize()
{
    m_source->GetWfxModule()->StatusInfo(CurrentPath(), wfx::kStatusStart, wfx::kStatusOpExec);
}

void TWfxPluginExecuteOperation::MainExecute()
{
    std::string remoteName = Verb().rfind("quote ", 0) == 0 ? CurrentPath() : AbsolutePath();
    switch (m_source->GetWfxModule()->ExecuteFile(PluginOwnerWindow(), remoteName, Verb()))
    {
    case wfx::kExecOk:
        ExecuteResult = fseorDone;
        break;
    case wfx::kExecError:
        ExecuteResult = fseorFailed;
        break;
    case wfx::kExecYourself:
        ExecuteResult = fseorCopyOutAndRun;
        break;
    case wfx::kExecSymlink:
        ExecuteResult = fseorChangePath;
        ResultText = remoteName;
        break;
    default:
        break;
    }
}

void TWfxPluginExecuteOperation::Finalize()
{
    m_source->GetWfxModule()->StatusInfo(CurrentPath(), wfx::kStatusEnd, wfx::kStatusOpExec);
}

TWfxPluginCalcStatisticsOperation::TWfxPluginCalcStatisticsOperation(const IFileSourceRef& source,
                                                                     std::unique_ptr<TFiles> files)
    : TFileSourceCalcStatisticsOperation(source, std::move(files))
    , m_source(PluginSource(source))
{
}

void TWfxPluginCalcStatisticsOperation::Initialize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(Files()), wfx::kStatusStart, wfx::kStatusOpCalcSize);
}

void TWfxPluginCalcStatisticsOperation::Finalize()
{
    m_source->GetWfxModule()->StatusInfo(StatusPath(Files()), wfx::kStatusEnd, wfx::kStatusOpCalcSize);
}

void TWfxPluginCalcStatisticsOperation::MainExecute()
{
    TStatistics statistics = RetrieveStatistics();
    for (int i = 0; i < Files().GetCount(); ++i)
        Process(*Files()[i], statistics);
}

void TWfxPluginCalcStatisticsOperation::Process(const TFile& file, TStatistics& statistics)
{
    statistics.CurrentFile = file.GetPath() + file.GetName();
    UpdateStatistics(statistics);
    AppProcessMessages();
    CheckOperationState();
    if (file.IsDirectory() || file.IsLinkToDirectory())
    {
        ++statistics.Directories;
        const std::string folder = WithTrailingBackslash(file.GetFullPath());
        m_source->GetWfxModule()->ForEachEntry(
            folder,
            [&](const TWfxFindData& entry)
            {
                if (entry.FileName != "." && entry.FileName != ".." && !entry.FileName.empty())
                    Process(*TWfxPluginFileSource::CreateFileFromFindData(folder, entry), statistics);
                return true;
            });
    }
    else if (file.IsLink())
        ++statistics.Links;
    else
    {
        ++statistics.Files;
        statistics.Size += std::max<int64_t>(file.GetSize(), 0);
        const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
        if (time && time->IsValid() && !std::isnan(time->GetValue()))
        {
            if (statistics.OldestFile == 0 || time->GetValue() < statistics.OldestFile)
                statistics.OldestFile = time->GetValue();
            if (time->GetValue() > statistics.NewestFile)
                statistics.NewestFile = time->GetValue();
        }
    }
    UpdateStatistics(statistics);
}

} // namespace filesources
