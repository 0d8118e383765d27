/*
 * Checks the texts two property formatters produce: the default one, whose date text follows a
 * process-wide format setting, and the detailed one, which spells out sizes and dates in full.
 * Properties are built from fixed values and handed to a formatter, and the dates share one
 * constant. The zone suffix is tested with explicit offsets, so that part does not depend on the
 * system's zone.
 */
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/FileProperty.h"
#include "filesources/Services.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

// 2026-12-20 14:04:01, a Sunday.
const rtl::TDateTime kSunday = rtl::EncodeDate(2026, 12, 20) + rtl::EncodeTime(14, 4, 1, 0);

TEST(FilePropertyFormatterTest, DefaultFormatter)
{
    IPropertyTextFormatter& formatter = DefaultFilePropertyFormatter();
    EXPECT_EQ(TFileNameProperty("a.txt").Format(formatter), "a.txt");
    EXPECT_EQ(TFileSizeProperty(1234567).Format(formatter), FormatFileSizeDefault(1234567));
    EXPECT_EQ(TNtfsFileAttributesProperty(0x21).Format(formatter), "-ra-----");
    EXPECT_EQ(TUnixFileAttributesProperty(040755).Format(formatter), "drwxr-xr-x");
    EXPECT_EQ(TFileTypeProperty().Format(formatter), "");

    // The date format is shared by the whole process, so it is put back for later tests.
    const std::string saved = GetDateTimeFormat();
    SetDateTimeFormat("yyyy-mm-dd hh:nn");
    EXPECT_EQ(TFileModificationDateTimeProperty(kSunday).AsString(), "2026-12-20 14:04");
    EXPECT_EQ(TFileCreationDateTimeProperty(kSunday).AsString(), "2026-12-20 14:04");
    SetDateTimeFormat(saved);
}

TEST(FilePropertyFormatterTest, MaxDetailsFormatter)
{
    IPropertyTextFormatter& formatter = MaxDetailsFilePropertyFormatter();
    EXPECT_EQ(TFileSizeProperty(1234567).Format(formatter), "1,234,567");
    EXPECT_EQ(TFileSizeProperty(0).Format(formatter), "0");
    EXPECT_EQ(TFileNameProperty("x").Format(formatter), "x");
    // 0x410 has both the directory bit 0x10 and the reparse bit 0x400; the link letter takes the
    // first column.
    EXPECT_EQ(TNtfsFileAttributesProperty(0x410).Format(formatter), "l-------");
    EXPECT_EQ(TUnixFileAttributesProperty(0104755).Format(formatter), "-rwsr-xr-x");
    // The zone of the system: the native build's is UTC.
    const std::string text = TFileModificationDateTimeProperty(kSunday).Format(formatter);
    // The first 33 characters end right after "UT", before the sign that varies with the zone.
    EXPECT_EQ(text.substr(0, 33), "Sun, 20 December 2026 14:04:01 UT");
#ifndef _WIN32
    EXPECT_EQ(text, "Sun, 20 December 2026 14:04:01 UT+0000");
#endif
}

TEST(FilePropertyFormatterTest, MaxDetailsZoneSuffix)
{
    // Offsets are in minutes: -570 is 9 * 60 + 30 west, hence "UT-0930".
    const std::pair<int, const char*> zones[] = {
        {60, "UT+0100"}, {-300, "UT-0500"}, {330, "UT+0530"}, {0, "UT+0000"}, {-570, "UT-0930"}, {840, "UT+1400"},
    };
    for (const auto& [offset, suffix] : zones)
        EXPECT_EQ(MaxDetailsDateTimeText(kSunday, offset), std::string("Sun, 20 December 2026 14:04:01 ") + suffix);
}

} // namespace
