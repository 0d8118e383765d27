// The rule tree of a scheme: ranges of text between an open and a close symbol, holding sub-ranges,
// key lists and character sets, with their readers of both scheme formats and their writer.
#pragma once

#include "editor/scheme/SynUniClasses.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor::scheme
{

class TSynRange;
class TSynSet;

// What the first byte of a token selects in a range's table.
class TAbstractSymbol
{
public:
    virtual ~TAbstractSymbol() = default;
    // `line` ends in a byte 0; `run` starts at the token and moves past it. True when a token with a
    // symbol was recognised; false leaves the token to run on as default text.
    virtual bool MatchToken(const TSynRange& range, std::string_view line, int& run, TSynSymbol*& symbol) const = 0;
};

// The symbols that begin with one byte, as a tree, and the sets that hold the byte.
class TSymbols final : public TAbstractSymbol
{
public:
    std::unique_ptr<TSymbolNode> HeadNode;
    std::vector<TSynSet*> SetList;
    // The range's term characters that no set of SetList holds, filled by preparation.
    TSynCharSet AllowedFollowers;

    // Adds the path of `text` (folded, without the first byte) below the head node.
    void AddSymbol(std::string_view text, TSynSymbol* symbol, TSymbolEndKind endKind);
    bool MatchToken(const TSynRange& range, std::string_view line, int& run, TSynSymbol*& symbol) const override;
};

// A byte that begins nothing: one byte, then the default token runs on.
class TDefaultSymbols final : public TAbstractSymbol
{
public:
    explicit TDefaultSymbols(TSynAttributes* attributes)
        : Symbol("", attributes)
    {
    }
    TSynSymbol Symbol;
    bool MatchToken(const TSynRange& range, std::string_view line, int& run, TSynSymbol*& symbol) const override;
};

// A term character that begins nothing: a token of its own (empty at the end of the line).
class TDefaultTermSymbols final : public TAbstractSymbol
{
public:
    explicit TDefaultTermSymbols(TSynAttributes* attributes)
        : Symbol("", attributes)
    {
    }
    TSynSymbol Symbol;
    bool MatchToken(const TSynRange& range, std::string_view line, int& run, TSynSymbol*& symbol) const override;
};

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
    // The symbol of the tokens this set recognises, with the set's attributes (run time).
    TSynSymbol SetSymbol;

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
    TSynRange(const TSynRange&) = delete;
    TSynRange& operator=(const TSynRange&) = delete;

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

    // Builds the tables of this range and of the enabled ranges below it; undoes an earlier
    // preparation first.
    void Prepare(TSynRange* owner);
    // Undoes preparation, recursively; an unprepared range is left alone.
    void Reset();
    // Sub-ranges, key lists and sets take this range's colours where their parent flags say so.
    void ApplyParentColors();
    // Puts every way back to the range's place in the tree, for the first line of a text.
    void ResetParents(TSynRange* parent);
    // For the root: which bytes may begin a symbol in the middle of a word.
    void ComputeStartAnywhere();

    char Fold(char c) const noexcept { return CaseSensitive || c < 'a' || c > 'z' ? c : static_cast<char>(c - 32); }
    bool IsTerm(char c) const noexcept { return Delimiters.test(static_cast<unsigned char>(c)); }

    // Run time: the table that the first byte of a token is looked up in, and the way back.
    std::vector<std::unique_ptr<TSynSymbol>> SymbolList;
    std::array<TAbstractSymbol*, 256> SymbolTable{};
    std::unique_ptr<TSynSymbol> DefaultSymbol;
    std::unique_ptr<TDefaultSymbols> DefaultSymbols;
    std::unique_ptr<TDefaultTermSymbols> DefaultTermSymbols;
    TSynSymbol* ClosingSymbol = nullptr;
    TSynRange* Parent = nullptr;
    TSynRange* SavedParent = nullptr;
    int32_t LinkCount = 0;
    std::array<bool, 256> StartAnywhere{};
    // Where a default token ends: a term character, or a byte that may begin a symbol in a word.
    std::array<bool, 256> StopsDefaultToken{};
    bool Prepared = false;

private:
    TSynSymbol* TakeSymbol(const TSynSymbol& symbol, TSynAttributes* attributes, TAbstractRule* opens);
    void ReadRule(const xml::Element& rule);
    void ReadOldChild(const xml::Element& child, int schemeCount, int schemeIndex, int& attributeCounter);

    std::vector<std::unique_ptr<TSymbols>> m_symbolTrees;
};

// Reads an older "Attri" or "Def" element into the attributes: a rule counts its attribute elements
// down from the scheme index, and applies each while the count is not below 0.
void ReadOldAttributes(const xml::Element& element, TSynAttributes& attributes, int& counter);

} // namespace editor::scheme
