/*
 * Runs the whole configuration chain against files held in memory: InitConfiguration reads the
 * main file and its companions, and SaveConfiguration writes them back. The fixture records each
 * question and error the chain raises through the dialog services, and supplies the hook that
 * picks the configuration folder from a marker file. Tests prepare the files and the location
 * first, then start a chain, and afterwards look at the files, the recorded dialogs and the
 * chain's settings. They cover damaged, unreadable and write-protected files, the switch between
 * user and program folder, and the hooks by which other subsystems load and save their parts.
 */
#include "config/ConfigChain.h"

#include <gtest/gtest.h>

namespace config
{
namespace
{

// The folders end in a backslash because the tests and the hook append file names directly.
const std::string kExe = "C:\\app\\";
const std::string kGlobal = "C:\\app\\settings\\";
const std::string kUser = "C:\\users\\u\\AppData\\Roaming\\Velmora\\";

// One recorded call of the question dialog; the two button numbers are indexes into buttons.
struct Question
{
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    int defaultButton;
    int cancelButton;
};

// The chain is given files and location, and the dialog services capture the fixture, so a chain
// must not be used after its test has ended.
struct ConfigChain : ::testing::Test
{
    TMemoryConfigFiles files;
    ConfigLocation location{kGlobal, kUser, "", kExe};
    std::vector<Question> questions;
    std::vector<std::string> errors;
    // Returned by the question dialog as the pressed button: 0 is Continue, which makes it the
    // default for tests that do not care.
    int answer = 0;

    // Also called directly by a test that empties the files between rounds, so it must be able to
    // run more than once.
    void SetUp() override
    {
        SetConfigDialogServices({[this](const std::string& caption, const std::string& text,
                                        const std::vector<std::string>& buttons, int defaultButton, int cancelButton)
                                 {
                                     questions.push_back({caption, text, buttons, defaultButton, cancelButton});
                                     return answer;
                                 },
                                 [this](const std::string& text) { errors.push_back(text); }});
        // Templates in the program's default folder, from which a first start fills the user
        // folder.
        files.files[kExe + "default\\pixmaps.txt"] = "pixmaps";
        files.files[kExe + "default\\multiarc.ini"] = "[MultiArc]";
    }
    // The services outlive a single test and their lambdas hold this, so they are replaced before
    // the fixture is destroyed.
    void TearDown() override { SetConfigDialogServices({}); }

    // Sets the path hook alone. The other hooks stay empty, so the chain has to cope with hooks
    // that nobody has set.
    ConfigChainHooks Hooks()
    {
        ConfigChainHooks hooks;
        // As the paths module decides: the marker selects the settings folder.
        hooks.updateConfigPaths = [this](ConfigLocation& where)
        { where.configDir = files.FileExists(kGlobal + "ravlen.inf") ? kGlobal : kUser; };
        return hooks;
    }
    // Builds a chain and initialises it. A wrong result is a non-fatal failure, so the chain is
    // returned either way and the test can examine it further.
    std::unique_ptr<TConfigChain> Start(bool expectGoOn = true)
    {
        auto chain = std::make_unique<TConfigChain>(files, location, Hooks());
        EXPECT_EQ(chain->InitConfiguration(), expectGoOn);
        return chain;
    }
};

TEST_F(ConfigChain, AFirstStartWritesTheMainFileAndTheCompanionFiles)
{
    auto chain = Start();
    // A missing main file is a normal first start and not an error.
    EXPECT_TRUE(questions.empty());
    // The companion files are copied during InitConfiguration already, while the main file has to
    // wait for a save.
    EXPECT_EQ(files.files[kUser + "pixmaps.txt"], "pixmaps");
    EXPECT_EQ(files.files[kUser + "multiarc.ini"], "[MultiArc]");
    EXPECT_FALSE(files.FileExists(kUser + "ravlen.xml")) << "nothing is written before the first save";

    chain->SaveConfiguration();
    EXPECT_TRUE(errors.empty());
    for (const char* name : {"ravlen.xml", "localconfig.xml", "history.xml", "colors.json"})
        EXPECT_TRUE(files.FileExists(kUser + name)) << name;
    foundation::TXmlConfig saved;
    LoadXmlFile(files, saved, kUser + "ravlen.xml");
    EXPECT_EQ(saved.ReadAttrInteger(saved.GetRootNode(), "ConfigVersion", 0), 16);
    EXPECT_EQ(saved.ReadString(saved.GetRootNode(), "Behaviours/RunInTerminalCloseCmd", ""), "cmd.exe");

    // The next start reads what the first one wrote, without a question.
    location.configDir = kUser;
    auto again = Start();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(again->settings.iconsSize, 32);
}

TEST_F(ConfigChain, AMalformedMainFileAsksWhetherToGoOnWithTheDefaults)
{
    // 0 and 1 are the two buttons and -1 is neither of them. Only 0 lets the start go on, so a
    // dialog closed without a choice counts as leaving.
    for (const int pressed : {0, 1, -1})
    {
        SCOPED_TRACE(pressed);
        // Behaviours and the root are never closed. The False is complete before the error, yet
        // lynxLike must still be true below: nothing from a broken file may be applied.
        files.files[kUser + "ravlen.xml"] = "<Velmora><Behaviours><LynxLike>False</LynxLike>";
        questions.clear();
        answer = pressed;
        auto chain = Start(pressed == 0);
        ASSERT_EQ(questions.size(), 1u);
        const Question& question = questions[0];
        EXPECT_EQ(question.caption, "Velmora - Error when loading configuration");
        EXPECT_TRUE(question.text.starts_with("Invalid format of configuration file:\r\n" + kUser + "ravlen.xml\r\n"))
            << question.text;
        EXPECT_GT(question.text.size(), ("Invalid format of configuration file:\r\n" + kUser + "ravlen.xml\r\n").size())
            << "the parser's message follows";
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"&Continue", "E&xit program"}));
        EXPECT_EQ(question.defaultButton, 0);
        EXPECT_EQ(question.cancelButton, 1);
        EXPECT_TRUE(chain->settings.lynxLike) << "the defaults stay";
    }
}

