// The multi-rename presets: named snapshots of every setting of the window, kept under
// "MultiRenamePresets" in the main configuration file. Entry 0 is always the "[Last One]" preset,
// the settings of the last window closed. A window saves by merging its own changes into the list
// stored now, so that two windows keep each other's saved presets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation
{
class TXmlConfig;
}

namespace multirename
{

inline constexpr std::string_view kLastOnePresetName = "{BC322BF1-2185-47F6-9F99-D27ED1E23E53}";
inline constexpr std::string_view kFreshMasksMarker = "{40422152-9D05-469E-9B81-791AF8C369D8}";

struct TMultiRenamePreset
{
    std::string name;
    std::string fileName = "[N]";
    std::string extension = "[E]";
    int fileNameStyle = 0;
    int extensionStyle = 0;
    std::string find;
    std::string replace;
    bool repExt = true;
    bool regExp = false;
    bool useSubs = false;
    bool caseSensitive = false;
    bool onlyFirst = false;
    std::string counter = "1";
    std::string interval = "1";
    int width = 0; // item of the width box, 0 is "01"
    bool logEnabled = false;
    std::string logFile;
    bool logAppend = false;

    bool operator==(const TMultiRenamePreset&) const = default;
};

struct TMultiRenamePresets
{
    std::vector<TMultiRenamePreset> list; // entry 0 the "[Last One]" preset
    std::string lastPreset{kLastOnePresetName};

    // The first preset of that name, ASCII letters compared without regard to case; -1 when none.
    int IndexOfName(std::string_view name) const noexcept;
};

// Reads the presets; entries without a name (each a line in `problems`, as the debug log says them)
// and repeated names are skipped. Styles and widths out of range take the new-preset values.
TMultiRenamePresets LoadPresets(const foundation::TXmlConfig& config, std::vector<std::string>* problems = nullptr);
// Replaces "MultiRenamePresets" with these presets.
void SavePresets(foundation::TXmlConfig& config, const TMultiRenamePresets& presets);

// What a window writes: the list stored now, with the presets this window changed, added or deleted
// since `baseline` (what it loaded or last saved) taken from `mine`, and its last preset name.
TMultiRenamePresets MergePresets(const TMultiRenamePresets& stored, const TMultiRenamePresets& baseline,
                                 const TMultiRenamePresets& mine);

// The preset a command's parameters name: "name=" a name, "index=" n an item of the presets box
// (`items`, item 0 giving the "[Last One]" identifier); the last that matches wins; empty when none.
std::string PresetNameFromParams(const std::vector<std::string>& params, const std::vector<std::string>& items);

} // namespace multirename
