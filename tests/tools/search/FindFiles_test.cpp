/*
 * Checks how the settings of a search are turned into ready checks, and how files and folders are
 * then judged by them. In the main path a template record is filled in, SearchTemplateToChecks
 * prepares masks and bounds from it, and CheckFile answers for one made-up file. The folder and
 * name checks use the same prepared checks, while size scaling and date ranges are also tested on
 * their own. The current time is handed in as a fixed value, so no result depends on the day the
 * tests run.
 */
#include "SearchTestFiles.h"
#include "tools/search/FindFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using namespace search;
using namespace search::test;

// The mask list is split at semicolons and each part treated by itself. In the first case abc
// becomes *abc*, the parts holding * or ? stay as they are, and the empty part between two
// semicolons becomes a star.
TEST(FindFilesTest, PartialNamesWrapPlainPartsInStars)
{
    struct Case
    {
        const char* masks;
        bool partial;
        bool regExp;
        const char* prepared;
    } cases[] = {
        {"abc;*.txt;;x?y", true, false, "*abc*;*.txt;*;x?y"},
        {"", true, false, "*"},
        {"", false, false, "*"},
        {"abc", false, false, "abc"},
        // An empty expression accepts every name; a star would be no expression at all.
        {"", false, true, ""},
    };
    for (const Case& c : cases)
    {
        TSearchTemplateRec record;
        record.FilesMasks = c.masks;
        record.IsPartialNameSearch = c.partial;
        record.RegExp = c.regExp;
        TFindFileChecks checks;
        SearchTemplateToChecks(record, checks, At(2024, 1, 1));
        EXPECT_EQ(checks.FilesMasks, c.prepared) << c.masks;
    }
}

// The unit is a power of 1024, so unit 4 shifts by 40 bits. 2^23 of those would be 2^63, one more
// than a signed 64-bit number can hold, and gives the largest size instead.
TEST(FindFilesTest, SizesScaleByUnitAndStayWithinTheRange)
{
    EXPECT_EQ(ScaleFileSize(3, 0), 3);
    EXPECT_EQ(ScaleFileSize(3, 1), 3 * 1024);
    EXPECT_EQ(ScaleFileSize(3, 4), int64_t{3} << 40);
    // Eight million TiB and more is beyond 64 bits: the bound stays at the largest size, never negative.
    EXPECT_EQ(ScaleFileSize(int64_t{1} << 23, 4), kMaxFileSize);
    EXPECT_EQ(ScaleFileSize(kMaxFileSize, 1), kMaxFileSize);
    // Negative values are held at the other end: -2^62 times 2^20 gives the smallest 64-bit
    // number.
    EXPECT_EQ(ScaleFileSize(-(int64_t{1} << 62), 2), INT64_MIN);
    // Units the window never offers count as bytes rather than as a shift by any amount.
    EXPECT_EQ(ScaleFileSize(5, 5), 5);
    EXPECT_EQ(ScaleFileSize(5, -1), 5);
    EXPECT_EQ(ScaleFileSize(5, 64), 5);
}

// Units 0 to 4 are seconds, minutes, hours, days and weeks, which have a fixed length. Units 5 and
// 6 are months and years: they move through the calendar, and a day the target month lacks becomes
// its last day. Thirteen months before 15 January 2024 is 15 December 2022.
TEST(FindFilesTest, NotOlderThanStepsBackByCalendarUnits)
{
    struct Case
    {
        rtl::TDateTime now;
        int32_t count;
        int32_t unit;
        rtl::TDateTime start;
    } cases[] = {
        {At(2024, 3, 5, 12), 30, 0, At(2024, 3, 5, 11, 59, 30)},
        {At(2024, 3, 5, 12), 90, 1, At(2024, 3, 5, 10, 30)},
        {At(2024, 3, 5, 12), 13, 2, At(2024, 3, 4, 23)},
        {At(2024, 3, 5, 12), 5, 3, At(2024, 2, 29, 12)},
        {At(2024, 3, 5, 12), 1, 4, At(2024, 2, 27, 12)},
        // The last day of February, at the same time of day, in a common and a leap year.
        {At(2023, 3, 31, 8, 15), 1, 5, At(2023, 2, 28, 8, 15)},
        {At(2024, 3, 31, 8, 15), 1, 5, At(2024, 2, 29, 8, 15)},
        {At(2024, 1, 15), 13, 5, At(2022, 12, 15)},
        {At(2024, 2, 29, 6), 1, 6, At(2023, 2, 28, 6)},
        // Before year 1 the range starts at the smallest date-time instead of a wrapped one.
        {At(2024, 1, 15), 999999999, 6, kMinDateTime},
        {At(2024, 1, 15), 999999999, 5, kMinDateTime},
        {At(2024, 1, 15), 999999999, 3, kMinDateTime},
    };
    // Date-times are fractions of a day, so the results carry rounding errors. The tolerance of
    // 1e-8 day is just under a millisecond.
    for (const Case& c : cases)
        EXPECT_NEAR(NotOlderThanStart(c.now, c.count, c.unit), c.start, 1e-8) << c.count << " of unit " << c.unit;
}