TEST_F(ConfigChain, FilesThatFailedToLoadAreKeptAsBackupsBeforeTheFirstSave)
{
    // The two XML texts are cut off. The JSON text further down is well formed and fails only when
    // its contents are applied, but it must be backed up just the same.
    const std::string mainBytes = "<Velmora><Behaviours><LynxLike>False</LynxLike>";
    const std::string hotlistBytes = "<Velmora><DirectoryHotList>";
    const std::string colorsBytes = "{\"FileColors\": [{\"Name\": \"x\", \"Masks\": \"*\", \"Attributes\": \"\", "
                                    "\"Colors\": [1]}]}";
    files.files[kUser + "ravlen.xml"] = mainBytes;
    // Occupies the first backup name, so the main file's backup has to move on to ravlen.xml.1.bak
    // and leave this one alone.
    files.files[kUser + "ravlen.xml.bak"] = "an older backup";
    files.files[kUser + "localconfig.xml"] = hotlistBytes;
    files.files[kUser + "colors.json"] = colorsBytes;
    location.configDir = kUser;
    answer = 0; // Continue
    auto chain = Start();
    ASSERT_EQ(questions.size(), 2u) << "the main file's and the companions' errors";

    chain->SaveConfiguration();
    // The message is evaluated only if the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(files.files[kUser + "ravlen.xml.1.bak"], mainBytes);
    EXPECT_EQ(files.files[kUser + "ravlen.xml.bak"], "an older backup");
    EXPECT_EQ(files.files[kUser + "localconfig.xml.bak"], hotlistBytes);
    EXPECT_EQ(files.files[kUser + "colors.json.bak"], colorsBytes);
    EXPECT_NE(files.files[kUser + "ravlen.xml"], mainBytes) << "the defaults are saved in its place";

    // Moved aside once: later saves replace the new file as usual.
    chain->SaveConfiguration();
    // By the second save the files are the chain's own good output. Another backup would mean that
    // the mark for a failed load had not been cleared.
    EXPECT_FALSE(files.FileExists(kUser + "ravlen.xml.2.bak"));
    EXPECT_FALSE(files.FileExists(kUser + "localconfig.xml.1.bak"));
}

TEST_F(ConfigChain, ADamagedFileThatCannotBeMovedAsideIsNotOverwritten)
{
    const std::string mainBytes = "<Velmora><Behaviours>";
    files.files[kUser + "ravlen.xml"] = mainBytes;
    location.configDir = kUser;
    answer = 0;
    auto chain = Start();
    // Set after the start, so that loading is unaffected and only the move to the backup name
    // fails.
    files.readOnlyFolders.insert(kUser + "ravlen.xml.bak"); // a prefix: refuses that one name
    chain->SaveConfiguration();
    // The user's damaged file is the only copy of its contents, so without a backup the save must
    // leave it in place and report why.
    EXPECT_EQ(files.files[kUser + "ravlen.xml"], mainBytes);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ravlen.xml.bak"), std::string::npos) << errors[0];
}

