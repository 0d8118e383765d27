/*
 * Connects the table returned by FileSourceUtilServices() to the local file system, so that
 * callers of the table reach folders, links and temporary sources through plain function entries.
 * The install function overwrites those entries on every call, but sets the shell-link reader only
 * when none is there. The lambdas capture nothing and keep no state of their own.
 */
#include "filesources/filesystem/FileSourceUtilServices.h"

#include "digests/Hash.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>

#include <memory>

namespace filesources
{

// Loads the .lnk file through COM and reads the path stored in it, without checking that the path
// exists. On failure target is left empty, because it is cleared first.
bool ResolveShellLink(const std::string& linkFile, std::string& target)
{
    target.clear();
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))))
        return false;
    // The owners release the interfaces on every return below, the file interface before the link.
    const std::unique_ptr<IShellLinkW, void (*)(IShellLinkW*)> linkOwner(link, [](IShellLinkW* p) { p->Release(); });
    IPersistFile* file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
        return false;
    const std::unique_ptr<IPersistFile, void (*)(IPersistFile*)> fileOwner(file, [](IPersistFile* p) { p->Release(); });
    if (FAILED(file->Load(foundation::detail::WideFromUtf8(linkFile).c_str(), STGM_READ)))
        return false;
    // 32767 characters is the longest path Windows handles. GetPath answers S_FALSE, a success
    // code, when the link holds no path, so the result is compared with S_OK instead of being
    // tested with FAILED.
    std::wstring path(32767, L'\0');
    if (link->GetPath(path.data(), static_cast<int>(path.size()), nullptr, SLGP_RAWPATH) != S_OK)
        return false;
    // Cuts the buffer at its terminator; otherwise the unused zeros would be converted into the
    // target too.
    path.resize(wcslen(path.c_str()));
    target = foundation::detail::Utf8FromWide(path);
    return !target.empty();
}

void InstallFileSourceUtilServices()
{
    if (!foundation::g_runningProgramsServices.resolveShellLink)
        foundation::g_runningProgramsServices.resolveShellLink = &ResolveShellLink;
    TFileSourceUtilServices& services = FileSourceUtilServices();
    services.isFileSystemSource = [](const IFileSource& source) { return source.IsClass<TFileSystemFileSource>(); };
    services.sharedFileSystemSource = []
    {
        const IFileSystemFileSourceRef shared = TFileSystemFileSource::GetSharedInstance();
        return IFileSourceRef(shared.Get());
    };
    // The test is an attempt to make the folder current, so a successful probe also changes the
    // current folder.
    services.canReadDirectory = [](const std::string& path) { return foundation::SetCurrentDir(path); };
    services.isChecksumFileExt = [](std::string_view extension) { return digests::IsChecksumFileExt(extension); };
    services.probeDirectory = [](const std::string& pattern)
    {
        // Hands back the error code of the search itself, 0 when something matched; the record is
        // closed in both cases.
        foundation::TSearchRecEx rec;
        const uint32_t error = foundation::FindFirst(pattern, 0, rec);
        foundation::FindClose(rec);
        return error;
    };
    services.readLinkTarget = [](const std::string& linkName) { return foundation::ReadLinkTarget(linkName); };
    services.createTempSourceWithPath = [](const std::string& directory)
    {
        const ITempFileSystemFileSourceRef temporary = TTempFileSystemFileSource::CreateWithPath(directory);
        // The folder is the linked source's own and stays.
        temporary->SetDeleteOnDestroy(false);
        return IFileSourceRef(temporary.Get());
    };
    services.createTempSource = [] { return IFileSourceRef(new TTempFileSystemFileSource()); };
}

} // namespace filesources
