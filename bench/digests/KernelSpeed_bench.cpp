// In-memory throughput of every kernel of every digest core that this processor supports, on a
// 64 MiB buffer, single-threaded: which kernel the start-up choice should take.
#include "digests/Blake2.h"
#include "digests/Blake3.h"
#include "digests/Crc32.h"
#include "digests/Sha3.h"
#include "digests/Xxh3.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace digests;
using Clock = std::chrono::steady_clock;

constexpr size_t kSize = size_t{64} << 20;

// The best starts at a time that no run reaches, so the first run replaces it. The buffer is
// 0.0625 GiB, so a best of 0.01 s gives 6.25. `f` must work through the whole buffer once, or the
// figure is wrong.
template <typename F> double GibPerSecond(F&& f)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
    {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return static_cast<double>(kSize) / (1 << 30) / best;
}

// Copying the bytes avoids an unaligned read. The value depends on the machine's byte order, which
// does no harm because it is only compared within the same run.
uint64_t First8(const uint8_t* digest)
{
    uint64_t value = 0;
    std::memcpy(&value, digest, sizeof value);
    return value;
}

// `run` returns a part of the digest: every kernel must give the first one's. Clears `right` when one
// does not.
template <typename Kernel, size_t N, typename Set, typename Run>
void Row(const char* core, const char* const (&names)[N], const Kernel (&kernels)[N], Set set, Run run, bool& right)
{
    // N is deduced from both arrays, so a kernel added to a core's list without a name here does
    // not compile. Names and kernels are paired by index and must keep the same order.
    std::printf("%-9s", core);
    bool first = true;
    uint64_t expected = 0;
    for (size_t i = 0; i < N; ++i)
    {
        // A kernel that cannot be set is named and passed over; it does not count as a failure.
        if (!set(kernels[i]))
        {
            std::printf("  %s: unsupported", names[i]);
            continue;
        }
        std::printf("  %s %.2f", names[i], GibPerSecond(run));
        // A further run, outside the timing, supplies the digest to compare.
        const uint64_t digest = run();
        if (first)
            expected = digest;
        else if (digest != expected)
        {
            std::printf(" (a digest differs from the %s kernel's: the timing is void)", names[0]);
            right = false;
        }
        // Cleared only after a kernel has really run, so one that was passed over never supplies
        // the expected digest.
        first = false;
    }
    std::printf("\n");
}

} // namespace

int main()
{
    std::vector<uint8_t> data(kSize);
    // A fixed formula fills the buffer with the same varied bytes in every run: the first three
    // are 0, 187 and 119.
    for (size_t i = 0; i < kSize; ++i)
        data[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::printf("64 MiB in memory, single-threaded, best of 3, GiB/s\n");

    // Volatile, so that the writes to it in the BLAKE2bp run, whose digest is not compared with
    // another, cannot be optimised away.
    volatile uint32_t sink = 0;
    bool right = true;
    Row(
        "CRC-32", {"slicing16", "pclmul", "vpclmul512"}, kCrc32Kernels, SetCrc32Kernel,
        [&] { return static_cast<uint64_t>(Crc32UpdateLong(data.data(), data.size(), 0)); }, right);
    // Row leaves a kernel that it forced in place, so the core's own choice is made again
    // afterwards. The other cores are treated alike.
    SelectCrc32Kernel();

    // The state is set up inside the function, so each call hashes the buffer from the start and
    // gives a digest that can be compared.
    Row(
        "BLAKE3", {"sse2", "sse41", "avx2", "avx512"}, kBlake3Kernels, SetBlake3Kernel,
        [&]
        {
            TBlake3State s;
            Blake3Init(s);
            Blake3Update(s, data.data(), data.size());
            uint8_t out[32];
            Blake3Final(s, out, 32);
            return First8(out);
        },
        right);
    Blake3SelectKernels();

    // Half of the 128-bit result is enough for the comparison.
    Row(
        "XXH3-128", {"sse2", "avx2", "avx512"}, kXxh3Kernels, SetXxh3Kernel,
        [&] { return Xxh3Hash128(data.data(), data.size()).low64; }, right);
    SelectXxh3Accumulate();

    auto b2b = [&]
    {
        TBlake2bState s;
        Blake2bInit(s, 64);
        Blake2bUpdate(s, data.data(), data.size());
        uint8_t out[64];
        Blake2bFinal(s, out, 64);
        return First8(out);
    };
    auto b2s = [&]
    {
        TBlake2sState s;
        Blake2sInit(s, 32);
        Blake2sUpdate(s, data.data(), data.size());
        uint8_t out[32];
        Blake2sFinal(s, out, 32);
        return First8(out);
    };
    Row("BLAKE2b", {"sse2", "avx", "avx2"}, kBlake2Kernels, SetBlake2Kernel, b2b, right);
    Row("BLAKE2s", {"sse2", "avx", "avx2"}, kBlake2Kernels, SetBlake2Kernel, b2s, right);
    // BLAKE2b and BLAKE2s share one kernel list, so the choice is made again after both rows. It
    // comes before BLAKE2bp, so that this is not timed right after a forced kernel.
    SelectBlake2Compress();
    // The state is allocated once, outside the timing, and set up anew in each run.
    auto parallel = std::make_unique<TBlake2bpState>();
    std::printf("BLAKE2bp  pool %.2f\n", GibPerSecond(
                                             [&]
                                             {
                                                 Blake2bpInit(*parallel, 64);
                                                 Blake2bpUpdate(*parallel, data.data(), data.size());
                                                 uint8_t out[64];
                                                 Blake2bpFinal(*parallel, out, 64);
                                                 sink = sink + out[0];
                                             }));

    Row(
        "SHA3-256", {"generic", "bmi"}, kKeccakKernels, SetKeccakKernel,
        [&]
        {
            TSha3State s;
            Sha3Init(s, 1);
            // The length is passed as 32 bits; the 67,108,864 bytes of the buffer fit, but a kSize
            // of 4 GiB or more would be cut.
            Sha3Update(s, data.data(), static_cast<uint32_t>(data.size()));
            uint8_t out[32];
            Sha3Final(s, out);
            return First8(out);
        },
        right);
    SelectKeccakPermutation();
    // Only a differing digest makes the exit code 1; slow or unsupported kernels do not.
    return right ? 0 : 1;
}
