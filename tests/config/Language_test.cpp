#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "config/Language.h"
#include "foundation/FilePrimitives.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{

using testing_support::TestFolder;

const foundation::ResourceString rsTestGreeting{"test.rsgreeting", "Hello"};
const foundation::ResourceString rsTestGoodbye{"test.rsgoodbye", "Goodbye"};
const foundation::ResourceString rsTestFileCount{"test.rsfilecount", "%d files in %s"};
const foundation::ResourceString rsTestCopied{"test.rscopied", "Copied %s to %s"};
const foundation::ResourceString rsTestFrameworkOk{"lclstrconsts.rsmbok", "OK"};

// The fixture language files under the build machine's root, as Wine's drive Z: shows it.
std::string FixtureFile(const std::string& relative)
{
    std::string path = "Z:" RAVLEN_TEST_DATA_DIR "/config/language/" + relative;
    for (char& ch : path)
    {
        if (ch == '/')
            ch = '\\';
    }
    return path;
}

class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!foundation::FileExists(FixtureFile("ravlen.de.po")))
            GTEST_SKIP() << "the source tree is not reachable as drive Z:";
        m_savedLanguageDir = config::LanguageDir;
        config::LanguageDir = m_temp.Path();
        ASSERT_TRUE(foundation::CreateDirectory(m_temp.Path() + "lcl"));
        foundation::ResetResourceStrings();
        config::gBiDiMode = config::BiDiMode::LeftToRight;
    }

    void TearDown() override
    {
        foundation::ResetResourceStrings();
        config::LanguageDir = m_savedLanguageDir;
        config::gPOFileName.clear();
        config::gBiDiMode = config::BiDiMode::LeftToRight;
    }

    void Install(const std::string& relative)
    {
        ASSERT_TRUE(::CopyFileW(testing_support::Wide(FixtureFile(relative)).c_str(),
                                testing_support::Wide(m_temp.Path() + relative).c_str(), FALSE));
    }

    TestFolder m_temp;
    std::string m_savedLanguageDir;
};

const config::SystemLanguageCodes kGerman{"de", "de_DE"};
const config::SystemLanguageCodes kBrazilian{"pt", "pt_BR"};

TEST_F(LanguageTest, SystemLanguageTranslatesTheCatalogueAndTheFramework)
{
    Install("ravlen.de.po");
    Install("lcl\\lclstrconsts.de.po");
    config::LoadLanguageFile("", kGerman);

    EXPECT_EQ(config::gPOFileName, "ravlen.de.po");
    EXPECT_EQ(rsTestGreeting.Text(), "Hallo");           // by identifier, though the English text moved
    EXPECT_EQ(rsTestGoodbye.Text(), "Auf Wiedersehen");  // by English text
    EXPECT_EQ(rsTestFileCount.Text(), "%d files in %s"); // the translation's specifiers differ: refused
    EXPECT_EQ(rtl::Format(rsTestFileCount.Text(), {3, "C:\\"}), "3 files in C:\\");
    EXPECT_EQ(rtl::Format(rsTestCopied.Text(), {"a", "b"}), "b erhielt eine Kopie von a");
    // The framework file translates the framework's strings only, after the program file.
    EXPECT_EQ(rsTestFrameworkOk.Text(), "Jawohl");
    EXPECT_EQ(config::gBiDiMode, config::BiDiMode::LeftToRight);

    ASSERT_NE(config::FormTranslator(), nullptr);
    EXPECT_EQ(config::FormTranslator()->TranslateStringProperty("tfrmabout.caption", "Goodbye"), "Auf Wiedersehen");
    EXPECT_EQ(config::FormTranslator()->TranslateStringProperty("tfrmabout.caption", "About"), "About");
}

TEST_F(LanguageTest, TemplateKeepsTheProgramEnglish)
{
    Install("ravlen.de.po");
    Install("lcl\\lclstrconsts.de.po");
    for (const char* name : {"ravlen.pot", "ravlen.po"})
    {
        config::LoadLanguageFile(name, kGerman);
        EXPECT_EQ(config::gPOFileName, "ravlen.pot");
        EXPECT_EQ(rsTestGreeting.Text(), "Hello");
        EXPECT_EQ(rsTestFrameworkOk.Text(), "OK");
    }
}

TEST_F(LanguageTest, MissingFileFallsBackToTheSystemLanguageThenEnglish)
{
    config::LoadLanguageFile("ravlen.fr.po", kBrazilian);
    EXPECT_EQ(config::gPOFileName, "ravlen.pot");
    EXPECT_EQ(rsTestGoodbye.Text(), "Goodbye");

    Install("ravlen.pt_BR.po");
    config::LoadLanguageFile("ravlen.fr.po", kBrazilian);
    EXPECT_EQ(config::gPOFileName, "ravlen.pt_BR.po");
    EXPECT_EQ(rsTestGoodbye.Text(), "Tchau");
}

TEST_F(LanguageTest, RightToLeftLanguageTurnsTheReadingDirection)
{
    Install("ravlen.ar.po");
    config::LoadLanguageFile("ravlen.ar.po", kGerman);
    EXPECT_EQ(config::gPOFileName, "ravlen.ar.po");
    EXPECT_EQ(config::gBiDiMode, config::BiDiMode::RightToLeftNoAlign);
}

TEST_F(LanguageTest, NativeLanguageName)
{
    Install("ravlen.de.po");
    Install("ravlen.ar.po");
    EXPECT_EQ(config::GetPoNativeLanguage(m_temp.Path() + "ravlen.de.po"), "Deutsch");
    EXPECT_EQ(config::GetPoNativeLanguage(m_temp.Path() + "ravlen.ar.po"), "Unknown");
    EXPECT_EQ(config::GetPoNativeLanguage(m_temp.Path() + "missing.po"), "Unknown");
}

} // namespace

namespace
{

TEST(SystemLanguage, CodesHaveTheGettextShape)
{
    const config::SystemLanguageCodes codes = config::GetSystemLanguageCodes();
    ASSERT_EQ(codes.language.size(), 2u);
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(codes.language[0])));
    ASSERT_EQ(codes.languageAndCountry.size(), 5u);
    EXPECT_EQ(codes.languageAndCountry.substr(0, 3), codes.language + "_");
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(codes.languageAndCountry[3])));
}

} // namespace
