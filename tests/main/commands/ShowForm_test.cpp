/*
 * Runs the launchers against a fake source, disk, process and set of services, and compares the
 * recorded log lines with expected ones. Files are copied out into numbered folders such as
 * T:\tmp1\, the wait data holds that folder while a tool uses it, and TWaitData::Done copies
 * changes back and either removes or keeps it. The tests check each stage: preparing files,
 * building command lines, running tools and ending the wait. Table tests share the fixture, so
 * each round has to reset the logs, the disk and the folder counter before it starts.
 */
#include "ShowFormFakes.h"
#include "foundation/RunningPrograms.h"

namespace commands::showfakes
{
namespace
{

// Bound as the state listener of a copy-out to show that the caller's notification is called, and
// how often. A result other than fsorFinished is recorded as "aborted".
struct TListenerProbe
{
    void OnStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        results.push_back(operation.GetResult() == fsorFinished ? "finished" : "aborted");
    }
    std::vector<std::string> results;
};

// The list and its files get the same path, so the default gives full names such as \docs\a.txt.
std::unique_ptr<TFiles> DocsFiles(std::initializer_list<const char*> names, std::string_view path = "\\docs\\")
{
    auto files = std::make_unique<TFiles>(path);
    for (const char* name : names)
        files->Add(MakeFile(name, path));
    return files;
}

class ShowFormTest : public ShowFormFixture
{
protected:
    // A copy-out of the files into a temporary folder, and its editor wait data.
    std::unique_ptr<TWaitData> CopiedOut(const IFileSourceRef& source, TFiles& files)
    {
        // Filled from the callback during the call, because the copy has ended when
        // PrepareToolFiles returns. It stays null if no wait data was made.
        std::unique_ptr<TWaitData> made;
        PrepareToolFiles(
            source, files,
            [&made](const std::vector<std::string>&, std::unique_ptr<TWaitData> waitData, bool)
            { made = std::move(waitData); },
            true);
        return made;
    }
};

// Direct access leaves the names as they are, and links replace them in the caller's list by the
// real local ones. A copy-out leaves the list unchanged, so the caller has to learn of the copies
// in another way.
TEST_F(ShowFormTest, PrepareFilesForToolReadsLocalFilesInPlaceAndCopiesTheOthersOut)
{
    const struct
    {
        const char* what;
        TFileSourceOperationTypes operations;
        TFileSourceProperties properties;
        // Makes the source announce fsoCopyOut but deliver no operation. The warning is the same
        // as for a source without the operation, but by then a temporary folder exists and has to
        // be removed.
        bool noCopyOut;
        // An empty text lets the temporary folder be created; any other makes the creation fail
        // with that message, and no copy is tried.
        const char* tempFolderError;
        TPrepareResult result;
        const char* firstName;
        std::vector<std::string> log;
        std::vector<std::string> listened;
        bool folderDeleted;
    } cases[] = {
        {"direct", {fsoCopyOut}, {fspDirectAccess}, false, "", prLocal, "\\docs\\a.txt", {}, {}, false},
        {"links", {fsoCopyOut}, {fspLinksToLocalFiles}, false, "", prLocal, "L:\\real\\a.txt", {}, {}, false},
        {"copy out",
         {fsoCopyOut},
         {},
         false,
         "",
         prCopying,
         "\\docs\\a.txt",
         {"copy out \\docs\\a.txt > T:\\tmp1\\a.txt"},
         {"finished"},
         true},
        {"neither", {}, {}, false, "", prFailed, "\\docs\\a.txt", {"warning Function not supported!"}, {}, false},
        {"no operation",
         {fsoCopyOut},
         {},
         true,
         "",
         prFailed,
         "\\docs\\a.txt",
         {"warning Function not supported!"},
         {},
         true},
        {"no folder",
         {fsoCopyOut},
         {},
         false,
         "Access is denied.",
         prFailed,
         "\\docs\\a.txt",
         {"error Access is denied."},
         {},
         false},
    };
    for (const auto& c : cases)
    {
        log.clear();
        disk = {};
        // Starting the counter again makes each case use T:\tmp1\, the name written in its
        // expected lines.
        tempCount = 0;
        tempFolderError = c.tempFolderError;
        auto* fake = new TFakeToolSource(disk, c.operations, c.properties);
        fake->noCopyOut = c.noCopyOut;
        const IFileSourceRef source(fake);
        const std::unique_ptr<TFiles> files = DocsFiles({"a.txt"});
        TListenerProbe probe;
        const TPrepareResult result = PrepareFilesForTool(
            source, *files, TFileSourceOperationStateChangedNotify::Bind<&TListenerProbe::OnStopped>(&probe), false);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ((*files)[0]->GetFullPath(), c.firstName) << c.what;
        // The two logs are joined one behind the other, so the order between a message and a copy
        // is not checked here.
        std::vector<std::string> lines = log;
        lines.insert(lines.end(), disk.log.begin(), disk.log.end());
        EXPECT_EQ(lines, c.log) << c.what;
        EXPECT_EQ(probe.results, c.listened) << c.what;
        // The copy has ended and nothing holds its folder any more.
        EXPECT_EQ(disk.deletedFolders.contains("T:\\tmp1\\"), c.folderDeleted) << c.what;
    }
}

TEST_F(ShowFormTest, ToolCommandLinesQuoteTheNamesBehindTheStopMarkerUnlessAPlaceholderTakesThem)
{
    // The marker is a percent sign followed by the character 0x10. In the literals below, the
    // blank behind it also ends the hex escape, which would otherwise take in hex digits that
    // follow.
    const std::string stop = "%\x10";
    // A lower-case %p or %f means that the parameters place the file name themselves, so nothing
    // is added. The upper-case %P does not count, and the name is added behind the marker as if
    // there were no placeholder.
    const struct
    {
        const char* parameters;
        const char* expected;
    } toolCases[] = {
        {"", "%\x10 \"C:\\a b\\x.txt\""},
        {"-n", "-n %\x10 \"C:\\a b\\x.txt\""},
        {"-n %p", "-n %p"},
        {"%f -r", "%f -r"},
        {"%P", "%P %\x10 \"C:\\a b\\x.txt\""},
    };
    for (const auto& c : toolCases)
        EXPECT_EQ(ExtToolParameters({true, "ed.exe", c.parameters, false, false}, "C:\\a b\\x.txt"), c.expected)
            << c.parameters;
    // A differ differs from the other tools here: both names are added even if the parameters
    // contain %p and %f.
    const struct
    {
        const char* parameters;
        const char* expected;
    } differs[] = {
        {"", "%\x10 \"L.txt\" \"R.txt\""},
        {"/wait", "/wait %\x10 \"L.txt\" \"R.txt\""},
        {"%p %f", "%p %f %\x10 \"L.txt\" \"R.txt\""},
    };
    for (const auto& c : differs)
        EXPECT_EQ(ExtDifferParameters({true, "diff.exe", c.parameters, false, false}, {"L.txt", "R.txt"}), c.expected)
            << c.parameters;

    // Until placeholders are expanded, the marker goes with its blank; blanks inside names stay.
    EXPECT_EQ(DropPlaceholderStopMarker("%\x10 \"C:\\a  b.txt\""), "\"C:\\a  b.txt\"");
    // The marker and one blank go together, so "-n" and the first name stay a single blank apart.
    // Text without a marker comes back unchanged, as the next check shows.
    EXPECT_EQ(DropPlaceholderStopMarker("-n %\x10 \"x\" \"y\""), "-n \"x\" \"y\"");
    EXPECT_EQ(DropPlaceholderStopMarker("%p %f"), "%p %f");

    // Covers the launch without waiting. The variable in the program's path is expanded to C:\rv,
    // and the path is put in quotes for the terminal, while the viewer below starts without a
    // terminal and its name stays bare. The marker is still in the parameters at this point.
    tools[config::etDiffer] = {true, "%COMMANDER_PATH%\\diff.exe", "", true, true};
    EXPECT_TRUE(RunExtDiffer({"L.txt", "R.txt"}));
    tools[config::etViewer] = {true, "view.exe", "", false, false};
    ShowViewerByGlob("C:\\v.txt");
    EXPECT_EQ(LinesOf("run "), (std::vector<std::string>{
                                   "run \"C:\\rv\\diff.exe\"|" + stop + " \"L.txt\" \"R.txt\"|||terminal|keep",
                                   "run view.exe|" + stop + " \"C:\\v.txt\"||",
                               }));
}

TEST_F(ShowFormTest, AWaitingToolGetsItsProgramQuotedAndInATerminalNamesThatCmdCannotExpand)
{
    // Returns the text unchanged, so the expected command lines show what the function itself
    // adds.
    const auto expand = [](const std::string& text) { return text; };
    EXPECT_EQ(ExtToolWaitCommandLine({true, "C:\\ed.exe", "-n", false, false}, {"T:\\a b.txt"}, expand),
              "\"C:\\ed.exe\" -n \"T:\\a b.txt\"");
    // Empty parameters must not leave a second blank between the program and the file name.
    EXPECT_EQ(ExtToolWaitCommandLine({true, "C:\\ed.exe", "", false, false}, {"T:\\a.txt"}, expand),
              "\"C:\\ed.exe\" \"T:\\a.txt\"");
    // The tool asks for its terminal to stay open, yet the command has to begin with /C. With /K
    // cmd would outlive the tool, and a wait for the process would not end with it.
    const std::string terminal =
        ExtToolWaitCommandLine({true, "C:\\ed.exe", "", true, true}, {"T:\\50%PATH%.txt", "T:\\a&b.txt"}, expand);
    EXPECT_TRUE(terminal.starts_with("cmd.exe /C ")) << terminal;
    // cmd expands %PATH% even inside quotes.
    EXPECT_EQ(terminal.find("%PATH%"), std::string::npos) << terminal;
    // A caret in front of the percent sign breaks up the variable's name, so cmd no longer finds
    // %PATH% to replace.
    EXPECT_NE(terminal.find("^%"), std::string::npos) << terminal;
}

// Each case copies two files out, touches some of them and ends the wait. An untouched file is
// neither asked about nor copied. A change that can't be copied back leads to the offer to keep
// it, and the answer decides whether the folder stays.
TEST_F(ShowFormTest, DoneCopiesChangedFilesBackOrOffersToKeepThemAndOtherwiseRemovesTheFolder)
{
    const std::string question1 =
        "ask The file a.txt has changed. Do you want to copy it backward?\n\narc://box.zip\\docs\\";
    const std::string question2 =
        "ask The file b.txt has changed. Do you want to copy it backward?\n\narc://box.zip\\docs\\";
    const std::string couldNot = "ask Could not copy backward - do you want to keep the changed file?\nT:\\tmp1\\a.txt";
    // Questions run from the last file to the first, so {false, true} refuses b.txt and accepts
    // a.txt. The "multiarc" case lists fsoCopyIn and still gets the offer to keep the file, so the
    // class name counts as well as the operations. A copy-back that ends normally but skips the
    // file is treated like a stopped one.
    const struct
    {
        const char* what;
        std::string className;
        TFileSourceOperationTypes operations;
        bool autoCopy;
        std::vector<const char*> touched;
        TCopyEnd copyBack;
        std::deque<bool> answers;
        std::vector<std::string> lines;
        // True if the user chose to keep changes that could not be copied back. With {false} the
        // folder is removed and the change is lost, as the "multiarc" case expects.
        bool kept;
    } cases[] = {
        {"unchanged", "archive", {fsoCopyOut, fsoCopyIn}, true, {}, TCopyEnd::Finished, {}, {}, false},
        {"auto copy-back",
         "archive",
         {fsoCopyOut, fsoCopyIn},
         true,
         {"a.txt"},
         TCopyEnd::Finished,
         {},
         {"copy back T:\\tmp1\\a.txt > \\docs\\a.txt overwrite"},
         false},
        {"No for one of two",
         "archive",
         {fsoCopyOut, fsoCopyIn},
         false,
         {"a.txt", "b.txt"},
         TCopyEnd::Finished,
         {false, true},
         {question2, question1, "copy back T:\\tmp1\\a.txt > \\docs\\a.txt overwrite"},
         false},
        {"No copy-in", "archive", {fsoCopyOut}, true, {"a.txt"}, TCopyEnd::Finished, {true}, {couldNot}, true},
        {"external archiver",
         "multiarc",
         {fsoCopyOut, fsoCopyIn},
         true,
         {"a.txt"},
         TCopyEnd::Finished,
         {false},
         {couldNot},
         false},
        {"copy-back skips the file",
         "archive",
         {fsoCopyOut, fsoCopyIn},
         true,
         {"a.txt"},
         TCopyEnd::SkipsLastFile,
         {true},
         {couldNot},
         true},
        {"copy-back stopped",
         "archive",
         {fsoCopyOut, fsoCopyIn},
         true,
         {"a.txt"},
         TCopyEnd::Aborted,
         {true},
         {couldNot},
         true},
    };
    for (const auto& c : cases)
    {
        log.clear();
        disk = {};
        tempCount = 0;
        autoCopyBackward = c.autoCopy;
        answers = c.answers;
        auto* fake = new TFakeToolSource(disk, c.operations, {}, c.className);
        fake->copyInEnd = c.copyBack;
        const IFileSourceRef source(fake);
        const std::unique_ptr<TFiles> files = DocsFiles({"a.txt", "b.txt"});
        std::unique_ptr<TWaitData> waitData = CopiedOut(source, *files);
        ASSERT_TRUE(waitData) << c.what;
        disk.log.clear();
        // Touching stands for an edit by the tool. It has to follow the copy-out, since Done looks
        // for what changed after the files were copied.
        for (const char* name : c.touched)
            Touch(std::string("T:\\tmp1\\") + name);
        TWaitData::Done(std::move(waitData));
        std::vector<std::string> lines = LinesOf("ask ");
        const std::vector<std::string> copies = LinesOf("copy back");
        // Questions come first in the joined list and copies behind them, whatever their real
        // order was.
        lines.insert(lines.end(), copies.begin(), copies.end());
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(disk.keptFolders.contains("T:\\tmp1\\"), c.kept) << c.what;
        // Checked as the opposite of the line above, so a folder that is neither kept nor deleted,
        // or both, fails the case.
        EXPECT_EQ(disk.deletedFolders.contains("T:\\tmp1\\"), !c.kept) << c.what;
    }
}

TEST_F(ShowFormTest, AnExternalEditorEndsTheWaitByHowItRan)
{
    const struct
    {
        const char* what;
        // Holds whether the process started, the system's error code and how long it ran. Of the
        // run times, 300 falls below the limit that counts as editing and 2500 above it. Error
        // code 2 turns up again in the expected message.
        TToolProcessResult process;
        std::vector<std::string> lines;
        bool deletedAtOnce;
    } cases[] = {
        {"returned at once", {true, 0, 300}, {"wait form a.txt from arc://box.zip\\docs\\"}, false},
        {"stayed open", {true, 0, 2500}, {"copy back T:\\tmp1\\a.txt > \\docs\\a.txt overwrite"}, true},
        {"could not start", {false, 2, 0}, {"error system error 2"}, true},
    };
    tools[config::etEditor] = {true, "C:\\ed.exe", "-n", false, false};
    for (const auto& c : cases)
    {
        log.clear();
        disk = {};
        tempCount = 0;
        // Emptied so that forms[0] below is the window of this case, and an empty list means that
        // no window was shown.
        forms.clear();
        process = c.process;
        const IFileSourceRef source(new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn}));
        const std::unique_ptr<TFiles> files = DocsFiles({"a.txt"});
        std::unique_ptr<TWaitData> waitData = CopiedOut(source, *files);
        disk.log.clear();
        // A tool that could not start changed nothing; the others did.
        if (c.process.started)
            Touch("T:\\tmp1\\a.txt");
        // Hands the wait data over to the launcher, which from here on decides when it ends: at
        // once, or when the wait window is closed.
        ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
        EXPECT_EQ(LinesOf("process "), std::vector<std::string>{"process \"C:\\ed.exe\" -n \"T:\\tmp1\\a.txt\""})
            << c.what;
        // Collects the lines in a fixed order of kinds: wait window, error, copy back. A case
        // expects just one of them, so a second outcome would show up as an extra line.
        std::vector<std::string> lines = LinesOf("wait form");
        for (const auto& prefix : {"error", "copy back"})
            for (std::string& line : LinesOf(prefix))
                lines.push_back(std::move(line));
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(disk.deletedFolders.contains("T:\\tmp1\\"), c.deletedAtOnce) << c.what;
        // Only the tool that returned at once has left a window. Closing it must do what the
        // others did directly, with one copy back and the folder removed.
        if (!forms.empty())
        {
            forms[0]->CloseWaitForm();
            EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\")) << c.what;
            EXPECT_EQ(LinesOf("copy back").size(), 1u) << c.what;
        }
    }
}

