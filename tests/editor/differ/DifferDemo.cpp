// The differ's panes for the screenshots (scripts/framework-screenshots): "panes" shows two text panes
// aligned from a small pair of files, with the tags the differ's compare writes, fake lines and the
// in-line differences; "binary" two partner hex viewers on two short files with three differing runs,
// the right one shorter; "progress" the progress window of a first compare; "window" and
// "window-binary" the differ window on two small files ("window-binary-default" at the window's own
// size and fonts, "window-binary-1024" 1024 pixels wide, "-scrolled" with the rows at their end), "window-menu" with
// its Options menu down.
#include "editor/differ/BinaryDiffViewer.h"
#include "editor/differ/DifferProgress.h"
#include "editor/differ/DifferWindow.h"
#include "editor/differ/PaneFill.h"
#include "editor/differ/SynDiffControls.h"
#include "editor/differ/TandemControls.h"
#include "fileviews/icons/PixMapManager.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

using namespace framework;
using namespace editor::differ;

namespace
{

// Fills the panes by hand, with no compare run: both get seven rows, and row n of one faces row n
// of the other. A line that one side lacks is an empty fake line there, tagged with the kind of
// the real line opposite.
int PanesDemo(Application& application)
{
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Differ panes");
    form.SetClientSize(form.Scale96(760), form.Scale96(200));
    TSynDiffEdit& left = form.Add<TSynDiffEdit>();
    TSynDiffEdit& right = form.Add<TSynDiffEdit>();
    // Two panes of 378 with a gap of 4 between them make up the client width of 760, all scaled
    // from 96 dpi.
    left.SetBounds(0, 0, form.Scale96(378), form.Scale96(200));
    right.SetBounds(form.Scale96(382), 0, form.Scale96(378), form.Scale96(200));
    // The link is set from both ends: each pane has to know its partner and which of the two sides
    // it is itself.
    left.SetModifiedFile(&right);
    right.SetOriginalFile(&left);
    constexpr auto eq = TDiffKind::dkEqual;
    constexpr auto add = TDiffKind::dkAdd;
    constexpr auto del = TDiffKind::dkDelete;
    constexpr auto mod = TDiffKind::dkModify;
    for (TSynDiffEdit* pane : {&left, &right})
        pane->SetFont(Font("DejaVu Sans Mono", 10));
    testing_support::FillPane(left, {{"# Totals of the month", MakeLineTag(eq, 1)},
                                     {"files = 1204", MakeLineTag(mod, 2)},
                                     {"", FakeLineTag(add)},
                                     {"bytes = 8812340", MakeLineTag(eq, 3)},
                                     {"note: naïve café", MakeLineTag(mod, 4)},
                                     {"folders = 17", MakeLineTag(del, 5)},
                                     {"end", MakeLineTag(eq, 6)}});
    testing_support::FillPane(right, {{"# Totals of the month", MakeLineTag(eq, 1)},
                                      {"files = 1304", MakeLineTag(mod, 2)},
                                      {"links = 3", MakeLineTag(add, 3)},
                                      {"bytes = 8812340", MakeLineTag(eq, 4)},
                                      {"note: naive cafe", MakeLineTag(mod, 5)},
                                      {"", FakeLineTag(del)},
                                      {"end", MakeLineTag(eq, 6)}});
    // Static, so the highlighters outlive this call, but they stay bound to the panes of the first
    // call. The demo can therefore run once in a process, which is how wmain uses it.
    static TSynDiffHighlighter leftHighlighter(left);
    static TSynDiffHighlighter rightHighlighter(right);
    left.SetHighlighter(&leftHighlighter);
    right.SetHighlighter(&rightHighlighter);
    form.Show();
    return application.Run();
}

int BinaryDemo(Application& application)
{
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Differ: binary");
    form.SetClientSize(form.Scale96(640), form.Scale96(230));
    TBinaryDiffViewer& left = form.Add<TBinaryDiffViewer>();
    TBinaryDiffViewer& right = form.Add<TBinaryDiffViewer>();
    left.SetBounds(0, 0, form.Scale96(640), form.Scale96(112));
    right.SetBounds(0, form.Scale96(118), form.Scale96(640), form.Scale96(112));
    // 64 letters running A to Z over and over, then 36 digits. The digits follow the offset, not
    // their own start: byte 64 is '4' and byte 99 is '9'.
    std::string first;
    for (int i = 0; i < 100; ++i)
        first += static_cast<char>(i < 64 ? 'A' + i % 26 : 0x30 + i % 10);
    // Ten bytes shorter than the left, so the last offsets have no partner byte.
    std::string second = first.substr(0, 90);
    // Offsets 5 and 6 touch and make one run ("FG" against "xy"); 40 and 70 are runs of a single
    // byte, which gives three in all.
    second[5] = 'x';
    second[6] = 'y';
    second[40] = 0x7F;
    second[70] = '!';
    for (TBinaryDiffViewer* viewer : {&left, &right})
    {
        viewer->SetFont(Font("DejaVu Sans Mono", 9));
        viewer->SetKeepScrolling(true);
    }
    left.SetText(first);
    right.SetText(second);
    for (TBinaryDiffViewer* viewer : {&left, &right})
        viewer->SetViewerMode(viewer::TViewerControlMode::vcmHex);
    // Joined only when both viewers hold their bytes and are in hex mode.
    left.SetSecondViewer(&right);
    right.SetSecondViewer(&left);
    form.Show();
    // The result is kept because the viewers must still be unlinked after the loop ends. The form
    // destroys them one after the other, and neither should then hold a pointer to a partner that
    // is already gone.
    const int result = application.Run();
    left.SetSecondViewer(nullptr);
    right.SetSecondViewer(nullptr);
    return result;
}

// The tool bar's and menus' pictures from the theme beside the program, as start-up loads them.
void LoadEditorImages()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Cutting at the last backslash leaves the folder without one: "C:\demo\differ.exe" gives
    // "C:\demo". The separator is put back where "\\pixmaps" is appended.
    const std::wstring program(path);
    std::string folder;
    for (const wchar_t c : program.substr(0, program.rfind(L'\\')))
        folder += static_cast<char>(c);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    fileviews::icons::TPixMapManagerSettings settings;
    // Icons are 16 pixels at 96 dpi and grow with the screen: at 144 dpi this gives 24.
    settings.iconSize = ::MulDiv(16, dpi, 96);
    settings.screenPpi = dpi;
    settings.themeBaseDirs = {folder + "\\pixmaps"};
    fileviews::icons::CreatePixMapManager(settings);
    datamodules::CreateComData();
}

