/*
 * Checks the BLAKE3 implementation against fixed digests, once for each kernel in kBlake3Kernels.
 * The fixture forces one kernel before a test and goes back to the selected default afterwards;
 * that choice lies outside the hash state, so the test bodies never name it. Digest comparisons go
 * through a helper that runs init, update and final on a fresh state, while the output tests drive
 * a state by hand to see what final leaves behind.
 */
#include "digests/Blake3.h"
#include "digests/DigestTest.h"

#include <gtest/gtest.h>

namespace digests
{
namespace
{

// SIZE_MAX means one update with the whole input, because 0 is taken: FeedInPieces reads it as
// uneven pieces. Empty input gets one update of length 0 in the first case and no update at all in
// the second.
std::string Blake3(const std::vector<uint8_t>& data, size_t piece = SIZE_MAX)
{
    TBlake3State s;
    Blake3Init(s);
    if (piece == SIZE_MAX)
        Blake3Update(s, data.data(), data.size());
    else
        test::FeedInPieces(data, piece, [&](const uint8_t* p, size_t n) { Blake3Update(s, p, n); });
    uint8_t out[32];
    Blake3Final(s, out, 32);
    return test::Hex(out, 32);
}

struct Blake3Vector
{
    size_t length;
    const char* digest;
};

// The test pattern at the chunk, block and subtree boundaries; these agree with b3sum (and the
// published BLAKE3 test vectors, which use the same pattern).
const Blake3Vector kVectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {63, "e9bc37a594daad83be9470df7f7b3798297c3d834ce80ba85d6e207627b7db7b"},
    {64, "4eed7141ea4a5cd4b788606bd23f46e212af9cacebacdc7d1f4c6dc7f2511b98"},
    {65, "de1e5fa0be70df6d2be8fffd0e99ceaa8eb6e8c93a63f2d8d1c30ecb6b263dee"},
    {511, "7469b385b5290a1011288fc80a7fdb8677497dbc1d3b6daf93667725f68708f5"},
    {512, "87aa0321ee04decf72d6fe8d5799d6216db538c0da4a367d6d456643e9ea7994"},
    {513, "8e89cd63966193dfaecf124fe5893bf609aba748067b321afadc974d58374498"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {16385, "1dabe216be2578830263b049de1639f39f05a4da616b9b78c7a5e4e41662fd1f"},
    {31745, "5c80ce0c3bbe9a6f432a1c6c2ccbde45923d23249386988a30f512d23919eb98"},
    {100000, "d93c23eedaf165a7e0be908ba86f1a7a520d568d2d13cde787c8580c5c72cc54"},
    {1048577, "2f053cd7472cf0cd2f9adaf45c1180255b91b9a865404a63671a0ee5f792ed33"},
};

class Blake3KernelTest : public testing::TestWithParam<Blake3Kernel>
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, but TearDown still runs, so the
        // kernel choice is reset on that path too.
        if (!SetBlake3Kernel(GetParam()))
            GTEST_SKIP() << "the processor lacks this kernel";
    }
    void TearDown() override { Blake3SelectKernels(); }
};

TEST_P(Blake3KernelTest, TreeBoundaries)
{
    // BLAKE3 splits its input into chunks of 1024 bytes and those into blocks of 64. Length 1025
    // therefore opens a second chunk with a single byte, and 31745 = 31 * 1024 + 1 does the same
    // for the 32nd.
    for (const Blake3Vector& v : kVectors)
        EXPECT_EQ(Blake3(test::Pattern(v.length)), v.digest) << v.length << " bytes";
    EXPECT_EQ(Blake3(test::Bytes("abc")), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

TEST_P(Blake3KernelTest, SplitFeedsGiveTheSameDigest)
{
    for (size_t length : {size_t{16385}, size_t{100000}, size_t{1048577}})
    {
        const std::vector<uint8_t> data = test::Pattern(length);
        const std::string whole = Blake3(data);
        for (size_t piece : test::kPieceSizes)
            EXPECT_EQ(Blake3(data, piece), whole) << length << " bytes in pieces of " << piece;
        // One byte short of a chunk: the first two pieces end at 1023 and 2046, so the seam moves
        // back by a byte from chunk to chunk.
        EXPECT_EQ(Blake3(data, 1023), whole) << length << " bytes in pieces of 1023";
    }
}

TEST_P(Blake3KernelTest, ExtendableOutput)
{
    const std::vector<uint8_t> data = test::Pattern(100000);
    TBlake3State s;
    Blake3Init(s);
    Blake3Update(s, data.data(), data.size());
    // Three output blocks of 64 bytes and 8 bytes of a fourth. The first 32 bytes equal the
    // table's digest for length 100000, as longer output only extends shorter output.
    uint8_t out[200];
    Blake3Final(s, out, sizeof(out));
    EXPECT_EQ(
        test::Hex(out, sizeof(out)),
        "d93c23eedaf165a7e0be908ba86f1a7a520d568d2d13cde787c8580c5c72cc54902b765d0e69ff7f278ef2f8bb839b673f0db20afa"
        "0566c78965ad819674822fd11a507251555fc6daec7437074bc7b7307dfe122411b3676a932b5b0360d5ad495f8e7431d3d025fac5"
        "b4e955ce893a3504f2569f838eea47cf1bb21c4ae659db522f057d150ff636eaec5a7030c7121abd2ae80168c6a1d2a73f2b621217"
        "d3419408450df5d7ccc3cf150a0413071cf176bf4e856a096ec4886de61cbef903bd6f13d94785a68f");
    // Taken at a position, twice, from the unchanged state.
    uint8_t part[37];
    // Bytes 32 to 68 cross the block edge at 64; the read at 101 below starts inside the second
    // block and crosses the edge at 128.
    Blake3FinalAt(s, 32, part, sizeof(part));
    EXPECT_EQ(test::Hex(part, sizeof(part)), test::Hex(out + 32, sizeof(part)));
    Blake3FinalAt(s, 101, part, sizeof(part));
    EXPECT_EQ(test::Hex(part, sizeof(part)), test::Hex(out + 101, sizeof(part)));
    uint8_t none = 0x5A;
    Blake3Final(s, &none, 0);
    EXPECT_EQ(none, 0x5A);
}

TEST_P(Blake3KernelTest, InputAfterOutput)
{
    const std::vector<uint8_t> data = test::Pattern(2049);
    TBlake3State s;
    Blake3Init(s);
    // Stops one byte into the second chunk, so final has to join an unfinished chunk to a finished
    // one without storing the result in the state. If it did, the digest over all 2049 bytes below
    // would come out wrong.
    Blake3Update(s, data.data(), 1025);
    uint8_t first[32];
    Blake3Final(s, first, 32);
    EXPECT_EQ(test::Hex(first, 32), "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444");
    Blake3Update(s, data.data() + 1025, data.size() - 1025);
    uint8_t second[32];
    Blake3Final(s, second, 32);
    EXPECT_EQ(test::Hex(second, 32), "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030");
}

INSTANTIATE_TEST_SUITE_P(Kernels, Blake3KernelTest, testing::ValuesIn(kBlake3Kernels));

} // namespace
} // namespace digests
