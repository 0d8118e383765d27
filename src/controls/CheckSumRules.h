// What the checksum windows compute without a window: the lines of the verification result with
// their colour codes, and the name the calculate dialog proposes as the algorithm changes.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

// The colour codes of the result's lines: the normal text colour, the success and the error colour
// of the log; any other value is the colour itself.
constexpr std::uint32_t kVerifyLineNormal = 0;
constexpr std::uint32_t kVerifyLineSuccess = 1;
constexpr std::uint32_t kVerifyLineError = 2;

struct TVerifyResultLine
{
    std::string text;
    std::uint32_t color;
    bool operator==(const TVerifyResultLine&) const = default;
};

// "General:", the counts, then the broken, read-error, missing and success sections that have
// entries, each after an empty line.
std::vector<TVerifyResultLine> VerifyResultLines(const filesources::TVerifyChecksumResult& result);

// `text` with its extension (after the last '.' of the name part) replaced by "." + `extension`;
// without one, "." + `extension` is appended.
std::string ReplaceChecksumExtension(std::string_view text, std::string_view extension);

} // namespace controls
