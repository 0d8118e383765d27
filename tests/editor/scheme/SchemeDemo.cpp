// A scheme file's colours in the editor control, for docs/screenshots/scheme-highlighter.png:
//   scheme_demo.exe <scheme.hgl> <text file> [--close-after=<ms>]
#include "editor/scheme/SynUniHighlighter.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"
#include "platform/framework/editor/SynEdit.h"

#include <windows.h>

using namespace framework;

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    demo::CloseAfterOption(application, argc, argv);
    // Both file names are required; without them the program ends with code 2 before it loads a
    // file or creates a form.
    if (argc < 3)
        return 2;
    // The editor is given this object's address, so it is static and outlives wmain's own locals.
    static editor::scheme::TSynUniSyn highlighter;
    // Loading comes before the form is built because the caption below takes the scheme's name
    // from the file.
    highlighter.LoadFromFile(Narrow(argv[1]));
    Form& form = application.CreateForm<Form>();
    form.SetCaption("Scheme highlighter: " + highlighter.Info.General.Name);
    form.SetClientSize(form.Scale96(560), form.Scale96(210));
    TSynEdit& editor = form.Add<TSynEdit>();
    editor.SetAlign(Align::Client);
    editor.SetFont(Font("DejaVu Sans Mono", 10));
    editor.SetHighlighter(&highlighter);
    editor.SetText(rtl::OpenFileStream(Narrow(argv[2]), rtl::fmOpenRead)->ReadRest());
    form.Show();
    editor.SetFocus();
    return application.Run();
}
