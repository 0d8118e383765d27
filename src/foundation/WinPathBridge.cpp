#include "foundation/WinPathBridge.h"

#include <windows.h>

#include <atomic>

namespace foundation::bridge
{

std::wstring Utf8ToUtf16(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Utf16ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                          nullptr);
    return narrow;
}

std::wstring ToLongPathUtf16(std::string_view fileName)
{
    std::wstring wide = Utf8ToUtf16(fileName);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\"))
        return wide;
    if (wide.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + wide.substr(2);
    if (wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\')
        return L"\\\\?\\" + wide;
    return wide;
}

int32_t FileGetAttr(const std::string& fileName)
{
    return static_cast<int32_t>(::GetFileAttributesW(ToLongPathUtf16(fileName).c_str()));
}

bool FileExists(const std::string& fileName)
{
    const int32_t attributes = FileGetAttr(fileName);
    return attributes != -1 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileAccessible(const std::string& fileName, bool forWriting)
{
    HANDLE file = ::CreateFileW(ToLongPathUtf16(fileName).c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

std::string MakeTempFileName(const std::string& fileName, std::string_view extension)
{
    static std::atomic<unsigned> s_counter{0};
    const unsigned seed = ::GetCurrentProcessId() * 7919u + static_cast<unsigned>(::GetTickCount64());
    for (;;)
    {
        const std::string candidate =
            fileName + "~" + std::to_string((seed + s_counter++) % 100000u) + "." + std::string(extension);
        if (FileGetAttr(candidate) == -1)
            return candidate;
    }
}

bool RenameFile(const std::string& oldName, const std::string& newName)
{
    return ::MoveFileExW(ToLongPathUtf16(oldName).c_str(), ToLongPathUtf16(newName).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool RemoveFile(const std::string& fileName)
{
    return ::DeleteFileW(ToLongPathUtf16(fileName).c_str()) != FALSE;
}

int ClassifyPath(std::string_view path) noexcept
{
    auto isDelimiter = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && isDelimiter(path[0]) && isDelimiter(path[1]))
        return 2;
    if (path.size() >= 3 && path[1] == ':' && isDelimiter(path[2]))
        return 2;
    if ((!path.empty() && isDelimiter(path[0])) || (path.size() >= 2 && path[1] == ':'))
        return 1;
    return 0;
}

std::string ExtractFileDir(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    if (slash == std::string_view::npos)
        return {};
    // Keep the root delimiter of "C:\" and "\".
    if (slash == 0 || (slash == 2 && fileName[1] == ':'))
        return std::string(fileName.substr(0, slash + 1));
    return std::string(fileName.substr(0, slash));
}

std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path)
{
    std::string joined = path;
    if (ClassifyPath(path) == 0)
        joined = baseFolder.empty() || baseFolder.back() == '\\' ? baseFolder + path : baseFolder + "\\" + path;
    const std::wstring wide = ToLongPathUtf16(joined);
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return joined;
    full.resize(length);
    if (full.starts_with(L"\\\\?\\UNC\\"))
        full = L"\\\\" + full.substr(8);
    else if (full.starts_with(L"\\\\?\\"))
        full = full.substr(4);
    return Utf16ToUtf8(full);
}

} // namespace foundation::bridge
