#include "foundation/Environment.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SystemHandles.h"
#include "foundation/SystemText.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace foundation
{

namespace
{

using detail::Utf8FromWide;
using detail::WideFromUtf8;

struct RegistryKeyCloser
{
    void operator()(HKEY key) const noexcept { ::RegCloseKey(key); }
};
using UniqueRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

UniqueRegistryKey OpenKey(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return UniqueRegistryKey(key);
}

std::optional<uint32_t> ReadDword(HKEY root, const wchar_t* path, const wchar_t* value)
{
    DWORD data = 0;
    DWORD size = sizeof(data);
    if (::RegGetValueW(root, path, value, RRF_RT_REG_DWORD, nullptr, &data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

uint32_t OsMajorVersion()
{
    using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    static const auto getVersion = reinterpret_cast<GetVersionFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!getVersion || getVersion(&info) != 0)
        return 10;
    return info.dwMajorVersion;
}

template <typename Function> Function Kernel32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

// The package records as the system lays them out.
struct PackageVersionWords
{
    uint16_t revision;
    uint16_t build;
    uint16_t minor;
    uint16_t major;
};
struct PackageId
{
    uint32_t reserved;
    uint32_t processorArchitecture;
    PackageVersionWords version;
    wchar_t* name;
    wchar_t* publisher;
    wchar_t* resourceId;
    wchar_t* publisherId;
};
struct PackageInfo
{
    uint32_t reserved;
    uint32_t flags;
    wchar_t* path;
    wchar_t* packageFullName;
    wchar_t* packageFamilyName;
    PackageId packageId;
};

std::atomic<int> s_wow64{0}; // 0 not yet known, 1 yes, 2 no

} // namespace

TWindowsVersion WindowsVersion()
{
    static const TWindowsVersion s_version = []
    {
        RTL_OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof(info);
        using RtlGetVersionFunction = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        const auto query = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                       reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                                 : nullptr;
        if (query == nullptr || query(&info) != 0)
            return TWindowsVersion{};
        return TWindowsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
    }();
    return s_version;
}

TElevationState QueryElevationState()
{
    ElevationInputs inputs;
    inputs.osMajorVersion = OsMajorVersion();
    HANDLE token = nullptr;
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token))
    {
        if (::GetLastError() != ERROR_NO_TOKEN || !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            token = nullptr;
    }
    if (token)
    {
        const UniqueHandle owner(token);
        TOKEN_ELEVATION_TYPE type{};
        DWORD size = 0;
        if (::GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &size))
            inputs.elevationType = static_cast<int>(type);
    }
    if (inputs.elevationType && *inputs.elevationType == TokenElevationTypeDefault)
    {
        const wchar_t* policies = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
        inputs.enableLua = ReadDword(HKEY_LOCAL_MACHINE, policies, L"EnableLUA");
        inputs.consentPromptBehaviorUser = ReadDword(HKEY_LOCAL_MACHINE, policies, L"ConsentPromptBehaviorUser");
    }
    return DecideElevationState(inputs);
}

bool IsRemoteSession()
{
    RemoteSessionInputs inputs;
    inputs.remoteSessionMetric = ::GetSystemMetrics(SM_REMOTESESSION) != 0;
    inputs.osMajorVersion = OsMajorVersion();
    inputs.glassSessionId =
        ReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Terminal Server\\", L"GlassSessionId");
    DWORD session = 0;
    if (::ProcessIdToSessionId(::GetCurrentProcessId(), &session))
        inputs.processSessionId = session;
    return DecideRemoteSession(inputs);
}

bool IsWow64()
{
    int state = s_wow64.load();
    if (state == 0)
    {
        using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
        using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, BOOL*);
        bool wow64 = false;
        if (const auto second = Kernel32Function<IsWow64Process2Function>("IsWow64Process2"))
        {
            USHORT processMachine = 0, nativeMachine = 0;
            wow64 = second(::GetCurrentProcess(), &processMachine, &nativeMachine) && processMachine != 0;
        }
        else if (const auto first = Kernel32Function<IsWow64ProcessFunction>("IsWow64Process"))
        {
            BOOL result = FALSE;
            wow64 = first(::GetCurrentProcess(), &result) && result;
        }
        state = wow64 ? 1 : 2;
        s_wow64.store(state);
    }
    return state == 1;
}

bool DisableWow64Redirection(void*& previousState)
{
    using Function = BOOL(WINAPI*)(void**);
    if (!IsWow64())
        return true;
    const auto disable = Kernel32Function<Function>("Wow64DisableWow64FsRedirection");
    return disable && disable(&previousState);
}

