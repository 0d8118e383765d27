// The miscellaneous page: the splash screen, warnings, drive changes and the title bar, the default
// text encoding, thumbnails, descript.ion encodings, and where the other file manager Vasto Navigator
// keeps its program, configuration and tool bars.
#pragma once

#include "controls/FileNameEdit.h"
#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

namespace options
{

class TfrmOptionsMisc : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsMisc();

    void chkDescCreateUnicodeChange();
    void btnOutputPathForToolbarClick();
    void btnViewConfigFileClick();
    // Focuses `edit` and opens the path helper for it, as a file or as a folder.
    void ShowPathHelper(framework::Control& edit, bool folder);

    framework::CheckBox* chkShowSplashForm;
    framework::CheckBox* chkShowWarningMessages;
    framework::CheckBox* chkGoToRoot;
    framework::CheckBox* chkShowCurDirTitleBar;
    framework::Label* lblDefaultEncoding;
    framework::ComboBox* cmbDefaultEncoding;
    framework::Label* dividerThumbnails;
    framework::CheckBox* chkThumbSave;
    framework::Label* lblThumbSize;
    framework::SpinEdit* speThumbWidth;
    framework::Label* lblThumbSeparator;
    framework::SpinEdit* speThumbHeight;
    framework::Label* lblThumbPixels;
    framework::Button* btnThumbCompactCache;
    framework::GroupBox* gbFileComments;
    framework::Label* lblDescrDefaultEncoding;
    framework::ComboBox* cmbDescDefaultEncoding;
    framework::CheckBox* chkDescCreateUnicode;
    framework::ComboBox* cmbDescCreateEncoding;
    framework::GroupBox* gbVNExportImport;
    framework::Label* lblVNExecutableFilename;
    controls::TFileNameEdit* fneVNExecutableFilename;
    framework::Button* btnRelativeVNExecutableFile;
    framework::Label* lblVNConfigFilename;
    controls::TFileNameEdit* fneVNConfigFilename;
    framework::Button* btnRelativeVNConfigFile;
    framework::Button* btnViewConfigFile;
    framework::Label* lblOutputPathForToolbar;
    framework::Edit* edOutputPathForToolbar;
    framework::Button* btnOutputPathForToolbar;
    framework::Button* btnRelativeOutputPathForToolbar;
    framework::PopupMenu* pmPathHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    bool m_splashAtInit = true;
};

// Fills `menu` with the special folders, aimed at `edit` (a file or a folder path), and opens it at
// the mouse pointer.
void ShowPathHelperMenu(framework::PopupMenu& menu, framework::Control& edit, bool folder, framework::Control& owner);

// Opens the options window at this page and gives the page the keyboard focus.
void ShowMiscOptionsPage();

} // namespace options
