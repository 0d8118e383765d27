/*
 * Checks how a modified line is split into tokens, each a stretch of text with one diff kind.
 * Every line pair is split twice, once from each pane's side, and the tokens of a side must join
 * up to that side's own text again. The compare has to go by whole UTF-8 characters, never by
 * single bytes.
 */
#include "editor/differ/DiffTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor::differ
{
namespace
{

using Tokens = std::vector<TDiffToken>;
constexpr TDiffKind kEqual = TDiffKind::dkEqual;
constexpr TDiffKind kAdd = TDiffKind::dkAdd;
constexpr TDiffKind kDelete = TDiffKind::dkDelete;
constexpr TDiffKind kModify = TDiffKind::dkModify;

Tokens Split(std::string_view partner, std::string_view text, TDiffSide side)
{
    editor::diff::uDiffONP::TDiff engine;
    Tokens tokens;
    SplitModifiedLine(partner, text, side, engine, tokens);
    return tokens;
}

std::string Joined(const Tokens& tokens)
{
    std::string text;
    for (const TDiffToken& token : tokens)
        text += token.text;
    return text;
}

TEST(DiffTokens, RunsOfEachPane)
{
    struct Case
    {
        const char* left;
        const char* right;
        Tokens leftTokens;
        Tokens rightTokens;
    };
    // The side decides the kind of a surplus character: "b" is dkDelete in the left pane and dkAdd
    // in the right. The pane that lacks it gets no empty token and no break, just "ac" in one
    // piece. The byte FF and the character U+00FF, encoded as C3 BF, must not be taken for equal.
    const Case cases[] = {
        {"a b c",
         "a x c",
         {{"a ", kEqual}, {"b", kModify}, {" c", kEqual}},
         {{"a ", kEqual}, {"x", kModify}, {" c", kEqual}}},
        {"ac", "abc", {{"ac", kEqual}}, {{"a", kEqual}, {"b", kAdd}, {"c", kEqual}}},
        {"abc", "ac", {{"a", kEqual}, {"b", kDelete}, {"c", kEqual}}, {{"ac", kEqual}}},
        {"na\xC3\xAFve caf\xC3\xA9",
         "naive cafe",
         {{"na", kEqual}, {"\xC3\xAF", kModify}, {"ve caf", kEqual}, {"\xC3\xA9", kModify}},
         {{"na", kEqual}, {"i", kModify}, {"ve caf", kEqual}, {"e", kModify}}},
        // Two emoji of one lead and two continuation bytes in common differ as whole characters.
        {"x\xF0\x9F\x98\x80y",
         "x\xF0\x9F\x98\x81y",
         {{"x", kEqual}, {"\xF0\x9F\x98\x80", kModify}, {"y", kEqual}},
         {{"x", kEqual}, {"\xF0\x9F\x98\x81", kModify}, {"y", kEqual}}},
        // A byte that begins no character stays the line's own byte.
        {"a\xFF", "a\xC3\xBF", {{"a", kEqual}, {"\xFF", kModify}}, {{"a", kEqual}, {"\xC3\xBF", kModify}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left);
        const Tokens left = Split(c.right, c.left, TDiffSide::Left);
        const Tokens right = Split(c.left, c.right, TDiffSide::Right);
        EXPECT_EQ(left, c.leftTokens);
        EXPECT_EQ(right, c.rightTokens);
        EXPECT_EQ(Joined(left), c.left);
        EXPECT_EQ(Joined(right), c.right);
    }
}

TEST(DiffTokens, TokensEndOnCharacterBoundaries)
{
    // A compare by bytes would put the shared C3 of the second characters into an equal token and
    // begin the next one with B6, in the middle of a character.
    const std::string lines[][2] = {
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xA4\xC3\xBC"}, // shared lead bytes
        {"\xE2\x82\xAC 1", "\xE2\x82\xAD 2"},                     // shared first two bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x81", "\xF0\x9F\x98\x81"},
    };
    for (const auto& [left, right] : lines)
    {
        for (const auto& [text, partner, side] :
             {std::tuple{left, right, TDiffSide::Left}, std::tuple{right, left, TDiffSide::Right}})
        {
            const Tokens tokens = Split(partner, text, side);
            EXPECT_EQ(Joined(tokens), text);
            for (const TDiffToken& token : tokens)
            {
                // Must stop the test, as front() of an empty text is undefined.
                ASSERT_FALSE(token.text.empty());
                // Continuation bytes have the top bits 10. As the tokens join up to the whole
                // text, a good start for each token also means a good end for the one before.
                EXPECT_NE(static_cast<unsigned char>(token.text.front()) & 0xC0, 0x80) << text;
            }
        }
    }
}

} // namespace
} // namespace editor::differ