TEST_F(ConfigChain, LaterSubsystemsLoadAndSaveThroughTheirHooks)
{
    // ShowOnlyValidEnv decides whether the special folders are filled during the start, so both
    // values are run.
    for (const bool showOnlyValid : {true, false})
    {
        SCOPED_TRACE(showOnlyValid);
        files.files.clear();
        // The clear above also removed the default files, which this puts back along with the
        // dialog services.
        SetUp();
        files.files[kUser + "ravlen.xml"] =
            std::string("<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Miscellaneous><ShowOnlyValidEnv>") +
            (showOnlyValid ? "True" : "False") + "</ShowOnlyValidEnv></Miscellaneous></Velmora>";
        files.files[kUser + "highlighters.xml"] = "<Velmora/>";
        location.configDir = kUser;
        std::vector<std::string> calls;
        ConfigChainHooks hooks = Hooks();
        hooks.loadButtonCaptions = [&] { calls.push_back("captions"); };
        hooks.loadHighlighters = [&](const std::string& name) { calls.push_back("load " + name); };
        hooks.saveHighlighters = [&](const std::string& name) { calls.push_back("save " + name); };
        hooks.loadFileFunctionNames = [&] { calls.push_back("function names"); };
        hooks.populateSpecialDirs = [&] { calls.push_back("special folders"); };
        hooks.loadHotkeys = [&](const std::string&) { calls.push_back("hot keys"); };
        TConfigChain chain(files, location, hooks);
        ASSERT_TRUE(chain.InitConfiguration());
        // The order matters as well as the set of calls. With the option False, "special folders"
        // is added as the last of five calls; with True there are four.
        std::vector<std::string> expected{"captions", "load " + kUser + "highlighters.xml", "hot keys",
                                          "function names"};
        if (!showOnlyValid)
            expected.push_back("special folders");
        EXPECT_EQ(calls, expected);

        calls.clear();
        chain.SaveConfiguration();
        // Saving must not run any of the load hooks again.
        EXPECT_EQ(calls, (std::vector<std::string>{"save " + kUser + "highlighters.xml"}));
    }
}

TEST_F(ConfigChain, TwoFailingCompanionFilesGiveOneDialogWithBoth)
{
    files.files[kUser + "localconfig.xml"] = "<Velmora><DirectoryHotList>";
    // The contents are valid; it is the entry in unreadable that makes opening the file fail. The
    // two companions thus fail in different ways, one in parsing and one in opening.
    files.files[kUser + "colors.json"] = "{}";
    files.unreadable.insert(kUser + "colors.json");
    files.files[kUser + "extassoc.xml"] = ""; // empty: no error
    auto chain = Start();
    ASSERT_EQ(questions.size(), 1u);
    const std::string& text = questions[0].text;
    // The blank line in front separates the second message from the first, so finding it proves
    // that both stand in one dialog.
    const size_t second = text.find("\r\n\r\nCannot open existing file:\r\n" + kUser + "colors.json\r\n");
    EXPECT_TRUE(text.starts_with("Invalid format of configuration file:\r\n" + kUser + "localconfig.xml\r\n")) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.find("extassoc.xml"), std::string::npos) << text;
}

TEST_F(ConfigChain, TheHotKeyFileLoadsThroughItsOwnersHook)
{
    std::vector<std::string> loaded;
    ConfigChainHooks hooks = Hooks();
    hooks.loadHotkeys = [&](const std::string& fileName)
    {
        // Recorded before the throw, so the attempt shows up even though it fails.
        loaded.push_back(fileName);
        throw rtl::EReadError("Stream read error");
    };
    // Names a shortcut file that does not exist, so the hook must be given shortcuts.scf in the
    // user folder instead.
    files.files[kUser + "ravlen.xml"] = "<Velmora><NameShortcutFile>missing.scf</NameShortcutFile></Velmora>";
    TConfigChain chain(files, location, hooks);
    // The hook's exception must not escape from here: it becomes a question, and the default
    // answer 0 lets the start go on.
    EXPECT_TRUE(chain.InitConfiguration());
    EXPECT_EQ(loaded, std::vector<std::string>{kUser + "shortcuts.scf"}) << "a missing file falls back";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "Error reading from file:\r\n" + kUser + "shortcuts.scf\r\nStream read error");
}

