/*
 * Derives keys from passwords in three ways, and supplies the pieces they rest on. Pbkdf2Hash
 * drives the HMAC calls, which reach their hash through a descriptor. ScryptHash uses PBKDF2 with
 * SHA3-512 to spread the password over its blocks, mixes each block with ROMix, and uses PBKDF2
 * again to condense them. Argon2HashEx hashes its inputs with BLAKE2b, fills a block matrix slice
 * by slice, with a thread for each lane if there are several, and hashes the last column. Big work
 * areas come from SecureGetMem and go back through SecureFreeMem.
 */
#include "digests/KeyDerivation.h"

#include "digests/Blake2.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace digests
{
namespace
{

TSha3State& Sha3(THashDescriptorContext& c) noexcept
{
    return *reinterpret_cast<TSha3State*>(c.bytes);
}

void Sha3_512Init(THashDescriptorContext& c) noexcept
{
    Sha3Init(Sha3(c), static_cast<int>(Sha3Type::Sha3_512));
}

// The core takes at most 2^29 - 1 bytes a call; larger inputs go in pieces so that none is lost.
void Sha3_512Update(THashDescriptorContext& c, const void* data, uint32_t count) noexcept
{
    const auto* p = static_cast<const uint8_t*>(data);
    constexpr uint32_t kPiece = 1u << 28;
    while (count > 0)
    {
        const uint32_t n = count < kPiece ? count : kPiece;
        Sha3Update(Sha3(c), p, n);
        p += n;
        count -= n;
    }
}

void Sha3_512Final(THashDescriptorContext& c, void* digest) noexcept
{
    Sha3Final(Sha3(c), digest);
}

void Sha3_512FinalBits(THashDescriptorContext& c, void* digest, uint8_t bits, uint32_t bitCount) noexcept
{
    Sha3FinalBits(Sha3(c), bits, static_cast<int>(bitCount), digest, 512);
}

constexpr uint32_t kSha3_512Oid[9] = {2, 16, 840, 1, 101, 3, 4, 2, 10};

// 72 is the block length in bytes, the 200-byte Keccak state less twice the 64-byte digest; HMAC
// pads its keys to it.
constexpr THashDescriptor kSha3_512{kHashDescriptorSignature,
                                    sizeof(THashDescriptor),
                                    kHashDescriptorVersion,
                                    72,
                                    64,
                                    Sha3_512Init,
                                    Sha3_512Final,
                                    Sha3_512Update,
                                    kSha3_512DescriptorId,
                                    {8, 'S', 'H', 'A', '3', '-', '5', '1', '2'},
                                    kSha3_512Oid,
                                    9,
                                    Sha3_512FinalBits,
                                    {}};

// Writes through a volatile pointer so that the compiler keeps the stores even though the memory
// is not read again.
void Wipe(void* p, size_t n) noexcept
{
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

inline uint32_t Rotl32(uint32_t v, int n) noexcept
{
    return (v << n) | (v >> (32 - n));
}

inline uint64_t Rotr64(uint64_t v, int n) noexcept
{
    return (v >> n) | (v << (64 - n));
}

inline void Store32(uint8_t* p, uint32_t v) noexcept
{
    std::memcpy(p, &v, 4); // little-endian target
}

// scrypt ROMix over one 128r-byte block, using V (128rN bytes) and XY (256r bytes).
void ScryptRoMix(uint8_t* b, uint32_t r, uint32_t n, uint8_t* v, uint8_t* xy) noexcept
{
    const size_t blockBytes = 128 * size_t{r};
    uint8_t* x = xy;
    uint8_t* y = xy + blockBytes;
    std::memcpy(x, b, blockBytes);
    // The first loop records all n successive states in V; the second revisits them in an order
    // that depends on the data, so V has to be complete before it starts.
    for (uint32_t i = 0; i < n; ++i)
    {
        std::memcpy(v + i * blockBytes, x, blockBytes);
        ScryptBlockMix(x, y, r);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t j;
        std::memcpy(&j, x + (2 * size_t{r} - 1) * 64, 4);
        // Works as a remainder only because ScryptHash admits just powers of two: with n = 1024
        // the mask is 1023.
        j &= n - 1;
        const uint8_t* vj = v + j * blockBytes;
        for (size_t k = 0; k < blockBytes; ++k)
            x[k] ^= vj[k];
        ScryptBlockMix(x, y, r);
    }
    std::memcpy(b, x, blockBytes);
}

// Argon2 on 1 KiB blocks of 128 64-bit words.
struct Block
{
    uint64_t v[128];
};

// BLAKE2b's addition plus twice the product of the low halves: 3 and 5 give 3 + 5 + 2 * 15 = 38.
// Overflow wraps.
inline uint64_t BlaMka(uint64_t x, uint64_t y) noexcept
{
    return x + y + 2 * (x & 0xFFFFFFFFu) * (y & 0xFFFFFFFFu);
}

inline void GB(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t& d) noexcept
{
    a = BlaMka(a, b);
    d = Rotr64(d ^ a, 32);
    c = BlaMka(c, d);
    b = Rotr64(b ^ c, 24);
    a = BlaMka(a, b);
    d = Rotr64(d ^ a, 16);
    c = BlaMka(c, d);
    b = Rotr64(b ^ c, 63);
}

inline void RoundP(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3, uint64_t& v4, uint64_t& v5, uint64_t& v6,
                   uint64_t& v7, uint64_t& v8, uint64_t& v9, uint64_t& v10, uint64_t& v11, uint64_t& v12, uint64_t& v13,
                   uint64_t& v14, uint64_t& v15) noexcept
{
    GB(v0, v4, v8, v12);
    GB(v1, v5, v9, v13);
    GB(v2, v6, v10, v14);
    GB(v3, v7, v11, v15);
    GB(v0, v5, v10, v15);
    GB(v1, v6, v11, v12);
    GB(v2, v7, v8, v13);
    GB(v3, v4, v9, v14);
}

// next = G(prev, ref), XORed into next when `withXor`.
void FillBlock(const Block& prev, const Block& ref, Block& next, bool withXor) noexcept
{
    // next may be the same object as ref, as in NextAddresses, so the inputs are combined into r
    // before next is written.
    Block r, t;
    for (int i = 0; i < 128; ++i)
        r.v[i] = prev.v[i] ^ ref.v[i];
    // t keeps the value from before the rounds. With withXor it also takes up the old content of
    // next, which must be read before the final loop replaces it.
    t = r;
    if (withXor)
        for (int i = 0; i < 128; ++i)
            t.v[i] ^= next.v[i];
    uint64_t* q = r.v;
    for (int i = 0; i < 8; ++i)
    {
        uint64_t* s = q + 16 * i;
        RoundP(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]);
    }
    // The block is an 8 by 8 matrix of word pairs. The loop above mixed its rows of 16 adjacent
    // words; this one mixes the columns, the first being words 0, 1, 16, 17 and so on.
    for (int i = 0; i < 8; ++i)
    {
        uint64_t* s = q + 2 * i;
        RoundP(s[0], s[1], s[16], s[17], s[32], s[33], s[48], s[49], s[64], s[65], s[80], s[81], s[96], s[97], s[112],
               s[113]);
    }
    for (int i = 0; i < 128; ++i)
        next.v[i] = t.v[i] ^ r.v[i];
}

// Shared by the lane threads, which change only the blocks. Column c of a lane lies at lane *
// laneLength + c. The memory is borrowed from Argon2HashEx, which frees it.
struct Argon2Instance
{
    Block* memory;
    uint32_t passes;
    uint32_t memoryBlocks;
    uint32_t segmentLength;
    uint32_t laneLength;
    uint32_t lanes;
    int type;
    uint32_t version;
};

// Word 6 is a counter, so each call yields 128 new pseudo-random words that depend on position and
// parameters but not on the password. zero has to stay all zero.
void NextAddresses(Block& address, Block& input, const Block& zero) noexcept
{
    ++input.v[6];
    FillBlock(zero, input, address, false);
    FillBlock(zero, address, address, false);
}

// Picks the column of the reference block. area counts the blocks open to reference, drawn from
// finished slices and, in the caller's own lane, also from the current segment.
uint32_t IndexAlpha(const Argon2Instance& in, uint32_t pass, uint32_t slice, uint32_t index, uint32_t pseudoRand,
                    bool sameLane) noexcept
{
    uint32_t area;
    if (pass == 0)
    {
        // Leaves out the immediately preceding block, which FillBlock already takes as prev. At
        // index 2 the area is 1, and column 0 is the only choice.
        if (slice == 0)
            area = index - 1;
        else if (sameLane)
            area = slice * in.segmentLength + index - 1;
        else
            area = slice * in.segmentLength + (index == 0 ? static_cast<uint32_t>(-1) : 0);
    }
    else
    {
        if (sameLane)
            area = in.laneLength - in.segmentLength + index - 1;
        else
            area = in.laneLength - in.segmentLength + (index == 0 ? static_cast<uint32_t>(-1) : 0);
    }
    // Squaring favours recent blocks. With area 100, a pseudoRand of 0 gives relative 99, the
    // newest, while 0x80000000 squares down to a quarter and gives 99 - 25 = 74.
    uint64_t relative = pseudoRand;
    relative = (relative * relative) >> 32;
    relative = area - 1 - ((uint64_t{area} * relative) >> 32);
    // After the first pass the oldest usable slice is the one that follows the current one, so
    // counting starts there and wraps around the lane. With segmentLength 8 and slice 1 it starts
    // at column 16.
    const uint32_t start = (pass != 0 && slice != 3) ? (slice + 1) * in.segmentLength : 0;
    return static_cast<uint32_t>((start + relative) % in.laneLength);
}

// Fills one lane's share of a slice. It writes only its own segment and reads other lanes only in
// slices already finished, which is why lanes can run in parallel without locks.
void FillSegment(const Argon2Instance& in, uint32_t pass, uint32_t lane, uint32_t slice) noexcept
{
    // Argon2i picks its references without regard to the password throughout, Argon2id only in the
    // first half of the first pass; elsewhere they come from block contents.
    const bool independent = in.type == kArgon2i || (in.type == kArgon2id && pass == 0 && slice < 2);
    Block address{}, input{}, zero{};
    if (independent)
    {
        input.v[0] = pass;
        input.v[1] = lane;
        input.v[2] = slice;
        input.v[3] = in.memoryBlocks;
        input.v[4] = in.passes;
        input.v[5] = static_cast<uint64_t>(in.type);
    }
    uint32_t start = 0;
    if (pass == 0 && slice == 0)
    {
        // Columns 0 and 1 were filled from H0. Since the loop then starts at 2 and misses the i %
        // 128 == 0 case, the first address block is made here.
        start = 2;
        if (independent)
            NextAddresses(address, input, zero);
    }
    uint32_t current = lane * in.laneLength + slice * in.segmentLength + start;
    uint32_t previous = (current % in.laneLength == 0) ? current + in.laneLength - 1 : current - 1;
    for (uint32_t i = start; i < in.segmentLength; ++i, ++current, ++previous)
    {
        // A segment starting at column 0 has the lane's last block as its predecessor. In lane 0
        // with laneLength 32, previous goes from 31 to 32 in the next step, and this brings it
        // back to 0.
        if (current % in.laneLength == 1)
            previous = current - 1;
        uint64_t pseudoRand;
        if (independent)
        {
            if (i % 128 == 0)
                NextAddresses(address, input, zero);
            pseudoRand = address.v[i % 128];
        }
        else
            pseudoRand = in.memory[previous].v[0];
        uint32_t refLane = static_cast<uint32_t>((pseudoRand >> 32) % in.lanes);
        // No other lane has a finished slice yet.
        if (pass == 0 && slice == 0)
            refLane = lane;
        const uint32_t refIndex = IndexAlpha(in, pass, slice, i, static_cast<uint32_t>(pseudoRand), refLane == lane);
        const Block& ref = in.memory[size_t{in.laneLength} * refLane + refIndex];
        // Version 0x10 overwrites blocks in later passes; other versions XOR the new value into
        // the old.
        const bool withXor = in.version != 0x10 && pass != 0;
        FillBlock(in.memory[previous], ref, in.memory[current], withXor);
    }
}

} // namespace

const THashDescriptor& Sha3_512Descriptor() noexcept
{
    return kSha3_512;
}

void RegisterSha3_512() noexcept
{
    RegisterHashDescriptor(kSha3_512DescriptorId, &kSha3_512);
}

void HmacInit(THmacContext& c, const THashDescriptor* d, const void* key, uint16_t keyLength) noexcept
{
    std::memset(&c, 0, sizeof(c));
    c.descriptor = d;
    if (d == nullptr || d->BlockLength > sizeof(c.keyBlock))
        return;
    // The block was zeroed above, so a short key is padded with zeros. For SHA3-512 a 100-byte key
    // is reduced to 64 bytes, leaving 8 zeros up to 72.
    if (keyLength > d->BlockLength)
        HashBuffer(d, c.keyBlock, key, keyLength);
    else if (keyLength)
        std::memcpy(c.keyBlock, key, keyLength);
    for (size_t i = 0; i < d->BlockLength; ++i)
        c.keyBlock[i] ^= 0x36;
    d->Init(c.hash);
    d->Update(c.hash, c.keyBlock, d->BlockLength);
}

void HmacUpdate(THmacContext& c, const void* data, uint16_t length) noexcept
{
    HmacUpdateLong(c, data, length);
}

void HmacUpdateLong(THmacContext& c, const void* data, uint32_t length) noexcept
{
    if (c.descriptor == nullptr)
        return;
    c.descriptor->Update(c.hash, data, length);
}

// Leaves the key block with the outer pad applied, so the context needs a new HmacInit before
// another message.
void HmacFinal(THmacContext& c, void* mac) noexcept
{
    const THashDescriptor* d = c.descriptor;
    if (d == nullptr)
        return;
    uint8_t inner[200];
    d->Final(c.hash, inner);
    for (size_t i = 0; i < d->BlockLength; ++i)
        c.keyBlock[i] ^= 0x6A; // 0x36 ^ 0x6A = 0x5C, the outer pad
    d->Init(c.hash);
    d->Update(c.hash, c.keyBlock, d->BlockLength);
    d->Update(c.hash, inner, d->DigestLength);
    d->Final(c.hash, mac);
    Wipe(inner, sizeof(inner));
}

int Pbkdf2Hash(const THashDescriptor* d, const void* password, uint16_t passwordLength, const void* salt,
               uint32_t saltLength, uint32_t iterations, void* key, uint32_t keyLength) noexcept
{
    if (d == nullptr)
        return 1;
    if (d->DigestLength == 0)
        return 2;
    if ((password == nullptr && passwordLength != 0) || (salt == nullptr && saltLength > 0))
        return 4;
    const uint32_t hLen = d->DigestLength;
    uint8_t u[200], t[200];
    auto* out = static_cast<uint8_t*>(key);
    // Rounds up, with zero handled apart because keyLength - 1 would wrap. For 100 bytes and a
    // 64-byte digest there are 2 blocks, the second giving 36 bytes.
    const uint32_t blocks = keyLength == 0 ? 0 : (keyLength - 1) / hLen + 1;
    THmacContext c;
    for (uint32_t block = 1; block <= blocks; ++block)
    {
        const uint8_t number[4] = {static_cast<uint8_t>(block >> 24), static_cast<uint8_t>(block >> 16),
                                   static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block)};
        std::memset(t, 0, hLen);
        for (uint32_t j = 1; j <= iterations; ++j)
        {
            // The key is set up again in every round because HmacFinal has altered the key block.
            HmacInit(c, d, password, passwordLength);
            if (j == 1)
            {
                HmacUpdateLong(c, salt, saltLength);
                HmacUpdateLong(c, number, 4);
            }
            else
                HmacUpdateLong(c, u, hLen);
            HmacFinal(c, u);
            for (uint32_t k = 0; k < hLen; ++k)
                t[k] ^= u[k];
        }
        const uint32_t offset = (block - 1) * hLen;
        const uint32_t take = keyLength - offset < hLen ? keyLength - offset : hLen;
        std::memcpy(out + offset, t, take);
    }
    Wipe(&c, sizeof(c));
    Wipe(u, sizeof(u));
    Wipe(t, sizeof(t));
    return 0;
}

