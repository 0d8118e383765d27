// The file panels' colours page: the current theme's panel and path-label colours and the panel
// looks of the main file, shown live in two small panels over made-up files, the left one active
// and the right one dimmed as an inactive panel is.
#pragma once

#include "config/ColorThemes.h"
#include "controls/LUXColorBox.h"
#include "fileviews/ColumnSets.h"
#include "options/OptionsEditor.h"
#include "options/pages/PanelColorsRules.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <array>

namespace fileviews
{
// Declares the page and the state it keeps between loading and saving: the controls hold the
// edited values, a column set holds the look last built from them, and two views show it. Load
// must run before the previews can be used, since it creates them; after that the change handlers
// keep them in step with the controls until Save writes the values back. The view class is only
// named here, as the page holds pointers to it.
class TColumnsFileView;
}

namespace options
{

class TfrmOptionsFilePanelsColors : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFilePanelsColors();
    ~TfrmOptionsFilePanelsColors() override;

    void cbColorBoxChange();
    void cbbUseFrameCursorChange();
    void cbUseCursorBorderChange();
    void cbbUseInactiveSelColorChange();
    void cbPathColorChange();
    void tbInactivePanelBrightnessChange();
    // The entered preview becomes the active, undimmed one; the other the inactive, dimmed one.
    void PreviewEnter(bool left);
    void btnResetToRVDefaultClick();
    void RefreshPreviewPanel();
    uint32_t JustForConfigDim(uint32_t color) const;

    // Null until the first Load, as is RightPreview.
    fileviews::TColumnsFileView* LeftPreview() const noexcept { return m_previews[0]; }
    fileviews::TColumnsFileView* RightPreview() const noexcept { return m_previews[1]; }
    // The set as last built from the controls; the views work on copies, so a change made in a
    // view does not show up here.
    const fileviews::TPanelColumnsClass& ColumnSet() const noexcept { return m_columnSet; }

    controls::TLUXColorBoxButton* cbTextColor;
    controls::TLUXColorBoxButton* cbBackColor;
    controls::TLUXColorBoxButton* cbBackColor2;
    controls::TLUXColorBoxButton* cbMarkColor;
    controls::TLUXColorBoxButton* cbCursorColor;
    controls::TLUXColorBoxButton* cbCursorText;
    controls::TLUXColorBoxButton* cbInactiveCursorColor;
    controls::TLUXColorBoxButton* cbInactiveMarkColor;
    framework::Label* lblCursorText;
    framework::Label* lblInactiveCursorColor;
    framework::Label* lblInactiveMarkColor;
    framework::CheckBox* cbUseCursorBorder;
    controls::TLUXColorBoxButton* cbCursorBorderColor;
    framework::CheckBox* cbbUseInvertedSelection;
    framework::CheckBox* cbbUseInactiveSelColor;
    framework::CheckBox* cbbUseFrameCursor;
    framework::CheckBox* cbAllowOverColor;
    framework::Label* lblInactivePanelBrightness;
    framework::TrackBar* tbInactivePanelBrightness;
    framework::GroupBox* gbCurrentPath;
    controls::TLUXColorBoxButton* cbPathActiveText;
    controls::TLUXColorBoxButton* cbPathActiveBack;
    controls::TLUXColorBoxButton* cbPathInactiveText;
    controls::TLUXColorBoxButton* cbPathInactiveBack;
    framework::Button* btnResetToRVDefault;
    framework::Label* lblPreview;
    framework::Panel* pnlPreviews;
    framework::Panel* pnlLeftPreview;
    framework::Panel* pnlRightPreview;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The default label width repeats kLabelWidth of the source file, which the cursor border row
    // uses. The two have to stay equal or that row's colour box falls out of line.
    controls::TLUXColorBoxButton& AddColor(framework::Control& parent, const char* name, const char* caption,
                                           framework::Label** label = nullptr, int labelWidth = 112);
    void ShowValues(const pages::TFilePanelsColorsValues& values);
    pages::TFilePanelsColorsValues ShownValues() const;
    void CreatePreviews();
    config::TColorThemes* Themes() const;

    // Shared by all colour boxes, which hold its address.
    framework::ColorDialog optColorDialog;
    fileviews::TPanelColumnsClass m_columnSet;
    // Left view first, then right; which of them is active changes with PreviewEnter, the order
    // does not. The destructor closes the views but does not delete them.
    std::array<fileviews::TColumnsFileView*, 2> m_previews{};
    // Set while Load or the reset button fills the controls.
    bool m_updating = false;
};

} // namespace options
