/*
 * Holds the default colours of two themes and moves them to and from the "Styles" array of a JSON
 * root, with a one-way import from older XML settings. One table, s_keys, pairs group and member
 * names with an accessor; saving, loading and part of the import walk it, so a colour without an
 * entry there is neither saved to JSON nor loaded from it. The constructor fills both themes first
 * and the loaders overwrite just the values they find, so what is absent keeps its earlier colour.
 * JSON picks a theme by name, while the XML import writes to the theme current when it starts.
 */
#include "config/ColorThemes.h"

#include "platform/rtl/Exceptions.h"

#include <string>

namespace config
{
namespace
{

// Builds the JSON names and the accessor from the same two identifiers, so they cannot drift
// apart: RV_COLOR(Log, InfoColor) gives "Log", "InfoColor" and a reference to theme.Log.InfoColor.
// Renaming a member in the header therefore renames its key in the file as well.
#define RV_COLOR(groupName, memberName)                                                                                \
    ThemeColorKey                                                                                                      \
    {                                                                                                                  \
#groupName, #memberName, [](TColorTheme & theme) -> TColor& { return theme.groupName.memberName; }             \
    }

// The order in which colors.json writes the groups; members in declared order.
const ThemeColorKey s_keys[] = {
    RV_COLOR(FilePanel, CursorBorderColor),
    RV_COLOR(FilePanel, ForeColor),
    RV_COLOR(FilePanel, BackColor),
    RV_COLOR(FilePanel, BackColor2),
    RV_COLOR(FilePanel, MarkColor),
    RV_COLOR(FilePanel, CursorColor),
    RV_COLOR(FilePanel, CursorText),
    RV_COLOR(FilePanel, GridLine),
    RV_COLOR(FilePanel, InactiveCursorColor),
    RV_COLOR(FilePanel, InactiveMarkColor),
    RV_COLOR(FreeSpaceIndicator, ForeColor),
    RV_COLOR(FreeSpaceIndicator, BackColor),
    RV_COLOR(FreeSpaceIndicator, ThresholdForeColor),
    RV_COLOR(Path, ActiveColor),
    RV_COLOR(Path, ActiveFontColor),
    RV_COLOR(Path, InactiveColor),
    RV_COLOR(Path, InactiveFontColor),
    RV_COLOR(Log, InfoColor),
    RV_COLOR(Log, ErrorColor),
    RV_COLOR(Log, SuccessColor),
    RV_COLOR(SyncDirs, LeftColor),
    RV_COLOR(SyncDirs, RightColor),
    RV_COLOR(SyncDirs, UnknownColor),
    RV_COLOR(SyncDirs, SelectedColor),
    RV_COLOR(Viewer, ImageBackColor1),
    RV_COLOR(Viewer, ImageBackColor2),
    RV_COLOR(Viewer, BookBackgroundColor),
    RV_COLOR(Viewer, BookFontColor),
    RV_COLOR(Differ, AddedColor),
    RV_COLOR(Differ, DeletedColor),
    RV_COLOR(Differ, ModifiedColor),
    RV_COLOR(Differ, ModifiedBinaryColor),
    RV_COLOR(ProgressBar, RunColor1),
    RV_COLOR(ProgressBar, RunColor2),
    RV_COLOR(ProgressBar, WaitColor1),
    RV_COLOR(ProgressBar, WaitColor2),
    RV_COLOR(ProgressBar, StopColor1),
    RV_COLOR(ProgressBar, StopColor2),
    RV_COLOR(TreeViewMenu, BackgroundColor),
    RV_COLOR(TreeViewMenu, ShortcutColor),
    RV_COLOR(TreeViewMenu, NormalTextColor),
    RV_COLOR(TreeViewMenu, SecondaryTextColor),
    RV_COLOR(TreeViewMenu, FoundTextColor),
    RV_COLOR(TreeViewMenu, UnselectableTextColor),
    RV_COLOR(TreeViewMenu, CursorColor),
    RV_COLOR(TreeViewMenu, ShortcutUnderCursor),
    RV_COLOR(TreeViewMenu, NormalTextUnderCursor),
    RV_COLOR(TreeViewMenu, SecondaryTextUnderCursor),
    RV_COLOR(TreeViewMenu, FoundTextUnderCursor),
    RV_COLOR(TreeViewMenu, UnselectableUnderCursor),
};

#undef RV_COLOR

// Older main files: element path below the root, and the colour it fed.
struct LegacyColor
{
    // Taken relative to the block that ReadLegacyBlock finds, so "PathLabel/ActiveColor" is looked
    // up below "Colors".
    std::string_view path;
    TColor& (*get)(TColorTheme&);
};

// The path is written out here because the older names differ from the members, as "Mark" does
// from MarkColor.
#define RV_LEGACY(path, groupName, memberName)                                                                         \
    LegacyColor                                                                                                        \
    {                                                                                                                  \
        path, [](TColorTheme& theme) -> TColor& { return theme.groupName.memberName; }                                 \
    }

// FilePanel.GridLine has no entry, so an import leaves that colour as it was.
const LegacyColor s_legacyColors[] = {
    RV_LEGACY("CursorBorderColor", FilePanel, CursorBorderColor),
    RV_LEGACY("Foreground", FilePanel, ForeColor),
    RV_LEGACY("Background", FilePanel, BackColor),
    RV_LEGACY("Background2", FilePanel, BackColor2),
    RV_LEGACY("Mark", FilePanel, MarkColor),
    RV_LEGACY("Cursor", FilePanel, CursorColor),
    RV_LEGACY("CursorText", FilePanel, CursorText),
    RV_LEGACY("InactiveCursor", FilePanel, InactiveCursorColor),
    RV_LEGACY("InactiveMark", FilePanel, InactiveMarkColor),
    RV_LEGACY("PathLabel/ActiveColor", Path, ActiveColor),
    RV_LEGACY("PathLabel/ActiveFontColor", Path, ActiveFontColor),
    RV_LEGACY("PathLabel/InactiveColor", Path, InactiveColor),
    RV_LEGACY("PathLabel/InactiveFontColor", Path, InactiveFontColor),
    RV_LEGACY("FreeSpaceIndicator/ForeColor", FreeSpaceIndicator, ForeColor),
    RV_LEGACY("FreeSpaceIndicator/BackColor", FreeSpaceIndicator, BackColor),
    RV_LEGACY("FreeSpaceIndicator/ThresholdForeColor", FreeSpaceIndicator, ThresholdForeColor),
    RV_LEGACY("LogWindow/Info", Log, InfoColor),
    RV_LEGACY("LogWindow/Error", Log, ErrorColor),
    RV_LEGACY("LogWindow/Success", Log, SuccessColor),
};

// These names belong to the "Viewer" block, not to "Colors", and so need a table and a
// ReadLegacyBlock call of their own.
const LegacyColor s_legacyViewerColors[] = {
    RV_LEGACY("ImageBackColor1", Viewer, ImageBackColor1),
    RV_LEGACY("ImageBackColor2", Viewer, ImageBackColor2),
    RV_LEGACY("BackgroundColor", Viewer, BookBackgroundColor),
    RV_LEGACY("FontColor", Viewer, BookFontColor),
};

#undef RV_LEGACY

// Imports one block of colours through its table; a file without the block changes nothing.
void ReadLegacyBlock(const foundation::TXmlConfig& config, std::string_view element,
                     std::span<const LegacyColor> colors, TColorTheme& theme)
{
    const xml::Element* block = config.LocateNode(config.GetRootNode(), element, false);
    if (block == nullptr)
        return;
    for (const LegacyColor& color : colors)
    {
        // The reference is both the fallback handed to the read and the place its result goes, so
        // the present colour serves as the default.
        TColor& value = color.get(theme);
        value = config.ReadInteger(block, color.path, value);
    }
}

} // namespace

std::span<const ThemeColorKey> ThemeColorKeys()
{
    // The table is static, so the span stays valid for the whole run.
    return s_keys;
}

int32_t CurrentStyleIndex()
{
    // The result indexes m_themes and kThemeNames alike: 0 is "Light" and 1 is "Dark". Both arrays
    // must keep that order.
    return IsWindowColorDark() ? 1 : 0;
}

TColorThemes::TColorThemes()
{
    // The loaders skip missing colours, so both themes have to be complete before a file is read.
    SetDefaults();
}

// Resets both themes completely; colours loaded earlier are lost.
void TColorThemes::SetDefaults()
{
    TColorTheme& light = m_themes[0];
    // The brace lists fill the members in declared order, and all members are TColor, so
    // reordering them in the header would shift colours without a compile error. In Differ, for
    // example, the fourth value, Rgb(255, 0, 0), lands in ModifiedBinaryColor.
    light.Log = {Rgb(0, 0, 128), Rgb(255, 0, 0), Rgb(0, 128, 0)};
    light.Path = {SystemColor(13), SystemColor(14), SystemColor(15), SystemColor(18)};
    light.Viewer = {SystemColor(5), kDefaultColor, Rgb(0, 0, 0), Rgb(255, 255, 255)};
    light.Differ = {Rgb(170, 255, 170), Rgb(255, 170, 170), Rgb(170, 170, 255), Rgb(255, 0, 0)};
    light.SyncDirs = {Rgb(0, 128, 0), Rgb(0, 0, 255), Rgb(255, 0, 0), SystemColor(13)};
    light.FilePanel = {SystemColor(13), SystemColor(8),  SystemColor(5),     SystemColor(5), Rgb(255, 0, 0),
                       SystemColor(13), SystemColor(14), Rgb(192, 192, 192), SystemColor(3), Rgb(128, 0, 0)};
    light.ProgressBar = {Rgb(203, 233, 171), Rgb(146, 208, 80),  Rgb(255, 202, 100),
                         Rgb(255, 153, 4),   Rgb(255, 153, 149), Rgb(255, 110, 103)};
    light.FreeSpaceIndicator = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0)};
    light.TreeViewMenu = {SystemColor(31), Rgb(255, 0, 0),  SystemColor(8),   SystemColor(6),
                          SystemColor(13), SystemColor(17), SystemColor(13),  SystemColor(14),
                          SystemColor(14), SystemColor(20), Rgb(255, 255, 0), SystemColor(17)};

    TColorTheme& dark = m_themes[1];
    // The copy must come before the assignments below, which replace just some colours. Path,
    // Viewer, FreeSpaceIndicator, TreeViewMenu, SyncDirs.SelectedColor and all of FilePanel but
    // GridLine stay equal to the light theme.
    dark.Assign(light);
    dark.Log = {Rgb(97, 155, 192), Rgb(192, 102, 97), Rgb(119, 210, 138)};
    dark.Differ = {Rgb(119, 210, 138), Rgb(192, 102, 97), Rgb(97, 155, 192), Rgb(192, 102, 97)};
    dark.SyncDirs.LeftColor = Rgb(119, 210, 138);
    dark.SyncDirs.RightColor = Rgb(97, 155, 192);
    dark.SyncDirs.UnknownColor = Rgb(192, 102, 97);
    dark.FilePanel.GridLine = Rgb(72, 72, 72);
    dark.ProgressBar = {Rgb(55, 125, 34), Rgb(15, 123, 15),  Rgb(189, 86, 30),
                        Rgb(178, 61, 21), Rgb(192, 102, 97), Rgb(184, 40, 28)};
}

