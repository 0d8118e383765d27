#include "config/MainConfig.h"

#include <algorithm>

namespace config
{
namespace
{

xml::Element* Section(const foundation::TXmlConfig& config, std::string_view name, bool create)
{
    return config.LocateNode(config.GetRootNode(), name, create);
}

// Settings is TMainSettings, const or not.
template <typename Settings> auto& IntegerOf(const ConfigKey& key, Settings& settings)
{
    if (key.typingActions != nullptr)
        return (settings.*key.typingActions)[static_cast<size_t>(key.typingModifier)];
    return key.integer != nullptr ? settings.*key.integer : settings.history.*key.historyInteger;
}

void ReadKey(const foundation::TXmlConfig& config, const xml::Element* section, const ConfigKey& key,
             TMainSettings& settings)
{
    const bool attribute = key.form == KeyForm::Attribute;
    if (key.boolean != nullptr || key.historyBoolean != nullptr)
    {
        bool& value = key.boolean != nullptr ? settings.*key.boolean : settings.history.*key.historyBoolean;
        value = attribute ? config.ReadAttrBool(section, key.path, value) : config.ReadBool(section, key.path, value);
    }
    else if (key.integer != nullptr || key.historyInteger != nullptr || key.typingActions != nullptr)
    {
        int32_t& value = IntegerOf(key, settings);
        value =
            attribute ? config.ReadAttrInteger(section, key.path, value) : config.ReadInteger(section, key.path, value);
        // Ordinals index tables and arrays later: a value outside their codes is clamped here.
        value = std::clamp(value, key.minimum, key.maximum);
    }
    else if (key.text != nullptr)
    {
        std::string& value = settings.*key.text;
        value = attribute ? config.ReadAttr(section, key.path, value) : config.ReadString(section, key.path, value);
    }
}

void WriteKey(foundation::TXmlConfig& config, xml::Element* section, const ConfigKey& key,
              const TMainSettings& settings)
{
    const bool attribute = key.form == KeyForm::Attribute;
    if (key.boolean != nullptr || key.historyBoolean != nullptr)
    {
        const bool value = key.boolean != nullptr ? settings.*key.boolean : settings.history.*key.historyBoolean;
        attribute ? config.WriteAttrBool(section, key.path, value) : config.WriteBool(section, key.path, value);
    }
    else if (key.integer != nullptr || key.historyInteger != nullptr || key.typingActions != nullptr)
    {
        const int32_t value = IntegerOf(key, settings);
        attribute ? config.WriteAttrInteger(section, key.path, value) : config.WriteInteger(section, key.path, value);
    }
    else if (key.text != nullptr)
    {
        const std::string& value = settings.*key.text;
        attribute ? config.WriteAttr(section, key.path, value) : config.WriteString(section, key.path, value);
    }
}

// Conversions of keys that older versions stored differently, run after the keys are read.
void ConvertOlderKeys(const foundation::TXmlConfig& config, int32_t version, TMainSettings& settings)
{
    const xml::Element* behaviours = Section(config, "Behaviours", false);
    if (behaviours == nullptr)
        return;
    if (version < 6)
        settings.fileSizeFormat = config.ReadBool(behaviours, "ShortFileSizeFormat", true) ? 0 : 1;
    if (version < 12)
    {
        settings.headerDigits = config.ReadInteger(behaviours, "HeaderFooterDigits", settings.headerDigits);
        settings.footerDigits = config.ReadInteger(behaviours, "HeaderFooterDigits", settings.footerDigits);
        settings.headerSizeFormat =
            std::clamp(config.ReadInteger(behaviours, "HeaderFooterSizeFormat", settings.headerSizeFormat), 0, 11);
        settings.footerSizeFormat =
            std::clamp(config.ReadInteger(behaviours, "HeaderFooterSizeFormat", settings.footerSizeFormat), 0, 11);
    }
}

} // namespace

void SetDefaultOptions(TMainSettings& settings)
{
    settings = TMainSettings();
    for (const ConfigKey& key : MainConfigKeys())
    {
        if (key.boolean != nullptr)
            settings.*key.boolean = std::get<bool>(key.defaultValue);
        else if (key.historyBoolean != nullptr)
            settings.history.*key.historyBoolean = std::get<bool>(key.defaultValue);
        else if (key.integer != nullptr || key.historyInteger != nullptr || key.typingActions != nullptr)
            IntegerOf(key, settings) = std::get<int32_t>(key.defaultValue);
        else if (key.text != nullptr)
            settings.*key.text = std::string(std::get<std::string_view>(key.defaultValue));
    }
    for (TExternalToolOptions& tool : settings.externalTools)
        ResetExternalToolOptions(tool);
    for (const FontKey& key : MainConfigFonts())
    {
        TRVFontOptions& font = settings.fonts[key.font];
        font = TRVFontOptions();
        font.usage = key.usage;
        font.name = key.defaultName;
        font.size = key.defaultSize;
        font.style = key.defaultStyle;
    }
}

void LoadMainConfig(foundation::TXmlConfig& config, TMainSettings& settings, const MainConfigContext& context)
{
    xml::Element* root = config.GetRootNode();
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
        if (context.hotlist != nullptr)
            context.hotlist->LoadFromConfig(config, root);
        if (xml::Element* old = config.LocateNode(root, "DirectoryHotList", false))
            config.RemoveNode(old);
    }

