/*
 * Turns a number into the text a spreadsheet cell shows for it under a format string. A format is
 * prepared once: the string is cut into sections at its semicolons, ParseSection makes a section
 * into tokens, and Analyse then settles what depends on neighbouring tokens. FormatNumber picks a
 * section by the sign of the value, hands it to the date or the number formatter, and falls back
 * to GeneralText where the section cannot show the value. The formatters read the counts and flags
 * that Analyse leaves, so a section that was parsed but not analysed would come out wrong.
 * TsNumFormatList keeps prepared formats by their string for reuse.
 */
#include "viewer/NumberFormats.h"

#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"

#include <charconv>
#include <cmath>

namespace viewer
{
namespace
{

using Kind = TsNumFormatParams::TokenKind;
using Token = TsNumFormatParams::Token;
using Section = TsNumFormatParams::Section;

// Spreadsheets allow 30 decimals; more would only make long texts.
constexpr int kMaxDecimals = 30;
constexpr size_t kMaxFormatLength = 1024;
// The last serial day that is a date (9999-12-31).
constexpr double kMaxSerialDate = 2958466.0;

// `at` must not lie past the end of `text`: the unsigned subtraction would wrap round, and substr
// would then throw.
bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view word) noexcept
{
    return text.size() - at >= word.size() && rtl::EqualsIgnoringAsciiCase(text.substr(at, word.size()), word);
}

// Integer, decimal and exponent places share these three kinds; the callers tell them apart by
// their position relative to the point and the exponent token.
bool IsDigitKind(Kind kind) noexcept
{
    return kind == Kind::DigitZero || kind == Kind::DigitHash || kind == Kind::DigitQuestion;
}

// A range test on the order of the enumerators: the kinds from Year to AmPm must stay together in
// the declaration, or Analyse would take a number section for a date or the reverse.
bool IsDateTimeKind(Kind kind) noexcept
{
    return kind >= Kind::Year && kind <= Kind::AmPm;
}

// Joins neighbouring literals into one token. Empty text still adds a token when the last one is
// not a literal.
void AddLiteral(Section& section, std::string_view text)
{
    if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal)
        section.tokens.back().text += text;
    else
        section.tokens.push_back({Kind::Literal, 1, std::string(text)});
}

