// Shows the multi-rename tool's small dialogs for the screenshots (multirename-screenshots):
// "--mode=0" the text-range dialog on "abcdef" with "bcd" selected, "--mode=1" the path-range dialog
// with two folders chosen, "--mode=2" the sort dialog, "--mode=3" the wait dialog.
#include "config/ConfigPaths.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRenameWait.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/multirename/SelectTextRange.h"
#include "tools/multirename/SortAnything.h"

#include <windows.h>

#include <memory>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    // The dialogs keep their state in session.ini: not in the folder the demonstration runs from.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    config::ConfigDir = framework::Narrow(temp);
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);

    std::unique_ptr<framework::Form> form;
    if (mode == 0)
    {
        auto dialog = std::make_unique<multirename::TfrmSelectTextRange>();
        dialog->SetCaption("Name");
        dialog->SetSampleText("abcdef");
        dialog->SetPrefix("N");
        dialog->onShow = [&dialog = *dialog](framework::Form&)
        {
            dialog.edtSelectText->SetFocus();
            dialog.edtSelectText->SetSelection(1, 3);
            dialog.UpdateResult();
        };
        dialog->Show();
        form = std::move(dialog);
    }
    else if (mode == 1)
    {
        auto dialog = std::make_unique<multirename::TfrmSelectPathRange>();
        dialog->SetCaption("Path");
        dialog->FormCreate();
        dialog->SetPath("C:\\Music\\Beatles\\Abbey Road\\");
        dialog->SetPrefix("P");
        dialog->rbFirstFromEnd->SetChecked(true);
        dialog->Show();
        dialog->lbDirectories->SetSelected(1, true);
        dialog->lbDirectories->SetSelected(3, true);
        dialog->UpdateResult();
        form = std::move(dialog);
    }
    else if (mode == 2)
    {
        auto dialog = std::make_unique<multirename::TfrmSortAnything>();
        dialog->SetCaption("Sort presets");
        dialog->lbSortAnything->SetItems({"Photos by date", "Music tracks", "Counter only", "Lower case"});
        dialog->Show();
        form = std::move(dialog);
    }
    else
    {
        auto dialog = std::make_unique<multirename::TfrmMultiRenameWait>("C:\\names.txt");
        dialog->Show();
        form = std::move(dialog);
    }
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