bool RevertWow64Redirection(void* previousState)
{
    using Function = BOOL(WINAPI*)(void*);
    if (!IsWow64())
        return true;
    const auto revert = Kernel32Function<Function>("Wow64RevertWow64FsRedirection");
    return revert && revert(previousState);
}

bool GetPackageVersion(const std::string& packageFamilyName, uint16_t& major, uint16_t& minor)
{
    using GetPackagesFunction = LONG(WINAPI*)(const wchar_t*, UINT32*, wchar_t**, UINT32*, wchar_t*);
    using OpenFunction = LONG(WINAPI*)(const wchar_t*, UINT32, void**);
    using GetInfoFunction = LONG(WINAPI*)(void*, UINT32, UINT32*, BYTE*, UINT32*);
    using CloseFunction = LONG(WINAPI*)(void*);
    static const auto getPackages = Kernel32Function<GetPackagesFunction>("GetPackagesByPackageFamily");
    static const auto open = Kernel32Function<OpenFunction>("OpenPackageInfoByFullName");
    static const auto getInfo = Kernel32Function<GetInfoFunction>("GetPackageInfo");
    static const auto close = Kernel32Function<CloseFunction>("ClosePackageInfo");
    if (!getPackages || !open || !getInfo || !close)
        return false;

    const std::wstring family = WideFromUtf8(packageFamilyName);
    UINT32 count = 0, length = 0;
    if (getPackages(family.c_str(), &count, nullptr, &length, nullptr) != ERROR_INSUFFICIENT_BUFFER || count == 0)
        return false;
    std::vector<wchar_t*> names(count);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    if (getPackages(family.c_str(), &count, names.data(), &length, buffer.data()) != ERROR_SUCCESS || count == 0)
        return false;
    void* reference = nullptr;
    if (open(names[0], 0, &reference) != ERROR_SUCCESS)
        return false;
    bool found = false;
    UINT32 size = 0, records = 0;
    if (getInfo(reference, 0, &size, nullptr, &records) == ERROR_INSUFFICIENT_BUFFER && size >= sizeof(PackageInfo))
    {
        std::vector<BYTE> info(size);
        if (getInfo(reference, 0, &size, info.data(), &records) == ERROR_SUCCESS && records > 0)
        {
            PackageInfo first;
            std::memcpy(&first, info.data(), sizeof(first));
            major = first.packageId.version.major;
            minor = first.packageId.version.minor;
            found = true;
        }
    }
    close(reference);
    return found;
}

PackageVersion PhotosAppVersion()
{
    static const PackageVersion version = []
    {
        PackageVersion result;
        result.known = GetPackageVersion(std::string(kPhotosPackageFamily), result.major, result.minor);
        return result;
    }();
    return version;
}

bool IsPhotosVersionAtLeast(uint16_t major, uint16_t minor)
{
    return PhotosAppVersion().AtLeast(major, minor);
}

void GetOneDriveFolders(std::vector<std::string>& list)
{
    std::string knownFolder;
    wchar_t* path = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_OneDrive, 0, nullptr, &path)) && path)
        knownFolder = Utf8FromWide(path);
    ::CoTaskMemFree(path);

    std::vector<std::string> mountPoints;
    if (const UniqueRegistryKey providers = OpenKey(HKEY_CURRENT_USER, L"Software\\SyncEngines\\Providers\\OneDrive"))
    {
        wchar_t name[256];
        for (DWORD index = 0;; ++index)
        {
            DWORD nameLength = 256;
            if (::RegEnumKeyExW(providers.get(), index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            std::wstring mountPoint;
            if (RegReadString(providers.get(), name, L"MountPoint", mountPoint))
                mountPoints.push_back(Utf8FromWide(mountPoint));
        }
    }
    AddOneDriveFolders(list, knownFolder, GetEnvVar("OneDriveConsumer"), GetEnvVar("OneDriveCommercial"), mountPoints);
}

void RefreshPathFromRegistry()
{
    const auto read = [](HKEY root, const wchar_t* key) -> std::optional<std::u16string>
    {
        std::wstring text;
        if (!RegReadString(root, key, L"Path", text))
            return std::nullopt;
        return std::u16string(text.begin(), text.end());
    };
    const std::u16string value =
        CombinePathValues(read(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager\\Environment"),
                          read(HKEY_CURRENT_USER, L"Environment"));
    if (value.empty())
        return;
    const std::wstring wide(value.begin(), value.end());
    std::vector<wchar_t> expanded(32768);
    const DWORD length = ::ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), 32767);
    const std::wstring path = length > 0 && length < 32768 ? std::wstring(expanded.data(), length - 1) : wide;
    ::SetEnvironmentVariableW(L"Path", path.c_str());
}

