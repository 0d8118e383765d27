/*
 * Keeps the named search templates, moves them between memory and the XML configuration and tests
 * files against them. Loading turns each Template element into a record, replacing invalid entries
 * by defaults, and SetSearchRecord derives the prepared checks from it. Saving writes the records
 * back under the same keys, so ReadRecord and WriteRecord have to change together. Tests use the
 * prepared checks, except that a relative age gets its time window anew at each call.
 * InstallSearchTemplates ties the one shared list to loading and saving, and afterwards has the
 * content plug-ins that the templates name loaded.
 */
#include "tools/search/SearchTemplate.h"

#include "config/ConfigChain.h"
#include "config/SettingsUtils.h"
#include "filesources/File.h"
#include "foundation/DebugLog.h"
#include "foundation/LocalClock.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/xml/XmlDom.h"
#include "tools/search/ContentPlugins.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace search
{

namespace
{

// The prepared checks of one copy run: the template's record and checks, copied so that the run keeps
// them however the template changes meanwhile.
class TTemplateChecks final : public filesources::TFindFileChecks
{
public:
    explicit TTemplateChecks(const search::TSearchTemplate& source)
        : m_template(source.CloneTemplate())
    {
    }
    // The directory tests go straight to the prepared checks, while CheckFile goes through the
    // template, which works out the time window of a relative age.
    bool CheckDirectoryName(std::string_view name) const override
    {
        return search::CheckDirectoryName(m_template->FileChecks(), name);
    }
    bool CheckDirectoryNameEx(std::string_view fullPath, std::string_view rootDir) const override
    {
        return search::CheckDirectoryNameEx(m_template->FileChecks(), fullPath, rootDir);
    }
    bool CheckFile(const filesources::TFile& file) const override { return m_template->CheckFile(file); }

private:
    std::unique_ptr<search::TSearchTemplate> m_template;
};

void ReportInvalid(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key)
{
    // The lookup does not create the element. If it is not there, the path of its parent is logged
    // instead.
    const xml::Element* element = config.LocateNode(node, key, false);
    foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(element ? element : node));
}

// The stored value when it parses and `valid` accepts it; else the default, reported. A missing
// element is no fault.
template <typename T, typename Parse, typename Valid>
T ReadChecked(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key, T defaultValue,
              Parse parse, Valid valid)
{
    // Three outcomes: a missing element gives the default silently, a value that parses and passes
    // `valid` is returned, and everything else is logged and gives the default.
    std::string text;
    if (!config.TryReadString(node, key, text))
        return defaultValue;
    // Parsed into a variable of its own, so that a failed parse can't alter the default.
    T value{};
    if (parse(text, value) && valid(value))
        return value;
    ReportInvalid(config, node, key);
    return defaultValue;
}

// Both bounds are allowed values. With 0 to 4, as for the size unit, a stored 4 is kept while 5 is
// logged and replaced by the default.
int32_t ReadRanged(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key,
                   int32_t defaultValue, int32_t low, int32_t high)
{
    return ReadChecked(config, node, key, defaultValue, &foundation::TryParseInteger,
                       [low, high](int32_t value) { return value >= low && value <= high; });
}

int64_t ReadInt64Checked(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key,
                         int64_t defaultValue)
{
    return ReadChecked(config, node, key, defaultValue, &foundation::TryParseInt64, [](int64_t) { return true; });
}

// Infinity and NaN are rejected even if the parser accepts them, as comparisons with them would
// make a date limit meaningless.
double ReadFloatChecked(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key,
                        double defaultValue)
{
    return ReadChecked(config, node, key, defaultValue, &foundation::TryParseFloat,
                       [](double value) { return std::isfinite(value); });
}

// Stored as a number and truncated toward zero; a number no 32-bit count can hold is invalid.
int32_t ReadTruncated(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view key)
{
    // The limit is 2^31, exclusive, on both sides: 2147483647.9 is accepted and becomes
    // 2147483647, while 2147483648 and -2147483648 are invalid. NaN fails the comparison too, so
    // the cast below stays within its range.
    const double value = ReadChecked(config, node, key, 0.0, &foundation::TryParseFloat,
                                     [](double number)
                                     { return std::fabs(number) < double{std::numeric_limits<int32_t>::max()} + 1.0; });
    return static_cast<int32_t>(std::trunc(value));
}

// Numbers and date-times are written in the store's own float notation, which reads back whatever the
// user's locale; other values by their text.
std::string ValueToText(const TVariant& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return foundation::FloatToText(*number);
    return filesources::VariantToText(value);
}

// Reads what ValueToText wrote. Numbers and date-times are first tried in the store's float
// notation; if that fails, the text is converted by the field's type, as for the other types. If
// this fails as well, the entry is logged and the value is empty, but the condition itself is
// kept.
TVariant ReadValue(const foundation::TXmlConfig& config, const xml::Element* node, int32_t fieldType)
{
    const std::string text = config.ReadString(node, "Value", "");
    if (fieldType == ft_numeric_floating || IsDateTimeFieldType(fieldType))
    {
        double number = 0;
        if (foundation::TryParseFloat(text, number) && std::isfinite(number))
            return number;
    }
    try
    {
        TVariant value = StrToVariantByFieldType(text, fieldType);
        // A value that is no double passes as it is; a double has to be finite here too.
        if (const auto* number = std::get_if<double>(&value); number == nullptr || std::isfinite(*number))
            return value;
    }
    catch (const rtl::EConvertError&)
    {
    }
    ReportInvalid(config, node, "Value");
    return {};
}

// Maps three encoding names to the ones used now. The comparison is exact, including case, and any
// other name passes unchanged.
std::string ReplaceOldEncodingName(std::string text)
{
    if (text == "UTF-8BOM")
        return "UTF-8";
    if (text == "UCS-2LE")
        return "UTF-16LE";
    if (text == "UCS-2BE")
        return "UTF-16BE";
    return text;
}

// Builds a record from one Template element. Values that depend on a flag are read when the flag
// is set and otherwise keep the record's defaults. `now` stands in for an upper date limit that is
// missing or invalid.
TSearchTemplateRec ReadRecord(const foundation::TXmlConfig& config, const xml::Element* node, rtl::TDateTime now)
{
    TSearchTemplateRec r;
    const auto text = [&](std::string_view key, std::string_view fallback = {})
    { return config.ReadString(node, key, fallback); };
    const auto flag = [&](std::string_view key) { return config.ReadBool(node, key, false); };
    r.StartPath = text("StartPath");
    r.ExcludeDirectories = text("ExcludeDirectories");
    r.FilesMasks = text("FilesMasks", "*");
    r.ExcludeFiles = text("ExcludeFiles");
    // -1 is both the default and the lowest accepted value.
    r.SearchDepth = ReadRanged(config, node, "SearchDepth", -1, -1, std::numeric_limits<int32_t>::max());
    r.IsPartialNameSearch = flag("IsPartialNameSearch");
    r.RegExp = flag("RegExp");
    r.FollowSymLinks = flag("FollowSymLinks");
    r.FindInArchives = flag("FindInArchives");
    r.AttributesPattern = text("AttributesPattern");

    r.IsDateFrom = flag("IsDateFrom");
    r.IsDateTo = flag("IsDateTo");
    r.IsTimeFrom = flag("IsTimeFrom");
    r.IsTimeTo = flag("IsTimeTo");
    // Date and time share one stored value, so either flag is enough to read it.
    if (r.IsDateFrom || r.IsTimeFrom)
        r.DateTimeFrom = ReadFloatChecked(config, node, "DateTimeFrom", 0);
    if (r.IsDateTo || r.IsTimeTo)
        r.DateTimeTo = ReadFloatChecked(config, node, "DateTimeTo", now);
    r.IsNotOlderThan = flag("IsNotOlderThan");
    if (r.IsNotOlderThan)
    {
        // Fractions are cut off, so a stored 2.7 counts as 2.
        r.NotOlderThan = ReadTruncated(config, node, "NotOlderThan");
        r.NotOlderThanUnit = ReadRanged(config, node, "NotOlderThanUnit", 0, 0, 6);
    }
    r.IsFileSizeFrom = flag("IsFileSizeFrom");
    r.IsFileSizeTo = flag("IsFileSizeTo");
    if (r.IsFileSizeFrom)
        r.FileSizeFrom = ReadInt64Checked(config, node, "FileSizeFrom", 0);
    if (r.IsFileSizeTo)
        r.FileSizeTo = ReadInt64Checked(config, node, "FileSizeTo", kMaxFileSize);
    // Read whether or not a limit is set, as WriteRecord also stores it in every case. The one
    // unit applies to both limits.
    r.FileSizeUnit = ReadRanged(config, node, "FileSizeUnit", 0, 0, 4);

    r.IsFindText = flag("IsFindText");
    if (r.IsFindText)
        r.FindText = text("FindText");
    r.IsReplaceText = flag("IsReplaceText");
    if (r.IsReplaceText)
        r.ReplaceText = text("ReplaceText");
    r.HexValue = flag("HexValue");
    r.CaseSensitive = flag("CaseSensitive");
    r.NotContainingText = flag("NotContainingText");
    r.TextRegExp = flag("TextRegExp");
    r.TextEncoding = ReplaceOldEncodingName(text("TextEncoding"));
    r.OfficeXML = flag("OfficeXML");

    // Enabled is an attribute of the Duplicates element, while the criteria below are its child
    // elements.
    r.Duplicates = config.ReadAttrBool(node, "Duplicates/Enabled", false);
    if (r.Duplicates)
    {
        r.DuplicateName = flag("Duplicates/Name");
        r.DuplicateSize = flag("Duplicates/Size");
        r.DuplicateHash = flag("Duplicates/Hash");
        r.DuplicateContent = flag("Duplicates/Content");
    }
    r.SearchPlugin = text("SearchPlugin");

    r.ContentPlugin = config.ReadAttrBool(node, "ContentPlugins/Enabled", false);
    // The lookup does not create the element. Conditions are read only if the switch is on, just
    // as WriteRecord stores them only then.
    if (const xml::Element* plugins = config.LocateNode(node, "ContentPlugins", false); plugins && r.ContentPlugin)
    {
        r.ContentPluginCombine = config.ReadAttrBool(node, "ContentPlugins/Combine", true);
        for (const xml::Node* child = plugins->FirstChild(); child != nullptr; child = child->NextSibling())
        {
            // The children can include nodes that are no elements, such as comments or white
            // space; these and elements of other names are skipped.
            const xml::Element* plugin = child->AsElement();
            if (plugin == nullptr || plugin->Name() != "Plugin")
                continue;
            TPluginSearchRec condition;
            condition.Plugin = config.ReadString(plugin, "Name", "");
            condition.Field = config.ReadString(plugin, "Field", "");
            condition.UnitName = config.ReadString(plugin, "Unit", "");
            // Has to be read before the value, whose conversion depends on it. A type outside the
            // range becomes ft_string, and the value is then read as text.
            condition.FieldType = ReadRanged(config, plugin, "FieldType", ft_string, ft_numeric_32, ft_fulltextw);
            condition.Compare = ReadRanged(config, plugin, "Compare", poEqualCase, poEqualCase, poNotRegExpr);
            condition.Value = ReadValue(config, plugin, condition.FieldType);
            r.ContentPlugins.push_back(std::move(condition));
        }
    }
    return r;
}

// Appends without looking for existing entries, so `node` has to be empty; SaveToXml makes sure of
// that with fresh nodes. A value whose flag is off is not written, and the next load gives it the
// default.
void WriteRecord(foundation::TXmlConfig& config, xml::Element* node, const TSearchTemplateRec& r)
{
    config.AppendValue(node, "StartPath", r.StartPath);
    config.AppendValue(node, "ExcludeDirectories", r.ExcludeDirectories);
    config.AppendValue(node, "FilesMasks", r.FilesMasks);
    config.AppendValue(node, "ExcludeFiles", r.ExcludeFiles);
    config.AppendInteger(node, "SearchDepth", r.SearchDepth);
    config.AppendBool(node, "IsPartialNameSearch", r.IsPartialNameSearch);
    config.AppendBool(node, "RegExp", r.RegExp);
    config.AppendBool(node, "FollowSymLinks", r.FollowSymLinks);
    config.AppendBool(node, "FindInArchives", r.FindInArchives);
    config.AppendValue(node, "AttributesPattern", r.AttributesPattern);

    config.AppendBool(node, "IsDateFrom", r.IsDateFrom);
    config.AppendBool(node, "IsDateTo", r.IsDateTo);
    config.AppendBool(node, "IsTimeFrom", r.IsTimeFrom);
    config.AppendBool(node, "IsTimeTo", r.IsTimeTo);
    // The same condition as in ReadRecord: the value is written if at least one of the two flags
    // uses it.
    if (r.IsDateFrom || r.IsTimeFrom)
        config.AppendFloat(node, "DateTimeFrom", r.DateTimeFrom);
    if (r.IsDateTo || r.IsTimeTo)
        config.AppendFloat(node, "DateTimeTo", r.DateTimeTo);
    config.AppendBool(node, "IsNotOlderThan", r.IsNotOlderThan);
    if (r.IsNotOlderThan)
    {
        config.AppendInteger(node, "NotOlderThan", r.NotOlderThan);
        config.AppendInteger(node, "NotOlderThanUnit", r.NotOlderThanUnit);
    }
    config.AppendBool(node, "IsFileSizeFrom", r.IsFileSizeFrom);
    config.AppendBool(node, "IsFileSizeTo", r.IsFileSizeTo);
    if (r.IsFileSizeFrom)
        config.AppendInt64(node, "FileSizeFrom", r.FileSizeFrom);
    if (r.IsFileSizeTo)
        config.AppendInt64(node, "FileSizeTo", r.FileSizeTo);
    config.AppendInteger(node, "FileSizeUnit", r.FileSizeUnit);

    config.AppendBool(node, "IsFindText", r.IsFindText);
    if (r.IsFindText)
        config.AppendValue(node, "FindText", r.FindText);
    config.AppendBool(node, "IsReplaceText", r.IsReplaceText);
    if (r.IsReplaceText)
        config.AppendValue(node, "ReplaceText", r.ReplaceText);
    config.AppendBool(node, "HexValue", r.HexValue);
    config.AppendBool(node, "CaseSensitive", r.CaseSensitive);
    config.AppendBool(node, "NotContainingText", r.NotContainingText);
    config.AppendBool(node, "TextRegExp", r.TextRegExp);
    config.AppendValue(node, "TextEncoding", r.TextEncoding);
    config.AppendBool(node, "OfficeXML", r.OfficeXML);

    // The element is written even when the duplicate search is off, so that the file states the
    // switch explicitly.
    xml::Element* duplicates = config.AppendNode(node, "Duplicates");
    config.WriteAttrBool(duplicates, "Enabled", r.Duplicates);
    if (r.Duplicates)
    {
        config.AppendBool(duplicates, "Name", r.DuplicateName);
        config.AppendBool(duplicates, "Size", r.DuplicateSize);
        config.AppendBool(duplicates, "Hash", r.DuplicateHash);
        config.AppendBool(duplicates, "Content", r.DuplicateContent);
    }
    config.AppendValue(node, "SearchPlugin", r.SearchPlugin);

    xml::Element* plugins = config.AppendNode(node, "ContentPlugins");
    config.WriteAttrBool(plugins, "Enabled", r.ContentPlugin);
    // Conditions that are switched off are not stored. Because of this return, an entry that does
    // not belong to the content plug-ins has to be written further up.
    if (!r.ContentPlugin)
        return;
    config.WriteAttrBool(plugins, "Combine", r.ContentPluginCombine);
    for (const TPluginSearchRec& condition : r.ContentPlugins)
    {
        xml::Element* plugin = config.AppendNode(plugins, "Plugin");
        config.AppendValue(plugin, "Name", condition.Plugin);
        config.AppendValue(plugin, "Field", condition.Field);
        config.AppendValue(plugin, "Unit", condition.UnitName);
        config.AppendInteger(plugin, "FieldType", condition.FieldType);
        config.AppendInteger(plugin, "Compare", condition.Compare);
        // Goes through ValueToText so that ReadValue can read numbers back under another locale.
        config.AppendValue(plugin, "Value", ValueToText(condition.Value));
    }
}

// A file that is no file-model entry, as far as its name and kind tell.
std::unique_ptr<filesources::TFile> FileFromInfo(const config::IFileInfo& info)
{
    auto file = std::make_unique<filesources::TFile>();
    // The attributes are set for a directory alone. Size and time are not filled in from `info`,
    // so conditions on them see what a new TFile holds.
    if (info.IsDirectory())
        file->SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(0x10));
    file->SetName(info.GetName());
    return file;
}

} // namespace

