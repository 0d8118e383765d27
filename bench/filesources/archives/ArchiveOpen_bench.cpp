// Opening a zip of many entries through our zip packer and listing some of its folders, as a panel
// does when the user enters the archive and then its folders. archive-open-bench.sh makes the zip with
// Debian's zip and times `unzip -Z1` over it beside this, in the same run, and counts the names that
// `unzip -Z1` gives in the folders listed: the listings must hold as many, else the run fails.
//
//   archive_open_bench.exe <zip> <packer library> <folders to list> <rounds> <names in those folders>
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/rtl/MainThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf(stderr, "usage: archive_open_bench <zip> <packer library> <folders to list> <rounds> <names in "
                             "those folders>\n");
        return 2;
    }
    // Calls meant for the main thread run here at once.
    rtl::SetMainThread();
    const std::string archive = argv[1];
    const int folders = std::atoi(argv[3]);
    const int rounds = std::max(1, std::atoi(argv[4]));
    const size_t expected = static_cast<size_t>(std::atoll(argv[5]));
    filesources::ConfiguredPackerPlugins().Add("zip", 0x5F, argv[2]);
    const filesources::IFileSourceRef parent(filesources::TFileSystemFileSource::GetSharedInstance());
    double best = 1e9;
    size_t listed = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        // A new source each round: it reads the whole entry list once, as entering the archive does.
        const filesources::IArchiveFileSourceRef source =
            filesources::TWcxArchiveFileSource::CreateByArchiveName(parent, archive, false);
        if (!source)
        {
            std::fprintf(stderr, "the packer did not open %s\n", archive.c_str());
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
    std::printf("%.4f %zu\n", best, listed);
    if (listed != expected || expected == 0)
    {
        std::fprintf(stderr, "listed %zu names where unzip -Z1 gives %zu: the timing is void\n", listed, expected);
        return 1;
    }
    return 0;
}
