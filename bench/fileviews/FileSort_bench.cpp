// The sorter's quick sort against std::sort over the same prepared comparison, on 100,000 display
// files (names with digits and extensions, a tenth of them folders) by name, by extension and by size
// descending; and the whole sort by name as a view's listing runs it (keys prepared, sorted, written
// back). Prints each time and the ratio to std::sort measured in the same run; the goal is at most 1.2.
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "fileviews/FileSorting.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace fileviews;
using namespace filesources;
using Clock = std::chrono::steady_clock;

// Changing this count changes all the timings, since the key, sort and whole-sort passes below run
// over one set of this size. kRounds is both the default repeat count of Milliseconds and the
// number of turns the two sorts take.
constexpr int kFiles = 100000;
constexpr int kRounds = 9;

// The fixed seed gives the same files on each run of a build, so times from two runs can be
// compared. The returned list owns the display files; the records and the list sorted at the end
// only point at them, so it has to outlive both.
std::unique_ptr<TDisplayFiles> MakeFiles()
{
    static const char* extensions[] = {"jpg", "txt", "pdf", "cpp", "h", "tar.gz", "docx", "png"};
    std::mt19937 random(4711);
    auto files = std::make_unique<TDisplayFiles>(true);
    for (int i = 0; i < kFiles; ++i)
    {
        auto file = std::make_unique<TFile>("C:\\bench\\");
        // Files 0, 10, 20 and so on become folders, 10,000 in all. They get the directory
        // attribute 0x10, no extension and size 0, so they all tie when sorted by size alone.
        const bool folder = i % 10 == 0;
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(folder ? 0x10 : 0x20));
        // The index at the end keeps names distinct even when the random number repeats, as in
        // "IMG_407_11.txt" and "IMG_407_12.txt". The order check in main relies on there being no
        // two equal names.
        std::string name = (folder ? "Folder " : (random() % 2 ? "IMG_" : "report-")) +
                           std::to_string(random() % 1000000) + "_" + std::to_string(i);
        if (!folder)
            name += std::string(".") + extensions[random() % 8];
        file->SetName(name);
        file->SetSizeProperty(TFileSizeProperty::CreateWithSize(folder ? 0 : static_cast<int64_t>(random() % 5000000)));
        files->Add(std::make_unique<TDisplayFile>(std::move(file)));
    }
    return files;
}

// Keeps the shortest run, because other load on the machine can only lengthen one. The same work
// object is called again each round, so it must reset whatever it changes, or later rounds would
// time a different job.
template <class F> double Milliseconds(F&& work, int rounds = kRounds)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main()
{
    const auto files = MakeFiles();
    struct Case
    {
        const char* title;
        TFileSortings sortings;
    };
    const Case cases[] = {
        {"name", {{{fsfName}, sdAscending}}},
        {"extension", {{{fsfExtension}, sdAscending}}},
        {"size descending", {{{fsfSize}, sdDescending}}},
    };
    std::printf("%d display files, best of %d rounds\n", kFiles, kRounds);
    bool withinGoal = true;
    for (const Case& c : cases)
    {
        TFileSortings sortings;
        CloneSortingsWithName(sortings, c.sortings);
        TFileComparer comparer(sortings, TSortOptions::FromSettings());
        std::vector<TFileComparer::Record> unsorted;
        // A new comparer each round makes the keys from nothing instead of adding to those of the
        // round before. The comparer outside the lambda is the one the sorts use.
        const double prepare = Milliseconds(
            [&]
            {
                TFileComparer fresh(sortings, TSortOptions::FromSettings());
                fresh.Reserve(files->List().size());
                for (TDisplayFile* file : files->List())
                    (void)fresh.Prepare(file);
            });
        // Prepared once, outside the sort timings, and copied for each sort, so both start from
        // the same records in the same order.
        unsorted = comparer.PrepareAll(files->List());

        // Taken in turns, so that a change of the machine's load meets both alike.
        std::vector<TFileComparer::Record> records;
        std::vector<TFileComparer::Record> bySorter;
        double quick = 1e300;
        double standard = 1e300;
        for (int round = 0; round < kRounds; ++round)
        {
            // One round per call, as the loop around it does the repeating and keeps the minimum.
            quick = std::min(quick, Milliseconds(
                                        [&]
                                        {
                                            // The copy is timed here and for std::sort alike.
                                            // Without it, the second round would sort records
                                            // already in order.
                                            bySorter = unsorted;
                                            TDisplayFileSorter::QuickSort(bySorter, comparer);
                                        },
                                        1));
            standard = std::min(standard, Milliseconds(
                                              [&]
                                              {
                                                  records = unsorted;
                                                  // The test must stay "less than 0": std::sort needs
                                                  // a strict order, and accepting 0 would break that
                                                  // for equal records.
                                                  std::sort(records.begin(), records.end(),
                                                            [&comparer](const auto& a, const auto& b)
                                                            { return comparer.Compare(a, b) < 0; });
                                              },
                                              1));
        }
        // Compares the file at each position, not just the keys. std::sort does not keep equal
        // records in place, so the orders are sure to agree only if the comparison leaves no ties.
        const bool same = std::equal(records.begin(), records.end(), bySorter.begin(),
                                     [](const auto& a, const auto& b) { return a.file == b.file; });
        const double ratio = quick / standard;
        // One miss in any case keeps this false to the end. With std::sort at 10 ms, a quick sort
        // of 11.5 ms gives 1.15 and passes, while 12.5 ms gives 1.25 and fails, as does a
        // differing order at any speed.
        withinGoal = withinGoal && ratio <= 1.2 && same;
        std::printf("by %-16s keys %8.2f ms  quick sort %8.2f ms  std::sort %8.2f ms  ratio %.2f%s\n", c.title, prepare,
                    quick, standard, ratio, same ? "" : "  (orders differ!)");
    }

    // The share of the text keys: the names' keys alone, and the system's key calls alone.
    const double nameKeys = Milliseconds(
        [&]
        {
            TTextKeys keys(TSortOptions::FromSettings().names);
            keys.Reserve(files->List().size(), 24);
            for (TDisplayFile* file : files->List())
                (void)keys.Add(file->FSFile()->GetName());
        });
    std::string arena;
    const double systemKeys = Milliseconds(
        [&]
        {
            // Emptied each round so that the size printed below is the key bytes of one pass, not
            // of all nine.
            arena.clear();
            for (TDisplayFile* file : files->List())
                (void)AppendSystemSortKey(file->FSFile()->GetName(), foundation::CollationOptions{true, false, false},
                                          arena);
        });
    std::printf("name keys alone %.2f ms, of which the system's key calls %.2f ms (%zu key bytes)\n", nameKeys,
                systemKeys, arena.size());

    // As a listing sorts: from the listed order, keys prepared, sorted and written back.
    TDisplayFiles list(false);
    const TFileSortings byName{{{fsfName}, sdAscending}};
    const double whole = Milliseconds(
        [&]
        {
            // Refilled in the listed order each round, since the sort before left the list sorted.
            // The refill is part of the time.
            list.Clear();
            for (TDisplayFile* file : files->List())
                list.Add(file);
            TDisplayFileSorter::Sort(list, byName);
        });
    std::printf("whole sort by name (keys, sort, write-back): %.2f ms\n", whole);
    // The verdict is only printed; the exit code is 0 either way.
    std::printf("%s\n", withinGoal ? "within the goal (quick sort at most 1.2 times std::sort)"
                                   : "OUTSIDE the goal (quick sort at most 1.2 times std::sort)");
    return 0;
}
