#include "filesources/archives/WcxModuleList.h"

#include "config/Crc32.h"
#include "filesources/plugins/PluginListUtil.h"
#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>

namespace filesources
{

namespace
{

struct Parts
{
    std::string_view extension;
    std::string_view flags;
    std::string_view path;
};

// "extension=flags,path": only the first '=' and the first comma after it divide.
Parts Split(std::string_view text)
{
    Parts parts;
    const size_t equals = text.find('=');
    parts.extension = text.substr(0, equals);
    if (equals == std::string_view::npos)
        return parts;
    const std::string_view value = text.substr(equals + 1);
    const size_t comma = value.find(',');
    parts.flags = value.substr(0, comma);
    if (comma != std::string_view::npos)
        parts.path = value.substr(comma + 1);
    return parts;
}

std::string Join(std::string_view extension, std::string_view flags, std::string_view path)
{
    std::string text(extension);
    text += '=';
    text += flags;
    text += ',';
    text += path;
    return text;
}

} // namespace

TWCXModuleList::~TWCXModuleList() = default;

void TWCXModuleList::Assign(const TWCXModuleList& other)
{
    if (&other != this)
        m_entries = other.m_entries;
}

void TWCXModuleList::Delete(int32_t index)
{
    (void)m_entries.at(static_cast<size_t>(index));
    m_entries.erase(m_entries.begin() + index);
}

void TWCXModuleList::Move(int32_t from, int32_t to)
{
    MoveListEntry(m_entries, from, to);
}

int32_t TWCXModuleList::Add(const std::string& extension, int32_t flags, const std::string& libraryPath)
{
    return Add(extension, flags, true, libraryPath);
}

int32_t TWCXModuleList::Add(const std::string& extension, int32_t flags, bool enabled, const std::string& libraryPath)
{
    m_entries.push_back({Join(extension, std::to_string(flags), libraryPath), enabled});
    return Count() - 1;
}

std::string TWCXModuleList::GetExt(int32_t index) const
{
    return std::string(Split(Text(index)).extension);
}

std::string TWCXModuleList::GetFileName(int32_t index) const
{
    return std::string(Split(Text(index)).path);
}

int32_t TWCXModuleList::GetFlags(int32_t index) const
{
    const std::string_view flags = Split(Text(index)).flags;
    int32_t value = 0;
    if (!rtl::TryStrToInt(flags, value))
        throw rtl::EConvertError("\"" + std::string(flags) + "\" is an invalid integer");
    return value;
}

void TWCXModuleList::SetExt(int32_t index, const std::string& extension)
{
    const Parts parts = Split(Text(index));
    m_entries.at(static_cast<size_t>(index)).text = Join(extension, parts.flags, parts.path);
}

void TWCXModuleList::SetFlags(int32_t index, int32_t flags)
{
    const Parts parts = Split(Text(index));
    m_entries.at(static_cast<size_t>(index)).text = Join(parts.extension, std::to_string(flags), parts.path);
}

void TWCXModuleList::SetFileName(int32_t index, const std::string& path)
{
    const Parts parts = Split(Text(index));
    m_entries.at(static_cast<size_t>(index)).text = Join(parts.extension, std::to_string(GetFlags(index)), path);
}

int32_t TWCXModuleList::Find(const std::string& libraryPath, const std::string& extension) const
{
    for (int32_t i = 0; i < Count(); ++i)
    {
        const Parts parts = Split(Text(i));
        if (rtl::CompareText(parts.extension, extension) == 0 && rtl::CompareText(parts.path, libraryPath) == 0)
            return i;
    }
    return -1;
}

bool TWCXModuleList::PathLess::operator()(const std::string& a, const std::string& b) const
{
    return rtl::CompareText(a, b) < 0;
}

TWcxModule* TWCXModuleList::LoadModule(const std::string& libraryPath)
{
    std::promise<TWcxModule*> promise;
    std::unique_lock lock(m_modulesLock);
    const auto place = m_modules.find(libraryPath);
    if (place != m_modules.end())
    {
        if (place->second.module)
            return place->second.module.get();
        const std::shared_future<TWcxModule*> ready = place->second.ready;
        lock.unlock();
        return ready.get();
    }
    m_modules.emplace(libraryPath, Loaded{nullptr, promise.get_future().share()});
    lock.unlock();

    auto module = std::make_unique<TWcxModule>();
    bool loaded = false;
    try
    {
        loaded = module->LoadModule(libraryPath);
    }
    catch (...)
    {
        lock.lock();
        m_modules.erase(libraryPath);
        lock.unlock();
        promise.set_exception(std::current_exception());
        throw;
    }
    TWcxModule* result = nullptr;
    lock.lock();
    const auto mine = m_modules.find(libraryPath);
    if (loaded)
    {
        result = module.get();
        mine->second.module = std::move(module);
    }
    else
        m_modules.erase(mine); // the next call tries again
    lock.unlock();
    promise.set_value(result);
    return result;
}

bool TWCXModuleList::LoadModule(const std::string& libraryPath, int32_t& capabilities)
{
    TWcxModule* module = LoadModule(libraryPath);
    if (module == nullptr)
        return false;
    capabilities = module->GetPluginCapabilities();
    return true;
}

void TWCXModuleList::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    Clear();
    const xml::Element* list = config.LocateNode(node, "WcxPlugins", false);
    if (list == nullptr)
        return;
    for (const xml::Node* child = list->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* element = child->AsElement();
        if (element == nullptr || element->Name() != "WcxPlugin")
            continue;
        std::string extension;
        std::string path;
        if (!config.TryReadString(element, "ArchiveExt", extension) || !config.TryReadString(element, "Path", path))
        {
            foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(element), ".");
            continue;
        }
        const int32_t index = Add(extension, config.ReadInteger(element, "Flags", 0), path);
        SetEnabled(index, config.ReadAttrBool(element, "Enabled", true));
    }
}

void TWCXModuleList::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* list = config.LocateNode(node, "WcxPlugins", true);
    config.EmptyNode(list);
    for (int32_t i = 0; i < Count(); ++i)
    {
        xml::Element* element = config.AppendNode(list, "WcxPlugin");
        config.WriteAttrBool(element, "Enabled", GetEnabled(i));
        config.AppendValue(element, "ArchiveExt", GetExt(i));
        config.AppendValue(element, "Path", GetFileName(i));
        config.AppendInt64(element, "Flags", GetFlags(i));
    }
}

uint32_t TWCXModuleList::ComputeSignature(uint32_t seed) const
{
    uint32_t signature = seed;
    for (int32_t i = 0; i < Count(); ++i)
    {
        signature = config::BooleanSignature(signature, GetEnabled(i));
        signature = config::StringSignature(signature, GetExt(i));
        signature = config::StringSignature(signature, GetFileName(i));
        signature = config::Int64Signature(signature, GetFlags(i));
    }
    return signature;
}

TWCXModuleList& ConfiguredPackerPlugins()
{
    static TWCXModuleList list;
    return list;
}

} // namespace filesources
