// The waiting window of a network connection on the main thread: after three seconds (of a clock of
// the test's) it shows the resource and closes itself when the server answers, and closing it gives
// up with 1223 while the attempt goes on alone.
#include "filesources/shell/NetworkForm.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace filesources::shell
{
namespace
{

using namespace framework;

std::atomic<bool> g_release{false};

uint32_t SlowServer(const TNetworkResource&)
{
    while (!g_release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

class NetworkFormGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        g_release = true;
        for (int i = 0; i < 5000 && RunningNetworkConnections() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GuiTestFixture::TearDown();
    }
    static Form* WaitingWindow()
    {
        for (Form* form : Screen::Instance().Forms())
            if (form->Name() == "frmNetwork" && form->Visible())
                return form;
        return nullptr;
    }
    // The real window with a clock that runs a second a call, and a look at the window while it shows.
    uint32_t Connect(const std::function<void(Form& window)>& whileShown)
    {
        g_release = false;
        TNetworkWaitServices services = NetworkDialogWaitServices();
        services.escapePressed = [] { return false; };
        uint64_t now = 0;
        services.tickCount = [&now] { return now += 1000; };
        Timer& look = Application::Instance().Make<Timer>();
        look.SetInterval(50);
        look.onTimer = [&](Timer& timer)
        {
            if (Form* window = WaitingWindow())
            {
                timer.SetEnabled(false);
                m_prompt = static_cast<Label*>(window->FindComponent("lblPrompt"))->Caption();
                whileShown(*window);
            }
        };
        look.SetEnabled(true);
        const uint32_t result = ConnectNetworkResource({u"", u"\\\\SERVER\\share", 1}, &SlowServer, services);
        look.SetEnabled(false);
        return result;
    }

    std::string m_prompt;
};

TEST_F(NetworkFormGui, TheWindowClosesItselfWhenTheServerAnswers)
{
    EXPECT_EQ(Connect([](Form&) { g_release = true; }), 0u);
    EXPECT_EQ(m_prompt, "Waiting for access to file source \\\\SERVER\\share");
    EXPECT_EQ(WaitingWindow(), nullptr);
}

TEST_F(NetworkFormGui, ClosingTheWindowGivesUp)
{
    EXPECT_EQ(Connect([](Form& window) { window.Close(); }), kNetworkCancelled);
    EXPECT_EQ(RunningNetworkConnections(), 1) << "the attempt goes on alone";
}

} // namespace
} // namespace filesources::shell
