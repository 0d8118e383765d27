#include "filesources/filesystem/FileSystemDeleteOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/Drives.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <shellapi.h>

namespace filesources
{

namespace
{

const TResourceString rsmsgfilereadonly{"ulng.rsmsgfilereadonly",
                                        "File %s is marked as read-only/hidden/system. Delete it?"};
const TResourceString rsmsgdeltotrashforce{"ulng.rsmsgdeltotrashforce",
                                           "Can not delete \"%s\" to trash! Delete directly?"};
const TResourceString rsmsgnotdelete{"ulng.rsmsgnotdelete", "Can not delete file %s"};
const TResourceString rsmsgcannotdeletedirectory{"ulng.rsmsgcannotdeletedirectory", "Cannot delete directory %s"};
const TResourceString rsmsgopeninanotherprogram{
    "ulng.rsmsgopeninanotherprogram", "The action cannot be completed because the file is open in another program:"};
const TResourceString rsmsgprocessid{"ulng.rsmsgprocessid", "PID: %d"};
const TResourceString rsmsgapplicationname{"ulng.rsmsgapplicationname", "Description: %s"};
const TResourceString rsmsgexecutablepath{"ulng.rsmsgexecutablepath", "Executable: %s"};
const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};
const TResourceString rsmsglogdelete{"ulng.rsmsglogdelete", "Delete file %s"};
const TResourceString rsmsglogrmdir{"ulng.rsmsglogrmdir", "Remove directory %s"};

constexpr const char* kCrLf = "\r\n";
constexpr uint32_t kAttrRhs = 0x07;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorSharingViolation = 32;

std::string Text(const TResourceString& text)
{
    return LoadResString(text);
}

bool FileOrDirExists(const std::string& path)
{
    return FileSystemCalls().FileGetAttr(path, false) != foundation::kInvalidFileAttributes;
}

bool NoProcesses(const std::string&, TProcessInfoArray& processes)
{
    processes.clear();
    return false;
}

bool NoUnlock(const std::string&, uint32_t, TProcessInfoArray&)
{
    return false;
}

} // namespace

TMoveToRecycleBinFunction MoveToRecycleBin = &ShellMoveToRecycleBin;
TGetFileInUseProcessesFunction GetFileInUseProcesses = &NoProcesses;
TShowFileUnlockFunction ShowFileUnlock = &NoUnlock;
TIsRecycleBinEnabledFunction VolumeHasRecycleBin = &IsRecycleBinEnabled;

