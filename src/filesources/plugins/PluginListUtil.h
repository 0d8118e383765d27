// What the plug-in lists of several kinds share: reading their entries below "Plugins", and the
// modules kept in configuration order under their upper-cased names.
#pragma once

#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Utf8Case.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// Calls `add(name, path, element)` for each `itemName` element of the `listName` element below
// `node` that has both; the others go to the debug log as invalid entries.
template <class Add>
void ForEachPluginEntry(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view listName,
                        std::string_view itemName, Add add)
{
    const xml::Element* plugins = config.LocateNode(node, listName, false);
    if (plugins == nullptr)
        return;
    for (const xml::Node* child = plugins->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* plugin = child->AsElement();
        if (plugin == nullptr || plugin->Name() != itemName)
            continue;
        std::string name;
        std::string path;
        if (!config.TryReadString(plugin, "Name", name) || !config.TryReadString(plugin, "Path", path))
        {
            foundation::LogDebug("Invalid entry in configuration: " + config.BuildNodePath(plugin) + ".");
            continue;
        }
        add(name, path, plugin);
    }
}

// Entry `from` taken out and put in at `to`; indexes out of range do nothing.
template <class T> void MoveListEntry(std::vector<T>& entries, int32_t from, int32_t to)
{
    const auto count = static_cast<int32_t>(entries.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    if (from < to)
        std::rotate(entries.begin() + from, entries.begin() + from + 1, entries.begin() + to + 1);
    else
        std::rotate(entries.begin() + to, entries.begin() + from, entries.begin() + from + 1);
}

// Modules in configuration order, found by name without regard to case.
template <class Module> class TNamedModules
{
public:
    struct Entry
    {
        std::string name; // upper case
        std::unique_ptr<Module> module;
    };

    int32_t Add(const std::string& name, std::unique_ptr<Module> module)
    {
        m_entries.push_back({rtl::Utf8UpperCase(name), std::move(module)});
        return Count() - 1;
    }
    // An index out of range does nothing.
    void Delete(int32_t index)
    {
        if (index >= 0 && index < Count())
            m_entries.erase(m_entries.begin() + index);
    }
    void Move(int32_t from, int32_t to)
    {
        if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
            return;
        Entry entry = std::move(m_entries[static_cast<size_t>(from)]);
        m_entries.erase(m_entries.begin() + from);
        m_entries.insert(m_entries.begin() + to, std::move(entry));
    }
    void Clear() noexcept { m_entries.clear(); }
    int32_t Count() const noexcept { return static_cast<int32_t>(m_entries.size()); }
    int32_t IndexOfName(std::string_view name) const
    {
        const std::string upper = rtl::Utf8UpperCase(name);
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].name == upper)
                return static_cast<int32_t>(i);
        return -1;
    }
    Module* Get(int32_t index) const noexcept
    {
        return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)].module.get() : nullptr;
    }
    const std::vector<Entry>& Entries() const noexcept { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace filesources
