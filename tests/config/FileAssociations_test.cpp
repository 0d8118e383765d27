/*
 * Runs TExts, a list of file types and their actions, against an in-memory file map: loading,
 * action lookup, menu collection, saving and the conversion of the older ravlen.ext. The fixture
 * gives each test a fresh map, a log and an empty list, and the loading tests put text into the
 * map first. LoadFromFile gets the folder and chooses the file itself, so what the map holds
 * decides which format is read. The item indexes expected below follow the order of the types in
 * the fixture texts.
 */
#include "config/ConfigFakes.h"
#include "config/FileAssociations.h"
#include "foundation/Quoting.h"

#include <gtest/gtest.h>

namespace config
{
namespace
{

using test::FakeFile;
using test::ReadFixture;

// Ends with a backslash because file names are appended to it directly.
const std::string kDir = "C:\\cfg\\";

struct Associations : ::testing::Test
{
    TMemoryConfigFiles files;
    std::vector<std::string> log;
    // The callback writes to log through this, so log is declared first: it is built before exts
    // and destroyed after it.
    TExts exts{[this](const std::string& line) { log.push_back(line); }};

    // A failed ASSERT leaves this helper alone: the test is marked as failed, but its own body
    // goes on.
    void LoadFixture()
    {
        files.files[kDir + "extassoc.xml"] = ReadFixture("extassoc.xml");
        std::string error;
        ASSERT_TRUE(exts.LoadFromFile(files, kDir, error)) << error;
    }
};

TEST_F(Associations, ReadsTheTypesOfExtassoc)
{
    LoadFixture();
    ASSERT_EQ(exts.Count(), 7u) << "the type without a name is dropped";
    EXPECT_EQ(exts.GetItem(0).actions.size(), 2u);
    // An empty extension between two others is kept as an entry, which is why the joined text
    // further down has two bars in a row.
    EXPECT_EQ(exts.GetItem(1).extensions, (std::vector<std::string>{"jpg", "", "png"}));
    EXPECT_EQ(exts.GetItem(1).actions[1]->startPath, "C:\\Spool");
    EXPECT_EQ(exts.GetItem(3).extensions, (std::vector<std::string>{"<NO EXT>"}));
    EXPECT_EQ(exts.GetItem(3).GetExtensionsText(), "<NO EXT>");
    EXPECT_EQ(exts.GetItem(1).GetExtensionsText(), "jpg||png");
}

TEST_F(Associations, FindsAnActionByExtensionThenDefault)
{
    LoadFixture();
    struct Case
    {
        FakeFile file;
        const char* action;
        bool found;
        const char* command;
    };
    const Case cases[] = {
        {FakeFile("README.TXT"), "OPEN", true, "edit.exe"},
        {FakeFile("a.txt", "d---", true), "open", true, "explore.exe"}, // a directory's key is "folder"
        {FakeFile("Makefile"), "open", true, "fallback.exe"},           // no extension: only "default"
        {FakeFile("Makefile"), "Properties", false, ""},                // "file" types aren't asked
        {FakeFile("a.png"), "open", true, "paint.exe"},
        {FakeFile("a.xyz"), "view", false, ""},
        {FakeFile("a.<NO EXT>"), "open", true, "fallback.exe"},
    };
    for (const Case& c : cases)
    {
        // The outputs start as "stale" to show that a lookup which finds nothing clears the
        // command: for a.xyz with "view" the caller gets an empty string, not its old value.
        std::string command = "stale", parameters = "stale", startPath = "stale";
        EXPECT_EQ(exts.FindFileAction(c.file, c.action, command, parameters, startPath), c.found) << c.file.name;
        EXPECT_EQ(command, c.command) << c.file.name;
    }
}

// The options page names an action with a chosen program "Open with ..."; the plain name wins.
TEST_F(Associations, AnActionWithAChosenProgramAnswersForItsPlainName)
{
    auto type = std::make_unique<TExtAction>();
    type->extensions = {"xyz"};
    type->actions.push_back(std::make_unique<TExtActionCommand>("Open with xyzview.exe", "xyzview.exe", "%p", ""));
    type->actions.push_back(std::make_unique<TExtActionCommand>("View", "less.exe", "", ""));
    type->actions.push_back(std::make_unique<TExtActionCommand>("Open", "plain.exe", "", ""));
    // Starts with the letters "Edit with" but names no chosen program, so the lookup of "edit"
    // below has to fail.
    type->actions.push_back(std::make_unique<TExtActionCommand>("Edit without", "no.exe", "", ""));
    exts.AddItem(std::move(type));
    std::string command, parameters, startPath;
    ASSERT_TRUE(exts.FindFileAction(FakeFile("a.xyz"), "open", command, parameters, startPath));
    EXPECT_EQ(command, "plain.exe");
    EXPECT_FALSE(exts.FindFileAction(FakeFile("a.xyz"), "edit", command, parameters, startPath));
    // Removes "Edit without" at index 3, then "Open" at index 2. With the plain name gone, the
    // same request now reaches "Open with xyzview.exe" at index 0.
    exts.GetItem(0).actions.pop_back();
    exts.GetItem(0).actions.erase(exts.GetItem(0).actions.begin() + 2);
    ASSERT_TRUE(exts.FindFileAction(FakeFile("a.xyz"), "OPEN", command, parameters, startPath));
    EXPECT_EQ(command, "xyzview.exe");
}

TEST_F(Associations, CollectsActionsForTheMenu)
{
    LoadFixture();
    TExtActionList actions;
    int32_t typeIndex = 0;
    // The last argument decides how many types answer: true gathers both jpg types, false in the
    // next call stops after one.
    ASSERT_TRUE(exts.CollectFileActions(FakeFile("a.jpg"), actions, &typeIndex, true));
    std::vector<std::string> names;
    for (const auto& action : actions)
        names.push_back(action->actionName);
    // Both jpg types, then the generic "file" type; never "default".
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Print", "-", "Edit", "Share", "-", "Properties"}));
    // The index belongs to a type that lists jpg (item 1 holds jpg, an empty one and png), not to
    // the generic type that gave the last entry.
    EXPECT_EQ(typeIndex, 1);
    EXPECT_TRUE(actions[2]->IsSeparator());

    TExtActionList first;
    first.push_back(std::make_unique<TExtActionCommand>("Mine", "", "", ""));
    // A null index pointer is accepted when the caller doesn't need the type. The six entries are
    // "Mine", a separator, two actions of one jpg type, a separator and "Properties".
    ASSERT_TRUE(exts.CollectFileActions(FakeFile("a.jpg"), first, nullptr, false));
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[1]->actionName, "-") << "a list that holds entries continues with a separator";
    EXPECT_EQ(first.size(), 6u) << "one jpg type, then the file type";

