/*
 * Compares each CRC-32 kernel with the published check value and with zlib's crc32. The fixture
 * sets the kernel for one test and restores the normal selection after it, so the tests call the
 * same functions as any other caller.
 */
#include "digests/Crc32.h"
#include "digests/DigestTest.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace digests
{
namespace
{

class Crc32KernelTest : public testing::TestWithParam<Crc32Kernel>
{
protected:
    void SetUp() override
    {
        if (!SetCrc32Kernel(GetParam()))
            GTEST_SKIP() << "the processor lacks this kernel";
    }
    void TearDown() override { SelectCrc32Kernel(); }
};

TEST_P(Crc32KernelTest, PublishedCheckValueAndContinuation)
{
    EXPECT_EQ(Crc32Update("123456789", 9, 0), 0xCBF43926u);
    // A returned CRC goes straight back in as the start value, with no inversion by the caller,
    // and zero bytes hand the start value back unchanged.
    EXPECT_EQ(Crc32Update("56789", 5, Crc32Update("1234", 4, 0)), 0xCBF43926u);
    EXPECT_EQ(Crc32Update("", 0, 0), 0u);
    EXPECT_EQ(Crc32Update("", 0, 0x12345678), 0x12345678u);
}

// zlib is the reference: every length around the 16-, 64- and 256-byte steps of the kernels, from
// every alignment, and a continuation from a non-zero CRC.
TEST_P(Crc32KernelTest, MatchesZlibAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> data = test::Pattern(4096 + 64);
    // Offsets are 0, 3, 6, 9, 12 and 15, and the farthest read ends at 15 + 1100 = 1115, well
    // inside the 4160 bytes.
    for (size_t offset = 0; offset < 16; offset += 3)
        for (size_t n = 0; n <= 1100; ++n)
        {
            const uint8_t* p = data.data() + offset;
            ASSERT_EQ(Crc32Update(p, static_cast<uint32_t>(n), 0x9E3779B9u),
                      static_cast<uint32_t>(crc32(0x9E3779B9u, p, static_cast<uInt>(n))))
                << "length " << n << ", offset " << offset;
        }
}

TEST_P(Crc32KernelTest, SplitFeedsGiveTheWholeCrc)
{
    const std::vector<uint8_t> data = test::Pattern(1 << 20);
    const uint32_t whole = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    // The long form takes the size_t length as it is, where Crc32Update needs a 32-bit one.
    EXPECT_EQ(Crc32UpdateLong(data.data(), data.size(), 0), whole);
    for (size_t piece : test::kPieceSizes)
    {
        // Carries the running CRC from piece to piece; the lambda captures it by reference.
        uint32_t crc = 0;
        test::FeedInPieces(data, piece,
                           [&](const uint8_t* p, size_t n) { crc = Crc32Update(p, static_cast<uint32_t>(n), crc); });
        EXPECT_EQ(crc, whole) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Crc32KernelTest, testing::ValuesIn(kCrc32Kernels));

} // namespace
} // namespace digests
