// Shows the multi-rename tool's small dialogs for the screenshots (multirename-screenshots):
// "--mode=0" the text-range dialog on "abcdef" with "bcd" selected, "--mode=1" the path-range dialog
// with two folders chosen, "--mode=2" the sort dialog, "--mode=3" the wait dialog, "--mode=4" the
// multi-rename window over ten files with a counter mask.
#include "config/ConfigPaths.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRename.h"
#include "tools/multirename/MultiRenameWait.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/multirename/SelectTextRange.h"
#include "tools/multirename/SortAnything.h"

#include <windows.h>

#include <memory>

// Picks one branch by mode, shows its window and pumps messages until the application ends. The
// dialog branches hand their object to `form`, while the multi-rename branch runs its own loop and
// returns. A mode without a branch of its own ends up at the wait dialog.
int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    // The dialogs keep their state in session.ini: not in the folder the demonstration runs from.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW ends its result with a backslash, so file and folder names can be appended
    // directly. This has to come before any dialog is created.
    config::ConfigDir = framework::Narrow(temp);
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);

    // Owns the dialog while the message loop runs; it is destroyed only when wmain returns.
    std::unique_ptr<framework::Form> form;
    if (mode == 0)
    {
        auto dialog = std::make_unique<multirename::TfrmSelectTextRange>();
        dialog->SetCaption("Name");
        dialog->SetSampleText("abcdef");
        dialog->SetPrefix("N");
        // Captures the dialog object and not the unique_ptr, which is emptied by the move below
        // and goes out of scope with this block. It must be set before Show().
        dialog->onShow = [&dialog = *dialog](framework::Form&)
        {
            dialog.edtSelectText->SetFocus();
            // Start 1, counted from 0, and length 3: "bcd" out of "abcdef".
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
        // Called by hand after the selection was set from code, so that the result takes in both
        // folders.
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
    else if (mode == 4)
    {
        // Ten files of a folder of the demonstration's own, a counter mask and the log on.
        const std::string folder = config::ConfigDir + "multirename-demo\\";
        ::CreateDirectoryW(framework::Widen(folder).c_str(), nullptr);
        auto files = std::make_unique<filesources::TFiles>(folder);
        for (int i = 1; i <= 10; ++i)
        {
            // Gives IMG_4811.jpg to IMG_4820.jpg.
            const std::string name = folder + "IMG_" + std::to_string(4810 + i) + ".jpg";
            // CREATE_ALWAYS empties a file left by an earlier run instead of failing. The file has
            // to be on disk before CreateFileFromDisk is asked for it.
            const HANDLE file = ::CreateFileW(framework::Widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            ::CloseHandle(file);
            files->Add(filesources::TFileSystemFileSource::CreateFileFromDisk(name));
        }
        multirename::ShowMultiRenameForm(filesources::TFileSystemFileSource::GetSharedInstance(), files);
        // The window is not taken from the call above but looked up among the open forms by its
        // type.
        for (framework::Form* open : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<multirename::TfrmMultiRename*>(open))
            {
                window->cbName->SetText("Holiday_[C]");
                window->cmbxWidth->SetItemIndex(2);
                window->cbLog->SetChecked(true);
                // Comes after the mask and width are set, so the preview is built from the new
                // values.
                window->RefreshPreview();
                window->StringGrid->SetRow(3);
            }
        // `form` stays empty in this branch, because the window was opened by ShowMultiRenameForm
        // and is not owned here.
        while (!application.Terminated())
            application.HandleMessage();
        return 0;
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
