// The pack and extract dialogs for the screenshots (archive-dialogs-screenshots): "pack" offers our
// packer's types and a console archiver's, "extract" opens on one archive. "--close-after=<ms>" ends
// the program.
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/ExtractDlg.h"
#include "controls/PackDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/DefaultPlugins.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <string>

namespace
{

// Describes an entry without reading the disk, so the demo folder need not exist. The attributes
// alone make it a folder or a file.
std::unique_ptr<filesources::TFile> Entry(const std::string& folder, const std::string& name, bool directory)
{
    auto file = std::make_unique<filesources::TFile>(folder);
    file->SetAttributesProperty(filesources::TNtfsFileAttributesProperty::CreateWithAttributes(
        directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE));
    file->SetName(name);
    return file;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);
    // The mode is the first argument, whatever it is. Anything but "extract" opens the pack
    // dialog, so an option in first place does so too.
    const std::wstring mode = argc > 1 ? argv[1] : L"pack";

    // The services keep plain pointers to this list, the archivers, the settings and the
    // histories, so these must outlive the dialogs; static storage sees to that.
    static filesources::TWCXModuleList packers;
    filesources::RegisterDefaultPackerPlugins(packers);
    static filesources::TMultiArcList archivers;
    auto archiver = std::make_unique<filesources::TMultiArcItem>();
    archiver->SetExtension("arc");
    // The pack command has places for a password and for volumes, which lets the dialog offer both
    // boxes. The self-extracting command below has neither.
    archiver->Add = "%P a {-p%W} {-v%V} {%S} %AQ @%LQU";
    archiver->AddSelfExtract = "%P s %AQ @%LQU";
    archiver->Extract = "%P x {-p%W} %AQ @%LQU";
    archiver->ExtractWithoutPath = "%P e {-p%W} %AQ @%LQU";
    archiver->Enabled = true;
    archivers.Add("ARC", std::move(archiver));
    static config::TMainSettings settings;
    settings.lastUsedPacker = "zip";
    static config::THistories histories;
    histories[config::HistoryKind::FileMask] = {{"*.txt", 0}, {"*.jpg;*.png", 0}};
    controls::TArchiveDialogServices services;
    services.packers = &packers;
    services.archivers = &archivers;
    services.settings = &settings;
    services.histories = &histories;
    // The operation is owned by the parameter and destroyed when the call returns, so OK packs and
    // extracts nothing.
    services.addOperation = [](std::unique_ptr<filesources::TFileSourceOperation>, int32_t) {};
    controls::SetArchiveDialogServices(std::move(services));

    // Set before a dialog opens, so that the local source counts as the file system.
    filesources::FileSourceUtilServices().isFileSystemSource = [](const filesources::IFileSource& source)
    { return source.GetClassName() == "TFileSystemFileSource"; };
    const filesources::IFileSourceRef local(filesources::TFileSystemFileSource::GetSharedInstance().Get());
    const std::string folder = "C:\\users\\demo\\Documents\\";
    filesources::TFiles files(folder);
    if (mode == L"extract")
    {
        files.Add(Entry(folder, "Holiday photos.zip", false));
        controls::ShowExtractDlg(local, files, local, "D:\\Unpacked\\");
        return 0;
    }
    // A folder and a file together, so the proposed archive name comes from the containing folder,
    // not from one entry.
    files.Add(Entry(folder, "Holiday photos", true));
    files.Add(Entry(folder, "Travel notes.txt", false));
    controls::ShowPackDlg(local, local, files, "D:\\Archives\\", "\\", {});
    return 0;
}
