// A tool bar of flat buttons with image-list glyphs: the bar gives every button its width and height
// and places them in rows, wrapping where the next would pass the edge, right to left when asked, and
// in columns when the bar is aligned to the left or right side. A derived bar can replace the
// placement (LayoutButtons).
#pragma once

#include "platform/framework/ExtControls.h"

#include <string>
#include <vector>

namespace framework
{

class ToolBar;

// A button of a tool bar: a flat speed button as large as the bar's buttons.
class ToolButton : public SpeedButton
{
public:
    ToolButton();
    // The bar the button stands on, or null.
    ToolBar* Bar() const;
    Size MeasureContent(int widthLimit) const override;
};

// A tool button that shows its caption and is as wide as it needs, as high as the bar's buttons.
class CaptionToolButton : public ToolButton
{
public:
    CaptionToolButton();
    Size MeasureContent(int widthLimit) const override;
};

class ToolBar : public Control
{
public:
    ToolBar();

    // Creates a button at the end, owned by and placed on the bar.
    template <class Button = ToolButton> Button& AddButton(std::string caption = {}, int imageIndex = -1)
    {
        Button& button = Add<Button>();
        SetUpButton(button, std::move(caption), imageIndex);
        return button;
    }
    std::vector<ToolButton*> Buttons() const;

    ImageList* Images() const noexcept { return m_images; }
    void SetImages(ImageList* images);
    // The side of the glyphs in pixels at the form's density: the set value, else the images' own.
    int ImagesWidth() const;
    void SetImagesWidth(int width);
    // In pixels at the form's density.
    int ButtonWidth() const noexcept { return m_buttonWidth; }
    int ButtonHeight() const noexcept { return m_buttonHeight; }
    void SetButtonWidth(int width);
    void SetButtonHeight(int height);
    bool Wrapable() const noexcept { return m_wrapable; }
    void SetWrapable(bool wrapable);
    // Right-to-left alignment: rows start at the right edge.
    bool UseRightToLeftAlignment() const noexcept { return m_rightToLeft; }
    void SetRightToLeft(bool rightToLeft);
    // Aligned to the left or right side: buttons stand in columns.
    bool IsVertical() const;

    bool CanFocus() const override { return false; }
    bool SizesToChildren() const override { return false; }
    Size MeasureContent(int widthLimit) const override;
    bool ArrangeOwnChildren(const Rect& client) override;

protected:
    // Places the buttons within `extent` (the width, or the height when vertical) and answers the
    // size they need; nothing moves unless `move`. The plain bar flows like the text of its
    // alignment and wraps when Wrapable.
    virtual Size LayoutButtons(int extent, bool move);
    // The bar's area with `extent` as its width (height when vertical), and the same less its borders.
    void ButtonArea(int extent, Rect& client, Rect& adjusted) const;
    void Paint(Canvas& canvas) override;
    void ScaleDesign(int toDpi, int fromDpi) override;

private:
    void SetUpButton(ToolButton& button, std::string caption, int imageIndex);
    void ButtonsChanged();

    ImageList* m_images = nullptr;
    int m_imagesWidth = 0;
    int m_buttonWidth = 23;
    int m_buttonHeight = 22;
    bool m_wrapable = true;
    bool m_rightToLeft = false;
};

} // namespace framework
