#include "foundation/Drives.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"
#include "foundation/SystemText.h"
#include "foundation/WindowsInfo.h"

#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <winioctl.h>
#include <winnetwk.h>

#include <map>
#include <mutex>
#include <vector>

namespace foundation
{

namespace
{

using detail::Utf8FromWide;
using detail::WideFromUtf8;

UniqueHandle OpenDevice(char driveLetter)
{
    wchar_t device[] = L"\\\\.\\X:";
    device[4] = static_cast<wchar_t>(static_cast<unsigned char>(driveLetter));
    return AdoptFileHandle(
        ::CreateFileW(device, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string LookUpAccountOfSid(const wchar_t* server, PSID sid)
{
    DWORD nameLength = 0, domainLength = 0;
    SID_NAME_USE use;
    if (::LookupAccountSidW(server, sid, nullptr, &nameLength, nullptr, &domainLength, &use) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return {};
    std::wstring name(nameLength, L'\0'), domain(domainLength, L'\0');
    if (!::LookupAccountSidW(server, sid, name.data(), &nameLength, domain.data(), &domainLength, &use))
        return {};
    name.resize(nameLength);
    domain.resize(domainLength);
    return AccountText(Utf8FromWide(domain), Utf8FromWide(name));
}

// A column of owners asks for the same few accounts over and over, and each look-up may go to a
// domain controller: names found are kept by machine and account id for the rest of the run.
std::string AccountOfSid(const wchar_t* server, PSID sid)
{
    if (!::IsValidSid(sid))
        return {};
    const auto* bytes = static_cast<const char*>(sid);
    std::string key = Utf8FromWide(server != nullptr ? server : L"");
    key += '\0';
    key.append(bytes, ::GetLengthSid(sid));
    static std::mutex s_lock;
    static std::map<std::string, std::string> s_accounts;
    {
        const std::lock_guard lock(s_lock);
        if (const auto found = s_accounts.find(key); found != s_accounts.end())
            return found->second;
    }
    std::string account = LookUpAccountOfSid(server, sid);
    if (!account.empty())
    {
        const std::lock_guard lock(s_lock);
        s_accounts.emplace(std::move(key), account);
    }
    return account;
}

} // namespace

bool WaitForObjectDispatching(void* object, const std::function<bool()>& cancel)
{
    HANDLE handle = object;
    bool quitSeen = false;
    for (;;)
    {
        const DWORD result = quitSeen ? ::WaitForSingleObject(handle, 100)
                                      : ::MsgWaitForMultipleObjects(1, &handle, FALSE, 100, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0)
            return true;
        if (result == WAIT_FAILED)
            return false;
        if (cancel && cancel())
            return false;
        if (quitSeen)
            continue;
        // Every message taken is dispatched; WM_QUIT goes back for the message loop that ends the program,
        // and from then on the wait no longer takes messages.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (message.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                quitSeen = true;
                break;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

bool IsDriveReady(const std::string& root)
{
    return ::GetVolumeInformationW(WideFromUtf8(root).c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) !=
           FALSE;
}

std::string GetVolumeLabel(const std::string& root, bool fromVolumeInformation)
{
    const std::wstring wideRoot = WideFromUtf8(root);
    if (fromVolumeInformation)
    {
        wchar_t name[MAX_PATH] = {};
        if (!::GetVolumeInformationW(wideRoot.c_str(), name, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0))
            return {};
        return Utf8FromWide(name);
    }
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(wideRoot.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME))
        return {};
    return LabelFromDisplayName(Utf8FromWide(info.szDisplayName));
}

bool SetVolumeLabel(const std::string& root, const std::string& label)
{
    return ::SetVolumeLabelW(WideFromUtf8(root).c_str(), WideFromUtf8(label).c_str()) != FALSE;
}

void WaitForVolumeLabelChange(const std::string& root, const std::string& notedName, const LabelWaitLimits& limits)
{
    if (GetVolumeLabel(root, true).empty())
        return;
    WaitWhileDisplayNameUnchanged(
        notedName, [&root] { return GetVolumeLabel(root, false); },
        [] { return std::chrono::milliseconds(GetTickCountFine()); },
        [](std::chrono::milliseconds pause) { ::Sleep(static_cast<DWORD>(pause.count())); }, limits);
}

void CloseDriveTray(const std::string& path)
{
    const std::string drive = path.substr(0, 2);
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "CDAudio";
    open.lpstrElementName = drive.c_str();
    if (::mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
        return;
    MCI_SET_PARMS set{};
    ::mciSendCommandA(open.wDeviceID, MCI_SET, MCI_SET_DOOR_CLOSED, reinterpret_cast<DWORD_PTR>(&set));
    ::mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, 0);
}

void UnlockEncryptedVolume(const std::string& path)
{
    const std::wstring widePath = WideFromUtf8(path);
    if (::GetDiskFreeSpaceExW(widePath.c_str(), nullptr, nullptr, nullptr) ||
        !IsLockedByDriveEncryption(::GetLastError()))
        return;

    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof(execute);
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = L"unlock-bde";
    execute.lpFile = widePath.c_str();
    struct Job
    {
        SHELLEXECUTEINFOW* execute;
        BOOL executed;
    } job{&execute, FALSE};
    // The shell wants its own apartment and no file-system redirection.
    const auto run = [](void* parameter) -> DWORD
    {
        auto* work = static_cast<Job*>(parameter);
        void* redirection = nullptr;
        const bool disabled = DisableWow64Redirection(redirection);
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        work->executed = ::ShellExecuteExW(work->execute);
        if (SUCCEEDED(com))
            ::CoUninitialize();
        if (disabled)
            RevertWow64Redirection(redirection);
        return 0;
    };
    const UniqueHandle worker(::CreateThread(nullptr, 0, +run, &job, 0, nullptr));
    if (!worker)
        return;
    // The job lives on this frame: the wait ends only with the thread.
    if (!WaitForObjectDispatching(worker.get(), {}))
        ::WaitForSingleObject(worker.get(), INFINITE);
    const BOOL executed = job.executed;
    if (!executed || !execute.hProcess)
        return;
    UniqueHandle process(execute.hProcess);
    if (!WaitForObjectDispatching(process.get(), [] { return IsKeyDownInOwnWindow(VK_ESCAPE); }))
        ::TerminateProcess(process.get(), 1);
}

uint32_t GetDriveCharacteristics(char driveLetter)
{
    struct IoStatus
    {
        union
        {
            LONG status;
            void* pointer;
        };
        ULONG_PTR information;
    };
    struct DeviceInformation
    {
        DWORD deviceType;
        ULONG characteristics;
    };
    using QueryVolume = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
    static const auto query = reinterpret_cast<QueryVolume>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryVolumeInformationFile")));
    const UniqueHandle device = OpenDevice(driveLetter);
    if (!device || !query)
        return 0;
    IoStatus status{};
    DeviceInformation information{};
    constexpr int kFileFsDeviceInformation = 4;
    if (query(device.get(), &status, &information, sizeof(information), kFileFsDeviceInformation) < 0)
        return 0;
    return information.characteristics;
}

uint32_t GetDriveBusType(char driveLetter)
{
    const UniqueHandle device = OpenDevice(driveLetter);
    if (!device)
        return 0;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    STORAGE_DEVICE_DESCRIPTOR descriptor{};
    DWORD returned = 0;
    if (!::DeviceIoControl(device.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), &descriptor,
                           sizeof(descriptor), &returned, nullptr) ||
        returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) + sizeof(descriptor.BusType))
        return 0;
    return static_cast<uint32_t>(descriptor.BusType);
}

std::wstring GetVolumeGuidName(std::wstring root)
{
    if (root.empty() || root.back() != L'\\')
        root += L'\\';
    wchar_t name[50] = {};
    if (!::GetVolumeNameForVolumeMountPointW(root.c_str(), name, 50))
        return {};
    return name;
}

std::string GetFileSystemName(const std::string& root)
{
    wchar_t name[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(WideFromUtf8(root).c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1))
        return {};
    return Utf8FromWide(name);
}

uint64_t GetCompressedFileSize(const std::string& name)
{
    DWORD high = 0;
    const DWORD low = ::GetCompressedFileSizeW(ToLongPathUtf16(name).c_str(), &high);
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool GetFileChangeTime(const std::string& name, uint64_t& fileTime)
{
    const UniqueHandle file = AdoptFileHandle(::CreateFileW(
        ToLongPathUtf16(name).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return false;
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof(info)))
        return false;
    fileTime = static_cast<uint64_t>(info.ChangeTime.QuadPart);
    return true;
}

bool GetFileOwner(const std::string& name, std::string& owner, std::string& group)
{
    owner.clear();
    group.clear();
    if (name.empty())
        return false;
    const std::wstring wideName = WideFromUtf8(name);
    std::wstring server;
    if (::PathIsUNCW(wideName.c_str()))
        server = WideFromUtf8(ServerOfUncPath(name));
    else
    {
        std::vector<unsigned char> buffer(65536);
        DWORD size = static_cast<DWORD>(buffer.size());
        if (::WNetGetUniversalNameW(wideName.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size) == NO_ERROR)
        {
            const auto* info = reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data());
            server = WideFromUtf8(ServerOfUncPath(Utf8FromWide(info->lpUniversalName)));
        }
    }
    constexpr SECURITY_INFORMATION kWanted = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION;
    DWORD needed = 0;
    if (::GetFileSecurityW(wideName.c_str(), kWanted, nullptr, 0, &needed) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0)
        return false;
    std::vector<unsigned char> descriptor(needed);
    if (!::GetFileSecurityW(wideName.c_str(), kWanted, descriptor.data(), needed, &needed))
        return false;
    const wchar_t* serverName = server.empty() ? nullptr : server.c_str();
    PSID sid = nullptr;
    BOOL defaulted = FALSE;
    if (::GetSecurityDescriptorOwner(descriptor.data(), &sid, &defaulted) && sid)
        owner = AccountOfSid(serverName, sid);
    sid = nullptr;
    if (::GetSecurityDescriptorGroup(descriptor.data(), &sid, &defaulted) && sid)
        group = AccountOfSid(serverName, sid);
    return true;
}

std::string GetFileTypeName(const std::string& name)
{
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(WideFromUtf8(name).c_str(), 0, &info, sizeof(info), SHGFI_TYPENAME))
        return {};
    return Utf8FromWide(info.szTypeName);
}

std::string ExpandToUncPath(const std::string& path)
{
    const std::wstring widePath = WideFromUtf8(path);
    std::vector<unsigned char> buffer(8);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD result = ::WNetGetUniversalNameW(widePath.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
    if (result == ERROR_MORE_DATA)
    {
        buffer.resize(size);
        result = ::WNetGetUniversalNameW(widePath.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
    }
    if (result != NO_ERROR)
        return path;
    return Utf8FromWide(reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data())->lpUniversalName);
}

bool GetShortFileName(const std::string& name, std::string& shortName)
{
    const std::wstring longPath = ToLongPathUtf16(name);
    const DWORD needed = ::GetShortPathNameW(longPath.c_str(), nullptr, 0);
    if (needed == 0)
        return false;
    std::wstring buffer(needed, L'\0');
    const DWORD length = ::GetShortPathNameW(longPath.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed)
        return false;
    buffer.resize(length);
    shortName = Utf8FromWide(buffer);
    return true;
}

std::string GetNetworkErrorText(uint32_t errorCode)
{
    std::string text;
    if (errorCode == ERROR_EXTENDED_ERROR)
    {
        std::vector<wchar_t> error(32767), provider(260);
        DWORD providerCode = 0;
        const DWORD result = ::WNetGetLastErrorW(&providerCode, error.data(), static_cast<DWORD>(error.size()),
                                                 provider.data(), static_cast<DWORD>(provider.size()));
        if (result != NO_ERROR)
            text = GetSystemErrorText(result);
        else
        {
            text = Utf8FromWide(error.data());
            errorCode = providerCode;
        }
    }
    else
        text = GetSystemErrorText(errorCode);
    if (text.empty())
        text = "Unknown error code: " + std::to_string(errorCode);
    return text;
}

} // namespace foundation
