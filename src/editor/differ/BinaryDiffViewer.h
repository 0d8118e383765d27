// The differ's binary panes: hex viewers that paint every value differing from the byte at the same
// offset in their partner in a highlight colour, and move the partner along when they scroll. A row
// is painted in a fixed-pitch font, so that its 16 values and their characters stand in columns; a
// viewer narrower than a row scrolls sideways with the bar below it.
#pragma once

#include "viewer/ViewerControl.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace editor::differ
{

// The horizontal scroll bar below a binary viewer.
class TBinaryRowBar : public framework::Control
{
public:
    TBinaryRowBar();
    // `total` and `page` in pixels; the position is kept within them.
    void SetRange(int total, int page);
    int Position() const;
    std::function<void(int position)> onScroll;

protected:
    void FillCreateParams(CreateParams& params) override;
    void OnScroll(UINT message, WORD code, int position) override;

private:
    int m_total = 0;
    int m_page = 0;
};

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

    // The bar that scrolls this viewer sideways; not owned. The viewer shows it while a row is wider
    // than the viewer and it is shown itself.
    void SetRowBar(TBinaryRowBar* bar);
    void UpdateRowBar();
    // A whole row in pixels, one character cell of it, and how far it is scrolled to the left.
    int RowWidth();
    int CellWidth();
    int ScrollX() const noexcept { return m_scrollX; }

protected:
    void WriteCustom(framework::Canvas& canvas) override;
    void OnSize() override;
    void FontChanged() override;
    void HandleCreated() override;

private:
    framework::Color m_modifiedColor = framework::Rgb(0xFF, 0, 0);
    int m_positionCalls = 0;
    bool m_keepScrolling = false;
    bool m_destroying = false;
    TBinaryDiffViewer* m_secondViewer = nullptr;
    TBinaryRowBar* m_rowBar = nullptr;
    int m_scrollX = 0;

    struct FontDeleter
    {
        void operator()(HFONT font) const noexcept { ::DeleteObject(font); }
    };
    // The fixed-pitch font the rows are painted in (null: the control's own font is fixed-pitch),
    // made for `m_fixedFontKey`, and the width of its characters.
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> m_fixedFont;
    std::wstring m_fixedFontKey;
    int m_charWidth = 0;
    // Selects the row font into `dc` and gives the one it replaced.
    HFONT SelectRowFont(HDC dc);
};

} // namespace editor::differ
