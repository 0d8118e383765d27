#include "foundation/TestFolder.h"

#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace testing_support
{
namespace
{

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            const bool isLink = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink)
                RemoveTree(path + L"\\");
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ::RemoveDirectoryW(path.c_str());
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

TestFolder::TestFolder()
{
    static std::atomic<int> s_counter{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    const std::string base = foundation::detail::Utf8FromWide(std::wstring_view(temp, length));
    m_path = base + "ravlen-t\xC3\xA9st-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(s_counter++) + "\\";
    const std::wstring wide = foundation::detail::WideFromUtf8(m_path);
    RemoveTree(wide);
    if (!::CreateDirectoryW(wide.c_str(), nullptr))
        throw std::runtime_error("cannot create the test folder");
}

TestFolder::~TestFolder()
{
    RemoveTree(foundation::detail::WideFromUtf8(m_path));
}

std::string ReadFileBytes(const std::string& fileName)
{
    HANDLE file =
        ::CreateFileW(foundation::detail::WideFromUtf8(fileName).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(foundation::detail::WideFromUtf8(fileName).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + fileName);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((foundation::detail::WideFromUtf8(folder) + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(foundation::detail::Utf8FromWide(name));
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

} // namespace testing_support
