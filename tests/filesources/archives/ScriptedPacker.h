// What the scripted packer reports back to the tests through its "ScriptedProbe" export.
#pragma once

#include "filesources/plugins/WcxApi.h"

#include <atomic>
#include <cstdint>

namespace scripted_packer
{

// Set by "ExtensionFinalize" to the library's own file name, so a test sees it ran before the free.
constexpr const wchar_t* kFinalizedVariable = L"RAVLEN_SCRIPTED_PACKER_FINALIZED";
// When set, "ExtensionInitialize" writes through a null address.
constexpr const wchar_t* kFaultVariable = L"RAVLEN_SCRIPTED_PACKER_FAULT";

struct Probe
{
    int32_t openCalls = 0;
    int32_t readHeaderCalls = 0;
    int32_t readHeaderExWCalls = 0;
    int32_t defaultParamsCalls = 0;
    int32_t initializeCalls = 0;
    filesources::wcx::TPackDefaultParams defaultParams{};
    // The volume name buffer handed to the callback: 260 units and a guard of '#' behind the name.
    char16_t volumeBuffer[320]{};
    int32_t volumeResult = -1;
    // The most pack calls of this library that ran at once (each holds RAVLEN_SCRIPTED_PACK_DELAY ms).
    std::atomic<int32_t> packsInside{0};
    std::atomic<int32_t> mostPacksInside{0};
};

using TScriptedProbe = const Probe* (*)();

} // namespace scripted_packer
