// A read-only text view: lines drawn in a colour each, selected with the mouse (a drag, Shift+click)
// and the keys an edit uses, copied with Ctrl+C or Ctrl+Insert and wholly selected with Ctrl+A. It
// draws its lines itself, so a line's colour needs no owner-drawn edit.
#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/TextViewModel.h"

#include <functional>

namespace framework
{

class TextView : public Control
{
public:
    TextView();

    TextViewModel& Lines() noexcept { return m_model; }
    const TextViewModel& Lines() const noexcept { return m_model; }
    // Changes to the lines between these are drawn once, at the last EndUpdate.
    void BeginUpdate() noexcept { ++m_updateCount; }
    void EndUpdate();
    void AddLine(std::string text, std::uint32_t tag = 0);
    void Clear();

    // The colour of a line's text from its tag; without a handler every line is in the window's
    // text colour.
    std::function<Color(TextView&, int line, std::uint32_t tag)> onLineColor;

    void CopyToClipboard();
    void SelectAll();
    // The position under a point of the client area.
    TextPosition PositionAt(Point point) const;
    int LineHeight() const;
    int TopLine() const noexcept { return m_topLine; }

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    Color DefaultColor() const override { return kColorWindow; }
    void Paint(Canvas& canvas) override;
    void OnSize() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnScroll(UINT message, WORD code, int position) override;
    void FontChanged() override;
    void OnEnter() override;
    void OnExit() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A line's text colour and its background (kColorNone: the view's own).
    virtual void GetLineColors(int line, Color& foreground, Color& background);
    // Moves the caret onto the last line's start and scrolls to it.
    void CaretToLastLine();

private:
    void Changed();
    void UpdateScrollBar();
    void SetTopLine(int line);
    void ScrollCaretIntoView();
    int PageLines() const;

    TextViewModel m_model;
    int m_updateCount = 0;
    int m_topLine = 0;
    int m_wheelRest = 0;
    bool m_selecting = false;
};

} // namespace framework
