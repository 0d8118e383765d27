/*
 * Checks the building blocks of a scheme apart from the highlighter: attributes and their text
 * form, character sets, the style list read from XML, and the escaping used when a scheme is
 * written. The attribute tests run tables of rows, going from text to properties and from
 * properties to text, with the hash standing for all properties in the comparison after rereading.
 * The style tests write small files into a temporary folder of their own, or read a shared data
 * file, and look the styles up after loading.
 */
#include "TestData.h"
#include "UniqueTempName.h"
#include "editor/scheme/SynUniClasses.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace editor::scheme
{
namespace
{

// One row of a table: a text form and the five property values that belong to it. The reading test
// goes from the text to the values, the writing test the other way.
struct AttributeText
{
    const char* text;
    framework::Color foreground;
    framework::Color background;
    bool parentForeground;
    bool parentBackground;
    framework::TFontStyles style;
};

TEST(SynAttributesTest, LoadFromStringSetsAllFiveProperties)
{
    // The rows with parts missing show the defaults: foreground 0, background 16777215, which is
    // $00FFFFFF, both parent flags false and no style.
    const AttributeText cases[] = {
        {"$00FF0000,$00FFFFFF;TRUE:false.BIx", 0x00FF0000, 0x00FFFFFF, true, false, fsBold | fsItalic},
        {"$00000000,$00FFFFFF;False:False.B", 0, 0x00FFFFFF, false, false, fsBold},
        // Without "." the whole text is the style part; without "," there is no foreground.
        {"B", 0, 16777215, false, false, fsBold},
        {"", 0, 16777215, false, false, 0},
        {"255,65280;x:y.", 255, 65280, false, false, 0},
        {"$80000008,$80000005;False:True.SUIB", 0x80000008, 0x80000005, false, true,
         fsBold | fsItalic | fsUnderline | fsStrikeOut},
        // Parts without their closing separator are empty: 123 stays the foreground's alone.
        {"123,456", 123, 16777215, false, false, 0},
        // Without "," the background runs from the start to ";".
        {"12;true:TRUE.U", 0, 12, true, true, fsUnderline},
        // ":" before ";" leaves the first parent flag empty; upper-case letters anywhere make the style.
        {"TRUE:true;S", 0, 16777215, false, false, fsUnderline | fsStrikeOut},
        {"red,blue;;.bius", 0, 16777215, false, false, 0},
        {",;:.", 0, 16777215, false, false, 0},
    };
    for (const AttributeText& c : cases)
    {
        TSynAttributes attributes("test");
        // Every property first gets a value that differs from the one expected, so a property that
        // LoadFromString left untouched would fail its check.
        attributes.SetForeground(0x123);
        attributes.SetBackground(0x456);
        attributes.ParentForeground = !c.parentForeground;
        attributes.ParentBackground = !c.parentBackground;
        attributes.SetStyle(fsStrikeOut | fsBold);
        attributes.LoadFromString(c.text);
        EXPECT_EQ(attributes.Foreground(), c.foreground) << c.text;
        EXPECT_EQ(attributes.Background(), c.background) << c.text;
        EXPECT_EQ(attributes.ParentForeground, c.parentForeground) << c.text;
        EXPECT_EQ(attributes.ParentBackground, c.parentBackground) << c.text;
        EXPECT_EQ(attributes.Style(), c.style) << c.text;
    }
}

// The written form has eight hex digits a colour, flags spelled True or False, and the style
// letters in the order B, I, U, S, whatever order the reader accepts.
TEST(SynAttributesTest, ToStringWritesTheFixedForm)
{
    const AttributeText cases[] = {
        {"$00000000,$00FFFFFF;False:False.B", 0, 0x00FFFFFF, false, false, fsBold},
        {"$80000008,$1FFFFFFF;True:False.IUS", 0x80000008, 0x1FFFFFFF, true, false,
         fsItalic | fsUnderline | fsStrikeOut},
        {"$00ABCDEF,$FFFFFFFF;False:True.", 0xABCDEF, 0xFFFFFFFF, false, true, 0},
        {"$00000001,$00000002;True:True.BIUS", 1, 2, true, true, fsBold | fsItalic | fsUnderline | fsStrikeOut},
    };
    for (const AttributeText& c : cases)
    {
        TSynAttributes attributes("test");
        attributes.SetForeground(c.foreground);
        attributes.SetBackground(c.background);
        attributes.ParentForeground = c.parentForeground;
        attributes.ParentBackground = c.parentBackground;
        attributes.SetStyle(c.style);
        EXPECT_EQ(attributes.ToString(), c.text);
        TSynAttributes reread("reread");
        reread.LoadFromString(attributes.ToString());
        // The hash covers both colours, both flags and the style, so one comparison checks that
        // all five survive the round trip.
        EXPECT_EQ(reread.GetHashCode(), attributes.GetHashCode()) << c.text;
    }
}

TEST(SynAttributesTest, HashIsTheCrcOfColoursStyleAndFlags)
{
    TSynAttributes attributes("test");
    attributes.LoadFromString("$00112233,$00445566;True:False.BS");
    // The layout is the background, the foreground and the style as 32-bit little-endian values,
    // then one byte for each parent flag: 4 + 4 + 4 + 1 + 1 = 14. Background $00445566 becomes 66
    // 55 44 00, and bold with strikeout gives 9. A change to order or width changes every hash.
    const unsigned char bytes[14] = {0x66, 0x55, 0x44, 0x00, 0x33, 0x22, 0x11, 0x00, 0x09, 0x00, 0x00, 0x00, 1, 0};
    EXPECT_EQ(attributes.GetHashCode(), crc32(0, bytes, sizeof bytes));

    // The name takes no part in the hash, while a single changed flag does.
    TSynAttributes renamed("another name");
    renamed.LoadFromString(attributes.ToString());
    EXPECT_EQ(renamed.GetHashCode(), attributes.GetHashCode());
    renamed.ParentBackground = true;
    EXPECT_NE(renamed.GetHashCode(), attributes.GetHashCode());
}

TEST(SynCharSetTest, TextOfASetListsItsBytesWithoutTheAlwaysTermCharacters)
{
    static constexpr char kBytes[] = "zab\0 \t\r\n\x01\xFF-";
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end after "zab". The zero, tab, line breaks and space drop out, and the rest comes back
    // sorted by byte value.
    EXPECT_EQ(CharSetToText(CharSetFromText(std::string_view(kBytes, sizeof kBytes - 1))), "\x01-abz\xFF");
    EXPECT_EQ(CharSetToText(DefaultDelimiters()), "!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~");
    // These are the 32 ASCII punctuation characters less the underscore, which therefore stays
    // part of a word.
    EXPECT_EQ(DefaultDelimiters().count(), 31u);
    EXPECT_EQ(AlwaysTermChars(), CharSetFromText(std::string("\0\t\n\r ", 5)));
}

// Gives each test an empty folder with a unique name, so that tests running side by side don't
// meet in the file system.
class SynUniStylesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ::testing_support::UniqueTempName("ravlen-styles-");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const char* name, std::string_view text)
    {
        const std::filesystem::path path = m_folder / name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path m_folder;
};

TEST_F(SynUniStylesTest, AStyleNamedTwiceTakesTheLaterValues)
{
    TSynUniStyles styles;
    styles.FileName = ::testing_support::TestDataPath("editor/scheme/current-styles.xml");
    // Added before loading to show that Load empties the list first: only the file's two styles
    // remain.
    styles.AddStyle("stale", 1, 2, 0);
    styles.Load();
    ASSERT_EQ(styles.Count(), 2);
    TSynAttributes* keyword = styles.GetStyle("keyword");
    ASSERT_NE(keyword, nullptr);
    // The repeated name updates the first entry in place instead of adding another, and the lookup
    // ignores case: "keyword" finds "Keyword".
    EXPECT_EQ(keyword, styles.Items(0));
    EXPECT_EQ(keyword->StoredName(), "Keyword");
    EXPECT_EQ(keyword->ToString(), "$00400000,$80000005;False:False.BU");
    EXPECT_EQ(styles.GetStyle("COMMENT")->ToString(), "$000000FF,$80000005;False:False.I");
    EXPECT_EQ(styles.GetStyle("stale"), nullptr);
    // GetStyleDef returns its second argument when the name is not in the list, where GetStyle
    // returns null.
    EXPECT_EQ(styles.GetStyleDef("missing", keyword), keyword);
}

TEST_F(SynUniStylesTest, StylesFallBackToTheSystemColours)
{
    TSynUniStyles styles;
    // "blue" is not a number, so the foreground falls back like a missing one. Element and
    // attribute names match in any case, the element Other is skipped, and of "xB" only the B
    // counts.
    styles.FileName = Write("styles.xml", "<scheme><style Name=\"a\" Foreground=\"blue\"/><Other Name=\"b\"/>"
                                          "<STYLE name=\"c\" Background=\"$10\" FontStyle=\"xB\"/></scheme>");
    styles.Load();
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Items(0)->ToString(), "$80000008,$80000005;False:False.");
    EXPECT_EQ(styles.Items(1)->ToString(), "$80000008,$00000010;False:False.B");
}

