/*
 * Fills the shared path variables in steps that build on one another: InitProgramPaths first,
 * because ExePath and GlobalConfigDir feed the rest, then MoveConfigToGlobalFolder, which can
 * bring the portable marker into the settings folder, then the choice of the configuration folder.
 * That choice is made in two places with the same priority (command line, portable marker,
 * per-user folder): GetEarlyConfigFileName makes it from the arguments, UpdateConfigPaths from
 * CmdLineConfigDir. Change the priority in both, or the early file and the main configuration end
 * up in different folders.
 */
#include "config/ConfigPaths.h"

#include "config/GlobalSettings.h"
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/UserFolders.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"

namespace config
{

namespace
{

std::string WithTrailingDelimiter(std::string folder)
{
    // An empty folder stays empty: a lone "\" would name the root of the current drive instead of
    // nothing.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

std::string Unquoted(std::string text)
{
    // The length check keeps a lone quote as it is; one character would otherwise count as both
    // the opening and the closing quote.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

std::string AppFileName(std::string_view extension)
{
    return std::string(foundation::GetAppName()) + std::string(extension);
}

} // namespace

void InitProgramPaths()
{
    InitProgramPaths(foundation::GetModuleFileOfAddress(nullptr));
}

void InitProgramPaths(const std::string& exeFileName)
{
    ExeFileName = exeFileName;
    // The application name is fixed (foundation::GetAppName), whatever the executable is called.
    const std::string resolved = foundation::ResolveLinkChain(ExeFileName);
    // When the links cannot be resolved to a name, the name as started stays in use.
    if (!resolved.empty())
        ExeFileName = resolved;
    ExePath = foundation::ExtractDirPart(ExeFileName);
    // Names are appended straight to ExePath, so it has to keep its trailing delimiter: "C:\App\"
    // gives "C:\App\settings\".
    GlobalConfigDir = ExePath + "settings\\";
}

void MoveConfigToGlobalFolder()
{
    if (!foundation::FileExists(ExePath + kPortableMarkerName))
        return;
    if (!foundation::DirectoryExists(GlobalConfigDir) && !foundation::ForceDirectories(GlobalConfigDir))
        return;

    // Only the program folder itself is looked at: a name found in a sub-folder would name a file of
    // the program folder that the top-level listing finds anyway.
    const foundation::TMaskList masks("*.cache;*.cfg;*.err;*.json;*.inf;*.ini;*.scf;*.txt;*.xml", ";", 0);
    // The names are collected first and moved after the search is closed, so that the moves do not
    // change the folder while it is being listed.
    std::vector<std::string> names;
    foundation::TSearchRecEx rec;
    if (foundation::FindFirst(ExePath + "*", 0, rec) == 0)
    {
        do
        {
            if ((rec.Attr & FILE_ATTRIBUTE_DIRECTORY) == 0 && masks.Matches(rec.Name))
                names.push_back(rec.Name);
        } while (foundation::FindNext(rec) == 0);
    }
    foundation::FindClose(rec);

    for (const std::string& name : names)
    {
        // These two match the masks but have to stay beside the executable.
        if (foundation::FileNamesEqual(name, "rvupdater.ini") ||
            foundation::FileNamesEqual(name, "ravlen.visualelementsmanifest.xml"))
            continue;
        // A failed move is passed over and the loop goes on. The marker itself matches "*.inf", so
        // once it has moved, the check at the top ends later calls and UpdateConfigPaths finds it
        // in the settings folder.
        foundation::RenameFile(ExePath + name, GlobalConfigDir + name);
    }
}

std::string MakeConfigDirAbsolute(const std::string& folder)
{
    std::string result = folder;
    // With the current folder "C:\Work\Bin", the value "..\cfg" is joined to "C:\Work\Bin\..\cfg"
    // and then resolves to "C:\Work\cfg".
    if (foundation::ClassifyPath(result) != foundation::PathKind::Absolute)
        result = WithTrailingDelimiter(foundation::GetCurrentDir()) + result;
    return foundation::ResolveDotSegments(result);
}

std::string GetEarlyConfigFileName()
{
    return GetEarlyConfigFileName(foundation::detail::ProcessArguments());
}

std::string GetEarlyConfigFileName(const std::vector<std::string>& arguments)
{
    // Once UpdateConfigPaths has made the option absolute, that form counts: the program's current
    // folder moves with the panels, and a relative option must keep naming the folder it named at start.
    std::string folder = CmdLineConfigDir;
    if (folder.empty())
    {
        constexpr std::string_view kOption = "--config-dir=";
        // Argument 0 is the program name. The first matching argument wins; the match is
        // case-sensitive and the value must follow "=" in the same argument.
        for (size_t i = 1; i < arguments.size(); ++i)
        {
            if (arguments[i].compare(0, kOption.size(), kOption) == 0)
            {
                // An option with an empty value leaves the folder empty, so the choice falls
                // through to the portable and per-user layouts.
                folder = Unquoted(arguments[i].substr(kOption.size()));
                break;
            }
        }
    }
    if (!folder.empty())
        return WithTrailingDelimiter(MakeConfigDirAbsolute(folder)) + AppFileName(".cfg");
    if (foundation::FileExists(GlobalConfigDir + AppFileName(".inf")))
        return GlobalConfigDir + AppFileName(".cfg");
    return WithTrailingDelimiter(foundation::GetRoamingAppDataDir()) + AppFileName(".cfg");
}

void LoadEarlyConfig()
{
    LoadEarlyConfig(foundation::detail::ProcessArguments());
}

void LoadEarlyConfig(const std::vector<std::string>& arguments)
{
    // Set even when the file does not exist, so the variable names the place that was looked at.
    EarlyConfigFileName = GetEarlyConfigFileName(arguments);
    if (!foundation::FileExists(EarlyConfigFileName))
        return;
    try
    {
        rtl::TStringList list;
        list.LoadFromFile(EarlyConfigFileName);
        bool value = gSplashForm;
        if (rtl::TryStrToBool(list.Values("SplashForm"), value))
            gSplashForm = value;
    }
    catch (const std::exception&)
    {
        // An unreadable file counts as absent: the splash stays as it was.
    }
}

void SaveEarlyConfig()
{
    EarlyConfigFileName = GetEarlyConfigFileName();
    // On a first save the per-user or named folder may not exist yet.
    foundation::ForceDirectories(foundation::ExtractDirPart(EarlyConfigFileName));
    rtl::TStringList list;
    list.Add(std::string("SplashForm") + list.NameValueSeparator() + (gSplashForm ? "-1" : "0"));
    list.SaveToFile(EarlyConfigFileName);
}

void SetConfigEnvironment()
{
    const std::string folder = foundation::StripTrailingDelimiter(ConfigDir);
    foundation::SetEnvVar("NAVIGATOR_INI", ConfigDir + kMainConfigFileName);
    foundation::SetEnvVar("RV_CONFIG_PATH", folder);
    foundation::SetEnvVar("NAVIGATOR_INI_PATH", folder);
    foundation::SetPathVariableFolders(ExePath, ConfigDir);
}

void UpdateConfigPaths()
{
    if (!CmdLineConfigDir.empty())
    {
        CmdLineConfigDir = MakeConfigDirAbsolute(CmdLineConfigDir);
        // The result may still lack its trailing delimiter, which is added further down.
        ConfigDir = CmdLineConfigDir;
    }
    else if (foundation::FileExists(GlobalConfigDir + kPortableMarkerName))
        ConfigDir = GlobalConfigDir;
    else
    {
        ConfigDir = foundation::GetRoamingAppDataDir();
        if (ConfigDir.empty())
        {
            foundation::LogDebug("Warning: Cannot get user config directory.");
            // Without a per-user folder the settings folder serves as a fallback, which also puts
            // the cache beside the program.
            ConfigDir = GlobalConfigDir;
        }
    }

    // The portable and fallback branches copy GlobalConfigDir itself, so comparing the plain texts
    // is enough to recognise them.
    if (ConfigDir != GlobalConfigDir)
        CacheDir = foundation::GetUserDataDir();
    else
        CacheDir = ExePath + "cache";

    foundation::LogDebug("Executable directory: ", ExePath);
    foundation::LogDebug("Configuration directory: ", ConfigDir);
    foundation::LogDebug("Global configuration directory: ", GlobalConfigDir);

    // Must come before SetConfigEnvironment, which appends the main file name directly to
    // ConfigDir.
    ConfigDir = WithTrailingDelimiter(ConfigDir);
    LanguageDir = ExePath + "language\\";
    PixmapsDir = ExePath + "pixmaps\\";
    HighlightersDir = ExePath + "highlighters\\";
    ThumbnailCacheDir = CacheDir + "\\thumbnails";

    SetConfigEnvironment();
    foundation::SetEnvVar("NAVIGATOR_EXE", ExeFileName);
    foundation::SetEnvVar("NAVIGATOR_DRIVE", foundation::GetRootOfPath(ExePath));
    foundation::SetEnvVar("NAVIGATOR_PATH", foundation::StripTrailingDelimiter(ExePath));
}

} // namespace config