// Record and checks change together, because CheckFile and the clones use m_checks without
// comparing it with the record.
void TSearchTemplate::SetSearchRecord(const TSearchTemplateRec& record)
{
    m_record = record;
    MakeFileChecks();
}

void TSearchTemplate::MakeFileChecks()
{
    SearchTemplateToChecks(m_record, m_checks);
}

// Without a relative age the prepared checks are used directly and nothing is copied. With one,
// the time range is worked out for each file: a file tested an hour later meets a window that ends
// an hour later.
bool TSearchTemplate::CheckFile(const filesources::TFile& file) const
{
    if (!m_record.IsNotOlderThan)
        return search::CheckFile(m_record, m_checks, file);
    // Workers share the template: the window that ends now belongs to this call alone.
    TFindFileChecks checks = m_checks;
    // Overwrites the date range in the local copy, so the method changes no member and stays const
    // in effect.
    DateTimeRangeToChecks(m_record, checks, foundation::LocalNow());
    return search::CheckFile(m_record, checks, file);
}

// Copies the prepared checks instead of building them again from the record. A new data member of
// the class needs a line here, or clones lose it.
std::unique_ptr<TSearchTemplate> TSearchTemplate::CloneTemplate() const
{
    auto copy = std::make_unique<TSearchTemplate>();
    copy->m_name = m_name;
    copy->m_record = m_record;
    copy->m_checks = m_checks;
    return copy;
}

