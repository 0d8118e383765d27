// The content search over a large file holding the text near its end, byte-exact, cp1252 caseless and
// UTF-8 caseless, read in blocks and mapped, beside grep on the same file in the same run; and the
// duplicate search by size and digest over 20,000 files in 2,000 groups beside fdupes -r.
// content-search-bench.sh makes the data, times the yardsticks and runs both builds:
//
//   content_search_bench <folder> [seconds of: grep -F, grep -F -i (C), grep -F -i (C.UTF-8), fdupes -r]
//
// Natively, without the seconds, the yardsticks are timed here.
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

#ifdef _WIN32
constexpr char kSeparator = '\\';

search::TContentFiles& Files()
{
    return search::SystemContentFiles();
}
#else
constexpr char kSeparator = '/';

// POSIX files for the native run: the program's own go through the Windows primitives.
class PosixStream final : public rtl::TStream
{
public:
    explicit PosixStream(int fd)
        : m_fd(fd)
    {
    }
    ~PosixStream() override { ::close(m_fd); }
    size_t Read(void* buffer, size_t count) override
    {
        const ssize_t n = ::read(m_fd, buffer, count);
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Seek(int64_t offset, rtl::SeekOrigin origin) override
    {
        const int whence = origin == rtl::SeekOrigin::Beginning ? SEEK_SET
                           : origin == rtl::SeekOrigin::Current ? SEEK_CUR
                                                                : SEEK_END;
        return ::lseek(m_fd, offset, whence);
    }

private:
    int m_fd;
};

class PosixMapping final : public search::TMappedContent
{
public:
    PosixMapping(void* view, size_t size)
        : m_view(view)
        , m_size(size)
    {
    }
    ~PosixMapping() override { ::munmap(m_view, m_size); }
    std::string_view Bytes() const override { return {static_cast<const char*>(m_view), m_size}; }

private:
    void* m_view;
    size_t m_size;
};

class PosixFiles final : public search::TContentFiles
{
public:
    std::unique_ptr<rtl::TStream> OpenForSearch(const std::string& name) override
    {
        const int fd = ::open(name.c_str(), O_RDONLY);
        if (fd < 0)
            throw rtl::EFOpenError("Unable to open file " + name);
        return std::make_unique<PosixStream>(fd);
    }
    std::unique_ptr<rtl::TStream> OpenDenyWrite(const std::string& name) override
    {
        const int fd = ::open(name.c_str(), O_RDONLY);
        return fd < 0 ? nullptr : std::make_unique<PosixStream>(fd);
    }
    std::unique_ptr<search::TMappedContent> MapReadOnly(const std::string& name) override
    {
        const int fd = ::open(name.c_str(), O_RDONLY);
        if (fd < 0)
            return nullptr;
        struct stat st
        {
        };
        ::fstat(fd, &st);
        void* view = st.st_size > 0 ? ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                                    : MAP_FAILED;
        ::close(fd);
        if (view == MAP_FAILED)
            return nullptr;
        return std::make_unique<PosixMapping>(view, static_cast<size_t>(st.st_size));
    }
    void SaveReplaced(const std::string&, std::string_view) override { throw rtl::EWriteError("read-only bench"); }
};

search::TContentFiles& Files()
{
    static PosixFiles s_files;
    return s_files;
}
#endif

// The yardstick's seconds: given by the script, or timed here natively; negative when unknown.
double Yardstick(const std::vector<double>& given, size_t index, const std::string& command)
{
    if (index < given.size())
        return given[index];
#ifdef _WIN32
    (void)command;
    return -1;
#else
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    return Seconds(start);
#endif
}

void PrintRatio(double ours, double yardstick)
{
    if (yardstick > 0)
        std::printf(", yardstick %.3f s, ratio %.2f\n", yardstick, ours / yardstick);
    else
        std::printf(", no yardstick\n");
}

void Search(const std::string& file, const std::vector<double>& given)
{
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1048576.0;
    struct Row
    {
        const char* label;
        const char* text;
        const char* encoding;
        bool caseSensitive;
        const char* yardstick;
    } rows[] = {
        {"byte-exact", "Needle in the haystack", "UTF-8", true, "grep -F -c 'Needle in the haystack'"},
        {"cp1252 caseless", "needle IN the haystack", "cp1252", false,
         "LC_ALL=C grep -F -i -c 'needle IN the haystack'"},
        {"UTF-8 caseless", "needle IN the haystack", "UTF-8", false,
         "LC_ALL=C.UTF-8 grep -F -i -c 'needle IN the haystack'"},
    };
    for (size_t index = 0; index < std::size(rows); ++index)
    {
        const Row& row = rows[index];
        const double yardstick = Yardstick(given, index, std::string(row.yardstick) + " '" + file + "'");
        for (const bool mapped : {false, true})
        {
            search::TSearchTemplateRec record;
            record.IsFindText = true;
            record.FindText = row.text;
            record.TextEncoding = row.encoding;
            record.CaseSensitive = row.caseSensitive;
            search::TContentSearchSettings settings;
            settings.UseMmapInSearch = mapped;
            search::TContentSearcher searcher(record, Files(), settings);
            const auto start = std::chrono::steady_clock::now();
            const bool found = searcher.FindInFile(file, row.caseSensitive, false);
            const double ours = Seconds(start);
            std::printf("%-16s %-8s %.0f MiB: %.3f s (%.0f MiB/s)%s", row.label, mapped ? "mapped" : "buffered",
                        megabytes, ours, megabytes / ours, found ? "" : " NOT FOUND");
            PrintRatio(ours, yardstick);
        }
    }
}

void Duplicates(const std::string& folder, const std::vector<double>& given)
{
    namespace fs = std::filesystem;
    const double yardstick = Yardstick(given, 3, "fdupes -r '" + folder + "'");
    // The walk's own listing gives names and sizes; only contents are read in the timed part.
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<int64_t> sizes;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
        {
            names.emplace_back(entry.path().parent_path().string() + kSeparator, entry.path().filename().string());
            sizes.push_back(static_cast<int64_t>(entry.file_size()));
        }
    search::TSearchTemplateRec record;
    record.Duplicates = true;
    record.DuplicateSize = true;
    record.DuplicateHash = true;
    search::TDuplicateFinder finder(record, Files(), {});
    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < names.size(); ++i)
        found += finder.FindDuplicate(names[i].first, names[i].second, 0x20, sizes[i]);
    const double ours = Seconds(start);
    std::printf("duplicates by size and digest, %zu files: %.3f s, %d duplicates", names.size(), ours, found);
    PrintRatio(ours, yardstick);

    // The floor: every file opened, read whole and closed once, as the digests need them.
    std::vector<uint8_t> buffer(1 << 20);
    const auto floorStart = std::chrono::steady_clock::now();
    for (size_t i = 0; i < names.size(); ++i)
        if (const std::unique_ptr<rtl::TStream> stream = Files().OpenDenyWrite(names[i].first + names[i].second))
            search::ReadBlock(*stream, buffer.data(), buffer.size());
    const double floor = Seconds(floorStart);
    std::printf("  bare open, read and close of the same files: %.3f s, ours / floor %.2f\n", floor, ours / floor);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: content_search_bench <folder> [grep, grep -i C, grep -i UTF-8, fdupes seconds]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<double> given;
    for (int i = 2; i < argc; ++i)
        given.push_back(std::atof(argv[i]));
    Search(folder + kSeparator + "big.txt", given);
    Duplicates(folder + kSeparator + "dups", given);
    return 0;
}
