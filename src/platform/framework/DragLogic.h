// The parts of dragging inside the program that need no system call: when a press becomes a drag,
// which control under the cursor is the target, what a change of target tells the targets, and where
// the drag image goes.
#pragma once

#include "platform/framework/Geometry.h"

namespace framework
{

// Pixels the mouse must move, on either axis, before a press becomes a drag.
inline constexpr int kDefaultDragThreshold = 5;

// Past the threshold: more than `threshold` pixels on either axis.
constexpr bool PastDragThreshold(Point start, Point now, int threshold) noexcept
{
    const int dx = now.x > start.x ? now.x - start.x : start.x - now.x;
    const int dy = now.y > start.y ? now.y - start.y : start.y - now.y;
    return dx > threshold || dy > threshold;
}

// A press that turns into a drag once the mouse moved far enough.
class DragDetector
{
public:
    void Arm(Point start, int threshold) noexcept
    {
        m_start = start;
        m_threshold = threshold < 0 ? kDefaultDragThreshold : threshold;
        m_armed = true;
    }
    void Disarm() noexcept { m_armed = false; }
    bool Armed() const noexcept { return m_armed; }
    Point Start() const noexcept { return m_start; }
    // True once, at the move that passes the threshold; the detector is disarmed then.
    bool Move(Point now) noexcept
    {
        if (!m_armed || !PastDragThreshold(m_start, now, m_threshold))
            return false;
        m_armed = false;
        return true;
    }

private:
    Point m_start;
    int m_threshold = kDefaultDragThreshold;
    bool m_armed = false;
};

// The target of a drag: the control under the cursor or the nearest of its parents that takes drags
// and is enabled; null when none does. `parentOf` and `takesDrags` answer for a node.
template <class Node, class ParentOf, class TakesDrags>
Node* FindDragTargetInChain(Node* hit, ParentOf parentOf, TakesDrags takesDrags)
{
    for (Node* node = hit; node; node = parentOf(node))
        if (takesDrags(node))
            return node;
    return nullptr;
}

// What the targets hear when the cursor moves: the old one a leave and the new one an enter when the
// target changed, otherwise the same one a move.
struct DragTargetChange
{
    bool leaveOld = false;
    bool enterNew = false;
    bool moveSame = false;
};

constexpr DragTargetChange ChangeOfDragTarget(const void* oldTarget, const void* newTarget) noexcept
{
    if (oldTarget == newTarget)
        return {false, false, newTarget != nullptr};
    return {oldTarget != nullptr, newTarget != nullptr, false};
}

// The top-left corner of the drag image for the cursor at `cursor` (screen) and the image's hot spot.
constexpr Point DragImagePosition(Point cursor, Point hotSpot) noexcept
{
    return {cursor.x - hotSpot.x, cursor.y - hotSpot.y};
}

} // namespace framework
