// A 200,000-entry listing in fixed columns from our console archiver: read and parsed by the runner
// and the output parser, beside a bare ReadFile loop over the same child's output (the floor). Best
// of three rounds each, taken in turns.
#include "ArchiverBench.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/OutputParser.h"
#include "foundation/ProcessUtf8.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using archiverbench::ProgramFolder;
using archiverbench::Seconds;

// Times two ways of taking in the same child's listing and prints their ratio. Each round first
// runs the child through a process object and only counts its bytes, then lets the output parser
// start the archiver from the item's command and count the entries it hands back. The entry count
// must match the number asked for, or the run ends without a ratio.
int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    const std::string archiver = ProgramFolder() + "testarc.exe";
    const std::string switches = "-f0 -bench:" + std::to_string(count);

    filesources::TMultiArcItem item;
    item.Archiver = archiver;
    item.List = "%P " + switches + " l %AQ";
    item.Start = "^-----";
    // No end pattern is set here, so the closing dashed line is dropped by this one instead of
    // being offered to the format.
    item.IgnoreString = {"^-----"};
    item.Format = {archiverbench::FixedColumnFormat()};

    double best = 1e9;
    double bestFloor = 1e9;
    size_t bytes = 0;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        foundation::TProcessUtf8 process;
        process.CommandLine = "\"" + archiver + "\" " + switches + " l x.zip";
        process.Options = {foundation::poUsePipes, foundation::poNoConsole, foundation::poNewProcessGroup};
        process.Execute();
        std::string chunk(65536, '\0');
        bytes = 0;
        // The pipe is drained before the wait: a child blocked on a full pipe would never exit.
        for (size_t got; (got = process.Output()->Read(chunk.data(), chunk.size())) > 0;)
            bytes += got;
        process.WaitOnExit();
        bestFloor = std::min(bestFloor, Seconds(start));

        start = std::chrono::steady_clock::now();
        long entries = 0;
        filesources::TOutputParser parser(item, "C:\\x.zip");
        parser.SetOnGetArchiveItem([&entries](std::unique_ptr<filesources::TArchiveItem>) { ++entries; });
        parser.Prepare();
        parser.Execute();
        best = std::min(best, Seconds(start));
        if (entries != count || parser.Failed())
        {
            std::printf("wrong listing: %ld entries of %ld, failed %d\n", entries, count, parser.Failed());
            return 1;
        }
    }
    // With 0.280 s for the parser and 0.200 s for the floor the ratio is 1.40. The goal is only
    // printed; the exit code does not depend on it.
    std::printf("%ld entries, %zu bytes: runner and parser %.3f s, bare ReadFile loop %.3f s, ratio %.2f (goal 1.5)\n",
                count, bytes, best, bestFloor, best / bestFloor);
    return 0;
}