// One row of the table: criteria changes a record that otherwise accepts every name, and passes is
// the expected answer for file. A field left out of the file means that the property is absent;
// the rows without a size or a date show that such a file passes those bounds.
struct CheckCase
{
    const char* what;
    std::function<void(TSearchTemplateRec&)> criteria;
    FileSpec file;
    bool passes;
};

class CheckFileTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckFileTest, AnswersTheCriteria)
{
    const CheckCase& c = GetParam();
    TSearchTemplateRec record;
    record.FilesMasks = "*";
    c.criteria(record);
    TFindFileChecks checks;
    // With noon on 1 June as the current time, "not older than 2 days" begins at noon on 30 May.
    // That is why the file of 13:00 passes and the one of 11:00 doesn't.
    SearchTemplateToChecks(record, checks, At(2024, 6, 1, 12));
    EXPECT_EQ(CheckFile(record, checks, *MakeFile(c.file)), c.passes) << c.what;
}

// The 15:00 counts only once IsTimeFrom is set too. Without it the bound is the start of 5 March,
// so a file from midnight passes; with it a file from 14:59:59 fails. A time limit added for the
// other end applies to the time of day: with noon as the limit, 11:00 on 6 March passes and 13:00
// fails.
const auto kDateFrom = [](TSearchTemplateRec& r)
{
    r.IsDateFrom = true;
    r.DateTimeFrom = At(2024, 3, 5, 15);
};
// Without a time the upper bound covers the whole day, up to 23:59:59 on 5 March, and not just up
// to 15:00.
const auto kDateTo = [](TSearchTemplateRec& r)
{
    r.IsDateTo = true;
    r.DateTimeTo = At(2024, 3, 5, 15);
};
// The upper value has a much earlier date than the lower one. Taken as full date-times the range
// would be empty; it works because only the times of day are used.
const auto kWorkingHours = [](TSearchTemplateRec& r)
{
    r.IsTimeFrom = r.IsTimeTo = true;
    r.DateTimeFrom = At(2024, 3, 5, 9);
    r.DateTimeTo = At(2001, 1, 1, 17, 30);
};
const auto kSizes = [](TSearchTemplateRec& r)
{
    r.IsFileSizeFrom = r.IsFileSizeTo = true;
    r.FileSizeFrom = 10;
    r.FileSizeTo = 20;
};
// Zero is a real limit and doesn't mean "no limit": it scales to 0 bytes, so only an empty file
// passes.
const auto kZeroKiB = [](TSearchTemplateRec& r)
{
    r.IsFileSizeTo = true;
    r.FileSizeTo = 0;
    r.FileSizeUnit = 1;
};
// Asks for the hidden bit, 0x2, to be clear: 0x20 passes and 0x22 fails. A file with Unix
// attributes fails this pattern, but passes when there is no pattern at all.
const auto kNotHidden = [](TSearchTemplateRec& r) { r.AttributesPattern = "h-"; };
// For a file only the last folder of its path is compared, without regard to case. TEMP directly
// above the file excludes it, while a temp further up doesn't.
const auto kExcludeTemp = [](TSearchTemplateRec& r) { r.ExcludeDirectories = "Temp"; };

