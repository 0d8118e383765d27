/*
 * Builds the tip text of a file from the program's templates and the system's info tip. The free
 * GetFileInfoToolTip decides by source and mode which of the two are asked, and the method of the
 * same name walks the template list and fills in the first match. List order is therefore
 * priority, and whatever reorders the list changes which tip a file gets. One global list is tied
 * to the main configuration through hooks, and the system's tip comes from a replaceable function.
 */
#include "fileviews/FileViewToolTips.h"

#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/Crc32.h"
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSource.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/DebugLog.h"
#include "foundation/Masks.h"

#include <algorithm>

namespace fileviews
{

namespace
{

constexpr std::string_view kLineBreak = "\r\n";

// A function-local static is built on first use, so the function can be set or read during static
// initialisation in other translation units.
TShellInfoTipFunction& ShellInfoTip()
{
    static TShellInfoTipFunction s_function;
    return s_function;
}

// Turns the two characters backslash and "n" into CR LF and copies all else: the four characters
// a\nb come out as a, CR, LF, b. A backslash at the very end has no partner and stays as it is.
std::string ReplaceLineBreakMarks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            result += kLineBreak;
            // Steps over the "n"; the loop's own increment steps over the backslash.
            ++i;
        }
        else
            result += text[i];
    }
    return result;
}

// The text files of sources that other programs can't open get: their time and sizes.
std::string DefaultToolTip(const filesources::TFile& file)
{
    std::vector<std::string> lines;
    const auto add = [&lines](const filesources::TFileProperty& property) {
        lines.push_back(property.GetDescription() + ": " +
                        property.Format(filesources::DefaultFilePropertyFormatter()));
    };
    // A time of zero counts as unknown and gives no line, as does a size property that is absent
    // or not valid.
    if (const auto* time = file.GetModificationTimeProperty(); time && time->GetValue() != 0)
        add(*time);
    if (const auto* size = file.GetSizeProperty(); size && size->IsValid())
        add(*size);
    if (const auto* compressed = file.GetCompressedSizeProperty(); compressed && compressed->IsValid())
        add(*compressed);
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : std::string(kLineBreak)) + line;
    return text;
}

// The two tips one below the other; an empty one adds no line.
std::string JoinTips(const std::string& first, const std::string& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    return first + std::string(kLineBreak) + second;
}

} // namespace

std::unique_ptr<THintItem> THintItem::Clone() const
{
    auto item = std::make_unique<THintItem>();
    item->Name = Name;
    item->Mask = Mask;
    item->Hint = Hint;
    return item;
}

void TFileInfoToolTip::Assign(const TFileInfoToolTip& source)
{
    // Without this test, assigning a list to itself would clear the items it is about to clone.
    if (&source == this)
        return;
    Clear();
    for (const std::unique_ptr<THintItem>& item : source.m_items)
        m_items.push_back(item->Clone());
}

int TFileInfoToolTip::AddHintItem(std::unique_ptr<THintItem> item)
{
    m_items.push_back(std::move(item));
    // The index holds only until the next insertion, sort, load or clear.
    return static_cast<int>(m_items.size()) - 1;
}

void TFileInfoToolTip::InsertHintItem(int index, std::unique_ptr<THintItem> item)
{
    // Clamps the place into the list: with 3 items, -1 inserts at 0 and 10 appends at 3. The lower
    // bound comes before the cast, since a negative int would turn into a huge size_t.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

void TFileInfoToolTip::Sort()
{
    // Templates of the same name keep their relative order, and with it their priority among each
    // other.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<THintItem>& a, const std::unique_ptr<THintItem>& b)
                     { return a->Name < b->Name; });
}

uint32_t TFileInfoToolTip::ComputeSignature(uint32_t seed) const
{
    // Each text continues from the CRC of the one before, so the signature depends on the order of
    // the items too. An empty list returns the seed unchanged.
    uint32_t crc = seed;
    for (const std::unique_ptr<THintItem>& item : m_items)
        for (const std::string* text : {&item->Name, &item->Mask, &item->Hint})
            if (!text->empty())
                crc = config::UpdateCrc32(crc, *text);
    return crc;
}

void TFileInfoToolTip::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    // Clearing comes first, so a node without "CustomFields" leaves an empty list and not the old
    // one.
    Clear();
    const xml::Element* fields = config.LocateNode(node, "CustomFields", false);
    if (fields == nullptr)
        return;
    for (const xml::Node* child = fields->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* field = child->AsElement();
        if (field == nullptr || field->Name() != "CustomField")
            continue;
        auto item = std::make_unique<THintItem>();
        // The item joins the list only when all three reads succeed; otherwise the unique_ptr
        // frees the partly filled one at the end of the pass.
        if (config.TryReadString(field, "Name", item->Name) && config.TryReadString(field, "Mask", item->Mask) &&
            config.TryReadString(field, "Hint", item->Hint))
            m_items.push_back(std::move(item));
        else
            foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(field), ".");
    }
}

