/*
 * Opens the browse dialogs of the two path fields: each is preset from the field's text, its
 * result passes the accept hook, and only an accepted choice is written back. A cancelled dialog
 * and a refusing hook both return false and leave the text as it was.
 */
#include "controls/FileNameEdit.h"

#include "platform/framework/Dialogs.h"

namespace controls
{

TFileNameEdit::TFileNameEdit()
{
    onButtonClick = [this](framework::EditButton&) { RunDialog(); };
}

bool TFileNameEdit::RunDialog()
{
    framework::OpenDialog dialog;
    dialog.title = dialogTitle;
    dialog.filter = filter;
    dialog.defaultExt = defaultExt;
    const std::string current = FileName();
    // Either separator splits the text: "C:\docs\a.txt" opens in "C:\docs" with "a.txt" filled in,
    // while a bare "a.txt" opens in initialDir.
    const size_t slash = current.find_last_of("\\/");
    dialog.initialDir = slash == std::string::npos ? initialDir : current.substr(0, slash);
    dialog.fileName = slash == std::string::npos ? current : current.substr(slash + 1);
    if (!dialog.Execute(this))
        return false;
    std::string chosen = dialog.fileName;
    if (onAcceptFileName && !onAcceptFileName(*this, chosen))
        return false;
    SetFileName(std::move(chosen));
    return true;
}

TDirectoryEdit::TDirectoryEdit()
{
    onButtonClick = [this](framework::EditButton&) { RunDialog(); };
}

bool TDirectoryEdit::RunDialog()
{
    framework::SelectDirectoryDialog dialog;
    dialog.title = dialogTitle;
    dialog.directory = Directory().empty() ? rootDir : Directory();
    if (!dialog.Execute(this))
        return false;
    std::string chosen = dialog.directory;
    if (onAcceptDirectory && !onAcceptDirectory(*this, chosen))
        return false;
    SetDirectory(std::move(chosen));
    return true;
}

} // namespace controls
