#include "filesources/AttributeChecks.h"

namespace filesources
{

namespace
{

uint32_t AttributeBit(std::string_view name) noexcept
{
    if (name.size() != 1)
        return 0;
    switch (name[0])
    {
    case 'r':
        return 0x1;
    case 'h':
        return 0x2;
    case 's':
        return 0x4;
    case 'd':
        return 0x10;
    case 'a':
        return 0x20;
    case 't':
        return 0x100;
    case 'p':
        return 0x200;
    case 'l':
        return 0x400;
    case 'c':
        return 0x800;
    case 'e':
        return 0x4000;
    default:
        return 0;
    }
}

} // namespace

TFindFileAttrsCheck AttrPatternToCheck(std::string_view pattern)
{
    TFindFileAttrsCheck check;
    size_t tokenStart = 0;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        switch (pattern[i])
        {
        case ' ':
            tokenStart = i + 1;
            break;
        case '!':
            if (i == 0)
                check.Negated = true;
            tokenStart = i + 1;
            break;
        case '+':
            check.HaveAttrs |= AttributeBit(pattern.substr(tokenStart, i - tokenStart));
            tokenStart = i + 1;
            break;
        case '-':
            check.DontHaveAttrs |= AttributeBit(pattern.substr(tokenStart, i - tokenStart));
            tokenStart = i + 1;
            break;
        default:
            break;
        }
    }
    return check;
}

TFindFileAttrsChecks AttributesPatternToChecks(std::string_view pattern)
{
    TFindFileAttrsChecks checks;
    while (!pattern.empty())
    {
        const size_t bar = pattern.find('|');
        const std::string_view part = pattern.substr(0, bar);
        if (!part.empty())
            checks.push_back(AttrPatternToCheck(part));
        if (bar == std::string_view::npos)
            break;
        pattern.remove_prefix(bar + 1);
    }
    return checks;
}

bool CheckFileAttributes(const TFindFileAttrsChecks& checks, uint32_t attributes) noexcept
{
    if (checks.empty())
        return true;
    for (const TFindFileAttrsCheck& check : checks)
    {
        const bool holds = (attributes & check.HaveAttrs) == check.HaveAttrs && (attributes & check.DontHaveAttrs) == 0;
        if (holds != check.Negated)
            return true;
    }
    return false;
}

} // namespace filesources