TEST_F(ShowFormTest, AnInternalToolThatIsNotBuiltSaysSoAndEndsTheWait)
{
    // A null function stands for a tool that the program does not contain. The launcher has to
    // test for it before calling.
    MutableShowFormServices().showEditor = nullptr;
    MutableShowFormServices().showViewer = nullptr;
    const IFileSourceRef source(new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn}));
    const std::unique_ptr<TFiles> files = DocsFiles({"a.txt"});
    std::unique_ptr<TWaitData> waitData = CopiedOut(source, *files);
    Touch("T:\\tmp1\\a.txt");
    ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
    ShowViewerByGlob("C:\\a.txt");
    EXPECT_EQ(LinesOf("warning"), (std::vector<std::string>{"warning not available yet", "warning not available yet"}));
    // The editor's wait must end although no editor was shown, so the touched file is copied back
    // and its folder goes. The viewer was given a plain path without wait data and adds just the
    // second warning.
    EXPECT_EQ(LinesOf("copy back").size(), 1u);
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));
}

// Each side is made local by itself: the archived file through a copy, the other by its own path.
// The counter of temporary folders shows that one copy was made.
TEST_F(ShowFormTest, ComparingAnArchivedFileWithALocalOneCopiesOnlyTheArchivedOne)
{
    const IFileSourceRef archive(new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn}));
    const IFileSourceRef local(new TFakeToolSource(disk, {}, {fspDirectAccess}, "local"));
    const std::unique_ptr<TFile> archived = MakeFile("a.txt", "\\docs\\");
    const std::unique_ptr<TFile> plain = MakeFile("b.txt", "C:\\local\\");
    PrepareToolData(archive, *archived, local, *plain, &ShowDifferByGlobList, false);
    EXPECT_EQ(LinesOf("differ"), std::vector<std::string>{"differ T:\\tmp1\\a.txt C:\\local\\b.txt wait"});
    EXPECT_EQ(tempCount, 1);
    // The fake differ has put its wait data here, and the folder has to live as long as that data.
    // A tool still reading the copy would otherwise lose it.
    ASSERT_TRUE(differWait);
    EXPECT_FALSE(disk.deletedFolders.contains("T:\\tmp1\\"));
    TWaitData::Done(std::move(differWait));
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));

    // A side that can't be made local ends the comparison before the other is copied.
    log.clear();
    const IFileSourceRef closed(new TFakeToolSource(disk, {}));
    // The source without operations stands first, so the comparison ends before the archive is
    // touched. The counter stays at 1, left from the comparison above.
    PrepareToolData(closed, *archived, archive, *archived, &ShowDifferByGlobList, false);
    EXPECT_EQ(log, std::vector<std::string>{"warning Function not supported!"});
    EXPECT_EQ(tempCount, 1);
}

