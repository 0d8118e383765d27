// The load and save chain of the configuration: finding and opening the main file in its layout,
// reading it and the companion files in named steps whose errors are collected and shown once, and
// writing them back, with the move between the portable and the per-user layout. Main thread only.
#pragma once

#include "config/ColorThemes.h"
#include "config/ConfigFiles.h"
#include "config/ConfigKeys.h"
#include "config/DirectoryHotlist.h"
#include "config/FavoriteTabs.h"
#include "config/FileAssociations.h"
#include "config/FileColors.h"
#include "config/Histories.h"
#include "config/MainConfig.h"
#include "foundation/JsonConfig.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "main/hotkeys/HotkeyManager.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace config
{

inline const foundation::ResourceString rsMsgErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};
inline const foundation::ResourceString rsMsgErrERead{"ulng.rsmsgerreread", "Error reading from file"};
inline const foundation::ResourceString rsMsgInvalidFormatOfConfigurationFile{
    "ulng.rsmsginvalidformatofconfigurationfile", "Invalid format of configuration file"};
inline const foundation::ResourceString rsMsgErrorLoadingConfiguration{"ulng.rsmsgerrorloadingconfiguration",
                                                                       "Error when loading configuration"};
inline const foundation::ResourceString rsDlgButtonContinue{"ulng.rsdlgbuttoncontinue", "&Continue"};
inline const foundation::ResourceString rsDlgButtonExitProgram{"ulng.rsdlgbuttonexitprogram", "E&xit program"};
inline const foundation::ResourceString rsMsgErrorSavingConfiguration{
    "ulng.rsmsgerrorsavingconfiguration", "The configuration could not be saved completely:"};
inline const foundation::ResourceString rsMsgNoWriteAccessToConfigDir{
    "ulng.rsmsgnowriteaccesstoconfigdir", "The configuration is not saved: the folder %s cannot be written."};
inline const foundation::ResourceString rsMsgCannotSwitchLayout{"ulng.rsmsgcannotswitchlayout",
                                                                "The configuration could not be moved to %s: %s"};

constexpr const char* kHotlistFile = "localconfig.xml";
constexpr const char* kColorsFile = "colors.json";
constexpr const char* kHistoryFile = "history.xml";
constexpr const char* kDefaultHotkeyFile = "shortcuts.scf";

// The questions and messages of the chain. The real dialogs plug in here; until they do (and in
// headless runs) a question reads as closed without an answer and a message goes to the debug log.
struct TConfigDialogServices
{
    // A modal warning with the caption, the text and the buttons; the index of the button pressed,
    // -1 when the box was closed otherwise.
    std::function<int(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
                      int defaultButton, int cancelButton)>
        question;
    // A modal error box with one OK button.
    std::function<void(const std::string& text)> error;
};
void SetConfigDialogServices(TConfigDialogServices services);
const TConfigDialogServices& ConfigDialogServices();

// The folders the chain works in: the paths module's variables on Windows, plain values in tests.
struct ConfigLocation
{
    std::string globalConfigDir; // the portable "settings" folder, with its trailing separator
    std::string configDir;       // the folder in use, with its trailing separator
    std::string cmdLineConfigDir;
    std::string exePath;
};

// What the chain calls of its neighbours; any may be empty. Loaders and savers raise on failure.
struct ConfigChainHooks
{
    // Decides ConfigDir afresh (after the portable marker changed) and exports the environment.
    std::function<void(ConfigLocation&)> updateConfigPaths;
    std::function<void(const ConfigLocation&)> setConfigEnvironment;
    std::function<void()> saveEarlyConfig;
    // Once the configuration folder is final: the crash-report file and the system's defaults.
    std::function<void(const ConfigLocation&)> initErrorLogOptions;
    std::function<void(const std::string& fileName)> loadHotkeys;
    std::function<void(const std::string& fileName)> saveHotkeys;
    // The owners of sections inside the main document.
    MainConfigOwners owners;
    // The colors.json records of the owners that keep colours per theme (column sets), after the
    // themes' own; the save hook runs before the file is written.
    std::function<void(const json::Value& root)> loadThemeColors;
    std::function<void(json::Value& root)> saveThemeColors;
    // Unless the file's plug-in lists are of the current layout.
    std::function<void()> registerDefaultPlugins;
    // "multiarc.ini", when it exists; raises the file's errors.
    std::function<void(const std::string& fileName)> loadMultiArc;
    // Filled after the main file and the language are read.
    std::function<void()> afterMainConfigLoaded;
    // The message-box button captions from the language's strings.
    std::function<void()> loadButtonCaptions;
    // The legacy "highlighters.xml", when it exists; raises the file's errors. Its save writes it.
    std::function<void(const std::string& fileName)> loadHighlighters;
    std::function<void(const std::string& fileName)> saveHighlighters;
    // The translated names of the file functions, once the language is read.
    std::function<void()> loadFileFunctionNames;
    // Fills the special-folder list again (when "ShowOnlyValidEnv" is off).
    std::function<void()> populateSpecialDirs;
    int32_t screenPixelsPerInch = 96;
    std::string applicationTitle = "Velmora";
    std::string versionText;
};

