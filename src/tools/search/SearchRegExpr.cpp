/*
 * Compiles the expression anew for each call and turns any standard exception into "no match",
 * since none may leave a noexcept function.
 */
#include "tools/search/SearchRegExpr.h"

#include "foundation/RegExpr.h"
#include "platform/rtl/Utf8.h"

#include <exception>

namespace search
{

bool RegExprMatches(std::string_view expression, std::string_view text) noexcept
{
    try
    {
        foundation::TRegExprW regExpr;
        regExpr.SetExpression(rtl::Utf8ToUtf16(expression));
        // A named variable, because SetInput gets just a pointer and a length.
        const std::u16string wide = rtl::Utf8ToUtf16(text);
        regExpr.SetInput(wide.data(), wide.size());
        return regExpr.Exec(1);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace search
