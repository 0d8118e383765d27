// The colours page: the viewer's, differ's, log's, directory synchronisation's and free-space
// indicator's colours of the current colour theme, by category, with a sample of the indicator.
#pragma once

#include "config/ColorThemes.h"
#include "controls/LUXColorBox.h"
#include "options/OptionsEditor.h"
#include "platform/framework/StdControls.h"

#include <vector>

namespace options
{

class TfrmOptionsColors : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsColors();

    void cmbGroupChange();
    void cbbUseGradientIndChange();
    // A click on the sample at `x` (client pixels) shows that share of the bar as used.
    void pbxFakeDriveClick(int x);

    framework::ComboBox* cmbGroup;
    std::vector<framework::Panel*> pages;
    controls::TLUXColorBoxButton* cbBookText;
    controls::TLUXColorBoxButton* cbBookBackground;
    controls::TLUXColorBoxButton* cbImageBackground1;
    controls::TLUXColorBoxButton* cbImageBackground2;
    controls::TLUXColorBoxButton* cbAdded;
    controls::TLUXColorBoxButton* cbDeleted;
    controls::TLUXColorBoxButton* cbModified;
    controls::TLUXColorBoxButton* cbModifiedBinary;
    controls::TLUXColorBoxButton* cbInformation;
    controls::TLUXColorBoxButton* cbSuccess;
    controls::TLUXColorBoxButton* cbError;
    controls::TLUXColorBoxButton* cbLeft;
    controls::TLUXColorBoxButton* cbRight;
    controls::TLUXColorBoxButton* cbUnknown;
    controls::TLUXColorBoxButton* cbSelection;
    framework::CheckBox* cbbUseGradientInd;
    controls::TLUXColorBoxButton* cbIndColor;
    controls::TLUXColorBoxButton* cbIndThresholdColor;
    controls::TLUXColorBoxButton* cbIndBackColor;
    framework::PaintBox* pbxFakeDrive;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct TBinding
    {
        controls::TLUXColorBoxButton* box;
        config::TColor& (*color)(config::TColorTheme&);
        framework::Label* label;
    };
    controls::TLUXColorBoxButton& AddColor(framework::Control& page, const char* name, const char* caption,
                                           config::TColor& (*color)(config::TColorTheme&));
    config::TColorThemes* Themes() const;

    std::vector<TBinding> m_bindings;
};

} // namespace options
