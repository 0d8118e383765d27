// The dialog that waits while the user edits the new names in the editor: it opens the file once, when
// it is first painted, and the multi-rename window loads the names back after OK.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace multirename
{

class TfrmMultiRenameWait : public controls::TModalDialog
{
public:
    explicit TfrmMultiRenameWait(std::string fileName);

    framework::Label* lblMessage;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

protected:
    void Paint(framework::Canvas& canvas) override;

private:
    std::string m_fileName;
    bool m_editorOpened = false;
};

// True when the user closed the dialog with OK.
bool ShowMultiRenameWaitForm(const std::string& fileName, framework::Component* owner);

} // namespace multirename
