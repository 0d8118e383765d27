/*
 * Runs the main window's commands against fakes and compares the text lines those fakes record
 * with the expected ones. The first tests call the parameter readers directly, from tables of
 * parameters and results. The later ones go through ExecuteCommand or a method of TMainCommands,
 * after setting up the panels, the options and the dialog answers. The outcome is then read from
 * the recorded questions, messages, queued operations and panel events, so the exact wording and
 * order of those lines matter. Where a fake is shared between the rows of a table, its records
 * have to be cleared before the next row.
 */
#include "MainCommandsFakes.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

using namespace filesources;
using namespace fakes;

// The last "side=" element decides even when its value is unknown: "side=left" followed by
// "side=middle" falls back to Active instead of keeping Left. Values are case-sensitive, so
// "side=Left" also gives Active, and an element without the "side=" name is passed over.
TEST(MainCommandParams, SideLastWins)
{
    const struct
    {
        TCommandParams params;
        TPanelSide side;
    } cases[] = {
        {{}, TPanelSide::Active},
        {{"side=left"}, TPanelSide::Left},
        {{"side=right"}, TPanelSide::Right},
        {{"side=inactive"}, TPanelSide::Inactive},
        {{"side=Left"}, TPanelSide::Active},
        {{"side=left", "side=inactive"}, TPanelSide::Inactive},
        {{"side=left", "side=middle"}, TPanelSide::Active},
        {{"left", "other=right"}, TPanelSide::Active},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSideParam(c.params), c.side) << ::testing::PrintToString(c.params);
}

// The last "queueid=" element decides whether there is a queue: "3" then "bad" ends without one,
// while "bad" then "2" ends with queue 2. An unknown confirmation value leaves the flag as the
// caller set it.
TEST(MainCommandParams, QueueIdAndConfirmation)
{
    const struct
    {
        TCommandParams params;
        bool confirm;
        bool hasQueue;
        int32_t queueId;
    } cases[] = {
        {{}, true, false, 0},
        {{"queueid=3"}, true, true, 3},
        {{"queueid=x3"}, true, false, 0},
        {{"queueid="}, true, false, 0},
        {{"queueid=3", "queueid=bad"}, true, false, 3},
        {{"queueid=bad", "queueid=2"}, true, true, 2},
        {{"confirmation=off"}, false, false, 0},
        {{"confirmation=maybe"}, true, false, 0},
        {{"confirmation=0", "confirmation=YES"}, true, false, 0},
    };
    for (const auto& c : cases)
    {
        // ReadOperationParams changes variables that the caller has already filled, so these
        // starting values are the defaults that the rows with no usable parameter expect back.
        bool confirm = true;
        bool hasQueue = false;
        int32_t queueId = 0;
        ReadOperationParams(c.params, confirm, hasQueue, queueId);
        EXPECT_EQ(confirm, c.confirm) << ::testing::PrintToString(c.params);
        EXPECT_EQ(hasQueue, c.hasQueue) << ::testing::PrintToString(c.params);
        // The id has a meaning only together with the flag, so it is not compared in the rows
        // without a queue.
        if (hasQueue)
        {
            EXPECT_EQ(queueId, c.queueId) << ::testing::PrintToString(c.params);
        }
    }
}

