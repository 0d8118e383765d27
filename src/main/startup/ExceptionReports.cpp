#include "main/startup/ExceptionReports.h"

#include "foundation/DebugLog.h"
#include "foundation/Exceptions.h"
#include "main/startup/VersionInfo.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <string>
#include <thread>

namespace startup
{

namespace
{

foundation::VersionTexts CurrentVersions()
{
    foundation::VersionTexts versions;
    versions.ProgramVersionText = VersionNumber;
    versions.Revision = kRevisionText;
    versions.WidgetSetName = kWidgetSetName;
    versions.OSVersionText = OSVersionText;
    versions.WidgetSetLibraryText = WidgetSetLibraryVersion;
    return versions;
}

#ifdef RAVLEN_TEST_SWITCHES
// Test builds only: "--test-crash=exception" throws out of a queued call of the main thread,
// "--test-crash=fault" makes a worker thread touch address 0, once the main window runs and the error
// file is known, so that a test sees the whole road of a crash in the real program.
std::wstring g_testCrash;

[[noreturn]] __attribute__((noinline)) void FaultOnPurpose()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    __builtin_unreachable();
}

[[noreturn]] __attribute__((noinline)) void ThrowOnPurpose()
{
    throw rtl::Exception("Crash on purpose");
}

void CALLBACK CheckTestCrash(HWND, UINT, UINT_PTR timer, DWORD)
{
    framework::Application& application = framework::Application::Instance();
    if (foundation::ErrorFileName().empty() || !application.onException)
        return;
    ::KillTimer(nullptr, timer);
    if (g_testCrash == L"fault")
        rtl::Queue([] { std::thread(&FaultOnPurpose).detach(); });
    else
        rtl::Queue(&ThrowOnPurpose);
}

void ArmTestCrash()
{
    const std::wstring commandLine = ::GetCommandLineW();
    const std::wstring option = L"--test-crash=";
    const size_t at = commandLine.find(option);
    if (at == std::wstring::npos)
        return;
    const size_t start = at + option.size();
    g_testCrash = commandLine.substr(start, commandLine.find_first_of(L" \"", start) - start);
    ::SetTimer(nullptr, 0, 50, &CheckTestCrash);
}
#endif

} // namespace

void InstallExceptionReports()
{
    foundation::InstallExceptionHandling();
    foundation::ExceptionServices services;
    services.currentVersions = &CurrentVersions;
    services.currentTitle = [] { return framework::Application::Instance().Title(); };
    services.logDebug = [](const std::string& text) { foundation::LogDebug(text); };
    services.canShowDialog = []
    {
        const framework::Application& application = framework::Application::Instance();
        return application.MainForm() != nullptr && !application.Terminated();
    };
    foundation::SetExceptionServices(std::move(services));
#ifdef RAVLEN_TEST_SWITCHES
    ArmTestCrash();
#endif
}

} // namespace startup
