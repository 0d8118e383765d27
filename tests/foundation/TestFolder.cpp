/*
 * Names a folder after the process id and a counter, clears whatever lies under that name and
 * creates it; the destructor clears it again and reports a leftover as a test failure. UTF-8 names
 * go through LongPath on their way to the system calls, and names found by a search come back
 * through Narrow. Of the file helpers, the reader and the lister report a failed open in their
 * return value, while the writer throws.
 */
#include "foundation/TestFolder.h"

#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace testing_support
{
namespace
{

// Absolute names in the long-path form, which takes them as they are; anything else as given.
std::wstring LongPath(const std::string& path)
{
    // Only a drive letter, colon and backslash count as absolute, so a relative name keeps its
    // meaning.
    const bool absolute = path.size() > 2 && path[1] == ':' && path[2] == '\\';
    // The prefix turns off the system's own path clean-up, so a forward slash or a dot part would
    // be taken literally. "C:\a\.\b" therefore goes without it, and so does "C:\a\.git", which
    // holds the same two characters.
    const bool plain = path.find('/') == std::string::npos && path.find("\\.") == std::string::npos;
    return (absolute && plain ? L"\\\\?\\" : L"") + rtl::Utf8ToWide(path);
}

// A link is removed, never followed: what it points to lies outside the folder.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    // The folder name must end with a backslash, because the pattern and the found names are
    // appended directly.
    HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
    // A folder that doesn't exist ends up here with no handle, which lets the constructor clear a
    // name that was never used.
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            // A read-only entry would refuse deletion, so its attributes are reset first; the
            // tests below this folder may set that attribute.
            const std::wstring path = folder + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Taken from the search result, so the reset above doesn't hide the link.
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
    // Tells apart folders made in one process; the process id tells apart test programs running
    // side by side.
    static std::atomic<int> s_counter{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0)
        throw std::runtime_error("no temporary folder");
    m_path = Narrow(std::wstring(temp, length)) + "ravlen-t\xC3\xA9st-" + std::to_string(::GetCurrentProcessId()) +
             "-" + std::to_string(s_counter++) + "\\";
    // Process ids are reused, and creating a folder that already exists fails, so leftovers of an
    // ended run must go first.
    RemoveTree(LongPath(m_path));
    if (!::CreateDirectoryW(LongPath(m_path).c_str(), nullptr))
        throw std::runtime_error("cannot create the test folder");
}

TestFolder::~TestFolder()
{
    RemoveTree(LongPath(m_path));
    // A file that is still open can keep the folder in place. The check records a failure and
    // doesn't throw from the destructor.
    EXPECT_EQ(::GetFileAttributesW(LongPath(m_path).c_str()), INVALID_FILE_ATTRIBUTES)
        << "test folder left behind: " << m_path;
}

std::string ReadFileBytes(const std::string& fileName)
{
    // Sharing everything allows reading a file that other code still has open for writing,
    // provided that code shares reading.
    HANDLE file =
        ::CreateFileW(LongPath(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // A successful read of zero bytes marks the end. Appending by count keeps zero bytes in the
    // content.
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(LongPath(fileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + fileName);
    DWORD written = 0;
    const BOOL done = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    // A short write counts as a failure too. The handle is already closed when this throws.
    if (!done || written != bytes.size())
        throw std::runtime_error("cannot write " + fileName);
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((LongPath(folder) + L"*").c_str(), &data);
    // A folder that can't be searched gives the same empty list as an empty one.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Narrow(name));
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

bool IsWine()
{
    // Wine's own ntdll exports this function and that of Windows doesn't. The module is loaded in
    // each process, so a handle lookup is enough.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring Wide(const std::string& text)
{
    return rtl::Utf8ToWide(text);
}

std::string Narrow(const std::wstring& text)
{
    return rtl::WideToUtf8(text);
}

} // namespace testing_support
