// The message catalogue lives in the run-time layer, where the window framework registers its own
// texts too; the program's units name it through foundation.
#pragma once

#include "platform/rtl/ResourceStrings.h"

namespace foundation
{

using rtl::FindResourceString;
using rtl::FormatSpecifiersMatch;
using rtl::RegisteredResourceStrings;
using rtl::ResetResourceStrings;
using rtl::ResourceString;

} // namespace foundation