// The last two rows combine an empty set of plugin conditions: joined by AND it holds, joined by
// OR it doesn't. Tests are named by index because the descriptions contain spaces and commas,
// which a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFileTest,
    ::testing::Values(
        CheckCase{"partial name",
                  [](auto& r) { r.FilesMasks = "port", r.IsPartialNameSearch = true; },
                  {.name = "Report.doc"},
                  true},
        CheckCase{"partial name elsewhere",
                  [](auto& r) { r.FilesMasks = "port", r.IsPartialNameSearch = true; },
                  {.name = "summary.doc"},
                  false},
        CheckCase{"exclusion", [](auto& r) { r.ExcludeFiles = "*.bak"; }, {.name = "a.BAK"}, false},
        CheckCase{"date-only lower bound, midnight", kDateFrom, {.modified = At(2024, 3, 5)}, true},
        CheckCase{"date-only lower bound, day before", kDateFrom, {.modified = At(2024, 3, 4, 23, 59, 59)}, false},
        CheckCase{"date-only upper bound, end of day", kDateTo, {.modified = At(2024, 3, 5, 23, 59, 59)}, true},
        CheckCase{"date-only upper bound, next day", kDateTo, {.modified = At(2024, 3, 6)}, false},
        CheckCase{"date bound, no time", kDateTo, {}, true},
        // A time of day alone is compared with the file's time of day: 09:00 to 17:30 on any date.
        CheckCase{"time-only bounds, inside", kWorkingHours, {.modified = At(2019, 7, 1, 12)}, true},
        CheckCase{"time-only bounds, before", kWorkingHours, {.modified = At(2024, 3, 5, 8, 59, 59)}, false},
        CheckCase{"time-only bounds, after", kWorkingHours, {.modified = At(2030, 1, 1, 17, 30, 1)}, false},
        CheckCase{"date from, time to",
                  [](auto& r) { kDateFrom(r), r.IsTimeTo = true, r.DateTimeTo = 0.5; },
                  {.modified = At(2024, 3, 6, 11)},
                  true},
        CheckCase{"date from, time to, afternoon",
                  [](auto& r) { kDateFrom(r), r.IsTimeTo = true, r.DateTimeTo = 0.5; },
                  {.modified = At(2024, 3, 6, 13)},
                  false},
        CheckCase{"date and time bound",
                  [](auto& r) { kDateFrom(r), r.IsTimeFrom = true; },
                  {.modified = At(2024, 3, 5, 14, 59, 59)},
                  false},
        CheckCase{"not older than, inside",
                  [](auto& r) { r.IsNotOlderThan = true, r.NotOlderThan = 2, r.NotOlderThanUnit = 3; },
                  {.modified = At(2024, 5, 30, 13)},
                  true},
        CheckCase{"not older than, outside",
                  [](auto& r) { r.IsNotOlderThan = true, r.NotOlderThan = 2, r.NotOlderThanUnit = 3; },
                  {.modified = At(2024, 5, 30, 11)},
                  false},
        CheckCase{"lower size bound inclusive", kSizes, {.size = 10}, true},
        CheckCase{"upper size bound inclusive", kSizes, {.size = 20}, true},
        CheckCase{"above the sizes", kSizes, {.size = 21}, false},
        CheckCase{"below the sizes", kSizes, {.size = 9}, false},
        CheckCase{"0 KiB, empty", kZeroKiB, {.size = 0}, true},
        CheckCase{"0 KiB, one byte", kZeroKiB, {.size = 1}, false},
        CheckCase{"folder with a size", kSizes, {.name = "docs", .size = 1000000, .attributes = 0x10}, true},
        CheckCase{"no size at all", kSizes, {}, true},
        CheckCase{"attributes hold", kNotHidden, {.attributes = 0x20}, true},
        CheckCase{"attributes fail", kNotHidden, {.attributes = 0x22}, false},
        CheckCase{"non-Windows attributes, a pattern", kNotHidden, {.unixMode = 0100644}, false},
        CheckCase{"non-Windows attributes, no pattern", [](auto&) {}, {.unixMode = 0100644}, true},
        CheckCase{"excluded folder, any case", kExcludeTemp, {.path = "C:\\root\\TEMP\\"}, false},
        CheckCase{"excluded folder elsewhere", kExcludeTemp, {.path = "C:\\temp\\x\\"}, true},
        CheckCase{"no content plug-ins installed, AND",
                  [](auto& r) { r.ContentPlugin = r.ContentPluginCombine = true; },
                  {},
                  true},
        CheckCase{"no content plug-ins installed, OR", [](auto& r) { r.ContentPlugin = true; }, {}, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return "Case" + std::to_string(info.index); });

