// Extracting through a packer plug-in: our zip packer on archives Debian's zip made (compared with
// the bytes unzip gives), and the scripted packer for hostile names, failing entries and progress.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Answers;
using archivestest::Fixture;
using archivestest::ProgramFolder;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// Every file and folder below `folder`, relative, folders with a trailing '\'.
std::set<std::string> Tree(const std::string& folder, const std::string& prefix = {})
{
    // A sorted set, so results compare equal whatever order the file system lists the names in.
    std::set<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(Wide(folder + prefix + "*").c_str(), &data);
    // A folder that is missing or can't be read gives an empty set and not an error.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::string name = testing_support::Narrow(data.cFileName);
        // Following these two would lead back to the same folder or its parent and recurse without
        // end.
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            names.insert(prefix + name + "\\");
            // `folder` stays the same and the prefix grows, so names remain relative to the top:
            // the call with "sub\" returns "sub\f.txt".
            for (const std::string& below : Tree(folder, prefix + name + "\\"))
                names.insert(below);
        }
        else
            names.insert(prefix + name);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

class WcxCopyOutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        ConfiguredPackerPlugins().Clear();
        saved = OperationSettings();
        // Tests that expect a failing entry set this to true themselves, so that the error is
        // logged and the walk continues.
        OperationSettings().SkipFileOpError = false;
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    }
    void TearDown() override
    {
        // Repeated here because a failed ASSERT leaves a test early, before its own reset of the
        // function.
        SetInputQueryFunction({});
        OperationSettings() = saved;
        ConfiguredPackerPlugins().Clear();
    }

    // Works on a copy in the test's folder, so the fixture stays as it is and log lines have a
    // known path.
    IArchiveFileSourceRef OpenZip(const std::string& fixture)
    {
        // CreateByArchiveName picks the plug-in from this list by extension, so the row has to be
        // there first. A test that opens several archives clears the list between them.
        ConfiguredPackerPlugins().Add("zip", 0x5F, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
        const std::string zip = folder / fixture;
        EXPECT_TRUE(::CopyFileW(Wide(Fixture(fixture)).c_str(), Wide(zip).c_str(), FALSE));
        return TWcxArchiveFileSource::CreateByArchiveName(holder, zip, false);
    }
    // `plugin`: a copy of the scripted packer under that name beside it, loaded afresh (a loaded
    // library stays to the end of the run; a copy another run holds is the same bytes).
    IArchiveFileSourceRef OpenScript(const std::string& script, const std::string& plugin = {})
    {
        // Without a plugin name every test shares this library, together with whatever it read
        // from the environment when it was first loaded.
        std::string library = ProgramFolder() + "testplugins\\scripted_extract.wcx64";
        if (!plugin.empty())
        {
            const std::string copy = ProgramFolder() + "testplugins\\scripted_extract_" + plugin;
            ::CopyFileW(Wide(library).c_str(), Wide(copy).c_str(), FALSE);
            library = copy;
        }
        ConfiguredPackerPlugins().Add("scr", 0x5F, library);
        // The script has to be on disk before the source is created from its name.
        WriteFileBytes(folder / "a.scr", script);
        return TWcxArchiveFileSource::CreateByArchiveName(holder, folder / "a.scr", false);
    }
    // An empty `names` takes everything listed at `path`. A null listing gives an empty selection.
    static std::unique_ptr<TFiles> Pick(const IFileSourceRef& source, const std::string& path,
                                        const std::vector<std::string>& names)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles(path);
        auto picked = std::make_unique<TFiles>(path);
        for (int i = 0; listed && i < listed->GetCount(); ++i)
            if (names.empty() || std::count(names.begin(), names.end(), (*listed)[i]->GetName()))
                picked->Add((*listed)[i]->Clone());
        return picked;
    }
    std::unique_ptr<TWcxArchiveCopyOutOperation> Extract(const IArchiveFileSourceRef& source, const TFiles& files)
    {
        std::unique_ptr<TFileSourceOperation> made = source->CreateCopyOutOperation(holder, files, target);
        return std::unique_ptr<TWcxArchiveCopyOutOperation>(dynamic_cast<TWcxArchiveCopyOutOperation*>(made.release()));
    }
    static std::vector<TFileSourceOperationUIResponses> Run(TFileSourceOperation& operation, Answers answers = {})
    {
        return archivestest::RunAnswering(operation, answers);
    }
    std::vector<std::string> Logged() { return log.Lines(); }

    // Comes before target, whose initialiser uses it.
    TestFolder folder;
    const std::string target = folder / "out\\";
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

