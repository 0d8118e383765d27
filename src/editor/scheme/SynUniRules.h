// The rule tree of a scheme: ranges of text between an open and a close symbol, holding sub-ranges,
// key lists and character sets, with their readers of both scheme formats and their writer.
#pragma once

#include "editor/scheme/SynUniClasses.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor::scheme
{

class TSynRange;

class TSynRangeRule
{
public:
    TSynRangeRule();

    TSynSymbol OpenSymbol;
    TSynSymbol CloseSymbol;
    bool CloseOnTerm = false;
    bool CloseOnEol = false;
    bool AllowPredClose = false;
};

class TSynKeyList : public TSynRule
{
public:
    TSynKeyList() = default;
    // The words are the lines of the text.
    explicit TSynKeyList(std::string_view words);

    rtl::TStringList KeyList;

    // The "Keywords" element, or its first child of that name; nothing for none.
    void LoadFromXml(const xml::Element* element);
    // The older form: a "KW" element.
    void LoadFromXml(const xml::Element* element, int schemeCount, int schemeIndex);
    void SaveToStream(TStreamWriter& writer, int indent) const;
};

class TSynSet : public TSynRule
{
public:
    TSynSet() = default;
    explicit TSynSet(const TSynCharSet& symbols)
        : Symbols(symbols)
    {
    }

    TSynCharSet Symbols;

    void LoadFromXml(const xml::Element* element);
    void LoadFromXml(const xml::Element* element, int schemeCount, int schemeIndex);
    void SaveToStream(TStreamWriter& writer, int indent) const;
};

// A way into a range defined elsewhere in the tree; no scheme file holds one.
class TSynRangeLink : public TAbstractRule
{
public:
    explicit TSynRangeLink(TSynRange* range)
        : Range(range)
    {
    }

    TSynRange* Range;
    TSynRange* Owner = nullptr;
};

class TSynRange : public TSynRule
{
public:
    TSynRange();
    TSynRange(std::string_view openSymbol, std::string_view closeSymbol);
    ~TSynRange() override;

    bool CaseSensitive = false;
    TSynCharSet Delimiters;
    TSynRangeRule Rule;
    std::vector<std::unique_ptr<TSynRange>> Ranges;
    std::vector<std::unique_ptr<TSynKeyList>> KeyLists;
    std::vector<std::unique_ptr<TSynSet>> Sets;
    std::vector<std::unique_ptr<TSynRangeLink>> Links;

    TSynRange* AddRange(std::unique_ptr<TSynRange> range);
    TSynKeyList* AddKeyList(std::unique_ptr<TSynKeyList> keyList);
    TSynSet* AddSet(std::unique_ptr<TSynSet> set);
    int GetRangeCount() const noexcept { return static_cast<int>(Ranges.size()); }
    int GetKeyListCount() const noexcept { return static_cast<int>(KeyLists.size()); }
    int GetSetCount() const noexcept { return static_cast<int>(Sets.size()); }
    TSynRange* GetRange(int index) const { return Ranges.at(static_cast<size_t>(index)).get(); }
    TSynKeyList* GetKeyList(int index) const { return KeyLists.at(static_cast<size_t>(index)).get(); }
    TSynSet* GetSet(int index) const { return Sets.at(static_cast<size_t>(index)).get(); }

    // Removes every sub-range, key list and set; the range's own properties and links stay.
    void Clear();
    // Hands the style list to this range and everything below it.
    void SetStyles(TSynUniStyles* styles);

    // A "Range" element, or its first child of that name; nothing for none.
    void LoadFromXml(const xml::Element* element);
    // The older form, where every value is a child element's text and each rule keeps several colour
    // schemes, of which the one at `schemeIndex` applies.
    void LoadFromXml(const xml::Element* element, int schemeCount, int schemeIndex);
    void SaveToStream(TStreamWriter& writer, int indent) const;

private:
    void ReadRule(const xml::Element& rule);
    void ReadOldChild(const xml::Element& child, int schemeCount, int schemeIndex, int& attributeCounter);
};

// Reads an older "Attri" or "Def" element into the attributes: a rule counts its attribute elements
// down from the scheme index, and applies each while the count is not below 0.
void ReadOldAttributes(const xml::Element& element, TSynAttributes& attributes, int& counter);

} // namespace editor::scheme
