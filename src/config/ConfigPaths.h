// Where the program finds itself and keeps its settings: the program folder, the configuration folder
// in one of three layouts (named on the command line, the portable "settings" folder beside the
// executable, or per user), the dependent cache, language, icon and highlighter folders, the
// environment variables that hand them to child processes, the move of an old portable layout, and
// the early settings file read before the main configuration exists. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace config
{

// Folders end with '\' except the cache folders.
inline std::string ExeFileName;
inline std::string ExePath;
inline std::string GlobalConfigDir;
// The "config-dir" option, quotes removed; made absolute by UpdateConfigPaths.
inline std::string CmdLineConfigDir;
inline std::string ConfigDir;
inline std::string CacheDir;
inline std::string ThumbnailCacheDir;
inline std::string LanguageDir;
inline std::string PixmapsDir;
inline std::string HighlightersDir;
inline std::string EarlyConfigFileName;

constexpr const char* kMainConfigFileName = "ravlen.xml";
constexpr const char* kPortableMarkerName = "ravlen.inf";
constexpr const char* kHotlistFileName = "localconfig.xml";
constexpr const char* kExtAssocFileName = "extassoc.xml";

// The executable's own file (links resolved); the overload takes the name as started, for tests that
// play a program in another folder.
void InitProgramPaths();
void InitProgramPaths(const std::string& exeFileName);

// Moves the configuration files of the old portable layout (settings beside the executable, marked by
// "ravlen.inf" there) into the "settings" folder. Files that cannot be moved stay.
void MoveConfigToGlobalFolder();

// The early settings file of the process's command line, or of `arguments` (the program name first).
std::string GetEarlyConfigFileName();
std::string GetEarlyConfigFileName(const std::vector<std::string>& arguments);
// Reads "SplashForm" into gSplashForm when the file exists; a missing or unreadable file changes
// nothing.
void LoadEarlyConfig();
void LoadEarlyConfig(const std::vector<std::string>& arguments);
// Raises when the file cannot be written.
void SaveEarlyConfig();

// A "config-dir" value as the configuration folder uses it: relative values are taken from the
// program's current folder, "." and ".." resolved.
std::string MakeConfigDirAbsolute(const std::string& folder);

// Decides ConfigDir and the folders that depend on it, then exports the environment.
void UpdateConfigPaths();
// Exports NAVIGATOR_INI, RV_CONFIG_PATH and NAVIGATOR_INI_PATH for ConfigDir, and hands the program
// and configuration folders to the path variables.
void SetConfigEnvironment();

} // namespace config