// One section of the format string, up to an unquoted ";" or the end; `at` moves past it.
Section ParseSection(std::string_view code, size_t& at)
{
    Section section;
    // Counts a run of one letter in either case and moves `at` past it, so that "yyyy" and "YYyy"
    // both become one token with count 4.
    auto run = [&](char letter)
    {
        int count = 0;
        while (at < code.size() && rtl::AsciiLowerCase(code[at]) == letter)
        {
            ++at;
            ++count;
        }
        return count;
    };
    // Stops on the ";" without taking it; the constructor steps over it. A ";" inside quotes,
    // brackets or after a backslash is taken by its branch below and does not end the section.
    while (at < code.size() && code[at] != ';')
    {
        const char c = code[at];
        const char lower = rtl::AsciiLowerCase(c);
        if (c == '"')
        {
            // Without a closing quote, the rest of the string is literal text.
            const size_t close = code.find('"', at + 1);
            const size_t end = close == std::string_view::npos ? code.size() : close;
            AddLiteral(section, code.substr(at + 1, end - at - 1));
            at = close == std::string_view::npos ? end : end + 1;
        }
        else if (c == '\\' || c == '_' || c == '*')
        {
            // An escaped character; the width of a character as a space; a fill character, left out.
            if (at + 1 < code.size())
            {
                if (c == '\\')
                    AddLiteral(section, code.substr(at + 1, 1));
                else if (c == '_')
                    AddLiteral(section, " ");
                // The marker and its character go together, so the character is not read again as
                // a place or a separator. A marker at the very end has no character and is
                // dropped.
                at += 2;
            }
            else
                ++at;
        }
        else if (c == '[')
        {
            const size_t close = code.find(']', at + 1);
            const std::string_view inside =
                code.substr(at + 1, (close == std::string_view::npos ? code.size() : close) - at - 1);
            at = close == std::string_view::npos ? code.size() : close + 1;
            const char first = inside.empty() ? '\0' : rtl::AsciiLowerCase(inside[0]);
            // True when the brackets hold one letter repeated, in either case: "[hh]" becomes
            // elapsed hours with count 2, while "[Red]" fails here and leaves no token.
            const bool sameLetter =
                !inside.empty() &&
                inside.find_first_not_of(std::string{first, rtl::AsciiUpperCase(first)}) == std::string_view::npos;
            if (sameLetter && (first == 'h' || first == 'm' || first == 's'))
                section.tokens.push_back({first == 'h'   ? Kind::ElapsedHours
                                          : first == 'm' ? Kind::ElapsedMinutes
                                                         : Kind::ElapsedSeconds,
                                          static_cast<int>(inside.size()),
                                          {}});
            else if (first == '$')
            {
                // A currency and locale: the symbol shows, the locale does not.
                const size_t dash = inside.find('-');
                // "[$USD-409]" gives "USD": the dash is at 4, so three characters after the "$"
                // are taken. Without a dash, all that follows the "$" is the symbol.
                AddLiteral(section, inside.substr(1, (dash == std::string_view::npos ? inside.size() : dash) - 1));
            }
            // Colours and conditions are not shown.
        }
        else if (c == '0' || c == '#' || c == '?')
        {
            section.tokens.push_back({c == '0' ? Kind::DigitZero : c == '#' ? Kind::DigitHash : Kind::DigitQuestion});
            ++at;
        }
        else if (c == '.')
        {
            section.tokens.push_back({Kind::DecimalPoint});
            ++at;
        }
        else if (c == ',')
        {
            section.tokens.push_back({Kind::Comma});
            ++at;
        }
        else if (c == '%')
        {
            section.tokens.push_back({Kind::Percent, 1, "%"});
            ++at;
        }
        else if (lower == 'e' && at + 1 < code.size() && (code[at + 1] == '+' || code[at + 1] == '-'))
        {
            // The count serves as a flag here: 1 for "E+", which also shows the plus of a positive
            // exponent, 0 for "E-". The text keeps the letter in the case it was written. An "e"
            // with no sign after it ends up as a literal.
            section.tokens.push_back({Kind::Exponent, code[at + 1] == '+' ? 1 : 0, std::string(1, c)});
            at += 2;
        }
        else if (StartsWithIgnoringCase(code, at, "am/pm"))
        {
            // The count is a flag again: 0 for the full marker, 1 for the single letter. The word
            // has to be taken whole, or its "m" would be read as a month.
            section.tokens.push_back({Kind::AmPm, 0});
            at += 5;
        }
        else if (StartsWithIgnoringCase(code, at, "a/p"))
        {
            section.tokens.push_back({Kind::AmPm, 1});
            at += 3;
        }
        else if (StartsWithIgnoringCase(code, at, "general"))
        {
            section.tokens.push_back({Kind::General});
            at += 7;
        }
        else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's')
        {
            // An "m" is a month for now, since its right-hand neighbours are not parsed yet;
            // Analyse turns it into minutes where it stands beside hours or seconds.
            const Kind kind = lower == 'y'   ? Kind::Year
                              : lower == 'm' ? Kind::Month
                              : lower == 'd' ? Kind::Day
                              : lower == 'h' ? Kind::Hour
                                             : Kind::Second;
            section.tokens.push_back({kind, run(lower)});
        }
        else if (c == '@')
        {
            section.tokens.push_back({Kind::Text});
            ++at;
        }
        else if (c == '/' || c == ':')
        {
            // The written character is kept for number sections, where Analyse makes the separator
            // a literal; a date section prints the separator of the settings instead.
            section.tokens.push_back({c == '/' ? Kind::DateSeparator : Kind::TimeSeparator, 1, std::string(1, c)});
            ++at;
        }
        else
        {
            // Text is taken byte by byte; the bytes of a multi-byte character meet again because
            // AddLiteral joins them into one token.
            AddLiteral(section, code.substr(at, 1));
            ++at;
        }
    }
    return section;
}

