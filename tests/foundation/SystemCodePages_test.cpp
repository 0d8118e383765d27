// Our single-byte tables stand in where the system lacks a code page; where it has one, both must
// agree on every byte our table assigns.
#include "foundation/CodePages.h"
#include "foundation/SystemCodePages.h"

#include <gtest/gtest.h>

#include <string>

using namespace foundation;

namespace
{

// Where Windows follows another edition of a table than the published one we ship: ISO-8859-7 of
// 1987 (before the 2003 additions, which it maps into the private use area), Microsoft's KOI8-U with
// the Belarusian short U, and the Mac OS Roman of before Unicode 2.1.
struct Edition
{
    const char* name;
    int byte;
    char16_t system;
};

const Edition kEditions[] = {
    {"iso88597", 0xA1, u'\u02BD'}, {"iso88597", 0xA2, u'\u02BC'},  {"iso88597", 0xA4, u'\uF7C2'},
    {"iso88597", 0xA5, u'\uF7C3'}, {"iso88597", 0xAA, u'\uF7C4'},  {"koi8u", 0xAE, u'\u045E'},
    {"koi8u", 0xBE, u'\u040E'},    {"macintosh", 0xBD, u'\u2126'},
};

char16_t Expected(const SingleByteCodePage& table, int byte)
{
    for (const Edition& edition : kEditions)
    {
        if (edition.byte == byte && std::string_view(edition.name) == table.name)
            return edition.system;
    }
    return ByteToUnicode(table, static_cast<unsigned char>(byte));
}

TEST(SystemCodePagesTest, TablesAgreeWithTheSystem)
{
    int compared = 0;
    for (const char* name :
         {"cp1250",    "cp1251",    "cp1252",    "cp1253",   "cp1254",   "cp1255",   "cp1256",    "cp1257",
          "cp1258",    "cp437",     "cp850",     "cp852",    "cp865",    "cp866",    "cp874",     "iso88591",
          "iso88592",  "iso88593",  "iso88594",  "iso88595", "iso88597", "iso88599", "iso885910", "iso885913",
          "iso885914", "iso885915", "iso885916", "koi8r",    "koi8u",    "macintosh"})
    {
        const SingleByteCodePage* table = FindSingleByteCodePage(name);
        ASSERT_NE(table, nullptr) << name;
        for (int byte = 0x80; byte < 0x100; ++byte)
        {
            if (ByteToUnicode(*table, static_cast<unsigned char>(byte)) == u'\uFFFD')
                continue;
            const char16_t expected = Expected(*table, byte);
            const auto system = SystemCodePageToUtf16(table->windowsCodePage, std::string(1, static_cast<char>(byte)),
                                                      InvalidCharacters::Replace);
            if (!system)
                break; // the system lacks this code page: our table is the converter
            ASSERT_EQ(system->size(), 1u) << name << " byte " << byte;
            EXPECT_EQ(static_cast<int>((*system)[0]), static_cast<int>(expected))
                << name << " byte " << std::hex << byte;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2000);
}

TEST(SystemCodePagesTest, ReadsTheSystemState)
{
    EXPECT_NE(SystemAnsiCodePage(), 0u);
    EXPECT_NE(SystemOemCodePage(), 0u);
    const std::string language = SystemLanguageCode();
    EXPECT_TRUE(language.empty() || (language.size() == 2 && language[0] >= 'a' && language[0] <= 'z'));
}

TEST(SystemCodePagesTest, RejectsInvalidBytesOnRequest)
{
    // 0x81 is unassigned in the Japanese code page when it stands alone at the end.
    EXPECT_FALSE(SystemCodePageToUtf16(932, "\x81", InvalidCharacters::Reject).has_value());
    EXPECT_TRUE(SystemCodePageToUtf16(932, "\x81", InvalidCharacters::Replace).has_value());
    bool usedDefault = false;
    EXPECT_EQ(SystemUtf16ToCodePage(1252, u"a\u65E5", usedDefault), "a?");
    EXPECT_TRUE(usedDefault);
    // No best-fit look-alikes: a fraction slash is not turned into a path separator.
    EXPECT_EQ(SystemUtf16ToCodePage(1252, u"\u2215", usedDefault), "?");
}

} // namespace
