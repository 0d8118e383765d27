/*
 * Translates search criteria into the fixed-size record a plug-in reads, and keeps the list of
 * configured search plug-ins in memory and in the XML configuration. BuildRsxSearchRecord either
 * fills the whole record or leaves it zeroed with an error text. Load and Assign both clear the
 * list and rebuild it through Add, so their entries start as modules with no library loaded.
 * InstallSearchPlugins ties the one program-wide list to the load and save of the configuration.
 */
#include "filesources/plugins/RsxModule.h"

#include "config/ConfigChain.h"
#include "config/Crc32.h"
#include "foundation/DebugLog.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8Case.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cstring>

namespace filesources
{

namespace
{

bool s_installed = false;

const foundation::ResourceString rsmsgrsxfieldtoolong{
    "ulng.rsmsgrsxfieldtoolong", "The search plug-in can't take the %s: it holds at most %d bytes."};
const foundation::ResourceString rsrsxstartpath{"ulng.rsrsxstartpath", "start path"};
const foundation::ResourceString rsrsxfilemask{"ulng.rsrsxfilemask", "file mask"};
const foundation::ResourceString rsrsxattributes{"ulng.rsrsxattributes", "attributes"};
const foundation::ResourceString rsrsxfindtext{"ulng.rsrsxfindtext", "text to find"};
const foundation::ResourceString rsrsxreplacetext{"ulng.rsrsxreplacetext", "replacement text"};

// The text and its NUL, when the field holds both.
template <size_t N>
bool CopyWhole(char (&field)[N], std::string_view text, const foundation::ResourceString& name, std::string& error)
{
    // The comparison is >= because the NUL needs a byte too: a 1024-byte field takes 1023 bytes of
    // text, and a text of 1024 is refused with 1023 in the message.
    if (text.size() >= N)
    {
        error = rtl::Format(rsmsgrsxfieldtoolong.Text(), {name.Str(), static_cast<int>(N - 1)});
        return false;
    }
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return true;
}

} // namespace

bool BuildRsxSearchRecord(const TRsxSearchCriteria& criteria, TRsxSearchRecord& record, std::string& error)
{
    // Must come before the copies: it zeroes the reserved bytes and everything behind each text's
    // NUL, which the plug-in can see as well.
    std::memset(&record, 0, sizeof record);
    error.clear();
    // The mask is wrapped once as a whole: "a;b" becomes "*a;b*". The two stars count against the
    // field, so a partial name may have at most 1021 bytes.
    const std::string mask = criteria.partialName ? "*" + criteria.fileMask + "*" : criteria.fileMask;
    // The chain stops at the first text that doesn't fit, so the error names that field even when
    // later ones are too long as well.
    if (!CopyWhole(record.startPath, criteria.startPath, rsrsxstartpath, error) ||
        !CopyWhole(record.fileMask, mask, rsrsxfilemask, error) ||
        !CopyWhole(record.attribStr, criteria.attributePattern, rsrsxattributes, error) ||
        !CopyWhole(record.findText, criteria.text, rsrsxfindtext, error) ||
        !CopyWhole(record.replaceText, criteria.replacement, rsrsxreplacetext, error))
    {
        // Texts copied before the failing one are wiped, so the caller never holds a half-filled
        // record.
        std::memset(&record, 0, sizeof record);
        return false;
    }
    // The same number for every search; the attributes the user asked for travel only as text in
    // attribStr.
    record.attributes = kRsxAttributes;
    record.caseSens = criteria.caseSensitive;
    record.isDateFrom = criteria.isDateFrom;
    record.isDateTo = criteria.isDateTo;
    record.isTimeFrom = criteria.isTimeFrom;
    record.isTimeTo = criteria.isTimeTo;
    // Dates and sizes are copied whether or not their flags are set; only the flag tells if the
    // value is a limit.
    record.dateTimeFrom = criteria.dateTimeFrom;
    record.dateTimeTo = criteria.dateTimeTo;
    record.isFileSizeFrom = criteria.isFileSizeFrom;
    record.isFileSizeTo = criteria.isFileSizeTo;
    record.fileSizeFrom = criteria.fileSizeFrom;
    record.fileSizeTo = criteria.fileSizeTo;
    record.isFindText = criteria.findText;
    record.isReplaceText = criteria.replaceText;
    record.notContainingText = criteria.notContainingText;
    return true;
}

TRsxModule::~TRsxModule()
{
    // Does nothing for a module whose library was never loaded.
    UnloadModule();
}

void TRSXModuleList::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    Clear();
    ForEachPluginEntry(config, node, "RsxPlugins", "RsxPlugin",
                       [&](const std::string& name, const std::string& path, const xml::Element* plugin)
                       { Add(name, path, config.ReadString(plugin, "Description", "")); });
}

