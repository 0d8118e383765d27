// A mask and a name from arbitrary bytes: the linear match must give what trying every split at every
// '*' gives (a memoized reference here), with and without case folding; every option set must run.
#include "foundation/EncodingConversion.h"
#include "foundation/Masks.h"
#include "platform/rtl/Utf8Case.h"

#include <cstdlib>
#include <vector>

namespace
{

// Whether the mask, from unit m on, matches the name from unit n on; memo: 0 unknown, 1 no, 2 yes.
bool Reference(std::u16string_view mask, std::u16string_view name, size_t m, size_t n, std::vector<char>& memo)
{
    char& known = memo[m * (name.size() + 1) + n];
    if (known != 0)
        return known == 2;
    bool result;
    if (m == mask.size())
        result = n == name.size();
    else if (mask[m] == u'*')
        result = Reference(mask, name, m + 1, n, memo) || (n < name.size() && Reference(mask, name, m, n + 1, memo));
    else
        result =
            n < name.size() && (mask[m] == u'?' || mask[m] == name[n]) && Reference(mask, name, m + 1, n + 1, memo);
    known = result ? 2 : 1;
    return result;
}

bool ReferenceMatches(std::string_view mask, std::string_view name)
{
    const std::u16string mask16 = foundation::Utf8ToUtf16(mask);
    const std::u16string name16 = foundation::Utf8ToUtf16(name);
    std::vector<char> memo((mask16.size() + 1) * (name16.size() + 1));
    return Reference(mask16, name16, 0, 0, memo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\n');
    const std::string_view mask = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    if (foundation::TMask(mask, foundation::moCaseSensitive).Matches(name) != ReferenceMatches(mask, name))
        std::abort();
    const std::string lowerMask = rtl::Utf8LowerCase(mask);
    const std::string lowerName = rtl::Utf8LowerCase(name);
    if (foundation::TMask(mask, 0).Matches(name) != ReferenceMatches(lowerMask, lowerName))
        std::abort();
    // Every option set, and the list with the usual separators, only has to run cleanly.
    const foundation::TMaskOptions options = data[0] & 0x0F;
    foundation::TMaskList(mask, ";,", options).Matches(name);
    foundation::MaskMatches(name, mask, options);
    return 0;
}
