// The unlock window over a real holder for the screenshots (unlock-screenshots): a child process
// holds two files of a folder, and the window lists its handles as the delete operation would.
// "--close-after=<ms>" ends the program.
#include "controls/FileUnlockForm.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileHolderChild.h"
#include "filesources/filesystem/FileUnlock.h"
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

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);
    filesources::fileunlock::DetermineFileObjectType();

    char temp[MAX_PATH]{};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "ravlen-unlock-demo\\";
    foundation::ForceDirectories(root + "Reports");
    WriteFile(root + "Reports\\Quarterly report.odt", std::string(48213, 'o'));
    WriteFile(root + "Reports\\Budget 2027.ods", std::string(20480, 'b'));
    {
        testing_support::TFileHolderChild child;
        child.Open(root + "Reports\\Quarterly report.odt");
        child.Open(root + "Reports\\Budget 2027.ods");
        filesources::TProcessInfoArray rows;
        filesources::fileunlock::FindFileLockingProcesses(root + "Reports", ERROR_SHARING_VIOLATION, rows);
        std::erase_if(rows, [&](const filesources::TProcessInfo& row) { return row.ProcessId != child.ProcessId(); });
        controls::ShowFileUnlock(rows);
    }
    foundation::DeleteFileOrFolderTree(root);
    return 0;
}
