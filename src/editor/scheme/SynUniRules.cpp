#include "editor/scheme/SynUniRules.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/xml/XmlDom.h"

namespace editor::scheme
{

namespace
{

bool NameIs(std::string_view name, std::string_view expected) noexcept
{
    return rtl::EqualsIgnoringAsciiCase(name, expected);
}

// The element itself when it has the name (any case), else its first child of exactly that name.
const xml::Element* ElementOrChildNamed(const xml::Element& element, std::string_view name)
{
    if (NameIs(element.Name(), name))
        return &element;
    for (const xml::Node* node = element.FirstChild(); node; node = node->NextSibling())
    {
        if (node->IsElement() && node->AsElement()->Name() == name)
            return node->AsElement();
    }
    return nullptr;
}

TSymbolLinePos LinePosFromText(std::string_view text) noexcept
{
    if (IsTrueText(text))
        return lpFirstColumn;
    if (rtl::EqualsIgnoringAsciiCase(text, "nonspace"))
        return lpFirstNonBlank;
    return lpAnywhere;
}

void ReadPartOfTerm(std::string_view text, TSynSymbol& symbol) noexcept
{
    if (IsTrueText(text))
    {
        symbol.StartKind = skAnywhere;
        symbol.EndKind = ekAnywhere;
    }
    else if (rtl::EqualsIgnoringAsciiCase(text, "left"))
    {
        symbol.StartKind = skAnywhere;
        symbol.EndKind = ekBeforeTerm;
    }
    else if (rtl::EqualsIgnoringAsciiCase(text, "right"))
    {
        symbol.StartKind = skAfterTerm;
        symbol.EndKind = ekAnywhere;
    }
    else
    {
        symbol.StartKind = skAfterTerm;
        symbol.EndKind = ekBeforeTerm;
    }
}

// The symbol's text, its end-of-line flag, where it may stand in the line and whether it is part of
// a word: "OpenSymbol", "OpenSymbolFinishOnEol", ... for the prefix "Open".
void WriteSymbol(TStreamWriter& writer, const TSynSymbol& symbol, const std::string& prefix)
{
    if (!symbol.Symbol.empty())
    {
        const bool finishOnEol = symbol.Symbol.back() == '\0';
        writer.WriteParam(prefix + "Symbol", finishOnEol
                                                 ? std::string_view(symbol.Symbol).substr(0, symbol.Symbol.size() - 1)
                                                 : symbol.Symbol);
        if (finishOnEol)
            writer.WriteParam(prefix + "SymbolFinishOnEol", "True");
    }
    if (symbol.LinePos == lpFirstColumn)
        writer.WriteParam(prefix + "SymbolStartLine", "True");
    else if (symbol.LinePos == lpFirstNonBlank)
        writer.WriteParam(prefix + "SymbolStartLine", "NonSpace");
    const bool startAnywhere = symbol.StartKind == skAnywhere;
    const bool endAnywhere = symbol.EndKind == ekAnywhere;
    if (startAnywhere && !endAnywhere)
        writer.WriteParam(prefix + "SymbolPartOfTerm", "Left");
    else if (!startAnywhere && endAnywhere)
        writer.WriteParam(prefix + "SymbolPartOfTerm", "Right");
    else if (!startAnywhere && !endAnywhere)
        writer.WriteParam(prefix + "SymbolPartOfTerm", "False");
}

// The older format's name: the first attribute's value, whatever it is called.
const std::string* FirstAttributeValue(const xml::Element& element) noexcept
{
    return element.Attributes().empty() ? nullptr : &element.Attributes().front().value;
}

// The attributes of the current format's "Rule" element are the child elements of the older one, so
// both readers come here with a name and its text.
bool ReadRuleValue(TSynRange& range, std::string_view name, std::string_view value)
{
    TSynRangeRule& rule = range.Rule;
    if (NameIs(name, "Enabled"))
        range.Enabled = IsTrueText(value);
    else if (NameIs(name, "OpenSymbol"))
        rule.OpenSymbol.Symbol = value;
    else if (NameIs(name, "CloseSymbol"))
        rule.CloseSymbol.Symbol = value;
    else if (NameIs(name, "OpenSymbolFinishOnEol") || NameIs(name, "CloseSymbolFinishOnEol"))
    {
        if (IsTrueText(value))
            (NameIs(name, "OpenSymbolFinishOnEol") ? rule.OpenSymbol : rule.CloseSymbol).Symbol += '\0';
    }
    else if (NameIs(name, "OpenSymbolStartLine"))
        rule.OpenSymbol.LinePos = LinePosFromText(value);
    else if (NameIs(name, "CloseSymbolStartLine"))
        rule.CloseSymbol.LinePos = LinePosFromText(value);
    else if (NameIs(name, "OpenSymbolPartOfTerm"))
        ReadPartOfTerm(value, rule.OpenSymbol);
    else if (NameIs(name, "CloseSymbolPartOfTerm"))
        ReadPartOfTerm(value, rule.CloseSymbol);
    else if (NameIs(name, "CloseOnTerm"))
        rule.CloseOnTerm = IsTrueText(value);
    else if (NameIs(name, "CloseOnEol"))
        rule.CloseOnEol = IsTrueText(value);
    else if (NameIs(name, "AllowPredClose"))
        rule.AllowPredClose = IsTrueText(value);
    else
        return false;
    return true;
}

} // namespace

void ReadOldAttributes(const xml::Element& element, TSynAttributes& attributes, int& counter)
{
    if (counter >= 0)
    {
        attributes.ParentForeground = false;
        attributes.ParentBackground = false;
        for (const xml::Node* node = element.FirstChild(); node; node = node->NextSibling())
        {
            const xml::Element* child = node->AsElement();
            if (!child)
                continue;
            const std::string& name = child->Name();
            if (NameIs(name, "Back"))
                attributes.SetBackground(ColorFromText(ElementText(*child), kWhite));
            else if (NameIs(name, "Fore"))
                attributes.SetForeground(ColorFromText(ElementText(*child), 0));
            else if (NameIs(name, "Style"))
                attributes.SetStyle(StyleFromLetters(ElementText(*child)));
            else if (NameIs(name, "ParentForeground"))
                attributes.ParentForeground = IsTrueText(ElementText(*child));
            else if (NameIs(name, "ParentBackground"))
                attributes.ParentBackground = IsTrueText(ElementText(*child));
        }
    }
    --counter;
}

TSynRangeRule::TSynRangeRule()
{
    for (TSynSymbol* symbol : {&OpenSymbol, &CloseSymbol})
    {
        symbol->StartKind = skAnywhere;
        symbol->EndKind = ekAnywhere;
    }
}

// Key lists

TSynKeyList::TSynKeyList(std::string_view words)
{
    KeyList.SetText(words);
}

void TSynKeyList::LoadFromXml(const xml::Element* element)
{
    if (!element)
        return;
    const xml::Element* keywords = ElementOrChildNamed(*element, "Keywords");
    if (!keywords)
        throw rtl::Exception("TSynKeyList.LoadFromXml - no keywords to load!");
    for (const xml::Attribute& attribute : keywords->Attributes())
        ReadRuleAttribute(attribute.name, attribute.value);
    KeyList.Clear();
    for (const xml::Node* node = keywords->FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* word = node->AsElement();
        if (word && NameIs(word->Name(), "Word") && !word->Attributes().empty() &&
            NameIs(word->Attributes().front().name, "Value"))
            KeyList.Add(word->Attributes().front().value);
    }
}

void TSynKeyList::LoadFromXml(const xml::Element* element, int, int schemeIndex)
{
    if (!element)
        return;
    if (!NameIs(element->Name(), "KW"))
        throw rtl::Exception("TSynKeyList.LoadFromXml - no keywords to load!");
    if (const std::string* name = FirstAttributeValue(*element))
        Name = *name;
    KeyList.Clear();
    int counter = schemeIndex;
    for (const xml::Node* node = element->FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        if (NameIs(child->Name(), "W"))
            KeyList.Add(ElementText(*child));
        else if (NameIs(child->Name(), "Enabled"))
            Enabled = IsTrueText(ElementText(*child));
        else if (NameIs(child->Name(), "Attri") || NameIs(child->Name(), "Def"))
            ReadOldAttributes(*child, *Attributes(), counter);
    }
}

void TSynKeyList::SaveToStream(TStreamWriter& writer, int indent) const
{
    writer.WriteTag(indent, "Keywords");
    WriteRuleAttributes(writer);
    writer.WriteClosing(">");
    for (int i = 0; i < KeyList.Count(); ++i)
    {
        writer.WriteTag(indent + 2, "Word");
        writer.WriteParam("Value", KeyList[i], "/>");
    }
    writer.WriteCloseTag(indent, "Keywords");
}

// Sets

void TSynSet::LoadFromXml(const xml::Element* element)
{
    if (!element)
        return;
    const xml::Element* set = ElementOrChildNamed(*element, "Set");
    if (!set)
        throw rtl::Exception("TSynSet.LoadFromXml - no set to load!");
    for (const xml::Attribute& attribute : set->Attributes())
    {
        if (!ReadRuleAttribute(attribute.name, attribute.value) && NameIs(attribute.name, "Symbols"))
            Symbols = CharSetFromText(attribute.value);
    }
}

void TSynSet::LoadFromXml(const xml::Element* element, int, int schemeIndex)
{
    if (!element)
        return;
    if (!NameIs(element->Name(), "Set"))
        throw rtl::Exception("TSynSet.LoadFromXml - no set to load!");
    if (const std::string* name = FirstAttributeValue(*element))
        Name = *name;
    int counter = schemeIndex;
    for (const xml::Node* node = element->FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        if (NameIs(child->Name(), "S"))
            Symbols = CharSetFromText(ElementText(*child));
        else if (NameIs(child->Name(), "Enabled"))
            Enabled = IsTrueText(ElementText(*child));
        else if (NameIs(child->Name(), "Attri") || NameIs(child->Name(), "Def"))
            ReadOldAttributes(*child, *Attributes(), counter);
    }
}

void TSynSet::SaveToStream(TStreamWriter& writer, int indent) const
{
    writer.WriteTag(indent, "Set");
    WriteRuleAttributes(writer);
    writer.WriteParam("Symbols", CharSetToText(Symbols), "/>");
}

// Ranges

TSynRange::TSynRange()
    : Delimiters(DefaultDelimiters())
{
}

TSynRange::TSynRange(std::string_view openSymbol, std::string_view closeSymbol)
    : TSynRange()
{
    Rule.OpenSymbol.Symbol = openSymbol;
    Rule.CloseSymbol.Symbol = closeSymbol;
}

TSynRange::~TSynRange() = default;

TSynRange* TSynRange::AddRange(std::unique_ptr<TSynRange> range)
{
    Ranges.push_back(std::move(range));
    return Ranges.back().get();
}

TSynKeyList* TSynRange::AddKeyList(std::unique_ptr<TSynKeyList> keyList)
{
    KeyLists.push_back(std::move(keyList));
    return KeyLists.back().get();
}

TSynSet* TSynRange::AddSet(std::unique_ptr<TSynSet> set)
{
    Sets.push_back(std::move(set));
    return Sets.back().get();
}

void TSynRange::Clear()
{
    Ranges.clear();
    KeyLists.clear();
    Sets.clear();
}

void TSynRange::SetStyles(TSynUniStyles* styles)
{
    Styles = styles;
    for (const auto& range : Ranges)
        range->SetStyles(styles);
    for (const auto& keyList : KeyLists)
        keyList->Styles = styles;
    for (const auto& set : Sets)
        set->Styles = styles;
}

void TSynRange::LoadFromXml(const xml::Element* element)
{
    if (!element)
        return;
    const xml::Element* range = ElementOrChildNamed(*element, "Range");
    if (!range)
        throw rtl::Exception("TSynRange.LoadFromXml - no range to load!");
    Enabled = true;
    CaseSensitive = false;
    for (const xml::Attribute& attribute : range->Attributes())
    {
        if (ReadRuleAttribute(attribute.name, attribute.value))
            continue;
        if (NameIs(attribute.name, "CaseSensitive"))
            CaseSensitive = IsTrueText(attribute.value);
        else if (NameIs(attribute.name, "Delimiters"))
            Delimiters = CharSetFromText(attribute.value);
    }
    for (const xml::Node* node = range->FirstChild(); node; node = node->NextSibling())
    {
        const xml::Element* child = node->AsElement();
        if (!child)
            continue;
        const std::string& name = child->Name();
        if (NameIs(name, "Rule"))
            ReadRule(*child);
        else if (NameIs(name, "Range"))
        {
            auto subRange = std::make_unique<TSynRange>();
            subRange->Styles = Styles;
            AddRange(std::move(subRange))->LoadFromXml(child);
        }
        else if (NameIs(name, "Keywords"))
        {
            auto keyList = std::make_unique<TSynKeyList>();
            keyList->Styles = Styles;
            AddKeyList(std::move(keyList))->LoadFromXml(child);
        }
        else if (NameIs(name, "Set"))
        {
            auto set = std::make_unique<TSynSet>();
            set->Styles = Styles;
            AddSet(std::move(set))->LoadFromXml(child);
        }
    }
}

void TSynRange::ReadRule(const xml::Element& rule)
{
    for (const xml::Attribute& attribute : rule.Attributes())
        ReadRuleValue(*this, attribute.name, attribute.value);
}

void TSynRange::LoadFromXml(const xml::Element* element, int schemeCount, int schemeIndex)
{
    Rule.OpenSymbol.EndKind = ekAnywhere;
    if (!element || !NameIs(element->Name(), "Range"))
        throw rtl::Exception("TSynRange.LoadFromXml - no range to load!");
    if (const std::string* name = FirstAttributeValue(*element); name && !name->empty())
        Name = *name;
    int counter = schemeIndex;
    for (const xml::Node* node = element->FirstChild(); node; node = node->NextSibling())
    {
        if (const xml::Element* child = node->AsElement())
            ReadOldChild(*child, schemeCount, schemeIndex, counter);
    }
}

void TSynRange::ReadOldChild(const xml::Element& child, int schemeCount, int schemeIndex, int& attributeCounter)
{
    const std::string& name = child.Name();
    if (NameIs(name, "CaseSensitive"))
        CaseSensitive = IsTrueText(ElementText(child));
    else if (ReadRuleValue(*this, name, ElementText(child)))
        return;
    else if (NameIs(name, "AnyTerm"))
        Rule.OpenSymbol.EndKind = IsTrueText(ElementText(child)) ? ekAnywhere : ekBeforeTerm;
    else if (NameIs(name, "DelimiterChars"))
    {
        if (const std::string text = ElementText(child); !text.empty())
            Delimiters = CharSetFromText(text);
    }
    else if (NameIs(name, "Attri") || NameIs(name, "Def"))
        ReadOldAttributes(child, *Attributes(), attributeCounter);
    else if (NameIs(name, "Range"))
    {
        auto subRange = std::make_unique<TSynRange>();
        subRange->Styles = Styles;
        AddRange(std::move(subRange))->LoadFromXml(&child, schemeCount, schemeIndex);
    }
    else if (NameIs(name, "KW"))
    {
        auto keyList = std::make_unique<TSynKeyList>();
        keyList->Styles = Styles;
        AddKeyList(std::move(keyList))->LoadFromXml(&child, schemeCount, schemeIndex);
    }
    else if (NameIs(name, "Set"))
    {
        auto set = std::make_unique<TSynSet>();
        set->Styles = Styles;
        AddSet(std::move(set))->LoadFromXml(&child, schemeCount, schemeIndex);
    }
}

void TSynRange::SaveToStream(TStreamWriter& writer, int indent) const
{
    writer.WriteTag(indent, "Range");
    WriteRuleAttributes(writer);
    writer.WriteBoolParam("CaseSensitive", CaseSensitive, false);
    writer.WriteLineEnd();
    writer.WriteIndent(indent + 6);
    writer.WriteParam("Delimiters", CharSetToText(Delimiters), ">");

    writer.WriteTag(indent + 2, "Rule");
    WriteSymbol(writer, Rule.OpenSymbol, "Open");
    WriteSymbol(writer, Rule.CloseSymbol, "Close");
    writer.WriteBoolParam("CloseOnTerm", Rule.CloseOnTerm, false);
    writer.WriteBoolParam("CloseOnEol", Rule.CloseOnEol, false);
    writer.WriteBoolParam("AllowPredClose", Rule.AllowPredClose, false);
    writer.WriteClosing("/>");

    for (const auto& keyList : KeyLists)
        keyList->SaveToStream(writer, indent + 2);
    for (const auto& set : Sets)
        set->SaveToStream(writer, indent + 2);
    for (const auto& range : Ranges)
        range->SaveToStream(writer, indent + 2);
    writer.WriteCloseTag(indent, "Range");
}

} // namespace editor::scheme
