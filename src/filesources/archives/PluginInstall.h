// Installing a plug-in delivered as an archive with an installation file "pluginst.inf" in its root:
// the archive is extracted into a fresh folder beside the plug-in's folder, the library is checked,
// and only then is the folder moved into place and the plug-in registered with the list of its kind.
// The lists and the library check belong to the plug-in hosts, which plug in here; the options window
// shows the new entry. Main thread.
#pragma once

#include "filesources/archives/PluginInstallRules.h"

#include <cstdint>
#include <functional>
#include <string>

namespace filesources
{

// The packer plug-ins' list.
class IWcxPluginRegistry
{
public:
    // False when the library can't be loaded; else its capability flags (0 without the export).
    virtual bool LoadModule(const std::string& libraryPath, int32_t& capabilities) = 0;
    // A new enabled entry; its index.
    virtual int32_t Add(const std::string& extension, int32_t flags, const std::string& libraryPath) = 0;
    virtual void SetFileName(int32_t index, const std::string& path) = 0;

protected:
    virtual ~IWcxPluginRegistry() = default;
};

// The content plug-ins' list.
class IWdxPluginRegistry
{
public:
    // Adds the plug-in named after the file; its index.
    virtual int32_t AddFromFile(const std::string& libraryPath) = 0;
    virtual void SetFileName(int32_t index, const std::string& path) = 0;

protected:
    virtual ~IWdxPluginRegistry() = default;
};

// The file-system plug-ins' list.
class IWfxPluginRegistry
{
public:
    // False when the library can't be loaded; else the root name it proposes (may be empty).
    virtual bool LoadModule(const std::string& libraryPath, std::string& defaultRootName) = 0;
    virtual int32_t Add(const std::string& name, const std::string& libraryPath) = 0;
    virtual void SetFileName(int32_t index, const std::string& path) = 0;

protected:
    virtual ~IWfxPluginRegistry() = default;
};

// The lister plug-ins' list.
class IWlxPluginRegistry
{
public:
    virtual int32_t AddFromFile(const std::string& libraryPath) = 0;
    virtual void SetFileName(int32_t index, const std::string& path) = 0;

protected:
    virtual ~IWlxPluginRegistry() = default;
};

struct TPluginInstallServices
{
    // Null: nothing of that kind can be registered yet.
    IWcxPluginRegistry* wcx = nullptr;
    IWdxPluginRegistry* wdx = nullptr;
    IWfxPluginRegistry* wfx = nullptr;
    IWlxPluginRegistry* wlx = nullptr;
    // True when the library is usable, the path switched to its "64" variant where that exists; shows
    // its own message when not. Unset: a file beginning with "MZ" is taken.
    std::function<bool(std::string& libraryPath)> checkPlugin;
    // The library path in the configured style. Unset: unchanged.
    std::function<std::string(const std::string& path)> applyPluginPathStyle;
    // Opens the options window at the page of that class name. Unset: nothing is shown.
    std::function<void(const std::string& pageClassName)> showOptionsByName;
    // Unset: the portable marker beside the program's settings folder decides.
    std::function<bool()> isPortable;
};

// The plug-in hosts and the options window fill it at start-up; tests put fakes in.
TPluginInstallServices& PluginInstallServices();

// The folder the plug-ins of a kind are installed below, with its trailing '\': "plugins\<kind>\" in
// the program's folder when portable, else in the per-user data folder.
std::string PluginKindFolder(const TPluginInstallPlan& plan);

// Reports every failure once ("Error", an exception's message, or the library check's own message);
// an extraction the user aborted ends silently and leaves nothing behind.
void InstallPluginFromArchive(const std::string& fileName);

} // namespace filesources