// Settles what the tokens of a section mean together: minutes beside hours and seconds, the
// separators of a number section as literals, thousands and scaling commas.
void Analyse(Section& section)
{
    auto& tokens = section.tokens;
    // The whole section is searched before anything is settled, because a point, a comma or a zero
    // means something else in a date than in a number, even when it stands before the first date
    // letter.
    for (const Token& token : tokens)
        section.dateTime = section.dateTime || IsDateTimeKind(token.kind);
    if (section.dateTime)
    {
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            Token& token = tokens[i];
            if (token.kind == Kind::AmPm)
                section.twelveHour = true;
            // Three or more letters ask for a month's name, so they stay a month wherever they
            // stand.
            if (token.kind == Kind::Month && token.count <= 2)
            {
                auto neighbour = [&](int step) -> Kind
                {
                    // With a step of -1 the unsigned index wraps to a huge value after 0, which
                    // fails the size test and ends the loop. Tokens that are no date or time parts
                    // are passed over; Literal stands for "none found".
                    for (size_t j = i + step; j < tokens.size(); j += step)
                        if (IsDateTimeKind(tokens[j].kind))
                            return tokens[j].kind;
                    return Kind::Literal;
                };
                const Kind before = i > 0 ? neighbour(-1) : Kind::Literal;
                const Kind after = neighbour(1);
                // In "yyyy-mm-dd hh:mm" the first "mm" lies between a year and a day and stays a
                // month, while the second follows the hour and becomes minutes. In "mm:ss" the
                // seconds after it decide.
                if (before == Kind::Hour || before == Kind::ElapsedHours || after == Kind::Second)
                    token.kind = Kind::Minute;
            }
            // Zeros after the seconds' point are fractions of a second.
            if (token.kind == Kind::DecimalPoint && i > 0 && tokens[i - 1].kind == Kind::Second)
            {
                int digits = 0;
                while (i + 1 + digits < tokens.size() && tokens[i + 1 + digits].kind == Kind::DigitZero)
                    ++digits;
                if (digits > 0)
                {
                    token.kind = Kind::SecondFraction;
                    // Milliseconds are the finest part that is shown; further zeros are removed
                    // with the others but do not count.
                    token.count = std::min(digits, 3);
                    // The zeros now belong to the fraction token and must go, or the loop below
                    // would print them as literal zeros. `token` stays valid, as it lies before
                    // the erased range.
                    tokens.erase(tokens.begin() + static_cast<ptrdiff_t>(i) + 1,
                                 tokens.begin() + static_cast<ptrdiff_t>(i) + 1 + digits);
                }
            }
        }
        // Number places left over in a date have no digits to take, so they become the characters
        // they were written with, which FormatDateTimeSection prints as plain text.
        for (Token& token : tokens)
            if (IsDigitKind(token.kind) || token.kind == Kind::Comma || token.kind == Kind::DecimalPoint ||
                token.kind == Kind::Exponent)
                token = {Kind::Literal, 1,
                         token.kind == Kind::DigitZero      ? "0"
                         : token.kind == Kind::DigitHash    ? "#"
                         : token.kind == Kind::Comma        ? ","
                         : token.kind == Kind::DecimalPoint ? "."
                         : token.kind == Kind::Exponent     ? token.text + (token.count ? "+" : "-")
                                                            : "?"};
        return;
    }
    // A number section is settled in one pass from left to right; the two flags tell whether the
    // current token is an integer, a decimal or an exponent place.
    bool afterPoint = false;
    bool afterExponent = false;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        Token& token = tokens[i];
        switch (token.kind)
        {
        case Kind::DecimalPoint:
            afterPoint = true;
            break;
        case Kind::Exponent:
            afterExponent = true;
            break;
        case Kind::Percent:
            ++section.percents;
            break;
        case Kind::DateSeparator:
            // A slash right after a digit place, as in "# ?/?", asks for a fraction, which
            // FormatNumber shows as General. Any other slash is plain text.
            if (i > 0 && IsDigitKind(tokens[i - 1].kind))
                section.fraction = true;
            token.kind = Kind::Literal;
            break;
        case Kind::TimeSeparator:
            token.kind = Kind::Literal;
            break;
        case Kind::Comma:
        {
            // Between integer digits it groups thousands; after the last digit it divides by 1000.
            bool digitFollows = false;
            for (size_t j = i + 1; j < tokens.size() && tokens[j].kind != Kind::DecimalPoint; ++j)
                digitFollows = digitFollows || IsDigitKind(tokens[j].kind);
            // A comma before this one counts too, so both commas of "0,," scale: 1234567 is
            // divided by 1000 twice and shows as 1. In "0.0,0" the comma neither groups nor scales
            // and becomes text.
            const bool digitBefore = i > 0 && (IsDigitKind(tokens[i - 1].kind) || tokens[i - 1].kind == Kind::Comma);
            if (digitFollows && !afterPoint && !afterExponent)
                section.thousands = true;
            else if (digitBefore && !digitFollows)
                ++section.scaleThousands;
            else
                token = {Kind::Literal, 1, ","};
            break;
        }
        default:
            // The count covers places between the point and the exponent, and is the number of
            // decimals that FixedDigits is asked for.
            if (IsDigitKind(token.kind) && afterPoint && !afterExponent)
                ++section.fractionDigits;
            break;
        }
    }
    // Places beyond the limit stay in the token list; FormatNumberSection finds no digit for them
    // and prints nothing there.
    section.fractionDigits = std::min(section.fractionDigits, kMaxDecimals);
}

