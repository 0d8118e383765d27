// Small random rule trees and lines: the highlighter's tokens must be those of a plain reference
// scanner that tries every symbol of the current range for the longest fitting match, must tile
// each line, and every step before the end of a line must move on.
#include "editor/scheme/SchemeDump.h"
#include "editor/scheme/SynUniHighlighter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace editor::scheme;

// Turns the fuzz bytes into choices. Once they run out every draw is 0, so lengths and counts
// drawn later come out at their smallest and the random tree still gets finished.
class Input
{
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    unsigned Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool Flag() { return (Byte() & 1) != 0; }
    // `limit` must not be 0, since it is the divisor.
    unsigned Below(unsigned limit) { return Byte() % limit; }
    // A short text of the letters that make symbols meet: cases, term characters, a shared prefix.
    std::string Text(unsigned maxLength)
    {
        static const char kAlphabet[] = "abAB(*) \t0.";
        std::string text;
        for (unsigned length = Below(maxLength + 1); length > 0; --length)
            text += kAlphabet[Below(sizeof kAlphabet - 1)];
        return text;
    }
    bool AtEnd() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void RandomSymbol(Input& input, TSynSymbol& symbol)
{
    symbol.Symbol = input.Text(3);
    // A trailing byte 0 lets the symbol match the end of the line, because the reference scans
    // each line with its closing zero.
    if (input.Below(4) == 0)
        symbol.Symbol += '\0';
    symbol.StartKind = static_cast<TSymbolStartKind>(input.Below(3));
    symbol.EndKind = static_cast<TSymbolEndKind>(input.Below(3));
    symbol.LinePos = static_cast<TSymbolLinePos>(input.Below(3));
}

// Recursion stops at depth 2: the root and its children get up to two sub-ranges each, so a tree
// has at most 1 + 2 + 4 = 7 ranges.
void RandomRange(Input& input, TSynRange& range, int depth)
{
    range.CaseSensitive = input.Flag();
    if (input.Flag())
        range.Delimiters = CharSetFromText(input.Text(4));
    range.Rule.CloseOnTerm = input.Below(4) == 0;
    range.Rule.CloseOnEol = input.Below(3) == 0;
    range.Rule.AllowPredClose = input.Flag();
    for (unsigned i = input.Below(4); i > 0; --i)
    {
        std::string words;
        // One to three words, one per line; a word may be empty.
        for (unsigned w = 1 + input.Below(3); w > 0; --w)
            words += input.Text(3) + "\n";
        TSynKeyList& keyList = *range.AddKeyList(std::make_unique<TSynKeyList>(words));
        keyList.Enabled = input.Below(5) != 0;
    }
    for (unsigned i = input.Below(3); i > 0; --i)
        range.AddSet(std::make_unique<TSynSet>(CharSetFromText(input.Text(4))))->Enabled = input.Below(5) != 0;
    for (unsigned i = depth < 2 ? input.Below(3) : 0; i > 0; --i)
    {
        TSynRange& sub = *range.AddRange(std::make_unique<TSynRange>());
        // Open and close symbols are drawn for sub-ranges only; nothing opens or closes the root.
        RandomSymbol(input, sub.Rule.OpenSymbol);
        RandomSymbol(input, sub.Rule.CloseSymbol);
        sub.Enabled = input.Below(5) != 0;
        RandomRange(input, sub, depth + 1);
    }
}

// The reference: each range's symbols as a list, each match found by trying them all.
class Reference
{
public:
    // The tables and parent links point into the highlighter's tree, so the tree must be complete
    // before this runs and must outlive the reference. The root's table has to exist before its
    // start-anywhere bytes are worked out.
    Reference(const TSynUniSyn& highlighter)
        : m_root(highlighter.RootRange())
    {
        Build(*m_root, nullptr);
        StartAnywhereOfRoot();
    }

    struct Token
    {
        int pos;
        int length;
        const TSynAttributes* attributes;
        // The current range once the token has opened or closed whatever it does.
        const TSynRange* rangeAfter;
    };

