#include <windows.h>

#include <gtest/gtest.h>
#include <usp10.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring TempFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    return std::wstring(buffer, length);
}

TEST(HarnessTest, NonAsciiFileNameRoundTrip)
{
    // The process id keeps parallel or interrupted runs from meeting over one file.
    const std::wstring path = TempFolder() + L"ravlen-\u00e9\u00df\u0416\u6587\U0001F600-" +
                              std::to_wstring(::GetCurrentProcessId()) + L".txt";
    const std::string content = "gr\xC3\xBC\xC3\x9F dich";

    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
    ::CloseHandle(file);

    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    ::FindClose(search);
    EXPECT_EQ(std::wstring(found.cFileName), path.substr(path.find_last_of(L'\\') + 1));

    file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::string back(64, '\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadFile(file, back.data(), static_cast<DWORD>(back.size()), &read, nullptr));
    ::CloseHandle(file);
    back.resize(read);
    EXPECT_EQ(back, content);
    EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_NCDESTROY)
    {
        auto* counter = message == WM_NCCREATE
                            ? static_cast<int*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)
                            : reinterpret_cast<int*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        ++*counter;
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(counter));
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST(HarnessGuiTest, CreatesAndDestroysWindow)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RavlenHarnessWindow";
    ASSERT_NE(::RegisterClassExW(&windowClass), 0);

    int lifecycleMessages = 0;
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Harness", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                    nullptr, nullptr, windowClass.hInstance, &lifecycleMessages);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOW);
    wchar_t title[16];
    EXPECT_EQ(::GetWindowTextW(window, title, 16), 7);
    EXPECT_TRUE(::DestroyWindow(window));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(lifecycleMessages, 2);
    EXPECT_TRUE(::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance));
}

struct RuntimeLibrary
{
    const wchar_t* file;
    const char* exportName;
};

class HarnessLibraryTest : public testing::TestWithParam<RuntimeLibrary>
{
};

TEST_P(HarnessLibraryTest, LoadsFromProgramFolder)
{
    const std::wstring path = ProgramFolder() + GetParam().file;
    HMODULE module =
        ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(module, nullptr) << "error " << ::GetLastError();
    EXPECT_NE(reinterpret_cast<void*>(::GetProcAddress(module, GetParam().exportName)), nullptr);
    ::FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(RuntimeDlls, HarnessLibraryTest,
                         testing::Values(RuntimeLibrary{L"libpcre2-8.dll", "pcre2_compile_8"},
                                         RuntimeLibrary{L"lua5.1.dll", "lua_pcall"}));

TEST(HarnessTest, ZlibIsLinkedStatically)
{
    const std::string text(10000, 'r');
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<Bytef> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                       static_cast<uLong>(text.size())),
              Z_OK);
    EXPECT_LT(packedSize, 100u);
    std::string unpacked(text.size(), '\0');
    uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize, packed.data(), packedSize), Z_OK);
    EXPECT_EQ(unpacked, text);
    // Linked in, not imported: Windows ships no zlib1.dll (Wine loads one of its own anyway, so the
    // import table is what tells).
    const auto* base = reinterpret_cast<const uint8_t*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(imports.VirtualAddress, 0u);
    std::vector<std::string> names;
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry)
        names.emplace_back(reinterpret_cast<const char*>(base + entry->Name));
    EXPECT_NE(std::find(names.begin(), names.end(), "KERNEL32.dll"), names.end());
    for (const std::string& name : names)
        EXPECT_NE(_stricmp(name.c_str(), "zlib1.dll"), 0) << name;
}

// How a text reaches the screen: ExtTextOut (the panels, labels and tabs) or an edit control (the
// command line, the rename box), which draws through Uniscribe and its font fallback.
enum class Drawing
{
    TextOut,
    EditControl
};

