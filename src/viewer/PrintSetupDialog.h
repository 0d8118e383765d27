// The margins a lister plug-in prints with, in millimetres on screen and tenths of a millimetre in
// the settings.
#pragma once

#include "controls/OSForms.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

namespace viewer
{

class TfrmPrintSetup : public controls::TModalForm
{
public:
    // Shows `margins` (left, top, right, bottom in tenths of a millimetre).
    explicit TfrmPrintSetup(const foundation::TRect& margins);
    // The margins typed, rounded to tenths of a millimetre.
    foundation::TRect Margins() const;

    framework::GroupBox* gbMargins = nullptr;
    framework::SpinEdit* seeLeft = nullptr;
    framework::SpinEdit* seeRight = nullptr;
    framework::SpinEdit* seeTop = nullptr;
    framework::SpinEdit* seeBottom = nullptr;
    framework::Button* btnOK = nullptr;
    framework::Button* btnCancel = nullptr;
};

// Shows the dialog for the viewer's print margins; OK stores them.
bool ShowPrintSetup(foundation::TRect& margins);

} // namespace viewer
