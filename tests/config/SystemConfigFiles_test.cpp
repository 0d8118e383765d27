/*
 * Runs the configuration code on real files in temporary folders instead of a fake file layer. The
 * first test converts an old association file and loads the result, the second takes a chain
 * through first start, failed save and portable switch, and the third passes a hot key from one
 * chain to the next through its file. The dialog services and the hot key manager are shared by
 * the process, so the tests that use them reset them at the end.
 */
#include "config/ConfigFiles.h"
#include "config/FileAssociations.h"
#include "foundation/FilePrimitives.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace config
{
namespace
{

// The real file layer, with the conversion of an older association file in a folder of its own.
TEST(SystemConfigFiles, ConvertsAnOlderAssociationFileOnDisk)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("rv-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // The file names below are appended directly, so the folder needs its closing backslash.
    const std::string dir = folder.string() + "\\";
    IConfigFiles& files = SystemConfigFiles();
    ASSERT_TRUE(files.WriteFile(dir + "ravlen.ext", "[txt]\r\nopen=notepad.exe %p\r\n"));
    EXPECT_TRUE(files.DirectoryExists(folder.string()));
    EXPECT_THROW(files.ReadFile(dir + "missing.xml"), rtl::EFOpenError);

    TExts exts;
    std::string error;
    // The first load finds only the old file, writes the new one and renames the old one instead
    // of deleting it.
    ASSERT_TRUE(exts.LoadFromFile(files, dir, error)) << error;
    EXPECT_TRUE(files.FileExists(dir + "extassoc.xml"));
    EXPECT_TRUE(files.FileExists(dir + "ravlen.ext.obsolete"));
    EXPECT_FALSE(files.FileExists(dir + "ravlen.ext"));

    // A fresh object must read the converted file, as the old name is gone. The command comes back
    // without its "%p" parameter.
    TExts again;
    ASSERT_TRUE(again.LoadFromFile(files, dir, error)) << error;
    ASSERT_EQ(again.Count(), 1u);
    EXPECT_EQ(again.GetItem(0).actions.at(0)->command, "notepad.exe");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace config

#include "config/ConfigChain.h"
#include "foundation/TestFolder.h"

namespace config
{
namespace
{

// The chain on disk: a first start fills the folder, the portable switch copies it, and a main file
// marked read-only is reported with its name and the system's reason while the other files are saved.
TEST(SystemConfigFiles, TheChainSavesReportsAndSwitchesOnDisk)
{
    testing_support::TestFolder root;
    const std::string exe = root / "app\\";
    ConfigLocation location{exe + "settings\\", root / "user\\", "", exe};
    ConfigChainHooks hooks;
    // The marker file ravlen.inf decides where the configuration lives. It is missing at the first
    // start, so the user folder is taken; the portable switch creates it later.
    hooks.updateConfigPaths = [&](ConfigLocation& where)
    {
        where.configDir =
            foundation::FileExists(where.globalConfigDir + "ravlen.inf") ? where.globalConfigDir : root / "user\\";
    };
    std::vector<std::string> errors;
    SetConfigDialogServices({{}, [&](const std::string& text) { errors.push_back(text); }});

    IConfigFiles& files = SystemConfigFiles();
    TConfigChain chain(files, location, hooks);
    ASSERT_TRUE(chain.InitConfiguration());
    ASSERT_TRUE(files.DirectoryExists(root / "user"));
    chain.SaveConfiguration();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(files.FileExists(root / "user\\ravlen.xml"));
    // A file the chain knows nothing about, in a subfolder, to show that the switch copies the
    // whole tree.
    ASSERT_TRUE(files.ForceDirectories(root / "user\\sub"));
    ASSERT_TRUE(files.WriteFile(root / "user\\sub\\kept.txt", "kept"));

    ASSERT_TRUE(foundation::FileSetReadOnly(root / "user\\ravlen.xml", true));
    chain.SaveConfiguration();
    // One failing file gives one message, not one for each file saved after it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(root / "user\\ravlen.xml"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Cannot save main configuration"), std::string::npos) << errors[0];
    EXPECT_TRUE(foundation::FileSetReadOnly(root / "user\\ravlen.xml", false));

    chain.useConfigInProgramDirNew = true;
    chain.SaveConfiguration();
    // The count includes the earlier failure, so 1 means that the switch added no error.
    EXPECT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_TRUE(files.FileExists(exe + "settings\\ravlen.inf"));
    EXPECT_TRUE(files.FileExists(exe + "settings\\ravlen.xml"));
    EXPECT_EQ(files.ReadFile(exe + "settings\\sub\\kept.txt"), "kept");
    // The error handler refers to the local vector, so it must be removed before that goes away.
    SetConfigDialogServices({});
}

// The program's own hooks: the hot keys reach the file at a save and come back at the next start.
TEST(SystemConfigFiles, TheProgramsHooksSaveAndLoadTheHotKeys)
{
    testing_support::TestFolder root;
    const std::string exe = root / "app\\";
    ConfigLocation location{exe + "settings\\", root / "user\\", "", exe};
    SetConfigDialogServices({{}, [](const std::string& text) { ADD_FAILURE() << text; }});
    hotkeys::THotKeyManager& manager = ProgramHotKeyManager();
    // The manager outlives each chain. It is emptied here and again before the second start, so
    // the key found at the end can only have come from shortcuts.scf.
    manager.ClearAll();
    {
        // The inner block ends the first chain before the second one starts on the same folder.
        TConfigChain first(SystemConfigFiles(), location, SystemConfigChainHooks("1.0 test"));
        ASSERT_TRUE(first.InitConfiguration());
        EXPECT_EQ(hotkeys::HotMan(), &manager);
        manager.Forms().FindOrCreate("Main").Hotkeys.Add({"Ctrl+F11"}, {}, "cm_Copy");
        first.SaveConfiguration();
        ASSERT_TRUE(SystemConfigFiles().FileExists(root / "user\\shortcuts.scf"));
    }
    manager.ClearAll();
    TConfigChain second(SystemConfigFiles(), location, SystemConfigChainHooks("1.0 test"));
    ASSERT_TRUE(second.InitConfiguration());
    const hotkeys::THotkey* copy = manager.Forms().FindOrCreate("Main").Hotkeys.Find({"Ctrl+F11"});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Command, "cm_Copy");
    manager.ClearAll();
    SetConfigDialogServices({});
}

} // namespace
} // namespace config
