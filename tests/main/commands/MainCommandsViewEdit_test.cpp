/*
 * Runs the view, edit and compare commands and checks which viewer, editor or external program
 * they start, and with which files. The fixture's log collects these starts and the copies to and
 * from temporary folders, while warnings land in the window's messages. The tools table switches
 * an external program on, and actions holds the associations by verb and extension. For a source
 * without direct access the files are first copied to a temporary folder, and the wait object
 * handed to the viewer or editor decides how long that copy lives.
 */
#include "MainCommandsFakes.h"
#include "ShowFormFakes.h"

namespace commands::showfakes
{
namespace
{

// A panel whose shown files and own commands the view commands reach.
class TEditView : public fakes::TFakeView
{
public:
    // Hands out clones, so the caller owns its list and the panel keeps its own. The order of
    // displayed is kept, and the viewer's stepping order follows from it.
    std::unique_ptr<TFiles> CloneDisplayedFiles() const override
    {
        auto files = std::make_unique<TFiles>(path);
        for (const auto& file : displayed)
            files->Add(file->Clone());
        return files;
    }
    // Only records the command, which shows that it was passed on to the panel and not handled by
    // the main commands.
    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams&) override
    {
        events.push_back("command " + std::string(command));
        return cerSuccess;
    }
    std::vector<std::unique_ptr<TFile>> displayed;
};

// Always has the same active panel; the flag below stands for the directory line being shown or
// hidden.
class TEditWindow : public fakes::TFakeMainWindow
{
public:
    IMainFileView& ActiveFrame() override { return view; }
    bool ShowsCurrentDirectory() const override { return showsCurrentDirectory; }
    TEditView view;
    bool showsCurrentDirectory = false;
};

class ViewEditCommandsTest : public ShowFormFixture
{
protected:
    // The base fixture is set up first, then the panel is filled.
    void SetUp() override
    {
        ShowFormFixture::SetUp();
        window.view.source = local;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            window.view.displayed.push_back(MakeFile(name, "C:\\dir\\"));
        // A folder at the head of the shown files. It is missing from the expected viewer lines,
        // so stepping has to leave folders out.
        window.view.displayed.insert(window.view.displayed.begin(), MakeFile("sub", "C:\\dir\\", true));
    }
    // Puts the panel at path with the given names selected; the name "sub" makes a folder, any
    // other a file. The first name is also the cursor file, as a separate clone because both
    // places own their file. With no names the cursor file is null.
    void Select(std::initializer_list<const char*> names, std::string_view path = "C:\\dir\\")
    {
        window.view.path = path;
        window.view.selection.clear();
        for (const char* name : names)
            window.view.selection.push_back(MakeFile(name, path, std::string_view(name) == "sub"));
        window.view.active = window.view.selection.empty() ? nullptr : window.view.selection.front()->Clone();
    }
    // Changes the source only; the path inside the archive comes from the next Select.
    void InArchive() { window.view.source = archive; }

    // The local source has direct access, so its files are opened in place. The archive lacks it
    // and goes through temporary copies, with fsoCopyIn for bringing an edited file back.
    IFileSourceRef local = new TFakeToolSource(disk, {fsoCopyOut}, {fspDirectAccess}, "local");
    IFileSourceRef archive = new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn});
    TEditWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(ViewEditCommandsTest, ViewingOneLocalFileStepsThroughThePanelsFilesAfterItThenBeforeIt)
{
    // Shown are a, b, c and d. From c the list runs on to d and then wraps to a and b, so the
    // chosen file comes first.
    Select({"c.txt"});
    commands.ExecuteCommand("cm_View", {});
    // With cursor=1 the viewer gets the cursor file alone.
    commands.ExecuteCommand("cm_View", {"cursor=1"});
    // The first field turns the external program on. It receives just the selected file, without
    // the neighbours to step through.
    tools[config::etViewer] = {true, "view.exe", "", false, false};
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "viewer mode=0 C:\\dir\\c.txt C:\\dir\\d.txt C:\\dir\\a.txt C:\\dir\\b.txt",
                       "viewer mode=0 C:\\dir\\c.txt",
                       "run view.exe|%\x10 \"C:\\dir\\c.txt\"||",
                   }));
}

