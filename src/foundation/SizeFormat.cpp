/*
 * Turns byte counts into display text, and transfer progress into a speed and a remaining time.
 * For a size, the context selects its options, a floating format is settled to a concrete unit,
 * and the magnitude is scaled, rounded and grouped as decimal digits before the unit text is
 * added. Separators and unit texts come from the TextSettings passed in, which the functions only
 * read.
 */
#include "foundation/SizeFormat.h"

#include <algorithm>
#include <cmath>

namespace foundation
{

TextSettings g_textSettings;

namespace
{

// Sizes are scaled in exact integer arithmetic: a double would round ties to even ("1.2 K" for 1280
// bytes) and lose digits beyond 2^53.
__extension__ typedef unsigned __int128 Wide;

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 15;

// Indexed by the result of BaseIndex, so the order has to follow the format values.
constexpr uint64_t kDivisors[] = {1, 1, 1ull << 10, 1ull << 20, 1ull << 30, 1ull << 40};

bool IsPersonalized(TFileSizeFormat format)
{
    return format >= fsfPersonalizedFloat;
}

int BaseIndex(TFileSizeFormat format)
{
    return IsPersonalized(format) ? format - fsfPersonalizedFloat : format;
}

std::string ToDecimal(Wide value)
{
    std::string digits;
    // The body runs once even for 0, which must give "0" and not an empty text.
    do
    {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string GroupDigits(const std::string& digits, const std::string& separator)
{
    if (separator.empty() || digits.size() <= 3)
        return digits;
    std::string out;
    // The first group takes the digits left over by threes, or a full three: 1234567 splits into
    // 1, 234, 567 and 123456 into 123, 456.
    const size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, head);
    for (size_t i = head; i < digits.size(); i += 3)
    {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

uint64_t Magnitude(int64_t value)
{
    // Negating after the conversion to unsigned stays defined for the smallest int64_t, whose
    // magnitude 2^63 fits no int64_t.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// |size| / divisor with `decimals` digits after the separator, rounded half away from zero and kept
// to 15 significant digits, grouped.
std::string FormatScaled(int64_t size, uint64_t divisor, int decimals, const TextSettings& settings)
{
    // With at most 15 decimals the numerator stays within 2^63 * 10^15, far below the limit of 128
    // bits.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    Wide scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const Wide numerator = static_cast<Wide>(Magnitude(size)) * scale;
    // Half the divisor is added before the truncating division. 1280 bytes by 1024 with one
    // decimal: (12800 + 512) / 1024 = 13, which becomes 1.3.
    Wide scaled = (numerator + divisor / 2) / divisor;

    std::string digits = ToDecimal(scaled);
    if (digits.size() > kSignificantDigits)
    {
        Wide drop = 1;
        for (size_t i = kSignificantDigits; i < digits.size(); ++i)
            drop *= 10;
        // Dropped digits turn into zeros instead of vanishing, so the decimal separator keeps its
        // place. The text is built again because rounding can carry into a further digit.
        scaled = (scaled + drop / 2) / drop * drop;
        digits = ToDecimal(scaled);
    }
    // Leaves at least one digit before the separator: a scaled value of 5 with two decimals
    // becomes "005", shown as 0.05.
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');

    const size_t integerLength = digits.size() - static_cast<size_t>(decimals);
    // The sign depends on the rounded value, so a small negative size that rounds to zero does not
    // show as "-0.0".
    std::string out = (size < 0 && scaled != 0) ? "-" : "";
    out += GroupDigits(digits.substr(0, integerLength), settings.thousandSeparator);
    if (decimals > 0)
    {
        out += settings.decimalSeparator;
        out.append(digits, integerLength, std::string::npos);
    }
    return out;
}

TFileSizeFormat PickByMagnitude(int64_t size, TFileSizeFormat floatFormat)
{
    // Truncating division, so negative sizes count as small.
    const int offset = floatFormat == fsfPersonalizedFloat ? fsfPersonalizedFloat : 0;
    // Tries the largest unit first and takes the first that fits at least once: 1023 stays in
    // bytes, 1024 is the first size in kilobytes.
    for (int unit = fsfTera; unit > fsfByte; --unit)
        if (size / static_cast<int64_t>(kDivisors[unit]) > 0)
            return static_cast<TFileSizeFormat>(unit + offset);
    return static_cast<TFileSizeFormat>(fsfByte + offset);
}

const SizeContextOptions& OptionsFor(SizeContext context, const TextSettings& settings)
{
    switch (context)
    {
    case SizeContext::Header:
        return settings.header;
    case SizeContext::Footer:
        return settings.footer;
    case SizeContext::Operation:
        return settings.operation;
    case SizeContext::FileList:
        break;
    }
    return settings.fileList;
}

} // namespace

std::string IntToStrGrouped(int64_t value, const TextSettings& settings)
{
    std::string out = value < 0 ? "-" : "";
    return out + GroupDigits(ToDecimal(Magnitude(value)), settings.thousandSeparator);
}

std::string FormatFileSize(int64_t size, TFileSizeFormat format, int decimals, const TextSettings& settings)
{
    // An out-of-range format must be replaced before it serves as an index below.
    if (format < fsfFloat || format > fsfPersonalizedTera)
        format = fsfFloat;
    if (format == fsfFloat || format == fsfPersonalizedFloat)
        format = PickByMagnitude(size, format);
    // The text is looked up by the full format, so personalized formats have texts of their own,
    // while the divisor is shared through the base index.
    const std::string& unit = settings.unitTexts[format];
    const int base = BaseIndex(format);
    // Whole bytes have no fraction, so `decimals` is ignored here.
    if (base == fsfByte)
        return IntToStrGrouped(size, settings) + unit;
    return FormatScaled(size, kDivisors[base], decimals, settings) + unit;
}

std::string FormatSizeForContext(int64_t size, SizeContext context, const TextSettings& settings)
{
    const SizeContextOptions& options = OptionsFor(context, settings);
    std::string text = FormatFileSize(size, options.format, options.digits, settings);
    if (context != SizeContext::Operation || IsPersonalized(options.format))
        return text;
    // For fsfFloat, a size below 1024 is exactly the case in which PickByMagnitude settles on
    // bytes, negative sizes included.
    const bool spaced = options.format == fsfByte || (options.format == fsfFloat && size < 1024);
    if (spaced)
        text += ' ';
    return text + settings.operationByteSuffix;
}

std::string FormatFileSizeDefault(int64_t size, const TextSettings& settings)
{
    return FormatSizeForContext(size, SizeContext::FileList, settings);
}

double ComputeSpeedAndEta(int64_t doneAtStart, int64_t doneNow, int64_t total, double startTime, double currentTime,
                          int64_t& bytesPerSecond)
{
    constexpr double kSecondsPerDay = 86400.0;
    bytesPerSecond = 0;
    const double seconds = (currentTime - startTime) * kSecondsPerDay;
    // Bytes done before the start don't count towards the speed. From 100 to 300 of 700 bytes in
    // 10 seconds gives 20 bytes a second and 400 / 20 = 20 seconds to go, returned as a fraction
    // of a day.
    const int64_t done = doneNow - doneAtStart;
    // Written as a negation so that a NaN time difference is caught too.
    if (done <= 0 || !(seconds > 0))
        return 0;
    const double speed = static_cast<double>(done) / seconds;
    bytesPerSecond = std::llround(speed);
    // More bytes done than the total announced gives a remaining time of 0, not a negative one.
    const int64_t remaining = std::max<int64_t>(total - doneNow, 0);
    return static_cast<double>(remaining) / speed / kSecondsPerDay;
}

} // namespace foundation