// Rounded to the 15 significant digits that spreadsheets keep, so that 2.675 shows as 2.68.
double RoundToSignificant(double value) noexcept
{
    // The number goes through decimal text and back to the nearest double. If reading it back
    // failed, `rounded` would still hold the value itself.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

// The non-negative value with `decimals` decimals, rounded half away from zero on its 15
// significant digits as spreadsheets show it: 2.5 as "0" is 3, 2.675 as "0.00" is 2.68.
std::string FixedDigits(double value, int decimals)
{
    // Fourteen decimals in scientific form are 15 significant digits. 2.675 becomes the digits
    // 267500000000000 with exponent 0; for two decimals three are kept, the next is a 5, and 267
    // goes up to 268, giving "2.68".
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    // Zero and anything that cannot be placed in digits come out as zeros. A negative value would
    // end here as well, so callers take the sign off first.
    if (written.ec != std::errc() || !std::isfinite(value) || value <= 0)
        return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
    const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is read as part of
    // the number.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    int integerDigits = exponent + 1;
    // How many of the 15 digits lie before the cut. It is negative when even the first digit lies
    // beyond the place after the last shown one: 0.004 with one decimal gives -1, and the value
    // rounds to nothing.
    const int keep = integerDigits + decimals;
    if (keep < 0)
        digits.clear();
    else if (keep < static_cast<int>(digits.size()))
    {
        // With `keep` at 0 the first digit alone decides: 0.05 with one decimal keeps no digit,
        // but the 5 carries a 1 into the last place and gives "0.1".
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up)
        {
            size_t at = digits.size();
            while (at > 0 && digits[at - 1] == '9')
                digits[--at] = '0';
            if (at == 0)
            {
                // The carry ran through all the digits: 9.996 with two decimals goes from 999 to
                // 000, then to 1000 with two integer digits, which is "10.00".
                digits.insert(0, 1, '1');
                ++integerDigits;
            }
            else
                ++digits[at - 1];
        }
    }
    // Digits as a number: zeros before them when the value is below one, after them to the decimals.
    if (integerDigits < 0)
    {
        // 0.05 with two decimals has the digit 5 and -1 integer digits, so one zero goes in front:
        // 05, shown as "0.05".
        digits.insert(0, static_cast<size_t>(-integerDigits), '0');
        integerDigits = 0;
    }
    const size_t wanted = static_cast<size_t>(integerDigits + decimals);
    // Values with more than 15 integer digits are filled up with zeros here, so no digits appear
    // beyond the precision that is kept.
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    std::string integer = digits.substr(0, static_cast<size_t>(integerDigits));
    if (integer.empty())
        integer = "0";
    if (decimals == 0)
        return integer;
    return integer + "." + digits.substr(static_cast<size_t>(integerDigits), static_cast<size_t>(decimals));
}

// The common fallback for values and sections that a format cannot show, and the text of the
// General and "@" tokens.
std::string GeneralText(double value, const rtl::TFormatSettings& settings)
{
    return rtl::FloatToStr(value, settings);
}

// Puts the separator where a multiple of three digits is left: in 1234567 before the second digit
// (six left) and before the fifth (three left). The test for the first digit keeps 123456 from
// starting with a separator.
void AppendGrouped(std::string& out, std::string_view digits, char separator)
{
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
}

