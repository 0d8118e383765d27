// The archive and open commands over fake panels: which panel is the target, what is refused, what
// the dialogs and the test are handed, and what opening with the shell opens.
#include "MainCommandsFakes.h"
#include "ShowFormFakes.h"
#include "main/commands/MainCommandsArchive.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

// A view that also records entering folders and opening archives by content.
class TArchiveView : public TFakeView
{
public:
    // The words "enter" and "probe" tell the two ways of opening apart in one log; nothing is
    // really opened.
    void ChangePathToChild(const TFile& file) override { events.push_back("enter " + file.GetName()); }
    // Reports success for any file, so the command has no failed probe to deal with here.
    bool OpenArchiveProbingContent(const TFile& file) override
    {
        events.push_back("probe " + file.GetName());
        return true;
    }
};

// Puts recording views in place of the base window's own. The commands get their panels through
// ActiveFrame() and NotActiveFrame(), so tests have to set up activeView and otherView and not the
// views of the base.
class TArchiveWindow : public TFakeMainWindow
{
public:
    IMainFileView& ActiveFrame() override { return activeView; }
    IMainFileView& NotActiveFrame() override { return otherView; }
    // Wraps the text instead of expanding it, which shows that the command sent it through here
    // before opening it.
    std::string PrepareCommandParameters(std::string_view text) override
    {
        return "expanded(" + std::string(text) + ")";
    }

    TArchiveView activeView;
    TArchiveView otherView;
};

class ArchiveCommands : public ::testing::Test
{
protected:
    ArchiveCommands()
    {
        window.activeView.source = local;
        window.otherView.source = local;
        window.activeView.path = "C:\\dir\\";
        window.otherView.path = "D:\\other\\";
        TArchiveCommandHooks hooks;
        // The hooks stand in for the dialogs and write a line each. Source and target are named by
        // their class names, "local" or "archive", so a wrong panel shows up in the text.
        hooks.showPackDlg = [this](const IFileSourceRef& source, const IFileSourceRef& target, const TFiles& files,
                                   const std::string& targetPath, const std::string& pathInArchive)
        {
            calls.push_back("pack " + Names(files) + " from " + source->GetClassName() + " to " +
                            target->GetClassName() + " " + targetPath + " in " + pathInArchive);
        };
        hooks.showExtractDlg = [this](const IFileSourceRef& source, const TFiles& files, const IFileSourceRef& target,
                                      const std::string& targetPath)
        {
            calls.push_back("extract " + Names(files) + " from " + source->GetClassName() + " to " +
                            target->GetClassName() + " " + targetPath);
        };
        hooks.testArchives = [this](const IFileSourceRef&, const TFiles& files, int32_t queue)
        { calls.push_back("test " + Names(files) + " queue " + std::to_string(queue)); };
        hooks.openWithAssociatedProgram = [this](const std::string& path)
        {
            calls.push_back("open " + path);
            return true;
        };
        SetArchiveCommandHooks(std::move(hooks));
    }
    // The hooks are set outside this object and capture this fixture. Without the reset they would
    // still point to it after it is destroyed.
    ~ArchiveCommands() override { SetArchiveCommandHooks({}); }

    // The comma goes in front of each name but the first, when names is still empty:
    // "a.txt,b.txt".
    static std::string Names(const TFiles& files)
    {
        std::string names;
        for (const TFile* file : files)
            names += (names.empty() ? "" : ",") + file->GetName();
        return names;
    }
    // Adds to the selection and does not clear it.
    void Select(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            window.activeView.selection.push_back(MakeFile(name));
    }
    TCommandExecResult Run(const char* command, const TCommandParams& params = {})
    {
        return commands.ExecuteCommand(command, params);
    }

    // This source takes copies in and has direct access. The archive below can only list and copy
    // out, which makes it unfit as a place to pack into.
    IFileSourceRef local = new TFakeSource("local", {fsoCopyIn, fsoCopyOut}, {fspDirectAccess});
    IFileSourceRef archive = new TFakeSource("archive", {fsoCopyOut, fsoList}, {});
    TArchiveWindow window;
    // Works on window, so window has to be declared before it and is destroyed after it.
    TMainCommands commands{window, nullptr};
    std::vector<std::string> calls;
};

