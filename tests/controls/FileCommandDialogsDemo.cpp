// Shows the delete confirmation and the make-directory dialog for the screenshots
// (filecommand-screenshots): "--mode=0" the delete question for seven files, one with a long name,
// "--mode=1" the make-directory dialog with the extended syntax and its example, "--mode=2" the
// confirmation of a command line.
#include "config/ConfigPaths.h"
#include "controls/ConfirmCommandLine.h"
#include "controls/DeleteDlg.h"
#include "controls/MkDirDlg.h"
#include "filesources/FileProperty.h"
#include "main/commands/MainCommands.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <memory>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    // The make-directory dialog keeps its state in session.ini: not in the folder the demonstration runs from.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // A UTF-16 unit becomes at most three bytes in UTF-8, so four per unit leave room to spare.
    char tempUtf8[4 * MAX_PATH] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, temp, -1, tempUtf8, sizeof(tempUtf8), nullptr, nullptr);
    // Has to be set before a dialog is created, since the dialog's state is looked up in this
    // folder.
    config::ConfigDir = tempUtf8;
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    // Without the option the mode is 0; a value other than 0 and 2 shows the make-directory
    // dialog.
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);

    // Declared before `form`, so it is destroyed after the dialog that is given it.
    config::THistoryList history{{"<backup [yyyy-mm-dd]", 1}, {"Reports", 0}};
    // Keeps the chosen dialog alive for the message loop; the local pointers in the branches end
    // with their branch and hand the dialog over.
    std::unique_ptr<framework::Form> form;
    if (mode == 0)
    {
        filesources::TFiles files("C:\\Projects\\");
        const std::string longName = "Minutes of the planning meeting about the new warehouse, the delivery routes, "
                                     "the staff rota for the winter months and the budget for the next financial "
                                     "year, with every attachment and the comments of all departments.docx";
        // Seven names, the second far longer than the others, to show how the question copes with
        // a line that does not fit.
        for (const std::string& name :
             {std::string("Quarterly report.ods"), longName, std::string("Budget 2027.ods"), std::string("photos"),
              std::string("notes.txt"), std::string("draft.odt"), std::string("old")})
        {
            auto file = std::make_unique<filesources::TFile>("C:\\Projects\\");
            file->SetName(name);
            // The list takes over the file object; `file` is empty afterwards.
            files.Add(std::move(file));
        }
        // The dialog gets an empty file source reference, as the demonstration only shows the
        // question and deletes nothing.
        auto dialog = std::make_unique<controls::TfrmDeleteDlg>(filesources::IFileSourceRef());
        dialog->SetCaption(application.Title());
        dialog->lblMessage->SetCaption(
            commands::FormatDeleteQuestion(commands::rsMsgDelSelT.Text(), commands::rsMsgDelFldrT.Text(), files));
        // Show returns at once, unlike a modal call, so the message loop at the end does the
        // waiting.
        dialog->Show();
        form = std::move(dialog);
    }
    else if (mode == 2)
    {
        auto dialog = std::make_unique<controls::TfrmConfirmCommandLine>();
        dialog->lbleCommandLine->SetText("C:\\Program Files\\7-Zip\\7z.exe");
        dialog->lbleStartPath->SetText("C:\\Projects\\Ravlen");
        dialog->lbleParameters->SetText("a -tzip \"backup 2026-12-27.zip\" docs src");
        dialog->Show();
        form = std::move(dialog);
    }
    else
    {
        auto dialog = std::make_unique<controls::TfrmMkDir>(history);
        dialog->cbMkDir->SetItems({history[0].text, history[1].text});
        dialog->cbMkDir->SetText("<backup [yyyy-mm-dd]");
        dialog->cbExtended->SetChecked(true);
        // Comes after the text and the check box are set, because the example is worked out from
        // them.
        dialog->RefreshExample();
        dialog->Show();
        form = std::move(dialog);
    }
    // Handles messages one after another until the application is told to terminate, by closing or
    // by the option read above.
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
