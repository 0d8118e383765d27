// The Lua highlighter: token sequences and line states, long comments closed only by their own
// closer even when one highlighter serves several texts, its attributes and sample, and the Lua
// sources that scripts/deps unpacks scanned from the top and from any line.
#include "editor/highlighters/HighlighterScan.h"
#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/TokenNotation.h"

#include <gtest/gtest.h>

#include <set>

namespace editor::highlighters
{
namespace
{

using namespace testing_support;

// Turns each token kind into the letter that stands before the quoted token text in the expected
// strings. U and 0 have letters too, so stray bytes and NULs show up in a result instead of being
// passed over.
const std::map<int, char> kLetters = {{ltkComment, 'C'}, {ltkFunction, 'F'}, {ltkIdentifier, 'I'}, {ltkKey, 'K'},
                                      {ltkNull, '0'},    {ltkNumber, 'N'},   {ltkSpace, '_'},      {ltkString, 'Q'},
                                      {ltkSymbol, 'S'},  {ltkUnknown, 'U'}};

struct LuaCase
{
    std::vector<std::string> lines;
    // Tokens are parted by a blank and lines by a line feed. An empty line adds no token, only its
    // line feed, so {"--[==[", "]=]", ""} ends in one.
    std::string tokens;
    // The state kept after the last line only; what earlier lines leave shows in how the following
    // line's tokens come out.
    std::intptr_t rangeAfter;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it. It calls
// front(), so a case must have at least one line.
void PrintTo(const LuaCase& c, std::ostream* out)
{
    *out << "'" << c.lines.front() << "'" << (c.lines.size() > 1 ? " ..." : "");
}

class LuaTokens : public ::testing::TestWithParam<LuaCase>
{
};

TEST_P(LuaTokens, AsTheLinesSay)
{
    const LuaCase& c = GetParam();
    // A new highlighter for each case, so no case starts in a comment or string that another left
    // open.
    TSynLuaSyn lua;
    const std::vector<ScannedLine> scanned = ScanLines(lua, c.lines);
    EXPECT_EQ(Notation(c.lines, scanned, kLetters), c.tokens);
    EXPECT_EQ(scanned.back().range, c.rangeAfter);
}

// A long comment's range: state 1 with the number of "=" of its brackets above the low byte.
constexpr std::intptr_t LongComment(int level)
{
    // Level 2, as in "--[==[", gives 1 | (2 << 8) = 513.
    return lrsLongComment | (level << 8);
}

// A long comment's opener comes as two tokens, cut before its second bracket: "--[=" and then "[
// one". A double-quoted string goes on to the next line after a final backslash, and an empty next
// line ends it. A single-quoted one never goes on: "two'" gives an identifier and then a lone
// quote as a string.
INSTANTIATE_TEST_SUITE_P(
    Lines, LuaTokens,
    ::testing::Values(
        LuaCase{{"local x = 20"}, "K'local' _' ' I'x' _' ' S'=' _' ' N'20'", lrsNone},
        LuaCase{{"print string Print"}, "F'print' _' ' I'string' _' ' I'Print'", lrsNone},
        LuaCase{{"if a then return nil end"},
                "K'if' _' ' I'a' _' ' K'then' _' ' K'return' _' ' K'nil' _' ' K'end'",
                lrsNone},
        LuaCase{{"-- note --[[ x"}, "C'-- note --[[ x'", lrsNone},
        LuaCase{{"--[[ a ]] b"}, "C'--[' C'[ a ]]' _' ' I'b'", lrsNone},
        LuaCase{{"--[[ one", "]=] two ]]"}, "C'--[' C'[ one'\nC']=] two ]]'", lrsNone},
        LuaCase{{"--[=[ one", "]] two ]=] x"}, "C'--[=' C'[ one'\nC']] two ]=]' _' ' I'x'", lrsNone},
        LuaCase{{"--[==[", "]=]", ""}, "C'--[==' C'['\nC']=]'\n", LongComment(2)},
        // Only "=" may stand between the brackets of a long comment.
        LuaCase{{"--[x[ y", "z"}, "C'--[x[ y'\nI'z'", lrsNone}, LuaCase{{"a..b"}, "I'a' S'.' S'.' I'b'", lrsNone},
        LuaCase{{"1..2"}, "N'1' S'.' N'.2'", lrsNone}, LuaCase{{"f(...)"}, "I'f' S'(' S'...' S')'", lrsNone},
        LuaCase{{"0x1F 3.5e10 .5"}, "N'0x1F' _' ' N'3.5e10' _' ' N'.5'", lrsNone},
        LuaCase{{"a<<=b>=c~=d::e->f"}, "I'a' S'<<=' I'b' S'>=' I'c' S'~' S'=' I'd' S'::' I'e' S'->' I'f'", lrsNone},
        LuaCase{{"x==#t"}, "I'x' S'==' S'#' I't'", lrsNone},
        LuaCase{{"s = \"one\\", "two\" x"}, "I's' _' ' S'=' _' ' Q'\"one\\'\nQ'two\"' _' ' I'x'", lrsNone},
        LuaCase{{"s = \"one\\", "two\\"}, "I's' _' ' S'=' _' ' Q'\"one\\'\nQ'two\\'", lrsString},
        LuaCase{{"s = \"one\\", ""}, "I's' _' ' S'=' _' ' Q'\"one\\'\n", lrsNone},
        LuaCase{{"q = \"a\\\"b\" 'c\\'d'"}, "I'q' _' ' S'=' _' ' Q'\"a\\\"b\"' _' ' Q''c\\'d''", lrsNone},
        LuaCase{{"s = 'one\\", "two'"}, "I's' _' ' S'=' _' ' Q''one\\'\nI'two' Q'''", lrsNone},
        LuaCase{{"\xC3\x84\xC3\x96x = $@"}, "U'\xC3\x84\xC3\x96' I'x' _' ' S'=' _' ' U'$@'", lrsNone},
        LuaCase{{std::string("a\0b", 3)}, std::string("I'a' 0'") + '\0' + "' I'b'", lrsNone}));

TEST(LuaHighlighter, OneHighlighterSharedByTwoTextsKeepsEachClosers)
{
    const std::vector<std::string> first = {"x = 1", "--[==[ start", "inside ]] still", "end ]==] y = 2"};
    const std::vector<std::string> second = {"--[[ other", "text ]=] more"};
    TSynLuaSyn lua;
    const std::vector<ScannedLine> firstLines = ScanLines(lua, first);
    // This text ends inside a comment of level 0, since "]=]" does not close it. The highlighter
    // is thus left with a level other than the 2 that the first text needs.
    ScanLines(lua, second);
    // The first text is edited in its middle: scanning starts again from the range kept there.
    lua.SetRange(firstLines[1].range);
    // The line holds "]]", which would close a comment of level 0. It stays a comment to its end
    // only if the level comes from the range just set.
    const ScannedLine middle = ScanLine(lua, first[2], 2);
    EXPECT_EQ(Notation({first[2]}, {middle}, kLetters), "C'inside ]] still'");
    // No range is set here: the scan goes on from the state that the line before left, so these
    // two calls must keep their order.
    const ScannedLine last = ScanLine(lua, first[3], 3);
    EXPECT_EQ(Notation({first[3]}, {last}, kLetters), "C'end ]==]' _' ' I'y' _' ' S'=' _' ' N'2'");
    EXPECT_EQ(last, firstLines[3]);
}

TEST(LuaHighlighter, RangesOtherThanItsOwnCountAsNone)
{
    TSynLuaSyn lua;
    // The third value is 1284, a low byte of 4 below a level of 5. It must fall back to lrsNone as
    // a whole, with no level left over.
    for (std::intptr_t range : {std::intptr_t{2}, std::intptr_t{3}, std::intptr_t{4 | (5 << 8)}, std::intptr_t{-2}})
    {
        lua.SetRange(range);
        EXPECT_EQ(lua.GetRange(), lrsNone) << range;
    }
    lua.SetRange(lrsString);
    EXPECT_EQ(lua.GetRange(), lrsString);
    lua.SetRange(LongComment(3));
    // At level 3 the scan passes "]==]", which has two "=", and ends the comment at "]===]",
    // leaving x as code.
    EXPECT_EQ(Notation({"]==] ]===]x"}, {ScanLine(lua, "]==] ]===]x")}, kLetters), "C']==] ]===]' I'x'");
}

TEST(LuaHighlighter, AttributesAndSample)
{
    TSynLuaSyn lua;
    std::vector<std::string> names;
    for (int i = 0; i < lua.AttrCount(); ++i)
        names.push_back(lua.Attribute(i)->StoredName());
    // The order counts as well as the names: code that reaches attributes by index sees them in
    // this sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"Comment", "Function", "Identifier", "Reserved word", "Number", "Space",
                                               "String", "Symbol"}));
    EXPECT_EQ(lua.functionAttri->Foreground(), 0x00C05000u);
    EXPECT_EQ(lua.identifierAttri->Foreground(), 0x80000008u);
    EXPECT_EQ(lua.spaceAttri->Foreground(), framework::kColorNone);
    EXPECT_EQ(lua.symbolAttri->Style(), 0u);
    EXPECT_EQ(lua.LanguageName(), "Lua Script");
    EXPECT_EQ(lua.DefaultFilter(), "Lua Script File (*.lua)|*.lua");
    EXPECT_EQ(lua.GetDefaultAttribute(framework::SYN_ATTR_KEYWORD), lua.keyAttri);
    EXPECT_EQ(lua.GetDefaultAttribute(6), nullptr);

