// A drop-down list of colours, each drawn as a swatch beside its name, that adds any colour it is given
// and does not list as an item of its own.
#pragma once

#include "controls/LUXRules.h"
#include "platform/framework/ColorBox.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/StdControls.h"

#include <vector>

namespace controls
{

class TLUXColorBox : public framework::ColorBox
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
    int AddColorItem(const std::string& name, framework::Color color) override;
    // The user chose the custom item: after the dialog, its colour is selected.
    bool PickCustomColor() override;

    // The height of the list's items: the text's when the box is inside another control, else the
    // font's with a margin.
    int ItemHeight() const;
    // The swatch's width; until one is set, twice the item's height less its margin.
    int ColorRectWidth() const;
    void SetColorRectWidth(int width);
    // The box inside another control (the colour box with a button), which sizes it.
    void SetSubComponent(bool subComponent) noexcept { m_subComponent = subComponent; }
    framework::Size MeasureContent(int widthLimit) const override;
    // A new density scales the stored swatch width and the box's vertical values only.
    bool ScalesHorizontally() const override { return false; }

protected:
    void FillCreateParams(CreateParams& params) override;
    bool OnCommand(WORD code) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    void ScaleDesign(int toDpi, int fromDpi) override;

private:
    void Rebuild();

    unsigned m_colorStyle = kDefaultColorBoxStyle;
    uint32_t m_defaultColor = kColorBoxNone;
    std::vector<TColorItem> m_colors;
    int m_colorRectWidth = -1; // -1: not stored
    bool m_subComponent = false;
    mutable int m_itemHeight = -1; // -1: from the font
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
    // The focus is the inner box's.
    void SetFocus() { m_colorBox->SetFocus(); }
    bool Focused() const { return m_colorBox->Focused(); }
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