TEST_F(ConfigChain, TheProgramFoldersFileMovesToTheUserFolderUntouched)
{
    const std::string original = "<Velmora><Behaviours><LynxLike>False</LynxLike></Behaviours></Velmora>";
    // The main file exists in the program folder only, and there is no marker there. It is
    // therefore read from that folder, but the save goes to the user folder.
    files.files[kGlobal + "ravlen.xml"] = original;
    auto chain = Start();
    EXPECT_FALSE(chain->settings.lynxLike);
    EXPECT_FALSE(chain->useConfigInProgramDir);
    chain->SaveConfiguration();
    EXPECT_EQ(files.files[kGlobal + "ravlen.xml"], original);
    foundation::TXmlConfig saved;
    LoadXmlFile(files, saved, kUser + "ravlen.xml");
    EXPECT_FALSE(saved.ReadBool(saved.GetRootNode(), "Behaviours/LynxLike", true));
}

TEST_F(ConfigChain, ThePortableSwitchCreatesTheMarkerAndCopiesTheFolder)
{
    auto chain = Start();
    chain->SaveConfiguration();
    files.files[kUser + "tabs\\saved.tab"] = "tab";
    // Both folders get a pwd.ini with different contents, so that a copy in either direction would
    // be noticed.
    files.files[kUser + "pwd.ini"] = "user's";
    files.files[kGlobal + "pwd.ini"] = "portable's own";

    // Only a request; the switch happens inside the next SaveConfiguration. That creates the
    // marker, after which the path hook selects the program folder, and files which that folder
    // lacks are copied over.
    chain->useConfigInProgramDirNew = true;
    chain->SaveConfiguration();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(files.FileExists(kGlobal + "ravlen.inf"));
    EXPECT_EQ(chain->Location().configDir, kGlobal);
    EXPECT_TRUE(chain->useConfigInProgramDir);
    EXPECT_EQ(files.files[kGlobal + "tabs\\saved.tab"], "tab");
    EXPECT_EQ(files.files[kGlobal + "pwd.ini"], "portable's own") << "the other layout's files are never overwritten";
    EXPECT_TRUE(files.FileExists(kGlobal + "ravlen.xml"));

    // The way back removes the marker, and the hook then picks the user folder again.
    chain->useConfigInProgramDirNew = false;
    chain->SaveConfiguration();
    EXPECT_FALSE(files.FileExists(kGlobal + "ravlen.inf"));
    EXPECT_EQ(chain->Location().configDir, kUser);
    EXPECT_EQ(files.files[kUser + "pwd.ini"], "user's");
}

TEST_F(ConfigChain, AFailedSwitchIsReportedAndTheLayoutStays)
{
    auto chain = Start();
    // Covers everything below the program folder, so creating the marker is refused.
    files.readOnlyFolders.insert(kGlobal);
    chain->useConfigInProgramDirNew = true;
    chain->SaveConfiguration();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(kGlobal + "ravlen.inf: Access denied."), std::string::npos) << errors[0];
    EXPECT_FALSE(chain->useConfigInProgramDir);
    // The request is taken back too, so that it agrees with the layout really in use.
    EXPECT_FALSE(chain->useConfigInProgramDirNew);
    EXPECT_EQ(chain->Location().configDir, kUser);
    EXPECT_TRUE(files.FileExists(kUser + "ravlen.xml")) << "the configuration is saved where it was";
}

TEST_F(ConfigChain, AReadOnlyConfigurationFolderIsReportedOnceAndNothingIsTouched)
{
    auto chain = Start();
    chain->SaveConfiguration();
    files.readOnlyFolders.insert(kUser);
    // Drops the changes made by the first, successful save, so that anything recorded from here on
    // comes from the two refused ones.
    files.changes.clear();
    chain->SaveConfiguration();
    chain->SaveConfiguration();
    EXPECT_TRUE(files.changes.empty());
    ASSERT_EQ(errors.size(), 1u) << "told once";
    EXPECT_NE(errors[0].find(kUser), std::string::npos) << errors[0];
}

