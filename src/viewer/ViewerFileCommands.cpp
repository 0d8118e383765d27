// The viewer's file commands: the shown file copied or moved to one of the five remembered folders, or
// deleted. A target that is the file itself is refused, another file of the target's name is replaced
// only when the user agrees, and a delete that the system refuses leaves the entry and the shown file.
#include "controls/ShowMsg.h"
#include "foundation/FileCopyEx.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "viewer/ModViewDlg.h"
#include "viewer/ViewerPreview.h"
#include "viewer/ViewerWindow.h"

#include <windows.h>

namespace viewer
{

namespace
{

const foundation::ResourceString rsDlgCp{"ulng.rsdlgcp", "Copy file(s)"};
const foundation::ResourceString rsDlgMv{"ulng.rsdlgmv", "Move file(s)"};
const foundation::ResourceString rsMsgInvalidPath{"ulng.rsmsginvalidpath", "Invalid path"};
const foundation::ResourceString rsMsgCannotCopyMoveItself{"ulng.rsmsgcannotcopymoveitself",
                                                           "You can not copy/move a file \"%s\" to itself!"};
const foundation::ResourceString rsMsgFileExistsOverwrite{"ulng.rsmsgfileexistsrwrt", "File %s exists, overwrite?"};
const foundation::ResourceString rsMsgDelSel{"ulng.rsmsgdelsel", "Delete selected \"%s\"?"};
// Filled in the order target, source, system message.
const foundation::ResourceString rsViewCopiedNotDeleted{"ulng.rsviewcopiednotdeleted",
                                                        "The file was copied to \"%s\", but \"%s\" stays: %s"};

// Call it right after the failed call: a further system call may replace the thread's last error.
std::string LastError()
{
    return rtl::SysErrorMessage(::GetLastError());
}

} // namespace

// Returns true only when the whole command was carried out; a cancelled dialog or a refused
// overwrite gives false without an error message. A move is a copy followed by DeleteCurrentFile,
// so the source goes only once the copy has succeeded.
bool TfrmViewer::CopyMoveFile(bool move)
{
    if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()))
        return false;
    // A copy rather than a reference, since DeleteCurrentFile may erase the entry.
    const std::string source = m_fileList[static_cast<size_t>(m_fileIndex)];
    std::string folder;
    {
        TfrmModView dialog(TModViewMode::CopyMove, ViewerSettings());
        dialog.SetCaption(move ? rsDlgMv.Str() : rsDlgCp.Str());
        if (dialog.ShowModal() != framework::mrOk)
            return false;
        folder = dialog.Path();
    }
    if (folder.empty())
    {
        controls::MsgError(rsMsgInvalidPath.Str());
        return false;
    }
    // The folder `D:\out\` and the source `C:\pics\a.png` give `D:\out\a.png`: a trailing
    // delimiter is stripped before one is added.
    const std::string target = foundation::StripTrailingDelimiter(foundation::ResolveDotSegments(folder)) + "\\" +
                               foundation::ExtractNamePart(source);
    // Compared as files, not as names: another spelling of the same folder would make the copy
    // truncate its own source.
    if (foundation::IsSameFile(source, target))
    {
        controls::MsgError(rtl::Format(rsMsgCannotCopyMoveItself.Str(), {source}));
        return false;
    }
    // A directory of that name leads to the question too; an answer other than Overwrite ends the
    // command.
    if (foundation::FileOrDirExists(target) &&
        controls::MsgBox(rtl::Format(rsMsgFileExistsOverwrite.Str(), {target}),
                         {filesources::msmbOverwrite, filesources::msmbCancel}, filesources::msmbCancel,
                         filesources::msmbCancel) != filesources::msmbOverwrite)
        return false;
    if (!foundation::FileCopyEx(source, target, 0, nullptr, nullptr))
    {
        controls::MsgError(LastError());
        return false;
    }
    if (!move)
        return true;
    std::string error;
    if (DeleteCurrentFile(error))
        return true;
    controls::MsgError(rtl::Format(rsViewCopiedNotDeleted.Str(), {target, source, error}));
    return false;
}

bool TfrmViewer::DeleteCurrentFile()
{
    std::string error;
    if (DeleteCurrentFile(error))
        return true;
    // The error stays empty when the delete was not tried: fewer than two files, or no valid
    // index.
    if (!error.empty())
        controls::MsgError(error);
    return false;
}

// Deletes the shown file and its list entry, and keeps list, preview and index in step. With fewer
// than two files it does nothing and leaves `error` as it was, because another file has to be
// shown in its place.
bool TfrmViewer::DeleteCurrentFile(std::string& error)
{
    const int count = static_cast<int>(m_fileList.size());
    if (count < 2 || m_fileIndex < 0 || m_fileIndex >= count)
        return false;
    const int index = m_fileIndex;
    const std::string fileName = m_fileList[static_cast<size_t>(index)];
    // Another file is shown first, so that this one is no longer held open.
    LoadFileAt(index + 1 < count ? index + 1 : index - 1);
    if (!foundation::DeleteFile(fileName))
    {
        // Taken before LoadFileAt, whose own system calls could overwrite the last error.
        error = LastError();
        LoadFileAt(index);
        return false;
    }
    // Called before the erase, while `index` still belongs to this file.
    CreatePreview(fileName, index, true);
    m_fileList.erase(m_fileList.begin() + index);
    m_preview->EntryRemoved(index);
    // Of five files, deleting index 1 showed old index 2, which has now moved down to 1; deleting
    // index 4 showed index 3, and min(4, 3) keeps it.
    m_fileIndex = std::min(index, static_cast<int>(m_fileList.size()) - 1);
    SetStatus(0, std::to_string(m_fileIndex + 1) + "/" + std::to_string(m_fileList.size()));
    m_preview->Follow(m_fileIndex);
    const bool several = m_fileList.size() > 1;
    // A single remaining file cannot be deleted, which matches the count test at the top; both
    // actions are also off while the preview runs.
    Action("actMoveFile")->SetEnabled(several && !m_preview->Running());
    Action("actDeleteFile")->SetEnabled(several && !m_preview->Running());
    return true;
}

void TfrmViewer::cm_CopyFile(const commands::TCommandParams&)
{
    if (Action("actCopyFile")->Enabled())
        CopyMoveFile(false);
}

void TfrmViewer::cm_MoveFile(const commands::TCommandParams&)
{
    if (Action("actMoveFile")->Enabled())
        CopyMoveFile(true);
}

void TfrmViewer::cm_DeleteFile(const commands::TCommandParams&)
{
    // The index is checked before the question, which takes the file's name from the list.
    if (!Action("actDeleteFile")->Enabled() || m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()))
        return;
    if (controls::MsgYesNo(rtl::Format(rsMsgDelSel.Str(), {m_fileList[static_cast<size_t>(m_fileIndex)]})))
        DeleteCurrentFile();
}

} // namespace viewer
