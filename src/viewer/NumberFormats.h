// The spreadsheet number formats that documents use most: General, digit placeholders with decimals
// and thousands, percent, scientific, literal text and "@", up to four sections, and the date and
// time codes over serial dates. Colours and conditions are skipped and fractions shown as General.
// Numbers come out with the given settings' decimal and thousands separators.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace viewer
{

// One format string, parsed once for many cells.
class TsNumFormatParams
{
public:
    enum class TokenKind : uint8_t
    {
        Literal,
        DigitZero,
        DigitHash,
        DigitQuestion,
        DecimalPoint,
        Comma,
        Percent,
        Exponent,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        SecondFraction,
        ElapsedHours,
        ElapsedMinutes,
        ElapsedSeconds,
        AmPm,
        DateSeparator,
        TimeSeparator,
        General,
        Text,
    };

    struct Token
    {
        TokenKind kind;
        // Letters in a run (yyyy is 4); for Exponent, true when "+" shows the sign always; for AmPm,
        // 1 for "A/P".
        int count = 1;
        std::string text{};
    };

    struct Section
    {
        std::vector<Token> tokens;
        bool dateTime = false;
        bool twelveHour = false;
        bool fraction = false;
        bool thousands = false;
        int percents = 0;
        int scaleThousands = 0;
        int fractionDigits = 0;
    };

    explicit TsNumFormatParams(std::string_view formatString);

    const std::vector<Section>& Sections() const noexcept { return m_sections; }

private:
    std::vector<Section> m_sections;
};

// Owns the parsed formats of a workbook; an equal format string is parsed once.
class TsNumFormatList
{
public:
    const TsNumFormatParams* Add(const std::string& formatString);

private:
    std::map<std::string, std::unique_ptr<TsNumFormatParams>, std::less<>> m_formats;
};

// The format strings that spreadsheets give by number without storing them (0 is "General"); empty
// for a number that has none of its own.
std::string_view BuiltinNumberFormat(int id) noexcept;

std::string FormatNumber(double value, const TsNumFormatParams& format, const rtl::TFormatSettings& settings);

} // namespace viewer
