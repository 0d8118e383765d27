// The configured packer plug-ins: one entry binds an archive extension to a library with its capability
// flags and an Enabled state, kept as the text "extension=flags,path". The list also caches the loaded
// modules, so each library is loaded once per run however many entries and archives use it; operation
// and search threads load through the cache while the main thread does, so the cache has a lock.
#pragma once

#include "filesources/archives/PluginInstall.h"
#include "filesources/archives/WcxModule.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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

class TWCXModuleList : public IWcxPluginRegistry
{
public:
    TWCXModuleList() = default;
    ~TWCXModuleList() override;
    TWCXModuleList(const TWCXModuleList&) = delete;
    TWCXModuleList& operator=(const TWCXModuleList&) = delete;

    // The entries only (the option pages' copy); the loaded modules stay with their list.
    void Assign(const TWCXModuleList& other);
    void Clear() { m_entries.clear(); }
    void Delete(int32_t index);
    // Entry `from` taken out and put in at `to`; indexes out of range do nothing.
    void Move(int32_t from, int32_t to);
    int32_t Count() const noexcept { return static_cast<int32_t>(m_entries.size()); }
    const std::string& Text(int32_t index) const { return m_entries.at(static_cast<size_t>(index)).text; }

    int32_t Add(const std::string& extension, int32_t flags, const std::string& libraryPath) override;
    int32_t Add(const std::string& extension, int32_t flags, bool enabled, const std::string& libraryPath);
    std::string GetExt(int32_t index) const;
    std::string GetFileName(int32_t index) const;
    // Raises rtl::EConvertError for flags that are no integer.
    int32_t GetFlags(int32_t index) const;
    bool GetEnabled(int32_t index) const { return m_entries.at(static_cast<size_t>(index)).enabled; }
    void SetEnabled(int32_t index, bool enabled) { m_entries.at(static_cast<size_t>(index)).enabled = enabled; }
    void SetExt(int32_t index, const std::string& extension);
    void SetFlags(int32_t index, int32_t flags);
    void SetFileName(int32_t index, const std::string& path) override;
    // The first entry of that extension and library, both compared without regard to case; -1.
    int32_t Find(const std::string& libraryPath, const std::string& extension) const;

    // The cached module of that library path (case ignored), else a newly loaded one; null when it
    // does not load, and the next call tries again. Any thread.
    TWcxModule* LoadModule(const std::string& libraryPath);
    bool LoadModule(const std::string& libraryPath, int32_t& capabilities) override;

    // Below the "Plugins" node: "WcxPlugins" with one "WcxPlugin" a line.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;
    uint32_t ComputeSignature(uint32_t seed) const;

private:
    struct Entry
    {
        std::string text;
        bool enabled = true;
    };
    struct PathLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    // A module being loaded has no module yet; who asks for it meanwhile waits for `ready`.
    struct Loaded
    {
        std::unique_ptr<TWcxModule> module;
        std::shared_future<TWcxModule*> ready;
    };

    std::vector<Entry> m_entries;
    // Held only to look up and to insert, never while a library loads: a plug-in's start-up may wait
    // for the main thread, which may be asking for another module.
    std::mutex m_modulesLock;
    std::map<std::string, Loaded, PathLess> m_modules;
};

// The program's list, from the configuration load to the end of the run.
TWCXModuleList& ConfiguredPackerPlugins();
// The list loads and saves with the main configuration, below "Plugins", and takes the plug-ins that
// are installed from archives. Windows only.
void InstallPackerPlugins(config::ConfigChainHooks& hooks);

} // namespace filesources
