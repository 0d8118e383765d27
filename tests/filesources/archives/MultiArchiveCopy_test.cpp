// Extracting and packing through our console archiver (testarc.exe) over zips Debian's zip made:
// paths relative to the viewed folder, the existing-file rule, the archive's folder, names a lying
// listing gives, a folder that cannot be made, a cancelled password; packing into a subfolder, the
// self-extracting template, moving after real success only, tar first, and the progress.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "MultiArcTestConfig.h"
#include "TestArchiver.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/ArchiveOperationOptions.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyInOperation.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Answers;
using archivestest::Fixture;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// True for files and folders alike. Every failure of the attribute query counts as absent, not
// only a missing name.
bool Exists(const std::string& path)
{
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Names in the folder that begin with "tmp": temporary folders left behind.
std::vector<std::string> TemporaryFolders(const std::string& folder)
{
    std::vector<std::string> found;
    WIN32_FIND_DATAW data{};
    // The pattern is glued to the folder name, so the folder must end in a backslash, as the
    // target does. A folder that does not exist gives the same empty result as one without
    // matches.
    const HANDLE find = ::FindFirstFileW(Wide(folder + "tmp*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    // FindFirstFileW has already delivered the first name, so it is stored before the next one is
    // asked for.
    do
        found.push_back(testing_support::Narrow(data.cFileName));
    while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return found;
}

// A test calls Configure, then Open, then Extract, sets options on the operation and runs it with
// RunAnswering, which hands back the questions that were asked. Configure has to come first
// because Open takes the first configured archiver. Results are checked in three places: the
// target folder, the log and the record the archiver writes.
class MultiArchiveCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // The settings are one global object. The copy taken here is put back in TearDown, so
        // changes a test makes do not reach the next one.
        saved = OperationSettings();
        OperationSettings().SkipFileOpError = false;
        OperationSettings().LogOptions = 0x3FF;
        ConfiguredArchivers.Clear();
        // The backslash at the end lets tests append names directly. The folder itself is not made
        // here; tests that need something in it beforehand create it themselves.
        target = folder / "out\\";
    }
    void TearDown() override
    {
        ConfiguredArchivers.Clear();
        OperationSettings() = saved;
        // The password test installs a lambda that holds references to its own local variables, so
        // it must not stay installed after the test.
        SetArchiverPasswordQuery({});
    }
    // Gives every test a full set of templates, so that a test names only the keys it is about.
    // The listing template has no record switch, which keeps listing runs out of the record and
    // out of the command count.
    const TMultiArcItem& Configure(const std::vector<std::string>& keys)
    {
        std::vector<std::string> all = {
            "List=%P -nUTF8%OU -dirslash l -- %AQ", "Extract=%P x " + Rec() + " -- %AQ @%LQU",
            "ExtractWithoutPath=%P e " + Rec() + " -- %AQ @%LQU", "Add=%P a " + Rec() + " -- %AQ @%LQU"};
        // The test's keys go behind the defaults. Tests rely on the later line winning when a key
        // occurs twice, for instance to empty ExtractWithoutPath.
        all.insert(all.end(), keys.begin(), keys.end());
        return archivestest::ConfigureTestArchiver(folder / "multiarc.ini", all);
    }
    // The quotes enclose the whole switch, so a folder name with spaces stays one argument. The
    // slash binds tighter than the plus, so the path is joined before the text is put around it.
    std::string Rec() const { return "\"-rec:" + folder / "rec.txt" + "\""; }
    std::string Recorded() const { return ReadFileBytes(folder / "rec.txt"); }
    // Counts over everything recorded so far, not just the last run. Three commands of one
    // operation give 3.
    size_t RecordedCommands() const { return archivestest::RecordedCommandLines(Recorded()).size(); }
    // With an empty fixture name nothing is copied and the source is opened over whatever is on
    // disk under that name.
    IFileSourceRef Open(const std::string& fixture, const std::string& name = "x.tza")
    {
        if (!fixture.empty())
            WriteFileBytes(folder / name, ReadFileBytes(Fixture(fixture)));
        return IFileSourceRef(new TMultiArchiveFileSource(holder, folder / name, *ConfiguredArchivers.GetItem(0)));
    }
    // Lists the path and clones the wanted entries, since the listing dies on return. An empty
    // list of names takes everything except the parent entry. A name that is not found is silently
    // left out, so a misspelt one gives a shorter selection, not an error.
    static std::unique_ptr<TFiles> Pick(const IFileSourceRef& source, const std::string& path,
                                        const std::vector<std::string>& names)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles(path);
        auto picked = std::make_unique<TFiles>(path);
        for (int i = 0; i < listed->GetCount(); ++i)
            if ((*listed)[i]->GetName() != ".." &&
                (names.empty() || std::find(names.begin(), names.end(), (*listed)[i]->GetName()) != names.end()))
                picked->Add((*listed)[i]->Clone());
        return picked;
    }
    std::unique_ptr<TMultiArchiveCopyOutOperation> Extract(const IFileSourceRef& source, const std::string& path,
                                                           const std::vector<std::string>& names)
    {
        auto operation = source->CreateCopyOutOperation(holder, *Pick(source, path, names), target);
        // Ownership passes from the base pointer to one of the derived type, so tests can set its
        // options. The cast is unchecked and fits only sources that create this kind of operation.
        return std::unique_ptr<TMultiArchiveCopyOutOperation>(
            static_cast<TMultiArchiveCopyOutOperation*>(operation.release()));
    }
    // Searches everything logged since the test began. In a test with a loop, lines from earlier
    // passes are found as well.
    bool LoggedContaining(const std::string& part)
    {
        for (const std::string& line : log.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    TestFolder folder;
    std::string target;
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

// Entries are taken from inside dir, so dir\sub\f.txt must arrive as sub\f.txt without the dir
// level. Both ways of naming files are tried: one list file for all and one command for each file.
TEST_F(MultiArchiveCopyTest, ASubfolderComesOutRelativeToTheViewedFolder)
{
    for (const char* extract : {"%P x -- %AQ @%LQU", "%P x -- %AQ %F"})
    {
        Configure({std::string("Extract=") + extract});
        const IFileSourceRef source = Open("extract.zip");
        auto operation = Extract(source, "\\dir\\", {"sub"});
        archivestest::RunAnswering(*operation);
        EXPECT_EQ(operation->GetResult(), fsorFinished) << extract;
        EXPECT_EQ(ReadFileBytes(target + "sub\\f.txt"), "f in sub\n") << extract;
        EXPECT_FALSE(Exists(target + "dir")) << extract;
        EXPECT_FALSE(Exists(target + "g.txt")) << extract;
        EXPECT_TRUE(TemporaryFolders(target).empty()) << extract;
        // The folder has the archive's attributes and time (the listing's minute).
        const uint32_t attributes = ::GetFileAttributesW(Wide(target + "sub").c_str());
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        const rtl::TDateTime time = foundation::FileTimeToDateTime(foundation::FileGetModTime(target + "sub"));
        // Days are the unit: 4:05 is 245 of 1440 minutes, and the tolerance of 1/86400 is one
        // second.
        EXPECT_NEAR(time, rtl::EncodeDate(2021, 2, 3) + (4 * 60 + 5) / 1440.0, 1.0 / 86400) << extract;
        EXPECT_TRUE(LoggedContaining("Done: Extract file ")) << extract;
        // The second pass must start without a target. Files left from the first would satisfy its
        // checks even if nothing were extracted.
        foundation::DeleteFileOrFolderTree(foundation::StripTrailingDelimiter(target));
    }
}

TEST_F(MultiArchiveCopyTest, OneCommandAFileWithF)
{
    Configure({"Extract=%P x " + Rec() + " -- %AQ %F"});
    const IFileSourceRef source = Open("extract.zip");
    auto operation = Extract(source, "\\", {"a", "b", "readme.txt"});
    archivestest::RunAnswering(*operation);
    // The selection is two folders and a file, but commands are counted by the files inside:
    // a\x.txt, b\x.txt and readme.txt make three.
    EXPECT_EQ(RecordedCommands(), 3u);
    // Each time in the temporary folder inside the target.
    const std::string recorded = Recorded();
    size_t folders = 0;
    // The label is 16 characters long, so the path starts at offset 16 from the match. Comparing
    // three characters more than the target's length covers the "tmp" that follows it; the rest of
    // the temporary name is left open.
    for (size_t at = recorded.find("working folder: "); at != std::string::npos;
         at = recorded.find("working folder: ", at + 1), ++folders)
        EXPECT_EQ(recorded.compare(at + 16, target.size() + 3, target + "tmp"), 0) << recorded.substr(at, 80);
    EXPECT_EQ(folders, 3u);
    EXPECT_EQ(ReadFileBytes(target + "a\\x.txt"), "first x\n");
    EXPECT_EQ(ReadFileBytes(target + "b\\x.txt"), "second x\n");
    EXPECT_EQ(ReadFileBytes(target + "readme.txt"), "read me\n");
    EXPECT_TRUE(TemporaryFolders(target).empty());
    EXPECT_TRUE(LoggedContaining("Done: Extract file " + folder / "x.tza" + "\\a\\x.txt -> " + target + "a\\x.txt"));
}

// The target's own file is placed one minute newer, equally old and one minute older than the
// entry. Only the last may be replaced, and in no case may a question appear.
TEST_F(MultiArchiveCopyTest, OverwriteOlderKeepsNewerAndEqualTargets)
{
    Configure({});
    const IFileSourceRef source = Open("extract.zip");
    // The entry's time: 2024-03-05 06:07 local.
    const uint64_t entryTime = foundation::LocalDateTimeToFileTime(rtl::EncodeDate(2024, 3, 5) + (6 * 60 + 7) / 1440.0);
    struct Case
    {
        int64_t shift; // of the target against the entry, in file-time units
        bool replaced;
    };
    // File times count in steps of 100 nanoseconds, so 600000000 is 60 seconds. A full minute is
    // used because the listing gives no seconds.
    for (const Case& c : {Case{+600000000LL, false}, Case{0, false}, Case{-600000000LL, true}})
    {
        foundation::ForceDirectories(foundation::StripTrailingDelimiter(target));
        WriteFileBytes(target + "readme.txt", "mine");
        // The negative shift is converted to unsigned for this sum and wraps around, which still
        // gives the time one minute earlier.
        const uint64_t time = entryTime + c.shift;
        foundation::FileSetTime(target + "readme.txt", time, time, time);
        auto operation = Extract(source, "\\", {"readme.txt"});
        operation->FileExistsOption = 3;
        EXPECT_TRUE(archivestest::RunAnswering(*operation).empty());
        EXPECT_EQ(ReadFileBytes(target + "readme.txt"), c.replaced ? "read me\n" : "mine") << c.shift;
    }
}

TEST_F(MultiArchiveCopyTest, TheArchivesFolderOnlyForSeveralTopLevelEntries)
{
    Configure({});
    // Two entries are chosen at the top level, so they go into a folder named after the archive:
    // x.tza gives x.
    auto several = Extract(Open("extract.zip"), "\\", {"a", "readme.txt"});
    several->ExtractFlags = kExtractIntoArchiveFolder;
    archivestest::RunAnswering(*several);
    EXPECT_EQ(ReadFileBytes(target + "x\\readme.txt"), "read me\n");
    // No names means the whole root, which here is the single folder top. It lands directly in the
    // target as top\one.txt, without a folder called one around it.
    auto one = Extract(Open("onetop.zip", "one.tza"), "\\", {});
    one->ExtractFlags = kExtractIntoArchiveFolder;
    archivestest::RunAnswering(*one);
    EXPECT_EQ(ReadFileBytes(target + "top\\one.txt"), "one\n");
}

// Both a\x.txt and b\x.txt become x.txt in the target. The first finds the place free and the
// second collides with it, so exactly one question is expected and its answer decides which
// content stays.
TEST_F(MultiArchiveCopyTest, WithoutPathsTwoNamesMeetAndTheUserIsAsked)
{
    Configure({});
    for (const auto& [answer, expected] : std::vector<std::pair<TFileSourceOperationUIResponse, std::string>>{
             {fsourOverwrite, "second x\n"}, {fsourSkip, "first x\n"}})
    {
        // Without this the first file would already collide with the one from the previous pass,
        // and there would be two questions.
        foundation::DeleteFileOrFolderTree(foundation::StripTrailingDelimiter(target));
        auto operation = Extract(Open("extract.zip"), "\\", {"a", "b"});
        operation->ExtractWithoutPath = true;
        const auto asked = archivestest::RunAnswering(*operation, {answer});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], (TFileSourceOperationUIResponses{fsourOverwrite, fsourSkip, fsourOverwriteLarger,
                                                             fsourOverwriteAll, fsourSkipAll, fsourOverwriteSmaller,
                                                             fsourOverwriteOlder, fsouaCompare, fsourCancel}));
        EXPECT_EQ(ReadFileBytes(target + "x.txt"), expected);
        EXPECT_FALSE(Exists(target + "a"));
    }
}

// An empty template means the archiver cannot extract without paths. The operation must say so
// once, with OK as the only answer, and abort. It must not fall back on the template that keeps
// paths.
TEST_F(MultiArchiveCopyTest, WithoutPathsAndNoSuchTemplateNothingRuns)
{
    Configure({"ExtractWithoutPath="});
    auto operation = Extract(Open("extract.zip"), "\\", {"readme.txt"});
    operation->ExtractWithoutPath = true;
    EXPECT_EQ(archivestest::RunAnswering(*operation), std::vector<TFileSourceOperationUIResponses>{{fsourOk}});
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    EXPECT_FALSE(Exists(target + "readme.txt"));
}

// The mask is applied to the files below the chosen folder, not to the folder: a does not match
// *.txt, yet its text files come out with their paths while d.doc stays behind.
TEST_F(MultiArchiveCopyTest, TheMaskTakesOnlyMatchingEntries)
{
    Configure({});
    auto operation = Extract(Open("multiarc\\masks.zip"), "\\", {"a"});
    operation->ExtractMask = "*.txt";
    archivestest::RunAnswering(*operation);
    EXPECT_EQ(ReadFileBytes(target + "a\\b\\c.txt"), "c text\n");
    EXPECT_EQ(ReadFileBytes(target + "a\\e.txt"), "e text\n");
    EXPECT_FALSE(Exists(target + "a\\b\\d.doc"));
}

TEST_F(MultiArchiveCopyTest, NamesOfALyingListingNeverLeaveTheTarget)
{
    // Errors are to be logged and passed over here, since the run is given no answers for
    // questions.
    OperationSettings().SkipFileOpError = true;
    // The switch stands in both templates, so the listing and the extraction tell the same false
    // names.
    Configure({"List=%P -nUTF8%OU -dirslash -lies l -- %AQ", "Extract=%P -lies x -- %AQ @%LQU"});
    auto operation = Extract(Open("implied.zip"), "\\", {});
    archivestest::RunAnswering(*operation);
    EXPECT_EQ(ReadFileBytes(target + "a\\b\\c.txt"), "c text\n");
    // Three ways out of the target: a leading parent step, parent steps hidden behind a real
    // folder, and an absolute path. Each name must turn up in the log, so the entry is reported
    // and not dropped in silence.
    for (const char* name : {"..\\evil", "a\\..\\..\\x", "C:\\x"})
        EXPECT_TRUE(LoggedContaining(name)) << name;
    EXPECT_FALSE(Exists(folder / "evil"));
    EXPECT_FALSE(Exists(folder / "x"));
    // The last character of the path is its delimiter and is cut off. The name checked is
    // therefore an x lying beside the test folder, one level further up than the check before.
    EXPECT_FALSE(Exists(folder.Path().substr(0, folder.Path().size() - 1) + "\\..\\x"));
    // What the archiver wrote beside the entries stays in the temporary folder, which is named.
    const std::vector<std::string> kept = TemporaryFolders(target);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Exists(target + kept[0] + "\\lie-0.txt"));
    EXPECT_TRUE(LoggedContaining("The temporary folder " + target + kept[0] + " is kept"));
}