// Expects a value without its sign, which FormatNumber adds. The digits are made once for the
// whole number, then dealt to the places, and the last loop writes the tokens in order. Literals
// between places so keep their position: 5551234 as "000-0000" is "555-1234".
std::string FormatNumberSection(double value, const Section& section, const rtl::TFormatSettings& settings)
{
    const auto& tokens = section.tokens;
    for (int i = 0; i < section.percents; ++i)
        value *= 100;
    for (int i = 0; i < section.scaleThousands; ++i)
        value /= 1000;
    // Percent signs enough to overflow leave nothing to place in digits.
    if (!std::isfinite(value))
        return GeneralText(value, settings);
    // Scaling brings back binary noise: 0.07 times 100 is 7.000000000000001 in a double, and this
    // makes it 7 again.
    value = RoundToSignificant(value);

    // The size of the list means "not there", so without a point or an exponent the integer part
    // reaches to the end. A point after the exponent is not taken as the decimal point.
    size_t exponentAt = tokens.size();
    size_t pointAt = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].kind == Kind::Exponent && exponentAt == tokens.size())
            exponentAt = i;
        if (tokens[i].kind == Kind::DecimalPoint && pointAt == tokens.size() && i < exponentAt)
            pointAt = i;
    }
    const size_t integerEnd = std::min(pointAt, exponentAt);
    int integerPlaces = 0;
    bool integerHash = false;
    for (size_t i = 0; i < integerEnd; ++i)
        if (IsDigitKind(tokens[i].kind))
        {
            ++integerPlaces;
            integerHash = integerHash || tokens[i].kind == Kind::DigitHash;
        }

    int exponent = 0;
    if (exponentAt < tokens.size() && value != 0)
    {
        // With "#" among the integer places the exponent moves in steps of their number: 12345 as
        // "##0.0E+0" has magnitude 4 and three places, so the exponent is 3 and the text
        // "12.3E+3". The floor on a double matters for small values: 0.012 gives -3, where integer
        // division would give 0. Without "#" all places are filled: 12345 as "00.0E+0" also has
        // exponent 3, from 4 - 1.
        const int places = std::max(integerPlaces, 1);
        const int magnitude = static_cast<int>(std::floor(std::log10(value)));
        exponent = integerHash ? static_cast<int>(std::floor(static_cast<double>(magnitude) / places)) * places
                               : magnitude - (places - 1);
        value = RoundToSignificant(value / std::pow(10.0, exponent));
        // Rounding may carry into another digit: 9.996 as 0.00E+00 is 1.00E+01.
        const std::string check = FixedDigits(value, section.fractionDigits);
        const size_t checkInteger = check.find('.') == std::string::npos ? check.size() : check.find('.');
        if (!integerHash && static_cast<int>(checkInteger) > places)
        {
            ++exponent;
            value /= 10;
        }
    }

    const std::string digits = FixedDigits(value, section.fractionDigits);
    const size_t point = digits.find('.');
    std::string integerDigits = digits.substr(0, point);
    const std::string fractionDigits = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // A zero before the point counts as no digit, so that the places decide: 0.5 is ".50" as
    // "#.00" and "0.50" as "0.00".
    if (integerDigits == "0")
        integerDigits.clear();

    std::string out;
    // Integer places from the right take one digit each; the leftmost takes what is left.
    std::vector<std::string> integerTexts(integerEnd);
    if (section.thousands)
    {
        // Counts the places from the first "0" to the right, the least number of digits to show.
        // "0,000" needs four, so 12 is padded to 0012 and shown as "0,012"; "#,##0" needs one, so
        // zero still shows as "0".
        int zeros = 0;
        bool seenZero = false;
        size_t first = integerEnd;
        for (size_t i = 0; i < integerEnd; ++i)
            if (IsDigitKind(tokens[i].kind))
            {
                first = std::min(first, i);
                seenZero = seenZero || tokens[i].kind == Kind::DigitZero;
                zeros += seenZero ? 1 : 0;
            }
        std::string padded = integerDigits;
        if (static_cast<int>(padded.size()) < zeros)
            padded.insert(0, static_cast<size_t>(zeros) - padded.size(), '0');
        // The whole grouped number goes to the first place and the other places stay empty, since
        // the separators depend on the length of the number and not on where the commas stand in
        // the format.
        if (first < integerEnd)
            AppendGrouped(integerTexts[first], padded, settings.thousandSeparator);
    }
    else
    {
        size_t left = integerDigits.size();
        size_t firstPlace = integerEnd;
        for (size_t i = 0; i < integerEnd; ++i)
            if (IsDigitKind(tokens[i].kind))
            {
                firstPlace = i;
                break;
            }
        // Runs from right to left, as the last place holds the units. When the digits run out, "0"
        // shows a zero, "?" a space and "#" nothing: 5 as "000" is "005". The first place takes
        // all that is left, so 1234 as "0" is complete.
        for (size_t i = integerEnd; i-- > 0;)
        {
            if (!IsDigitKind(tokens[i].kind))
                continue;
            if (i == firstPlace && left > 0)
            {
                integerTexts[i] = integerDigits.substr(0, left);
                left = 0;
            }
            else if (left > 0)
                integerTexts[i] = integerDigits.substr(--left, 1);
            else if (tokens[i].kind == Kind::DigitZero)
                integerTexts[i] = "0";
            else if (tokens[i].kind == Kind::DigitQuestion)
                integerTexts[i] = " ";
        }
    }

    // Trailing zeros of the decimals vanish under "#" and turn into spaces under "?".
    size_t shownFraction = fractionDigits.size();
    std::string fractionTexts = fractionDigits;
    {
        // Goes back from the last decimal until a digit other than zero or a "0" place: 1.5 as
        // "0.0##" has the decimals 500 and drops two zeros, giving "1.5". The point is a token of
        // its own and stays, so 2 as "0.##" is "2.".
        std::vector<Kind> places;
        for (size_t i = pointAt; i < exponentAt; ++i)
            if (IsDigitKind(tokens[i].kind))
                places.push_back(tokens[i].kind);
        while (shownFraction > 0 && shownFraction <= places.size() && fractionTexts[shownFraction - 1] == '0' &&
               places[shownFraction - 1] != Kind::DigitZero)
        {
            if (places[shownFraction - 1] == Kind::DigitQuestion)
                fractionTexts[shownFraction - 1] = ' ';
            else
                fractionTexts.erase(shownFraction - 1, 1);
            --shownFraction;
        }
    }

    size_t fractionUsed = 0;
    int exponentPlaces = 0;
    // The zeros after the exponent sign give its least width: "E+00" shows an exponent of 4 as
    // "E+04".
    for (size_t i = exponentAt; i < tokens.size(); ++i)
        if (tokens[i].kind == Kind::DigitZero)
            ++exponentPlaces;
    bool exponentWritten = false;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const Token& token = tokens[i];
        switch (token.kind)
        {
        case Kind::DigitZero:
        case Kind::DigitHash:
        case Kind::DigitQuestion:
            if (i < integerEnd)
                out += integerTexts[i];
            else if (i < exponentAt)
            {
                // Decimals dropped above leave fewer digits than places; the places left over
                // print nothing.
                if (fractionUsed < fractionTexts.size())
                    out += fractionTexts[fractionUsed];
                ++fractionUsed;
            }
            else if (!exponentWritten)
            {
                // The first exponent place writes the whole exponent and the later ones nothing.
                // The sign is left out because the Exponent token has already written it.
                std::string text = std::to_string(std::abs(exponent));
                if (static_cast<int>(text.size()) < exponentPlaces)
                    text.insert(0, static_cast<size_t>(exponentPlaces) - text.size(), '0');
                out += text;
                exponentWritten = true;
            }
            break;
        case Kind::DecimalPoint:
            if (i == pointAt)
                out += settings.decimalSeparator;
            else
                out += '.';
            break;
        case Kind::Exponent:
            out += token.text;
            if (exponent < 0)
                out += '-';
            else if (token.count)
                out += '+';
            break;
        // The value has no sign here; for -5 as "General" the minus comes from FormatNumber.
        case Kind::General:
        case Kind::Text:
            out += GeneralText(value, settings);
            break;
        // Grouping and scaling were applied to the digits already.
        case Kind::Comma:
            break;
        default:
            out += token.text;
            break;
        }
    }
    return out;
}

