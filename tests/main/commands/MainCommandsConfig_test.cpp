/*
 * Runs commands by name through ExecuteCommand() and checks what they do to a faked window: text
 * for the command line or clipboard, queued checksum operations, switched settings, chosen panels,
 * drives and option pages. TConfigWindow answers dialogs with fixed values, holds settings in
 * plain fields and logs what it is asked to show or open. Checksum commands take a longer way: the
 * active view's source makes the operation, and the window keeps it without running it. A test may
 * then run it, so that the listener attached by the command reports the result. Logs and
 * selections last for a whole test and are cleared between steps.
 */
#include "MainCommandsFakes.h"
#include "main/commands/MainCommandsMisc.h"
#include "platform/rtl/MainThread.h"

namespace commands::fakes
{
namespace
{

// A verification that finds what the test gives it, or is stopped on its way.
class TFakeChecksumOperation : public TFileSourceCalcChecksumOperation
{
public:
    using TFileSourceCalcChecksumOperation::TFileSourceCalcChecksumOperation;
    const char* ClassName() const noexcept override { return "TFakeChecksumOperation"; }
    // An aborted run ends before the result is touched, so no broken file is recorded. Otherwise
    // exactly one is, which the window later logs as "result broken=1".
    void MainExecute() override
    {
        if (abort)
        {
            Stop();
            CheckOperationState();
        }
        // The result can be missing, and then there is nothing to fill.
        if (VerifyResult())
            VerifyResult()->Broken.push_back("changed.txt");
    }
    void UpdateStatisticsAtStartTime() override {}
    // Has to be set after the command has queued the operation and before Execute(), since
    // MainExecute() reads it at its start.
    bool abort = false;
};

class TChecksumSource : public TFakeSource
{
public:
    using TFakeSource::TFakeSource;
    std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles& files, std::string_view targetPath,
                                                                      std::string_view) override
    {
        made.push_back(std::to_string(files.GetCount()) + "|" + std::string(targetPath));
        // The list belongs to the caller and the operation outlives this call, so the operation
        // gets a clone. It also gets a reference to this very source.
        return std::make_unique<TFakeChecksumOperation>(IFileSourceRef(this), files.Clone(), targetPath, "");
    }
    std::vector<std::string> made;
};

class TConfigWindow : public TFakeMainWindow
{
public:
    // Logs the name before filling in the choice, so the log shows what the command proposed. The
    // choice is changed even when calcAnswer is false, so the command has to go by the return
    // value.
    bool ShowCalcCheckSum(TCheckSumCalcChoice& choice) override
    {
        calls.push_back("calc dialog " + choice.fileName + " files=" + std::to_string(choice.hasFiles));
        choice.separateFile = true;
        choice.queueId = 2;
        return calcAnswer;
    }
    // Plays a user who types a hash and picks queue 3. That number in the log tells this way apart
    // from verifying checksum files, which the tests expect in queue 0.
    bool ShowVerifyCheckSum(std::string& hash, digests::THashAlgorithm& algorithm, int32_t& queueId) override
    {
        calls.push_back("hash dialog");
        hash = "0123abcd";
        algorithm = digests::THashAlgorithm::HASH_SHA256;
        queueId = 3;
        return true;
    }
    void ShowVerifyCheckSumResult(const TVerifyChecksumResult& result) override
    {
        calls.push_back("result broken=" + std::to_string(result.Broken.size()));
    }
    // Keeps the operation instead of running it, so a test can run it when it is ready. The cast
    // gives null for any other kind of operation, and ASSERT_NE then leaves this method before the
    // pointer is used.
    void AddOperationToQueue(std::unique_ptr<TFileSourceOperation> operation, int32_t queueId) override
    {
        auto* checksum = dynamic_cast<TFileSourceCalcChecksumOperation*>(operation.get());
        ASSERT_NE(checksum, nullptr);
        queued.push_back("mode=" + std::to_string(checksum->Mode()) +
                         " algorithm=" + std::to_string(checksum->Algorithm) +
                         " one=" + std::to_string(checksum->OneFile) + " queue=" + std::to_string(queueId));
        operations.push_back(std::move(operation));
    }
    bool IgnoreListSetting() const override { return ignoreList; }
    // Logged so that storing a value already held can be noticed; the field alone would look the
    // same.
    void StoreIgnoreList(bool on) override
    {
        ignoreList = on;
        calls.push_back("ignore list " + std::to_string(on));
    }
    bool HorizontalFilePanelsSetting() const override { return horizontal; }
    void StoreHorizontalFilePanels(bool on) override { horizontal = on; }
    // StoreHorizontalFilePanels() writes no log entry itself, so a change of the layout counts as
    // one call, this one.
    void UpdateWindowView() override { calls.push_back("layout"); }
    bool ShowSystemFilesSetting() const override { return systemFiles; }
    void StoreShowSystemFiles(bool on) override { systemFiles = on; }
    IMainFileView* FrameLeft() override { return &active; }
    IMainFileView* FrameRight() override { return &other; }
    IMainNotebook* LeftNotebook() override { return &activeNotebook; }
    IMainNotebook* RightNotebook() override { return &otherNotebook; }
    TFilePanelSelect SelectedPanel() const override { return selected; }
    void SetActiveFrame(TFilePanelSelect panel) override
    {
        calls.push_back(std::string("select ") + (panel == TFilePanelSelect::Left ? "left" : "right"));
    }
    // With 4 drives the command's index may run from 1 to 4; the cases try 0 and 5 as the nearest
    // values outside.
    int DriveCount() const override { return 4; }
    // The index counts from 0 here but from 1 in the command's parameter: index=3 arrives as 2.
    void OpenDrive(TFilePanelSelect panel, int index) override
    {
        calls.push_back("drive " + std::to_string(index) + (panel == TFilePanelSelect::Left ? " left" : " right"));
    }
    void ShowOptionsByName(const std::string& page) override { calls.push_back("options " + page); }
    void ShowHotkeysOptions(const std::string& category) override { calls.push_back("hotkeys " + category); }

