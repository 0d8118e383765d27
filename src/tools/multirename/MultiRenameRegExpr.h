// The multi-rename window's regular-expression engine: PCRE2's 16-bit library, with its limits, its
// Perl syntax and its "$1" templates.
#pragma once

#include "tools/multirename/MultiRenameMask.h"

#include <memory>

namespace multirename
{

std::unique_ptr<TMultiRenameRegExpr> CreateMultiRenameRegExpr();

} // namespace multirename