// A missing or unknown mode behaves as smart quoting, which adds quotes when the text holds a
// space or a special character: "plain.txt" stays bare and "a&calc.exe" is enclosed. Force and
// never ignore the content of the text.
TEST(MainCommandParams, CommandLineQuoting)
{
    const struct
    {
        TCommandParams params;
        const char* text;
        const char* expected;
    } cases[] = {
        {{}, "plain.txt", "plain.txt"},
        {{}, "with space", "\"with space\""},
        {{}, "a&calc.exe", "\"a&calc.exe\""},
        {{"mode=smartquote"}, "x(1).txt", "\"x(1).txt\""},
        {{"mode=unknown"}, "x^y", "\"x^y\""},
        {{"mode=forcequote"}, "plain", "\"plain\""},
        {{"mode=neverquote"}, "with space", "with space"},
        {{"other=1", "mode=forcequote"}, "plain", "plain"}, // only the first element counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteForCommandLine(c.text, ReadQuoteMode(c.params)), c.expected) << c.text;
    // Tries the special characters one by one as the last character of a name. A character dropped
    // from the set in QuoteForCommandLine would reach the command line bare, and this loop names
    // it.
    for (const char special : std::string_view("&()[]{}^=;!'+,`~"))
        EXPECT_EQ(QuoteForCommandLine(std::string("a") + special, TQuoteMode::SmartQuote).front(), '"') << special;
    EXPECT_EQ(ReadQuoteMode({"mode=prompt"}), TQuoteMode::Prompt);
}

// The result has three states: true for the tree view, false for the popup, and no value when the
// parameters don't say, which leaves the choice to the options. "combobox" counts as the popup,
// and an unknown type counts as not given.
TEST(MainCommandParams, MenuTypeChoosesThePopupOrTheTreeView)
{
    const struct
    {
        TCommandParams params;
        std::optional<bool> treeView;
    } cases[] = {
        {{}, std::nullopt},
        {{"position=cursor"}, std::nullopt},
        {{"menutype=treeview"}, true},
        {{"menutype=popup"}, false},
        {{"menutype=combobox"}, false},
        {{"menutype=other"}, std::nullopt},
        // The popup wins over the tree view, whatever the order.
        {{"menutype=treeview", "menutype=popup"}, false},
        {{"menutype=combobox", "menutype=treeview"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuTypeParam(c.params), c.treeView) << (c.params.empty() ? "" : c.params.front());
}

// The position is settled first, because it picks the option that supplies the default:
// commandOption at the panel, doubleClickOption at the cursor. With "position=cursor" and the
// options false and true the tree view is used; with true and false it is not. A known "menutype"
// then overrides either option.
TEST(MainCommandParams, MenuPlacementByParametersAndOptions)
{
    struct Case
    {
        TCommandParams params;
        bool commandOption;
        bool doubleClickOption;
        bool treeView;
        bool atPanel;
    };
    const Case cases[] = {
        {{}, false, false, false, true},
        {{}, true, false, true, true},
        {{}, false, true, false, true},
        {{"position=cursor"}, false, true, true, false},
        {{"position=cursor"}, true, false, false, false},
        {{"position=panel"}, true, false, true, true},
        {{"position=cursor", "position=panel"}, false, false, false, true}, // "panel" wins
        {{"menutype=treeview"}, false, false, true, true},
        {{"menutype=popup"}, true, true, false, true},
        {{"menutype=combobox", "position=cursor"}, true, true, false, false},
        {{"menutype=other", "position=nowhere"}, true, false, true, true}, // unknown values are ignored
        {{"Position=cursor"}, false, false, false, true},                  // names are case-sensitive
    };
    for (const Case& c : cases)
    {
        const TMenuPlacement placement = MenuPlacementOf(c.params, c.commandOption, c.doubleClickOption);
        // The parameters are joined into text for the failure message, since several rows differ
        // only in their options.
        std::string text;
        for (const std::string& param : c.params)
            text += param + " ";
        EXPECT_EQ(placement.useTreeView, c.treeView) << text << c.commandOption << c.doubleClickOption;
        EXPECT_EQ(placement.atPanel, c.atPanel) << text;
    }
}

// A name may have several components and one trailing delimiter, but it has to be relative and
// free of empty, "." and ".." components. "C:x" is refused along with "C:\x": it has no leading
// delimiter, yet it still names a drive. "a\..\..\b" shows that checking the start of the name
// would not be enough.
TEST(MainCommandParams, CopyInNamesStayInsideTheTemporaryFolder)
{
    for (const char* name : {"x", "a\\b\\c", "a\\b\\", "new folder"})
        EXPECT_TRUE(IsSafeCopyInDirectoryName(name)) << name;
    for (const char* name :
         {"", "..\\x", "..", ".", "a\\..\\..\\b", ".\\x", "C:\\x", "C:x", "\\x", "/x", "a\\\\b", "\\\\server\\share"})
        EXPECT_FALSE(IsSafeCopyInDirectoryName(name)) << name;
}

// The recorded line reads: operation, target path, whether to ask, queue id. Without a parameter
// the confirmation setting decides, here on for copying and off for moving, and "confirmation="
// overrides it for both. The NoAsk commands hand over 0 even with "confirmation=yes". An
// unreadable queue id, "four", ends as 0.
TEST_F(MainCommandsTest, CopyAndRenameHandTargetDialogAndQueue)
{
    window.confirmed = {TFileOpConfirmation::Copy};
    commands.ExecuteCommand("cm_Copy", {});
    commands.ExecuteCommand("cm_Copy", {"confirmation=no", "queueid=4"});
    commands.ExecuteCommand("cm_Copy", {"queueid=four"});
    commands.ExecuteCommand("cm_Rename", {});
    commands.ExecuteCommand("cm_Rename", {"confirmation=yes", "queueid=2"});
    commands.ExecuteCommand("cm_CopyNoAsk", {"confirmation=yes"});
    commands.ExecuteCommand("cm_RenameNoAsk", {});
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"copy D:\\other\\ 1 0", "copy D:\\other\\ 0 4", "copy D:\\other\\ 1 0",
                                        "move D:\\other\\ 0 0", "move D:\\other\\ 1 2", "copy D:\\other\\ 0 0",
                                        "move D:\\other\\ 0 0"}));
}

