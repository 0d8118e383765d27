// The content search over a large file holding the text near its end, byte-exact, cp1252 caseless and
// UTF-8 caseless, read in blocks and mapped, beside grep on the same file in the same run; a UTF-8
// caseless word of letters beyond ASCII in eight files of German and Russian text (such letters on every
// line), three of which hold it, beside grep -rliF; and the duplicate search by size and digest over
// 20,000 files in 2,000 groups beside fdupes -r. content-search-bench.sh makes the data, times the
// yardsticks and runs both builds:
//
//   content_search_bench <folder> [seconds of: grep -F, grep -F -i (C), grep -F -i (C.UTF-8), fdupes -r,
//                                  grep -rliF; files grep -rliF listed]
//
// Natively, without the seconds, the yardsticks are timed here. A search that finds other files than
// grep does fails the run.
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

// The yardstick's seconds: given by the script, or timed here natively; negative when unknown. Natively
// `count` gets the number the command prints last (grep -c's count, or a count of lines piped to wc -l).
double Yardstick(const std::vector<double>& given, size_t index, const std::string& command, long long* count = nullptr)
{
    if (index < given.size())
        return given[index];
#ifdef _WIN32
    (void)command;
    (void)count;
    return -1;
#else
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    // All of the output is read (a full pipe would stop the command), the count at its end.
    std::string output;
    char block[65536];
    for (size_t got = 0; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
        output.append(block, got);
    ::pclose(pipe);
    const double seconds = Seconds(start);
    if (count != nullptr)
        *count = std::atoll(output.c_str() + output.find_last_not_of("0123456789\n ", output.size() - 1) + 1);
    return seconds;
#endif
}

void PrintRatio(double ours, double yardstick)
{
    if (yardstick > 0)
        std::printf(", yardstick %.3f s, ratio %.2f\n", yardstick, ours / yardstick);
    else
        std::printf(", no yardstick\n");
}

// The number of rows whose result was wrong.
int Search(const std::string& file, const std::vector<double>& given)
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
    int failures = 0;
    for (size_t index = 0; index < std::size(rows); ++index)
    {
        const Row& row = rows[index];
        // The file holds the text once: grep -c counts 1.
        long long grepCount = 1;
        const double yardstick = Yardstick(given, index, std::string(row.yardstick) + " '" + file + "'", &grepCount);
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
            if ((found ? 1 : 0) != grepCount || !found)
            {
                std::printf("  wrong: grep counted %lld\n", grepCount);
                ++failures;
            }
        }
    }
    return failures;
}

// The letters row: every file of the folder searched as the find-files window does, the files found
// counted against grep -rliF's. The number of wrong rows.
int Letters(const std::string& folder, const std::vector<double>& given)
{
    namespace fs = std::filesystem;
    constexpr const char* kWord = "b\xC3\xBCrger\xC3\x84MTER"; // bürgerÄMTER
    long long grepCount = given.size() > 5 ? static_cast<long long>(given[5]) : -1;
    const double yardstick = Yardstick(
        given, 4, "LC_ALL=C.UTF-8 grep -rliF '" + std::string(kWord) + "' '" + folder + "' | wc -l", &grepCount);
    std::vector<std::string> files;
    double bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
        {
            files.push_back(entry.path().string());
            bytes += static_cast<double>(entry.file_size());
        }
    int failures = 0;
    for (const bool mapped : {false, true})
    {
        search::TSearchTemplateRec record;
        record.IsFindText = true;
        record.FindText = kWord;
        record.TextEncoding = "UTF-8";
        record.CaseSensitive = false;
        search::TContentSearchSettings settings;
        settings.UseMmapInSearch = mapped;
        search::TContentSearcher searcher(record, Files(), settings);
        long long found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files)
            found += searcher.FindInFile(file, false, false) ? 1 : 0;
        const double ours = Seconds(start);
        std::printf("%-16s %-8s %.0f MiB in %zu files: %.3f s, %lld found", "UTF-8 letters",
                    mapped ? "mapped" : "buffered", bytes / 1048576.0, files.size(), ours, found);
        PrintRatio(ours, yardstick);
        if (found != grepCount || found == 0)
        {
            std::printf("  wrong: grep -rliF listed %lld\n", grepCount);
            ++failures;
        }
    }
    return failures;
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
        std::fprintf(stderr, "usage: content_search_bench <folder> [grep, grep -i C, grep -i UTF-8, fdupes, grep -rliF "
                             "seconds; its count]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<double> given;
    for (int i = 2; i < argc; ++i)
        given.push_back(std::atof(argv[i]));
    int failures = Search(folder + kSeparator + "big.txt", given);
    failures += Letters(folder + kSeparator + "letters", given);
    Duplicates(folder + kSeparator + "dups", given);
    return failures;
}
