// The PCRE2 libraries, loaded at run time by full path from the program folder: "libpcre2-8.dll"
// for UTF-8 and single-byte text, "libpcre2-16.dll" for UTF-16. Only the entry points the
// regular-expression engines use are resolved, once, into typed tables.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace foundation
{

namespace pcre2
{

// The library's own objects; we only ever hold pointers to them.
struct Code;
struct MatchData;
struct MatchContext;
struct CompileContext;
struct GeneralContext;

constexpr uint32_t kCaseless = 0x00000008u;
constexpr uint32_t kMultiline = 0x00000400u;
constexpr uint32_t kUtf = 0x00080000u;
constexpr uint32_t kMatchInvalidUtf = 0x04000000u;
constexpr uint32_t kConfigUnicode = 9;
constexpr uint32_t kSubstituteGlobal = 0x00000100u;
constexpr uint32_t kSubstituteUnsetEmpty = 0x00000400u;
constexpr uint32_t kSubstituteUnknownUnset = 0x00000800u;
constexpr uint32_t kSubstituteOverflowLength = 0x00001000u;
constexpr uint32_t kSubstituteLiteral = 0x00008000u;
constexpr uint32_t kSubstituteMatched = 0x00010000u;
constexpr uint32_t kSubstituteReplacementOnly = 0x00020000u;
constexpr int kErrorNoMatch = -1;
constexpr int kErrorPartial = -2;
constexpr int kErrorNoMemory = -48;
constexpr size_t kUnset = ~size_t{0};
constexpr size_t kTablesLength = 1088;
constexpr size_t kLowerCaseTableOffset = 0;
constexpr size_t kFlipCaseTableOffset = 256;

// The entry points of one code-unit width (the "_8" or "_16" exports).
template <typename CodeUnit> struct Api
{
    using Text = const CodeUnit*;
    int (*config)(uint32_t what, void* where);
    Code* (*compile)(Text pattern, size_t length, uint32_t options, int* error, size_t* errorOffset,
                     CompileContext* context);
    void (*codeFree)(Code* code);
    int (*getErrorMessage)(int error, CodeUnit* buffer, size_t bufferLength);
    int (*match)(const Code* code, Text subject, size_t length, size_t start, uint32_t options, MatchData* data,
                 MatchContext* context);
    size_t* (*getOvectorPointer)(MatchData* data);
    MatchData* (*matchDataCreateFromPattern)(const Code* code, GeneralContext* context);
    void (*matchDataFree)(MatchData* data);
    int (*substitute)(const Code* code, Text subject, size_t length, size_t start, uint32_t options, MatchData* data,
                      MatchContext* context, Text replacement, size_t replacementLength, CodeUnit* output,
                      size_t* outputLength);
    MatchContext* (*matchContextCreate)(GeneralContext* context);
    void (*matchContextFree)(MatchContext* context);
    int (*setMatchLimit)(MatchContext* context, uint32_t limit);
    int (*setDepthLimit)(MatchContext* context, uint32_t limit);
    int (*setHeapLimit)(MatchContext* context, uint32_t kibibytes);
    CompileContext* (*compileContextCreate)(GeneralContext* context);
    void (*compileContextFree)(CompileContext* context);
    int (*setCharacterTables)(CompileContext* context, const uint8_t* tables);
    const uint8_t* (*makeTables)(GeneralContext* context);
    void (*makeTablesFree)(GeneralContext* context, const uint8_t* tables);
};

// A library that is present but unusable: the text names the missing entry point or the failed check.
RTL_DECLARE_EXCEPTION(ELibraryError, rtl::Exception);

// Fills the table from a loaded module (an HMODULE) after checking its Unicode support; raises
// ELibraryError naming the first check or export that fails.
void ResolveApi(void* module, Api<uint8_t>& api);
void ResolveApi(void* module, Api<uint16_t>& api);

} // namespace pcre2

// Loads the libraries once (later calls do nothing). A missing library is no error (no engine is
// available then); a library without Unicode support or without an entry point raises
// pcre2::ELibraryError, and start-up stops.
void LoadPcreLibrary();

// Both load the libraries first when that was not tried yet; a failed load counts as absent.
bool IsPcreLoaded();
bool IsPcre2Loaded();

// The entry points, or null when that library is absent.
const pcre2::Api<uint8_t>* Pcre2Api8();
const pcre2::Api<uint16_t>* Pcre2Api16();

// The limits every match runs under, so that a hostile expression ends with an error instead of
// running for hours: steps of the matcher a start position, backtracking depth, and heap.
constexpr uint32_t kPcre2MatchLimit = 5'000'000;
constexpr uint32_t kPcre2DepthLimit = 250'000;
constexpr uint32_t kPcre2HeapLimitKib = 64 * 1024;

} // namespace foundation
