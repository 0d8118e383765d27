// The multi-rename window: a list of files of one file source, their new names by the masks in a
// preview, and the run that renames them all (MultiRenamePlan), optionally writing a log.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/OSForms.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Grids.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/ResourceStrings.h"
#include "tools/multirename/MultiRenameMask.h"
#include "tools/multirename/MultiRenamePlan.h"
#include "tools/multirename/MultiRenamePresets.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
struct TMainSettings;
}
namespace config
{
struct THistories;
}
namespace foundation
{
class TIniPropStorageEx;
class TXmlConfig;
} // namespace foundation

namespace multirename
{

inline const rtl::ResourceString rsMulRenWarningDuplicate{"ulng.rsmulrenwarningduplicate", "Warning, duplicate names!"};
inline const rtl::ResourceString rsMulRenAutoRename{"ulng.rsmulrenautorename",
                                                    "Do auto-rename to \"name (1).ext\", \"name (2).ext\" etc.?"};
inline const rtl::ResourceString rsMulRenInvalidName{"ulng.rsmulreninvalidname",
                                                     "Row %d: the new name \"%s\" is not a valid file name."};
inline const rtl::ResourceString rsMulRenNoTempName{"ulng.rsmulrennotempname",
                                                    "No free temporary name could be found in \"%s\"."};
inline const rtl::ResourceString rsMulRenWrongLinesNumber{"ulng.rsmulrenwronglinesnumber",
                                                          "File contains wrong number of lines: %d, should be %d!"};
inline const rtl::ResourceString rsMulRenFileExists{"ulng.rsmulrenfileexists", "File \"%s\" exists. Overwrite it?"};

inline const rtl::ResourceString rsMulRenOldFileName{"ulng.rsmulrenoldfilename", "Old File Name"};
inline const rtl::ResourceString rsMulRenNewFileName{"ulng.rsmulrennewfilename", "New File Name"};
inline const rtl::ResourceString rsMulRenFilePath{"ulng.rsmulrenfilepath", "File Path"};

inline const rtl::ResourceString rsMulRenLastPreset{"ulng.rsmulrenlastpreset", "[The last used]"};
inline const rtl::ResourceString rsMulRenPromptNewPresetName{"ulng.rsmulrenpromptnewpresetname", "Save preset as"};
inline const rtl::ResourceString rsMulRenDefaultPresetName{"ulng.rsmulrendefaultpresetname", "Preset name"};
inline const rtl::ResourceString rsMulRenPromptForSavedPresetName{"ulng.rsmulrenpromptforsavedpresetname",
                                                                  "Enter new preset name"};
inline const rtl::ResourceString rsMulRenPresetAlreadyExists{"ulng.rsmulrenpresetalreadyexists",
                                                             "Preset \"%s\" already exists. Overwrite?"};
inline const rtl::ResourceString rsMulRenPresetNameExists{"ulng.rsmulrenpresetnameexists",
                                                          "Preset name already exists. Overwrite?"};
inline const rtl::ResourceString rsMulRenDeletePreset{"ulng.rsmulrendeletepreset",
                                                      "Are you sure you want to delete preset \"%s\"?"};
inline const rtl::ResourceString rsMulRenPresetModified{"ulng.rsmulrenpresetmodified",
                                                        "\"%s\" preset has been modified."};
inline const rtl::ResourceString rsMulRenSaveModifiedPreset{"ulng.rsmulrensavemodifiedpreset",
                                                            "Do you want to save it now?"};
inline const rtl::ResourceString rsMulRenSortingPresets{"ulng.rsmulrensortingpresets", "Sorting presets"};

// Where the windows keep their presets: the main configuration, the saving of its file, and the
// settings; start-up gives them. Without a configuration the presets live only in the window.
void SetMultiRenameStore(foundation::TXmlConfig* config, std::function<void()> saveFile,
                         config::TMainSettings* settings, config::THistories* histories = nullptr);
bool HasMultiRenameStore() noexcept;

// What "Configuration" opens (the options window on the tool's page); start-up gives it.
void SetMultiRenameConfiguration(std::function<void()> show);
bool HasMultiRenameConfiguration() noexcept;

// The 44 commands of the window, in the order of their table.
const std::vector<std::string>& MultiRenameCommandNames();
// The window's commands under "MultiRename" for the hot-key page and file; start-up calls it once.
void RegisterMultiRenameCommands();

// The local file system for the run: moves through the file-system call table, never replacing a file
// unless the user agrees to the question.
class TLocalRenameFileSystem : public IRenameFileSystem
{
public:
    bool Exists(const std::string& path) override;
    TMoveOutcome Move(const std::string& from, const std::string& to, bool mayAskToReplace) override;
    // The answer to "exists, overwrite?": Yes, No (skip) or Abort. Default: a message box.
    std::function<TMoveOutcome(const std::string& path)> askReplace;

private:
    bool m_replaceAll = false;
};

class TfrmMultiRename
    : public controls::TAloneForm
    , public controls::TFormCommandsHost
{
public:
    TfrmMultiRename(filesources::IFileSourceRef fileSource, std::unique_ptr<filesources::TFiles> files,
                    std::string presetName);
    ~TfrmMultiRename() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }
    // The commands by name ("cm_Rename") with "key=value" parameters, through the command table, so
    // that a disabled action runs nothing.
    using TFormCommandsHost::ExecuteCommand;
    commands::TCommandExecResult ExecuteCommand(std::string_view command) { return ExecuteCommand(command, {}); }
    // What the command table runs for each of the 44 commands.
    void RunCommand(std::string_view command, const commands::TCommandParams& params);
    // Whether the command's action is enabled now (the preset commands depend on the box).
    bool CommandEnabled(std::string_view command) const;
    framework::Action* ActionOf(std::string_view command) const;
    void cm_ResetAll(bool refreshCommands = true);
    void cm_Rename();
    void cm_Close();
    void cm_ClearNameMask();
    void cm_ClearExtMask();
    void cm_LoadNamesFromClipboard();
    void cm_LoadNamesFromFile();
    // The loaded or current names (`newNames`: the new names) into a temporary file the editor opens;
    // after the wait dialog's OK they are the loaded names.
    void cm_EditNames(bool newNames);
    void cm_ViewRenameLogFile();
    void cm_InvokeEditor();
    // One name per file, else the error box and nothing changes.
    bool SetLoadedNames(std::vector<std::string> names);
    // Text into the name (0) or extension (1) mask: over the selection, else at the caret.
    void InsertMaskText(const std::string& text, int target);