    TExtActionList folder;
    ASSERT_TRUE(exts.CollectFileActions(FakeFile("dir", "d---", true), folder, &typeIndex, true));
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0]->command, "explore.exe");
    EXPECT_EQ(typeIndex, 6);

    // Collecting does ask the generic "file" type, unlike FindFileAction, which finds no
    // "Properties" for the same name.
    TExtActionList bare;
    ASSERT_TRUE(exts.CollectFileActions(FakeFile("Makefile"), bare, &typeIndex, true));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0]->actionName, "Properties");
}

TEST_F(Associations, SaveAndReloadGiveTheSameList)
{
    LoadFixture();
    const uint32_t signature = exts.ComputeSignature(0);
    ASSERT_TRUE(exts.SaveToXmlFile(files, kDir + "copy.xml", "9.9"));
    TExts again;
    // Takes the full path of an XML file, where LoadFromFile takes the folder and may convert the
    // older format.
    again.LoadFromXmlFile(files, kDir + "copy.xml");
    EXPECT_EQ(again.ComputeSignature(0), signature);
    // The argument goes into the result, so two lists can be compared only by signatures computed
    // with the same one.
    EXPECT_NE(again.ComputeSignature(1), signature);
    again.GetItem(0).actions[0]->parameters = "%p %q";
    EXPECT_NE(again.ComputeSignature(0), signature);
    const std::string saved = files.files[kDir + "copy.xml"];
    EXPECT_NE(saved.find("RVVersion=\"9.9\""), std::string::npos);
    EXPECT_EQ(saved.find("<Command/>"), std::string::npos) << "empty commands are not written";
}

