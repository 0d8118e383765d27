// The terminal control's window: paints the cells of the current screen with a monospaced font, keeps
// the system caret on the terminal's caret, sizes the grid to the window, scrolls through the
// scroll-back with the window's scroll bars and the wheel, and turns keys and mouse buttons into what
// the terminal sends. All behaviour that needs no window is in ComTerminal.
#pragma once

#include "controls/terminal/ComTerminal.h"
#include "platform/framework/Control.h"

namespace controls
{

enum class TScrollStyle
{
    ssNone = 0,
    ssHorizontal = 1,
    ssVertical = 2,
    ssBoth = 3,
};

class TCustomComTerminal
    : public framework::Control
    , public TComTerminal
{
public:
    TCustomComTerminal();
    ~TCustomComTerminal() override;

    TScrollStyle ScrollBars() const noexcept { return m_scrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);
    TTermCaret Caret() const noexcept { return m_caretShape; }
    void SetCaret(TTermCaret caret);
    bool SmoothScroll() const noexcept { return m_smoothScroll; }
    void SetSmoothScroll(bool smooth) noexcept { m_smoothScroll = smooth; }
    bool WantTab() const noexcept { return m_wantTab; }
    void SetWantTab(bool wantTab) noexcept { m_wantTab = wantTab; }

    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    // The size that shows every column and row, for auto-sizing.
    framework::Size MeasureContent(int widthLimit) const override;
    // Cells (inclusive, buffer coordinates) to pixels relative to the view origin.
    framework::Rect CellsToPixels(const TermCellRect& cells) const;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(framework::Canvas& canvas) override;
    void OnSize() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool OnKeyPress(std::string& character) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void OnScroll(UINT message, WORD code, int position) override;
    void FontChanged() override;
    framework::Color DefaultColor() const override;

    void RepaintCells(const TermCellRect& cells, bool erase) override;
    void RepaintAll() override;
    void UpdateScrollRanges() override;
    void ViewScrolled(int columns, int rows) override;
    void CaretMoved() override;
    void CaretVisible(bool visible) override;

private:
    void MeasureCell();
    void CreateTermCaret();
    void DestroyTermCaret();
    void PlaceCaret();
    bool ShowsBar(int bar) const noexcept;

    TScrollStyle m_scrollBars = TScrollStyle::ssVertical;
    TTermCaret m_caretShape = TTermCaret::tcBlock;
    bool m_smoothScroll = false;
    bool m_wantTab = false;
    bool m_caretCreated = false;
    int m_caretHeight = 0;
    int m_measuredDpi = 0;
    bool m_inScrollUpdate = false;
};

// The terminal as forms place it.
class TVirtualTerminal final : public TCustomComTerminal
{
public:
    TVirtualTerminal() = default;
};

} // namespace controls
