// The file-tool commands' dialogs, handed to the portable commands at start-up.
#include "controls/OSFormHelpers.h"
#include "controls/filetools/DescrEditDlg.h"
#include "controls/filetools/LinkDlg.h"
#include "controls/filetools/LinkerDlg.h"
#include "controls/filetools/SetFilePropertiesDlg.h"
#include "controls/filetools/SplitterDlg.h"
#include "filesources/FileProperty.h"
#include "foundation/FilePrimitives.h"
#include "main/commands/MainCommandsFileTools.h"

#include <windows.h>

namespace commands
{

namespace
{

uint64_t FileTimeValue(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Opened for its attributes only, so that a file another program holds open still answers.
void ReadFileTimes(filesources::TFile& file)
{
    const HANDLE handle = ::CreateFileW(foundation::ToLongPathUtf16(file.GetFullPath()).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    FILETIME creation{}, access{}, write{};
    const bool read = ::GetFileTime(handle, &creation, &access, &write) != FALSE;
    ::CloseHandle(handle);
    if (!read)
        return;
    using filesources::TFileDateTimeProperty;
    if (auto* property = file.GetModificationTimeProperty())
        property->SetValue(TFileDateTimeProperty::FileTimeToValue(FileTimeValue(write)));
    if (auto* property = file.GetCreationTimeProperty())
        property->SetValue(TFileDateTimeProperty::FileTimeToValue(FileTimeValue(creation)));
    if (auto* property = file.GetLastAccessTimeProperty())
        property->SetValue(TFileDateTimeProperty::FileTimeToValue(FileTimeValue(access)));
}

} // namespace

void InstallFileToolForms()
{
    TFileToolForms forms;
    forms.symLink = &controls::ShowSymLinkForm;
    forms.hardLink = &controls::ShowHardLinkForm;
    forms.linker = &controls::ShowLinkerFilesForm;
    forms.splitter = &controls::ShowSplitterFileForm;
    forms.editComment = &controls::ShowDescrEditDlg;
    forms.fileProperties = &controls::ShowFilePropertiesDialog;
    forms.setFileProperties = &controls::ShowChangeFilePropertiesDialog;
    forms.readFileTimes = &ReadFileTimes;
    SetFileToolForms(std::move(forms));
}

} // namespace commands
