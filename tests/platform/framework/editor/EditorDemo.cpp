// The editor control for the screenshots (scripts/framework-screenshots): a text with tabs shown, a
// selection and the caret, in the test's monospaced face.
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

using namespace framework;

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    demo::CloseAfterOption(application, argc, argv);
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Editor control");
    form.SetClientSize(form.Scale96(520), form.Scale96(220));
    TSynEdit& editor = form.Add<TSynEdit>();
    editor.SetAlign(Align::Client);
    editor.SetFont(Font("DejaVu Sans Mono", 10));
    editor.SetOptions(TSynEditorOptions(856075).With(eoShowSpecialChars));
    editor.SetVisibleSpecialChars(vscTabAtFirst | vscTabAtLast);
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
    editor.SetBlockBegin({1, 3});
    editor.SetBlockEnd({13, 4});
    return application.Run();
}
