// Every highlighter's sample in the editor control, one pane each, in the light or the dark style, for
// docs/screenshots/highlighters-light.png and highlighters-dark.png:
//   highlighters_demo.exe [--dark] [--close-after=<ms>]
#include "editor/manager/HighlighterStyles.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/framework/editor/SynGutter.h"

#include <windows.h>

#include <string_view>

using namespace framework;
using namespace editor::manager;

namespace
{

// Under a dark system theme the window colours are dark; Wine's are not, so the demo plays them.
Color DarkWindow(Color color)
{
    // Both replacements are greys with three equal colour bytes, so they read the same in
    // red-first and blue-first order.
    if (color == kColorWindow)
        return 0x001E1E1E;
    if (color == kColorWindowText)
        return 0x00D4D4D4;
    // A colour that a scheme fixes itself passes through unchanged; only the two system window
    // colours are replaced.
    return color;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    demo::CloseAfterOption(application, argc, argv);
    bool dark = false;
    // Starts at 1 to skip the program name. The match is exact and case-sensitive, and the option
    // may stand anywhere among the arguments.
    for (int i = 1; i < argc; ++i)
        dark = dark || std::wstring_view(argv[i]) == L"--dark";
    // The shipped schemes beside the program.
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    // Keeps the trailing separator: "C:\demo\a.exe" becomes "C:\demo\". With no separator at all,
    // npos + 1 wraps to 0 and the folder is empty.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    // Passing -1 as the source length makes the result count the terminating zero as well.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string programDir(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), -1, programDir.data(), length, nullptr, nullptr);
    // Drops the converted terminator; left in, it would sit in the middle of the path once
    // "highlighters\\" is appended.
    programDir.resize(static_cast<size_t>(length - 1));
    // The object lives until the program ends, longer than wmain's locals, so the callback
    // captures dark by value rather than by reference.
    static THighlighters styles({programDir + "highlighters\\", {}}, [dark] { return dark ? 1 : 0; });
    if (dark)
    {
        // The attributes are recoloured before any editor is created, so no pane has to be
        // refreshed afterwards.
        for (const THighlighterEntry& entry : dmHighl->SynHighlighterList.Entries())
        {
            for (int i = 0; i < entry.highlighter->AttrCount(); ++i)
            {
                TSynHighlighterAttributes* attribute = entry.highlighter->Attribute(i);
                attribute->SetBackground(DarkWindow(attribute->Background()));
                attribute->SetForeground(DarkWindow(attribute->Foreground()));
            }
        }
    }

    Form& form = application.CreateForm<Form>();
    form.SetCaption(dark ? "Highlighters: dark style" : "Highlighters: light style");
    constexpr int columns = 4, paneWidth = 310, paneHeight = 142;
    const int count = dmHighl->SynHighlighterList.Count();
    // Rounds up so that a partly filled last row still gets its height: 9 highlighters in 4
    // columns give (9 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    form.SetClientSize(form.Scale96(columns * paneWidth + 8), form.Scale96(rows * paneHeight + 8));
    for (int i = 0; i < count; ++i)
    {
        const THighlighterEntry& entry = dmHighl->SynHighlighterList[i];
        GroupBox& box = form.Add<GroupBox>();
        box.SetCaption(entry.name);
        // Pane 5 falls in column 1, row 1: left 4 + 310 = 314, top 4 + 142 = 146, before scaling.
        // The size is 4 less than the cell each way, which leaves the gap between neighbours.
        box.SetBounds(form.Scale96(4 + (i % columns) * paneWidth), form.Scale96(4 + (i / columns) * paneHeight),
                      form.Scale96(paneWidth - 4), form.Scale96(paneHeight - 4));
        TSynEdit& editor = box.Add<TSynEdit>();
        editor.SetAlign(Align::Client);
        editor.SetFont(Font("DejaVu Sans Mono", 7));
        editor.Gutter().SetVisible(false);
        editor.SetText(entry.highlighter->GetSampleSource());
        dmHighl->SetHighlighter(editor, entry.highlighter);
    }
    form.Show();
    return application.Run();
}
