/*
 * Runs the help manager on a THelpEnvironment made of lambdas, so the tests touch no disk and
 * start no browser. The language comes from the translation file's name and decides the base
 * address, either a local doc directory or the online site. Showing a page writes a small redirect
 * file to the temporary directory and opens that file. After each change to the environment a new
 * manager is built from it.
 */
#include "main/datamodules/HelpManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace datamodules
{
namespace
{

TEST(HelpManagerTest, TheLanguageFallsBackToItsBaseThenToEnglish)
{
    struct Case
    {
        std::string fileName;
        std::set<std::string> available;
        std::string expected;
    };
    // The full code is tried first, then the part before the underscore, then en: pt_BR, pt, en.
    // In "ravlen.po" nothing stands between the program name and the extension, so "po" is not
    // taken for a language although the predicate would accept it.
    const std::vector<Case> cases = {
        {"ravlen.pt_BR.po", {"pt", "de"}, "pt"},
        {"ravlen.pt_BR.po", {"pt_BR", "pt"}, "pt_BR"},
        {"ravlen.pt_BR.po", {"de"}, "en"},
        {"ravlen.de.po", {"de"}, "de"},
        {"ravlen.fr.po", {"de"}, "en"},
        {"ravlen.po", {"po"}, "en"},
        {"", {"en"}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseHelpLanguage(c.fileName, [&](const std::string& l) { return c.available.count(l) > 0; }),
                  c.expected)
            << c.fileName;
}

TEST(HelpManagerTest, PagesOpenThroughARedirectFile)
{
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    THelpEnvironment environment;
    environment.programDir = "C:\\Ravlen\\";
    environment.languageFileName = "ravlen.pt_BR.po";
    environment.tempDir = "C:\\Temp\\_rv~~~\\";
    // Only the pt directory exists, so pt_BR ends at the local pt pages. The languages of the
    // online help are read from ravlen.help, one per line: de and fr.
    environment.directoryExists = [](const std::string& path) { return path == "C:\\Ravlen\\doc\\pt"; };
    environment.readFile = [](const std::string& path) { return path == "C:\\Ravlen\\ravlen.help" ? "de\nfr\n" : ""; };
    environment.writeFile = [&](const std::string& path, const std::string& text)
    {
        files[path] = text;
        return true;
    };
    environment.fileExists = [&](const std::string& path) { return files.count(path) > 0; };
    environment.openDocument = [&](const std::string& path)
    {
        opened.push_back(path);
        return true;
    };
    std::vector<std::string> errors;
    environment.showError = [&](const std::string& message) { errors.push_back(message); };

    TdmHelpManager local(environment);
    EXPECT_EQ(local.Language(), "pt");
    EXPECT_EQ(local.BaseUrl(), "file://C:\\Ravlen\\doc\\pt");
    EXPECT_EQ(local.KeywordPrefix(), "/");
    local.ShowHelpPage("/index.html");
    // The base has no separator at its end; the slash comes from the page name.
    const std::string address = "file://C:\\Ravlen\\doc\\pt/index.html";
    ASSERT_EQ(opened, (std::vector<std::string>{"C:\\Temp\\_rv~~~\\FileWithALink.html"}));
    EXPECT_EQ(files[opened[0]], "<html>\r\n"
                                "<head><meta http-equiv=\"refresh\" content=\"0;url=" +
                                    address +
                                    "\" /></head>\r\n"
                                    "<body><center><a href=\"" +
                                    address +
                                    "\">Click here</a> for help</center></body>\r\n"
                                    "</html>\r\n");

    // Only listed online: the site with the language appended.
    environment.languageFileName = "ravlen.fr.po";
    TdmHelpManager online(environment);
    EXPECT_EQ(online.Language(), "fr");
    // There is no local directory for fr, but ravlen.help lists it, so the site is used.
    EXPECT_EQ(online.BaseUrl(), std::string(kOnlineHelpSite) + "fr");

    EXPECT_TRUE(errors.empty());

    // Without a program for web pages the user is told, with the page.
    environment.openDocument = [](const std::string&) { return false; };
    TdmHelpManager noBrowser(environment);
    // The link file is still written here; it is the refused opening that leads to the message,
    // which names the page and not the temporary file.
    noBrowser.ShowHelpPage("/shortcuts.html");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Cannot show the help page \"https://ravlen.org/doc/fr/shortcuts.html\": "
                                        "no program is set to open web pages."}));

    // A file that cannot be written opens nothing and says so.
    environment.writeFile = [](const std::string&, const std::string&) { return false; };
    // Both vectors are shared by all the managers above, so their earlier entries have to go
    // before counting.
    opened.clear();
    errors.clear();
    TdmHelpManager failing(environment);
    failing.ShowHelpPage("/cmds.html#cm_Copy");
    EXPECT_TRUE(opened.empty());
    // Opening would fail here too, so a second message would show that it had been tried after the
    // failed write.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("its link file cannot be written"), std::string::npos) << errors[0];
}

// The quotes go around the %s alone, which keeps an address with spaces one argument, and a
// placeholder that already has them is not quoted twice.
TEST(HelpManagerTest, TheBrowserGetsTheAddressQuoted)
{
    EXPECT_EQ(QuoteBrowserParameters("%s"), "\"%s\"");
    EXPECT_EQ(QuoteBrowserParameters("-new-tab %s"), "-new-tab \"%s\"");
    EXPECT_EQ(QuoteBrowserParameters("\"%s\""), "\"%s\"");
    EXPECT_EQ(QuoteBrowserParameters(""), "");
}

} // namespace
} // namespace datamodules
