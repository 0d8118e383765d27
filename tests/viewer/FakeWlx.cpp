// The fake lister plug-in: a window painting the name of the file it shows, and every export of the
// lister interface recording its call in the shared counters. Built twice: fakewlx with every export,
// fakewlxbare with ListLoad and ListCloseWindow alone (no printing, searching, commands or previews).
#include "FakeWlx.h"

#include "filesources/plugins/WlxApi.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

namespace
{

using namespace filesources;

HINSTANCE s_instance = nullptr;
fake_wlx::TCounters* s_counters = nullptr;
std::wstring s_baseName;

// The first call takes the base name from the library's own path, so "...\fakewlx.wlx64" gives
// "fakewlx"; a path without a separator works too, because npos + 1 is 0. When the mapping can't
// be opened the pointer stays null, the next call tries again, and meanwhile the writes land in a
// fallback block private to this module, where a test reading the mapping doesn't see them.
fake_wlx::TCounters& Counters()
{
    if (!s_counters)
    {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(s_instance, path, MAX_PATH);
        std::wstring name = path;
        name = name.substr(name.find_last_of(L"\\/") + 1);
        s_baseName = name.substr(0, name.find(L'.'));
        s_counters = fake_wlx::OpenCounters(s_baseName);
    }
    static fake_wlx::TCounters s_fallback{};
    return s_counters ? *s_counters : s_fallback;
}

// Counts a call while it runs, and the most that ever ran at once.
class CallScope
{
public:
    // The caller's own counter goes up for good, while inProgress is taken back in the destructor.
    // An export therefore has to keep the scope in a named local until it returns, or overlapping
    // calls would not show.
    explicit CallScope(LONG& counter)
    {
        ::InterlockedIncrement(&counter);
        const LONG now = ::InterlockedIncrement(&Counters().inProgress);
        LONG seen = Counters().maxInProgress;
        // Raises the maximum without a lock: if another thread changed it between the read and the
        // exchange, it is read again, and the loop stops as soon as the stored value is no smaller
        // than now.
        while (now > seen && ::InterlockedCompareExchange(&Counters().maxInProgress, now, seen) != seen)
            seen = Counters().maxInProgress;
    }
    ~CallScope() { ::InterlockedDecrement(&Counters().inProgress); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// The size counts characters, not bytes, and must be at least 1, since size - 1 would wrap at 0.
// Longer text is cut to leave room for the terminator: a target of 64 keeps 63 characters.
void Copy(wchar_t* target, size_t size, const std::wstring& text)
{
    const size_t length = std::min(text.size(), size - 1);
    std::wmemcpy(target, text.c_str(), length);
    target[length] = L'\0';
}

std::wstring Wide(const char* ansi)
{
    // With -1 as the input length the result includes the terminator: "a.txt" gives 6, and the
    // resize below drops it to 5. A failed conversion gives 0, which max turns into 1, so the
    // resize can't go below zero and the result is empty.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

constexpr wchar_t kClassName[] = L"RavlenFakeListerWindow";

// The window keeps the shown name in a property-free way: its window text.
LRESULT CALLBACK ListerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window, &paint);
        RECT client;
        ::GetClientRect(window, &client);
        const HBRUSH brush = ::CreateSolidBrush(RGB(255, 248, 220));
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        // The pen is centred on its path, so a width of 3 with the rectangle one pixel in covers
        // exactly the outer three pixels of the client area.
        const HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(200, 120, 0));
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        // The null brush keeps the background just filled from being painted over. The old objects
        // go back into the device context before the pen is deleted, as GDI must not delete an
        // object that is still selected.
        const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
        wchar_t text[600] = {};
        ::GetWindowTextW(window, text, 600);
        const std::wstring shown = L"Fake lister plug-in " + s_baseName + L"\r\n\r\n" + text;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(90, 50, 0));
        const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        RECT inner{client.left + 16, client.top + 16, client.right - 16, client.bottom - 16};
        ::DrawTextW(dc, shown.c_str(), -1, &inner, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
        ::EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_SETTEXT)
    {
        // DefWindowProcW stores the new text first; the repaint asked for afterwards then reads it
        // back with GetWindowTextW. This is how ListLoadNextW gets its new name on screen.
        const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
        ::InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Shared by both load exports. The file name and flags are recorded before failLoad is looked at,
// so a refused load still shows the test what was asked for. Calling Counters() first also fills
// s_baseName before the window can paint it.
TWlxWindow MakeWindow(TWlxWindow parent, const std::wstring& fileName, int32_t showFlags)
{
    fake_wlx::TCounters& counters = Counters();
    Copy(counters.lastFile, 520, fileName);
    counters.lastShowFlags = showFlags;
    if (counters.failLoad)
        return nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ListerWindowProc;
    windowClass.hInstance = s_instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassW(&windowClass); // fails harmlessly once registered
    // The file name becomes the window text that WM_PAINT draws. The 200 x 100 size is a starting
    // value, and a failed creation hands its null on to the caller as "no window".
    return ::CreateWindowExW(0, kClassName, fileName.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 200, 100,
                             static_cast<HWND>(parent), nullptr, s_instance, nullptr);
}

} // namespace

extern "C"
{

    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
    {
        // Counters() needs this handle: with a null one GetModuleFileNameW would give the path of
        // the host program, and the mapping would be named after that instead of the library.
        if (reason == DLL_PROCESS_ATTACH)
            s_instance = instance;
        return TRUE;
    }

    void ListSetDefaultParams(TListDefaultParamStruct*)
    {
        // No CallScope here: the call leaves its thread id but raises neither a call counter nor
        // inProgress.
        Counters().loadThread = ::GetCurrentThreadId();
    }

    TWlxWindow ListLoadW(TWlxWindow parentWin, const char16_t* fileToLoad, int32_t showFlags)
    {
        CallScope scope(Counters().listLoad);
        // Both character types are 16 bits wide on Windows, so the cast changes the type and not
        // the text.
        return MakeWindow(parentWin, reinterpret_cast<const wchar_t*>(fileToLoad), showFlags);
    }

    TWlxWindow ListLoad(TWlxWindow parentWin, const char* fileToLoad, int32_t showFlags)
    {
        CallScope scope(Counters().listLoad);
        return MakeWindow(parentWin, Wide(fileToLoad), showFlags);
    }

    void ListCloseWindow(TWlxWindow listWin)
    {
        // DestroyWindow works only on the thread that created the window, so the host has to close
        // on the thread it loaded on.
        CallScope scope(Counters().listCloseWindow);
        ::DestroyWindow(static_cast<HWND>(listWin));
    }

    int32_t ListLoadNextW(TWlxWindow, TWlxWindow pluginWin, const char16_t* fileToLoad, int32_t showFlags)
    {
        fake_wlx::TCounters& counters = Counters();
        CallScope scope(counters.listLoadNext);
        counters.lastShowFlags = showFlags;
        // A non-zero result set by the test leaves early: the call and its flags are recorded, but
        // lastFile and the window's text still name the previous file.
        if (counters.loadNextResult != 0)
            return counters.loadNextResult;
        const auto* name = reinterpret_cast<const wchar_t*>(fileToLoad);
        Copy(counters.lastFile, 520, name);
        ::SetWindowTextW(static_cast<HWND>(pluginWin), name);
        return 0;
    }

    int32_t ListSendCommand(TWlxWindow, int32_t command, int32_t parameter)
    {
        fake_wlx::TCounters& counters = Counters();
        CallScope scope(counters.listSendCommand);
        counters.lastCommand = command;
        counters.lastCommandParameter = parameter;
        return 0;
    }

    int32_t ListSearchDialog(TWlxWindow, int32_t findNext)
    {
        fake_wlx::TCounters& counters = Counters();
        // Read before CallScope raises the counter, so that the first call gets index 0. Calls
        // from the ninth on are counted but not stored, which keeps the index inside the eight
        // slots. The search and preview exports below do the same.
        const LONG call = counters.listSearchDialog;
        CallScope scope(counters.listSearchDialog);
        if (call < 8)
            counters.searchDialogs[call] = findNext;
        return counters.searchDialogResult;
    }

    int32_t ListSearchTextW(TWlxWindow, const char16_t* searchString, int32_t searchParameter)
    {
        fake_wlx::TCounters& counters = Counters();
        const LONG call = counters.listSearchText;
        CallScope scope(counters.listSearchText);
        if (call < 8)
            counters.searchFlags[call] = searchParameter;
        // Holds the text of the latest search, cut to 127 characters, whereas the flags above are
        // kept per call.
        Copy(counters.searchText, 128, reinterpret_cast<const wchar_t*>(searchString));
        return 0;
    }

    int32_t ListPrintW(TWlxWindow, const char16_t* fileToPrint, const char16_t* defPrinter, int32_t printFlags,
                       TWlxRect* margins)
    {
        fake_wlx::TCounters& counters = Counters();
        CallScope scope(counters.listPrint);
        Copy(counters.printFile, 520, reinterpret_cast<const wchar_t*>(fileToPrint));
        Copy(counters.printer, 64, reinterpret_cast<const wchar_t*>(defPrinter));
        counters.printFlags = printFlags;
        // Without margins the values of an earlier call stay in the counters.
        if (margins)
        {
            counters.printMargins[0] = margins->left;
            counters.printMargins[1] = margins->top;
            counters.printMargins[2] = margins->right;
            counters.printMargins[3] = margins->bottom;
        }
        return 0;
    }

    // A picture of the asked size, orange with a dark frame, so the tests know it for ours.
    void* ListGetPreviewBitmapW(const char16_t* fileToLoad, int32_t width, int32_t height, const char*, int32_t)
    {
        fake_wlx::TCounters& counters = Counters();
        const LONG call = counters.listPreview;
        CallScope scope(counters.listPreview);
        if (call < 8)
        {
            const std::wstring name = reinterpret_cast<const wchar_t*>(fileToLoad);
            Copy(counters.previewed[call], 64, name.substr(name.find_last_of(L"\\/") + 1));
        }
        // The pause lies inside the CallScope, so previews requested in parallel overlap long
        // enough to show in maxInProgress.
        if (counters.previewPauseMs > 0)
            ::Sleep(static_cast<DWORD>(counters.previewPauseMs));
        // Checked after the recording, so a refused size still counts as a call. The upper bound
        // keeps the bitmap at 4096 x 4096 x 4 bytes, 64 MiB, at most.
        if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
            return nullptr;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from the top down, so y = 0 is the first row in
        // memory.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits)
            return nullptr;
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                // The frame is two pixels wide on each side; a picture four pixels or less in
                // width or height is all frame.
                const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
                // Rows of 32-bit pixels need no padding, so y * width + x is the exact index. The
                // values read 0x00RRGGBB.
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    frame ? 0x00402000u : 0x00FF8000u;
            }
        // The bitmap is not released here; it passes to the caller, who has to free it with
        // DeleteObject.
        return bitmap;
    }

} // extern "C"
