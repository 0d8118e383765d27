/*
 * Answers every expression test with "no match", without using an engine.
 */
#include "tools/search/SearchRegExpr.h"

namespace search
{

bool RegExprMatches(std::string_view, std::string_view) noexcept
{
    return false;
}

} // namespace search