// Two things are decided in turn: whether to recycle, from the setting and then the parameters in
// order, and whether to ask, from the confirmation member that belongs to that result. For
// example, the setting on with "recyclesettingrev" gives no recycling, so confirmDelete is the one
// consulted. The rows give the two members different values where the choice between them is the
// point.
TEST_F(MainCommandsTest, DeleteMatrix)
{
    struct Case
    {
        TCommandParams params;
        bool useTrashSetting;
        bool confirmDelete;
        bool confirmTrash;
        const char* sourceClass; // local, archive, links (maps to local files)
        bool asks;
        bool trashTexts;
        bool recycle;
    };
    const Case cases[] = {
        // norecycle without "confirmation": the delete member decides
        {{"norecycle"}, true, true, false, "local", true, false, false},
        {{"norecycle"}, true, false, true, "local", false, false, false},
        // the setting and its reversal
        {{}, true, false, true, "local", true, true, true},
        {{"recyclesettingrev"}, true, true, true, "local", true, false, false},
        {{"recyclesetting"}, false, true, false, "local", true, false, false},
        // trashcan=true then recycle recycles; an unknown trashcan value changes nothing
        {{"trashcan=true", "recycle"}, false, false, false, "local", false, false, true},
        {{"recycle", "trashcan=sometimes"}, false, false, false, "local", false, false, true},
        {{"trashcan=reversesetting"}, true, false, false, "local", false, false, false},
        {{"trashcan=setting", "norecycle", "trashcan=on"}, false, false, false, "local", false, false, true},
        // "confirmation" overrides the set
        {{"confirmation=no"}, true, true, true, "local", false, false, true},
        {{"confirmation=yes", "norecycle"}, true, false, false, "local", true, false, false},
        // an archive never recycles and asks with the plain texts
        {{"recycle"}, true, true, true, "archive", true, false, false},
        // a source mapping to local files keeps the requested flag, with the plain texts
        {{"recycle"}, true, true, true, "links", true, false, true},
    };
    for (const Case& c : cases)
    {
        TFakeMainWindow fake;
        TFileSourceProperties properties;
        // The property has to be in place before the source is built, because it is passed to the
        // constructor.
        if (std::string_view(c.sourceClass) == "links")
            properties.Include(fspLinksToLocalFiles);
        fake.active.source = new TFakeSource(c.sourceClass, {fsoDelete}, properties);
        fake.other.source = fake.local;
        fake.active.selection.push_back(MakeFile("a.txt"));
        fake.useTrash = c.useTrashSetting;
        if (c.confirmDelete)
            fake.confirmed.insert(TFileOpConfirmation::Delete);
        if (c.confirmTrash)
            fake.confirmed.insert(TFileOpConfirmation::DeleteToTrash);
        // The queue chosen in the dialog counts only if the dialog was shown. So the expected
        // queue is 3 in the rows that ask and 0 in the others, which also proves that no hidden
        // question was answered.
        fake.dialogQueue = 3;
        TMainCommands main(fake, nullptr);
        const auto label = ::testing::PrintToString(c.params) + " " + c.sourceClass;
        EXPECT_EQ(main.ExecuteCommand("cm_Delete", c.params), cerSuccess) << label;
        // Stops the test on a mismatch, because the next check indexes the first question.
        ASSERT_EQ(fake.questions.size(), c.asks ? 1u : 0u) << label;
        if (c.asks)
        {
            EXPECT_EQ(fake.questions[0],
                      c.trashTexts ? "Delete selected \"a.txt\" into trash can?" : "Delete selected \"a.txt\"?")
                << label;
        }
        const std::string queue = c.asks ? "3" : "0";
        EXPECT_EQ(fake.queued, (std::vector<std::string>{std::to_string(fsoDelete) + " 1 recycle=" +
                                                         std::to_string(c.recycle) + " queue=" + queue}))
            << label;
    }
}

// With no trash on the path a request to recycle turns into a plain delete, and the Delete
// confirmation is then the one that counts: it is the only one set here, and the question still
// appears. The additional sentence belongs to that change of outcome, so "norecycle", where
// nothing was changed, gets the question without it.
TEST_F(MainCommandsTest, DeleteWithoutTrashOnThePathSaysTheFilesGoForGood)
{
    window.trashAvailable = false;
    window.confirmed = {TFileOpConfirmation::Delete};
    Select({"a.txt"});
    commands.ExecuteCommand("cm_Delete", {"recycle"});
    EXPECT_EQ(window.questions,
              (std::vector<std::string>{"Delete selected \"a.txt\"?\r\n\r\nThis drive has no recycle bin: the files "
                                        "will be deleted permanently."}));
    EXPECT_EQ(window.queued.at(0), std::to_string(fsoDelete) + " 1 recycle=0 queue=0");
    // Shift+F8 asks for no bin: the plain question.
    window.questions.clear();
    commands.ExecuteCommand("cm_Delete", {"norecycle"});
    EXPECT_EQ(window.questions, (std::vector<std::string>{"Delete selected \"a.txt\"?"}));
}

