// The YAML highlighter: token sequences and line states of the constructs it knows, its attributes
// and sample, and real YAML files of the installed packages scanned from the top and from any line.
#include "editor/highlighters/HighlighterScan.h"
#include "editor/highlighters/SynHighlighterYAML.h"
#include "editor/highlighters/TokenNotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace editor::highlighters
{
namespace
{

using namespace testing_support;

// Notation prints a kind that has no letter here as '?', so a new token kind needs an entry before
// its cases can be read. The mark '~' must stay free, because Notation uses it for bytes that no
// token covers.
const std::map<int, char> kLetters = {{ytkComment, 'C'},    {ytkDocument, 'D'}, {ytkKey, 'K'},    {ytkNull, '0'},
                                      {ytkNumber, 'N'},     {ytkSpace, '_'},    {ytkSymbol, 'S'}, {ytkTag, 'G'},
                                      {ytkText, 'T'},       {ytkString, 'Q'},   {ytkAnchor, 'A'}, {ytkDirective, 'R'},
                                      {ytkSyntaxError, 'E'}};

// One highlighter scans the lines in order, so a block or a quoted string opened on one line
// carries into the next. The state is the one left after the last line.
struct YamlCase
{
    // Must hold at least one line: PrintTo reads the first and the test reads the last.
    std::vector<std::string> lines;
    std::string tokens;
    int stateAfter;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure
// message; " ..." tells that further lines follow.
void PrintTo(const YamlCase& c, std::ostream* out)
{
    *out << "'" << c.lines.front() << "'" << (c.lines.size() > 1 ? " ..." : "");
}

class YamlTokens : public ::testing::TestWithParam<YamlCase>
{
};

TEST_P(YamlTokens, AsTheLinesSay)
{
    const YamlCase& c = GetParam();
    TSynYAMLSyn yaml;
    const std::vector<ScannedLine> scanned = ScanLines(yaml, c.lines);
    EXPECT_EQ(Notation(c.lines, scanned, kLetters), c.tokens);
    // The range holds the state in its low 16 bits and a block's indentation above them. The mask
    // lets a case name the state alone, whatever the block's depth.
    EXPECT_EQ(scanned.back().range & 0xFFFF, c.stateAfter);
}

// A key token takes its colon and the space with it, and an empty line leaves an empty line in the
// expected text. A "-" right before a digit belongs to no token, so "n: -1" gives ~'-' and then
// N'1'. The NUL case passes its length, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, YamlTokens,
    ::testing::Values(
        YamlCase{{"key: value"}, "K'key: ' T'value'", yrsValue},
        YamlCase{{"price: 1.47"}, "K'price: ' N'1.47'", yrsValue},
        // Colons inside a value are not looked at.
        YamlCase{{"url: http://example.org:80/a: b"}, "K'url: ' T'http://example.org:80/a: b'", yrsValue},
        YamlCase{{"a: b # note"}, "K'a: ' T'b ' C'# note'", yrsValue}, YamlCase{{"# note"}, "C'# note'", yrsKey},
        YamlCase{{"---"}, "D'---'", yrsDocument}, YamlCase{{"--- !tag"}, "D'--- !tag'", yrsDocument},
        YamlCase{{"...", "a: 1"}, "D'...'\nK'a: ' N'1'", yrsValue}, YamlCase{{"%YAML 1.2"}, "R'%YAML 1.2'", yrsKey},
        // A literal block up to the first line indented less than its first line.
        YamlCase{{"text: |", "  one", "    two: 2", "  # three", "back: x"},
                 "K'text: ' S'|'\nT'  one'\nT'    two: 2'\nT'  ' C'# three'\nK'back: ' T'x'",
                 yrsValue},
        // An empty line ends a block too.
        YamlCase{{"text: >", "  one", "", "  two"}, "K'text: ' S'>'\nT'  one'\n\n_'  ' T'two'", yrsValue},
        YamlCase{{"text: |x"}, "K'text: ' S'|' E'x'", yrsBlockStart},
        YamlCase{{"text: |2 x # c"}, "K'text: ' S'|2' _' ' E'x' _' ' C'# c'", yrsBlockStart},
        YamlCase{{"keep: |+", "strip: >-"}, "K'keep: ' S'|+'\nT'strip: >-'", yrsBlock},
        YamlCase{{"strip: |-", "  kept"}, "K'strip: ' S'|-'\nT'  kept'", yrsBlock},
        YamlCase{{"say: \"one", "two\" # c"}, "K'say: ' Q'\"one'\nQ'two\"' _' ' C'# c'", yrsKey},
        YamlCase{{"say: \"one", "", "two\""}, "K'say: ' Q'\"one'\n\nQ'two\"'", yrsKey},
        YamlCase{{"q: \"a\\\"b\""}, "K'q: ' Q'\"a\\\"b\"'", yrsKey},
        YamlCase{{"s: 'it''s", "done'"}, "K's: ' Q''it''s'\nQ'done''", yrsKey},
        YamlCase{{"- item"}, "S'-' _' ' T'item'", yrsValue}, YamlCase{{"n: -1"}, "K'n: ' ~'-' N'1'", yrsValue},
        YamlCase{{"-1"}, "~'-' T'1'", yrsValue}, YamlCase{{"- - a: 1"}, "S'-' _' ' S'-' _' ' K'a: ' N'1'", yrsValue},
        YamlCase{{"base: &b 1", "ref: *b"}, "K'base: ' A'&b' _' ' N'1'\nK'ref: ' A'*b'", yrsValue},
        YamlCase{{"- !!str 12"}, "S'-' _' ' G'!!str' _' ' T'12'", yrsValue},
        // NUL and a lone CR are tokens of their own, and scanning goes on after them.
        YamlCase{{std::string("a\0b", 3)}, std::string("T'a' 0'") + '\0' + "' T'b'", yrsValue},
        YamlCase{{"a\rb: 1"}, "T'a' _'\r' T'b: 1'", yrsValue}));

// The indentation has 16 bits, so 70000 has to be stored as 65535. Cut to 16 bits instead, it
// would become 70000 - 65536 = 4464, and later lines would be measured against the wrong depth.
TEST(YamlHighlighter, IndentationClampsInsteadOfReachingTheState)
{
    TSynYAMLSyn yaml;
    // Starts as if the line before had ended in a block header, so the next line's indentation
    // becomes that of the block.
    yaml.SetRange(yrsBlockStart);
    ScanLine(yaml, std::string(70000, ' ') + "x");
    EXPECT_EQ(yaml.GetRange(), static_cast<std::intptr_t>(0xFFFF0000u | yrsBlock));
    ScanLine(yaml, std::string(70000, ' ') + "y");
    EXPECT_EQ(yaml.GetRange() & 0xFFFF, yrsBlock);
    // Indentation 0 is less than 65535, so this line ends the block. The comparison is unmasked to
    // show that the upper half is cleared as well.
    ScanLine(yaml, "z: 1");
    EXPECT_EQ(yaml.GetRange(), yrsValue);
}

TEST(YamlHighlighter, AttributesAndTheDocumentLineBand)
{
    TSynYAMLSyn yaml;
    std::vector<std::string> names;
    for (int i = 0; i < yaml.AttrCount(); ++i)
        names.push_back(yaml.Attribute(i)->StoredName());
    // The comparison is by position, so it fixes the order of the attributes as well as their
    // names.
    EXPECT_EQ(names, (std::vector<std::string>{"Comment", "Delimiter", "Key", "Number", "Space", "Symbol", "Tag",
                                               "Text", "String", "Directive", "Anchor", "SyntaxError"}));
    EXPECT_EQ(yaml.documentAttri->Foreground(), 0x00808080u);
    EXPECT_EQ(yaml.documentAttri->Background(), 0x00C0C0C0u);
    EXPECT_EQ(yaml.documentAttri->Style(), 1u);
    EXPECT_EQ(yaml.commentAttri->Style(), 2u);
    EXPECT_EQ(yaml.syntaxErrorAttri->Foreground(), 0x000000FFu);
    EXPECT_EQ(yaml.textAttri->Foreground(), framework::kColorNone);
    EXPECT_EQ(yaml.LanguageName(), "YAML");
    EXPECT_EQ(yaml.DefaultFilter(), "YAML files (*.yaml;*.yml)|*.yaml;*.yml");
    EXPECT_FALSE(yaml.IsFilterStored());
    EXPECT_EQ(yaml.GetDefaultAttribute(framework::SYN_ATTR_COMMENT), yaml.commentAttri);
    // No default is offered for strings, although a "String" attribute exists.
    EXPECT_EQ(yaml.GetDefaultAttribute(framework::SYN_ATTR_STRING), nullptr);

    // The whitespace default depends on the line scanned last. On a document line it is a separate
    // attribute with the name and foreground of spaceAttri and the background of the document
    // line, so the band has no gaps at spaces. The foreground is changed first to show that it is
    // carried over.
    yaml.spaceAttri->SetForeground(0x00123456);
    ScanLine(yaml, "--- !doc");
    framework::TSynHighlighterAttributes* space = yaml.GetDefaultAttribute(framework::SYN_ATTR_WHITESPACE);
    ASSERT_NE(space, nullptr);
    EXPECT_NE(space, yaml.spaceAttri);
    EXPECT_EQ(space->StoredName(), "Space");
    EXPECT_EQ(space->Foreground(), 0x00123456u);
    EXPECT_EQ(space->Background(), 0x00C0C0C0u);
    // An ordinary line must take the band's background away again.
    ScanLine(yaml, "a: b");
    EXPECT_EQ(yaml.GetDefaultAttribute(framework::SYN_ATTR_WHITESPACE)->Background(), framework::kColorNone);
}

TEST(YamlHighlighter, SampleShowsEveryKindButErrors)
{
    TSynYAMLSyn yaml;
    const std::string sample = yaml.GetSampleSource();
    EXPECT_NE(sample.find("\r\n"), std::string::npos);
    std::set<int> kinds;
    for (const ScannedLine& line : ScanLines(yaml, SplitLines(sample)))
    {
        for (const Token& token : line.tokens)
            kinds.insert(token.kind);
    }
    // Besides the syntax error, the NUL kind is absent too, so eleven of the thirteen kinds in
    // kLetters are expected.
    EXPECT_EQ(kinds, (std::set<int>{ytkComment, ytkDocument, ytkKey, ytkNumber, ytkSpace, ytkSymbol, ytkTag, ytkText,
                                    ytkString, ytkAnchor, ytkDirective}));
}

TEST(YamlHighlighter, InstalledYamlFiles)
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"/usr/share", "/usr/lib", "/etc"})
    {
        const auto found = FindFiles(folder, {".yml", ".yaml"}, 150);
        files.insert(files.end(), found.begin(), found.end());
    }
    // What is installed depends on the machine; skipping makes it visible that nothing was
    // checked.
    if (files.empty())
        GTEST_SKIP() << "no installed package carries a .yml or .yaml file";
    // Names the gaps allowed between tokens: the dash before a number, as in "-1". An empty gap
    // passes too, since nothing other than a dash is found in it; a gap such as "-x" does not.
    const auto dashes = [](std::string_view gap) { return gap.find_first_not_of('-') == std::string_view::npos; };
    for (const auto& file : files)
    {
        // Both highlighters are new for each file, so no range is left over from the file before.
        TSynYAMLSyn fromTop;
        TSynYAMLSyn fromKept;
        CheckText(fromTop, fromKept, ReadFile(file), file.string(), dashes);
    }
}

} // namespace
} // namespace editor::highlighters
