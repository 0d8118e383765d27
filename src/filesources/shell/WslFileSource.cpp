#include "filesources/shell/WslFileSource.h"

#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/PathUtils.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <shlobj.h>

namespace filesources::shell
{
namespace
{

constexpr std::string_view kOldRoot = "\\\\wsl$\\";
constexpr std::string_view kNewRoot = "\\\\wsl.localhost\\";

// Lower case (ASCII) with a trailing backslash.
std::string Normalised(std::string_view path)
{
    std::string result(path);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (result.empty() || result.back() != '\\')
        result += '\\';
    return result;
}

} // namespace

TWslFileSource::TWslFileSource()
    : TWinNetFileSource("TWslFileSource")
{
}

bool TWslFileSource::IsAvailable()
{
    const TWinNetFunctions& net = WinNetFunctions();
    return net.serviceState(net.windowsBuild() < 26200 ? "LxssManager" : "WSLService") != 0;
}

std::string TWslFileSource::RootPath()
{
    return std::string(WinNetFunctions().windowsBuild() < 22000 ? kOldRoot : kNewRoot);
}

bool TWslFileSource::IsWslPath(std::string_view path)
{
    const std::string normalised = Normalised(path);
    return normalised.starts_with(kOldRoot) || normalised.starts_with(kNewRoot);
}

bool TWslFileSource::IsPathAtRoot(std::string_view path) const
{
    const std::string normalised = Normalised(path);
    return normalised == kOldRoot || normalised == kNewRoot;
}

std::string TWslFileSource::GetParentDir(std::string_view path) const
{
    return foundation::ParentFolderOf(path);
}

std::string TWslFileSource::MainIconPath()
{
    return foundation::IsWow64() ? "%SystemRoot%\\Sysnative\\wsl.exe" : "%SystemRoot%\\System32\\wsl.exe";
}

bool TWslFileSource::GetMainIcon(std::string& iconPath) const
{
    iconPath = MainIconPath();
    return true;
}

std::unique_ptr<TFileSourceOperation> TWslFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TWslListOperation>(IFileSourceRef(this), path);
}

TWslListOperation::TWslListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSystemListOperation(source, path)
    , m_netSource(dynamic_cast<IWinNetFileSource&>(*source.Get()))
{
}

void TWslListOperation::MainExecute()
{
    if (!m_netSource.IsNetworkPath(m_path))
    {
        TFileSystemListOperation::MainExecute();
        return;
    }
    m_files = std::make_unique<TFiles>(m_path);
    TComPtr<IShellFolder> desktop;
    PIDLIST_ABSOLUTE rawDesktop = nullptr;
    HRESULT hr = GetShellFolderLocation(CSIDL_DESKTOP, desktop.Put(), &rawDesktop);
    ::CoTaskMemFree(rawDesktop);
    CheckHResult(hr);
    std::wstring server = rtl::Utf8ToWide(foundation::StripTrailingDelimiter(m_path));
    PIDLIST_RELATIVE rawServer = nullptr;
    hr = desktop->ParseDisplayName(nullptr, nullptr, server.data(), nullptr, &rawServer, nullptr);
    const TUniqueItemIdList serverList(reinterpret_cast<PIDLIST_ABSOLUTE>(rawServer));
    CheckHResult(hr);
    TComPtr<IShellFolder> folder;
    CheckHResult(desktop->BindToObject(rawServer, nullptr, IID_IShellFolder, folder.PutVoid()));
    TComPtr<IEnumIDList> items;
    CheckHResult(
        folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, items.Put()));
    PITEMID_CHILD raw = nullptr;
    while (items && items->Next(1, &raw, nullptr) == S_OK)
    {
        const TUniqueItemIdList item(raw);
        CheckOperationState();
        std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFile(m_path);
        file->SetAttributes(FILE_ATTRIBUTE_DIRECTORY);
        file->SetFullPath(GetDisplayName(folder.Get(), raw, SHGDN_FORPARSING | SHGDN_FORADDRESSBAR));
        m_files->Add(std::move(file));
    }
}

} // namespace filesources::shell
