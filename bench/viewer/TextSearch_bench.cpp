// The viewer's text search over a 1 GiB log made in the run: every hit of a word counted through the
// search the find commands run (TViewerTextSearch, without painting), ANSI without case, UTF-8 without
// case and UTF-8 with case, beside grep -c and grep -ci of the same file in the same run (the word is
// at most once on a line, so the counts agree); then a 1 GiB German and Russian text with letters beyond
// ASCII on every line, a word of such letters searched without case beside grep -ci. The files go into
// a folder the run makes (in the given one, or the temporary folder) and removes. Natively only:
//
//   viewer_text_search_bench [folder] [MiB]
//
// Goal: at most 1.5 times grep -c with case, 2 times grep -ci without, 1.5 on the text beyond ASCII.
// A count that differs from grep's fails the run.
#include "viewer/ViewerTextSearch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

[[maybe_unused]] double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Lines from `line`(number, text) until the file holds `size` bytes; false when it cannot be written.
template <typename Line> bool MakeText(const std::filesystem::path& path, int64_t size, Line line)
{
    std::ofstream out(path, std::ios::binary);
    std::string block;
    int64_t written = 0;
    for (int64_t number = 0; written < size && out; ++number)
    {
        line(number, block);
        if (block.size() >= (1 << 20))
        {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            written += static_cast<int64_t>(block.size());
            block.clear();
        }
    }
    return static_cast<bool>(out);
}

// Log lines of about 90 bytes; every 97th holds "Timeout", every 89th "TIMEOUT" (never both).
[[maybe_unused]] void LogLine(int64_t line, std::string& block)
{
    block += "2026-12-29 14:" + std::to_string(10 + line % 50) + ":" + std::to_string(10 + line % 47) + " worker[" +
             std::to_string(line % 9973) + "] ";
    if (line % 97 == 0)
        block += "request Timeout after 30 s, retrying the upstream connection\n";
    else if (line % 89 == 0)
        block += "request TIMEOUT after 30 s, giving up on the upstream connection\n";
    else
        block += "request served in " + std::to_string(line % 911) + " ms from the local cache pool\n";
}

// German and Russian lines, letters beyond ASCII on each; every 97th holds "Bürgerämter", every 89th
// "BÜRGERÄMTER" (never both), the rest other words with the same letters.
[[maybe_unused]] void LettersLine(int64_t line, std::string& block)
{
    block += std::to_string(line % 9973) + ". ";
    if (line % 97 == 0)
        block += "Die Bürgerämter öffnen für Anträge um acht Uhr; ";
    else if (line % 89 == 0)
        block += "DIE BÜRGERÄMTER ÖFFNEN FÜR ANTRÄGE UM ACHT UHR; ";
    else if (line % 2 == 0)
        block += "Grüße aus Köln, schöne Bürgersteige und Ämter; ";
    else
        block += "Übermäßige Gebühren für Führerschein und Bürgschaft; ";
    block += line % 3 == 0 ? "Привет из Москвы, хорошая погода\n" : "Ärger über Straßenbahn, völlig normal\n";
}

[[maybe_unused]] int64_t CountHits(viewer::TViewerCore& core, std::string_view word,
                                   const viewer::TViewerSearchOptions& options)
{
    viewer::TViewerTextSearch search;
    core.SetCaretPos(0);
    int64_t hits = 0;
    while (true)
    {
        const viewer::TViewerSearchResult result = search.Search(core, word, options);
        if (result.outcome != viewer::TViewerSearchOutcome::Found)
            return hits;
        ++hits;
        core.SetCaretPos(result.position);
    }
}

#ifndef _WIN32
double Grep(const std::string& arguments, const std::filesystem::path& file, long long& count)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(("LC_ALL=C.UTF-8 grep " + arguments + " '" + file.string() + "'").c_str(), "r");
    if (pipe == nullptr || std::fscanf(pipe, "%lld", &count) != 1)
        count = -1;
    if (pipe != nullptr)
        ::pclose(pipe);
    return Seconds(start);
}
#endif

#ifndef _WIN32
// Makes the file, runs its rows beside grep and removes it; the number of rows that went wrong.
template <typename Line> int RunFile(const std::filesystem::path& file, int64_t size, Line line, bool letters)
{
    if (!MakeText(file, size, line))
    {
        std::printf("cannot write %s\n", file.c_str());
        return 1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY);
    struct stat st
    {
    };
    ::fstat(fd, &st);
    void* view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED)
    {
        std::printf("cannot map %s\n", file.c_str());
        return 1;
    }
    const auto* bytes = static_cast<const uint8_t*>(view);

    struct Round
    {
        const char* name;
        viewer::TViewerEncoding encoding;
        bool caseSensitive;
        const char* grepArguments;
        const char* word;
        double goal;
    };
    const Round logRounds[] = {
        {"ANSI without case", viewer::TViewerEncoding::veAnsi, false, "-c -i timeout", "timeout", 2.0},
        {"UTF-8 without case", viewer::TViewerEncoding::veUtf8, false, "-c -i timeout", "timeout", 2.0},
        {"UTF-8 with case", viewer::TViewerEncoding::veUtf8, true, "-c Timeout", "Timeout", 1.5},
    };
    const Round letterRounds[] = {
        {"UTF-8 letters, no case", viewer::TViewerEncoding::veUtf8, false, "-c -i 'bürgerämter'", "bürgerämter", 1.5},
    };
    int failures = 0;
    for (const Round& round : letters ? std::span<const Round>(letterRounds) : std::span<const Round>(logRounds))
    {
        viewer::TViewerCore core;
        core.SetEncoding(round.encoding);
        core.AttachData(std::make_unique<viewer::TViewerMemoryData>(viewer::TViewerDataKind::Mapped, bytes,
                                                                    static_cast<int64_t>(st.st_size)),
                        file.string());
        viewer::TViewerSearchOptions options;
        options.caseSensitive = round.caseSensitive;
        long long grepCount = 0;
        // The file's pages are warm for both: grep first, then ours, then grep again (the faster).
        double grep = Grep(round.grepArguments, file, grepCount);
        const auto start = std::chrono::steady_clock::now();
        const int64_t hits = CountHits(core, round.word, options);
        const double ours = Seconds(start);
        grep = std::min(grep, Grep(round.grepArguments, file, grepCount));
        const double ratio = ours / grep;
        std::printf("%-22s %lld hits in %.3f s, grep %s %lld in %.3f s, ratio %.2f (goal %.1f)\n", round.name,
                    static_cast<long long>(hits), ours, round.grepArguments, grepCount, grep, ratio, round.goal);
        if (hits != grepCount || hits == 0)
        {
            std::printf("  the counts differ (or nothing was found)\n");
            ++failures;
        }
    }
    ::munmap(view, static_cast<size_t>(st.st_size));
    std::filesystem::remove(file);
    return failures;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::printf("the grep yardsticks run natively only\n");
    return 0;
#else
    const std::filesystem::path parent =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    const int64_t size = (argc > 2 ? std::atoll(argv[2]) : 1024) << 20;
    // A folder of the run's own: nothing the caller named is ever removed.
    std::string made = (parent / "viewer-text-search-XXXXXX").string();
    if (::mkdtemp(made.data()) == nullptr)
    {
        std::printf("cannot make a folder in %s\n", parent.c_str());
        return 1;
    }
    const std::filesystem::path folder = made;
    int failures = RunFile(folder / "log.txt", size, LogLine, false);
    failures += RunFile(folder / "letters.txt", size, LettersLine, true);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failures;
#endif
}