// Seven files give the count, five names on lines of their own and then the dots. Exactly five
// files are the boundary: they are all listed, so dots would be wrong there.
TEST_F(MainCommandsTest, DeleteQuestionNamesFiveThenDots)
{
    window.useTrash = false;
    window.confirmed = {TFileOpConfirmation::Delete};
    Select({"f1", "f2", "f3", "f4", "f5", "f6", "f7"});
    commands.ExecuteCommand("cm_Delete", {});
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], "Delete 7 selected files/directories?\r\n\"f1\"\r\n\"f2\"\r\n\"f3\"\r\n\"f4\"\r\n"
                                   "\"f5\"\r\n...");

    TFiles five("C:\\");
    for (const char* name : {"1", "2", "3", "4", "5"})
        five.Add(MakeFile(name));
    // The first format serves a single file and the second one several, so bare placeholders show
    // the generated part alone.
    EXPECT_EQ(FormatDeleteQuestion("%s", "%d", five).find("..."), std::string::npos);
}

// The limit is counted in characters, not bytes. The name of 250 letters becomes lines of 100, 100
// and 50.
TEST_F(MainCommandsTest, LongNamesBreakAtHundredCharacters)
{
    TFiles files("C:\\");
    files.Add(MakeFile(std::string(250, 'n')));
    const std::string one = FormatDeleteQuestion("%s", "%d", files);
    EXPECT_EQ(one, std::string(100, 'n') + "\r\n" + std::string(100, 'n') + "\r\n" + std::string(50, 'n'));

    // Cyrillic letters take two bytes each; a break never falls inside one.
    std::string cyrillic;
    for (int i = 0; i < 150; ++i)
        cyrillic += "\xD0\x96";
    TFiles wide("C:\\");
    wide.Add(MakeFile(cyrillic));
    const std::string broken = FormatDeleteQuestion("%s", "%d", wide);
    const size_t lineBreak = broken.find("\r\n");
    ASSERT_NE(lineBreak, std::string::npos);
    // 150 letters of two bytes make 300 bytes. The break after 100 letters therefore falls at byte
    // 200, and its two characters bring the total to 302.
    EXPECT_EQ(lineBreak, 200u);
    EXPECT_EQ(broken.size(), 300u + 2u);
}

// A panel that shows a folder about to be deleted has to leave it first, or it would be left
// standing in a directory that no longer exists. The target is the folder that holds the deleted
// one: from "C:\dir\sub\deeper\" the panel goes to "C:\dir\". The selected plain file has no part
// in this.
TEST_F(MainCommandsTest, DeleteMovesTheOtherPanelOutFirst)
{
    window.confirmed.clear();
    window.other.path = "C:\\dir\\sub\\deeper\\";
    window.active.selection.push_back(MakeFile("plain.txt"));
    window.active.selection.push_back(MakeFile("sub", kDirectory));
    commands.ExecuteCommand("cm_Delete", {});
    EXPECT_EQ(window.other.events, (std::vector<std::string>{"path C:\\dir\\"}));
    ASSERT_EQ(window.orderMarks, (std::vector<size_t>{1})); // moved before queueing

    // An archive shown in the other panel from inside a deleted folder: back to the local file system.
    TFakeMainWindow fake;
    fake.active.source = fake.local;
    // The panel's own path says nothing here; it is the archive file's address that lies inside
    // "sub". Changing the path would stay within the archive, so the event expected is a switch to
    // the local file system.
    fake.other.source = new TFakeSource("archive", {fsoDelete}, {}, "C:\\dir\\sub\\pack.zip");
    fake.active.selection.push_back(MakeFile("sub", kDirectory));
    TMainCommands main(fake, nullptr);
    main.ExecuteCommand("cm_Delete", {});
    EXPECT_EQ(fake.other.events, (std::vector<std::string>{"local C:\\dir\\"}));
    EXPECT_EQ(fake.orderMarks, (std::vector<size_t>{1}));

    // A panel elsewhere stays.
    TFakeMainWindow elsewhere;
    elsewhere.active.source = elsewhere.local;
    elsewhere.other.source = elsewhere.local;
    // "C:\dir\subway\" begins with the text "C:\dir\sub" but is not inside that folder. The
    // comparison has to include the delimiter, otherwise this panel would be moved for no reason.
    elsewhere.other.path = "C:\\dir\\subway\\";
    elsewhere.active.selection.push_back(MakeFile("sub", kDirectory));
    TMainCommands third(elsewhere, nullptr);
    third.ExecuteCommand("cm_Delete", {});
    EXPECT_TRUE(elsewhere.other.events.empty());
}