    // Keys that older files keep elsewhere are not read by their new names.
    const auto skipped = [version](const ConfigKey& key)
    {
        if (key.section != "Behaviours")
            return false;
        if (version < 6 && key.path == "FileSizeFormat")
            return true;
        return version < 12 && (key.path == "HeaderDigits" || key.path == "FooterDigits" ||
                                key.path == "HeaderSizeFormat" || key.path == "FooterSizeFormat");
    };
    std::string_view currentSection;
    const xml::Element* section = nullptr;
    for (const ConfigKey& key : MainConfigKeys())
    {
        if (key.section != currentSection)
        {
            currentSection = key.section;
            section = Section(config, key.section, false);
        }
        if (section != nullptr && !skipped(key))
            ReadKey(config, section, key, settings);
    }
    ConvertOlderKeys(config, version, settings);

    if (const xml::Element* tools = Section(config, "Tools", false))
        for (size_t tool = 0; tool < kExternalToolCount; ++tool)
            LoadExternalToolOptions(config, config.LocateNode(tools, MainConfigTools()[tool], false),
                                    settings.externalTools[tool]);
    if (const xml::Element* fonts = Section(config, "Fonts", false))
        for (const FontKey& key : MainConfigFonts())
            // Older files kept another font under this name.
            if (key.font != rvfSearchResults || version >= 11)
                LoadFontOptions(config, config.LocateNode(fonts, key.element, false), settings.fonts[key.font]);

    if (context.colorThemes != nullptr)
        context.colorThemes->LoadLegacyXml(config);
    if (context.fileColors != nullptr)
        if (const xml::Element* colors = Section(config, "Colors", false))
            context.fileColors->LoadLegacyXml(config, colors);
}

void SaveMainConfig(foundation::TXmlConfig& config, const TMainSettings& settings, const MainConfigContext& context)
{
    xml::Element* root = config.GetRootNode();
    config.WriteAttr(root, "RVVersion", context.versionText);
    config.WriteAttrInteger(root, "ConfigVersion", kConfigVersion);
    for (const std::string_view name : MainConfigSections())
    {
        xml::Element* section = Section(config, name, true);
        // Only these two are rewritten whole; the other sections keep what this version doesn't write.
        if (name == "Behaviours" || name == "Layout")
            config.EmptyNode(section);
        for (const ConfigKey& key : MainConfigKeys())
            if (key.section == name)
                WriteKey(config, section, key, settings);
        if (name == "Tools")
            for (size_t tool = 0; tool < kExternalToolCount; ++tool)
                SaveExternalToolOptions(config, config.LocateNode(section, MainConfigTools()[tool], true),
                                        settings.externalTools[tool]);
        if (name == "Fonts")
            for (const FontKey& key : MainConfigFonts())
                SaveFontOptions(config, config.LocateNode(section, key.element, true), settings.fonts[key.font]);
        if (name == "Colors" && context.fileColors != nullptr)
            context.fileColors->DeleteLegacyXml(config, section);
    }
}

} // namespace config
