// Extracting a zip's subfolder view with paths through an external archiver (our console archiver)
// as the extract operation does it, into a temporary folder and moved into place, beside the same
// archiver extracting the same entries straight into a folder with no host (the floor).
// multiarc-extract-bench.sh makes the zip with Debian's zip. Best of the rounds each, in turns.
//
//   multiarc_extract_bench.exe <zip> <work folder> [rounds]
#include "ArchiverBench.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "foundation/ProcessUtf8.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using archiverbench::ProgramFolder;
using archiverbench::Seconds;

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: multiarc_extract_bench <zip> <work folder> [rounds]\n");
        return 2;
    }
    rtl::SetMainThread();
    const std::string archive = argv[1];
    std::string work = argv[2];
    if (work.back() != '\\')
        work += '\\';
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string archiver = ProgramFolder() + "testarc.exe";

    filesources::TMultiArcItem item;
    archiverbench::DescribeTestArchiver(item);
    item.Extract = "%P x -- %AQ @%LQU";
    const filesources::IFileSourceRef parent(filesources::TFileSystemFileSource::GetSharedInstance());
    const filesources::IFileSourceRef source(new filesources::TMultiArchiveFileSource(parent, archive, item));
    const std::unique_ptr<filesources::TFiles> view = source->GetFiles("\\top\\");
    auto selection = std::make_unique<filesources::TFiles>("\\top\\");
    for (const filesources::TFile* file : *view)
        if (file->GetName() != "..")
            selection->Add(file->Clone());

    // The floor's list: every file entry below the view, as the operation hands them over.
    const std::string listFile = work + "floor.lst";
    {
        std::ofstream list(listFile, std::ios::binary);
        for (const auto& entry :
             dynamic_cast<filesources::TMultiArchiveFileSource&>(*source.Get()).CopyArchiveEntries())
            if (entry->FileName.rfind("top\\", 0) == 0 && !(entry->Attributes & 0x10))
                list << entry->FileName << "\r\n";
    }
    double best = 1e9, bestFloor = 1e9;
    for (int round = 0; round < rounds; ++round)
    {
        const std::string floorTarget = work + "floor";
        foundation::DeleteFileOrFolderTree(floorTarget);
        foundation::ForceDirectories(floorTarget);
        auto start = std::chrono::steady_clock::now();
        foundation::TProcessUtf8 process;
        process.CommandLine = "\"" + archiver + "\" x -- \"" + archive + "\" @" + listFile;
        process.CurrentDirectory = floorTarget;
        process.Options = {foundation::poUsePipes, foundation::poNoConsole, foundation::poNewProcessGroup};
        process.Execute();
        std::string chunk(65536, '\0');
        while (process.Output()->Read(chunk.data(), chunk.size()) > 0)
        {
        }
        process.WaitOnExit();
        bestFloor = std::min(bestFloor, Seconds(start));

        const std::string target = work + "ours";
        foundation::DeleteFileOrFolderTree(target);
        start = std::chrono::steady_clock::now();
        auto operation = source->CreateCopyOutOperation(parent, *selection, target + "\\");
        operation->Execute();
        best = std::min(best, Seconds(start));
        if (operation->GetResult() != filesources::fsorFinished)
        {
            std::fprintf(stderr, "the extract did not finish\n");
            return 1;
        }
    }
    std::printf("extract with paths from a subfolder view %.3f s, the archiver alone %.3f s, ratio %.2f (goal at most "
                "1.2)\n",
                best, bestFloor, best / bestFloor);
    return 0;
}
