/*
 * Fills, reads and writes the program's main settings, driven by a table of keys that each name a
 * section, a path and the member of TMainSettings holding the value. SetDefaultOptions gives the
 * starting values, LoadMainConfig lays the document over them, and SaveMainConfig writes them back
 * section by section. A load depends on its order: backup, removal of old elements, conversions
 * the keys may override, the keys, conversions that override the keys, then clean-up of texts.
 * Data kept outside the key table (tools, fonts, plug-in sizes, menu contexts) has code of its
 * own, and the owners in the context read and write their parts through callbacks.
 */
#include "config/MainConfig.h"

#include "config/FavoriteTabs.h"
#include "foundation/PathVariables.h"
#include "foundation/TextSettings.h"
#include "foundation/TextUtils.h"

#include <algorithm>

namespace config
{
namespace
{

// With create false the result can be null, which the readers here take as "section absent" and
// test before use; the writer passes true.
xml::Element* Section(const foundation::TXmlConfig& config, std::string_view name, bool create)
{
    // The keys that sit directly below the root have no section element of their own.
    if (name.empty())
        return config.GetRootNode();
    return config.LocateNode(config.GetRootNode(), name, create);
}

// A key marks its kind by which member pointer is set. A boolean lives in the settings, in their
// history part, or as one bit of an integer, and the three are handled alike from here on.
bool IsBoolean(const ConfigKey& key)
{
    return key.boolean != nullptr || key.historyBoolean != nullptr || key.bits != nullptr;
}

// Tested after IsBoolean wherever a kind is chosen, so a key with a boolean pointer set is never
// treated as an integer.
bool IsInteger(const ConfigKey& key)
{
    return key.integer != nullptr || key.historyInteger != nullptr || key.typingActions != nullptr;
}

// Settings is TMainSettings, const or not.
template <typename Settings> auto& IntegerOf(const ConfigKey& key, Settings& settings)
{
    // Typing actions are an array with one slot per modifier, so the member pointer picks the
    // array and typingModifier the slot.
    if (key.typingActions != nullptr)
        return (settings.*key.typingActions)[static_cast<size_t>(key.typingModifier)];
    // Both branches are int32_t lvalues, so the result is a reference into the settings and
    // callers can assign through it. Call it only when IsInteger holds: otherwise the last branch
    // would follow a null member pointer.
    return key.integer != nullptr ? settings.*key.integer : settings.history.*key.historyInteger;
}

// Valid only when IsBoolean holds, because the last branch uses historyBoolean without testing it.
bool BooleanOf(const ConfigKey& key, const TMainSettings& settings)
{
    // With bit 4, a stored 0x12 is shifted to 1 and gives true, while 0x0F is shifted to 0 and
    // gives false.
    if (key.bits != nullptr)
        return ((settings.*key.bits >> key.bit) & 1) != 0;
    return key.boolean != nullptr ? settings.*key.boolean : settings.history.*key.historyBoolean;
}

void SetBoolean(const ConfigKey& key, TMainSettings& settings, bool value)
{
    // Several keys may share one integer, so just the key's own bit changes. From binary 0101,
    // setting bit 1 gives 0111 and clearing bit 0 gives 0100.
    if (key.bits != nullptr)
    {
        const int32_t mask = int32_t{1} << key.bit;
        settings.*key.bits = value ? (settings.*key.bits | mask) : (settings.*key.bits & ~mask);
    }
    else
        (key.boolean != nullptr ? settings.*key.boolean : settings.history.*key.historyBoolean) = value;
}

// Declared ahead because ReadKey falls back on it for a value out of range.
void SetDefault(const ConfigKey& key, TMainSettings& settings);

// The main window reads its place itself (it knows the monitors). A stored bound no desktop has (a
// size beyond what a window can be, a size below one pixel, a place past the coordinates a window can
// take, or text that is no number) is taken out here, so that the window falls back to its own value
// for it, and is named like the other unusable values.
void DropUnusableWindowBounds(foundation::TXmlConfig& config, xml::Element* root, std::vector<std::string>* unusable)
{
    // Looked up without creating it, so a document that has no stored position does not gain an
    // empty element.
    const xml::Element* position = config.LocateNode(root, "MainWindow/Position", false);
    if (position == nullptr)
        return;
    // Both limits are inclusive: a Width of 1 stays and a Width of 0 goes.
    static constexpr struct
    {
        std::string_view name;
        int32_t minimum, maximum;
    } kBounds[] = {{"Left", -32767, 32767}, {"Top", -32767, 32767}, {"Width", 1, 32767}, {"Height", 1, 32767}};
    for (const auto& bound : kBounds)
    {
        // The bound is read as text first, which separates a missing bound from a bad one. A
        // missing one is passed over silently; "abc" is read here, fails as an integer below, and
        // is then reported and removed.
        std::string text;
        if (!config.TryReadString(position, bound.name, text))
            continue;
        int32_t value = 0;
        if (config.TryReadInteger(position, bound.name, value) && value >= bound.minimum && value <= bound.maximum)
            continue;
        // The report shows the stored text rather than a number, since the text may not be a
        // number at all. The removal below happens whether or not anyone collects reports.
        if (unusable)
            unusable->push_back("MainWindow/Position/" + std::string(bound.name) + " = " + text);
        config.RemoveNodeAt(position, bound.name);
    }
}

// The value already in the settings is handed over as the fallback, so a key the document lacks
// keeps what it had. The settings must therefore hold defaults, or other sensible values, before a
// load. A key with no member pointer set is left alone.
void ReadKey(const foundation::TXmlConfig& config, const xml::Element* section, const ConfigKey& key,
             TMainSettings& settings, std::vector<std::string>* unusable)
{
    const bool attribute = key.form == KeyForm::Attribute;
    if (IsBoolean(key))
    {
        const bool value = BooleanOf(key, settings);
        SetBoolean(key, settings,
                   attribute ? config.ReadAttrBool(section, key.path, value)
                             : config.ReadBool(section, key.path, value));
    }
    else if (IsInteger(key))
    {
        // A reference into the settings: the number read is stored at once and checked afterwards,
        // and the SetDefault call below changes this same variable.
        int32_t& value = IntegerOf(key, settings);
        // With a fixed fallback a missing key goes back to that constant, whatever the settings
        // held before.
        const int32_t fallback = key.hasFixedFallback ? key.fixedFallback : value;
        value = attribute ? config.ReadAttrInteger(section, key.path, fallback)
                          : config.ReadInteger(section, key.path, fallback);
        // A value outside what its page offers (an ordinal beyond its codes, a size the program cannot
        // draw) takes the key's own default, never the nearest code, and is named at start.
        if (value < key.minimum || value > key.maximum)
        {
            if (unusable)
                unusable->push_back(std::string(key.section) + "/" + std::string(key.path) + " = " +
                                    std::to_string(value));
            // The rejected number is remembered to see whether the default differs from it. With a
            // range of 1 to 10 and a default of 0, a stored 50 becomes 0 and stays so, but a
            // stored 0 is its own default and is clamped to 1.
            const int32_t bad = value;
            SetDefault(key, settings);
            if (value == bad)
                value = std::clamp(value, key.minimum, key.maximum);
        }
    }
    else if (key.integer64 != nullptr)
    {
        int64_t& value = settings.*key.integer64;
        value = attribute ? config.ReadAttrInt64(section, key.path, value) : config.ReadInt64(section, key.path, value);
    }
    else if (key.rect != nullptr)
        settings.*key.rect = config.ReadRect(section, key.path, settings.*key.rect);
    else if (key.text != nullptr)
    {
        std::string& value = settings.*key.text;
        value = attribute ? config.ReadAttr(section, key.path, value) : config.ReadString(section, key.path, value);
    }
}

// Mirrors ReadKey branch by branch; a new kind of key needs a branch in both and in SetDefault.
// Rectangles have no attribute form and go through WriteRect whatever the key's form says.
void WriteKey(foundation::TXmlConfig& config, xml::Element* section, const ConfigKey& key,
              const TMainSettings& settings)
{
    const bool attribute = key.form == KeyForm::Attribute;
    if (IsBoolean(key))
    {
        const bool value = BooleanOf(key, settings);
        attribute ? config.WriteAttrBool(section, key.path, value) : config.WriteBool(section, key.path, value);
    }
    else if (IsInteger(key))
    {
        // Some integers have a second member for the value the next start should use. That one
        // goes to the file, so a choice made in the options is stored even while the running
        // program still works with the old value.
        const int32_t value = key.savedInteger != nullptr ? settings.*key.savedInteger : IntegerOf(key, settings);
        attribute ? config.WriteAttrInteger(section, key.path, value) : config.WriteInteger(section, key.path, value);
    }
    else if (key.integer64 != nullptr)
    {
        const int64_t value = settings.*key.integer64;
        attribute ? config.WriteAttrInt64(section, key.path, value) : config.WriteInt64(section, key.path, value);
    }
    else if (key.rect != nullptr)
        config.WriteRect(section, key.path, settings.*key.rect);
    else if (key.text != nullptr)
    {
        const std::string& value = settings.*key.text;
        attribute ? config.WriteAttr(section, key.path, value) : config.WriteString(section, key.path, value);
    }
}

// The type held in defaultValue must match the kind of the key: an integer key needs an int32_t
// there and a text key a string_view, which is copied into the settings' own string.
void SetDefault(const ConfigKey& key, TMainSettings& settings)
{
    if (IsBoolean(key))
        SetBoolean(key, settings, std::get<bool>(key.defaultValue));
    else if (IsInteger(key))
    {
        IntegerOf(key, settings) = std::get<int32_t>(key.defaultValue);
        // The value in use and the one meant for the next start are reset together; otherwise the
        // next save would write the old one.
        if (key.savedInteger != nullptr)
            settings.*key.savedInteger = std::get<int32_t>(key.defaultValue);
    }
    else if (key.integer64 != nullptr)
        settings.*key.integer64 = std::get<int64_t>(key.defaultValue);
    else if (key.rect != nullptr)
        settings.*key.rect = std::get<foundation::TRect>(key.defaultValue);
    else if (key.text != nullptr)
        settings.*key.text = std::string(std::get<std::string_view>(key.defaultValue));
}

std::string TrimControls(std::string_view text)
{
    // Everything below 33 counts, which is the control characters and the space. The cast keeps
    // bytes of 128 and above, as in UTF-8 text, from turning negative where char is signed and
    // being trimmed too.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 33; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    // "\t KB " comes out as "KB", and a text of nothing but blanks comes out empty.
    return std::string(text);
}

// Drops hyphens and lowers ASCII letters, so "UTF-8" and "utf8" both become "utf8". Other bytes
// pass unchanged, and the locale plays no part.
std::string NormalizeEncodingName(std::string_view name)
{
    std::string result;
    for (const char c : name)
        if (c != '-')
            result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return result;
}

std::string NewGuidText()
{
    foundation::Guid guid{};
    foundation::NewGuid(guid);
    return GuidToString(guid);
}

// Keys that older files keep elsewhere are not read by their new names.
bool SkippedForVersion(const ConfigKey& key, int32_t version)
{
    // A skipped key keeps the value it had before the load, which ConvertAfterKeys then uses as
    // its fallback when it looks for the old name.
    const std::string_view path = key.path;
    if (key.section == "Behaviours")
    {
        if (version < 6 && path == "FileSizeFormat")
            return true;
        // The opposite case: this key is read from files below version 8 and ignored in newer
        // ones.
        if (version >= 8 && path == "BriefViewFileExtAligned")
            return true;
        return version < 12 && (path == "HeaderDigits" || path == "FooterDigits" || path == "HeaderSizeFormat" ||
                                path == "FooterSizeFormat");
    }
    // A version 2 file has its ButtonBar/IconSize read but its DrivesListButton keys skipped; a
    // version 1 file has both skipped.
    if (key.section == "Layout")
        return (version < 2 && path == "ButtonBar/IconSize") || (version < 3 && path.starts_with("DrivesListButton/"));
    return false;
}

// Conversions whose values the current keys read afterwards may override.
void ConvertBeforeKeys(const foundation::TXmlConfig& config, int32_t version, TMainSettings& settings)
{
    // Runs ahead of the key loop because ReadKey falls back on the current value: what is
    // converted here survives if the current key is missing and gives way if it is present.
    if (const xml::Element* behaviours = Section(config, "Behaviours", false); behaviours != nullptr && version < 5)
    {
        settings.filesViewsSortingCaseSensitivity = config.ReadBool(behaviours, "SortCaseSensitive", false) ? 1 : 0;
        settings.filesViewsSortingNaturalSorting =
            config.ReadBool(behaviours, "SortNatural", settings.filesViewsSortingNaturalSorting);
    }
}

// Runs after the key loop, so what is set here wins over the keys. The fallbacks are the values
// the settings hold by then. Conversions are cumulative: a version 3 file passes through each
// block whose limit lies above 3.
void ConvertAfterKeys(foundation::TXmlConfig& config, int32_t version, TMainSettings& settings)
{
    if (const xml::Element* behaviours = Section(config, "Behaviours", false))
    {
        // The old switch becomes an ordinal: true, or no entry at all, gives 0 and false gives 1.
        if (version < 6)
            settings.fileSizeFormat = config.ReadBool(behaviours, "ShortFileSizeFormat", true) ? 0 : 1;
        if (version < 12)
        {
            // One old value served both header and footer, so it is read twice, each time with the
            // fallback of its own target.
            settings.headerDigits = config.ReadInteger(behaviours, "HeaderFooterDigits", settings.headerDigits);
            settings.footerDigits = config.ReadInteger(behaviours, "HeaderFooterDigits", settings.footerDigits);
            // These values bypass the range check in ReadKey, so they are limited here: a stored
            // 15 becomes 11 and -1 becomes 0.
            settings.headerSizeFormat =
                std::clamp(config.ReadInteger(behaviours, "HeaderFooterSizeFormat", settings.headerSizeFormat), 0, 11);
            settings.footerSizeFormat =
                std::clamp(config.ReadInteger(behaviours, "HeaderFooterSizeFormat", settings.footerSizeFormat), 0, 11);
        }
    }
    if (const xml::Element* layout = Section(config, "Layout", false))
    {
        if (version < 2)
            settings.layoutButtonBarIconSize =
                config.ReadInteger(layout, "ButtonBar/SmallIconSize", settings.layoutButtonBarIconSize);
        if (version < 3)
            settings.layoutDrivesListButtonEnabled =
                config.ReadBool(layout, "DriveMenuButton", settings.layoutDrivesListButtonEnabled);
    }
    // An element without its Enabled attribute counts as on for the search and off for the filter.
    // If the element itself is missing, the typing actions stay as the keys left them.
    if (version < 4)
    {
        // The old quick search and filter switches become typing actions of the modifier they named.
        if (const xml::Element* quickSearch = Section(config, "QuickSearch", false))
            SetKeyTypingAction(settings.keyTypingActions, config.ReadAttrBool(quickSearch, "Enabled", true),
                               static_cast<unsigned>(config.ReadInteger(quickSearch, "Mode", 6)), 2);
        if (const xml::Element* quickFilter = Section(config, "QuickFilter", false))
            SetKeyTypingAction(settings.keyTypingActions, config.ReadAttrBool(quickFilter, "Enabled", false),
                               static_cast<unsigned>(config.ReadInteger(quickFilter, "Mode", 0)), 3);
    }
    if (const xml::Element* viewer = Section(config, "Viewer", false); viewer != nullptr && version < 7)
        settings.thumbnailsSave = config.ReadBool(viewer, "SaveThumbnails", settings.thumbnailsSave);
    // The flags are added to those the key loop has read, and the other bits stay. A file without
    // a Tabs section is left alone.
    if (Section(config, "Tabs", false) != nullptr && version < 9)
        settings.tabsOptions |= 0xD000;
    // The old switch moves into bit 0 of the icon flags. Its node is then removed by hand, because
    // a save does not empty the Icons section and would leave it in the file.
    if (xml::Element* icons = Section(config, "Icons", false); icons != nullptr && version < 10)
    {
        if (config.ReadBool(icons, "CustomDriveIcons", false))
            settings.iconsCustomIcons |= 1;
        config.RemoveNodeAt(icons, "CustomDriveIcons");
    }
}

// A missing section, context or option leaves the matching values in the settings as they are.
void ReadTreeViewMenuContexts(const foundation::TXmlConfig& config, TMainSettings& settings)
{
    const xml::Element* section = Section(config, "TreeViewMenu", false);
    if (section == nullptr)
        return;
    for (size_t index = 0; index < kTreeViewMenuContextCount; ++index)
    {
        const xml::Element* context = config.LocateNode(section, TreeViewMenuContextName(index), false);
        if (context == nullptr)
            continue;
        TTreeViewMenuContext& options = settings.treeViewMenuContexts[index];
        options.caseSensitive = config.ReadBool(context, "CaseSensitive", options.caseSensitive);
        options.ignoreAccents = config.ReadBool(context, "IgnoreAccents", options.ignoreAccents);
        options.showWholeBranchIfMatch =
            config.ReadBool(context, "ShowWholeBranchIfMatch", options.showWholeBranchIfMatch);
    }
}

void WriteTreeViewMenuContexts(foundation::TXmlConfig& config, xml::Element* section, const TMainSettings& settings)
{
    for (size_t index = 0; index < kTreeViewMenuContextCount; ++index)
    {
        // Created if missing, under the same generated name the reader looks for.
        xml::Element* context = config.LocateNode(section, TreeViewMenuContextName(index), true);
        const TTreeViewMenuContext& options = settings.treeViewMenuContexts[index];
        config.WriteBool(context, "CaseSensitive", options.caseSensitive);
        config.WriteBool(context, "IgnoreAccents", options.ignoreAccents);
        config.WriteBool(context, "ShowWholeBranchIfMatch", options.showWholeBranchIfMatch);
    }
}

// Texts read as they are and then made what the program holds in memory.
void NormalizeTexts(const foundation::TXmlConfig& config, const std::string& previousDecimalSeparator,
                    TMainSettings& settings)
{
    // The unit texts are held with the space that separates them from the number.
    if (Section(config, "Behaviours", false) != nullptr)
    {
        // Trimming before the space is added keeps it to exactly one: "B" and "  B" both become "
        // B". An empty byte unit stays empty, while the larger units below get their space even
        // when empty.
        settings.personalizedByte = TrimControls(settings.personalizedByte);
        if (!settings.personalizedByte.empty())
            settings.personalizedByte.insert(0, " ");
        for (std::string* unit : {&settings.personalizedKilo, &settings.personalizedMega, &settings.personalizedGiga,
                                  &settings.personalizedTera})
            *unit = " " + TrimControls(*unit);
    }
    settings.dateTimeFormat = GetValidDateTimeFormat(settings.dateTimeFormat, gSystemDefaults.dateTimeFormat);
    settings.syncDirsDateTimeFormat = GetValidDateTimeFormat(settings.syncDirsDateTimeFormat, kSyncDirsDateTimeFormat);
    settings.miscellaneousDefaultTextEncoding = NormalizeEncodingName(settings.miscellaneousDefaultTextEncoding);

    // Only an ASCII separator other than the one in use replaces it; anything else leaves both as they were.
    const std::string& separator = settings.miscellaneousDecimalSeparator;
    // A reference to the program-wide text settings, so assigning to it changes the separator for
    // everything that formats numbers with them.
    std::string& inUse = foundation::g_textSettings.decimalSeparator;
    // The cast makes the first byte of a multi-byte character count as 128 or more, which rules it
    // out. Just the first character is used: with "." in use, a stored "," makes "," the separator
    // in use.
    if (!separator.empty() && static_cast<unsigned char>(separator[0]) < 128 && separator != inUse)
        inUse = separator.substr(0, 1);
    else
        settings.miscellaneousDecimalSeparator = previousDecimalSeparator;

    // An empty identifier is left empty; one that cannot be parsed is replaced by a new one, so
    // LoadMainConfig can parse it later.
    if (!settings.favoriteTabsOptionsFavTabsLastUniqueID.empty())
    {
        foundation::Guid guid{};
        if (!TryStringToGuid(settings.favoriteTabsOptionsFavTabsLastUniqueID, guid))
            settings.favoriteTabsOptionsFavTabsLastUniqueID = NewGuidText();
    }
    for (std::string* sound : {&settings.fileOperationsSoundsCopy, &settings.fileOperationsSoundsMove,
                               &settings.fileOperationsSoundsWipe, &settings.fileOperationsSoundsDelete,
                               &settings.fileOperationsSoundsSplit, &settings.fileOperationsSoundsCombine})
        if (!sound->empty())
            *sound = foundation::ExpandVariables(*sound);
}

// A size missing from an existing Plugins section becomes 0 instead of keeping its current value.
// Without the section all sizes stay as they are.
void ReadPluginSizes(const foundation::TXmlConfig& config, TMainSettings& settings)
{
    const xml::Element* plugins = Section(config, "Plugins", false);
    if (plugins == nullptr)
        return;
    for (size_t kind = 0; kind < kPluginKindCount; ++kind)
    {
        settings.pluginsTweakWidth[kind] = config.ReadInteger(plugins, "TweakPluginWidth" + std::to_string(kind), 0);
        settings.pluginsTweakHeight[kind] = config.ReadInteger(plugins, "TweakPluginHeight" + std::to_string(kind), 0);
    }
}

} // namespace

std::string TreeViewMenuContextName(size_t index)
{
    // Pads to two digits: 3 gives "Context03" and 12 gives "Context12".
    return "Context" + std::string(index < 10 ? "0" : "") + std::to_string(index);
}

// Starts from a fresh object, so members that no key describes are reset too. Keys marked
// keptOnReset are carried across first, and the table's defaults then go over all the others.
void SetDefaultOptions(TMainSettings& settings)
{
    TMainSettings defaults;
    for (const ConfigKey& key : MainConfigKeys())
        if (key.keptOnReset)
        {
            // Plain integers and texts are the kinds carried over. A kept key of another kind
            // would end with the initial value of TMainSettings, since the second loop skips it as
            // well.
            if (key.integer != nullptr)
                defaults.*key.integer = settings.*key.integer;
            else if (key.text != nullptr)
                defaults.*key.text = settings.*key.text;
        }
    settings = std::move(defaults);
    for (const ConfigKey& key : MainConfigKeys())
        if (!key.keptOnReset)
            SetDefault(key, settings);
    // These follow the table loop on purpose, so that the values taken from the system replace
    // whatever default the table gives the same members.
    settings.mouseWheelScrollLines = gSystemDefaults.wheelScrollLines;
    settings.iconsShowButtonGlyphs = gSystemDefaults.showButtonGlyphs;
    settings.dateTimeFormat = gSystemDefaults.dateTimeFormat;
    settings.internalAssociationsLastCustomAction = gSystemDefaults.customActionName;
    settings.favoriteTabsOptionsFavTabsLastUniqueID = NewGuidText();
    for (TExternalToolOptions& tool : settings.externalTools)
        ResetExternalToolOptions(tool);
    for (const FontKey& key : MainConfigFonts())
    {
        // The whole entry is replaced before the table's values are set, so no option of the
        // previous font lingers.
        TRVFontOptions& font = settings.fonts[key.font];
        font = TRVFontOptions();
        font.usage = key.usage;
        font.name = key.defaultName;
        font.size = key.defaultSize;
        font.style = key.defaultStyle;
    }
}

// Reads the document over the values already in settings and may also change the document itself,
// by dropping converted or unusable elements. That is why config is not const.
void LoadMainConfig(foundation::TXmlConfig& config, TMainSettings& settings, const MainConfigContext& context)
{
    xml::Element* root = config.GetRootNode();
    // A document without this attribute counts as current: it gets neither a backup nor any
    // conversion.
    const int32_t version = config.ReadAttrInteger(root, "ConfigVersion", kConfigVersion);

    if (version < kConfigVersion && context.files != nullptr)
    {
        // A copy of the file as it was, before anything is converted; a failure only costs the copy.
        const std::string backup = context.configDir + "ravlen-" + std::to_string(version) + ".xml.bak";
        try
        {
            context.files->WriteFile(backup, config.SaveToString());
        }
        catch (const std::exception&)
        {
        }
    }
    if (version < 13)
        config.RemoveNodeAt(root, "Configuration/UseConfigInProgramDir");
    if (version < kConfigVersion)
    {
        // The hot list must be read before its element is removed just below.
        if (context.hotlist != nullptr)
            context.hotlist->LoadFromConfig(config, root);
        if (xml::Element* old = config.LocateNode(root, "DirectoryHotList", false))
            config.RemoveNode(old);
    }

    // Without owners an empty set stands in. Its functions are empty and test false, so each call
    // further down needs just one check.
    const MainConfigOwners owners = context.owners != nullptr ? *context.owners : MainConfigOwners();
    if (owners.loadLanguage)
        owners.loadLanguage(config.ReadString(root, "Language/POFileName", settings.poFileName));

    // Kept now because the key loop overwrites it; NormalizeTexts puts it back when the stored
    // separator is not taken over.
    const std::string decimalSeparator = settings.miscellaneousDecimalSeparator;
    ConvertBeforeKeys(config, version, settings);
    std::string_view currentSection;
    const xml::Element* section = nullptr;
    for (const ConfigKey& key : MainConfigKeys())
    {
        // Neighbouring keys of one section share a single lookup. The null test matters for keys
        // directly below the root: their section name is empty, just like the initial
        // currentSection, so without it they would never get an element.
        if (key.section != currentSection || section == nullptr)
        {
            currentSection = key.section;
            section = Section(config, key.section, false);
        }
        if (section != nullptr && !SkippedForVersion(key, version))
            ReadKey(config, section, key, settings, context.unusableValues);
        else if (section == nullptr && key.section == "Configuration" && key.hasFixedFallback)
            // Read whether or not the element exists: a file without them gets the fixed values.
            IntegerOf(key, settings) = key.fixedFallback;
    }
    // The conversions come before the loop over savedInteger below, so that a converted number is
    // also the one copied for the next start.
    ConvertAfterKeys(config, version, settings);
    DropUnusableWindowBounds(config, root, context.unusableValues);
    NormalizeTexts(config, decimalSeparator, settings);
    // What was read is also what the next start gets, until the options choose otherwise.
    for (const ConfigKey& key : MainConfigKeys())
        if (key.savedInteger != nullptr)
            settings.*key.savedInteger = IntegerOf(key, settings);
    ReadTreeViewMenuContexts(config, settings);
    ReadPluginSizes(config, settings);
    // Version 0 differs from kPluginsVersion, so a file without the section counts as having
    // another layout of the plug-in lists.
    if (Section(config, "Plugins", false) == nullptr)
        settings.pluginsVersion = 0;

    if (const xml::Element* tools = Section(config, "Tools", false))
    {
        // The table of names and externalTools share one index, so their order must agree here and
        // in SaveMainConfig.
        for (size_t tool = 0; tool < kExternalToolCount; ++tool)
            LoadExternalToolOptions(config, config.LocateNode(tools, MainConfigTools()[tool], false),
                                    settings.externalTools[tool]);
        settings.toolsDifferFramePosAfterComp =
            config.ReadInteger(tools, "Differ/FramePosAfterComp", settings.toolsDifferFramePosAfterComp);
    }
    if (const xml::Element* fonts = Section(config, "Fonts", false))
        for (const FontKey& key : MainConfigFonts())
        {
            // Older files kept another font under this name.
            if (key.font == rvfSearchResults && version < 11)
                continue;
            // The range check below uses the limits held in the font itself, while the replacement
            // size comes from the key table. With limits of 6 to 200, a size of 500 is reported
            // and replaced, and 0 is kept.
            TRVFontOptions& font = settings.fonts[key.font];
            LoadFontOptions(config, config.LocateNode(fonts, key.element, false), font);
            // 0 is the default size; any other size beyond the page's range draws rows without text.
            if (font.size != 0 && (font.size < font.minValue || font.size > font.maxValue))
            {
                if (context.unusableValues)
                    context.unusableValues->push_back("Fonts/" + std::string(key.element) +
                                                      "/Size = " + std::to_string(font.size));
                font.size = key.defaultSize;
            }
        }

    // Comes after NormalizeTexts, which has already replaced an unreadable identifier. If the text
    // still gives no identifier, the list is not touched.
    if (context.favoriteTabs != nullptr)
    {
        foundation::Guid guid{};
        if (TryStringToGuid(settings.favoriteTabsOptionsFavTabsLastUniqueID, guid))
            context.favoriteTabs->SetLastLoadedUniqueId(guid);
    }
    // The tool tips are loaded when their element exists, whereas the search templates and column
    // sets get the root and are called in any case.
    if (const xml::Element* toolTips = Section(config, "ToolTips", false); toolTips != nullptr && owners.toolTips.load)
        owners.toolTips.load(config, toolTips);
    if (owners.searchTemplates.load)
        owners.searchTemplates.load(config, root);
    if (context.colorThemes != nullptr)
        context.colorThemes->LoadLegacyXml(config);
    if (context.fileColors != nullptr)
        if (const xml::Element* colors = Section(config, "Colors", false))
            context.fileColors->LoadLegacyXml(config, colors);
    if (owners.columnsSets.load)
        owners.columnsSets.load(config, root);
    if (const xml::Element* plugins = Section(config, "Plugins", false))
        for (const SectionOwner& owner : owners.plugins)
            if (owner.load)
                owner.load(config, plugins);
    if (owners.afterLoad)
        owners.afterLoad();
}

// Walks the sections in the order of MainConfigSections. A block tied to a section name runs only
// when that list contains the name, so a new section has to be added there as well.
void SaveMainConfig(foundation::TXmlConfig& config, const TMainSettings& settings, const MainConfigContext& context)
{
    xml::Element* root = config.GetRootNode();
    config.WriteAttr(root, "RVVersion", context.versionText);
    // Marks the document as current, so the next load skips every conversion. What is written
    // below must therefore use the current names and meanings.
    config.WriteAttrInteger(root, "ConfigVersion", kConfigVersion);
    // Changes meant for the file alone are made on this copy, which leaves the settings in memory
    // untouched.
    TMainSettings written = settings;
    // The unit texts go to the file without the space they carry in memory.
    for (std::string* unit : {&written.personalizedByte, &written.personalizedKilo, &written.personalizedMega,
                              &written.personalizedGiga, &written.personalizedTera})
        *unit = TrimControls(*unit);
    // One-way synchronisation is kept between runs only when asked to.
    written.syncDirsAsymmetric = settings.syncDirsAsymmetric && settings.syncDirsAsymmetricSave;
    // The list's own identifier takes precedence over the one in the settings when a list is
    // present.
    if (context.favoriteTabs != nullptr)
        written.favoriteTabsOptionsFavTabsLastUniqueID = GuidToString(context.favoriteTabs->LastLoadedUniqueId());

    const MainConfigOwners owners = context.owners != nullptr ? *context.owners : MainConfigOwners();
    for (const std::string_view name : MainConfigSections())
    {
        // Emptying a section also clears out converted entries such as HeaderFooterDigits, and it
        // must happen before any key is written into it.
        xml::Element* section = Section(config, name, true);
        // Only these two are rewritten whole; the other sections keep what this version doesn't write.
        if (name == "Behaviours" || name == "Layout")
            config.EmptyNode(section);
        if (name == "Plugins")
        {
            // The plug-in lists come first, then the section's own keys.
            config.WriteAttrInteger(section, "Version", kPluginsVersion);
            for (const SectionOwner& owner : owners.plugins)
                if (owner.save)
                    owner.save(config, section);
        }
        // Takes the adjusted copy, not settings; otherwise the unit texts would be stored with
        // their leading space. Keys marked readOnly are still understood on load but are not
        // written.
        for (const ConfigKey& key : MainConfigKeys())
            if (key.section == name && !key.readOnly)
                WriteKey(config, section, key, written);
        if (name == "Tools")
        {
            for (size_t tool = 0; tool < kExternalToolCount; ++tool)
                SaveExternalToolOptions(config, config.LocateNode(section, MainConfigTools()[tool], true),
                                        settings.externalTools[tool]);
            config.WriteInteger(section, "Differ/FramePosAfterComp", settings.toolsDifferFramePosAfterComp);
        }
        if (name == "Fonts")
            for (const FontKey& key : MainConfigFonts())
                SaveFontOptions(config, config.LocateNode(section, key.element, true), settings.fonts[key.font]);
        if (name == "Colors" && context.fileColors != nullptr)
            context.fileColors->DeleteLegacyXml(config, section);
        if (name == "TreeViewMenu")
            WriteTreeViewMenuContexts(config, section, settings);
        if (name == "ToolTips" && owners.toolTips.save)
            owners.toolTips.save(config, section);
        // These two owners write below the root, not into this section; the name just fixes the
        // point in the sequence at which they are called.
        if (name == "QZSection")
            for (const SectionOwner* owner : {&owners.searchTemplates, &owners.columnsSets})
                if (owner->save)
                    owner->save(config, root);
        // Written for each kind, zeros included, under the same numbered names that
        // ReadPluginSizes looks up.
        if (name == "Plugins")
            for (size_t kind = 0; kind < kPluginKindCount; ++kind)
            {
                config.WriteInteger(section, "TweakPluginWidth" + std::to_string(kind),
                                    settings.pluginsTweakWidth[kind]);
                config.WriteInteger(section, "TweakPluginHeight" + std::to_string(kind),
                                    settings.pluginsTweakHeight[kind]);
            }
    }
}

} // namespace config