    // Cuts one line into tokens and leaves m_current as the state for the next line, so lines must
    // be scanned in order. An empty line still gives one token of length 0.
    std::vector<Token> ScanLine(const std::string& text, int lineNumber)
    {
        if (lineNumber == 0)
            ResetParents(*m_root, m_root);
        // The scanner reads the line up to its first byte 0.
        const std::string line = text.substr(0, text.find('\0')) + '\0';
        const auto byteAt = [&line](int at)
        { return at < static_cast<int>(line.size()) ? line[static_cast<size_t>(at)] : '\0'; };
        std::vector<Token> tokens;
        int run = 0;
        for (;;)
        {
            const int start = run;
            const TSynRange* current = m_current;
            // A range that closes on a term character is left before the token is matched, so its
            // parent's symbols decide what that character is. With AllowPredClose the ancestors
            // that close the same way are left too, up to the first that does not.
            if (current->Rule.CloseOnTerm && IsTerm(*current, byteAt(run)))
            {
                Close(current);
                if (current->Rule.AllowPredClose)
                    LeavePredecessors([](const TSynRange& r) { return r.Rule.CloseOnTerm; });
                current = m_current;
            }
            const Table& table = m_tables.at(current);
            const TSynAttributes* attributes = nullptr;
            const Symbol* matched = Match(*current, table, line, start, run);
            if (matched)
            {
                attributes = matched->attributes;
                // One entry can both close this range and open a sub-range when the two texts are
                // equal; closing is tested first and wins.
                if (matched->closing)
                {
                    Close(current);
                    if (current->Rule.AllowPredClose)
                    {
                        // Ancestors are left as long as their closing text is exactly the same,
                        // without folding case: one "*)" can end several nested ranges.
                        const std::string text = matched->text;
                        LeavePredecessors([this, &text](const TSynRange& r)
                                          { return m_closingText.count(&r) && m_closingText.at(&r) == text; });
                    }
                }
                else if (matched->opens)
                {
                    m_parent[matched->opens] = current;
                    m_current = matched->opens;
                }
            }
            else
            {
                // Default text runs on to the next term character. In the root it also stops
                // before a byte that begins a start-anywhere symbol: with such a symbol "ab", and
                // 0 and a not being terms, "0ab" gives "0" and then "ab". byteAt returns 0 past
                // the end, so the loop relies on byte 0 counting as a term.
                attributes = current->Attributes();
                while (!IsTerm(*current, byteAt(run)) &&
                       !(current == m_root && m_startAnywhere[static_cast<unsigned char>(Fold(*current, byteAt(run)))]))
                    ++run;
            }
            tokens.push_back({start, run - start, attributes, m_current});
            if (byteAt(run) == '\0')
                break;
        }
        // The end of a line counts as a term character, so CloseOnTerm closes here as well as
        // CloseOnEol. This comes after the last token is stored, so that token still reports the
        // range before the closing.
        if (m_current->Rule.CloseOnEol || m_current->Rule.CloseOnTerm)
        {
            const TSynRange* closed = m_current;
            Close(closed);
            if (closed->Rule.AllowPredClose)
                LeavePredecessors([](const TSynRange& r) { return r.Rule.CloseOnEol || r.Rule.CloseOnTerm; });
        }
        return tokens;
    }

    const TSynRange* Current() const { return m_current; }

private:
    // A symbol with neither `opens` nor `closing` set just colours its text, as a key word does.
    struct Symbol
    {
        std::string text;
        TSymbolStartKind startKind = skUnset;
        TSymbolEndKind endKind = ekUnset;
        TSymbolLinePos linePos = lpAnywhere;
        const TSynAttributes* attributes = nullptr;
        const TSynRange* opens = nullptr;
        bool closing = false;
    };
    struct Path
    {
        const Symbol* symbol;
        // The end kind after an unset one has been resolved in Build.
        TSymbolEndKind endKind;
    };
    struct Table
    {
        std::vector<Symbol> symbols;
        // By folded first byte: the head's symbol (the range's default one when null) and end kind.
        std::map<char, Path> heads;
        // Symbols of two or more bytes, by their folded text.
        std::map<std::string, Path> paths;
        std::map<char, std::vector<const TSynSet*>> sets;
        Symbol defaultSymbol;
    };

    // Folds ASCII letters to upper case, b to B, unless the range is case-sensitive. Table keys
    // and line bytes must go through the same fold to meet.
    static char Fold(const TSynRange& range, char c)
    {
        return range.CaseSensitive || c < 'a' || c > 'z' ? c : static_cast<char>(c - 32);
    }
    static std::string Fold(const TSynRange& range, std::string text)
    {
        for (char& c : text)
            c = Fold(range, c);
        return text;
    }
    // Term characters as preparation leaves them: the delimiters with the always-term characters.
    static bool IsTerm(const TSynRange& range, char c)
    {
        return (range.Delimiters | AlwaysTermChars()).test(static_cast<unsigned char>(c));
    }

