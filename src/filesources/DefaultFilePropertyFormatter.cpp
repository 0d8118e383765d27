#include "filesources/DefaultFilePropertyFormatter.h"

#include "filesources/FileProperty.h"
#include "filesources/Services.h"
#include "foundation/DateTimeUtils.h"
#include "platform/rtl/Format.h"

#include <cstdlib>

namespace filesources
{

std::string TDefaultFilePropertyFormatter::NameText(const TFileNameProperty& property)
{
    return property.GetValue();
}

std::string TDefaultFilePropertyFormatter::SizeText(const TFileSizeProperty& property)
{
    return FormatFileSizeDefault(property.GetValue());
}

std::string TDefaultFilePropertyFormatter::DateTimeText(const TFileDateTimeProperty& property)
{
    return rtl::FormatDateTime(GetDateTimeFormat(), property.GetValue());
}

std::string TDefaultFilePropertyFormatter::ModificationTimeText(const TFileDateTimeProperty& property)
{
    return DateTimeText(property);
}

std::string TDefaultFilePropertyFormatter::WindowsAttributesText(const TNtfsFileAttributesProperty& property)
{
    return AttributesToText(property.GetAttributes());
}

std::string TDefaultFilePropertyFormatter::UnixAttributesText(const TUnixFileAttributesProperty& property)
{
    return UnixModeToText(property.GetAttributes());
}

std::string TMaxDetailsFilePropertyFormatter::NameText(const TFileNameProperty& property)
{
    return property.GetValue();
}

std::string TMaxDetailsFilePropertyFormatter::SizeText(const TFileSizeProperty& property)
{
    return rtl::Format("%.0n", {static_cast<double>(property.GetValue())});
}

std::string MaxDetailsDateTimeText(rtl::TDateTime value, int offsetMinutes)
{
    const int absolute = std::abs(offsetMinutes);
    return rtl::FormatDateTime("ddd, dd mmmm yyyy hh:nn:ss", value) + " UT" + (offsetMinutes >= 0 ? "+" : "-") +
           rtl::Format("%.2d%.2d", {absolute / 60, absolute % 60});
}

std::string TMaxDetailsFilePropertyFormatter::DateTimeText(const TFileDateTimeProperty& property)
{
    // The bias is what UTC is ahead of local time; the text shows how far local time is east of UTC.
    return MaxDetailsDateTimeText(property.GetValue(), -foundation::GetTimeZoneBias());
}

std::string TMaxDetailsFilePropertyFormatter::ModificationTimeText(const TFileDateTimeProperty& property)
{
    return DateTimeText(property);
}

std::string TMaxDetailsFilePropertyFormatter::WindowsAttributesText(const TNtfsFileAttributesProperty& property)
{
    return DefaultFilePropertyFormatter().WindowsAttributesText(property);
}

std::string TMaxDetailsFilePropertyFormatter::UnixAttributesText(const TUnixFileAttributesProperty& property)
{
    return DefaultFilePropertyFormatter().UnixAttributesText(property);
}

IPropertyTextFormatter& DefaultFilePropertyFormatter()
{
    // Held from first use to the end of the program, as the unit's initialisation did.
    static const rtl::RefPtr<TDefaultFilePropertyFormatter> s_instance = rtl::MakeRef<TDefaultFilePropertyFormatter>();
    return *s_instance;
}

IPropertyTextFormatter& MaxDetailsFilePropertyFormatter()
{
    static const rtl::RefPtr<TMaxDetailsFilePropertyFormatter> s_instance =
        rtl::MakeRef<TMaxDetailsFilePropertyFormatter>();
    return *s_instance;
}

} // namespace filesources