// The width is a minimum: a longer number is written in full, as elapsed hours above 99 need.
void AppendPadded(std::string& out, int64_t value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<size_t>(width) - text.size(), '0');
    out += text;
}

bool FormatDateTimeSection(double serial, const Section& section, const rtl::TFormatSettings& settings,
                           std::string& out)
{
    // Written as a negated test so that NaN fails it too. Nothing has been added to `out` at this
    // point, and the caller falls back to General.
    if (!(serial >= 0 && serial < kMaxSerialDate))
        return false;
    int fractionDigits = 0;
    // The finest fraction in the section sets the unit for the rounding, so that all its tokens
    // are cut from the same rounded time.
    for (const Token& token : section.tokens)
        if (token.kind == Kind::SecondFraction)
            fractionDigits = std::max(fractionDigits, token.count);
    // Rounded to what shows, so that 0.99999999 as hh:mm:ss is midnight of the next day.
    const int64_t unitsPerSecond = fractionDigits == 0   ? 1
                                   : fractionDigits == 1 ? 10
                                   : fractionDigits == 2 ? 100
                                                         : 1000;
    // From here on the arithmetic is on integers, and a carry reaches the minutes, the hours and
    // the day together; rounding the seconds on their own could show 60. Even the last day in
    // milliseconds is about 2.6e14, well within int64_t.
    const int64_t units = std::llround(serial * 86400.0 * static_cast<double>(unitsPerSecond));
    const int64_t totalSeconds = units / unitsPerSecond;
    const int64_t fraction = units % unitsPerSecond;
    const int64_t days = totalSeconds / 86400;
    const int64_t secondOfDay = totalSeconds % 86400;
    // The whole day after rounding goes in, not `serial`, or a time rounded up to midnight would
    // show the day before.
    const rtl::DecodedDateTime date = rtl::DecodeDateTime(static_cast<double>(days));
    const int hour = static_cast<int>(secondOfDay / 3600);
    const int minute = static_cast<int>(secondOfDay / 60 % 60);
    const int second = static_cast<int>(secondOfDay % 60);
    for (const Token& token : section.tokens)
    {
        switch (token.kind)
        {
        case Kind::Year:
            if (token.count <= 2)
                AppendPadded(out, date.year % 100, 2);
            else
                AppendPadded(out, date.year, 4);
            break;
        case Kind::Month:
            // The number of letters picks the form: one or two the number with at least that many
            // digits, three the short name, four the long name. Months count from 1 and the name
            // tables from 0.
            if (token.count <= 2)
                AppendPadded(out, date.month, token.count);
            else if (token.count == 3)
                out += settings.shortMonthNames[static_cast<size_t>(date.month - 1)];
            else if (token.count == 4)
                out += settings.longMonthNames[static_cast<size_t>(date.month - 1)];
            else
                out += settings.longMonthNames[static_cast<size_t>(date.month - 1)].substr(0, 1);
            break;
        case Kind::Day:
            if (token.count <= 2)
                AppendPadded(out, date.day, token.count);
            else if (token.count == 3)
                out += settings.shortDayNames[static_cast<size_t>(date.dayOfWeek - 1)];
            else
                out += settings.longDayNames[static_cast<size_t>(date.dayOfWeek - 1)];
            break;
        case Kind::Hour:
        {
            int shown = hour;
            // On a twelve-hour clock 0 and 12 both show as 12, and 13 as 1. The AmPm token uses
            // `hour` itself, so the order of the two tokens does not matter.
            if (section.twelveHour)
                shown = hour % 12 == 0 ? 12 : hour % 12;
            AppendPadded(out, shown, std::min(token.count, 2));
            break;
        }
        case Kind::Minute:
            AppendPadded(out, minute, std::min(token.count, 2));
            break;
        case Kind::Second:
            AppendPadded(out, second, std::min(token.count, 2));
            break;
        case Kind::SecondFraction:
            out += settings.decimalSeparator;
            // The fraction is brought to milliseconds and cut to the token's digits: for "ss.00" 5
            // hundredths become 50, then 5, padded to "05". Beside a finer fraction it is cut, not
            // rounded: 256 thousandths show as 2 under one digit.
            AppendPadded(out,
                         fraction * 1000 / unitsPerSecond /
                             (token.count == 1   ? 100
                              : token.count == 2 ? 10
                                                 : 1),
                         token.count);
            break;
        case Kind::ElapsedHours:
            // Elapsed counts include the whole days and do not wrap: 1.5 as "[h]:mm" is 129600
            // seconds, shown as "36:00".
            AppendPadded(out, totalSeconds / 3600, token.count);
            break;
        case Kind::ElapsedMinutes:
            AppendPadded(out, totalSeconds / 60, token.count);
            break;
        case Kind::ElapsedSeconds:
            AppendPadded(out, totalSeconds, token.count);
            break;
        case Kind::AmPm:
            if (token.count == 1)
                out += hour < 12 ? 'A' : 'P';
            else
                out += hour < 12 ? settings.timeAmString : settings.timePmString;
            break;
        case Kind::DateSeparator:
            out += settings.dateSeparator;
            break;
        case Kind::TimeSeparator:
            out += settings.timeSeparator;
            break;
        case Kind::General:
        case Kind::Text:
            out += GeneralText(serial, settings);
            break;
        default:
            out += token.text;
            break;
        }
    }
    return true;
}

