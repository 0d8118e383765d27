// The file-system plug-in host's portable part: the directory entry as the program keeps it and its
// conversion from the plug-in's find data, the plug-in's default view turned into columns, the
// texts of the result codes, and the configured plug-ins ("root name=path" with an Enabled flag)
// with the cache of loaded modules. The library calls themselves are in PluginWfx.h (Windows).
#pragma once

#include "filesources/FileSource.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/plugins/WfxApi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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

class TFile;
class TWFXModule;

// The program's own results beside the plug-in's FS_FILE_ codes.
constexpr int32_t kWfxSuccess = 0;
constexpr int32_t kWfxNotSupported = -10; // the export is missing
constexpr int32_t kWfxError = -20;        // a call that reports only success or failure failed

// A listing is cut after this many entries: far more than a real folder holds, and a plug-in whose
// "FsFindNext" never ends would otherwise take all memory.
constexpr int32_t kWfxMaxListEntries = 200000;

// What the operation log says of a listing cut there.
std::string WfxEndlessListingText(std::string_view libraryFileName, std::string_view path);

// The message of a result code; empty for 0, 1, 7 and codes it does not know.
std::string WfxErrorText(int32_t code);

// A time the plug-in left unset (0 or the no-time value): one day past the largest date-time.
constexpr rtl::TDateTime kWfxNoTime = 2958466.0;

struct TWfxFindData
{
    uint32_t FileAttributes = 0;
    rtl::TDateTime CreationTime = 0;
    rtl::TDateTime LastAccessTime = 0;
    rtl::TDateTime LastWriteTime = 0;
    int64_t FileSize = 0;
    uint32_t Reserved0 = 0;
    uint32_t Reserved1 = 0;
    std::string FileName;
    std::string AlternateFileName;
};

// The buffer the plug-in filled, read within its fields whether or not the names end in a NUL.
TWfxFindData WfxFindDataFromWide(const wfx::TFindDataW& findData);
TWfxFindData WfxFindDataFromAnsi(const wfx::TFindDataA& findData);
// The same into `data`, whose names' storage a listing reuses from entry to entry.
void WfxFindDataFromWide(const wfx::TFindDataW& findData, TWfxFindData& data);
void WfxFindDataFromAnsi(const wfx::TFindDataA& findData, TWfxFindData& data);
// The file time of a find record as a local date-time, kWfxNoTime for an unset one.
rtl::TDateTime WfxFileTimeToDateTime(const wfx::TFileTime& time);

// The file of one plug-in entry in the folder `path`: a Unix mode when attribute bit 31 is set, the
// link, size (invalid when negative), times and name.
std::unique_ptr<TFile> CreateFileFromWfxFindData(std::string_view path, const TWfxFindData& findData);

// Root names never hold "\", "/" or ":": each becomes "_".
std::string SanitizeRootName(std::string_view text);
// The default view's item lists: "\n" (backslash, n) ends an item, "\\" is one backslash.
std::vector<std::string> ParseViewList(std::string_view text);
// A plug-in's column expression ("[=<fs>.Size]", "[=tc.size.mbytes]") as the program's column text.
std::string ConvertViewColumn(std::string_view text);
// The columns of a default view from its texts: the name and extension first, then one column a
// width entry (a negative width aligns right).
TFileSourceFields BuildWfxDefaultView(std::string_view contents, std::string_view headers, std::string_view widths);

// The configured plug-ins in configuration order; the cache keeps every module loaded, by the
// library path exactly as configured, to the end of the run.
class TWFXModuleList : public IWfxPluginRegistry
{
public:
    TWFXModuleList();
    ~TWFXModuleList() override;
    TWFXModuleList(const TWFXModuleList&) = delete;
    TWFXModuleList& operator=(const TWFXModuleList&) = delete;

    // The entries only (the option pages' copy); the modules stay with their list.
    void Assign(const TWFXModuleList& other);
    void Clear() noexcept { m_entries.clear(); }
    void Delete(int32_t index);
    // Entry `from` taken out and put in at `to`; indexes out of range do nothing.
    void Move(int32_t from, int32_t to);
    int32_t Count() const noexcept { return static_cast<int32_t>(m_entries.size()); }

    int32_t Add(const std::string& name, const std::string& libraryPath) override;
    std::string GetName(int32_t index) const { return Entry(index).name; }
    void SetName(int32_t index, const std::string& name) { EntryRef(index).name = name; }
    std::string GetFileName(int32_t index) const { return Entry(index).path; }
    void SetFileName(int32_t index, const std::string& path) override { EntryRef(index).path = path; }
    bool GetEnabled(int32_t index) const { return Entry(index).enabled; }
    void SetEnabled(int32_t index, bool enabled) { EntryRef(index).enabled = enabled; }
    // The first enabled entry of that name, ASCII case ignored; -1.
    int32_t FindFirstEnabledByName(std::string_view name) const;

    // Below the "Plugins" element: "WfxPlugins" with one "WfxPlugin" an entry.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;
    uint32_t ComputeSignature(uint32_t seed) const;

    // The cached module of the path as passed, else a newly loaded one; null when it does not load
    // (natively always). Any thread.
    TWFXModule* LoadModule(const std::string& libraryPath);
    bool LoadModule(const std::string& libraryPath, std::string& defaultRootName) override;

private:
    struct TEntry
    {
        std::string name;
        std::string path;
        bool enabled = true;
    };
    struct ModuleDeleter
    {
        void operator()(TWFXModule* module) const noexcept;
    };
    const TEntry& Entry(int32_t index) const { return m_entries.at(static_cast<size_t>(index)); }
    TEntry& EntryRef(int32_t index) { return m_entries.at(static_cast<size_t>(index)); }
    // The library's module, loaded; null when it does not load.
    static std::unique_ptr<TWFXModule, ModuleDeleter> NewLoadedModule(const std::string& libraryPath);

    std::vector<TEntry> m_entries;
    std::mutex m_modulesLock; // never held while a library loads
    std::map<std::string, std::unique_ptr<TWFXModule, ModuleDeleter>> m_modules;
};

// The program's list, from the configuration load to the end of the run.
TWFXModuleList& ConfiguredFileSystemPlugins();

} // namespace filesources
