// Shows the split, combine and symbolic-link dialogs for the screenshots (filetools-screenshots):
// "--mode=0" the split dialog on a 3,000,000-byte file at the 1.44M preset, "--mode=1" the combine
// dialog with four parts, "--mode=2" the symbolic-link dialog with the relative-path box ticked,
// "--mode=3" the comment editor with a two-line comment, "--mode=4" the attributes dialog for three
// files.
#include "config/ConfigPaths.h"
#include "controls/filetools/DescrEditDlg.h"
#include "controls/filetools/LinkDlg.h"
#include "controls/filetools/LinkerDlg.h"
#include "controls/filetools/SetFilePropertiesDlg.h"
#include "controls/filetools/SplitterDlg.h"
#include "filesources/FileProperty.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemSetFilePropertyOperation.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <memory>

namespace
{

std::unique_ptr<filesources::TFile> DemoFile(const std::string& path, const std::string& name, int64_t size)
{
    auto file = std::make_unique<filesources::TFile>(path);
    file->SetName(name);
    file->SetSizeProperty(std::make_unique<filesources::TFileSizeProperty>(size));
    return file;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    // The dialogs keep their state in session.ini: not in the folder the demonstration runs from.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    char tempUtf8[4 * MAX_PATH] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, temp, -1, tempUtf8, sizeof(tempUtf8), nullptr, nullptr);
    config::ConfigDir = tempUtf8;
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);
    const filesources::IFileSourceRef source(filesources::TFileSystemFileSource::GetSharedInstance().Get());

    std::unique_ptr<framework::Form> form;
    if (mode == 0)
    {
        const std::unique_ptr<filesources::TFile> file = DemoFile("C:\\Backups\\", "photos-2026.tar", 3000000);
        auto dialog = std::make_unique<controls::TfrmSplitter>(source, *file);
        dialog->edDirTarget->SetText("D:\\Transfer\\");
        dialog->cmbxSize->SetItemIndex(1);
        dialog->SetNumberOfPart();
        dialog->Show();
        form = std::move(dialog);
    }
    else if (mode == 1)
    {
        auto dialog = std::make_unique<controls::TfrmLinker>(source);
        for (const char* name : {"photos-2026.001", "photos-2026.002", "photos-2026.003", "photos-2026.004"})
            dialog->AddFile(DemoFile("D:\\Transfer\\", name, 1457664));
        dialog->lstFile->SetItemIndex(1);
        dialog->edSave->SetText("C:\\Restored\\photos-2026.tar");
        dialog->Show();
        form = std::move(dialog);
    }
    else if (mode == 3)
    {
        static filesources::TDescription description(false);
        auto dialog = std::make_unique<controls::TfrmDescrEdit>(description, "C:\\Projects\\Ravlen\\release-notes.txt");
        dialog->memDescr->SetText("Draft of the notes for 0.2.\r\nCheck the list of fixed faults before sending.");
        dialog->cbEncoding->SetCaption("UTF8BOM");
        dialog->Show();
        form = std::move(dialog);
    }
    else if (mode == 4)
    {
        using namespace filesources;
        auto files = std::make_unique<TFiles>("C:\\Photos\\");
        for (const char* name : {"harbour.jpg", "lighthouse.jpg", "notes.txt"})
        {
            auto file = DemoFile("C:\\Photos\\", name, 120000);
            file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
            files->Add(std::move(file));
        }
        TFileProperties values;
        values[fpAttributes] = TNtfsFileAttributesProperty::CreateWithAttributes(0x20);
        const rtl::TDateTime when = rtl::EncodeDate(2026, 12, 20) + rtl::EncodeTime(14, 30, 5, 250);
        values[fpModificationTime] = std::make_unique<TFileModificationDateTimeProperty>(when);
        values[fpCreationTime] = std::make_unique<TFileCreationDateTimeProperty>(when - 30);
        values[fpLastAccessTime] = std::make_unique<TFileLastAccessDateTimeProperty>(when + 2);
        static TFileSystemSetFilePropertyOperation operation(source, std::move(files), std::move(values));
        auto dialog = std::make_unique<controls::TfrmSetFileProperties>(operation);
        dialog->chkTimes[1]->SetChecked(true);
        dialog->Show();
        form = std::move(dialog);
    }
    else
    {
        auto dialog = std::make_unique<controls::TfrmSymLink>("C:\\Projects\\Ravlen\\");
        dialog->edtExistingFile->SetText("C:\\Projects\\Ravlen\\docs\\ARCHITECTURE.md");
        dialog->edtLinkToCreate->SetText("C:\\Projects\\Ravlen\\notes\\ARCHITECTURE.md");
        dialog->chkUseRelativePath->SetChecked(true);
        dialog->Show();
        form = std::move(dialog);
    }
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