// Tests the finished text, because the value alone does not tell whether rounding left anything of
// it to show.
bool ShowsNonZeroDigit(std::string_view text) noexcept
{
    return text.find_first_of("123456789") != std::string_view::npos;
}

} // namespace

TsNumFormatParams::TsNumFormatParams(std::string_view formatString)
{
    // Spreadsheets write at most 255 characters; a longer string is none of theirs and shows the
    // number as General, which also keeps the analysis of its sections from growing with its square.
    if (formatString.size() > kMaxFormatLength)
        return;
    // A fifth section and beyond mean nothing.
    for (size_t at = 0; m_sections.size() < 4;)
    {
        // A section is analysed once it is complete, since its tokens look both ways. An empty
        // section counts too: after "0;" the second one has no tokens, so negative numbers show
        // nothing, and ";;;" makes four empty sections.
        m_sections.push_back(ParseSection(formatString, at));
        Analyse(m_sections.back());
        if (at >= formatString.size())
            break;
        ++at;
    }
}

// Parses a string the first time it is asked for and returns the same object later. The list owns
// it through a unique_ptr, so the pointer does not change when other formats are added; callers
// must not delete it.
const TsNumFormatParams* TsNumFormatList::Add(const std::string& formatString)
{
    auto& slot = m_formats[formatString];
    // The slot is created empty by the lookup, so the test also covers one left empty when an
    // earlier construction threw.
    if (!slot)
        slot = std::make_unique<TsNumFormatParams>(formatString);
    return slot.get();
}