TEST_F(ConfigChain, FailedSaveStepsAreToldWithTheFileAndTheReason)
{
    auto chain = Start();
    // Blocks two single files by their full names, while the rest of the folder stays writable.
    files.readOnlyFolders.insert(kUser + "ravlen.xml");
    files.readOnlyFolders.insert(kUser + "history.xml");
    chain->SaveConfiguration();
    // Two steps fail but there is one report, which must name them both.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot save main configuration: Unable to create file \"" + kUser +
                             "ravlen.xml\": Access denied."),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("Cannot save various history"), std::string::npos) << errors[0];
    EXPECT_TRUE(files.FileExists(kUser + "colors.json")) << "the later steps still run";

    files.readOnlyFolders.clear();
    chain->SaveConfiguration();
    // Still the one error from before: once the obstacle is gone, the save succeeds without a
    // further message.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(files.FileExists(kUser + "ravlen.xml"));
}

} // namespace
} // namespace config

namespace config
{
namespace
{

TEST_F(ConfigChain, SectionOwnersReadAndWriteTheirElements)
{
    files.files[kUser + "ravlen.xml"] = "<Velmora><Language><POFileName>ravlen.de.po</POFileName></"
                                        "Language><ToolTips><CustomFields><CustomField/></CustomFields></ToolTips>"
                                        "<Plugins><WcxPlugins><WcxPlugin/></WcxPlugins></Plugins></Velmora>";
    std::vector<std::string> calls;
    ConfigChainHooks hooks = Hooks();
    // The pair is the load function followed by the save function. Both are handed the ToolTips
    // element itself, so the paths inside them start below it.
    hooks.owners.toolTips = {[&](const foundation::TXmlConfig& config, const xml::Element* element)
                             {
                                 calls.push_back("tool tips " + std::string(element->Name()));
                                 EXPECT_NE(config.LocateNode(element, "CustomFields", false), nullptr);
                             },
                             [&](foundation::TXmlConfig& config, xml::Element* element)
                             { config.WriteString(element, "CustomFields/CustomField/Name", "saved"); }};
    // The packers' owner gets the whole Plugins element, not WcxPlugins. It has no save function,
    // which is why the elements read must still be there after the save.
    hooks.owners.plugins[1].load = [&](const foundation::TXmlConfig&, const xml::Element* element)
    { calls.push_back("packers " + std::string(element->Name())); };
    hooks.owners.afterLoad = [&] { calls.push_back("after"); };
    hooks.owners.loadLanguage = [&](const std::string& name) { calls.push_back("language " + name); };
    int registered = 0;
    hooks.registerDefaultPlugins = [&] { ++registered; };
    TConfigChain chain(files, location, hooks);
    ASSERT_TRUE(chain.InitConfiguration());
    // The language comes first and afterLoad last, when the sections with owners have been read.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"language ravlen.de.po", "tool tips ToolTips", "packers Plugins", "after"}));
    EXPECT_EQ(registered, 1) << "a file without the plug-in layout version gets the built-in plug-ins";

    chain.SaveConfiguration();
    foundation::TXmlConfig saved;
    LoadXmlFile(files, saved, kUser + "ravlen.xml");
    EXPECT_EQ(saved.ReadString(saved.GetRootNode(), "ToolTips/CustomFields/CustomField/Name", ""), "saved");
    // The save adds the layout version that the loaded file lacked.
    EXPECT_EQ(saved.ReadAttrInteger(saved.GetRootNode(), "Plugins/Version", 0), 3);
    EXPECT_NE(saved.LocateNode(saved.GetRootNode(), "Plugins/WcxPlugins", false), nullptr) << "kept for its owner";
}

} // namespace
} // namespace config

namespace config
{
namespace
{

TEST_F(ConfigChain, AUserFileWinsOverTheProgramFoldersOneAndTheCommandLineFixesTheLayout)
{
    // If this file were read, its missing end tags would raise a question, so the empty list of
    // questions shows that it was not.
    files.files[kGlobal + "ravlen.xml"] = "<Velmora><Behaviours>"; // malformed, but not the one in use
    files.files[kUser + "ravlen.xml"] = "<Velmora><Behaviours><LynxLike>False</LynxLike></Behaviours></Velmora>";
    auto chain = Start();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(chain->settings.lynxLike);

    // Changed after the chain was built. The expectations below hold only if the chain looks at
    // this location when it saves and does not work from an earlier copy.
    location.cmdLineConfigDir = kUser;
    chain->useConfigInProgramDirNew = true;
    chain->SaveConfiguration();
    EXPECT_FALSE(files.FileExists(kGlobal + "ravlen.inf")) << "a folder named on the command line stays";
    EXPECT_EQ(chain->Location().configDir, kUser);
}

} // namespace
} // namespace config
