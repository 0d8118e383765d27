// Comparing two trees through the file-system source: by date and size beside a bare
// FindFirstFileExW walk of both trees (the floor), and by content, whose time dir-compare-bench.sh
// sets beside Debian's diff -rq on the same trees. Each count is checked, so a failure is never timed.
//   dir_compare_bench <left> <right> <files> <changed>
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/rtl/MainThread.h"
#include "tools/syncdirs/DirCompare.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads every pair of files of the two trees whole and compares them: what reading costs here.
int ReadPairs(const std::wstring& left, const std::wstring& right, std::vector<char>& a, std::vector<char>& b)
{
    // Only the left tree is listed, and each name is opened at the same relative path on the
    // right. A file that exists only on the right is therefore not seen. The buffers come in by
    // reference, so one pair serves the whole recursion.
    int differ = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((left + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        const std::wstring name = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Descending into "." would repeat the same folder without end, and ".." would leave
            // the tree.
            if (name != L"." && name != L"..")
                differ += ReadPairs(left + L"\\" + name, right + L"\\" + name, a, b);
            continue;
        }
        HANDLE x = ::CreateFileW((left + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 0, nullptr);
        HANDLE y = ::CreateFileW((right + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 0, nullptr);
        DWORD readX = 0, readY = 0;
        bool same = true;
        // Reads both files block by block and stops at the first difference. A short block marks
        // the end: a 1.5 MiB file takes two rounds with 1 MiB buffers. A file of exactly 1 MiB
        // also takes two, the second reading 0 bytes from both sides, which compares as equal.
        // Files of different length show up as readX != readY.
        do
        {
            ::ReadFile(x, a.data(), static_cast<DWORD>(a.size()), &readX, nullptr);
            ::ReadFile(y, b.data(), static_cast<DWORD>(b.size()), &readY, nullptr);
            same = readX == readY && std::memcmp(a.data(), b.data(), readX) == 0;
        } while (same && readX == a.size());
        differ += same ? 0 : 1;
        ::CloseHandle(x);
        ::CloseHandle(y);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return differ;
}

// Counts files only, at any depth. A folder that cannot be listed adds 0 instead of stopping the
// walk, and main notices the loss because the total no longer matches.
int Walk(const std::wstring& folder)
{
    int files = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
                files += Walk(folder + L"\\" + data.cFileName);
        }
        else
            ++files;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return files;
}

// Takes the place of the window for the engine: the options are fixed answers, and only byContent
// changes between the runs. UpdateList counts the statistics through `engine`, so that pointer
// must be set before the first scan.
class BenchView : public syncdirs::ISyncDirsView
{
public:
    bool IgnoreDate() const override { return false; }
    bool Subdirs() const override { return true; }
    bool ByContent() const override { return byContent; }
    bool Asymmetric() const override { return false; }
    bool OnlySelected() const override { return false; }
    std::string MaskText() const override { return "*"; }
    // Returned by reference, so the empty list has to be a member that lives as long as the view.
    const std::vector<std::string>& SelectedNames() const override { return m_none; }
    void ProcessMessages() override {}
    void SetStatusText(const std::string&) override {}
    void UpdateList() override { engine->CountStatistics(); }
    void BeginCompare() override {}
    void EndCompare() override {}

    bool byContent = false;
    syncdirs::TDirCompare* engine = nullptr;

private:
    std::vector<std::string> m_none;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: dir_compare_bench <left> <right> <files> <changed>\n");
        return 2;
    }
    rtl::SetMainThread();
    const std::string left = argv[1];
    const std::string right = argv[2];
    const int files = std::atoi(argv[3]);
    const int changed = std::atoi(argv[4]);
    // Turns each byte into one wide character, which is right for ASCII only, so both tree paths
    // must be ASCII.
    const auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };

    double floor = 1e9;
    // The fastest of three rounds counts, so a slow first walk over uncached folders does not
    // raise the floor.
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        const int walked = Walk(wide(left)) + Walk(wide(right));
        floor = std::min(floor, Seconds(start));
        // Both trees must hold the same number of files: with 1,000 given on the command line, the
        // two walks together must find 2,000.
        if (walked != 2 * files)
        {
            std::fprintf(stderr, "the walk found %d files, not %d\n", walked, 2 * files);
            return 1;
        }
    }

    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();
    // What the source's own listing of every folder costs, without pairing.
    double listing = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        int listed = 0;
        // Lists each root and the folders directly inside it, no deeper. Only the entries of those
        // inner folders go into `listed`.
        for (const std::string& root : {left, right})
        {
            const std::unique_ptr<filesources::TFiles> top = source->GetFiles(root + "\\");
            // A null list from the source ends the loop at once through `top &&`. The ".." entry
            // is skipped, since following it would list the parent folder.
            for (int i = 0; top && i < top->GetCount(); ++i)
                if (top->GetItem(i)->IsDirectory() && top->GetItem(i)->GetName() != "..")
                {
                    const auto inner = source->GetFiles(top->GetItem(i)->GetFullPath() + "\\");
                    listed += inner ? inner->GetCount() : 0;
                }
        }
        listing = std::min(listing, Seconds(start));
        (void)listed;
    }
    BenchView view;
    syncdirs::TDirCompare engine(view);
    // The engine needs the view in its constructor, so the view can get its pointer back only now.
    // It must happen before ScanDirs, because UpdateList goes through it.
    view.engine = &engine;
    double byDate = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.ScanDirs(source, left, {}, source, right, {});
        byDate = std::min(byDate, Seconds(start));
        const auto counters = engine.CurrentCounters();
        // All pairs must count as identical here, even those whose content was changed. The
        // changed files must therefore have the same size and date on both sides, or the run ends
        // with 1.
        if (counters.found != files || counters.identical != files)
        {
            std::fprintf(stderr, "by date and size: %d found, %d identical\n", counters.found, counters.identical);
            return 1;
        }
    }
    std::printf("%d files a side: FindFirstFileExW walk %.3f s, the source's listing of both trees %.3f s (ratio "
                "%.2f), comparison by date and size %.3f s, ratio %.2f\n",
                files, floor, listing, listing / floor, byDate, byDate / floor);

    // One MiB for each side. ReadPairs uses a.size() to tell a full block from the last one, and
    // compares readX bytes in both, so the two buffers must be equally large.
    std::vector<char> a(1 << 20), b(1 << 20);
    auto start = std::chrono::steady_clock::now();
    // Run before the content comparison, so the engine is not the first to read these files. It
    // also proves that the trees really differ in the given number of pairs before anything is
    // timed against them.
    const int differ = ReadPairs(wide(left), wide(right), a, b);
    const double reading = Seconds(start);
    if (differ != changed)
    {
        std::fprintf(stderr, "the bare read found %d pairs differing\n", differ);
        return 1;
    }

    // The same engine is used again. It learns of the new mode by asking the view's ByContent.
    view.byContent = true;
    start = std::chrono::steady_clock::now();
    engine.ScanDirs(source, left, {}, source, right, {});
    // The wait belongs inside the measured time, since ScanDirs may return before the contents are
    // compared. The statistics are counted after it, outside the clock, so that the counters
    // checked below include the content results.
    engine.WaitForContent();
    const double byContent = Seconds(start);
    engine.CountStatistics();
    const auto counters = engine.CurrentCounters();
    // With 1,000 files and 10 changed, this expects 990 identical and 10 different, where the
    // comparison by date gave 1,000 identical.
    if (counters.identical != files - changed || counters.different != changed)
    {
        std::fprintf(stderr, "by content: %d identical, %d different\n", counters.identical, counters.different);
        return 1;
    }
    std::printf("by content: %.3f s (%d identical, %d different); a bare ReadFile walk over the pairs %.3f s, "
                "ratio %.2f\n",
                byContent, counters.identical, counters.different, reading, byContent / reading);
    return 0;
}
