// A label-like text field: it looks like plain text on its parent's background, but the user can
// select part of it with the mouse (or all of it) and copy the selection. Every such edit shares
// one context menu ("Copy", "Select &All"), which acts on the edit it was opened on.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"

#include <string>
#include <vector>

namespace controls
{

class TLUXCDEdit;

// What the edit keeps of its caret, selection and scrolling, in characters.
struct TLUXCDEditState
{
    framework::Point caretPos;               // column, line; columns from 0
    framework::Point selStart;               // column, line
    int selLength = 0;                       // negative: backwards from selStart
    framework::Point visibleTextStart{1, 0}; // the first shown character (from 1) and line
};

// Paints the edit: no background and no frame, so the text stands on the parent's background.
class TLUXCDDrawer
{
public:
    // The text spacings of the edit; left and right are 0.
    int LeftTextSpacing() const { return 0; }
    int RightTextSpacing() const { return 0; }
    int TopTextSpacing(int dpi) const;
    int BottomTextSpacing(int dpi) const;
    // The height of one line: that of "ŹÇ" and two pixels, at most the height less the bottom spacing.
    int LineHeight(framework::Canvas& canvas, int height) const;
    int FullyVisibleLines(framework::Canvas& canvas, int height, int lineCount) const;
    void DrawEdit(framework::Canvas& canvas, const TLUXCDEdit& edit, const TLUXCDEditState& state) const;
};

class TLUXCDEdit : public framework::Control
{
public:
    TLUXCDEdit();

    void SetText(std::string text) override;
    const std::vector<std::string>& Lines() const noexcept { return m_lines; }
    bool ReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool MultiLine() const noexcept { return m_multiLine; }
    void SetMultiLine(bool multiLine);
    const TLUXCDEditState& EditState() const noexcept { return m_state; }
    // The selected characters of the caret's line.
    std::string SelText() const;

    void SelectAll();
    void CopyToClipboard();

    // The menu all edits share, made by the first one.
    static framework::PopupMenu* SharedMenu();

    bool CanFocus() const override { return true; }
    framework::Size MeasureContent(int widthLimit) const override;

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool OnKeyPress(std::string& character) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void Paint(framework::Canvas& canvas) override;
    void OnEnter() override;
    void OnExit() override;

private:
    // The caret position for a point in the client area.
    framework::Point CaretAt(framework::Point point) const;

    std::vector<std::string> m_lines;
    TLUXCDEditState m_state;
    TLUXCDDrawer m_drawer;
    bool m_readOnly = true;
    bool m_multiLine = false;
    bool m_selecting = false;
};

} // namespace controls
