/*
 * Checks four BLAKE2 forms against fixed digests, once for each compression kernel the processor
 * supports, and then return codes and use from several threads. A single helper runs init, update
 * and final for a chosen form and returns the digest as hex, so vectors, piecewise feeding and
 * threads share one path. The parameterized tests force a kernel before each run and give the
 * choice back afterwards. Some tests pick their expected digest from the vector table by position.
 */
#include "digests/Blake2.h"
#include "digests/DigestTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace digests
{
namespace
{

// Failure messages print these as numbers: S is 0, Sp 1, B 2 and Bp 3.
enum class Form
{
    S,
    Sp,
    B,
    Bp,
};

// Hashes the data at the form's full digest length, 32 bytes for S and Sp and 64 for B and Bp,
// checking each return code on the way.
std::string Digest(Form form, const std::vector<uint8_t>& data, size_t piece = SIZE_MAX)
{
    auto feedAll = [&](auto&& update)
    {
        // SIZE_MAX means a single update with everything. For the empty message that is an update
        // of length 0, possibly with a null pointer, which must succeed as well.
        if (piece == SIZE_MAX)
            update(data.data(), data.size());
        else
            test::FeedInPieces(data, piece, update);
    };
    uint8_t out[64];
    switch (form)
    {
    case Form::S:
    {
        TBlake2sState s;
        EXPECT_EQ(Blake2sInit(s, 32), 0);
        feedAll([&](const uint8_t* p, size_t n) { EXPECT_EQ(Blake2sUpdate(s, p, n), 0); });
        EXPECT_EQ(Blake2sFinal(s, out, 32), 0);
        return test::Hex(out, 32);
    }
    case Form::Sp:
    {
        auto s = std::make_unique<TBlake2spState>();
        EXPECT_EQ(Blake2spInit(*s, 32), 0);
        feedAll([&](const uint8_t* p, size_t n) { EXPECT_EQ(Blake2spUpdate(*s, p, n), 0); });
        EXPECT_EQ(Blake2spFinal(*s, out, 32), 0);
        return test::Hex(out, 32);
    }
    case Form::B:
    {
        TBlake2bState s;
        EXPECT_EQ(Blake2bInit(s, 64), 0);
        feedAll([&](const uint8_t* p, size_t n) { EXPECT_EQ(Blake2bUpdate(s, p, n), 0); });
        EXPECT_EQ(Blake2bFinal(s, out, 64), 0);
        return test::Hex(out, 64);
    }
    case Form::Bp:
    {
        auto s = std::make_unique<TBlake2bpState>();
        EXPECT_EQ(Blake2bpInit(*s, 64), 0);
        feedAll([&](const uint8_t* p, size_t n) { EXPECT_EQ(Blake2bpUpdate(*s, p, n), 0); });
        EXPECT_EQ(Blake2bpFinal(*s, out, 64), 0);
        return test::Hex(out, 64);
    }
    }
    // Not reached for the four forms; an empty string would match no digest in the table.
    return {};
}

struct Blake2Vector
{
    Form form;
    std::string message; // "pattern": 100,000 bytes of the test pattern; "million": a million "a"
    const char* digest;
};

// RFC 7693 and the BLAKE2 reference for "" and "abc"; the parallel forms, the pattern and the
// million-"a" values agree with Python's hashlib given the tree parameters of each form.
const Blake2Vector kVectors[] = {
    {Form::S, "", "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9"},
    {Form::S, "abc", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
    {Form::S, "million", "bec0c0e6cde5b67acb73b81f79a67a4079ae1c60dac9d2661af18e9f8b50dfa5"},
    {Form::S, "pattern", "10c2558d16898bc400b03527d108e5a9bd0af54519981c24e9e296c358b34f72"},
    {Form::B, "",
     "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b755d"
     "56f"
     "701afe9be2ce"},
    {Form::B, "abc",
     "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab"
     "9"
     "2386edd4009923"},
    {Form::B, "million",
     "98fb3efb7206fd19ebf69b6f312cf7b64e3b94dbe1a17107913975a793f177e1d077609d7fba363cbba00d05f7aa4e4fa8715d6428104c0a7"
     "5"
     "643b0ff3fd3eaf"},
    {Form::B, "pattern",
     "a0b4e1c912a57364ed019d57296b9f14fd4ac7a36dc5b324706ba2b1497cf7b58b813ef6d86efab3a9461768ea9a552ab97554f8c4b010ed2"
     "6"
     "d04ae6158bcedf"},
    {Form::Sp, "", "dd0e891776933f43c7d032b08a917e25741f8aa9a12c12e1cac8801500f2ca4f"},
    {Form::Sp, "abc", "70f75b58f1fecab821db43c88ad84edde5a52600616cd22517b7bb14d440a7d5"},
    {Form::Sp, "pattern", "eb7050ea034453a75de798404d87f5568c4c0c6a7cccba79bd5863a40a33d10b"},
    {Form::Bp, "",
     "b5ef811a8038f70b628fa8b294daae7492b1ebe343a80eaabbf1f6ae664dd67b9d90b0120791eab81dc96985f28849f6a305186a85501b405"
     "1"
     "14bfa678df9380"},
    {Form::Bp, "abc",
     "b91a6b66ae87526c400b0a8b53774dc65284ad8f6575f8148ff93dff943a6ecd8362130f22d6dae633aa0f91df4ac89aaff31d0f1b923c898"
     "e"
     "82025dedbdad6e"},
    {Form::Bp, "pattern",
     "5cdeae115c2491fb0b9c70267e9d3294e47d4f30f3218d8f9b3e2ed58cf7a67e05c08ce328a86fd4e0d09fc239d3f397480290a8576f9dbdc"
     "9"
     "7222fae9bba448"},
};

std::vector<uint8_t> Message(const std::string& m)
{
    if (m == "million")
        return std::vector<uint8_t>(1000000, 'a');
    if (m == "pattern")
        return test::Pattern(100000);
    return test::Bytes(m);
}

class Blake2KernelTest : public testing::TestWithParam<Blake2Kernel>
{
protected:
    // A kernel the processor cannot run is skipped, not failed.
    void SetUp() override
    {
        if (!SetBlake2Kernel(GetParam()))
            GTEST_SKIP() << "the processor lacks this kernel";
    }
    // The forced kernel is not tied to a hash state, so without this it would stay in force for
    // the tests that follow. It also runs after a skip.
    void TearDown() override { SelectBlake2Compress(); }
};

TEST_P(Blake2KernelTest, PublishedVectorsWholeAndInPieces)
{
    for (const Blake2Vector& v : kVectors)
    {
        const std::vector<uint8_t> data = Message(v.message);
        EXPECT_EQ(Digest(v.form, data), v.digest) << static_cast<int>(v.form) << " " << v.message;
        // Only the pattern is fed in pieces as well. Its digest must not depend on where the
        // updates are cut, which exercises the buffering between calls.
        if (v.message != "pattern")
            continue;
        for (size_t piece : test::kPieceSizes)
            EXPECT_EQ(Digest(v.form, data, piece), v.digest) << static_cast<int>(v.form) << " in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Blake2KernelTest, testing::ValuesIn(kBlake2Kernels));

TEST(Blake2Test, ResultCodes)
{
    TBlake2sState s;
    TBlake2bState b;
    // The digest length must be 1 to 32 for S and 1 to 64 for B, so the values just outside are
    // refused.
    EXPECT_EQ(Blake2sInit(s, 33), -1);
    EXPECT_EQ(Blake2sInit(s, 0), -1);
    EXPECT_EQ(Blake2bInit(b, 0), -1);
    EXPECT_EQ(Blake2bInit(b, 65), -1);
    uint8_t out[64];
    ASSERT_EQ(Blake2bInit(b, 64), 0);
    // A null output and a length other than the 64 given at init are both refused without ending
    // the state: the correct call after them still succeeds.
    EXPECT_EQ(Blake2bFinal(b, nullptr, 64), -1);
    EXPECT_EQ(Blake2bFinal(b, out, 32), -1);
    EXPECT_EQ(Blake2bFinal(b, out, 64), 0);
    EXPECT_EQ(Blake2bFinal(b, out, 64), -1) << "already finished";
    EXPECT_EQ(Blake2bHash(out, 0, "", 0), -1);
    ASSERT_EQ(Blake2bHash(out, 64, "abc", 3), 0);
    // Entry 5 is form B with "abc". Rows added above it in the table would shift this index, and
    // likewise the 13 used below.
    EXPECT_EQ(test::Hex(out, 64), kVectors[5].digest);
}

// Two threads hashing BLAKE2bp at once: one gets the pool, the other runs its leaves itself.
TEST(Blake2Test, ParallelFormsFromSeveralThreads)
{
    const std::vector<uint8_t> data = test::Pattern(100000);
    std::string results[4];
    std::vector<std::thread> threads;
    // Each thread writes only its own string and the data is just read, so no lock is needed. The
    // results are compared after all threads have been joined.
    for (std::string& r : results)
        threads.emplace_back([&] { r = Digest(Form::Bp, data, 4096); });
    for (std::thread& t : threads)
        t.join();
    // Entry 13 is form Bp with the pattern, so whichever way a thread's leaves were run, the
    // digest must be the same.
    for (const std::string& r : results)
        EXPECT_EQ(r, kVectors[13].digest);
}

} // namespace
} // namespace digests
