// The borderless window with the logo, the name and the build details shown while start-up runs.
// It ends itself when hidden; start-up hides it when the main window first shows.
#pragma once

#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

namespace startup
{

class TfrmStartingSplash : public framework::Form
{
public:
    TfrmStartingSplash();

    framework::Panel* pnlInfo = nullptr;
    framework::Image* imgLogo = nullptr;
    framework::Label* lblTitle = nullptr;
    framework::Panel* pnlVersionInfos = nullptr;
    framework::Label* lblVersion = nullptr;
    framework::Label* lblRevision = nullptr;
    framework::Label* lblCommit = nullptr;
    framework::Label* lblBuild = nullptr;
    framework::Label* lblToolkit = nullptr;
    framework::Label* lblCompiler = nullptr;
    framework::Label* lblPlatform = nullptr;
    framework::Label* lblOperatingSystem = nullptr;
    framework::Label* lblWidgetsetVer = nullptr;

private:
    void FormCreate();
};

// Null when no splash is up.
inline TfrmStartingSplash* StartingSplash = nullptr;
// Creates and shows it.
void ShowStartingSplash();
// Hides (and so ends) it; nothing when none is up.
void HideStartingSplash();

} // namespace startup
