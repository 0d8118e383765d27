#include "filesources/VfsModuleList.h"

#include "platform/rtl/StringList.h"

namespace filesources
{

void TVfsModuleList::Add(TVfsModule module)
{
    std::lock_guard lock(m_lock);
    m_modules.push_back(std::make_unique<TVfsModule>(std::move(module)));
}

const TVfsModule* TVfsModuleList::FindFirst(const std::function<bool(const TVfsModule&)>& test) const
{
    std::lock_guard lock(m_lock);
    for (const auto& module : m_modules)
        if (test(*module))
            return module.get();
    return nullptr;
}

const TVfsModule* TVfsModuleList::FindByName(std::string_view name) const
{
    return FindFirst([name](const TVfsModule& module) { return module.Name == name; });
}

const TVfsModule* TVfsModuleList::GetVfsModule(std::string_view name) const
{
    return FindFirst([name](const TVfsModule& module) { return rtl::CompareText(module.Name, name) == 0; });
}

const TVfsModule* TVfsModuleList::FindSourceClassByName(std::string_view className) const
{
    return FindFirst([className](const TVfsModule& module)
                     { return rtl::CompareText(module.ClassName, className) == 0; });
}

const TVfsModule* TVfsModuleList::FindSourceClassForPath(std::string_view path) const
{
    return FindFirst([path](const TVfsModule& module)
                     { return module.IsSupportedPath && module.IsSupportedPath(path); });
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
