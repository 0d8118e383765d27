/*
 * Paints a push button in the theme's look and turns mouse, key and focus events into clicks and
 * drawing states. The mouse, focus and enabled handlers let the Panel base act first, then update
 * m_states and invalidate; Paint later reads the state through LookOf. The key handlers ask
 * m_states first and pass on to Panel only what it does not take. The picture is the glyph if
 * there is one, else an entry of the image list, and ImageSize serves both measuring and drawing
 * so that the two agree.
 */
#include "controls/LUXButton.h"

#include "platform/framework/Actions.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Text.h"
#include "platform/framework/Themes.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace controls
{

using namespace framework;

namespace
{

PushButtonLook LookOf(TLUXButtonDrawState state, bool enabled)
{
    // Disabled wins over the tracked state: a button disabled while Hot is drawn as Disabled.
    if (!enabled)
        return PushButtonLook::Disabled;
    switch (state)
    {
    case TLUXButtonDrawState::Pressed:
        return PushButtonLook::Pressed;
    case TLUXButtonDrawState::Hot:
        return PushButtonLook::Hot;
    // Focus has no look of its own; it borrows that of a default button.
    case TLUXButtonDrawState::Focused:
        return PushButtonLook::Defaulted;
    default:
        return PushButtonLook::Normal;
    }
}

bool HasModifiers(unsigned shift)
{
    return (shift & kKeyModifiers) != 0;
}

} // namespace

TLUXButton::TLUXButton()
{
    SetBevelOuter(Bevel::None);
    // The qualified call turns off the base's own caption; an unqualified one would clear
    // m_showCaption, which Paint goes by.
    Panel::SetShowCaption(false);
    SetBounds(0, 0, 23, 22);
    SetTabStop(true);
}

TLUXButton::~TLUXButton()
{
    // The list is not owned and may outlive the button, while its change link holds a lambda over
    // this button, so the link must go first.
    if (m_images)
    {
        m_images->RemoveChangeLink(m_imagesLink);
        m_images->RemoveFreeNotification(*this);
    }
}

void TLUXButton::SetImages(ImageList* images)
{
    // Setting the same list again must not add a second change link.
    if (images == m_images)
        return;
    if (m_images)
    {
        m_images->RemoveChangeLink(m_imagesLink);
        m_images->RemoveFreeNotification(*this);
    }
    m_images = images;
    // The link number belongs to the old list and means nothing to the new one.
    m_imagesLink = 0;
    if (m_images)
    {
        m_imagesLink = m_images->AddChangeLink([this] { Invalidate(); });
        m_images->FreeNotification(*this);
    }
    LayoutChanged();
    Invalidate();
}

void TLUXButton::Notification(Component& component)
{
    Panel::Notification(component);
    if (&component == m_images)
    {
        // The list is going away, so the pointer and link number are only forgotten here, with no
        // calls into the list.
        m_images = nullptr;
        m_imagesLink = 0;
        LayoutChanged();
        Invalidate();
    }
}

void TLUXButton::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    LayoutChanged();
    Invalidate();
}

void TLUXButton::SetImageWidth(int width)
{
    if (width == m_imageWidth)
        return;
    m_imageWidth = width;
    LayoutChanged();
    Invalidate();
}

bool TLUXButton::HasImage() const noexcept
{
    return !m_glyph.IsEmpty() || (m_images && m_imageIndex != -1);
}

Size TLUXButton::ImageSize(int dpi) const
{
    // A glyph is taken at its own pixel size, whatever the density.
    if (!m_glyph.IsEmpty())
        return {m_glyph.Width(), m_glyph.Height()};
    if (!m_images)
        return {};
    const int width = m_imageWidth > 0 ? m_imageWidth : m_images->Width();
    // The height follows the list's proportions, and the divisor is kept at 1 or more. With a list
    // of 16 by 32 and m_imageWidth 24, the size is 24 by 48 at 96 dpi and 36 by 72 at 144.
    return {ScaleByDpi(width, dpi, 96),
            ScaleByDpi(width * m_images->Height() / std::max(1, m_images->Width()), dpi, 96)};
}

// Needs HasImage() to be true, as Paint checks: without a glyph, m_images is used unchecked. A
// picture larger than the content overhangs it equally on both sides.
void TLUXButton::DrawImage(Canvas& canvas, const Rect& content)
{
    const Size size = ImageSize(canvas.Dpi());
    const int x = content.left + (content.Width() - size.width) / 2;
    const int y = content.top + (content.Height() - size.height) / 2;
    if (!m_glyph.IsEmpty())
    {
        canvas.Draw(x, y, m_glyph, Enabled() ? 255 : 110);
        return;
    }
    // The list draws the resolution of a canvas's density: another width is another density.
    const int listWidth = std::max(1, m_images->Width());
    // For a list 16 wide and m_imageWidth 24, a canvas of 96 dpi is passed on as 144.
    const int dpi = m_imageWidth > 0 ? ::MulDiv(canvas.Dpi(), m_imageWidth, listWidth) : canvas.Dpi();
    Canvas scaled(canvas.Handle(), dpi);
    m_images->Draw(scaled, m_imageIndex, x, y, Enabled());
}

