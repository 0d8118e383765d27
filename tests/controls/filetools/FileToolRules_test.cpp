// The split and combine dialogs' rules: typed sizes, part counts and the combine target.
#include "controls/filetools/FileToolRules.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

constexpr int64_t kKilo = 1024;
constexpr int64_t kMega = 1048576;
constexpr int64_t kGiga = 1073741824;

TEST(FileToolRules, SizeTextToBytesTakesTheLastUnitFound)
{
    struct Case
    {
        const char* text;
        int64_t radioMultiplier;
        int64_t bytes;
        bool unitFound;
    };
    const TSizeUnitTexts defaults;
    const Case cases[] = {
        // Cut at "B", then at "M".
        {"650MB", 1, 650 * kMega, true},
        {"650mb", 1, 650 * kMega, true},
        // The unit in the text wins over the radio buttons.
        {"100 KB", kMega, 100 * kKilo, true},
        {"1457664B - 3.5\" High Density 1.44M", kGiga, 1457664, true},
        {"98078KB - ZIP 100MB", 1, 98078 * kKilo, true},
        {"4482MB - DVD+R", 1, 4482 * kMega, true},
        {"2 G", 1, 2 * kGiga, true},
        {"1 000", kKilo, 1000 * kKilo, false},
        {"300", 1, 300, false},
        // No number, though its "M" counts as a unit.
        {"Automatic", 1, 0, true},
        {"", kMega, 0, false},
        {"MB", 1, 0, true},
        {"12x", 1, 0, false},
        // A product past 63 bits is no size, not some other size.
        {"99999999999 GB", 1, 0, true},
        {"9223372036854775807", 1, INT64_MAX, false},
        {"9223372036854775807", kKilo, 0, false},
        {"8589934591 G", 1, 8589934591 * kGiga, true},
        {"8589934592 G", 1, 0, true},
    };
    for (const Case& c : cases)
    {
        const TSizeText size = SizeTextToBytes(c.text, defaults, c.radioMultiplier);
        EXPECT_EQ(size.bytes, c.bytes) << c.text;
        EXPECT_EQ(size.unitFound, c.unitFound) << c.text;
    }
}

TEST(FileToolRules, SizeTextToBytesKnowsPersonalisedNamesAndTranslatedLetters)
{
    TSizeUnitTexts units;
    units.personalized[1] = " kio";
    units.personalized[2] = " Mio";
    units.letters[1] = "Q";
    units.letters[3] = "Z";
    EXPECT_EQ(SizeTextToBytes("5 kio", units, 1).bytes, 5 * kKilo);
    EXPECT_EQ(SizeTextToBytes("5 MIO", units, 1).bytes, 5 * kMega);
    EXPECT_EQ(SizeTextToBytes("7q", units, 1).bytes, 7 * kKilo);
    EXPECT_EQ(SizeTextToBytes("3Z", units, 1).bytes, 3 * kGiga);
    // The plain letters always count.
    EXPECT_EQ(SizeTextToBytes("3K", units, 1).bytes, 3 * kKilo);
    // Without its leading space a personalised name is not found; its letter K still is.
    EXPECT_EQ(SizeTextToBytes("5mio", units, 1).bytes, 5 * kMega);
    EXPECT_EQ(SizeTextToBytes("5io", units, 1).bytes, 0);
}

TEST(FileToolRules, PartsAndSizesFollowEachOther)
{
    EXPECT_EQ(NumberOfParts(3000000, 1457664), 3);
    EXPECT_EQ(NumberOfParts(2915328, 1457664), 2);
    EXPECT_EQ(NumberOfParts(0, 1457664), 0);
    EXPECT_EQ(NumberOfParts(3000000, 0), std::nullopt);
    EXPECT_EQ(NumberOfParts(3000000, -5), std::nullopt);
    // A 5 GiB file in 1-byte parts needs more parts than the split operation counts.
    EXPECT_EQ(NumberOfParts(5 * kGiga, 1), std::nullopt);
    EXPECT_EQ(NumberOfParts(int64_t{INT32_MAX}, 1), INT32_MAX);
    EXPECT_EQ(NumberOfParts(int64_t{INT32_MAX} + 1, 1), std::nullopt);

    EXPECT_EQ(SizeOfParts(3000000, 2), 1500000);
    EXPECT_EQ(SizeOfParts(3000001, 2), 1500001);
    EXPECT_EQ(SizeOfParts(3000000, 0), std::nullopt);
    EXPECT_EQ(TextToInt64("101"), 101);
    EXPECT_EQ(TextToInt64("Undetermined"), 0);
    EXPECT_EQ(TextToInt64("12 "), 0);
}

TEST(FileToolRules, StripSizeUnitKeepsTheDigitsForTheChosenUnit)
{
    EXPECT_EQ(StripSizeUnit("650 MB"), "650");
    EXPECT_EQ(StripSizeUnit("1457664B - 3.5\" High Density 1.44M"), "1457664");
    EXPECT_EQ(StripSizeUnit("1 000"), "1000");
    EXPECT_EQ(StripSizeUnit("ZIP 100"), "ZIP100");
    EXPECT_EQ(StripSizeUnit(""), "");
}

TEST(FileToolRules, ABareCombineTargetLandsBesideTheParts)
{
    std::string directory;
    EXPECT_EQ(CombineTargetOf("data", "C:\\parts\\", directory), "C:\\parts\\data");
    EXPECT_EQ(directory, "C:\\parts\\");
    EXPECT_EQ(CombineTargetOf("D:\\out\\data.bin", "C:\\parts\\", directory), "D:\\out\\data.bin");
    EXPECT_EQ(directory, "D:\\out\\");
    EXPECT_EQ(CombineTargetOf("sub\\data", "C:\\parts\\", directory), "C:\\parts\\sub\\data");
    EXPECT_EQ(directory, "C:\\parts\\sub\\");
    EXPECT_EQ(CombineTargetOf("..\\data", "C:\\parts\\", directory), "C:\\data");
}

TEST(FileToolRules, EveryLineBreakOfACommentBecomesANoBreakSpace)
{
    const std::string nbsp = "\xC2\xA0";
    struct Case
    {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"first\r\nsecond", "first" + nbsp + "second"},
        // Pasted text with bare LF or CR would otherwise start a line read as another file's comment.
        {"first\nsecond", "first" + nbsp + "second"},
        {"first\rsecond", "first" + nbsp + "second"},
        {"a\n\r\nb", "a" + nbsp + nbsp + "b"},
        {"\r\n", nbsp},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommentToStored(c.typed), c.stored) << c.typed;
    EXPECT_EQ(StoredToComment("first" + nbsp + "second"), "first\r\nsecond");
    EXPECT_EQ(StoredToComment("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(StoredToComment(CommentToStored("one\r\ntwo\r\nthree")), "one\r\ntwo\r\nthree");
}

} // namespace
} // namespace controls
