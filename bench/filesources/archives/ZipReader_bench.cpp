// Testing every entry of a ZIP archive (inflating it and checking its CRC, writing nothing) with our
// packer's reader, against Debian's `unzip -tq` over the same archive in the same run. The archive is
// made here with `zip` from 256 MiB of text-like and random data in 64 files, in a folder made for the
// run: a new temporary one, or the one named, which must not exist yet (it is removed at the end).
// The bytes inflated must be the bytes written. Native only.
#include "filesources/archives/zipfamily/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

class TFileSource : public zipfamily::TByteSource
{
public:
    explicit TFileSource(const std::string& name)
        : m_file(::open(name.c_str(), O_RDONLY))
    {
        struct stat info
        {
        };
        ::fstat(m_file, &info);
        m_size = static_cast<uint64_t>(info.st_size);
    }
    ~TFileSource() override { ::close(m_file); }
    uint64_t Size() const override { return m_size; }
    void ReadAt(uint64_t offset, void* buffer, size_t count) override
    {
        if (::pread(m_file, buffer, count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count))
            throw zipfamily::EArchiveError(zipfamily::kErrRead, "short read");
    }

private:
    int m_file;
    uint64_t m_size = 0;
};

class TNullSink : public zipfamily::TSink
{
public:
    void Write(const void*, size_t count) override { bytes += count; }
    uint64_t bytes = 0;
};

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::filesystem::path folder;
    if (argc > 1 && *argv[1])
    {
        folder = std::filesystem::absolute(argv[1]);
        std::error_code error;
        std::filesystem::create_directories(folder.parent_path(), error);
        // create_directory reports false for anything already there: never work in a folder of one's own.
        if (!std::filesystem::create_directory(folder, error))
        {
            std::fprintf(stderr,
                         "%s exists or cannot be made: name a folder that does not exist yet (it is made "
                         "and removed here)\n",
                         folder.string().c_str());
            return 2;
        }
    }
    else
    {
        std::string name = (std::filesystem::temp_directory_path() / "ravlen-zip-bench.XXXXXX").string();
        if (!::mkdtemp(name.data()))
        {
            std::perror("mkdtemp");
            return 2;
        }
        folder = name;
    }
    // Whatever happens from here on, the folder made above goes with the run.
    struct Remove
    {
        std::filesystem::path folder;
        ~Remove()
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } remove{folder};
    std::filesystem::create_directories(folder / "data");
    uint64_t written = 0;
    std::mt19937_64 random(42);
    const char* words[] = {"archive ", "packer ", "entry ", "folder ", "header ", "\n", "0123456789 ", "zlib "};
    for (int i = 0; i < 64; ++i)
    {
        std::ofstream file(folder / "data" / ("file" + std::to_string(i) + ".txt"), std::ios::binary);
        std::string block;
        while (block.size() < 4u << 20)
        {
            if (i % 8 == 7)
                block += static_cast<char>(random());
            else
                block += words[random() % 8];
        }
        file << block;
        written += block.size();
    }
    const std::string archive = (folder / "bench.zip").string();
    if (std::system(("cd '" + folder.string() + "' && zip -q -r bench.zip data").c_str()) != 0)
    {
        std::fprintf(stderr, "zip failed (is Debian's zip installed?)\n");
        return 2;
    }
    double tool = 1e9;
    double ours = 1e9;
    uint64_t bytes = 0;
    for (int round = 0; round < rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        if (std::system(("unzip -tq '" + archive + "' > /dev/null").c_str()) != 0)
            return 2;
        tool = std::min(tool, Seconds(start));

        start = std::chrono::steady_clock::now();
        TFileSource source(archive);
        TNullSink sink;
        for (const zipfamily::TEntry& entry : zipfamily::ReadZipDirectory(source))
            zipfamily::ExtractZipEntry(source, entry, &sink);
        ours = std::min(ours, Seconds(start));
        bytes = sink.bytes;
    }
    std::printf("tested %llu MiB in 64 entries, best of %d: unzip -tq %.3f s, ours %.3f s; unzip / ours %.2f (higher "
                "is better)\n",
                static_cast<unsigned long long>(bytes >> 20), rounds, tool, ours, tool / ours);
    if (bytes != written)
    {
        std::printf("inflated %llu bytes where %llu were packed: the timing is void\n",
                    static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(written));
        return 1;
    }
    return 0;
}
