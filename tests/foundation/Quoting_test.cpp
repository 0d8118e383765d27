#include "foundation/Quoting.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace foundation;

TEST(QuotingTest, StripQuotesRemovesOneMatchingPair)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\"a b\"", "a b"}, {"'a'", "a"},           {"\"a'", "\"a'"}, {"\"", ""},     {"'", ""},
        {"\"\"", ""},       {"\"\"a\"\"", "\"a\""}, {"a", "a"},       {"\"a", "\"a"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripQuotes(text), expected) << text;
}

TEST(QuotingTest, QuoteAndJoin)
{
    EXPECT_EQ(QuoteText("a b"), "\"a b\"");
    EXPECT_EQ(QuoteText(""), "\"\"");
    EXPECT_EQ(QuoteIfHasSpace("ab"), "ab");
    EXPECT_EQ(QuoteIfHasSpace("a b"), "\"a b\"");
    EXPECT_EQ(JoinBySpace("a", ""), "a");
    EXPECT_EQ(JoinBySpace("", "b"), "b");
    EXPECT_EQ(JoinBySpace("a", "b"), "a b");
}

TEST(QuotingTest, UnquoteTrimmedKeepsUnquotedTextAsItWas)
{
    EXPECT_EQ(UnquoteTrimmed("  \"a b\"\t"), "a b");
    EXPECT_EQ(UnquoteTrimmed(" a b "), " a b ");
    EXPECT_EQ(UnquoteTrimmed(" \"a"), " \"a");
    EXPECT_EQ(UnquoteTrimmed(" \" "), "");
    EXPECT_EQ(UnquoteTrimmed(""), "");
}

struct SplitCase
{
    const char* line;
    const char* program;
    const char* parameters;
};

TEST(QuotingTest, SplitsProgramAndParameters)
{
    const SplitCase cases[] = {
        {"\"C:\\Program Files\\app.exe\" -a \"b c\"", "C:\\Program Files\\app.exe", "-a \"b c\""},
        {"\"C:\\app.exe\"", "C:\\app.exe", ""},
        {"\"C:\\app.exe\"  two", "C:\\app.exe", " two"},
        // Text right after the closing quote is a parameter; nothing is dropped.
        {"\"C:\\app.exe\"-a", "C:\\app.exe", "-a"},
        {"\"\"", "", ""},
        {"app.exe a b", "app.exe", "a b"},
        {"app.exe ", "app.exe", ""},
        {"app.exe", "app.exe", ""},
        {"", "", ""},
    };
    for (const SplitCase& c : cases)
    {
        const ProgramAndArgs split = SplitProgramAndArgs(c.line);
        EXPECT_EQ(split.program, c.program) << c.line;
        EXPECT_EQ(split.parameters, c.parameters) << c.line;
    }
}

TEST(QuotingTest, UnquotedPathOfAnExistingFileStaysWhole)
{
    const std::set<std::string> files = {"C:\\Program Files\\App\\app.exe"};
    std::vector<std::string> asked;
    const FileExistsFunction exists = [&](const std::string& path)
    {
        asked.push_back(path);
        return files.count(path) != 0;
    };

    ProgramAndArgs split = SplitProgramAndArgs("C:\\Program Files\\App\\app.exe", exists);
    EXPECT_EQ(split.program, "C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(split.parameters, "");

    split = SplitProgramAndArgs("C:\\Tools\\run.exe C:\\a b", exists);
    EXPECT_EQ(split.program, "C:\\Tools\\run.exe");
    EXPECT_EQ(split.parameters, "C:\\a b");

    // Only unquoted lines with a blank are checked against the disk.
    asked.clear();
    SplitProgramAndArgs("\"C:\\x y.exe\" z", exists);
    SplitProgramAndArgs("C:\\x.exe", exists);
    EXPECT_TRUE(asked.empty());
}

TEST(QuotingTest, TheLongestExistingProgramBeforeABlankWins)
{
    // A planted "C:\Program.exe" never wins: the longest prefix before a blank that is a file is the
    // program, whatever the parameters hold; without one the line is cut at its first blank.
    const std::set<std::string> files = {"C:\\Program.exe", "C:\\Program Files\\App\\app.exe",
                                         "C:\\Program Files\\App\\app.exe /x y\\z"};
    const FileExistsFunction exists = [&](const std::string& path) { return files.count(path) != 0; };
    struct Case
    {
        const char* line;
        const char* program;
        const char* parameters;
    } const cases[] = {
        {"C:\\Program Files\\App\\app.exe /x", "C:\\Program Files\\App\\app.exe", "/x"},
        {"C:\\Program Files\\App\\app.exe /x \"a b\" c", "C:\\Program Files\\App\\app.exe", "/x \"a b\" c"},
        {"C:\\Program Files\\App\\app.exe /x y\\z", "C:\\Program Files\\App\\app.exe /x y\\z", ""},
        {"C:\\Program Files\\Other\\tool.exe -q", "C:\\Program", "Files\\Other\\tool.exe -q"},
        {"C:\\Nowhere\\a b.exe c", "C:\\Nowhere\\a", "b.exe c"},
    };
    for (const Case& c : cases)
    {
        const ProgramAndArgs split = SplitProgramAndArgs(c.line, exists);
        EXPECT_EQ(split.program, c.program) << c.line;
        EXPECT_EQ(split.parameters, c.parameters) << c.line;
    }
}

TEST(QuotingTest, UnclosedQuoteRaises)
{
    try
    {
        SplitProgramAndArgs("\"C:\\Program Files\\app.exe -a");
        FAIL() << "no exception";
    }
    catch (const EInvalidCommandLine& e)
    {
        EXPECT_NE(dynamic_cast<const EInvalidQuoting*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "Invalid quoting");
    }
    EXPECT_THROW(SplitProgramAndArgs("\""), EInvalidQuoting);
}

} // namespace
