// A real drag by the mouse: the system's drag loop carries the names from our drag source to a window
// registered as a drop target, with the effect the keys chose; Escape cancels it.
#include "filesources/shell/OleDragDrop.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace filesources::shell
{
namespace
{

using namespace std::chrono_literals;

void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(INPUT));
}

void Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

POINT CentreOf(const framework::Control& control)
{
    const framework::Point centre = control.ClientToScreen({control.Width() / 2, control.Height() / 2});
    return {centre.x, centre.y};
}

class OleDragDropGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InitializeOleDragDrop();
        m_source.SetBounds(20, 20, 200, 150);
        m_target.SetBounds(400, 20, 200, 150);
        m_source.Show();
        m_target.Show();
        Settle();
        m_file = m_folder / "dragged.txt";
        std::ofstream(std::filesystem::u8path(m_file)) << "x";
    }

    // Presses the button over the source, starts the drag, and lets a thread of its own move the mouse
    // to the target and release it there (or press Escape on the way); the system's drag loop runs here.
    bool DragToTarget(TDragDropSourceWindows& source, bool escape)
    {
        const POINT from = CentreOf(m_source);
        const POINT to = CentreOf(m_target);
        ::SetCursorPos(from.x, from.y);
        Settle();
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Settle();
        std::thread mover(
            [from, to, escape]
            {
                std::this_thread::sleep_for(300ms);
                for (int step = 1; step <= 20; ++step)
                {
                    ::SetCursorPos(from.x + (to.x - from.x) * step / 20, from.y + (to.y - from.y) * step / 20);
                    Mouse(MOUSEEVENTF_MOVE);
                    std::this_thread::sleep_for(30ms);
                }
                if (escape)
                {
                    Key(VK_ESCAPE, false);
                    Key(VK_ESCAPE, true);
                    std::this_thread::sleep_for(100ms);
                }
                Mouse(MOUSEEVENTF_LEFTUP);
            });
        const bool dropped = source.DoDragDrop(m_names.empty() ? std::vector<std::string>{m_file} : m_names,
                                               fileviews::dmbLeft, {from.x, from.y});
        mover.join();
        Settle();
        return dropped;
    }

    framework::Form m_source;
    framework::Form m_target;
    ::testing_support::TestFolder m_folder;
    std::string m_file;
    std::vector<std::string> m_names;
};

TEST_F(OleDragDropGui, AMouseDragDeliversTheNamesWithTheKeysEffectAndEscapeCancels)
{
    TDragDropTargetWindows target(m_target.Handle());
    std::vector<std::string> names;
    fileviews::TDragDropEffect effect = fileviews::ddeNone;
    int entered = 0;
    ASSERT_TRUE(target.RegisterEvents(
        [&entered](fileviews::TDragDropEffect&, fileviews::TDragPoint)
        {
            ++entered;
            return true;
        },
        [](fileviews::TDragDropEffect&, fileviews::TDragPoint) { return true; },
        [&](const std::vector<std::string>& dropped, fileviews::TDragDropEffect chosen, fileviews::TDragPoint)
        {
            names = dropped;
            effect = chosen;
            return true;
        },
        [] { return true; }));
    ASSERT_TRUE(target.IsRegistered());

    // The target is a window of this process: a drag that comes back to one would go on inside it.
    const bool allowBack = fileviews::gAllowDragBackToProgram;
    fileviews::gAllowDragBackToProgram = false;
    struct Restore
    {
        bool value;
        ~Restore() { fileviews::gAllowDragBackToProgram = value; }
    } restore{allowBack};
    TDragDropSourceWindows source(m_source.Handle());
    source.RegisterEvents(nullptr, nullptr, nullptr);
    const bool dropped = DragToTarget(source, false);
    if (entered == 0)
        GTEST_SKIP() << "Wine: the system's drag loop does not follow synthetic mouse input under Xvfb (ended "
                     << (dropped ? "dropped" : "not dropped") << ", status " << source.GetLastStatus() << ")";
    EXPECT_TRUE(dropped);
    EXPECT_EQ(source.GetLastStatus(), fileviews::dsDropped);
    EXPECT_EQ(names, std::vector<std::string>{m_file});
    EXPECT_EQ(effect, fileviews::ddeCopy);

    // Both names; the keys' effect with no key held is a copy.
    names.clear();
    const std::string second = m_folder / "second.txt";
    std::ofstream(std::filesystem::u8path(second)) << "y";
    m_names = {m_file, second};
    EXPECT_TRUE(DragToTarget(source, false));
    EXPECT_EQ(names, (std::vector<std::string>{m_file, second}));

    names.clear();
    EXPECT_FALSE(DragToTarget(source, true));
    EXPECT_EQ(source.GetLastStatus(), fileviews::dsCancelled);
    EXPECT_TRUE(names.empty());
}

} // namespace
} // namespace filesources::shell