// A plain file called dir occupies the place where the folder dir has to go. Its entries cannot be
// moved, while readme.txt, which does not depend on it, still arrives.
TEST_F(MultiArchiveCopyTest, AFileInTheWayOfAFolderKeepsTheUnmovedFile)
{
    OperationSettings().SkipFileOpError = true;
    Configure({});
    foundation::ForceDirectories(foundation::StripTrailingDelimiter(target));
    WriteFileBytes(target + "dir", "a file where a folder goes");
    auto operation = Extract(Open("extract.zip"), "\\", {"dir", "readme.txt"});
    archivestest::RunAnswering(*operation);
    EXPECT_EQ(ReadFileBytes(target + "readme.txt"), "read me\n");
    EXPECT_EQ(ReadFileBytes(target + "dir"), "a file where a folder goes");
    EXPECT_TRUE(LoggedContaining("E Error: Cannot move the extracted file dir\\g.txt"));
    // One file that could not be moved is enough to withhold the success line, even though
    // readme.txt was extracted.
    EXPECT_FALSE(LoggedContaining("Done: "));
    const std::vector<std::string> kept = TemporaryFolders(target);
    ASSERT_EQ(kept.size(), 1u);
    // The file was extracted but has no place in the target, so the copy in the temporary folder
    // is the only one. Removing that folder would lose it.
    EXPECT_EQ(ReadFileBytes(target + kept[0] + "\\dir\\g.txt"), "g\n") << "never thrown away";
    EXPECT_TRUE(LoggedContaining("The temporary folder " + target + kept[0] + " is kept"));
}