bool ShellMoveToRecycleBin(const std::string& path)
{
    // The shell trims a trailing blank or dot and would recycle a different item; it also expands
    // wildcards, so only one plain, absolute path goes in.
    if (path.empty() || path.back() == ' ' || path.back() == '.' || path.find_first_of("*?") != std::string::npos)
        return false;
    const bool absolute = (path.size() >= 3 && path[1] == ':' && path[2] == '\\') || path.rfind("\\\\", 0) == 0;
    if (!absolute)
        return false;
    std::wstring from = rtl::Utf8ToWide(path);
    from.push_back(L'\0'); // the list ends with a second zero
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Where the shell would delete for good after all (an item too big for the bin, a volume whose
    // bin is off), it warns instead of doing so without a word.
    operation.fFlags = FOF_NOERRORUI | FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_WANTNUKEWARNING;
    return ::SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

bool IsRecycleBinEnabled(const std::string& path)
{
    const uint32_t attributes = foundation::FileGetAttr(path);
    if (attributes == foundation::kInvalidFileAttributes || !(attributes & foundation::kAttrDirectory))
        return false;
    if (path.size() < 2 || path[1] != ':')
        return false;
    const std::wstring volume = foundation::GetVolumeGuidName(rtl::Utf8ToWide(path.substr(0, 2) + "\\"));
    const size_t open = volume.find(L'{');
    const size_t close = volume.find(L'}', open == std::wstring::npos ? 0 : open);
    if (open == std::wstring::npos || close == std::wstring::npos)
        return false;
    const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\Volume\\" +
                             volume.substr(open, close - open + 1);
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    DWORD nukeOnDelete = 0;
    DWORD size = sizeof(nukeOnDelete);
    DWORD type = 0;
    if (::RegQueryValueExW(handle, L"NukeOnDelete", nullptr, &type, reinterpret_cast<BYTE*>(&nukeOnDelete), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        nukeOnDelete = 0;
    ::RegCloseKey(handle);
    return nukeOnDelete == 0;
}

TFileSystemDeleteOperation::TFileSystemDeleteOperation(const IFileSourceRef& fileSource,
                                                       std::unique_ptr<TFiles> filesToDelete)
    : TFileSourceDeleteOperation(fileSource, std::move(filesToDelete))
    , SkipErrors(OperationSettings().SkipFileOpError)
{
    if (g_copyEngineSettings.ProcessComments)
        m_description = std::make_unique<TDescription>(true);
}

TFileSystemDeleteOperation::~TFileSystemDeleteOperation()
{
    if (m_description)
        m_description->SaveDescription();
}

void TFileSystemDeleteOperation::Initialize()
{
    m_statistics = RetrieveStatistics();
    if (Recycle)
    {
        m_tree = &FilesToDelete();
        m_statistics.TotalFiles = m_tree->GetCount();
    }
    else
    {
        int64_t count = 0;
        int64_t size = 0;
        m_fullTree = FillAndCount(FilesToDelete(), true, false, count, size);
        m_tree = m_fullTree.get();
        m_statistics.TotalFiles = count;
        m_statistics.TotalBytes = size;
    }
    UpdateStatistics(m_statistics);
    if (m_description)
        m_description->Reset();
    // The wrappers neither ask nor elevate on their own: Retry as administrator decides.
    if (ElevationState() == 0)
        ElevationState() = 2;
}

void TFileSystemDeleteOperation::MainExecute()
{
    ProcessList(*m_tree);
    m_allItemsDone = m_itemsLeft == 0;
}

void TFileSystemDeleteOperation::ProcessList(const TFiles& files)
{
    // From the end, so that every directory comes after its contents.
    for (int i = files.GetCount() - 1; i >= 0; --i)
    {
        const TFile& file = *files[i];
        m_statistics.CurrentFile = file.GetFullPath();
        UpdateStatistics(m_statistics);
        if (!ProcessItem(file))
            ++m_itemsLeft;
        m_statistics.DoneFiles += 1;
        m_statistics.DoneBytes += file.GetSize();
        UpdateStatistics(m_statistics);
        AppProcessMessages(false);
        CheckOperationState();
    }
}

bool TFileSystemDeleteOperation::ProcessItem(const TFile& file)
{
    const std::string path = file.GetFullPath();
    const bool hasRhs = (file.GetAttributes() & kAttrRhs) != 0;
    if (hasRhs && !ConfirmReadOnlyItem(*this, path, m_readOnlyAnswer))
        return false;

    // A link is removed itself, never entered: the tree lists no contents under it.
    const bool isDirectory = file.IsDirectory() || file.IsLinkToDirectory();
    for (;;)
    {
        TRecycleChoice choice = TRecycleChoice::None;
        bool ok = false;
        if (Recycle)
        {
            // The shell may report success for an item it left in place, and an item that vanished
            // meanwhile is done too: only the item's absence counts. On a volume without a bin the
            // shell would delete for good, so it is not asked at all: the user decides below.
            if (RecycleBinTakes(path))
                MoveToRecycleBin(path);
            ok = !FileOrDirExists(path);
            if (!ok)
            {
                if (m_recycleFailureAnswer == 1)
                    choice = TRecycleChoice::DeleteDirectly;
                else if (m_recycleFailureAnswer == 2)
                    choice = TRecycleChoice::Skip;
                else
                {
                    switch (AskQuestion(
                        rtl::Format(Text(rsmsgdeltotrashforce), {foundation::BreakTextIntoLines(path, 100)}), {},
                        {fsourYes, fsourAll, fsourSkip, fsourSkipAll, fsourAbort}, fsourYes, fsourAbort))
                    {
                    case fsourYes:
                        choice = TRecycleChoice::DeleteDirectly;
                        break;
                    case fsourAll:
                        m_recycleFailureAnswer = 1;
                        choice = TRecycleChoice::DeleteDirectly;
                        break;
                    case fsourSkipAll:
                        m_recycleFailureAnswer = 2;
                        choice = TRecycleChoice::Skip;
                        break;
                    case fsourAbort:
                        RaiseAbortOperation();
                    default:
                        choice = TRecycleChoice::Skip;
                        break;
                    }
                }
                if (choice == TRecycleChoice::DeleteDirectly)
                {
                    if (file.IsLink() && isDirectory)
                        ok = FileSystemCalls().RemoveDirectory(path);
                    else if (file.IsDirectory())
                        return DeleteDirectoryDirectly(file);
                    else
                    {
                        if (hasRhs)
                            FileSystemCalls().FileSetReadOnly(path, false);
                        ok = FileSystemCalls().DeleteFile(path);
                    }
                }
            }
        }
        else
        {
            if (hasRhs)
                FileSystemCalls().FileSetReadOnly(path, false);
            ok = isDirectory ? FileSystemCalls().RemoveDirectory(path) : FileSystemCalls().DeleteFile(path);
        }
        const uint32_t errorCode = ok ? 0 : ::GetLastError();

        const std::string logText = rtl::Format(Text(isDirectory ? rsmsglogrmdir : rsmsglogdelete), {path});
        const uint32_t logBits = isDirectory ? (kLogDelete | kLogDirectories) : kLogDelete;
        if (ok)
        {
            if (m_description)
            {
                m_description->DeleteDescription(path);
                if (rtl::CompareText(file.GetName(), "descript.ion") == 0)
                    m_description->Reset();
            }
            LogMessage(Text(rsmsglogsuccess) + logText, logBits, 1);
            return true;
        }

        std::string message = rtl::Format(Text(isDirectory ? rsmsgcannotdeletedirectory : rsmsgnotdelete), {path});
        if (SkipErrors || choice == TRecycleChoice::Skip)
        {
            LogMessage(Text(rsmsglogerror) + logText, logBits, 2);
            return false;
        }
        TProcessInfoArray processes;
        if (GetFileInUseProcesses(path, processes) && !processes.empty())
        {
            const TProcessInfo& first = processes.front();
            message += std::string(kCrLf) + kCrLf + Text(rsmsgopeninanotherprogram) + kCrLf;
            message += kCrLf + rtl::Format(Text(rsmsgprocessid), {static_cast<int64_t>(first.ProcessId)}) + kCrLf;
            if (!first.ApplicationName.empty())
                message += rtl::Format(Text(rsmsgapplicationname), {first.ApplicationName}) + kCrLf;
            if (!first.ExecutablePath.empty())
                message += rtl::Format(Text(rsmsgexecutablepath), {first.ExecutablePath}) + kCrLf;
        }
        else
            message += kCrLf + foundation::GetSystemErrorText(errorCode);

        TFileSourceOperationUIResponses responses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort};
        if (ElevationState() != 1 && ElevationRequired(errorCode))
            responses.push_back(fsourRetryAdmin);
        if (!processes.empty() || errorCode == kErrorAccessDenied || errorCode == kErrorSharingViolation)
            responses.push_back(fsourUnlock);
        switch (AskQuestion(message, {}, responses, fsourRetry, fsourAbort))
        {
        case fsourRetry:
            continue;
        case fsourRetryAdmin:
            ElevationState() = 1;
            continue;
        case fsourUnlock:
            ShowFileUnlock(path, errorCode, processes);
            continue;
        case fsourSkipAll:
            SkipErrors = true;
            return false;
        case fsourAbort:
            RaiseAbortOperation();
        default:
            return false;
        }
    }
}

bool TFileSystemDeleteOperation::RecycleBinTakes(const std::string& path)
{
    const std::string root = foundation::DriveRootOf(path);
    if (root.empty())
        return false;
    if (m_recycleVolume.empty() || !foundation::FileNamesEqual(root, m_recycleVolume))
    {
        m_recycleVolume = root;
        m_recycleVolumeHasBin = VolumeHasRecycleBin(root);
    }
    return m_recycleVolumeHasBin;
}

bool TFileSystemDeleteOperation::DeleteDirectoryDirectly(const TFile& file)
{
    TFiles root(file.GetPath());
    root.Add(file.Clone());
    int64_t count = 0;
    int64_t size = 0;
    std::unique_ptr<TFiles> contents = FillAndCount(root, true, true, count, size);
    m_statistics.TotalFiles += count;
    m_statistics.TotalBytes += size;
    contents->Insert(file.Clone(), 0);

    const int64_t itemsLeftBefore = m_itemsLeft;
    Recycle = false;
    struct RecycleAgain
    {
        bool& recycle;
        ~RecycleAgain() { recycle = true; }
    } recycleAgain{Recycle};
    // The directory itself is counted by the caller's loop.
    m_statistics.DoneFiles -= 1;
    m_statistics.DoneBytes -= file.GetSize();
    ProcessList(*contents);
    // The nested run counted what it left; the caller counts the directory once more.
    const bool result = m_itemsLeft == itemsLeftBefore;
    if (!result)
        --m_itemsLeft;
    return result;
}

void TFileSystemDeleteOperation::LogMessage(const std::string& text, uint32_t optionBits, int type)
{
    LogFileOperation(GetThread(), text, optionBits, static_cast<TLogMessageType>(type));
}

bool ConfirmReadOnlyItem(TFileSourceOperation& operation, const std::string& path, int& answer)
{
    if (answer == 2)
        return false;
    if (answer == 1)
        return true;
    switch (operation.AskQuestion(rtl::Format(Text(rsmsgfilereadonly), {foundation::BreakTextIntoLines(path, 100)}), {},
                                  {fsourYes, fsourSkip, fsourAbort, fsourAll, fsourSkipAll}, fsourYes, fsourAbort))
    {
    case fsourYes:
        return true;
    case fsourAll:
        answer = 1;
        return true;
    case fsourSkipAll:
        answer = 2;
        return false;
    case fsourAbort:
        TFileSourceOperation::RaiseAbortOperation();
    default:
        return false;
    }
}

void LogFileOperation(rtl::TThread* thread, const std::string& text, uint32_t optionBits, TLogMessageType type)
{
    const uint32_t options = OperationSettings().LogOptions;
    if ((options & optionBits) != optionBits)
        return;
    if ((type == TLogMessageType::Information && !(options & kLogInformation)) ||
        (type == TLogMessageType::Success && !(options & kLogSuccess)) ||
        (type == TLogMessageType::Error && !(options & kLogErrors)))
        return;
    LogWrite(thread, text, type, false, true);
}

} // namespace filesources
