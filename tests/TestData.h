// Reading fixtures from tests/data in every build: under Wine the source tree is reached through
// the drive that maps the Unix root.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support
{

// The source tree's folder. One generated object of each build tree holds it, so that every other
// object is the same in any clone and comes out of the compiler cache.
const char* SourceDirectory();

inline std::string TestDataDirectory()
{
    return std::string(SourceDirectory()) + "/tests/data";
}

inline std::string TestDataPath(const std::string& relative)
{
#ifdef _WIN32
    return "Z:" + TestDataDirectory() + "/" + relative;
#else
    return TestDataDirectory() + "/" + relative;
#endif
}

inline std::string ReadTestData(const std::string& relative)
{
    std::ifstream file(TestDataPath(relative), std::ios::binary);
    if (!file)
        throw std::runtime_error("missing test data " + relative);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace testing_support