    bool calcAnswer = true;
    bool ignoreList = false;
    bool horizontal = false;
    bool systemFiles = false;
    TFilePanelSelect selected = TFilePanelSelect::Left;
    std::vector<std::unique_ptr<TFileSourceOperation>> operations;
};

class ConfigCommandsTest : public ::testing::Test
{
protected:
    ConfigCommandsTest()
    {
        window.active.source = window.local;
        window.other.source = window.local;
        window.active.path = "C:\\dir\\";
    }
    // Adds to what is selected, so a test that wants a new selection clears the old one first.
    void Select(std::initializer_list<const char*> names, uint32_t attributes = kArchive)
    {
        for (const char* name : names)
            window.active.selection.push_back(MakeFile(name, attributes));
    }
    void Cursor(const char* name, uint32_t attributes = kArchive) { window.active.active = MakeFile(name, attributes); }

    TChecksumSource* checksums = new TChecksumSource("local", {fsoCalcChecksum});
    // Keeps the source alive while a test switches the views between sources. It is made from the
    // pointer above and so has to be declared after it.
    IFileSourceRef checksumSource = checksums;
    TConfigWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(ConfigCommandsTest, CommandLineCommandsAppendWhatTheModeSays)
{
    struct Case
    {
        const char* command;
        const char* cursor; // none: no file under the cursor
        const char* mode;
        const char* expected;
    };
    // Without a mode only a text with a space in it is quoted. A name is followed by a space, so
    // that more can be typed or added right behind it, while the bare path gets none. For ".." the
    // folder's path stands in for the file, and with no file nothing is added, though the command
    // still succeeds.
    const Case cases[] = {
        {"cm_AddPathToCmdLine", "a.txt", nullptr, "C:\\dir\\"},
        {"cm_AddFilenameToCmdLine", "my file.txt", nullptr, "\"my file.txt\" "},
        {"cm_AddFilenameToCmdLine", "my file.txt", "mode=neverquote", "my file.txt "},
        {"cm_AddFilenameToCmdLine", "plain.txt", "mode=forcequote", "\"plain.txt\" "},
        {"cm_AddFilenameToCmdLine", nullptr, nullptr, ""},
        {"cm_AddPathAndFilenameToCmdLine", "my file.txt", nullptr, "\"C:\\dir\\my file.txt\" "},
        {"cm_AddPathAndFilenameToCmdLine", "..", nullptr, "C:\\dir\\ "},
        {"cm_AddPathAndFilenameToCmdLine", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        window.commandLine.text.clear();
        // The caret has to go back together with the text; left behind, it would point past the
        // end of the emptied line.
        window.commandLine.caret = 0;
        window.active.active = c.cursor ? MakeFile(c.cursor) : nullptr;
        TCommandParams params;
        if (c.mode)
            params.push_back(c.mode);
        EXPECT_EQ(commands.ExecuteCommand(c.command, params), cerSuccess);
        EXPECT_EQ(window.commandLine.text, c.expected) << c.command << " " << (c.cursor ? c.cursor : "(none)");
    }
}

TEST_F(ConfigCommandsTest, NameCopiesUseTheSelectionOrTheCurrentFolder)
{
    Select({"a.txt", "b.txt"});
    commands.ExecuteCommand("cm_CopyFullNamesToClip", {});
    // The names keep the order of the selection and are joined by line breaks, with none after the
    // last.
    EXPECT_EQ(window.clipboard, "C:\\dir\\a.txt\r\nC:\\dir\\b.txt");
    commands.ExecuteCommand("cm_CopyNamesToClip", {});
    EXPECT_EQ(window.clipboard, "a.txt\r\nb.txt");

    // ".." with nothing selected: the current folder's own name.
    window.active.selection.clear();
    Cursor("..", kDirectory);
    commands.ExecuteCommand("cm_CopyNamesToClip", {});
    EXPECT_EQ(window.clipboard, "dir");

    // In an archive the address goes in front; search results are listed by their real paths.
    window.active.selection.push_back(MakeFile("in.txt", kArchive, "\\sub\\"));
    window.active.source = new TFakeSource("archive", {}, {}, "C:\\x.zip");
    commands.ExecuteCommand("cm_CopyFullNamesToClip", {});
    EXPECT_EQ(window.clipboard, "C:\\x.zip\\sub\\in.txt");
    window.active.selection.front() = MakeFile("found.txt", kArchive, "D:\\deep\\");
    window.active.source = new TFakeSource("multilist", {}, {}, "");
    commands.ExecuteCommand("cm_CopyFullNamesToClip", {});
    EXPECT_EQ(window.clipboard, "D:\\deep\\found.txt");
}

TEST_F(ConfigCommandsTest, ChecksumCalculationProposesANameAndQueuesACalculation)
{
    window.active.source = checksumSource;
    Select({"one.iso"});
    commands.ExecuteCommand("cm_CheckSumCalc", {});
    // ASSERT and not EXPECT, because with an empty log the index below would read past its end.
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0], "calc dialog C:\\dir\\one.iso files=1");
    ASSERT_EQ(window.queued.size(), 1u);
    // queue=2 is the dialog's choice, and one=0 goes with the separate files it asked for.
    EXPECT_EQ(window.queued[0], "mode=0 algorithm=4 one=0 queue=2");

