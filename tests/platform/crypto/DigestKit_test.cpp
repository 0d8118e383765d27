/*
 * Checks message digests and the Rijndael and Blowfish ciphers against known answers. Digest takes
 * a KitDigest from creation through Update to Finish and returns lower-case hex, the form the
 * tables use, so results compare as plain strings. Further digest tests require that neither the
 * way the data is cut up nor earlier use of the object affects the result. The cipher tests set a
 * key first, encrypt one block, compare it and decrypt it back; key lengths a cipher does not take
 * must be refused and leave it unable to encrypt.
 */
#include "platform/crypto/DigestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace crypto
{
namespace
{

// Writes two digits per byte, the high half first, so 0x0f becomes "0f". The digits have to be
// lower case because the expected values are compared as text.
std::string Hex(const uint8_t* p, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += {kDigits[p[i] >> 4], kDigits[p[i] & 15]};
    return s;
}

// The word "million" in the table stands for a million letters "a", not for its own seven
// characters.
std::vector<uint8_t> Message(const std::string& m)
{
    if (m == "million")
        return std::vector<uint8_t>(1000000, 'a');
    return {m.begin(), m.end()};
}

// A piece of 0 feeds everything in one call, which for an empty message is a call of length 0. Any
// other piece size cuts the data up, and the last piece is shorter if the size does not divide
// evenly.
std::string Digest(KitAlgorithm algorithm, const std::vector<uint8_t>& data, size_t piece = 0)
{
    std::unique_ptr<KitDigest> d = CreateKitDigest(algorithm);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // string, so the null case is left by hand.
    EXPECT_NE(d, nullptr);
    if (!d)
        return {};
    if (piece == 0)
        d->Update(data.data(), data.size());
    else
        for (size_t pos = 0; pos < data.size(); pos += piece)
            d->Update(data.data() + pos, std::min(piece, data.size() - pos));
    // Finish gets a bare pointer and no length, so the buffer must be sized from DigestSize
    // beforehand.
    std::vector<uint8_t> out(d->DigestSize());
    d->Finish(out.data());
    return Hex(out.data(), out.size());
}

struct KitVector
{
    KitAlgorithm algorithm;
    const char* message;
    const char* digest;
};

// The published vectors of each algorithm (RFC 1320, RFC 1321, FIPS 180, the RIPEMD, Tiger and HAVAL
// authors' lists); the million-"a" values of SHA-2, RIPEMD-160, MD4 and Tiger also agree with rhash and
// Python's hashlib.
const KitVector kVectors[] = {
    {KitAlgorithm::Md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {KitAlgorithm::Md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
    {KitAlgorithm::Md4, "million", "bbce80cc6bb65e5c6745e30d4eeca9a4"},
    {KitAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {KitAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {KitAlgorithm::Md5, "million", "7707d6ae4e027c70eea2a935c2296f21"},
    {KitAlgorithm::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {KitAlgorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {KitAlgorithm::Sha1, "million", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {KitAlgorithm::Sha224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
    {KitAlgorithm::Sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {KitAlgorithm::Sha224, "million", "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
    {KitAlgorithm::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {KitAlgorithm::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {KitAlgorithm::Sha256, "million", "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {KitAlgorithm::Sha384, "",
     "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {KitAlgorithm::Sha384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {KitAlgorithm::Sha384, "million",
     "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
    {KitAlgorithm::Sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a"
     "5"
     "38327af927da3e"},
    {KitAlgorithm::Sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2"
     "a"
     "9ac94fa54ca49f"},
    {KitAlgorithm::Sha512, "million",
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4"
     "e"
     "adb217ad8cc09b"},
    {KitAlgorithm::Ripemd128, "", "cdf26213a150dc3ecb610f18f6b38b46"},
    {KitAlgorithm::Ripemd128, "a", "86be7afa339d0fc7cfc785e72f578d33"},
    {KitAlgorithm::Ripemd128, "abc", "c14a12199c66e4ba84636b0f69144c77"},
    {KitAlgorithm::Ripemd128, "message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
    {KitAlgorithm::Ripemd128, "million", "4a7f5723f954eba1216c9d8f6320431f"},
    {KitAlgorithm::Ripemd160, "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {KitAlgorithm::Ripemd160, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {KitAlgorithm::Ripemd160, "million", "52783243c1697bdbe16d37f97f68f08325dc1528"},
    {KitAlgorithm::Tiger, "", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
    {KitAlgorithm::Tiger, "abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
    {KitAlgorithm::Tiger, "million", "6db0e2729cbead93d715c6a7d36302e9b3cee0d2bc314b41"},
    {KitAlgorithm::Haval, "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
    {KitAlgorithm::Checksum32, "", "00000000"},
    {KitAlgorithm::Checksum32, "abc", "00000126"},
    {KitAlgorithm::Checksum32, "million", "05c81a40"},
};

TEST(DigestKitTest, PublishedVectors)
{
    // The Checksum32 values can be checked by hand, as they are the sum of the bytes: "abc" is 97
    // + 98 + 99 = 294 = 0x126, and a million times 97 is 0x05c81a40.
    for (const KitVector& v : kVectors)
        EXPECT_EQ(Digest(v.algorithm, Message(v.message)), v.digest)
            << static_cast<int>(v.algorithm) << " of \"" << v.message << "\"";
}

TEST(DigestKitTest, SplitFeedsAndRestart)
{
    std::vector<uint8_t> data(1 << 20);
    // The pattern repeats after 251 bytes, which is no multiple of a block length, so neighbouring
    // 64 or 128 byte blocks differ and a block repeated in place of the next one shows in the
    // digests.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i % 251);
    // The loop relies on Checksum32 being the last enumerator and on the values running from 0
    // without gaps. An algorithm placed after it would not be tested here.
    for (int a = 0; a <= static_cast<int>(KitAlgorithm::Checksum32); ++a)
    {
        const auto algorithm = static_cast<KitAlgorithm>(a);
        const std::string whole = Digest(algorithm, data);
        // The sizes lie just below, at and just above 64, 128 and 512, where an internal buffer is
        // nearly full, exactly full or spills over. 100003 passes many blocks in one call and
        // leaves a remainder.
        for (size_t piece : {1, 63, 64, 65, 127, 128, 129, 511, 512, 513, 100003})
        {
            // Single bytes are fed for the first 65536 bytes only, to save about a million calls
            // per algorithm. The shorter data has another digest than the whole, so it is compared
            // with its own.
            if (piece == 1 && data.size() > 65536)
            {
                const std::vector<uint8_t> small(data.begin(), data.begin() + 65536);
                EXPECT_EQ(Digest(algorithm, small, 1), Digest(algorithm, small)) << a;
                continue;
            }
            EXPECT_EQ(Digest(algorithm, data, piece), whole) << a << " in pieces of " << piece;
        }
        // A finished object starts over.
        std::unique_ptr<KitDigest> d = CreateKitDigest(algorithm);
        ASSERT_NE(d, nullptr);
        std::vector<uint8_t> out(d->DigestSize());
        // If anything of "junk" or its length were left after Start, the second digest would
        // differ from that of the data alone.
        d->Update("junk", 4);
        d->Finish(out.data());
        d->Start();
        d->Update(data.data(), data.size());
        d->Finish(out.data());
        EXPECT_EQ(Hex(out.data(), out.size()), whole) << a;
    }
}

TEST(DigestKitTest, RijndaelFips197)
{
    uint8_t key[32];
    // The key bytes count up from 0, and the three cases use the first 16, 24 or 32 of them.
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<uint8_t>(i);
    const uint8_t plain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    struct
    {
        size_t keyLength;
        const char* cipher;
    } const cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                       {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                       {32, "8ea2b7ca516745bfeafc49904b496089"}};
    for (const auto& c : cases)
    {
        Rijndael aes;
        ASSERT_TRUE(aes.SetKey(key, c.keyLength));
        uint8_t out[16], back[16];
        ASSERT_TRUE(aes.EncryptBlock(plain, out));
        EXPECT_EQ(Hex(out, 16), c.cipher);
        ASSERT_TRUE(aes.DecryptBlock(out, back));
        EXPECT_EQ(Hex(back, 16), Hex(plain, 16));
    }
    Rijndael aes;
    // A length of 20 is refused. This object never had a key, so encrypting must return false as
    // well.
    EXPECT_FALSE(aes.SetKey(key, 20));
    uint8_t out[16];
    EXPECT_FALSE(aes.EncryptBlock(plain, out)) << "no key set";
}

// The reverse of Hex: two digits make a byte, so "f0" gives the single byte 240. An odd digit at
// the end is dropped, and a pair that does not start with a hex digit makes std::stoi throw.
std::vector<uint8_t> Unhex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Eric Young's published vectors: fixed-length keys, then one key cut to several lengths.
TEST(DigestKitTest, BlowfishPublishedVectors)
{
    // The length of the key text sets the key length: 8 bytes in the first four cases, then 1, 16
    // and 24. The digits must be lower case, since cipher and decrypted plain text are compared
    // with Hex output.
    struct
    {
        const char* key;
        const char* plain;
        const char* cipher;
    } const cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
        {"f0", "fedcba9876543210", "f9ad597c49db005e"},
        {"f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210", "93142887ee3be15c"},
        {"f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210", "05044b62fa52d080"},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> key = Unhex(c.key), plain = Unhex(c.plain);
        Blowfish bf;
        ASSERT_TRUE(bf.SetKey(key.data(), key.size())) << c.key;
        uint8_t out[8], back[8];
        ASSERT_TRUE(bf.EncryptBlock(plain.data(), out));
        EXPECT_EQ(Hex(out, 8), c.cipher) << c.key;
        ASSERT_TRUE(bf.DecryptBlock(out, back));
        EXPECT_EQ(Hex(back, 8), c.plain);
    }
}

// A key whose tables repeat an entry, which libgcrypt calls weak: still a key like any other, its
// cipher text as another implementation gives it.
TEST(DigestKitTest, BlowfishTakesAKeyWhoseTablesRepeatAnEntry)
{
    // The two parts join to 112 digits, which is 56 bytes, the longest key Blowfish takes here.
    const std::vector<uint8_t> key = Unhex("2e299871804a8bd52656d776c479939a76d9d1c358db06d51d77e9465e0912703f050b65"
                                           "9299b8c2cc8d64861cf8376e5c9a566af61b16c1");
    Blowfish bf;
    // SetKey has to return true; refusing such a key would make data encrypted with it unreadable.
    ASSERT_TRUE(bf.SetKey(key.data(), key.size()));
    const uint8_t plain[8] = {};
    uint8_t out[8], back[8];
    ASSERT_TRUE(bf.EncryptBlock(plain, out));
    EXPECT_EQ(Hex(out, 8), "7fe3afb9bad5d6e7");
    ASSERT_TRUE(bf.DecryptBlock(out, back));
    EXPECT_EQ(Hex(back, 8), "0000000000000000");
}

TEST(DigestKitTest, BlowfishTakesKeysUpTo56Bytes)
{
    uint8_t key[57] = {};
    // Both ends of the range are tested: 56 bytes are taken, 57 and 0 are refused. The 56-byte key
    // goes to a temporary object so that bf never holds a key, which the last check depends on.
    EXPECT_TRUE(Blowfish().SetKey(key, 56));
    Blowfish bf;
    EXPECT_FALSE(bf.SetKey(key, 57));
    EXPECT_FALSE(bf.SetKey(key, 0));
    uint8_t block[8] = {}, out[8];
    EXPECT_FALSE(bf.EncryptBlock(block, out)) << "no key set";
}

} // namespace
} // namespace crypto