bool TLUXButton::ActionSuppliesImage() const
{
    const Action* action = GetAction();
    const ImageList* images = action && action->List() ? action->List()->Images() : nullptr;
    // The index must lie inside the list, since ActionChanged hands it straight to
    // ImageList_GetIcon.
    return images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count();
}

bool TLUXButton::IsGlyphStored() const
{
    return !ActionSuppliesImage() && m_glyph.Width() >= 1 && m_glyph.Height() >= 1;
}

void TLUXButton::ActionChanged(Action& action)
{
    Panel::ActionChanged(action);
    // A glyph already present is kept; the action's picture only fills an empty one.
    if (!m_glyph.IsEmpty() || !ActionSuppliesImage())
        return;
    const ImageList& images = *action.List()->Images();
    // ImageList_GetIcon makes a new icon that the caller must destroy, which UniqueIcon does. On
    // failure it is null and the glyph stays empty.
    UniqueIcon icon(::ImageList_GetIcon(images.Handle(images.Width()), action.ImageIndex(), ILD_NORMAL));
    if (icon)
        SetGlyph(Bitmap::FromIcon(icon.get(), images.Width()));
}

void TLUXButton::SetShowCaption(bool show)
{
    if (show == m_showCaption)
        return;
    m_showCaption = show;
    Invalidate();
}

void TLUXButton::SetGlyph(Bitmap glyph)
{
    m_glyph = std::move(glyph);
    LayoutChanged();
    Invalidate();
}

Size TLUXButton::MeasureContent(int widthLimit) const
{
    if (!HasImage())
        return Panel::MeasureContent(widthLimit);
    // The picture and the frame the theme puts around a button's content.
    const Rect sample{0, 0, 32, 32};
    // Stands in for the theme's answer until there is a window: 3 pixels on each side, so a 16 by
    // 16 picture gives 22 by 22.
    Rect content{3, 3, 29, 29};
    if (Handle())
    {
        WindowDc dc(Handle());
        content = PushButtonContentRect(Handle(), dc.Get(), sample);
    }
    const Size image = ImageSize(Dpi());
    return {image.width + sample.Width() - content.Width(), image.height + sample.Height() - content.Height()};
}

void TLUXButton::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    const PushButtonLook look = LookOf(m_states.State(), Enabled());
    // The frame is drawn first, and its call returns the rectangle left for the caption or
    // picture.
    const Rect content = DrawPushButton(Handle(), canvas.Handle(), client, look);
    const std::string caption = Caption();
    if (m_showCaption && !caption.empty())
    {
        canvas.SetFont(GetFont());
        unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (::GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
            flags |= DT_RTLREADING;
        // The theme draws text in the system's font only; another font is written plainly.
        const bool systemFont = GetFont() == Font();
        DrawPushButtonText(Handle(), canvas.Handle(), content, Widen(caption), look, flags, systemFont);
    }
    else if (HasImage())
    {
        DrawImage(canvas, content);
    }
}

void TLUXButton::OnMouseEnter()
{
    Panel::OnMouseEnter();
    m_states.MouseEnter();
    Invalidate();
}

void TLUXButton::OnMouseLeave()
{
    Panel::OnMouseLeave();
    m_states.MouseLeave();
    Invalidate();
}

void TLUXButton::OnMouseDown(const MouseEvent& event)
{
    Panel::OnMouseDown(event);
    m_states.MouseDown();
    Invalidate();
}

void TLUXButton::OnMouseUp(const MouseEvent& event)
{
    Panel::OnMouseUp(event);
    m_states.MouseUp();
    Invalidate();
}

bool TLUXButton::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // A key that the states take is set to 0 and never reaches the base.
    if (m_states.KeyDown(key, HasModifiers(shift)))
    {
        Invalidate();
        key = 0;
        return true;
    }
    return Panel::OnKeyDown(key, shift);
}

LRESULT TLUXButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The key's release is what clicks, as with the system's buttons.
    if (message == WM_KEYUP && m_states.KeyUp(static_cast<std::uint16_t>(wParam), HasModifiers(KeyboardShift())))
    {
        Invalidate();
        // Click comes last, so no member is touched here after the click's handler has run.
        Click();
        return 0;
    }
    return Panel::WindowProc(message, wParam, lParam);
}

void TLUXButton::OnEnter()
{
    Panel::OnEnter();
    m_states.FocusGained();
    Invalidate();
}

void TLUXButton::OnExit()
{
    Panel::OnExit();
    m_states.FocusLost();
    Invalidate();
}

void TLUXButton::EnabledChanged()
{
    Panel::EnabledChanged();
    // LookOf goes by Enabled() alone for the disabled look; m_states is told as well to keep its
    // own record in step.
    m_states.EnabledChanged(Enabled());
    Invalidate();
}

} // namespace controls
