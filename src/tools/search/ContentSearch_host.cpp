/*
 * Throws ERegExpr for any request, so callers get an error, not an expression.
 */
#include "foundation/RegExpr.h"
#include "tools/search/ContentSearch.h"

namespace search
{

std::unique_ptr<TContentExpression> CreateContentExpression(std::string_view, std::string_view, bool)
{
    throw foundation::ERegExpr("The PCRE2 library is not available");
}

} // namespace search