    void RefreshPreview();

    // Presets.
    void cm_LoadPreset(const std::vector<std::string>& params);
    void cm_SavePreset();
    void cm_SavePresetAs(const std::vector<std::string>& params);
    void cm_RenamePreset();
    void cm_DeletePreset(const std::vector<std::string>& params);
    void cm_SortPresets();
    void cm_DropDownPresetList();
    void FillPresetsList(const std::string& select);
    void StorePreset(const std::string& name);
    bool CanLeaveModifiedPreset();
    void SetPresetSavedState(bool saved);
    const TMultiRenamePresets& Presets() const noexcept { return m_presets; }

    // The token menus: group 0 name, 1 extension, 2 counter, 3 date, 4 time, 5 plug-ins; target 0 the
    // name mask, 1 the extension mask.
    void FillMaskGroupMenu(framework::MenuItem& menu, int target, int group);
    void ShowMaskGroupMenu(int target, int group);
    // The full name (0) or extension (1) mask menu: in a menu item with that item's command first.
    void FillNameMaskMenu(framework::MenuItem& menu, int target, bool asSubmenu);
    void FillPresetsMenu(framework::MenuItem& menu, bool asSubmenu);
    framework::ActionList* actList;
    framework::MainMenu* mmMainMenu;
    framework::PopupMenu* pmDynamicMasks;
    framework::PopupMenu* pmFloatingMainMaskMenu;
    framework::PopupMenu* pmPathToBeRelativeToHelper;
    framework::PopupMenu* pmPresets;
    // How a menu pops up; a test replaces it to look at the menu instead.
    std::function<void(framework::PopupMenu& menu, framework::Control& at)> popupMenu;
    framework::PopupMenu* pmEditDirect;
    // Asks for the names file; a test answers instead of the open dialog.
    std::function<bool(std::string& fileName)> askNamesFile;
    // The wait dialog while the editor has the names; a test answers instead.
    std::function<bool(const std::string& fileName)> waitForEditor;
    const filesources::TFiles& Files() const noexcept { return *m_files; }
    // Lines written by the last run's log, for the tests.
    const std::vector<std::string>& LastLogLines() const noexcept { return m_lastLog; }
    TNewNameInputs Inputs() const;

