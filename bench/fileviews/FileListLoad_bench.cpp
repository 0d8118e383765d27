// Loading a folder of many files into a headless file view on the view's thread (listing, display
// files with their colours, sorted by name, handed to the view) beside a bare FindFirstFileExW /
// FindNextFileW loop over the same folder, the floor; then reloading the same folder (the display
// files are reused). Prints the best of five rounds of each and the ratios to the floor.
//   file_list_load_bench [folder] [count]   (default: %TEMP%\ravlen-load-bench-100000\, made when
//   it does not hold `count` files; a folder made from Linux in the prefix is read as it is)
#include "BenchFolder.h"
#include "BenchView.h"
#include "config/FileColors.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using namespace fileviews;

using bench::TBenchView;
using benchfolder::Seconds;

void PumpUntilLoaded(TBenchView& view, int lists)
{
    while (view.loaded < lists || view.IsLoadingFileList())
    {
        framework::Application::Instance().ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

} // namespace

int main(int argc, char** argv)
{
    framework::Application::Instance().Initialize();
    int count = 0;
    const std::string folder = benchfolder::BenchFolder(argc, argv, count);
    if (folder.empty())
        return 1;

    // A few colour rules, as a configuration has them.
    config::TColorExt colors;
    for (const char* masks : {"*.exe;*.com;*.bat", "*.zip;*.7z;*.rar", "*.txt"})
    {
        auto rule = std::make_unique<config::TMaskItem>();
        rule->SetMasks(masks, nullptr);
        rule->SetColor(0x00336699);
        colors.Add(std::move(rule));
    }
    SetFileViewObjects({&colors, nullptr});

    framework::Form form;
    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();
    double floor = 1e9;
    double load = 1e9;
    double reload = 1e9;
    double listing = 1e9;
    double making = 1e9;
    double sorting = 1e9;
    int shown = 0;
    for (int round = 0; round < 5; ++round)
    {
        if (!benchfolder::MeasureFloor(folder, count, floor))
            return 1;

        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<filesources::TFiles> files = source->GetFiles(folder);
        listing = std::min(listing, Seconds(start));
        // The builder's own part: display files with colours (unsorted), then the sort by name.
        start = std::chrono::steady_clock::now();
        TDisplayFiles displayFiles(true);
        TFileListBuilder::MakeDisplayFileList(*source, files.get(), displayFiles, {});
        making = std::min(making, Seconds(start));
        start = std::chrono::steady_clock::now();
        TDisplayFileSorter::Sort(displayFiles, {TFileSorting{{filesources::fsfName}, sdAscending}});
        sorting = std::min(sorting, Seconds(start));

        TBenchView& view = TFileView::CreateNew<TBenchView>(form, source, folder, {vfDelayLoad, vfNoWatch});
        view.SetSorting({TFileSorting{{filesources::fsfName}, sdAscending}});
        start = std::chrono::steady_clock::now();
        view.SetFlags({vfNoWatch});
        PumpUntilLoaded(view, 1);
        load = std::min(load, Seconds(start));
        shown = view.Files().Count();

        start = std::chrono::steady_clock::now();
        view.Reload(false);
        PumpUntilLoaded(view, 2);
        reload = std::min(reload, Seconds(start));
        form.DestroyComponent(view);
    }
    SetFileViewObjects({});
    std::printf("%d files: FindFirstFileExW loop %.3f s; the source's listing alone %.3f s, ratio %.2f; load into a "
                "view %.3f s (%d shown), ratio %.2f; reload %.3f s, ratio %.2f (display files and colours %.3f s, "
                "sort by name %.3f s)\n",
                count, floor, listing, listing / floor, load, shown, load / floor, reload, reload / floor, making,
                sorting);
    return 0;
}
