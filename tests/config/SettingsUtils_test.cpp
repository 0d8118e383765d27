/*
 * Checks the helpers that move single groups of settings between records, XML elements, fonts and
 * plugins, and then the same groups through a whole save and load of the main file. The loaders
 * share one rule: a missing element or an unreadable value leaves the record as it was. The tests
 * therefore fill records with recognisable values before loading. Plugins, files and fonts are
 * replaced by small fakes that record what was done to them.
 */
#include "config/ConfigKeys.h"
#include "config/MainConfig.h"
#include "config/SettingsUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace config
{
namespace
{

TEST(SettingsUtils, KeyTypingActionCountsOnlyTheModifiers)
{
    // The three slots stand for no modifier, Alt, and Ctrl with Alt, in this order; 0 means no
    // action.
    const TKeyTypingActions actions = {2, 1, 3};
    const struct
    {
        // Shift, mouse buttons and double click are ignored, so Alt with Shift still gives the Alt
        // slot. Ctrl alone, Meta, Super and Hyper do count but match no slot, and the result is 0.
        unsigned shift;
        int32_t action;
    } cases[] = {
        {0, 2},
        {kShiftShift, 2},
        {kShiftShift | kShiftMouseLeft | kShiftDouble, 2},
        {kShiftAlt, 1},
        {kShiftAlt | kShiftShift, 1},
        {kShiftAlt | kShiftCtrl, 3},
        {kShiftAlt | kShiftCtrl | kShiftShift | kShiftMouseRight, 3},
        {kShiftCtrl, 0},
        {kShiftMeta, 0},
        {kShiftAlt | kShiftSuper, 0},
        {kShiftAlt | kShiftCtrl | kShiftHyper, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKeyTypingAction(actions, c.shift), c.action) << c.shift;
}

// An action is meant to sit in one slot. Assigning it overwrites what the chosen slot held, as
// where 2 replaces 3 under Ctrl and Alt, and takes it out of the slot it had before.
TEST(SettingsUtils, SetKeyTypingActionMovesOrRemovesAnAction)
{
    const struct
    {
        TKeyTypingActions before;
        bool assign;
        unsigned modifiers;
        int32_t action;
        TKeyTypingActions after;
    } cases[] = {
        // Quick search moves from no modifier to Alt.
        {{2, 0, 3}, true, kShiftAlt, 2, {0, 2, 3}},
        {{2, 0, 3}, true, kShiftCtrl | kShiftAlt, 2, {0, 0, 2}},
        {{2, 2, 3}, true, 0, 2, {2, 0, 3}},
        // Only the first holder loses it.
        {{2, 2, 3}, false, 0, 2, {0, 2, 3}},
        {{1, 0, 3}, false, kShiftAlt, 2, {1, 0, 3}},
        // A state that has no slot takes nothing, and the action stays where it was.
        {{2, 0, 3}, true, kShiftCtrl, 2, {2, 0, 3}},
    };
    for (const auto& c : cases)
    {
        // Works on a copy, since the table is constant and the function changes the array in
        // place.
        TKeyTypingActions actions = c.before;
        SetKeyTypingAction(actions, c.assign, c.modifiers, c.action);
        EXPECT_EQ(actions, c.after) << c.assign << " " << c.modifiers << " " << c.action;
    }
}

TEST(SettingsUtils, AutoRefreshIsOnForEitherWatchBit)
{
    EXPECT_TRUE(IsAutoRefreshEnabled(1));
    EXPECT_TRUE(IsAutoRefreshEnabled(2));
    // The sum is 15, which contains both watch bits. 4 and 8 together give 12, which contains
    // neither, so other options alone do not switch refreshing on.
    EXPECT_TRUE(IsAutoRefreshEnabled(3 | 4 | 8));
    EXPECT_FALSE(IsAutoRefreshEnabled(0));
    EXPECT_FALSE(IsAutoRefreshEnabled(4 | 8));
}

TEST(SettingsUtils, DateTimeFormatFallsBackWhenTheFormatterRejectsIt)
{
    EXPECT_EQ(GetValidDateTimeFormat("yyyy-mm-dd hh:nn", "dd.mm.yy"), "yyyy-mm-dd hh:nn");
    // The formatter is passed in, so a rejection can be forced. The exception must be caught
    // inside, and the second argument comes back instead of the first.
    const DateTimeFormatter rejecting = [](std::string_view) -> std::string { throw rtl::EConvertError("bad"); };
    EXPECT_EQ(GetValidDateTimeFormat("%%", "dd.mm.yy", rejecting), "dd.mm.yy");
}

// root is taken from config when the fixture is built, so config has to be declared first.
struct SettingsElements : ::testing::Test
{
    foundation::TXmlConfig config;
    xml::Element* root = config.GetRootNode();
};

TEST_F(SettingsElements, ExternalToolsRoundTripAndKeepTheirValuesWhereAbsent)
{
    TExternalToolOptions tool{true, "C:\\Tools\\view.exe", "-q \"%p\"", true, false};
    // Passing true creates the missing elements on the path. The loads below pass false and get
    // null for an element that is not there.
    SaveExternalToolOptions(config, config.LocateNode(root, "Tools/Viewer", true), tool);
    EXPECT_TRUE(config.ReadAttrBool(root, "Tools/Viewer/Enabled", false));
    EXPECT_EQ(config.ReadString(root, "Tools/Viewer/Parameters", ""), "-q \"%p\"");

    TExternalToolOptions read;
    LoadExternalToolOptions(config, config.LocateNode(root, "Tools/Viewer", false), read);
    EXPECT_EQ(read, tool);

    // Keys missing from the element keep the record's values; a missing element changes nothing.
    config.RemoveNodeAt(root, "Tools/Viewer/Path");
    // Every field differs from the stored tool. After the load only Path, whose element was just
    // removed, still has the record's value.
    TExternalToolOptions partial{false, "kept.exe", "", false, true};
    LoadExternalToolOptions(config, config.LocateNode(root, "Tools/Viewer", false), partial);
    EXPECT_EQ(partial, (TExternalToolOptions{true, "kept.exe", "-q \"%p\"", true, false}));
    // Tools/Editor was never written, so the loader receives null and must leave the record alone.
    LoadExternalToolOptions(config, config.LocateNode(root, "Tools/Editor", false), partial);
    EXPECT_EQ(partial.Path, "kept.exe");

    ResetExternalToolOptions(partial);
    EXPECT_EQ(partial, TExternalToolOptions());
}

TEST_F(SettingsElements, FontsRoundTripAndAnAbsentElementLeavesTheRecord)
{
    const TRVFontOptions font{"Log", "Consolas", 11, foundation::kFontStyleItalic, foundation::fqCleartype};
    SaveFontOptions(config, config.LocateNode(root, "Fonts/Log", true), font);
    EXPECT_EQ(config.ReadString(root, "Fonts/Log/Name", ""), "Consolas");

    // Every field but the usage label is set to something else, so equality shows that each was
    // read from the element.
    TRVFontOptions read{"Log", "x", 1, 0, foundation::fqDefault};
    LoadFontOptions(config, config.LocateNode(root, "Fonts/Log", false), read);
    EXPECT_EQ(read, font);

    TRVFontOptions untouched{"Main", "default", 10, foundation::kFontStyleBold, foundation::fqDraft};
    const TRVFontOptions copy = untouched;
    LoadFontOptions(config, config.LocateNode(root, "Fonts/Main", false), untouched);
    EXPECT_EQ(untouched, copy);

    // A damaged size or quality keeps the record's value.
    config.WriteString(root, "Fonts/Log/Size", "big");
    config.WriteString(root, "Fonts/Log/Quality", "99");
    LoadFontOptions(config, config.LocateNode(root, "Fonts/Log", false), read);
    EXPECT_EQ(read.size, 11);
    EXPECT_EQ(read.quality, foundation::fqCleartype);
}

TEST_F(SettingsElements, OptionBitsFollowTheirBooleanElements)
{
    config.WriteBool(root, "Tips/ShowHints", false);
    config.WriteBool(root, "Tips/ShowIcons", true);
    config.WriteString(root, "Tips/Broken", "maybe");
    const struct
    {
        const char* name;
        unsigned bit;
        // Each case starts from 7, bits 0 to 2 set. False at bit 0 gives 6 and true at bit 3 gives
        // 15. A missing element, a text that is no boolean, and bit 40, which a 32-bit value does
        // not have, leave 7.
        uint32_t expected;
    } cases[] = {
        {"ShowHints", 0, 6}, {"ShowIcons", 3, 15}, {"Missing", 1, 7}, {"Broken", 1, 7}, {"ShowHints", 40, 7},
    };
    for (const auto& c : cases)
    {
        uint32_t options = 7;
        LoadOptionBit(config, config.LocateNode(root, "Tips", false), options, c.bit, c.name);
        EXPECT_EQ(options, c.expected) << c.name;
    }
    uint32_t options = 7;
    // A null parent is allowed and changes nothing.
    LoadOptionBit(config, nullptr, options, 0, "ShowHints");
    EXPECT_EQ(options, 7u);
}

// Offers only the accessors that ApplyFontOptions and GetFontOptions call, so they can be tested
// without a window or a real font.
struct FakeFont
{
    std::string name;
    int size = 0;
    unsigned style = 0;
    int quality = 0;
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int PointSize() const { return size; }
    void SetPointSize(int value) { size = value; }
    unsigned Style() const { return style; }
    void SetStyle(unsigned value) { style = value; }
    int Quality() const { return quality; }
    void SetQuality(foundation::TFontQuality value) { quality = value; }
};

TEST(SettingsUtils, FontOptionsCopyToAndFromAFont)
{
    TRVFontOptions options{"Main &Font", "Segoe UI", 9, foundation::kFontStyleBold, foundation::fqAntialiased};
    FakeFont font;
    ApplyFontOptions(options, font);
    EXPECT_EQ(font.name, "Segoe UI");
    EXPECT_EQ(font.quality, foundation::fqAntialiased);
    // Changed after the options were applied, so the 12 read back must come from the font and not
    // from the earlier record.
    font.size = 12;
    TRVFontOptions back;
    GetFontOptions(font, back);
    EXPECT_EQ(back.size, 12);
    EXPECT_EQ(back.style, foundation::kFontStyleBold);
    EXPECT_EQ(back.quality, foundation::fqAntialiased);
}

// A plugin list with three names, of which only index 1, "EXIF", counts as loaded. Each load is
// recorded in order.
struct FakeContentPlugins final : IContentPluginList
{
    std::vector<std::string> names = {"AUDIOINFO", "EXIF", "TEXTLINE"};
    std::set<int> loaded = {1};
    std::vector<int> loads;

    int IndexOfName(std::string_view name) const override
    {
        for (size_t index = 0; index < names.size(); ++index)
            if (names[index] == name)
                return static_cast<int>(index);
        // The answer for an unknown name. Callers must not pass it on as an index.
        return -1;
    }
    bool IsLoaded(int index) const override { return loaded.contains(index); }
    bool LoadModule(int index) override
    {
        loads.push_back(index);
        // Marks the plugin as loaded, so that a second template naming it finds nothing left to
        // do.
        loaded.insert(index);
        return true;
    }
};

TEST(SettingsUtils, TemplatesLoadTheContentPluginsTheyNeedOnce)
{
    const TemplateContentPlugins templates[] = {
        {true, {"AUDIOINFO", "EXIF", "MISSING"}},
        {false, {"TEXTLINE"}},
        {true, {"AUDIOINFO"}},
    };
    FakeContentPlugins plugins;
    LoadTemplateContentPlugins(templates, plugins);
    // "AUDIOINFO" is loaded once, as index 0, although two templates name it. "EXIF" is already
    // loaded, "MISSING" has no index, and "TEXTLINE" stands in a template whose flag is false.
    EXPECT_EQ(plugins.loads, std::vector<int>{0});
}

TEST(SettingsUtils, SpecialFolderFileNeedsTheFile)
{
    TMemoryConfigFiles files;
    const int kWindowsFolder = 0x0024;
    const std::string folder = GetSpecialFolderPath(kWindowsFolder);
    // The file store is still empty, so this holds with or without a Windows folder and can run
    // before the skip.
    EXPECT_EQ(FindSpecialFolderFile(kWindowsFolder, "no-such-file.exe", files), "");
    if (folder.empty())
        GTEST_SKIP() << "no special folders on this system";
    // The path ends in a separator, so the file name is appended directly.
    EXPECT_EQ(folder.back(), '\\');
    files.files[folder + "notepad.exe"] = "MZ";
    EXPECT_EQ(FindSpecialFolderFile(kWindowsFolder, "notepad.exe", files), folder + "notepad.exe");
}

TEST(MainConfig, ToolsFontsAndTypingActionsGoThroughTheMainFile)
{
    TMainSettings settings;
    SetDefaultOptions(settings);
    EXPECT_EQ(settings.keyTypingActions, (TKeyTypingActions{2, 0, 3}));
    EXPECT_EQ(settings.autoRefreshOptions, 3);
    EXPECT_EQ(settings.fonts[rvfMain].name, "default");
    EXPECT_EQ(settings.fonts[rvfMain].style, foundation::kFontStyleBold);
    EXPECT_EQ(settings.fonts[rvfEditor].name, "Courier New");
    EXPECT_EQ(settings.fonts[rvfStatusBar].size, 0);
    EXPECT_EQ(settings.fonts[rvfLog].usage, "&Log Font");

    // These values differ from the defaults, so finding them after a load means that they went
    // through the file.
    settings.externalTools[etDiffer] = {true, "diff.exe", "%p %t", false, false};
    settings.fonts[rvfSearchResults].name = "Arial";
    settings.fonts[rvfFunctionButtons].size = 8;
    settings.keyTypingActions = {0, 2, 1};
    foundation::TXmlConfig config;
    SaveMainConfig(config, settings, {});
    xml::Element* root = config.GetRootNode();
    EXPECT_EQ(config.ReadString(root, "Tools/Differ/Path", ""), "diff.exe");
    EXPECT_EQ(config.ReadInteger(root, "Keyboard/Typing/Actions/Alt", -1), 2);

    // Fonts are written in their table's order, not the enumeration's.
    std::vector<std::string> order;
    // The children may include nodes that are not elements, such as text. AsElement returns null
    // for those and they are skipped.
    for (const xml::Node* node = config.LocateNode(root, "Fonts", false)->FirstChild(); node != nullptr;
         node = node->NextSibling())
        if (const xml::Element* element = node->AsElement())
            order.push_back(element->Name());
    // Stops the test if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(order.size(), kRVFontCount);
    EXPECT_EQ(order[7], "FunctionButtons");
    EXPECT_EQ(order[8], "SearchResults");

    const struct
    {
        int32_t version;
        // From version 11 on the saved search results font is read. For version 10 the element is
        // passed over and the default name stays.
        const char* searchResultsFont;
    } cases[] = {{16, "Arial"}, {11, "Arial"}, {10, "default"}};
    for (const auto& c : cases)
    {
        // The same tree serves all three loads, so the version and the out-of-range action are
        // written again before each one.
        config.WriteAttrInteger(root, "ConfigVersion", c.version);
        config.WriteInteger(root, "Keyboard/Typing/Actions/CtrlAlt", 9);
        TMainSettings again;
        SetDefaultOptions(again);
        TMemoryConfigFiles files;
        TDirectoryHotlist hotlist;
        LoadMainConfig(config, again, {&files, "C:\\cfg\\", "1.0", nullptr, nullptr, &hotlist});
        EXPECT_EQ(again.externalTools, settings.externalTools) << c.version;
        EXPECT_EQ(again.fonts[rvfSearchResults].name, c.searchResultsFont) << c.version;
        EXPECT_EQ(again.fonts[rvfFunctionButtons].size, 8) << c.version;
        // The 9 written for Ctrl and Alt replaced the saved 1 and comes back as 3, while the two
        // valid slots keep their values.
        EXPECT_EQ(again.keyTypingActions, (TKeyTypingActions{0, 2, 3})) << "ordinals clamped; " << c.version;
    }
}

} // namespace
} // namespace config
