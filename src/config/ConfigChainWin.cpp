// The chain bound to the paths module's variables and to the system's defaults.
#include "config/ConfigChain.h"
#include "config/ConfigPaths.h"
#include "config/DefaultHotkeys.h"
#include "config/Language.h"
#include "config/MainConfig.h"
#include "config/SpecialDir.h"
#include "foundation/Exceptions.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

namespace config
{

ConfigLocation SystemConfigLocation()
{
    return {GlobalConfigDir, ConfigDir, CmdLineConfigDir, ExePath};
}

hotkeys::THotKeyManager& ProgramHotKeyManager()
{
    static TConfigHotkeyFiles files(SystemConfigFiles());
    static hotkeys::THotKeyManager manager(files, {});
    return manager;
}

ConfigChainHooks SystemConfigChainHooks(const std::string& versionText)
{
    ConfigChainHooks hooks;
    hooks.versionText = versionText;
    // Windows made from here on, and the texts the reader prepares, are in the user's language.
    hooks.owners.loadLanguage = [](const std::string& poFileName) { LoadLanguageFile(poFileName); };
    hooks.loadHotkeys = [](const std::string& fileName)
    {
        hotkeys::THotKeyManager& manager = ProgramHotKeyManager();
        hotkeys::SetHotMan(&manager);
        manager.Load(fileName);
    };
    hooks.populateSpecialDirs = []
    {
        if (TSpecialDirList* specialDirs = gSpecialDirList())
            specialDirs->PopulateSpecialDir();
    };
    hooks.saveHotkeys = [](const std::string& fileName)
    {
        if (!ProgramHotKeyManager().Save(fileName))
            throw rtl::EFCreateError("Unable to create file \"" + fileName +
                                     "\": " + SystemConfigFiles().LastErrorMessage());
    };
    hooks.updateConfigPaths = [](ConfigLocation& where)
    {
        UpdateConfigPaths();
        where.configDir = ConfigDir;
        where.cmdLineConfigDir = CmdLineConfigDir;
    };
    hooks.setConfigEnvironment = [](const ConfigLocation& where)
    {
        ConfigDir = where.configDir;
        SetConfigEnvironment();
    };
    hooks.saveEarlyConfig = [] { SaveEarlyConfig(); };
    hooks.initErrorLogOptions = [](const ConfigLocation& where)
    {
        std::string stem = ExeFileName.substr(ExeFileName.find_last_of("\\/") + 1);
        if (const size_t dot = stem.rfind('.'); dot != std::string::npos)
            stem.resize(dot);
        foundation::SetErrorFileName(where.configDir + stem + ".err");
        UINT lines = 0;
        if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
            gSystemDefaults.wheelScrollLines = static_cast<int32_t>(lines);
    };
    if (HDC screen = ::GetDC(nullptr))
    {
        hooks.screenPixelsPerInch = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    return hooks;
}

} // namespace config
