/*
 * Finds the main configuration file, loads it with its companion files into settings and objects,
 * and saves them again. InitConfiguration opens the main file, which settles the folder in
 * m_location.configDir, and only then loads everything from that folder. Each load step turns
 * exceptions into text for one question to the user and remembers the file it could not read in
 * m_damagedFiles; the first save of such a file renames it before writing. SaveConfiguration first
 * carries out a pending change of folder, then runs independent steps whose failures are gathered
 * into a single report.
 */
#include "config/ConfigChain.h"

#include "config/GlobalSettings.h"
#include "config/MainConfig.h"
#include "foundation/DebugLog.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/xml/XmlReader.h"

#include <cmath>

namespace config
{
namespace
{

// One set of services for the process, shared by all chains and created at the first call, so its
// use does not depend on the order in which globals are initialised.
TConfigDialogServices& Services()
{
    static TConfigDialogServices s_services;
    return s_services;
}

constexpr const char* kMarker = "ravlen.inf";
constexpr const char* kMainFile = "ravlen.xml";

// Keeps the trailing separator, so a file name can be appended directly: "C:\cfg\a.xml" gives
// "C:\cfg\". A bare name gives an empty string.
std::string FolderOf(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Accepts CR, LF and CR LF. Empty lines are kept, but a final line break adds none: "a\r\n\r\nb\n"
// gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // CR LF is one break; without this step the LF would yield an extra empty line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Converts a size between screen densities: 24 stored at 96 becomes 36 at 144. A stored density of
// zero or less counts as unknown and leaves the size alone.
int32_t ScaleToScreen(int32_t size, int32_t storedPixelsPerInch, int32_t screenPixelsPerInch)
{
    if (storedPixelsPerInch <= 0 || storedPixelsPerInch == screenPixelsPerInch)
        return size;
    // The product is formed in double, so it cannot overflow int32_t before the division; lround
    // rounds halves away from zero.
    return static_cast<int32_t>(std::lround(static_cast<double>(size) * screenPixelsPerInch / storedPixelsPerInch));
}

} // namespace

void SetConfigDialogServices(TConfigDialogServices services)
{
    Services() = std::move(services);
}

const TConfigDialogServices& ConfigDialogServices()
{
    return Services();
}

TConfigChain::TConfigChain(IConfigFiles& files, ConfigLocation& location, ConfigChainHooks hooks)
    : m_files(files)
    , m_location(location)
    , m_hooks(std::move(hooks))
{
    // Gives the settings usable values for code that reads them before LoadConfiguration has run.
    SetDefaultOptions(settings);
}

// False means that the start should end, normally because the user chose to exit. After a main
// file that cannot be read, the user may continue, and loading then goes on with an empty
// document.
bool TConfigChain::InitConfiguration()
{
    std::string errors;
    if (!OpenMainConfig(errors) && !ShowConfigErrors(errors))
        return false;
    // Runs after the main file is opened, because that may have moved configDir to the program
    // folder.
    InitErrorLogOptions();
    if (!LoadConfiguration())
        return false;
    // What reading the main file itself met is shown after the companion files.
    return ShowConfigErrors(errors);
}

void TConfigChain::InitErrorLogOptions()
{
    gSystemDefaults.dateTimeFormat = rtl::DefaultFormatSettings().shortDateFormat + " hh:nn:ss";
    if (m_hooks.initErrorLogOptions)
        m_hooks.initErrorLogOptions(m_location);
}

// Picks the main file in this order: the program folder if its marker or its ravlen.xml exists,
// then configDir, then an empty document that a later save creates on disk. With a folder given on
// the command line the program folder is not looked at. Once a document exists, further calls
// return true at once.
bool TConfigChain::OpenMainConfig(std::string& errors)
{
    if (m_mainConfig)
        return true;
    const auto notReadable = [this, &errors](const std::string& fileName)
    {
        // The file counts as damaged from here on, so a later save renames it instead of writing
        // over it. m_mainConfig is already set when this runs, so the next OpenMainConfig succeeds
        // with the empty document.
        m_damagedFiles.insert(fileName);
        if (!errors.empty())
            errors += "\r\n";
        errors += "Config file \"" + fileName + "\" exists but is not readable.";
        return false;
    };
    const auto loadStep = [this](const std::string& fileName)
    {
        // The returned step holds its own copy of the name but uses m_mainConfig when it runs, so
        // the document must have been created by then.
        return [this, fileName](std::string&)
        {
            LoadXmlFile(m_files, *m_mainConfig, fileName);
            return true;
        };
    };

    if (m_location.cmdLineConfigDir.empty())
    {
        const std::string globalFile = m_location.globalConfigDir + kMainFile;
        // Only the existence of the marker counts; SwitchLayout writes it without content.
        useConfigInProgramDir = m_files.FileExists(m_location.globalConfigDir + kMarker);
        if (useConfigInProgramDir || m_files.FileExists(globalFile))
        {
            m_mainConfig = std::make_unique<foundation::TXmlConfig>();
            m_mainConfig->SetFileName(globalFile);
            if (m_files.FileExists(globalFile))
            {
                if (!m_files.CanRead(globalFile))
                    return notReadable(globalFile);
                const bool loaded = RunConfigLoadStep(loadStep(globalFile), globalFile, errors);
                bool inProgramDir = false;
                xml::Element* root = m_mainConfig->GetRootNode();
                // A value stored inside the file outranks the marker. It is removed once read, so
                // that from then on the marker alone decides.
                if (loaded && m_mainConfig->TryReadBool(root, "Configuration/UseConfigInProgramDir", inProgramDir))
                {
                    useConfigInProgramDir = inProgramDir;
                    m_mainConfig->RemoveNodeAt(root, "Configuration/UseConfigInProgramDir");
                    if (!inProgramDir)
                    {
                        // The file stays behind in the program folder, so it is rewritten without
                        // the value, and the marker goes too; otherwise the next start would
                        // choose this folder again.
                        m_files.WriteFile(globalFile, m_mainConfig->SaveToString());
                        m_files.DeleteFile(m_location.globalConfigDir + kMarker);
                    }
                }
                // A file of the program folder that the per-user layout would not use is not reported.
                if (!loaded && !useConfigInProgramDir)
                    errors.clear();
                if (!useConfigInProgramDir)
                {
                    // A per-user file wins over the one just read: dropping the document lets the
                    // next block load that file instead.
                    if (m_files.FileExists(m_location.configDir + kMainFile))
                        m_mainConfig.reset();
                    else
                        // Its settings move to the per-user folder at the next save.
                        m_mainConfig->SetFileName(m_location.configDir + kMainFile);
                }
            }
        }
    }
    if (!m_mainConfig && m_files.FileExists(m_location.configDir + kMainFile))
    {
        const std::string fileName = m_location.configDir + kMainFile;
        m_mainConfig = std::make_unique<foundation::TXmlConfig>();
        m_mainConfig->SetFileName(fileName);
        useConfigInProgramDir = false;
        if (!m_files.CanRead(fileName))
            return notReadable(fileName);
        // The result is not needed: a failed step has already put its message into errors, and the
        // start goes on with the document as it is.
        RunConfigLoadStep(loadStep(fileName), fileName, errors);
    }
    if (!m_mainConfig)
    {
        m_mainConfig = std::make_unique<foundation::TXmlConfig>();
        m_mainConfig->SetFileName(m_location.configDir + kMainFile);
        useConfigInProgramDir = false;
    }
    // Both flags start equal; SaveConfiguration switches folders only when they differ.
    useConfigInProgramDirNew = useConfigInProgramDir;
    if (useConfigInProgramDir)
    {
        // The path has to change before the hook runs, as the hook is handed m_location.
        m_location.configDir = m_location.globalConfigDir;
        if (m_hooks.setConfigEnvironment)
            m_hooks.setConfigEnvironment(m_location);
    }
    const std::string mainFile = m_location.configDir + kMainFile;
    if (m_files.FileExists(mainFile) && !m_files.CanWrite(mainFile))
        foundation::LogDebug("Warning: Config file \"", mainFile,
                             "\" is not accessible for writing. Configuration will not be saved.");
    // WriteFileOrRaise creates no folders, so the folder is made here, before anything is saved
    // into it.
    if (!m_files.DirectoryExists(m_location.configDir))
        m_files.ForceDirectories(m_location.configDir);
    return true;
}

// Can run again after the start: settings and objects go back to their defaults first, so entries
// of an earlier load do not pile up.
bool TConfigChain::LoadConfiguration()
{
    std::string errors;
    if (!OpenMainConfig(errors))
        return false;
    const std::string& dir = m_location.configDir;
    foundation::LogDebug("Loading configuration from ", dir);

    SetDefaultOptions(settings);
    objects.exts.Clear();
    objects.fileColors.Clear();
    objects.hotlist.Clear();
    objects.favoriteTabs.Clear();
    objects.histories = THistories();
    objects.ignoreList.clear();
    if (!m_mainConfig)
    {
        foundation::LogDebug("Error: No config created.");
        return false;
    }
    std::vector<std::string> unusable;
    // Hands over pointers into objects and the hooks, so the main file fills them directly;
    // unusable collects the values that were refused.
    MainConfigContext context{&m_files,
                              dir,
                              m_hooks.versionText,
                              &objects.colorThemes,
                              &objects.fileColors,
                              &objects.hotlist,
                              &objects.favoriteTabs,
                              &m_hooks.owners,
                              &unusable};
    LoadMainConfig(*m_mainConfig, settings, context);
    if (!unusable.empty())
    {
        // Refused values are reported with the other errors and do not stop the load.
        if (!errors.empty())
            errors += "\r\n";
        errors += "Config file \"" + m_mainConfig->FileName() + "\" has values the program cannot use; their " +
                  "defaults are taken:";
        for (const std::string& value : unusable)
            errors += "\r\n  " + value;
    }

    // The settings that the early units read as process-wide variables.
    gShowOnlyValidEnv = settings.miscellaneousShowOnlyValidEnv;
    gShowPathInPopup = settings.miscellaneousShowPathInPopup;

    // The context must be set before LoadFromFile, and it points to settings, which LoadMainConfig
    // has filled by now.
    objects.favoriteTabs.SetContext({&m_files, dir, &settings, nullptr});
    objects.favoriteTabs.LoadFromFile();
    if (settings.pluginsVersion != kPluginsVersion && m_hooks.registerDefaultPlugins)
        m_hooks.registerDefaultPlugins();

    // Sizes were stored at the density of the screen that saved them.
    const int32_t stored = settings.iconsPixelsPerInch;
    // All four sizes share one stored density. With 96 stored and a screen at 192, a size of 16
    // becomes 32.
    const int32_t screen = m_hooks.screenPixelsPerInch;
    for (int32_t* size : {&settings.iconsSize, &settings.iconsDiskSize, &settings.layoutButtonBarIconSize,
                          &settings.layoutButtonBarButtonHeight})
        *size = ScaleToScreen(*size, stored, screen);
    // Recorded with the scaled sizes, so that saving and loading again on the same screen does not
    // scale them twice.
    settings.iconsPixelsPerInch = screen;
    // The Next values are copied after the scaling, so they start equal to the values in use.
    settings.iconsShowModeNext = settings.iconsShowMode;
    settings.iconsSizeNext = settings.iconsSize;
    settings.iconsShowInMenusSizeNext = settings.iconsShowInMenusSize;

    // Comes before the companion files, since multiarc.ini is among the files loaded there.
    CopyDefaultConfigFiles();
    LoadCompanionFiles(errors);
    if (m_hooks.loadFileFunctionNames)
        m_hooks.loadFileFunctionNames();
    // Hidden entries of the special folders come back when the user wants every one shown.
    if (!settings.miscellaneousShowOnlyValidEnv && m_hooks.populateSpecialDirs)
        m_hooks.populateSpecialDirs();
    if (m_hooks.afterMainConfigLoaded)
        m_hooks.afterMainConfigLoaded();
    return ShowConfigErrors(errors);
}

void TConfigChain::CopyDefaultConfigFiles()
{
    const std::string defaults = m_location.exePath + "default\\";
    const std::string& dir = m_location.configDir;
    // An existing pixmaps.txt stays even if it is empty, whereas an empty multiarc.ini is replaced
    // by the default one.
    if (!m_files.FileExists(dir + "pixmaps.txt"))
        m_files.CopyFileReplacing(defaults + "pixmaps.txt", dir + "pixmaps.txt");
    if (m_files.FileSize(dir + "multiarc.ini") <= 0)
        m_files.CopyFileReplacing(defaults + "multiarc.ini", dir + "multiarc.ini");
}

// Loads the files beside the main one. Each has a step of its own, so a damaged file adds its
// message to errors and the rest still load.
void TConfigChain::LoadCompanionFiles(std::string& errors)
{
    const std::string& dir = m_location.configDir;

    const std::string localConfig = dir + kHotlistFile;
    RunConfigLoadStep(
        [&](std::string&)
        {
            if (!m_files.FileExists(localConfig))
                return true;
            foundation::TXmlConfig document;
            LoadXmlFile(m_files, document, localConfig);
            // Without this node the hotlist keeps what it already holds, which may have come from
            // the main file.
            if (document.LocateNode(document.GetRootNode(), "DirectoryHotList", false) != nullptr)
                objects.hotlist.LoadFromConfig(document, document.GetRootNode());
            return true;
        },
        localConfig, errors);

    std::string extAssocError;
    // This loader reports by result and text, not by exception, so its message is added here by
    // hand.
    if (!objects.exts.LoadFromFile(m_files, dir, extAssocError))
    {
        if (!errors.empty())
            errors += "\r\n\r\n";
        errors += rsMsgErrERead.Str() + ":\r\n" + extAssocError;
    }

    const std::string ignoreListFile = foundation::ExpandVariables(settings.ignoreListIgnoreListFile);
    if (m_files.FileExists(ignoreListFile))
        try
        {
            // A failed read leaves the list untouched and goes to the log alone, not into the
            // question shown to the user.
            objects.ignoreList = SplitLines(m_files.ReadFile(ignoreListFile));
        }
        catch (const std::exception& e)
        {
            foundation::LogDebug("Cannot read the ignore list ", ignoreListFile, ": ", e.what());
        }

    if (m_hooks.loadButtonCaptions)
        m_hooks.loadButtonCaptions();

    const std::string highlighters = dir + "highlighters.xml";
    if (m_files.FileExists(highlighters) && m_hooks.loadHighlighters)
        RunConfigLoadStep(
            [&](std::string&)
            {
                m_hooks.loadHighlighters(highlighters);
                return true;
            },
            highlighters, errors);

    std::string hotkeyFile = dir + settings.nameShortcutFile;
    // Falls back to the default name when the file named in the settings is missing. The hook is
    // called without a further test, even if the default file does not exist either.
    if (!m_files.FileExists(hotkeyFile))
        hotkeyFile = dir + kDefaultHotkeyFile;
    if (m_hooks.loadHotkeys && !RunConfigLoadStep(
                                   [&](std::string&)
                                   {
                                       m_hooks.loadHotkeys(hotkeyFile);
                                       return true;
                                   },
                                   hotkeyFile, errors))
    {
        // The main window writes the default hot keys as soon as it exists, outside the save steps:
        // the damaged file goes aside now.
        try
        {
            MoveAsideIfDamaged(hotkeyFile);
        }
        catch (const std::exception& e)
        {
            foundation::LogDebug(e.what());
        }
    }

    const std::string colors = dir + kColorsFile;
    if (m_files.FileExists(colors))
        RunConfigLoadStep(
            [&](std::string&)
            {
                // The parsed document is kept in objects.colorsConfig and feeds three readers in
                // turn. An exception in one skips those after it and marks the file as damaged.
                LoadJsonFile(m_files, objects.colorsConfig, colors);
                objects.colorThemes.LoadFromJson(objects.colorsConfig.Root());
                objects.fileColors.LoadFromJson(objects.colorsConfig.Root());
                if (m_hooks.loadThemeColors)
                    m_hooks.loadThemeColors(objects.colorsConfig.Root());
                return true;
            },
            colors, errors);

    const std::string multiArc = dir + "multiarc.ini";
    if (m_files.FileExists(multiArc) && m_hooks.loadMultiArc)
        RunConfigLoadStep(
            [&](std::string&)
            {
                m_hooks.loadMultiArc(multiArc);
                return true;
            },
            multiArc, errors);

    const std::string history = dir + kHistoryFile;
    if (m_files.FileExists(history))
        RunConfigLoadStep(
            [&](std::string&)
            {
                LoadHistoryStep(m_files, dir, objects.histories, settings.history);
                return true;
            },
            history, errors);
}

// Reads the document again from its own file; settings and objects are not updated from it. True
// when there is no document or the step succeeds, otherwise the user's choice to continue.
bool TConfigChain::ReloadMainConfigFile()
{
    if (!m_mainConfig)
        return true;
    std::string errors;
    const std::string fileName = m_mainConfig->FileName();
    if (!RunConfigLoadStep(
            [&](std::string&)
            {
                LoadXmlFile(m_files, *m_mainConfig, fileName);
                return true;
            },
            fileName, errors))
        return ShowConfigErrors(errors);
    return true;
}

// Adds one entry as message, file and optional reason on separate lines, with a blank line between
// entries.
void TConfigChain::AppendConfigError(std::string& errors, std::string_view message, const std::string& fileName,
                                     std::string_view reason)
{
    if (!errors.empty())
        errors += "\r\n\r\n";
    errors += std::string(message) + ":\r\n" + fileName;
    if (!reason.empty())
        errors += "\r\n" + std::string(reason);
}

// Runs one step and turns its exceptions into an entry of errors. A missing or empty file counts
// as success, since it holds nothing to lose.
bool TConfigChain::RunConfigLoadStep(const LoadStep& step, const std::string& fileName, std::string& errors)
{
    // Whatever the step raised, the file keeps what the defaults would otherwise overwrite.
    struct DamageGuard
    {
        TConfigChain& chain;
        const std::string& fileName;
        // Starts as true, so that an exception no handler here takes still marks the file while
        // the stack unwinds. Normal completion and the two harmless cases clear it.
        bool failed = true;
        ~DamageGuard()
        {
            if (failed && chain.m_files.FileExists(fileName))
                chain.m_damagedFiles.insert(fileName);
        }
    } guard{*this, fileName};
    try
    {
        const bool done = step(errors);
        // Cleared even when the step returns false: only an exception marks a file as damaged.
        guard.failed = false;
        return done;
    }
    catch (const foundation::EXmlConfigNotFound&)
    {
        guard.failed = false;
        return true;
    }
    catch (const foundation::EXmlConfigEmpty&)
    {
        guard.failed = false;
        return true;
    }
    catch (const rtl::EFOpenError& e)
    {
        AppendConfigError(errors, rsMsgErrEOpen, fileName, e.what());
    }
    catch (const xml::EXMLReadError& e)
    {
        AppendConfigError(errors, rsMsgInvalidFormatOfConfigurationFile, fileName, e.what());
    }
    catch (const rtl::EStreamError& e)
    {
        AppendConfigError(errors, rsMsgErrERead, fileName, e.what());
    }
    catch (const std::exception& e)
    {
        // A JSON file that doesn't parse or has another shape: reported like a malformed XML file, so
        // that one damaged companion file never ends the start.
        AppendConfigError(errors, rsMsgInvalidFormatOfConfigurationFile, fileName, e.what());
    }
    return false;
}

// Empties errors once they are shown, so the same text is not asked about twice.
bool TConfigChain::ShowConfigErrors(std::string& errors)
{
    if (errors.empty())
        return true;
    const std::string caption = m_hooks.applicationTitle + " - " + rsMsgErrorLoadingConfiguration.Str();
    // Only 0, the Continue button, gives true. Without a question service the value stays -1: the
    // errors go to the log and the result is false.
    int pressed = -1;
    if (const TConfigDialogServices& services = Services(); services.question)
        pressed = services.question(caption, errors, {rsDlgButtonContinue.Str(), rsDlgButtonExitProgram.Str()}, 0, 1);
    else
        foundation::LogDebug(caption, ": ", errors);
    errors.clear();
    return pressed == 0;
}

// Renames a damaged file to the first free name: x.xml becomes x.xml.bak, then x.xml.1.bak, then
// x.xml.2.bak. Files not marked as damaged are left alone.
void TConfigChain::MoveAsideIfDamaged(const std::string& fileName)
{
    if (!m_damagedFiles.contains(fileName))
        return;
    if (m_files.FileExists(fileName))
    {
        std::string backup = fileName + ".bak";
        for (int number = 1; m_files.FileExists(backup); ++number)
            backup = fileName + "." + std::to_string(number) + ".bak";
        // The exception keeps the caller from writing over the file. The name stays in the set, so
        // the next save tries the rename again.
        if (!m_files.RenameFile(fileName, backup))
            throw rtl::EFCreateError("Unable to keep the damaged file \"" + fileName + "\" as \"" + backup +
                                     "\": " + m_files.LastErrorMessage());
        foundation::LogDebug("The damaged configuration file ", fileName, " was kept as ", backup);
    }
    // The next file of this name is one the program wrote itself and may be overwritten as usual.
    m_damagedFiles.erase(fileName);
}

void TConfigChain::WriteFileOrRaise(const std::string& fileName, std::string_view bytes)
{
    // Must precede the write, which would otherwise destroy what the user could still recover.
    MoveAsideIfDamaged(fileName);
    if (!m_files.WriteFile(fileName, bytes))
        throw rtl::EFCreateError("Unable to create file \"" + fileName + "\": " + m_files.LastErrorMessage());
}

void TConfigChain::RunConfigSaveStep(const SaveStep& step, const std::string& name, std::string& errors)
{
    try
    {
        step();
    }
    catch (const std::exception& e)
    {
        // Saving never raises: every failure is one entry, and the later steps still run.
        if (!errors.empty())
            errors += "\r\n";
        errors += "Cannot save " + name + ": " + e.what();
    }
}

// Both folders must end with a separator, as names are simply appended. Files that fail are
// collected into one message, and the others are still copied.
void TConfigChain::CopyConfigFolder(const std::string& from, const std::string& to, std::string& failures)
{
    std::string failed;
    for (const std::string& name : m_files.ListFiles(from))
    {
        const std::string target = to + name;
        // Files of the other layout are that layout's own: what is there already stays.
        if (m_files.FileExists(target))
            continue;
        // If creating the folder fails, the copy is not tried, so the error text belongs to the
        // call that failed.
        if (!m_files.ForceDirectories(FolderOf(target)) || !m_files.CopyFileReplacing(from + name, target))
            failed += "\r\n" + target + ": " + m_files.LastErrorMessage();
    }
    if (!failed.empty())
        failures += (failures.empty() ? "" : "\r\n") + rtl::Format(rsMsgCannotSwitchLayout, {to, failed});
}

// Changes between the program folder and the user folder. The marker comes first, because it
// decides the layout at the next start; paths and files follow only if that worked.
void TConfigChain::SwitchLayout(std::string& failures)
{
    // A copy, not a reference, because the hook below may change m_location.
    const std::string oldDir = m_location.configDir;
    const std::string marker = m_location.globalConfigDir + kMarker;
    bool markerChanged = true;
    // Stays true when the marker is to go but is already absent.
    if (useConfigInProgramDirNew)
        markerChanged = m_files.ForceDirectories(m_location.globalConfigDir) && m_files.WriteFile(marker, "");
    else if (m_files.FileExists(marker))
        markerChanged = m_files.DeleteFile(marker);
    if (!markerChanged)
    {
        // The layout stays as it was; the user hears why.
        failures += (failures.empty() ? "" : "\r\n") +
                    rtl::Format(rsMsgCannotSwitchLayout,
                                {useConfigInProgramDirNew ? m_location.globalConfigDir : std::string("the user folder"),
                                 marker + ": " + m_files.LastErrorMessage()});
        // The request is withdrawn, so later saves do not try the switch again by themselves.
        useConfigInProgramDirNew = useConfigInProgramDir;
        return;
    }
    if (m_hooks.updateConfigPaths)
        m_hooks.updateConfigPaths(m_location);
    // The document follows to the new folder, so the main save step writes there.
    if (m_mainConfig)
        m_mainConfig->SetFileName(m_location.configDir + kMainFile);
    // Copied before the save steps run, so files that no step writes come along too. Failures here
    // are reported but do not undo the switch.
    if (m_location.configDir != oldDir)
        CopyConfigFolder(oldDir, m_location.configDir, failures);
    useConfigInProgramDir = useConfigInProgramDirNew;
}

// Saves everything in separate steps, so one failure does not hold back the others. A switch of
// folders comes first, because every path below is built from configDir; with a folder from the
// command line it never takes place.
void TConfigChain::SaveConfiguration()
{
    std::string failures;
    if (useConfigInProgramDirNew != useConfigInProgramDir && m_location.cmdLineConfigDir.empty())
        SwitchLayout(failures);

    const std::string& dir = m_location.configDir;
    if (!m_files.CanWrite(dir))
    {
        foundation::LogDebug("Not saving configuration - no write access to ", dir);
        failures += (failures.empty() ? "" : "\r\n") + rtl::Format(rsMsgNoWriteAccessToConfigDir, {dir});
        ReportSaveFailures(failures);
        return;
    }

    std::string errors;
    RunConfigSaveStep(
        [&]
        {
            if (m_hooks.saveEarlyConfig)
                m_hooks.saveEarlyConfig();
        },
        "early config", errors);
    RunConfigSaveStep(
        [&]
        {
            // Leaves only this step; the following ones still run.
            if (!settings.ignoreListEnabled)
                return;
            const std::string fileName = foundation::ExpandVariables(settings.ignoreListIgnoreListFile);
            // The path comes from the settings and may lie outside configDir, so its folder is
            // created here.
            m_files.ForceDirectories(FolderOf(fileName));
            std::string text;
            for (const std::string& line : objects.ignoreList)
                text += line + "\r\n";
            WriteFileOrRaise(fileName, text);
        },
        "ignore list", errors);
    RunConfigSaveStep(
        [&]
        {
            foundation::TXmlConfig document;
            objects.hotlist.SaveToConfig(document, document.GetRootNode(), true);
            WriteFileOrRaise(dir + kHotlistFile, document.SaveToString());
        },
        "local configuration", errors);
    RunConfigSaveStep(
        [&]
        {
            if (!m_mainConfig)
                return;
            MainConfigContext context{&m_files,
                                      dir,
                                      m_hooks.versionText,
                                      &objects.colorThemes,
                                      &objects.fileColors,
                                      &objects.hotlist,
                                      &objects.favoriteTabs,
                                      &m_hooks.owners};
            // Updates the loaded document instead of building a new one, then writes it under the
            // name OpenMainConfig or SwitchLayout gave it.
            SaveMainConfig(*m_mainConfig, settings, context);
            WriteFileOrRaise(m_mainConfig->FileName(), m_mainConfig->SaveToString());
        },
        "main configuration", errors);
    if (m_hooks.saveHighlighters)
        RunConfigSaveStep(
            [&]
            {
                const std::string fileName = dir + "highlighters.xml";
                // The hook writes the file itself, without WriteFileOrRaise, so the damaged one is
                // moved first. If that fails, the exception skips the hook.
                MoveAsideIfDamaged(fileName);
                m_hooks.saveHighlighters(fileName);
            },
            "highlighters config", errors);
    if (m_hooks.saveHotkeys)
        RunConfigSaveStep(
            [&]
            {
                // Saving uses the name from the settings, even where loading fell back to the
                // default file.
                std::string hotkeyFile = dir + settings.nameShortcutFile;
                MoveAsideIfDamaged(hotkeyFile);
                m_hooks.saveHotkeys(hotkeyFile);
            },
            "hot keys", errors);
    RunConfigSaveStep(
        [&]
        {
            MoveAsideIfDamaged(dir + kHistoryFile);
            if (!SaveHistoryStep(m_files, dir, objects.histories, settings.history))
                throw rtl::EFCreateError("Unable to create file \"" + dir + kHistoryFile +
                                         "\": " + m_files.LastErrorMessage());
        },
        "various history", errors);
    RunConfigSaveStep(
        [&]
        {
            // Writes into the root kept from loading, so members that none of these writers touch
            // survive the save.
            objects.colorThemes.SaveToJson(objects.colorsConfig.Root());
            objects.fileColors.SaveToJson(objects.colorsConfig.Root());
            if (m_hooks.saveThemeColors)
                m_hooks.saveThemeColors(objects.colorsConfig.Root());
            WriteFileOrRaise(dir + kColorsFile, objects.colorsConfig.SaveToString());
        },
        "color themes", errors);
    if (!errors.empty())
        failures += (failures.empty() ? "" : "\r\n") + errors;
    ReportSaveFailures(failures);
}

// Logs each failed save but shows a dialog only when the text differs from the last report.
void TConfigChain::ReportSaveFailures(const std::string& failures)
{
    if (failures.empty())
    {
        // A clean save forgets the last report, so the same failure is shown again if it returns
        // later.
        m_lastSaveReport.clear();
        return;
    }
    foundation::LogDebug(failures);
    // Saves run often; the same failure is told once, until a save succeeds or fails otherwise.
    if (failures == m_lastSaveReport)
        return;
    m_lastSaveReport = failures;
    if (const TConfigDialogServices& services = Services(); services.error)
        services.error(rsMsgErrorSavingConfiguration.Str() + "\r\n\r\n" + failures);
}

} // namespace config
