/*
 * Runs every hash algorithm through the common front end: create a context by algorithm, update
 * it, and finish it into hex text. A table of known digests gives the expected values, and the
 * Text helper performs the whole sequence for one message, fed at once or in pieces. Other tests
 * force the kernels of the separate cores in turn, feed one very large update, and use a digest
 * class directly. The rest covers the helpers around hashing: checksum file extensions, line
 * hashes and the extraction of hex digits.
 */
#include "digests/Blake2.h"
#include "digests/Blake3.h"
#include "digests/Crc32.h"
#include "digests/DigestTest.h"
#include "digests/Hash.h"
#include "digests/Sha3.h"
#include "digests/Xxh3.h"

#include <gtest/gtest.h>

namespace digests
{
namespace
{

using A = THashAlgorithm;

// One row of expected digests per algorithm. Rows must stand in the order of the THashAlgorithm
// values, because the tests also index the table by number: kVectors[4] is read as the BLAKE3 row.
struct FrontEndVector
{
    A algorithm;
    const char* empty;
    const char* abc;
    const char* million; // a million "a"; null where no published value exists
};

// Published vectors of every algorithm; the text is the digest in byte order, lower case (CRC-32, the
// byte sum and XXH3-128 most significant byte first).
const FrontEndVector kVectors[] = {
    {A::HASH_BLAKE2S, "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9",
     "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982",
     "bec0c0e6cde5b67acb73b81f79a67a4079ae1c60dac9d2661af18e9f8b50dfa5"},
    {A::HASH_BLAKE2SP, "dd0e891776933f43c7d032b08a917e25741f8aa9a12c12e1cac8801500f2ca4f",
     "70f75b58f1fecab821db43c88ad84edde5a52600616cd22517b7bb14d440a7d5", nullptr},
    {A::HASH_BLAKE2B,
     "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b755d"
     "56f"
     "701afe9be2ce",
     "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab"
     "9"
     "2386edd4009923",
     "98fb3efb7206fd19ebf69b6f312cf7b64e3b94dbe1a17107913975a793f177e1d077609d7fba363cbba00d05f7aa4e4fa8715d6428104c0a7"
     "5"
     "643b0ff3fd3eaf"},
    {A::HASH_BLAKE2BP,
     "b5ef811a8038f70b628fa8b294daae7492b1ebe343a80eaabbf1f6ae664dd67b9d90b0120791eab81dc96985f28849f6a305186a85501b405"
     "1"
     "14bfa678df9380",
     "b91a6b66ae87526c400b0a8b53774dc65284ad8f6575f8148ff93dff943a6ecd8362130f22d6dae633aa0f91df4ac89aaff31d0f1b923c898"
     "e"
     "82025dedbdad6e",
     nullptr},
    {A::HASH_BLAKE3, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262",
     "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85",
     "616f575a1b58d4c9797d4217b9730ae5e6eb319d76edef6549b46f4efe31ff8b"},
    {A::HASH_CHECKSUM32, "00000000", "00000126", "05c81a40"},
    {A::HASH_CRC32, "00000000", "352441c2", "dc25bfbc"},
    {A::HASH_HAVAL, "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330",
     "976cd6254c337969e5913b158392a2921af16fca51f5601d486e0a9de01156e7", nullptr},
    {A::HASH_MD4, "31d6cfe0d16ae931b73c59d7e0c089c0", "a448017aaf21d8525fc10ae87aa6729d",
     "bbce80cc6bb65e5c6745e30d4eeca9a4"},
    {A::HASH_MD5, "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72",
     "7707d6ae4e027c70eea2a935c2296f21"},
    {A::HASH_RIPEMD128, "cdf26213a150dc3ecb610f18f6b38b46", "c14a12199c66e4ba84636b0f69144c77",
     "4a7f5723f954eba1216c9d8f6320431f"},
    {A::HASH_RIPEMD160, "9c1185a5c5e9fc54612808977ee8f548b2258d31", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc",
     "52783243c1697bdbe16d37f97f68f08325dc1528"},
    {A::HASH_SFV, "00000000", "352441c2", "dc25bfbc"},
    {A::HASH_SHA1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {A::HASH_SHA224, "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f",
     "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7",
     "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
    {A::HASH_SHA256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {A::HASH_SHA384, "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7",
     "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
    {A::HASH_SHA512,
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a"
     "5"
     "38327af927da3e",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2"
     "a"
     "9ac94fa54ca49f",
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4"
     "e"
     "adb217ad8cc09b"},
    {A::HASH_SHA3_224, "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7",
     "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf",
     "d69335b93325192e516a912e6d19a15cb51c6ed5c15243e7a7fd653c"},
    {A::HASH_SHA3_256, "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a",
     "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532",
     "5c8875ae474a3634ba4fd55ec85bffd661f32aca75c6d699d0cdcb6c115891c1"},
    {A::HASH_SHA3_384,
     "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004",
     "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25",
     "eee9e24d78c1855337983451df97c8ad9eedf256c6334f8e948d252d5e0e76847aa0774ddb90a842190d2c558b4b8340"},
    {A::HASH_SHA3_512,
     "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e30"
     "17"
     "58586281dcd26",
     "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56"
     "5"
     "92f8274eec53f0",
     "3c3a876da14034ab60627c077bb98f7e120a2a5370212dffb3385a18d4f38859ed311d0a9d5141ce9cc5c66ee689b266a8aa18ace8282a0e0"
     "d"
     "b596c90b0a7b87"},
    {A::HASH_TIGER, "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3",
     "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93", "6db0e2729cbead93d715c6a7d36302e9b3cee0d2bc314b41"},
    {A::HASH_XXH3_128, "99aa06d3014798d86001c324468d497f", "06b05ab6733a618578af5f94892f3950",
     "a545df8e384a9579b1fd6fae5285c4eb"},
};

// Hashes one message from creation to text. It returns a string, so it can only use EXPECT macros:
// the ASSERT ones leave with a plain return, which needs a void function. A failed update is thus
// reported and the digest is still compared by the caller.
std::string Text(A algorithm, const std::vector<uint8_t>& data, size_t piece = SIZE_MAX)
{
    THashContext context;
    CreateHashContext(context, algorithm);
    // An empty message still makes one update of length 0 here, and that update has to report
    // success. With a piece size it would make none.
    if (piece == SIZE_MAX)
        EXPECT_TRUE(UpdateHashContext(context, data.data(), static_cast<uint32_t>(data.size())));
    else
        test::FeedInPieces(data, piece,
                           [&](const uint8_t* p, size_t n)
                           { EXPECT_TRUE(UpdateHashContext(context, p, static_cast<uint32_t>(n))); });
    std::string text;
    EXPECT_TRUE(FinishHashContext(context, text));
    // Finishing releases the context and leaves null behind, so whatever a caller needs from the
    // context must be read before that.
    EXPECT_EQ(context, nullptr);
    return text;
}

TEST(HashFrontEndTest, PublishedVectorsOfEveryAlgorithm)
{
    // Stops a new algorithm from going in without its row. The loops that use kVectors[i] rely on
    // this size as well.
    ASSERT_EQ(std::size(kVectors), kHashAlgorithmCount);
    const std::vector<uint8_t> million(1000000, 'a');
    for (const FrontEndVector& v : kVectors)
    {
        const auto name = HashAlgorithmNames[static_cast<size_t>(v.algorithm)];
        EXPECT_EQ(Text(v.algorithm, {}), v.empty) << name;
        EXPECT_EQ(Text(v.algorithm, test::Bytes("abc")), v.abc) << name;
        if (v.million)
        {
            EXPECT_EQ(Text(v.algorithm, million), v.million) << name;
        }
    }
}

TEST(HashFrontEndTest, FinishWithoutInputAndTextLengths)
{
    // Runs one past the last table row on purpose: the value equal to kHashAlgorithmCount must
    // also give a working context, though it has no row to compare with.
    for (size_t i = 0; i <= kHashAlgorithmCount; ++i)
    {
        THashContext context;
        CreateHashContext(context, static_cast<A>(i));
        // Read before finishing, which sets the context to null. One hex digit stands for four
        // bits, so 224 bits make 56 characters.
        const int bits = context->GetHashSize();
        std::string text;
        ASSERT_TRUE(FinishHashContext(context, text));
        EXPECT_EQ(text.size(), static_cast<size_t>(bits / 4)) << i;
        if (i < kHashAlgorithmCount)
        {
            EXPECT_EQ(text, kVectors[i].empty) << i;
        }
    }
    // Leading zeros are kept: the CRC of an empty message is 0 and still prints as eight digits.
    EXPECT_EQ(Text(A::HASH_CRC32, {}).size(), 8u);
    EXPECT_EQ(Text(A::HASH_CHECKSUM32, {}).size(), 8u);
    EXPECT_EQ(Text(A::HASH_SHA512, {}).size(), 128u);
    EXPECT_EQ(Text(A::HASH_BLAKE2B, {}).size(), 128u);
    const std::vector<uint8_t> data = test::Pattern(100000);
    // HASH_BEST has to give the same text as BLAKE3, for input of many chunks and for none.
    EXPECT_EQ(Text(A::HASH_BEST, data), Text(A::HASH_BLAKE3, data));
    EXPECT_EQ(Text(A::HASH_BEST, {}), kVectors[4].empty);
}

// Split feeds equal one feed for every algorithm, with every kernel of every core in turn: 1 MiB in
// uneven pieces and around the block sizes, and a shorter message byte by byte and around 64 bytes.
TEST(HashFrontEndTest, SplitFeedsOnEveryKernel)
{
    // 262,144 bytes. Uneven feeding takes 1 to 39 bytes first, 780 in all, then 65537 and 4097 in
    // turn; the 46th piece is cut to the 52,462 bytes that remain.
    const std::vector<uint8_t> large = test::Pattern(1 << 18);
    const std::vector<uint8_t> small = test::Pattern(70000);
    std::vector<std::string> wholeLarge(kHashAlgorithmCount), wholeSmall(kHashAlgorithmCount);
    for (size_t i = 0; i < kHashAlgorithmCount; ++i)
    {
        // The references are made once, before any kernel is forced. A kernel that is wrong even
        // for a single feed therefore shows up too, not just one that mishandles the seams.
        wholeLarge[i] = Text(static_cast<A>(i), large);
        wholeSmall[i] = Text(static_cast<A>(i), small);
    }
    // One index walks all five kernel lists together. A list that ends early is left alone in the
    // later rounds, and the bound must be no less than the longest list for each kernel to get its
    // turn.
    for (size_t k = 0; k < 4; ++k)
    {
        // The index is checked against each list on its own, since the lists may differ in length.
        // The setter's result is not looked at, so the round goes on whatever it returns.
        if (k < std::size(kCrc32Kernels))
            SetCrc32Kernel(kCrc32Kernels[k]);
        if (k < std::size(kBlake2Kernels))
            SetBlake2Kernel(kBlake2Kernels[k]);
        if (k < std::size(kBlake3Kernels))
            SetBlake3Kernel(kBlake3Kernels[k]);
        if (k < std::size(kXxh3Kernels))
            SetXxh3Kernel(kXxh3Kernels[k]);
        if (k < std::size(kKeccakKernels))
            SetKeccakKernel(kKeccakKernels[k]);
        for (size_t i = 0; i < kHashAlgorithmCount; ++i)
        {
            const auto algorithm = static_cast<A>(i);
            // 512 divides the large message evenly, while 513 goes into it 511 times and leaves a
            // last piece of one byte. The braces give the values one type, which the list in a
            // range-for needs.
            for (size_t piece : {size_t{0}, size_t{512}, size_t{513}})
                EXPECT_EQ(Text(algorithm, large, piece), wholeLarge[i])
                    << HashAlgorithmNames[i] << " in pieces of " << piece << ", kernel set " << k;
            // The shorter message keeps the byte-by-byte feed affordable: it already means 70,000
            // updates per algorithm and round.
            for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{511}})
                EXPECT_EQ(Text(algorithm, small, piece), wholeSmall[i])
                    << HashAlgorithmNames[i] << " in pieces of " << piece << ", kernel set " << k;
        }
    }
    // The forced kernels outlast the contexts, so each core goes back to its own selection here;
    // otherwise later tests would run on the last one set. Failed EXPECTs do not leave the loop
    // early, so this is still reached.
    SelectCrc32Kernel();
    SelectBlake2Compress();
    Blake3SelectKernels();
    SelectXxh3Accumulate();
    SelectKeccakPermutation();
}

// A single update of 512 MiB, whose bit count overflows the SHA-3 core's 32-bit width, still hashes.
TEST(HashFrontEndTest, HugeSingleUpdate)
{
    // 2^29 bytes are 2^32 bits, the first count that no longer fits 32 bits: cut to that width it
    // would be 0. The byte count itself still fits the uint32_t that the update takes.
    const std::vector<uint8_t> zeros(size_t{512} << 20);
    THashContext context;
    CreateHashContext(context, A::HASH_SHA3_224);
    // ASSERT, because a refused update would leave a digest of other input to compare below.
    ASSERT_TRUE(UpdateHashContext(context, zeros.data(), static_cast<uint32_t>(zeros.size())));
    std::string text;
    ASSERT_TRUE(FinishHashContext(context, text));
    EXPECT_EQ(text, "5e2a06923b793af20b08a50819279a0fae79074538ce9e5c6ae2d5f9");
}

TEST(HashFrontEndTest, DigestClassesSelfTestAndRefuseFinishWithoutStart)
{
    // Covers the extra value after the last algorithm as well, as in the text length test.
    for (size_t i = 0; i <= kHashAlgorithmCount; ++i)
    {
        THashContext context;
        CreateHashContext(context, static_cast<A>(i));
        EXPECT_TRUE(context->SelfTest()) << i;
    }
    TDCP_blake3 b3;
    EXPECT_EQ(b3.GetId(), 94);
    EXPECT_EQ(b3.GetAlgorithm(), "BLAKE3");
    uint8_t out[32];
    // A new object is not started, so Final must throw until Init has been called. Each Final ends
    // that state again, and the next message needs its own Init.
    EXPECT_THROW(b3.Final(out), EDCP_hash);
    b3.Init();
    b3.Final(out);
    EXPECT_THROW(b3.Final(out), EDCP_hash) << "finishing clears the started state";
}

TEST(HashFrontEndTest, ChecksumFileExtensions)
{
    // Extensions are matched without regard to case and as a whole: no leading dot, and no mere
    // beginning such as "md". An algorithm's name is not enough either, as "sha3_256" shows.
    EXPECT_TRUE(IsChecksumFileExt("SHA256"));
    EXPECT_TRUE(IsChecksumFileExt("Md5"));
    EXPECT_TRUE(IsChecksumFileExt("xxh128"));
    EXPECT_FALSE(IsChecksumFileExt(".md5"));
    EXPECT_FALSE(IsChecksumFileExt("sha3_256"));
    EXPECT_FALSE(IsChecksumFileExt("md"));
    EXPECT_FALSE(IsChecksumFileExt(""));
    // The extension "sha3" says nothing of the digest size; it stands for the 224-bit variant.
    EXPECT_EQ(ChecksumFileExtToHashAlgorithm("sha3"), A::HASH_SHA3_224);
    EXPECT_EQ(ChecksumFileExtToHashAlgorithm("ShA3"), A::HASH_SHA3_224);
    EXPECT_EQ(ChecksumFileExtToHashAlgorithm("sfv"), A::HASH_SFV);
    EXPECT_EQ(ChecksumFileExtToHashAlgorithm("sha"), A::HASH_SHA1);
    EXPECT_EQ(ChecksumFileExtToHashAlgorithm("BLAKE2BP"), A::HASH_BLAKE2BP);
    for (size_t i = 0; i < kHashAlgorithmCount; ++i)
    {
        // Entries in both tables must be free of ASCII capitals, so a new one has to be written in
        // lower case.
        for (char c : ChecksumFileExtensions[i])
            EXPECT_FALSE(c >= 'A' && c <= 'Z');
        for (char c : HashAlgorithmNames[i])
            EXPECT_FALSE(c >= 'A' && c <= 'Z');
    }
}

TEST(HashFrontEndTest, HashLineSwitches)
{
    // The first switch ignores case and the second ignores white space. With both on, the spaces
    // and the tab drop out and B becomes b, which leaves the plain bytes "ab".
    EXPECT_EQ(HashLine(" a\tB ", true, true), HashLine("ab", false, false));
    EXPECT_EQ(HashLine("ab", false, false), 0x9E83486Du); // zlib's CRC-32 of "ab"
    EXPECT_NE(HashLine("a b", false, false), HashLine("ab", false, false));
    // Each switch works alone: ignoring case keeps the space, and ignoring white space keeps the
    // capitals, as the last check of this group shows.
    EXPECT_NE(HashLine("a b", true, false), HashLine("ab", true, false));
    EXPECT_EQ(HashLine("a b", false, true), HashLine("ab", false, false));
    EXPECT_NE(HashLine("AB", false, true), HashLine("ab", false, false));
    // UTF-8 letters fold too: "ÄÖ Ж" and "äöж".
    EXPECT_EQ(HashLine("\xC3\x84\xC3\x96 \xD0\x96", true, true), HashLine("\xC3\xA4\xC3\xB6\xD0\xB6", false, false));
    // Beyond Latin, Greek and Cyrillic as well: Armenian "Ա", Georgian "Ა", full-width "Ａ".
    EXPECT_EQ(HashLine("\xD4\xB1\xE1\xB2\x90\xEF\xBC\xA1", true, false),
              HashLine("\xD5\xA1\xE1\x83\x90\xEF\xBD\x81", false, false));
}

TEST(HashFrontEndTest, ExtractHexDigits)
{
    // Keeps hex digits in their order and their case and drops everything else. A "0x" prefix is
    // not recognised as such: only the x goes, and its 0 stays in the result.
    EXPECT_EQ(ExtractHexDigits("0xF-e"), "0Fe");
    EXPECT_EQ(ExtractHexDigits("  AB:cd 12\tgG "), "ABcd12");
    EXPECT_EQ(ExtractHexDigits(""), "");
}

} // namespace
} // namespace digests
