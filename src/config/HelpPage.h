// Opening a page of the program's help: the main window's help module fills the hook at start-up,
// and every window that offers help asks through it.
#pragma once

#include <functional>
#include <string>

namespace config
{

// `page` relative to the help's base, such as "/variables.html"; nothing before the hook is set.
void ShowHelpPage(const std::string& page);
using TShowHelpPageHook = std::function<void(const std::string& page)>;
void SetShowHelpPageHook(TShowHelpPageHook hook);

} // namespace config
