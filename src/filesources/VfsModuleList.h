// The virtual file sources that the virtual root lists (the shell's computer folder, the recycle bin,
// the network) and that typed paths or URLs reach: each registered module names its source class, how
// to make a source of it and which paths it accepts. The shell and network subsystem registers them
// at the main window's start; typed paths find them through FindSourceClassForPath.
#pragma once

#include "filesources/FileSource.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

struct TVfsModule
{
    std::string Name; // as the virtual root shows it
    const TFileSourceClass* SourceClass = nullptr;
    std::string ClassName; // what the class's sources answer to GetClassName
    std::function<IFileSourceRef()> Create;
    // For a URL; a module without one is made with Create.
    std::function<IFileSourceRef(const TURI& uri)> CreateWithURI;
    std::function<bool(std::string_view path)> IsSupportedPath;
    // The class's main icon ("file,index", may hold variables); unset or false: none.
    std::function<bool(std::string& iconPath)> MainIcon;
    bool Visible = true;
};

class TVfsModuleList
{
public:
    void Add(TVfsModule module);
    // Exact name; null when none.
    const TVfsModule* FindByName(std::string_view name) const;
    // The first module under the name in any case (the virtual root's entries); null when none.
    const TVfsModule* GetVfsModule(std::string_view name) const;
    // The first module whose sources answer to the class name in any case (a tab's saved history).
    const TVfsModule* FindSourceClassByName(std::string_view className) const;
    // The first module, in registration order, whose path test accepts the path; null when none.
    const TVfsModule* FindSourceClassForPath(std::string_view path) const;
    size_t Count() const;
    // A copy, so that a later registration cannot move it.
    TVfsModule Get(size_t index) const;
    void Clear();

private:
    const TVfsModule* FindFirst(const std::function<bool(const TVfsModule&)>& test) const;

    mutable std::mutex m_lock;
    // Modules are never removed while the program runs, so pointers into the list stay valid.
    std::vector<std::unique_ptr<TVfsModule>> m_modules;
};

TVfsModuleList& VfsModuleList();

// Adds the module under `name`.
void RegisterVfsModule(std::string_view name, TVfsModule module, bool visible);

} // namespace filesources
