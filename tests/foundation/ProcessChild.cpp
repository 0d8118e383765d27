// A small program that the process tests start: it shows them what a child sees (its arguments, its
// environment, its standard streams) and how it ends. The mode is the first argument.
#include "foundation/Exceptions.h"
#include "foundation/LineInfo.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace
{

void Write(DWORD stream, const std::string& text)
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(stream), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"args")
    {
        // Each argument after the mode on a line of its own, as the child's C run-time split them.
        for (int i = 2; i < argc; ++i)
            Write(STD_OUTPUT_HANDLE, rtl::WideToUtf8(argv[i]) + "\n");
        return 0;
    }
    if (mode == L"env")
    {
        wchar_t* block = ::GetEnvironmentStringsW();
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
            Write(STD_OUTPUT_HANDLE, rtl::WideToUtf8(entry) + "\n");
        ::FreeEnvironmentStringsW(block);
        return 0;
    }
    if (mode == L"cwd")
    {
        wchar_t folder[MAX_PATH];
        const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
        Write(STD_OUTPUT_HANDLE, rtl::WideToUtf8({folder, length}) + "\n");
        return 0;
    }
    if (mode == L"streams")
    {
        Write(STD_OUTPUT_HANDLE, "out1\n");
        Write(STD_ERROR_HANDLE, "err1\n");
        Write(STD_OUTPUT_HANDLE, "out2\n");
        return 0;
    }
    if (mode == L"echo")
    {
        // Copies standard input to standard output until the input ends.
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) && read > 0)
            Write(STD_OUTPUT_HANDLE, std::string(buffer, read));
        return 0;
    }
    if (mode == L"crash" && argc > 2)
    {
        // An access violation that nobody handles, with the user choosing Abort in the dialog.
        foundation::SetErrorFileName(rtl::WideToUtf8(argv[2]));
        foundation::ExceptionServices services;
        services.askContinue = [](const std::string&, const std::string&) { return false; };
        foundation::SetExceptionServices(services);
        foundation::InstallExceptionHandling();
        volatile int* volatile nowhere = nullptr;
        Write(STD_OUTPUT_HANDLE, std::to_string(__LINE__ + 1) + "\n");
        *nowhere = 1;
        return 0;
    }
    if (mode == L"exit" && argc > 2)
        return _wtoi(argv[2]);
    Write(STD_ERROR_HANDLE, "unknown mode\n");
    return 100;
}
