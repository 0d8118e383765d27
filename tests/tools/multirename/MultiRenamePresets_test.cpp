// The presets in the main configuration: what damaged or older entries load as, a round trip, the
// parameters that name a preset, and two windows keeping each other's saved presets.
#include "foundation/XmlConfig.h"
#include "tools/multirename/MultiRenamePresets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multirename
{
namespace
{

// The fragment is placed directly under the ravlen root element, which is why the problem text
// expected further down begins with /ravlen.
void Load(foundation::TXmlConfig& config, const std::string& presets)
{
    config.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ravlen>" + presets + "</ravlen>");
}

TEST(MultiRenamePresets, StoredEntriesLoadAsTheyCanAndBadOnesAreSkipped)
{
    // A configuration with no presets still yields one entry, the last-used one with its default
    // mask, so code that reads index 0 needs no check for an empty list.
    foundation::TXmlConfig none;
    Load(none, "");
    const TMultiRenamePresets empty = LoadPresets(none);
    ASSERT_EQ(empty.list.size(), 1u);
    EXPECT_EQ(empty.list[0].name, kLastOnePresetName);
    EXPECT_EQ(empty.list[0].fileName, "[N]");
    EXPECT_EQ(empty.lastPreset, kLastOnePresetName);

    foundation::TXmlConfig config;
    // Five Preset elements give three presets. The one without a name is dropped and reported,
    // "photos" is dropped silently because it repeats "Photos" apart from case and the first one
    // wins, and the Other element is passed over without a report.
    Load(config,
         "<MultiRenamePresets><LastPreset>Photos</LastPreset><Presets>"
         "<Preset><Name>Photos</Name><Filename>[YYYY]_[C]</Filename><Find>old text</Find>"
         "<Replace Value=\"new\"/><Width>2</Width><FilenameStyle>99</FilenameStyle><RegExp>True</RegExp></Preset>"
         "<Preset><Filename>nameless</Filename></Preset>"
         "<Other/>"
         "<Preset><Name>photos</Name><Filename>second</Filename></Preset>"
         "<Preset><Name>{BC322BF1-2185-47F6-9F99-D27ED1E23E53}</Name><Filename>last</Filename></Preset>"
         "<Preset><Name>Music</Name><Width>abc</Width></Preset>"
         "</Presets></MultiRenamePresets>");
    std::vector<std::string> problems;
    const TMultiRenamePresets presets = LoadPresets(config, &problems);
    ASSERT_EQ(presets.list.size(), 3u);
    EXPECT_EQ(presets.list[0].fileName, "last"); // moved to the front
    EXPECT_EQ(presets.list[1].name, "Photos");
    EXPECT_EQ(presets.list[1].fileName, "[YYYY]_[C]");
    EXPECT_EQ(presets.list[1].find, "old text"); // the older form without "Value"
    EXPECT_EQ(presets.list[1].replace, "new");
    EXPECT_EQ(presets.list[1].width, 2);
    // A style of 99 is out of range and falls back to 0 instead of rejecting the whole preset.
    EXPECT_EQ(presets.list[1].fileNameStyle, 0);
    EXPECT_TRUE(presets.list[1].regExp);
    // The stored preset has no extension mask, so the default stays. In the same way the
    // unreadable width "abc" of "Music" becomes 0 and costs only that one value.
    EXPECT_EQ(presets.list[1].extension, "[E]");
    EXPECT_EQ(presets.list[2].name, "Music");
    EXPECT_EQ(presets.list[2].width, 0);
    EXPECT_EQ(presets.lastPreset, "Photos");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Invalid entry in configuration: /ravlen/MultiRenamePresets/Presets/Preset.");
}

TEST(MultiRenamePresets, ASavedListLoadsBackTheSame)
{
    TMultiRenamePresets presets;
    presets.list.resize(2);
    // The last-used preset has to come first here, because loading puts it at index 0 and the
    // lists are compared position by position.
    presets.list[0].name = kLastOnePresetName;
    // The values follow the declaration order of the struct's members, so a member inserted in the
    // middle shifts those after it. The ampersand, angle brackets and quote need escaping in XML.
    presets.list[1] = {
        "Counter & <tags>", "[C]", "", 1, 2, "a\"b", "c", false, true, true, true, true, "10", "5", 3, true,
        "C:\\logs\\r.log",  true};
    presets.lastPreset = "Counter & <tags>";
    foundation::TXmlConfig config;
    // The section already holds an unrelated element, so saving has to work on an existing node
    // and not just on an empty configuration.
    Load(config, "<MultiRenamePresets><Junk/></MultiRenamePresets>");
    SavePresets(config, presets);
    foundation::TXmlConfig reread;
    // Going through text and a second configuration object tests the escaping too, which reading
    // the same object back would not.
    reread.LoadFromString(config.SaveToString());
    const TMultiRenamePresets loaded = LoadPresets(reread);
    EXPECT_EQ(loaded.list, presets.list);
    EXPECT_EQ(loaded.lastPreset, presets.lastPreset);
}

TEST(MultiRenamePresets, ParametersNameAPresetByNameOrIndex)
{
    const std::vector<std::string> items{"[The last used]", "A", "B"};
    // Index 0 gives the internal name of the last-used preset and not the caption shown in the
    // list.
    EXPECT_EQ(PresetNameFromParams({"index=0"}, items), kLastOnePresetName);
    EXPECT_EQ(PresetNameFromParams({"index=2"}, items), "B");
    EXPECT_EQ(PresetNameFromParams({"index=5"}, items), "");
    EXPECT_EQ(PresetNameFromParams({"index=x", "other=1"}, items), "");
    // The later parameter wins, whichever kind it is. "Z" is returned although the list has no
    // such item, so a name is not checked against the items, while a bad index gives an empty
    // result.
    EXPECT_EQ(PresetNameFromParams({"name=Z", "index=1"}, items), "A");
    EXPECT_EQ(PresetNameFromParams({"index=1", "name=Z"}, items), "Z");
}

TEST(MultiRenamePresets, TwoWindowsKeepEachOthersSavedPresets)
{
    foundation::TXmlConfig config;
    Load(config, "<MultiRenamePresets><Presets><Preset><Name>Shared</Name></Preset>"
                 "<Preset><Name>Old</Name></Preset></Presets></MultiRenamePresets>");
    // Both windows load before either saves. These copies stay unchanged as the base against which
    // each window's own edits are recognised.
    const TMultiRenamePresets first = LoadPresets(config);
    const TMultiRenamePresets second = LoadPresets(config);

    TMultiRenamePresets firstNow = first;
    firstNow.list.push_back({});
    firstNow.list.back().name = "FromFirst";
    firstNow.list[1].fileName = "[N]_first"; // "Shared" changed
    // The merge takes what is stored now, what this window loaded and what it holds now; the
    // difference between the last two is applied to the first.
    SavePresets(config, MergePresets(LoadPresets(config), first, firstNow));

    // The second window deletes "Old", adds its own and closes, storing "[Last One]".
    TMultiRenamePresets secondNow = second;
    // "Old" is second in the configuration but at index 2 here, since loading put the last-used
    // preset in front.
    secondNow.list.erase(secondNow.list.begin() + 2);
    secondNow.list.push_back({});
    secondNow.list.back().name = "FromSecond";
    secondNow.list[0].fileName = "[N]_last";
    // This window still holds "Shared" as it was loaded, so the merge sees no edit and keeps the
    // mask the first window stored. Saving secondNow directly would lose both that mask and
    // "FromFirst".
    SavePresets(config, MergePresets(LoadPresets(config), second, secondNow));

    const TMultiRenamePresets stored = LoadPresets(config);
    std::vector<std::string> names;
    for (const TMultiRenamePreset& preset : stored.list)
        names.push_back(preset.name);
    EXPECT_EQ(names, (std::vector<std::string>{std::string(kLastOnePresetName), "Shared", "FromFirst", "FromSecond"}));
    EXPECT_EQ(stored.list[1].fileName, "[N]_first");
    EXPECT_EQ(stored.list[0].fileName, "[N]_last");
}

} // namespace
} // namespace multirename
