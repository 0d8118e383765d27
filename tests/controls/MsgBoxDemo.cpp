// The copy engine's real file-exists question for the screenshots (msgbox-screenshots): a copy of a
// file onto an older one of the same name, asked through the operation's message-box interface.
// "--menu=1" opens the "Other" menu once the box is up; "--language=1" asks in the German of the test
// language file; "--close-after=<ms>" ends the program.
#include "TestData.h"
#include "config/ConfigPaths.h"
#include "config/Language.h"
#include "controls/MsgForm.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <string>
#include <vector>

namespace
{

using namespace filesources;

class OperationThread : public rtl::TThread
{
public:
    explicit OperationThread(TFileSourceOperation& operation)
        : TThread(0x400000)
        , m_operation(operation)
    {
        m_operation.AssignThread(this);
    }
    ~OperationThread() override { WaitFor(); }

protected:
    void Execute() override
    {
        try
        {
            m_operation.Execute();
        }
        catch (...)
        {
        }
    }

private:
    TFileSourceOperation& m_operation;
};

void WriteFile(const std::string& name, const std::string& bytes)
{
    HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// Opens the "Other" menu of the box once the box has been active for a moment (the display raises a
// window that becomes active after the menu is open over it).
void OpenMenuWhenShown(int activeTurns = 0)
{
    rtl::Queue(
        [activeTurns]
        {
            for (framework::Form* form : framework::Screen::Instance().Forms())
                if (auto* box = dynamic_cast<controls::TfrmMsg*>(form);
                    box && box->IsModal() && box->btnOther && ::GetActiveWindow() == box->Handle())
                {
                    if (activeTurns >= 75)
                    {
                        // As the user does: the button takes the focus and opens the menu.
                        ::PostMessageW(box->btnOther->Handle(), BM_CLICK, 0, 0);
                        return;
                    }
                    ::Sleep(20);
                    OpenMenuWhenShown(activeTurns + 1);
                    return;
                }
            ::Sleep(20);
            OpenMenuWhenShown();
        });
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    controls::InstallDialogs();
    framework::demo::CloseAfterOption(application, argc, argv);
    if (framework::demo::Option(argc, argv, L"language", 0) != 0)
    {
        // The source tree as Wine's drive Z: shows it.
        config::LanguageDir = "Z:" + testing_support::TestDataDirectory() + "/config/translation/";
        for (char& ch : config::LanguageDir)
            if (ch == '/')
                ch = '\\';
        config::LoadLanguageFile("ravlen.de.po", {"de", "de_DE"});
        controls::LoadMsgBoxCaptions();
    }

    char temp[MAX_PATH]{};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "ravlen-msgbox-demo\\";
    const std::string source = root + "Projects\\";
    const std::string target = root + "Backup\\";
    foundation::ForceDirectories(source);
    foundation::ForceDirectories(target);
    WriteFile(target + "Quarterly report.odt", std::string(48213, 'o'));
    ::Sleep(20);
    WriteFile(source + "Quarterly report.odt", std::string(51790, 'n'));

    IFileSourceRef fileSource = TFileSystemFileSource::GetSharedInstance();
    const std::vector<std::string> names{source + "Quarterly report.odt"};
    std::unique_ptr<TFiles> files = TFileSystemFileSource::CreateFilesFromDisk(source, &names);
    std::unique_ptr<TFileSourceOperation> copy = fileSource->CreateCopyOperation(*files, target);
    TFileSourceOperationMessageBoxesUI ui;
    copy->AddUserInterface(&ui);
    if (framework::demo::Option(argc, argv, L"menu", 0) != 0)
        OpenMenuWhenShown();
    {
        OperationThread thread(*copy);
        thread.Start();
        thread.WaitFor();
    }
    copy->RemoveUserInterface(&ui);
    foundation::DeleteFileOrFolderTree(root);
    return 0;
}
