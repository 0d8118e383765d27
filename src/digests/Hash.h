// The hash front end: one vocabulary of message digests for the checksum operations, copy
// verification, the duplicate search and the file comparer. A context is created for an algorithm,
// fed with buffers and finished into lower-case hexadecimal text.
#pragma once

#include "digests/DigestClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace digests
{

enum class THashAlgorithm
{
    HASH_BLAKE2S,
    HASH_BLAKE2SP,
    HASH_BLAKE2B,
    HASH_BLAKE2BP,
    HASH_BLAKE3,
    HASH_CHECKSUM32,
    HASH_CRC32,
    HASH_HAVAL,
    HASH_MD4,
    HASH_MD5,
    HASH_RIPEMD128,
    HASH_RIPEMD160,
    HASH_SFV,
    HASH_SHA1,
    HASH_SHA224,
    HASH_SHA256,
    HASH_SHA384,
    HASH_SHA512,
    HASH_SHA3_224,
    HASH_SHA3_256,
    HASH_SHA3_384,
    HASH_SHA3_512,
    HASH_TIGER,
    HASH_XXH3_128,
    HASH_BEST, // the same as HASH_BLAKE3; has no entry in the name tables
};

inline constexpr size_t kHashAlgorithmCount = 24; // HASH_BLAKE2S to HASH_XXH3_128

// The extension (without its dot) of each algorithm's checksum file; the four SHA-3 widths share one.
inline constexpr std::array<std::string_view, kHashAlgorithmCount> ChecksumFileExtensions = {
    "blake2s", "blake2sp", "blake2b",   "blake2bp",  "blake3", "checksum32", "crc32",  "haval",
    "md4",     "md5",      "ripemd128", "ripemd160", "sfv",    "sha",        "sha224", "sha256",
    "sha384",  "sha512",   "sha3",      "sha3",      "sha3",   "sha3",       "tiger",  "xxh128"};

// The name under which each algorithm is listed and stored in settings.
inline constexpr std::array<std::string_view, kHashAlgorithmCount> HashAlgorithmNames = {
    "blake2s",  "blake2sp", "blake2b",   "blake2bp",  "blake3",   "checksum32", "crc32",    "haval",
    "md4",      "md5",      "ripemd128", "ripemd160", "sfv",      "sha1_160",   "sha2_224", "sha2_256",
    "sha2_384", "sha2_512", "sha3_224",  "sha3_256",  "sha3_384", "sha3_512",   "tiger",    "xxh3_128"};

// Owns one started digest object from CreateHashContext to FinishHashContext.
using THashContext = std::unique_ptr<TDCP_hash>;

// HASH_BEST is replaced by HASH_BLAKE3. Raises only when memory is exhausted.
void CreateHashContext(THashContext& context, THashAlgorithm algorithm);
// Adds the bytes, fed to the digest in bounded pieces; false when the digest reports a failure
// (the context then yields no text).
bool UpdateHashContext(THashContext& context, const void* buffer, uint32_t size);
// Writes the digest as lower-case hexadecimal (two digits a byte, in byte order), frees the object and
// empties the context. False, with the text empty, when the digest failed at any step.
bool FinishHashContext(THashContext& context, std::string& text);

// The digest text of a whole buffer (a convenience over the three calls above).
std::string HashBufferText(THashAlgorithm algorithm, const void* buffer, size_t size);

// True when `ext` (without its dot) is one of the checksum-file extensions, ignoring ASCII case.
bool IsChecksumFileExt(std::string_view ext) noexcept;
// The first algorithm whose extension is `ext`; "sha3" gives HASH_SHA3_224. Callers test
// IsChecksumFileExt first; an unknown extension gives HASH_BEST.
THashAlgorithm ChecksumFileExtToHashAlgorithm(std::string_view ext) noexcept;

// A 32-bit hash of one line for the file comparer: with ignoreWhiteSpace blanks and tabs are removed,
// with ignoreCase the text is lower-cased (full Unicode mappings); then the CRC-32 of the bytes, as zlib computes it
// from 0.
uint32_t HashLine(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace);

// The characters 0-9, A-F and a-f of `text`, in order, case unchanged.
std::string ExtractHexDigits(std::string_view text);

} // namespace digests
