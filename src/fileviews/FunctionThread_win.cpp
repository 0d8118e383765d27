/*
 * Puts the calling thread into a single-threaded COM apartment and leaves it only if entering
 * succeeded, which a thread-local flag remembers.
 */
#include "fileviews/FunctionThread.h"

#include <windows.h>

#include <objbase.h>

namespace fileviews
{

namespace
{
thread_local bool t_comInitialised = false;
}

void EnterThreadApartment() noexcept
{
    t_comInitialised = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void LeaveThreadApartment() noexcept
{
    if (t_comInitialised)
        ::CoUninitialize();
    t_comInitialised = false;
}

} // namespace fileviews
