// The editor control's search engine over a plain buffer: every occurrence of
// a pattern in order, forwards and backwards, inside a scope, over invalid UTF-8 and across breaks.
#include "platform/framework/editor/SynEditSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// "position:length" of every occurrence, each search going on where the last left off.
std::string All(std::string_view text, std::string_view pattern, TSynSearchOptions options, size_t scopeFrom = 0,
                size_t scopeTo = std::string::npos)
{
    // One engine object serves the whole loop: the pattern is prepared once and each FindNext only
    // gets a new start.
    TSynEditSearch search;
    search.Prepare(pattern, options);
    const bool backwards = (options & ssoBackwards) != 0;
    // The default npos becomes the text's length, so leaving the scope out means the whole text.
    scopeTo = std::min(scopeTo, text.size());
    size_t from = backwards ? scopeTo : scopeFrom;
    std::string found;
    TSynSearchMatch match;
    // The guard ends the loop after 100 matches, so a search that stops advancing fails the
    // comparison instead of hanging.
    for (int guard = 0;
         guard < 100 && search.FindNext(text.data(), text.size(), from, scopeFrom, scopeTo, backwards, match); ++guard)
    {
        found += std::to_string(match.position) + ":" + std::to_string(match.length) + " ";
        // Forwards, After gives the next start. Backwards, a match with a length is passed by
        // going on from its position; an empty one needs a step of one byte, or it would be found
        // again. At the scope's start the loop ends first, which also keeps position - 1 from
        // wrapping below 0.
        if (!backwards)
            from = TSynEditSearch::After(text.data(), text.size(), match);
        else if (match.length > 0)
            from = match.position;
        else if (match.position == scopeFrom)
            break;
        else
            from = match.position - 1;
    }
    return found;
}

TEST(SynEditSearch, FindsEveryOccurrenceInOrder)
{
    // Positions and lengths are in bytes: "größe" is 7 long, as ö and ß take two each. Matches do
    // not overlap, so "aa" in "aaa" is found once. In "x\r\ny\r\n\r\nz" the line ends are 1, 4, 6
    // and 9, never between CR and LF. A literal is split after a hex escape where the next letter
    // would be read as another hex digit.
    const struct
    {
        const char* text;
        const char* pattern;
        TSynSearchOptions options;
        const char* found;
    } cases[] = {
        {"abcabc", "bc", ssoMatchCase, "1:2 4:2 "},
        {"abcabc", "bc", ssoMatchCase | ssoBackwards, "4:2 1:2 "},
        {"ABC abc", "abc", 0, "0:3 4:3 "},
        {"ABC abc", "abc", ssoBackwards, "4:3 0:3 "},
        {"a_b ab ab_", "ab", ssoWholeWord | ssoMatchCase, "4:2 "},
        {"aaa", "aa", ssoMatchCase, "0:2 "},
        {"x\r\ny\r\n\r\nz", "^", ssoRegExpr, "0:0 3:0 6:0 8:0 "},
        {"x\r\ny\r\n\r\nz", "$", ssoRegExpr, "1:0 4:0 6:0 9:0 "},
        {"x\r\ny", "^", ssoRegExpr | ssoBackwards, "3:0 0:0 "},
        {"ab\nab", "b$", ssoRegExpr | ssoRegExprMultiLine, "1:1 4:1 "},
        {"one\r\ntwo", "e\\r\\nt", ssoRegExpr | ssoRegExprMultiLine, "2:4 "},
        {"one\r\ntwo", "e\\s+t", ssoRegExpr, ""},
        {"a\xFF"
         "b a\xC3"
         "b",
         "a.b", ssoRegExpr, "0:3 4:3 "},
        {"\xFF\xFE", ".", ssoRegExpr, "0:1 1:1 "},
        {"word words", "\\bword\\b", ssoRegExpr, "0:4 "},
        {"Größe GRÖSSE größe", "größe", 0, /* simple case folding: ß is no SS */ "0:7 16:7 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(All(c.text, c.pattern, c.options), c.found) << c.text << " / " << c.pattern;
}

TEST(SynEditSearch, StaysInsideTheScopeAndFillsInGroups)
{
    // The occurrences lie at 0, 3, 6 and 9. The scope's end is exclusive: 6:2 ends at 8 and just
    // fits, while a scope ending at 7 drops it whole.
    EXPECT_EQ(All("ab ab ab ab", "ab", ssoMatchCase, 2, 8), "3:2 6:2 ");
    EXPECT_EQ(All("ab ab ab ab", "ab", ssoMatchCase, 2, 7), "3:2 ");
    EXPECT_EQ(All("ab ab ab ab", "ab", ssoMatchCase | ssoBackwards, 2, 9), "6:2 3:2 ");
    EXPECT_EQ(All("ab\r\nab\r\nab", "^ab", ssoRegExpr, 1, 10), "4:2 8:2 ");
    TSynEditSearch search;
    search.Prepare("(\\w+)@(\\w+)", ssoRegExpr);
    const std::string text = "mail john@host now";
    TSynSearchMatch match;
    // Replacement fills its groups from the last match, so without a match the check after this
    // would mean nothing.
    ASSERT_TRUE(search.FindNext(text.data(), text.size(), 0, 0, text.size(), false, match));
    EXPECT_EQ(search.Replacement("$2:$1 ${1}"), "host:john john");
    search.Prepare("x", 0);
    // Preparing again without ssoRegExpr makes the replacement plain text, and "$1" is kept as
    // written.
    EXPECT_EQ(search.Replacement("$1"), "$1");
    // A bad pattern is reported by Prepare, before any search.
    EXPECT_THROW(search.Prepare("[a", ssoRegExpr), foundation::ERegExpr);
}

} // namespace
} // namespace framework
