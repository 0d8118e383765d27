// File-model entries for the search tests: a name in a folder with just the properties a case needs.
#pragma once

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace search::test
{

// An empty optional leaves that property off the file altogether, which is not the same as a zero
// size or zero attributes.
struct FileSpec
{
    std::string name = "a.txt";
    std::string path = "C:\\root\\";
    std::optional<int64_t> size = std::nullopt;
    std::optional<rtl::TDateTime> modified = std::nullopt;
    std::optional<uint32_t> attributes = std::nullopt; // Windows bits
    std::optional<uint32_t> unixMode = std::nullopt;
};

// The returned file belongs to the caller. When a spec gives both kinds of attributes, the Unix
// ones are set last.
inline std::unique_ptr<filesources::TFile> MakeFile(const FileSpec& spec)
{
    using namespace filesources;
    auto file = std::make_unique<TFile>(spec.path);
    if (spec.attributes)
        file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(*spec.attributes));
    if (spec.unixMode)
        file->SetAttributesProperty(TUnixFileAttributesProperty::CreateWithAttributes(*spec.unixMode));
    file->SetName(spec.name);
    if (spec.size)
        file->SetSizeProperty(TFileSizeProperty::CreateWithSize(*spec.size));
    if (spec.modified)
        file->SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateWithDateTime(*spec.modified));
    return file;
}

inline rtl::TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // A TDateTime counts days, with the time of day as the fraction, so the two parts add up:
    // At(2026, 1, 10, 12) is that date plus 0.5.
    return rtl::EncodeDate(year, month, day) + rtl::EncodeTime(hour, minute, second, 0);
}

} // namespace search::test
