// What the search conditions take of the content plug-ins: the host's modules, found by name, with
// their field types and the conversion of stored texts. Until the host installs its list no module is
// known and every content-plug-in condition is false.
#pragma once

#include "filesources/plugins/WdxModule.h"

namespace search
{

using filesources::TVariant;

using filesources::ft_boolean;
using filesources::ft_date;
using filesources::ft_datetime;
using filesources::ft_fulltext;
using filesources::ft_fulltextw;
using filesources::ft_multiplechoice;
using filesources::ft_numeric_32;
using filesources::ft_numeric_64;
using filesources::ft_numeric_floating;
using filesources::ft_string;
using filesources::ft_stringw;
using filesources::ft_time;
using filesources::TWdxField;
using filesources::TWdxFieldType;

using filesources::ContentModules;
using filesources::IsDateTimeFieldType;
using filesources::SetContentModules;
using filesources::StrToVariantByFieldType;
using filesources::TWDXModule;
using filesources::TWDXModuleList;

} // namespace search
