// A fresh folder under the system's temporary folder, removed with everything in it at the end of the
// test. Its name holds a non-ASCII character so that every test also passes a UTF-8 name through.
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

    // The folder with a trailing backslash.
    const std::string& Path() const noexcept { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& fileName);
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// The names in the folder, without "." and "..".
std::vector<std::string> ListFolder(const std::string& folder);

} // namespace testing_support
