#include "config/ForeignManager.h"

#include "config/ConfigChain.h"
#include "config/ConfigKeys.h"
#include "config/TextHelpers.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace config
{
namespace
{

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Where `pattern` (ASCII) first occurs in `text`, ASCII case ignored.
size_t FindIgnoringCase(std::string_view text, std::string_view pattern) noexcept
{
    if (pattern.size() > text.size())
        return std::string_view::npos;
    for (size_t at = 0; at + pattern.size() <= text.size(); ++at)
        if (SameTextAscii(text.substr(at, pattern.size()), pattern))
            return at;
    return std::string_view::npos;
}

void ReplaceFirst(std::string& text, std::string_view pattern, std::string_view replacement)
{
    const size_t at = FindIgnoringCase(text, pattern);
    if (at != std::string::npos)
        text.replace(at, pattern.size(), replacement);
}

std::mutex& MiscPageLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void()>& MiscPageHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

std::string ReadForeignIniText(std::string_view value)
{
    if (value.size() > 2 && value.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return std::string(value.substr(kUtf8Bom.size()));
    // A short value is ANSI as well: taken as it is, a byte above 127 would be invalid UTF-8.
    if (IsAscii(value))
        return std::string(value);
    return foundation::AnsiToUtf8(value);
}

std::string EncodeForeignIniText(std::string_view text)
{
    if (IsAscii(text))
        return std::string(text);
    return std::string(kUtf8Bom) + std::string(text);
}

TForeignManagerSettings ForeignManagerSettingsFrom(const TMainSettings& settings)
{
    return {settings.qZSectionQZExecutableFilename, settings.qZSectionQZConfigFilename,
            settings.qZSectionQZToolbarPath};
}

void SetShowMiscOptionsPage(std::function<void()> show)
{
    std::lock_guard lock(MiscPageLock());
    MiscPageHook() = std::move(show);
}

void ShowMiscOptionsPage()
{
    std::function<void()> show;
    {
        std::lock_guard lock(MiscPageLock());
        show = MiscPageHook();
    }
    if (show)
        show();
}

bool HasShowMiscOptionsPage()
{
    std::lock_guard lock(MiscPageLock());
    return static_cast<bool>(MiscPageHook());
}

TForeignManager::TForeignManager(IConfigFiles& files, TForeignManagerSettings settings, std::string ownConfigDir,
                                 std::string ownProgramDir, TForeignManagerServices services)
    : m_files(files)
    , m_settings(std::move(settings))
    , m_ownConfigDir(std::move(ownConfigDir))
    , m_ownProgramDir(std::move(ownProgramDir))
    , m_services(std::move(services))
{
    if (!m_services.error)
        m_services.error = [](const std::string& text)
        {
            if (const auto& error = ConfigDialogServices().error)
                error(text);
        };
    if (!m_services.askRetry)
        m_services.askRetry = [](const std::string& text)
        {
            const auto& question = ConfigDialogServices().question;
            return question && question("", text, {"OK", "Cancel"}, 0, 1) == 0;
        };
    if (!m_services.isForeignManagerRunning)
        m_services.isForeignManagerRunning = [] { return IsForeignManagerRunning(); };
}

std::string TForeignManager::ExecutableFile() const
{
    return foundation::ExpandFullPath(m_settings.executableFilename);
}

std::string TForeignManager::ConfigFile() const
{
    return foundation::ExpandFullPath(m_settings.configFilename);
}

std::string TForeignManager::ToolbarPath() const
{
    return foundation::ExpandFullPath(m_settings.toolbarPath);
}

std::string TForeignManager::ReplaceForeignPathVariables(std::string_view text) const
{
    const std::string executable = ExecutableFile();
    const std::string configFile = ConfigFile();
    const std::string executableFolder = foundation::ExtractDirPart(executable);
    std::string result(text);
    ReplaceFirst(result, "%NAVIGATOR_INI%\\..", foundation::ExtractDirPart(configFile));
    ReplaceFirst(result, "%NAVIGATOR_INI%", configFile);
    ReplaceFirst(result, "%NAVIGATOR_PATH%", executableFolder);
    ReplaceFirst(result, "%NAVIGATOR_EXE%", executableFolder);
    ReplaceFirst(result, "%NAVIGATOR_DRIVE%", foundation::DriveRootOf(executable));
    constexpr std::string_view kIconLibrary = "xplicons.dll";
    if (StartsWithAscii(result, kIconLibrary))
        result.replace(0, kIconLibrary.size(), executableFolder + std::string(kIconLibrary));
    return result;
}

std::string TForeignManager::ReplaceOwnPathVariables(std::string_view text) const
{
    const auto withDelimiter = [](const std::string& folder)
    { return !folder.empty() && (folder.back() == '\\' || folder.back() == '/') ? folder : folder + "\\"; };
    std::string result(text);
    ReplaceFirst(result, "%RV_CONFIG_PATH%", withDelimiter(m_ownConfigDir));
    ReplaceFirst(result, "%NAVIGATOR_PATH%", withDelimiter(m_ownProgramDir));
    return result;
}

std::string TForeignManager::ResolveRedirectSection(const std::string& iniFileName, std::string_view section) const
{
    // A redirection back to a file of the chain would go round for ever: the chain ends at the last
    // file that was new to it.
    std::vector<std::string> visited{iniFileName};
    std::string current = iniFileName;
    for (int step = 0; step < kMaxRedirectSteps; ++step)
    {
        std::string redirect;
        if (m_files.FileExists(current))
        {
            try
            {
                redirect = OpenIni(current)->ReadString(section, "RedirectSection", "");
            }
            catch (const std::exception&)
            {
                break;
            }
        }
        if (redirect.empty())
            break;
        // The other manager's variables go first: ours of the same name mean our own folders.
        std::string next = foundation::ExpandFullPath(ReplaceForeignPathVariables(ReadForeignIniText(redirect)));
        if (std::any_of(visited.begin(), visited.end(),
                        [&](const std::string& seen) { return foundation::FileNamesEqual(seen, next); }))
            break;
        visited.push_back(next);
        current = std::move(next);
    }
    return current;
}

std::string TForeignManager::FindForeignMainBarFile()
{
    const std::string configFile = ConfigFile();
    std::string result;
    if (m_files.FileExists(configFile))
    {
        try
        {
            const auto ini = OpenIni(configFile);
            const std::string value = ini->ReadString("Buttonbar", "Buttonbar", kForeignNotPresent);
            if (value != kForeignNotPresent && !value.empty())
                result = foundation::ExpandFullPath(ReplaceForeignPathVariables(ReadForeignIniText(value)));
            // The size is one byte of an icon file's directory; a damaged height stays within it.
            m_exportIconSize = std::clamp(ini->ReadInteger("Buttonbar", "Buttonheight", 37) - 5, 1, 256);
        }
        catch (const std::exception&)
        {
        }
        const std::string besideConfig = foundation::ExtractDirPart(configFile) + "DEFAULT.bar";
        if (result.empty() && m_files.FileExists(besideConfig))
            result = besideConfig;
    }
    const std::string besideExecutable = foundation::ExtractDirPart(ExecutableFile()) + "DEFAULT.bar";
    if (result.empty() && m_files.FileExists(besideExecutable))
        result = besideExecutable;
    return result;
}

bool TForeignManager::CheckForeignManagerFiles()
{
    const auto fail = [this](const std::string& text)
    {
        m_services.error(text);
        ShowMiscOptionsPage();
        return false;
    };
    const std::string executable = ExecutableFile();
    if (!m_files.FileExists(executable))
        return fail(rtl::Format(rsMsgQZCannotFindExecutable, {executable}));
    const std::string configFile = ConfigFile();
    if (!m_files.FileExists(configFile))
        return fail(rtl::Format(rsMsgQZCannotFindConfigFile, {configFile}));
    m_mainBarFile = FindForeignMainBarFile();
    if (m_mainBarFile.empty() || !m_files.FileExists(m_mainBarFile))
        return fail(rsMsgQZCannotFindBarFile.Str());
    const std::string toolbarPath = ToolbarPath();
    if (!m_files.DirectoryExists(toolbarPath))
        return fail(rtl::Format(rsMsgQZCannotFindToolbarFolder, {toolbarPath}));
    return true;
}

bool TForeignManager::CheckForeignManagerReady()
{
    if (!CheckForeignManagerFiles())
        return false;
    while (m_services.isForeignManagerRunning())
        if (!m_services.askRetry(rsMsgQZStillRunning.Str()))
            return false;
    return true;
}

std::unique_ptr<rtl::TMemIniFile> TForeignManager::OpenIni(const std::string& fileName) const
{
    auto ini = std::make_unique<rtl::TMemIniFile>();
    ini->Rename(fileName, false);
    if (m_files.FileExists(fileName))
    {
        rtl::TStringStream stream(m_files.ReadFile(fileName));
        ini->LoadFromStream(stream);
    }
    return ini;
}

bool TForeignManager::SaveIni(const rtl::TMemIniFile& ini) const
{
    rtl::TStringStream stream;
    ini.SaveToStream(stream);
    return m_files.WriteFile(ini.FileName(), stream.DataString());
}

} // namespace config