// The archiver prints a prompt, PasswordQuery tells which text to recognise as one, and the
// operation then calls the installed query. The first pass confirms and the second cancels; each
// must lead to exactly one question.
TEST_F(MultiArchiveCopyTest, CancelOnThePasswordQuestionStopsTheArchiver)
{
    Configure({"Extract=%P -prompt:Password: " + Rec() + " x -- %AQ @%LQU", "PasswordQuery=Password:"});
    for (const bool confirm : {true, false})
    {
        ::DeleteFileW(Wide(folder / "rec.txt").c_str());
        std::vector<std::string> asked;
        SetArchiverPasswordQuery(
            [&](const std::string& caption, const std::string&, std::string& value)
            {
                // Caption and value are recorded together. The value already holds the operation's
                // password when the query is called, so confirming without a change sends S3cret.
                asked.push_back(caption + "|" + value);
                return confirm;
            });
        auto operation = Extract(Open("extract.zip"), "\\", {"readme.txt"});
        operation->Password = "S3cret";
        archivestest::RunAnswering(*operation);
        EXPECT_EQ(asked, std::vector<std::string>{"Test archiver|S3cret"});
        if (confirm)
        {
            EXPECT_EQ(operation->GetResult(), fsorFinished);
            EXPECT_NE(Recorded().find("answer: S3cret"), std::string::npos);
            EXPECT_EQ(ReadFileBytes(target + "readme.txt"), "read me\n");
        }
        else
        {
            EXPECT_EQ(operation->GetResult(), fsorAborted);
            // The record of the confirmed pass was deleted at the top of the loop, so an answer
            // found here could only come from the cancelled one. Neither an answer nor the
            // password may have reached the archiver.
            EXPECT_EQ(Recorded().find("answer:"), std::string::npos) << Recorded();
            EXPECT_EQ(Recorded().find("S3cret"), std::string::npos);
        }
        foundation::DeleteFileOrFolderTree(foundation::StripTrailingDelimiter(target));
    }
}

