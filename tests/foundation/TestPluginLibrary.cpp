// A test plug-in: it imports its companion library, and its start-up code changes the SSE rounding
// mode the way some libraries' run-time start-up does.
#include <windows.h>

#include <xmmintrin.h>

extern "C" __declspec(dllimport) int CompanionValue();

extern "C" __declspec(dllexport) int PluginValue()
{
    return CompanionValue() + 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        _mm_setcsr((_mm_getcsr() & ~0x6000u) | 0x6000u);
    return TRUE;
}