// The result owns a clone of the template and so can outlive it.
std::unique_ptr<filesources::TFindFileChecks> TSearchTemplate::PrepareChecks() const
{
    return std::make_unique<TTemplateChecks>(*this);
}

std::unique_ptr<config::ISearchTemplate> TSearchTemplate::Clone() const
{
    return CloneTemplate();
}

bool TSearchTemplate::CheckFile(const config::IFileInfo& file) const
{
    // A real entry is tested with everything it knows. Otherwise a temporary file is built, which
    // lives until the call in the return statement is finished.
    if (const filesources::TFile* entry = file.GetFile())
        return CheckFile(*entry);
    return CheckFile(*FileFromInfo(file));
}

// Takes ownership. Duplicate names are not refused; FindTemplate then returns the one added first.
void TSearchTemplateList::Add(std::unique_ptr<TSearchTemplate> searchTemplate)
{
    m_templates.push_back(std::move(searchTemplate));
}

// Destroys the template, so pointers to it from FindTemplate become invalid, and the indexes of
// the later ones drop by one. An index outside 0 to Count() - 1 throws before anything is changed.
void TSearchTemplateList::DeleteTemplate(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TSearchTemplateList::DeleteTemplate");
    m_templates.erase(m_templates.begin() + static_cast<std::ptrdiff_t>(index));
}

