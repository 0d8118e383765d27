/*
 * Checks where the program keeps its configuration, cache and resource folders, and which early
 * settings file it uses. The fixture builds a fake program in a temporary bin folder and hands its
 * name to InitProgramPaths. A test then sets the command-line option or writes marker files, calls
 * the function under test, and compares the resulting globals, environment variables and files.
 * The globals and the current folder belong to the whole process, so SetUp starts from known
 * values and TearDown puts them back.
 */
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathVariables.h"
#include "foundation/TestFolder.h"
#include "foundation/UserFolders.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::TestFolder;

// A program "installed" in a folder of its own, with the configuration globals put back afterwards.
class ConfigPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedCurrentDir = foundation::GetCurrentDir();
        ASSERT_TRUE(foundation::CreateDirectory(m_temp.Path() + "bin"));
        m_exe = m_temp.Path() + "bin\\ravlen.exe";
        testing_support::WriteFileBytes(m_exe, "MZ");
        config::InitProgramPaths(m_exe);
        // With no option set, the layout depends on marker files alone. Tests that look at
        // ConfigDir set the option first and then call UpdateConfigPaths themselves.
        config::CmdLineConfigDir.clear();
        config::gSplashForm = true;
    }

    void TearDown() override
    {
        // Some tests make m_temp or a folder below it current. Windows does not remove a folder
        // that is current for a process, so it is left here, before m_temp is destroyed with the
        // fixture.
        foundation::SetCurrentDir(m_savedCurrentDir);
        config::CmdLineConfigDir.clear();
        config::gSplashForm = true;
        config::InitProgramPaths();
    }

    // Ends in a backslash, as ExePath does, so names are appended directly.
    std::string Bin() const { return m_temp.Path() + "bin\\"; }

    TestFolder m_temp;
    std::string m_exe;
    std::string m_savedCurrentDir;
};

TEST_F(ConfigPathsTest, ProgramFolders)
{
    EXPECT_EQ(config::ExeFileName, m_exe);
    EXPECT_EQ(config::ExePath, Bin());
    EXPECT_EQ(config::GlobalConfigDir, Bin() + "settings\\");
}

TEST_F(ConfigPathsTest, AbsoluteConfigDirOptionAndTheExportedEnvironment)
{
    // Reduces to "conf": the "." drops out and "sub\.." cancels itself. Neither folder is created,
    // so the reduction cannot depend on them existing.
    config::CmdLineConfigDir = m_temp.Path() + "conf\\.\\sub\\..";
    config::UpdateConfigPaths();
    EXPECT_EQ(config::ConfigDir, m_temp.Path() + "conf\\");
    // An explicit configuration folder does not take the cache with it. CacheDir has no trailing
    // backslash, unlike ConfigDir, hence the one added for the thumbnails.
    EXPECT_EQ(config::CacheDir, foundation::GetUserDataDir());
    EXPECT_EQ(config::ThumbnailCacheDir, config::CacheDir + "\\thumbnails");
    EXPECT_EQ(config::LanguageDir, Bin() + "language\\");
    EXPECT_EQ(config::PixmapsDir, Bin() + "pixmaps\\");
    EXPECT_EQ(config::HighlightersDir, Bin() + "highlighters\\");

    EXPECT_EQ(foundation::GetEnvVar("NAVIGATOR_INI"), m_temp.Path() + "conf\\ravlen.xml");
    // The exported folders lose the trailing backslash that the globals carry.
    EXPECT_EQ(foundation::GetEnvVar("RV_CONFIG_PATH"), m_temp.Path() + "conf");
    EXPECT_EQ(foundation::GetEnvVar("NAVIGATOR_INI_PATH"), m_temp.Path() + "conf");
    EXPECT_EQ(foundation::GetEnvVar("NAVIGATOR_EXE"), m_exe);
    EXPECT_EQ(foundation::GetEnvVar("NAVIGATOR_DRIVE"), m_temp.Path().substr(0, 2));
    EXPECT_EQ(foundation::GetEnvVar("NAVIGATOR_PATH"), m_temp.Path() + "bin");
    // The variable is found in lower case too, and the forward slash comes out as a backslash.
    EXPECT_EQ(foundation::ExpandPathVariables("%rv_config_path%/a"), m_temp.Path() + "conf\\a");
}