TEST_F(ViewEditCommandsTest, AModeForcesTheViewerOnOneFileOnly)
{
    // The mode name is matched without regard to case, as TEXT gives 1. Two mode parameters still
    // give one mode, here 6. An unknown name such as pdf counts as no mode, so the list of
    // neighbours comes back, and with two files selected the mode is dropped to 0.
    const struct
    {
        std::initializer_list<const char*> selection;
        TCommandParams params;
        const char* expected;
    } cases[] = {
        {{"c.txt"}, {"mode=hex"}, "viewer mode=3 C:\\dir\\c.txt"},
        {{"c.txt"}, {"mode=TEXT"}, "viewer mode=1 C:\\dir\\c.txt"},
        {{"c.txt"}, {"mode=dec", "mode=bin"}, "viewer mode=6 C:\\dir\\c.txt"},
        {{"a.txt", "b.txt"}, {"mode=hex"}, "viewer mode=0 C:\\dir\\a.txt C:\\dir\\b.txt"},
        {{"c.txt"}, {"mode=pdf"}, "viewer mode=0 C:\\dir\\c.txt C:\\dir\\d.txt C:\\dir\\a.txt C:\\dir\\b.txt"},
    };
    for (const auto& c : cases)
    {
        log.clear();
        Select(c.selection);
        commands.ExecuteCommand("cm_View", c.params);
        EXPECT_EQ(log, std::vector<std::string>{c.expected}) << c.params.front();
    }
}

TEST_F(ViewEditCommandsTest, AViewAssociationRunsInsteadOfTheViewer)
{
    // The key is the verb and the extension. The last field of the run line stays empty for a
    // local file, as there is no temporary copy to name.
    actions["view txt"] = "myview.exe";
    Select({"c.txt"});
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(log, std::vector<std::string>{"run myview.exe|%p|C:\\dir\\|"});
}

TEST_F(ViewEditCommandsTest, ArchivedFilesAreViewedFromTheirTemporaryCopiesAndDirectoriesOnlyLocally)
{
    // On the local source the selected folder goes to the viewer together with the file; in the
    // archive below it is neither copied out nor viewed.
    Select({"sub", "a.txt"});
    commands.ExecuteCommand("cm_View", {});
    InArchive();
    Select({"sub", "x.txt", "y.txt"}, "\\arc\\");
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(LinesOf("copy out"), (std::vector<std::string>{"copy out \\arc\\x.txt > T:\\tmp1\\x.txt",
                                                             "copy out \\arc\\y.txt > T:\\tmp1\\y.txt"}));
    EXPECT_EQ(LinesOf("viewer"), (std::vector<std::string>{"viewer mode=0 C:\\dir\\sub C:\\dir\\a.txt",
                                                           "viewer mode=0 wait T:\\tmp1\\x.txt T:\\tmp1\\y.txt"}));
    // The viewer holds the copy until it closes.
    EXPECT_FALSE(disk.deletedFolders.contains("T:\\tmp1\\"));
    // Dropping the wait object is what closing the viewer does here, and with it the temporary
    // folder goes.
    viewerWait.reset();
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));

    log.clear();
    Select({"x.txt"}, "\\arc\\");
    commands.ExecuteCommand("cm_View", {"mode=hex"});
    // Each view of an archived file gets a temporary folder of its own, so the second one is tmp2.
    EXPECT_EQ(LinesOf("viewer"), std::vector<std::string>{"viewer mode=3 wait T:\\tmp2\\x.txt"});

    // An association keeps the copy with the archive's source, for the program it started.
    log.clear();
    actions["view txt"] = "myview.exe";
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(LinesOf("run"), std::vector<std::string>{"run myview.exe|%p|T:\\tmp3\\|T:\\tmp3\\x.txt"});
    // The started program gives no sign when it ends, so the copy hangs on the archive source as a
    // child and its folder must still exist after the command.
    EXPECT_EQ(dynamic_cast<TFakeToolSource&>(*archive).children.size(), 1u);
    EXPECT_FALSE(disk.deletedFolders.contains("T:\\tmp3\\"));
}

