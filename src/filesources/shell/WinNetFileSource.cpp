/*
 * Shows the Windows network as folders above the share level and leaves everything below to the
 * ordinary file system source; IsNetworkPath draws that line in most methods. A listing takes one
 * of four ways: a path inside a share is connected and read as a directory, a server gives its
 * shares, and the levels above come from the network provider or from the shell's network folder,
 * as m_smb1Browsing decides. The WNet, share and shell-open calls go through a table of functions
 * that a test can replace, and WinNetFunctions gives the table in force.
 */
#include "filesources/shell/WinNetFileSource.h"

#include "filesources/DialogServices.h"
#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellUtil.h"
#include "filesources/shell/WinNetRules.h"
#include "foundation/Drives.h"
#include "foundation/Environment.h"
#include "foundation/PathUtils.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <lm.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winnetwk.h>

#include <mutex>

namespace filesources::shell
{
namespace
{

// Both sizes are in bytes. The WNet calls put the records at the front of the buffer and the
// strings they point to in the same buffer, so it must hold both.
constexpr DWORD kEnumBufferSize = 1024 * 1024;
constexpr DWORD kResourceBufferSize = 4096;

std::wstring Wide(std::string_view text)
{
    return rtl::Utf8ToWide(text);
}

// Fields of a NETRESOURCEW such as the comment may be null; they become empty strings.
std::string Narrow(const wchar_t* text)
{
    return text ? rtl::WideToUtf8(text) : std::string();
}

uint32_t SystemProviderName(std::string& name)
{
    wchar_t buffer[MAX_PATH] = {};
    // Counted in characters with the terminator, unlike the byte sizes of the resource calls
    // below.
    DWORD size = MAX_PATH;
    const DWORD result = ::WNetGetProviderNameW(WNNC_NET_LANMAN, buffer, &size);
    buffer[MAX_PATH - 1] = L'\0';
    // The name is emptied on failure, so an earlier value cannot be mistaken for the provider.
    name = result == NO_ERROR ? rtl::WideToUtf8(buffer) : std::string();
    return result;
}

uint32_t SystemConnect(const TNetworkResource& resource)
{
    // The record takes writable pointers, so the names are copied into local strings that live
    // until the call returns.
    std::wstring local(resource.localName.begin(), resource.localName.end());
    std::wstring remote(resource.remoteName.begin(), resource.remoteName.end());
    NETRESOURCEW record{};
    record.dwType = resource.type;
    // A null local name connects without a drive letter; an empty string is turned into that.
    record.lpLocalName = local.empty() ? nullptr : local.data();
    record.lpRemoteName = remote.data();
    // Null for password and user name means the current user's defaults, and CONNECT_INTERACTIVE
    // lets Windows ask when those are refused. This can therefore block for as long as its dialog
    // is open.
    return ::WNetAddConnection2W(&record, nullptr, nullptr, CONNECT_INTERACTIVE);
}

uint32_t SystemResourceParent(const std::string& remoteName, const std::string& provider, std::string& parent)
{
    std::wstring remote = Wide(remoteName), providerName = Wide(provider);
    NETRESOURCEW record{};
    // Describes the child as a server in the global network, since the call finds the parent from
    // the record and not from a name alone.
    record.dwScope = RESOURCE_GLOBALNET;
    record.dwType = RESOURCETYPE_DISK;
    record.dwDisplayType = RESOURCEDISPLAYTYPE_SERVER;
    record.dwUsage = RESOURCEUSAGE_CONTAINER;
    record.lpRemoteName = remote.data();
    record.lpProvider = providerName.data();
    std::vector<BYTE> buffer(kResourceBufferSize);
    DWORD size = kResourceBufferSize;
    const DWORD result = ::WNetGetResourceParentW(&record, buffer.data(), &size);
    // The name points into the buffer and has to be copied before the buffer goes. On failure
    // `parent` keeps its old value.
    if (result == NO_ERROR)
        parent = Narrow(reinterpret_cast<NETRESOURCEW*>(buffer.data())->lpRemoteName);
    return result;
}

uint32_t SystemEnumResources(const std::string& remoteName, const std::string& provider,
                             std::vector<TNetResourceEntry>& entries)
{
    std::wstring remote = Wide(remoteName), providerName = Wide(provider);
    NETRESOURCEW record{};
    record.dwScope = RESOURCE_GLOBALNET;
    record.dwType = RESOURCETYPE_ANY;
    record.lpProvider = providerName.data();
    // A null remote name starts at the top of the provider's network; a name such as "WORKGROUP"
    // lists what lies in that container.
    record.lpRemoteName = remote.empty() ? nullptr : remote.data();
    HANDLE enumeration = nullptr;
    DWORD result = ::WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &record, &enumeration);
    if (result != NO_ERROR)
        return result;
    std::vector<BYTE> buffer(kEnumBufferSize);
    // A count of -1 asks for as many entries as the buffer can take; the call replaces it with the
    // number delivered.
    DWORD count = static_cast<DWORD>(-1), size = kEnumBufferSize;
    result = ::WNetEnumResourceW(enumeration, &count, buffer.data(), &size);
    // With nothing to list the call returns ERROR_NO_MORE_ITEMS, which is passed on and which
    // ListProvider does not treat as an error.
    if (result == NO_ERROR)
    {
        const auto* records = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
        for (DWORD i = 0; i < count; ++i)
            entries.push_back(
                {Narrow(records[i].lpRemoteName), Narrow(records[i].lpComment), records[i].dwDisplayType});
    }
    ::WNetCloseEnum(enumeration);
    return result;
}

uint32_t SystemEnumShares(const std::string& server, std::vector<TNetShareEntry>& shares)
{
    std::wstring name = Wide(server);
    // Carries the position from one round to the next; it must start at 0 and stay unchanged
    // between calls.
    DWORD resume = 0;
    NET_API_STATUS status = 0;
    do
    {
        BYTE* buffer = nullptr;
        DWORD read = 0, total = 0;
        status = ::NetShareEnum(name.data(), 1, &buffer, MAX_PREFERRED_LENGTH, &read, &total, &resume);
        // Each round gets a buffer of its own from the system, freed at the end of that round; the
        // texts are copied out before.
        if (buffer)
        {
            const auto* infos = reinterpret_cast<const SHARE_INFO_1*>(buffer);
            // ERROR_MORE_DATA also delivers entries, so both results are read. Shares from earlier
            // rounds stay in the list when a later round fails.
            if (status == NERR_Success || status == ERROR_MORE_DATA)
                for (DWORD i = 0; i < read; ++i)
                    shares.push_back({Narrow(infos[i].shi1_netname), infos[i].shi1_type, Narrow(infos[i].shi1_remark)});
            ::NetApiBufferFree(buffer);
        }
    } while (status == ERROR_MORE_DATA);
    return status;
}

uint32_t SystemResourceInformation(const std::string& remoteName, const std::string& provider, uint32_t& type,
                                   std::string& resolvedName)
{
    std::wstring remote = Wide(remoteName), providerName = Wide(provider);
    NETRESOURCEW record{};
    record.dwScope = RESOURCE_GLOBALNET;
    record.dwType = RESOURCETYPE_ANY;
    record.lpRemoteName = remote.data();
    record.lpProvider = providerName.data();
    std::vector<BYTE> buffer(kResourceBufferSize);
    DWORD size = kResourceBufferSize;
    // The call requires this pointer for the part of the name beyond the resource. It would point
    // into the buffer, so there is nothing to free.
    wchar_t* system = nullptr;
    const DWORD result = ::WNetGetResourceInformationW(&record, buffer.data(), &size, &system);
    // Both results are written on success only; the caller has to look at the return value first.
    if (result == NO_ERROR)
    {
        const auto* info = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
        type = info->dwType;
        resolvedName = Narrow(info->lpRemoteName);
    }
    return result;
}

intptr_t SystemShellOpen(const std::string& target)
{
    // The returned HINSTANCE is no real handle but a number, and one above 32 means success.
    // TWinNetExecuteOperation makes that test.
    return reinterpret_cast<intptr_t>(
        ::ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOW));
}

