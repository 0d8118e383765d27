// Hashes one 1 GiB file (kept in the page cache) with the hash front end, single-threaded, fed three
// ways (read in pieces, mapped, one buffer in memory), and with the matching reference tool of the
// system; prints the throughputs, the ratios to the tool and whether the digests agree. Each round
// times every feeding and the tool back to back, so that a loaded machine slows both alike; the
// figures are the medians over the rounds.
//
//   hash_speed_bench [file [rounds [algorithm]]]
//       (default /tmp/ravlen-hash-bench.bin, created when missing; 5 rounds; every algorithm)
#include "digests/Hash.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using digests::THashAlgorithm;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t{1} << 30;
constexpr int kDefaultRounds = 5;

struct Case
{
    const char* label;
    THashAlgorithm algorithm;
    const char* tool; // the reference command; the file name is appended
};

const Case kCases[] = {
    {"BLAKE3", THashAlgorithm::HASH_BLAKE3, "b3sum --num-threads 1 --no-names"},
    {"XXH3-128", THashAlgorithm::HASH_XXH3_128, "xxhsum -H128"},
    {"SHA-256", THashAlgorithm::HASH_SHA256, "openssl dgst -sha256"},
    {"SHA-1", THashAlgorithm::HASH_SHA1, "openssl dgst -sha1"},
    {"MD5", THashAlgorithm::HASH_MD5, "openssl dgst -md5"},
    {"CRC-32", THashAlgorithm::HASH_CRC32, "rhash --crc32"},
    {"SHA3-256", THashAlgorithm::HASH_SHA3_256, "openssl dgst -sha3-256"},
    {"BLAKE2b", THashAlgorithm::HASH_BLAKE2B, "b2sum"},
};

// A file of 1 GiB already there is hashed as it is (every digest is checked against its tool); any
// other file of that name is left alone, so that naming one's own file costs nothing.
bool MakeFile(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return static_cast<size_t>(st.st_size) == kFileSize;
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f)
        return false;
    std::vector<uint8_t> block(1 << 20);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (size_t done = 0; done < kFileSize; done += block.size())
    {
        for (size_t i = 0; i < block.size(); i += 8)
        {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            std::memcpy(block.data() + i, &x, 8);
        }
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size())
        {
            std::fclose(f);
            return false;
        }
    }
    return std::fclose(f) == 0;
}

// The file read into the digest in pieces of 1 MiB, as the copy engine and the checksum operations do,
// into a page-aligned buffer as theirs are. Where the buffer sits matters to the system's copy out of
// the page cache: 16 bytes past a page boundary, where malloc puts a large block, that copy takes
// four times as long on the machines measured here (at 0, 32 or 64 bytes it does not).
std::string HashFileRead(const std::string& path, THashAlgorithm algorithm)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    constexpr size_t kPiece = 1 << 20;
    std::vector<uint8_t> storage(kPiece + 4096);
    uint8_t* const buffer = storage.data() + (4096 - reinterpret_cast<uintptr_t>(storage.data()) % 4096) % 4096;
    digests::THashContext context;
    digests::CreateHashContext(context, algorithm);
    for (;;)
    {
        const ssize_t n = read(fd, buffer, kPiece);
        if (n <= 0)
            break;
        if (!digests::UpdateHashContext(context, buffer, static_cast<uint32_t>(n)))
            break;
    }
    close(fd);
    std::string text;
    digests::FinishHashContext(context, text);
    return text;
}

// The mapped file fed in pieces of 1 MiB (no copy out of the page cache, as b3sum does it).
std::string HashFileMapped(const std::string& path, THashAlgorithm algorithm)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    void* map = mmap(nullptr, kFileSize, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return {};
    const auto* p = static_cast<const uint8_t*>(map);
    digests::THashContext context;
    digests::CreateHashContext(context, algorithm);
    for (size_t pos = 0; pos < kFileSize; pos += 1 << 20)
        digests::UpdateHashContext(context, p + pos, 1 << 20);
    munmap(map, kFileSize);
    std::string text;
    digests::FinishHashContext(context, text);
    return text;
}

std::string RunTool(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

// The first run of hexadecimal digits of the given length in the tool's output, lower-cased.
std::string FindDigest(const std::string& output, size_t length)
{
    std::string run;
    for (size_t i = 0; i <= output.size(); ++i)
    {
        const char c = i < output.size() ? output[i] : ' ';
        if (std::isxdigit(static_cast<unsigned char>(c)))
        {
            run += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (run.size() == length)
            return run;
        run.clear();
    }
    return {};
}

template <typename F> double Seconds(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::vector<uint8_t> data(kFileSize);
    const int fd = open(path.c_str(), O_RDONLY);
    size_t done = 0;
    while (fd >= 0 && done < kFileSize)
    {
        const ssize_t n = read(fd, data.data() + done, kFileSize - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    if (fd >= 0)
        close(fd);
    data.resize(done);
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "/tmp/ravlen-hash-bench.bin";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRounds;
    const char* only = argc > 3 ? argv[3] : nullptr;
    if (!MakeFile(path))
    {
        std::fprintf(stderr, "cannot create %s (a file of another size than 1 GiB is not overwritten)\n", path.c_str());
        return 1;
    }
    const std::vector<uint8_t> whole = ReadWhole(path); // also brings the file into the page cache
    if (whole.size() != kFileSize)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const double gib = static_cast<double>(kFileSize) / (1 << 30);
    std::printf("1 GiB file %s, single-threaded, medians of %d rounds, GiB/s; ratios are tool time / our time\n\n",
                path.c_str(), rounds);
    bool wrong = false;
    std::printf("%-10s %7s %7s %7s %7s  %-36s %6s %6s %6s  %s\n", "algorithm", "read", "mapped", "buffer", "tool",
                "reference tool", "read/t", "map/t", "buf/t", "digests");
    for (const Case& c : kCases)
    {
        if (only && std::strcmp(only, c.label) != 0)
            continue;
        std::string ours, mapped, buffered, tool;
        const std::string command = std::string(c.tool) + " '" + path + "' 2>/dev/null";
        std::vector<double> tRead, tMapped, tBuffer, tTool, rRead, rMapped, rBuffer;
        for (int i = 0; i < rounds; ++i)
        {
            tRead.push_back(Seconds([&] { ours = HashFileRead(path, c.algorithm); }));
            tMapped.push_back(Seconds([&] { mapped = HashFileMapped(path, c.algorithm); }));
            tBuffer.push_back(
                Seconds([&] { buffered = digests::HashBufferText(c.algorithm, whole.data(), whole.size()); }));
            tTool.push_back(Seconds([&] { tool = RunTool(command); }));
            rRead.push_back(tTool.back() / tRead.back());
            rMapped.push_back(tTool.back() / tMapped.back());
            rBuffer.push_back(tTool.back() / tBuffer.back());
        }
        const std::string reference = FindDigest(tool, ours.size());
        const bool agree = !ours.empty() && ours == mapped && ours == buffered && ours == reference;
        std::printf("%-10s %7.2f %7.2f %7.2f %7.2f  %-36s %6.2f %6.2f %6.2f  %s\n", c.label, gib / Median(tRead),
                    gib / Median(tMapped), gib / Median(tBuffer), gib / Median(tTool), c.tool, Median(rRead),
                    Median(rMapped), Median(rBuffer), agree ? "agree" : "DIFFER");
        std::fflush(stdout);
        wrong |= !agree;
    }
    if (wrong)
        std::printf("a digest differs from its tool's: the timing is void\n");
    return wrong ? 1 : 0;
}