// The window on two files written to the temporary folder: text with line differences, or binary.
// `width` 0 keeps the demo's own size and fonts; -1 the window's default size and fonts; else the
// client width in pixels with the default fonts.
int WindowDemo(Application& application, bool binary, bool menu = false, int width = 0, bool scrolled = false)
{
    // Comes first so that the picture manager and the com data exist by the time the window is
    // constructed.
    LoadEditorImages();
    // Zeroed, so a failed call leaves an empty string and the loop below adds nothing. On success
    // the path ends in a backslash, which is why names are appended to it directly.
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    std::string base;
    for (const wchar_t* c = folder; *c; ++c)
        base += static_cast<char>(*c);
    // Writes the bytes under the temporary folder and returns the full path for the window to
    // open. CREATE_ALWAYS replaces what an earlier run left there. The handle allows no sharing,
    // so it must be closed before the window can read the file.
    const auto write = [&](const char* name, const std::string& bytes)
    {
        const std::string path = base + name;
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
        return path;
    };
    // A longer pair for the demos that pass a width. Every seventh byte is its own offset, the
    // same on both sides, and the rest are letters. The right has 'z' where i % 23 is 5, except at
    // 28, which is a multiple of 7. That leaves six differing bytes: 5, 51, 74, 97, 120 and 143.
    std::string leftBytes, rightBytes;
    for (int i = 0; i < 160; ++i)
    {
        leftBytes += static_cast<char>(i % 7 == 0 ? i : 'A' + i % 26);
        rightBytes += static_cast<char>(i % 7 == 0 ? i : (i % 23 == 5 ? 'z' : 'A' + i % 26));
    }
    // The width is tested before `binary`, so any width other than 0, -1 included, takes the
    // generated bytes. The short files serve width 0 only. In the text pair the accented letters
    // are written as UTF-8 bytes.
    const std::string left =
        width != 0 ? write("differ-demo-left.bin", leftBytes)
        : binary   ? write("differ-demo-left.bin", std::string("\0\1\2\3 first version of the data, row by row.", 46))
                   : write("differ-demo-left.txt", "# Totals of the month\r\nfiles = 1204\r\nbytes = 8812340\r\n"
                                                     "note: na\xC3\xAFve caf\xC3\xA9\r\nfolders = 17\r\nend\r\n");
    const std::string right =
        width != 0 ? write("differ-demo-right.bin", rightBytes)
        : binary   ? write("differ-demo-right.bin", std::string("\0\1\2\4 second version of the data.", 33))
                   : write("differ-demo-right.txt", "# Totals of the month\r\nfiles = 1304\r\nlinks = 3\r\n"
                                                      "bytes = 8812340\r\nnote: naive cafe\r\nend\r\n");
    TfrmDiffer& window = application.Make<TfrmDiffer>();
    // The width is taken as real pixels, while the height still scales with the dpi. A width of -1
    // passes both this test and the next, so the window keeps its own size.
    if (width > 0)
        window.SetClientSize(width, window.Scale96(300));
    if (width == 0)
    {
        // Fixes the position at 10, 10; the size given here is replaced at once by the client size
        // for the chosen mode.
        window.SetBounds(10, 10, 800, 300);
        window.SetClientSize(window.Scale96(binary ? 1120 : 760), window.Scale96(binary ? 260 : 330));
        // The window holds text panes and hex viewers side by side whichever mode is shown, so
        // both pairs get their fonts.
        for (TSynDiffEdit* pane : {&window.LeftPane(), &window.RightPane()})
            pane->SetFont(Font("DejaVu Sans Mono", 10));
        for (TBinaryDiffViewer* viewer : {&window.LeftViewer(), &window.RightViewer()})
            viewer->SetFont(Font("DejaVu Sans Mono", 8));
    }
    window.Show();
    window.OpenFileLeft(left);
    window.OpenFileRight(right);
    window.SetLineDifferences(true);
    // Only the text path asks for a compare here; the binary path just switches the mode, with
    // both files already opened.
    if (binary)
        window.SetBinaryMode(true);
    else
        window.StartCompare();
    if (width > 0 && scrolled)
    {
        // Both rows scrolled to their end, as the bars' right arrows take them.
        Timer& timer = window.Make<Timer>();
        // The delay gives the window time to be shown and filled. The timer can fire only once
        // Run, at the end of this function, is handling messages.
        timer.SetInterval(1500);
        timer.onTimer = [&window](Timer& fired)
        {
            // Switched off on its first tick, so the scrolling happens once.
            fired.SetEnabled(false);
            // The bars are found among the children of each viewer's parent, hidden ones skipped.
            // The parent gets the message a scroll bar control would send it: WM_HSCROLL with the
            // bar's handle in lParam, SB_RIGHT meaning the far end.
            for (TBinaryDiffViewer* viewer : {&window.LeftViewer(), &window.RightViewer()})
                for (Control* child : viewer->Parent()->Controls())
                    if (auto* bar = dynamic_cast<TBinaryRowBar*>(child); bar && bar->Visible())
                        ::SendMessageW(viewer->Parent()->Handle(), WM_HSCROLL, SB_RIGHT,
                                       reinterpret_cast<LPARAM>(bar->Handle()));
        };
        timer.SetEnabled(true);
    }
    if (menu)
    {
        // The Options menu dropped down, as Alt+O does.
        Timer& timer = window.Make<Timer>();
        timer.SetInterval(1500);
        timer.onTimer = [&window](Timer& fired)
        {
            // Switched off before the menu opens, because the menu's own message loop goes on
            // delivering timer ticks. The command is posted, not sent, so this handler returns
            // before that loop starts; 'o' is the mnemonic looked up in the menu bar.
            fired.SetEnabled(false);
            ::PostMessageW(window.Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'o');
        };
        timer.SetEnabled(true);
    }
    return application.Run();
}

