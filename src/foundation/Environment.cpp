#include "foundation/Environment.h"

#include "foundation/EncodingConversion.h"
#include "foundation/FilePrimitives.h"
#include "foundation/StoreErrors.h"
#include "foundation/SystemText.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <float.h>
#include <xmmintrin.h>

#include <vector>

namespace foundation
{

std::string GetEnvVar(const std::string& name)
{
    const std::wstring wideName = detail::WideFromUtf8(name);
    constexpr DWORD kFirstSize = 1024;
    std::vector<wchar_t> buffer(kFirstSize);
    DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), buffer.data(), kFirstSize);
    // The variable may grow between the calls: ask again until the text fits.
    while (length >= buffer.size())
    {
        buffer.resize(length + 1);
        length = ::GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    return detail::Utf8FromWide(std::wstring_view(buffer.data(), length));
}

bool SetEnvVar(const std::string& name, const std::string& value)
{
    return ::SetEnvironmentVariableW(detail::WideFromUtf8(name).c_str(), detail::WideFromUtf8(value).c_str()) != FALSE;
}

bool UnsetEnvVar(const std::string& name)
{
    return ::SetEnvironmentVariableW(detail::WideFromUtf8(name).c_str(), nullptr) != FALSE;
}

std::string GetEnvironmentEntry(int index)
{
    wchar_t* block = ::GetEnvironmentStringsW();
    if (!block)
        return {};
    const wchar_t* entry = block;
    for (int i = 1; i < index && *entry; ++i)
        entry += wcslen(entry) + 1;
    std::string result = *entry ? detail::Utf8FromWide(entry) : std::string();
    ::FreeEnvironmentStringsW(block);
    return result;
}

std::string ExpandEnvironmentText(const std::string& text)
{
    const std::wstring wide = detail::WideFromUtf8(text);
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::ExpandEnvironmentStringsW(wide.c_str(), buffer.data(), 32767);
    if (length == 0 || length >= buffer.size())
        return text;
    return detail::Utf8FromWide(std::wstring_view(buffer.data(), length - 1));
}

std::string GetSystemErrorText(uint32_t errorCode)
{
    wchar_t* message = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text(message ? message : L"", length);
    if (message)
        ::LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "System error " + std::to_string(errorCode);
    return detail::Utf8FromWide(text);
}

void SetLastOSError(uint32_t errorCode) noexcept
{
    ::SetLastError(errorCode);
}

std::string GetModuleFileOfAddress(const void* address)
{
    if (!address)
        address = reinterpret_cast<const void*>(&GetModuleFileOfAddress);
    MEMORY_BASIC_INFORMATION information{};
    if (::VirtualQuery(address, &information, sizeof information) != sizeof information || !information.AllocationBase)
        return {};
    wchar_t name[MAX_PATH + 1];
    const DWORD length = ::GetModuleFileNameW(static_cast<HMODULE>(information.AllocationBase), name, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return detail::Utf8FromWide(std::wstring_view(name, length));
}

namespace
{

std::wstring ProgramFolder()
{
    std::wstring name(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    name.resize(length);
    const size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
}

bool IsBareFileName(std::string_view name) noexcept
{
    return name.find_first_of("\\/:") == std::string_view::npos;
}

// The full path under which a library named by the caller is loaded. A relative name with a folder
// part is taken relative to the program folder, never to the current one.
std::wstring LibraryPath(const std::string& name)
{
    std::wstring path = detail::WideFromUtf8(name);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    if (ClassifyPath(name) != PathKind::Absolute)
        path = ProgramFolder() + path;
    // The loader takes the plain form; the long form only where the name needs it. The folder part
    // also becomes the process's current folder, which must not carry the prefix.
    return path.size() < MAX_PATH ? path : ToLongPathUtf16(detail::Utf8FromWide(path));
}

// Library start-up code may change the x87 control word and the SSE control register; the program's
// floating-point behaviour must not change with the libraries it loads.
class FloatingPointStateGuard
{
public:
    FloatingPointStateGuard() noexcept
        : m_mxcsr(_mm_getcsr())
    {
        __asm__ __volatile__("fnstcw %0" : "=m"(m_x87));
    }
    ~FloatingPointStateGuard()
    {
        __asm__ __volatile__("fclex");
        __asm__ __volatile__("fldcw %0" : : "m"(m_x87));
        _mm_setcsr(m_mxcsr);
    }
    FloatingPointStateGuard(const FloatingPointStateGuard&) = delete;
    FloatingPointStateGuard& operator=(const FloatingPointStateGuard&) = delete;

private:
    unsigned int m_mxcsr;
    unsigned short m_x87 = 0;
};

} // namespace

ModuleHandle LoadModuleQuietly(const std::string& fileName)
{
    DWORD previousMode = 0;
    const bool modeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const std::wstring path = IsBareFileName(fileName) ? detail::WideFromUtf8(fileName) : LibraryPath(fileName);
    const DWORD flags = IsBareFileName(fileName) ? LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                                                 : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

    // Some plug-ins load their companion libraries at start-up by bare name, which the system looks
    // for in the current folder. That folder is the whole process's: switch it on the main thread
    // only, where plug-ins are loaded, so that no worker's relative name changes meaning meanwhile.
    std::wstring previousFolder;
    const bool switchFolder = rtl::IsMainThread() && !IsBareFileName(fileName);
    if (switchFolder)
    {
        previousFolder.resize(32768);
        previousFolder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(previousFolder.size()), previousFolder.data()));
        const size_t slash = path.find_last_of(L"\\/");
        if (slash != std::wstring::npos)
            ::SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());
    }
    HMODULE module;
    {
        FloatingPointStateGuard floatingPoint;
        module = ::LoadLibraryExW(path.c_str(), nullptr, flags);
    }
    const DWORD error = ::GetLastError();
    if (switchFolder && !previousFolder.empty())
        ::SetCurrentDirectoryW(previousFolder.c_str());
    if (modeSet)
        ::SetThreadErrorMode(previousMode, nullptr);
    ::SetLastError(module ? ERROR_SUCCESS : error);
    return module;
}

ModuleHandle LoadLibraryWithSearchDirs(const std::string& name)
{
    if (IsBareFileName(name))
        return ::LoadLibraryExW(detail::WideFromUtf8(name).c_str(), nullptr,
                                LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return ::LoadLibraryExW(LibraryPath(name).c_str(), nullptr,
                            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void UnloadModule(ModuleHandle module) noexcept
{
    if (module)
        ::FreeLibrary(static_cast<HMODULE>(module));
}

void* GetProcAddressChecked(ModuleHandle module, const char* functionName)
{
    FARPROC address = module ? ::GetProcAddress(static_cast<HMODULE>(module), functionName) : nullptr;
    if (!address)
        throw Exception(functionName);
    return reinterpret_cast<void*>(address);
}

void OemTextToUtf8(std::string& result, const std::string& text)
{
    result = OemToUtf8(text);
}

namespace
{
// The counter's ticks per millisecond, taken once at start-up; 0 when the counter is missing.
const int64_t s_ticksPerMillisecond = []
{
    LARGE_INTEGER frequency;
    return ::QueryPerformanceFrequency(&frequency) ? frequency.QuadPart / 1000 : 0;
}();
} // namespace

uint64_t GetTickCountFine() noexcept
{
    LARGE_INTEGER counter;
    if (s_ticksPerMillisecond > 0 && ::QueryPerformanceCounter(&counter))
        return static_cast<uint64_t>(counter.QuadPart / s_ticksPerMillisecond);
    return ::GetTickCount64();
}

} // namespace foundation
