/*
 * Checks the helpers that number the parts of a split file, write and read the small text file
 * with name, size and CRC, and judge whether a name is a plain one. The text is pinned byte for
 * byte and also fed back through the parser, so a change made alike in writer and parser still
 * shows. Each test calls the functions directly and shares no state.
 */
#include "filesources/filesystem/SplitFileNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

TEST(SplitFileNames, PartNumbersGrowADigitForEveryPowerOfTenFromAThousand)
{
    const struct
    {
        int64_t parts;
        // The width grows at the power of ten itself: 999 parts still fit three digits, 1000 need
        // four, and 10000 need five.
        int digits;
    } cases[] = {{1, 3}, {999, 3}, {1000, 4}, {1200, 4}, {9999, 4}, {10000, 5}, {123456, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(PartNumberDigits(c.parts), c.digits) << c.parts;
    EXPECT_EQ(PartFileName("C:\\d\\F", 7, 3), "C:\\d\\F.007");
    EXPECT_EQ(PartFileName("F", 1200, 4), "F.1200");
    // The digit count is a minimum, so a number too long for it is written whole: 12345 with 3
    // digits loses nothing.
    EXPECT_EQ(PartFileName("F", 12345, 3), "F.12345");
}

TEST(SplitFileNames, TheVerificationFileIsUpperCaseOnlyForAnUpperCaseName)
{
    EXPECT_EQ(VerificationFileExtension("ARCHIVE"), "CRC");
    EXPECT_EQ(VerificationFileExtension("Archive"), "crc");
    EXPECT_EQ(VerificationFileExtension("\xC3\x84RGER"), "CRC"); // ÄRGER
    EXPECT_EQ(VerificationFileExtension("\xC3\xA4RGER"), "crc"); // äRGER
    EXPECT_EQ(VerificationFileExtension("2024"), "CRC");
}

TEST(SplitFileNames, TheVerificationFileHasFourLinesAndACrcOfEightDigits)
{
    // The size is the largest unsigned 64-bit value, which a signed conversion on the way would
    // print as -1.
    EXPECT_EQ(FormatVerificationFile("_x.bin", "\xE2\x82\xACx.bin", 18446744073709551615ull, 0xABCD),
              "filename=_x.bin\r\nfilenameutf8=\xE2\x82\xACx.bin\r\nsize=18446744073709551615\r\ncrc32=0000ABCD\r\n");
}

TEST(SplitFileNames, ReadsWhatTheSplitWrites)
{
    // The literal is cut after the A9 escape because a hex escape takes in every hex digit that
    // follows, and the b of the name is one.
    const std::string text = FormatVerificationFile("a_b.zip",
                                                    "a\xC3\xA9"
                                                    "b.zip",
                                                    5000000000ll, 0x0000ABCD);
    TVerificationFileContents contents;
    std::string error;
    ASSERT_TRUE(ParseVerificationFile(text, contents, error)) << error;
    EXPECT_EQ(contents.Name, "a\xC3\xA9"
                             "b.zip");
    EXPECT_FALSE(contents.NameIsAnsi);
    EXPECT_EQ(contents.Size, 5000000000ll);
    EXPECT_EQ(contents.Crc32, 0x0000ABCDu);
}

TEST(SplitFileNames, AKeyCountsOnlyAtTheStartOfItsLine)
{
    // An empty optional means the field must stay unset, which differs from a zero that was read:
    // "size=0" gives 0, while " size=13" with its leading space gives nothing. Keys match in
    // either case.
    const struct
    {
        const char* text;
        std::optional<std::string> name;
        bool ansi;
        std::optional<int64_t> size;
        std::optional<uint32_t> crc;
    } cases[] = {
        // A name holding another key changes nothing else.
        {"filenameutf8=size=99crc32=1\r\nsize=5\r\n", "size=99crc32=1", false, 5, {}},
        {"FileName=A.TXT\nSIZE=7\nCrc32=ff\n", "A.TXT", true, 7, 0xFF},
        // Lines apply in file order.
        {"filenameutf8=u.txt\r\nfilename=a.txt\r\n", "a.txt", true, {}, {}},
        {"filename=a.txt\r\nfilenameutf8=u.txt\r\n", "u.txt", false, {}, {}},
        {"xsize=12\r\n size=13\r\nnothing here\r\n", {}, false, {}, {}},
        {"\xEF\xBB\xBFsize=3", {}, false, 3, {}},
        {"size=0\r\ncrc32=00000000\r\n", {}, false, 0, 0u},
        {"", {}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        TVerificationFileContents contents;
        std::string error;
        ASSERT_TRUE(ParseVerificationFile(c.text, contents, error)) << c.text << ": " << error;
        EXPECT_EQ(contents.Name, c.name) << c.text;
        if (c.name)
        {
            EXPECT_EQ(contents.NameIsAnsi, c.ansi) << c.text;
        }
        EXPECT_EQ(contents.Size, c.size) << c.text;
        EXPECT_EQ(contents.Crc32, c.crc) << c.text;
    }
}

TEST(SplitFileNames, ANumberThatIsNotOneIsAnError)
{
    // 9223372036854775808 is one above the signed 64-bit maximum accepted below, and 1FFFFFFFF
    // needs 33 bits.
    for (const char* text : {"size=-1", "size=", "size=12a", "size= 12", "size=9223372036854775808",
                             "crc32=", "crc32=-1", "crc32=1FFFFFFFF", "crc32=xyz", "crc32=0x12"})
    {
        TVerificationFileContents contents;
        std::string error;
        EXPECT_FALSE(ParseVerificationFile(std::string("filename=a\r\n") + text + "\r\n", contents, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    TVerificationFileContents contents;
    std::string error;
    EXPECT_TRUE(ParseVerificationFile("size=9223372036854775807\ncrc32=FFFFFFFF", contents, error));
}

TEST(SplitFileNames, OnlyAPlainNameStaysInItsFolder)
{
    for (const char* name : {"a.txt", "archive.tar.gz", ".profile", "a b", "\xC3\xA9t\xC3\xA9.doc", "COM10", "CONSOLE",
                             "nul1.txt", "..a", "a..b"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Device names count in either case and whatever follows the first dot, so PRN.tar.gz is
    // refused while COM10 above passes.
    for (const char* name :
         {"",    ".",        "..",   "..\\x",    "../x",   "a\\b",      "a/b",  "C:\\x", "C:x", "a:b", "\\\\server\\s",
          "a*",  "a?",       "a|b",  "a<b",      "a>b",    "a\"b",      "a\tb", "a.",    "a ",  "CON", "con.txt",
          "Nul", "AUX .txt", "COM1", "lpt9.log", "CONIN$", "PRN.tar.gz"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

} // namespace
