// Shows the archive entry dialog for the screenshot (pack-info-screenshots): a packed file with its
// packer, sizes, ratio, date, time and attributes.
#include "filesources/archives/ArchiveFileSource.h"
#include "filesources/archives/PackInfoDlg.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#undef CreateFile

namespace
{

class TZipArchive : public filesources::TArchiveFileSource
{
public:
    explicit TZipArchive(std::string_view path)
        : TArchiveFileSource("TZipArchive", {}, path)
    {
    }
    std::string GetArchiverName() const override { return "zip"; }
    filesources::TFileSourceOperationTypes GetOperationsTypes() const override
    {
        return {filesources::fsoList, filesources::fsoCopyOut};
    }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    using namespace filesources;
    const IFileSourceRef archive(new TZipArchive("C:\\users\\docs\\reports-2026.zip"));
    std::unique_ptr<TFile> file = TArchiveFileSource::CreateFile("\\quarterly\\");
    file->SetName("summary.xlsx");
    file->SetAttributes(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    file->GetSizeProperty()->SetValue(1'482'311);
    file->GetCompressedSizeProperty()->SetValue(402'977);
    file->GetModificationTimeProperty()->SetValue(46384.6303);
    ShowPackInfoDlg(archive, *file);
    return 0;
}