int ProgressDemo(Application& application)
{
    // Static, so it is built on the first call, after wmain has initialized the application, and
    // lives until the process ends.
    static TDifferProgressWindow window("Compare files");
    window.ShowOver(nullptr);
    return application.Run();
}

} // namespace

// Runs exactly one demo. The first argument that names one decides; others are passed over, and
// with no match the panes are shown.
int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    // Must come before the choice of demo, since each demo stays in Run until the application
    // ends.
    demo::CloseAfterOption(application, argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        // Names are compared whole, so "window" does not catch "window-menu" and the order of
        // these tests does not matter.
        if (std::wstring(argv[i]) == L"binary")
            return BinaryDemo(application);
        if (std::wstring(argv[i]) == L"progress")
            return ProgressDemo(application);
        if (std::wstring(argv[i]) == L"window")
            return WindowDemo(application, false);
        if (std::wstring(argv[i]) == L"window-menu")
            return WindowDemo(application, false, true);
        if (std::wstring(argv[i]) == L"window-binary")
            return WindowDemo(application, true);
        // The -1 keeps the window's own size and fonts but still selects the longer generated
        // files.
        if (std::wstring(argv[i]) == L"window-binary-default")
            return WindowDemo(application, true, false, -1);
        if (std::wstring(argv[i]) == L"window-binary-1024")
            return WindowDemo(application, true, false, 1024);
        if (std::wstring(argv[i]) == L"window-binary-1024-scrolled")
            return WindowDemo(application, true, false, 1024, true);
    }
    return PanesDemo(application);
}
