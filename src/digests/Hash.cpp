/*
 * Turns an algorithm identifier into a running digest, feeds it and renders the result as
 * hexadecimal text. The caller's context carries the state: CreateHashContext fills it,
 * UpdateHashContext may then be called repeatedly, and FinishHashContext empties it again, so a
 * further update reports false. HashBufferText runs that whole sequence for one buffer. The
 * remaining functions need no context and serve checksum file extensions, line comparison and the
 * reading of digest text.
 */
#include "digests/Hash.h"

#include "digests/Crc32.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8Case.h"

#include <vector>

namespace digests
{
namespace
{

// Each update goes to the digest in pieces no larger than this, whatever the caller passes.
constexpr uint32_t kFeedPiece = 16u << 20;

} // namespace

// Assigning to the context frees a digest it already held, so an unfinished one is dropped without
// a result.
void CreateHashContext(THashContext& context, THashAlgorithm algorithm)
{
    switch (algorithm)
    {
    case THashAlgorithm::HASH_BLAKE2S:
        context = CreateTDCP_blake2s();
        break;
    case THashAlgorithm::HASH_BLAKE2SP:
        context = CreateTDCP_blake2sp();
        break;
    case THashAlgorithm::HASH_BLAKE2B:
        context = CreateTDCP_blake2b();
        break;
    case THashAlgorithm::HASH_BLAKE2BP:
        context = CreateTDCP_blake2bp();
        break;
    case THashAlgorithm::HASH_CHECKSUM32:
        context = CreateTDCP_checksum32();
        break;
    // SFV differs from CRC32 only in name and file extension; the digest is the same.
    case THashAlgorithm::HASH_CRC32:
    case THashAlgorithm::HASH_SFV:
        context = CreateTDCP_crc32();
        break;
    case THashAlgorithm::HASH_HAVAL:
        context = CreateTDCP_haval();
        break;
    case THashAlgorithm::HASH_MD4:
        context = CreateTDCP_md4();
        break;
    case THashAlgorithm::HASH_MD5:
        context = CreateTDCP_md5();
        break;
    case THashAlgorithm::HASH_RIPEMD128:
        context = CreateTDCP_ripemd128();
        break;
    case THashAlgorithm::HASH_RIPEMD160:
        context = CreateTDCP_ripemd160();
        break;
    case THashAlgorithm::HASH_SHA1:
        context = CreateTDCP_sha1();
        break;
    case THashAlgorithm::HASH_SHA224:
        context = CreateTDCP_sha224();
        break;
    case THashAlgorithm::HASH_SHA256:
        context = CreateTDCP_sha256();
        break;
    case THashAlgorithm::HASH_SHA384:
        context = CreateTDCP_sha384();
        break;
    case THashAlgorithm::HASH_SHA512:
        context = CreateTDCP_sha512();
        break;
    case THashAlgorithm::HASH_SHA3_224:
        context = CreateTDCP_sha3_224();
        break;
    case THashAlgorithm::HASH_SHA3_256:
        context = CreateTDCP_sha3_256();
        break;
    case THashAlgorithm::HASH_SHA3_384:
        context = CreateTDCP_sha3_384();
        break;
    case THashAlgorithm::HASH_SHA3_512:
        context = CreateTDCP_sha3_512();
        break;
    case THashAlgorithm::HASH_TIGER:
        context = CreateTDCP_tiger();
        break;
    case THashAlgorithm::HASH_XXH3_128:
        context = CreateTDCP_xxh3_128();
        break;
    // A value outside the enumeration also lands here and gets BLAKE3.
    case THashAlgorithm::HASH_BLAKE3:
    case THashAlgorithm::HASH_BEST:
    default:
        context = std::make_unique<TDCP_blake3>();
        break;
    }
    context->Init();
}

bool UpdateHashContext(THashContext& context, const void* buffer, uint32_t size)
{
    if (!context)
        return false;
    const auto* p = static_cast<const uint8_t*>(buffer);
    // A zero size skips the loop and merely reports the current state. A failure ends the feeding
    // early.
    while (size > 0 && !context->Failed())
    {
        const uint32_t n = size < kFeedPiece ? size : kFeedPiece;
        context->Update(p, n);
        p += n;
        size -= n;
    }
    return !context->Failed();
}

bool FinishHashContext(THashContext& context, std::string& text)
{
    text.clear();
    if (!context)
        return false;
    // GetHashSize counts bits: 256 gives 32 bytes here and 64 characters below.
    std::vector<uint8_t> digest(static_cast<size_t>(context->GetHashSize() / 8));
    context->Final(digest.data());
    const bool ok = !context->Failed();
    // Released before the result is tested, so the context ends up empty on failure too.
    context.reset();
    if (!ok)
        return false;
    static const char kDigits[] = "0123456789abcdef";
    text.reserve(2 * digest.size());
    for (uint8_t b : digest)
    {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return true;
}

std::string HashBufferText(THashAlgorithm algorithm, const void* buffer, size_t size)
{
    THashContext context;
    CreateHashContext(context, algorithm);
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (size > 0)
    {
        // The narrowing cast is reached only below 16 MiB, so a length over 4 GiB loses nothing.
        const uint32_t n = size < kFeedPiece ? static_cast<uint32_t>(size) : kFeedPiece;
        if (!UpdateHashContext(context, p, n))
            return {};
        p += n;
        size -= n;
    }
    std::string text;
    // The result can be ignored because a failed finish leaves the text empty, which is what the
    // caller then gets.
    FinishHashContext(context, text);
    return text;
}

bool IsChecksumFileExt(std::string_view ext) noexcept
{
    for (std::string_view e : ChecksumFileExtensions)
        if (rtl::EqualsIgnoringAsciiCase(e, ext))
            return true;
    return false;
}

// The table index is cast straight to the enumeration, so both must keep the same order: "md5"
// sits at index 9, the value of HASH_MD5.
THashAlgorithm ChecksumFileExtToHashAlgorithm(std::string_view ext) noexcept
{
    for (size_t i = 0; i < ChecksumFileExtensions.size(); ++i)
        if (rtl::EqualsIgnoringAsciiCase(ChecksumFileExtensions[i], ext))
            return static_cast<THashAlgorithm>(i);
    return THashAlgorithm::HASH_BEST;
}

// With both options "A b" and "ab" hash alike. Only spaces and tabs are dropped; a carriage return
// left in the line still counts.
uint32_t HashLine(std::string_view line, bool ignoreCase, bool ignoreWhiteSpace)
{
    std::string text;
    if (ignoreWhiteSpace)
    {
        text.reserve(line.size());
        for (char c : line)
            if (c != ' ' && c != '\t')
                text += c;
    }
    else
        text.assign(line);
    if (ignoreCase)
        text = rtl::Utf8LowerCase(text);
    return Crc32UpdateLong(text.data(), text.size(), 0);
}

// Letters inside words count as well: "MD5: 9a" gives "D59a", so a label changes the result unless
// it is cut off beforehand.
std::string ExtractHexDigits(std::string_view text)
{
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            out += c;
    return out;
}

} // namespace digests
