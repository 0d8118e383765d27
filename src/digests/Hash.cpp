#include "digests/Hash.h"

#include "digests/Crc32.h"

#include <vector>

namespace digests
{
namespace
{

// Each update goes to the digest in pieces no larger than this, whatever the caller passes.
constexpr uint32_t kFeedPiece = 16u << 20;

char AsciiLower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

char32_t LowerCodePoint(char32_t c) noexcept
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17F)
    {
        if (c == 0x130)
            return 'i';
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c + 1 : c;
        if (c == 0x178)
            return 0xFF;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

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
    std::vector<uint8_t> digest(static_cast<size_t>(context->GetHashSize() / 8));
    context->Final(digest.data());
    const bool ok = !context->Failed();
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
        const uint32_t n = size < kFeedPiece ? static_cast<uint32_t>(size) : kFeedPiece;
        if (!UpdateHashContext(context, p, n))
            return {};
        p += n;
        size -= n;
    }
    std::string text;
    FinishHashContext(context, text);
    return text;
}

bool IsChecksumFileExt(std::string_view ext) noexcept
{
    for (std::string_view e : ChecksumFileExtensions)
        if (EqualsIgnoringAsciiCase(e, ext))
            return true;
    return false;
}

THashAlgorithm ChecksumFileExtToHashAlgorithm(std::string_view ext) noexcept
{
    for (size_t i = 0; i < ChecksumFileExtensions.size(); ++i)
        if (EqualsIgnoringAsciiCase(ChecksumFileExtensions[i], ext))
            return static_cast<THashAlgorithm>(i);
    return THashAlgorithm::HASH_BEST;
}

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
        text = Utf8LowerCase(text);
    return Crc32UpdateLong(text.data(), text.size(), 0);
}

std::string ExtractHexDigits(std::string_view text)
{
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            out += c;
    return out;
}

std::string Utf8LowerCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80)
        {
            out += AsciiLower(text[i]);
            ++i;
            continue;
        }
        // Only two-byte sequences hold letters that change here; the rest are copied as they are.
        if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
        {
            const char32_t c = (char32_t{b0 & 0x1Fu} << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            AppendUtf8(out, LowerCodePoint(c));
            i += 2;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace digests
