/*
 * Checks HMAC, PBKDF2, scrypt, Argon2 and the long BLAKE2b hash, mostly against fixed expected
 * values. Where a function is defined through a simpler one, its result is also rebuilt from that
 * one: PBKDF2 from single HMAC calls, the long hash from plain BLAKE2b over a prefixed input. An
 * HMAC runs as init, update, final on one context, and a new MAC needs a new init. Refused
 * arguments show as return codes that differ between the functions.
 */
#include "digests/Blake2.h"
#include "digests/DigestTest.h"
#include "digests/KeyDerivation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace digests
{
namespace
{

// Reads two digits per byte, so "7e87" gives 7E 87. A last odd digit is dropped by the loop bound,
// and std::stoi throws on a pair such as "zz".
std::vector<uint8_t> FromHex(std::string_view hex)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        v.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return v;
}

// Returns the MAC as hex so that a failed comparison prints readable text. Both lengths pass
// through uint16_t: key and message must stay below 65536 bytes or the length wraps.
std::string Hmac(const std::vector<uint8_t>& key, std::string_view message)
{
    THmacContext c;
    HmacInit(c, FindHashDescriptor(kSha3_512DescriptorId), key.data(), static_cast<uint16_t>(key.size()));
    HmacUpdate(c, message.data(), static_cast<uint16_t>(message.size()));
    uint8_t mac[64];
    HmacFinal(c, mac);
    return test::Hex(mac, 64);
}

// HMAC-SHA3-512 values agree with Python's hmac module.
TEST(KeyDerivationTest, HmacSha3_512)
{
    // SHA3-512 takes blocks of 72 bytes, so 100 bytes make HMAC hash the key first. Passing the
    // 64-byte digest as the key must then give the same MAC.
    std::vector<uint8_t> longKey(100);
    for (size_t i = 0; i < longKey.size(); ++i)
        longKey[i] = static_cast<uint8_t>(i);
    uint8_t hashed[64];
    HashBuffer(FindHashDescriptor(kSha3_512DescriptorId), hashed, longKey.data(), 100);
    const std::string expected =
        "239ef39b988c23f2822faf4b7f05b7ea45615fc545d3dbb2b5a924825dcf83930e5bb3ab18e94d432eaba1"
        "d6fdb6a046fc63f432b3cc1cfb06ee537007633325";
    EXPECT_EQ(Hmac(longKey, "message"), expected);
    EXPECT_EQ(Hmac(std::vector<uint8_t>(hashed, hashed + 64), "message"), expected)
        << "a key longer than the block equals HMAC with the hashed key";
    // Exactly one block is the longest key used without hashing; a comparison that is off by one
    // would hash it and change the MAC.
    std::vector<uint8_t> blockKey(longKey.begin(), longKey.begin() + 72);
    EXPECT_EQ(Hmac(blockKey, "message"),
              "98b51d9af9466a95eacbaa4d9fd90bf153395eb77772eb8f5d9c25d86120373c3dea3f3c93c4b5"
              "87e6a53f0c4ae37a818e3f76f4e6aa4aaa8c4922f2901e4cf7");

    THmacContext c;
    HmacInit(c, nullptr, "k", 1);
    uint8_t mac[64];
    // The fill pattern shows whether HmacFinal writes: with no descriptor the first byte has to
    // stay 0x5A.
    std::memset(mac, 0x5A, sizeof(mac));
    HmacUpdate(c, "x", 1);
    HmacFinal(c, mac);
    EXPECT_EQ(mac[0], 0x5A) << "no descriptor, nothing done";
}

TEST(KeyDerivationTest, Pbkdf2)
{
    const THashDescriptor* d = FindHashDescriptor(kSha3_512DescriptorId);
    // 88 bytes: two blocks, 24 bytes of the second; Python's hashlib.pbkdf2_hmac("sha3_512", ...).
    uint8_t key[88];
    ASSERT_EQ(Pbkdf2Hash(d, "master password", 15, "salt of the value", 17, 1000, key, 88), 0);
    EXPECT_EQ(
        test::Hex(key, 88),
        "cb36d08f2894eb642370e764f539b3a7b65c22368fea13429c61279c2458d596cd8e3d20e416776a9f44b556e8dd2d6df6a8099688"
        "f081fca0bc54fa12fb022b6ce2093c21d0e3e01f859cb7c80274248098c4f4c76afff9");
    // The requested length does not enter the derivation, so 24 bytes equal the start of the
    // 88-byte key.
    uint8_t prefix[24];
    ASSERT_EQ(Pbkdf2Hash(d, "master password", 15, "salt of the value", 17, 1000, prefix, 24), 0);
    EXPECT_EQ(test::Hex(prefix, 24), test::Hex(key, 24));

    // One iteration, one block: U1 = HMAC(password, salt || 00 00 00 01); two: U1 XOR HMAC(password, U1).
    uint8_t u1[64], u2[64], oneBlock[64], twoIterations[64];
    THmacContext c;
    HmacInit(c, d, "pw", 2);
    // The literal holds zero bytes, so its length is given by hand: four for the salt and four for
    // block index 1, high byte first.
    HmacUpdate(c, "salt\0\0\0\1", 8);
    HmacFinal(c, u1);
    HmacInit(c, d, "pw", 2);
    HmacUpdate(c, u1, 64);
    HmacFinal(c, u2);
    ASSERT_EQ(Pbkdf2Hash(d, "pw", 2, "salt", 4, 1, oneBlock, 64), 0);
    EXPECT_EQ(test::Hex(oneBlock, 64), test::Hex(u1, 64));
    ASSERT_EQ(Pbkdf2Hash(d, "pw", 2, "salt", 4, 2, twoIterations, 64), 0);
    // Folding U2 into u1 has to wait until the single-iteration result has been compared with the
    // unchanged U1.
    for (int i = 0; i < 64; ++i)
        u1[i] ^= u2[i];
    EXPECT_EQ(test::Hex(twoIterations, 64), test::Hex(u1, 64));

    EXPECT_EQ(Pbkdf2Hash(nullptr, "p", 1, "s", 1, 1, key, 8), 1);
    THashDescriptor empty = *d;
    empty.DigestLength = 0;
    EXPECT_EQ(Pbkdf2Hash(&empty, "p", 1, "s", 1, 1, key, 8), 2);
    // A null password or salt is refused when its length is not zero; null with length 0 counts as
    // empty and returns 0.
    EXPECT_EQ(Pbkdf2Hash(d, nullptr, 1, "s", 1, 1, key, 8), 4);
    EXPECT_EQ(Pbkdf2Hash(d, "p", 1, nullptr, 1, 1, key, 8), 4);
    EXPECT_EQ(Pbkdf2Hash(d, nullptr, 0, nullptr, 0, 1, key, 8), 0);
}

// RFC 7914 section 8 (Salsa20/8 core) and 9 (BlockMix with r = 1).
TEST(KeyDerivationTest, ScryptBuildingBlocksMatchRfc7914)
{
    std::vector<uint8_t> salsa = FromHex("7e879a214f3ec9867ca940e641718f26baee555b8c61c1b50df846116dcd3b1d"
                                         "ee24f319df9b3d8514121e4b5ac5aa3276021d2909c74829edebc68db8b8c25e");
    uint32_t words[16];
    std::memcpy(words, salsa.data(), 64);
    Salsa20Core8(words);
    EXPECT_EQ(test::Hex(words, 64), "a41f859c6608cc993b81cacb020cef05044b2181a2fd337dfd7b1c6396682f29"
                                    "b4393168e3c9e6bcfe6bc5b7a06d96bae424cc102c91745c24ad673dc7618f81");

    std::vector<uint8_t> b = FromHex("f7ce0b653d2d72a4108cf5abe912ffdd777616dbbb27a70e8204f3ae2d0f6fad"
                                     "89f68f4811d1e87bcc3bd7400a9ffd29094f0184639574f39ae5a1315217bcd7"
                                     "894991447213bb226c25b54da86370fbcd984380374666bb8ffcb5bf40c254b0"
                                     "67d27c51ce4ad5fed829c90b505a571b7f4d1cad6a523cda770e67bceaaf7e89");
    uint8_t y[128];
    // With r = 1 the block is 2 * 64 = 128 bytes, and the result is read from b. Mixing starts by
    // XORing the last half into the first: F7 ^ 89 = 7E, the first byte of the Salsa20 input
    // above. That is why the first 64 bytes expected here equal the core's output.
    ScryptBlockMix(b.data(), y, 1);
    EXPECT_EQ(test::Hex(b), "a41f859c6608cc993b81cacb020cef05044b2181a2fd337dfd7b1c6396682f29"
                            "b4393168e3c9e6bcfe6bc5b7a06d96bae424cc102c91745c24ad673dc7618f81"
                            "20edc975323881a80540f64c162dcd3c21077cfe5f8d5fe2b1a4168f953678b7"
                            "7d3b3d803b60e4ab920996e59b4d53b65d2a225877d5edf5842cb9f14eefe425");
}

// scrypt over HMAC-SHA3-512, pinned: the values agree with RFC 7914's ROMix written out in Python
// (checked against OpenSSL's scrypt with HMAC-SHA-256) with PBKDF2 over HMAC-SHA3-512.
TEST(KeyDerivationTest, ScryptOverHmacSha3_512)
{
    uint8_t key[88];
    ASSERT_EQ(ScryptHash("", 0, "", 0, 16, 1, 1, key, 64), 0);
    EXPECT_EQ(test::Hex(key, 64), "a1da9db7e73a2387ecdda3d9569d44cad7a7aff4c5518e23c88468e6c6b8d8c059215823aed4acb0c453"
                                  "bb7dea28862e323a6c767ab89d2a6fd130997517719c");
    ASSERT_EQ(ScryptHash("password", 8, "NaCl", 4, 1024, 8, 16, key, 64), 0);
    EXPECT_EQ(test::Hex(key, 64), "44f7e3404064b51a9ea9cfd4fe401d9c1ed2c376b1bed985ba8a7282ba4ca5167d549f3dc3e0cf1d3f09"
                                  "89f3ecab41466dbaae9c361107238149e5cadab12153");
    // The store's parameters; RFC 7914 gives 7023bdcb... for the same inputs over HMAC-SHA-256.
    ASSERT_EQ(ScryptHash("pleaseletmein", 13, "SodiumChloride", 14, 16384, 8, 1, key, 88), 0);
    EXPECT_EQ(
        test::Hex(key, 88),
        "1d4f9ea4ec7d5ea55151908f20ec1b8b440a2759b5db22ce0841f6376835f6cfaf60722a1a62b2049e8d7568a87a1aaafde98d5f55"
        "f3d8a412d6417b41fdae480078839be1b71fc52797c646848b5e902beb11a1e7c45e8f");

    // N has to be a power of two above 1, and neither r nor p may be zero. The last case gives 128
    // * 8 * 4194304 = 2^32 bytes.
    EXPECT_EQ(ScryptHash("p", 1, "s", 1, 3, 8, 1, key, 64), -2);
    EXPECT_EQ(ScryptHash("p", 1, "s", 1, 16, 0, 1, key, 64), -2);
    EXPECT_EQ(ScryptHash("p", 1, "s", 1, 16, 8, 0, key, 64), -2);
    EXPECT_EQ(ScryptHash("p", 1, "s", 1, 1, 8, 1, key, 64), -2);
    EXPECT_EQ(ScryptHash("p", 1, "s", 1, 1u << 22, 8, 1, key, 64), -2) << "128 r N beyond 31 bits";
}

struct Argon2Vector
{
    int type;
    const char* tag;
};

// RFC 9106 section 5: 3 passes, 32 KiB, 4 lanes, a secret and associated data.
TEST(KeyDerivationTest, Argon2MatchesRfc9106)
{
    const std::vector<uint8_t> password(32, 0x01), salt(16, 0x02), secret(8, 0x03), ad(12, 0x04);
    const Argon2Vector vectors[] = {
        {kArgon2d, "512b391b6f1162975371d30919734294f868e3be3984f3c1a13a4db9fabe4acb"},
        {kArgon2i, "c814d9d1dc7f37aa13f0d77f2494bda1c8de6b016dd388d29952a4c4672b6ce8"},
        {kArgon2id, "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"},
    };
    for (const Argon2Vector& v : vectors)
    {
        uint8_t tag[32];
        ASSERT_EQ(Argon2HashEx(3, 32, 4, password.data(), password.size(), salt.data(), salt.size(), secret.data(),
                               secret.size(), ad.data(), ad.size(), tag, sizeof(tag), v.type, 0x13),
                  0);
        EXPECT_EQ(test::Hex(tag, 32), v.tag) << "type " << v.type;
    }
}

TEST(KeyDerivationTest, Argon2Limits)
{
    uint8_t tag[32];
    EXPECT_EQ(Argon2Hash(1, 64, 0, "p", 1, "saltsalt", 8, tag, 32, kArgon2id), kArgon2NoParallelism);
    EXPECT_LT(Argon2Hash(0, 64, 1, "p", 1, "saltsalt", 8, tag, 32, kArgon2id), 0);
    // Memory below 8 blocks a lane is raised to that; the result is stable and differs by type.
    uint8_t again[32], other[32];
    // 16 KiB over 4 lanes would be 4 blocks a lane, so the run works with 8 * 4 = 32.
    ASSERT_EQ(Argon2Hash(2, 16, 4, "p", 1, "saltsalt", 8, tag, 32, kArgon2id), 0);
    ASSERT_EQ(Argon2Hash(2, 16, 4, "p", 1, "saltsalt", 8, again, 32, kArgon2id), 0);
    ASSERT_EQ(Argon2Hash(2, 16, 4, "p", 1, "saltsalt", 8, other, 32, kArgon2d), 0);
    EXPECT_EQ(test::Hex(tag, 32), test::Hex(again, 32));
    EXPECT_NE(test::Hex(tag, 32), test::Hex(other, 32));
    // One lane runs on the calling thread; long tags go through H' in 32-byte steps.
    uint8_t longTag[100];
    // 8 blocks for one lane is just enough memory, so nothing is raised; 100 bytes is past the 64
    // that one BLAKE2b can give.
    ASSERT_EQ(Argon2Hash(1, 8, 1, "p", 1, "saltsalt", 8, longTag, sizeof(longTag), kArgon2i), 0);
}

TEST(KeyDerivationTest, Blake2bLongHash)
{
    // Up to 64 bytes it is one BLAKE2b over the length-prefixed input.
    uint8_t out[64], direct[64];
    Blake2bLongHash(out, 32, "abc", 3);
    // The prefix is the wanted output length, not the input length, as four bytes with the low one
    // first: 32 becomes 20 00 00 00.
    const uint8_t prefixed[7] = {32, 0, 0, 0, 'a', 'b', 'c'};
    ASSERT_EQ(Blake2bHash(direct, 32, prefixed, sizeof(prefixed)), 0);
    EXPECT_EQ(test::Hex(out, 32), test::Hex(direct, 32));
    // Longer: the first 32 bytes of V1 = BLAKE2b-64 of the prefixed input lead the output.
    uint8_t longOut[100];
    Blake2bLongHash(longOut, sizeof(longOut), "abc", 3);
    const uint8_t prefixed100[7] = {100, 0, 0, 0, 'a', 'b', 'c'};
    // V1 is made 64 bytes long though only its first half is written out. For 100 bytes, V1 and V2
    // give 32 each and the last hash the remaining 36.
    ASSERT_EQ(Blake2bHash(direct, 64, prefixed100, sizeof(prefixed100)), 0);
    EXPECT_EQ(test::Hex(longOut, 32), test::Hex(direct, 32));
}

TEST(KeyDerivationTest, SecureMemory)
{
    void* p = SecureGetMem(64, true);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(static_cast<uint8_t*>(p)[i], 0);
    // The pointer is taken by reference and set to null, so the caller is not left with the
    // address of freed memory.
    SecureFreeMem(p, 64, true);
    EXPECT_EQ(p, nullptr);
}

} // namespace
} // namespace digests
