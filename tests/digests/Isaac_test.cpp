/*
 * Tests the ISAAC generator: its output against the published vector, seeding from an integer or
 * from words, and filling a byte buffer. Words come in batches of 256, and the state keeps its
 * place in the batch, so the tests compare generators that have drawn the same number of words.
 */
#include "digests/Isaac.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace digests
{
namespace
{

// The published reference output (randvect.txt) is the second batch of a generator seeded with zeros.
TEST(IsaacTest, MatchesPublishedVectorFromTheSecondBatch)
{
    TIsaacState state;
    IsaacSeedInteger(state, 0);
    for (int i = 0; i < 256; ++i)
        IsaacNextWord(state);
    std::string words;
    for (int i = 0; i < 8; ++i)
    {
        char text[9];
        // Zero padding keeps each word at eight digits; with the terminator that fills the nine
        // characters.
        std::snprintf(text, sizeof text, "%08x", IsaacNextWord(state));
        words += text;
    }
    EXPECT_EQ(words, "f650e4c8e448e96d98db2fb4f5fad54f433f1afbedec154ad837048746ca4f9a");
    EXPECT_EQ(state.position, 8);
}

TEST(IsaacTest, SameSeedSameOutputAndSeedWordsBeyondCountIgnored)
{
    TIsaacState a, b, c;
    IsaacSeedInteger(a, 12345);
    IsaacSeedInteger(b, 12345);
    const uint32_t words[3] = {12345, 7, 9};
    // Three words are passed, but the output equals that of seed 12345 alone, so 7 and 9 had no
    // part in it.
    IsaacSeedBytes(c, words, 2, 1);
    // 600 words reach into the third batch, past two refills.
    for (int i = 0; i < 600; ++i)
    {
        const uint32_t w = IsaacNextWord(a);
        ASSERT_EQ(w, IsaacNextWord(b)) << i;
        ASSERT_EQ(w, IsaacNextWord(c)) << i;
    }
    TIsaacState d;
    IsaacSeedInteger(d, 12346);
    IsaacSeedInteger(a, 12345);
    EXPECT_NE(IsaacNextWord(a), IsaacNextWord(d));
}

TEST(IsaacTest, FillBytesTakesWholeWordsThenLowBytesOfOneMore)
{
    TIsaacState words, bytes;
    IsaacSeedInteger(words, 99);
    IsaacSeedInteger(bytes, 99);
    const uint32_t first = IsaacNextWord(words);
    const uint32_t second = IsaacNextWord(words);
    unsigned char out[8] = {0, 0, 0, 0, 0, 0, 0, 0xAA};
    IsaacFillBytes(bytes, out, 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], static_cast<unsigned char>(first >> (8 * i)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[4 + i], static_cast<unsigned char>(second >> (8 * i)));
    EXPECT_EQ(out[7], 0xAA) << "nothing written past the count";
    // The fourth byte of the second word is dropped, not kept for later, so both generators go on
    // with their third word.
    EXPECT_EQ(bytes.next, second);
    EXPECT_EQ(IsaacNextWord(bytes), IsaacNextWord(words)) << "the partial word is used up";
}

} // namespace
} // namespace digests
