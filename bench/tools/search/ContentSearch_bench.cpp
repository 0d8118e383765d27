// The content search over a large file holding the text near its end, byte-exact, cp1252 caseless and
// UTF-8 caseless, read in blocks and mapped, beside grep on the same file in the same run; and the
// duplicate search by size and digest over 20,000 files in 2,000 groups beside fdupes -r.
//
//   content_search_bench [megabytes (1024)] [folder (/tmp/ravlen-content-bench)]
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// POSIX files for the bench: the program's own go through the Windows primitives.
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

double TimeCommand(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        std::printf("  (%s failed)\n", command.c_str());
    return Seconds(start);
}

void Search(const std::string& file, int64_t megabytes)
{
    PosixFiles files;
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
    for (const Row& row : rows)
    {
        const double grep = TimeCommand(std::string(row.yardstick) + " '" + file + "'");
        for (const bool mapped : {false, true})
        {
            search::TSearchTemplateRec record;
            record.IsFindText = true;
            record.FindText = row.text;
            record.TextEncoding = row.encoding;
            record.CaseSensitive = row.caseSensitive;
            search::TContentSearchSettings settings;
            settings.UseMmapInSearch = mapped;
            search::TContentSearcher searcher(record, files, settings);
            const auto start = std::chrono::steady_clock::now();
            const bool found = searcher.FindInFile(file, row.caseSensitive, false);
            const double ours = Seconds(start);
            std::printf("%-16s %-8s %lld MiB: %.3f s (%.0f MiB/s), grep %.3f s, ratio %.2f%s\n", row.label,
                        mapped ? "mapped" : "buffered", static_cast<long long>(megabytes), ours,
                        static_cast<double>(megabytes) / ours, grep, ours / grep, found ? "" : " NOT FOUND");
        }
    }
}

void Duplicates(const std::string& folder)
{
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    std::mt19937 random(7);
    std::vector<std::pair<std::string, int64_t>> listed;
    for (int group = 0; group < 2000; ++group)
    {
        const std::string dir = folder + "/d" + std::to_string(group % 100);
        fs::create_directories(dir);
        std::string bytes(static_cast<size_t>(1024 + random() % 16384), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        for (int copy = 0; copy < 10; ++copy)
        {
            const std::string name = "g" + std::to_string(group) + "_" + std::to_string(copy);
            std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
            listed.emplace_back(dir + "/" + name, static_cast<int64_t>(bytes.size()));
        }
    }
    std::shuffle(listed.begin(), listed.end(), random);
    const double fdupes = TimeCommand("fdupes -r '" + folder + "'");
    PosixFiles files;
    search::TSearchTemplateRec record;
    record.Duplicates = true;
    record.DuplicateSize = true;
    record.DuplicateHash = true;
    search::TDuplicateFinder finder(record, files, {});
    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [path, size] : listed)
    {
        const fs::path p(path);
        // The walk's own listing gives the size; only the content is read here.
        found += finder.FindDuplicate(p.parent_path().string(), p.filename().string(), 0x20, size);
    }
    const double ours = Seconds(start);
    std::printf("duplicates by size and digest, 20,000 files: %.3f s, %d duplicates, fdupes -r %.3f s, ratio %.2f\n",
                ours, found, fdupes, ours / fdupes);
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 1024;
    const std::string folder = argc > 2 ? argv[2] : "/tmp/ravlen-content-bench";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/big.txt";
    {
        // Lines of text with some non-ASCII, the text 100 bytes before the end.
        std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, Grüße aus Köln.\n";
        std::ofstream out(file, std::ios::binary);
        std::string block;
        while (block.size() < (1 << 20))
            block += line;
        block.resize(1 << 20);
        for (int64_t i = 0; i < megabytes; ++i)
            out << block;
        out.seekp(-100, std::ios::end);
        out << "Needle in the haystack";
    }
    Search(file, megabytes);
    std::filesystem::remove(file);
    Duplicates(folder + "/dups");
    std::filesystem::remove_all(folder);
    return 0;
}