TEST_F(ConfigPathsTest, RelativeConfigDirOptionStartsAtTheCurrentFolder)
{
    ASSERT_TRUE(foundation::CreateDirectory(m_temp.Path() + "work"));
    ASSERT_TRUE(foundation::CreateDirectory(m_temp.Path() + "work\\bin"));
    for (const char* option : {"conf", "..\\conf"})
    {
        // Both starts lead to the same folder: "conf" from work, and "..\conf" from work\bin, give
        // work\conf.
        const std::string start = m_temp.Path() + (std::string(option) == "conf" ? "work" : "work\\bin");
        ASSERT_TRUE(foundation::SetCurrentDir(start));
        config::CmdLineConfigDir = option;
        config::UpdateConfigPaths();
        EXPECT_EQ(config::ConfigDir, m_temp.Path() + "work\\conf\\") << option;
        // The option itself is rewritten as an absolute path, so a later change of the current
        // folder cannot shift it.
        EXPECT_EQ(config::CmdLineConfigDir, m_temp.Path() + "work\\conf") << option;
    }
}

TEST_F(ConfigPathsTest, ConfigDirNamingTheSettingsFolderStillUsesThePerUserCache)
{
    // The path equals the portable one, yet the cache stays per user: what counts is that the
    // option chose the folder, not where it lies. Compare the marker test below, which gets
    // bin\cache.
    config::CmdLineConfigDir = Bin() + "settings";
    config::UpdateConfigPaths();
    EXPECT_EQ(config::ConfigDir, config::GlobalConfigDir);
    EXPECT_EQ(config::CacheDir, foundation::GetUserDataDir());
}

TEST_F(ConfigPathsTest, PortableMarkerSelectsTheSettingsFolder)
{
    ASSERT_TRUE(foundation::CreateDirectory(config::GlobalConfigDir));
    // The marker is empty; its presence is enough.
    testing_support::WriteFileBytes(config::GlobalConfigDir + "ravlen.inf", "");
    config::UpdateConfigPaths();
    EXPECT_EQ(config::ConfigDir, config::GlobalConfigDir);
    EXPECT_EQ(config::CacheDir, Bin() + "cache");
    EXPECT_EQ(foundation::GetEnvVar("RV_CONFIG_PATH"), Bin() + "settings");
}

TEST_F(ConfigPathsTest, PerUserLayout)
{
    config::UpdateConfigPaths();
    const std::string roaming = foundation::GetRoamingAppDataDir();
    ASSERT_FALSE(roaming.empty());
    EXPECT_TRUE(roaming.ends_with("\\Velmora")) << roaming;
    EXPECT_EQ(config::ConfigDir, roaming + "\\");
    EXPECT_EQ(config::CacheDir, foundation::GetUserDataDir());
    EXPECT_TRUE(config::CacheDir.ends_with("\\Velmora")) << config::CacheDir;
}

TEST_F(ConfigPathsTest, OldPortableLayoutMovesIntoTheSettingsFolderOnce)
{
    // Each file holds its own name, so reading it back proves that the right content arrived. The
    // first six names are to move and the last three to stay.
    for (const char* name : {"ravlen.inf", "ravlen.xml", "history.xml", "session.ini", "ravlen.err", "notes.txt",
                             "rvupdater.ini", "ravlen.visualelementsmanifest.xml", "readme.doc"})
        testing_support::WriteFileBytes(Bin() + name, name);
    ASSERT_TRUE(foundation::CreateDirectory(Bin() + "sub"));
    testing_support::WriteFileBytes(Bin() + "sub\\inner.xml", "inner");

    // The test does not create the settings folder, so the move has to.
    config::MoveConfigToGlobalFolder();
    for (const char* name : {"ravlen.inf", "ravlen.xml", "history.xml", "session.ini", "ravlen.err", "notes.txt"})
    {
        EXPECT_FALSE(foundation::FileExists(Bin() + name)) << name;
        EXPECT_EQ(testing_support::ReadFileBytes(config::GlobalConfigDir + name), name);
    }
    // Two files stay although their extensions are among those moved, one stays for its .doc
    // extension, and the subfolder is not searched.
    for (const char* name : {"rvupdater.ini", "ravlen.visualelementsmanifest.xml", "readme.doc", "sub\\inner.xml"})
        EXPECT_TRUE(foundation::FileExists(Bin() + name)) << name;

    // The marker went with the rest: a second start moves nothing, even a newly written file.
    testing_support::WriteFileBytes(Bin() + "later.xml", "later");
    config::MoveConfigToGlobalFolder();
    EXPECT_TRUE(foundation::FileExists(Bin() + "later.xml"));
    EXPECT_FALSE(foundation::FileExists(config::GlobalConfigDir + "later.xml"));
}

