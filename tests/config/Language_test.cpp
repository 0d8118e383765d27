#include "TestData.h"
#include "config/ConfigPaths.h"
#include "config/DirectoryHotlist.h"
#include "config/FileAssociations.h"
#include "config/GlobalSettings.h"
#include "config/Language.h"
#include "config/MainConfig.h"
#include "digests/CryptTexts.h"
#include "foundation/ConvEncoding.h"
#include "foundation/ExceptionReport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Quoting.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TestFolder.h"
#include "foundation/TextSettings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"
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
std::string FixtureFile(const std::string& relative, const std::string& folder = "language")
{
    std::string path = "Z:" + testing_support::TestDataDirectory() + "/config/" + folder + "/" + relative;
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
        config::LoadLanguageFile(config::kEnglishLanguageFile); // no form translator, English settings texts
        config::LanguageDir = m_savedLanguageDir;
        config::gPOFileName.clear();
        config::gBiDiMode = config::BiDiMode::LeftToRight;
    }

    void Install(const std::string& relative, const std::string& folder = "language")
    {
        ASSERT_TRUE(::CopyFileW(testing_support::Wide(FixtureFile(relative, folder)).c_str(),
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

class TfrmTranslationSample : public framework::Form
{
public:
    TfrmTranslationSample()
    {
        SetCaption("Sample");
        btnClose = &Add<framework::Button>();
        btnClose->SetName("btnClose");
        btnClose->SetCaption("&Close");
    }
    framework::Button* btnClose;
};

class LanguageGui : public LanguageTest
{
};

TEST_F(LanguageGui, OneLanguageFileReachesWindowsAndEveryKindOfCatalogueText)
{
    Install("ravlen.de.po", "translation");
    Install("lcl\\lclstrconsts.de.po", "translation");
    config::LoadLanguageFile("", kGerman);
    ASSERT_EQ(config::gPOFileName, "ravlen.de.po");

    framework::Application::Instance().Initialize();
    TfrmTranslationSample form;
    form.HandleNeeded();
    EXPECT_EQ(form.Caption(), "Beispiel");
    EXPECT_EQ(form.btnClose->Caption(), "&Schließen");

    try
    {
        foundation::HexTextToBytes("4x");
        ADD_FAILURE() << "no error";
    }
    catch (const rtl::EConvertError& error)
    {
        EXPECT_EQ(error.Message(), "Ungültige Hexadezimalzahl: „x“");
    }
    EXPECT_EQ(foundation::EInvalidQuoting().Message(), "Ungültige Anführungszeichen");
    EXPECT_EQ(foundation::FormatLaunchLogLine("a.exe", "-x"), "Extern gestartet: Dateiname=a.exe / Param=-x");
    // The crash dialog, with the framework's button captions from the "lcl" file.
    EXPECT_EQ(foundation::UnhandledExceptionMessage("Boom", "C:\\rv.err"),
              "Fehler:\r\nBoom\r\n\r\nBitte melden Sie diesen Fehler mit einer Beschreibung Ihres Vorgehens und der "
              "folgenden Datei:\r\nC:\\rv.err\r\n\r\nDrücken Sie Ignorieren, um fortzufahren, oder Abbrechen, um das "
              "Programm abzubrechen.");
    EXPECT_EQ(digests::texts::rsmsgwrongpasswordtryagain.Text(), "Falsches Passwort!\rBitte erneut versuchen!");
    EXPECT_EQ(digests::texts::rsmkcaption.Text(), "Schlüssel erstellen");
    EXPECT_EQ(config::gSystemDefaults.customActionName, "Eigene Aktion");
    EXPECT_EQ(config::AssociationTexts{}.noExtension, "<KEINE ENDUNG>");
    EXPECT_EQ(config::HotlistMenuContext{}.captions[3], "Aktuelles Verzeichnis hinzufügen: ");
    // Units: trimmed, after one blank; the untranslated ones stay English.
    const auto& units = foundation::g_textSettings.unitTexts;
    EXPECT_EQ(units[foundation::fsfKilo], " Ki");
    EXPECT_EQ(units[foundation::fsfMega], " M");
    EXPECT_EQ(units[foundation::fsfPersonalizedMega], " MiB");
    EXPECT_EQ(units[foundation::fsfPersonalizedKilo], " KB");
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
