// The checksum windows for the screenshots (checksum-screenshots): "calc" shows the calculate dialog,
// "verify-result" verifies a small folder with one broken and one missing file and shows the result.
// "--close-after=<ms>" ends the program.
#include "controls/CheckSumCalcForm.h"
#include "controls/CheckSumVerifyForm.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <string>

namespace
{

void WriteFile(const std::string& name, const std::string& bytes)
{
    HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::unique_ptr<filesources::TFiles> FilesOf(const std::string& folder, const std::vector<std::string>& names)
{
    auto files = std::make_unique<filesources::TFiles>(folder);
    for (const std::string& name : names)
        files->Add(filesources::FileFromDisk(folder + name));
    return files;
}

void ShowVerifyResult()
{
    using namespace filesources;
    char temp[MAX_PATH]{};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "ravlen-checksum-demo\\";
    foundation::ForceDirectories(root + "Photos");
    const std::vector<std::string> names = {"Photos\\Harbour at dawn.jpg", "Photos\\Lighthouse.jpg",
                                            "Photos\\Market square.jpg", "Travel notes.txt", "Route map.pdf"};
    for (size_t i = 0; i < names.size(); ++i)
        WriteFile(root + names[i], std::string(4096 * (i + 1), static_cast<char>('a' + i)));
    const IFileSourceRef source(TFileSystemFileSource::GetSharedInstance().Get());
    TFileSystemCalcChecksumOperation calculate(source, FilesOf(root, {"Photos", "Travel notes.txt", "Route map.pdf"}),
                                               root, root + "Holiday.sha256");
    calculate.Algorithm = static_cast<int32_t>(digests::THashAlgorithm::HASH_SHA256);
    calculate.OneFile = true;
    calculate.Execute();
    WriteFile(root + "Photos\\Lighthouse.jpg", "changed");
    ::DeleteFileA((root + "Route map.pdf").c_str());
    TFileSystemCalcChecksumOperation verify(source, FilesOf(root, {"Holiday.sha256"}), {}, {});
    verify.SetMode(TFileSourceCalcChecksumOperation::Verify);
    verify.Execute();
    foundation::DeleteFileOrFolderTree(root);
    controls::ShowVerifyCheckSumResult(*verify.VerifyResult());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);
    const std::wstring mode = argc > 1 ? argv[1] : L"calc";
    controls::SetCheckSumCalcStorage([] { return controls::TCheckSumCalcValues{}; },
                                     [](const controls::TCheckSumCalcValues&) {});
    if (mode == L"verify-result")
    {
        ShowVerifyResult();
        application.Run();
        return 0;
    }
    controls::TCalcCheckSumChoice choice;
    choice.fileName = "C:\\users\\demo\\Documents\\Holiday";
    controls::ShowCalcCheckSum(choice);
    return 0;
}