uint32_t SystemServiceState(const std::string& name)
{
    return foundation::GetServiceState(name);
}

uint32_t SystemWindowsMajor()
{
    return foundation::WindowsVersion().major;
}

uint32_t SystemWindowsBuild()
{
    return foundation::WindowsVersion().build;
}

void SystemShowError(const std::string& text)
{
    // The text is captured by reference, so the box has to be finished before this function
    // returns, also when the main thread shows it for another thread.
    const auto show = [&text] { MsgBox(text, {msmbOK}, msmbOK, msmbOK); };
    if (rtl::IsMainThread())
        show();
    else
        rtl::Synchronize(show);
}

// The entries are matched by position, so their order must be that of the fields in
// TWinNetFunctions.
const TWinNetFunctions kSystemFunctions{&SystemProviderName,  &SystemConnect,      &SystemResourceParent,
                                        &SystemEnumResources, &SystemEnumShares,   &SystemResourceInformation,
                                        &SystemShellOpen,     &SystemServiceState, &SystemWindowsMajor,
                                        &SystemWindowsBuild,  &SystemShowError};

std::mutex g_functionsLock;
// Has to stand after kSystemFunctions, whose value it copies at start-up.
TWinNetFunctions g_functions = kSystemFunctions;

// A test's table starts a connection that its thread then runs with the table of that moment.
uint32_t ConnectThroughTable(const TNetworkResource& resource)
{
    return WinNetFunctions().connect(resource);
}