// Accepts the bare name as well as the form that IsMaskSearchTemplate recognizes, whose first
// character is removed. Case is ignored for ASCII letters alone, so accented letters have to match
// exactly. The list keeps ownership of the result; null means not found.
TSearchTemplate* TSearchTemplateList::FindTemplate(std::string_view name) const
{
    if (IsMaskSearchTemplate(name))
        name.remove_prefix(1);
    for (const std::unique_ptr<TSearchTemplate>& searchTemplate : m_templates)
        if (rtl::EqualsIgnoringAsciiCase(searchTemplate->GetTemplateName(), name))
            return searchTemplate.get();
    return nullptr;
}

void TSearchTemplateList::LoadToStringList(rtl::TStringList& list) const
{
    list.Clear();
    for (const std::unique_ptr<TSearchTemplate>& searchTemplate : m_templates)
        list.Add(searchTemplate->GetTemplateName());
}

// Replaces the whole list. It is cleared before the lookup, so a configuration without the element
// leaves it empty and does not keep the former templates.
void TSearchTemplateList::LoadFromXml(const foundation::TXmlConfig& config, const xml::Element* root)
{
    Clear();
    const xml::Element* node = config.LocateNode(root, "SearchTemplates", false);
    if (node == nullptr)
        return;
    // Taken once, so that all templates of one load get the same default for a missing upper date
    // limit.
    const rtl::TDateTime now = foundation::LocalNow();
    for (const xml::Node* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* element = child->AsElement();
        if (element == nullptr || element->Name() != "Template")
            continue;
        auto searchTemplate = std::make_unique<TSearchTemplate>();
        // A template without a name is loaded too, with an empty one.
        searchTemplate->SetTemplateName(config.ReadString(element, "Name", ""));
        searchTemplate->SetSearchRecord(ReadRecord(config, element, now));
        Add(std::move(searchTemplate));
    }
}

