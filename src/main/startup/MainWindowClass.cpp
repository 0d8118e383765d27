#include "main/startup/MainWindowClass.h"

#include <windows.h>

namespace startup
{

namespace
{
ATOM s_windowInfoAtom = 0;
}

void InstallMainWindowClassHook()
{
    if (!s_windowInfoAtom)
        s_windowInfoAtom = ::GlobalAddAtomA(kWindowInfoAtomText);
}

void RemoveMainWindowClassHook()
{
    if (s_windowInfoAtom)
        ::GlobalDeleteAtom(s_windowInfoAtom);
    s_windowInfoAtom = 0;
}

} // namespace startup
