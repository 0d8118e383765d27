#include "filesources/filesystem/FileSystemSetFilePropertyOperation.h"

#include "filesources/CommandServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8Case.h"

namespace filesources
{

namespace
{

const TResourceString rsmsgerrdirexists{"ulng.rsmsgerrdirexists", "Directory %s exists!"};

constexpr uint32_t kAttributeDirectory = 0x10;

} // namespace

TFileSystemSetFilePropertyOperation::TFileSystemSetFilePropertyOperation(const IFileSourceRef& fileSource,
                                                                         std::unique_ptr<TFiles> targetFiles,
                                                                         TFileProperties newProperties)
    : TFileSourceSetFilePropertyOperation(fileSource, std::move(targetFiles), std::move(newProperties))
{
    SupportedProperties = {fpName, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime};
    if (g_copyEngineSettings.ProcessComments)
        m_description = std::make_unique<TDescription>(false);
}

TFileSystemSetFilePropertyOperation::~TFileSystemSetFilePropertyOperation()
{
    if (m_description)
        m_description->SaveDescription();
}

void TFileSystemSetFilePropertyOperation::Initialize()
{
    m_statistics = RetrieveStatistics();
    if (Recursive)
    {
        int64_t count = 0;
        int64_t size = 0;
        m_builtTree = FillAndCount(TargetFiles(), true, false, count, size);
        m_tree = m_builtTree.get();
    }
    else
    {
        m_tree = &TargetFiles();
    }
    // Every listed item is worked on, links included, so the progress reaches its end.
    m_statistics.TotalFiles = m_tree->GetCount();
}

void TFileSystemSetFilePropertyOperation::MainExecute()
{
    const TFiles* templates = TemplateFiles();
    for (int i = 0; i < m_tree->GetCount(); ++i)
    {
        TFile& item = *m_tree->GetItem(i);
        m_statistics.CurrentFile = item.GetFullPath();
        UpdateStatistics(m_statistics);
        const TFile* templateFile = templates && i < templates->GetCount() ? templates->GetItem(i) : nullptr;
        SetProperties(i, item, templateFile);
        ++m_statistics.DoneFiles;
        UpdateStatistics(m_statistics);
        CheckOperationState();
    }
}

TSetFilePropertyResult TFileSystemSetFilePropertyOperation::SetNewProperty(TFile& file, TFileProperty& newProperty)
{
    switch (newProperty.GetID())
    {
    case fpName:
    {
        const std::string& newName = static_cast<const TFileNameProperty&>(newProperty).GetValue();
        if (newName == file.GetName())
            return sfprSkipped;
        const std::string oldPath = file.GetFullPath();
        const TSetFilePropertyResult result = RenameItem(file, newName);
        if (result == sfprSuccess && m_description)
            m_description->RenameDescription(oldPath, newName);
        return result;
    }
    case fpAttributes:
    {
        const uint32_t attributes = static_cast<const TFileAttributesProperty&>(newProperty).GetAttributes();
        if (attributes == file.GetAttributes())
            return sfprSkipped;
        return FileSetAttrUAC(file.GetFullPath(), attributes) ? sfprSuccess : sfprError;
    }
    case fpModificationTime:
    case fpCreationTime:
    case fpLastAccessTime:
    {
        const TFilePropertyType type = newProperty.GetID();
        const rtl::TDateTime value = static_cast<const TFileDateTimeProperty&>(newProperty).GetValue();
        const rtl::TDateTime current = type == fpModificationTime ? file.GetModificationTime()
                                       : type == fpCreationTime   ? file.GetCreationTime()
                                                                  : file.GetLastAccessTime();
        if (value == current)
            return sfprSkipped;
        const uint64_t time = foundation::LocalDateTimeToFileTime(value);
        const bool done =
            FileSystemCalls().FileSetTime(file.GetFullPath(), type == fpModificationTime ? time : 0,
                                          type == fpCreationTime ? time : 0, type == fpLastAccessTime ? time : 0);
        return done ? sfprSuccess : sfprError;
    }
    default:
        throw EFileSourceException("Trying to set unsupported property");
    }
}

TSetFilePropertyResult TFileSystemSetFilePropertyOperation::RenameItem(TFile& file, const std::string& name)
{
    const std::string oldPath = file.GetFullPath();
    std::string newName = name;
    if (!GetFileSource() || GetFileSource()->GetPathType(newName) != ptAbsolute)
        newName = foundation::ExtractDirPart(oldPath) + foundation::TrimPathParts(newName);
    if (newName == oldPath)
        return sfprSkipped;
    const TFileSystemCalls& calls = FileSystemCalls();
    foundation::TFileAttributeDataEx existing{};
    bool overwrite = false;
    if (rtl::Utf8LowerCase(newName) != rtl::Utf8LowerCase(oldPath) && calls.FileGetAttrEx(newName, existing))
    {
        if (((existing.attributes & kAttributeDirectory) != 0) != file.IsDirectory())
            return sfprError;
        switch (AskExistingTarget(file, oldPath, newName, existing))
        {
        case fsourOverwrite:
            overwrite = true;
            break;
        case fsourAbort:
            RaiseAbortOperation();
        default:
            return sfprSkipped;
        }
    }
    // Only the file the user chose to overwrite is replaced; one that appeared since the check fails
    // the rename.
    if (!(overwrite ? calls.RenameFileReplacing(oldPath, newName) : calls.RenameFile(oldPath, newName)))
        return sfprError;
    // The later properties of this job are written under the new name.
    file.SetPath(foundation::ExtractDirPart(newName));
    file.SetName(foundation::ExtractNamePart(newName));
    return sfprSuccess;
}

TFileSourceOperationUIResponse TFileSystemSetFilePropertyOperation::AskExistingTarget(
    const TFile& file, const std::string& oldPath, const std::string& newName,
    const foundation::TFileAttributeDataEx& existing)
{
    if (file.IsDirectory())
    {
        // A folder is never replaced: only Skip or Abort.
        if (m_directoryExistsAnswer != fsourInvalid)
            return m_directoryExistsAnswer;
        const TFileSourceOperationUIResponse answer =
            AskQuestion(rtl::Format(LoadResString(rsmsgerrdirexists), {newName}), "",
                        {fsourSkip, fsourSkipAll, fsourAbort}, fsourSkip, fsourAbort);
        if (answer == fsourSkipAll)
            m_directoryExistsAnswer = fsourSkip;
        return answer == fsourAbort ? fsourAbort : fsourSkip;
    }
    if (m_fileExistsAnswer != fsourInvalid && m_fileExistsAnswer != fsourNone)
        return ByRememberedAnswer(file, existing);
    m_compareItem = &file;
    m_compareTarget = newName;
    const TFileSourceOperationUIResponse answer = AskQuestion(
        FormatFileExistsMessage(newName, oldPath, file.GetSize(), file.GetModificationTime()), "",
        {fsourOverwrite, fsourSkip, fsourOverwriteSmaller, fsourOverwriteAll, fsourSkipAll, fsourOverwriteLarger,
         fsourOverwriteOlder, fsourAbort, fsouaCompare},
        fsourOverwrite, fsourAbort, [this](TFileSourceOperationUIAction action) { OnCompareAction(action); });
    m_compareItem = nullptr;
    switch (answer)
    {
    case fsourOverwriteAll:
        m_fileExistsAnswer = fsourOverwrite;
        return fsourOverwrite;
    case fsourSkipAll:
        m_fileExistsAnswer = fsourSkip;
        return fsourSkip;
    case fsourOverwriteOlder:
    case fsourOverwriteSmaller:
    case fsourOverwriteLarger:
        m_fileExistsAnswer = answer;
        return ByRememberedAnswer(file, existing);
    case fsourOverwrite:
    case fsourAbort:
        return answer;
    default:
        return fsourSkip;
    }
}

TFileSourceOperationUIResponse TFileSystemSetFilePropertyOperation::ByRememberedAnswer(
    const TFile& file, const foundation::TFileAttributeDataEx& existing) const
{
    const auto existingSize = static_cast<int64_t>(existing.size);
    switch (m_fileExistsAnswer)
    {
    case fsourOverwriteOlder:
        return file.GetModificationTime() > foundation::FileTimeToLocalDateTime(existing.lastWriteTime) ? fsourOverwrite
                                                                                                        : fsourSkip;
    case fsourOverwriteSmaller:
        return existingSize < file.GetSize() ? fsourOverwrite : fsourSkip;
    case fsourOverwriteLarger:
        return existingSize > file.GetSize() ? fsourOverwrite : fsourSkip;
    default:
        return m_fileExistsAnswer;
    }
}

void TFileSystemSetFilePropertyOperation::OnCompareAction(TFileSourceOperationUIAction action)
{
    if (action != fsouaCompare || !m_compareItem || !GetFileSource())
        return;
    const TCommandServices& services = CommandServices();
    if (!services.prepareToolData)
        return;
    std::unique_ptr<TFile> target = GetFileSource()->CreateFileObject(foundation::ExtractDirPart(m_compareTarget));
    target->SetName(foundation::ExtractNamePart(m_compareTarget));
    services.prepareToolData(GetFileSource(), *m_compareItem, GetFileSource(), *target, services.showDifferByGlobList,
                             true);
}

} // namespace filesources
