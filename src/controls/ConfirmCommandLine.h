// The dialog in which the user checks and edits a command, its parameters and its start folder
// before the program runs it.
#pragma once

#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace controls
{

class TfrmConfirmCommandLine : public framework::Form
{
public:
    TfrmConfirmCommandLine();
    // Attaches the window-position store, which keeps the width between uses.
    void FormCreate();
    bool SaveProperties();

    framework::Edit* lbleCommandLine = nullptr;
    framework::Edit* lbleStartPath = nullptr;
    framework::Edit* lbleParameters = nullptr;
    framework::Button* btnOK = nullptr;
    framework::Button* btnCancel = nullptr;

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// True when the user pressed OK: the three values then hold the edited texts. Cancelled: they stay
// exactly as they were.
bool ShowConfirmCommandLine(std::string& commandLine, std::string& parameters, std::string& startPath);

// Hands the dialog to the process-starting service.
void InstallConfirmCommandLine();

} // namespace controls
