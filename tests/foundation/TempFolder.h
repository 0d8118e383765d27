// A fresh folder under the system temporary folder for one test, removed with everything in it at the
// end. Written on the raw system calls, so that it does not depend on the primitives under test.
#pragma once

#include <windows.h>

#include <string>

namespace foundation::testing
{

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // UTF-8, with a trailing backslash.
    const std::string& Path() const noexcept { return m_path; }

    // Creates or replaces the file at `path` (UTF-8, absolute) with `content`.
    static void WriteFile(const std::string& path, const std::string& content);
    static std::string ReadFile(const std::string& path);

private:
    std::string m_path;
};

// True when the tests run under Wine, for the few behaviours of Windows that Wine can't show.
bool IsWine();

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

} // namespace foundation::testing
