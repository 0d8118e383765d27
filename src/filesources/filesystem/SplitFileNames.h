// The names and the verification file of split parts: how the parts are numbered, the four lines the
// split writes beside them, and the reader the combine uses on a file that may have come by mail.
// Pure: no system call, so the reader builds natively for the fuzzer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace filesources
{

// The digits of the part numbers: 3 up to 999 parts, one more for every further power of ten.
int PartNumberDigits(int64_t numberOfParts) noexcept;
// `base` + "." + the number zero-padded to `digits`.
std::string PartFileName(std::string_view base, int64_t number, int digits);
// "CRC" when the name without extension reads the same in upper case, else "crc".
std::string VerificationFileExtension(std::string_view nameNoExt);

// The four CR LF ended lines: the name in the ANSI code page (the caller converts, "?" already "_"),
// the name in UTF-8, the size in decimal and the CRC-32 as 8 upper-case hexadecimal digits.
std::string FormatVerificationFile(std::string_view ansiName, std::string_view utf8Name, uint64_t size, uint32_t crc32);

// What a verification file says; a key that is missing stays empty. Lines apply in file order, so the
// last of "filename=" and "filenameutf8=" gives the name.
struct TVerificationFileContents
{
    std::optional<std::string> Name; // bytes as stored
    bool NameIsAnsi = false;         // from "filename=": in the ANSI code page
    std::optional<int64_t> Size;
    std::optional<uint32_t> Crc32;
};

// A key counts only as the text before the first "=" of its line, in any case; other lines are
// ignored. False, with `error` naming the line, for a size that is not a non-negative decimal number
// within 64 bits or a CRC that is not a hexadecimal number within 32 bits.
bool ParseVerificationFile(std::string_view bytes, TVerificationFileContents& contents, std::string& error);

// A name that stays in the folder it is put in: no separator, drive or stream colon, no "." or
// "..", no control or invalid character, no trailing blank or dot and no device name.
bool IsPlainFileName(std::string_view name) noexcept;

} // namespace filesources
