// A push button that paints itself with the theme: a caption, or a picture when the caption is off,
// and the states hot, pressed, focused and disabled as the mouse, the keys and the focus give them.
#pragma once

#include "controls/LUXRules.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/StdControls.h"

namespace controls
{

class TLUXButton : public framework::Panel
{
public:
    TLUXButton();
    bool ShowCaption() const noexcept { return m_showCaption; }
    void SetShowCaption(bool show);
    const framework::Bitmap& Glyph() const noexcept { return m_glyph; }
    void SetGlyph(framework::Bitmap glyph);
    TLUXButtonDrawState DrawState() const noexcept { return m_states.State(); }
    bool CanFocus() const override { return Enabled() && Visible(); }
    framework::Size MeasureContent(int widthLimit) const override;

protected:
    void Paint(framework::Canvas& canvas) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnEnter() override;
    void OnExit() override;
    void EnabledChanged() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TLUXButtonStates m_states;
    framework::Bitmap m_glyph;
    bool m_showCaption = true;
};

} // namespace controls