void TFileInfoToolTip::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* fields = config.LocateNode(node, "CustomFields", true);
    // Drops the entries of an earlier save, which would otherwise stay in front of the ones
    // appended below.
    config.EmptyNode(fields);
    for (const std::unique_ptr<THintItem>& item : m_items)
    {
        xml::Element* field = config.AppendNode(fields, "CustomField");
        config.AppendValue(field, "Name", item->Name);
        config.AppendValue(field, "Mask", item->Mask);
        config.AppendValue(field, "Hint", item->Hint);
    }
}

bool TFileInfoToolTip::LoadFromFile(const std::string& fileName, const config::IConfigFiles& files)
{
    foundation::TXmlConfig config;
    if (!config::TryLoadXmlFile(files, config, fileName))
        return false;
    // A file that loads but has no "ToolTips" leaves the list untouched and still returns true;
    // only a failed load returns false.
    if (const xml::Element* toolTips = config.LocateNode(config.GetRootNode(), "ToolTips", false))
        Load(config, toolTips);
    return true;
}

bool TFileInfoToolTip::SaveToFile(const std::string& fileName, config::IConfigFiles& files) const
{
    foundation::TXmlConfig config;
    Save(config, config.LocateNode(config.GetRootNode(), "ToolTips", true));
    return config::SaveXmlFile(files, config, fileName);
}

std::string TFileInfoToolTip::GetFileInfoToolTip(filesources::IFileSource& fileSource, filesources::TFile& file,
                                                 const config::ISearchTemplateList* templates) const
{
    // The first match ends the search even if its hint comes out empty, so narrow masks must stand
    // before broad ones.
    for (const std::unique_ptr<THintItem>& item : m_items)
    {
        if (config::IsMaskSearchTemplate(item->Mask) && templates != nullptr)
        {
            // Drops the leading ">", so the mask ">Big" looks up the template named "Big".
            const config::ISearchTemplate* found = templates->TemplateByName(item->Mask.substr(1));
            if (found != nullptr && found->CheckFile(TFileInfo(file)))
                return filesources::FormatFileFunctions(item->Hint, file, fileSource);
        }
        if (foundation::MaskListMatches(file.GetName(), item->Mask, ";", 0))
            return filesources::FormatFileFunctions(item->Hint, file, fileSource);
    }
    return {};
}

TFileInfoToolTip& gFileInfoToolTip()
{
    static TFileInfoToolTip s_toolTips;
    return s_toolTips;
}

void InstallFileInfoToolTips(config::ConfigChainHooks& hooks)
{
    // The hooks capture nothing and fetch the global list when they run.
    hooks.owners.toolTips.load = [](const foundation::TXmlConfig& config, const xml::Element* node)
    { gFileInfoToolTip().Load(config, node); };
    hooks.owners.toolTips.save = [](foundation::TXmlConfig& config, xml::Element* node)
    { gFileInfoToolTip().Save(config, node); };
}

void SetShellInfoTipFunction(TShellInfoTipFunction function)
{
    ShellInfoTip() = std::move(function);
}

const TShellInfoTipFunction& ShellInfoTipFunction()
{
    return ShellInfoTip();
}

std::string GetFileInfoToolTip(filesources::IFileSource& fileSource, filesources::TFile& file, int32_t mode,
                               const TFileInfoToolTip& templates, const config::ISearchTemplateList* searchTemplates)
{
    // The mode has no say for such sources: neither the templates nor the system is asked.
    if (!fileSource.GetProperties().Contains(filesources::fspDirectAccess))
        return DefaultToolTip(file);
    // Both tips are lambdas, so only what the mode needs is computed: mode 2 asks the system only
    // after an empty program tip, and mode 4 never touches the templates.
    const auto program = [&]
    { return ReplaceLineBreakMarks(templates.GetFileInfoToolTip(fileSource, file, searchTemplates)); };
    const auto system = [&] { return ShellInfoTip() ? ShellInfoTip()(file.GetPath(), file.GetName()) : std::string(); };
    switch (mode)
    {
    case 0:
        // C++ leaves open which argument is evaluated first, so the two tips must not depend on
        // each other; only their places in the text are fixed.
        return JoinTips(program(), system());
    case 1:
        return JoinTips(system(), program());
    case 2:
        if (std::string tip = program(); !tip.empty())
            return tip;
        return system();
    case 3:
        return program();
    case 4:
        return system();
    default:
        return {};
    }
}

} // namespace fileviews
