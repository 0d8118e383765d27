/*
 * Computes two block digests and a byte sum in plain C++, without a library. For the block
 * digests, Start loads the initial state, Update hands the bytes to Feed, and Feed calls Compress
 * for each full block. Finish sends the padding and the message length through Update as well, so
 * the last Compress runs there, and then writes the state words low byte first. That leaves the
 * state and counters altered, so Start must come before the next message. The byte sum needs no
 * blocks or padding and keeps a single running word.
 */
#include "platform/crypto/OwnDigests.h"

#include <cstring>

namespace crypto
{
namespace
{

inline uint32_t Rotl(uint32_t v, int n) noexcept
{
    // n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value. The shift
    // tables below hold 5 to 15.
    return (v << n) | (v >> (32 - n));
}

inline uint32_t Rotr(uint32_t v, int n) noexcept
{
    return (v >> n) | (v << (32 - n));
}

inline uint32_t Load32(const uint8_t* p) noexcept
{
    // Putting the word together byte by byte gives the same result on any host byte order and
    // needs no alignment: 01 02 03 04 becomes 0x04030201.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void Store32(uint8_t* p, uint32_t v) noexcept
{
    // The inverse of Load32, low byte first.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// RIPEMD-128: the four rounds of RIPEMD-160 on two lines, without the fifth word.
constexpr uint8_t kRmdLeftWord[64] = {0,  1,  2,  3,  4, 5, 6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 7,  4, 13, 1, 10, 6,
                                      15, 3,  12, 0,  9, 5, 2,  14, 11, 8, 3,  10, 14, 4,  9,  15, 8,  1, 2,  7, 0,  6,
                                      13, 11, 5,  12, 1, 9, 11, 10, 0,  8, 12, 4,  13, 3,  7,  15, 14, 5, 6,  2};
// Entry j is the message word that step j of the right line adds. Each run of 16 entries is one
// round and names every word once.
constexpr uint8_t kRmdRightWord[64] = {5,  14, 7,  0,  9, 2,  11, 4, 13, 6,  15, 8, 1, 10, 3, 12, 6, 11, 3,  7, 0,  13,
                                       5,  10, 14, 15, 8, 12, 4,  9, 1,  2,  15, 5, 1, 3,  7, 14, 6, 9,  11, 8, 12, 2,
                                       10, 0,  4,  13, 8, 6,  4,  1, 3,  11, 15, 0, 5, 12, 2, 13, 9, 7,  10, 14};
constexpr uint8_t kRmdLeftShift[64] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                                       7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
                                       11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
                                       11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
// Left-rotation counts for the right line, indexed by step like the word table.
constexpr uint8_t kRmdRightShift[64] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
                                        9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
                                        9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
                                        15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};

inline uint32_t RmdF(int j, uint32_t x, uint32_t y, uint32_t z) noexcept
{
    // j / 16 picks the round's function. The left line passes its step number and the right line
    // passes 63 minus it, so the right line goes through the same four functions in reverse order.
    switch (j >> 4)
    {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    default:
        return (x & z) | (y & ~z);
    }
}

// HAVAL-256/5: the fractional part of pi, 32-bit words; the first eight start the state, the rest
// are the constants of passes 2 to 5.
constexpr uint32_t kPi[136] = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89, 0x452821E6,
    0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917, 0x9216D5D9, 0x8979FB1B,
    0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96, 0xBA7C9045, 0xF12C7F99, 0x24A19947,
    0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69, 0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658,
    0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5, 0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918,
    0xB8DB38EF, 0x8E79DCB0, 0x603A180E, 0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60,
    0xE65525F3, 0xAA55AB94, 0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF,
    0x7C72E993, 0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C,
    0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991, 0x487CAC60,
    0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5, 0x0F6D6FF3, 0x83F44239,
    0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A, 0x670C9C61, 0xABD388F0, 0x6A51A0D2,
    0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4, 0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176,
    0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4, 0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F,
    0x56C16AA6, 0x4ED3AA62, 0x363F7706, 0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B,
    0x075372C9, 0x80991B7B, 0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6,
    0x409F60C4};

// Row p lists the order in which pass p, counted from 0, reads the 32 message words. The first row
// is plain ascending order.
constexpr uint8_t kHavalWord[5][32] = {{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
                                       {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
                                        30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
                                       {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
                                        31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
                                       {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
                                        22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
                                       {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
                                        5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15}};

constexpr bool IsPermutation(const uint8_t (&order)[32])
{
    // Each entry sets one bit, so 32 entries fill the mask only when none repeats. An entry above
    // 31 would be an invalid shift, which a constant expression rejects at compile time.
    uint32_t seen = 0;
    for (uint8_t w : order)
        seen |= 1u << w;
    return seen == 0xFFFFFFFFu;
}
// Stops the build on a repeated or missing index. Two swapped entries would still pass and change
// every digest.
static_assert(IsPermutation(kHavalWord[1]) && IsPermutation(kHavalWord[2]) && IsPermutation(kHavalWord[3]) &&
              IsPermutation(kHavalWord[4]));

// The Boolean functions of the five passes, each taking its arguments as (x6, x5, x4, x3, x2, x1, x0).
inline uint32_t F1(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0) noexcept
{
    // The first term together with the last x0 is a bitwise choice: where x1 is set the bit comes
    // from x4, elsewhere from x0.
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}

inline uint32_t F2(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0) noexcept
{
    // x1 & ~x3 equals x1 ^ (x1 & x3). The terms that share x2 or x4 are gathered this way to save
    // operations.
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}

inline uint32_t F3(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0) noexcept
{
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}

inline uint32_t F4(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0) noexcept
{
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^ x0;
}

inline uint32_t F5(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0) noexcept
{
    // x0 & ~x5 already contributes a lone x0, which is why no x0 follows at the end as in the
    // other four.
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// Pass p's function after its permutation of the seven inputs (the five-pass permutations).
inline uint32_t Phi(int pass, const uint32_t x[7]) noexcept
{
    // x[k] holds xk, but the functions take x6 first. In pass 0, for example, the parameter x6
    // receives x[3] and x0 receives x[6]. A swapped pair would still compile and just give another
    // digest.
    switch (pass)
    {
    case 0:
        return F1(x[3], x[4], x[1], x[0], x[5], x[2], x[6]);
    case 1:
        return F2(x[6], x[2], x[1], x[0], x[3], x[4], x[5]);
    case 2:
        return F3(x[2], x[6], x[0], x[4], x[3], x[1], x[5]);
    case 3:
        return F4(x[1], x[5], x[3], x[2], x[0], x[4], x[6]);
    default:
        return F5(x[2], x[5], x[0], x[6], x[4], x[3], x[1]);
    }
}

} // namespace

void Ripemd128::Start() noexcept
{
    m_h[0] = 0x67452301;
    m_h[1] = 0xEFCDAB89;
    m_h[2] = 0x98BADCFE;
    m_h[3] = 0x10325476;
    // With m_used at 0, old bytes left in m_block are overwritten before they can be read.
    m_used = 0;
    m_bytes = 0;
}

void Ripemd128::Compress(const uint8_t* block) noexcept
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = Load32(block + 4 * i);
    constexpr uint32_t kLeft[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
    constexpr uint32_t kRight[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};
    uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3];
    // Both lines start from the same chaining state and read the same 16 words; they meet again
    // after the loop.
    uint32_t ar = a, br = b, cr = c, dr = d;
    for (int j = 0; j < 64; ++j)
    {
        // One step replaces the oldest word; the other three then move along one place, so each
        // word is rewritten every fourth step.
        uint32_t t = Rotl(a + RmdF(j, b, c, d) + x[kRmdLeftWord[j]] + kLeft[j >> 4], kRmdLeftShift[j]);
        a = d;
        d = c;
        c = b;
        b = t;
        // At j = 0 the function index is 63, which selects the last round's function, while the
        // constant and tables still go by j.
        t = Rotl(ar + RmdF(63 - j, br, cr, dr) + x[kRmdRightWord[j]] + kRight[j >> 4], kRmdRightShift[j]);
        ar = dr;
        dr = cr;
        cr = br;
        br = t;
    }
    // Each new state word adds one old word and one word from each line, shifted by one position.
    // The sum for m_h[0] waits in t because the line for m_h[3] still needs the old m_h[0].
    const uint32_t t = m_h[1] + c + dr;
    m_h[1] = m_h[2] + d + ar;
    m_h[2] = m_h[3] + a + br;
    m_h[3] = m_h[0] + b + cr;
    m_h[0] = t;
}

void Ripemd128::Update(const void* data, size_t length) noexcept
{
    Feed(static_cast<const uint8_t*>(data), length, [this](const uint8_t* b) { Compress(b); });
}

void Ripemd128::Finish(uint8_t* out) noexcept
{
    // Taken before the padding goes in, because Update adds the padding bytes to m_bytes too.
    const uint64_t bits = m_bytes * 8;
    uint8_t pad[72] = {0x80};
    // Pads to 56 bytes modulo 64, leaving room for the 8-byte length. With 3 bytes buffered it is
    // 53 (3 + 53 + 8 = 64); with 56 it is 64, which spills into a second block. It is at least 1,
    // so the 0x80 marker is always written.
    const size_t padLength = (m_used < 56 ? 56 : 120) - m_used;
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(pad, padLength);
    // These 8 bytes complete the block, so Feed runs the final Compress before the state is read.
    Update(length, 8);
    for (int i = 0; i < 4; ++i)
        Store32(out + 4 * i, m_h[i]);
}

void Haval256::Start() noexcept
{
    std::memcpy(m_h, kPi, sizeof(m_h));
    m_used = 0;
    m_bytes = 0;
}

void Haval256::Compress(const uint8_t* block) noexcept
{
    uint32_t w[32];
    for (int i = 0; i < 32; ++i)
        w[i] = Load32(block + 4 * i);
    uint32_t t[8];
    // The passes work on a copy, since the old state is added back at the end.
    std::memcpy(t, m_h, sizeof(t));
    for (int pass = 0; pass < 5; ++pass)
        for (int j = 0; j < 32; ++j)
        {
            // Step j updates x7 = t[(7 - j) mod 8]; xk = t[(k - j) mod 8].
            uint32_t x[7];
            // The words stay in place and the indices turn instead. At j = 0, x0 is t[0] and x7 is
            // t[7]; at j = 1, x0 is t[7], the word just written, and x7 is t[6]. The mask also
            // wraps negative differences: -1 & 7 is 7, where % would give -1.
            for (int k = 0; k < 7; ++k)
                x[k] = t[(k - j) & 7];
            uint32_t& x7 = t[(7 - j) & 7];
            // The constants follow the eight starting words: pass 1 begins at kPi[8], and pass 4
            // ends at 8 + 96 + 31 = 135, the last entry.
            const uint32_t c = pass == 0 ? 0 : kPi[8 + 32 * (pass - 1) + j];
            x7 = Rotr(Phi(pass, x), 7) + Rotr(x7, 11) + w[kHavalWord[pass][j]] + c;
        }
    for (int i = 0; i < 8; ++i)
        m_h[i] += t[i];
}

void Haval256::Update(const void* data, size_t length) noexcept
{
    Feed(static_cast<const uint8_t*>(data), length, [this](const uint8_t* b) { Compress(b); });
}

void Haval256::Finish(uint8_t* out) noexcept
{
    constexpr unsigned kVersion = 1, kPasses = 5, kBits = 256;
    uint8_t tail[10];
    // Packs the low two bits of the digest length, the pass count and the version: 0 | 5 << 3 | 1
    // = 0x29. The next byte holds the rest of the length, 256 >> 2 = 0x40.
    tail[0] = static_cast<uint8_t>(((kBits & 3) << 6) | ((kPasses & 7) << 3) | (kVersion & 7));
    tail[1] = static_cast<uint8_t>((kBits >> 2) & 0xFF);
    const uint64_t bits = m_bytes * 8;
    for (int i = 0; i < 8; ++i)
        tail[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
    // The marker here is 0x01, not the 0x80 of RIPEMD-128.
    uint8_t pad[128] = {0x01};
    const size_t used = m_used;
    // Fills up to 118 bytes modulo 128 so that the 10-byte tail ends the block. With 117 bytes
    // buffered the padding is 1 byte; with 118 it is 128, the full size of pad.
    Update(pad, used < 118 ? 118 - used : 246 - used);
    Update(tail, sizeof(tail));
    for (int i = 0; i < 8; ++i)
        Store32(out + 4 * i, m_h[i]);
}

void Checksum32::Update(const void* data, size_t length) noexcept
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t sum = m_sum;
    // Unsigned addition wraps modulo 2^32, and how the data is split between calls makes no
    // difference.
    for (size_t i = 0; i < length; ++i)
        sum += p[i];
    m_sum = sum;
}

void Checksum32::Finish(uint8_t* out) noexcept
{
    // High byte first, unlike the block digests: the bytes FF 02 sum to 0x101 and give 00 00 01
    // 01.
    out[0] = static_cast<uint8_t>(m_sum >> 24);
    out[1] = static_cast<uint8_t>(m_sum >> 16);
    out[2] = static_cast<uint8_t>(m_sum >> 8);
    out[3] = static_cast<uint8_t>(m_sum);
}

} // namespace crypto
