// The other file manager's internal commands: its names, the icons of its icon library and the
// equivalents among our own commands, for exchanging tool bars with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace config
{

struct ForeignCommandRow
{
    std::string_view foreignName;
    int32_t iconIndex;           // in the other manager's icon library; -1 for none
    std::string_view ownCommand; // empty when we have no equivalent
    std::string_view parameters; // for the own command, ';'-separated
};

// The rows, numbered from 1 in the order they are searched.
const std::vector<ForeignCommandRow>& ForeignCommandTable();

struct ForeignCommandMatch
{
    std::string command;
    int32_t row = -1; // from 1; -1 when nothing matched
};

// The other manager's name of the first row whose own command equals `ownCommand` (ASCII case
// ignored); the name itself and row -1 when none.
ForeignCommandMatch OwnToForeignCommand(std::string_view ownCommand);
// Our command and the row's parameters for the other manager's `foreignCommand`; the name itself, no
// parameters and row -1 when no row names it or the row has no equivalent.
ForeignCommandMatch ForeignToOwnCommand(std::string_view foreignCommand, std::vector<std::string>& parameters);
// The row's icon index, -1 for an unknown row or one without an icon.
int32_t ForeignCommandIcon(int32_t row) noexcept;

} // namespace config
