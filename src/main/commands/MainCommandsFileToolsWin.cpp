// The file-tool commands' dialogs, handed to the portable commands at start-up.
#include "controls/OSFormHelpers.h"
#include "controls/filetools/DescrEditDlg.h"
#include "controls/filetools/LinkDlg.h"
#include "controls/filetools/LinkerDlg.h"
#include "controls/filetools/SplitterDlg.h"
#include "main/commands/MainCommandsFileTools.h"

namespace commands
{

void InstallFileToolForms()
{
    TFileToolForms forms;
    forms.symLink = &controls::ShowSymLinkForm;
    forms.hardLink = &controls::ShowHardLinkForm;
    forms.linker = &controls::ShowLinkerFilesForm;
    forms.splitter = &controls::ShowSplitterFileForm;
    forms.editComment = &controls::ShowDescrEditDlg;
    forms.fileProperties = &controls::ShowFilePropertiesDialog;
    SetFileToolForms(std::move(forms));
}

} // namespace commands
