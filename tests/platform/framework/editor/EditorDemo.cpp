// The editor control for the screenshots (scripts/framework-screenshots): a text with tabs shown, a
// selection and the caret, in the test's monospaced face; with "hooks" the toy highlighter's
// colours, line numbers, the changes bar, a special line and a column selection; with "carets"
// three carets (Scintilla keeps either a rectangle or separate carets, not both at once).
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/framework/editor/ToyHighlighter.h"

#include <windows.h>

#include <string>

using namespace framework;

namespace
{

// Fills the editor first and edits it only after the form is shown. The edits, the save point
// between them and the column selection build on each other, so their order matters.
int HooksDemo(Application& application)
{
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Editor control: highlighting and gutter");
    form.SetClientSize(form.Scale96(560), form.Scale96(250));
    TSynEdit& editor = form.Add<TSynEdit>();
    editor.SetAlign(Align::Client);
    editor.SetFont(Font("DejaVu Sans Mono", 10));
    // The editor is handed a bare pointer and the form is made by the application, so static
    // storage keeps the highlighter alive after this function returns.
    static testing_support::ToyHighlighter toy;
    editor.SetHighlighter(&toy);
    editor.SetText("int total = 0; /* the sum of the sizes,\r\n"
                   "   kept across lines */\r\n"
                   "while (count) {\r\n"
                   "    total = total + size;  \"bytes\"\r\n"
                   "    if (total) return total;\r\n"
                   "}\r\n"
                   "alpha  beta   gamma  delta\r\n"
                   "alpha  beta   gamma  delta\r\n"
                   "alpha  beta   gamma  delta\r\n"
                   "return \"done\";\r\n");
    editor.onSpecialLineColors = [](TSynEdit&, int line, bool& special, Color& foreground, Color& background)
    {
        // Other lines leave special and both colours as they were passed in.
        if (line == 5)
        {
            special = true;
            foreground = Rgb(0x60, 0x00, 0x00);
            background = Rgb(0xFF, 0xE8, 0xB0);
        }
    };
    form.Show();
    editor.SetFocus();
    // The changes bar: a saved edit on line 3, an unsaved one on line 4.
    editor.Lines().Set(2, "while (count > 0) {");
    editor.MarkTextAsSaved();
    editor.Lines().Set(3, "    total = total + size;  \"bytes\" /* ok */");
    // The end column is not included: columns 8 to 12 of the three equal lines hold "beta" and one
    // blank.
    editor.SetBlockBegin({8, 7});
    editor.SetBlockEnd({13, 9});
    editor.SetSelectionMode(TSynSelectionMode::smColumn);
    return application.Run();
}

int CaretsDemo(Application& application)
{
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Editor control: carets");
    form.SetClientSize(form.Scale96(420), form.Scale96(120));
    TSynEdit& editor = form.Add<TSynEdit>();
    editor.SetAlign(Align::Client);
    editor.SetFont(Font("DejaVu Sans Mono", 10));
    editor.SetText("first line of text\r\nsecond line of text\r\nthird line of text\r\n");
    form.Show();
    editor.SetFocus();
    // Each caret stands just before the word "line": "first " and "third " take six columns,
    // "second " takes seven.
    editor.SetLogicalCaretXY({7, 1});
    editor.AddCaret({8, 2});
    editor.AddCaret({7, 3});
    return application.Run();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    // Called before the arguments are searched, because each demo stays in Run until the
    // application ends; this way it applies to all three.
    demo::CloseAfterOption(application, argc, argv);
    // The first argument that names a demo wins; with none, the plain editor below is shown.
    for (int i = 1; i < argc; ++i)
    {
        if (std::wstring(argv[i]) == L"hooks")
            return HooksDemo(application);
        if (std::wstring(argv[i]) == L"carets")
            return CaretsDemo(application);
    }
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Editor control");
    form.SetClientSize(form.Scale96(520), form.Scale96(220));
    TSynEdit& editor = form.Add<TSynEdit>();
    editor.SetAlign(Align::Client);
    editor.SetFont(Font("DejaVu Sans Mono", 10));
    editor.SetOptions(TSynEditorOptions(856075).With(eoShowSpecialChars));
    editor.SetVisibleSpecialChars(vscTabAtFirst | vscTabAtLast);
    // Stops lie 8 columns apart: the tab after the seven letters of "January" ends at column 9,
    // while "February" fills all eight and its tab runs on to 17.
    editor.SetTabWidth(8);
    editor.SetRightEdge(60);
    editor.SetText("// Totals of the month, in columns\r\n"
                   "month\tfiles\tbytes\tfolders\r\n"
                   "January\t1204\t8812340\t17\r\n"
                   "February\t987\t7710022\t12\r\n"
                   "März\t1531\t9100233\t21 (größer)\r\n"
                   "\tÜbertrag: 3722 Dateien\r\n");
    form.Show();
    editor.SetFocus();
    // Takes in the whole January line and the start of the February one, so the selection crosses
    // a line break and tabs.
    editor.SetBlockBegin({1, 3});
    editor.SetBlockEnd({13, 4});
    return application.Run();
}
