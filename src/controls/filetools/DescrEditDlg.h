// The comment editor: one file's comment in the descript.ion of its folder, edited on several lines
// and stored on one. A hot key bound to "cm_SaveDescription" in the dialog's own category saves and
// closes it; a save that fails is shown and keeps the dialog open with the text.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/OSForms.h"
#include "filesources/Description.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace controls
{

class TfrmDescrEdit final
    : public TModalForm
    , public TFormCommandsHost
{
public:
    TfrmDescrEdit(filesources::TDescription& description, std::string fileName);
    ~TfrmDescrEdit() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    // Reads the comment into the memo and shows the file's encoding.
    void Load();
    // Writes the memo's comment and saves descript.ion; closes with OK, or shows why it could not.
    void btnOKClick();
    void cm_SaveDescription(const commands::TCommandParams& params);

    framework::Label* lblEditCommentFor;
    framework::Label* lblFileName;
    framework::Memo* memDescr;
    framework::Label* lblEncoding;
    framework::Label* cbEncoding;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    filesources::TDescription& m_description;
    std::string m_fileName;
    bool m_registered = false;
};

// True when the comment of `fileName` (a full path) was saved.
bool ShowDescrEditDlg(const std::string& fileName);

// Start-up: the dialog's hot-key category "Edit Comment Dialog" for the command registry.
void RegisterDescrEditCommands();

} // namespace controls
