/*
 * Compiles and runs the renaming patterns by passing UTF-16 text to PCRE2 as 16-bit code units.
 * The compiled pattern stays in the object, so SetExpression has to succeed before Replace is
 * called.
 */
#include "foundation/RegExpr.h"
#include "tools/multirename/MultiRenameRegExpr.h"

namespace multirename
{

namespace
{

class TPcre2RegExpr : public TMultiRenameRegExpr
{
public:
    bool SetExpression(std::u16string_view expression, bool caseInsensitive, std::string& error) override
    {
        try
        {
            // File names may hold lone surrogates, which strict UTF matching would refuse; the
            // invalid-UTF option lets such a name be matched around them.
            const uint32_t options = foundation::pcre2::kUtf | foundation::pcre2::kMatchInvalidUtf |
                                     (caseInsensitive ? foundation::pcre2::kCaseless : 0);
            m_pattern.Compile({reinterpret_cast<const uint16_t*>(expression.data()), expression.size()}, options,
                              nullptr);
            return true;
        }
        catch (const rtl::Exception& e)
        {
            error = e.Message();
            return false;
        }
    }

    bool Replace(std::u16string_view subject, std::u16string_view replacement, bool all, bool substitute,
                 std::u16string& result) override
    {
        using namespace foundation::pcre2;
        // Without `substitute` a "$1" goes in as written. With it, a group that took no part or
        // does not exist gives empty text, so "[$1]" becomes "[]" instead of failing.
        const uint32_t options = (all ? kSubstituteGlobal : 0) | (substitute ? 0 : kSubstituteLiteral) |
                                 kSubstituteUnsetEmpty | kSubstituteUnknownUnset;
        std::basic_string<uint16_t> units;
        if (!m_pattern.SubstituteWith(reinterpret_cast<const uint16_t*>(subject.data()), subject.size(),
                                      {reinterpret_cast<const uint16_t*>(replacement.data()), replacement.size()},
                                      options, units))
            return false;
        result.assign(units.begin(), units.end());
        return true;
    }

private:
    foundation::Pcre2Pattern<uint16_t> m_pattern;
};

} // namespace

std::unique_ptr<TMultiRenameRegExpr> CreateMultiRenameRegExpr()
{
    return std::make_unique<TPcre2RegExpr>();
}

} // namespace multirename
