// The binary interface of content plug-in libraries: the field types, the buffer sizes, the record
// of default parameters and the exports the host calls. Our own test plug-ins build against this
// header too, so it includes nothing of the program. Every export uses the platform's standard 64-bit
// calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources
{

// The type codes a plug-in returns for a field and for a value.
enum TWdxFieldType : int32_t
{
    ft_nomorefields = 0,
    ft_numeric_32 = 1,
    ft_numeric_64 = 2,
    ft_numeric_floating = 3,
    ft_date = 4,
    ft_time = 5,
    ft_boolean = 6,
    ft_multiplechoice = 7,
    ft_string = 8,
    ft_fulltext = 9,
    ft_datetime = 10,
    ft_stringw = 11,
    ft_fulltextw = 12,
    // Value results only.
    ft_nosuchfield = -1,
    ft_fileerror = -2,
    ft_fieldempty = -3,
};

// Field name and units buffers of "ContentGetSupportedField", in bytes.
constexpr int32_t kWdxFieldNameSize = 256;
// The value buffer of "ContentGetValue"/"ContentGetValueW", in bytes.
constexpr int32_t kWdxValueSize = 2049;
constexpr int32_t kWdxDetectStringSize = 2048;
constexpr uint32_t kWdxInterfaceVersionLow = 50;
constexpr uint32_t kWdxInterfaceVersionHigh = 1;

#pragma pack(push, 1)
struct TContentDefaultParamStruct
{
    uint32_t size;
    uint32_t pluginInterfaceVersionLow;
    uint32_t pluginInterfaceVersionHi;
    char defaultIniName[260]; // ANSI
};
#pragma pack(pop)
static_assert(sizeof(TContentDefaultParamStruct) == 272);

// A date value: three unsigned 16-bit numbers.
struct TWdxDate
{
    uint16_t year;
    uint16_t month;
    uint16_t day;
};
struct TWdxTime
{
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
};

using TContentGetSupportedField = int32_t (*)(int32_t fieldIndex, char* fieldName, char* units, int32_t maxLen);
using TContentGetValue = int32_t (*)(const char* fileName, int32_t fieldIndex, int32_t unitIndex, void* fieldValue,
                                     int32_t maxLen, int32_t flags);
using TContentGetValueW = int32_t (*)(const char16_t* fileName, int32_t fieldIndex, int32_t unitIndex, void* fieldValue,
                                      int32_t maxLen, int32_t flags);
using TContentGetDetectString = void (*)(char* detectString, int32_t maxLen);
using TContentSetDefaultParams = void (*)(TContentDefaultParamStruct* params);
using TContentStopGetValue = void (*)(const char* fileName);
using TContentStopGetValueW = void (*)(const char16_t* fileName);
using TContentGetDefaultSortOrder = int32_t (*)(int32_t fieldIndex);
using TContentPluginUnloading = void (*)();
using TContentGetSupportedFieldFlags = int32_t (*)(int32_t fieldIndex);

} // namespace filesources
