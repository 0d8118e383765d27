// The attribute part of the prepared file checks: a pattern of alternatives ("|"), each naming the
// attributes a file must have ("name+") and must not have ("name-"), a leading "!" negating it, turned
// once into bit masks and then tested against many attribute words.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace filesources
{

struct TFindFileAttrsCheck
{
    uint32_t HaveAttrs = 0;
    uint32_t DontHaveAttrs = 0;
    bool Negated = false;
    friend bool operator==(const TFindFileAttrsCheck&, const TFindFileAttrsCheck&) = default;
};
// Empty: no attribute condition.
using TFindFileAttrsChecks = std::vector<TFindFileAttrsCheck>;

TFindFileAttrsCheck AttrPatternToCheck(std::string_view pattern);
TFindFileAttrsChecks AttributesPatternToChecks(std::string_view pattern);
// True when there are no checks or one alternative holds.
bool CheckFileAttributes(const TFindFileAttrsChecks& checks, uint32_t attributes) noexcept;

} // namespace filesources
