// The native build's stand-ins for the system calls of the path variables: environment variables
// from the C library, no network drives, and only dot segments resolved.
#include "foundation/PathVariables.h"

#include <cstdlib>

namespace foundation::detail
{

std::string ExpandEnvironment(const std::string& text)
{
    std::string result;
    size_t i = 0;
    while (i < text.size())
    {
        const size_t open = text.find('%', i);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        if (close == std::string::npos)
        {
            result += text.substr(i);
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr)
        {
            result += text.substr(i, open - i);
            result += value;
            i = close + 1;
        }
        else
        {
            result += text.substr(i, close - i);
            i = close;
        }
    }
    return result;
}

bool IsNetworkDrive(std::string_view)
{
    return false;
}

std::string SystemFullPath(const std::string& path)
{
    return ResolveDotSegments(path);
}

} // namespace foundation::detail
