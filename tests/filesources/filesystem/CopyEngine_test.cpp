/*
 * Runs the copy and move operations on real files in temporary folders and checks what is left on
 * disk, which questions were asked and how often. A scripted UI stands in for the user and records
 * each question with the responses it offered. The largest test is fed from a table: a row gives
 * the target's starting files, the answers and the tree expected afterwards. Command services, the
 * input prompt, the application title and the rename call are shared by the process, so a test
 * that replaces one has to put it back.
 */
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <map>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// The three sources are 14 bytes long and differ in their first letter, so a file that lands under
// the wrong name shows up. The size rows rely on that length: a target of "a" is smaller and
// "a-much-longer-target-b", at 22 bytes, is larger.
const std::string kA = "A-source-bytes";
const std::string kB = "B-source-bytes";
const std::string kC = "C-source-bytes";

// One row of the table: the clashing targets as they stand before the copy, the answers to give,
// and what has to be on disk afterwards. The tree has three clashes, a.txt, b.txt and sub\c.txt,
// while new.txt has no counterpart.
struct TExistsCase
{
    const char* name;
    // Given to each question that isn't about a folder. fsouaCompare is a button rather than a
    // final answer, so the test handles it apart.
    TFileSourceOperationUIResponse answer;
    TFileSourceOperationUIResponse directoryAnswer;
    // The targets before: contents and age in seconds against the sources (negative: older).
    std::string a, b, c;
    int ageA, ageB, ageC;
    // How often a message starting with "Overwrite:" must appear: 3 when the answer holds for one
    // file, 1 when it holds for the rest too, 2 when the refused merge keeps sub\c.txt from being
    // reached.
    size_t fileQuestions;
    // Every file of the target tree afterwards; "~a" names the copy name of a.txt.
    std::map<std::string, std::string> expected;
};

