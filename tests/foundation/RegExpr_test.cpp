#include "foundation/RegExpr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace foundation;

class RegExprTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LoadPcreLibrary();
        ASSERT_TRUE(IsPcre2Loaded()) << "libpcre2-8.dll beside the test";
        ASSERT_NE(Pcre2Api16(), nullptr) << "libpcre2-16.dll beside the test";
    }
};

TEST_F(RegExprTest, EachEncodingGetsItsEngine)
{
    EXPECT_EQ(TRegExprEx("UTF-8", true).Kind(), RegExprKind::Utf8);
    EXPECT_EQ(TRegExprEx("UTF-8BOM", true).Kind(), RegExprKind::Utf8);
    EXPECT_EQ(TRegExprEx("UTF-16LE", true).Kind(), RegExprKind::Wide);
    EXPECT_EQ(TRegExprEx("UTF-16BE", true).Kind(), RegExprKind::SingleByte);
    EXPECT_EQ(TRegExprEx("cp1251", true).Kind(), RegExprKind::SingleByte);
    EXPECT_EQ(TRegExprEx("UTF-8", false).Kind(), RegExprKind::SingleByte);
    // The system's encoding here is a code page.
    EXPECT_EQ(TRegExprEx("default", true).Kind(), RegExprKind::SingleByte);
}

TEST_F(RegExprTest, Utf8PositionsAreBytes)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC"
                             "b\xC3\x89"; // aé€bÉ
    TRegExprEx regExpr("UTF-8", true);
    regExpr.SetExpression("(\xC3\xA9)(x)?\xE2\x82\xAC");
    regExpr.SetInput(text.data(), static_cast<int64_t>(text.size()));
    ASSERT_TRUE(regExpr.ExecAt(1));
    EXPECT_EQ(regExpr.MatchPos(0), 2);
    EXPECT_EQ(regExpr.MatchLen(0), 5);
    EXPECT_EQ(regExpr.MatchPos(1), 2);
    EXPECT_EQ(regExpr.MatchLen(1), 2);
    EXPECT_EQ(regExpr.MatchPos(2), 0); // unset group
    EXPECT_EQ(regExpr.MatchLen(2), 0);
    EXPECT_EQ(regExpr.MatchPos(3), 0); // no such group
    EXPECT_FALSE(regExpr.ExecAt(3));

    regExpr.SetExpression("\xC3\xA9");
    EXPECT_FALSE(regExpr.ExecAt(3)) << "É is not é when case counts";
    regExpr.SetCaseInsensitive(true);
    ASSERT_TRUE(regExpr.ExecAt(3));
    EXPECT_EQ(regExpr.MatchPos(0), 8);
    EXPECT_FALSE(regExpr.ExecAt(100));
}

TEST_F(RegExprTest, Utf8CaseChangeRecompiles)
{
    TRegExprU regExpr;
    regExpr.SetExpression("\xD0\xBC\xD0\xB8\xD1\x80");   // мир
    const std::string text = "\xD0\x9C\xD0\x98\xD0\xA0"; // МИР
    regExpr.SetInput(text.data(), text.size());
    EXPECT_FALSE(regExpr.Exec(1));
    regExpr.SetCaseInsensitive(true);
    EXPECT_TRUE(regExpr.GetCaseInsensitive());
    EXPECT_TRUE(regExpr.Exec(1));
}

TEST_F(RegExprTest, Utf8InvalidBytesInTheTextAreSkipped)
{
    const std::string text = "a\xFF\xC3(b";
    TRegExprU regExpr;
    regExpr.SetExpression("\\(b");
    regExpr.SetInput(text.data(), text.size());
    ASSERT_TRUE(regExpr.Exec(1));
    EXPECT_EQ(regExpr.MatchPos(0), 4);
}

TEST_F(RegExprTest, Utf16PositionsAreBytesOfTheBuffer)
{
    const std::u16string text = u"Hello \u041C\u0438\u0440 abab";
    TRegExprEx regExpr("UTF-16LE", true);
    regExpr.SetCaseInsensitive(true);
    regExpr.SetExpression("\xD0\xBC\xD0\x98\xD1\x80"); // мИр
    regExpr.SetInput(text.data(), static_cast<int64_t>(2 * text.size()));
    ASSERT_TRUE(regExpr.ExecAt(1));
    EXPECT_EQ(regExpr.MatchPos(0), 13);
    EXPECT_EQ(regExpr.MatchLen(0), 6);

    regExpr.SetExpression("h");
    ASSERT_TRUE(regExpr.ExecAt(1));
    EXPECT_EQ(regExpr.MatchPos(0), 1);
    EXPECT_EQ(regExpr.MatchLen(0) % 2, 0);

    // Byte 5 is character 3; the 'a's are characters 11 and 13, bytes 21 and 25.
    regExpr.SetExpression("a");
    ASSERT_TRUE(regExpr.ExecAt(21));
    EXPECT_EQ(regExpr.MatchPos(0), 21);
    ASSERT_TRUE(regExpr.ExecAt(22)) << "one byte on, the next match";
    EXPECT_EQ(regExpr.MatchPos(0), 25);
    regExpr.SetExpression("l");
    ASSERT_TRUE(regExpr.ExecAt(5));
    EXPECT_EQ(regExpr.MatchPos(0), 5);
}

