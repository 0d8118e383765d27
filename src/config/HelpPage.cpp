#include "config/HelpPage.h"

namespace config
{

namespace
{

TShowHelpPageHook& Hook()
{
    static TShowHelpPageHook s_hook;
    return s_hook;
}

} // namespace

void ShowHelpPage(const std::string& page)
{
    if (Hook())
        Hook()(page);
}

void SetShowHelpPageHook(TShowHelpPageHook hook)
{
    Hook() = std::move(hook);
}

} // namespace config
