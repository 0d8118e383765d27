#include "platform/framework/ToolBar.h"

#include <algorithm>

namespace framework
{

ToolButton::ToolButton()
{
    SetShowCaption(false);
}

ToolBar* ToolButton::Bar() const
{
    return dynamic_cast<ToolBar*>(Parent());
}

Size ToolButton::MeasureContent(int widthLimit) const
{
    if (const ToolBar* bar = Bar())
        return {bar->ButtonWidth(), bar->ButtonHeight()};
    return SpeedButton::MeasureContent(widthLimit);
}

CaptionToolButton::CaptionToolButton()
{
    SetShowCaption(true);
    SetAutoSize(true);
}

Size CaptionToolButton::MeasureContent(int widthLimit) const
{
    Size size = SpeedButton::MeasureContent(widthLimit);
    size.width += Scale96(8);
    if (const ToolBar* bar = Bar())
        size.height = bar->ButtonHeight();
    return size;
}

ToolBar::ToolBar()
{
    SetAlign(Align::Top);
}

std::vector<ToolButton*> ToolBar::Buttons() const
{
    std::vector<ToolButton*> buttons;
    for (Control* child : Controls())
        if (auto* button = dynamic_cast<ToolButton*>(child))
            buttons.push_back(button);
    return buttons;
}

void ToolBar::SetUpButton(ToolButton& button, std::string caption, int imageIndex)
{
    button.SetCaption(std::move(caption));
    button.SetImages(m_images, imageIndex);
    button.SetBounds(0, 0, m_buttonWidth, m_buttonHeight);
    ButtonsChanged();
}

void ToolBar::ButtonsChanged()
{
    LayoutChanged();
    Invalidate();
}

void ToolBar::SetImages(ImageList* images)
{
    m_images = images;
    for (ToolButton* button : Buttons())
        button->SetImages(images, button->ImageIndex());
    ButtonsChanged();
}

int ToolBar::ImagesWidth() const
{
    if (m_imagesWidth > 0)
        return m_imagesWidth;
    return m_images ? m_images->DrawSize(Dpi()) : Scale96(16);
}

void ToolBar::SetImagesWidth(int width)
{
    m_imagesWidth = width;
    ButtonsChanged();
}

void ToolBar::SetButtonWidth(int width)
{
    m_buttonWidth = width;
    for (ToolButton* button : Buttons())
        button->SetBounds(button->Left(), button->Top(), width, button->Height());
    ButtonsChanged();
}

void ToolBar::SetButtonHeight(int height)
{
    m_buttonHeight = height;
    for (ToolButton* button : Buttons())
        button->SetBounds(button->Left(), button->Top(), button->Width(), height);
    ButtonsChanged();
}

void ToolBar::SetWrapable(bool wrapable)
{
    m_wrapable = wrapable;
    ButtonsChanged();
}

void ToolBar::SetRightToLeft(bool rightToLeft)
{
    m_rightToLeft = rightToLeft;
    ButtonsChanged();
}

bool ToolBar::IsVertical() const
{
    return GetAlign() == Align::Left || GetAlign() == Align::Right;
}

void ToolBar::ButtonArea(int extent, Rect& client, Rect& adjusted) const
{
    const Rect own = ClientRect();
    const Rect inner = LayoutClientRect();
    client = IsVertical() ? Rect::FromBounds(0, 0, own.Width(), extent) : Rect::FromBounds(0, 0, extent, own.Height());
    adjusted = {client.left + (inner.left - own.left), client.top + (inner.top - own.top),
                client.right - (own.right - inner.right), client.bottom - (own.bottom - inner.bottom)};
}

Size ToolBar::LayoutButtons(int extent, bool move)
{
    Rect client;
    Rect adjusted;
    ButtonArea(extent, client, adjusted);
    const bool vertical = IsVertical();
    const bool rightToLeft = !vertical && m_rightToLeft;
    int x = rightToLeft ? adjusted.right : adjusted.left;
    int y = adjusted.top;
    Size needed;
    for (ToolButton* button : Buttons())
    {
        if (!button->Visible())
            continue;
        const int width = vertical ? m_buttonWidth : button->Width();
        const int height = vertical ? button->Height() : m_buttonHeight;
        if (vertical && m_wrapable && y != adjusted.top && y + height > adjusted.bottom)
        {
            x += m_buttonWidth;
            y = adjusted.top;
        }
        else if (!vertical && m_wrapable && !rightToLeft && x != adjusted.left && x + width > adjusted.right)
        {
            x = adjusted.left;
            y += m_buttonHeight;
        }
        else if (rightToLeft && m_wrapable && x != adjusted.right && x - width < adjusted.left)
        {
            x = adjusted.right;
            y += m_buttonHeight;
        }
        const int left = rightToLeft ? x - width : x;
        if (move)
            button->SetLayoutBounds(Rect::FromBounds(left, y, button->Width(), button->Height()));
        needed.width =
            std::max(needed.width, rightToLeft ? client.right - left : left + width + (client.right - adjusted.right));
        needed.height = std::max(needed.height, y + height + (client.bottom - adjusted.bottom));
        if (vertical)
            y += height;
        else
            x = rightToLeft ? left : x + width;
    }
    return needed;
}

Size ToolBar::MeasureContent(int widthLimit) const
{
    const int extent = IsVertical() ? Height() : (widthLimit >= 0 ? widthLimit : Width());
    return const_cast<ToolBar*>(this)->LayoutButtons(extent, false);
}

bool ToolBar::ArrangeOwnChildren(const Rect& client)
{
    LayoutButtons(IsVertical() ? client.Height() : client.Width(), true);
    return true;
}

void ToolBar::Paint(Canvas& canvas)
{
    canvas.FillRect(ClientRect(), EffectiveColor());
    if (onPaint)
        onPaint(*this, canvas);
}

void ToolBar::ScaleDesign(int toDpi, int fromDpi)
{
    Control::ScaleDesign(toDpi, fromDpi);
    m_buttonWidth = ScaleByDpi(m_buttonWidth, toDpi, fromDpi);
    m_buttonHeight = ScaleByDpi(m_buttonHeight, toDpi, fromDpi);
    if (m_imagesWidth > 0)
        m_imagesWidth = ScaleByDpi(m_imagesWidth, toDpi, fromDpi);
}

} // namespace framework
