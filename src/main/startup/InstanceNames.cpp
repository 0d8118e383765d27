#include "main/startup/InstanceNames.h"

namespace startup
{

std::string NextServerName(std::string_view serverName)
{
    std::size_t digits = serverName.size();
    while (digits > 0 && serverName[digits - 1] >= '0' && serverName[digits - 1] <= '9')
        --digits;
    if (digits == serverName.size())
        return std::string(serverName) + "2";
    std::string number(serverName.substr(digits));
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    // Decimal increment on the text, so a number of any width counts up instead of failing.
    std::size_t at = number.size();
    while (at > 0 && number[at - 1] == '9')
        number[--at] = '0';
    if (at == 0)
        number.insert(number.begin(), '1');
    else
        ++number[at - 1];
    return std::string(serverName.substr(0, digits)) + number;
}

std::string InstanceNameFor(std::string_view appName, std::string_view serverName)
{
    std::string name(appName);
    if (!serverName.empty())
        name += "-" + std::string(serverName);
    return name;
}

} // namespace startup
