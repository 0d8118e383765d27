#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

const rtl::TFormatSettings& Invariant()
{
    return rtl::InvariantFormatSettings();
}

rtl::TFormatSettings German()
{
    rtl::TFormatSettings settings;
    settings.decimalSeparator = ',';
    settings.thousandSeparator = '.';
    settings.dateSeparator = '.';
    return settings;
}

struct FormatCase
{
    const char* name;
    std::function<std::string()> run;
    const char* expected;
};

class FormatTableTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTableTest, Formats)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

std::string F(const char* format, std::initializer_list<rtl::FormatArg> args)
{
    return rtl::Format(format, args, Invariant());
}

const std::string kName = "dir";

INSTANTIATE_TEST_SUITE_P(
    Specifiers, FormatTableTest,
    testing::Values(FormatCase{"TextAndInteger",
                               [] {
                                   return F("%s has %d files", {kName, 3});
                               },
                               "dir has 3 files"},
                    FormatCase{"WidthLeftPrecision",
                               [] {
                                   return F("%5d|%-5d|%.3d", {42, 42, 7});
                               },
                               "   42|42   |007"},
                    FormatCase{"NegativePrecision", [] { return F("%.3d", {-5}); }, "-005"},
                    FormatCase{"Unsigned64", [] { return F("%d", {18446744073709551615ULL}); }, "18446744073709551615"},
                    FormatCase{"UnsignedOfNegative", [] { return F("%u", {-1}); }, "4294967295"},
                    FormatCase{"Hex",
                               [] {
                                   return F("%x %.4x", {255, 255});
                               },
                               "FF 00FF"},
                    FormatCase{"HexNegative32", [] { return F("%x", {-1}); }, "FFFFFFFF"},
                    FormatCase{"HexNegative64", [] { return F("%x", {int64_t{-1}}); }, "FFFFFFFFFFFFFFFF"},
                    FormatCase{"FixedDefault", [] { return F("%f", {3.14159}); }, "3.14"},
                    FormatCase{"FixedPrecisionFromInteger", [] { return F("%.3f", {2}); }, "2.000"},
                    FormatCase{"FixedNegativeZero", [] { return F("%.1f", {-0.04}); }, "0.0"},
                    FormatCase{"Thousands", [] { return F("%n", {1234567.891}); }, "1,234,567.89"},
                    FormatCase{"ThousandsNoDecimals", [] { return F("%.0n", {100000}); }, "100,000"},
                    FormatCase{"ThousandsShort", [] { return F("%.0n", {999}); }, "999"},
                    FormatCase{"ThousandsNegative", [] { return F("%n", {-1234.5}); }, "-1,234.50"},
                    FormatCase{"ThousandsGerman", [] { return rtl::Format("%n", {1234.5}, German()); }, "1.234,50"},
                    FormatCase{"Scientific", [] { return F("%e", {1234.5}); }, "1.23450000000000E+003"},
                    FormatCase{"ScientificPrecision", [] { return F("%.3e", {1234.5}); }, "1.23E+003"},
                    FormatCase{"General",
                               [] {
                                   return F("%g %g %g", {0.5, 1e20, 0.00001});
                               },
                               "0.5 1E+20 1E-5"},
                    FormatCase{"Positional",
                               [] {
                                   return F("%1:s %0:s %s", {"a", "b"});
                               },
                               "b a b"},
                    FormatCase{"PositionalWidth", [] { return F("[%0:-4s]", {"a"}); }, "[a   ]"},
                    FormatCase{"StarWidth",
                               [] {
                                   return F("%*d", {5, 42});
                               },
                               "   42"},
                    FormatCase{"Percent", [] { return F("100%%", {}); }, "100%"},
                    FormatCase{"PercentThenText",
                               [] {
                                   return F("%d%%x%%%s", {5, "y"});
                               },
                               "5%x%y"},
                    FormatCase{"Zeros",
                               [] {
                                   return F("%d %u %x %.0n %f %.3d", {0, 0, 0, 0, 0.0, 0});
                               },
                               "0 0 0 0 0.00 000"},
                    FormatCase{"ThousandsNegativeSixDigits", [] { return F("%.0n", {-123456}); }, "-123,456"},
                    FormatCase{"ThousandsNegativeSevenDigits", [] { return F("%.0n", {-1234567}); }, "-1,234,567"},
                    FormatCase{"TwoDigitWidths",
                               [] {
                                   return F("[%10d][%9d][%-19d]", {42, 7, 1});
                               },
                               "[        42][        7][1                  ]"},
                    FormatCase{"CharacterCopiedFromAGoneArgument",
                               []
                               {
                                   std::vector<rtl::FormatArg> args;
                                   {
                                       const rtl::FormatArg original('q');
                                       args.push_back(original);
                                   }
                                   args.emplace_back(std::string_view("r"));
                                   return rtl::Format("%s%s", args, Invariant());
                               },
                               "qr"},
                    FormatCase{"Character",
                               [] {
                                   return F("%s%s", {'c', std::string_view("d")});
                               },
                               "cd"},
                    FormatCase{"PrecisionCutsCharacters",
                               []
                               {
                                   return F("%.2s", {"\xC3\xA9\xE2\x82\xAC"
                                                     "x"});
                               },
                               "\xC3\xA9\xE2\x82\xAC"},
                    FormatCase{"WidthCountsCharacters", [] { return F("%3s", {"\xC3\xA9"}); }, "  \xC3\xA9"},
                    FormatCase{"Pointer",
                               [] { return F("%p", {rtl::FormatArg::Pointer(reinterpret_cast<void*>(0x1234))}); },
                               "0000000000001234"},
                    FormatCase{"VersionText",
                               [] {
                                   return F("%d.%d.%.d", {1, 2, 3});
                               },
                               "1.2.3"},
                    FormatCase{"ZeroPaddedDate",
                               [] {
                                   return F("%d-%2.2d-%2.2d", {2026, 1, 5});
                               },
                               "2026-01-05"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(FormatTest, BadFormatsAndArgumentsRaiseConvertErrors)
{
    const auto fails = [](const char* format, std::initializer_list<rtl::FormatArg> args)
    {
        try
        {
            rtl::Format(format, args);
        }
        catch (const rtl::EConvertError& e)
        {
            return std::string(e.what()).find(format) != std::string::npos; // names the format
        }
        return false;
    };
    EXPECT_TRUE(fails("%d %d", {1}));  // missing argument
    EXPECT_TRUE(fails("%3:s", {"a"})); // index past the arguments
    EXPECT_TRUE(fails("%d", {"text"}));
    EXPECT_TRUE(fails("%s", {5}));
    EXPECT_TRUE(fails("%f", {"1.5"}));
    EXPECT_TRUE(fails("%q", {1}));
    EXPECT_TRUE(fails("trailing %", {}));
    EXPECT_TRUE(fails("%*d", {"x", 1}));
    EXPECT_TRUE(fails("%99999999d", {1}));
}

// 2026-12-20 (a Sunday) 09:05:07.045
const rtl::TDateTime kMorning = rtl::EncodeDate(2026, 12, 20) + rtl::EncodeTime(9, 5, 7, 45);

struct DateCase
{
    const char* pattern;
    rtl::TDateTime value;
    const char* expected;
};

class FormatDateTimeTest : public testing::TestWithParam<DateCase>
{
};

TEST_P(FormatDateTimeTest, Formats)
{
    EXPECT_EQ(rtl::FormatDateTime(GetParam().pattern, GetParam().value, Invariant()), GetParam().expected)
        << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTimeTest,
    testing::Values(DateCase{"yyyy-mm-dd hh:nn:ss.zzz", kMorning, "2026-12-20 09:05:07.045"},
                    DateCase{"dd-mm-yyyy, hh:nn:ss", kMorning, "20-12-2026, 09:05:07"},
                    DateCase{"yyyy.mm.dd hh:nn:ss", kMorning, "2026.12.20 09:05:07"},
                    DateCase{"d/m/yy h:n:s z", kMorning, "20/12/26 9:5:7 45"},
                    DateCase{"hh:mm", kMorning, "09:05"}, // m right after an hour is the minute
                    DateCase{"dddd d mmmm, ddd mmm", kMorning, "Sunday 20 December, Sun Dec"},
                    DateCase{"h:nn am/pm", kMorning, "9:05 am"}, DateCase{"h:nn AM/PM", kMorning + 0.5, "9:05 PM"},
                    DateCase{"hh ampm a/p", rtl::EncodeDate(2026, 1, 1), "12 AM a"},
                    DateCase{"c", kMorning, "20/12/2026 09:05:07"},
                    DateCase{"c", rtl::EncodeDate(2026, 12, 20), "20/12/2026"}, // midnight: no time
                    DateCase{"ddddd | t | tt", kMorning, "20/12/2026 | 09:05 | 09:05:07"},
                    DateCase{"\"day\" d 'of' m", kMorning, "day 20 of 12"},
                    DateCase{"yyyy", rtl::EncodeDate(5, 3, 1), "0005"},
                    DateCase{"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"}),
    [](const testing::TestParamInfo<DateCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DateTimeTest, EncodesDaysFromTheEpochAndRejectsBadDates)
{
    EXPECT_EQ(rtl::EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(rtl::EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(rtl::EncodeDate(1900, 3, 1), 61);
    EXPECT_THROW(rtl::EncodeDate(2023, 2, 29), rtl::EConvertError);
    EXPECT_NO_THROW(rtl::EncodeDate(2024, 2, 29));
    EXPECT_THROW(rtl::EncodeTime(24, 0, 0, 0), rtl::EConvertError);
    const rtl::DecodedDateTime parts = rtl::DecodeDateTime(kMorning);
    EXPECT_EQ(parts.dayOfWeek, 1);
    EXPECT_EQ(parts.millisecond, 45);
    // 23:59:59.9996 rounds to the next midnight rather than showing 24:00.
    const rtl::DecodedDateTime late = rtl::DecodeDateTime(rtl::EncodeDate(2026, 12, 31) + 86399999.6 / 86400000.0);
    EXPECT_EQ(late.year, 2027);
    EXPECT_EQ(late.hour, 0);
}

TEST(DateTimeTest, UsesTheSettingsSeparatorsAndNames)
{
    rtl::TFormatSettings german = German();
    german.longDayNames[0] = "Sonntag";
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn dddd", kMorning, german), "20.12.2026 09:05 Sonntag");
}

TEST(FormatSettingsTest, LocaleTextsBecomeSettings)
{
    rtl::LocaleFormatInfo french;
    french.decimalSeparator = ",";
    french.thousandSeparator = "\xE2\x80\xAF"; // narrow no-break space
    french.dateSeparator = "/";
    french.shortDate = "dd/MM/yyyy";
    french.longDate = "dddd d MMMM yyyy";
    french.longTime = "HH:mm:ss";
    french.shortTime = "h:mm tt";
    french.longDayNamesFromMonday = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    const rtl::TFormatSettings settings = rtl::FormatSettingsFromLocale(french);
    EXPECT_EQ(settings.decimalSeparator, ',');
    EXPECT_EQ(settings.thousandSeparator, ' ');
    EXPECT_EQ(settings.timeSeparator, ':'); // not given: the invariant one
    EXPECT_EQ(settings.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(settings.longTimeFormat, "hh:nn:ss");
    EXPECT_EQ(settings.shortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(settings.longDayNames[0], "dimanche");
    EXPECT_EQ(settings.longDayNames[1], "lundi");
    EXPECT_EQ(settings.longMonthNames[0], "January");
    EXPECT_EQ(rtl::FormatDateTime("dddddd", kMorning, settings), "dimanche 20 December 2026");
    EXPECT_EQ(rtl::Format("%n", {1234567.5}, settings), "1 234 567,50");
    // The English names stay available whatever the user's locale says.
    EXPECT_EQ(rtl::InvariantFormatSettings().longDayNames[0], "Sunday");

    EXPECT_EQ(rtl::DatePictureToPattern("d 'de' MMMM 'de' yyyy gg"), "d 'de' mmmm 'de' yyyy ");
}

TEST(ConvertTest, IntegersFloatsAndBooleans)
{
    struct IntCase
    {
        const char* text;
        bool ok;
        int64_t value;
    };
    for (const IntCase& c :
         {IntCase{"12", true, 12}, IntCase{"  -12", true, -12}, IntCase{"+7", true, 7}, IntCase{"$1F", true, 31},
          IntCase{"0x1f", true, 31}, IntCase{"$FFFFFFFFFFFFFFFF", true, -1},
          IntCase{"9223372036854775807", true, INT64_MAX}, IntCase{"9223372036854775808", false, 0},
          IntCase{"12 ", false, 0}, IntCase{"", false, 0}, IntCase{"$", false, 0}, IntCase{"1.5", false, 0}})
    {
        int64_t value = 0;
        EXPECT_EQ(rtl::TryStrToInt64(c.text, value), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(rtl::StrToIntDef("$FFFFFFFF", 0), -1);
    EXPECT_EQ(rtl::StrToIntDef("2147483648", 5), 5);
    EXPECT_EQ(rtl::StrToIntDef("-2147483648", 5), INT32_MIN);

    EXPECT_DOUBLE_EQ(rtl::StrToFloatDef(" 1,5 ", 0, German()), 1.5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloatDef("1.5", 7, German()), 7);
    EXPECT_DOUBLE_EQ(rtl::StrToFloatDef("1e3", 0, Invariant()), 1000);
    EXPECT_DOUBLE_EQ(rtl::StrToFloatDef("inf", 7, Invariant()), 7);
    EXPECT_EQ(rtl::FloatToStr(0.1, Invariant()), "0.1");
    EXPECT_EQ(rtl::FloatToStr(2.5, German()), "2,5");

    EXPECT_TRUE(rtl::StrToBoolDef("TRUE", false));
    EXPECT_TRUE(rtl::StrToBoolDef("-1", false));
    EXPECT_FALSE(rtl::StrToBoolDef("False", true));
    EXPECT_TRUE(rtl::StrToBoolDef("yes?", true));
}

} // namespace
