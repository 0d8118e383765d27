// A push button that paints itself with the theme: a caption, or a picture when the caption is off,
// and the states hot, pressed, focused and disabled as the mouse, the keys and the focus give them.
#pragma once

#include "controls/LUXRules.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"

namespace controls
{

class TLUXButton : public framework::Panel
{
public:
    TLUXButton();
    ~TLUXButton() override;
    bool ShowCaption() const noexcept { return m_showCaption; }
    void SetShowCaption(bool show);
    const framework::Bitmap& Glyph() const noexcept { return m_glyph; }
    void SetGlyph(framework::Bitmap glyph);
    // The picture from a list, where no glyph is set; not owned (the button lets go when it goes).
    framework::ImageList* Images() const noexcept { return m_images; }
    void SetImages(framework::ImageList* images);
    int ImageIndex() const noexcept { return m_imageIndex; }
    void SetImageIndex(int index);
    // The list's resolution to draw, at 96 pixels per inch; 0 for the list's own width.
    int ImageWidth() const noexcept { return m_imageWidth; }
    void SetImageWidth(int width);
    bool HasImage() const noexcept;
    // Whether a form would store the glyph: not when the action supplies the picture.
    bool IsGlyphStored() const;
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
    void ActionChanged(framework::Action& action) override;
    void Notification(framework::Component& component) override;

private:
    // The picture's size as drawn at `dpi`.
    framework::Size ImageSize(int dpi) const;
    void DrawImage(framework::Canvas& canvas, const framework::Rect& content);
    bool ActionSuppliesImage() const;

    TLUXButtonStates m_states;
    framework::Bitmap m_glyph;
    framework::ImageList* m_images = nullptr;
    int m_imagesLink = 0;
    int m_imageIndex = -1;
    int m_imageWidth = 0;
    bool m_showCaption = true;
};

} // namespace controls
