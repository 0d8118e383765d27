// Loading a packer library and calling it. Every call goes through the plug-in guard, so a packer that
// faults ends only the call, as an error naming it.
#include "config/ConfigChain.h"
#include "config/ConfigPaths.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/PluginGuard.h"
#include "foundation/DebugLog.h"
#include "foundation/Drives.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/PathVariables.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace filesources
{

namespace
{

template <class Function> void Lookup(void* library, Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

// The ANSI form of a file name; where the code page lacks a character, the short name of the file
// when it exists, which the code page can always hold.
std::string SysFileName(const std::string& name)
{
    std::string text = foundation::Utf8ToSys(name);
    if (foundation::SysToUtf8(text) == name)
        return text;
    std::string shortName;
    if (foundation::GetShortFileName(name, shortName) && !shortName.empty())
        return foundation::Utf8ToSys(shortName);
    return text;
}

// Null for an empty text, as the plug-ins expect an absent path.
char* AnsiOrNull(std::string& text)
{
    return text.empty() ? nullptr : text.data();
}
char16_t* WideOrNull(std::u16string& text)
{
    return text.empty() ? nullptr : text.data();
}

template <class Call> auto Guard(const TWcxModule& module, const char* function, Call call)
{
    return CallPluginGuardedResult(module.ModuleFileName(), function, call);
}

} // namespace

TWcxModule::~TWcxModule()
{
    if (IsLoaded())
    {
        CallExtensionFinalize();
        UnloadModule();
    }
}

void TWcxModule::ClearEntryPoints() noexcept
{
    OpenArchiveA = nullptr;
    ReadHeaderA = nullptr;
    ProcessFileA = nullptr;
    CloseArchiveFn = nullptr;
    ReadHeaderExA = nullptr;
    PackFilesA = nullptr;
    DeleteFilesA = nullptr;
    GetPackerCaps = nullptr;
    ConfigurePacker = nullptr;
    SetChangeVolProcA = nullptr;
    SetProcessDataProcA = nullptr;
    StartMemPackA = nullptr;
    PackToMem = nullptr;
    DoneMemPack = nullptr;
    CanYouHandleThisFileA = nullptr;
    PackSetDefaultParams = nullptr;
    PkSetCryptCallbackA = nullptr;
    GetBackgroundFlags = nullptr;
    OpenArchiveW = nullptr;
    ReadHeaderExW = nullptr;
    ProcessFileW = nullptr;
    SetChangeVolProcW = nullptr;
    SetProcessDataProcW = nullptr;
    PackFilesW = nullptr;
    DeleteFilesW = nullptr;
    StartMemPackW = nullptr;
    CanYouHandleThisFileW = nullptr;
    PkSetCryptCallbackW = nullptr;
}

bool TWcxModule::LoadModule(const std::string& fileName)
{
    if (IsLoaded())
        return true;
    const size_t slash = fileName.find_last_of("\\/");
    m_moduleName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    SetModuleFileName(foundation::ExpandFullPath(fileName));
    void* library = foundation::LoadModuleQuietly(ModuleFileName());
    if (library == nullptr)
        return false;
    SetLibraryHandle(library);
    char address[32];
    std::snprintf(address, sizeof(address), "%p", library);
    foundation::LogDebug("WCX module loaded ", fileName, " at ", address);

    Lookup(library, OpenArchiveA, "OpenArchive");
    Lookup(library, ReadHeaderA, "ReadHeader");
    Lookup(library, ReadHeaderExA, "ReadHeaderEx");
    Lookup(library, ProcessFileA, "ProcessFile");
    Lookup(library, CloseArchiveFn, "CloseArchive");
    Lookup(library, OpenArchiveW, "OpenArchiveW");
    Lookup(library, ReadHeaderExW, "ReadHeaderExW");
    Lookup(library, ProcessFileW, "ProcessFileW");
    if (OpenArchiveA == nullptr || ReadHeaderA == nullptr || ProcessFileA == nullptr)
    {
        OpenArchiveA = nullptr;
        ReadHeaderA = nullptr;
        ProcessFileA = nullptr;
        if (OpenArchiveW == nullptr || ReadHeaderExW == nullptr || ProcessFileW == nullptr)
        {
            // Nothing of it ran: it goes without being finalized.
            UnloadModule();
            return false;
        }
    }
    if (CloseArchiveFn == nullptr)
    {
        UnloadModule();
        return false;
    }
    Lookup(library, PackFilesA, "PackFiles");
    Lookup(library, DeleteFilesA, "DeleteFiles");
    Lookup(library, GetPackerCaps, "GetPackerCaps");
    Lookup(library, ConfigurePacker, "ConfigurePacker");
    Lookup(library, SetChangeVolProcA, "SetChangeVolProc");
    Lookup(library, SetProcessDataProcA, "SetProcessDataProc");
    Lookup(library, StartMemPackA, "StartMemPack");
    Lookup(library, PackToMem, "PackToMem");
    Lookup(library, DoneMemPack, "DoneMemPack");
    Lookup(library, CanYouHandleThisFileA, "CanYouHandleThisFile");
    Lookup(library, PackSetDefaultParams, "PackSetDefaultParams");
    Lookup(library, PkSetCryptCallbackA, "PkSetCryptCallback");
    Lookup(library, GetBackgroundFlags, "GetBackgroundFlags");
    Lookup(library, SetChangeVolProcW, "SetChangeVolProcW");
    Lookup(library, SetProcessDataProcW, "SetProcessDataProcW");
    Lookup(library, PackFilesW, "PackFilesW");
    Lookup(library, DeleteFilesW, "DeleteFilesW");
    Lookup(library, StartMemPackW, "StartMemPackW");
    Lookup(library, CanYouHandleThisFileW, "CanYouHandleThisFileW");
    Lookup(library, PkSetCryptCallbackW, "PkSetCryptCallbackW");

    try
    {
        if (PackSetDefaultParams != nullptr)
        {
            wcx::TPackDefaultParams params;
            FillPackDefaultParams(params, SysFileName(config::ConfigDir + "wcx.ini"));
            Guard(*this, "PackSetDefaultParams", [&] { PackSetDefaultParams(&params); });
        }
        m_backgroundFlags = GetBackgroundFlags != nullptr ? Guard(*this, "GetBackgroundFlags", GetBackgroundFlags) : 0;
        CallExtensionInitialize();
    }
    catch (const EPluginFault& fault)
    {
        // Nothing of the plug-in was unwound: its library stays mapped, unused, for the rest of the
        // run rather than being finalized or freed under whatever it still holds.
        foundation::LogDebug(fault.what());
        ClearEntryPoints();
        SetLibraryHandle(nullptr);
        return false;
    }
    return true;
}

void TWcxModule::UnloadModule()
{
    if (void* library = LibraryHandle())
    {
        foundation::UnloadModule(library);
        SetLibraryHandle(nullptr);
    }
    ClearEntryPoints();
}

wcx::THandle TWcxModule::OpenArchive(const std::string& archiveName, int32_t openMode, int32_t& openResult)
{
    if (openMode != wcx::kOpenList && openMode != wcx::kOpenExtract)
        throw EWcxOpenMode("Invalid WCX open mode");
    wcx::TOpenArchiveData data;
    std::memset(&data, 0, sizeof(data));
    data.OpenMode = openMode;
    wcx::THandle handle = nullptr;
    if (OpenArchiveW != nullptr)
    {
        const std::u16string name = foundation::Utf8ToUtf16(archiveName);
        data.ArcName = name.c_str();
        handle = Guard(*this, "OpenArchiveW", [&] { return OpenArchiveW(&data); });
    }
    else if (OpenArchiveA != nullptr)
    {
        const std::string name = SysFileName(archiveName);
        data.ArcName = name.c_str();
        handle = Guard(*this, "OpenArchive", [&] { return OpenArchiveA(&data); });
    }
    else
    {
        openResult = wcx::kNotSupported;
        return nullptr;
    }
    openResult = handle != nullptr ? 0 : data.OpenResult;
    return handle;
}

int32_t TWcxModule::ReadHeader(wcx::THandle archive, std::unique_ptr<TWCXHeader>& header)
{
    header.reset();
    if (ReadHeaderExW != nullptr)
    {
        // 5 KiB: kept off the stacks of the threads that list archives.
        auto record = std::make_unique_for_overwrite<wcx::THeaderDataExW>();
        std::memset(record.get(), 0, sizeof(*record));
        const int32_t result = Guard(*this, "ReadHeaderExW", [&] { return ReadHeaderExW(archive, record.get()); });
        if (result == 0)
            header = HeaderFromRecord(*record);
        return result;
    }
    if (ReadHeaderExA != nullptr)
    {
        auto record = std::make_unique<wcx::THeaderDataEx>();
        std::memset(record.get(), 0, sizeof(*record));
        const int32_t result = Guard(*this, "ReadHeaderEx", [&] { return ReadHeaderExA(archive, record.get()); });
        if (result == 0)
            header = HeaderFromRecord(*record);
        return result;
    }
    if (ReadHeaderA != nullptr)
    {
        wcx::THeaderData record;
        std::memset(&record, 0, sizeof(record));
        const int32_t result = Guard(*this, "ReadHeader", [&] { return ReadHeaderA(archive, &record); });
        if (result == 0)
            header = HeaderFromRecord(record);
        return result;
    }
    return wcx::kNotSupported;
}

int32_t TWcxModule::ProcessFile(wcx::THandle archive, int32_t operation, const std::string& destPath,
                                const std::string& destName)
{
    if (ProcessFileW != nullptr)
    {
        std::u16string path = foundation::Utf8ToUtf16(destPath);
        std::u16string name = foundation::Utf8ToUtf16(destName);
        return Guard(*this, "ProcessFileW",
                     [&] { return ProcessFileW(archive, operation, WideOrNull(path), WideOrNull(name)); });
    }
    if (ProcessFileA != nullptr)
    {
        std::string path = foundation::Utf8ToSys(destPath);
        std::string name = foundation::Utf8ToSys(destName);
        return Guard(*this, "ProcessFile",
                     [&] { return ProcessFileA(archive, operation, AnsiOrNull(path), AnsiOrNull(name)); });
    }
    return wcx::kNotSupported;
}

int32_t TWcxModule::CloseArchive(wcx::THandle archive)
{
    if (CloseArchiveFn == nullptr)
        return wcx::kNotSupported;
    return Guard(*this, "CloseArchive", [&] { return CloseArchiveFn(archive); });
}

int32_t TWcxModule::PackFiles(const std::string& archiveName, const std::string& subPath, const std::string& srcPath,
                              const std::string& addList, int32_t flags)
{
    if (PackFilesW != nullptr)
    {
        std::u16string archive = foundation::Utf8ToUtf16(archiveName);
        std::u16string sub = foundation::Utf8ToUtf16(subPath);
        std::u16string source = foundation::Utf8ToUtf16(srcPath);
        std::u16string list = foundation::Utf8ToUtf16(addList);
        list.push_back(u'\0');
        return Guard(*this, "PackFilesW",
                     [&] { return PackFilesW(archive.data(), WideOrNull(sub), source.data(), list.data(), flags); });
    }
    if (PackFilesA != nullptr)
    {
        std::string archive = SysFileName(archiveName);
        std::string sub = foundation::Utf8ToSys(subPath);
        std::string source = foundation::Utf8ToSys(srcPath);
        std::string list = foundation::Utf8ToSys(addList);
        list.push_back('\0');
        return Guard(*this, "PackFiles",
                     [&] { return PackFilesA(archive.data(), AnsiOrNull(sub), source.data(), list.data(), flags); });
    }
    return wcx::kNotSupported;
}

int32_t TWcxModule::DeleteFiles(const std::string& archiveName, const std::string& deleteList)
{
    if (DeleteFilesW != nullptr)
    {
        std::u16string archive = foundation::Utf8ToUtf16(archiveName);
        std::u16string list = foundation::Utf8ToUtf16(deleteList);
        list.push_back(u'\0');
        return Guard(*this, "DeleteFilesW", [&] { return DeleteFilesW(archive.data(), list.data()); });
    }
    if (DeleteFilesA != nullptr)
    {
        std::string archive = SysFileName(archiveName);
        std::string list = foundation::Utf8ToSys(deleteList);
        list.push_back('\0');
        return Guard(*this, "DeleteFiles", [&] { return DeleteFilesA(archive.data(), list.data()); });
    }
    return wcx::kNotSupported;
}

bool TWcxModule::CanYouHandleThisFile(const std::string& fileName)
{
    if (CanYouHandleThisFileW != nullptr)
    {
        std::u16string name = foundation::Utf8ToUtf16(fileName);
        return Guard(*this, "CanYouHandleThisFileW", [&] { return CanYouHandleThisFileW(name.data()); }) != 0;
    }
    if (CanYouHandleThisFileA != nullptr)
    {
        std::string name = SysFileName(fileName);
        return Guard(*this, "CanYouHandleThisFile", [&] { return CanYouHandleThisFileA(name.data()); }) != 0;
    }
    return true;
}

wcx::THandle TWcxModule::StartMemPack(int32_t options, const std::string& fileName)
{
    if (StartMemPackW != nullptr)
    {
        std::u16string name = foundation::Utf8ToUtf16(fileName);
        return Guard(*this, "StartMemPackW", [&] { return StartMemPackW(options, name.data()); });
    }
    if (StartMemPackA != nullptr)
    {
        std::string name = foundation::Utf8ToSys(fileName);
        return Guard(*this, "StartMemPack", [&] { return StartMemPackA(options, name.data()); });
    }
    return nullptr;
}

void TWcxModule::SetChangeVolProc(wcx::THandle archive)
{
    if (SetChangeVolProcW != nullptr)
        Guard(*this, "SetChangeVolProcW", [&] { SetChangeVolProcW(archive, &ChangeVolProcW); });
    if (SetChangeVolProcA != nullptr)
        Guard(*this, "SetChangeVolProc", [&] { SetChangeVolProcA(archive, &ChangeVolProc); });
}

void TWcxModule::SetProcessDataProc(wcx::THandle archive, wcx::TProcessDataProc ansi, wcx::TProcessDataProcW wide)
{
    if (SetProcessDataProcW != nullptr)
        Guard(*this, "SetProcessDataProcW", [&] { SetProcessDataProcW(archive, wide); });
    if (SetProcessDataProcA != nullptr)
        Guard(*this, "SetProcessDataProc", [&] { SetProcessDataProcA(archive, ansi); });
}

void TWcxModule::SetCryptCallback(int32_t cryptoNumber, int32_t flags, wcx::TPkCryptProc ansi, wcx::TPkCryptProcW wide)
{
    if (PkSetCryptCallbackW != nullptr)
        Guard(*this, "PkSetCryptCallbackW", [&] { PkSetCryptCallbackW(wide, cryptoNumber, flags); });
    if (PkSetCryptCallbackA != nullptr)
        Guard(*this, "PkSetCryptCallback", [&] { PkSetCryptCallbackA(ansi, cryptoNumber, flags); });
}

int32_t TWcxModule::GetPluginCapabilities()
{
    return GetPackerCaps != nullptr ? Guard(*this, "GetPackerCaps", GetPackerCaps) : 0;
}

void TWcxModule::ShowConfiguration(void* parentWindow)
{
    if (ConfigurePacker != nullptr)
        Guard(*this, "ConfigurePacker", [&] { ConfigurePacker(parentWindow, LibraryHandle()); });
}

void InstallPackerPlugins(config::ConfigChainHooks& hooks)
{
    // Second of the kinds: search, packer, content, file-system, lister.
    config::SectionOwner& owner = hooks.owners.plugins[1];
    owner.load = [](const foundation::TXmlConfig& config, const xml::Element* plugins)
    { ConfiguredPackerPlugins().Load(config, plugins); };
    owner.save = [](foundation::TXmlConfig& config, xml::Element* plugins)
    { ConfiguredPackerPlugins().Save(config, plugins); };
    PluginInstallServices().wcx = &ConfiguredPackerPlugins();
}

} // namespace filesources