    // Finds an entry by its exact text or adds one. An existing entry keeps its first start, end
    // and line kinds, and the caller then adds its own role: a key word "ab" that also opens a
    // sub-range keeps the key word's attributes and gains `opens`.
    static Symbol* Take(std::vector<Symbol>& list, const TSynSymbol& symbol, const TSynAttributes* attributes)
    {
        for (Symbol& existing : list)
        {
            if (existing.text == symbol.Symbol)
                return &existing;
        }
        list.push_back({symbol.Symbol, symbol.StartKind, symbol.EndKind, symbol.LinePos, attributes, nullptr, false});
        return &list.back();
    }

    void Build(const TSynRange& range, const TSynRange* parent)
    {
        Table& table = m_tables[&range];
        // Heads and paths keep pointers into this vector, so it must not grow past its reserve.
        // RandomRange gives a range at most three lists of three words and two sub-ranges, far
        // below 64.
        table.symbols.reserve(64);
        table.defaultSymbol.attributes = range.Attributes();
        // The closing symbol goes in first, so its kinds stand when a word or an opening symbol
        // has the same text.
        if (parent)
        {
            Symbol* closing = Take(table.symbols, range.Rule.CloseSymbol, range.Attributes());
            closing->closing = true;
            m_closingText[&range] = range.Rule.CloseSymbol.Symbol;
        }
        // Disabled sub-ranges are not built at all, so this concerns the root: its table stays
        // empty but exists for the lookups.
        if (!range.Enabled)
            return;
        for (const auto& keyList : range.KeyLists)
        {
            for (int i = 0; keyList->Enabled && i < keyList->KeyList.Count(); ++i)
            {
                TSynSymbol word;
                word.Symbol = keyList->KeyList[i];
                // The attributes are set again on purpose: for a repeated text the last key list
                // wins, even over the closing symbol's attributes.
                Take(table.symbols, word, keyList->Attributes())->attributes = keyList->Attributes();
            }
        }
        for (const auto& sub : range.Ranges)
        {
            if (!sub->Enabled)
                continue;
            Take(table.symbols, sub->Rule.OpenSymbol, sub->Attributes())->opens = sub.get();
            Build(*sub, &range);
        }
        std::vector<const Symbol*> sorted;
        for (const Symbol& symbol : table.symbols)
            sorted.push_back(&symbol);
        // The order decides who owns a head. Without case sensitivity "Ab" sorts before "a", so
        // the head A gets no symbol of its own and takes the end kind of "Ab"; the later "a" is
        // then left out.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Symbol* a, const Symbol* b) { return a->text < b->text; });
        for (const Symbol* symbol : sorted)
        {
            if (symbol->text.empty())
                continue;
            // An unset end kind depends on the last byte: a symbol ending in a term character may
            // be followed by anything, while one ending in another byte needs a term after it.
            const TSymbolEndKind endKind = symbol->endKind != ekUnset           ? symbol->endKind
                                           : IsTerm(range, symbol->text.back()) ? ekAnywhere
                                                                                : ekBeforeTerm;
            const std::string folded = Fold(range, symbol->text);
            if (!table.heads.count(folded[0]))
                table.heads[folded[0]] = {symbol->text.size() == 1 ? symbol : nullptr, endKind};
            // A later symbol replaces an earlier one with the same folded text: of "AB" and "ab"
            // in a case-insensitive range, "ab" stays.
            if (symbol->text.size() > 1)
                table.paths[folded] = {symbol, endKind};
        }
        // Going by byte value first fixes the order in which Match tries the sets: in a
        // case-insensitive range those holding A come before those holding a. A set holding both
        // is listed twice under A.
        for (int v = 0; v < 256; ++v)
        {
            for (const auto& set : range.Sets)
            {
                if (set->Enabled && set->Symbols.test(static_cast<size_t>(v)))
                    table.sets[Fold(range, static_cast<char>(v))].push_back(set.get());
            }
        }
    }