TEST_F(WcxCopyOutTest, ZipEntriesArriveByteForByteWithTheirFoldersTimes)
{
    const IArchiveFileSourceRef source = OpenZip("extract.zip");
    ASSERT_TRUE(source);
    // Targets are relative to the path the entries were picked at: dir\sub\f.txt arrives as
    // sub\f.txt, without dir\.
    auto copy = Extract(source, *Pick(source, "\\dir\\", {"sub"}));
    ASSERT_TRUE(copy);
    Run(*copy);
    EXPECT_EQ(copy->GetResult(), fsorFinished);
    EXPECT_EQ(Tree(target), (std::set<std::string>{"sub\\", "sub\\f.txt"}));
    EXPECT_EQ(ReadFileBytes(target + "sub\\f.txt"), "f in sub\n");
    // Only the last-write time: Wine keeps no creation time of its own.
    const rtl::TDateTime written = foundation::FileTimeToDateTime(foundation::FileGetModTime(target + "sub"));
    // Date values count days, so 2.5 / 86400 is two and a half seconds. Zip's basic time field has
    // steps of two seconds, which an exact comparison would trip over.
    EXPECT_NEAR(written, rtl::EncodeDate(2021, 2, 3) + rtl::EncodeTime(4, 5, 6, 0), 2.5 / 86400);
    const std::vector<std::string> lines = Logged();
    // The file gets a line; the folder made for it does not.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "S Done: Extract file " + folder / "extract.zip" + "\\dir\\sub\\f.txt -> " + target + "sub\\f.txt");
}

