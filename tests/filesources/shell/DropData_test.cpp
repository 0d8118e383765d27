/*
 * Checks what is made of data dropped by another program: effect codes, descriptors of virtual
 * files, file names and text. The descriptor blocks are laid out by hand through Put32 and
 * Descriptors, as a 4-byte count followed by records of fixed size, so a test can also give a
 * false count or cut the block short. The tests share no state; the set of taken names that
 * UniqueDroppedName works on belongs to the caller.
 */
#include "filesources/shell/DropData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

// Writes the lowest byte first, so 0x11223344 is stored as 44 33 22 11. The block must already
// reach to `at` + 4.
void Put32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A descriptor block of the names, each with a size and a write time.
std::vector<uint8_t> Descriptors(const std::vector<std::u16string>& names, bool wide, uint32_t claimedCount = 0)
{
    const size_t size = wide ? kFileDescriptorWSize : kFileDescriptorASize;
    // The zero fill ends names shorter than 260 characters.
    std::vector<uint8_t> block(4 + names.size() * size, 0);
    // A claimed count of 0 means the true one, so a block cannot claim to be empty while holding
    // records.
    Put32(block, 0, claimedCount ? claimedCount : static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
    {
        const size_t d = 4 + i * size;
        Put32(block, d, kFdFileSize | kFdWriteTime);
        // The low and high half of the write time, followed by the high and low half of the size:
        // 1 and 5 give 4294967301 bytes.
        Put32(block, d + 56, 0x11223344);
        Put32(block, d + 60, 0x01D00000);
        Put32(block, d + 64, 1);
        Put32(block, d + 68, 5);
        // The name fills at most its 260 characters, without an end when it is that long.
        for (size_t c = 0; c < names[i].size() && c < 260; ++c)
            if (wide)
            {
                block[d + 72 + c * 2] = static_cast<uint8_t>(names[i][c]);
                block[d + 72 + c * 2 + 1] = static_cast<uint8_t>(names[i][c] >> 8);
            }
            else
                block[d + 72 + c] = static_cast<uint8_t>(names[i][c]);
    }
    return block;
}

TEST(DropData, EffectsCrossBetweenBothCodingsAndTheKeysAllowOne)
{
    // Link is 4 in the system's coding and 3 in the program's. A mask of several effects, such as
    // 3 or 7, has no counterpart and gives 0.
    const std::vector<std::pair<uint32_t, int32_t>> effects = {{1, 1}, {2, 2}, {4, 3}, {0, 0}, {3, 0}, {7, 0}};
    for (const auto& [system, program] : effects)
        EXPECT_EQ(DropEffectFromSystem(system), program) << system;
    for (const auto& [program, system] :
         std::vector<std::pair<int32_t, uint32_t>>{{1, 1}, {2, 2}, {3, 4}, {0, 0}, {4, 0}})
        EXPECT_EQ(DropEffectToSystem(program), system) << program;
    EXPECT_EQ(DropEffectAllowedByKeys(0), kDropEffectCopy);
    EXPECT_EQ(DropEffectAllowedByKeys(kKeyControl), kDropEffectCopy);
    EXPECT_EQ(DropEffectAllowedByKeys(kKeyShift), kDropEffectMove);
    EXPECT_EQ(DropEffectAllowedByKeys(kKeyShift | kKeyControl), kDropEffectLink);
    EXPECT_EQ(DropEffectAllowedByKeys(0x20 /* Alt */ | 1 /* left button */), kDropEffectCopy);
}

TEST(DropData, DescriptorsAreReadOnlyAsFarAsTheBlockHoldsThem)
{
    for (bool wide : {true, false})
    {
        SCOPED_TRACE(wide ? "wide" : "ANSI");
        const std::vector<uint8_t> block = Descriptors({u"mail.txt", u"photo.jpg"}, wide);
        const std::vector<TVirtualFileEntry> entries = ParseFileGroupDescriptor(block, wide);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "mail.txt");
        EXPECT_EQ(entries[1].name, "photo.jpg");
        EXPECT_EQ(entries[0].fileSize, (uint64_t(1) << 32) + 5);
        EXPECT_EQ(entries[0].flags, kFdFileSize | kFdWriteTime);
        EXPECT_EQ(entries[0].times[2], 0x01D0000011223344u);

        // A count past the block, a block cut inside a descriptor, one shorter than its count field.
        EXPECT_EQ(ParseFileGroupDescriptor(Descriptors({u"a"}, wide, 1000000), wide).size(), 1u);
        std::vector<uint8_t> cut = block;
        // Ten bytes less leave the second record incomplete, so just the first is read.
        cut.resize(cut.size() - 10);
        EXPECT_EQ(ParseFileGroupDescriptor(cut, wide).size(), 1u);
        EXPECT_TRUE(ParseFileGroupDescriptor(std::vector<uint8_t>{1, 0}, wide).empty());
    }
    // A name without its end stops within the descriptor.
    std::vector<uint8_t> unended = Descriptors({std::u16string(300, u'x')}, true);
    // All 260 places hold an x with no zero behind them; the reader stops at 259, one short of the
    // field.
    EXPECT_EQ(ParseFileGroupDescriptor(unended, true)[0].name.size(), 259u);
    // UTF-16 names keep every character.
    EXPECT_EQ(ParseFileGroupDescriptor(Descriptors({u"Gr\u00fc\u00dfe \u4e2d.txt"}, true), true)[0].name,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE4\xB8\xAD.txt");
}

// The other program's name may try to leave the temporary folder or name a device.
TEST(DropData, HostileNamesStayPlainNamesInsideTheFolder)
{
    // What follows the last slash or backslash is kept. Characters Windows forbids in names turn
    // into underscores one for one, and dots and blanks at the end are cut. CONSOLE and COM10
    // merely begin like device names.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"report.pdf", "report.pdf"},
        {"..\\..\\evil.exe", "evil.exe"},
        {"C:\\Windows\\x.dll", "x.dll"},
        {"/etc/passwd", "passwd"},
        {"a:b", "a_b"},
        {"file.txt:stream", "file.txt_stream"},
        {"what?.txt", "what_.txt"},
        {"trailing. . ", "trailing"},
        {"tab\there", "tab_here"},
        {"CONSOLE.txt", "CONSOLE.txt"},
        {"COM10", "COM10"},
    };
    for (const auto& [name, safe] : kept)
        EXPECT_EQ(SafeDroppedFileName(name).value_or("<refused>"), safe) << name;
    // Refused are names with nothing left after the cut, such as folder\, and device names
    // whatever their case or extension, such as con.txt.
    for (const char* refused :
         {"", "..", ".", "dir\\..", "CON", "con.txt", "NUL", "Aux.log", "COM1", "lpt9.txt", "CONIN$", "folder\\"})
        EXPECT_FALSE(SafeDroppedFileName(refused)) << refused;
}