// A refused command still returns cerSuccess, so the caller learns of the refusal from the message
// alone. An empty selection is different: it ends quietly, before the question, even with both
// confirmations on.
TEST_F(MainCommandsTest, RefusalsAreMessages)
{
    window.active.source = new TFakeSource("plugin", {});
    for (const char* command : {"cm_Delete", "cm_Wipe", "cm_MakeDir"})
        EXPECT_EQ(commands.ExecuteCommand(command, {}), cerSuccess);
    EXPECT_EQ(window.messages, (std::vector<std::string>(3, "warning Function not supported!")));

    // Nothing selected: nothing asked, nothing said.
    TFakeMainWindow fake;
    fake.active.source = fake.local;
    fake.confirmed = {TFileOpConfirmation::Delete, TFileOpConfirmation::DeleteToTrash};
    TMainCommands main(fake, nullptr);
    main.ExecuteCommand("cm_Delete", {});
    main.ExecuteCommand("cm_Wipe", {});
    EXPECT_TRUE(fake.questions.empty());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.queued.empty());

    // A source that builds no operation.
    auto* lazy = new TFakeSource("local", {fsoDelete, fsoWipe});
    // The source claims to support deleting but returns no operation, so the refusal comes at the
    // later step, after the support check has passed.
    lazy->noOperations = true;
    fake.active.source = lazy;
    fake.active.selection.push_back(MakeFile("a"));
    main.ExecuteCommand("cm_Delete", {"confirmation=no"});
    EXPECT_EQ(fake.messages, (std::vector<std::string>{"warning Not implemented."}));
}

// Neither the cleared settings nor "confirmation=no" suppresses the question for wiping. The queue
// 5 in the record comes from the dialog, and a declined dialog leaves the earlier single entry as
// it was.
TEST_F(MainCommandsTest, WipeAlwaysAsks)
{
    window.confirmed.clear();
    Select({"secret.txt"});
    window.dialogQueue = 5;
    commands.ExecuteCommand("cm_Wipe", {"confirmation=no"});
    EXPECT_EQ(window.questions, (std::vector<std::string>{"Wipe selected \"secret.txt\"?"}));
    EXPECT_EQ(window.queued, (std::vector<std::string>{std::to_string(fsoWipe) + " 1 recycle=0 queue=5"}));

    window.dialogAnswer = false;
    commands.ExecuteCommand("cm_Wipe", {});
    EXPECT_EQ(window.queued.size(), 1u);
}