// Adds a source folder with files of different known sizes: 3, 4, 5 and 2 bytes. Pack takes names
// relative to that folder; Listed reads the result back through the same archiver, so a round trip
// is checked and not just the command line.
class MultiArchivePackTest : public MultiArchiveCopyTest
{
protected:
    void SetUp() override
    {
        MultiArchiveCopyTest::SetUp();
        foundation::ForceDirectories(folder / "src\\sub");
        WriteFileBytes(folder / "src\\a.txt", "aaa");
        WriteFileBytes(folder / "src\\b.txt", "bbbb");
        WriteFileBytes(folder / "src\\c.txt", "ccccc");
        WriteFileBytes(folder / "src\\sub\\d.txt", "dd");
    }
    // The archive need not exist yet, as only its name goes into the source. The path is the
    // folder inside the archive where the files should go, the root unless a test says otherwise.
    std::unique_ptr<TMultiArchiveCopyInOperation> Pack(const std::string& archive,
                                                       const std::vector<std::string>& names,
                                                       const std::string& path = "\\")
    {
        const IFileSourceRef source(
            new TMultiArchiveFileSource(holder, folder / archive, *ConfiguredArchivers.GetItem(0)));
        TFiles files(folder / "src\\");
        for (const std::string& name : names)
            files.Add(TFileSystemFileSource::CreateFileFromDisk(folder / "src\\" + name));
        auto operation = source->CreateCopyInOperation(local, files, path);
        return std::unique_ptr<TMultiArchiveCopyInOperation>(
            static_cast<TMultiArchiveCopyInOperation*>(operation.release()));
    }
    // Opens a new source on each call, so the names come from the archive as it is now. They are
    // sorted because the order of packing is not what the callers compare.
    std::vector<std::string> Listed(const std::string& archive)
    {
        const IFileSourceRef source(
            new TMultiArchiveFileSource(holder, folder / archive, *ConfiguredArchivers.GetItem(0)));
        std::vector<std::string> names;
        const std::unique_ptr<TFiles> files = source->GetFiles("\\");
        for (const TFile* file : *files)
            names.push_back(file->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    IFileSourceRef local{TFileSystemFileSource::GetSharedInstance()};
};

TEST_F(MultiArchivePackTest, ASubfolderNeedsATemplateThatTakesIt)
{
    Configure({});
    auto refused = Pack("new.tza", {"a.txt"}, "\\docs\\");
    const auto asked = archivestest::RunAnswering(*refused);
    EXPECT_EQ(asked, std::vector<TFileSourceOperationUIResponses>{{fsourOk}});
    EXPECT_EQ(refused->GetResult(), fsorAborted);
    EXPECT_EQ(RecordedCommands(), 0u) << "nothing ran";

    Configure({"Add=%P a " + Rec() + " -ap%R -- %AQ @%LQ"});
    auto taken = Pack("new.tza", {"a.txt"}, "\\docs\\");
    archivestest::RunAnswering(*taken);
    EXPECT_NE(Recorded().find(" -apdocs "), std::string::npos) << Recorded();
}

// What the pack and extract dialogs chose reaches the external archiver's operations.
TEST_F(MultiArchivePackTest, TheDialogsOptionsReachTheArchiversOperations)
{
    Configure({});
    auto pack = Pack("new.tza", {"a.txt"});
    TArchivePackOptions packOptions;
    packOptions.packingFlags = 1;
    packOptions.tarBefore = true;
    packOptions.password = "secret";
    packOptions.volumeSize = "10M";
    packOptions.customParams = "-mx9";
    // The operation is passed as created, with no cast to the archiver's own type, and must still
    // receive each value.
    ApplyArchivePackOptions(*pack, packOptions);
    EXPECT_EQ(pack->PackingFlags, 1);
    EXPECT_TRUE(pack->TarBefore);
    EXPECT_EQ(pack->Password, "secret");
    EXPECT_EQ(pack->VolumeSize, "10M");
    EXPECT_EQ(pack->CustomParams, "-mx9");
    // Nothing in the options above corresponds to this one; it must be on after they are applied.
    EXPECT_TRUE(pack->SkipTargetReload);

    const IFileSourceRef source(
        new TMultiArchiveFileSource(holder, folder / "new.tza", *ConfiguredArchivers.GetItem(0)));
    // An empty selection will do, because the operation only receives options and is never run.
    auto extract = source->CreateCopyOutOperation(holder, TFiles("\\"), folder.Path());
    ASSERT_TRUE(extract);
    TArchiveUnpackOptions unpackOptions;
    unpackOptions.overwrite = true;
    unpackOptions.extractWithoutPath = true;
    unpackOptions.password = "secret";
    unpackOptions.extractMask = "*.txt";
    ApplyArchiveUnpackOptions(*extract, unpackOptions);
    auto& copyOut = static_cast<TMultiArchiveCopyOutOperation&>(*extract);
    // The yes-or-no option becomes a number here: overwrite set to true must give 2.
    EXPECT_EQ(copyOut.FileExistsOption, 2);
    EXPECT_TRUE(copyOut.ExtractWithoutPath);
    EXPECT_EQ(copyOut.Password, "secret");
    EXPECT_EQ(copyOut.ExtractMask, "*.txt");
}

// Capitals count: setup.exe gets the self-extracting template, SETUP.EXE the ordinary one. Only
// the chosen template is asked for, and no archiver runs.
TEST_F(MultiArchivePackTest, SelfExtractingOnlyForExactlyExe)
{
    Configure({"AddSelfExtract=%P a -sfx -- %AQ @%LQU"});
    EXPECT_EQ(Pack("setup.exe", {"a.txt"})->CommandTemplate(), "%P a -sfx -- %AQ @%LQU");
    EXPECT_EQ(Pack("SETUP.EXE", {"a.txt"})->CommandTemplate(), "%P a " + Rec() + " -- %AQ @%LQU");
}

// With %F each file has a command of its own, so each can be deleted as soon as its command has
// succeeded. The second half interrupts the sequence to show that files not yet packed are left
// alone.
TEST_F(MultiArchivePackTest, MovingWithFDeletesEachFileAfterItsOwnSuccess)
{
    Configure({"Add=%P a " + Rec() + " -- %AQ %F"});
    auto moving = Pack("moved.tza", {"a.txt", "b.txt", "c.txt"});
    moving->PackingFlags = 1;
    archivestest::RunAnswering(*moving);
    const std::string recorded = Recorded();
    // The space before and the line end after make each search match a name that closes a line,
    // not the same name somewhere within one.
    const size_t c = recorded.find(" c.txt\n"), b = recorded.find(" b.txt\n"), a = recorded.find(" a.txt\n");
    ASSERT_TRUE(c != std::string::npos && b != std::string::npos && a != std::string::npos) << recorded;
    EXPECT_TRUE(c < b && b < a) << "the last file first";
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_FALSE(Exists(folder / "src\\" + name)) << name;
    EXPECT_EQ(Listed("moved.tza"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));

    // A crash on the second: it and the first stay.
    WriteFileBytes(folder / "src\\a.txt", "aaa");
    // The first half moved the sources away, so they are written again.
    WriteFileBytes(folder / "src\\b.txt", "bbbb");
    WriteFileBytes(folder / "src\\c.txt", "ccccc");
    Configure({"Add=%P a -crashon:b.txt -- %AQ %F"});
    auto crashing = Pack("crash.tza", {"a.txt", "b.txt", "c.txt"});
    crashing->PackingFlags = 1;
    // Packing goes from the last file to the first. c.txt is packed and deleted, b.txt crashes the
    // archiver, and the answer Abort ends the run before a.txt gets its turn.
    archivestest::RunAnswering(*crashing, {fsourAbort});
    EXPECT_EQ(crashing->GetResult(), fsorAborted);
    EXPECT_FALSE(Exists(folder / "src\\c.txt"));
    EXPECT_TRUE(Exists(folder / "src\\b.txt"));
    EXPECT_TRUE(Exists(folder / "src\\a.txt"));
    // This is 0xC0000005, the Windows code for an access violation, read as a signed 32-bit
    // number.
    EXPECT_TRUE(LoggedContaining("Exit status: -1073741819"));
}

// With the tar step the archiver sees one file only. The tar's name is the archive's without its
// last extension, so a.tar.gz gives a.tar, and it lies beside the archive until packing is done.
TEST_F(MultiArchivePackTest, TarFirstPacksOnlyTheTarAndDeletesIt)
{
    Configure({"Add=%P a " + Rec() + " -- %AQ @%LQU"});
    auto operation = Pack("a.tar.gz", {"a.txt", "sub"});
    operation->TarBefore = true;
    archivestest::RunAnswering(*operation);
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_NE(Recorded().find("list file: a.tar\r\n"), std::string::npos) << Recorded();
    EXPECT_FALSE(Exists(folder / "a.tar"));
    EXPECT_EQ(Listed("a.tar.gz"), std::vector<std::string>{"a.tar"});
    // PackingFlags was not set, so deleting the temporary tar must not extend to the files that
    // went into it.
    EXPECT_TRUE(Exists(folder / "src\\a.txt")) << "not moved";
}

TEST_F(MultiArchivePackTest, TheCountHasNoFoldersAndProgressFollowsTheArchive)
{
    Configure({});
    auto operation = Pack("p.tza", {"a.txt", "sub"});
    archivestest::RunAnswering(*operation);
    const auto statistics = operation->RetrieveStatistics();
    // a.txt and sub\d.txt count and the folder sub does not. Their sizes, 3 and 2 bytes, make the
    // total of 5 below.
    EXPECT_EQ(statistics.TotalFiles, 2);
    EXPECT_EQ(statistics.TotalBytes, 5);
    // The bytes done are the size of the archive on disk, not the bytes read from the sources, so
    // they need not equal the total.
    EXPECT_EQ(statistics.DoneBytes, static_cast<int64_t>(ReadFileBytes(folder / "p.tza").size()));
    EXPECT_EQ(Listed("p.tza"), (std::vector<std::string>{"a.txt", "sub"}));
}

} // namespace
} // namespace filesources
