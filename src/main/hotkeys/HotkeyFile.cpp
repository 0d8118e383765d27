// The hot-key file: an XML store with one "Form" element a form holder and one "Hotkey" element a
// binding, read in every older form; the oldest files are INI files, converted once.
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/Keyboard.h"
#include "foundation/XmlConfig.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/xml/XmlReader.h"

#include <algorithm>

namespace hotkeys
{
namespace
{

constexpr std::string_view kFilesPanel = "Files Panel";
constexpr std::string_view kObsoleteSuffix = ".ini.obsolete";

std::string StripFrm(std::string name)
{
    if (name.size() >= 3 && rtl::EqualsIgnoringAsciiCase(std::string_view(name).substr(0, 3), "Frm"))
        name.erase(0, 3);
    return name;
}

struct ReadHotkey
{
    std::string command;
    TStringArray shortcuts;
    TStringArray params;
    TStringArray controls;
};

ReadHotkey ReadHotkeyElement(const foundation::TXmlConfig& config, const xml::Element* element, int32_t version)
{
    ReadHotkey hotkey;
    std::string key;
    if (version <= 1)
    {
        hotkey.command = config.ReadAttr(element, "Command", "");
        const std::string params = config.ReadAttr(element, "Params", "");
        if (!params.empty())
            hotkey.params.push_back(params);
    }
    else
    {
        hotkey.command = config.ReadString(element, "Command", "");
        if (version <= 8)
        {
            const std::string params = config.ReadString(element, "Params", "");
            if (!params.empty())
                hotkey.params.push_back(params);
        }
    }
    if (version <= 9)
    {
        key = config.ReadAttr(element, "Key", "");
        if (!key.empty())
            hotkey.shortcuts.push_back(foundation::NormalizeShortcutText(key));
    }
    for (const xml::Node* node = element->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (child == nullptr)
            continue;
        if (child->Name() == "Shortcut")
            hotkey.shortcuts.push_back(foundation::NormalizeShortcutText(config.ReadNodeText(child)));
        else if (child->Name() == "Control")
            hotkey.controls.push_back(config.ReadNodeText(child));
        else if (child->Name() == "Param")
            hotkey.params.push_back(config.ReadNodeText(child));
    }
    return hotkey;
}

xml::Element* AppendHotkey(foundation::TXmlConfig& config, xml::Element* form, const THotkey& hotkey)
{
    xml::Element* element = config.AppendNode(form, "Hotkey");
    for (const std::string& shortcut : hotkey.Shortcuts)
        config.AppendValue(element, "Shortcut", shortcut);
    config.AppendValue(element, "Command", hotkey.Command);
    for (const std::string& param : hotkey.Params)
        config.AppendValue(element, "Param", param);
    return element;
}

// Identical hot keys of several controls become one element naming them all, but only where loading
// rebuilds the same lists from it: loading appends to each named control in file order and creates
// the controls in the order the file first names them. So a control joins an element only when the
// hot key is the next one of its own not yet written, and only when every control before it that has
// hot keys has been named already. Folding more would move a control's hot key ahead of the ones
// before it, and the first fitting hot key is the one that runs.
void WriteControlHotkeys(foundation::TXmlConfig& config, xml::Element* formElement, const THMControls& controls)
{
    const size_t count = controls.Count();
    std::vector<std::vector<bool>> written(count);
    std::vector<bool> named(count, false);
    for (size_t c = 0; c < count; ++c)
        written[c].assign(controls[c].Hotkeys.Count(), false);
    const auto nextUnwritten = [&written](size_t c)
    {
        const auto found = std::find(written[c].begin(), written[c].end(), false);
        return static_cast<size_t>(found - written[c].begin());
    };
    const auto earlierAllNamed = [&](size_t d)
    {
        for (size_t e = 0; e < d; ++e)
            if (!named[e] && controls[e].Hotkeys.Count() > 0)
                return false;
        return true;
    };
    for (size_t c = 0; c < count; ++c)
    {
        const THotkeys& hotkeys = controls[c].Hotkeys;
        for (size_t j = 0; j < hotkeys.Count(); ++j)
        {
            if (written[c][j])
                continue;
            const THotkey& hotkey = hotkeys[j];
            xml::Element* element = AppendHotkey(config, formElement, hotkey);
            config.AppendValue(element, "Control", controls[c].Name);
            written[c][j] = true;
            named[c] = true;
            for (size_t d = c + 1; d < count; ++d)
            {
                const size_t k = nextUnwritten(d);
                if (k == written[d].size() || !controls[d].Hotkeys[k].SameAs(hotkey))
                    continue;
                if (!named[d] && !earlierAllNamed(d))
                    continue;
                config.AppendValue(element, "Control", controls[d].Name);
                written[d][k] = true;
                named[d] = true;
            }
        }
    }
}

// XML begins with "<" after an optional byte-order mark and blanks; an INI file never does.
bool LooksLikeXml(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

} // namespace

void THotKeyManager::Load(const std::string& fileName)
{
    if (!m_files.FileExists(fileName))
        throw foundation::EXmlConfigNotFound();
    const std::string bytes = m_files.ReadFile(fileName);
    if (bytes.empty())
        throw foundation::EXmlConfigEmpty();
    // Only a file that cannot be XML at all is the old INI layout. A damaged XML file raises the
    // store's read error, so the caller reports it and nothing renames or replaces the user's bytes.
    if (LooksLikeXml(bytes))
    {
        LoadFromXml(bytes);
        return;
    }
    ImportLegacyIni(bytes);
    // The old file stays beside the new one; without it nothing is written over the user's file.
    if (m_files.RenameFile(fileName, fileName + std::string(kObsoleteSuffix)))
        Save(fileName);
}

void THotKeyManager::LoadFromXml(const std::string& bytes)
{
    foundation::TXmlConfig config;
    config.LoadFromString(bytes);
    xml::Element* root = config.GetRootNode();
    if (root->Name() != foundation::GetAppName())
        throw xml::EXMLReadError("Root element is not <" + std::string(foundation::GetAppName()) + ">.");

    ClearAll();
    const xml::Element* list = config.LocateNode(root, "Hotkeys", false);
    if (list == nullptr)
        return;
    m_version = config.ReadAttrInteger(list, "Version", kHotkeyFileVersion);
    for (const xml::Node* node = list->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* formElement = node->AsElement();
        if (formElement == nullptr || formElement->Name() != "Form")
            continue;
        const std::string formName = config.ReadAttr(formElement, "Name", "");
        if (formName.empty())
            continue;
        THMForm& form = m_forms.FindOrCreate(formName);
        for (const xml::Node* item = formElement->FirstChild(); item != nullptr; item = item->NextSibling())
        {
            const xml::Element* element = item->AsElement();
            if (element == nullptr || element->Name() != "Hotkey")
                continue;
            ReadHotkey hotkey = ReadHotkeyElement(config, element, m_version);
            if (hotkey.command.empty())
                continue;
            if (formName == "Main" && m_version <= 14)
            {
                if (hotkey.command == "cm_RemoveTab")
                    hotkey.command = "cm_CloseTab";
                else if (hotkey.command == "cm_RemoveAllTabs")
                    hotkey.command = "cm_CloseAllTabs";
            }
            if (hotkey.shortcuts.empty())
                continue;
            if (!hotkey.controls.empty())
            {
                for (const std::string& control : hotkey.controls)
                    form.Controls.FindOrCreate(control).Hotkeys.Add(hotkey.shortcuts, hotkey.params, hotkey.command);
            }
            else if (m_version <= 3 && foundation::IsEditingShortcut(hotkey.shortcuts.front()))
            {
                // These keys were the file panels' before edit fields took them.
                form.Controls.FindOrCreate(kFilesPanel)
                    .Hotkeys.AddIfNotExists(hotkey.shortcuts, hotkey.params, hotkey.command);
            }
            else
                form.Hotkeys.Add(hotkey.shortcuts, hotkey.params, hotkey.command);
        }
    }
}

void THotKeyManager::ImportLegacyIni(const std::string& bytes)
{
    rtl::TMemIniFile ini;
    rtl::TStringStream stream(bytes);
    ini.LoadFromStream(stream);
    ClearAll();
    rtl::TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
    {
        const std::string& section = sections[i];
        const std::string shortcut = foundation::NormalizeShortcutText(section);
        if (shortcut.empty())
            continue;
        for (int j = 0; ini.ValueExists(section, "Command" + std::to_string(j)); ++j)
        {
            const std::string number = std::to_string(j);
            const std::string command = ini.ReadString(section, "Command" + number, "");
            const std::string param = ini.ReadString(section, "Param" + number, "");
            const std::string formName = StripFrm(ini.ReadString(section, "Form" + number, ""));
            std::string objectName = StripFrm(ini.ReadString(section, "Object" + number, ""));
            if (formName.empty())
                continue;
            THMForm& form = m_forms.FindOrCreate(formName);
            if (foundation::IsEditingShortcut(shortcut))
                objectName = kFilesPanel;
            THotkeys& target = rtl::EqualsIgnoringAsciiCase(formName, objectName)
                                   ? form.Hotkeys
                                   : form.Controls.FindOrCreate(objectName).Hotkeys;
            target.Add({shortcut}, param.empty() ? TStringArray{} : TStringArray{param}, command);
        }
    }
}

bool THotKeyManager::Save(const std::string& fileName)
{
    try
    {
        foundation::TXmlConfig config;
        // Whatever else the file holds stays; a file that cannot be read as ours is replaced.
        if (m_files.FileExists(fileName))
        {
            try
            {
                const std::string bytes = m_files.ReadFile(fileName);
                if (xml::ReadXml(bytes)->Root()->Name() == foundation::GetAppName())
                    config.LoadFromString(bytes);
            }
            catch (const std::exception&)
            {
                config.Clear();
            }
        }
        xml::Element* root = config.GetRootNode();
        config.WriteAttr(root, "RVVersion", m_versionText);
        xml::Element* list = config.LocateNode(root, "Hotkeys", true);
        config.EmptyNode(list);
        config.WriteAttrInteger(list, "Version", kHotkeyFileVersion);

        for (size_t i = 0; i < m_forms.Count(); ++i)
        {
            const THMForm& form = m_forms[i];
            xml::Element* formElement = config.AppendNode(list, "Form");
            config.WriteAttr(formElement, "Name", form.Name);
            // A form's own hot key is always written without controls: were an identical control hot
            // key folded into it, it would load back as that control's only.
            for (size_t j = 0; j < form.Hotkeys.Count(); ++j)
                AppendHotkey(config, formElement, form.Hotkeys[j]);
            WriteControlHotkeys(config, formElement, form.Controls);
        }
        if (m_files.WriteFile(fileName, config.SaveToString()))
            return true;
        foundation::LogDebug("Cannot save hot-key file ", fileName);
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Cannot save hot-key file ", fileName, ": ", e.what());
    }
    return false;
}

} // namespace hotkeys
