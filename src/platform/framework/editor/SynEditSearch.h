// The editor control's search engine over one contiguous text (the control's own buffer, not a
// copy): plain text through the buffer searches, regular expressions through PCRE2 line by line
// or, with the multi-line bit, over the whole text. No Scintilla here: the control drives it.
#pragma once

#include "foundation/RegExpr.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

// The search-option bits callers store.
enum TSynSearchOption : unsigned
{
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,
    ssoRegExpr = 512,
    ssoRegExprMultiLine = 1024,
};
using TSynSearchOptions = unsigned;

struct TSynSearchMatch
{
    size_t position = 0;
    size_t length = 0;
};

class TSynEditSearch
{
public:
    // A bad expression raises foundation::ERegExpr with PCRE2's message.
    void Prepare(std::string_view pattern, TSynSearchOptions options);

    // Forwards the first match starting at or after `from`; backwards the last one ending at or
    // before it; either wholly inside [scopeFrom, scopeTo). Offsets into text[0, length), whose bytes
    // outside the scope still count as context (word bounds, look-behind). A limit raises ERegExpr.
    bool FindNext(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo, bool backwards,
                  TSynSearchMatch& match);
    // The replacement of the last match found: the text as it is, or with a regular expression's
    // groups filled in ("$1", "${name}"). Call it before the next FindNext.
    std::string Replacement(std::string_view replace);
    // Where the search after a match goes on: past it, and one character further past an empty one.
    static size_t After(const char* text, size_t length, const TSynSearchMatch& match);
    // The text was edited: what the engine kept of it is no longer true.
    void TextChanged() { m_subjectText = nullptr; }

    bool IsWordChar(char character) const;

private:
    // A regular expression's subject: the bytes themselves, or for invalid UTF-8 a copy with U+FFFD
    // for every bad sequence and the map of its offsets back to the original's.
    struct Subject
    {
        const char* text = nullptr;
        size_t length = 0;
        std::string copy;
        std::vector<size_t> toOriginal;
        std::vector<size_t> toCopy;
        size_t Copied(size_t offset) const { return copy.empty() && toCopy.empty() ? offset : toCopy[offset]; }
        size_t Original(size_t offset) const
        {
            return copy.empty() && toOriginal.empty() ? offset : toOriginal[offset];
        }
    };
    void MakeSubject(Subject& subject, const char* text, size_t length) const;
    bool FindLiteral(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo, bool backwards,
                     TSynSearchMatch& match) const;
    bool FindInSubject(Subject& subject, size_t base, size_t from, size_t scopeFrom, size_t scopeTo, bool backwards,
                       TSynSearchMatch& match);
    bool FindRegExpr(const char* text, size_t length, size_t from, size_t scopeFrom, size_t scopeTo, bool backwards,
                     TSynSearchMatch& match);
    bool WholeWordAt(const char* text, size_t length, size_t position, size_t matchLength) const;

    std::string m_pattern;
    TSynSearchOptions m_options = 0;
    foundation::TRegExprU m_regExpr;
    // The subject of the last regular-expression match, which the replacement needs.
    Subject m_line;
    Subject m_whole;
    const char* m_subjectText = nullptr;
    size_t m_subjectLength = 0;
    size_t m_patternCharacters = 0;
};

} // namespace framework
