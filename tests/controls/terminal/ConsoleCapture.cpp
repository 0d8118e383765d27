// Runs a command under a pseudo console and saves what the console writes, escape sequences and all:
// the real terminal output that seeds the escape-code fuzzer (see fuzz/README).
//
//   console_capture.exe OUTPUT COLUMNS ROWS "COMMAND LINE" [INPUT]
//
// INPUT is typed into the console after start, with "\r" standing for the Enter key.
// The pseudo console came with Windows 10 1809, above the version the rest of the program targets.
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

std::string Unescape(const wchar_t* text)
{
    std::string bytes;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        if (p[0] == L'\\' && p[1] == L'r')
        {
            bytes += '\r';
            ++p;
        }
        else
            bytes += static_cast<char>(*p);
    }
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5)
    {
        std::fputs("usage: console_capture OUTPUT COLUMNS ROWS \"COMMAND LINE\" [INPUT]\n", stderr);
        return 2;
    }
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (!CreatePipe(&inputRead, &inputWrite, nullptr, 0) || !CreatePipe(&outputRead, &outputWrite, nullptr, 0))
        return 1;
    const COORD size{static_cast<SHORT>(_wtoi(argv[2])), static_cast<SHORT>(_wtoi(argv[3]))};
    HPCON console = nullptr;
    if (FAILED(CreatePseudoConsole(size, inputRead, outputWrite, 0, &console)))
        return 1;
    CloseHandle(inputRead);
    CloseHandle(outputWrite);

    std::string output;
    std::thread reader(
        [&]
        {
            char chunk[4096];
            DWORD read = 0;
            while (ReadFile(outputRead, chunk, sizeof chunk, &read, nullptr) && read > 0)
                output.append(chunk, read);
        });

    SIZE_T attributeSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::string attributeBuffer(attributeSize, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    // A child takes our standard handles over those of its console: it gets none, so it uses the console's.
    const HANDLE ownOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    std::wstring commandLine = argv[4];
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console, nullptr,
                                   nullptr) ||
        !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        nullptr, &startup.StartupInfo, &process))
        return 1;
    if (argc > 5)
    {
        const std::string typed = Unescape(argv[5]);
        DWORD written = 0;
        WriteFile(inputWrite, typed.data(), static_cast<DWORD>(typed.size()), &written, nullptr);
    }
    WaitForSingleObject(process.hProcess, 30000);
    Sleep(500); // let the console write its last screen update
    ClosePseudoConsole(console);
    CloseHandle(inputWrite);
    reader.join();
    CloseHandle(outputRead);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DeleteProcThreadAttributeList(attributes);

    FILE* file = _wfopen(argv[1], L"wb");
    if (file == nullptr)
        return 1;
    std::fwrite(output.data(), 1, output.size(), file);
    std::fclose(file);
    const std::string report = std::to_string(output.size()) + " bytes\n";
    DWORD written = 0;
    WriteFile(ownOutput, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    return 0;
}
