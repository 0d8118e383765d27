// Checksum files: SFV files and the one-hash-per-line files of the other algorithms. The reader turns a
// file's bytes (from anywhere: a download, a mail) into entries without touching the disk; the writer
// side gives the lines and names the checksum operation writes.
#pragma once

#include "digests/Hash.h"

#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

struct TChecksumFileEntry
{
    std::string Name;         // as the file writes it: what a missing-file report shows
    std::string RelativePath; // the name with every '/' as '\' and no leading ".\", relative to the file's folder
    std::string Hash;         // the expected checksum text, compared without regard to case
    digests::THashAlgorithm Algorithm = digests::THashAlgorithm::HASH_MD5;
};

// The text of a checksum file: without a UTF-8 byte-order mark; UTF-16 behind its byte-order mark
// (either order) as UTF-8; other valid UTF-8 as it is; anything else read in the system's ANSI code
// page.
std::string ChecksumFileText(std::string_view bytes);

// The lines of a text, split at CR LF, LF and CR.
std::vector<std::string> ChecksumFileLines(std::string_view text);

// Whether the lines of a file with the "sfv" extension are SFV ("name crc") rather than a hash list
// ("crc *name").
bool HasSfvShape(const std::vector<std::string>& lines);

// Every entry of a checksum file, in file order. `extension` (without its dot, any case) gives the
// algorithm; "sha3" is narrowed by the length of the first checksum. Entries without a name are
// dropped: they would name the folder itself; so are names holding a NUL, which no file has.
std::vector<TChecksumFileEntry> ReadChecksumFile(std::string_view bytes, std::string_view extension);

// The two comment lines an SFV file starts with.
std::vector<std::string> SfvHeaderLines();
// The number of lines a checksum file of the algorithm holds before its first entry.
size_t ChecksumHeaderLineCount(digests::THashAlgorithm algorithm) noexcept;

// One entry line: "name crc" for SFV, "hash *name" otherwise; in the Unix style every '\' of the name
// becomes '/'. An SFV name that begins with ";" is written behind ".\" so that it is not a comment.
std::string FormatChecksumLine(digests::THashAlgorithm algorithm, std::string_view name, std::string_view hash,
                               bool unixStyle);

// The checksum file of a folder in the one-file-per-folder mode: D + "\" + D's last component + "." +
// extension, where a drive root, which has no last component, gives "checksum"; no folder gives the
// bare file name.
std::string DirectoryChecksumFileName(std::string_view directory, digests::THashAlgorithm algorithm);

// The algorithm a typed checksum of `digits` hexadecimal digits most likely belongs to: 8 SFV, 32 MD5,
// 40 SHA-1, 56, 64, 96, 128 the SHA-2 widths; false for any other count.
bool GuessHashAlgorithmByLength(size_t digits, digests::THashAlgorithm& algorithm) noexcept;

} // namespace filesources
