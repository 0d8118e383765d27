// Our own content plug-in for the tests: one field of every type, and exports of its own through
// which a test sees what the host asked of it. Built from our own interface header only.
#pragma once

#include <cstdint>

namespace test_wdx
{

enum Field : int32_t
{
    kInt32,
    kInt64,
    kFloat,
    kDate,
    kTime,
    kBoolean,
    kChoice,
    kText,
    kFullText,
    kDateTime,
    kWideText,
    kWideFullText,
    kBlocking, // waits inside the value call until the host asks it to stop
    kEmpty,    // always "field empty"
    kNoNul,    // fills the whole buffer without a NUL
    kFieldCount,
};

constexpr const char* kFullTextValue = "The quick brown fox jumps over the lazy dog.";
constexpr uint64_t kDateTimeValue = 133540524300000000ull; // 2024-03-04 19:00:30 UTC

struct Counters
{
    int32_t ansiValueCalls;
    int32_t wideValueCalls;
    int32_t stopCalls;
    volatile int32_t blockedCalls; // inside the blocking field now
    int32_t defaultParamsSize;
    int32_t defaultParamsVersionLow;
    int32_t defaultParamsVersionHigh;
    char defaultIniName[260];
};

// "TestWdxCounters": the counters since the library was loaded.
using TestWdxCountersFunc = const Counters* (*)();

} // namespace test_wdx