TEST_F(ArchiveCommands, PackAndExtractTargetTheOtherPanelOrWithHereTheActiveOne)
{
    Select({"a.txt", "b.txt"});
    Run("cm_PackFiles");
    Run("cm_PackFiles", {"PackHere"});
    Run("cm_ExtractFiles");
    Run("cm_ExtractFiles", {"ExtractHere"});
    EXPECT_EQ(calls, (std::vector<std::string>{"pack a.txt,b.txt from local to local D:\\other\\ in \\",
                                               "pack a.txt,b.txt from local to local C:\\dir\\ in \\",
                                               "extract a.txt,b.txt from local to local D:\\other\\",
                                               "extract a.txt,b.txt from local to local C:\\dir\\"}));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(ArchiveCommands, PackingIntoAnArchivePanelIsAnErrorAndNoSelectionAWarning)
{
    Select({"a.txt"});
    window.otherView.source = archive;
    Run("cm_PackFiles");
    // With "PackHere" the active panel's folder takes the archive, whatever the other panel shows.
    Run("cm_PackFiles", {"PackHere"});
    window.activeView.selection.clear();
    Run("cm_PackFiles", {"PackHere"});
    // The other panel still shows the archive, yet the missing selection is what gets reported.
    Run("cm_ExtractFiles");
    EXPECT_EQ(window.messages, (std::vector<std::string>{"error Function not supported!", "warning No files selected.",
                                                         "warning No files selected."}));
    EXPECT_EQ(calls, (std::vector<std::string>{"pack a.txt from local to local C:\\dir\\ in \\"}));
}

TEST_F(ArchiveCommands, TestArchiveAsksUnlessTheParameterSaysNoAndTakesTheDialogsQueue)
{
    Select({"x.zip", "y.zip"});
    window.confirmed.insert(TFileOpConfirmation::TestArchive);
    window.dialogQueue = 3;
    Run("cm_TestArchive");
    // Without a question there is no dialog to pick a queue: the first run gets the dialog's 3,
    // this one 0.
    Run("cm_TestArchive", {"confirmation=0"});
    window.dialogAnswer = false;
    // Asked and answered with no: this adds the second question but no test.
    Run("cm_TestArchive");
    window.confirmed.clear();
    // dialogAnswer is still false, so a question would stop this run. It tests all the same, in
    // queue 0, because the last of the two confirmation parameters counts.
    Run("cm_TestArchive", {"confirmation=1", "confirmation=0"});
    EXPECT_EQ(window.questions, (std::vector<std::string>{"Do you want to test selected archives?",
                                                          "Do you want to test selected archives?"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"test x.zip,y.zip queue 3", "test x.zip,y.zip queue 0",
                                               "test x.zip,y.zip queue 0"}));
}

TEST_F(ArchiveCommands, OpenArchiveEntersFoldersProbesFilesAndLeavesTheParentAlone)
{
    struct Case
    {
        const char* name;
        uint32_t attributes;
        // nullptr means that the view must get no call.
        const char* expected;
    };
    const Case cases[] = {
        {"x.dat", kArchive, "probe x.dat"},
        {"sub", kDirectory, "enter sub"},
        {"..", kDirectory, nullptr},
    };
    for (const Case& c : cases)
    {
        window.activeView.events.clear();
        window.activeView.active = MakeFile(c.name, c.attributes);
        Run("cm_OpenArchive");
        if (c.expected)
            EXPECT_EQ(window.activeView.events, std::vector<std::string>{c.expected}) << c.name;
        else
            EXPECT_TRUE(window.activeView.events.empty()) << c.name;
    }
}

TEST_F(ArchiveCommands, ShellExecuteOpensTheFileTheFolderOfParentOrTheExpandedText)
{
    window.activeView.active = MakeFile("report.txt");
    Run("cm_ShellExecute");
    window.activeView.active = MakeFile("..", kDirectory);
    // For ".." the folder on show is opened, C:\dir\, and not its parent.
    Run("cm_ShellExecute");
    Run("cm_ShellExecute", {"%p"});
    window.activeView.active.reset();
    // With neither a file under the cursor nor a parameter nothing is opened, so four runs leave
    // three calls.
    Run("cm_ShellExecute");
    EXPECT_EQ(calls, (std::vector<std::string>{"open C:\\dir\\report.txt", "open C:\\dir\\", "open expanded(%p)"}));
}

TEST_F(ArchiveCommands, OpenBarChangesNothingAndSucceeds)
{
    Select({"a.txt"});
    EXPECT_EQ(Run("cm_OpenBar", {"C:\\bars\\x.bar"}), cerSuccess);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.activeView.events.empty());
}

} // namespace
} // namespace commands::fakes

namespace commands::showfakes
{
namespace
{

class PackPreparation : public ShowFormFixture
{
};

TEST_F(PackPreparation, RemoteFilesArePackedFromTheirTemporaryCopyOnceItFinished)
{
    struct Case
    {
        const char* what;
        // fspDirectAccess decides whether a copy is needed. With it the files are packed from the
        // source itself, without it from a temporary source that holds the copy.
        TFileSourceProperties properties;
        TCopyEnd end;
        std::vector<std::string> packed;
    };
    const Case cases[] = {
        {"local", {fspDirectAccess}, TCopyEnd::Finished, {"archive \\docs\\a.txt"}},
        {"copied", {}, TCopyEnd::Finished, {"temp T:\\tmp1\\a.txt"}},
        {"aborted", {}, TCopyEnd::Aborted, {}},
    };
    for (const Case& c : cases)
    {
        disk = {};
        tempCount = 0;
        auto* fake = new TFakeToolSource(disk, {fsoCopyOut}, c.properties);
        fake->copyOutEnd = c.end;
        const IFileSourceRef source(fake);
        TFiles files("\\docs\\");
        files.Add(MakeFile("a.txt", "\\docs\\"));
        std::vector<std::string> packed;
        // The callback has to run before this call returns, or packed would still be empty at the
        // check. After an aborted copy it must not run at all, so nothing is packed from a
        // half-made copy.
        PrepareFilesForPacking(source, files,
                               [&](const IFileSourceRef& from, const TFiles& local)
                               { packed.push_back(from->GetClassName() + " " + local[0]->GetFullPath()); });
        EXPECT_EQ(packed, c.packed) << c.what;
    }
}

} // namespace
} // namespace commands::showfakes
