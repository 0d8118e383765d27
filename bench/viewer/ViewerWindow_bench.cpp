// Opening the viewer window under Windows: ShowViewer on a 2 GiB text file (text in its first and
// last MiB, the rest sparse) until its first page is painted; beside showing an empty framework form
// of the same size (the viewer's first size), painting it, and a bare mapping that touches the first
// 64 KiB of the same file. Freeing the windows is not timed. Medians of 25 alternating rounds (kRounds); the ratio is
// ours / the floor (goal 1.5).
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/MainConfig.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "viewer/ViewerBenchFiles.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{

using namespace viewerbench;

// The size a viewer window opens with when it has kept none.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

void PaintNow(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    const std::filesystem::path folder = RunFolder(argc, argv, "viewer-window-bench");
    const std::filesystem::path large = folder / "viewer-window-bench-2g.txt";
    std::error_code error;
    if (folder.empty() || !MakeFile(large.wstring(), kLargeSize, true))
    {
        std::printf("the file could not be made: nothing to time\n");
        std::filesystem::remove_all(folder, error);
        return 1;
    }
    // The window keeps its place in the folder's session.ini, and the viewer reads the defaults.
    config::ConfigDir = folder.string() + "\\";
    config::TMainSettings settings;
    config::SetDefaultOptions(settings);
    viewer::SetViewerSettings(&settings);

    bool textShown = false;
    Component* shown = nullptr;
    const auto ours = [&]
    {
        viewer::TViewerWindow& window = viewer::ShowViewer({large.string()});
        PaintNow(window.Handle());
        textShown = window.Viewer().ViewerControl->IsFileOpen() &&
                    window.Viewer().ShownPanel() == viewer::TViewerPanel::Text && window.Width() == kWidth;
        shown = &window;
    };
    const auto floor = [&]
    {
        Form& form = application.Make<Form>();
        form.SetBounds(0, 0, kWidth, kHeight);
        form.Show();
        PaintNow(form.Handle());
        TouchMapped(large.wstring(), kLargeSize, false);
        shown = &form;
    };
    const auto timed = [&](const std::function<void()>& run)
    {
        const double seconds = Seconds(run);
        application.DestroyComponent(*shown);
        application.ProcessMessages();
        return seconds;
    };
    // Warm the file cache, the fonts and the window classes.
    timed(ours);
    timed(floor);

    std::vector<double> oursTimes, floorTimes;
    for (int round = 0; round < kRounds; ++round)
    {
        oursTimes.push_back(timed(ours));
        floorTimes.push_back(timed(floor));
    }
    const double a = Median(oursTimes), b = Median(floorTimes);
    std::printf(
        "2 GiB, text shown=%d: ShowViewer to the first page %.3f ms; empty form and bare map of 64 KiB %.3f ms; "
        "ratio %.2f (goal 1.5)\n",
        textShown ? 1 : 0, a * 1e3, b * 1e3, a / b);
    viewer::SetViewerSettings(nullptr);
    std::filesystem::remove_all(folder, error);
    if (!textShown)
    {
        std::printf("the viewer showed no text: the timing is void\n");
        return 1;
    }
    return 0;
}
