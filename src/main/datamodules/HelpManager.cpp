/*
 * Chooses the help language and base address once, when the manager is built, and opens pages from
 * that base afterwards. Showing a page joins it to the base address, writes a small redirect page
 * to the temporary folder and opens that file with the associated program. File access and
 * messages go through the environment's callbacks, and the free functions forward to the single
 * installed manager. A changed language or help folder takes effect when a new manager is
 * installed.
 */
#include "main/datamodules/HelpManager.h"

#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <memory>
#include <vector>

namespace datamodules
{

namespace
{

std::unique_ptr<TdmHelpManager> s_helpManager;

const foundation::ResourceString rsMsgHelpNotWritten{
    "ulng.rsmsghelpnotwritten", "Cannot show the help page \"%s\": its link file cannot be written."};
const foundation::ResourceString rsMsgHelpNoBrowser{
    "ulng.rsmsghelpnobrowser", "Cannot show the help page \"%s\": no program is set to open web pages."};

// Splits at either line-end character, so "en\r\nde" produces an empty piece between the two,
// which is dropped along with blank lines.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty())
            lines.emplace_back(line);
        // For the last piece this gives size + 1, which ends the loop; a start equal to the size
        // is still a valid substr position.
        start = end + 1;
    }
    return lines;
}

} // namespace

// "ravlen.pt_BR.po" tries "pt_BR", then "pt", then falls back to "en". A name with fewer than two
// dots, such as "ravlen.po", gives "en" at once. The fallback is not checked for availability.
std::string ChooseHelpLanguage(std::string_view languageFileName,
                               const std::function<bool(const std::string& language)>& isAvailable)
{
    const size_t first = languageFileName.find('.');
    if (first == std::string_view::npos || languageFileName.find('.', first + 1) == std::string_view::npos)
        return "en";
    const size_t second = languageFileName.find('.', first + 1);
    const std::string candidate(languageFileName.substr(first + 1, second - first - 1));
    if (!candidate.empty() && isAvailable(candidate))
        return candidate;
    const size_t underscore = candidate.find('_');
    if (underscore != std::string::npos)
    {
        const std::string base = candidate.substr(0, underscore);
        if (!base.empty() && isAvailable(base))
            return base;
    }
    return "en";
}

// The refresh has a delay of zero; the link in the body serves a browser that does not follow it.
std::string HelpRedirectPage(std::string_view address)
{
    const std::string quoted = "\"" + std::string(address) + "\"";
    return "<html>\r\n"
           "<head><meta http-equiv=\"refresh\" content=\"0;url=" +
           std::string(address) +
           "\" /></head>\r\n"
           "<body><center><a href=" +
           quoted +
           ">Click here</a> for help</center></body>\r\n"
           "</html>\r\n";
}

// Turns -new %s into -new "%s", so that an address with spaces stays one argument. One placeholder
// already in quotes makes the whole text return unchanged.
std::string QuoteBrowserParameters(std::string_view parameters)
{
    if (parameters.find("\"%s\"") != std::string_view::npos)
        return std::string(parameters);
    std::string result;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        // At the last character compare sees just one character, so a lone "%" is copied as it is.
        if (parameters.compare(i, 2, "%s") == 0)
        {
            result += "\"%s\"";
            // Skips the "s"; the loop's own step passes the "%".
            ++i;
        }
        else
            result += parameters[i];
    }
    return result;
}

TdmHelpManager::TdmHelpManager(THelpEnvironment environment)
    : m_environment(std::move(environment))
{
    const auto directoryExists = [this](const std::string& path)
    { return m_environment.directoryExists && m_environment.directoryExists(path); };
    const std::string docDir = m_environment.programDir + "doc\\";
    std::vector<std::string> online;
    // The file beside the program lists language codes one to a line; they count as available even
    // without a local folder.
    if (m_environment.readFile)
        online = Lines(m_environment.readFile(m_environment.programDir + "ravlen.help"));
    m_language = ChooseHelpLanguage(m_environment.languageFileName,
                                    [&](const std::string& language)
                                    {
                                        if (directoryExists(docDir + language))
                                            return true;
                                        for (const std::string& listed : online)
                                            if (listed == language)
                                                return true;
                                        return false;
                                    });
    const std::string localDir = docDir + m_language;
    // A local folder wins over the online site. The base ends in the language code without a
    // separator, so the page must bring its leading "/".
    m_baseUrl = directoryExists(localDir) ? "file://" + localDir : std::string(kOnlineHelpSite) + m_language;
}

void TdmHelpManager::ShowHelpPage(std::string_view page) const
{
    const std::string address = m_baseUrl + std::string(page);
    const std::string fileName = m_environment.tempDir + std::string(kHelpRedirectFile);
    // A help command that shows nothing says why, so that the user is not left pressing it again.
    const auto fail = [&](const foundation::ResourceString& text)
    {
        if (m_environment.showError)
            m_environment.showError(rtl::Format(text.Text(), {address}));
    };
    // A missing write callback counts as a failed write, whereas a missing existence check leaves
    // the write result to decide.
    if (!m_environment.writeFile || !m_environment.writeFile(fileName, HelpRedirectPage(address)) ||
        (m_environment.fileExists && !m_environment.fileExists(fileName)))
    {
        fail(rsMsgHelpNotWritten);
        return;
    }
    if (!m_environment.openDocument || !m_environment.openDocument(fileName))
        fail(rsMsgHelpNoBrowser);
}

TdmHelpManager* HelpManager()
{
    return s_helpManager.get();
}

// Replaces and destroys the previous manager, which ends pointers obtained from HelpManager().
void InstallHelpManager(std::unique_ptr<TdmHelpManager> manager)
{
    s_helpManager = std::move(manager);
}

// Does nothing, and shows no message, while no manager is installed.
void ShowHelpPage(std::string_view page)
{
    if (s_helpManager)
        s_helpManager->ShowHelpPage(page);
}

} // namespace datamodules
