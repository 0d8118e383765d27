// The shell32 entry points the helpers take at run time: from the shell32 the program already has
// loaded (never a library load), by name or ordinal, as a typed pointer; null when it is missing.
#pragma once

#include <windows.h>

namespace filesources::shell
{

inline HMODULE Shell32Module()
{
    return ::GetModuleHandleW(L"shell32.dll");
}

template <class Function> Function Shell32Entry(const char* nameOrOrdinal)
{
    const HMODULE shell32 = Shell32Module();
    return shell32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(shell32, nameOrOrdinal)))
                   : nullptr;
}

} // namespace filesources::shell