    const std::string sample = lua.GetSampleSource();
    EXPECT_EQ(sample.find('\n'), std::string::npos);
    std::set<int> kinds;
    for (const ScannedLine& line : ScanLines(lua, SplitLines(sample)))
    {
        for (const Token& token : line.tokens)
            kinds.insert(token.kind);
    }
    // Equal sets check both ways: the sample must show each of these kinds, and a NUL or an
    // unknown byte in it would fail the test.
    EXPECT_EQ(kinds, (std::set<int>{ltkComment, ltkFunction, ltkIdentifier, ltkKey, ltkNumber, ltkSpace, ltkString,
                                    ltkSymbol}));
}

TEST(LuaHighlighter, LuaSourcesOfTheDependencies)
{
    std::vector<std::filesystem::path> files;
    for (const char* package : {"lua5.1", "lua5.4"})
    {
        const auto found = FindFiles(DepsSourceFolder() / package, {".lua"}, 200);
        files.insert(files.end(), found.begin(), found.end());
    }
    // The sources are there only once unpacked, so a machine without them skips the test instead
    // of failing it.
    if (files.empty())
        GTEST_SKIP() << "scripts/deps has unpacked no Lua source in " << DepsSourceFolder();
    for (const auto& file : files)
    {
        // Both highlighters are made anew for each file, so a comment or string left open at one
        // file's end cannot reach the next.
        TSynLuaSyn fromTop;
        TSynLuaSyn fromKept;
        CheckText(fromTop, fromKept, ReadFile(file), file.string());
    }
}

} // namespace
} // namespace editor::highlighters
