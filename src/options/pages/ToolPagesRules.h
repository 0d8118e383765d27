// How the file-search and multi-rename option pages map their settings to their lists and buttons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace options
{

// The default-template list holds "<none>" first, then the names: the item of the stored name, 0 for
// an empty name or one no template has any more.
int DefaultTemplateItem(const std::vector<std::string>& names, std::string_view stored);
// The name to store for an item: empty for "<none>" or no selection.
std::string DefaultTemplateOf(const std::vector<std::string>& names, int item);

// The rename log: 0 one log per preset, anything else one file for all, whose name, buttons and daily
// box are then usable.
struct TRenameLogState
{
    bool perPreset = true;
    bool fileControlsEnabled = false;
};
TRenameLogState RenameLogStateOf(int32_t stored) noexcept;
int32_t RenameLogValueOf(bool perPreset) noexcept;

// The log file the view button shows: the name, in a folder of today's date ("2026-12-20") beside it
// when each day has its own; variables not yet expanded.
std::string RenameLogFileToView(std::string_view fileName, bool dailyFolders, std::string_view today);

} // namespace options