void TSearchTemplateList::SaveToXml(foundation::TXmlConfig& config, xml::Element* root) const
{
    // Here the lookup creates the element if it is missing. Emptying it next removes templates
    // deleted since the last save and keeps the others from being stored twice.
    xml::Element* node = config.LocateNode(root, "SearchTemplates", true);
    config.EmptyNode(node);
    for (const std::unique_ptr<TSearchTemplate>& searchTemplate : m_templates)
    {
        xml::Element* element = config.AppendNode(node, "Template");
        config.AppendValue(element, "Name", searchTemplate->GetTemplateName());
        WriteRecord(config, element, searchTemplate->SearchRecord());
    }
}

// Created at the first call, which makes it independent of the order in which other static objects
// are set up.
TSearchTemplateList& SearchTemplates()
{
    static TSearchTemplateList s_templates;
    return s_templates;
}

// Sets the load and save hooks outright but extends afterLoad: the earlier hook is moved into the
// new one and runs first. Each further call on the same hooks would add another layer that loads
// the plug-ins again.
void InstallSearchTemplates(config::ConfigChainHooks& hooks)
{
    hooks.owners.searchTemplates.load = [](const foundation::TXmlConfig& config, const xml::Element* root)
    { SearchTemplates().LoadFromXml(config, root); };
    hooks.owners.searchTemplates.save = [](foundation::TXmlConfig& config, xml::Element* root)
    { SearchTemplates().SaveToXml(config, root); };
    hooks.owners.afterLoad = [earlier = std::move(hooks.owners.afterLoad)]
    {
        // There may have been no earlier hook, and an empty one can't be called.
        if (earlier)
            earlier();
        // Runs after loading, since the names of the plug-ins come from the templates just read.
        // Without a module list there is nothing to load into.
        if (TWDXModuleList* modules = ContentModules())
            LoadTemplateContentPlugins(SearchTemplates(), *modules);
    };
}

