// The application name that the process reports: the root element of the XML stores, the early
// settings file and the per-user folders carry it, whatever the executable is called.
#pragma once

#include <string_view>

namespace foundation
{

constexpr std::string_view kAppName = "Velmora";

inline std::string_view GetAppName() noexcept
{
    return kAppName;
}

} // namespace foundation