TEST_F(RegExprTest, SingleByteCodePageFoldsItsLetters)
{
    const std::string text = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 42"; // Привет, мир 42 in cp1251
    TRegExprEx regExpr("cp1251", true);
    regExpr.SetExpression("\xD0\xBF\xD0\xa0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"); // пРИВЕТ
    regExpr.SetInput(text.data(), static_cast<int64_t>(text.size()));
    EXPECT_FALSE(regExpr.ExecAt(1));
    regExpr.SetCaseInsensitive(true);
    ASSERT_TRUE(regExpr.ExecAt(1));
    EXPECT_EQ(regExpr.MatchPos(0), 1);
    EXPECT_EQ(regExpr.MatchLen(0), 6);

    // The rest of the library's tables is intact.
    regExpr.SetExpression("\\d+\\s*$");
    ASSERT_TRUE(regExpr.ExecAt(1));
    EXPECT_EQ(regExpr.MatchPos(0), 13);
    EXPECT_EQ(regExpr.MatchLen(0), 2);

    // ä has no byte in cp1251: an error, not an expression with a '?' in it.
    EXPECT_THROW(regExpr.SetExpression("\xC3\xA4"), ERegExpr);

    // UTF-16BE text goes to the single-byte engine, byte by byte.
    TRegExprEx bigEndian("UTF-16BE", true);
    const std::string utf16be("\0a\0b", 4);
    bigEndian.SetExpression("\\x00b");
    bigEndian.SetInput(utf16be.data(), 4);
    ASSERT_TRUE(bigEndian.ExecAt(1));
    EXPECT_EQ(bigEndian.MatchPos(0), 3);
}

TEST_F(RegExprTest, CompileErrorsCarryTheLibraryMessage)
{
    TRegExprU regExpr;
    try
    {
        regExpr.SetExpression("(ab");
        FAIL() << "no exception";
    }
    catch (const ERegExpr& e)
    {
        EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ExecRegExprU("a+b", "xaab"));
    EXPECT_FALSE(ExecRegExprU("a+b", "xaa"));
    EXPECT_THROW(ExecRegExprU("[", "x"), ERegExpr);
    TRegExprW wide;
    EXPECT_THROW(wide.SetExpression(u"(?<"), ERegExpr);
}

TEST_F(RegExprTest, SubstitutionGrowsBeyondTheFirstBuffer)
{
    TRegExprU regExpr;
    regExpr.SetExpression("a");
    std::string result = "old";
    regExpr.SetInput("", 0);
    EXPECT_TRUE(regExpr.Substitute("x", result));
    EXPECT_EQ(result, "");

    // 1500 bytes become 4500: more than the first output of max(2 * 1500 + 1, 2048).
    const std::string input(1500, 'a');
    regExpr.SetInput(input.data(), input.size());
    ASSERT_TRUE(regExpr.Substitute("xyz", result));
    ASSERT_EQ(result.size(), 4500u);
    EXPECT_EQ(result.find_first_not_of("xyz"), std::string::npos);
    EXPECT_EQ(result.substr(0, 6), "xyzxyz");

    regExpr.SetExpression("(\\w+)@(\\w+)");
    const std::string mail = "me@here, you@there";
    regExpr.SetInput(mail.data(), mail.size());
    ASSERT_TRUE(regExpr.Substitute("$2:$1$9", result)); // group 9 does not exist: empty
    EXPECT_EQ(result, "here:me, there:you");
    EXPECT_FALSE(regExpr.Substitute("${1", result));
}

TEST_F(RegExprTest, ReplaceAllByEncoding)
{
    std::string result;
    TRegExprEx utf8("UTF-8", true);
    utf8.ReplaceAll("(\\d+)", "a1b22", "<$1>", result);
    EXPECT_EQ(result, "a<1>b<22>");
    utf8.ReplaceAll("a", "abc", "${", result);
    EXPECT_EQ(result, "abc") << "a failed substitution keeps the input";

    TRegExprEx singleByte("cp1251", true);
    singleByte.SetCaseInsensitive(true);
    singleByte.ReplaceAll("(\xEC\xE8\xF0)", "\xCC\xC8\xD0!", "[$1]", result); // мир in МИР!
    EXPECT_EQ(result, "[\xCC\xC8\xD0]!");

    TRegExprEx wide("UTF-16LE", true);
    const std::string utf16("a\0b\0", 4);
    wide.ReplaceAll("a", utf16, "x", result);
    EXPECT_EQ(result, utf16);
}

TEST_F(RegExprTest, HostileExpressionsAreStoppedByTheLimits)
{
    const std::string text = std::string(40, 'a') + "!";
    TRegExprU regExpr;
    regExpr.SetExpression("^(a+)+$");
    regExpr.SetInput(text.data(), text.size());
    EXPECT_THROW(regExpr.Exec(1), ERegExpr);

    std::string result;
    EXPECT_FALSE(regExpr.Substitute("x", result));

    const std::u16string wideText = std::u16string(40, u'a') + u"!";
    TRegExprW wide;
    wide.SetExpression(u"^(a|aa)+$");
    wide.SetInput(wideText.data(), wideText.size());
    EXPECT_THROW(wide.Exec(1), ERegExpr);

    // Deep recursion runs into the depth or heap limit, not out of the stack.
    const std::string deep = std::string(2'000'000, '(') + std::string(2'000'000, ')');
    TRegExprU nested;
    nested.SetExpression("^(\\((?1)*\\))$");
    nested.SetInput(deep.data(), deep.size());
    EXPECT_THROW(nested.Exec(1), ERegExpr);
}

TEST_F(RegExprTest, AnOrdinarySearchOfALargeBufferStaysWithinTheLimits)
{
    // Every position starts a match attempt; the step limit holds for each one, not for the whole search.
    const std::string text(8 * 1024 * 1024, 'a');
    TRegExprU regExpr;
    regExpr.SetExpression("[ab]c");
    regExpr.SetInput(text.data(), text.size());
    EXPECT_FALSE(regExpr.Exec(1));
}

} // namespace
