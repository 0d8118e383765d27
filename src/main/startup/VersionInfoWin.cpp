/*
 * Reads the real version data of the program and of Windows and stores the results in the shared
 * strings. GetVersionInformation takes the program's number and legal notice from the executable's
 * version resource, then hands the system record to ComposeOSVersionText. A failed read is not
 * reported: the string concerned keeps its former value, or the system text falls back to a
 * shorter form.
 */
#include "main/startup/VersionInfo.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <vector>

namespace startup
{

namespace
{

std::string Narrow(const wchar_t* text, std::size_t size)
{
    // The cast works because wchar_t has 16 bits on Windows; the explicit size means no terminator
    // is needed.
    return rtl::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), size));
}

void ReadVersionResource()
{
    wchar_t module[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, module, DWORD(std::size(module)));
    // When the path does not fit, the returned length equals the buffer size, so that case is
    // refused together with failure.
    if (length == 0 || length >= std::size(module))
        return;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(module, &ignored);
    if (size == 0)
        return;
    // VerQueryValueW returns pointers into this buffer, so texts have to be copied out before it
    // goes.
    std::vector<std::uint8_t> data(size);
    if (!::GetFileVersionInfoW(module, 0, size, data.data()))
        return;
    // With 0x00010002 in the upper and 0x00030004 in the lower half the number is "1.2.3"; the
    // fourth part, 4, is dropped. The flags are masked because bits outside the mask are not
    // valid.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) && fixed &&
        fixedSize >= sizeof(VS_FIXEDFILEINFO))
        VersionNumber =
            ComposeVersionNumber(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                 HIWORD(fixed->dwFileVersionLS), fixed->dwFileFlags & fixed->dwFileFlagsMask);
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT translationsSize = 0;
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &translationsSize) ||
        translationsSize < sizeof(Translation))
        return;
    // The strings are stored per language and code page, and the first pair listed is used.
    // Language 0x0409 with code page 0x04b0 gives "\\StringFileInfo\\040904b0\\LegalCopyright".
    wchar_t key[64];
    std::swprintf(key, std::size(key), L"\\StringFileInfo\\%04x%04x\\LegalCopyright", translations[0].language,
                  translations[0].codePage);
    wchar_t* value = nullptr;
    UINT valueSize = 0;
    // The size of a string value counts characters; wcsnlen stops at the terminator and does not
    // read beyond that size.
    if (::VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&value), &valueSize) && value && valueSize > 0)
        LegalNoticeText = Narrow(value, wcsnlen(value, valueSize));
}

std::optional<std::string> ReadCurrentVersionValue(const wchar_t* name)
{
    wchar_t buffer[256];
    // In bytes, not characters. A value that does not fit or is not a string makes the call fail
    // and yields nullopt.
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name, RRF_RT_REG_SZ,
                       nullptr, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return Narrow(buffer, wcsnlen(buffer, std::size(buffer)));
}

std::optional<OsVersionRecord> ReadOsVersion()
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    // GetVersionExW may report an older Windows to a program whose manifest does not name the
    // current one, so RtlGetVersion is asked first and the other is the fallback.
    auto* rtlGetVersion = reinterpret_cast<RtlGetVersionCall>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
    {
        info.dwOSVersionInfoSize = sizeof(info);
        if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
            return std::nullopt;
    }
    // The native call reports the machine's real architecture, even to a 32-bit process running on
    // 64-bit Windows.
    SYSTEM_INFO system{};
    ::GetNativeSystemInfo(&system);
    OsVersionRecord record;
    record.platformId = info.dwPlatformId;
    record.major = info.dwMajorVersion;
    record.minor = info.dwMinorVersion;
    record.build = info.dwBuildNumber;
    record.productType = info.wProductType;
    record.suiteMask = info.wSuiteMask;
    record.servicePackMajor = info.wServicePackMajor;
    record.servicePackMinor = info.wServicePackMinor;
    record.processorArchitecture = system.wProcessorArchitecture;
    record.displayVersion = ReadCurrentVersionValue(L"DisplayVersion");
    record.releaseId = ReadCurrentVersionValue(L"ReleaseId");
    return record;
}

} // namespace

void GetVersionInformation()
{
    ReadVersionResource();
    WidgetSetName = kWidgetSetName;
    OSVersionText = ComposeOSVersionText(ReadOsVersion());
}

} // namespace startup
