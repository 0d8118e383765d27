/*
 * Checks the colour themes from their built-in defaults through loading and saving. A TColorThemes
 * holds theme 0 (Light) and theme 1 (Dark), and the window colour, which ScopedDarkMode sets for a
 * test, decides which one Current and the group accessors reach. The JSON tests load a document
 * into the themes, save it back and compare theme by theme, mostly through the ThemeColorKeys
 * table. The last test reads colours from the older XML main file, which go to the current theme
 * only.
 */
#include "config/ColorThemes.h"
#include "config/ConfigFakes.h"
#include "foundation/JsonConfig.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

namespace config
{
namespace
{

using test::ReadFixture;
using test::ScopedDarkMode;

// Walks the key table, so a colour missing from ThemeColorKeys would go unnoticed here. The names
// come back as "Group.Member" in a set, which makes the result independent of the table's order.
std::set<std::string> DifferingMembers(TColorTheme& a, TColorTheme& b)
{
    std::set<std::string> names;
    for (const ThemeColorKey& key : ThemeColorKeys())
        if (key.get(a) != key.get(b))
            names.insert(std::string(key.group) + "." + std::string(key.member));
    return names;
}

TEST(ColorThemes, DefaultsOfBothThemes)
{
    TColorThemes themes;
    TColorTheme& light = themes.Theme(0);
    TColorTheme& dark = themes.Theme(1);
    // The count guards the table that DifferingMembers relies on: a theme member added or dropped
    // there has to be reflected here.
    EXPECT_EQ(ThemeColorKeys().size(), 50u);
    EXPECT_EQ(light.Log.ErrorColor, 255);
    EXPECT_EQ(light.SyncDirs.RightColor, 16711680);
    EXPECT_EQ(light.Path.ActiveColor, -2147483635);
    EXPECT_EQ(light.Viewer.ImageBackColor2, 536870912);
    EXPECT_EQ(light.TreeViewMenu.BackgroundColor, SystemColor(31));
    EXPECT_EQ(light.TreeViewMenu.FoundTextUnderCursor, Rgb(255, 255, 0));
    EXPECT_EQ(dark.FilePanel.GridLine, Rgb(72, 72, 72));
    EXPECT_EQ(dark.ProgressBar.StopColor2, Rgb(184, 40, 28));

    // These 17 of the 50 colours differ between the themes; the other 33 must have equal defaults.
    // A default changed in one theme only therefore fails here, even if no line above names it.
    const std::set<std::string> expected = {
        "Log.InfoColor",         "Log.ErrorColor",         "Log.SuccessColor",           "Differ.AddedColor",
        "Differ.DeletedColor",   "Differ.ModifiedColor",   "Differ.ModifiedBinaryColor", "SyncDirs.LeftColor",
        "SyncDirs.RightColor",   "SyncDirs.UnknownColor",  "FilePanel.GridLine",         "ProgressBar.RunColor1",
        "ProgressBar.RunColor2", "ProgressBar.WaitColor1", "ProgressBar.WaitColor2",     "ProgressBar.StopColor1",
        "ProgressBar.StopColor2"};
    EXPECT_EQ(DifferingMembers(light, dark), expected);
}

TEST(ColorThemes, CurrentThemeFollowsTheWindowColourAtEveryCall)
{
    TColorThemes themes;
    ScopedDarkMode mode(false);
    EXPECT_EQ(TColorThemes::StyleIndex(), 0);
    // Comparing addresses shows that Current returns the stored theme itself and not a copy, which
    // the write to MarkColor below depends on.
    EXPECT_EQ(&themes.Current(), &themes.Theme(0));
    EXPECT_EQ(themes.LogColors().InfoColor, Rgb(0, 0, 128));
    // The same themes object must answer differently after this, so the style index may not be
    // cached when the object is built.
    mode.Set(true);
    EXPECT_EQ(TColorThemes::StyleIndex(), 1);
    EXPECT_EQ(themes.LogColors().InfoColor, Rgb(97, 155, 192));
    // The accessor is used while the mode is dark, so the 7 lands in theme 1 and the light theme
    // keeps its red, green and blue of 255, 0, 0.
    themes.FilePanelColors().MarkColor = 7;
    EXPECT_EQ(themes.Theme(1).FilePanel.MarkColor, 7);
    EXPECT_EQ(themes.Theme(0).FilePanel.MarkColor, Rgb(255, 0, 0));
}

TEST(ColorThemes, DarknessOfTheWindowColour)
{
    EXPECT_FALSE(IsRgbDark(Rgb(255, 255, 255)));
    EXPECT_TRUE(IsRgbDark(Rgb(0, 0, 0)));
    EXPECT_FALSE(IsRgbDark(Rgb(128, 128, 128))); // 0.502 is above one half
    // 127 / 255 is 0.498, just under one half, so this grey and the one above pin the limit
    // between two neighbouring values.
    EXPECT_TRUE(IsRgbDark(Rgb(127, 127, 127)));
    EXPECT_TRUE(IsRgbDark(Rgb(0, 0, 255))); // blue weighs little
    EXPECT_FALSE(IsRgbDark(Rgb(0, 255, 0)));
}

TEST(ColorThemes, GetThemeTakesOnlyTheExactNames)
{
    TColorThemes themes;
    EXPECT_EQ(themes.GetTheme("Light"), &themes.Theme(0));
    EXPECT_EQ(themes.GetTheme("Dark"), &themes.Theme(1));
    // The comparison is case-sensitive, and an unknown name yields null instead of falling back to
    // a theme.
    EXPECT_EQ(themes.GetTheme("dark"), nullptr);
    EXPECT_EQ(themes.GetTheme(""), nullptr);
}

TEST(ColorThemes, LoadsColorsJsonWithItsFallbacks)
{
    foundation::TJsonConfig document;
    document.LoadFromString(ReadFixture("colors.json"));
    TColorThemes themes;
    // Stays unloaded as the reference for the comparison at the end.
    const TColorThemes defaults;
    themes.LoadFromJson(document.Root());

    TColorTheme& light = themes.Theme(0);
    EXPECT_EQ(light.FilePanel.ForeColor, 255);
    EXPECT_EQ(light.FilePanel.CursorColor, SystemColor(13));
    EXPECT_EQ(light.FilePanel.MarkColor, Rgb(255, 0, 0)) << "a string is no colour";
    EXPECT_EQ(light.Log.InfoColor, 16711680) << "\"light\" and \"Default\" change nothing";
    TColorTheme& dark = themes.Theme(1);
    EXPECT_EQ(dark.Path.ActiveColor, 4210752);
    EXPECT_EQ(dark.Log.InfoColor, Rgb(97, 155, 192)) << "a missing group keeps the dark defaults";

    // DifferingMembers takes non-const references, hence the cast; it only reads the colours.
    auto& lightDefaults = const_cast<TColorThemes&>(defaults).Theme(0);
    // Catches side effects on the rest of the table. CursorColor and MarkColor are not in the set,
    // so both ended at their default values.
    EXPECT_EQ(DifferingMembers(light, lightDefaults), (std::set<std::string>{"FilePanel.ForeColor", "Log.InfoColor"}));
}

TEST(ColorThemes, SaveWritesBothThemesAndKeepsForeignMembers)
{
    foundation::TJsonConfig document;
    document.LoadFromString(ReadFixture("colors.json"));
    TColorThemes themes;
    themes.LoadFromJson(document.Root());
    // Saving goes into the document that was loaded, not a fresh one; that is how PluginColors,
    // which the themes know nothing about, can survive.
    themes.SaveToJson(document.Root());

    const json::Value* styles = document.Root().Find("Styles");
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->AsArray().size(), 2u);
    EXPECT_EQ(styles->AsArray()[0].Find("Name")->AsString(), "Light");
    EXPECT_EQ(styles->AsArray()[1].Find("Name")->AsString(), "Dark");
    // A colour with the top bit set must stay a negative 32-bit number in the JSON and not turn
    // into a large positive one.
    EXPECT_EQ(styles->AsArray()[0].Find("Path")->Find("ActiveColor")->AsInteger(), -2147483635);
    ASSERT_NE(document.Root().Find("PluginColors"), nullptr);
    EXPECT_EQ(document.Root().Find("PluginColors")->Find("Owner")->AsString(), "someone else");
    // The groups in their written order.
    const auto& members = styles->AsArray()[1].AsObject();
    // A vector and not a set, because the order of the members is what is being checked.
    std::vector<std::string> names;
    for (const json::Member& member : members)
        names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "FilePanel", "FreeSpaceIndicator", "Path", "Log", "SyncDirs",
                                               "Viewer", "Differ", "ProgressBar", "TreeViewMenu"}));

    // Read back through the text form: the same colours, and a second save is byte for byte the first.
    const std::string text = document.SaveToString();
    foundation::TJsonConfig reread;
    reread.LoadFromString(text);
    TColorThemes again;
    again.LoadFromJson(reread.Root());
    EXPECT_EQ(again.Theme(0), themes.Theme(0));
    EXPECT_EQ(again.Theme(1), themes.Theme(1));
    // The document already contains Styles at this point, so the save has to replace them.
    // Appending a style or moving a member would change the text.
    again.SaveToJson(reread.Root());
    EXPECT_EQ(reread.SaveToString(), text);
}

