// Search plug-ins: libraries that search files in place of the built-in search and report what they
// find through two callbacks until they report the empty name. The user picks one by name; they have
// no detect string. The configured modules live in one list below the configuration's "Plugins".
#pragma once

#include "filesources/plugins/PluginListUtil.h"
#include "filesources/plugins/RsxApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
struct ConfigChainHooks;
}
namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}

namespace filesources
{

// What the find-files window hands a search plug-in, from its search template.
struct TRsxSearchCriteria
{
    std::string startPath;
    std::string fileMask;
    bool partialName = false; // "*" + the masks + "*"
    std::string attributePattern;
    bool caseSensitive = false;
    bool isDateFrom = false;
    bool isDateTo = false;
    bool isTimeFrom = false;
    bool isTimeTo = false;
    double dateTimeFrom = 0;
    double dateTimeTo = 0;
    bool isFileSizeFrom = false;
    bool isFileSizeTo = false;
    int64_t fileSizeFrom = 0;
    int64_t fileSizeTo = 0;
    bool findText = false;
    std::string text;
    bool replaceText = false;
    std::string replacement;
    bool notContainingText = false;
};

// The record the plug-in gets. A text that the record can't hold whole is never cut (a cut start path
// would search another folder): then false, and `error` names the field.
bool BuildRsxSearchRecord(const TRsxSearchCriteria& criteria, TRsxSearchRecord& record, std::string& error);

class TRsxModule
{
public:
    TRsxModule() = default;
    ~TRsxModule();
    TRsxModule(const TRsxModule&) = delete;
    TRsxModule& operator=(const TRsxModule&) = delete;

    std::string Name;
    std::string FileName; // may hold %-variables
    std::string Description;

    // True when the library is loaded (already or now).
    bool LoadModule();
    // Calls "Finalize" first when the library exports it.
    void UnloadModule();
    bool IsLoaded() const noexcept { return m_library != nullptr; }
    int32_t PluginNr() const noexcept { return m_pluginNr; }

    // Each does nothing when the export is missing. A plug-in that faults in a call raises
    // EPluginFault; the module is then unloaded and never called again.
    void CallInit(TRsxAddFileProc addFile, TRsxUpdateStatusProc updateStatus);
    void CallStartSearch(const TRsxSearchRecord& record);
    void CallStopSearch();
    void CallFinalize();

private:
    void* m_library = nullptr;
    std::string m_libraryPath;
    TRsxInit m_init = nullptr;
    TRsxStartSearch m_startSearch = nullptr;
    TRsxStopSearch m_stopSearch = nullptr;
    TRsxFinalize m_finalize = nullptr;
    int32_t m_pluginNr = 0;
};

class TRSXModuleList
{
public:
    TRSXModuleList() = default;
    TRSXModuleList(const TRSXModuleList&) = delete;
    TRSXModuleList& operator=(const TRSXModuleList&) = delete;

    // Given the "Plugins" element.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;

    int32_t Add(const std::string& name, const std::string& fileName, const std::string& description);
    // Copies of the names, files and descriptions; the other list's loaded libraries stay with it.
    void Assign(const TRSXModuleList& other);
    // An index out of range does nothing.
    void DeleteItem(int32_t index);
    void Move(int32_t from, int32_t to);
    void Clear() noexcept { m_modules.Clear(); }
    int32_t Count() const noexcept { return m_modules.Count(); }

    // Names compare without regard to case; -1.
    int32_t IndexOfName(std::string_view name) const;
    // Null for an index out of range.
    TRsxModule* GetRsxModule(int32_t index) const noexcept;
    bool LoadModule(std::string_view name);
    bool LoadModuleByIndex(int32_t index);

    uint32_t ComputeSignature(uint32_t seed) const;

private:
    TNamedModules<TRsxModule> m_modules;
};

// The program's list, from the configuration load to the end of the run.
TRSXModuleList& ConfiguredSearchPlugins();
// The list loads and saves with the main configuration, below "Plugins".
void InstallSearchPlugins(config::ConfigChainHooks& hooks);
bool SearchPluginsInstalled();

} // namespace filesources
