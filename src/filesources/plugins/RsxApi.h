// The binary interface of search plug-ins, byte for byte: the records "Init" and "StartSearch" take,
// the callbacks and the exports. Our test plug-in includes this and nothing else of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources
{

#pragma pack(push, 1)

struct TRsxDefaultParams
{
    int32_t size;
    uint32_t versionLow;
    uint32_t versionHigh;
    char defaultIniName[260]; // UTF-8
};
static_assert(sizeof(TRsxDefaultParams) == 272);
static_assert(offsetof(TRsxDefaultParams, defaultIniName) == 12);

constexpr uint32_t kRsxVersionLow = 10;
constexpr uint32_t kRsxVersionHigh = 0;
constexpr int32_t kRsxAttributes = 511;

// Texts are UTF-8 and NUL-terminated; flags are one byte, 1 for true; every other byte is zero.
struct TRsxSearchRecord
{
    char startPath[1024];
    char fileMask[1024];
    int32_t attributes;
    char attribStr[128];
    uint8_t caseSens;
    uint8_t isDateFrom;
    uint8_t isDateTo;
    uint8_t isTimeFrom;
    uint8_t isTimeTo;
    uint8_t reserved1[7];
    double dateTimeFrom; // days since 1899-12-30
    double dateTimeTo;
    uint8_t isFileSizeFrom;
    uint8_t isFileSizeTo;
    uint8_t reserved2[6];
    int64_t fileSizeFrom;
    int64_t fileSizeTo;
    uint8_t isFindText;
    char findText[1024];
    uint8_t isReplaceText;
    char replaceText[1024];
    uint8_t notContainingText;
    uint8_t reserved3[5];
};
#pragma pack(pop)

static_assert(sizeof(TRsxSearchRecord) == 4288);
static_assert(offsetof(TRsxSearchRecord, fileMask) == 1024);
static_assert(offsetof(TRsxSearchRecord, attributes) == 2048);
static_assert(offsetof(TRsxSearchRecord, attribStr) == 2052);
static_assert(offsetof(TRsxSearchRecord, caseSens) == 2180);
static_assert(offsetof(TRsxSearchRecord, isDateFrom) == 2181);
static_assert(offsetof(TRsxSearchRecord, isDateTo) == 2182);
static_assert(offsetof(TRsxSearchRecord, isTimeFrom) == 2183);
static_assert(offsetof(TRsxSearchRecord, isTimeTo) == 2184);
static_assert(offsetof(TRsxSearchRecord, dateTimeFrom) == 2192);
static_assert(offsetof(TRsxSearchRecord, dateTimeTo) == 2200);
static_assert(offsetof(TRsxSearchRecord, isFileSizeFrom) == 2208);
static_assert(offsetof(TRsxSearchRecord, isFileSizeTo) == 2209);
static_assert(offsetof(TRsxSearchRecord, fileSizeFrom) == 2216);
static_assert(offsetof(TRsxSearchRecord, fileSizeTo) == 2224);
static_assert(offsetof(TRsxSearchRecord, isFindText) == 2232);
static_assert(offsetof(TRsxSearchRecord, findText) == 2233);
static_assert(offsetof(TRsxSearchRecord, isReplaceText) == 3257);
static_assert(offsetof(TRsxSearchRecord, replaceText) == 3258);
static_assert(offsetof(TRsxSearchRecord, notContainingText) == 4282);

// A found file; an empty or null name ends the search.
using TRsxAddFileProc = void (*)(int32_t pluginNr, const char* fileName);
using TRsxUpdateStatusProc = void (*)(int32_t pluginNr, const char* currentFolder, int32_t filesScanned);

using TRsxInit = int32_t (*)(TRsxDefaultParams* params, TRsxAddFileProc addFile, TRsxUpdateStatusProc updateStatus);
using TRsxStartSearch = void (*)(int32_t pluginNr, TRsxSearchRecord* record);
using TRsxStopSearch = void (*)(int32_t pluginNr);
using TRsxFinalize = void (*)(int32_t pluginNr);

} // namespace filesources
