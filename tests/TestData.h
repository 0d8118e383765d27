// Reading fixtures from tests/data in every build: under Wine the source tree is reached through
// the drive that maps the Unix root.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support
{

inline std::string TestDataPath(const std::string& relative)
{
#ifdef _WIN32
    return std::string("Z:") + RAVLEN_TEST_DATA_DIR + "/" + relative;
#else
    return std::string(RAVLEN_TEST_DATA_DIR) + "/" + relative;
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