TEST_F(ViewEditCommandsTest, NothingToViewOrEditIsWarnedAbout)
{
    // A folder counts as nothing to view in the archive, and as nothing to edit even on the local
    // source.
    const struct
    {
        const char* command;
        bool archived;
        std::initializer_list<const char*> selection;
    } cases[] = {
        {"cm_View", false, {}},
        {"cm_View", true, {"sub"}},
        {"cm_Edit", false, {"sub"}},
        {"cm_Edit", false, {}},
    };
    for (const auto& c : cases)
    {
        window.messages.clear();
        window.view.source = c.archived ? archive : local;
        Select(c.selection);
        commands.ExecuteCommand(c.command, {});
        EXPECT_EQ(window.messages, std::vector<std::string>{"warning No files selected."}) << c.command;
    }
    // The log is not cleared between the cases, so this covers all of them.
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewEditCommandsTest, EditOpensOnlyTheFirstFile)
{
    Select({"a.txt", "b.txt", "c.txt"});
    commands.ExecuteCommand("cm_Edit", {});
    actions["edit txt"] = "myedit.exe";
    commands.ExecuteCommand("cm_Edit", {});
    // Without the association the archived file goes to the built-in editor, which is the one that
    // gets a wait object.
    actions.clear();
    InArchive();
    Select({"x.txt", "y.txt", "z.txt"}, "\\arc\\");
    commands.ExecuteCommand("cm_Edit", {});
    EXPECT_EQ(LinesOf("editor"), (std::vector<std::string>{"editor C:\\dir\\a.txt", "editor T:\\tmp1\\x.txt wait"}));
    EXPECT_EQ(LinesOf("run"), std::vector<std::string>{"run myedit.exe|%p|C:\\dir\\|"});

    // Closing the editor ends the wait: the changed copy goes back.
    Touch("T:\\tmp1\\x.txt");
    // Done takes the wait object over, so editorWait is empty afterwards. The copy back comes
    // before the temporary folder is deleted, or the edit would be lost.
    TWaitData::Done(std::move(editorWait));
    EXPECT_EQ(LinesOf("copy back"), std::vector<std::string>{"copy back T:\\tmp1\\x.txt > \\arc\\x.txt overwrite"});
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));
}

TEST_F(ViewEditCommandsTest, EditPathGoesToTheViewOnlyWhileTheCurrentDirectoryIsShown)
{
    // The flag starts as false, and the command then does nothing.
    commands.ExecuteCommand("cm_EditPath", {});
    EXPECT_TRUE(window.view.events.empty());
    window.showsCurrentDirectory = true;
    commands.ExecuteCommand("cm_EditPath", {});
    EXPECT_EQ(window.view.events, std::vector<std::string>{"command cm_EditPath"});
}

// Two panels for the comparison: what each one has marked (or only its cursor file) and shows.
class TComparePanel : public TEditView
{
public:
    // Without a mark the list is empty, although selection still holds the names: they then stand
    // for the cursor file, which only CloneSelectedOrActiveFiles gives out.
    std::unique_ptr<TFiles> CloneSelectedFiles() const override
    {
        return marked ? CloneSelectedOrActiveFiles() : std::make_unique<TFiles>(path);
    }
    // Names that start with "sub" become folders. The shown files are the same for every panel,
    // with C.TXT in capitals so that finding c.txt there proves a match without regard to case.
    void Show(std::string_view inPath, std::initializer_list<const char*> names, bool mark)
    {
        path = inPath;
        marked = mark;
        selection.clear();
        for (const char* name : names)
            selection.push_back(MakeFile(name, path, std::string_view(name).starts_with("sub")));
        displayed.clear();
        for (const char* name : {"sub", "C.TXT", "e.txt"})
            displayed.push_back(MakeFile(name, path, std::string_view(name) == "sub"));
    }
    bool marked = false;
};

class TCompareWindow : public fakes::TFakeMainWindow
{
public:
    // The two frame methods must give opposite panels, and SelectedPanel has to agree with them,
    // so all three read leftActive.
    IMainFileView& ActiveFrame() override { return leftActive ? left : right; }
    IMainFileView& NotActiveFrame() override { return leftActive ? right : left; }
    IMainFileView* FrameLeft() override { return &left; }
    IMainFileView* FrameRight() override { return &right; }
    TFilePanelSelect SelectedPanel() const override
    {
        return leftActive ? TFilePanelSelect::Left : TFilePanelSelect::Right;
    }
    int32_t DifferFramePosAfterCompSetting() const override { return framePos; }
    TComparePanel left, right;
    bool leftActive = true;
    int32_t framePos = 0;
};

