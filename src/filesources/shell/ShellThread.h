// A shell verb ("paste", "delete") carried out on a thread of its own, in its own single-threaded
// apartment, so that the shell's progress and confirmation windows do not hold up the program.
#pragma once

#include "filesources/shell/ComPtr.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <shobjidl.h>

#include <functional>
#include <string>

namespace filesources::shell
{

class TShellThread final : public rtl::TThread
{
public:
    // Suspended, with a 4 MiB stack, freed when it ends; it keeps its own reference to the menu, so
    // the menu object may go while it runs. The caller starts it and must not touch it afterwards.
    TShellThread(HWND parent, TComPtr<IContextMenu> shellMenu, std::string verb);
    ~TShellThread() override;

    // A failure other than a cancel, with the system's text; unset: an error box from the thread.
    static void SetErrorReport(std::function<void(rtl::TThread* thread, const std::string& text)> report);

protected:
    void Execute() override;

private:
    HWND m_parent;
    std::string m_verb;
    TComPtr<IContextMenu> m_shellMenu;
};

// Starts a `TShellThread` for the verb.
void StartShellThread(HWND parent, const TComPtr<IContextMenu>& shellMenu, const std::string& verb);

} // namespace filesources::shell