TEST_F(SynUniStylesTest, AMissingFileIsNamedInTheError)
{
    TSynUniStyles styles;
    styles.FileName = (m_folder / "none.xml").string();
    styles.AddStyle("kept", 1, 2, 0);
    try
    {
        styles.Load();
        // Without this line a Load that throws nothing would let the test run on past the try
        // block unnoticed.
        FAIL() << "no error";
    }
    catch (const EFileNotFoundException& error)
    {
        EXPECT_EQ(error.Message(), "TSynUniStyles.Load - \"" + styles.FileName + "\" does not exists.");
    }
    // The failed load leaves the list as it was: the file is looked for before the old styles are
    // dropped.
    EXPECT_EQ(styles.Count(), 1);
}

TEST(StreamWriterTest, EscapesWhatTheReaderWouldTurnIntoOtherBytes)
{
    // An XML reader turns a literal tab or line feed in an attribute into a space, and a carriage
    // return into a line feed even in text. So attributes escape all three, and text only the
    // carriage return. The apostrophe may stay, as values stand in double quotes.
    EXPECT_EQ(EscapeAttributeValue("a&b<c>\"d'\t\r\n"), "a&amp;b&lt;c&gt;&quot;d'&#9;&#13;&#10;");
    EXPECT_EQ(EscapeText("a&b<c>\"d'\t\r\n"), "a&amp;b&lt;c&gt;&quot;d'\t&#13;\n");
}

} // namespace
} // namespace editor::scheme
