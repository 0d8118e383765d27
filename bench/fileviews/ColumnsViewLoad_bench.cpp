// Loading a folder of many files into a columns view on a shown form until its first page is painted
// with the icons and column texts of the files on it (listing, display files, the sort by name, the
// hand-over, the grid's rows, the properties retriever of the visible files, the paint), beside a bare
// FindFirstFileExW / FindNextFileW loop over the same folder, the floor. Prints the best of five rounds
// of each and the ratio (goal: at most 1.3).
//   columns_view_load_bench [folder] [count]   (default: %TEMP%\ravlen-load-bench-100000\, made when
//   it does not hold `count` files; a folder made from Linux in the prefix is read as it is)
#include "BenchFolder.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using namespace fileviews;
using benchfolder::Seconds;

std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

void Pump()
{
    framework::Application::Instance().ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

// Every file of the first page has its texts and, but for "..", its icon.
bool FirstPageDone(const TColumnsFileView& view)
{
    const auto [first, last] = view.GetVisibleFilesIndexes();
    if (last < first)
        return false;
    for (int i = first; i <= last; ++i)
    {
        const TDisplayFile& file = *view.Files()[i];
        if (file.DisplayStrings.empty() || (file.FSFile()->IsNameValid() && file.IconID < 0))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    framework::Application::Instance().Initialize();
    int count = 0;
    const std::string folder = benchfolder::BenchFolder(argc, argv, count);
    if (folder.empty())
        return 1;

    static config::TMainSettings settings;
    settings.iconsSize = 16;
    settings.iconsShowMode = 3;
    SetFileViewSettings(&settings);
    filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
    services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
    filesources::FillFileFunctionList();
    icons::TPixMapManagerSettings iconSettings;
    iconSettings.showMode = settings.iconsShowMode;
    iconSettings.iconSize = settings.iconsSize;
    iconSettings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    icons::CreatePixMapManager(iconSettings);
    icons::InstallFileViewIcons();
    icons::InstallColumnsGridIcons();

    framework::Form form;
    form.SetClientSize(900, 700);
    form.Show();
    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();
    double floor = 1e9;
    double load = 1e9;
    double untilListed = 0;
    int shown = 0;
    int page = 0;
    for (int round = 0; round < 5; ++round)
    {
        if (!benchfolder::MeasureFloor(folder, count, floor))
            return 1;

        TColumnsFileView& view = CreateColumnsFileView(form, source, folder, {vfDelayLoad, vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting({TFileSorting{{filesources::fsfName}, sdAscending}});
        view.UpdateView();
        int loaded = 0;
        view.OnFileListChanged = [&loaded](TFileView&) { ++loaded; };
        auto start = std::chrono::steady_clock::now();
        view.SetFlags({vfNoWatch});
        while (loaded == 0 || view.IsLoadingFileList())
            Pump();
        const double listed = Seconds(start);
        // The paint makes the texts; the retriever brings the icons, and their rows are painted again.
        do
        {
            Pump();
            ::UpdateWindow(view.Grid().Handle());
        } while (view.GetRunningWorkerKind() != fvwtNone || !FirstPageDone(view));
        const double total = Seconds(start);
        if (total < load)
        {
            load = total;
            untilListed = listed;
        }
        shown = view.Files().Count();
        const auto [first, last] = view.GetVisibleFilesIndexes();
        page = last - first + 1;
        form.DestroyComponent(view);
    }
    icons::DestroyPixMapManager();
    std::printf("%d files: FindFirstFileExW loop %.3f s; load into a columns view until its first page (%d rows) is "
                "painted with icons and texts %.3f s (%d shown), ratio %.2f (goal at most 1.3); of that the list "
                "handed to the view %.3f s, ratio %.2f, the first page after it %.3f s\n",
                count, floor, page, load, shown, load / floor, untilListed, untilListed / floor, load - untilListed);
    return 0;
}
