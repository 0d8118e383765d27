// What a command reads from its parameters: an array of "name=value" elements and bare words. Names
// compare exactly, nothing is trimmed; only the boolean words ignore case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace commands
{

using TCommandParams = std::vector<std::string>;

// The first element, named or not; empty for an empty array.
std::string GetDefaultParam(const TCommandParams& params);
// The value of the first element named `key`; false and an empty value when none is.
bool FindParamValue(const TCommandParams& params, std::string_view key, std::string& value);
// Whether `param` is named `key`, and its value.
bool GetParamValue(std::string_view param, std::string_view key, std::string& value);
// Only when `param` is named `key` and its value is a boolean word.
bool GetParamBoolValue(std::string_view param, std::string_view key, bool& boolValue);
// TRUE, YES, ON, 1 and FALSE, NO, OFF, 0 in any ASCII case; `boolValue` stays as it was otherwise.
bool GetBoolValue(std::string_view text, bool& boolValue);

} // namespace commands
