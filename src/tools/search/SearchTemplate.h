// Saved searches: a named criteria record with its prepared checks, the program's one list of them
// and its store below "SearchTemplates" in the main configuration file. A mask that begins with ">"
// names a template; the template then answers for the mask wherever one is accepted.
#pragma once

#include "config/FileServices.h"
#include "filesources/SearchTemplate.h"
#include "tools/search/FindFiles.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}
namespace config
{
struct ConfigChainHooks;
}
namespace rtl
{
class TStringList;
}

namespace search
{

using config::IsMaskSearchTemplate;

// One template serves the panels, the colouring, the tool tips and the copy filter alike. Once its
// record is set it is only read, from any thread: a relative age is worked out in each call.
class TSearchTemplate final
    : public filesources::TSearchTemplate
    , public config::ISearchTemplate
{
public:
    TSearchTemplate() = default;

    const std::string& GetTemplateName() const noexcept { return m_name; }
    void SetTemplateName(std::string name) { m_name = std::move(name); }
    const TSearchTemplateRec& SearchRecord() const noexcept { return m_record; }
    // A copy of the record; the checks are made again.
    void SetSearchRecord(const TSearchTemplateRec& record);
    void MakeFileChecks();
    const TFindFileChecks& FileChecks() const noexcept { return m_checks; }

    // With a not-older-than criterion the range ends at the clock's now (foundation::LocalNow).
    bool CheckFile(const filesources::TFile& file) const;
    std::unique_ptr<TSearchTemplate> CloneTemplate() const;

    // The copy filter's view.
    int SearchDepth() const override { return m_record.SearchDepth; }
    std::unique_ptr<filesources::TFindFileChecks> PrepareChecks() const override;
    std::string TemplateName() const override { return m_name; }

    // The colouring's and the panels' view. A file that is no file-model entry is tested by its name
    // and kind only.
    std::unique_ptr<config::ISearchTemplate> Clone() const override;
    bool CheckFile(const config::IFileInfo& file) const override;

private:
    std::string m_name;
    TSearchTemplateRec m_record;
    TFindFileChecks m_checks;
};

class TSearchTemplateList final : public config::ISearchTemplateList
{
public:
    int Count() const noexcept { return static_cast<int>(m_templates.size()); }
    TSearchTemplate* GetTemplate(int index) const { return m_templates.at(static_cast<size_t>(index)).get(); }
    void Add(std::unique_ptr<TSearchTemplate> searchTemplate);
    void DeleteTemplate(int index);
    void Clear() noexcept { m_templates.clear(); }

    // A leading ">" is dropped; the first template whose name equals the rest, ASCII letters compared
    // without regard to case.
    TSearchTemplate* FindTemplate(std::string_view name) const;
    const config::ISearchTemplate* TemplateByName(std::string_view name) const override { return FindTemplate(name); }
    void LoadToStringList(rtl::TStringList& list) const;

    // Below `root`. A value out of range or that does not convert reads as the key's default and is
    // reported in the debug log; the rest still loads. Loading never raises.
    void LoadFromXml(const foundation::TXmlConfig& config, const xml::Element* root);
    void SaveToXml(foundation::TXmlConfig& config, xml::Element* root) const;

private:
    std::vector<std::unique_ptr<TSearchTemplate>> m_templates;
};

// The program's list, from the settings' creation to shutdown. Changed on the main thread only.
TSearchTemplateList& SearchTemplates();

// The configuration loads and saves the program's list with the main file.
// The configuration loads and saves the program's list with the main file; after every load the
// content plug-ins that the templates' conditions name are loaded too, as a condition never loads one.
void InstallSearchTemplates(config::ConfigChainHooks& hooks);
// Loads those of `modules` that the templates searching with content plug-ins name.
void LoadTemplateContentPlugins(const TSearchTemplateList& templates, TWDXModuleList& modules);

} // namespace search