// What `text` draws as in the message font, regular or bold, as pixels of a small white bitmap.
std::vector<COLORREF> DrawnInMessageFont(const wchar_t* text, bool bold, Drawing drawing = Drawing::TextOut)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW face = metrics.lfMessageFont;
    face.lfHeight = -24;
    face.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    constexpr int kWidth = 160, kHeight = 40;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(::GetDC(nullptr), kWidth, kHeight);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HFONT font = ::CreateFontIndirectW(&face);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, kWidth, kHeight};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (drawing == Drawing::TextOut)
    {
        ::TextOutW(dc, 2, 2, text, static_cast<int>(std::wcslen(text)));
    }
    else
    {
        HWND edit =
            ::CreateWindowExW(0, L"EDIT", text, WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::DestroyWindow(edit);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(font);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

// Names in other scripts are drawn in the user-interface font, regular (tabs, path label) and bold (the
// panels' default), through the prefix's font links (scripts/wine-font-links), not as the empty box
// that a character of no font gives.
TEST(HarnessTest, TheUserInterfaceFontFallsBackToOtherScripts)
{
    const std::pair<const char*, const wchar_t*> scripts[] = {{"Japanese", L"\x65E5\x672C\x8A9E"},
                                                              {"Chinese", L"\x4E2D\x6587"},
                                                              {"Korean", L"\xD55C\xAD6D\xC5B4"},
                                                              {"Arabic", L"\x0639\x0631\x0628\x064A"},
                                                              {"Devanagari", L"\x0939\x093F\x0928\x094D\x0926\x0940"}};
    for (const bool bold : {false, true})
    {
        // A private-use character that no font has: the box a missing character is drawn as.
        const std::vector<COLORREF> box = DrawnInMessageFont(L"\xE000", bold);
        for (const auto& [script, text] : scripts)
        {
            const std::wstring first(text, 1);
            EXPECT_NE(DrawnInMessageFont(first.c_str(), bold), box) << script << (bold ? " bold" : "");
        }
    }
}

// Hebrew, Thai and a character beyond the BMP (two UTF-16 units, drawn as two boxes when each is drawn
// on its own) in the user-interface font as the panels draw them, and every script as the edit controls
// draw it, through the prefix's fallback faces.
TEST(HarnessTest, ComplexScriptsAndEmojiFallBackToOtherFonts)
{
    struct Case
    {
        const char* script;
        const wchar_t* text;
        const wchar_t* box; // a private-use character, a box, for each UTF-16 unit of the text
    };
    const Case cases[] = {{"Japanese", L"\x65E5", L"\xE000"},   {"Chinese", L"\x4E2D", L"\xE000"},
                          {"Korean", L"\xD55C", L"\xE000"},     {"Arabic", L"\x0639", L"\xE000"},
                          {"Devanagari", L"\x0939", L"\xE000"}, {"Hebrew", L"\x05E7", L"\xE000"},
                          {"Thai", L"\x0E44", L"\xE000"},       {"Emoji", L"\xD83D\xDE00", L"\xE000\xE000"}};
    const auto complex = [](const Case& c) { return c.text[0] == 0x05E7 || c.text[0] == 0x0E44 || c.text[1] != 0; };
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    for (const bool bold : {false, true})
        for (const Case& c : cases)
        {
            // A character beyond the BMP makes a script item without a tag: Wine's Uniscribe finds its
            // fallback face under the value "0" (scripts/wine-font-links).
            {
                EXPECT_NE(DrawnInMessageFont(c.text, bold, Drawing::EditControl),
                          DrawnInMessageFont(c.box, bold, Drawing::EditControl))
                    << c.script << (bold ? " bold" : "") << " in an edit control";
            }
            if (!wine && complex(c))
            {
                EXPECT_NE(DrawnInMessageFont(c.text, bold), DrawnInMessageFont(c.box, bold))
                    << c.script << (bold ? " bold" : "") << " through ExtTextOut";
            }
        }
    // Wine's ExtTextOut shapes Hebrew and Thai in the selected face alone, following no font link, and
    // looks each UTF-16 unit up on its own: all three stay boxes in the panels there.
    if (wine)
        GTEST_SKIP() << "Wine draws Hebrew, Thai and emoji through ExtTextOut as boxes";
}

} // namespace
