// A scheme as text, one line a property group and indentation for the tree, so that a test compares
// what a reader built with a dump written by hand.
#pragma once

#include "editor/scheme/SynUniHighlighter.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace editor::scheme::testing_support
{

// Bytes outside 0x20..0x7E become \xNN, and quotes and backslashes get a backslash in front, so
// that any value stays on one line of printable ASCII. A line feed between a and b gives "a\x0Ab".
inline std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // Plain char may be signed: 0xFF would then be -1, and the format below would print it as
        // eight digits instead of two.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (byte < 0x20 || byte >= 0x7F)
        {
            // Four characters and the terminator are needed, so 8 bytes are enough for any byte
            // value.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        }
        else
            quoted += c;
    }
    return quoted + "\"";
}

// Lists the members in ascending byte order, so equal sets give equal text however they were
// filled.
inline std::string SetText(const TSynCharSet& set)
{
    std::string bytes;
    // The counter is wider than a byte because it has to reach 256 for the loop to end.
    for (size_t c = 0; c < 256; ++c)
    {
        if (set.test(c))
            bytes += static_cast<char>(c);
    }
    return Quote(bytes);
}

struct DumpOptions
{
    // Marks rules whose attributes are a style of the style list.
    bool sharing = true;
};

// Builds the dump line by line in m_text. An instance is good for one Dump call: the text is not
// cleared, so a second call would return the first dump followed by another.
class SchemeDumper
{
public:
    SchemeDumper(const TSynUniSyn& highlighter, DumpOptions options)
        : m_highlighter(highlighter)
        , m_options(options)
    {
    }

    // The order of the lines is fixed, since the result is compared as one string with a dump kept
    // in a file: information first, then the scheme names, and the tree of ranges last.
    std::string Dump()
    {
        const TSynInfo& info = m_highlighter.Info;
        Line(0, "General Name=" + Quote(info.General.Name) + " Extensions=" + Quote(info.General.Extensions) +
                    " Other=" + Flag(info.General.Other));
        const TAuthorInfo& author = info.Author;
        Line(0, "Author Name=" + Quote(author.Name) + " Email=" + Quote(author.Email) + " Web=" + Quote(author.Web) +
                    " Copyright=" + Quote(author.Copyright) + " Company=" + Quote(author.Company) +
                    " Remark=" + Quote(author.Remark));
        char date[40];
        // 17 significant digits tell any two doubles apart. Even the largest double takes only 23
        // characters this way, well within the buffer.
        std::snprintf(date, sizeof date, "%.17g", info.Version.ReleaseDate);
        Line(0, "Version " + std::to_string(info.Version.Version) + " Revision " +
                    std::to_string(info.Version.Revision) + " Type " + std::to_string(info.Version.VersionType) +
                    " Date " + date);
        // Each entry gets its own line, so an empty entry still shows as H "" while an empty list
        // shows nothing.
        for (int i = 0; i < info.History.Count(); ++i)
            Line(0, "H " + Quote(info.History[i]));
        for (int i = 0; i < info.Sample.Count(); ++i)
            Line(0, "S " + Quote(info.Sample[i]));
        std::string schemes;
        for (int i = 0; i < m_highlighter.Schemes.Count(); ++i)
            schemes += " " + Quote(m_highlighter.Schemes[i]);
        Line(0, "Scheme File=" + Quote(m_highlighter.SchemeFileName) + " Name=" + Quote(m_highlighter.SchemeName) +
                    " Index " + std::to_string(m_highlighter.SchemeIndex) + " Schemes" + schemes);
        DumpRange(0, *m_highlighter.RootRange());
        return m_text;
    }

private:
    static std::string Flag(bool value) { return value ? "1" : "0"; }

    void Line(int indent, const std::string& text)
    {
        m_text += std::string(static_cast<size_t>(indent), ' ') + text + "\n";
    }

    // Gives the part that ranges, keyword lists and sets have in common; the callers append what
    // is particular to their kind.
    std::string Rule(const char* kind, const TSynRule& rule) const
    {
        std::string text = std::string(kind) + " " + Quote(rule.Name) + " enabled=" + Flag(rule.Enabled) +
                           " attributes=" + rule.Attributes()->ToString() + " style=" + Quote(rule.Style);
        // Styles() is null when the scheme has no style list loaded, so it is tested before it is
        // asked about the attributes.
        if (m_options.sharing && m_highlighter.Styles() && m_highlighter.Styles()->Owns(rule.Attributes()))
            text += " shared";
        return text;
    }

    static std::string Symbol(const char* kind, const TSynSymbol& symbol)
    {
        return std::string(kind) + " " + Quote(symbol.Symbol) + " start=" + std::to_string(symbol.StartKind) +
               " end=" + std::to_string(symbol.EndKind) + " line=" + std::to_string(symbol.LinePos);
    }

    // Writes the range at its indent and all it holds two columns deeper, then calls itself for
    // the nested ranges. Links are not followed: one may lead back to the range that holds it, and
    // the recursion would not end.
    void DumpRange(int indent, const TSynRange& range)
    {
        Line(indent,
             Rule("range", range) + " case=" + Flag(range.CaseSensitive) + " delimiters=" + SetText(range.Delimiters));
        Line(indent + 2, Symbol("open", range.Rule.OpenSymbol));
        Line(indent + 2, Symbol("close", range.Rule.CloseSymbol));
        Line(indent + 2, "closeOnTerm=" + Flag(range.Rule.CloseOnTerm) + " closeOnEol=" + Flag(range.Rule.CloseOnEol) +
                             " allowPredClose=" + Flag(range.Rule.AllowPredClose));
        for (const auto& keyList : range.KeyLists)
        {
            std::string words;
            for (int i = 0; i < keyList->KeyList.Count(); ++i)
                words += " " + Quote(keyList->KeyList[i]);
            Line(indent + 2, Rule("keywords", *keyList) + " words" + words);
        }
        for (const auto& set : range.Sets)
            Line(indent + 2, Rule("set", *set) + " symbols=" + SetText(set->Symbols));
        for (const auto& subRange : range.Ranges)
            DumpRange(indent + 2, *subRange);
    }

    // Held by reference, so the highlighter must outlive the dumper.
    const TSynUniSyn& m_highlighter;
    DumpOptions m_options;
    std::string m_text;
};

// Uses a fresh dumper for each call, so every dump starts from empty text. Pass sharing = false to
// compare a scheme that has its style list with one that lost it.
inline std::string DumpScheme(const TSynUniSyn& highlighter, DumpOptions options = {})
{
    return SchemeDumper(highlighter, options).Dump();
}

} // namespace editor::scheme::testing_support