// Collects the plug-in names of the templates and leaves the choice of what to load to the
// function of the same name in config. That one knows just the IContentPluginList interface, so
// the module list is wrapped in a local adapter.
void LoadTemplateContentPlugins(const TSearchTemplateList& templates, TWDXModuleList& modules)
{
    struct Plugins final : config::IContentPluginList
    {
        // A reference, not a copy: modules loaded through the adapter are loaded in the caller's
        // list.
        TWDXModuleList& modules;
        explicit Plugins(TWDXModuleList& list)
            : modules(list)
        {
        }
        int IndexOfName(std::string_view name) const override { return modules.IndexOfName(name); }
        bool IsLoaded(int index) const override
        {
            const TWDXModule* module = modules.GetWdxModule(index);
            // An index without a module counts as not loaded.
            return module != nullptr && module->IsLoaded();
        }
        bool LoadModule(int index) override { return modules.LoadModuleByIndex(index); }
    } plugins(modules);
    std::vector<config::TemplateContentPlugins> named;
    for (int i = 0; i < templates.Count(); ++i)
    {
        const TSearchTemplateRec& record = templates.GetTemplate(i)->SearchRecord();
        // Templates with their content plug-ins switched off are passed on as well, together with
        // the switch. Names used by several conditions are not merged here.
        config::TemplateContentPlugins entry{record.ContentPlugin, {}};
        for (const TPluginSearchRec& condition : record.ContentPlugins)
            entry.pluginNames.push_back(condition.Plugin);
        named.push_back(std::move(entry));
    }
    // The namespace has to be written out, as this function has the same name.
    config::LoadTemplateContentPlugins(named, plugins);
}

} // namespace search
