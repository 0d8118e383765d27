// A stand-in for the terminal control that owns a screen buffer: fixed current colours, a
// double-buffered switch, and the repaints it was asked for.
#pragma once

#include "controls/terminal/ComTermBuffer.h"

#include <vector>

namespace controls::fakes
{

class FakeTermOwner final : public ITermBufferOwner
{
public:
    static constexpr TColor kFront = 0x00C0FFEE;
    static constexpr TColor kBack = 0x00123456;

    TColor CurrentFrontColor() const override { return kFront; }
    TColor CurrentBackColor() const override { return kBack; }
    bool DoubleBuffered() const override { return doubleBuffered; }
    void InvalidateCells(const TermCellRect& cells, bool erase) override
    {
        invalidated.push_back(cells);
        erased.push_back(erase);
    }
    void Invalidate() override { ++wholeInvalidations; }

    bool doubleBuffered = false;
    std::vector<TermCellRect> invalidated;
    std::vector<bool> erased;
    int wholeInvalidations = 0;
};

} // namespace controls::fakes