    framework::StringGrid* StringGrid;
    framework::ComboBox* cbName;
    framework::ComboBox* cbExt;
    framework::ComboBox* cbNameMaskStyle;
    framework::ComboBox* cmbExtensionStyle;
    framework::Edit* edFind;
    framework::Edit* edReplace;
    framework::CheckBox* cbRegExp;
    framework::CheckBox* cbCaseSens;
    framework::CheckBox* cbRepExt;
    framework::CheckBox* cbUseSubs;
    framework::CheckBox* cbOnlyFirst;
    framework::Edit* edPoc;
    framework::Edit* edInterval;
    framework::ComboBox* cmbxWidth;
    framework::CheckBox* cbLog;
    framework::CheckBox* cbLogAppend;
    framework::Edit* fneRenameLogFileFilename;
    framework::Button* btnAnyNameMask;
    framework::Button* btnAnyExtMask;
    framework::Button* btnPresets;
    framework::Button* btnRelativeRenameLogFile;
    framework::Button* btnViewRenameLogFile;
    framework::Button* btnConfig;
    framework::Button* btnEditor;
    framework::Button* btnRestore;
    framework::Button* btnRename;
    framework::Button* btnClose;
    framework::GroupBox* gbMaska;
    framework::GroupBox* gbFindReplace;
    framework::GroupBox* gbCounter;
    framework::GroupBox* gbPresets;
    framework::ComboBox* cbPresets;

    // The run's file system; the local one unless a test puts another.
    std::unique_ptr<IRenameFileSystem> renameFileSystem;

private:
    void BuildControls();
    void BuildActions();
    void BuildMenus();
    void RestoreSession();
    void SaveSession();
    void GridKeyDown(std::uint16_t& key, unsigned modifiers);
    void SwapFiles(int rowA, int rowB);
    void InsertFileFunction(const std::string& text);
    void ApplyPreset(const TMultiRenamePreset& preset);
    TMultiRenamePreset PresetFromControls(const std::string& name) const;
    void SavePresets();
    void Edited();
    void UpdatePresetCommands();
    void UpdateLogControls();
    void WriteLog(const std::vector<std::string>& lines);
    std::string LogFileName() const;

    filesources::IFileSourceRef m_fileSource;
    std::unique_ptr<filesources::TFiles> m_files;
    std::string m_presetName;
    std::vector<std::string> m_loadedNames;
    std::unique_ptr<TMultiRenameRegExpr> m_regExpr;
    TNewNameContext m_context;
    std::vector<std::string> m_lastLog;
    TMultiRenamePresets m_presets;
    TMultiRenamePresets m_presetsBaseline; // as loaded or last saved, for merging
    bool m_filling = false;
    foundation::TIniPropStorageEx* m_sessionStorage = nullptr;
    int m_dragRow = -1;
    bool m_dragging = false;
};

// The stored configuration (null without a store) and the preset a window starts with by the launch
// setting.
foundation::TXmlConfig* StoreConfig() noexcept;
const config::TMainSettings* StoreSettings() noexcept;
config::THistories* StoreHistories() noexcept;
std::string LaunchPreset(const TMultiRenamePresets& presets);

// Opens the window for the files of the source (the list is handed over and `files` is empty after)
// without waiting.
bool ShowMultiRenameForm(const filesources::IFileSourceRef& fileSource, std::unique_ptr<filesources::TFiles>& files,
                         const std::string& presetName = {});

} // namespace multirename
