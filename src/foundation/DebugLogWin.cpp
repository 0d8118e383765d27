// The debug log's file and the process's arguments in the Windows build.
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <shellapi.h>

namespace foundation::detail
{
namespace
{

class WinLogFile final : public DebugLogFile
{
public:
    explicit WinLogFile(HANDLE file) noexcept
        : m_file(file)
    {
    }
    ~WinLogFile() override { ::CloseHandle(m_file); }

    bool Write(std::string_view bytes) noexcept override
    {
        // Opened for appending only: each WriteFile lands whole at the current end of the file.
        while (!bytes.empty())
        {
            DWORD written = 0;
            if (!::WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

private:
    HANDLE m_file;
};

} // namespace

std::unique_ptr<DebugLogFile> DebugLogFile::Open(const std::string& fileName)
{
    // The command line may name the file relative to the current folder.
    const std::wstring name = detail::WideFromUtf8(fileName);
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return nullptr;
    full.resize(length);
    HANDLE file = ::CreateFileW(ToLongPathUtf16(detail::Utf8FromWide(full)).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<WinLogFile>(file);
}

std::vector<std::string> ProcessArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!list)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(detail::Utf8FromWide(list[i]));
    ::LocalFree(list);
    return arguments;
}

} // namespace foundation::detail
