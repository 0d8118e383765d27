/*
 * Runs a context menu command on a thread of its own, so that the caller doesn't wait for it.
 * StartShellThread creates a thread that frees itself, and Execute invokes the verb in a COM
 * apartment and reports failures through a replaceable handler.
 */
#include "filesources/shell/ShellThread.h"

#include "controls/ShowMsg.h"
#include "foundation/Environment.h"

#include <utility>

namespace filesources::shell
{
namespace
{

// ERROR_CANCELLED as an HRESULT, what a confirmation the user declined returns.
constexpr HRESULT kCancelledByUser = static_cast<HRESULT>(0x800704C7);
constexpr HRESULT kCopyEngineCancelled = static_cast<HRESULT>(0x80270000);

// Created on first use and shared by the threads. Access isn't locked, so the handler should be
// set before the first thread starts.
std::function<void(rtl::TThread*, const std::string&)>& ErrorReport()
{
    static std::function<void(rtl::TThread*, const std::string&)> s_report;
    return s_report;
}

} // namespace

TShellThread::TShellThread(HWND parent, TComPtr<IContextMenu> shellMenu, std::string verb)
    : rtl::TThread(0x400000)
    , m_parent(parent)
    , m_verb(std::move(verb))
    , m_shellMenu(std::move(shellMenu))
{
    // Nobody waits for or deletes the thread; it destroys itself after Execute.
    SetFreeOnTerminate(true);
}

TShellThread::~TShellThread() = default;

void TShellThread::SetErrorReport(std::function<void(rtl::TThread* thread, const std::string& text)> report)
{
    ErrorReport() = std::move(report);
}

void TShellThread::Execute()
{
    const HRESULT initialized = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_parent;
    info.lpVerb = m_verb.c_str();
    info.nShow = SW_SHOWNORMAL;
    const HRESULT result = m_shellMenu ? m_shellMenu->InvokeCommand(&info) : E_POINTER;
    // A cancel by the user is no error and stays silent. A missing menu arrives here as E_POINTER
    // and is reported.
    if (FAILED(result) && result != kCopyEngineCancelled && result != kCancelledByUser)
    {
        const std::string text = foundation::GetSystemErrorText(static_cast<uint32_t>(result));
        if (ErrorReport())
            ErrorReport()(this, text);
        else
            controls::MsgError(this, text);
    }
    // The menu goes inside the apartment it was used in.
    m_shellMenu.Reset();
    // Only a successful initialization, S_FALSE included, may be balanced by CoUninitialize.
    if (SUCCEEDED(initialized))
        ::CoUninitialize();
}

void StartShellThread(HWND parent, const TComPtr<IContextMenu>& shellMenu, const std::string& verb)
{
    auto* thread = new TShellThread(parent, shellMenu, verb);
    // The thread may already be gone when Start returns, so the pointer must not be used
    // afterwards.
    thread->Start();
}

} // namespace filesources::shell
