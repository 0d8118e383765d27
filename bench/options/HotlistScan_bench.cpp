// The hot-list page's existence scan over 2,000 entries on two real drives (C: and Z:, the folders
// half of them existing) and the unmapped "Q:": one drive check each on its own thread, then the
// folders, beside a bare GetFileAttributesW loop over the same paths. Best of five each.
//   hotlist_scan_bench.exe
#include "config/DirectoryHotlist.h"
#include "config/DirectoryHotlistPresence.h"
#include "platform/framework/Application.h"
#include "platform/framework/TreeModel.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::wstring Wide(const std::string& text)
{
    // Each char becomes one wchar_t without a code page conversion, which is exact for ASCII text.
    return std::wstring(text.begin(), text.end());
}

} // namespace

int wmain()
{
    framework::Application::Instance().Initialize();
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::string folder;
    for (const wchar_t* c = temp; *c; ++c)
        folder += static_cast<char>(*c);
    folder += "ravlen-hotlist-bench\\";
    ::CreateDirectoryW(Wide(folder).c_str(), nullptr);

    constexpr int kEntries = 2000;
    std::vector<std::string> paths;
    for (int i = 0; i < kEntries; ++i)
    {
        std::string path;
        // The four cases take 500 entries each: folders created here, names beside them that are
        // not created, paths on Z: and paths on Q:. Entry 0 is made, 1 is not, 2 is on Z: and 3 on
        // Q:.
        switch (i % 4)
        {
        case 0:
        case 1:
            path = folder + "d" + std::to_string(i);
            if (i % 4 == 0)
                ::CreateDirectoryW(Wide(path).c_str(), nullptr);
            break;
        case 2:
            // Nothing here creates these, so the bare loop below decides whether they count as
            // missing.
            path = "Z:\\tmp\\ravlen-hotlist-bench-" + std::to_string(i);
            break;
        default:
            path = "Q:\\gone\\" + std::to_string(i);
            break;
        }
        paths.push_back(path);
    }
    config::TDirectoryHotlist list;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        auto entry = std::make_unique<config::THotDir>();
        entry->kind = config::hdkChangePath;
        entry->name = "e" + std::to_string(i);
        entry->path = paths[i];
        // The list takes over the entry. Entries keep the order of the paths.
        list.Add(std::move(entry));
    }
    framework::TreeModel tree;
    // The scan works through the tree, yet its marks are read back from the list afterwards, so
    // the tree has to be filled from this same list.
    list.FillTreeView(tree, -1);
    const config::HotDirPresenceServices services = config::SystemPresenceServices();

    double scan = 1e9;
    double bare = 1e9;
    int missing = 0;
    for (int round = 0; round < 5; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        // Each round scans all entries again, and the bare loop follows at once, so both meet the
        // drives in a similar state.
        config::MarkMissingHotDirs(tree, config::HotDirCheck::Paths, services);
        scan = std::min(scan, Seconds(start));

        start = std::chrono::steady_clock::now();
        int absent = 0;
        for (const std::string& path : paths)
        {
            const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
            // A path counts as present only if it is a folder; a plain file of that name is absent
            // too.
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                ++absent;
        }
        bare = std::min(bare, Seconds(start));
        // The count of the last round is the one compared with the marks, which also stem from the
        // last scan.
        missing = absent;
    }
    int marked = 0;
    for (size_t i = 0; i < list.Count(); ++i)
        marked += list.GetHotDir(i).existenceState == config::kHotDirMissing ? 1 : 0;
    tree.Clear();
    // Steps of four hit exactly the folders created above. The parent goes last, as
    // RemoveDirectoryW removes only empty folders.
    for (int i = 0; i < kEntries; i += 4)
        ::RemoveDirectoryW(Wide(folder + "d" + std::to_string(i)).c_str());
    ::RemoveDirectoryW(Wide(folder).c_str());

    std::printf("hot-list scan of %d entries (C:, Z:, Q:): %.2f ms; bare GetFileAttributesW loop: %.2f ms; "
                "ratio %.2f (goal at most 1.3); missing %d marked %d\n",
                kEntries, scan * 1000, bare * 1000, scan / bare, missing, marked);
    // The run succeeds only if scan and bare loop agree on the number: with nothing found on Z: or
    // Q:, both should give 1,500.
    return marked == missing ? 0 : 1;
}