    // Several entries in a drive root: the root and "checksum"; directories alone have no files.
    window.calls.clear();
    window.active.path = "C:\\";
    window.active.selection.clear();
    Select({"d1", "d2"}, kDirectory);
    // A dialog that is cancelled must queue nothing: queued still holds just the entry of the
    // first run.
    window.calcAnswer = false;
    commands.ExecuteCommand("cm_CheckSumCalc", {});
    EXPECT_EQ(window.calls, std::vector<std::string>{"calc dialog C:\\checksum files=0"});
    EXPECT_EQ(window.queued.size(), 1u);
    EXPECT_EQ(ProposeChecksumFileName("C:\\dir\\sub\\", *window.active.CloneSelectedOrActiveFiles()),
              "C:\\dir\\sub\\sub");

    // A source without checksums says so with this command's own text.
    window.active.source = window.local;
    commands.ExecuteCommand("cm_CheckSumCalc", {});
    EXPECT_EQ(window.messages.back(), "warning Not implemented.");
}

TEST_F(ConfigCommandsTest, VerifyingChecksFilesAndConfirmation)
{
    window.active.source = checksumSource;
    // Turns the question on for all cases. Without it no question would come up anyway, and the
    // cases that skip it would prove nothing.
    window.confirmed.insert(TFileOpConfirmation::VerifyChecksum);
    struct Case
    {
        std::vector<std::pair<const char*, uint32_t>> selection;
        TCommandParams params;
        std::vector<std::string> calls;
        std::vector<std::string> questions;
        std::vector<std::string> queued;
        const char* message;
    };
    // Checksum files alone are verified from their contents, and one ordinary file against a typed
    // hash. A mixture or a folder is refused before any dialog or question. The upper-case .SHA256
    // shows that the case of the extension does not matter, and confirmation=false drops the
    // question although the setting asks for it.
    const Case cases[] = {
        {{{"a.md5", kArchive}, {"b.txt", kArchive}}, {}, {}, {}, {}, "error Please select only checksum files!"},
        {{{"folder", kDirectory}}, {}, {}, {}, {}, "error Please select only checksum files!"},
        // One ordinary file: the hash is typed and the question skipped even with confirmation on.
        {{{"b.iso", kArchive}}, {}, {"hash dialog"}, {}, {"mode=1 algorithm=15 one=0 queue=3"}, nullptr},
        {{{"a.md5", kArchive}, {"c.SHA256", kArchive}},
         {},
         {},
         {"Do you want to verify selected checksums?"},
         {"mode=1 algorithm=9 one=0 queue=0"},
         nullptr},
        {{{"a.md5", kArchive}}, {"confirmation=false"}, {}, {}, {"mode=1 algorithm=9 one=0 queue=0"}, nullptr},
    };
    for (const Case& c : cases)
    {
        window.active.selection.clear();
        window.calls.clear();
        window.questions.clear();
        window.queued.clear();
        window.messages.clear();
        for (const auto& [name, attributes] : c.selection)
            window.active.selection.push_back(MakeFile(name, attributes));
        commands.ExecuteCommand("cm_CheckSumVerify", c.params);
        // Labels the failures. It needs a case to select at least one file, as front() of an empty
        // selection is not allowed.
        const std::string first = c.selection.front().first;
        EXPECT_EQ(window.calls, c.calls) << first;
        EXPECT_EQ(window.questions, c.questions) << first;
        EXPECT_EQ(window.queued, c.queued) << first;
        EXPECT_EQ(window.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << first;
    }
}

TEST_F(ConfigCommandsTest, AFinishedVerificationShowsItsResultAndAnAbortedOneNothing)
{
    // The operation runs here, so its listeners are called at once.
    rtl::SetMainThread();
    window.active.source = checksumSource;
    Select({"a.md5"});
    for (const bool abort : {true, false})
    {
        window.calls.clear();
        // Drops the operation of the round before; the check for exactly one operation depends on
        // it.
        window.operations.clear();
        commands.ExecuteCommand("cm_CheckSumVerify", {"confirmation=false"});
        ASSERT_EQ(window.operations.size(), 1u);
        // The cast holds because checksumSource makes no other kind of operation.
        auto& operation = static_cast<TFakeChecksumOperation&>(*window.operations[0]);
        operation.abort = abort;
        // By now the command has returned and left its listener on the operation. Both rounds
        // bring the operation to an end, but only the completed one may show a result.
        operation.Execute();
        EXPECT_EQ(window.calls, abort ? std::vector<std::string>{} : std::vector<std::string>{"result broken=1"});
    }
}

TEST_F(ConfigCommandsTest, SwitchesChangeOnlyWhatTheirParametersAsk)
{
    // The ignore list already on: asking for it on reloads nothing.
    window.ignoreList = true;
    commands.ExecuteCommand("cm_SwitchIgnoreList", {"ignorelist=true"});
    EXPECT_TRUE(window.calls.empty());
    // Without a parameter the command toggles, here from on to off, and stores the new value.
    commands.ExecuteCommand("cm_SwitchIgnoreList", {});
    EXPECT_EQ(window.calls, std::vector<std::string>{"ignore list 0"});
    EXPECT_FALSE(window.ignoreList);

    struct Case
    {
        bool before;
        TCommandParams params;
        bool after;
    };
    // No parameter and mode=legacy both toggle, horizontal and vertical ask for a fixed layout,
    // and an unknown mode changes nothing. In the last case the mode stands behind another
    // parameter and is not picked up, so the layout stays vertical.
    const Case layouts[] = {
        {false, {}, true},
        {false, {"mode=legacy"}, true},
        {true, {"mode=legacy"}, false},
        {false, {"mode=horizontal"}, true},
        {false, {"mode=vertical"}, false},
        {false, {"mode=diagonal"}, false},
        {false, {"other=1", "mode=horizontal"}, false},
    };
    for (const Case& c : layouts)
    {
        window.horizontal = c.before;
        window.calls.clear();
        commands.ExecuteCommand("cm_HorizontalFilePanels", c.params);
        EXPECT_EQ(window.horizontal, c.after) << (c.params.empty() ? "" : c.params.back());
        // The window is laid out anew only when the setting has really changed; asking for the
        // layout already in use makes no call.
        EXPECT_EQ(window.calls.size(), c.before != c.after ? 1u : 0u);
    }

    window.active.events.clear();
    commands.ExecuteCommand("cm_ShowSysFiles", {});
    EXPECT_TRUE(window.systemFiles);
}

TEST_F(ConfigCommandsTest, FocusAndDriveCommandsPickTheirPanel)
{
    struct Case
    {
        const char* command;
        TCommandParams params;
        TFilePanelSelect selected;
        std::vector<std::string> calls;
    };
    // side names a panel, so side=left with the left one selected selects it again; only the bare
    // command swaps. "left" without its key does nothing. For drives, "inactive" is the panel
    // opposite to the selected one, a number outside the drives or no index at all opens nothing,
    // and an index that is not a number opens the first drive. The splitter goes to 50 when no
    // percentage is given.
    const Case cases[] = {
        {"cm_FocusSwap", {}, TFilePanelSelect::Left, {"select right"}},
        {"cm_FocusSwap", {"side=left"}, TFilePanelSelect::Left, {"select left"}},
        {"cm_FocusSwap", {"side=right"}, TFilePanelSelect::Left, {"select right"}},
        {"cm_FocusSwap", {"left"}, TFilePanelSelect::Left, {}},
        {"cm_OpenDriveByIndex", {"index=3", "side=inactive"}, TFilePanelSelect::Left, {"drive 2 right"}},
        {"cm_OpenDriveByIndex", {"index=3", "side=inactive"}, TFilePanelSelect::Right, {"drive 2 left"}},
        {"cm_OpenDriveByIndex", {"index=0"}, TFilePanelSelect::Left, {}},
        {"cm_OpenDriveByIndex", {"index=5"}, TFilePanelSelect::Left, {}},
        {"cm_OpenDriveByIndex", {"index=x", "side=right"}, TFilePanelSelect::Left, {"drive 0 right"}},
        {"cm_OpenDriveByIndex", {}, TFilePanelSelect::Left, {}},
        {"cm_PanelsSplitterPerPos", {"splitpct=30"}, TFilePanelSelect::Left, {"split 30", "relayout"}},
        {"cm_PanelsSplitterPerPos", {}, TFilePanelSelect::Left, {"split 50", "relayout"}},
        {"cm_PanelsSplitterPerPos", {"splitpct=101"}, TFilePanelSelect::Left, {}},
    };
    for (const Case& c : cases)
    {
        window.calls.clear();
        window.selected = c.selected;
        commands.ExecuteCommand(c.command, c.params);
        EXPECT_EQ(window.calls, c.calls) << c.command << " " << (c.params.empty() ? "" : c.params.front());
    }
}

TEST_F(ConfigCommandsTest, OptionsCommandsNameTheirPages)
{
    // A wrong page name would not fail openly, because the options window then falls back to
    // another page. The exact names are therefore pinned here.
    const std::pair<const char*, const char*> pages[] = {
        {"cm_ConfigToolbars", "TfrmOptionsToolbar"},
        {"cm_ConfigFolderTabs", "TfrmOptionsTabs"},
        {"cm_ConfigTreeViewMenus", "TfrmOptionsTreeViewMenu"},
        {"cm_ConfigTreeViewMenusColors", "TfrmOptionsTreeViewMenuColor"},
        {"cm_ConfigArchivers", "TfrmOptionsArchivers"},
        {"cm_ConfigTooltips", "TfrmOptionsToolTips"},
        {"cm_ConfigPlugins", "TfrmOptionsPluginsGroup"},
        {"cm_ConfigSearches", "TfrmOptionsFileSearch"},
    };
    for (const auto& [command, page] : pages)
    {
        window.calls.clear();
        commands.ExecuteCommand(command, {});
        EXPECT_EQ(window.calls, std::vector<std::string>{std::string("options ") + page}) << command;
    }
    // A name that names no page goes on as it is: the options window falls back to the last page.
    window.calls.clear();
    commands.ExecuteCommand("cm_Options", {"TfrmNoSuchPage"});
    // The category is given twice and the last one counts: Main, not Viewer.
    commands.ExecuteCommand("cm_ConfigHotKeys", {"category=Viewer", "category=Main"});
    EXPECT_EQ(window.calls, (std::vector<std::string>{"options TfrmNoSuchPage", "hotkeys Main"}));
}

} // namespace
} // namespace commands::fakes
