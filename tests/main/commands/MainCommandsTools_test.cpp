/*
 * Runs the tool commands of TMainCommands by name and checks what they ask of the main window. The
 * fake window writes the requests as text lines into calls or messages, and the tests compare
 * these lists whole, so a missing, extra or misplaced call fails. A test steers a command
 * beforehand through fields: the panels' sources and cursor file, inputAnswer for the typed name,
 * and newFile for the outcome of creating the file.
 */
#include "MainCommandsFakes.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

class TToolsWindow : public TFakeMainWindow
{
public:
    bool CommandLineFocused() const override { return commandLineFocused; }
    void RunTerminal(const std::string& path) override { calls.push_back("terminal " + path); }
    void ShowOperationsViewer() override { calls.push_back("operations viewer"); }
    void StartHashBenchmark() override { calls.push_back("benchmark"); }
    // The error text is filled in for every outcome, also Created and Exists, so the cases that
    // expect no message show that the command does not report it unless creation failed.
    TNewFileResult CreateNewFile(const std::string& fileName, std::string& error) override
    {
        calls.push_back("create " + fileName);
        error = "Access is denied.";
        return newFile;
    }
    void MsgWarningBox(std::string_view caption, std::string_view text) override
    {
        messages.push_back("warning " + std::string(caption) + "|" + std::string(text));
    }
    void ReloadPath(const IFileSourceRef&, const std::string& path) override { calls.push_back("reload " + path); }
    void EditFileByAssociation(const std::string& fileName) override { calls.push_back("edit " + fileName); }
    // The active panel is the left one, so a left|right pair in an expectation names the active
    // panel first.
    IMainFileView* FrameLeft() override { return &active; }
    IMainFileView* FrameRight() override { return &other; }

    bool commandLineFocused = false;
    TNewFileResult newFile = TNewFileResult::Created;
};

class MainCommandsToolsTest : public ::testing::Test
{
protected:
    MainCommandsToolsTest()
    {
        window.active.source = window.local;
        window.other.source = window.local;
        window.other.path = "D:\\other\\";
    }
    TToolsWindow window;
    // Built on window, which therefore has to stay declared before it.
    TMainCommands commands{window, nullptr};
};

TEST_F(MainCommandsToolsTest, EditNewProposesTheCursorsNameNewTxtOnTheParentAndNothingWithoutAFile)
{
    struct Case
    {
        const char* cursor; // null: no file under the cursor
        const char* proposed;
    };
    // A file's own name is proposed, the parent entry gives new.txt, and a missing cursor file
    // still brings up the question, with an empty proposal.
    for (const Case& c : {Case{"a.txt", "a.txt"}, Case{"..", "new.txt"}, Case{nullptr, ""}})
    {
        window.messages.clear();
        window.active.active = c.cursor != nullptr ? MakeFile(c.cursor) : nullptr;
        // An unset answer plays the user cancelling the question.
        window.inputAnswer.reset();
        commands.ExecuteCommand("cm_EditNew", {});
        EXPECT_EQ(window.messages, std::vector<std::string>{std::string("input Open file|Filename:|") + c.proposed});
    }
    EXPECT_TRUE(window.calls.empty()) << "Cancel makes nothing";
}

TEST_F(MainCommandsToolsTest, EditNewMakesTheFileInThePanelsFolderAndOpensIt)
{
    struct Case
    {
        const char* typed;
        TNewFileResult found;
        std::vector<std::string> calls;
        std::vector<std::string> messages; // after the question
        std::string cursor;
    };
    const Case cases[] = {
        {"x.txt",
         TNewFileResult::Created,
         {"create C:\\dir\\x.txt", "reload C:\\dir\\", "edit C:\\dir\\x.txt"},
         {},
         "cursor x.txt"},
        {"sub . \\y.txt. ",
         TNewFileResult::Created,
         {"create C:\\dir\\sub\\y.txt", "reload C:\\dir\\sub\\", "edit C:\\dir\\sub\\y.txt"},
         {},
         "cursor y.txt"},
        {"E:\\notes.txt", TNewFileResult::Exists, {"create E:\\notes.txt", "edit E:\\notes.txt"}, {}, ""},
        {"docs",
         TNewFileResult::Directory,
         {"create C:\\dir\\docs"},
         {"warning Cannot create file|There already exists a directory named \"docs\"."},
         ""},
        {"locked.txt",
         TNewFileResult::Failed,
         {"create C:\\dir\\locked.txt"},
         {"warning Cannot create file|Access is denied."},
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        window.calls.clear();
        window.messages.clear();
        window.active.events.clear();
        window.newFile = c.found;
        window.inputAnswer = c.typed;
        commands.ExecuteCommand("cm_EditNew", {});
        EXPECT_EQ(window.calls, c.calls);
        // The question is the first message; without one, begin() + 1 below would step past the
        // end.
        ASSERT_FALSE(window.messages.empty());
        EXPECT_EQ(std::vector<std::string>(window.messages.begin() + 1, window.messages.end()), c.messages);
        EXPECT_EQ(window.active.events,
                  c.cursor.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.cursor});
    }
}

TEST_F(MainCommandsToolsTest, EditNewOutsideTheLocalFileSystemIsNotImplemented)
{
    window.active.source = new TFakeSource("archive", {});
    window.inputAnswer = "x.txt";
    commands.ExecuteCommand("cm_EditNew", {});
    // An answer is ready, yet no input line is logged: the refusal comes before the question.
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning Not implemented."});
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(MainCommandsToolsTest, TerminalCopyInPanelOperationsViewerAndBenchmark)
{
    window.commandLineFocused = true;
    commands.ExecuteCommand("cm_RunTerm", {});
    EXPECT_TRUE(window.calls.empty()) << "the key belongs to the command line";
    window.commandLineFocused = false;
    commands.ExecuteCommand("cm_RunTerm", {});
    commands.ExecuteCommand("cm_CopySamePanel", {});
    commands.ExecuteCommand("cm_OperationsViewer", {});
    commands.ExecuteCommand("cm_Benchmark", {});
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"terminal C:\\dir\\", "copy  1 0", "operations viewer", "benchmark"}));
}

TEST_F(MainCommandsToolsTest, SyncDirsNeedsACopyInOneDirection)
{
    std::vector<std::string> opened;
    // The hook is set through a free function, not on the window, and it captures the local list
    // by reference.
    SetShowSyncDirsDlg([&](IMainFileView* left, IMainFileView* right)
                       { opened.push_back(left->GetCurrentPath() + "|" + right->GetCurrentPath()); });
    const IFileSourceRef plain = new TFakeSource("plugin", {});
    window.active.source = plain;
    window.other.source = plain;
    commands.ExecuteCommand("cm_SyncDirs", {});
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning Function not supported!"});
    EXPECT_TRUE(opened.empty());

    // The panels stay the same except for a source that offers fsoCopy, which is enough to open
    // the dialog.
    const IFileSourceRef copying = new TFakeSource("local", {fsoCopy});
    window.active.source = copying;
    window.other.source = copying;
    commands.ExecuteCommand("cm_SyncDirs", {});
    EXPECT_EQ(opened, std::vector<std::string>{"C:\\dir\\|D:\\other\\"});
    // Takes the hook away before opened goes out of scope, as a later call would write into a
    // destroyed vector.
    SetShowSyncDirsDlg({});
}

} // namespace
} // namespace commands::fakes
