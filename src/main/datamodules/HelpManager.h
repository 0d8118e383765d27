// The help module: which language the help pages are in, whether they come from the program's "doc"
// folder or from the online site, and opening a page in the browser through a small redirect file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace datamodules
{

// The language code of a translation file name such as "ravlen.pt_BR.po" (its second part), when it
// is available, else its part before "_", else "en". An empty name gives "en".
std::string ChooseHelpLanguage(std::string_view languageFileName,
                               const std::function<bool(const std::string& language)>& isAvailable);

// The four lines of the page that sends the browser on to `address`.
std::string HelpRedirectPage(std::string_view address);

// The browser's registered parameters with the address placeholder quoted, unless it already is.
std::string QuoteBrowserParameters(std::string_view parameters);

// What the help module asks of the system; tests fake it.
struct THelpEnvironment
{
    std::string programDir; // with its trailing separator
    std::string languageFileName;
    std::string tempDir; // the session's temporary folder, with its trailing separator
    std::function<bool(const std::string& path)> directoryExists;
    std::function<std::string(const std::string& path)> readFile; // empty when missing
    std::function<bool(const std::string& path, const std::string& text)> writeFile;
    std::function<bool(const std::string& path)> fileExists;
    std::function<bool(const std::string& path)> openDocument; // whether a program took it
    std::function<void(const std::string& message)> showError;
};

constexpr std::string_view kOnlineHelpSite = "https://ravlen.org/doc/";
constexpr std::string_view kHelpRedirectFile = "FileWithALink.html";

class TdmHelpManager
{
public:
    explicit TdmHelpManager(THelpEnvironment environment);

    const std::string& Language() const noexcept { return m_language; }
    const std::string& BaseUrl() const noexcept { return m_baseUrl; }
    const std::string& KeywordPrefix() const noexcept { return m_keywordPrefix; }

    // `page` relative to the help base, such as "/index.html" or "/cmds.html#cm_Copy".
    void ShowHelpPage(std::string_view page) const;

private:
    THelpEnvironment m_environment;
    std::string m_language = "en";
    std::string m_baseUrl;
    std::string m_keywordPrefix = "/";
};

// The program's module; null until start-up creates it.
TdmHelpManager* HelpManager();
// Start-up, after the main window: the system's environment (program folder, the language file of
// the settings, the session's temporary folder). Windows only.
void CreateHelpManager(THelpEnvironment environment);
void ShowHelpPage(std::string_view page);

} // namespace datamodules
