// Editing a still picture in the viewer: highlighting a rectangle (dragged by its nine zones) to crop
// it or take the red out of eyes in it, painting with a pen, a rectangle or an ellipse, resizing the
// whole picture, and one level of undo. The frames of a selection and the shapes are drawn into the
// picture itself; the undo copy is what they are drawn over.
#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/ToolBar.h"
#include "viewer/ViewerImageEditLogic.h"
#include "viewer/images/Pixels.h"

#include <string>

namespace framework
{
class PopupMenu;
}

namespace viewer
{

class TfrmViewer;

class TViewerImageEdit
{
public:
    explicit TViewerImageEdit(TfrmViewer& viewer);

    // Every load: not editable, both edit buttons up.
    void FileLoaded();
    void UpdateButtons();
    void StoreSettings();

    // The shared handler of btnHightlight and btnPaint, after the button changed its state.
    void EditClick(framework::ToolButton& clicked);
    void Crop();
    void RedEyes();
    // Asks for the new size; Resize does the work.
    void ResizeClick();
    void Resize(int width, int height);
    void SetPenMode(int mode);
    void SetPenWidth(int width);
    void SetPenColor(framework::Color color);

    void CreateUndoBitmap();
    void RestoreUndoBitmap();

    // The picture control's mouse, in its client coordinates.
    void MouseDown(const framework::MouseEvent& event);
    void MouseMove(unsigned shift, framework::Point point);
    void MouseUp(const framework::MouseEvent& event);

    bool Highlighting() const;
    bool Painting() const;
    bool EditableBitmap() const noexcept { return m_editableBitmap; }
    const TEditRect& SelectionRect() const noexcept { return m_selection; }
    const TPixels& UndoBitmap() const noexcept { return m_undo; }
    int PenMode() const noexcept { return m_penMode; }
    int PenWidth() const noexcept { return m_penWidth; }
    framework::Color PenColor() const noexcept { return m_penColor; }

    framework::ToolButton* btnHightlight = nullptr;
    framework::ToolButton* btnPaint = nullptr;
    framework::ToolButton* btnCutTuImage = nullptr;
    framework::ToolButton* btnRedEye = nullptr;
    framework::ToolButton* btnUndo = nullptr;
    framework::ToolButton* btnPenMode = nullptr;
    framework::ToolButton* btnPenWidth = nullptr;
    framework::ToolButton* btnPenColor = nullptr;
    framework::ToolButton* btnResize = nullptr;
    framework::PopupMenu* pmPenTools = nullptr;
    framework::PopupMenu* pmPenWidth = nullptr;

private:
    void MakeEditable();
    framework::Point PictureCoordinates(framework::Point point) const;
    // The undo copy with the selection's two frames on it becomes the picture.
    void ShowFrames(const TEditRect& selection);
    void ShowSizeStatus(const TEditRect& selection);

    TfrmViewer& m_viewer;
    bool m_editableBitmap = false;
    TPixels m_undo;
    TEditRect m_selection;
    TGrab m_grab;
    bool m_mouseIsDown = false;
    framework::Point m_press;
    framework::Point m_pen;
    int m_penMode = 0;
    int m_penWidth = 5;
    framework::Color m_penColor = 255;
};

} // namespace viewer