// The global settings objects that the chain fills and writes.
struct TConfigObjects
{
    TExts exts;
    TColorExt fileColors;
    TDirectoryHotlist hotlist;
    TFavoriteTabsList favoriteTabs;
    THistories histories;
    std::vector<std::string> ignoreList;
    TColorThemes colorThemes;
    foundation::TJsonConfig colorsConfig;
};

// The paths module's folders, and the hooks that keep its variables in step with the chain and load
// and save the program's hot keys (Windows). Later subsystems fill the hooks that name them.
ConfigLocation SystemConfigLocation();
ConfigChainHooks SystemConfigChainHooks(const std::string& versionText = {});
// The program's one hot-key manager over the system's files; the hooks above make it HotMan().
hotkeys::THotKeyManager& ProgramHotKeyManager();

class TConfigChain
{
public:
    TConfigChain(IConfigFiles& files, ConfigLocation& location, ConfigChainHooks hooks = {});

    using LoadStep = std::function<bool(std::string& errors)>;
    using SaveStep = std::function<void()>;

    // False when the user chose to end the program in one of the error dialogs.
    bool InitConfiguration();
    // False when the main file exists but cannot be read; the reason is added to `errors`.
    bool OpenMainConfig(std::string& errors);
    // The date-time defaults from the user's locale, then the neighbours' part.
    void InitErrorLogOptions();
    bool LoadConfiguration();
    bool ReloadMainConfigFile();
    // Never raises. Failures are written to the debug log and told to the user once.
    void SaveConfiguration();

    bool RunConfigLoadStep(const LoadStep& step, const std::string& fileName, std::string& errors);
    void RunConfigSaveStep(const SaveStep& step, const std::string& name, std::string& errors);
    // True to go on; empties `errors`.
    bool ShowConfigErrors(std::string& errors);

    foundation::TXmlConfig* MainConfig() noexcept { return m_mainConfig.get(); }
    const ConfigLocation& Location() const noexcept { return m_location; }

    TMainSettings settings;
    TConfigObjects objects;
    bool useConfigInProgramDir = false;
    bool useConfigInProgramDirNew = false;

private:
    void AppendConfigError(std::string& errors, std::string_view message, const std::string& fileName,
                           std::string_view reason);
    void CopyDefaultConfigFiles();
    void LoadCompanionFiles(std::string& errors);
    void SwitchLayout(std::string& failures);
    void CopyConfigFolder(const std::string& from, const std::string& to, std::string& failures);
    // Raises rtl::EFCreateError with the system's reason when the file cannot be written.
    void WriteFileOrRaise(const std::string& fileName, std::string_view bytes);
    // A file that failed to load is renamed to "<name>.bak" (numbered when that exists) before a save
    // replaces it; raises when it cannot be moved, so that the save leaves it as it is.
    void MoveAsideIfDamaged(const std::string& fileName);
    void ReportSaveFailures(const std::string& failures);

    IConfigFiles& m_files;
    ConfigLocation& m_location;
    ConfigChainHooks m_hooks;
    std::unique_ptr<foundation::TXmlConfig> m_mainConfig;
    std::string m_lastSaveReport;
    // Files that exist but failed to load in this run, by the name they were loaded from.
    std::set<std::string> m_damagedFiles;
};

} // namespace config
