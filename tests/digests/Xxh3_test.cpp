/*
 * Checks the 128-bit XXH3 hash against one table of reference values, under each kernel the
 * processor can run. Each length is hashed in a single call and then as a stream in several piece
 * sizes, and both must give the same text. The kernel is shared by the whole process, so the
 * fixture sets it before each test and calls SelectXxh3Accumulate afterwards.
 */
#include "digests/DigestTest.h"
#include "digests/Xxh3.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace digests
{
namespace
{

// The canonical text: the high 64 bits, then the low 64 bits, each most significant first.
std::string Canonical(const TXxh128Hash& h)
{
    // 32 hex digits and the terminating null. The zero padding matters: the digest for 1,000,000
    // bytes starts with 00.
    char text[33];
    std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return text;
}

struct Xxh3Vector
{
    // Number of bytes of the test pattern to hash.
    size_t length;
    const char* digest;
};

// The test pattern at every short-input path boundary and across the stripe, block and buffer sizes;
// these agree with xxhsum -H2.
const Xxh3Vector kVectors[] = {
    {0, "99aa06d3014798d86001c324468d497f"},       {1, "a6cd5e9392000f6ac44bdff4074eecdb"},
    {3, "e3b55f57945a17cf5f4299fc161c9cbb"},       {4, "eb70bf5fc779e9e6a6111d53e80a3db5"},
    {8, "e1e4432a62217fe4cfd50c61c8bb98c1"},       {9, "16c769d83e4aebce907931979dca3746"},
    {16, "72950631827607e2842812cc870dcae2"},      {17, "685bc458b37d057fc06e233df7729217"},
    {32, "25e7c9b3424ceed2457d9566b6fcd697"},      {33, "02175c3aabb00637e08d84951339de86"},
    {64, "9c6e140a465545e590c1971ddb04ce74"},      {65, "ebedf05eeadc28f11aee64a1615de88f"},
    {96, "c57556e9ccb97efa6e53ab55b4f5558b"},      {97, "9b09227e063da5a25b3284a61f91e97d"},
    {128, "14792fc3af88dc6c05321a0b64d67b41"},     {129, "dd5e74ac6b45f54ebc30b63382b09a3b"},
    {240, "65b5be86da5540e7c92b68e16f83bbb6"},     {241, "1da1cb61bcb8a2a102e8cd95421c6d02"},
    {255, "65652759c081c563074191baf9c49567"},     {256, "96c36c85d00e5bc544f5d90dacde463a"},
    {257, "8c650dc0594ae28188fc3f7934a6c9be"},     {1024, "d0ac1f7b93bf57b9e5d78bafa45b2aa5"},
    {1025, "2882ebca04ec915ce95c42288f28186e"},    {16384, "89f77cad30e7b59d168f7fb4781d0831"},
    {16385, "7f1012a369696b6dfea38d9173737a4b"},   {100000, "54182c58bbb1337c42c23aeead96750d"},
    {1000000, "00d4a9d9f77c7d2ddf99c4163891c544"},
};

class Xxh3KernelTest : public testing::TestWithParam<Xxh3Kernel>
{
protected:
    void SetUp() override
    {
        if (!SetXxh3Kernel(GetParam()))
            GTEST_SKIP() << "the processor lacks this kernel";
    }
    void TearDown() override { SelectXxh3Accumulate(); }
};

TEST_P(Xxh3KernelTest, ReferenceValuesWholeAndInPieces)
{
    TXxh3State* s = Xxh3CreateState();
    ASSERT_NE(s, nullptr);
    // The state must start on a 64-byte boundary, which is more than plain malloc guarantees.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % 64, 0u);
    for (const Xxh3Vector& v : kVectors)
    {
        const std::vector<uint8_t> data = test::Pattern(v.length);
        EXPECT_EQ(Canonical(Xxh3Hash128(data.data(), data.size())), v.digest) << v.length << " bytes at once";
        // 63 to 65 lie around one 64-byte stripe and 511 to 513 around eight, so updates end just
        // before, on and just after a stripe boundary.
        for (size_t piece : {size_t{1}, size_t{100}, size_t{63}, size_t{64}, size_t{65}, size_t{511}, size_t{512},
                             size_t{513}, size_t{0}})
        {
            // Leaves out single-byte updates for the 100,000 and 1,000,000 byte entries.
            if (piece == 1 && v.length > 20000)
                continue; // covered by the 100-byte pieces
            // One state serves all lengths and piece sizes. As a digest doesn't clear it, the
            // input of the previous round would otherwise count towards this one.
            Xxh3Reset(*s);
            test::FeedInPieces(data, piece, [&](const uint8_t* p, size_t n) { Xxh3Update(*s, p, n); });
            ASSERT_EQ(Canonical(Xxh3Digest128(*s)), v.digest) << v.length << " bytes in pieces of " << piece;
            // A digest leaves the state as it was.
            ASSERT_EQ(Canonical(Xxh3Digest128(*s)), v.digest);
        }
    }
    Xxh3FreeState(s);
    // Freeing null must be accepted, as it is with free.
    Xxh3FreeState(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Xxh3KernelTest, testing::ValuesIn(kXxh3Kernels));

} // namespace
} // namespace digests
