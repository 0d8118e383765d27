// The entries of the menu that types percent variables into a command's parameter or start-folder
// edit: every variable with its description, its panel modifiers and list formats, and examples.
// What a variable expands to belongs to the commands; here are only the texts.
#pragma once

#include <string>
#include <vector>

namespace config
{

struct TVariableMenuEntry
{
    std::string caption; // "-": a separator
    std::string text;    // what choosing it inserts; empty for an entry that only opens a submenu
    bool help = false;   // opens the help on the variables
    std::vector<TVariableMenuEntry> items;
    bool IsSeparator() const noexcept { return caption == "-"; }
};

// The whole menu, its descriptions in the language loaded now.
TVariableMenuEntry BuildPercentVariableMenuEntries();

} // namespace config