TColorTheme* TColorThemes::GetTheme(std::string_view name)
{
    for (size_t index = 0; index < kThemeNames.size(); ++index)
        if (name == kThemeNames[index])
            return &m_themes[index];
    return nullptr;
}

void TColorThemes::SaveToJson(json::Value& root) const
{
    // An existing array is emptied and reused, so styles under other names are dropped, while the
    // other members of the root stay untouched.
    json::Value* styles = root.Find("Styles");
    if (styles != nullptr && styles->IsArray())
        styles->AsArray().clear();
    else
        styles = &root.Set("Styles", json::Value::MakeArray());

    for (size_t index = 0; index < m_themes.size(); ++index)
    {
        // The accessors take a non-const theme because loading writes through them; here the
        // reference is only read.
        auto& theme = const_cast<TColorTheme&>(m_themes[index]);
        json::Value style = json::Value::MakeObject();
        style.Set("Name", std::string(kThemeNames[index]));
        json::Value* group = nullptr;
        std::string_view groupName;
        for (const ThemeColorKey& key : s_keys)
        {
            // A new object starts whenever the group name changes, so the entries of one group
            // must stand together in s_keys. The null test covers the first key.
            if (group == nullptr || key.group != groupName)
            {
                groupName = key.group;
                group = &style.Set(groupName, json::Value::MakeObject());
            }
            group->Set(key.member, static_cast<int64_t>(key.get(theme)));
        }
        styles->AsArray().push_back(std::move(style));
    }
}

