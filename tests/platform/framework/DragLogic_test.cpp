/*
 * Tests the decisions and arithmetic behind dragging on plain points, structs and addresses, so no
 * window is needed. The cases follow a drag through: the press passes a threshold, a target is
 * looked up along the parents, and the step from old to new target decides what is told. The last
 * check places the drag image.
 */
#include "platform/framework/DragLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace framework
{
namespace
{

// With the start at 10 and a threshold of 5, 15 is still inside and 16 is past. The axes are
// judged apart: (15, 15) stays inside although its straight distance is about 7.
TEST(DragLogic, ThresholdIsPassedOnlyBeyondItOnEitherAxis)
{
    struct Case
    {
        Point now;
        bool past;
    } cases[] = {
        {{10, 10}, false}, {{15, 10}, false}, {{16, 10}, true}, {{5, 10}, false},
        {{4, 10}, true},   {{10, 15}, false}, {{10, 4}, true},  {{15, 15}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastDragThreshold({10, 10}, c.now, 5), c.past) << c.now.x << "," << c.now.y;
    EXPECT_TRUE(PastDragThreshold({0, 0}, {1, 0}, 0));
}

TEST(DragLogic, DetectorStartsOnceAtTheMoveThatPassesTheThreshold)
{
    DragDetector detector;
    EXPECT_FALSE(detector.Move({100, 100})); // not armed
    detector.Arm({0, 0}, -1);                // the default threshold
    EXPECT_FALSE(detector.Move({kDefaultDragThreshold, -kDefaultDragThreshold}));
    EXPECT_TRUE(detector.Move({0, kDefaultDragThreshold + 1}));
    // The move that returned true also disarmed the detector, so the far move after it reports
    // nothing.
    EXPECT_FALSE(detector.Armed());
    EXPECT_FALSE(detector.Move({50, 50}));
    detector.Arm({0, 0}, 20);
    EXPECT_FALSE(detector.Move({20, 0}));
    detector.Disarm();
    EXPECT_FALSE(detector.Move({50, 0}));
}

struct Node
{
    Node* parent;
    bool takes;
};

TEST(DragLogic, TargetIsTheNearestControlThatTakesDrags)
{
    Node form{nullptr, false};
    Node panel{&form, true};
    Node label{&panel, false};
    Node edit{&label, true};
    const auto parentOf = [](Node* n) { return n->parent; };
    const auto takes = [](Node* n) { return n->takes; };
    EXPECT_EQ(FindDragTargetInChain(&edit, parentOf, takes), &edit);
    EXPECT_EQ(FindDragTargetInChain(&label, parentOf, takes), &panel);
    EXPECT_EQ(FindDragTargetInChain(&form, parentOf, takes), nullptr);
    // Node is spelled out because nullptr alone gives the template nothing to deduce it from.
    EXPECT_EQ(FindDragTargetInChain<Node>(nullptr, parentOf, takes), nullptr);
}

TEST(DragLogic, ChangeOfTargetTellsLeaveEnterOrMove)
{
    int a = 0;
    int b = 0;
    struct Case
    {
        const void* from;
        const void* to;
        bool leave, enter, move;
    } cases[] = {
        {nullptr, &a, false, true, false},
        {&a, &a, false, false, true},
        {&a, &b, true, true, false},
        {&a, nullptr, true, false, false},
        {nullptr, nullptr, false, false, false},
    };
    for (const Case& c : cases)
    {
        const DragTargetChange change = ChangeOfDragTarget(c.from, c.to);
        EXPECT_EQ(change.leaveOld, c.leave);
        EXPECT_EQ(change.enterNew, c.enter);
        EXPECT_EQ(change.moveSame, c.move);
    }
    // The cursor less the hot spot: 100 - 8 = 92 and 50 - 4 = 46.
    EXPECT_EQ(DragImagePosition({100, 50}, {8, 4}), (Point{92, 46}));
}

} // namespace
} // namespace framework
