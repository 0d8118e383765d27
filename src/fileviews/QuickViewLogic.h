// The quick view's rules that need no window: the file placeholders of a type's "view" action, each
// name put in as one quoted argument, and the converter command written between "<?" and "?>".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fileviews
{

// The action's parameters for the file `fileName` (a full path): "%p" the full path, "%f" the name,
// "%d" the folder (without its trailing separator), "%%" a percent sign; a percent sign followed by
// the character 16 ends the expansion and the rest stays as it is. Each name goes in double quotes
// unless the text already puts the placeholder between them, so that a name holding blanks or cmd's
// special characters stays one argument.
std::string PrepareFileParameters(std::string_view parameters, std::string_view fileName);

// The command between "<?" and "?>" when the prepared text is such a converter command.
std::optional<std::string> ConverterCommand(std::string_view prepared);

} // namespace fileviews
