// The settings that size formatting and command-line texts read. They belong to the configuration,
// which fills them at every load; until then (and in tests) they hold the built-in defaults below.
#pragma once

#include <array>
#include <string>

namespace foundation
{

// The ordinals are stored in the configuration file: keep the order.
enum TFileSizeFormat : int
{
    fsfFloat,
    fsfByte,
    fsfKilo,
    fsfMega,
    fsfGiga,
    fsfTera,
    fsfPersonalizedFloat,
    fsfPersonalizedByte,
    fsfPersonalizedKilo,
    fsfPersonalizedMega,
    fsfPersonalizedGiga,
    fsfPersonalizedTera,
};

constexpr int kFileSizeFormatCount = 12;

struct SizeContextOptions
{
    TFileSizeFormat format = fsfFloat;
    int digits = 1;
};

struct TextSettings
{
    // Appended to the number as they are, so a space before a unit belongs to its text.
    std::array<std::string, kFileSizeFormatCount> unitTexts = {
        "", "", " K", " M", " G", " T", "", " B", " KB", " MB", " GB", " TB",
    };
    SizeContextOptions fileList;
    SizeContextOptions header;
    SizeContextOptions footer;
    SizeContextOptions operation;
    std::string operationByteSuffix = "B";
    // Number format of the locale; an empty separator means no grouping.
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
};

// Read by the formatting functions that take no settings of their own. Written only by the
// configuration load, on the main thread, before any worker starts.
extern TextSettings g_textSettings;

} // namespace foundation