// Four double rounds, first down the columns, then along the rows. Each step uses words just
// changed, so the order is fixed.
void Salsa20Core8(uint32_t b[16]) noexcept
{
    uint32_t x[16];
    std::memcpy(x, b, sizeof(x));
    for (int i = 0; i < 8; i += 2)
    {
        x[4] ^= Rotl32(x[0] + x[12], 7), x[8] ^= Rotl32(x[4] + x[0], 9);
        x[12] ^= Rotl32(x[8] + x[4], 13), x[0] ^= Rotl32(x[12] + x[8], 18);
        x[9] ^= Rotl32(x[5] + x[1], 7), x[13] ^= Rotl32(x[9] + x[5], 9);
        x[1] ^= Rotl32(x[13] + x[9], 13), x[5] ^= Rotl32(x[1] + x[13], 18);
        x[14] ^= Rotl32(x[10] + x[6], 7), x[2] ^= Rotl32(x[14] + x[10], 9);
        x[6] ^= Rotl32(x[2] + x[14], 13), x[10] ^= Rotl32(x[6] + x[2], 18);
        x[3] ^= Rotl32(x[15] + x[11], 7), x[7] ^= Rotl32(x[3] + x[15], 9);
        x[11] ^= Rotl32(x[7] + x[3], 13), x[15] ^= Rotl32(x[11] + x[7], 18);
        x[1] ^= Rotl32(x[0] + x[3], 7), x[2] ^= Rotl32(x[1] + x[0], 9);
        x[3] ^= Rotl32(x[2] + x[1], 13), x[0] ^= Rotl32(x[3] + x[2], 18);
        x[6] ^= Rotl32(x[5] + x[4], 7), x[7] ^= Rotl32(x[6] + x[5], 9);
        x[4] ^= Rotl32(x[7] + x[6], 13), x[5] ^= Rotl32(x[4] + x[7], 18);
        x[11] ^= Rotl32(x[10] + x[9], 7), x[8] ^= Rotl32(x[11] + x[10], 9);
        x[9] ^= Rotl32(x[8] + x[11], 13), x[10] ^= Rotl32(x[9] + x[8], 18);
        x[12] ^= Rotl32(x[15] + x[14], 7), x[13] ^= Rotl32(x[12] + x[15], 9);
        x[14] ^= Rotl32(x[13] + x[12], 13), x[15] ^= Rotl32(x[14] + x[13], 18);
    }
    for (int i = 0; i < 16; ++i)
        b[i] += x[i];
}

