// The two formatters of file properties and one shared instance of each: the default one with the
// display options of the file lists, and one with exact sizes and full dates for callers that want
// every detail. Neither looks at a property's valid flag: the properties decide whether to ask.
#pragma once

#include "filesources/FilePropertyFormatter.h"
#include "platform/rtl/DateTime.h"

namespace filesources
{

class TDefaultFilePropertyFormatter
    : public rtl::TInterfacedObject
    , public IPropertyTextFormatter
{
public:
    std::string NameText(const TFileNameProperty& property) override;
    std::string SizeText(const TFileSizeProperty& property) override;
    std::string DateTimeText(const TFileDateTimeProperty& property) override;
    std::string ModificationTimeText(const TFileDateTimeProperty& property) override;
    std::string WindowsAttributesText(const TNtfsFileAttributesProperty& property) override;
    std::string UnixAttributesText(const TUnixFileAttributesProperty& property) override;
};

class TMaxDetailsFilePropertyFormatter
    : public rtl::TInterfacedObject
    , public IPropertyTextFormatter
{
public:
    std::string NameText(const TFileNameProperty& property) override;
    std::string SizeText(const TFileSizeProperty& property) override;
    std::string DateTimeText(const TFileDateTimeProperty& property) override;
    std::string ModificationTimeText(const TFileDateTimeProperty& property) override;
    std::string WindowsAttributesText(const TNtfsFileAttributesProperty& property) override;
    std::string UnixAttributesText(const TUnixFileAttributesProperty& property) override;
};

// The shared instances; they live as long as the program.
IPropertyTextFormatter& DefaultFilePropertyFormatter();
IPropertyTextFormatter& MaxDetailsFilePropertyFormatter();

// "ddd, dd mmmm yyyy hh:nn:ss" and " UT+hhmm" of a zone `offsetMinutes` east of UTC, as the detailed
// formatter writes it.
std::string MaxDetailsDateTimeText(rtl::TDateTime value, int offsetMinutes);

} // namespace filesources
