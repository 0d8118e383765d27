// The fixture of the window tests that build a real TfrmMain over columns views: the shared dialogs,
// a program folder, the views made for the window's tabs, and the window itself, all undone after the
// test; and the key presses and waits those tests share.
#pragma once

#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace mainwindow::testing_support
{

// One key down or up through the system's input queue, as a user's would come.
inline void SendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

class MainWindowGuiFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        m_savedExePath = config::ExePath;
        config::ExePath = "C:\\";
        SetCreateFileViewFunction(
            [](framework::Control& parent, const filesources::IFileSourceRef& source, std::string_view path)
            { return &fileviews::CreateColumnsFileView(parent, source, path); });
    }
    void TearDown() override
    {
        m_window.reset();
        Settle();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    // The window over the fixture's settings, histories and operations, shown in front; `adjust` may add
    // to what it is given.
    TfrmMain& MakeWindow(const std::function<void(TMainWindowEnvironment&)>& adjust = {})
    {
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.histories = &histories;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        if (adjust)
            adjust(environment);
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1000, 650);
        m_window->Show();
        ::SetForegroundWindow(m_window->Handle());
        Settle();
        return *m_window;
    }

    // Serves the window until `done` holds or a few seconds have passed.
    static bool Reaches(const std::function<bool()>& done) { return PumpUntil(done, 6); }

    config::TMainSettings settings;
    config::THistories histories;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

} // namespace mainwindow::testing_support
