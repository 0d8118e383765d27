// The Windows sources: BCryptGenRandom with the system-preferred generator, else RtlGenRandom
// (exported as SystemFunction036) when advapi32 is already loaded.
#include "digests/RandomBytes.h"

#include <windows.h>

namespace digests::detail
{

namespace
{

using BCryptGenRandomFunction = LONG(WINAPI*)(void* algorithm, PUCHAR buffer, ULONG count, ULONG flags);
using SystemFunction036Function = BOOLEAN(WINAPI*)(PVOID buffer, ULONG count);

constexpr ULONG kUseSystemPreferredRng = 2;

BCryptGenRandomFunction s_bcryptGenRandom = nullptr;
SystemFunction036Function s_systemFunction036 = nullptr;

template <typename Function> Function LookUp(HMODULE module, const char* name) noexcept
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

} // namespace

// The program requires Windows 10, where bcrypt.dll is always there; loading it from the system folder
// only keeps a planted copy beside the program out.
void InitSystemRandom() noexcept
{
    s_bcryptGenRandom = LookUp<BCryptGenRandomFunction>(
        ::LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "BCryptGenRandom");
    s_systemFunction036 = LookUp<SystemFunction036Function>(::GetModuleHandleA("advapi32.dll"), "SystemFunction036");
}

bool SystemRandomBytes(void* buffer, uint32_t count) noexcept
{
    if (s_bcryptGenRandom)
        return s_bcryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), count, kUseSystemPreferredRng) == 0;
    if (s_systemFunction036)
        return s_systemFunction036(buffer, count) != FALSE;
    return false;
}

} // namespace digests::detail
