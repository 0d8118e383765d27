#include "main/commands/CommandParams.h"

#include "platform/rtl/AsciiCase.h"

#include <array>

namespace commands
{

std::string GetDefaultParam(const TCommandParams& params)
{
    return params.empty() ? std::string() : params.front();
}

bool FindParamValue(const TCommandParams& params, std::string_view key, std::string& value)
{
    for (const std::string& param : params)
        if (GetParamValue(param, key, value))
            return true;
    value.clear();
    return false;
}

bool GetParamValue(std::string_view param, std::string_view key, std::string& value)
{
    if (param.size() <= key.size() || param.substr(0, key.size()) != key || param[key.size()] != '=')
        return false;
    value = param.substr(key.size() + 1);
    return true;
}

bool GetParamBoolValue(std::string_view param, std::string_view key, bool& boolValue)
{
    std::string value;
    return GetParamValue(param, key, value) && GetBoolValue(value, boolValue);
}

bool GetBoolValue(std::string_view text, bool& boolValue)
{
    static constexpr std::array<std::string_view, 4> kTrue = {"TRUE", "YES", "ON", "1"};
    static constexpr std::array<std::string_view, 4> kFalse = {"FALSE", "NO", "OFF", "0"};
    for (std::string_view word : kTrue)
        if (rtl::EqualsIgnoringAsciiCase(text, word))
        {
            boolValue = true;
            return true;
        }
    for (std::string_view word : kFalse)
        if (rtl::EqualsIgnoringAsciiCase(text, word))
        {
            boolValue = false;
            return true;
        }
    return false;
}

} // namespace commands
