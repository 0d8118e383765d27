/*
 * Turns the presets subtree of a configuration into a list of settings and back, merges the lists
 * of two windows, and resolves a command's parameters to a preset name. Loading and saving must
 * agree on element names, since each reads or writes them as literal strings. Names are matched
 * through one case-insensitive lookup, so loading, merging and ordering share the same idea of a
 * duplicate. A window that saves is expected to load the stored list afresh, merge its own list
 * into it against its baseline, and write the result, because saving replaces the whole subtree.
 */
#include "tools/multirename/MultiRenamePresets.h"

#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cctype>

namespace multirename
{
namespace
{

constexpr std::string_view kRoot = "MultiRenamePresets";

// The size test comes first because std::equal takes its length from `a` alone and would read past
// a shorter `b`. The casts to unsigned char matter too: std::tolower is undefined for the negative
// values a plain char can give for bytes above 127.
bool SameName(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// "Find" and "Replace" keep their text in "Value"; an older form has it as the element's text.
std::string ReadValueElement(const foundation::TXmlConfig& config, const xml::Element* preset, std::string_view name)
{
    std::string value;
    // The path reaches the attribute through the child element, for example "Find/Value" below the
    // preset.
    if (config.TryReadAttr(preset, std::string(name) + "/Value", value))
        return value;
    return config.ReadString(preset, name, "");
}

// Accepts 0 to `last` inclusive. A value outside is replaced, not clamped: with last 4 and
// fallback 0, a stored 5 gives 0, not 4.
int InRange(int value, int last, int fallback)
{
    return value >= 0 && value <= last ? value : fallback;
}

// Walks from the element up to the topmost parent and puts each name in front, so the finished
// path reads from the root down. A null element gives an empty path.
std::string PathOf(const xml::Element* element)
{
    std::string path;
    for (const xml::Element* at = element; at != nullptr; at = at->Parent())
        path = "/" + at->Name() + path;
    return path;
}

} // namespace

int TMultiRenamePresets::IndexOfName(std::string_view name) const noexcept
{
    for (size_t i = 0; i < list.size(); ++i)
        if (SameName(list[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Works even when the configuration has no presets at all: the list then holds just the entry
// added at the end. The stored last preset name is taken as it is, without checking that the list
// contains it.
TMultiRenamePresets LoadPresets(const foundation::TXmlConfig& config, std::vector<std::string>* problems)
{
    TMultiRenamePresets presets;
    const xml::Element* root = config.LocateNode(config.GetRootNode(), kRoot, false);
    if (root != nullptr)
    {
        presets.lastPreset = config.ReadString(root, "LastPreset", kLastOnePresetName);
        const xml::Element* list = config.LocateNode(root, "Presets", false);
        // A missing "Presets" element makes the start node null, so the loop is skipped.
        for (const xml::Node* node = list ? list->FirstChild() : nullptr; node != nullptr; node = node->NextSibling())
        {
            const xml::Element* element = node->AsElement();
            if (element == nullptr || element->Name() != "Preset")
                continue;
            TMultiRenamePreset preset;
            if (!config.TryReadString(element, "Name", preset.name))
            {
                const std::string line = "Invalid entry in configuration: " + PathOf(element) + ".";
                foundation::LogDebug(line);
                if (problems)
                    problems->push_back(line);
                continue;
            }
            // The first entry of a name wins. Since case is ignored, "Photos" followed by "photos"
            // keeps only the former, and later lookups by name stay unambiguous.
            if (presets.IndexOfName(preset.name) >= 0)
                continue;
            // A default-constructed preset supplies the fallbacks, so a setting absent from the
            // configuration reads as it would in a new preset; "RepExt", for one, falls back to
            // true.
            const TMultiRenamePreset fresh;
            preset.fileName = config.ReadString(element, "Filename", fresh.fileName);
            preset.extension = config.ReadString(element, "Extension", fresh.extension);
            preset.fileNameStyle = InRange(config.ReadInteger(element, "FilenameStyle", 0), 4, 0);
            preset.extensionStyle = InRange(config.ReadInteger(element, "ExtensionStyle", 0), 4, 0);
            preset.find = ReadValueElement(config, element, "Find");
            preset.replace = ReadValueElement(config, element, "Replace");
            preset.repExt = config.ReadBool(element, "RepExt", fresh.repExt);
            preset.regExp = config.ReadBool(element, "RegExp", fresh.regExp);
            preset.useSubs = config.ReadBool(element, "UseSubs", fresh.useSubs);
            preset.caseSensitive = config.ReadBool(element, "CaseSensitive", fresh.caseSensitive);
            preset.onlyFirst = config.ReadBool(element, "OnlyFirst", fresh.onlyFirst);
            preset.counter = config.ReadString(element, "Counter", fresh.counter);
            preset.interval = config.ReadString(element, "Interval", fresh.interval);
            preset.width = InRange(config.ReadInteger(element, "Width", 0), 9, 0);
            preset.logEnabled = config.ReadBool(element, "Log/Enabled", false);
            preset.logAppend = config.ReadBool(element, "Log/Append", false);
            preset.logFile = config.ReadString(element, "Log/File", "");
            presets.list.push_back(std::move(preset));
        }
    }
    // Establishes the rule that entry 0 is the last-used preset, which the merge relies on when it
    // spares index 0 from deletion.
    const int lastOne = presets.IndexOfName(kLastOnePresetName);
    if (lastOne < 0)
    {
        TMultiRenamePreset preset;
        preset.name = kLastOnePresetName;
        presets.list.insert(presets.list.begin(), std::move(preset));
    }
    else if (lastOne > 0)
        std::rotate(presets.list.begin(), presets.list.begin() + lastOne, presets.list.begin() + lastOne + 1);
    return presets;
}

void SavePresets(foundation::TXmlConfig& config, const TMultiRenamePresets& presets)
{
    xml::Element* root = config.LocateNode(config.GetRootNode(), kRoot, true);
    // Children and attributes are both cleared first; otherwise deleted presets would survive and
    // the appended elements would stand beside the old ones.
    root->RemoveChildren();
    root->ClearAttributes();
    config.AppendValue(root, "LastPreset", presets.lastPreset);
    xml::Element* list = config.AppendNode(root, "Presets");
    for (const TMultiRenamePreset& preset : presets.list)
    {
        xml::Element* element = config.AppendNode(list, "Preset");
        config.AppendValue(element, "Name", preset.name);
        config.AppendValue(element, "Filename", preset.fileName);
        config.AppendValue(element, "Extension", preset.extension);
        config.AppendInteger(element, "FilenameStyle", preset.fileNameStyle);
        config.AppendInteger(element, "ExtensionStyle", preset.extensionStyle);
        // Written in the attribute form, which the loader tries before the element's text.
        config.WriteAttr(config.AppendNode(element, "Find"), "Value", preset.find);
        config.WriteAttr(config.AppendNode(element, "Replace"), "Value", preset.replace);
        config.AppendBool(element, "RepExt", preset.repExt);
        config.AppendBool(element, "RegExp", preset.regExp);
        config.AppendBool(element, "UseSubs", preset.useSubs);
        config.AppendBool(element, "CaseSensitive", preset.caseSensitive);
        config.AppendBool(element, "OnlyFirst", preset.onlyFirst);
        config.AppendValue(element, "Counter", preset.counter);
        config.AppendValue(element, "Interval", preset.interval);
        config.AppendInteger(element, "Width", preset.width);
        xml::Element* log = config.AppendNode(element, "Log");
        config.AppendBool(log, "Enabled", preset.logEnabled);
        config.AppendBool(log, "Append", preset.logAppend);
        config.AppendValue(log, "File", preset.logFile);
    }
}

// A three-way merge. With stored L, A, B, D, baseline L, A, B and mine L, A2, C, where A2 is A
// with changed settings, the result is L, A2, D, C: B was deleted here, D came from elsewhere, C
// is new. When both sides changed the same preset, `mine` wins.
TMultiRenamePresets MergePresets(const TMultiRenamePresets& stored, const TMultiRenamePresets& baseline,
                                 const TMultiRenamePresets& mine)
{
    TMultiRenamePresets merged = stored;
    merged.lastPreset = mine.lastPreset;
    // Deleted here (or renamed away): gone there too.
    for (const TMultiRenamePreset& before : baseline.list)
        if (mine.IndexOfName(before.name) < 0)
            if (const int at = merged.IndexOfName(before.name); at > 0)
                merged.list.erase(merged.list.begin() + at);
    for (const TMultiRenamePreset& preset : mine.list)
    {
        const int was = baseline.IndexOfName(preset.name);
        // The comparison covers the name with its exact case. Renaming "abc" to "ABC" is therefore
        // no deletion above, but counts as a change here and replaces the stored entry in place.
        if (was >= 0 && baseline.list[static_cast<size_t>(was)] == preset)
            continue; // unchanged here: the stored one, maybe saved by another window, stays
        if (const int at = merged.IndexOfName(preset.name); at >= 0)
            merged.list[static_cast<size_t>(at)] = preset;
        else
            merged.list.push_back(preset);
    }
    // The stored list may come without its special entry in front, and the entry may just have
    // been appended, so the order is restored here.
    if (merged.list.empty() || !SameName(merged.list.front().name, kLastOnePresetName))
    {
        const int lastOne = merged.IndexOfName(kLastOnePresetName);
        if (lastOne > 0)
            std::rotate(merged.list.begin(), merged.list.begin() + lastOne, merged.list.begin() + lastOne + 1);
    }
    return merged;
}

// Later parameters override earlier ones, but an unusable index is passed over and leaves the name
// found so far: "name=A" then "index=x" gives "A".
std::string PresetNameFromParams(const std::vector<std::string>& params, const std::vector<std::string>& items)
{
    std::string name;
    for (const std::string& param : params)
    {
        if (param.starts_with("name="))
            name = param.substr(5);
        else if (param.starts_with("index="))
        {
            const std::string number = param.substr(6);
            // Digits only, nine at most, so std::stoul can neither throw nor overflow: the largest
            // value is 999999999.
            if (number.empty() || number.size() > 9 ||
                !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const size_t index = std::stoul(number);
            // Item 0 is what the box displays, so the identifier is returned in its place.
            if (index < items.size())
                name = index == 0 ? std::string(kLastOnePresetName) : items[index];
        }
    }
    return name;
}

} // namespace multirename
