// Stateless helpers on UTF-8 byte strings, dynamic string arrays and text lines that every part of the
// program uses. Positions given to or returned by these functions are 1-based; lengths count bytes
// unless a function says code points.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

using StringArray = std::vector<std::string>;

// Raised where a text that must hold a number does not.
class ConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Prefix and suffix tests: an empty prefix or suffix never matches. Case-sensitive.
bool HasPrefix(std::string_view text, std::string_view prefix) noexcept;
bool HasSuffix(std::string_view text, std::string_view suffix) noexcept;

bool ContainsAnyChar(std::string_view text, std::string_view chars) noexcept;
size_t CountCharOccurrences(char ch, std::string_view text) noexcept;
// Byte position of the first `ch` at or after `start`; 0 when there is none.
size_t CharPosFrom(char ch, std::string_view text, size_t start) noexcept;

enum class ScanDirection
{
    Forward,
    Backward
};

// From code-point position `start` (0 counts as 1), the code-point position of the first character
// whose first byte is one of `delimiters`. When none is found, the end of the scan: the length in code
// points + 1 going forward, 0 going backward.
size_t FindDelimiterPos(std::string_view delimiters, std::string_view text, size_t start,
                        ScanDirection direction = ScanDirection::Forward) noexcept;

// 1-based position of the last occurrence of `pattern` in a UTF-16 text; 0 when there is none.
size_t LastPosWide(std::u16string_view pattern, std::u16string_view text) noexcept;
size_t LastPosWide(std::wstring_view pattern, std::wstring_view text) noexcept;

// Appends `item`, with the separator before it when both the text and the item are non-empty.
void AppendWithSeparator(std::string& text, std::string_view item, std::string_view separator);
void AppendWithSeparatorChar(std::string& text, std::string_view item, char separator);

enum class LineBreak
{
    Lf,
    CrLf,
    Cr
};

// The text without its final line break of the given kind; the caller knows the text ends with one.
std::string StripTrailingLineBreak(std::string_view text, LineBreak kind);

// Pieces of `width` code points joined by CR LF. A width of 0 returns the text unbroken.
std::string BreakTextIntoLines(std::string_view text, size_t width);

// Takes the next complete line that starts at `position` (1-based) into `line` and moves the position
// behind its break (CR LF, CR or LF). Returns false and leaves both alone when no complete line starts
// there: a line without a break stays in the text, so this can be called on a growing buffer.
bool ExtractNextLine(std::string_view text, std::string& line, size_t& position);

// Replaces `list` with the items of a ';'-separated text; a trailing ';' adds no empty item.
void SemicolonListToStrings(std::string_view text, StringArray& list);

// "description|mask|description|mask" from (description, mask) pairs; an odd last element is ignored.
std::string BuildDialogFilter(const StringArray& pairs);

std::string IntToOctalStr(uint64_t value);
// Each character is taken as a decimal digit (8 and 9 are accepted, as file-mode texts have always
// been read); an empty text is 0. Raises ConvertError for any other character and for a value beyond
// 64 bits.
uint64_t OctalStrToInt(std::string_view text);

// "year-mm-dd@hh-mm-ss" for names of exported files; `dateTime` counts days since 1899-12-30.
std::string DateTimeStamp(double dateTime);

// Copy a UTF-16 text into a zero-terminated buffer, stopping at a zero character. The N form copies at
// most `n` characters and needs room for n + 1 (the fixed-size buffers of plug-in interfaces).
void WideStrToBuffer(char16_t* buffer, std::u16string_view text) noexcept;
void WideStrToBufferN(char16_t* buffer, std::u16string_view text, size_t n) noexcept;
void WideStrToBuffer(wchar_t* buffer, std::wstring_view text) noexcept;
void WideStrToBufferN(wchar_t* buffer, std::wstring_view text, size_t n) noexcept;

// Dynamic string arrays.
void AddToStringArray(StringArray& array, std::string_view item);
// Parts between occurrences of the delimiter; the last part is added only when it is not empty.
StringArray SplitToArray(std::string_view text, char delimiter);
StringArray CopyToStringArray(std::initializer_list<std::string_view> values);
// The lines of a string list; a last line that is empty is dropped.
StringArray StringsToArray(const StringArray& list);
void ArrayToStrings(const StringArray& array, StringArray& list);
bool StringArraysEqual(const StringArray& a, const StringArray& b) noexcept;

enum class ShorterArray
{
    Rejected,
    Allowed
};

// True when `a` begins with all elements of `b`; with ShorterArray::Allowed also when `b` begins with
// all elements of a shorter `a`.
bool StringArrayHasPrefix(const StringArray& a, const StringArray& b,
                          ShorterArray shorter = ShorterArray::Rejected) noexcept;
bool StringInArray(const StringArray& values, std::string_view text) noexcept;
bool AnyStringInArray(const StringArray& values, const StringArray& candidates) noexcept;
void DeleteStringArrayItem(StringArray& array, size_t index);
void RemoveFromStringArray(StringArray& array, std::string_view text);
// Replaces the first element that begins with "name=" by "name=value", or appends it.
void SetNameValueInArray(StringArray& array, std::string_view name, std::string_view value);
// Elements joined by single spaces; empty elements add nothing.
std::string JoinArrayWithSpaces(const StringArray& array);

// Code-point helpers shared by the path utilities. Invalid UTF-8 counts one code point for each
// invalid sequence, as DecodeUtf8 steps over it.
size_t CodePointCount(std::string_view text) noexcept;
// Byte offset of the code point with 0-based index `index`; the text's size when it has fewer.
size_t CodePointOffset(std::string_view text, size_t index) noexcept;

} // namespace foundation
