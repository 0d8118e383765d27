// The decisions of the split and combine dialogs that need no window: a typed part size in bytes,
// the number of parts of a size and the size of a number of parts, and where a combined file goes.
#pragma once

#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace controls
{

inline const foundation::ResourceString rsSimpleWordError{"ulng.rssimpleworderror", "Error"};
inline const foundation::ResourceString rsMsgUndeterminedNumberOfFile{"ulng.rsmsgundeterminednumberoffile",
                                                                      "Undetermined"};
inline const foundation::ResourceString rsLegacyOperationByteSuffixLetter{"ulng.rslegacyoperationbytesuffixletter",
                                                                          "B"};
inline const foundation::ResourceString rsLegacyDisplaySizeSingleLetterKilo{"ulng.rslegacydisplaysizesingleletterkilo",
                                                                            "K"};
inline const foundation::ResourceString rsLegacyDisplaySizeSingleLetterMega{"ulng.rslegacydisplaysizesinglelettermega",
                                                                            "M"};
inline const foundation::ResourceString rsLegacyDisplaySizeSingleLetterGiga{"ulng.rslegacydisplaysizesinglelettergiga",
                                                                            "G"};

// The unit texts a size may end with, byte to gigabyte: the personalised names (with their leading
// space) and the translated single letters. The plain letters B, K, M and G are always known.
struct TSizeUnitTexts
{
    std::string personalized[4] = {" B", " KB", " MB", " GB"};
    std::string letters[4] = {"B", "K", "M", "G"};
};
// The personalised names of the size-format settings and the letters of the current language.
TSizeUnitTexts CurrentSizeUnitTexts();

struct TSizeText
{
    // 0 for a text that is no number and for a product that does not fit in 63 bits.
    int64_t bytes = 0;
    // A unit was found in the text: the radio buttons then have no say.
    bool unitFound = false;
};
// The text upper-cased and cut before each unit found, in the order personalised names, translated
// letters, plain letters (the last one found decides), then without spaces as a number times the unit;
// without a unit the radio buttons' multiplier `defaultMultiplier` applies.
TSizeText SizeTextToBytes(std::string_view text, const TSizeUnitTexts& units, int64_t defaultMultiplier);

// The largest number of parts the split operation takes.
constexpr int64_t kMaxNumberOfParts = INT32_MAX;
// The parts of `partSize` bytes a file of `fileSize` bytes needs, the last one shorter; none for a
// part size below 1 and for more parts than the split takes.
std::optional<int64_t> NumberOfParts(int64_t fileSize, int64_t partSize);
// The size of each of `count` parts, rounded up; none for a count below 1.
std::optional<int64_t> SizeOfParts(int64_t fileSize, int64_t count);
// The number box's text read as the form reads it: a decimal integer, 0 when it is none.
int64_t TextToInt64(std::string_view text);

// A radio button chosen: the size text loses its spaces and, unless it ends in a digit, what follows
// its leading digits, so that the unit of the button applies.
std::string StripSizeUnit(std::string_view text);

// The combine target of the typed text: an absolute path as it stands, a bare name or a relative path
// beside the parts in `partsPath` (which ends with a delimiter). `directory` receives its folder.
std::string CombineTargetOf(std::string_view text, std::string_view partsPath, std::string& directory);

// A comment as descript.ion stores it: on one line, every line break (CR LF, a lone LF or a lone CR)
// a no-break space, so that no part of it becomes a line of its own, read as another file's comment.
std::string CommentToStored(std::string_view text);
// The stored comment for the memo: each no-break space a CR LF.
std::string StoredToComment(std::string_view text);

} // namespace controls
