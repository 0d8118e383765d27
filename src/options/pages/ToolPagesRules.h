// How the file-search and multi-rename option pages map their settings to their lists and buttons.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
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

// The editor page's nine boxes over `Editor/SynEditOptions`, in the order of `kEditorOptionBits`; the
// right-margin box shows bit 5 inverted (checked: the margin shows).
struct TEditorOptionBit
{
    int bit;
    bool inverted;
};
inline constexpr TEditorOptionBit kEditorOptionBits[] = {
    {0, false},  // Auto Indent
    {3, false},  // Group Undo
    {5, true},   // Right margin
    {12, false}, // Caret past end of line
    {15, false}, // Show special characters
    {16, false}, // Smart Tabs
    {17, false}, // Tab indents blocks
    {18, false}, // Use spaces instead tab characters
    {19, false}, // Delete trailing spaces
};
constexpr size_t kEditorOptionBoxCount = std::size(kEditorOptionBits);
constexpr size_t kShowSpecialCharsBox = 4;
using TEditorOptionBoxes = std::array<bool, kEditorOptionBoxCount>;
// Without special characters to show (`Editor/SynEditSpecialChars` 0) their box is off.
TEditorOptionBoxes EditorOptionBoxesOf(int32_t options, bool specialCharsShown) noexcept;
// The stored set with the nine bits from the boxes and every other bit kept.
int32_t EditorOptionsOf(int32_t stored, const TEditorOptionBoxes& boxes) noexcept;

// The editor's tab width from its box: a whole number the editor control takes (1 to kMaxTabWidth),
// else 8 as for text that is no number.
inline constexpr int32_t kMaxTabWidth = 256;
int32_t TabWidthFromText(std::string_view text) noexcept;

} // namespace options
