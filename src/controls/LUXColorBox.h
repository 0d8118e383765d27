// A drop-down list of colours, each drawn as a swatch beside its name, that adds any colour it is given
// and does not list as an item of its own.
#pragma once

#include "controls/LUXRules.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/StdControls.h"

#include <vector>

namespace controls
{

class TLUXColorBox : public framework::ComboBox
{
public:
    TLUXColorBox();
    unsigned Style() const noexcept { return m_colorStyle; }
    void SetStyle(unsigned style);
    uint32_t DefaultColorColor() const noexcept { return m_defaultColor; }
    void SetDefaultColorColor(uint32_t color);
    const std::vector<TColorItem>& ColorItems() const noexcept { return m_colors; }
    // The selected item's colour, kColorBoxNone with none selected.
    uint32_t Selected() const;
    void SetSelected(uint32_t color);

protected:
    void FillCreateParams(CreateParams& params) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;

private:
    void Rebuild();

    unsigned m_colorStyle = kDefaultColorBoxStyle;
    uint32_t m_defaultColor = kColorBoxNone;
    std::vector<TColorItem> m_colors;
};

} // namespace controls

namespace controls
{

class TLUXButton;

// A colour box with a ".." button beside it that picks any colour with the system's colour dialog.
class TLUXColorBoxButton : public framework::Control
{
public:
    TLUXColorBoxButton();
    TLUXColorBox& ColorBox() const noexcept { return *m_colorBox; }
    TLUXButton& Button() const noexcept { return *m_button; }
    uint32_t Selected() const { return m_colorBox->Selected(); }
    void SetSelected(uint32_t color) { m_colorBox->SetSelected(color); }
    // The dialog the button opens; without one, a dialog is made for each click.
    void SetColorDialog(framework::ColorDialog* dialog) noexcept { m_colorDialog = dialog; }
    bool CanFocus() const override { return false; }
    // Opens the dialog on the selected colour and selects what it confirms.
    void PickColor();

protected:
    void EnabledChanged() override;
    void ApplyLayout() override;

private:
    TLUXColorBox* m_colorBox;
    TLUXButton* m_button;
    framework::ColorDialog* m_colorDialog = nullptr;
};

} // namespace controls