TEST_F(WcxCopyOutTest, NamesMasksAndFlagsShapeTheTargets)
{
    struct Case
    {
        const char* fixture;
        const char* path;
        std::vector<std::string> names;
        const char* renameMask;
        uint32_t flags;
        std::set<std::string> expected;
    };
    // "*.bak" keeps the name and changes the extension. The archive folder flag puts the entries
    // below extract\, named after the archive, but adds no such folder for onetop.zip, whose
    // entries already share the single folder top\.
    const Case cases[] = {
        {"extract.zip", "\\", {"readme.txt"}, "*.bak", 0, {"readme.bak"}},
        {"extract.zip",
         "\\",
         {"a", "readme.txt"},
         "",
         kExtractIntoArchiveFolder,
         {"extract\\", "extract\\a\\", "extract\\a\\x.txt", "extract\\readme.txt"}},
        {"onetop.zip", "\\", {}, "", kExtractIntoArchiveFolder, {"top\\", "top\\one.txt", "top\\two.txt"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.renameMask);
        const IArchiveFileSourceRef source = OpenZip(c.fixture);
        ASSERT_TRUE(source);
        auto copy = Extract(source, *Pick(source, c.path, c.names));
        copy->RenameMask = c.renameMask;
        copy->ExtractFlags = c.flags;
        Run(*copy);
        EXPECT_EQ(Tree(target), c.expected);
        for (auto it = c.expected.rbegin(); it != c.expected.rend(); ++it)
            it->back() == '\\' ? ::RemoveDirectoryW(Wide(target + *it).c_str())
                               : ::DeleteFileW(Wide(target + *it).c_str());
        // The next OpenZip adds its row again.
        ConfiguredPackerPlugins().Clear();
    }
}

TEST_F(WcxCopyOutTest, WithoutPathsTheSecondSameNameMeetsTheQuestion)
{
    const IArchiveFileSourceRef source = OpenZip("extract.zip");
    ASSERT_TRUE(source);
    // Both folders hold an x.txt, so without paths a\x.txt and b\x.txt share one target.
    auto copy = Extract(source, *Pick(source, "\\", {"a", "b"}));
    copy->ExtractWithoutPath = true;
    const auto asked = Run(*copy, {fsourSkip});
    // The first x.txt finds no file and asks nothing; the question comes with the second, and
    // skipping keeps the first one's bytes.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Tree(target), (std::set<std::string>{"x.txt"}));
    EXPECT_EQ(ReadFileBytes(target + "x.txt"), "first x\n");

    // Renaming automatically gives each further one a copy name.
    auto again = Extract(source, *Pick(source, "\\", {"b"}));
    again->ExtractWithoutPath = true;
    // With this value the clash with the x.txt left from above is settled without a question.
    again->FileExistsOption = 6;
    EXPECT_TRUE(Run(*again).empty());
    const std::set<std::string> tree = Tree(target);
    ASSERT_EQ(tree.size(), 2u);
    // The copy's name is left open: whatever isn't called x.txt has to hold the second file, and
    // x.txt must be untouched.
    for (const std::string& name : tree)
        EXPECT_EQ(ReadFileBytes(target + name), name == "x.txt" ? "first x\n" : "second x\n") << name;
}

TEST_F(WcxCopyOutTest, TheExistingTargetQuestionOffersItsFourSetsAndActsOnTheAnswers)
{
    struct Case
    {
        const char* size;
        const char* background;
        TFileSourceOperationUIResponses offered;
    };
    // Two things decide the set. A size of 0xFFFFFFFF twice stands for unknown and takes away the
    // choices by larger or smaller; a background value of 0 takes away comparing.
    const Case cases[] = {
        {"4 0",
         "1",
         {fsourOverwrite, fsourSkip, fsourOverwriteLarger, fsourOverwriteAll, fsourSkipAll, fsourOverwriteSmaller,
          fsourOverwriteOlder, fsourCancel, fsouaCompare, fsourRenameSource, fsourAutoRenameSource}},
        {"4 0",
         "0",
         {fsourOverwrite, fsourSkip, fsourOverwriteLarger, fsourOverwriteAll, fsourSkipAll, fsourOverwriteSmaller,
          fsourOverwriteOlder, fsourCancel, fsourRenameSource, fsourAutoRenameSource}},
        {"0xFFFFFFFF 0xFFFFFFFF",
         "1",
         {fsourOverwrite, fsourSkip, fsourRenameSource, fsourOverwriteAll, fsourSkipAll, fsourAutoRenameSource,
          fsourOverwriteOlder, fsourCancel, fsouaCompare}},
        {"0xFFFFFFFF 0xFFFFFFFF",
         "0",
         {fsourOverwrite, fsourSkip, fsourRenameSource, fsourOverwriteAll, fsourSkipAll, fsourAutoRenameSource,
          fsourOverwriteOlder, fsourCancel}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.size) + " background " + c.background);
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_BACKGROUND", Wide(c.background).c_str());
        const std::string entries = std::string("entry 4 0 ") + c.size + " 0 0 0 p.txt\ndata new1\n" + "entry 4 0 " +
                                    c.size + " 0 0 0 q.txt\ndata new2\n";
        // Gives each row its own library name, such as bg1k.wcx64 for background 1 and a known
        // size, or bg0u.wcx64 for 0 and an unknown one, so the variable set above is read anew.
        const IArchiveFileSourceRef source =
            OpenScript(entries, std::string("bg") + c.background + (c.size[0] == '4' ? "k" : "u") + ".wcx64");
        ASSERT_TRUE(source);
        // Both targets exist beforehand, so each entry has something to ask about.
        WriteFileBytes(target + "p.txt", "old1");
        WriteFileBytes(target + "q.txt", "old2");

        // Overwrite all: one question for both.
        auto all = Extract(source, *Pick(source, "\\", {}));
        const auto asked = Run(*all, {fsourOverwriteAll});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], c.offered);
        EXPECT_EQ(ReadFileBytes(target + "p.txt"), "new1");
        EXPECT_EQ(ReadFileBytes(target + "q.txt"), "new2");

        // Rename: the new name in the same folder; then cancel aborts before q.txt.
        SetInputQueryFunction(
            [](rtl::TThread*, const std::string&, const std::string&, std::string& name)
            {
                // Stands in for the user typing a name; returning true means the input was
                // confirmed.
                name = "renamed.txt";
                return true;
            });
        // p.txt and q.txt are still there from the first extraction, so both clash again. The
        // answers go in order: rename for p.txt, cancel for q.txt.
        auto rename = Extract(source, *Pick(source, "\\", {}));
        Run(*rename, {fsourRenameSource, fsourCancel});
        EXPECT_EQ(rename->GetResult(), fsorAborted);
        EXPECT_EQ(ReadFileBytes(target + "renamed.txt"), "new1");
        EXPECT_EQ(ReadFileBytes(target + "q.txt"), "new2");
        // renamed.txt in particular must go, or the next row would meet it as an existing target.
        for (const char* name : {"p.txt", "q.txt", "renamed.txt"})
            ::DeleteFileW(Wide(target + name).c_str());
        SetInputQueryFunction({});
        ConfiguredPackerPlugins().Clear();
    }
    ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_BACKGROUND", nullptr);
}

