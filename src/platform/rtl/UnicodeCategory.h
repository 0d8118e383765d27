// The Unicode general category of a code point, numbered as the script tables expose it: the letters
// first (0 to 4), then marks, numbers (8 decimal digits, 9 letter numbers), separators, controls and
// the rest; unassigned code points are 18.
#pragma once

namespace rtl
{

enum TUnicodeCategory : int
{
    ucUppercaseLetter,
    ucLowercaseLetter,
    ucTitlecaseLetter,
    ucModifierLetter,
    ucOtherLetter,
    ucNonSpacingMark,
    ucCombiningMark,
    ucEnclosingMark,
    ucDecimalNumber,
    ucLetterNumber,
    ucOtherNumber,
    ucSpaceSeparator,
    ucLineSeparator,
    ucParagraphSeparator,
    ucControl,
    ucFormat,
    ucSurrogate,
    ucPrivateUse,
    ucUnassigned,
    ucConnectPunctuation,
    ucDashPunctuation,
    ucOpenPunctuation,
    ucClosePunctuation,
    ucInitialPunctuation,
    ucFinalPunctuation,
    ucOtherPunctuation,
    ucMathSymbol,
    ucCurrencySymbol,
    ucModifierSymbol,
    ucOtherSymbol,
};

TUnicodeCategory GetUnicodeCategory(char32_t codePoint) noexcept;

} // namespace rtl
