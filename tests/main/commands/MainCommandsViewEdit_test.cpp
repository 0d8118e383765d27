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
    std::unique_ptr<TFiles> CloneDisplayedFiles() const override
    {
        auto files = std::make_unique<TFiles>(path);
        for (const auto& file : displayed)
            files->Add(file->Clone());
        return files;
    }
    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams&) override
    {
        events.push_back("command " + std::string(command));
        return cerSuccess;
    }
    std::vector<std::unique_ptr<TFile>> displayed;
};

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
    void SetUp() override
    {
        ShowFormFixture::SetUp();
        window.view.source = local;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            window.view.displayed.push_back(MakeFile(name, "C:\\dir\\"));
        window.view.displayed.insert(window.view.displayed.begin(), MakeFile("sub", "C:\\dir\\", true));
    }
    void Select(std::initializer_list<const char*> names, std::string_view path = "C:\\dir\\")
    {
        window.view.path = path;
        window.view.selection.clear();
        for (const char* name : names)
            window.view.selection.push_back(MakeFile(name, path, std::string_view(name) == "sub"));
        window.view.active = window.view.selection.empty() ? nullptr : window.view.selection.front()->Clone();
    }
    void InArchive() { window.view.source = archive; }

    IFileSourceRef local = new TFakeToolSource(disk, {fsoCopyOut}, {fspDirectAccess}, "local");
    IFileSourceRef archive = new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn});
    TEditWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(ViewEditCommandsTest, ViewingOneLocalFileStepsThroughThePanelsFilesAfterItThenBeforeIt)
{
    Select({"c.txt"});
    commands.ExecuteCommand("cm_View", {});
    commands.ExecuteCommand("cm_View", {"cursor=1"});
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
    actions["view txt"] = "myview.exe";
    Select({"c.txt"});
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(log, std::vector<std::string>{"run myview.exe|%p|C:\\dir\\|"});
}

TEST_F(ViewEditCommandsTest, ArchivedFilesAreViewedFromTheirTemporaryCopiesAndDirectoriesOnlyLocally)
{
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
    viewerWait.reset();
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));

    log.clear();
    Select({"x.txt"}, "\\arc\\");
    commands.ExecuteCommand("cm_View", {"mode=hex"});
    EXPECT_EQ(LinesOf("viewer"), std::vector<std::string>{"viewer mode=3 wait T:\\tmp2\\x.txt"});

    // An association keeps the copy with the archive's source, for the program it started.
    log.clear();
    actions["view txt"] = "myview.exe";
    commands.ExecuteCommand("cm_View", {});
    EXPECT_EQ(LinesOf("run"), std::vector<std::string>{"run myview.exe|%p|T:\\tmp3\\|T:\\tmp3\\x.txt"});
    EXPECT_EQ(dynamic_cast<TFakeToolSource&>(*archive).children.size(), 1u);
    EXPECT_FALSE(disk.deletedFolders.contains("T:\\tmp3\\"));
}

TEST_F(ViewEditCommandsTest, NothingToViewOrEditIsWarnedAbout)
{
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
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewEditCommandsTest, EditOpensOnlyTheFirstFile)
{
    Select({"a.txt", "b.txt", "c.txt"});
    commands.ExecuteCommand("cm_Edit", {});
    actions["edit txt"] = "myedit.exe";
    commands.ExecuteCommand("cm_Edit", {});
    actions.clear();
    InArchive();
    Select({"x.txt", "y.txt", "z.txt"}, "\\arc\\");
    commands.ExecuteCommand("cm_Edit", {});
    EXPECT_EQ(LinesOf("editor"), (std::vector<std::string>{"editor C:\\dir\\a.txt", "editor T:\\tmp1\\x.txt wait"}));
    EXPECT_EQ(LinesOf("run"), std::vector<std::string>{"run myedit.exe|%p|C:\\dir\\|"});

    // Closing the editor ends the wait: the changed copy goes back.
    Touch("T:\\tmp1\\x.txt");
    TWaitData::Done(std::move(editorWait));
    EXPECT_EQ(LinesOf("copy back"), std::vector<std::string>{"copy back T:\\tmp1\\x.txt > \\arc\\x.txt overwrite"});
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));
}

TEST_F(ViewEditCommandsTest, EditPathGoesToTheViewOnlyWhileTheCurrentDirectoryIsShown)
{
    commands.ExecuteCommand("cm_EditPath", {});
    EXPECT_TRUE(window.view.events.empty());
    window.showsCurrentDirectory = true;
    commands.ExecuteCommand("cm_EditPath", {});
    EXPECT_EQ(window.view.events, std::vector<std::string>{"command cm_EditPath"});
}

} // namespace
} // namespace commands::showfakes
