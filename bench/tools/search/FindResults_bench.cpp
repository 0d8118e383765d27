// 100,000 results of a real find thread into a shown find-files window, until the last is listed and
// the list painted, beside the same thread into a counting receiver in the same run (the floor). The
// folder is the loading benchmarks' folder of empty files (bench/BenchFolder.h).
//
//   find_results_bench [folder] [count]
#include "BenchFolder.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace
{

// Keeps only the number of results, never the results themselves, so its runs show what the search
// thread costs without listing or painting.
class Counter final : public search::TFindReceiver
{
public:
    size_t found = 0;
    bool finished = false;

protected:
    void AddResults(std::vector<search::TFindResult>& results) override { found += results.size(); }
    void SearchFinished() override { finished = true; }
};

// Uses the folder and the mask "*" that Window also types into the dialog, so both sides are asked
// for the same files.
search::TSearchTemplateRec Record(const std::string& folder)
{
    search::TSearchTemplateRec record;
    record.StartPath = folder;
    record.FilesMasks = "*";
    record.SearchDepth = -1;
    return record;
}

// Floor's thread and the window's findServices both take their services from here, so the two
// timings go through the same file system objects.
search::TFindServices Services()
{
    search::TFindServices services;
    services.fileSystem = &search::SystemFindFileSystem();
    services.contentFiles = &search::SystemContentFiles();
    return services;
}

// The clock starts before the thread is made, so its creation and start count too. `found` is
// overwritten by each call and ends up holding the last round's number.
double Floor(const std::string& folder, size_t& found)
{
    const auto start = std::chrono::steady_clock::now();
    Counter counter;
    auto* thread = new search::TFindThread(Record(folder), Services());
    thread->SetReceiver(counter);
    thread->Start();
    while (!counter.finished)
        rtl::CheckSynchronize(std::chrono::milliseconds(5));
    found = counter.found;
    return benchfolder::Seconds(start);
}

double Window(search::TfrmFindDlg& window, const std::string& folder, int& listed)
{
    // The fields are filled and Pull has run before the clock starts, so the time covers the
    // search from cm_Start on.
    window.cmbFindPathStart->SetText(folder);
    window.cmbFindFileMask->SetText("*");
    window.Pull();
    framework::Application& application = framework::Application::Instance();
    const auto start = std::chrono::steady_clock::now();
    window.cm_Start();
    while (window.Searching())
    {
        // With no handles to wait for, the wait below ends at new input or after 5 ms, so the loop
        // neither spins nor sleeps through messages.
        application.ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ::UpdateWindow(window.lsFoundedFiles->Handle());
    // Asks the list box itself how many rows it holds. The UpdateWindow before it paints at once,
    // which keeps the painting inside the measured time.
    listed = static_cast<int>(::SendMessageW(window.lsFoundedFiles->Handle(), LB_GETCOUNT, 0, 0));
    return benchfolder::Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    int count = 0;
    const std::string folder = benchfolder::BenchFolder(argc, argv, count);
    if (folder.empty())
    {
        std::fprintf(stderr, "find_results_bench: the folder of %d files cannot be made\n", count);
        return 1;
    }
    search::TfrmFindDlg window;
    window.findServices = [] { return Services(); };
    window.Show();
    // Far above any real time, so the first round's std::min replaces both.
    double floor = 1e9, shown = 1e9;
    size_t found = 0;
    int listed = 0;
    for (int round = 0; round < 3; ++round)
    {
        floor = std::min(floor, Floor(folder, found));
        shown = std::min(shown, Window(window, folder, listed));
    }
    std::printf("find_results_bench: %d files; counting receiver %.3f s (%zu results), shown window %.3f s (%d "
                "listed); window / floor %.2f (goal at most 1.2)\n",
                count, floor, found, shown, listed, shown / floor);
    // The exit code rests on the two counts alone. A ratio above the goal is printed and still
    // returns 0.
    return listed == static_cast<int>(found) ? 0 : 1;
}