TEST_F(WcxCopyOutTest, HostileNamesStayInsideTheTargetOrAreRefusedAndLogged)
{
    // Lets the refused names end up in the log while the other entries are still extracted.
    OperationSettings().SkipFileOpError = true;
    const char* names[] = {"..\\evil", "a\\..\\..\\evil", "\\abs\\x", "C:\\x", "\\\\server\\share\\x", "a:b?",
                           "CON",      "nul.txt",         "x.",       "x "};
    std::string script;
    for (const char* name : names)
        script += std::string("entry 4 0 4 0 0 0 0 ") + name + "\ndata evil\n";
    const IArchiveFileSourceRef source = OpenScript(script);
    ASSERT_TRUE(source);
    // Taken once the script is written, so a.scr is in both lists and doesn't count as a change.
    const std::set<std::string> before = Tree(folder / "");
    auto copy = Extract(source, *Pick(source, "\\", {}));
    Run(*copy);
    EXPECT_EQ(copy->GetResult(), fsorFinished);
    std::set<std::string> after = Tree(folder / "");
    std::set<std::string> outside;
    for (const std::string& name : after)
        if (name.rfind("out\\", 0) != 0)
            outside.insert(name);
    std::set<std::string> beforeOutside;
    for (const std::string& name : before)
        if (name.rfind("out\\", 0) != 0)
            beforeOutside.insert(name);
    EXPECT_EQ(outside, beforeOutside);
    // Leading backslashes and the two of a share are dropped. Characters a file name can't have
    // turn into % and their hex code, ':' into %3A. For device names the first letter is coded,
    // CON into %43ON, and for a name ending in a dot or blank that last character.
    EXPECT_EQ(Tree(target),
              (std::set<std::string>{"abs\\", "abs\\x", "C%3A\\", "C%3A\\x", "server\\", "server\\share\\",
                                     "server\\share\\x", "a%3Ab%3F", "%43ON", "%6Eul.txt", "x%2E", "x%20"}));
    int refused = 0;
    for (const std::string& line : Logged())
        if (line.rfind("E ", 0) == 0)
        {
            ++refused;
            EXPECT_NE(line.find("evil"), std::string::npos) << line;
        }
    // The two names that climb with "..": both contain "evil", which the check in the loop uses to
    // tell them from the rest.
    EXPECT_EQ(refused, 2);
}

TEST_F(WcxCopyOutTest, AFailedEntryLeavesTheFileItWasToReplace)
{
    // 12 fails this entry and the operation still finishes; 21 is the plug-in's way of saying the
    // user aborted, so the operation ends as aborted.
    for (const char* code : {"12", "21"})
    {
        SCOPED_TRACE(code);
        const IArchiveFileSourceRef source =
            OpenScript(std::string("entry 8 0 8 0 0 0 0 keep.txt\ndata half\nanswer ") + code + "\n");
        ASSERT_TRUE(source);
        WriteFileBytes(target + "keep.txt", "the whole old file");
        OperationSettings().SkipFileOpError = true;
        auto copy = Extract(source, *Pick(source, "\\", {}));
        // Replaces the existing file without a question, so what keeps the old content is the
        // handling of the failure and not a skip.
        copy->FileExistsOption = 2;
        Run(*copy);
        EXPECT_EQ(copy->GetResult(), std::string(code) == "21" ? fsorAborted : fsorFinished);
        // The new bytes may take the old file's place only after the entry succeeded.
        EXPECT_EQ(ReadFileBytes(target + "keep.txt"), "the whole old file");
        EXPECT_EQ(Tree(target), (std::set<std::string>{"keep.txt"})) << "no temporary left";
        ConfiguredPackerPlugins().Clear();
    }
}