void TRSXModuleList::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* plugins = config.LocateNode(node, "RsxPlugins", true);
    // Without emptying the element first, each save would append another full set of entries to
    // the old one.
    config.EmptyNode(plugins);
    for (const auto& entry : m_modules.Entries())
    {
        xml::Element* plugin = config.AppendNode(plugins, "RsxPlugin");
        config.AppendValue(plugin, "Name", entry.module->Name);
        config.AppendValue(plugin, "Path", entry.module->FileName);
        config.AppendValue(plugin, "Description", entry.module->Description);
    }
}

int32_t TRSXModuleList::Add(const std::string& name, const std::string& fileName, const std::string& description)
{
    auto module = std::make_unique<TRsxModule>();
    module->Name = name;
    module->FileName = fileName;
    module->Description = description;
    return m_modules.Add(name, std::move(module));
}

void TRSXModuleList::Assign(const TRSXModuleList& other)
{
    // Assigning the list to itself would otherwise clear the entries before the loop could read
    // them.
    if (&other == this)
        return;
    Clear();
    for (const auto& entry : other.m_modules.Entries())
        Add(entry.module->Name, entry.module->FileName, entry.module->Description);
}

void TRSXModuleList::DeleteItem(int32_t index)
{
    m_modules.Delete(index);
}

void TRSXModuleList::Move(int32_t from, int32_t to)
{
    m_modules.Move(from, to);
}

int32_t TRSXModuleList::IndexOfName(std::string_view name) const
{
    return m_modules.IndexOfName(name);
}

TRsxModule* TRSXModuleList::GetRsxModule(int32_t index) const noexcept
{
    return m_modules.Get(index);
}

bool TRSXModuleList::LoadModule(std::string_view name)
{
    // An unknown name gives -1, for which GetRsxModule returns null and the load reports false.
    return LoadModuleByIndex(IndexOfName(name));
}

bool TRSXModuleList::LoadModuleByIndex(int32_t index)
{
    TRsxModule* module = GetRsxModule(index);
    return module != nullptr && module->LoadModule();
}

uint32_t TRSXModuleList::ComputeSignature(uint32_t seed) const
{
    for (const auto& entry : m_modules.Entries())
    {
        // Each result seeds the next call, so the value covers all entries in list order; an empty
        // list returns the seed unchanged.
        seed = config::StringSignature(seed, entry.module->Name);
        seed = config::StringSignature(seed, entry.module->FileName);
        seed = config::StringSignature(seed, entry.module->Description);
    }
    return seed;
}

TRSXModuleList& ConfiguredSearchPlugins()
{
    // Built on the first call, so it doesn't depend on the order in which other files' static
    // objects are initialised.
    static TRSXModuleList s_modules;
    return s_modules;
}

void InstallSearchPlugins(config::ConfigChainHooks& hooks)
{
    // First of the kinds: search, packer, content, file-system, lister.
    config::SectionOwner& owner = hooks.owners.plugins[0];
    // The hooks capture nothing and look the list up when they run, so installing them neither
    // builds nor loads it.
    owner.load = [](const foundation::TXmlConfig& config, const xml::Element* plugins)
    { ConfiguredSearchPlugins().Load(config, plugins); };
    owner.save = [](foundation::TXmlConfig& config, xml::Element* plugins)
    { ConfiguredSearchPlugins().Save(config, plugins); };
    s_installed = true;
}

bool SearchPluginsInstalled()
{
    return s_installed;
}

} // namespace filesources
