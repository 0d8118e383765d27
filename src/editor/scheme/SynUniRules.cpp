#include "editor/scheme/SynUniRules.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <unordered_map>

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

// The children every older rule element may have: "Enabled" and its attribute elements.
void ReadOldRuleChild(TSynRule& rule, const xml::Element& child, int& attributeCounter)
{
    if (NameIs(child.Name(), "Enabled"))
        rule.Enabled = IsTrueText(ElementText(child));
    else if (NameIs(child.Name(), "Attri") || NameIs(child.Name(), "Def"))
        ReadOldAttributes(child, *rule.Attributes(), attributeCounter);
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
        else
            ReadOldRuleChild(*this, *child, counter);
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
        else
            ReadOldRuleChild(*this, *child, counter);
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
    Reset();
    // A link stays only while the range it leads to does.
    std::vector<const TSynRange*> removed;
    const auto collect = [&removed](const TSynRange& range, const auto& self) -> void
    {
        for (const auto& subRange : range.Ranges)
        {
            removed.push_back(subRange.get());
            self(*subRange, self);
        }
    };
    collect(*this, collect);
    std::erase_if(Links, [&removed](const auto& link)
                  { return std::find(removed.begin(), removed.end(), link->Range) != removed.end(); });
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

// Symbol tables

namespace
{

char ByteAt(std::string_view line, int position) noexcept
{
    return position >= 0 && static_cast<size_t>(position) < line.size() ? line[static_cast<size_t>(position)] : '\0';
}

// Whether a node reached at `position`, for a token that began at `start`, ends a symbol there.
bool Fits(const TSymbolNode& node, const TSynRange& range, std::string_view line, int position, int start) noexcept
{
    if (!node.Symbol)
        return false;
    if (node.EndKind == ekBeforeTerm && !range.IsTerm(ByteAt(line, position + 1)))
        return false;
    switch (node.Symbol->LinePos)
    {
    case lpFirstColumn:
        return start == 0;
    case lpFirstNonBlank:
        for (int i = 0; i < start; ++i)
        {
            if (ByteAt(line, i) != ' ' && ByteAt(line, i) != '\t')
                return false;
        }
        return true;
    case lpAnywhere:
        break;
    }
    return true;
}

bool StartsAnywhere(const TSymbolNode& node) noexcept
{
    if (node.StartKind == skAnywhere)
        return true;
    for (int i = 0; i < node.Children.Count(); ++i)
    {
        if (StartsAnywhere(*node.Children.Items(i)))
            return true;
    }
    return false;
}

} // namespace

void TSymbols::AddSymbol(std::string_view text, TSynSymbol* symbol, TSymbolEndKind endKind)
{
    TSymbolNode* node = HeadNode.get();
    for (const char c : text)
    {
        TSymbolNode* child = node->Children.FindSymbol(c);
        node = child ? child : node->Children.AddSymbol(std::make_unique<TSymbolNode>(c));
    }
    node->StartKind = symbol->StartKind;
    node->EndKind = endKind;
    node->Symbol = symbol;
}

bool TSymbols::MatchToken(const TSynRange& range, std::string_view line, int& run, TSynSymbol*& symbol) const
{
    const int start = run;
    if (HeadNode)
    {
        // The longest match that fits.
        const TSymbolNode* node = HeadNode.get();
        const TSymbolNode* best = Fits(*node, range, line, start, start) ? node : nullptr;
        int bestPosition = start;
        while (node->Children.Count() > 0 && ByteAt(line, run) != '\0')
        {
            ++run;
            const TSymbolNode* child = node->Children.FindSymbol(range.Fold(ByteAt(line, run)));
            if (!child)
            {
                --run;
                break;
            }
            node = child;
            if (Fits(*node, range, line, run, start))
            {
                best = node;
                bestPosition = run;
            }
        }
        if (best)
        {
            // A matched end-of-line byte is not part of the token.
            run = bestPosition + (ByteAt(line, bestPosition) == '\0' ? 0 : 1);
            symbol = best->Symbol;
            return true;
        }
    }
    for (TSynSet* set : SetList)
    {
        run = start + 1;
        while (ByteAt(line, run) != '\0' && set->Symbols.test(static_cast<unsigned char>(ByteAt(line, run))))
            ++run;
        if (AllowedFollowers.test(static_cast<unsigned char>(ByteAt(line, run))))
        {
            symbol = &set->SetSymbol;
            return true;
        }
    }
    run = start + 1;
    return false;
}

bool TDefaultSymbols::MatchToken(const TSynRange&, std::string_view, int& run, TSynSymbol*&) const
{
    ++run;
    return false;
}

bool TDefaultTermSymbols::MatchToken(const TSynRange&, std::string_view line, int& run, TSynSymbol*& symbol) const
{
    if (ByteAt(line, run) != '\0')
        ++run;
    symbol = const_cast<TSynSymbol*>(&Symbol);
    return true;
}

// Preparation

TSynSymbol* TSynRange::TakeSymbol(const TSynSymbol& symbol, TSynAttributes* attributes, TAbstractRule* opens)
{
    TSynSymbol* taken = nullptr;
    for (const auto& existing : SymbolList)
    {
        if (existing->Symbol == symbol.Symbol)
        {
            taken = existing.get();
            break;
        }
    }
    if (!taken)
    {
        auto copy = std::make_unique<TSynSymbol>(symbol.Symbol, nullptr);
        copy->StartKind = symbol.StartKind;
        copy->EndKind = symbol.EndKind;
        copy->LinePos = symbol.LinePos;
        SymbolList.push_back(std::move(copy));
        taken = SymbolList.back().get();
    }
    if (!taken->Attributes)
        taken->Attributes = attributes;
    if (opens)
        taken->OpensRange = opens;
    return taken;
}

void TSynRange::Prepare(TSynRange* owner)
{
    Reset();
    Parent = owner;
    SavedParent = nullptr;
    LinkCount = 0;
    DefaultSymbol = std::make_unique<TSynSymbol>("", Attributes());
    DefaultTermSymbols = std::make_unique<TDefaultTermSymbols>(Attributes());
    DefaultSymbols = std::make_unique<TDefaultSymbols>(Attributes());
    Delimiters |= AlwaysTermChars();
    if (Enabled)
    {
        // Key words: a word met again takes the later list's attributes.
        std::unordered_map<std::string, TSynSymbol*> byText;
        for (const auto& symbol : SymbolList)
            byText.emplace(symbol->Symbol, symbol.get());
        for (const auto& keyList : KeyLists)
        {
            if (!keyList->Enabled)
                continue;
            for (int i = 0; i < keyList->KeyList.Count(); ++i)
            {
                const std::string& word = keyList->KeyList[i];
                if (const auto found = byText.find(word); found != byText.end())
                    found->second->Attributes = keyList->Attributes();
                else
                {
                    SymbolList.push_back(std::make_unique<TSynSymbol>(word, keyList->Attributes()));
                    byText.emplace(word, SymbolList.back().get());
                }
            }
        }
        for (const auto& range : Ranges)
        {
            if (!range->Enabled)
                continue;
            TakeSymbol(range->Rule.OpenSymbol, range->Attributes(), range.get());
            range->ClosingSymbol = range->TakeSymbol(range->Rule.CloseSymbol, range->Attributes(), nullptr);
            range->Prepare(this);
        }
        for (const auto& link : Links)
        {
            if (!link->Enabled || !link->Range)
                continue;
            TakeSymbol(link->Range->Rule.OpenSymbol, link->Range->Attributes(), link.get());
            link->Owner = this;
        }
        std::stable_sort(SymbolList.begin(), SymbolList.end(),
                         [](const auto& a, const auto& b) { return a->Symbol < b->Symbol; });
        for (const auto& symbol : SymbolList)
        {
            const std::string& text = symbol->Symbol;
            if (text.empty())
                continue;
            const TSymbolEndKind endKind = symbol->EndKind != ekUnset ? symbol->EndKind
                                           : IsTerm(text.back())      ? ekAnywhere
                                                                      : ekBeforeTerm;
            std::string rest(text.substr(1));
            for (char& c : rest)
                c = Fold(c);
            TAbstractSymbol*& entry = SymbolTable[static_cast<unsigned char>(Fold(text[0]))];
            if (!entry)
            {
                auto tree = std::make_unique<TSymbols>();
                tree->HeadNode = std::make_unique<TSymbolNode>(text[0]);
                tree->HeadNode->EndKind = endKind;
                tree->HeadNode->Symbol = text.size() == 1 ? symbol.get() : DefaultSymbol.get();
                tree->HeadNode->StartKind = tree->HeadNode->Symbol->StartKind;
                if (text.size() > 1)
                    tree->AddSymbol(rest, symbol.get(), endKind);
                entry = tree.get();
                m_symbolTrees.push_back(std::move(tree));
            }
            else if (text.size() > 1)
                static_cast<TSymbols*>(entry)->AddSymbol(rest, symbol.get(), endKind);
        }
        if (!Sets.empty())
        {
            for (const auto& set : Sets)
                set->SetSymbol.Attributes = set->Attributes();
            for (size_t v = 0; v < 256; ++v)
            {
                for (const auto& set : Sets)
                {
                    if (!set->Enabled || !set->Symbols.test(v))
                        continue;
                    TAbstractSymbol*& entry = SymbolTable[static_cast<unsigned char>(Fold(static_cast<char>(v)))];
                    if (!entry)
                    {
                        m_symbolTrees.push_back(std::make_unique<TSymbols>());
                        entry = m_symbolTrees.back().get();
                    }
                    static_cast<TSymbols*>(entry)->SetList.push_back(set.get());
                }
            }
            for (const auto& tree : m_symbolTrees)
            {
                tree->AllowedFollowers = Delimiters;
                for (const TSynSet* set : tree->SetList)
                    tree->AllowedFollowers &= ~set->Symbols;
            }
        }
    }
    for (size_t v = 0; v < 256; ++v)
    {
        StopsDefaultToken[v] = IsTerm(static_cast<char>(v));
        if (!SymbolTable[v])
        {
            SymbolTable[v] = IsTerm(static_cast<char>(v)) ? static_cast<TAbstractSymbol*>(DefaultTermSymbols.get())
                                                          : DefaultSymbols.get();
        }
    }
    Prepared = true;
}

void TSynRange::Reset()
{
    if (!Prepared)
        return;
    DefaultSymbol.reset();
    DefaultTermSymbols.reset();
    DefaultSymbols.reset();
    SymbolTable.fill(nullptr);
    m_symbolTrees.clear();
    StartAnywhere.fill(false);
    for (const auto& range : Ranges)
        range->Reset();
    SymbolList.clear();
    ClosingSymbol = nullptr;
    Prepared = false;
}

void TSynRange::ComputeStartAnywhere()
{
    StartAnywhere.fill(false);
    for (size_t v = 0; v < 256; ++v)
    {
        for (const auto& tree : m_symbolTrees)
        {
            if (tree.get() == SymbolTable[v])
            {
                StartAnywhere[v] = tree->HeadNode && StartsAnywhere(*tree->HeadNode);
                break;
            }
        }
    }
    for (size_t v = 0; v < 256; ++v)
        StopsDefaultToken[v] =
            IsTerm(static_cast<char>(v)) || StartAnywhere[static_cast<unsigned char>(Fold(static_cast<char>(v)))];
}

void TSynRange::ResetParents(TSynRange* parent)
{
    Parent = parent;
    SavedParent = nullptr;
    LinkCount = 0;
    for (const auto& range : Ranges)
        range->ResetParents(this);
}

void TSynRange::ApplyParentColors()
{
    const TSynAttributes& own = *Attributes();
    const auto take = [&own](TSynAttributes& attributes)
    {
        if (attributes.ParentForeground)
            attributes.SetForeground(own.Foreground());
        if (attributes.ParentBackground)
            attributes.SetBackground(own.Background());
    };
    for (const auto& range : Ranges)
    {
        take(*range->Attributes());
        range->ApplyParentColors();
    }
    for (const auto& keyList : KeyLists)
        take(*keyList->Attributes());
    for (const auto& set : Sets)
        take(*set->Attributes());
}

} // namespace editor::scheme