IWinNetFileSource& NetSourceOf(const IFileSourceRef& source)
{
    // A cast of the pointer gives null for a wrong source, so the failure can be raised as a file
    // source exception and not as std::bad_cast.
    auto* net = dynamic_cast<IWinNetFileSource*>(source.Get());
    if (!net)
        throw EFileSourceException("Invalid file source type");
    return *net;
}

// "\\server\share" becomes "\\server\share\"; a path that ends in a backslash and an empty path
// stay as they are.
std::string WithTrailingDelimiter(std::string path)
{
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace

void SetWinNetFunctions(const TWinNetFunctions& functions)
{
    const std::lock_guard guard(g_functionsLock);
    // A table without a connect function stands for none at all and puts the system's functions
    // back.
    g_functions = functions.connect ? functions : kSystemFunctions;
}

const TWinNetFunctions& WinNetFunctions()
{
    const std::lock_guard guard(g_functionsLock);
    return g_functions;
}

// TWinNetFileSource

TWinNetFileSource::TWinNetFileSource()
    : TWinNetFileSource("TWinNetFileSource")
{
}

TWinNetFileSource::TWinNetFileSource(std::string className)
    : TFileSystemFileSource(std::move(className))
{
    const TWinNetFunctions& net = WinNetFunctions();
    // Without a provider the object cannot be created: the exception leaves the constructor, and
    // whoever creates the source has to catch it.
    if (const uint32_t error = net.providerName(m_providerName); error != 0)
        throw EFileSourceException(foundation::GetNetworkErrorText(error));
    const uint32_t major = net.windowsMajor();
    // Decides how the levels above a server are found. Major versions below 6 always browse
    // through the provider, versions 6 to 9 only when the service is in state 4, and from 10 on
    // never; the service is not even asked then. The value is fixed for the life of the source.
    m_smb1Browsing = major < 6 || (major < 10 && net.serviceState("mrxsmb10") == 4);
}

bool TWinNetFileSource::IsNetworkPath(std::string_view path) const
{
    // The qualification is needed: the bare name would find this method again and call it without
    // end.
    return shell::IsNetworkPath(path);
}

std::string TWinNetFileSource::MainIconPath()
{
    return "%SystemRoot%\\System32\\shell32.dll,17";
}

bool TWinNetFileSource::GetMainIcon(std::string& iconPath) const
{
    iconPath = MainIconPath();
    return true;
}

bool TWinNetFileSource::IsPathAtRoot(std::string_view path) const
{
    return foundation::ParentFolderOf(path).empty();
}

std::string TWinNetFileSource::GetParentDir(std::string_view path) const
{
    // The root "\" and a workgroup such as "\WORKGROUP" both have the root as parent, so neither
    // needs a question to the network.
    if (!path.starts_with("\\\\"))
        return "\\";
    // Without provider browsing the parent is worked out from the path alone.
    if (!m_smb1Browsing)
        return WinNetParentWithoutBrowsing(path);
    const TWinNetFunctions& net = WinNetFunctions();
    std::string parent;
    // Asks the provider which container the resource lies in, which may take a network round trip.
    if (const uint32_t error = net.resourceParent(foundation::StripTrailingDelimiter(path), m_providerName, parent);
        error != 0)
    {
        // The error is shown, and the root is returned so that the caller still has a folder to go
        // to.
        net.showError(foundation::GetNetworkErrorText(error));
        return "\\";
    }
    return WithTrailingDelimiter(foundation::EnsureLeadingBackslash(parent));
}

bool TWinNetFileSource::SetCurrentWorkingDirectory(std::string_view path)
{
    // A network path is accepted without a test, since the levels above a share are no directories
    // that Windows could make current.
    return IsNetworkPath(path) || TFileSystemFileSource::SetCurrentWorkingDirectory(path);
}

bool TWinNetFileSource::GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize)
{
    // Above the share level there is no volume to measure; the result is false and both sizes keep
    // their values.
    return !IsNetworkPath(path) && TFileSystemFileSource::GetFreeSpace(path, freeSize, totalSize);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TWinNetListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateExecuteOperation(const TFile& file,
                                                                                std::string_view currentPath,
                                                                                std::string_view verb)
{
    // Entries above the share level need connecting first, which the operation of this source
    // does; files inside a share are executed like local ones.
    if (IsNetworkPath(currentPath))
        return std::make_unique<TWinNetExecuteOperation>(IFileSourceRef(this), file, currentPath, verb);
    return TFileSystemFileSource::CreateExecuteOperation(file, currentPath, verb);
}

// Above the share level nothing is offered but counting a server's shares.
std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCopyOperation(const TFiles& files,
                                                                             std::string_view targetPath)
{
    // Null means that the operation is not offered, and callers have to be ready for it. This
    // holds for all the methods below that return it.
    return IsNetworkPath(targetPath) ? nullptr : TFileSystemFileSource::CreateCopyOperation(files, targetPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                               const TFiles& files,
                                                                               std::string_view targetPath)
{
    // The files come from another source, so only the target can lie above the share level.
    return IsNetworkPath(targetPath)
               ? nullptr
               : TFileSystemFileSource::CreateCopyInOperation(sourceFileSource, files, targetPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                                const TFiles& files,
                                                                                std::string_view targetPath)
{
    // Here it is the other way round: the files lie in this source and the target does not, so the
    // path of the files decides.
    return IsNetworkPath(files.GetPath())
               ? nullptr
               : TFileSystemFileSource::CreateCopyOutOperation(targetFileSource, files, targetPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateMoveOperation(const TFiles& files,
                                                                             std::string_view targetPath)
{
    // A move removes the files from where they are, so their own path is tested.
    return IsNetworkPath(files.GetPath()) ? nullptr : TFileSystemFileSource::CreateMoveOperation(files, targetPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateDeleteOperation(const TFiles& files)
{
    return IsNetworkPath(files.GetPath()) ? nullptr : TFileSystemFileSource::CreateDeleteOperation(files);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateWipeOperation(const TFiles& files)
{
    return IsNetworkPath(files.GetPath()) ? nullptr : TFileSystemFileSource::CreateWipeOperation(files);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateSplitOperation(const TFile& file,
                                                                              std::string_view targetPath)
{
    return IsNetworkPath(file.GetPath()) ? nullptr : TFileSystemFileSource::CreateSplitOperation(file, targetPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCombineOperation(const TFiles& files,
                                                                                std::string_view targetFile)
{
    return IsNetworkPath(files.GetPath()) ? nullptr : TFileSystemFileSource::CreateCombineOperation(files, targetFile);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCreateDirectoryOperation(std::string_view basePath,
                                                                                        std::string_view directoryPath)
{
    // There are no files to look at yet, so the folder in which the new one would be made decides.
    return IsNetworkPath(basePath) ? nullptr
                                   : TFileSystemFileSource::CreateCreateDirectoryOperation(basePath, directoryPath);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCalcChecksumOperation(const TFiles& files,
                                                                                     std::string_view targetPath,
                                                                                     std::string_view targetMask)
{
    return IsNetworkPath(files.GetPath())
               ? nullptr
               : TFileSystemFileSource::CreateCalcChecksumOperation(files, targetPath, targetMask);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateSetFilePropertyOperation(
    const TFiles& files, const TFileProperties& properties)
{
    return IsNetworkPath(files.GetPath()) ? nullptr
                                          : TFileSystemFileSource::CreateSetFilePropertyOperation(files, properties);
}

std::unique_ptr<TFileSourceOperation> TWinNetFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    // The trailing backslash has to go before counting, or "\WORKGROUP\" would count two like a
    // server.
    const std::string path = foundation::StripTrailingDelimiter(files.GetPath());
    // Here the limit is not IsNetworkPath but the number of backslashes. "\WORKGROUP" has one and
    // gets nothing; "\\server" has two and is let through, as is "\\server\share" with three.
    if (std::count(path.begin(), path.end(), '\\') <= 1)
        return nullptr;
    return TFileSystemFileSource::CreateCalcStatisticsOperation(files);
}

// Listing

TWinNetListOperation::TWinNetListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSystemListOperation(source, path)
    , m_netSource(NetSourceOf(source))
{
}

void TWinNetListOperation::ShowError(const std::string& text)
{
    WinNetFunctions().showError(text);
}

bool TWinNetListOperation::Connect(const std::string& path)
{
    TNetworkResource resource;
    // The connection is made to the name that WinNetRemoteName derives from the path, not to the
    // path as it stands.
    resource.remoteName = rtl::Utf8ToUtf16(WinNetRemoteName(path));
    TNetworkWaitServices services;
    // On an operation's thread a stop ends the wait; the main thread has nothing to poll.
    if (!rtl::IsMainThread())
        services.abortCheck = [this] { CheckOperationState(); };
    // The resource is moved into the call and must not be used after it.
    const uint32_t result = ConnectNetworkResource(std::move(resource), &ConnectThroughTable, services);
    if (result == 0)
        return true;
    // A cancelled connection ends the whole operation without an error box; other failures are
    // shown, and the caller goes on with false.
    if (result == kNetworkCancelled)
        RaiseAbortOperation();
    ShowError(foundation::GetNetworkErrorText(result));
    return false;
}

void TWinNetListOperation::MainExecute()
{
    // Inside a share the connection comes first, because reading the directory may need the
    // credentials given there. When it fails the panel gets an empty list in place of none.
    if (!m_netSource.IsNetworkPath(m_path))
    {
        if (Connect(m_path))
            TFileSystemListOperation::MainExecute();
        else
            m_files = std::make_unique<TFiles>(m_path);
        return;
    }
    // Created before the ways part, so that a list exists, if an empty one, when one of them
    // returns early.
    m_files = std::make_unique<TFiles>(m_path);
    // "\\server" goes to the shares. "\" and "\WORKGROUP" go on to the provider or, without
    // provider browsing, to the shell's network folder.
    if (m_path != "\\" && m_path.starts_with("\\\\"))
        ListShares();
    else if (m_netSource.GetSmb1Browsing())
        ListProvider();
    else
        ListNetworkFolder();
}

void TWinNetListOperation::ListShares()
{
    // Connect has already shown the error, so the list just stays empty.
    if (!Connect(m_path))
        return;
    std::vector<TNetShareEntry> shares;
    const uint32_t result = WinNetFunctions().enumShares(foundation::StripTrailingDelimiter(m_path), shares);
    // Entries are added before the result is looked at, so shares that arrived ahead of an error
    // are still shown.
    for (const TNetShareEntry& share : shares)
    {
        CheckOperationState();
        std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFile(m_path);
        file->SetName(share.name);
        file->GetCommentProperty()->SetValue(share.remark);
        // The attributes are derived from both the name and the type of the share.
        file->SetAttributes(ShareAttributes(share.name, share.type));
        m_files->Add(std::move(file));
    }
    // NetShareEnum returns its status directly, so the text comes from the system's messages and
    // not from the network provider's error.
    if (result != 0)
        ShowError(foundation::GetSystemErrorText(result));
}

void TWinNetListOperation::ListProvider()
{
    // Stays empty at the root, which makes the enumeration start at the top of the provider's
    // network.
    std::string workgroup;
    if (m_path != "\\")
    {
        // The path "\WORKGROUP\" becomes "WORKGROUP", the form in which the provider knows the
        // container.
        workgroup = foundation::StripTrailingDelimiter(m_path);
        if (workgroup.starts_with("\\"))
            workgroup.erase(0, 1);
    }
    std::vector<TNetResourceEntry> entries;
    const uint32_t result = WinNetFunctions().enumResources(workgroup, m_netSource.GetProviderName(), entries);
    for (const TNetResourceEntry& entry : entries)
    {
        CheckOperationState();
        std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFile(m_path);
        // The provider gives the complete remote name, for example "\\server", so it replaces the
        // path that CreateFile has set.
        file->SetFullPath(entry.remoteName);
        file->GetCommentProperty()->SetValue(entry.comment);
        // Only shares are marked as directories; workgroups and servers keep attributes of 0.
        file->SetAttributes(entry.displayType == RESOURCEDISPLAYTYPE_SHARE ? FILE_ATTRIBUTE_DIRECTORY : 0);
        m_files->Add(std::move(file));
    }
    // An empty container ends with ERROR_NO_MORE_ITEMS, which is an ordinary result and needs no
    // message.
    if (result != 0 && result != ERROR_NO_MORE_ITEMS)
        ShowError(foundation::GetNetworkErrorText(result));
}

void TWinNetListOperation::ListNetworkFolder()
{
    // Asks for folders, other items and hidden ones, so that the shell leaves out as little as
    // possible.
    const TSpecialFolderItems computers =
        EnumerateSpecialFolder(CSIDL_NETWORK, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    const TComPtr<IShellFolder2>& network = computers.folder;
    const TComPtr<IEnumIDList>& items = computers.items;
    PITEMID_CHILD raw = nullptr;
    // When the network folder cannot be enumerated `items` is null, and the list stays empty
    // without a message.
    while (items && items->Next(1, &raw, nullptr) == S_OK)
    {
        // Takes over the item before the state is checked, so it is freed even when a stop leaves
        // the loop by an exception. `raw` stays usable until the end of the round.
        const TUniqueItemIdList item(raw);
        CheckOperationState();
        std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFile(m_path);
        // The parsing form of the name is one that can be opened again, unlike the name meant only
        // for display.
        file->SetFullPath(GetDisplayName(network.Get(), raw, SHGDN_FORPARSING | SHGDN_FORADDRESSBAR));
        m_files->Add(std::move(file));
    }
}

// Execute

TWinNetExecuteOperation::TWinNetExecuteOperation(const IFileSourceRef& source, const TFile& file,
                                                 std::string_view currentPath, std::string_view verb)
    : TFileSourceExecuteOperation(source, file.Clone(), currentPath, verb)
    , m_netSource(NetSourceOf(source))
{
}

void TWinNetExecuteOperation::MainExecute()
{
    // Set first, so that each early return below reports a failure unless it says otherwise.
    ExecuteResult = fseorFailed;
    const std::string path = WinNetExecutePath(ExecutableFile().GetFullPath());
    // A target without two leading backslashes is no server or share; the panel can change to it
    // without any connection.
    if (!path.starts_with("\\\\"))
    {
        ResultText = path;
        ExecuteResult = fseorChangePath;
        return;
    }
    const TWinNetFunctions& net = WinNetFunctions();
    TNetworkResource resource;
    resource.remoteName = rtl::Utf8ToUtf16(path);
    // Connects directly on the calling thread, without the waiting and stop checks of the list
    // operation. A failure is reported only through the result.
    if (net.connect(resource) != 0)
        return;
    uint32_t type = 0;
    std::string resolved;
    // Asked only after connecting, because the type decides what follows: a printer is opened,
    // anything else is entered.
    if (net.resourceInformation(path, m_netSource.GetProviderName(), type, resolved) != 0)
        return;
    // A printer has no folder to show, so the shell opens it under the name that the provider
    // resolved.
    if (type == RESOURCETYPE_PRINT)
    {
        if (net.shellOpen(resolved) > 32)
            ExecuteResult = fseorDone;
        return;
    }
    // The panel is sent to the path as a folder, "\\server\share" as "\\server\share\", and lists
    // it with an operation of its own.
    ResultText = WithTrailingDelimiter(path);
    ExecuteResult = fseorChangePath;
}

} // namespace filesources::shell
