#include "TempFolder.h"

#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace foundation::testing
{

std::wstring Wide(const std::string& text)
{
    return rtl::Utf8ToWide(text);
}

std::string Narrow(const std::wstring& text)
{
    return rtl::WideToUtf8(text);
}

bool IsWine()
{
    // Wine's ntdll exports this function and the one of Windows does not.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

namespace
{

// The folder must end with a backslash, because the search mask and the entry names are appended
// directly. A folder that does not exist is passed over silently.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            // The attributes are reset first, since a read-only file can't be deleted.
            const std::wstring path = folder + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                RemoveTree(path + L"\\");
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

TempFolder::TempFolder()
{
    static std::atomic<unsigned> s_counter{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0)
        throw std::runtime_error("no temporary folder");
    // The process ID separates test programs running side by side, the counter the folders within
    // one: process 1234 starts with rv_foundation_1234_0.
    std::wstring path = std::wstring(temp, length) + L"rv_foundation_" + std::to_wstring(::GetCurrentProcessId()) +
                        L"_" + std::to_wstring(s_counter++) + L"\\";
    const std::wstring longPath = L"\\\\?\\" + path;
    // An earlier process with the same ID may have left this folder behind, and creating it would
    // then fail.
    RemoveTree(longPath);
    if (!::CreateDirectoryW(longPath.c_str(), nullptr))
        throw std::runtime_error("can't create the test folder");
    m_path = Narrow(path);
}

TempFolder::~TempFolder()
{
    RemoveTree(L"\\\\?\\" + Wide(m_path));
    EXPECT_EQ(::GetFileAttributesW((L"\\\\?\\" + Wide(m_path)).c_str()), INVALID_FILE_ATTRIBUTES)
        << "test folder left behind: " << m_path;
}

void TempFolder::WriteFile(const std::string& path, const std::string& content)
{
    const HANDLE file = ::CreateFileW((L"\\\\?\\" + Wide(path)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failure ends only this function; the calling test runs on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
    ::CloseHandle(file);
}

std::string TempFolder::ReadFile(const std::string& path)
{
    const HANDLE file = ::CreateFileW((L"\\\\?\\" + Wide(path)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    // The marker tells a missing file from an empty one.
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string content(1 << 16, '\0');
    DWORD read = 0;
    ::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    ::CloseHandle(file);
    content.resize(read);
    return content;
}

} // namespace foundation::testing
