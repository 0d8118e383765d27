/*
 * Checks the SHA-3 code against known digests under each Keccak kernel the processor can run, then
 * checks result codes and trailing bits under whichever kernel is selected. A message goes through
 * Sha3Init, Sha3Update and a final call, whole or cut into pieces, and the output is compared as
 * hex text. The kernel is a setting shared by the whole process, so the fixture sets it before
 * each test and calls SelectKeccakPermutation afterwards.
 */
#include "digests/DigestTest.h"
#include "digests/Sha3.h"

#include <gtest/gtest.h>

namespace digests
{
namespace
{

// The default piece size, SIZE_MAX, means one update with the whole message; with any other size
// each chunk from FeedInPieces becomes one update. The checks are EXPECT_EQ because ASSERT_EQ
// returns without a value and won't compile in a function that returns a string.
std::string Sha3(int type, const std::vector<uint8_t>& data, size_t piece = SIZE_MAX)
{
    TSha3State s;
    EXPECT_EQ(Sha3Init(s, type), kSha3Success);
    if (piece == SIZE_MAX)
        EXPECT_EQ(Sha3Update(s, data.data(), static_cast<uint32_t>(data.size())), kSha3Success);
    else
        test::FeedInPieces(data, piece,
                           [&](const uint8_t* p, size_t n)
                           { EXPECT_EQ(Sha3Update(s, p, static_cast<uint32_t>(n)), kSha3Success); });
    // Room for the longest fixed digest, 512 bits. fixedOutputLength counts bits, so type 0 gives
    // 224 / 8 = 28 bytes, or 56 hex digits.
    uint8_t out[64];
    EXPECT_EQ(Sha3Final(s, out), kSha3Success);
    return test::Hex(out, s.fixedOutputLength / 8);
}

struct Sha3Vector
{
    // 0 to 3 in this table, with digests of 28, 32, 48 and 64 bytes.
    int type;
    std::string message; // "pattern" stands for 100,000 bytes of the test pattern
    const char* digest;
};

// FIPS 202 examples for "" and "abc"; the million-"a" and pattern values agree with Python's hashlib.
const Sha3Vector kVectors[] = {
    {0, "", "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
    {0, "abc", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
    {1, "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
    {1, "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
    {2, "", "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004"},
    {2, "abc", "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
    {3, "",
     "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e30"
     "175"
     "8586281dcd26"},
    {3, "abc",
     "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56"
     "5"
     "92f8274eec53f0"},
    {3, "million",
     "3c3a876da14034ab60627c077bb98f7e120a2a5370212dffb3385a18d4f38859ed311d0a9d5141ce9cc5c66ee689b266a8aa18ace8282a0e0"
     "d"
     "b596c90b0a7b87"},
    {0, "pattern", "98c0926f75e7c1907450b43b5d3c50ebff848a33d554f4e8764f0dbe"},
    {1, "pattern", "b751df62942bc84db9f6a5c2def78558162c2857d5b126d7a2e56a0a357cdf62"},
    {2, "pattern", "1c771bd5027191aa0d06ae42f555c94d98f68b6059da56881f6bab6b183ec9371be7717e9c3e9c67eca086f29124f57d"},
    {3, "pattern",
     "04ffdd636dc25b3e900d12778cacbbd5c98300786b0b83e5c34b088bd2aa201f3fc41dbe4c0e30cc6fa1c60e28354a02942b7ddf9e7a2f863"
     "e"
     "c6494472f1de47"},
};

// Expands the two names that stand for long inputs. Other text is hashed as its own bytes, so ""
// gives an empty message.
std::vector<uint8_t> Message(const std::string& m)
{
    if (m == "million")
        return std::vector<uint8_t>(1000000, 'a');
    if (m == "pattern")
        return test::Pattern(100000);
    return test::Bytes(m);
}

class Sha3KernelTest : public testing::TestWithParam<KeccakKernel>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a kernel this processor can't
        // run shows as skipped, not failed.
        if (!SetKeccakKernel(GetParam()))
            GTEST_SKIP() << "the processor lacks this kernel";
    }
    // Runs after a skipped or failed test too, so a forced kernel doesn't stay in place for the
    // tests that follow.
    void TearDown() override { SelectKeccakPermutation(); }
};

TEST_P(Sha3KernelTest, PublishedVectorsWholeAndInPieces)
{
    for (const Sha3Vector& v : kVectors)
    {
        const std::vector<uint8_t> data = Message(v.message);
        EXPECT_EQ(Sha3(v.type, data), v.digest) << v.type << " " << v.message;
        if (v.message != "pattern")
            continue;
        // The way the input is cut must not change the digest. The pattern is long enough to span
        // many Keccak blocks.
        for (size_t piece : test::kPieceSizes)
            EXPECT_EQ(Sha3(v.type, data, piece), v.digest) << v.type << " in pieces of " << piece;
    }
}

TEST_P(Sha3KernelTest, ShakeSqueezesAnyLength)
{
    const std::vector<uint8_t> data = test::Pattern(100000);
    TSha3State s;
    ASSERT_EQ(Sha3Init(s, 5), kSha3Success);
    ASSERT_EQ(Sha3Update(s, data.data(), static_cast<uint32_t>(data.size())), kSha3Success);
    // 200 bytes exceed the rate of both SHAKE functions (168 and 136 bytes), so the squeeze has to
    // permute again to produce the tail.
    uint8_t out[200];
    // The two zeros add no trailing bits. The output length is in bits: 8 * 200 = 1600.
    ASSERT_EQ(Sha3FinalBitsLsb(s, 0, 0, out, 8 * sizeof(out)), kSha3Success);
    EXPECT_EQ(
        test::Hex(out, sizeof(out)),
        "1881aed1179964f22eeb159c42f3d19a305178fc396b437c8f8214eb8bea80aa0948be5ac01df755724e7fe83317c646fd4df48af9"
        "4a5fd6be534d95b1f54aa649b0611ba0a6bb724f000f8ed29c071cc47bee544e2c0c6c2e612e343b8ce2cc568b5d306498f14fd704"
        "30cb2d9e56d02fc9c3465be1e16c76f41ed885dd0c9a243b2be5856c03630fd579d030bc9b5257a0dfec19c5b9d61c25715f54fdfa"
        "ca320dfde27bad47d307cb96d60c57490bc1a1b5e44a7e2242e61d21e2d95eb7787a3635c0201266c5");
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha3KernelTest, testing::ValuesIn(kKeccakKernels));

TEST(Sha3Test, ResultCodes)
{
    TSha3State s;
    // Type 4 can be started but has no output length of its own, so Sha3Final reports that with a
    // separate code.
    ASSERT_EQ(Sha3Init(s, 4), kSha3Success);
    uint8_t out[64];
    EXPECT_EQ(Sha3Final(s, out), kSha3NoFixedLength);

    // An unknown type also marks the state as failed, so the valid update after it is refused. A
    // later successful Sha3Init makes the same state usable again.
    EXPECT_EQ(Sha3Init(s, 6), kSha3Failure);
    EXPECT_EQ(Sha3Update(s, "a", 1), kSha3Failure);

    // Failures are remembered: after an update of 512 MiB (8 * count overflows 32 bits) every call fails.
    ASSERT_EQ(Sha3Init(s, 1), kSha3Success);
    // 8 * 0x20000000 is 2^32, which wraps to 0. The refusal must come before the input is read, as
    // out holds only 64 bytes.
    EXPECT_EQ(Sha3Update(s, out, 0x20000000u), kSha3Failure);
    EXPECT_EQ(Sha3Update(s, "a", 1), kSha3Failure);
    EXPECT_EQ(Sha3Final(s, out), kSha3Failure);

    // No input once squeezing has begun.
    ASSERT_EQ(Sha3Init(s, 1), kSha3Success);
    ASSERT_EQ(Sha3Final(s, out), kSha3Success);
    EXPECT_EQ(Sha3Update(s, "a", 1), kSha3Failure);
}

// Trailing bits: the 5-bit message 11001 (NIST's example for SHA3-224 of a 5-bit message) given
// from the high end of a byte equals the same bits given least significant first.
TEST(Sha3Test, TrailingBitsInBothOrders)
{
    TSha3State a, b, c;
    uint8_t da[28], db[28], dc[28];
    ASSERT_EQ(Sha3Init(a, 0), kSha3Success);
    // 0xC8 is 11001000, so its top five bits are 11001.
    ASSERT_EQ(Sha3FinalBits(a, 0xC8, 5, da, 224), kSha3Success);
    ASSERT_EQ(Sha3Init(b, 0), kSha3Success);
    // 0x13 is 00010011; read from bit 0 upwards, its five low bits give 1, 1, 0, 0, 1.
    ASSERT_EQ(Sha3FinalBitsLsb(b, 0x13, 5, db, 224), kSha3Success);
    ASSERT_EQ(Sha3Init(c, 0), kSha3Success);
    const uint8_t byte = 0xC8;
    // The third route takes the partial byte as an update, high end first, and leaves Sha3Final no
    // bits to add.
    ASSERT_EQ(Sha3UpdateBits(c, &byte, 5), kSha3Success);
    ASSERT_EQ(Sha3Final(c, dc), kSha3Success);
    EXPECT_EQ(test::Hex(da, 28), "ffbad5da96bad71789330206dc6768ecaeb1b32dca6b3301489674ab");
    EXPECT_EQ(test::Hex(db, 28), test::Hex(da, 28));
    EXPECT_EQ(test::Hex(dc, 28), test::Hex(da, 28));
}

} // namespace
} // namespace digests
