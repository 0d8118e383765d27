/*
 * Checks when the compare's progress window dies, using a subclass that records its own
 * destruction. Cancel and the close box both end in onCancel, and neither frees the window by
 * itself. Freeing goes through Release, which may be called from inside onCancel while the
 * window's own click is still running, so the tests pump messages until the object is gone.
 */
#include "editor/differ/DifferProgress.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace editor::differ
{
namespace
{

class DifferProgressGui : public framework::testing_support::GuiTestFixture
{
};

// Knows when it is gone.
struct Watched : TDifferProgressWindow
{
    explicit Watched(bool& gone)
        : TDifferProgressWindow("Compare files")
        , m_gone(gone)
    {
    }
    ~Watched() override { m_gone = true; }
    bool& m_gone;
};

TEST_F(DifferProgressGui, CancelFreesTheWindowOnlyAfterItsOwnClickEnded)
{
    framework::Form owner;
    owner.SetBounds(100, 100, 500, 300);
    owner.Show();
    bool gone = false;
    std::unique_ptr<TDifferProgressWindow> window = std::make_unique<Watched>(gone);
    int cancelled = 0;
    // Starts as true so that the check below also fails if the handler never ran.
    bool goneInHandler = true;
    window->onCancel = [&]
    {
        ++cancelled;
        // The compare's end releases the window from inside the window's own click.
        TDifferProgressWindow::Release(std::move(window));
        goneInHandler = gone;
    };
    window->ShowOver(&owner);
    Settle();
    ASSERT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "Compare files");
    // Returning at once: no modal loop holds the caller up.
    EXPECT_FALSE(window->IsModal());
    // The handler empties the owning pointer during the click, so the button is reached through a
    // raw pointer taken before it.
    TDifferProgressWindow* shown = window.get();
    shown->CancelButton().Click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(goneInHandler);
    EXPECT_FALSE(window);
    ASSERT_TRUE(PumpUntil([&] { return gone; }));
}

TEST_F(DifferProgressGui, TheCloseBoxCancelsWithoutFreeing)
{
    bool gone = false;
    auto window = std::make_unique<Watched>(gone);
    int cancelled = 0;
    window->onCancel = [&] { ++cancelled; };
    window->ShowOver(nullptr);
    Settle();
    window->Close();
    Settle();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(gone);
    TDifferProgressWindow::Release(std::move(window));
    ASSERT_TRUE(PumpUntil([&] { return gone; }));
}

} // namespace
} // namespace editor::differ
