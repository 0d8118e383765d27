#include "config/FileColors.h"

#include "config/ColorThemes.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/Exceptions.h"

#include <stdexcept>
#include <utility>

namespace config
{

void TMaskItem::SetMasks(std::string_view text, const ISearchTemplateList* templates)
{
    m_masks = std::string(text);
    m_compiledMasks.reset();
    if (IsMaskSearchTemplate(m_masks))
    {
        const ISearchTemplate* found = templates != nullptr ? templates->TemplateByName(m_masks.substr(1)) : nullptr;
        m_template = found != nullptr ? found->Clone() : nullptr;
        return;
    }
    m_template.reset();
    if (!m_masks.empty())
        m_compiledMasks = std::make_unique<foundation::TMaskList>(m_masks, ";", 0);
}

void TMaskItem::SetAttributes(std::string_view text)
{
    if (text == m_attributes)
        return;
    m_attributes = std::string(text);
    m_compiledAttributes.reset();
    if (!m_attributes.empty())
        m_compiledAttributes = std::make_unique<foundation::TMaskList>(m_attributes, ";", 0);
}

TColor TMaskItem::GetColor() const
{
    return colors[static_cast<size_t>(CurrentStyleIndex())];
}

void TMaskItem::SetColor(TColor color)
{
    colors[static_cast<size_t>(CurrentStyleIndex())] = color;
}

void TMaskItem::Assign(const TMaskItem& source, const ISearchTemplateList* templates)
{
    SetMasks(source.m_masks, templates);
    SetAttributes(source.m_attributes);
    colors = source.colors;
    name = source.name;
}

std::unique_ptr<TMaskItem> TMaskItem::Clone(const ISearchTemplateList* templates) const
{
    auto copy = std::make_unique<TMaskItem>();
    copy->Assign(*this, templates);
    return copy;
}

bool TMaskItem::Matches(const IFileInfo& file, bool hasAttributes, std::string_view attributes) const
{
    if (IsMaskSearchTemplate(m_masks))
        return m_template != nullptr && m_template->CheckFile(file);
    if (m_compiledMasks != nullptr)
    {
        if (m_compiledAttributes == nullptr && (file.IsDirectory() || file.IsLinkToDirectory()))
            return false;
        if (!m_compiledMasks->Matches(file.GetName()))
            return false;
    }
    if (m_compiledAttributes != nullptr && hasAttributes && !attributes.empty() &&
        !m_compiledAttributes->Matches(attributes))
        return false;
    return true;
}

TColorExt::TColorExt(const ISearchTemplateList* templates)
    : m_templates(templates)
    , m_rules(std::make_shared<const Rules>())
    , m_styleIndex(CurrentStyleIndex())
{
}

std::shared_ptr<const TColorExt::Rules> TColorExt::Snapshot() const
{
    const std::lock_guard lock(m_lock);
    return m_rules;
}

void TColorExt::Publish(std::shared_ptr<const Rules> rules)
{
    // The old list is released outside the lock: freeing rules may take a while.
    std::shared_ptr<const Rules> old;
    {
        const std::lock_guard lock(m_lock);
        old = std::exchange(m_rules, std::move(rules));
    }
}

void TColorExt::Add(std::unique_ptr<TMaskItem> rule)
{
    auto rules = std::make_shared<Rules>(*Snapshot());
    rules->push_back(std::move(rule));
    Publish(std::move(rules));
}

void TColorExt::SetItem(size_t index, std::unique_ptr<TMaskItem> rule)
{
    auto rules = std::make_shared<Rules>(*Snapshot());
    rules->at(index) = std::move(rule);
    Publish(std::move(rules));
}

void TColorExt::Delete(size_t index)
{
    auto rules = std::make_shared<Rules>(*Snapshot());
    if (index >= rules->size())
        throw std::out_of_range("TColorExt::Delete");
    rules->erase(rules->begin() + static_cast<ptrdiff_t>(index));
    Publish(std::move(rules));
}

void TColorExt::Clear()
{
    Publish(std::make_shared<const Rules>());
}

void TColorExt::Assign(const TColorExt& other)
{
    if (&other != this)
        Publish(other.Snapshot());
}

TColor TColorExt::GetColorBy(const IFileInfo& file) const
{
    const std::shared_ptr<const Rules> rules = Snapshot();
    std::string attributes;
    const bool hasAttributes = file.GetAttributesText(attributes);
    for (const auto& rule : *rules)
        if (rule->Matches(file, hasAttributes, attributes))
            return rule->colors[static_cast<size_t>(StyleIndex())];
    return kDefaultColor;
}

void TColorExt::UpdateStyle()
{
    m_styleIndex.store(CurrentStyleIndex(), std::memory_order_relaxed);
}

void TColorExt::SaveToJson(json::Value& root) const
{
    json::Value* array = root.Find("FileColors");
    if (array != nullptr && array->IsArray())
        array->AsArray().clear();
    else
        array = &root.Set("FileColors", json::Value::MakeArray());
    for (const auto& rule : *Snapshot())
    {
        json::Value item = json::Value::MakeObject();
        item.Set("Name", rule->name);
        item.Set("Masks", rule->Masks());
        item.Set("Colors", json::Value::Array{json::Value(static_cast<int64_t>(rule->colors[0])),
                                              json::Value(static_cast<int64_t>(rule->colors[1]))});
        item.Set("Attributes", rule->Attributes());
        array->AsArray().push_back(std::move(item));
    }
}

void TColorExt::LoadFromJson(const json::Value& root)
{
    const json::Value* array = root.Find("FileColors");
    if (array == nullptr || !array->IsArray())
        return;
    auto rules = std::make_shared<Rules>(*Snapshot());
    const auto isString = [](const json::Value* value)
    { return value != nullptr && value->Type() == json::ValueType::String; };
    const auto colorOf = [](const json::Value& value) -> TColor
    {
        if (value.Type() != json::ValueType::Integer)
            throw rtl::EInvalidCast("colors.json: a colour of \"FileColors\" is not an integer");
        return static_cast<TColor>(value.AsInteger());
    };
    try
    {
        for (const json::Value& element : array->AsArray())
        {
            if (!element.IsObject())
                throw rtl::EInvalidCast("colors.json: an element of \"FileColors\" is not an object");
            const json::Value* name = element.Find("Name");
            const json::Value* masks = element.Find("Masks");
            const json::Value* attributes = element.Find("Attributes");
            const json::Value* colors = element.Find("Colors");
            if (!isString(name) || !isString(masks) || !isString(attributes) || colors == nullptr || !colors->IsArray())
                continue;
            if (colors->AsArray().size() < 2)
                throw rtl::EInvalidCast("colors.json: \"Colors\" of a file colour holds fewer than two colours");
            auto rule = std::make_unique<TMaskItem>();
            rule->name = name->AsString();
            rule->colors = {colorOf(colors->AsArray()[0]), colorOf(colors->AsArray()[1])};
            rule->SetMasks(masks->AsString(), m_templates);
            rule->SetAttributes(attributes->AsString());
            rules->push_back(std::move(rule));
        }
    }
    catch (...)
    {
        Publish(std::move(rules));
        throw;
    }
    Publish(std::move(rules));
}

void TColorExt::LoadLegacyXml(const foundation::TXmlConfig& config, const xml::Element* colors)
{
    auto rules = std::make_shared<Rules>();
    const xml::Element* filters = colors != nullptr ? config.LocateNode(colors, "FileFilters", false) : nullptr;
    if (filters != nullptr)
    {
        for (const xml::Node* node = filters->FirstChild(); node != nullptr; node = node->NextSibling())
        {
            const xml::Element* filter = node->AsElement();
            if (filter == nullptr || filter->Name() != "Filter")
                continue;
            std::string name;
            std::string masks;
            std::string attributes;
            int32_t color = 0;
            if (config.TryReadString(filter, "Name", name) && config.TryReadString(filter, "FileMasks", masks) &&
                config.TryReadInteger(filter, "Color", color) && config.TryReadString(filter, "Attributes", attributes))
            {
                auto rule = std::make_unique<TMaskItem>();
                rule->name = name;
                rule->colors = {color, color};
                rule->SetMasks(masks, m_templates);
                rule->SetAttributes(attributes);
                rules->push_back(std::move(rule));
            }
            else
                foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(filter), ".");
        }
    }
    Publish(std::move(rules));
}

void TColorExt::DeleteLegacyXml(foundation::TXmlConfig& config, xml::Element* colors)
{
    if (colors == nullptr)
        return;
    if (xml::Element* filters = config.LocateNode(colors, "FileFilters", false))
        config.RemoveNode(filters);
}

} // namespace config