std::vector<std::string> SplitCommandLineUtf8(const std::wstring& commandLine, const std::string& moduleFile)
{
    std::vector<std::string> arguments{moduleFile};
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(commandLine.c_str(), &count);
    if (!split)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(split[i]));
    ::LocalFree(split);
    return arguments;
}

void RebuildUtf8Arguments()
{
    std::wstring module(32767, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    module.resize(length);
    SetUtf8Arguments(SplitCommandLineUtf8(::GetCommandLineW(), Utf8FromWide(module)));
}

void CreateShortcut(const std::string& target, const std::string& linkName)
{
    const auto check = [](HRESULT result)
    {
        if (FAILED(result))
            throw rtl::Exception(GetSystemErrorText(static_cast<uint32_t>(result)));
    };
    IShellLinkW* link = nullptr;
    check(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)));
    const std::unique_ptr<IShellLinkW, void (*)(IShellLinkW*)> linkOwner(link, [](IShellLinkW* p) { p->Release(); });
    check(link->SetPath(WideFromUtf8(target).c_str()));
    check(link->SetArguments(L""));
    check(link->SetWorkingDirectory(WideFromUtf8(ExtractDirPart(target)).c_str()));
    IPersistFile* file = nullptr;
    check(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    const std::unique_ptr<IPersistFile, void (*)(IPersistFile*)> fileOwner(file, [](IPersistFile* p) { p->Release(); });
    check(file->Save(WideFromUtf8(ShortcutLinkName(linkName)).c_str(), FALSE));
}

void* FindMainWindow(uint32_t processId)
{
    struct Search
    {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL
        {
            auto* wanted = reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != wanted->processId || ::GetWindow(window, GW_OWNER) || !::IsWindowVisible(window))
                return TRUE;
            wanted->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void RestoreAndActivateWindow(void* window)
{
    HWND handle = static_cast<HWND>(window);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(handle, &placement))
        return;
    ::ShowWindow(handle, RestoreShowCommand(static_cast<int>(placement.showCmd)));
    ::SetForegroundWindow(handle);
}

uint32_t GetMenuItemType(void* menu, uint32_t item, bool byPosition)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    if (!::GetMenuItemInfoW(static_cast<HMENU>(menu), item, byPosition, &info))
        return 0;
    return info.fType;
}

bool InsertMenuItemEx(void* menu, void* subMenu, const std::wstring& caption, uint32_t position, uint32_t commandId,
                      uint32_t type, void* bitmap)
{
    std::wstring text = caption;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.wID = commandId;
    if (type == kMenuItemSeparator)
    {
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
        info.fType = MFT_SEPARATOR;
    }
    else
    {
        info.fMask = MIIM_BITMAP | MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
        if (type != kMenuItemText)
        {
            info.fMask |= MIIM_FTYPE;
            info.fType = type;
        }
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        info.hSubMenu = static_cast<HMENU>(subMenu);
        info.hbmpItem = static_cast<HBITMAP>(bitmap);
    }
    return ::InsertMenuItemW(static_cast<HMENU>(menu), position, TRUE, &info) != FALSE;
}

bool RegReadString(void* rootKey, const std::wstring& keyPath, const std::wstring& valueName, std::wstring& text)
{
    const UniqueRegistryKey key = OpenKey(static_cast<HKEY>(rootKey), keyPath.c_str());
    if (!key)
        return false;
    std::vector<BYTE> buffer(32767);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD type = 0;
    if (::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return false;
    text.assign(reinterpret_cast<const wchar_t*>(buffer.data()), size / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return true;
}

uint32_t GetServiceState(const std::string& serviceName)
{
    SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    if (!manager)
        return 0;
    uint32_t state = 0;
    if (SC_HANDLE service = ::OpenServiceW(manager, WideFromUtf8(serviceName).c_str(), SERVICE_QUERY_STATUS))
    {
        SERVICE_STATUS status{};
        if (::QueryServiceStatus(service, &status))
            state = status.dwCurrentState;
        ::CloseServiceHandle(service);
    }
    ::CloseServiceHandle(manager);
    return state;
}

bool IsKeyDownInOwnWindow(int virtualKey)
{
    if ((::GetAsyncKeyState(virtualKey) & 0x8000) == 0)
        return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &process);
    return process == ::GetCurrentProcessId();
}

} // namespace foundation
