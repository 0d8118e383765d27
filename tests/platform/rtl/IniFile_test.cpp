#include "platform/rtl/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

rtl::TMemIniFile IniOf(const char* text)
{
    rtl::TMemIniFile ini;
    rtl::TStringStream stream(text);
    ini.LoadFromStream(stream);
    return ini;
}

std::string TextOf(const rtl::TMemIniFile& ini)
{
    rtl::TStringStream stream;
    ini.SaveToStream(stream);
    return stream.DataString();
}

TEST(IniFileTest, ReadsTypedValuesWithDefaultsOnMalformedOnes)
{
    const rtl::TMemIniFile ini = IniOf("[Numbers]\n"
                                       "Good = 42\n"
                                       "Hex=$1F\n"
                                       "Negative=-7\n"
                                       "Junk=12abc\n"
                                       "Huge=99999999999\n"
                                       "Big=9000000000\n"
                                       "Empty=\n"
                                       "Flag=true\n"
                                       "Zero=0\n"
                                       "BadFlag=maybe\n"
                                       "Pi=3.25\n"
                                       "Comma=3,25\n");
    struct IntCase
    {
        const char* key;
        int32_t expected;
    };
    for (const IntCase& c : {IntCase{"Good", 42}, IntCase{"Hex", 31}, IntCase{"Negative", -7}, IntCase{"Junk", 5},
                             IntCase{"Huge", 5}, IntCase{"Empty", 5}, IntCase{"Missing", 5}})
        EXPECT_EQ(ini.ReadInteger("numbers", c.key, 5), c.expected) << c.key;
    EXPECT_EQ(ini.ReadInt64("Numbers", "Big", 1), 9000000000LL);
    EXPECT_TRUE(ini.ReadBool("Numbers", "Flag", false));
    EXPECT_FALSE(ini.ReadBool("Numbers", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("Numbers", "BadFlag", true));
    EXPECT_FALSE(ini.ReadBool("Numbers", "Empty", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "Pi", 0), 3.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Numbers", "Comma", 1.5), 1.5);
    // An existing key with an empty value is empty, not the default.
    EXPECT_EQ(ini.ReadString("Numbers", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString("Numbers", "Missing", "default"), "default");
}

TEST(IniFileTest, ByteOrderMarkBeforeTheFirstSectionIsSkipped)
{
    const rtl::TMemIniFile ini = IniOf("\xEF\xBB\xBF[Window]\r\nLeft=10\r\n");
    EXPECT_TRUE(ini.SectionExists("Window"));
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 10);
    EXPECT_EQ(TextOf(ini), "\xEF\xBB\xBF[Window]\r\nLeft=10\r\n") << "the mark is kept";

    // A mark inside the first line's text, or only on a later line, survives rewriting as it is.
    for (const char* text : {"\xEF\xBB\xBF\xEF\xBB\xBF[a]\r\n", "\r\n\xEF\xBB\xBF[a]\r\n", "x\r\n\xEF\xBB\xBF[a]\r\n"})
    {
        const std::string first = TextOf(IniOf(text));
        EXPECT_EQ(TextOf(IniOf(first.c_str())), first) << text;
    }
    EXPECT_FALSE(IniOf("\r\n\xEF\xBB\xBF[a]\r\n").SectionExists("a"));
}

TEST(IniFileTest, RewriteKeepsFileOrderAndComments)
{
    rtl::TMemIniFile ini = IniOf("; header comment\r\n"
                                 "[Zeta]\r\n"
                                 "b=2\r\n"
                                 "; about a\r\n"
                                 "a=1\r\n"
                                 "\r\n"
                                 "[alpha]\r\n"
                                 "key=value\r\n");
    ini.WriteString("ZETA", "A", "changed"); // replaced in place, the stored spelling of the key kept
    ini.WriteInteger("Zeta", "c", 3);        // new keys go to the end of their section
    ini.WriteBool("New", "on", true);        // new sections go to the end
    EXPECT_EQ(TextOf(ini), "; header comment\r\n"
                           "[Zeta]\r\n"
                           "b=2\r\n"
                           "; about a\r\n"
                           "a=changed\r\n"
                           "c=3\r\n"
                           "\r\n"
                           "[alpha]\r\n"
                           "key=value\r\n"
                           "\r\n"
                           "[New]\r\n"
                           "on=1\r\n");

    rtl::TStringList keys;
    ini.ReadSection("zeta", keys);
    EXPECT_EQ(keys.Text(), "b\r\na\r\nc\r\n");
    ini.ReadSections(keys);
    EXPECT_EQ(keys.Text(), "Zeta\r\nalpha\r\nNew\r\n");

    ini.EraseSection("ALPHA");
    ini.DeleteKey("Zeta", "b");
    EXPECT_FALSE(ini.SectionExists("alpha"));
    EXPECT_FALSE(ini.ValueExists("Zeta", "b"));
    ini.ReadSectionValues("Zeta", keys);
    EXPECT_EQ(keys.Text(), "a=changed\r\nc=3\r\n");
}

// The index beside the ordered sections must find exactly what CompareText calls equal, the first of
// duplicate keys, and stay right when sections and keys go.
TEST(IniFileTest, IndexFindsWhatCompareTextCallsEqualAndFollowsDeletes)
{
    struct Case
    {
        const char* stored;
        const char* asked;
    };
    const Case cases[] = {
        {"Key", "kEY"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD0\xA0\xD0\x98"}, // При / пРИ
        {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x82"},                 // ΣΣ / σς: final sigma folds with sigma
        {"bad\xFF", "BAD\xFF"},                                   // an invalid byte compares as itself
        {"bad\xFF", "bad\xFE"},
        {"a", "ab"},
        {"\xC3\x84", "a"}, // Ä is no a
    };
    for (const Case& c : cases)
    {
        rtl::TMemIniFile ini;
        ini.WriteString(c.stored, c.stored, "v");
        const bool equal = rtl::CompareText(c.stored, c.asked) == 0;
        EXPECT_EQ(ini.SectionExists(c.asked), equal) << c.stored << " / " << c.asked;
        EXPECT_EQ(ini.ValueExists(c.stored, c.asked), equal) << c.stored << " / " << c.asked;
    }

    rtl::TMemIniFile ini = IniOf("[A]\nk=first\nK=second\nother=1\n[B]\nx=1\n[a]\nlate=2\n[C]\ny=3\n");
    EXPECT_EQ(ini.ReadString("a", "k", ""), "first"); // a section that comes twice is one section
    EXPECT_EQ(ini.ReadString("A", "late", ""), "2");
    ini.DeleteKey("A", "K");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "second"); // the duplicate is found once the first is gone
    ini.DeleteKey("A", "k");
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    EXPECT_EQ(ini.ReadString("A", "other", ""), "1"); // keys after a deleted one are still found
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("c", "Y", ""), "3"); // sections after an erased one are still found
    ini.WriteString("b", "z", "4");
    EXPECT_EQ(TextOf(ini), "[A]\r\nother=1\r\nlate=2\r\n\r\n[C]\r\ny=3\r\n\r\n[b]\r\nz=4\r\n");
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.WriteString("A", "k", "again");
    EXPECT_EQ(ini.ReadString("a", "K", ""), "again");
}

TEST(IniFileTest, CaseSensitiveAndQuoteOptions)
{
    rtl::TMemIniFile ini(rtl::TIniFileOptions{.caseSensitive = true, .stripQuotes = true});
    rtl::TStringStream stream("[S]\nKey=\"quoted value\"\nkey='x'\n");
    ini.LoadFromStream(stream);
    EXPECT_EQ(ini.ReadString("S", "Key", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("S", "key", ""), "x");
    EXPECT_EQ(ini.ReadString("s", "Key", "none"), "none");
}

TEST(IniFileTest, RefusesWritesThatWouldChangeTheStructure)
{
    rtl::TMemIniFile ini;
    EXPECT_THROW(ini.WriteString("S", "k", "line\r\n[Injected]"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S", ";k", "v"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S]", "k", "v"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S", "", "v"), rtl::EConvertError);
    EXPECT_FALSE(ini.SectionExists("S"));
    ini.WriteString("S", "k", "v=with equals");
    EXPECT_EQ(IniOf(TextOf(ini).c_str()).ReadString("S", "k", ""), "v=with equals");
}

TEST(IniFileTest, FloatsAndLargeIntegersRoundTrip)
{
    rtl::TMemIniFile ini;
    ini.WriteFloat("F", "third", 1.0 / 3.0);
    ini.WriteFloat("F", "big", 1e20);
    ini.WriteInt64("F", "min", INT64_MIN);
    const rtl::TMemIniFile back = IniOf(TextOf(ini).c_str());
    EXPECT_NEAR(back.ReadFloat("F", "third", 0), 1.0 / 3.0, 1e-15);
    EXPECT_DOUBLE_EQ(back.ReadFloat("F", "big", 0), 1e20);
    EXPECT_EQ(back.ReadInt64("F", "min", 0), INT64_MIN);
}

TEST(IniFileTest, CacheUpdatesDecidesWhenTheFileIsWritten)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "rtl_ini_test.ini";
    std::filesystem::remove(path);
    {
        rtl::TMemIniFile ini(path.string());
        ini.WriteString("S", "k", "v");
        EXPECT_FALSE(std::filesystem::exists(path)); // cached: nothing written yet
        ini.SetCacheUpdates(false);                  // writes the pending change
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(ini.Modified());
        ini.WriteString("S", "k2", "v2"); // written at once
    }
    const rtl::TMemIniFile reread(path.string());
    EXPECT_EQ(reread.ReadString("S", "k2", ""), "v2");
    EXPECT_FALSE(reread.Modified());
    std::filesystem::remove(path);
}

} // namespace