// Uses the base fixture directly, because every case builds its own window and commands.
TEST_F(ShowFormFixture, CompareContentsPairsTheFilesOrSaysWhyNot)
{
    IFileSourceRef local = new TFakeToolSource(disk, {fsoCopyOut}, {fspDirectAccess}, "local");
    const struct
    {
        std::initializer_list<const char*> left;
        bool leftMarked;
        std::initializer_list<const char*> right;
        bool rightMarked;
        const char* rightPath;
        bool leftActive;
        // With 0 the active panel's file comes first, with 1 the left panel's. The right panel
        // being active is what tells the two apart.
        int32_t framePos;
        bool external;
        TCommandParams params;
        const char* expected;
    } cases[] = {
        {{"a.txt"}, true, {"b.txt"}, true, "D:\\o\\", true, 0, false, {}, "differ C:\\d\\a.txt D:\\o\\b.txt"},
        // Nothing marked over there: the same name shown in the other directory, else the cursor file.
        {{"c.txt"}, true, {"b.txt"}, false, "D:\\o\\", true, 0, false, {}, "differ C:\\d\\c.txt D:\\o\\C.TXT"},
        {{"c.txt"}, true, {"b.txt"}, false, "C:\\D\\", true, 0, false, {}, "differ C:\\d\\c.txt C:\\D\\b.txt"},
        {{"a.txt"}, true, {"b.txt"}, false, "D:\\o\\", true, 0, false, {}, "differ C:\\d\\a.txt D:\\o\\b.txt"},
        {{"a.txt"}, true, {}, false, "D:\\o\\", true, 0, false, {}, "warning Invalid selection."},
        {{"a.txt"}, true, {"sub"}, true, "D:\\o\\", true, 0, false, {}, "warning Invalid selection."},
        {{"a.txt"}, true, {"b.txt", "e.txt"}, true, "D:\\o\\", true, 0, false, {}, "warning Invalid selection."},
        // The active panel's file first, or the left panel's.
        {{"a.txt"}, true, {"b.txt"}, true, "D:\\o\\", false, 0, false, {}, "differ D:\\o\\b.txt C:\\d\\a.txt"},
        {{"a.txt"}, true, {"b.txt"}, true, "D:\\o\\", false, 1, false, {}, "differ C:\\d\\a.txt D:\\o\\b.txt"},
        {{"a.txt"}, true, {"b.txt"}, true, "D:\\o\\", true, 1, false, {}, "differ C:\\d\\a.txt D:\\o\\b.txt"},
        // Several files of the active panel are the only list.
        {{"a.txt", "b.txt"}, true, {"e.txt"}, true, "D:\\o\\", true, 0, false, {}, "differ C:\\d\\a.txt C:\\d\\b.txt"},
        {{"a.txt", "sub"}, true, {}, false, "D:\\o\\", true, 0, false, {}, "warning Invalid selection."},
        {{"sub"}, true, {"sub"}, true, "D:\\o\\", true, 0, false, {}, "warning Invalid selection."},
        {{}, false, {"b.txt"}, true, "D:\\o\\", true, 0, false, {}, "warning No files selected."},
        {{"a.txt", "b.txt", "c.txt"},
         true,
         {},
         false,
         "D:\\o\\",
         true,
         0,
         false,
         {},
         "warning Too many files selected."},
        {{"a.txt", "b.txt", "c.txt"},
         true,
         {},
         false,
         "D:\\o\\",
         true,
         0,
         true,
         {},
         "run \"diff.exe\"|%\x10 \"C:\\d\\a.txt\" \"C:\\d\\b.txt\" \"C:\\d\\c.txt\"||"},
        {{"sub", "sub2"}, true, {}, false, "D:\\o\\", true, 0, false, {}, "warning Not implemented."},
        {{"a.txt"}, true, {"b.txt"}, true, "D:\\o\\", true, 0, false, {"dir"}, "warning Not implemented."},
        {{"a.txt"},
         true,
         {"b.txt"},
         true,
         "D:\\o\\",
         false,
         0,
         true,
         {"dir"},
         "run \"diff.exe\"|%\x10 \"C:\\d\\\" \"D:\\o\\\"||"},
    };
    for (const auto& c : cases)
    {
        TCompareWindow window;
        window.left.source = window.right.source = local;
        window.left.Show("C:\\d\\", c.left, c.leftMarked);
        window.right.Show(c.rightPath, c.right, c.rightMarked);
        window.leftActive = c.leftActive;
        window.framePos = c.framePos;
        tools[config::etDiffer] = {c.external, "diff.exe", "", false, false};
        // The log belongs to the fixture and outlives a case, unlike the window's messages.
        log.clear();
        TMainCommands commands{window, nullptr};
        commands.ExecuteCommand("cm_CompareContents", c.params);
        // Warnings and starts are joined into one list, so a single expected line also proves that
        // a warning started no tool and that a start gave no warning.
        std::vector<std::string> seen = window.messages;
        seen.insert(seen.end(), log.begin(), log.end());
        EXPECT_EQ(seen, std::vector<std::string>{c.expected}) << c.expected;
    }
}

} // namespace
} // namespace commands::showfakes