TEST(DropData, DuplicatesGetTheConfiguredNumberedName)
{
    // The number in front picks the style: the count goes before the name as "Copy (2) ", or
    // before the extension with or without a blank.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {"a.txt", "Copy (2) A.TXT", "Copy (3) a.txt"}},
        {1, {"a.txt", "A (2).TXT", "a (3).txt"}},
        {2, {"a.txt", "A(2).TXT", "a(3).txt"}},
    };
    // Names meet without regard to case; each keeps its own.
    for (const auto& [type, expected] : cases)
    {
        // UniqueDroppedName adds the name it returns to the set: the test inserts nothing, yet the
        // third name gets number 3.
        std::set<std::string> taken;
        std::vector<std::string> names;
        for (const char* name : {"a.txt", "A.TXT", "a.txt"})
            names.push_back(UniqueDroppedName(name, taken, type));
        EXPECT_EQ(names, expected) << type;
    }
    std::set<std::string> taken;
    UniqueDroppedName("README", taken, 1);
    EXPECT_EQ(UniqueDroppedName("README", taken, 1), "README (2)");
}

TEST(DropData, TextFormatsFollowTheirDesireLevelsAndBecomeFiles)
{
    using F = TDroppedTextFormat;
    EXPECT_EQ(SortTextFormatsByPreference({F::Unicode, F::Html}, {0, 1, 2, 3}), (std::vector<F>{F::Html, F::Unicode}));
    EXPECT_EQ(SortTextFormatsByPreference({F::Simple, F::Unicode, F::Html}, {0, 5, 1, 1}),
              (std::vector<F>{F::Unicode, F::Simple, F::Html}));
    EXPECT_STREQ(TextFormatDisplayName(F::Html), "HTML format");
    EXPECT_STREQ(TextFormatDisplayName(F::Unicode), "Unicode format");

    EXPECT_EQ(DroppedTextFileName(F::Html, "20261229-120000", true), "20261229-120000_DroppedHTMLtext.html");
    EXPECT_EQ(DroppedTextFileName(F::RichText, "s", true), "s_DroppedRichtext.rtf");
    EXPECT_EQ(DroppedTextFileName(F::Unicode, "s", true), "s_DroppedUnicodeUTF8text.txt");
    EXPECT_EQ(DroppedTextFileName(F::Unicode, "s", false), "s_DroppedUnicodeUTF16text.txt");
    EXPECT_EQ(DroppedTextFileName(F::Simple, "s", true), "s_DroppedSimpleText.txt");

    const std::vector<uint8_t> simple = {'h', 'i', 0, 'x'};
    EXPECT_EQ(DroppedTextFileBytes(F::Simple, simple, true), "hi");
    // Holds h, é, the end mark and a stray x that must not reach the file. As UTF-8 that gives a
    // three-byte mark, h and two bytes for é; as UTF-16 a two-byte mark and two bytes for each
    // character, 6 in all.
    const std::vector<uint8_t> unicode = {'h', 0, 0xE9, 0, 0, 0, 'x', 0};
    EXPECT_EQ(DroppedTextFileBytes(F::Unicode, unicode, true), "\xEF\xBB\xBFh\xC3\xA9");
    EXPECT_EQ(DroppedTextFileBytes(F::Unicode, unicode, false), std::string("\xFF\xFEh\0\xE9\0", 6));
    // No end in the block: up to its end.
    EXPECT_EQ(DroppedTextFileBytes(F::Html, std::vector<uint8_t>{'<', 'b', '>'}, true), "<b>");
}

} // namespace
} // namespace filesources::shell