TEST_F(ConfigPathsTest, EarlySettingsFileFollowsTheLayout)
{
    const std::string program = m_exe;
    ASSERT_TRUE(foundation::SetCurrentDir(m_temp.Path()));
    // The option's value is made absolute as the configuration folder is, so that both agree.
    EXPECT_EQ(config::GetEarlyConfigFileName({program, "--config-dir=conf"}), m_temp.Path() + "conf\\Velmora.cfg");
    // The quotes are stripped, and the backslash already at the end of the value is not doubled.
    EXPECT_EQ(config::GetEarlyConfigFileName({program, "--config-dir=\"" + m_temp.Path() + "q\\\""}),
              m_temp.Path() + "q\\Velmora.cfg");

    // The portable marker alone leaves the file in the per-user folder; Velmora.inf moves it.
    ASSERT_TRUE(foundation::CreateDirectory(config::GlobalConfigDir));
    testing_support::WriteFileBytes(config::GlobalConfigDir + "ravlen.inf", "");
    EXPECT_EQ(config::GetEarlyConfigFileName({program}), foundation::GetRoamingAppDataDir() + "\\Velmora.cfg");
    testing_support::WriteFileBytes(config::GlobalConfigDir + "Velmora.inf", "");
    EXPECT_EQ(config::GetEarlyConfigFileName({program}), config::GlobalConfigDir + "Velmora.cfg");
}

TEST_F(ConfigPathsTest, EarlySettingsReadAndWritten)
{
    ASSERT_TRUE(foundation::SetCurrentDir(m_temp.Path()));
    const std::vector<std::string> arguments = {m_exe, "--config-dir=early"};
    ASSERT_TRUE(foundation::CreateDirectory(m_temp.Path() + "early"));
    const std::string file = m_temp.Path() + "early\\Velmora.cfg";

    // The flag is still true from SetUp; an unknown key and a value that is not a number leave it
    // so.
    testing_support::WriteFileBytes(file, "Other=1\r\nSplashForm=yes\r\n");
    config::LoadEarlyConfig(arguments);
    EXPECT_EQ(config::EarlyConfigFileName, file);
    EXPECT_TRUE(config::gSplashForm);
    testing_support::WriteFileBytes(file, "SplashForm=0\r\n");
    config::LoadEarlyConfig(arguments);
    EXPECT_FALSE(config::gSplashForm);

    // Saving after the current folder has moved still writes where the file was read.
    config::CmdLineConfigDir = "new\\early";
    // Makes "new\early" absolute while m_temp is still the current folder. The save below goes
    // there although bin is current by then.
    config::UpdateConfigPaths();
    ASSERT_TRUE(foundation::SetCurrentDir(m_temp.Path() + "bin"));
    config::gSplashForm = true;
    config::SaveEarlyConfig();
    // True is written as -1, and the folders on the way, which the test never creates, exist after
    // the save.
    EXPECT_EQ(testing_support::ReadFileBytes(m_temp.Path() + "new\\early\\Velmora.cfg"), "SplashForm=-1\r\n");
    // Cleared so that the load has to turn it on again.
    config::gSplashForm = false;
    config::LoadEarlyConfig(arguments);
    EXPECT_TRUE(config::gSplashForm);
}

} // namespace
