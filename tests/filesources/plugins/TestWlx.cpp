// Our lister plug-in for the tests: an edit as its window. Built with every export, with "ListLoad"
// alone (TEST_WLX_ANSI_ONLY), and as a variant whose "ListLoadW" faults (TEST_WLX_FAULT).
#include "TestWlx.h"

#include "filesources/plugins/WlxApi.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace
{

using namespace filesources;

std::string s_received;
HWND s_edit = nullptr;
WNDPROC s_editProc = nullptr;
int32_t s_procAtClose = -1;

// The edit leaves F2 alone: the host then hands it on to the viewer.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_F2)
        return 0;
    return ::CallWindowProcA(s_editProc, window, message, wParam, lParam);
}

TWlxWindow MakeEdit(TWlxWindow parent)
{
    s_edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, static_cast<HWND>(parent),
                               reinterpret_cast<HMENU>(77), ::GetModuleHandleA(nullptr), nullptr);
    s_editProc =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(s_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    return s_edit;
}

} // namespace

extern "C"
{

    TWlxWindow ListLoad(TWlxWindow parentWin, const char* fileToLoad, int32_t)
    {
        s_received = std::string("A:") + fileToLoad;
        return MakeEdit(parentWin);
    }

    void ListGetDetectString(char* detectString, int32_t maxLen)
    {
        std::strncpy(detectString, "  EXT=\"TXT\"\r\n", static_cast<size_t>(maxLen));
    }

    const char* TestWlxReceived()
    {
        return s_received.c_str();
    }

    void TestWlxSendCommand()
    {
        ::SendMessageW(::GetParent(s_edit), WM_COMMAND, MAKEWPARAM(77, EN_CHANGE), reinterpret_cast<LPARAM>(s_edit));
    }

    int32_t TestWlxProcAtClose()
    {
        return s_procAtClose;
    }

#ifndef TEST_WLX_ANSI_ONLY
    TWlxWindow ListLoadW(TWlxWindow parentWin, const char16_t* fileToLoad, int32_t)
    {
#ifdef TEST_WLX_FAULT
        // The variant that faults where it should show the file.
        *static_cast<volatile int*>(nullptr) = 1;
#endif
        const auto* wide = reinterpret_cast<const wchar_t*>(fileToLoad);
        std::string utf8(std::wcslen(wide) * 3, '\0');
        utf8.resize(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(),
                                                              static_cast<int>(utf8.size()) + 1, nullptr, nullptr)) -
                    1);
        s_received = "W:" + utf8;
        return MakeEdit(parentWin);
    }

    void ListCloseWindow(TWlxWindow listWin)
    {
        const HWND window = static_cast<HWND>(listWin);
        s_procAtClose = ::GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&EditProc) ? 1 : 0;
        ::DestroyWindow(window);
    }
#endif

} // extern "C"
