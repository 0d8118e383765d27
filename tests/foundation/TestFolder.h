// A fresh folder under the system's temporary folder, removed with everything in it at the end of the
// test. Its name holds a non-ASCII character so that every test also passes a UTF-8 name through. The
// helpers are written on the raw system calls, with long-path names, so that they depend on none of
// the primitives under test and reach files deeper than MAX_PATH.
#pragma once

#include <string>
#include <vector>

namespace testing_support
{

class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // UTF-8, with a trailing backslash.
    const std::string& Path() const noexcept { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// "<missing>" for a file that can't be opened.
std::string ReadFileBytes(const std::string& fileName);
// Creates or replaces the file; throws when it can't.
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// The names in the folder, without "." and "..".
std::vector<std::string> ListFolder(const std::string& folder);

// True when the tests run under Wine, for the few behaviours of Windows that Wine can't show.
bool IsWine();

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

} // namespace testing_support
