// The differ's binary panes: hex viewers that paint every value differing from the byte at the same
// offset in their partner in a highlight colour, and move the partner along when they scroll.
#pragma once

#include "viewer/ViewerControl.h"

namespace editor::differ
{

class TBinaryDiffViewer : public viewer::TViewerControl
{
public:
    TBinaryDiffViewer();
    ~TBinaryDiffViewer() override;

    framework::Color ModifiedColor() const noexcept { return m_modifiedColor; }
    // The owner repaints.
    void SetModifiedColor(framework::Color color) noexcept { m_modifiedColor = color; }
    // While set, every move of this viewer moves the partner to the same offset.
    bool KeepScrolling() const noexcept { return m_keepScrolling; }
    void SetKeepScrolling(bool keepScrolling) noexcept { m_keepScrolling = keepScrolling; }
    // Not owned. The window clears both references before either viewer goes; a viewer that goes
    // first clears its partner's reference to it all the same.
    TBinaryDiffViewer* SecondViewer() const noexcept { return m_secondViewer; }
    void SetSecondViewer(TBinaryDiffViewer* viewer) noexcept { m_secondViewer = viewer; }

    // Each move reaches both viewers once: the partner's own call back here finds the counter set.
    void SetPosition(std::int64_t value) override;

protected:
    void WriteCustom(framework::Canvas& canvas) override;

private:
    framework::Color m_modifiedColor = framework::Rgb(0xFF, 0, 0);
    int m_positionCalls = 0;
    bool m_keepScrolling = false;
    bool m_destroying = false;
    TBinaryDiffViewer* m_secondViewer = nullptr;
};

} // namespace editor::differ