// Works on 2r pieces of 64 bytes, chained through x, which starts as the last piece. y is scratch
// space of 128r bytes. With r = 8, piece 2 lands at position 1 and piece 3 at position 9.
void ScryptBlockMix(uint8_t* b, uint8_t* y, uint32_t r) noexcept
{
    uint32_t x[16];
    std::memcpy(x, b + (2 * size_t{r} - 1) * 64, 64);
    for (size_t i = 0; i < 2 * size_t{r}; ++i)
    {
        uint32_t bi[16];
        std::memcpy(bi, b + i * 64, 64);
        for (int k = 0; k < 16; ++k)
            x[k] ^= bi[k];
        Salsa20Core8(x);
        // Even blocks to the first half, odd ones to the second.
        std::memcpy(y + ((i & 1) * r + i / 2) * 64, x, 64);
    }
    std::memcpy(b, y, 128 * size_t{r});
}

int ScryptHash(const void* password, uint16_t passwordLength, const void* salt, uint32_t saltLength, uint32_t n,
               uint32_t r, uint32_t p, void* key, uint32_t keyLength) noexcept
{
    constexpr uint64_t kMaxSigned = 0x7FFFFFFF;
    // The lower bound on r comes first so that the divisions cannot hit zero. The products are
    // held to 31 bits, which also lets bSize fit the 32-bit lengths of Pbkdf2Hash. With r = 8 the
    // largest n is 2^20, for a V of 1 GiB.
    if (r < 1 || r > 0x7FFFFF || p < 1 || p > 0xFFFFFF / r || n < 2 || (n & (n - 1)) != 0 || n > 0xFFFFFF / r ||
        128ull * r * n > kMaxSigned || 256ull * r > kMaxSigned || 128ull * r * p > kMaxSigned)
        return -2;
    const size_t bSize = 128 * size_t{r} * p;
    const size_t vSize = 128 * size_t{r} * n;
    const size_t xySize = 256 * size_t{r};
    void* b = SecureGetMem(bSize, false);
    void* v = SecureGetMem(vSize, false);
    void* xy = SecureGetMem(xySize, false);
    int result = -1;
    if (b && v && xy)
    {
        const THashDescriptor* d = &kSha3_512;
        result = Pbkdf2Hash(d, password, passwordLength, salt, saltLength, 1, b, static_cast<uint32_t>(bSize));
        if (result == 0)
        {
            for (uint32_t i = 0; i < p; ++i)
                ScryptRoMix(static_cast<uint8_t*>(b) + i * 128 * size_t{r}, r, n, static_cast<uint8_t*>(v),
                            static_cast<uint8_t*>(xy));
            result = Pbkdf2Hash(d, password, passwordLength, b, static_cast<uint32_t>(bSize), 1, key, keyLength);
        }
    }
    // B and V hold the password's derived state: wiped like Argon2's work area.
    SecureFreeMem(b, bSize, true);
    SecureFreeMem(v, vSize, true);
    SecureFreeMem(xy, xySize, true);
    return result;
}

