// The disk behind link classification: link targets, link chains and volume readiness.
#pragma once

#include "filesources/filesystem/FileSystemEntries.h"

namespace filesources
{

ILinkInspector& SystemLinkInspector();

} // namespace filesources
