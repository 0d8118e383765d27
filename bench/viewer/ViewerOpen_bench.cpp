// Opening files in the viewer control under Windows. A 2 GiB text file (text in its first and last
// MiB, the rest left sparse) is opened, its first page laid out and painted, then GoEnd and its last
// page painted, beside a bare CreateFileMapping/MapViewOfFile loop that touches the same first and
// last 64 KiB. A 4,194,303-byte file is opened and its first page painted, beside a bare ReadFile of
// it. Medians of 25 alternating rounds; the ratios are ours / the bare loop (goals 3 and 1.2), and
// ours / the bare loop plus the drawing of the same rows by a plain control (GDI's own cost).
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "viewer/ViewerBenchFiles.h"
#include "viewer/ViewerControl.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace viewerbench;

void ReadWhole(const std::wstring& path, int64_t size)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string buffer(static_cast<size_t>(size), '\0');
    DWORD read = 0;
    ::ReadFile(file, buffer.data(), static_cast<DWORD>(size), &read, nullptr);
    g_sink = static_cast<unsigned char>(buffer[read / 2]);
    ::CloseHandle(file);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    const std::filesystem::path folder = RunFolder(argc, argv, "viewer-open-bench");
    const std::filesystem::path large = folder / "viewer-open-bench-2g.txt";
    const std::filesystem::path small = folder / "viewer-open-bench-4m.txt";
    std::error_code error;
    if (folder.empty() || !MakeFile(large.wstring(), kLargeSize, true) ||
        !MakeFile(small.wstring(), viewer::kMaxBufferedFileSize, false))
    {
        std::printf("the files could not be made: nothing to time\n");
        std::filesystem::remove_all(folder, error);
        return 1;
    }

    Form form;
    form.SetBounds(0, 0, 820, 440);
    viewer::TViewerControl& control = form.Add<viewer::TViewerControl>();
    control.SetAlign(Align::Client);
    control.SetFont(Font("Courier New", 14));
    form.Show();
    application.ProcessMessages();
    const HWND window = control.Handle();

    auto openAndPaint = [&](const std::filesystem::path& path, bool goEnd)
    {
        control.ResetEncoding();
        control.SetFileName(path.string());
        ::UpdateWindow(window);
        if (goEnd)
        {
            control.SetPosition(control.HighLimit());
            ::UpdateWindow(window);
        }
    };
    // Warm the file cache and check what each open did.
    openAndPaint(large, true);
    const bool mapped = control.DataKind() == viewer::TViewerDataKind::Mapped;
    const size_t lastLines = control.LineList().size();
    openAndPaint(small, false);
    const bool buffered = control.DataKind() == viewer::TViewerDataKind::Buffered;
    const size_t smallLines = control.LineList().size();
    const auto removeFiles = [&]
    {
        control.SetFileName({});
        std::filesystem::remove_all(folder, error);
    };
    // An open that showed nothing would time an empty control.
    if (!mapped || !buffered || lastLines == 0 || smallLines == 0)
    {
        std::printf("the viewer showed no page (mapped=%d, buffered=%d, %zu and %zu lines): the timing is void\n",
                    mapped ? 1 : 0, buffered ? 1 : 0, lastLines, smallLines);
        removeFiles();
        return 1;
    }
    TouchMapped(large.wstring(), kLargeSize);
    ReadWhole(small.wstring(), viewer::kMaxBufferedFileSize);

    {
        // Where the time of one large open goes.
        std::vector<double> open, first, end, last, close;
        for (int round = 0; round < kRounds; ++round)
        {
            open.push_back(Seconds(
                [&]
                {
                    control.ResetEncoding();
                    control.SetFileName(large.string());
                }));
            first.push_back(Seconds([&] { ::UpdateWindow(window); }));
            end.push_back(Seconds([&] { control.SetPosition(control.HighLimit()); }));
            last.push_back(Seconds([&] { ::UpdateWindow(window); }));
            close.push_back(Seconds([&] { control.SetFileName({}); }));
        }
        std::printf(
            "2 GiB in parts: open %.3f ms, first page %.3f ms, GoEnd %.3f ms, last page %.3f ms, close %.3f ms\n",
            Median(open) * 1e3, Median(first) * 1e3, Median(end) * 1e3, Median(last) * 1e3, Median(close) * 1e3);
    }
    // The drawing alone: the same rows drawn by a plain control of the same size and font.
    openAndPaint(large, false);
    std::vector<std::string> rows;
    for (const viewer::TViewerPaintLine& line : control.LayoutPage().lines)
        rows.push_back(line.text);
    const int rowHeight = control.TextHeight();
    control.SetFileName({});
    control.SetVisible(false);
    Control& plain = form.Add<Control>();
    plain.SetAlign(Align::Client);
    plain.SetFont(Font("Courier New", 14));
    plain.onPaint = [&](Control&, Canvas& canvas)
    {
        for (size_t row = 0; row < rows.size(); ++row)
            canvas.TextOut(4, static_cast<int>(row) * rowHeight, rows[row]);
    };
    form.RunLayout();
    application.ProcessMessages();
    std::vector<double> drawing;
    for (int round = 0; round < kRounds; ++round)
        drawing.push_back(Seconds(
            [&]
            {
                plain.Invalidate();
                ::UpdateWindow(plain.Handle());
            }));
    std::printf("the same %zu rows drawn by a plain control: %.3f ms a page\n", rows.size(), Median(drawing) * 1e3);
    plain.SetVisible(false);
    control.SetVisible(true);
    form.RunLayout();
    application.ProcessMessages();

    std::vector<double> oursLarge, floorLarge, oursSmall, floorSmall;
    for (int round = 0; round < kRounds; ++round)
    {
        oursLarge.push_back(Seconds(
            [&]
            {
                openAndPaint(large, true);
                control.SetFileName({});
            }));
        floorLarge.push_back(Seconds([&] { TouchMapped(large.wstring(), kLargeSize); }));
        oursSmall.push_back(Seconds(
            [&]
            {
                openAndPaint(small, false);
                control.SetFileName({});
            }));
        floorSmall.push_back(Seconds([&] { ReadWhole(small.wstring(), viewer::kMaxBufferedFileSize); }));
    }
    const double a = Median(oursLarge), b = Median(floorLarge), c = Median(oursSmall), d = Median(floorSmall);
    std::printf("2 GiB, mapped=%d, last page %zu lines: open, first page, GoEnd, last page %.3f ms; bare map and touch "
                "%.3f ms; ratio %.2f (goal 3)\n",
                mapped ? 1 : 0, lastLines, a * 1e3, b * 1e3, a / b);
    std::printf(
        "4,194,303 bytes, buffered=%d: open and first page %.3f ms; bare ReadFile %.3f ms; ratio %.2f (goal 1.2)\n",
        buffered ? 1 : 0, c * 1e3, d * 1e3, c / d);
    const double draw = Median(drawing);
    std::printf("with the drawing of the pages added to the bare loops: 2 GiB ratio %.2f, 4,194,303 bytes ratio %.2f\n",
                a / (b + 2 * draw), c / (d + draw));
    removeFiles();
    return 0;
}
