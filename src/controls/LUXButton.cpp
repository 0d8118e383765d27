#include "controls/LUXButton.h"

#include "platform/framework/Form.h"
#include "platform/framework/Text.h"
#include "platform/framework/Themes.h"
#include "platform/framework/Wide.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

PushButtonLook LookOf(TLUXButtonDrawState state, bool enabled)
{
    if (!enabled)
        return PushButtonLook::Disabled;
    switch (state)
    {
    case TLUXButtonDrawState::Pressed:
        return PushButtonLook::Pressed;
    case TLUXButtonDrawState::Hot:
        return PushButtonLook::Hot;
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
    Panel::SetShowCaption(false);
    SetBounds(0, 0, 23, 22);
    SetTabStop(true);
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
    if (m_glyph.IsEmpty())
        return Panel::MeasureContent(widthLimit);
    // The picture and the frame the theme puts around a button's content.
    constexpr int kFrame = 6;
    return {m_glyph.Width() + kFrame, m_glyph.Height() + kFrame};
}

void TLUXButton::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    const PushButtonLook look = LookOf(m_states.State(), Enabled());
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
    else if (!m_glyph.IsEmpty())
    {
        canvas.Draw(content.left + (content.Width() - m_glyph.Width()) / 2,
                    content.top + (content.Height() - m_glyph.Height()) / 2, m_glyph, Enabled() ? 255 : 110);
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
    m_states.EnabledChanged(Enabled());
    Invalidate();
}

} // namespace controls
