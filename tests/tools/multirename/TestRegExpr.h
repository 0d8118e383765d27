// The regular-expression engine the mask tests run with: the program's own (PCRE2) on Windows, and the
// standard library's ECMAScript engine in native builds, whose "$1" templates read as PCRE2's do.
#pragma once

#include "tools/multirename/MultiRenameMask.h"

#ifdef _WIN32
#include "tools/multirename/MultiRenameRegExpr.h"
#else
#include "platform/rtl/Utf8.h"

#include <regex>
#endif

#include <memory>
#include <string>

namespace multirename::testing_support
{

#ifdef _WIN32
// Both branches define this function with the same result type, so the tests need no platform
// check of their own.
inline std::unique_ptr<TMultiRenameRegExpr> MakeTestRegExpr()
{
    return CreateMultiRenameRegExpr();
}
#else
class TStdRegExpr : public TMultiRenameRegExpr
{
public:
    // Has to succeed before Replace is of use. If the expression does not compile, the exception
    // comes before the assignment, so the previous expression stays in place and the message goes
    // to the caller.
    bool SetExpression(std::u16string_view expression, bool caseInsensitive, std::string& error) override
    {
        try
        {
            auto flags = std::regex_constants::ECMAScript;
            if (caseInsensitive)
                flags |= std::regex_constants::icase;
            m_regex = std::wregex(Wide(expression), flags);
            return true;
        }
        catch (const std::regex_error& e)
        {
            error = e.what();
            return false;
        }
    }
    bool Replace(std::u16string_view subject, std::u16string_view replacement, bool all, bool substitute,
                 std::u16string& result) override
    {
        std::wstring format = Wide(replacement);
        if (!substitute)
        {
            // Without substitution the replacement is plain text, but the library would still
            // expand it. Doubling each dollar sign prevents that: "$1" becomes "$$1", which is
            // written out as "$1".
            std::wstring literal;
            for (const wchar_t c : format)
                literal += c == L'$' ? std::wstring(L"$$") : std::wstring(1, c);
            format = literal;
        }
        const auto flags = all ? std::regex_constants::format_default : std::regex_constants::format_first_only;
        // A subject without a match comes back unchanged, and the method still returns true.
        result = rtl::Utf8ToUtf16(rtl::WideToUtf8(std::regex_replace(Wide(subject), m_regex, format, flags)));
        return true;
    }

private:
    // Converts by way of UTF-8 because wchar_t can be wider than a UTF-16 unit, so the units can't
    // simply be copied.
    static std::wstring Wide(std::u16string_view text) { return rtl::Utf8ToWide(rtl::Utf16ToUtf8(text)); }
    std::wregex m_regex;
};

inline std::unique_ptr<TMultiRenameRegExpr> MakeTestRegExpr()
{
    return std::make_unique<TStdRegExpr>();
}
#endif

} // namespace multirename::testing_support
