// A name for a test's own temporary folder that no other test process running at the same time
// takes: tests run in parallel processes, where the same object often sits at the same address.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testing_support
{

inline std::string UniqueTempName(const std::string& prefix)
{
    static std::atomic<int> s_count = 0;
#ifdef _WIN32
    const long process = _getpid();
#else
    const long process = ::getpid();
#endif
    return prefix + std::to_string(process) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
           std::to_string(++s_count);
}

} // namespace testing_support