// Stretches BLAKE2b, whose digests end at 64 bytes. For longer output each 64-byte digest
// contributes its first 32 bytes and is hashed again, and the last digest is used whole: 100 bytes
// come as 32 + 32 + 36.
void Blake2bLongHash(void* out, size_t outLength, const void* in, size_t inLength) noexcept
{
    uint8_t prefix[4];
    Store32(prefix, static_cast<uint32_t>(outLength));
    auto* dst = static_cast<uint8_t*>(out);
    TBlake2bState s;
    if (outLength <= 64)
    {
        if (Blake2bInit(s, outLength) != 0)
            return;
        Blake2bUpdate(s, prefix, 4);
        Blake2bUpdate(s, in, inLength);
        Blake2bFinal(s, dst, outLength);
        Wipe(&s, sizeof(s));
        return;
    }
    uint8_t v[64];
    Blake2bInit(s, 64);
    Blake2bUpdate(s, prefix, 4);
    Blake2bUpdate(s, in, inLength);
    Blake2bFinal(s, v, 64);
    std::memcpy(dst, v, 32);
    dst += 32;
    size_t remaining = outLength - 32;
    while (remaining > 64)
    {
        Blake2bHash(v, 64, v, 64);
        std::memcpy(dst, v, 32);
        dst += 32;
        remaining -= 32;
    }
    Blake2bHash(v, remaining, v, 64);
    std::memcpy(dst, v, remaining);
    Wipe(v, sizeof(v));
    Wipe(&s, sizeof(s));
}

