// What the search conditions need of the content plug-ins: a module found by name, its detect string,
// a field's value and a full text read piece by piece. The plug-in host implements these; until it is
// installed no module is known and every content-plug-in condition is false.
#pragma once

#include "filesources/FileProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace filesources
{
class TFile;
}

namespace search
{

using filesources::TVariant;

// Field type codes of the plug-in interface.
enum TWdxFieldType : int32_t
{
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
};

// Dates, times and date-times are carried as a date-time number (days since 1899-12-30).
constexpr bool IsDateTimeFieldType(int32_t fieldType) noexcept
{
    return fieldType == ft_date || fieldType == ft_time || fieldType == ft_datetime;
}

// One loaded content module. May be called from the find thread and from file-list workers at once: a
// module serialises its own calls into the library.
class TWDXModule
{
public:
    virtual ~TWDXModule() = default;

    virtual bool IsLoaded() const = 0;
    virtual bool FileMatchesDetectString(const filesources::TFile& file) = 0;
    // -1 when the module has no field of that name.
    virtual int32_t GetFieldIndex(std::string_view fieldName) const = 0;
    // Empty when the module knows no value.
    virtual TVariant CallContentGetValueV(const std::string& fileName, const std::string& fieldName,
                                          const std::string& unitName, int32_t flags) = 0;
    // The next piece of a full-text field from `offset`, which it moves on; empty at the end.
    virtual std::string CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset) = 0;
    // Unit index -1 tells the plug-in to release a full text it has begun to deliver.
    virtual std::string CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                   int32_t flags) = 0;
};

class TWDXModuleList
{
public:
    virtual ~TWDXModuleList() = default;
    // Compared without regard to case; null when none.
    virtual TWDXModule* GetWdxModuleByName(std::string_view name) const = 0;
};

// The program's content plug-ins, set by their host at start-up; null until then.
void SetContentModules(TWDXModuleList* modules) noexcept;
TWDXModuleList* ContentModules() noexcept;

// The value a stored text stands for by field type: 1 and 2 integers, 3 a number in the user's
// notation, 4, 5 and 10 a date, a time or both in the user's formats, 6 true for "true" in any case or
// the catalogue's word for true, 7, 8, 9, 11 and 12 the text (12 too, or a wide full-text condition
// would lose its needle on reload); any other code an empty value. A text
// that does not convert raises rtl::EConvertError.
TVariant StrToVariantByFieldType(std::string_view text, int32_t fieldType);

} // namespace search