    // Marks a folded byte when at least one symbol beginning with it, short or long, may start in
    // the middle of default text.
    void StartAnywhereOfRoot()
    {
        const Table& table = m_tables.at(m_root);
        for (const auto& [c, head] : table.heads)
        {
            bool anywhere = head.symbol && head.symbol->startKind == skAnywhere;
            for (const auto& [text, path] : table.paths)
                anywhere = anywhere || (text[0] == c && path.symbol->startKind == skAnywhere);
            m_startAnywhere[static_cast<unsigned char>(c)] = anywhere;
        }
    }

    // `last` is the index of the match's final byte. For ekBeforeTerm the byte after it must be a
    // term, and past the end of the line that byte counts as 0.
    static bool Fits(const TSynRange& range, const std::string& line, const Symbol* symbol, TSymbolEndKind endKind,
                     int last, int start)
    {
        if (endKind == ekBeforeTerm &&
            !IsTerm(range, last + 1 < static_cast<int>(line.size()) ? line[static_cast<size_t>(last + 1)] : '\0'))
            return false;
        const TSymbolLinePos linePos = symbol ? symbol->linePos : lpAnywhere;
        if (linePos == lpFirstColumn)
            return start == 0;
        // Holds when only blanks precede `start`: in "  ab" the first non-blank is at 2, so a
        // start of 2 fits and 3 does not.
        if (linePos == lpFirstNonBlank)
            return line.find_first_not_of(" \t") >= static_cast<size_t>(start);
        return true;
    }

    // The symbol of the token at `start` (the range's default one for a head of longer symbols), or
    // none for default text; `run` is left after the token's first part.
    const Symbol* Match(const TSynRange& range, const Table& table, const std::string& line, int start, int& run)
    {
        const char first = Fold(range, line[static_cast<size_t>(start)]);
        const auto head = table.heads.find(first);
        const auto sets = table.sets.find(first);
        if (head == table.heads.end() && sets == table.sets.end())
        {
            // The fallback is chosen by the folded byte, as the table is indexed.
            if (IsTerm(range, first))
            {
                // Byte 0 is not consumed, which gives the empty token of an empty line.
                run = start + (line[static_cast<size_t>(start)] == '\0' ? 0 : 1);
                return &table.defaultSymbol;
            }
            run = start + 1;
            return nullptr;
        }
        int bestLast = -1;
        const Symbol* best = nullptr;
        if (head != table.heads.end())
        {
            // A head without its own symbol still competes as a one-byte token in the range's
            // default attributes.
            const Symbol* symbol = head->second.symbol ? head->second.symbol : &table.defaultSymbol;
            if (Fits(range, line, symbol, head->second.endKind, start, start))
            {
                bestLast = start;
                best = symbol;
            }
            for (const auto& [text, path] : table.paths)
            {
                const int last = start + static_cast<int>(text.size()) - 1;
                if (last >= static_cast<int>(line.size()) ||
                    Fold(range, line.substr(static_cast<size_t>(start), text.size())) != text)
                    continue;
                if (line.find('\0') < static_cast<size_t>(last))
                    continue;
                // Only a longer match replaces the best one, and a longer one that does not fit
                // leaves the shorter in place.
                if (last > bestLast && Fits(range, line, path.symbol, path.endKind, last, start))
                {
                    bestLast = last;
                    best = path.symbol;
                }
            }
        }
        if (best)
        {
            // A match that includes the closing zero stops in front of it: "a" plus byte 0 on the
            // line "a" has bestLast 1 and run 1, a token of one byte.
            run = bestLast + (line[static_cast<size_t>(bestLast)] == '\0' ? 0 : 1);
            return best;
        }
        if (sets != table.sets.end())
        {
            // A set's run must be followed by a term character that is in none of the sets tried
            // here. With ( a delimiter and the sets "a" and "a(", the text "a(" is refused for the
            // first set, and the second takes both bytes.
            TSynCharSet allowed = range.Delimiters | AlwaysTermChars();
            for (const TSynSet* set : sets->second)
                allowed &= ~set->Symbols;
            for (const TSynSet* set : sets->second)
            {
                run = start + 1;
                // The first byte was looked up folded, but the following ones are tested as they
                // are: in a case-insensitive range the set "a" runs over "Aa" but stops after the
                // first byte of "aA".
                while (line[static_cast<size_t>(run)] != '\0' &&
                       set->Symbols.test(static_cast<unsigned char>(line[static_cast<size_t>(run)])))
                    ++run;
                if (allowed.test(static_cast<unsigned char>(line[static_cast<size_t>(run)])))
                {
                    // The result lives in a member because a pointer to it is returned; the next
                    // set match overwrites it, so ScanLine uses it at once.
                    m_setSymbol = {"", skUnset, ekUnset, lpAnywhere, set->Attributes(), nullptr, false};
                    return &m_setSymbol;
                }
            }
        }
        // Nothing fitted, so the byte becomes default text, even if it is a term character;
        // ScanLine extends the run from here.
        run = start + 1;
        return nullptr;
    }