TEST(ColorThemes, AStyleThatIsNoObjectFailsAfterTheEarlierOnesApplied)
{
    foundation::TJsonConfig document;
    // The bad entry sits between two good ones. Dark is applied first and gets 5, the 7 then
    // throws because it is no object, and Light with its 6 is never reached. There is no rollback,
    // so a caller that catches the exception holds partly loaded themes.
    document.LoadFromString("{ Styles : [ { Name : \"Dark\", Log : { InfoColor : 5 } }, 7, { Name : \"Light\", "
                            "Log : { InfoColor : 6 } } ] }");
    TColorThemes themes;
    EXPECT_THROW(themes.LoadFromJson(document.Root()), rtl::EInvalidCast);
    EXPECT_EQ(themes.Theme(1).Log.InfoColor, 5);
    EXPECT_EQ(themes.Theme(0).Log.InfoColor, Rgb(0, 0, 128));
}

TEST(ColorThemes, OlderMainFileColoursLandInTheCurrentTheme)
{
    // Has no opening root tag: each block below puts its own in front, so the two documents differ
    // in nothing but ConfigVersion.
    const std::string body = "<Colors><Foreground>123</Foreground><PathLabel><ActiveColor>9</ActiveColor>"
                             "</PathLabel><LogWindow><Error>77</Error></LogWindow></Colors>"
                             "<Viewer><FontColor>44</FontColor></Viewer>"
                             "<TreeViewMenu><ShortcutColor>55</ShortcutColor></TreeViewMenu></Velmora>";
    // Makes theme 1 the current one, which is where the old colours must go. It has to be in force
    // before LoadLegacyXml is called.
    ScopedDarkMode mode(true);
    {
        foundation::TXmlConfig config;
        // 13 is the last version whose main file still supplies colours; the same body marked 14
        // is ignored below.
        config.LoadFromString("<?xml version=\"1.0\"?><Velmora ConfigVersion=\"13\">" + body);
        TColorThemes themes;
        themes.LoadLegacyXml(config);
        EXPECT_EQ(themes.Theme(1).FilePanel.ForeColor, 123);
        EXPECT_EQ(themes.Theme(1).Path.ActiveColor, 9);
        EXPECT_EQ(themes.Theme(1).Log.ErrorColor, 77);
        // Some old names differ from the members they fill: Viewer/FontColor becomes
        // BookFontColor, and Colors/Foreground becomes FilePanel.ForeColor.
        EXPECT_EQ(themes.Theme(1).Viewer.BookFontColor, 44);
        EXPECT_EQ(themes.Theme(1).TreeViewMenu.ShortcutColor, 55);
        EXPECT_EQ(themes.Theme(0), TColorThemes().Theme(0)) << "the other theme keeps its defaults";
    }
    {
        foundation::TXmlConfig config;
        config.LoadFromString("<?xml version=\"1.0\"?><Velmora ConfigVersion=\"14\">" + body);
        TColorThemes themes;
        themes.LoadLegacyXml(config);
        // Equal to a freshly built dark theme, so not one of the five values in the body was
        // taken.
        EXPECT_EQ(themes.Theme(1), TColorThemes().Theme(1));
    }
}

} // namespace
} // namespace config
