// Opening a zip of many entries through an external archiver (our console archiver's listing) and
// listing 100 of its folders, as a panel does when the user enters the archive and then its folders,
// beside the same archiver's listing alone (the floor: its process and a bare ReadFile loop over its
// output, no parsing, no source). multiarc-open-bench.sh makes the zip with Debian's zip. Best of
// the rounds each, taken in turns.
//
//   multiarc_open_bench.exe <zip> <folders to list> [rounds]
#include "ArchiverBench.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/ProcessUtf8.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using archiverbench::ProgramFolder;
using archiverbench::Seconds;

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: multiarc_open_bench <zip> <folders to list> <rounds> <names in those folders>\n");
        return 2;
    }
    rtl::SetMainThread();
    const std::string archive = argv[1];
    const int folders = std::atoi(argv[2]);
    const int rounds = std::max(1, std::atoi(argv[3]));
    const size_t expected = static_cast<size_t>(std::atoll(argv[4]));
    const std::string archiver = ProgramFolder() + "testarc.exe";

    auto item = std::make_unique<filesources::TMultiArcItem>();
    archiverbench::DescribeTestArchiver(*item);
    item->SetExtension("zip");
    filesources::ConfiguredArchivers.Add("TESTARC", std::move(item));
    const filesources::IFileSourceRef parent(filesources::TFileSystemFileSource::GetSharedInstance());

    double best = 1e9, bestFloor = 1e9;
    size_t listed = 0, bytes = 0;
    for (int round = 0; round < rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        foundation::TProcessUtf8 process;
        process.CommandLine = "\"" + archiver + "\" -nUTF8 -dirslash l -- \"" + archive + "\"";
        process.Options = {foundation::poUsePipes, foundation::poNoConsole, foundation::poNewProcessGroup};
        process.Execute();
        std::string chunk(65536, '\0');
        bytes = 0;
        for (size_t got; (got = process.Output()->Read(chunk.data(), chunk.size())) > 0;)
            bytes += got;
        process.WaitOnExit();
        bestFloor = std::min(bestFloor, Seconds(start));

        start = std::chrono::steady_clock::now();
        // A new source each round: it lists the whole archive once, as entering it does.
        const filesources::IArchiveFileSourceRef source =
            filesources::TMultiArchiveFileSource::CreateByArchiveName(parent, archive, false);
        if (!source)
        {
            std::fprintf(stderr, "the archiver did not open %s\n", archive.c_str());
            return 2;
        }
        listed = 0;
        for (int i = 0; i < folders; ++i)
        {
            char folder[32];
            std::snprintf(folder, sizeof folder, "\\d%04d\\", i * 10);
            const auto files = source->GetFiles(folder);
            for (int k = 0; k < files->GetCount(); ++k)
                listed += files->GetItem(k)->GetName() != "..";
        }
        best = std::min(best, Seconds(start));
    }
    std::printf("listing %zu bytes; %zu names in %d folders: source %.3f s, listing alone %.3f s, ratio %.2f (goal "
                "at most 1.5)\n",
                bytes, listed, folders, best, bestFloor, best / bestFloor);
    if (listed != expected || expected == 0 || bytes == 0)
    {
        std::printf("listed %zu names where unzip -Z1 gives %zu: the timing is void\n", listed, expected);
        return 1;
    }
    return 0;
}
