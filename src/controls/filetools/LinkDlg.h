// The two dialogs that make one link on the local file system, a symbolic and a hard one: the
// existing file, the new link's name (relative names resolve against the active panel's folder) and,
// for symbolic links, whether the link stores its target relative to itself. The link is made in
// the OK handler, through the elevated worker when rights are missing, and logged.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <string>

namespace controls
{

class TfrmLinkBase : public TModalForm
{
public:
    TfrmLinkBase(const std::string& currentPath, bool symbolic);

    void btnOKClick();

    framework::Label* lblExistingFile;
    framework::Edit* edtExistingFile;
    framework::Label* lblLinkToCreate;
    framework::Edit* edtLinkToCreate;
    // Symbolic-link dialog only; null in the hard-link one.
    framework::CheckBox* chkUseRelativePath = nullptr;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    std::string m_currentPath;
    bool m_symbolic;
    // The dialog's own "for all objects" answer of the elevation question.
    int32_t m_elevationState = 0;
};

class TfrmSymLink final : public TfrmLinkBase
{
public:
    explicit TfrmSymLink(const std::string& currentPath);
};

class TfrmHardLink final : public TfrmLinkBase
{
public:
    explicit TfrmHardLink(const std::string& currentPath);
};

// True when the dialog closed with OK (also after a failure, which it has shown).
bool ShowSymLinkForm(const std::string& existingFile, const std::string& linkToCreate, const std::string& currentPath);
bool ShowHardLinkForm(const std::string& existingFile, const std::string& linkToCreate, const std::string& currentPath);

} // namespace controls
