// Path fields with a browse button: a file name, chosen through the open dialog with its filter,
// title and default extension, and a folder, chosen through the folder dialog. An accept hook sees
// (and may change or refuse) what the dialog gives before it reaches the field.
#pragma once

#include "platform/framework/ExtControls.h"

#include <functional>
#include <string>

namespace controls
{

class TFileNameEdit : public framework::EditButton
{
public:
    TFileNameEdit();
    std::string FileName() const { return Text(); }
    void SetFileName(std::string name) { SetText(std::move(name)); }
    // "Executables|*.exe|Any files|*".
    std::string filter;
    std::string dialogTitle;
    std::string defaultExt;
    std::string initialDir;
    // False keeps the field as it was.
    std::function<bool(TFileNameEdit&, std::string& fileName)> onAcceptFileName;

    // What the button does; true when the field took a name.
    bool RunDialog();
};

class TDirectoryEdit : public framework::EditButton
{
public:
    TDirectoryEdit();
    std::string Directory() const { return Text(); }
    void SetDirectory(std::string directory) { SetText(std::move(directory)); }
    std::string dialogTitle;
    std::string rootDir;
    std::function<bool(TDirectoryEdit&, std::string& directory)> onAcceptDirectory;

    bool RunDialog();
};

} // namespace controls
