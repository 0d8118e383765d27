// The files-views pages' mappings: the sort flags, the moved-files order, the unit texts as stored and
// the examples of sizes and dates.
#include "options/pages/FilesViewsRules.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace options
{
namespace
{

// The index is a two-bit number in which natural counts 2 and special counts 1, so natural alone
// gives 2. Both directions are checked for the four combinations.
TEST(FilesViewsRules, SortMethodIsTheTwoFlagsBothWays)
{
    struct Case
    {
        bool natural;
        bool special;
        int index;
    };
    const Case cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(SortMethodIndex(c.natural, c.special), c.index);
        const TSortFlags flags = SortFlagsOf(c.index);
        EXPECT_EQ(flags.natural, c.natural) << c.index;
        EXPECT_EQ(flags.special, c.special) << c.index;
    }
}

// The item's position and the stored number differ, so the page has to convert both ways: item 0
// stands for stored 2. The second argument of UpdatedFilesValueOf is the value to keep when no
// item is selected, which is why the 7 does not show up in the loop's results.
TEST(FilesViewsRules, UpdatedFilesListShowsTheStoredValuesInItsOwnOrder)
{
    // Stored 2 is "don't change position", 0 "as for new files", 1 "to sorted position".
    const int32_t storedOfItem[] = {2, 0, 1};
    for (int item = 0; item < 3; ++item)
    {
        EXPECT_EQ(UpdatedFilesItemOf(storedOfItem[item]), item);
        EXPECT_EQ(UpdatedFilesValueOf(item, 7), storedOfItem[item]);
    }
    // A damaged value shows the default item; no selection keeps what was stored.
    EXPECT_EQ(UpdatedFilesItemOf(9), 0);
    EXPECT_EQ(UpdatedFilesItemOf(-1), 0);
    EXPECT_EQ(UpdatedFilesValueOf(-1, 9), 9);
}

// Blanks around a typed text are removed and one is put in front: "  b " is stored as " b".
TEST(FilesViewsRules, UnitTextsAreStoredWithTheirBlank)
{
    struct Case
    {
        TUnitTexts typed;
        TUnitTexts official;
    };
    const Case cases[] = {
        {{"B", "KB", "MB", "GB", "TB"}, {" B", " KB", " MB", " GB", " TB"}},
        // An empty byte text stays empty, an empty kilobyte one is a single blank.
        {{"", "", "M", "G", "T"}, {"", " ", " M", " G", " T"}},
        {{"  b ", " kib\t", "x", "y", "z"}, {" b", " kib", " x", " y", " z"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TransferUnitsToOfficialUnits(c.typed), c.official);
        // What was stored must survive being shown and stored again, or opening the page and
        // saving it would alter the settings.
        EXPECT_EQ(TransferUnitsToOfficialUnits(UnitsAsTyped(c.official)), c.official);
    }
    EXPECT_EQ(UnitsAsTyped({" B", " ", "", " MB ", "GB"}), (TUnitTexts{"B", "", "", "MB", "GB"}));
}

// The size divided by 1024 is 1,304,566.235, then 1,273.990 and 1.244, which the rows show rounded
// to their digits. The floating format picks the unit itself and settles on the giga one here.
// Formats outside the known range give an empty example.
TEST(FilesViewsRules, SizeExamplesUseTheTypedUnitsAndLeaveTheSettingsAlone)
{
    const foundation::TextSettings base;
    const foundation::TextSettings texts =
        WithPersonalizedUnits(base, TransferUnitsToOfficialUnits({"oct", "Ko", "Mo", "Go", "To"}));
    struct Case
    {
        int format;
        int digits;
        const char* example;
    };
    const Case cases[] = {
        {foundation::fsfByte, 0, "1,335,875,825"},
        {foundation::fsfKilo, 0, "1,304,566 K"},
        {foundation::fsfPersonalizedByte, 0, "1,335,875,825 oct"},
        {foundation::fsfPersonalizedKilo, 1, "1,304,566.2 Ko"},
        {foundation::fsfPersonalizedMega, 2, "1,273.99 Mo"},
        {foundation::fsfPersonalizedGiga, 3, "1.244 Go"},
        {foundation::fsfPersonalizedFloat, 1, "1.2 Go"},
        {-1, 1, ""},
        {foundation::kFileSizeFormatCount, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeFormatExample(1335875825, c.format, c.digits, texts), c.example) << c.format;
    // An empty unit keeps the language's text.
    const foundation::TextSettings blank = WithPersonalizedUnits(base, TransferUnitsToOfficialUnits({}));
    // Only the byte text stays empty when stored, so only it falls back to the language's text.
    // The empty kilo text has become a single blank and replaces the original.
    EXPECT_EQ(blank.unitTexts[foundation::fsfPersonalizedByte], base.unitTexts[foundation::fsfPersonalizedByte]);
    EXPECT_EQ(blank.unitTexts[foundation::fsfPersonalizedKilo], " ");
    EXPECT_EQ(foundation::TextSettings().unitTexts, base.unitTexts);
}

// The formatter can be passed in, which lets the test make it fail. Its conversion error comes
// back as nullopt, which differs from a format that yields an empty text.
TEST(FilesViewsRules, DateExampleIsEmptyForARejectedFormat)
{
    EXPECT_EQ(DateTimeFormatExample("yyyy", [](std::string_view format) { return "<" + std::string(format) + ">"; }),
              "<yyyy>");
    EXPECT_EQ(DateTimeFormatExample("q", [](std::string_view) -> std::string { throw rtl::EConvertError("bad"); }),
              std::nullopt);
    // The call names no date, so only the four digits of the year are checked and not their value.
    const std::optional<std::string> year = DateTimeFormatExample("yyyy");
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(year->size(), 4u);
}

} // namespace
} // namespace options