TEST_F(ShowFormTest, AnAbortedCopyOutReportsNothingToTheToolAndLeavesNoFolder)
{
    auto* fake = new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn});
    fake->copyOutEnd = TCopyEnd::Aborted;
    const IFileSourceRef source(fake);
    const std::unique_ptr<TFiles> files = DocsFiles({"a.txt", "b.txt"});
    // Both variables start with the opposite of what is expected. The checks below therefore fail
    // if the callback is not called at all, as well as if it receives names or wait data.
    std::vector<std::string> received{"untouched"};
    bool waited = true;
    PrepareToolFiles(
        source, *files,
        [&](const std::vector<std::string>& names, std::unique_ptr<TWaitData> waitData, bool)
        {
            received = names;
            waited = waitData != nullptr;
        },
        true);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(waited);
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));
}

TEST_F(ShowFormTest, RunningAnArchivedFileShowsTheWaitWindowUntilItIsClosed)
{
    auto* fake = new TFakeToolSource(disk, {fsoCopyOut, fsoCopyIn});
    // Used when a file is run together with its neighbours, as the second part of this test does.
    // The first part copies the requested file alone.
    fake->rootFiles = {"index.htm", "style.css"};
    const IFileSourceRef source(fake);
    const std::unique_ptr<TFile> file = MakeFile("readme.txt", "\\docs\\");

    EXPECT_TRUE(ShowFileExecuteYourSelf(source, "\\docs\\", *file, false));
    EXPECT_EQ(LinesOf("wait form"), std::vector<std::string>{"wait form readme.txt from arc://box.zip\\docs\\"});
    EXPECT_EQ(LinesOf("open"), std::vector<std::string>{"open T:\\tmp1\\readme.txt in T:\\tmp1\\"});
    // The program may still be reading the copy, so the folder has to stay until the window is
    // closed, even though the call has returned.
    EXPECT_FALSE(disk.deletedFolders.contains("T:\\tmp1\\"));
    Touch("T:\\tmp1\\readme.txt");
    forms[0]->CloseWaitForm();
    EXPECT_EQ(LinesOf("copy back"),
              std::vector<std::string>{"copy back T:\\tmp1\\readme.txt > \\docs\\readme.txt overwrite"});
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp1\\"));

    // With all the source's files the page opens among its neighbours.
    log.clear();
    disk.log.clear();
    const std::unique_ptr<TFile> page = MakeFile("index.htm", "\\");
    // The last argument asks for the source's files as a whole, so style.css lands beside
    // index.htm and the page can find it. Folder numbers run on through this test, which makes
    // this T:\tmp2\.
    EXPECT_TRUE(ShowFileExecuteYourSelf(source, "\\", *page, true));
    EXPECT_EQ(LinesOf("copy out"), (std::vector<std::string>{"copy out \\index.htm > T:\\tmp2\\index.htm",
                                                             "copy out \\style.css > T:\\tmp2\\style.css"}));
    EXPECT_EQ(LinesOf("open"), std::vector<std::string>{"open T:\\tmp2\\index.htm in T:\\tmp2\\"});

    // A program that can't start closes the window at once.
    log.clear();
    opens = false;
    EXPECT_FALSE(ShowFileExecuteYourSelf(source, "\\docs\\", *file, false));
    // The window was made before the start was tried, so it is in the list but already closed.
    // Nothing was touched, hence no question, and the third folder is gone.
    EXPECT_TRUE(forms.back()->closed);
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp3\\"));
    EXPECT_TRUE(LinesOf("ask").empty());

    // A source that can't copy out shows no window.
    fake->noCopyOut = true;
    // The count is compared because the earlier windows are still in the list, closed or not.
    const size_t formsBefore = forms.size();
    EXPECT_FALSE(ShowFileExecuteYourSelf(source, "\\docs\\", *file, false));
    EXPECT_EQ(forms.size(), formsBefore);
    // The fourth folder was made before the source failed to deliver an operation, so it has to be
    // cleaned up although no window and no wait came of it.
    EXPECT_TRUE(disk.deletedFolders.contains("T:\\tmp4\\"));
}

} // namespace
} // namespace commands::showfakes
