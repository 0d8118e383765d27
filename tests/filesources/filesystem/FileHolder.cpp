// A program that holds files open without sharing, for the tests of the unlock search and window.
// It answers one line a command read from its standard input, and ends when the input does:
//   open <path>   holds the file or folder; answers the handle's value, or "error <code>"
//   close <value> closes one of its handles; answers "ok" or "error <code>"
//   path <value>  answers the path the handle names now, or "closed"
//   wait          starts a thread that waits in a read of an empty pipe (a handle whose path query
//                 would block); answers "ok"
#include <windows.h>

#include <string>

namespace
{

void Reply(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

HANDLE HandleOf(const std::string& value)
{
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::stoull(value)));
}

} // namespace

int wmain()
{
    std::string line;
    char ch = 0;
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &ch, 1, &read, nullptr) && read == 1)
    {
        if (ch != '\n')
        {
            line += ch;
            continue;
        }
        const size_t blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        line.clear();
        if (command == "open")
        {
            HANDLE file = ::CreateFileW(Wide(argument).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            Reply(file == INVALID_HANDLE_VALUE ? "error " + std::to_string(::GetLastError())
                                               : std::to_string(reinterpret_cast<uintptr_t>(file)));
        }
        else if (command == "close")
            Reply(::CloseHandle(HandleOf(argument)) ? "ok" : "error " + std::to_string(::GetLastError()));
        else if (command == "path")
        {
            wchar_t path[MAX_PATH * 4];
            const DWORD length = ::GetFinalPathNameByHandleW(HandleOf(argument), path, MAX_PATH * 4, 0);
            std::string text(length * 3, '\0');
            text.resize(
                static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), text.data(),
                                                          static_cast<int>(text.size()), nullptr, nullptr)));
            Reply(length == 0 ? "closed" : text);
        }
        else if (command == "wait")
        {
            static HANDLE readEnd = nullptr, writeEnd = nullptr;
            ::CreatePipe(&readEnd, &writeEnd, nullptr, 0);
            ::CreateThread(
                nullptr, 0,
                [](void*) -> DWORD
                {
                    char byte = 0;
                    DWORD got = 0;
                    ::ReadFile(readEnd, &byte, 1, &got, nullptr);
                    return 0;
                },
                nullptr, 0, nullptr);
            ::Sleep(100);
            Reply("ok");
        }
        else
            Reply("unknown");
    }
    return 0;
}
