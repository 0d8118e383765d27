// The ignore-list page (files and folders the panels leave out, and where the list is kept) and the
// log page (the file-operation log file and what goes into it).
#pragma once

#include "controls/FileNameEdit.h"
#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <string>
#include <vector>

namespace fileviews
{
class TFileView;
}

namespace options
{

// What the ignore list's add buttons take from `view`: the selected files, or the one under the cursor
// when none is selected (never the parent entry), as names or as full paths. Nothing without a view.
std::vector<std::string> SelectedFileNames(const fileviews::TFileView* view, bool fullPaths);

class TfrmOptionsIgnoreList : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsIgnoreList();

    void chkIgnoreEnableChange();
    // Appends the active panel's selected files, by name or by full path.
    void AddSelected(bool fullPaths);

    framework::CheckBox* chkIgnoreEnable;
    framework::Memo* memIgnoreList;
    framework::Label* lblSaveIn;
    controls::TFileNameEdit* fneSaveIn;
    framework::Button* btnRelativeSaveIn;
    framework::Button* btnAddSel;
    framework::Button* btnAddSelWithPath;
    framework::PopupMenu* pmPathHelper;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsLog : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsLog();

    void cbLogFileChange();
    void cbIncludeDateInLogFilenameChange();
    void cbLogFileCountChange();

    framework::GroupBox* gbLogFile;
    framework::CheckBox* cbLogFile;
    controls::TFileNameEdit* fneLogFileName;
    framework::Button* btnRelativeLogFile;
    framework::Button* btnViewLogFile;
    framework::CheckBox* cbIncludeDateInLogFilename;
    framework::CheckBox* cbLogFileCount;
    framework::SpinEdit* seLogFileCount;
    framework::GroupBox* gbLogFileOp;
    framework::GroupBox* gbLogFileStatus;
    // The boxes of Log/Options, bit 0 first.
    std::vector<framework::CheckBox*> logOptionBoxes;
    framework::PopupMenu* pmPathHelper;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    bool m_loading = false;
};

} // namespace options
