/*
 * Drives the one DragManager through whole drags on a real form and reads back what the panels
 * heard. Each test begins a drag on the source panel, moves it by direct calls or by mouse
 * messages sent to the source's window, and ends it by a drop, a release, Escape or the source's
 * destruction. The panels' handlers write to a log and to the end fields, which the tests compare.
 * As the manager outlives each test, a drag left over has to be cancelled before the form goes.
 */
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// Three panels side by side: the source, a target that accepts and one that refuses.
struct DragForm : Form
{
    Panel* source;
    Panel* target;
    Panel* refuser;
    std::vector<std::string> log;
    // A marker no control has, never dereferenced: it tells an end reported with no target (null)
    // from an end never reported.
    Control* endTarget = reinterpret_cast<Control*>(1);
    Point endPoint;

    DragForm()
    {
        SetClientSize(300, 100);
        Panel** panels[] = {&source, &target, &refuser};
        for (int i = 0; i < 3; ++i)
        {
            *panels[i] = &Add<Panel>();
            (*panels[i])->SetBounds(i * 100, 0, 100, 100);
        }
        const auto over = [this](const char* name, bool accepts)
        {
            // name and accepts are copied, as the parameters of over are gone by the time a drag
            // calls the handler.
            return [this, name, accepts](Control&, DragObject& object, Point point, DragState state, bool& accept)
            {
                // Indexed by the state's number, so the order here must follow that of DragState.
                static const char* const kStates[] = {"enter", "move", "leave"};
                log.push_back(std::string(name) + " " + kStates[static_cast<int>(state)] + " " +
                              std::to_string(point.x) + "," + std::to_string(point.y));
                EXPECT_EQ(object.Source(), source);
                accept = accepts;
            };
        };
        target->onDragOver = over("target", true);
        refuser->onDragOver = over("refuser", false);
        target->onDragDrop = [this](Control&, DragObject&, Point point)
        { log.push_back("drop " + std::to_string(point.x) + "," + std::to_string(point.y)); };
        source->onEndDrag = [this](Control&, Control* to, Point point)
        {
            endTarget = to;
            endPoint = point;
        };
    }
    Point Middle(Control& control) const { return control.ClientToScreen({50, 50}); }
};

class DragManagerGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::Instance().Initialize();
        m_form = std::make_unique<DragForm>();
        m_form->Show();
        // Lets the messages that come with showing the form be handled before a test asks which
        // window lies under a point.
        Application::Instance().ProcessMessages();
    }
    void TearDown() override
    {
        DragManager::Instance().CancelDrag();
        m_form.reset();
    }
    // A mouse move as the source's window receives it while it holds the capture.
    void MoveSourceMouse(Point screen)
    {
        // Mouse messages carry client coordinates, so a point over another panel lies outside the
        // source's own 0 to 99.
        const Point client = m_form->source->ScreenToClient(screen);
        ::SendMessageW(m_form->source->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    std::unique_ptr<DragForm> m_form;
};

TEST_F(DragManagerGui, TargetsHearEnterMoveLeaveAndTheAcceptingOneTakesTheDrop)
{
    DragForm& form = *m_form;
    DragManager& drags = DragManager::Instance();
    if (DragManager::FindDragTarget(form.Middle(*form.target)) != form.target)
        GTEST_SKIP() << "Wine: the test form is not the window under its own points on this display";
    drags.BeginDragAt(*form.source, DragStart::Immediate, form.Middle(*form.source));
    ASSERT_TRUE(form.source->Dragging());
    drags.DragMove(form.Middle(*form.target));
    drags.DragMove(form.target->ClientToScreen({60, 40}));
    // The refuser's middle is at x 250 in the form, which is 150 in the target, whose left edge is
    // at 100. On the way back, x 150 is -50 in the refuser, whose left edge is at 200.
    drags.DragMove(form.Middle(*form.refuser));
    EXPECT_FALSE(drags.CurrentDrag()->Accepted());
    // Back on the accepting panel the answer turns again: Accepted follows the latest target
    // asked.
    drags.DragMove(form.Middle(*form.target));
    EXPECT_TRUE(drags.CurrentDrag()->Accepted());
    // The target hears the drop in place of a leave, so the log ends with the drop alone.
    drags.EndDrag(DragManager::DragEnd::Drop);

    // A leave carries the point the cursor went to, in the old target's coordinates.
    EXPECT_EQ(form.log, (std::vector<std::string>{"target enter 50,50", "target move 60,40", "target leave 150,50",
                                                  "refuser enter 50,50", "refuser leave -50,50", "target enter 50,50",
                                                  "drop 50,50"}));
    EXPECT_EQ(form.endTarget, form.target);
    EXPECT_EQ(form.endPoint, (Point{50, 50}));
    EXPECT_FALSE(drags.IsActive());
}

TEST_F(DragManagerGui, ReleaseOverARefusingTargetDropsNothing)
{
    DragForm& form = *m_form;
    DragManager& drags = DragManager::Instance();
    if (DragManager::FindDragTarget(form.Middle(*form.refuser)) != form.refuser)
        GTEST_SKIP() << "Wine: the test form is not the window under its own points on this display";
    drags.BeginDragAt(*form.source, DragStart::Immediate, form.Middle(*form.source));
    drags.DragMove(form.Middle(*form.refuser));
    const Point release = form.source->ScreenToClient(form.Middle(*form.refuser));
    ::SendMessageW(form.source->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    // The release counts as one more move at the same point; then comes a leave instead of a drop,
    // and the source's end gets a null target.
    EXPECT_EQ(form.log, (std::vector<std::string>{"refuser enter 50,50", "refuser move 50,50", "refuser leave 50,50"}));
    EXPECT_EQ(form.endTarget, nullptr);
    EXPECT_FALSE(drags.IsActive());
    EXPECT_EQ(DragManager::FindDragTarget(form.Middle(*form.source)), nullptr); // takes no drags
}

TEST_F(DragManagerGui, PressBecomesADragPastTheThresholdAndEscapeCancelsIt)
{
    DragForm& form = *m_form;
    DragManager& drags = DragManager::Instance();
    form.source->onStartDrag = [](Control& source, std::unique_ptr<DragObject>& object)
    {
        object = std::make_unique<DragObject>(source);
        Bitmap image(16, 16);
        image.Clear(kColorHighlight, 128);
        object->SetDragImage(std::move(image), {4, 4});
    };
    const Point start = form.Middle(*form.source);
    drags.BeginDragAt(*form.source, DragStart::AfterThreshold, start, 5);
    // Active from the press on, though not dragging until the threshold is passed.
    EXPECT_TRUE(drags.IsActive());
    // Five pixels on both axes only equal the threshold; the sixth on x in the next move passes
    // it.
    MoveSourceMouse({start.x + 5, start.y - 5});
    EXPECT_FALSE(drags.IsDragging());
    MoveSourceMouse({start.x + 6, start.y});
    ASSERT_TRUE(drags.IsDragging());
    ASSERT_NE(drags.DragImageWindow(), nullptr);
    RECT image{};
    ::GetWindowRect(drags.DragImageWindow(), &image);
    // The image window's corner is the cursor less the hot spot (4, 4), with the cursor at start.x
    // + 6.
    EXPECT_EQ(image.left, start.x + 6 - 4);
    EXPECT_EQ(image.top, start.y - 4);

    // Handed straight to PreTranslateMessage rather than posted, so no message loop has to run for
    // the key to arrive.
    MSG escape{form.source->Handle(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(Application::Instance().PreTranslateMessage(escape));
    EXPECT_FALSE(drags.IsActive());
    EXPECT_EQ(drags.DragImageWindow(), nullptr);
    EXPECT_EQ(form.endTarget, nullptr);
    // Cancelling has to give up the mouse capture too, or the source would go on receiving the
    // mouse.
    EXPECT_NE(::GetCapture(), form.source->Handle());
}

TEST_F(DragManagerGui, SourceThatGoesDuringADragEndsItQuietly)
{
    DragForm& form = *m_form;
    DragManager& drags = DragManager::Instance();
    drags.BeginDragAt(*form.source, DragStart::Immediate, form.Middle(*form.source));
    ASSERT_TRUE(drags.IsDragging());
    // form.source must not be used after this line.
    form.DestroyComponent(*form.source);
    EXPECT_FALSE(drags.IsActive());
    // With no drag left, the move and the drop must reach no panel, although the point lies over
    // one that accepts.
    drags.DragMove(form.Middle(*form.target));
    drags.EndDrag(DragManager::DragEnd::Drop);
    EXPECT_TRUE(form.log.empty());
}

} // namespace
} // namespace framework
