// The tree-view menu's colours page: its twelve colours of the current theme, its font and the
// display of shortcut letters, with a sample drawn by the menu's own painter.
#pragma once

#include "config/ColorThemes.h"
#include "config/SettingsUtils.h"
#include "controls/LUXColorBox.h"
#include "main/window/TreeViewMenuLogic.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"

#include <array>
#include <memory>

namespace options
{

class TfrmOptionsTreeViewMenuColor : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsTreeViewMenuColor();

    void RefreshColorOfOurSampleClick();
    void sedFontChange();
    void btFontClick();
    // Ctrl alone with the zoom setting on: one point smaller or larger within the font's range.
    bool TreeViewMenuSampleMouseWheel(unsigned shift, bool up);
    const config::TRVFontOptions& FontRecord() const noexcept { return m_font; }

    framework::CheckBox* cbkUsageKeyboardShortcut;
    std::array<controls::TLUXColorBoxButton*, 12> colorBoxes{};
    framework::GroupBox* gbFont;
    framework::Edit* edFontName;
    framework::SpinEdit* sedFont;
    framework::Button* btFont;
    framework::TreeView* TreeViewMenuSample;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RefreshFont();
    config::TColorThemes* Themes() const;

    mainwindow::TTreeViewMenuGenericRoutineAndVarHolder m_preview;
    config::TRVFontOptions m_font;
    framework::FontDialog m_fontDialog;
    bool m_loading = false;
};

} // namespace options
