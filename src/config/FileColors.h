// File colouring: an ordered list of rules, each a set of masks with an optional attribute pattern
// or the name of a saved search template, with one colour per theme. The first rule a file satisfies
// gives its colour.
//
// How the threads meet: file lists are built on workers as well as on the window thread, and all of
// them ask GetColorBy. The rules themselves never change once published; the window thread changes
// the list by publishing a new list of rules under a short lock, and a reader matches against the
// list it took at the start of its call. A worker therefore sees the old list or the new one, never
// half of each, and a rule it is looking at stays alive until it lets go of the list.
#pragma once

#include "config/FileServices.h"
#include "config/WindowColor.h"
#include "foundation/Masks.h"
#include "foundation/XmlConfig.h"
#include "platform/json/Json.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace config
{

class TMaskItem
{
public:
    TMaskItem() = default;
    TMaskItem(const TMaskItem&) = delete;
    TMaskItem& operator=(const TMaskItem&) = delete;

    const std::string& Masks() const noexcept { return m_masks; }
    const std::string& Attributes() const noexcept { return m_attributes; }
    bool HasTemplate() const noexcept { return m_template != nullptr; }

    // A text starting with ">" names a search template, which is copied now from `templates`
    // (none: the rule never matches); any other text is a ";"-separated mask list.
    void SetMasks(std::string_view text, const ISearchTemplateList* templates);
    void SetAttributes(std::string_view text);

    // At the style index of this moment.
    TColor GetColor() const;
    void SetColor(TColor color);

    void Assign(const TMaskItem& source, const ISearchTemplateList* templates);
    std::unique_ptr<TMaskItem> Clone(const ISearchTemplateList* templates) const;

    // Runs on file-list workers: reads the rule only.
    bool Matches(const IFileInfo& file, bool hasAttributes, std::string_view attributes) const;

    std::array<TColor, 2> colors = {kDefaultColor, kDefaultColor};
    std::string name;

private:
    std::string m_masks;
    std::string m_attributes;
    std::unique_ptr<foundation::TMaskList> m_compiledMasks;
    std::unique_ptr<foundation::TMaskList> m_compiledAttributes;
    std::unique_ptr<ISearchTemplate> m_template;
};

class TColorExt
{
public:
    using Rules = std::vector<std::shared_ptr<const TMaskItem>>;

    // `templates` answers the ">name" rules; it may be null (such rules then never match).
    explicit TColorExt(const ISearchTemplateList* templates = nullptr);

    const ISearchTemplateList* SearchTemplates() const noexcept { return m_templates; }
    // Before the rules are loaded: rules read afterwards resolve their template names there.
    void SetSearchTemplates(const ISearchTemplateList* templates) noexcept { m_templates = templates; }

    // The list as it is now; it stays valid (and unchanged) while the caller holds it.
    std::shared_ptr<const Rules> Snapshot() const;
    size_t Count() const { return Snapshot()->size(); }
    std::shared_ptr<const TMaskItem> GetItem(size_t index) const { return Snapshot()->at(index); }

    // Window thread only, like every change below.
    void Add(std::unique_ptr<TMaskItem> rule);
    void SetItem(size_t index, std::unique_ptr<TMaskItem> rule);
    void Delete(size_t index);
    void Clear();
    // Takes the other list's rules as they are (the options page hands back its edited copy).
    void Assign(const TColorExt& other);

    // Any thread. kDefaultColor when no rule matches.
    TColor GetColorBy(const IFileInfo& file) const;
    int32_t StyleIndex() const noexcept { return m_styleIndex.load(std::memory_order_relaxed); }
    void UpdateStyle();

    void SaveToJson(json::Value& root) const;
    // Appends the rules of "FileColors". Raises rtl::EInvalidCast for an element that is no
    // object or whose "Colors" holds fewer than two numbers; the rules before it are kept.
    void LoadFromJson(const json::Value& root);
    // The older form inside the main file's Colors element; clears the list first.
    void LoadLegacyXml(const foundation::TXmlConfig& config, const xml::Element* colors);
    void DeleteLegacyXml(foundation::TXmlConfig& config, xml::Element* colors);

private:
    void Publish(std::shared_ptr<const Rules> rules);

    const ISearchTemplateList* m_templates;
    mutable std::mutex m_lock;
    std::shared_ptr<const Rules> m_rules;
    std::atomic<int32_t> m_styleIndex;
};

} // namespace config