// The numbers are the built-in format ids of spreadsheet files. The views point to string
// literals, so they stay valid for the whole run.
std::string_view BuiltinNumberFormat(int id) noexcept
{
    switch (id)
    {
    case 0:
        return "General";
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 12:
        return "# ?/?";
    case 13:
        return "# ?\?/?\?";
    case 14:
        return "m/d/yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "m/d/yyyy h:mm";
    case 37:
        return "#,##0 ;(#,##0)";
    case 38:
        return "#,##0 ;[Red](#,##0)";
    case 39:
        return "#,##0.00;(#,##0.00)";
    case 40:
        return "#,##0.00;[Red](#,##0.00)";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 48:
        return "##0.0E+0";
    case 49:
        return "@";
    // An id without an entry, such as 5, gives an empty view, which a caller can tell from the
    // "General" of id 0.
    default:
        return {};
    }
}

// The first section serves positive numbers, the second negative ones, the third zero; a missing
// one falls back to the first. A fourth is kept when parsing but is not chosen for a number.
std::string FormatNumber(double value, const TsNumFormatParams& format, const rtl::TFormatSettings& settings)
{
    const auto& sections = format.Sections();
    if (!std::isfinite(value) || sections.empty())
        return GeneralText(value, settings);
    const double original = value;
    size_t index = 0;
    bool negativeSign = false;
    if (value < 0)
    {
        if (sections.size() >= 2)
        {
            // The negative section shows the sign in its own way, so it gets the value without it:
            // -5 as "0;(0)" is "(5)". With a single section the minus is put in front at the end.
            index = 1;
            value = -value;
        }
        else
            negativeSign = true;
    }
    else if (value == 0 && sections.size() >= 3)
        index = 2;
    const Section& section = sections[index];
    // The fallbacks use `original`, because `value` may have lost its sign above.
    if (section.fraction)
        return GeneralText(original, settings);
    std::string out;
    if (section.dateTime)
    {
        // A negative number has no date, so with a single date section it shows as General. The
        // formatter is not called then, and when it refuses a value it has written nothing.
        if (negativeSign || !FormatDateTimeSection(value, section, settings, out))
            return GeneralText(original, settings);
        return out;
    }
    out = FormatNumberSection(negativeSign ? -value : value, section, settings);
    // -0.001 as "0.00" shows no sign.
    if (negativeSign && ShowsNonZeroDigit(out))
        out.insert(0, 1, '-');
    return out;
}

} // namespace viewer
