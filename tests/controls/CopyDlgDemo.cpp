// Shows the copy/move dialog and the path edit for the screenshots (copydlg-screenshots): the move
// dialog with the other panel's tab buttons, the copy dialog with its options, or a path edit with
// its drop-down open.
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/LUXPathEdit.h"
#include "filesources/filesystem/FileSystemCopyMoveOperationOptions.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

#include <memory>

namespace
{

class DemoTabs final : public controls::IPanelTabs
{
public:
    int PageCount() const override { return 4; }
    std::string PageCaption(int index) const override
    {
        static const char* const kCaptions[] = {"Projects", "Backup", "Downloads", "Projects"};
        return kCaptions[index];
    }
    bool FileViewVisible(int) const override { return true; }
    std::string CurrentPath(int index) const override
    {
        static const char* const kPaths[] = {"C:\\Projects\\", "D:\\Backup\\", "C:\\Downloads\\", "C:\\Projects\\"};
        return kPaths[index];
    }
};

HRESULT NoShellCompletion(HWND, DWORD)
{
    return E_NOTIMPL;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);
    controls::testing_support::DefaultHotkeysInstalled hotkeys;
    config::TMainSettings settings;
    settings.fileOperationsShowCopyTabSelectPanel = mode == 0;
    controls::SetCopyMoveSettings(&settings);
    filesources::InstallCopyMoveOptionsUI();
    DemoTabs tabs;
    controls::SetNotActiveNotebook([&]() -> controls::IPanelTabs* { return &tabs; });
    controls::TLUXPathEdit::SetAutoCompleteFunction(&NoShellCompletion);

    std::unique_ptr<framework::Form> form;
    if (mode == 2)
    {
        form = std::make_unique<framework::Form>();
        form->SetCaption("Path");
        form->SetClientSize(420, 260);
        auto& edit = form->Add<controls::TLUXPathEdit>();
        edit.SetBounds(10, 10, 400, 23);
        form->Show();
        edit.SetFocus();
        edit.SetText("C:\\windows\\");
        edit.SetSelection(11, 0);
        // Typed as the user would: the release of the key, after its character, lists the folder.
        ::PostMessageW(edit.Handle(), WM_KEYDOWN, 'S', 1);
        framework::Timer& release = application.Make<framework::Timer>();
        release.SetInterval(500);
        release.onTimer = [&](framework::Timer& timer)
        {
            timer.SetEnabled(false);
            ::PostMessageW(edit.Handle(), WM_KEYUP, 'S', 0xC0000001);
        };
        release.SetEnabled(true);
    }
    else
    {
        const bool move = mode == 0;
        auto dialog = std::make_unique<controls::TfrmCopyDlg>(
            move ? controls::TCopyMoveDlgType::Move : controls::TCopyMoveDlgType::Copy,
            filesources::TFileSystemFileSource::GetSharedInstance(),
            move ? filesources::TFileSystemMoveOperation::OptionsUIClass()
                 : filesources::TFileSystemCopyOperation::OptionsUIClass());
        dialog->lblCopySrc->SetCaption(move ? "Move 3 files/directories to:" : "Copy \"Quarterly report.ods\" to:");
        dialog->edtDst->SetText("D:\\Backup\\2026\\*.*");
        if (!move)
            dialog->ShowOptions(true);
        dialog->Show();
        form = std::move(dialog);
    }
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
