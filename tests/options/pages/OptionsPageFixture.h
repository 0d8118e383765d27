// The fixture of one page's tests: the options window opened at the page from a real main window, on
// top, and OK by the button's own click.
#pragma once

#include "options/OptionsWindowFixture.h"

#include <windows.h>

namespace options::testing_support
{

class OptionsPageFixture : public OptionsWindowFixture
{
protected:
    TfrmOptions& Open(const char* page)
    {
        if (m_main == nullptr)
            m_main = &StartMainWindow();
        TfrmOptions& window = RunOptionsCommand(*m_main, {page});
        // Clicks go where the user sees the window: on top.
        ::SetForegroundWindow(window.Handle());
        Settle();
        return window;
    }

    void Ok(TfrmOptions& window)
    {
        // The button's own click message: under a loaded machine mouse input sometimes reaches
        // another window first.
        controls::testing_support::PostClick(*window.btnOK);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }

    // The main window over the configuration the pages edit, refreshed after every apply as the
    // program wires it; Open then opens the options window from it.
    mainwindow::TfrmMain& StartProgramWindow(config::TConfigChain& chain)
    {
        m_main = &MakeWindow([&chain](mainwindow::TMainWindowEnvironment& environment)
                             { environment.settings = &chain.settings; });
        TOptionsEnvironment environment = OptionsEnvironment();
        environment.updateMainWindowView = [this] { m_main->UpdateWindowView(); };
        SetOptionsEnvironment(std::move(environment));
        return *m_main;
    }

    // The options window and the main window go before the configuration they read.
    void TearDown() override
    {
        if (TfrmOptions* window = GetOptionsForm())
            framework::Application::Instance().DestroyComponent(*window);
        m_window.reset();
        Settle();
        OptionsWindowFixture::TearDown();
    }

    mainwindow::TfrmMain* m_main = nullptr;
};

} // namespace options::testing_support
