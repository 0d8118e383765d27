// Opens a 50 MB UTF-8 text (about 700,000 lines) in the editor control, pages through it to the end
// and jumps to 1,000 random lines, each page and jump painted before the next; beside it the
// framework's text view given the same lines and paged the same way, and, as the floor of opening, a
// bare ReadFile loop over the file. Prints the times, their ratios and the memory the text took.
//   editor_open_scroll_bench.exe [<text file> [<most pages>]]
// Without a file it writes one into the temporary folder first, in one piece (as a text made on Linux
// would be: one file, no folder of many).
#include "platform/framework/Application.h"
#include "platform/framework/EditorBenchText.h"
#include "platform/framework/Form.h"
#include "platform/framework/TextView.h"
#include "platform/framework/Wide.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace framework;
using namespace bench;

namespace
{

double PrivateMegabytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
    return static_cast<double>(std::max(counters.PrivateUsage, counters.WorkingSetSize)) / (1 << 20);
}

void Settle(Application& application)
{
    for (int i = 0; i < 20; ++i)
        application.ProcessMessages();
}

} // namespace

int main(int argc, char** argv)
{
    const std::wstring path = PrepareFile(argc, argv);
    Application& application = Application::Instance();
    TSynEdit& editor = ShowBenchEditor(application);
    Form& form = static_cast<Form&>(*editor.Parent());
    Settle(application);

    // The floor, twice: the first read warms the page cache for everything after it.
    ReadWholeFile(path);
    auto start = std::chrono::steady_clock::now();
    const size_t bytes = ReadWholeFile(path).size();
    const double floorMs = Ms(start);

    const double memoryBefore = PrivateMegabytes();
    start = std::chrono::steady_clock::now();
    std::string read = ReadWholeFile(path);
    const double readMs = Ms(start);
    editor.SetText(std::move(read));
    const double setMs = Ms(start) - readMs;
    ::UpdateWindow(editor.Handle());
    const double openMs = Ms(start);
    const int pageLimit = argc > 2 ? std::atoi(argv[2]) : 100000;
    const double memoryAfter = PrivateMegabytes();
    const int lines = editor.Lines().Count();

    int editorPages = 0;
    start = std::chrono::steady_clock::now();
    while (editor.TopLine() + editor.LinesInWindow() <= lines && editorPages < pageLimit)
    {
        editor.Perform(WM_KEYDOWN, VK_NEXT, 1);
        ::UpdateWindow(editor.Handle());
        ++editorPages;
    }
    ::GdiFlush();
    const double editorPagesMs = Ms(start);

    std::mt19937 random(82);
    std::uniform_int_distribution<int> anyLine(1, lines);
    start = std::chrono::steady_clock::now();
    for (int jump = 0; jump < 1000; ++jump)
    {
        editor.SetCaretXY({1, anyLine(random)});
        ::UpdateWindow(editor.Handle());
    }
    ::GdiFlush();
    const double jumpsMs = Ms(start);
    editor.SetText({});
    editor.Hide();

    // The text view with the same lines.
    TextView& view = form.Add<TextView>();
    view.SetAlign(Align::Client);
    view.SetFont(Font("DejaVu Sans Mono", 10));
    form.RunLayout();
    Settle(application);
    start = std::chrono::steady_clock::now();
    {
        const std::string text = ReadWholeFile(path);
        view.BeginUpdate();
        size_t from = 0;
        while (from < text.size())
        {
            size_t end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            view.AddLine(text.substr(from, end - from));
            from = end + 1;
        }
        view.EndUpdate();
    }
    ::UpdateWindow(view.Handle());
    const double viewOpenMs = Ms(start);
    view.SetFocus();
    int viewPages = 0;
    start = std::chrono::steady_clock::now();
    for (int last = -1; view.TopLine() != last && viewPages < pageLimit; ++viewPages)
    {
        last = view.TopLine();
        std::uint16_t key = VK_NEXT;
        view.DoKeyDown(key, 0);
        ::UpdateWindow(view.Handle());
    }
    ::GdiFlush();
    const double viewPagesMs = Ms(start);

    const double editorPage = editorPages ? editorPagesMs / editorPages : 0.0;
    const double viewPage = viewPages ? viewPagesMs / viewPages : 0.0;
    std::printf("text: %.1f MB, %d lines; the editor shows %d lines a page\n", static_cast<double>(bytes) / 1e6, lines,
                editor.LinesInWindow());
    std::printf("floor (ReadFile loop): %.1f ms\n", floorMs);
    std::printf("editor open: read %.1f ms, set %.1f ms, first paint %.1f ms\n", readMs, setMs,
                openMs - readMs - setMs);
    std::printf("editor open (read, set, first paint): %.1f ms = %.2f x the floor (goal at most 2)\n", openMs,
                floorMs > 0 ? openMs / floorMs : 0.0);
    std::printf("text view open (read, split, add, first paint): %.1f ms = %.2f x the floor\n", viewOpenMs,
                floorMs > 0 ? viewOpenMs / floorMs : 0.0);
    std::printf("editor: %d pages in %.1f ms, %.3f ms a page; text view: %d pages, %.3f ms a page\n", editorPages,
                editorPagesMs, editorPage, viewPages, viewPage);
    std::printf("page time, editor / text view: %.2f (goal at most 1.2)\n", viewPage > 0 ? editorPage / viewPage : 0.0);
    std::printf("1,000 random jumps: %.3f ms a jump\n", jumpsMs / 1000);
    std::printf("memory: %.1f MB private before the text, %.1f MB after (%.2f x the text)\n", memoryBefore, memoryAfter,
                bytes ? (memoryAfter - memoryBefore) * (1 << 20) / static_cast<double>(bytes) : 0.0);
    // A text of one line or none, or paging that never moved, timed nothing.
    if (bytes == 0 || lines < 2 || editorPages == 0 || viewPages < 2)
    {
        std::printf("the text was not opened or not paged: the timing is void\n");
        return 1;
    }
    return 0;
}
