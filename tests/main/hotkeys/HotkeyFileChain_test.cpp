// The hot-key file as the configuration's start-up loads it: a damaged file is reported and kept.
#include "TestData.h"
#include "config/ConfigChain.h"
#include "config/DefaultHotkeys.h"
#include "foundation/Keyboard.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

namespace hotkeys
{
namespace
{

const std::string kExe = "C:\\app\\";
const std::string kUser = "C:\\users\\u\\AppData\\Roaming\\Velmora\\";
const std::string kFile = kUser + "shortcuts.scf";

// Runs the configuration's start-up on files held in memory. The chain and the hot-key manager
// work on the same file map, so a test puts a file in, calls Start and reads what was moved, kept
// or written.
class HotkeyFileChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        foundation::InitKeyboard();
        // Questions are recorded and answered with 0 instead of being shown.
        config::SetConfigDialogServices(
            {[this](const std::string&, const std::string& text, const std::vector<std::string>&, int, int)
             {
                 questions.push_back(text);
                 return 0;
             },
             [](const std::string&) {}});
        files.files[kExe + "default\\pixmaps.txt"] = "pixmaps";
        files.files[kExe + "default\\multiarc.ini"] = "[MultiArc]";
    }
    // The question callback holds this fixture's address, so it must be taken out before the
    // fixture is gone.
    void TearDown() override { config::SetConfigDialogServices({}); }

    // Start-up as the program runs it: the chain loads, then the main window's defaults step saves.
    void Start()
    {
        config::ConfigChainHooks hooks;
        hooks.updateConfigPaths = [](config::ConfigLocation& where) { where.configDir = kUser; };
        hooks.loadHotkeys = [this](const std::string& fileName) { manager.Load(fileName); };
        config::TConfigChain chain(files, location, hooks);
        // A failed ASSERT in a helper leaves only the helper; the test that called Start goes on.
        ASSERT_TRUE(chain.InitConfiguration());
        if (config::NeedsDefaultHotkeys(manager))
        {
            std::string name = "shortcuts.scf";
            config::AddDefaultHotkeys(manager, files, kUser, name);
        }
    }

    // The order of these members matters: hotkeyFiles is built on files, and manager on
    // hotkeyFiles.
    config::TMemoryConfigFiles files;
    config::ConfigLocation location{kExe + "settings\\", kUser, "", kExe};
    config::TConfigHotkeyFiles hotkeyFiles{files};
    THotKeyManager manager{hotkeyFiles, "1.0"};
    std::vector<std::string> questions;
};

TEST_F(HotkeyFileChainTest, ATruncatedFileIsReportedAndNeverTakenForTheOldLayout)
{
    const std::string whole = testing_support::ReadTestData("main/hotkeys/shortcuts-v71.scf");
    // The byte order mark and the blank line put the XML behind other bytes, so a look at the very
    // first character would not recognize it. Half the text leaves elements open, which the reader
    // refuses.
    const std::string truncated = "\xEF\xBB\xBF \r\n" + whole.substr(0, whole.size() / 2);
    files.files[kFile] = truncated;
    // Loaded without the chain, the error reaches the caller; in Start the chain turns it into a
    // question.
    THotKeyManager direct(hotkeyFiles, "1.0");
    EXPECT_THROW(direct.Load(kFile), xml::EXMLReadError);
    EXPECT_EQ(files.files[kFile], truncated) << "loading writes nothing";

    Start();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].starts_with("Invalid format of configuration file:\r\n" + kFile + "\r\n")) << questions[0];
    // A file of that ending would mean that the damaged XML had been taken for an INI file and
    // moved aside.
    for (const auto& [name, bytes] : files.files)
        EXPECT_FALSE(name.ends_with(".ini.obsolete")) << name;
    EXPECT_EQ(files.files[kFile + ".bak"], truncated) << "kept before the defaults step wrote the name";
    EXPECT_NE(files.files[kFile], truncated);
}

TEST_F(HotkeyFileChainTest, AnOldIniFileStillConverts)
{
    const std::string legacy = testing_support::ReadTestData("main/hotkeys/shortcuts-legacy.scf");
    files.files[kFile] = legacy;
    Start();
    EXPECT_TRUE(questions.empty());
    ASSERT_TRUE(files.files.contains(kFile + ".ini.obsolete"));
    EXPECT_EQ(files.files[kFile + ".ini.obsolete"], legacy);
    // A fresh manager reads the converted file, so the check is on what was written and not on
    // what the import left in memory.
    THotKeyManager converted(hotkeyFiles, "1.0");
    converted.Load(kFile);
    EXPECT_EQ(converted.Forms().Find("Viewer")->Hotkeys[0].Command, "cm_View");
}

} // namespace
} // namespace hotkeys