// The values follow the field order of TExistsCase. In "overwrite older" the targets a and c are
// an hour older than their sources and are replaced, while b is an hour newer and stays. "resume"
// covers three lengths: "A-sou" has 5 of 14 bytes and gets the other 9, an empty target gets all
// 14, and a complete one ends up unchanged. Names starting with ~ stand for copy names that can't
// be written down before the test folder exists.
const std::vector<TExistsCase> kExistsCases{
    {"overwrite",
     fsourOverwrite,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     3,
     {{"a.txt", kA}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
    {"overwrite all",
     fsourOverwriteAll,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     1,
     {{"a.txt", kA}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
    {"overwrite older",
     fsourOverwriteOlder,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     -3600,
     3600,
     -3600,
     1,
     {{"a.txt", kA}, {"b.txt", "old-b"}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
    {"overwrite smaller",
     fsourOverwriteSmaller,
     fsourCopyInto,
     "a",
     "a-much-longer-target-b",
     "c",
     0,
     0,
     0,
     1,
     {{"a.txt", kA}, {"b.txt", "a-much-longer-target-b"}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
    {"overwrite larger",
     fsourOverwriteLarger,
     fsourCopyInto,
     "a",
     "a-much-longer-target-b",
     "c",
     0,
     0,
     0,
     1,
     {{"a.txt", "a"}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", "c"}}},
    {"skip",
     fsourSkip,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     3,
     {{"a.txt", "old-a"}, {"b.txt", "old-b"}, {"new.txt", "fresh"}, {"sub\\c.txt", "old-c"}}},
    {"skip all",
     fsourSkipAll,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     1,
     {{"a.txt", "old-a"}, {"b.txt", "old-b"}, {"new.txt", "fresh"}, {"sub\\c.txt", "old-c"}}},
    {"auto-rename source",
     fsourAutoRenameSource,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     1,
     {{"a.txt", "old-a"},
      {"~a", kA},
      {"b.txt", "old-b"},
      {"~b", kB},
      {"new.txt", "fresh"},
      {"sub\\c.txt", "old-c"},
      {"~c", kC}}},
    {"auto-rename target",
     fsourAutoRenameTarget,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     1,
     {{"a.txt", kA},
      {"~a", "old-a"},
      {"b.txt", kB},
      {"~b", "old-b"},
      {"new.txt", "fresh"},
      {"sub\\c.txt", kC},
      {"~c", "old-c"}}},
    {"rename",
     fsourRenameSource,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     3,
     {{"a.txt", "old-a"},
      {"r_a.txt", kA},
      {"b.txt", "old-b"},
      {"r_b.txt", kB},
      {"new.txt", "fresh"},
      {"sub\\c.txt", "old-c"},
      {"sub\\r_c.txt", kC}}},
    {"append",
     fsourAppend,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     3,
     {{"a.txt", "old-a" + kA}, {"b.txt", "old-b" + kB}, {"new.txt", "fresh"}, {"sub\\c.txt", "old-c" + kC}}},
    {"resume",
     fsourResume,
     fsourCopyInto,
     "A-sou",
     "",
     "C-source-bytes",
     0,
     0,
     0,
     3,
     {{"a.txt", kA}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
    {"merge refused",
     fsourOverwrite,
     fsourSkip,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     2,
     {{"a.txt", kA}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", "old-c"}}},
    {"compare by content",
     fsouaCompare,
     fsourCopyInto,
     "old-a",
     "old-b",
     "old-c",
     0,
     0,
     0,
     3,
     {{"a.txt", kA}, {"b.txt", kB}, {"new.txt", "fresh"}, {"sub\\c.txt", kC}}},
};

class CopyEngineExists : public ::testing::TestWithParam<TExistsCase>
{
};

TEST_P(CopyEngineExists, EveryAnswerToTheFileExistsQuestionGivesItsResult)
{
    const TExistsCase& c = GetParam();
    std::vector<std::string> compared;
    TCommandServices services;
    services.prepareToolData = [&](const IFileSourceRef&, const TFile& file1, const IFileSourceRef&, const TFile& file2,
                                   const TToolDataCallback&, bool)
    { compared.push_back(file1.GetName() + "|" + file2.GetName()); };
    SetCommandServices(services);
    const std::string title = framework::Application::Instance().Title();
    framework::Application::Instance().SetTitle("The program's title");
    // Plays the user in the rename row: the suggested name comes in through the reference and
    // leaves with a prefix, a.txt as r_a.txt, and true accepts it.
    SetInputQueryFunction(
        [](rtl::TThread*, const std::string& caption, const std::string& prompt, std::string& name)
        {
            EXPECT_EQ(caption, "The program's title");
            EXPECT_EQ(prompt, "Filename:");
            name = "r_" + name;
            return true;
        });

    TestFolder folder;
    const std::string src = folder / "src\\";
    const std::string dst = folder / "dst\\";
    ASSERT_TRUE(foundation::ForceDirectories(src + "sub"));
    // sub has to exist in the target as well, or there would be nothing to merge and the "merge
    // refused" row would test nothing.
    ASSERT_TRUE(foundation::ForceDirectories(dst + "sub"));
    WriteFileBytes(src + "a.txt", kA);
    WriteFileBytes(src + "b.txt", kB);
    WriteFileBytes(src + "new.txt", "fresh");
    WriteFileBytes(src + "sub\\c.txt", kC);
    WriteFileBytes(dst + "a.txt", c.a);
    WriteFileBytes(dst + "b.txt", c.b);
    WriteFileBytes(dst + "sub\\c.txt", c.c);
    // The times come after the contents, because writing a file renews its modification time.
    SetFileTime(dst + "a.txt", c.ageA);
    SetFileTime(dst + "b.txt", c.ageB);
    SetFileTime(dst + "sub\\c.txt", c.ageC);
    // Taken before the operation runs, while the target holds just the files written above. The
    // results are full paths, so the check further down uses them without adding dst.
    const std::map<std::string, std::string> copyNames{{"~a", foundation::MakeCopyName(dst + "a.txt", false)},
                                                       {"~b", foundation::MakeCopyName(dst + "b.txt", false)},
                                                       {"~c", foundation::MakeCopyName(dst + "sub\\c.txt", false)}};

    TScriptedUI ui(
        [&](const TAsked& asked, const TFileSourceOperationUIActionHandler& action)
        {
            if (asked.message.rfind("Folder ", 0) == 0)
                return c.directoryAnswer;
            if (c.answer == fsouaCompare)
            {
                // The button leaves the question open: the answer that follows decides.
                action(fsouaCompare);
                // Reached once per clashing file, so the compare row logs 3 comparisons and still
                // ends with the source contents in place.
                return fsourOverwrite;
            }
            return c.answer;
        });
    auto copy = MakeCopy(src, {"a.txt", "b.txt", "new.txt", "sub"}, dst);
    compared.clear();
    RunOperation(*copy, ui);
    EXPECT_EQ(copy->GetResult(), fsorFinished);
    EXPECT_EQ(ui.Count("Overwrite:"), c.fileQuestions);
    for (const TAsked& asked : ui.asked)
    {
        if (asked.message.rfind("Overwrite:", 0) == 0)
        {
            EXPECT_EQ(asked.responses.size(), 14u) << "with Append and Resume";
        }
    }

    size_t files = 0;
    for (const auto& [name, bytes] : c.expected)
    {
        // A ~ name is looked up for its full path; the others are relative to dst. at() throws for
        // a mark missing from copyNames, so a typo in the table can't pass unnoticed.
        const std::string path = name[0] == '~' ? copyNames.at(name) : dst + name;
        EXPECT_EQ(ReadFileBytes(path), bytes) << name;
        ++files;
    }
    // Entries in dst less the folder sub itself, plus the entries in sub. For "auto-rename source"
    // that is 6 - 1 + 2 = 7, matching the 7 expected files; a leftover temporary file would raise
    // it.
    const size_t onDisk = ListFolder(dst).size() - 1 + ListFolder(dst + "sub\\").size();
    std::string listing;
    for (const std::string& name : ListFolder(dst))
        listing += name + "|";
    for (const std::string& name : ListFolder(dst + "sub\\"))
        listing += "sub\\" + name + "|";
    EXPECT_EQ(onDisk, files) << "nothing else was written: " << listing;
    EXPECT_EQ(ReadFileBytes(src + "a.txt"), kA) << "a copy never changes its source";
    EXPECT_EQ(compared.size(), c.answer == fsouaCompare ? 3u : 0u);
    // The hooks and the title outlive this test, and the compare hook refers to the local list
    // compared, so all three are reset here.
    SetInputQueryFunction({});
    framework::Application::Instance().SetTitle(title);
    SetCommandServices({});
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "auto-rename
// source" becomes auto_rename_source. Names must also stay unique after the replacement.
INSTANTIATE_TEST_SUITE_P(Answers, CopyEngineExists, ::testing::ValuesIn(kExistsCases),
                         [](const ::testing::TestParamInfo<TExistsCase>& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(CopyEngine, FileExistsMessageShowsBothFiles)
{
    TestFolder folder;
    WriteFileBytes(folder / "t.txt", "12345");
    const std::string text = FormatFileExistsMessage(folder / "t.txt", "C:\\s\\f.txt", 1234567, 0);
    // Checks the start of the text: target path, then the size read from disk. The match ends at
    // the comma, so what follows the size isn't compared.
    EXPECT_EQ(text.rfind("Overwrite:\r\n" + folder / "t.txt" + "\r\n5 bytes, ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n\r\nWith file:\r\nC:\\s\\f.txt\r\n1,234,567 bytes, "), std::string::npos) << text;
    const std::string unknown = FormatFileExistsMessage(folder / "missing", "s", -1, 0);
    // First and last position agree when the text occurs once, so just one of the two files got a
    // size line.
    EXPECT_EQ(unknown.find("bytes, "), unknown.rfind("bytes, ")) << "no line for a target that can't be read";
    EXPECT_NE(unknown.find("? bytes"), std::string::npos);
}

TEST(CopyEngine, CopyingOntoItselfAsksAndLongTargetNamesWarn)
{
    TestFolder folder;
    const std::string src = folder / "src\\";
    ASSERT_TRUE(foundation::ForceDirectories(src));
    WriteFileBytes(src + "a.txt", kA);
    WriteFileBytes(src + "b.txt", kB);
    ASSERT_TRUE(foundation::ForceDirectories(src + "folder"));
    WriteFileBytes(src + "folder\\in.txt", "in");

    // One answer has to cover all three items, so a second question would mean that Skip All was
    // forgotten after the folder.
    TScriptedUI skipAll([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkipAll; });
    auto onItself = MakeCopy(src, {"folder", "a.txt", "b.txt"}, src);
    RunOperation(*onItself, skipAll);
    ASSERT_EQ(skipAll.asked.size(), 1u) << "Skip All holds for the files after the folder";
    EXPECT_EQ(skipAll.asked[0].message, "You can not copy/move a file \"" + src + "folder\" to itself!");
    EXPECT_EQ(skipAll.asked[0].responses, (TFileSourceOperationUIResponses{fsourAbort, fsourSkip, fsourSkipAll}));
    EXPECT_EQ(ListFolder(src).size(), 3u);
    EXPECT_EQ(ListFolder(src + "folder\\"), std::vector<std::string>{"in.txt"});
    EXPECT_FALSE(onItself->AllItemsDone());

    TScriptedUI none;
    auto numbered = MakeCopy(src, {"a.txt"}, src);
    numbered->RenameWhenTargetIsSource = true;
    RunOperation(*numbered, none);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(ListFolder(src).size(), 4u) << "the paste makes a numbered copy";

    // Target names of 259 code points pass; 260 and more warn.
    const std::string deep = folder / std::string(200 - rtl::Utf8Length(folder.Path()), 'd') + "\\";
    // Both names are measured against the real length of deep, so the full target paths come to
    // exactly 259 and 260 code points. If deep has 201, the names have 58 and 59.
    const std::string fits(259 - rtl::Utf8Length(deep), 'f');
    const std::string tooLong(260 - rtl::Utf8Length(deep), 'g');
    WriteFileBytes(src + fits, "ok");
    WriteFileBytes(src + tooLong, "long");
    TScriptedUI skip([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    auto longNames = MakeCopy(src, {fits, tooLong}, deep);
    RunOperation(*longNames, skip);
    ASSERT_EQ(skip.asked.size(), 1u);
    EXPECT_EQ(
        skip.asked[0].message.rfind("Warning\r\n\r\nThe target name length (260) is more than 259 characters!\r", 0),
        0u)
        << skip.asked[0].message;
    EXPECT_EQ(ReadFileBytes(deep + fits), "ok");
    // "<missing>" is what the helper returns when there is no such file: the skipped name was
    // never created.
    EXPECT_EQ(ReadFileBytes(deep + tooLong), "<missing>");
}

// Counts the renames the engine asks for and lets a test make them fail as between volumes.
struct TRenameLog
{
    // Static because the replacement is a plain function without an object to keep state in. The
    // values last beyond a test, so whoever installs Rename has to reset both.
    static inline std::vector<std::string> renamed;
    static inline bool otherVolume = false;
    static bool Rename(std::string_view from, std::string_view to)
    {
        renamed.emplace_back(from);
        // The error code is set right before returning, so no later call in here can overwrite it.
        if (otherVolume)
        {
            ::SetLastError(ERROR_NOT_SAME_DEVICE);
            return false;
        }
        // Goes to the default calls directly: FileSystemCalls().RenameFile points to this very
        // function during the test and would call itself without end.
        return DefaultFileSystemCalls().RenameFile(from, to);
    }
};

TEST(CopyEngine, MoveRenamesWithinAVolumeAndCopiesThenDeletesAcrossVolumes)
{
    for (const bool otherVolume : {false, true})
    {
        SCOPED_TRACE(otherVolume);
        // Stands before the replacement and lives to the end of the pass, since nothing else here
        // puts the original rename back.
        TRestoreCalls restore;
        TRenameLog::renamed.clear();
        TRenameLog::otherVolume = otherVolume;
        FileSystemCalls().RenameFile = &TRenameLog::Rename;
        TestFolder folder;
        const std::string src = folder / "src\\";
        const std::string dst = folder / "dst\\";
        ASSERT_TRUE(foundation::ForceDirectories(src + "tree\\inner"));
        WriteFileBytes(src + "tree\\one.txt", kA);
        WriteFileBytes(src + "tree\\inner\\two.txt", kB);
        WriteFileBytes(src + "single.txt", kC);
        // Windows refuses to delete a read-only file, which matters in the second pass, where the
        // source is deleted after copying.
        ASSERT_TRUE(foundation::FileSetReadOnly(src + "single.txt", true));

        TScriptedUI ui;
        auto move = MakeMove(src, {"tree", "single.txt"}, dst);
        RunOperation(*move, ui);
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_TRUE(move->AllItemsDone());
        EXPECT_EQ(ReadFileBytes(dst + "tree\\one.txt"), kA);
        EXPECT_EQ(ReadFileBytes(dst + "tree\\inner\\two.txt"), kB);
        EXPECT_EQ(ReadFileBytes(dst + "single.txt"), kC);
        EXPECT_TRUE(ListFolder(src).empty()) << "every source went, the read-only one too";
        if (!otherVolume)
        {
            // Two calls for the two listed items; the files inside tree never get one of their
            // own.
            EXPECT_EQ(TRenameLog::renamed, (std::vector<std::string>{src + "tree", src + "single.txt"}))
                << "the folder moves whole";
        }
        else
        {
            // tree, tree\inner, one.txt, two.txt and single.txt: with the folder's rename refused,
            // the engine goes down and tries each entry.
            EXPECT_EQ(TRenameLog::renamed.size(), 5u) << "each item tried once, then copied";
        }
    }
}

// What a panel gets from the local file source: operations that copy, move and delete on disk.
TEST(CopyEngine, TheFileSystemSourceMakesItsCopyMoveAndDeleteOperations)
{
    TestFolder folder;
    const std::string src = folder / "src\\";
    ASSERT_TRUE(foundation::ForceDirectories(src));
    WriteFileBytes(src + "one.txt", kA);
    const IFileSystemFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
    for (const TFileSourceOperationType kind :
         {fsoCopy, fsoCopyIn, fsoCopyOut, fsoMove, fsoDelete, fsoCalcStatistics, fsoSetFileProperty})
        EXPECT_TRUE(source->GetOperationsTypes().Contains(kind)) << kind;

    const auto files = FilesOf(src, {"one.txt"});
    TScriptedUI ui;
    const std::unique_ptr<TFileSourceOperation> copy = source->CreateCopyOperation(*files, folder / "copy");
    ASSERT_NE(copy, nullptr);
    RunOperation(*copy, ui);
    EXPECT_EQ(ReadFileBytes(folder / "copy\\one.txt"), kA);

    const std::unique_ptr<TFileSourceOperation> move = source->CreateMoveOperation(*files, folder / "moved");
    ASSERT_NE(move, nullptr);
    RunOperation(*move, ui);
    EXPECT_EQ(ReadFileBytes(folder / "moved\\one.txt"), kA);
    EXPECT_FALSE(foundation::FileExists(src + "one.txt"));

    // Built anew, since the first list names a file that has moved away.
    const auto moved = FilesOf(folder / "moved\\", {"one.txt"});
    EXPECT_NE(source->CreateCalcStatisticsOperation(*moved), nullptr);
    EXPECT_NE(source->CreateSetFilePropertyOperation(*moved, {}), nullptr);
    const std::unique_ptr<TFileSourceOperation> remove = source->CreateDeleteOperation(*moved);
    ASSERT_NE(remove, nullptr);
    RunOperation(*remove, ui);
    EXPECT_FALSE(foundation::FileExists(folder / "moved\\one.txt"));
    EXPECT_TRUE(foundation::FileExists(folder / "copy\\one.txt"));
    EXPECT_TRUE(ui.asked.empty());
}
} // namespace
