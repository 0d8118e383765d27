/*
 * Edits the still picture in the viewer: selecting, cropping, red-eye removal, drawing, resizing
 * and one step of undo. A click on a tool makes the picture an opaque bitmap and stores a copy in
 * m_undo; mouse events then draw on the shown picture or on that copy, which is put back to drop
 * selection frames or a stroke. Crop, red-eye removal and resize store a new copy afterwards, so
 * frames must be gone before one is taken. The active tool is read from two check buttons.
 * BuildEditTools creates the buttons and wires the mouse events, so it has to run first.
 */
#include "viewer/ViewerImageEdit.h"

#include "config/ConfigKeys.h"
#include "controls/LUXStatusBar.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "viewer/ModViewDlg.h"
#include "viewer/ViewerWindow.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/Resample.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace viewer
{

using namespace framework;

namespace
{

const foundation::ResourceString rsViewNewSize{"ulng.rsviewnewsize", "New Size"};

// Image indexes into the viewer's icons.
constexpr int kImageCrop = 15;
constexpr int kImageRedEye = 16;
// Indexed by the pen mode: 0 pen, 1 rectangle, 2 ellipse.
constexpr int kImagePenTools[3] = {17, 18, 19};
constexpr int kImageUndo = 20;
constexpr int kImagePaint = 21;
constexpr int kImageHighlight = 23;
constexpr int kImageResize = 25;

// Draws on a bitmap of `pixels` with the system's pen and brush and gives the result, opaque again
// (the system leaves alpha at 0 where it draws).
template <class Draw> std::unique_ptr<Bitmap> DrawOn(const TPixels& pixels, Draw draw)
{
    std::unique_ptr<Bitmap> bitmap = BitmapOf(pixels);
    // Without a bitmap or device context the result is null, and the callers keep the picture that
    // is shown.
    if (!bitmap || bitmap->Dc() == nullptr)
        return nullptr;
    draw(bitmap->Dc());
    ::GdiFlush();
    // GDI may batch its calls, so the flush has to come before the pixels are touched directly.
    bitmap->MakeOpaque();
    return bitmap;
}

RECT RectOf(const TEditRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// Stored values are clamped since the mode indexes kImagePenTools and the menu offers widths 1 to
// 25. The fields are set directly because the setters touch buttons, which do not exist yet.
TViewerImageEdit::TViewerImageEdit(TfrmViewer& viewer)
    : m_viewer(viewer)
{
    const config::TMainSettings& settings = ViewerSettings();
    m_penMode = std::clamp(settings.viewerPaintMode, 0, 2);
    m_penWidth = std::clamp(settings.viewerPaintWidth, 1, 25);
    m_penColor = static_cast<Color>(settings.viewerPaintColor);
}

// False as well until BuildEditTools has created the button.
bool TViewerImageEdit::Highlighting() const
{
    return btnHightlight != nullptr && btnHightlight->Down();
}

bool TViewerImageEdit::Painting() const
{
    return btnPaint != nullptr && btnPaint->Down();
}

// Puts the tools at rest for a new picture. The buttons are released before UpdateButtons, which
// derives the enabled states from them; clearing m_editableBitmap makes the next edit convert the
// new picture.
void TViewerImageEdit::FileLoaded()
{
    m_editableBitmap = false;
    m_selection = {};
    m_mouseIsDown = false;
    btnHightlight->SetDown(false);
    btnPaint->SetDown(false);
    UpdateButtons();
}

// Crop and red eye act on a selection, so they need the highlight tool; undo and the pen buttons
// follow the paint tool. Resize depends on neither.
void TViewerImageEdit::UpdateButtons()
{
    const bool still = m_viewer.ImageShown();
    for (ToolButton* button :
         {btnHightlight, btnPaint, btnCutTuImage, btnRedEye, btnUndo, btnPenMode, btnPenWidth, btnPenColor, btnResize})
        button->SetVisible(still);
    btnCutTuImage->SetEnabled(Highlighting());
    btnRedEye->SetEnabled(Highlighting());
    m_viewer.Action("actUndo")->SetEnabled(Painting());
    for (ToolButton* button : {btnPenMode, btnPenWidth, btnPenColor})
        button->SetEnabled(Painting());
}

// Writes only into the settings object, the counterpart of the reads in the constructor.
void TViewerImageEdit::StoreSettings()
{
    config::TMainSettings& settings = ViewerSettings();
    settings.viewerPaintMode = m_penMode;
    settings.viewerPaintWidth = m_penWidth;
    settings.viewerPaintColor = static_cast<int64_t>(m_penColor);
}

// Does its work once per loaded picture; later calls return at once, so the edited picture is not
// converted again.
void TViewerImageEdit::MakeEditable()
{
    if (m_editableBitmap)
        return;
    // The shown picture, turned and mirrored as it stands, as an opaque plain bitmap.
    TPixels pixels = m_viewer.StillPicture();
    // OR with 0xFF in the alpha byte gives 255 whatever was there; the colour bits stay.
    for (uint32_t& pixel : pixels.data)
        pixel |= uint32_t{0xFF} << kAlphaShift;
    m_viewer.SetStillPicture(pixels);
    m_editableBitmap = true;
}

// The button has already toggled when this runs, so Down() is the new state. Highlight and paint
// sit in separate groups and could both stay down; releasing the other one here keeps them
// exclusive.
void TViewerImageEdit::EditClick(ToolButton& clicked)
{
    if (!m_viewer.ImageShown())
    {
        clicked.SetDown(false);
        return;
    }
    MakeEditable();
    if (&clicked == btnHightlight)
    {
        btnPaint->SetDown(false);
        // Up again: the picture without the frames.
        if (!btnHightlight->Down())
        {
            RestoreUndoBitmap();
            m_selection = {};
        }
    }
    else if (btnHightlight->Down())
    {
        // Paint was clicked while the highlight tool was on: its frames must go before drawing
        // starts, or they would become part of the picture.
        RestoreUndoBitmap();
        m_selection = {};
        btnHightlight->SetDown(false);
    }
    UpdateButtons();
    // Taken last, after any restore, so the copy holds no frames. It also makes strokes drawn so
    // far final.
    CreateUndoBitmap();
}

// One level only: the previous copy is replaced.
void TViewerImageEdit::CreateUndoBitmap()
{
    m_undo = m_viewer.StillPicture();
}

// The copy is kept, so a second call gives the same picture. An empty copy leaves the shown
// picture alone.
void TViewerImageEdit::RestoreUndoBitmap()
{
    if (m_undo.width <= 0 || m_undo.height <= 0)
        return;
    m_viewer.SetStillPicture(m_undo);
}

// Scales by picture size against control size, so selections and strokes are kept in picture
// pixels even when the picture is shown zoomed.
Point TViewerImageEdit::PictureCoordinates(Point point) const
{
    const Bitmap& picture = m_viewer.Image->GetBitmap();
    return {ToPictureCoordinate(point.x, picture.Width(), m_viewer.Image->Width()),
            ToPictureCoordinate(point.y, picture.Height(), m_viewer.Image->Height())};
}

// Starts from the clean copy in m_undo each time, so the frames of the previous mouse step vanish
// and m_undo itself stays unmarked.
void TViewerImageEdit::ShowFrames(const TEditRect& selection)
{
    // A drag up or to the left gives swapped edges; they are put in order first.
    const TEditRect outer = NormalizeRect(selection);
    const TEditRect inner = InnerFrame(outer);
    std::unique_ptr<Bitmap> framed = DrawOn(m_undo,
                                            [&](HDC dc)
                                            {
                                                const RECT a = RectOf(outer);
                                                ::DrawFocusRect(dc, &a);
                                                // A selection too small for an inner frame gets the
                                                // outer one alone.
                                                if (inner.Width() > 0 && inner.Height() > 0)
                                                {
                                                    const RECT b = RectOf(inner);
                                                    ::DrawFocusRect(dc, &b);
                                                }
                                            });
    if (framed)
        m_viewer.Image->SetBitmap(std::move(*framed));
}

// A selection from (10, 20) to (130, 100) shows as 120x80.
void TViewerImageEdit::ShowSizeStatus(const TEditRect& selection)
{
    const TEditRect s = NormalizeRect(selection);
    m_viewer.Status->SetPanelText(3, std::to_string(s.Width()) + "x" + std::to_string(s.Height()));
}

// Sets up the drag that MouseMove continues: changing a grabbed selection, starting a new one,
// starting a stroke, or moving the view when neither tool is down.
void TViewerImageEdit::MouseDown(const MouseEvent& event)
{
    m_mouseIsDown = true;
    m_grab = {};
    const Point at = PictureCoordinates(event.point);
    if (event.button == MouseButton::Left && Highlighting())
        m_grab = GrabAt(NormalizeRect(m_selection), at.x, at.y);
    if (event.button == MouseButton::Right)
    {
        // The menu is no drag: with the flag left set, later mouse moves would go on drawing or
        // scrolling.
        m_mouseIsDown = false;
        m_viewer.pmEditMenu->Popup(m_viewer.Image->ClientToScreen(event.point), m_viewer.Image);
        return;
    }
    // Nothing was grabbed: the selection starts anew as an empty rectangle at the press point.
    if (m_grab.mode == 0)
        m_selection = {at.x, at.y, at.x, at.y};
    else
        m_selection = NormalizeRect(m_selection);
    m_press = at;
    if (Painting())
    {
        // Holds the picture before this stroke, so undo takes back the latest stroke alone.
        CreateUndoBitmap();
        m_pen = at;
    }
    else if (!Highlighting())
    {
        // Dragging the view: the press point in the control's own coordinates.
        m_press = event.point;
        Screen::Instance().SetCursor(kCursorHand);
    }
}

void TViewerImageEdit::MouseMove(unsigned, Point point)
{
    if (Highlighting())
        m_viewer.Image->SetCursor(kCursorCross);
    if (!m_mouseIsDown)
        return;
    const Point at = PictureCoordinates(point);
    const Bitmap& picture = m_viewer.Image->GetBitmap();
    if (Highlighting())
    {
        m_selection = DragSelection(m_selection, m_grab, at.x, at.y, picture.Width(), picture.Height());
        ShowFrames(m_selection);
        ShowSizeStatus(m_selection);
        return;
    }
    if (Painting())
    {
        const int mode = m_penMode;
        // The pen adds a segment from the last point to the picture as shown; rectangle and
        // ellipse start from the press point on m_undo. Pressing at (10, 10) and moving to (20,
        // 10) and (30, 15) gives two joined lines in mode 0, but in mode 1 only the rectangle (10,
        // 10)-(30, 15), the earlier one being gone.
        const Point from = mode == 0 ? m_pen : m_press;
        const TPixels base = mode == 0 ? m_viewer.StillPicture() : m_undo;
        std::unique_ptr<Bitmap> drawn =
            DrawOn(base,
                   [&](HDC dc)
                   {
                       // A pen must not be deleted while selected, so the old one goes back into
                       // the DC before the lambda ends and this one is released.
                       const UniquePen pen(::CreatePen(PS_SOLID, m_penWidth, ColorToRgb(m_penColor)));
                       const HGDIOBJ oldPen = ::SelectObject(dc, pen.get());
                       // The hollow brush leaves the inside of the shape unpainted.
                       const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
                       if (mode == 0)
                       {
                           ::MoveToEx(dc, from.x, from.y, nullptr);
                           ::LineTo(dc, at.x, at.y);
                       }
                       else if (mode == 1)
                           ::Rectangle(dc, from.x, from.y, at.x, at.y);
                       else
                           ::Ellipse(dc, from.x, from.y, at.x, at.y);
                       ::SelectObject(dc, oldBrush);
                       ::SelectObject(dc, oldPen);
                   });
        if (drawn)
            m_viewer.Image->SetBitmap(std::move(*drawn));
        // The next pen segment starts where this one ended.
        m_pen = at;
        return;
    }
    // The view follows the hand by the distance in picture coordinates.
    const Point pressed = PictureCoordinates(m_press);
    // With a scroll offset of 100, a press at 300 and the mouse now at 280, the view scrolls to
    // 120: the content moves left with the hand.
    const Point offset = m_viewer.sboxImage->ChildOffset();
    m_viewer.sboxImage->ScrollTo({offset.x + pressed.x - at.x, offset.y + pressed.y - at.y});
}

void TViewerImageEdit::MouseUp(const MouseEvent& event)
{
    m_mouseIsDown = false;
    if (m_viewer.ToolBar1->Visible() && event.button == MouseButton::Left && Highlighting())
    {
        m_selection = NormalizeRect(m_selection);
        RestoreUndoBitmap();
        ShowFrames(m_selection);
        ShowSizeStatus(m_selection);
    }
    // Ends the hand cursor set by MouseDown, whichever tool or button was used.
    Screen::Instance().SetCursor(kCursorDefault);
}

// Restores first, so the selection frames are not cut into the result. An empty selection
// therefore ends with the full picture and no frames.
void TViewerImageEdit::Crop()
{
    RestoreUndoBitmap();
    const TPixels picture = m_viewer.StillPicture();
    TEditRect s = NormalizeRect(m_selection);
    // Limits the copy to existing pixels: in a picture 200 wide, edges at -10 and 250 become 0 and
    // 200.
    s.left = std::clamp(s.left, 0, picture.width);
    s.right = std::clamp(s.right, 0, picture.width);
    s.top = std::clamp(s.top, 0, picture.height);
    s.bottom = std::clamp(s.bottom, 0, picture.height);
    if (s.Width() <= 0 || s.Height() <= 0)
        return;
    TPixels cropped = TPixels::Blank(s.Width(), s.Height());
    // Copies row by row. With a picture width of 200, left 30 and top 10, the first row starts at
    // index 10 * 200 + 30 = 2030. The casts widen the product before it is formed, for large
    // pictures.
    for (int y = 0; y < s.Height(); ++y)
        std::copy_n(picture.data.begin() + static_cast<ptrdiff_t>(s.top + y) * picture.width + s.left, s.Width(),
                    cropped.data.begin() + static_cast<ptrdiff_t>(y) * s.Width());
    m_viewer.SetStillPicture(cropped);
    // Makes the crop final: undo now returns to the cropped picture. The old selection is dropped,
    // as its coordinates belong to the former picture.
    CreateUndoBitmap();
    m_selection = {};
}

void TViewerImageEdit::RedEyes()
{
    // Tested before the restore, so an empty selection changes nothing. The selection survives the
    // operation, so the same area can be treated again.
    const TEditRect s = NormalizeRect(m_selection);
    if (s.Width() <= 0 || s.Height() <= 0)
        return;
    RestoreUndoBitmap();
    TPixels picture = m_viewer.StillPicture();
    RemoveRedEyes(picture, s);
    m_viewer.SetStillPicture(picture);
    CreateUndoBitmap();
}

void TViewerImageEdit::ResizeClick()
{
    if (!m_viewer.ImageShown())
        return;
    TfrmModView dialog(TModViewMode::Size, ViewerSettings());
    dialog.SetCaption(rsViewNewSize.Str());
    const Bitmap& picture = m_viewer.Image->GetBitmap();
    dialog.SetPictureSize(picture.Width(), picture.Height());
    if (dialog.ShowModal() != mrOk)
        return;
    // A field left empty or not a number leaves the picture as it was.
    const std::string width = dialog.teWidth->Text();
    const std::string height = dialog.teHeight->Text();
    // Accepts one to five digits, so std::stoi can neither throw nor overflow: 99999 is the
    // largest. An empty text, "-5", "12px" and "123456" all yield 0, which the test below refuses.
    const auto number = [](const std::string& text)
    {
        return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos
                   ? std::stoi(text)
                   : 0;
    };
    if (number(width) <= 0 || number(height) <= 0)
    {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    Resize(number(width), number(height));
}

void TViewerImageEdit::Resize(int width, int height)
{
    if (width <= 0 || height <= 0 || !m_viewer.ImageShown())
        return;
    MakeEditable();
    // Otherwise the selection frames would be resampled into the picture.
    if (Highlighting())
        RestoreUndoBitmap();
    m_viewer.SetStillPicture(ResampleHermite(m_viewer.StillPicture(), width, height));
    CreateUndoBitmap();
    // Its coordinates belonged to the old size.
    m_selection = {};
    m_viewer.AdjustImageSize();
}

// Touches btnPenMode, so call it only once that button exists; the clamp keeps the index inside
// kImagePenTools.
void TViewerImageEdit::SetPenMode(int mode)
{
    m_penMode = std::clamp(mode, 0, 2);
    btnPenMode->SetImageIndex(kImagePenTools[m_penMode]);
}

void TViewerImageEdit::SetPenWidth(int width)
{
    m_penWidth = std::clamp(width, 1, 25);
    btnPenWidth->SetCaption(std::to_string(m_penWidth));
}

void TViewerImageEdit::SetPenColor(Color color)
{
    m_penColor = color;
    // The button paints its own colour square, so it has to be redrawn for the new colour.
    btnPenColor->Invalidate();
}

// Creates the tools in toolbar order. The handlers reach them through m_imageEdit, not the local
// reference, so m_imageEdit has to live as long as the buttons and the image can raise events.
void TfrmViewer::BuildEditTools()
{
    m_imageEdit = std::make_unique<TViewerImageEdit>(*this);
    TViewerImageEdit& edit = *m_imageEdit;
    const auto button = [this](const char* name, int image, const char* hint)
    {
        ToolButton& added = ToolBar1->AddButton({}, image);
        added.SetName(name);
        added.SetShowCaption(false);
        added.SetHint(hint);
        return &added;
    };
    // Check buttons: each a group of its own that may be all up.
    const auto check = [](ToolButton& toggled, int group)
    {
        toggled.SetGroupIndex(group);
        toggled.SetAllowAllUp(true);
    };
    edit.btnHightlight = button("btnHightlight", kImageHighlight, "Highlight");
    check(*edit.btnHightlight, 51);
    edit.btnHightlight->onClick = [this](Control&) { m_imageEdit->EditClick(*m_imageEdit->btnHightlight); };
    edit.btnCutTuImage = button("btnCutTuImage", kImageCrop, "Crop");
    edit.btnCutTuImage->onClick = [this](Control&) { m_imageEdit->Crop(); };
    edit.btnRedEye = button("btnRedEye", kImageRedEye, "Red Eyes");
    edit.btnRedEye->onClick = [this](Control&) { m_imageEdit->RedEyes(); };
    edit.btnPaint = button("btnPaint", kImagePaint, "Paint");
    check(*edit.btnPaint, 52);
    edit.btnPaint->onClick = [this](Control&) { m_imageEdit->EditClick(*m_imageEdit->btnPaint); };
    edit.btnUndo = button("btnUndo", kImageUndo, "Undo");
    Action("actUndo")->SetImageIndex(kImageUndo);
    // Bound to the action, so UpdateButtons controls this button by enabling actUndo.
    edit.btnUndo->SetAction(Action("actUndo"));

    edit.pmPenTools = &Make<PopupMenu>();
    edit.pmPenTools->SetName("pmPenTools");
    for (int mode = 0; mode < 3; ++mode)
    {
        framework::MenuItem& item = edit.pmPenTools->Items().Add(mode == 0 ? "Pen" : mode == 1 ? "Rect" : "Ellipse");
        // The mode is captured by value, since the loop variable is gone when the item is clicked.
        item.onClick = [this, mode](framework::MenuItem&) { m_imageEdit->SetPenMode(mode); };
    }
    edit.btnPenMode = button("btnPenMode", kImagePenTools[0], "Pen Tools");
    check(*edit.btnPenMode, 53);
    edit.btnPenMode->onClick = [this](Control& clicked)
    {
        m_imageEdit->pmPenTools->Popup(clicked.ClientToScreen({0, clicked.Height()}), &clicked);
        // This button only opens a menu, so it is raised again instead of staying down.
        m_imageEdit->btnPenMode->SetDown(false);
    };
    edit.pmPenWidth = &Make<PopupMenu>();
    edit.pmPenWidth->SetName("pmPenWidth");
    for (int width = 1; width <= 25; ++width)
    {
        framework::MenuItem& item = edit.pmPenWidth->Items().Add(std::to_string(width));
        item.onClick = [this, width](framework::MenuItem&) { m_imageEdit->SetPenWidth(width); };
    }
    // The caption takes the width already clamped by the constructor, so SetPenWidth need not run
    // here.
    edit.btnPenWidth = &ToolBar1->AddButton<CaptionToolButton>(std::to_string(edit.PenWidth()));
    edit.btnPenWidth->SetName("btnPenWidth");
    edit.btnPenWidth->SetHint("Pen Width");
    edit.btnPenWidth->onClick = [this](Control& clicked) {
        m_imageEdit->pmPenWidth->Popup(clicked.ClientToScreen({0, clicked.Height()}), &clicked);
    };
    edit.btnPenColor = &ToolBar1->AddButton<CaptionToolButton>("\u25A0");
    edit.btnPenColor->SetName("btnPenColor");
    edit.btnPenColor->SetHint("Pen Color");
    edit.btnPenColor->onPaint = [this](Control& control, Canvas& canvas)
    {
        // A button of 32 by 24 gets a square of side 12 at (10, 6); it is grey while the button is
        // disabled.
        const int side = std::min(control.Width(), control.Height()) / 2;
        canvas.FillRect(Rect::FromBounds((control.Width() - side) / 2, (control.Height() - side) / 2, side, side),
                        control.Enabled() ? m_imageEdit->PenColor() : kColorGrayText);
    };
    edit.btnPenColor->onClick = [this](Control&)
    {
        ColorDialog dialog;
        dialog.color = m_imageEdit->PenColor();
        if (dialog.Execute(this))
            m_imageEdit->SetPenColor(dialog.color);
    };
    edit.btnResize = button("btnResize", kImageResize, "Resize");
    edit.btnResize->onClick = [this](Control&) { m_imageEdit->ResizeClick(); };
    // Replaces the mode 0 icon given above by that of the stored mode.
    edit.SetPenMode(edit.PenMode());

    Image->onMouseDown = [this](Control&, const MouseEvent& event) { m_imageEdit->MouseDown(event); };
    Image->onMouseMove = [this](Control&, unsigned shift, Point point) { m_imageEdit->MouseMove(shift, point); };
    Image->onMouseUp = [this](Control&, const MouseEvent& event) { m_imageEdit->MouseUp(event); };
    // Comes last, since it dereferences the tool buttons created above.
    edit.UpdateButtons();
}

void TfrmViewer::CreateUndoBitmap()
{
    m_imageEdit->CreateUndoBitmap();
}

void TfrmViewer::RestoreUndoBitmap()
{
    m_imageEdit->RestoreUndoBitmap();
}

void TfrmViewer::cm_Undo(const commands::TCommandParams&)
{
    // With no still picture shown there is nothing to put back, and the command does nothing.
    if (m_imageShown)
        RestoreUndoBitmap();
}

} // namespace viewer