TEST_F(WcxCopyOutTest, ASkipThatFailsIsToldWithTheEntryAloneAndTheWalkGoesOn)
{
    OperationSettings().SkipFileOpError = true;
    // b.txt isn't picked, but the plug-in still has to step over it to get to c.txt, and that step
    // returns 12.
    const IArchiveFileSourceRef source = OpenScript("entry 1 0 1 0 0 0 0 a.txt\ndata a\n"
                                                    "entry 1 0 1 0 0 0 0 b.txt\nskipanswer 12\n"
                                                    "entry 1 0 1 0 0 0 0 c.txt\ndata c\n");
    ASSERT_TRUE(source);
    auto copy = Extract(source, *Pick(source, "\\", {"a.txt", "c.txt"}));
    Run(*copy);
    // The line for b.txt has nothing after the arrow, since an entry that wasn't chosen has no
    // target.
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "S Done: Extract file " + folder / "a.scr" + "\\a.txt -> " + target + "a.txt",
                            "E Error: Extract file " + folder / "a.scr" + "\\b.txt ->  : Data is bad",
                            "S Done: Extract file " + folder / "a.scr" + "\\c.txt -> " + target + "c.txt"}));
}

TEST_F(WcxCopyOutTest, AListThatBreaksOffIsAnErrorLineNotAWholeExtraction)
{
    OperationSettings().SkipFileOpError = true;
    const IArchiveFileSourceRef source =
        OpenScript("entry 1 0 1 0 0 0 0 a.txt\ndata a\ncode 12\nentry 1 0 1 0 0 0 0 b.txt\ndata b\n");
    ASSERT_TRUE(source);
    auto copy = Extract(source, *Pick(source, "\\", {}));
    Run(*copy);
    // a.txt was complete and keeps its line. The error names the archive and no entry, because no
    // entry had been read when the list broke off.
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "S Done: Extract file " + folder / "a.scr" + "\\a.txt -> " + target + "a.txt",
                            "E Error: " + folder / "a.scr" + " : the list of entries ends early: Data is bad"}));
}

TEST_F(WcxCopyOutTest, ProgressOfAnUnknownSizeIsAPercentage)
{
    TFileSourceCopyOperationStatistics statistics;
    // Read as for packing: 50 past -1000 is 50 percent of the current file, kept as 50 of -100.
    TWcxArchiveCopyOutOperation::ApplyProgress(statistics, -1050);
    EXPECT_EQ(statistics.CurrentFileTotalBytes, -100);
    EXPECT_EQ(statistics.CurrentFileDoneBytes, 50);
    statistics = {};
    statistics.TotalBytes = 1000;
    // Half of the 1000 bytes in total.
    TWcxArchiveCopyOutOperation::ApplyProgress(statistics, -50);
    EXPECT_EQ(statistics.DoneBytes, 500);
    statistics = {};
    statistics.CurrentFileTotalBytes = 10;
    // A negative count to start from; the 25 bytes that follow must still end at the file's size.
    statistics.CurrentFileDoneBytes = -1;
    TWcxArchiveCopyOutOperation::ApplyProgress(statistics, 25);
    // 25 bytes reported for a file of 10: the file's own count is cut to 10, while the total below
    // takes all 25.
    EXPECT_EQ(statistics.CurrentFileDoneBytes, 10) << "never past the file's size";
    EXPECT_EQ(statistics.DoneBytes, 25);

    // Through the plug-in's callback, on the running operation.
    const IArchiveFileSourceRef source =
        OpenScript("entry 4 0 0xFFFFFFFF 0xFFFFFFFF 0 0 0 u.bin\nprogress -1050\ndata abcd\n");
    ASSERT_TRUE(source);
    auto copy = Extract(source, *Pick(source, "\\", {}));
    Run(*copy);
    // Read after the run has ended. The percentage is still there, so the four bytes written after
    // the report did not replace it.
    const TFileSourceCopyOperationStatistics seen = copy->RetrieveStatistics();
    EXPECT_EQ(seen.CurrentFileTotalBytes, -100);
    EXPECT_EQ(seen.CurrentFileDoneBytes, 50);
}

} // namespace
} // namespace filesources