void TColorThemes::LoadFromJson(const json::Value& root)
{
    const json::Value* styles = root.Find("Styles");
    if (styles == nullptr || !styles->IsArray())
        return;
    // Stands in for a group that is missing or is no object, so that the member lookup below finds
    // nothing and the colours stay.
    static const json::Value s_emptyObject = json::Value::MakeObject();
    for (const json::Value& style : styles->AsArray())
    {
        if (!style.IsObject())
            throw rtl::EInvalidCast("colors.json: an element of \"Styles\" is not an object");
        const json::Value* name = style.Find("Name");
        // A missing or non-text name becomes an empty string, which matches neither theme, so the
        // style is skipped without an error.
        TColorTheme* theme =
            GetTheme(name != nullptr && name->Type() == json::ValueType::String ? name->AsString() : std::string());
        if (theme == nullptr)
            continue;
        for (const ThemeColorKey& key : s_keys)
        {
            const json::Value* group = style.Find(key.group);
            if (group == nullptr || !group->IsObject())
                group = &s_emptyObject;
            const json::Value* value = group->Find(key.member);
            if (value == nullptr)
                continue;
            // Numbers stored as floating point are accepted too, but only from -2147483648 to
            // 4294967295, the span of signed and unsigned 32-bit values. 255.0 is taken as 255,
            // whereas 1e12 or a NaN fails the test and the colour stays.
            if (value->Type() == json::ValueType::Integer)
                key.get(*theme) = static_cast<TColor>(value->AsInteger());
            else if (value->Type() == json::ValueType::Float && value->AsFloat() >= -2147483648.0 &&
                     value->AsFloat() <= 4294967295.0)
                key.get(*theme) = static_cast<TColor>(static_cast<int64_t>(value->AsFloat()));
        }
    }
}

void TColorThemes::LoadLegacyXml(const foundation::TXmlConfig& config)
{
    // A file without the attribute counts as 16 and is skipped; 13 is the last version still
    // imported.
    if (config.ReadAttrInteger(config.GetRootNode(), "ConfigVersion", 16) > 13)
        return;
    // Current() asks the system at each call, so the reference is taken once to keep the whole
    // import in one theme.
    TColorTheme& theme = Current();
    ReadLegacyBlock(config, "Colors", s_legacyColors, theme);
    ReadLegacyBlock(config, "Viewer", s_legacyViewerColors, theme);
    const xml::Element* menu = config.LocateNode(config.GetRootNode(), "TreeViewMenu", false);
    if (menu == nullptr)
        return;
    for (const ThemeColorKey& key : s_keys)
    {
        // This block uses the present member names, so s_keys serves here in place of a legacy
        // table.
        if (key.group != "TreeViewMenu")
            continue;
        TColor& value = key.get(theme);
        value = config.ReadInteger(menu, key.member, value);
    }
}

} // namespace config
