// The tar writer over a tree of files into a tar file; tar-writer-bench.sh makes the tree from Linux
// and times GNU `tar -cf` over it in the same run.
//
//   tar_writer_bench.exe <tree folder> <tar file> [rounds]
// prints: <seconds> (best of the rounds)
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/TarWriter.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Packs a folder tree into a tar file several times and prints the shortest time in seconds. The
// top entries are gathered and expanded once, before any clock starts, so the rounds measure the
// writer alone over one shared file list. Any question or abort from the writer ends the run with
// an error instead of a time.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: tar_writer_bench <tree folder> <tar file> [rounds]\n");
        return 2;
    }
    rtl::SetMainThread();
    std::string tree = argv[1];
    // Names are joined to the folder by plain concatenation: "C:\t" becomes "C:\t\", and the
    // search pattern "C:\t\*".
    if (tree.back() != '\\')
        tree += '\\';
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    // The tree's top entries, expanded as packing expands a selection.
    filesources::TFiles top(tree);
    WIN32_FIND_DATAW data;
    const std::wstring pattern = std::wstring(tree.begin(), tree.end()) + L"*";
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
    {
        std::fprintf(stderr, "%s cannot be listed: nothing to pack\n", tree.c_str());
        return 1;
    }
    // The first entry is already in data from FindFirstFileW, so the body runs before the next one
    // is fetched.
    do
    {
        const std::wstring name = data.cFileName;
        // Expanding "." or ".." would pack the tree a second time or reach into its parent.
        if (name != L"." && name != L"..")
            top.Add(filesources::FileFromDisk(tree + std::string(name.begin(), name.end())));
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    std::unique_ptr<filesources::TFiles> files;
    int64_t count = 0, size = 0;
    filesources::ExpandFilesForPacking(top, files, count, size);
    // An empty folder still lists "." and "..", so the search succeeds and only this count shows
    // there is nothing to pack.
    if (count == 0)
    {
        std::fprintf(stderr, "%s holds no files: nothing to pack\n", tree.c_str());
        return 1;
    }

    filesources::TTarWriter::TCallbacks callbacks;
    // Nobody is there to answer, so a question is printed and answered with abort.
    callbacks.askQuestion = [](const std::string& message, const std::string&,
                               const filesources::TFileSourceOperationUIResponses&,
                               filesources::TFileSourceOperationUIResponse, filesources::TFileSourceOperationUIResponse)
    {
        std::fprintf(stderr, "asked: %s\n", message.c_str());
        return filesources::fsourAbort;
    };
    callbacks.abortOperation = [] { std::exit(1); };
    callbacks.checkOperationState = [] {};
    callbacks.updateStatistics = [](filesources::TFileSourceCopyOperationStatistics&) {};
    double best = 1e9;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        filesources::TTarWriter writer(argv[2], callbacks);
        // New statistics for each round, so progress from the last one does not carry over; the
        // total comes from the expansion above.
        filesources::TFileSourceCopyOperationStatistics statistics;
        statistics.TotalBytes = size;
        if (!writer.ProcessTree(*files, statistics))
        {
            std::fprintf(stderr, "the tar is not complete\n");
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%.3f\n", best);
    return 0;
}
