// The formatter interface through which a property turns its value into text, one method a kind of
// value, so that one property can be shown differently in different places.
#pragma once

#include "platform/rtl/Interfaced.h"

#include <string>

namespace filesources
{

class TFileNameProperty;
class TFileSizeProperty;
class TFileDateTimeProperty;
class TNtfsFileAttributesProperty;
class TUnixFileAttributesProperty;

// {18EF8E34-1010-45CD-8DC9-678C7C2DC89F}
class IPropertyTextFormatter : public virtual rtl::IInterface
{
public:
    virtual std::string NameText(const TFileNameProperty& property) = 0;
    // Also the compressed size.
    virtual std::string SizeText(const TFileSizeProperty& property) = 0;
    // Creation, last-access and change times.
    virtual std::string DateTimeText(const TFileDateTimeProperty& property) = 0;
    virtual std::string ModificationTimeText(const TFileDateTimeProperty& property) = 0;
    virtual std::string WindowsAttributesText(const TNtfsFileAttributesProperty& property) = 0;
    virtual std::string UnixAttributesText(const TUnixFileAttributesProperty& property) = 0;
};

} // namespace filesources
