// The host side of a file under Wine, for the tests of what a save keeps: the Unix name of a Windows
// path, a host symbolic link (Wine's CreateSymbolicLinkW makes none) and the host's mode bits. Wine
// starts a Unix program through CreateProcessW, but its process handle says nothing about the end,
// so every command renames its result into place last and the caller waits for that name.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace testing_support
{

// The host's name of a Windows path; empty outside Wine.
inline std::string HostPath(const std::wstring& windowsPath)
{
    using Convert = char*(__cdecl*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return {};
    char* name = convert(windowsPath.c_str());
    if (!name)
        return {};
    std::string result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// A quoted word for the host's shell.
inline std::string ShellWord(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs `command` in the host's shell and gives what it printed; false when it did not end within
// the time a loaded machine needs. `resultFile` is a Windows name in a folder of the test.
inline bool RunHostCommand(const std::string& command, const std::wstring& resultFile, std::string& output)
{
    const std::string hostResult = HostPath(resultFile);
    if (hostResult.empty())
        return false;
    ::DeleteFileW(resultFile.c_str());
    const std::string script = "(" + command + ") > " + ShellWord(hostResult + ".part") + " 2>&1; mv " +
                               ShellWord(hostResult + ".part") + " " + ShellWord(hostResult);
    std::string line = "/bin/sh -c \"";
    for (const char c : script)
    {
        if (c == '"' || c == '\\')
            line += '\\';
        line += c;
    }
    line += "\"";
    std::wstring wideLine(
        static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wideLine.data(),
                          static_cast<int>(wideLine.size()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", wideLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::GetFileAttributesW(resultFile.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(std::filesystem::path(resultFile), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    output = text.str();
    in.close();
    ::DeleteFileW(resultFile.c_str());
    return true;
}

// The host's permission bits of a file, as `stat` prints them ("644"); empty when they can't be read.
inline std::string HostMode(const std::wstring& file, const std::wstring& resultFile)
{
    std::string output;
    if (!RunHostCommand("stat -c %a " + ShellWord(HostPath(file)), resultFile, output))
        return {};
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// A host symbolic link at `link` to `target` (both Windows names); false outside Wine.
inline bool MakeHostSymlink(const std::wstring& target, const std::wstring& link, const std::wstring& resultFile)
{
    std::string output;
    return RunHostCommand("ln -s " + ShellWord(HostPath(target)) + " " + ShellWord(HostPath(link)), resultFile,
                          output) &&
           output.empty();
}

// Whether the host sees `link` as a symbolic link.
inline bool IsHostSymlink(const std::wstring& link, const std::wstring& resultFile)
{
    std::string output;
    return RunHostCommand("test -L " + ShellWord(HostPath(link)) + " && echo link", resultFile, output) &&
           output == "link\n";
}

} // namespace testing_support