// The proposed name is taken from the file under the cursor: a file loses its extension, while a
// directory keeps its full name, so "photos.2024" is not cut at the dot. The parent entry and a
// missing file propose nothing.
TEST_F(MainCommandsTest, MakeDirProposesAndPutsTheCursorOnTheLastComponent)
{
    const struct
    {
        const char* name;
        uint32_t attributes;
        const char* proposal;
    } cases[] = {
        {"report.txt", kArchive, "report"},
        {"photos.2024", kDirectory, "photos.2024"},
        {"..", kDirectory, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeDirectoryName(MakeFile(c.name, c.attributes).get()), c.proposal) << c.name;
    EXPECT_EQ(ProposeDirectoryName(nullptr), "");

    window.active.active = MakeFile("report.txt");
    // The trailing delimiter is kept in what the operation receives, but has to be skipped when
    // the cursor name is taken; otherwise the last component would be empty instead of "c".
    window.typedName = "a\\b\\c\\";
    commands.ExecuteCommand("cm_MakeDir", {});
    EXPECT_EQ(window.proposals, (std::vector<std::string>{"report"}));
    EXPECT_EQ(window.queued, (std::vector<std::string>{"sync C:\\dir\\|a\\b\\c\\"}));
    EXPECT_EQ(window.active.events, (std::vector<std::string>{"cursor c"}));

    // A cancelled dialog and an empty name both end the command without an operation, so the count
    // stays at the one queued before.
    window.mkdirAnswer = false;
    commands.ExecuteCommand("cm_MakeDir", {});
    window.mkdirAnswer = true;
    window.typedName = "";
    commands.ExecuteCommand("cm_MakeDir", {});
    EXPECT_EQ(window.queued.size(), 1u);
}

// A name without dot components comes back unchanged and still relative. One with them is joined
// to the current path and reduced: "C:\dir\cur\" with ".\x\..\y" drops "x" again and gives
// "C:\dir\cur\y". A name that already has a drive is returned as typed, dots included.
TEST(MainCommandParams, NewDirectoryPathsResolveDotComponents)
{
    const struct
    {
        const char* current;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\dir\\cur\\", "a\\b", "a\\b"},
        {"C:\\dir\\cur\\", "..\\sibling", "C:\\dir\\sibling"},
        {"C:\\dir\\cur\\", ".\\x\\..\\y", "C:\\dir\\cur\\y"},
        {"C:\\dir\\", "..\\..\\x", "..\\..\\x"}, // above the root: left to fail
        {"C:\\dir\\", "D:\\x\\..\\y", "D:\\x\\..\\y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveNewDirectoryPath(c.current, c.name), c.expected) << c.name;
}

// The directories are first made in a temporary folder and then copied into the source. The
// operation gets the top component "x" as its single entry, which brings "y" along, with the
// panel's path as target. An escaping name has to be refused before the tree is made, since making
// it would create directories outside the temporary folder.
TEST_F(MainCommandsTest, MakeDirByCopyingInRefusesEscapingNames)
{
    window.active.source = new TFakeSource("archive", {fsoCopyIn});
    window.active.path = "\\inner\\";
    window.typedName = "x\\y";
    commands.ExecuteCommand("cm_MakeDir", {});
    EXPECT_EQ(window.madeTrees, (std::vector<std::string>{"x\\y"}));
    EXPECT_EQ(window.queued,
              (std::vector<std::string>{"now " + std::to_string(fsoCopyIn) + " T:\\tmp1\\|x|\\inner\\"}));
    EXPECT_TRUE(window.active.events.empty()); // the cursor is not moved

    for (const char* name : {"..\\x", "C:\\x", "\\x", "a\\..\\..\\b"})
    {
        window.typedName = name;
        commands.ExecuteCommand("cm_MakeDir", {});
    }
    // Still one tree and one operation from the valid name, against four messages for the four
    // refused ones.
    EXPECT_EQ(window.madeTrees.size(), 1u);
    EXPECT_EQ(window.queued.size(), 1u);
    EXPECT_EQ(window.messages.size(), 4u);
    EXPECT_EQ(window.messages[0], "error Invalid directory name: \"..\\x\".");
}

} // namespace
} // namespace commands

namespace commands
{
namespace
{

// The text is added after the existing "cmd " and the caret ends behind it, at 4 + 10 + 2 = 16 for
// the quoted "a&calc.exe". In prompt mode the default answer follows what smart quoting would do,
// shown as "yes? " or "no? " in the record, and a row without an answer ends with that default. An
// explicit Yes or No overrides it.
TEST_F(MainCommandsTest, AppendToCommandLineQuotesAsTheFirstModeSays)
{
    const struct
    {
        TCommandParams params;
        std::string text;
        bool addSpace;
        std::optional<TMsgAnswer> answer;
        std::string line;
        int caret;
        std::string question; // "" for none
    } cases[] = {
        {{}, "a b", false, {}, "cmd \"a b\"", 9, ""},
        {{}, "a&calc.exe", false, {}, "cmd \"a&calc.exe\"", 16, ""},
        {{}, "plain", true, {}, "cmd plain ", 10, ""},
        {{"mode=forcequote"}, "ab", true, {}, "cmd \"ab\" ", 9, ""},
        {{"mode=neverquote"}, "a b", false, {}, "cmd a b", 7, ""},
        {{"x=1", "mode=forcequote"}, "ab", false, {}, "cmd ab", 6, ""},
        {{"mode=whatever"}, "a b", false, {}, "cmd \"a b\"", 9, ""},
        {{"mode=prompt"}, "ab", false, {}, "cmd ab", 6, "no? "},
        {{"mode=prompt"}, "a b", false, {}, "cmd \"a b\"", 9, "yes? "},
        {{"mode=prompt"}, "a&b", false, {}, "cmd \"a&b\"", 9, "yes? "},
        {{"mode=prompt"}, "a b", false, TMsgAnswer::No, "cmd a b", 7, "yes? "},
        {{"mode=prompt"}, "ab", false, TMsgAnswer::Yes, "cmd \"ab\"", 8, "no? "},
        {{"mode=prompt"}, "a b", false, TMsgAnswer::Other, "cmd \"a b\"", 9, "yes? "},
        {{"mode=forcequote"}, "\xD0\xB8\xD0\xBC\xD1\x8F", false, {}, "cmd \"\xD0\xB8\xD0\xBC\xD1\x8F\"", 9, ""},
    };
    for (const auto& c : cases)
    {
        const std::string label = c.text + " " + (c.params.empty() ? "" : c.params.back());
        // The rows share one window, so the whole command line is reset; this also clears shown,
        // which is checked after each call.
        window.commandLine = {};
        window.commandLine.text = "cmd ";
        window.commandLine.caret = 4;
        window.messages.clear();
        window.answer = c.answer;
        commands.AppendToCommandLine(c.params, c.text, c.addSpace);
        // The caret counts characters: the three Cyrillic letters take six bytes, yet the caret
        // ends at 4 + 1 + 3 + 1 = 9.
        EXPECT_EQ(window.commandLine.text, c.line) << label;
        EXPECT_EQ(window.commandLine.caret, c.caret) << label;
        EXPECT_TRUE(window.commandLine.shown) << label;
        if (c.question.empty())
            EXPECT_TRUE(window.messages.empty()) << label;
        else
            EXPECT_EQ(window.messages, std::vector<std::string>{c.question + "Do you want to enclose between quotes?"})
                << label;
    }
}

TEST_F(MainCommandsTest, NameCopyModes)
{
    const IFileSourceRef remote = new TFakeSource("remote", {}, {}, "ftp://host");
    const IFileSourceRef found = new TFakeSource("multilist", {}, {}, "search:");
    const struct
    {
        IFileSourceRef source;
        std::string path;
        TNameCopyMode mode;
        TCommandParams params;
        std::string expected;
    } cases[] = {
        {window.local, "C:\\dir\\", TNameCopyMode::FullName, {}, "C:\\dir\\a.txt\r\nC:\\dir\\sub"},
        {window.local, "C:\\dir\\", TNameCopyMode::NameOnly, {}, "a.txt\r\nsub"},
        {window.local, "C:\\dir\\", TNameCopyMode::PathWithDelimiter, {}, "C:\\dir\\\r\nC:\\dir\\"},
        {window.local, "C:\\dir\\", TNameCopyMode::PathWithoutDelimiter, {}, "C:\\dir\r\nC:\\dir"},
        {window.local, "C:\\dir\\", TNameCopyMode::FullName, {"separator=/"}, "C:/dir/a.txt\r\nC:/dir/sub"},
        {window.local, "C:\\dir\\", TNameCopyMode::FullName, {"separator="}, "C:\\dir\\a.txt\r\nC:\\dir\\sub"},
        {remote, "\\pub\\", TNameCopyMode::FullName, {}, "ftp://host\\pub\\a.txt\r\nftp://host\\pub\\sub"},
        {remote, "ftp://host\\pub\\", TNameCopyMode::NameOnly, {}, "a.txt\r\nsub"},
        {remote, "ftp://host\\pub\\", TNameCopyMode::PathWithDelimiter, {}, "ftp://host\\pub\\\r\nftp://host\\pub\\"},
        {found, "D:\\found\\", TNameCopyMode::FullName, {}, "D:\\found\\a.txt\r\nD:\\found\\sub"},
    };
    for (const auto& c : cases)
    {
        const std::string label = c.path + " " + std::to_string(static_cast<int>(c.mode));
        window.active.source = c.source;
        window.active.selection.clear();
        window.active.selection.push_back(MakeFile("a.txt", kArchive, c.path));
        window.active.selection.push_back(MakeFile("sub", kDirectory, c.path));
        // A known value, so that a call that copies nothing shows up as "untouched" rather than as
        // the previous row's result.
        window.clipboard = "untouched";
        commands.CopySelectionNamesToClipboard(window.active, c.mode, c.params);
        EXPECT_EQ(window.clipboard, c.expected) << label;
    }
}

// The parent entry stands for the directory being shown, not for the one above it. Its path is
// copied without the trailing delimiter, and the name-only mode takes the last component, "sub".
TEST_F(MainCommandsTest, NameCopyOnTheParentEntryCopiesTheCurrentDirectory)
{
    window.active.path = "C:\\dir\\sub\\";
    window.clipboard = "untouched";
    commands.CopySelectionNamesToClipboard(window.active, TNameCopyMode::FullName, {});
    EXPECT_EQ(window.clipboard, "untouched") << "no file, nothing copied";

    window.active.active = MakeFile("..", kDirectory, window.active.path);
    commands.CopySelectionNamesToClipboard(window.active, TNameCopyMode::FullName, {});
    EXPECT_EQ(window.clipboard, "C:\\dir\\sub");
    commands.CopySelectionNamesToClipboard(window.active, TNameCopyMode::NameOnly, {});
    EXPECT_EQ(window.clipboard, "sub");
}

} // namespace
} // namespace commands

namespace commands
{
namespace
{

// For a file the target panel is first asked to open it as an archive or plugin. If it declines,
// it shows the folder that holds the file and puts the cursor on it. Folders, the parent entry and
// readable shortcuts go straight to their directory without that question. When the source is not
// the active panel, the file under the cursor is ignored and the current folder is shown.
TEST_F(MainCommandsTest, ShowCursorTargetInPanel)
{
    auto* archive = new TFakeSource("archive", {}, {}, "C:\\arch\\pack.zip");
    const IFileSourceRef archiveRef(archive);
    auto* mapped = new TFakeSource("mapped", {}, {fspLinksToLocalFiles});
    const IFileSourceRef mappedRef(mapped);
    // The mapped source's files have local names, so the panel is expected to open the local file
    // or folder behind them instead of a path inside the source.
    mapped->localNames = {{"f.txt", "E:\\real\\f.txt"}, {"d", "E:\\real\\d"}};
    // The upper-case extension checks that shortcuts are recognised without regard to case.
    // "y.lnk" has no entry here, so it cannot be resolved and is treated as an ordinary file.
    window.links["C:\\dir\\x.LNK"] = "D:\\target\\";

    const struct
    {
        const char* label;
        IFileSourceRef source;
        std::string sourcePath;
        const char* name; // null: no file under the cursor
        uint32_t attributes;
        bool fromActive;
        bool opens;
        std::string targetPath;
        std::vector<std::string> events;
    } cases[] = {
        {"other side",
         window.local,
         "C:\\dir\\",
         "a.txt",
         kArchive,
         false,
         false,
         "D:\\other\\",
         {"add local C:\\dir\\"}},
        {"no file", window.local, "C:\\dir\\", nullptr, kArchive, true, false, "D:\\other\\", {}},
        {"folder", window.local, "C:\\dir\\", "sub", kDirectory, true, false, "D:\\other\\", {"choose C:\\dir\\sub"}},
        {"parent", window.local, "C:\\dir\\", "..", kDirectory, true, false, "D:\\other\\", {"choose C:\\"}},
        {"parent at a root", window.local, "C:\\", "..", kDirectory, true, false, "D:\\other\\", {}},
        {"file declined",
         window.local,
         "C:\\dir\\",
         "a.txt",
         kArchive,
         true,
         false,
         "D:\\other\\",
         {"open? local C:\\dir\\a.txt", "add local C:\\dir\\", "cursor a.txt"}},
        {"file opened",
         window.local,
         "C:\\dir\\",
         "a.zip",
         kArchive,
         true,
         true,
         "D:\\other\\",
         {"open? local C:\\dir\\a.zip"}},
        {"shortcut", window.local, "C:\\dir\\", "x.LNK", kArchive, true, false, "D:\\other\\", {"choose D:\\target\\"}},
        {"unreadable shortcut",
         window.local,
         "C:\\dir\\",
         "y.lnk",
         kArchive,
         true,
         false,
         "D:\\other\\",
         {"open? local C:\\dir\\y.lnk", "add local C:\\dir\\", "cursor y.lnk"}},
        {"archive file",
         archiveRef,
         "\\inner\\",
         "f.txt",
         kArchive,
         true,
         false,
         "D:\\other\\",
         {"open? archive \\inner\\f.txt", "local C:\\arch\\", "add archive \\inner\\", "cursor f.txt"}},
        {"archive beside",
         archiveRef,
         "\\inner\\",
         "f.txt",
         kArchive,
         true,
         false,
         "c:\\ARCH\\",
         {"open? archive \\inner\\f.txt", "add archive \\inner\\", "cursor f.txt"}},
        {"mapped file",
         mappedRef,
         "\\m\\",
         "f.txt",
         kArchive,
         true,
         false,
         "D:\\other\\",
         {"open? local E:\\real\\f.txt", "choose E:\\real\\", "cursor f.txt"}},
        {"mapped file opened",
         mappedRef,
         "\\m\\",
         "f.txt",
         kArchive,
         true,
         true,
         "D:\\other\\",
         {"open? local E:\\real\\f.txt"}},
        {"mapped folder", mappedRef, "\\m\\", "d", kDirectory, true, false, "D:\\other\\", {"choose E:\\real\\d"}},
    };
    // The "archive file" and "archive beside" rows differ in the target path: the panel goes to
    // the archive's own folder before the archive is added, unless it is already there. "c:\ARCH\"
    // matches "C:\arch\", so that comparison ignores case.
    for (const auto& c : cases)
    {
        window.active.source = c.source;
        window.active.path = c.sourcePath;
        window.active.active = c.name ? MakeFile(c.name, c.attributes, c.sourcePath) : nullptr;
        window.other.path = c.targetPath;
        window.other.opensFiles = c.opens;
        // Both panels are reused from row to row, so the events of the previous row have to go
        // before the call.
        window.other.events.clear();
        commands.ShowCursorTargetInPanel(window.active, window.other, c.fromActive);
        EXPECT_EQ(window.other.events, c.events) << c.label;
    }
}

} // namespace
} // namespace commands
