// Shows a file list with the rename editor open over one file, its name without the extension
// selected and the OK button beside it, for the screenshot (rename-screenshots).
#include "RenameEditorTestView.h"
#include "ViewTestSupport.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    using namespace fileviewstest;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);

    // SetFileViewSettings gets a pointer, so the settings are static and stay valid beyond the
    // local variables of wmain.
    static config::TMainSettings settings;
    // Nothing below waits for a listing to finish: IndexOf must find the file as soon as
    // UpdateView returns, so the list is not read in a thread.
    settings.listFilesInThread = false;
    settings.fileOperationsRenameSelOnlyName = true;
    SetFileViewSettings(&settings);

    // The raw pointer is kept beside the reference because Put is called on the concrete type; the
    // entries go in before a view lists them.
    auto* disk = new TDiskSource;
    const IFileSourceRef diskRef(disk);
    const char* path = "C:\\dir\\photos\\";
    disk->Put("..", kDirectory, 0, 45000.0, path);
    disk->Put("2025", kDirectory, 0, 45000.0, path);
    disk->Put("beach at dusk.jpg", kArchive, 2400000, 45000.0, path);
    disk->Put("holiday-photos.2026.jpg", kArchive, 3100000, 45000.0, path);
    disk->Put("notes.txt", kArchive, 1200, 45000.0, path);
    disk->Put("sunrise.png", kArchive, 880000, 45000.0, path);

    Form& form = application.Make<Form>();
    form.SetCaption("Rename in place");
    form.SetClientSize(360, 200);
    TRenameTestView& view = TFileView::CreateNew<TRenameTestView>(form, diskRef, path, {vfNoWatch});
    view.SetAlign(Align::Client);
    view.SetSorting(Sorting({fsfName}, sdAscending));
    view.SetActive(true);
    form.Show();
    view.UpdateView();
    form.RunLayout();
    view.SetFocus();
    // The test view lays the editor over the cell of the active file, so the list has to be filled
    // and laid out, and the cursor set, before the editor opens.
    view.SetActiveFileIndex(view.IndexOf("holiday-photos.2026.jpg"), true, -1);
    std::unique_ptr<filesources::TFile> file = view.CloneActiveFile();
    view.ShowRenameFileEdit(file);
    application.Run();
    return 0;
}
