// The drop-down histories of the input fields in "history.xml", and the section names under which
// every window keeps its place in "session.ini", one section per screen size.
#pragma once

#include "config/ConfigFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace config
{

struct THistoryItem
{
    std::string text;
    int64_t tag = 0;

    bool operator==(const THistoryItem&) const = default;
};

using THistoryList = std::vector<THistoryItem>;

// The fourteen lists, in the order the save step writes them.
enum class HistoryKind
{
    Navigation,
    CommandLine,
    FileMask,
    VolumeSize,
    CreateDirectories,
    SearchText,
    SearchTextPath,
    ReplaceText,
    ReplaceTextPath,
    RenameNameMask,
    RenameExtMask,
    SearchDirectories,
    SearchExcludeFiles,
    SearchExcludeDirectories,
};
constexpr size_t kHistoryCount = 14;

struct THistories
{
    std::array<THistoryList, kHistoryCount> lists;

    THistoryList& operator[](HistoryKind kind) { return lists[static_cast<size_t>(kind)]; }
    const THistoryList& operator[](HistoryKind kind) const { return lists[static_cast<size_t>(kind)]; }
};

// The main-file settings that decide what is saved.
struct THistorySettings
{
    int32_t maxStringItems = 50;
    bool saveDirHistory = true;
    bool saveCmdLineHistory = true;
    bool saveFileMaskHistory = true;
    bool saveVolumeSizeHistory = true;
    bool saveCreateDirectoriesHistory = true;
    bool saveSearchReplaceHistory = true;
};

// Every list present in the file is read, whatever the switches say; a file that can't be parsed
// leaves the lists as they were.
void LoadHistoryStep(const IConfigFiles& files, const std::string& configDir, THistories& histories,
                     const THistorySettings& settings);
// Rewrites the file whole with the lists whose switches are on, each cut at the limit.
bool SaveHistoryStep(IConfigFiles& files, const std::string& configDir, const THistories& histories,
                     const THistorySettings& settings);

void LoadHistoryList(const foundation::TXmlConfig& config, const xml::Element* history, std::string_view name,
                     THistoryList& list, bool withTag, int32_t maxItems);
void SaveHistoryList(foundation::TXmlConfig& config, xml::Element* history, std::string_view name,
                     const THistoryList& list, bool withTag, int32_t maxItems);

// The session.ini section of a window: its class name, followed by "(" width "x" height ")" of its
// monitor when it has one.
std::string SessionSectionName(std::string_view className, bool hasMonitor, int32_t monitorWidth,
                               int32_t monitorHeight);

} // namespace config