TEST(FindFilesTest, TimeOnlyBoundsKeepTheTimeOfDay)
{
    TSearchTemplateRec record;
    record.IsTimeFrom = record.IsTimeTo = true;
    record.DateTimeFrom = At(2024, 3, 5, 9);
    record.DateTimeTo = At(2024, 3, 5, 17, 30);
    TFindFileChecks checks;
    DateTimeRangeToChecks(record, checks, At(2024, 6, 1));
    EXPECT_NEAR(checks.DateTimeFrom, 9.0 / 24, 1e-9);
    EXPECT_NEAR(checks.DateTimeTo, 17.5 / 24, 1e-9);
    // The checks object still holds the earlier bounds. A record without limits must overwrite
    // both with the widest range, or the old times would go on filtering.
    record = {};
    DateTimeRangeToChecks(record, checks, At(2024, 6, 1));
    EXPECT_EQ(checks.DateTimeFrom, kMinDateTime);
    EXPECT_EQ(checks.DateTimeTo, kMaxDateTime);
}

// Three kinds of mask are told apart: a plain name, a path relative to the start folder, and a
// full path. From C:\root, the folder C:\root\sub\deep reduces to sub\deep and is skipped, but
// x\sub\deep isn't. A trailing backslash on the start folder makes no difference.
TEST(FindFilesTest, ExcludedFolderMasksByKind)
{
    TSearchTemplateRec record;
    record.ExcludeDirectories = "temp;sub\\deep;D:\\other\\*";
    TFindFileChecks checks;
    SearchTemplateToChecks(record, checks, At(2024, 1, 1));
    struct Case
    {
        const char* folder;
        const char* start;
        bool entered;
    } cases[] = {
        // A plain name is the business of CheckDirectoryName.
        {"C:\\root\\temp", "C:\\root", true},
        {"C:\\root\\sub\\deep", "C:\\root", false},
        {"C:\\root\\sub\\deep", "C:\\root\\", false},
        {"C:\\root\\x\\sub\\deep", "C:\\root", true},
        // Outside the start folder the relative mask meets the full path.
        {"E:\\sub\\deep", "C:\\root", true},
        {"D:\\other\\pics", "C:\\root", false},
        {"D:\\others", "C:\\root", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDirectoryNameEx(checks, c.folder, c.start), c.entered) << c.folder << " from " << c.start;
    // This check sees only the folder's own name. It ignores case, and deep passes because its
    // mask has a path in front of it.
    EXPECT_FALSE(CheckDirectoryName(checks, "TEMP"));
    EXPECT_TRUE(CheckDirectoryName(checks, "deep"));
}

TEST(FindFilesTest, EmptyMasksWithAndWithoutExpressions)
{
    TFindFileChecks checks;
    // Fresh checks have an empty mask, which as a plain mask matches nothing.
    // SearchTemplateToChecks avoids this by putting in a star.
    EXPECT_FALSE(CheckFileName(checks, "anything"));
    checks.RegExp = true;
    EXPECT_TRUE(CheckFileName(checks, "anything"));
#ifdef _WIN32
    // Unlike masks, expressions respect case, so Report.txt fails. They also match anywhere unless
    // anchored: old inside report-old.txt is enough to exclude it.
    checks.FilesMasks = "^re.*\\.txt$";
    checks.ExcludeFiles = "old";
    EXPECT_TRUE(CheckFileName(checks, "report.txt"));
    EXPECT_FALSE(CheckFileName(checks, "Report.txt"));
    EXPECT_FALSE(CheckFileName(checks, "report-old.txt"));
    // An expression that doesn't compile lets nothing through and excludes nothing.
    checks.FilesMasks = "(";
    EXPECT_FALSE(CheckFileName(checks, "report.txt"));
    // The mask accepts every name again, so the broken exclusion alone decides the next check.
    checks.FilesMasks = "";
    checks.ExcludeFiles = "[";
    EXPECT_TRUE(CheckFileName(checks, "report.txt"));
#endif
}

} // namespace
