#include "config/Histories.h"

#include <algorithm>

namespace config
{
namespace
{

struct HistoryFileEntry
{
    HistoryKind kind;
    std::string_view name;
    bool withTag;
};

constexpr HistoryFileEntry kHistoryFile[kHistoryCount] = {
    {HistoryKind::Navigation, "Navigation", false},
    {HistoryKind::CommandLine, "CommandLine", false},
    {HistoryKind::FileMask, "FileMask", false},
    {HistoryKind::VolumeSize, "VolumeSize", false},
    {HistoryKind::CreateDirectories, "CreateDirectories", true},
    {HistoryKind::SearchText, "SearchText", true},
    {HistoryKind::SearchTextPath, "SearchTextPath", false},
    {HistoryKind::ReplaceText, "ReplaceText", false},
    {HistoryKind::ReplaceTextPath, "ReplaceTextPath", false},
    {HistoryKind::RenameNameMask, "RenameNameMask", false},
    {HistoryKind::RenameExtMask, "RenameExtMask", false},
    {HistoryKind::SearchDirectories, "SearchDirectories", false},
    {HistoryKind::SearchExcludeFiles, "SearchExcludeFiles", false},
    {HistoryKind::SearchExcludeDirectories, "SearchExcludeDirectories", false},
};

bool SwitchOf(HistoryKind kind, const THistorySettings& settings)
{
    switch (kind)
    {
    case HistoryKind::Navigation:
        return settings.saveDirHistory;
    case HistoryKind::CommandLine:
        return settings.saveCmdLineHistory;
    case HistoryKind::FileMask:
        return settings.saveFileMaskHistory;
    case HistoryKind::VolumeSize:
        return settings.saveVolumeSizeHistory;
    case HistoryKind::CreateDirectories:
        return settings.saveCreateDirectoriesHistory;
    default:
        return settings.saveSearchReplaceHistory;
    }
}

} // namespace

void LoadHistoryList(const foundation::TXmlConfig& config, const xml::Element* history, std::string_view name,
                     THistoryList& list, bool withTag, int32_t maxItems)
{
    const xml::Element* element = config.LocateNode(history, name, false);
    if (element == nullptr)
        return;
    maxItems = std::max(maxItems, 1);
    list.clear();
    for (const xml::Node* node = element->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* item = node->AsElement();
        if (item == nullptr || item->Name() != "Item")
            continue;
        const std::string* value = item->FindAttribute("Value");
        THistoryItem entry{value != nullptr ? *value : config.ReadNodeText(item), 0};
        if (withTag)
        {
            int64_t tag = 0;
            entry.tag = config.TryReadAttrInt64(item, "Tag", tag) ? tag : 0;
        }
        list.push_back(std::move(entry));
        if (static_cast<int64_t>(list.size()) >= maxItems)
            break;
    }
}

void SaveHistoryList(foundation::TXmlConfig& config, xml::Element* history, std::string_view name,
                     const THistoryList& list, bool withTag, int32_t maxItems)
{
    xml::Element* element = config.LocateNode(history, name, true);
    config.EmptyNode(element);
    // At most the limit: what is written is what the next start reads back.
    const size_t count = std::min(list.size(), static_cast<size_t>(std::max(maxItems, 1)));
    for (size_t index = 0; index < count; ++index)
    {
        xml::Element* item = config.AppendNode(element, "Item");
        config.WriteAttr(item, "Value", list[index].text);
        if (withTag)
            config.WriteAttrInt64(item, "Tag", static_cast<uint32_t>(list[index].tag));
    }
}

void LoadHistoryStep(const IConfigFiles& files, const std::string& configDir, THistories& histories,
                     const THistorySettings& settings)
{
    foundation::TXmlConfig config;
    if (!TryLoadXmlFile(files, config, configDir + "history.xml"))
        return;
    const xml::Element* history = config.LocateNode(config.GetRootNode(), "History", false);
    if (history == nullptr)
        return;
    for (const HistoryFileEntry& entry : kHistoryFile)
        LoadHistoryList(config, history, entry.name, histories[entry.kind], entry.withTag, settings.maxStringItems);
}

bool SaveHistoryStep(IConfigFiles& files, const std::string& configDir, const THistories& histories,
                     const THistorySettings& settings)
{
    foundation::TXmlConfig config;
    xml::Element* history = config.LocateNode(config.GetRootNode(), "History", true);
    for (const HistoryFileEntry& entry : kHistoryFile)
        if (SwitchOf(entry.kind, settings))
            SaveHistoryList(config, history, entry.name, histories[entry.kind], entry.withTag, settings.maxStringItems);
    return SaveXmlFile(files, config, configDir + "history.xml");
}

std::string SessionSectionName(std::string_view className, bool hasMonitor, int32_t monitorWidth, int32_t monitorHeight)
{
    std::string section(className);
    if (hasMonitor)
        section += "(" + std::to_string(monitorWidth) + "x" + std::to_string(monitorHeight) + ")";
    return section;
}

} // namespace config
