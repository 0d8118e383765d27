#include "filesources/VfsModuleList.h"

#include "platform/rtl/StringList.h"

namespace filesources
{

void TVfsModuleList::Add(TVfsModule module)
{
    std::lock_guard lock(m_lock);
    m_modules.push_back(std::make_unique<TVfsModule>(std::move(module)));
}

const TVfsModule* TVfsModuleList::FindByName(std::string_view name) const
{
    std::lock_guard lock(m_lock);
    for (const auto& module : m_modules)
        if (module->Name == name)
            return module.get();
    return nullptr;
}

const TVfsModule* TVfsModuleList::GetVfsModule(std::string_view name) const
{
    std::lock_guard lock(m_lock);
    for (const auto& module : m_modules)
        if (rtl::CompareText(module->Name, name) == 0)
            return module.get();
    return nullptr;
}

const TVfsModule* TVfsModuleList::FindSourceClassByName(std::string_view className) const
{
    std::lock_guard lock(m_lock);
    for (const auto& module : m_modules)
        if (rtl::CompareText(module->ClassName, className) == 0)
            return module.get();
    return nullptr;
}

const TVfsModule* TVfsModuleList::FindSourceClassForPath(std::string_view path) const
{
    std::lock_guard lock(m_lock);
    for (const auto& module : m_modules)
        if (module->IsSupportedPath && module->IsSupportedPath(path))
            return module.get();
    return nullptr;
}

size_t TVfsModuleList::Count() const
{
    std::lock_guard lock(m_lock);
    return m_modules.size();
}

TVfsModule TVfsModuleList::Get(size_t index) const
{
    std::lock_guard lock(m_lock);
    return *m_modules.at(index);
}

void TVfsModuleList::Clear()
{
    std::lock_guard lock(m_lock);
    m_modules.clear();
}

TVfsModuleList& VfsModuleList()
{
    static TVfsModuleList s_list;
    return s_list;
}

void RegisterVfsModule(std::string_view name, TVfsModule module, bool visible)
{
    module.Name = name;
    module.Visible = visible;
    VfsModuleList().Add(std::move(module));
}

} // namespace filesources