    // The root has nothing to return to and stays current.
    void Close(const TSynRange* range)
    {
        if (range != m_root)
            m_current = m_parent.at(range);
    }

    template <class Leaves> void LeavePredecessors(Leaves leaves)
    {
        while (m_current != m_root && leaves(*m_current))
            m_current = m_parent.at(m_current);
    }

    // Links the whole tree, disabled ranges included. The root is passed as its own parent.
    void ResetParents(const TSynRange& range, const TSynRange* parent)
    {
        m_parent[&range] = parent;
        for (const auto& sub : range.Ranges)
            ResetParents(*sub, &range);
    }

    const TSynRange* m_root;
    // Carried from line to line; declared after m_root, which initializes it.
    const TSynRange* m_current = m_root;
    std::map<const TSynRange*, Table> m_tables;
    std::map<const TSynRange*, std::string> m_closingText;
    std::map<const TSynRange*, const TSynRange*> m_parent;
    // Concerns the root range only, indexed by folded byte.
    bool m_startAnywhere[256] = {};
    Symbol m_setSymbol;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    TSynUniSyn highlighter;
    RandomRange(input, *highlighter.RootRange(), 0);
    // Must come before the reference is built, since Build reads Enabled once.
    highlighter.RootRange()->Enabled = input.Below(6) != 0;
    Reference reference(highlighter);
    highlighter.ResetRange();
    for (int lineNumber = 0; lineNumber < 3 && !input.AtEnd(); ++lineNumber)
    {
        const std::string line = input.Text(12);
        const std::vector<Reference::Token> expected = reference.ScanLine(line, lineNumber);
        highlighter.SetLine(line, lineNumber);
        size_t index = 0;
        // The sum of the token lengths so far. Each token must start exactly here, which proves
        // that the tokens leave no gap and do not overlap.
        int end = 0;
        for (; !highlighter.GetEol(); ++index)
        {
            const char* token = nullptr;
            int length = 0;
            highlighter.GetTokenEx(token, length);
            // A step that never ends the line shows as more tokens than bytes.
            const bool differs = index >= expected.size() || index > line.size() + 1 ||
                                 highlighter.GetTokenPos() != end || highlighter.GetTokenPos() != expected[index].pos ||
                                 length != expected[index].length ||
                                 highlighter.GetTokenAttribute() != expected[index].attributes ||
                                 highlighter.CurrRange() != expected[index].rangeAfter;
            // The index is tested first in `differs`, so expected[index] is not read when the
            // highlighter yields too many tokens.
            if (differs)
            {
                std::fprintf(stderr, "%sline %d \"%s\" token %zu at %d, %d bytes\n",
                             editor::scheme::testing_support::DumpScheme(highlighter).c_str(), lineNumber, line.c_str(),
                             index, highlighter.GetTokenPos(), length);
                if (index < expected.size())
                    std::fprintf(stderr, "expected at %d, %d bytes; attributes %s, range %s\n", expected[index].pos,
                                 expected[index].length,
                                 highlighter.GetTokenAttribute() == expected[index].attributes ? "same" : "differ",
                                 highlighter.CurrRange() == expected[index].rangeAfter ? "same" : "differ");
                std::abort();
            }
            // Only the last token of a line may be empty.
            if (length == 0 && end < static_cast<int>(line.size()))
                std::abort();
            end += length;
            highlighter.Next();
        }
        // Catches what the loop cannot see: missing tokens, an uncovered rest of the line, and a
        // range that differs after the end-of-line closing.
        if (index != expected.size() || end != static_cast<int>(line.size()) ||
            highlighter.CurrRange() != reference.Current())
            std::abort();
        // Passes the range state out and back in between lines. The reference keeps its own state,
        // so a range lost here shows up on the next line.
        highlighter.SetRange(highlighter.GetRange());
    }
    return 0;
}