int Argon2Hash(uint32_t timeCost, uint32_t memoryCost, uint32_t parallelism, const void* password,
               size_t passwordLength, const void* salt, size_t saltLength, void* hash, size_t hashLength,
               int type) noexcept
{
    return Argon2HashEx(timeCost, memoryCost, parallelism, password, passwordLength, salt, saltLength, nullptr, 0,
                        nullptr, 0, hash, hashLength, type, 0x13);
}

int Argon2HashEx(uint32_t timeCost, uint32_t memoryCost, uint32_t parallelism, const void* password,
                 size_t passwordLength, const void* salt, size_t saltLength, const void* secret, size_t secretLength,
                 const void* associatedData, size_t associatedLength, void* hash, size_t hashLength, int type,
                 uint32_t version) noexcept
{
    if (parallelism == 0)
        return kArgon2NoParallelism;
    if (timeCost == 0)
        return kArgon2NoPasses;
    const uint32_t lanes = parallelism;
    uint64_t blocks = memoryCost;
    // At least 8 blocks a lane, then rounded down to a multiple of 4 per lane: memoryCost 100 with
    // 3 lanes gives 96 blocks, segments of 8 and lanes of 32.
    if (blocks < 8ull * lanes)
        blocks = 8ull * lanes;
    blocks -= blocks % (4ull * lanes);
    const uint32_t segmentLength = static_cast<uint32_t>(blocks / (4ull * lanes));
    const uint32_t laneLength = 4 * segmentLength;
    const uint64_t bytes = blocks * sizeof(Block);
    if (blocks > UINT32_MAX || bytes / sizeof(Block) != blocks || bytes > SIZE_MAX)
        return kArgon2MemoryError;
    void* output = SecureGetMem(hashLength, true);
    void* area = SecureGetMem(static_cast<size_t>(bytes), false);
    if (!output || !area)
    {
        SecureFreeMem(output, hashLength, true);
        SecureFreeMem(area, static_cast<size_t>(bytes), false);
        return kArgon2MemoryError;
    }
    Argon2Instance in{static_cast<Block*>(area),
                      timeCost,
                      static_cast<uint32_t>(blocks),
                      segmentLength,
                      laneLength,
                      lanes,
                      type,
                      version};

    // H0, then the first two blocks of every lane.
    uint8_t h0[72];
    {
        TBlake2bState s;
        Blake2bInit(s, 64);
        // Each length goes in before its data, so that moving bytes from one input to the next
        // changes the hash. memoryCost enters as passed, not rounded.
        auto word = [&](uint64_t value)
        {
            uint8_t b[4];
            Store32(b, static_cast<uint32_t>(value));
            Blake2bUpdate(s, b, 4);
        };
        word(lanes);
        word(hashLength);
        word(memoryCost);
        word(timeCost);
        word(version);
        word(static_cast<uint32_t>(type));
        word(passwordLength);
        Blake2bUpdate(s, password, passwordLength);
        word(saltLength);
        Blake2bUpdate(s, salt, saltLength);
        word(secretLength);
        Blake2bUpdate(s, secret, secretLength);
        word(associatedLength);
        Blake2bUpdate(s, associatedData, associatedLength);
        Blake2bFinal(s, h0, 64);
        Wipe(&s, sizeof(s));
    }
    for (uint32_t lane = 0; lane < lanes; ++lane)
        for (uint32_t k = 0; k < 2; ++k)
        {
            // The last 8 bytes of h0 are reserved for column and lane, so that each starting block
            // differs.
            Store32(h0 + 64, k);
            Store32(h0 + 68, lane);
            Blake2bLongHash(&in.memory[size_t{lane} * laneLength + k], sizeof(Block), h0, sizeof(h0));
        }
    Wipe(h0, sizeof(h0));

    int result = 0;
    for (uint32_t pass = 0; pass < timeCost && result == 0; ++pass)
        for (uint32_t slice = 0; slice < 4 && result == 0; ++slice)
        {
            if (lanes == 1)
            {
                FillSegment(in, pass, 0, slice);
                continue;
            }
            // One thread a lane; all are joined before the next slice.
            std::vector<std::thread> threads;
            try
            {
                threads.reserve(lanes);
                for (uint32_t lane = 0; lane < lanes; ++lane)
                    threads.emplace_back([&in, pass, lane, slice] { FillSegment(in, pass, lane, slice); });
            }
            catch (...)
            {
                // Threads already started use the instance by reference, and destroying an
                // unjoined std::thread ends the program, so the join below runs after a failure
                // too.
                result = kArgon2ThreadError;
            }
            for (std::thread& t : threads)
                t.join();
        }

    if (result == 0)
    {
        Block final = in.memory[laneLength - 1];
        for (uint32_t lane = 1; lane < lanes; ++lane)
        {
            const Block& last = in.memory[size_t{lane} * laneLength + laneLength - 1];
            for (int i = 0; i < 128; ++i)
                final.v[i] ^= last.v[i];
        }
        Blake2bLongHash(output, hashLength, &final, sizeof(final));
        Wipe(&final, sizeof(final));
        // The caller's buffer is written only on success.
        std::memcpy(hash, output, hashLength);
    }
    SecureFreeMem(area, static_cast<size_t>(bytes), true);
    SecureFreeMem(output, hashLength, true);
    return result;
}

void* SecureGetMem(size_t size, bool zeroFill) noexcept
{
    // A request for zero bytes still asks for one, so null means failure alone.
    void* p = std::malloc(size ? size : 1);
    if (p && zeroFill)
        std::memset(p, 0, size);
    return p;
}

// Takes the pointer by reference and clears it. Null is accepted, so callers can release
// everything after a partial allocation. The size must be the allocated one, as it bounds the
// wipe.
void SecureFreeMem(void*& memory, size_t size, bool wipe) noexcept
{
    if (memory && wipe)
        Wipe(memory, size);
    std::free(memory);
    memory = nullptr;
}

} // namespace digests
