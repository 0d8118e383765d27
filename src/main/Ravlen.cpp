// Program entry point. Opens the main window and runs the message loop until it closes.

#include "controls/ButtonForm.h"
#include "controls/FileOpDlg.h"
#include "controls/FileUnlockForm.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/filesystem/ElevatedWorker.h"
#include "filesources/filesystem/ElevationPrompt.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/filesystem/FileSystemProcedures.h"
#include "fileviews/icons/PixMapManager.h"
#include "platform/framework/Application.h"

#include <windows.h>

namespace
{

constexpr wchar_t kMainWindowClass[] = L"RavlenMainWindow";

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_DESTROY)
    {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    return ::RegisterClassExW(&windowClass) != 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // The elevated worker is this executable too: it serves its master and never makes a window.
    if (const auto exitCode = filesources::RunElevatedWorkerIfRequested())
        return *exitCode;
    framework::Application::Instance().Initialize();
    // Every question of the program reaches the user through these dialogs from here on.
    controls::InstallDialogs();
    controls::InstallFilePropertiesDialog();
    controls::InstallProgressWindows();
    controls::InstallFileUnlock();
    // The main window registers its own category before these once it exists.
    controls::RegisterButtonFormCommands();
    filesources::InstallFileProcedureServices();
    fileviews::icons::InstallFileViewIcons();
    filesources::InstallFileSourceUtilServices();
    // Testing archives and installing plug-ins from archives warn and fail through the program's boxes.
    filesources::ArchiveUtilServices().msgWarning = [](const std::string& text) { controls::MsgWarning(text); };
    filesources::ArchiveUtilServices().msgError = [](const std::string& text) { controls::MsgError(text); };
    filesources::DetectElevation();
    filesources::InstallElevationPrompt();
    filesources::StartElevationMaster();
    if (!RegisterMainWindowClass(instance))
        return 1;
    HWND window = ::CreateWindowExW(0, kMainWindowClass, L"Ravlen", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    1024, 700, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ::ShowWindow(window, showCommand);
    ::UpdateWindow(window);

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    filesources::StopElevationMaster();
    return static_cast<int>(message.wParam);
}
