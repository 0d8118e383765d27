// What the probe plug-in reports back to the tests: the exports it has beside the extension ones,
// and the results of the boxes it called from a thread of its own.
#pragma once

#include <cstdint>

namespace probe_plugin
{

constexpr int32_t kInputBufferSize = 64;
// The translation the probe asks for when it starts.
constexpr const char* kGreetingIdentifier = "probe.greeting";
constexpr const char* kGreeting = "Hello";
// The choice box is offered this many captions without an end mark; the host reads no more than 64.
constexpr int kEndlessButtons = 70;

// Where the probe faults on purpose, set by "ProbeSetFault".
constexpr int32_t kNoFault = 0;
constexpr int32_t kWriteInInitialize = 1;
constexpr int32_t kDivideInInitialize = 2;
constexpr int32_t kWriteInFinalize = 3;

struct BoxResults
{
    uint32_t threadId;
    intptr_t inputResult;
    // The whole buffer: the host may use only the first `size` bytes the box was given.
    char inputBuffer[kInputBufferSize];
    intptr_t messageResult;
    intptr_t choiceResult;
};

// The exports, looked up by these names.
using StartBoxesFunc = int32_t (*)(int32_t inputSize, const char* initialText);
using BoxesDoneFunc = int32_t (*)();
using GetBoxResultsFunc = void (*)(BoxResults* results);
// 0 before "ExtensionInitialize" ran; else the record's bytes as copied then.
using GetRecordFunc = const void* (*)();
using GetTranslationFunc = int32_t (*)(char* output, int32_t size);
using GetFinalizeCountFunc = int32_t (*)();
using SetFaultFunc = void (*)(int32_t mode);

} // namespace probe_plugin
