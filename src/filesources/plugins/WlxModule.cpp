/*
 * Keeps the ordered list of lister plug-ins and moves it between memory and the XML configuration,
 * along with the parts of a module that need no Windows calls. Load, AddFromFile and Assign all
 * build their entries through Add, which hands each new module to m_modules; Save and
 * ComputeSignature walk the same entries in list order. A module's detect string lives in its
 * parser and is reached under the module's lock.
 */
#include "filesources/plugins/WlxModule.h"

#include "config/Crc32.h"
#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Utf8Case.h"
#include "platform/xml/XmlDom.h"

namespace filesources
{

TWlxModule::TWlxModule() = default;

// The library stays: the viewer may still show its window.
TWlxModule::~TWlxModule() = default;

std::string TWlxModule::GetDetectStr() const
{
    // The returned string is built while the lock is held, so the caller's copy can't change under
    // a later SetDetectStr.
    std::lock_guard guard(m_lock);
    return m_parser.DetectStr();
}

void TWlxModule::SetDetectStr(std::string_view detectString)
{
    std::lock_guard guard(m_lock);
    m_parser.SetDetectStr(detectString);
}

bool TWlxModule::CanPrint() const
{
    std::lock_guard guard(m_lock);
    // False until LoadModule has filled the exports and again after UnloadModule. Either variant
    // is enough, because CallListPrint takes whichever exists.
    return m_exports.listPrint || m_exports.listPrintW;
}

bool TWlxModule::CanSearch() const
{
    std::lock_guard guard(m_lock);
    return m_exports.listSearchText || m_exports.listSearchDialog || m_exports.listSearchTextW;
}

bool TWlxModule::CanPreview() const
{
    std::lock_guard guard(m_lock);
    return m_exports.listGetPreviewBitmap || m_exports.listGetPreviewBitmapW;
}

bool TWlxModule::CanCommand() const
{
    std::lock_guard guard(m_lock);
    return m_exports.listSendCommand != nullptr;
}

void TWLXModuleList::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    Clear();
    ForEachPluginEntry(config, node, "WlxPlugins", "WlxPlugin",
                       [&](const std::string& name, const std::string& path, const xml::Element* plugin)
                       {
                           // A missing DetectString reads as empty and a missing Enabled as true.
                           const int32_t index = Add(name, path, config.ReadString(plugin, "DetectString", ""));
                           GetWlxModule(index)->Enabled = config.ReadAttrBool(plugin, "Enabled", true);
                       });
}

void TWLXModuleList::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* plugins = config.LocateNode(node, "WlxPlugins", true);
    config.EmptyNode(plugins);
    for (const auto& entry : m_modules.Entries())
    {
        xml::Element* plugin = config.AppendNode(plugins, "WlxPlugin");
        config.WriteAttrBool(plugin, "Enabled", entry.module->Enabled);
        config.AppendValue(plugin, "Name", entry.module->Name);
        config.AppendValue(plugin, "Path", entry.module->FileName);
        config.AppendValue(plugin, "DetectString", entry.module->GetDetectStr());
    }
}

int32_t TWLXModuleList::Add(const std::string& name, const std::string& fileName, const std::string& detectString)
{
    auto module = std::make_unique<TWlxModule>();
    module->Name = name;
    module->FileName = fileName;
    module->SetDetectStr(detectString);
    return m_modules.Add(name, std::move(module));
}

int32_t TWLXModuleList::AddFromFile(const std::string& fileName)
{
    std::string_view base = fileName;
    // The folder goes first, so that a dot in a folder name can't cut the result:
    // "C:\a.b\view.x.wlx" becomes "view.x.wlx", then "view". Without a dot the whole name stays.
    if (const size_t slash = base.find_last_of("\\/"); slash != std::string_view::npos)
        base.remove_prefix(slash + 1);
    base = base.substr(0, base.find('.'));
    const int32_t index = Add(std::string(base), fileName, "");
    TWlxModule* module = GetWlxModule(index);
    // A library that doesn't load keeps its entry with an empty detect string. One that loads is
    // needed only for its proposal and is released again.
    if (module->LoadModule())
    {
        module->SetDetectStr(module->CallListGetDetectString());
        module->UnloadModule();
    }
    return index;
}

void TWLXModuleList::Assign(const TWLXModuleList& other)
{
    // Clearing first would empty the very list about to be copied.
    if (&other == this)
        return;
    Clear();
    for (const auto& entry : other.m_modules.Entries())
    {
        // Each copy is a new module that starts unloaded; library handles and windows are not
        // carried over.
        const int32_t index = Add(entry.module->Name, entry.module->FileName, entry.module->GetDetectStr());
        GetWlxModule(index)->Enabled = entry.module->Enabled;
    }
}

void TWLXModuleList::DeleteItem(int32_t index)
{
    m_modules.Delete(index);
}

void TWLXModuleList::Move(int32_t from, int32_t to)
{
    m_modules.Move(from, to);
}

int32_t TWLXModuleList::IndexOfName(std::string_view name) const
{
    return m_modules.IndexOfName(name);
}

TWlxModule* TWLXModuleList::GetWlxModule(int32_t index) const noexcept
{
    return m_modules.Get(index);
}

bool TWLXModuleList::LoadModuleByIndex(int32_t index)
{
    TWlxModule* module = GetWlxModule(index);
    return module != nullptr && module->LoadModule();
}

uint32_t TWLXModuleList::ComputeSignature(uint32_t seed) const
{
    // Each step feeds its result into the next, so order counts as well as content. An empty list
    // returns the seed unchanged.
    for (const auto& entry : m_modules.Entries())
    {
        seed = config::UpdateCrc32Byte(seed, entry.module->Enabled ? 1 : 0);
        seed = config::StringSignature(seed, entry.module->Name);
        seed = config::StringSignature(seed, entry.module->FileName);
        seed = config::StringSignature(seed, entry.module->GetDetectStr());
    }
    return seed;
}

void TWLXModuleList::SetFileName(int32_t index, const std::string& path)
{
    // An index out of range is ignored. A library already loaded stays as it is; the new path
    // counts at the next real load.
    if (TWlxModule* module = GetWlxModule(index))
        module->FileName = path;
}

TWLXModuleList& ConfiguredListerPlugins()
{
    static TWLXModuleList s_modules;
    return s_modules;
}

} // namespace filesources
