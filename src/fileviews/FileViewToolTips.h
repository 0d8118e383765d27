// File info tool tips: templates chosen by file mask or search template whose text, with file
// functions filled in, is the tip of a file in a panel; beside them the system's own info tip, mixed
// as "ActualToolTipMode" says. The templates are one global list that the main configuration loads
// and saves under "ToolTips", and that can be exported to and imported from a file of its own.
#pragma once

#include "foundation/XmlConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace config
{
class IConfigFiles;
class ISearchTemplateList;
struct ConfigChainHooks;
} // namespace config
namespace filesources
{
class IFileSource;
class TFile;
} // namespace filesources

namespace fileviews
{

// One template.
class THintItem
{
public:
    std::string Name; // shown in the options
    std::string Mask; // masks separated by ";", or ">" and a search template's name
    std::string Hint; // the tip, with file-function references and "\n" for line breaks

    std::unique_ptr<THintItem> Clone() const;
};

class TFileInfoToolTip
{
public:
    TFileInfoToolTip() = default;
    TFileInfoToolTip(const TFileInfoToolTip&) = delete;
    TFileInfoToolTip& operator=(const TFileInfoToolTip&) = delete;

    void Clear() noexcept { m_items.clear(); }
    // Clones of every item of `source`, in place of the own.
    void Assign(const TFileInfoToolTip& source);
    int AddHintItem(std::unique_ptr<THintItem> item);
    void InsertHintItem(int index, std::unique_ptr<THintItem> item);
    THintItem& GetHintItem(int index) const { return *m_items.at(static_cast<size_t>(index)); }
    // In priority order: the first matching template gives the text.
    const std::vector<std::unique_ptr<THintItem>>& HintItemList() const noexcept { return m_items; }
    // By name, byte-wise.
    void Sort();
    // The CRC-32 from `seed` over every non-empty name, mask and hint in order: a change shows as a
    // different signature.
    uint32_t ComputeSignature(uint32_t seed) const;

    // Below `node`, in "CustomFields"; an entry lacking one of its three texts is skipped with a line
    // in the debug log.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;
    // A file whose root holds "ToolTips", in `files` (the program passes config::SystemConfigFiles()).
    // Both return false on failure, which goes to the debug log; a file that doesn't load leaves the
    // list as it was.
    bool LoadFromFile(const std::string& fileName, const config::IConfigFiles& files);
    bool SaveToFile(const std::string& fileName, config::IConfigFiles& files) const;

    // The filled-in text of the first template that matches the file; empty when none does.
    // Masks beginning with ">" look the template up in `templates` (null: none).
    std::string GetFileInfoToolTip(filesources::IFileSource& fileSource, filesources::TFile& file,
                                   const config::ISearchTemplateList* templates) const;

private:
    std::vector<std::unique_ptr<THintItem>> m_items;
};

// The program's templates, loaded and saved with the main configuration.
TFileInfoToolTip& gFileInfoToolTip();
// Makes the main configuration load and save the program's templates.
void InstallFileInfoToolTips(config::ConfigChainHooks& hooks);

// The system's info tip for a file in a folder; empty when it has none.
using TShellInfoTipFunction = std::function<std::string(const std::string& folder, const std::string& name)>;
// Unset: no system tips (until the shell sources give them).
void SetShellInfoTipFunction(TShellInfoTipFunction function);
const TShellInfoTipFunction& ShellInfoTipFunction();

// The tip of a file of a view: the properties of a file in a source without direct access, otherwise
// the template's and the system's tips mixed by `mode` (0 the program's then the system's, 1 the
// reverse, 2 the program's else the system's, 3 the program's only, 4 the system's only).
std::string GetFileInfoToolTip(filesources::IFileSource& fileSource, filesources::TFile& file, int32_t mode,
                               const TFileInfoToolTip& templates, const config::ISearchTemplateList* searchTemplates);

} // namespace fileviews
