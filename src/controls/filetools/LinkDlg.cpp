/*
 * Builds the symbolic-link and hard-link dialogs on one shared base and makes the link when OK is
 * clicked. The Show functions fill in both names before the dialog runs, and btnOKClick resolves
 * them, creates the link, logs the outcome and reports a failure. The flag given to the base
 * constructor decides which controls exist, how the target path is treated and which call and
 * messages are used.
 */
#include "controls/filetools/LinkDlg.h"

#include "controls/DialogButtons.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "foundation/OperationLog.h"
#include "foundation/PathUtils.h"
#include "foundation/RelativePath.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/HandleStream.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

const foundation::ResourceString rsMsgLogSymLink{"ulng.rsmsglogsymlink", "Create symlink %s"};
const foundation::ResourceString rsMsgLogLink{"ulng.rsmsgloglink", "Create link %s"};
const foundation::ResourceString rsSymErrCreate{"ulng.rssymerrcreate", "Error creating symlink."};
const foundation::ResourceString rsHardErrCreate{"ulng.rsharderrcreate", "Error creating hardlink."};

// Writes nothing unless the log options include both the copy/move/link group and the outcome at
// hand, success or error. The %s of the format becomes "existing -> link", with the paths as they
// were passed to the create call.
void LogLink(const std::string& format, const std::string& existing, const std::string& link, bool success)
{
    using namespace filesources;
    const uint32_t options = OperationSettings().LogOptions;
    const uint32_t kind = success ? kLogSuccess : kLogErrors;
    if ((options & kLogCopyMoveLink) == 0 || (options & kind) == 0)
        return;
    std::string text = format;
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, existing + " -> " + link);
    if (success)
        LogWrite(nullptr, std::string(foundation::rsMsgLogSuccess.Text()) + text, TLogMessageType::Information);
    else
        LogWrite(nullptr, std::string(foundation::rsMsgLogError.Text()) + text, TLogMessageType::Error);
}

} // namespace

TfrmLinkBase::TfrmLinkBase(const std::string& currentPath, bool symbolic)
    : m_currentPath(currentPath)
    , m_symbolic(symbolic)
{
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::OwnerFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    GetConstraints().minWidth = 480;

    AddOkCancelPanel(*this, btnOK, btnCancel);
    // The button closes only after the link was tried.
    btnOK->SetModalResult(mrNone);
    btnOK->onClick = [this](Control&) { btnOKClick(); };

    const auto top = [](Control& control, int space)
    {
        control.SetAlign(Align::Top);
        control.GetBorderSpacing().top = space;
    };
    lblExistingFile = &Add<Label>();
    lblExistingFile->SetName("lblExistingFile");
    lblExistingFile->SetCaption("&Destination that the link will point to");
    top(*lblExistingFile, 0);
    edtExistingFile = &Add<Edit>();
    edtExistingFile->SetName("edtExistingFile");
    top(*edtExistingFile, 2);
    lblExistingFile->SetFocusControl(edtExistingFile);
    lblLinkToCreate = &Add<Label>();
    lblLinkToCreate->SetName("lblLinkToCreate");
    lblLinkToCreate->SetCaption("&Link name");
    top(*lblLinkToCreate, 8);
    edtLinkToCreate = &Add<Edit>();
    edtLinkToCreate->SetName("edtLinkToCreate");
    top(*edtLinkToCreate, 2);
    lblLinkToCreate->SetFocusControl(edtLinkToCreate);
    // In the hard-link dialog the pointer stays null, so code may touch the check box only when
    // m_symbolic is true.
    if (symbolic)
    {
        chkUseRelativePath = &Add<CheckBox>();
        chkUseRelativePath->SetName("chkUseRelativePath");
        chkUseRelativePath->SetCaption("Use &relative path when possible");
        top(*chkUseRelativePath, 8);
    }
    SetActiveControl(edtLinkToCreate);
    // Selecting waits until the form is shown because ShowLinkForm sets the text after the
    // constructor has run.
    onShow = [this](Form&) { edtLinkToCreate->SelectAll(); };
}

void TfrmLinkBase::btnOKClick()
{
    std::string existing = edtExistingFile->Text();
    std::string link = edtLinkToCreate->Text();
    // Set before anything is tried, so the dialog closes on each path below: equal names, a
    // created link and a failed one.
    SetModalResult(mrOk);
    // Names equal but for case are the same file on this file system: a link onto itself is no link.
    if (foundation::FileNamesEqual(existing, link))
        return;
    // The link comes first because the relative target below is computed from the link's own
    // folder, not from the panel's.
    link = foundation::MakeAbsolutePath(m_currentPath, link);
    // A hard link's target is resolved against the panel's folder. A symbolic link's target stays
    // as typed unless the check box asks for a relative one, so a relative text is stored in the
    // link unchanged.
    if (!m_symbolic)
        existing = foundation::MakeAbsolutePath(m_currentPath, existing);
    else if (chkUseRelativePath->Checked())
        existing = foundation::CreateRelativePath(existing, foundation::ExtractDirPart(link));
    // Puts this dialog's stored elevation answer in force for the create call; the second swap
    // takes it back into m_elevationState and restores the previous one. The two calls must stay
    // paired, with no return between them.
    filesources::SwapElevationState(m_elevationState);
    const bool created = m_symbolic ? filesources::CreateSymbolicLinkUAC(existing, link)
                                    : filesources::CreateHardLinkUAC(existing, link);
    // Read right after the create call, since the swap and the logging that follow may overwrite
    // the thread's last error.
    const DWORD error = created ? 0 : ::GetLastError();
    filesources::SwapElevationState(m_elevationState);
    // Both branches produce a temporary string, which the const reference keeps alive until the
    // function ends.
    const std::string& format = m_symbolic ? std::string(rsMsgLogSymLink.Text()) : std::string(rsMsgLogLink.Text());
    LogLink(format, existing, link, created);
    if (!created)
        MsgError((m_symbolic ? std::string(rsSymErrCreate.Text()) : std::string(rsHardErrCreate.Text())) + "\n\n" +
                 rtl::SysErrorMessage(error));
}

// Passing true makes the base add the relative-path check box and create a symbolic link on OK.
TfrmSymLink::TfrmSymLink(const std::string& currentPath)
    : TfrmLinkBase(currentPath, true)
{
    SetName("frmSymLink");
    SetCaption("Create symbolic link");
}

// Passing false leaves the check box out and makes the base create a hard link.
TfrmHardLink::TfrmHardLink(const std::string& currentPath)
    : TfrmLinkBase(currentPath, false)
{
    SetName("frmHardLink");
    SetCaption("Create hard link");
}

namespace
{

// Both dialogs inherit their edit boxes from TfrmLinkBase, so one body serves either type. The
// texts must be set before ShowModal, whose show handler selects the link name for overtyping.
template <class Dialog>
bool ShowLinkForm(const std::string& existingFile, const std::string& linkToCreate, const std::string& currentPath)
{
    Dialog dialog(currentPath);
    dialog.edtExistingFile->SetText(existingFile);
    dialog.edtLinkToCreate->SetText(linkToCreate);
    return dialog.ShowModal() == mrOk;
}

} // namespace

bool ShowSymLinkForm(const std::string& existingFile, const std::string& linkToCreate, const std::string& currentPath)
{
    return ShowLinkForm<TfrmSymLink>(existingFile, linkToCreate, currentPath);
}

bool ShowHardLinkForm(const std::string& existingFile, const std::string& linkToCreate, const std::string& currentPath)
{
    return ShowLinkForm<TfrmHardLink>(existingFile, linkToCreate, currentPath);
}

} // namespace controls