TEST_F(Associations, ConvertsTheOlderFileOnce)
{
    // The map holds no extassoc.xml, so the load converts this file, writes the XML and renames
    // the source to end in ".obsolete".
    files.files[kDir + "ravlen.ext"] = ReadFixture("ravlen.ext");
    std::string error;
    ASSERT_TRUE(exts.LoadFromFile(files, kDir, error)) << error;
    ASSERT_EQ(exts.Count(), 3u);
    const TExtAction& texts = exts.GetItem(0);
    EXPECT_EQ(texts.name, "Texts");
    EXPECT_EQ(texts.extensions, (std::vector<std::string>{"txt", "log"}));
    // Path variables and the viewer token below are stored as text; loading doesn't expand them.
    EXPECT_EQ(texts.iconFile, "%COMMANDER_PATH%\\text.ico");
    ASSERT_EQ(texts.actions.size(), 2u);
    EXPECT_EQ(texts.actions[0]->actionName, "Open");
    EXPECT_EQ(texts.actions[0]->command, "C:\\Program Files\\Editor\\edit.exe");
    EXPECT_EQ(texts.actions[0]->parameters, "%p");
    EXPECT_EQ(texts.actions[1]->command, "{!RV-VIEWER}");
    EXPECT_EQ(exts.GetItem(1).name, "[default]");
    // A section line without its closing bracket is logged and still gives a type, named by the
    // whole line.
    EXPECT_EQ(exts.GetItem(2).name, "[broken");
    EXPECT_EQ(log, (std::vector<std::string>{"\"]\" not found in line [broken"}));

    EXPECT_TRUE(files.FileExists(kDir + "extassoc.xml"));
    EXPECT_FALSE(files.FileExists(kDir + "ravlen.ext"));
    EXPECT_TRUE(files.FileExists(kDir + "ravlen.ext.obsolete"));

    // With both files present only extassoc.xml is read and the older file is left alone.
    files.files[kDir + "ravlen.ext"] = "[other]\nopen=x.exe\n";
    TExts again;
    ASSERT_TRUE(again.LoadFromFile(files, kDir, error));
    // Three types show that the XML was read: the new ravlen.ext would have given one.
    EXPECT_EQ(again.Count(), 3u);
    EXPECT_EQ(again.ComputeSignature(0), exts.ComputeSignature(0));
    EXPECT_TRUE(files.FileExists(kDir + "ravlen.ext"));
}

TEST_F(Associations, AMalformedOlderFileIsALoadErrorNotAStop)
{
    files.files[kDir + "ravlen.ext"] = ReadFixture("ravlen-bad.ext");
    std::string error;
    EXPECT_FALSE(exts.LoadFromFile(files, kDir, error));
    EXPECT_NE(error.find("ravlen.ext"), std::string::npos) << error;
    EXPECT_EQ(exts.Count(), 1u) << "the type read before the fault stays";
    EXPECT_EQ(log.size(), 1u);
    // Writing the XML here would make the partial list final, since a later load prefers
    // extassoc.xml and would no longer look at the older file.
    EXPECT_FALSE(files.FileExists(kDir + "extassoc.xml"));
    EXPECT_TRUE(files.FileExists(kDir + "ravlen.ext")) << "kept for another try";
}

TEST_F(Associations, ADamagedExtassocIsReported)
{
    files.files[kDir + "extassoc.xml"] = "<Velmora><ExtensionAssociation>";
    std::string error;
    EXPECT_FALSE(exts.LoadFromFile(files, kDir, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(exts.Count(), 0u);

    TExts none;
    files.files.clear();
    // error still holds the text of the failed load above, so only the return value is checked.
    EXPECT_TRUE(none.LoadFromFile(files, kDir, error)) << "a missing file is no error";
}

} // namespace
} // namespace config
