// The fonts page: one row for each of the program's fonts, its name drawn in the font itself, its
// size, and a button for the system's font dialog.
#pragma once

#include "config/SettingsUtils.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <array>

namespace options
{

class TfrmOptionsFonts : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFonts();

    struct TFontRow
    {
        framework::Panel* row = nullptr;
        framework::Label* label = nullptr;
        framework::Edit* name = nullptr;
        framework::SpinEdit* size = nullptr;
        framework::Button* button = nullptr;
    };

    void edtFontExit(size_t index);
    void edtFontSizeChange(size_t index);
    // Ctrl+wheel over a name box: one point smaller (down) or larger, within the font's range. False
    // when the wheel is not the page's to use.
    bool edtMouseWheel(size_t index, unsigned shift, bool up);
    void btnSelFontClick(size_t index);

    std::array<TFontRow, config::kRVFontCount> rows{};
    framework::FontDialog dlgFnt;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
