// The viewer's small dialog for three questions: the new size of a picture (with the proportion kept
// while its button is down), the JPEG quality of a save, and the remembered folder a file is copied
// or moved to (five rows; the keys 1 to 5 choose one and confirm).
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <array>
#include <string>

namespace config
{
struct TMainSettings;
}

namespace viewer
{

enum class TModViewMode
{
    Size,
    Quality,
    CopyMove,
};

class TfrmModView : public controls::TModalForm
{
public:
    // Takes the quality and the five folders from `settings`; the folders go back into them when the
    // dialog closes in copy-move mode.
    TfrmModView(TModViewMode mode, config::TMainSettings& settings);

    TModViewMode Mode() const noexcept { return m_mode; }
    // Size mode: the fields start at the picture's size.
    void SetPictureSize(int width, int height);
    // The folder of the checked row; empty when none is checked.
    std::string Path() const;
    int Quality() const;

    framework::Panel* pnlSize = nullptr;
    framework::Edit* teWidth = nullptr;
    framework::Edit* teHeight = nullptr;
    framework::SpeedButton* btnProportion = nullptr;
    framework::Panel* pnlQuality = nullptr;
    framework::Label* lblQuality = nullptr;
    framework::TrackBar* tbQuality = nullptr;
    framework::SpinEdit* seQuality = nullptr;
    framework::Panel* pnlCopyMoveFile = nullptr;
    std::array<framework::RadioButton*, 5> rbPath{};
    std::array<framework::Edit*, 5> edtPath{};
    std::array<framework::Button*, 5> btnPath{};
    framework::Button* btnOK = nullptr;
    framework::Button* btnCancel = nullptr;

protected:
    void DoClose(framework::CloseAction& action) override;

private:
    void BuildSize();
    void BuildQuality();
    void BuildCopyMove();
    void Shown();
    // The other field for the one typed into, while the proportion is kept.
    void KeepProportion(framework::Edit& typed);

    TModViewMode m_mode;
    config::TMainSettings& m_settings;
    int m_initialWidth = 0;
    int m_initialHeight = 0;
};

} // namespace viewer
