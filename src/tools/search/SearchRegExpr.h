// The expression test of the name and content-plug-in conditions: the wide-character engine with its
// defaults, a match anywhere in the text.
#pragma once

#include <string_view>

namespace search
{

// An expression that does not compile matches nothing, so a broken expression never lets a file pass
// by accident. The native build has no engine (PCRE2 is loaded from the program folder): nothing
// matches there.
bool RegExprMatches(std::string_view expression, std::string_view text) noexcept;

} // namespace search
