// Exchange with another two-panel file manager installed beside us: where its files are, whether they
// exist and it is closed, the text form of its INI values, its path variables and section
// redirection. Its directory menu and tool bars are read and written through this.
#pragma once

#include "config/ConfigFiles.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace config
{

struct TMainSettings;
class TDirectoryHotlist;

inline const foundation::ResourceString rsMsgQZCannotFindExecutable{
    "ulng.rsmsgqzcannotfindexecutable", "Error! Cannot find the QZ configuration executable:\n%s"};
inline const foundation::ResourceString rsMsgQZCannotFindConfigFile{
    "ulng.rsmsgqzcannotfindconfigfile", "Error! Cannot find the QZ configuration file:\n%s"};
inline const foundation::ResourceString rsMsgQZCannotFindBarFile{"ulng.rsmsgqzcannotfindbarfile",
                                                                 "Cannot find reference to default bar file"};
inline const foundation::ResourceString rsMsgQZCannotFindToolbarFolder{
    "ulng.rsmsgqzcannotfindtoolbarfolder", "Error! Cannot find the desired wanted QZ toolbar output folder:\n%s"};
inline const foundation::ResourceString rsMsgQZStillRunning{
    "ulng.rsmsgqzstillrunning",
    "Error! QZ is still running but it should be closed for this operation.\nClose it and press OK or press CANCEL "
    "to abort."};

// The other manager's main window class, and the property that marks our own top-level windows,
// which carry the same class name.
inline constexpr const char* kForeignMainWindowClass = "TQZ_MAIN";
inline constexpr const char* kOwnWindowProperty = "WinControlRV";
// What the main bar file is before it was found, and the "not present" default of INI reads.
inline constexpr std::string_view kForeignNotPresent = ":-<#/?*+*?\\#>-:";
// A chain of redirected sections longer than this is taken as damaged.
constexpr int kMaxRedirectSteps = 8;

// A value read from the other manager's INI files as UTF-8: a byte-order mark makes it UTF-8,
// anything else that isn't pure ASCII is in the system's ANSI code page.
std::string ReadForeignIniText(std::string_view value);
// The form to write: ASCII as it is, anything else as UTF-8 behind a byte-order mark.
std::string EncodeForeignIniText(std::string_view text);

// The three settings of "QZSection"; each may hold %-variables.
struct TForeignManagerSettings
{
    std::string executableFilename;
    std::string configFilename;
    std::string toolbarPath;
};
TForeignManagerSettings ForeignManagerSettingsFrom(const TMainSettings& settings);

// What the checks show and ask. Errors and the question default to the configuration's dialogs
// (ConfigDialogServices), the running test to the system's windows (none natively).
struct TForeignManagerServices
{
    std::function<void(const std::string& text)> error;
    // OK (true) or Cancel (false).
    std::function<bool(const std::string& text)> askRetry;
    std::function<bool()> isForeignManagerRunning;
    // On while a long export runs.
    std::function<void(bool busy)> setBusyCursor;
};

// Opens the options window at its miscellaneous page, where the three settings are edited. The options
// dialog installs it; until then the call does nothing.
void SetShowMiscOptionsPage(std::function<void()> show);
void ShowMiscOptionsPage();
// Whether the options dialog installed it (the start-up check).
bool HasShowMiscOptionsPage();

// True when a top-level window of class "TQZ_MAIN" exists without the property "WinControlRV"
// (Windows; false natively).
bool IsForeignManagerRunning();

class TForeignManager
{
public:
    // `ownConfigDir` and `ownProgramDir` are our configuration and program folders.
    TForeignManager(IConfigFiles& files, TForeignManagerSettings settings, std::string ownConfigDir,
                    std::string ownProgramDir, TForeignManagerServices services = {});

    IConfigFiles& Files() const noexcept { return m_files; }
    // The settings expanded to full paths.
    std::string ExecutableFile() const;
    std::string ConfigFile() const;
    std::string ToolbarPath() const;

    std::string ReplaceForeignPathVariables(std::string_view text) const;
    std::string ReplaceOwnPathVariables(std::string_view text) const;

    // The file whose `section` holds the section's content, following "RedirectSection" values; a
    // chain stops at a file it has seen already, or after kMaxRedirectSteps, at the last new file.
    std::string ResolveRedirectSection(const std::string& iniFileName, std::string_view section) const;

    // The other manager's main tool-bar file, or "". Sets the export icon size.
    std::string FindForeignMainBarFile();
    // Shows the first failure and opens the options at their miscellaneous page then.
    bool CheckForeignManagerFiles();
    // The files check, then waits while the other manager runs; false on Cancel.
    bool CheckForeignManagerReady();

    const std::string& MainBarFile() const noexcept { return m_mainBarFile; }
    int32_t ExportIconSize() const noexcept { return m_exportIconSize; }

    // The INI file as it is on disk (empty when missing); raises rtl::EFOpenError when it can't be read.
    std::unique_ptr<rtl::TMemIniFile> OpenIni(const std::string& fileName) const;
    // Writes the INI file whole; false on failure.
    bool SaveIni(const rtl::TMemIniFile& ini) const;

    const TForeignManagerServices& Services() const noexcept { return m_services; }

private:
    IConfigFiles& m_files;
    TForeignManagerSettings m_settings;
    std::string m_ownConfigDir;
    std::string m_ownProgramDir;
    TForeignManagerServices m_services;
    std::string m_mainBarFile{kForeignNotPresent};
    int32_t m_exportIconSize = 32;
};

// The manager over the real files, our configuration and program folders and the settings (Windows):
// what the options pages make for an exchange.
TForeignManager SystemForeignManager(const TMainSettings& settings, TForeignManagerServices services = {});

// What the hot list's options page runs: the readiness check, then the exchange with the directory
// menu of the other manager's main INI file. The export answers false when the check failed or the
// file could not be written; the import -1 when the check failed, else the entries it added.
bool ExportHotlistToForeignManager(const TDirectoryHotlist& hotlist, TForeignManager& manager, bool replace);
ptrdiff_t ImportHotlistFromForeignManager(TDirectoryHotlist& hotlist, TForeignManager& manager);

} // namespace config
