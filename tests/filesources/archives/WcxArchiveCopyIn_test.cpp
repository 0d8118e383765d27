// Packing through a packer plug-in, on the scripted packer that records every "PackFiles" call: the
// add list and paths, the existing-entry answers, progress, and tar first into a file or from
// memory, where a moved source goes only once the archive holding it is complete.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "ScriptedPacker.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/WcxArchiveCopyInOperation.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Answers;
using archivestest::ProgramFolder;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// True for a folder as well as a file, since both have attributes. Any failure to read the
// attributes counts as absent.
bool Exists(const std::string& path)
{
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each test gets a new folder holding local\d\e.txt and local\f.txt as sources. A typical test
// writes a script as the archive, builds an operation with Pack, drives it with Run and then
// compares what Calls and the log recorded.
class WcxCopyInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        // The plug-in list, the settings and the environment outlive a single test, so they are
        // set here and put back in TearDown.
        ConfiguredPackerPlugins().Clear();
        saved = OperationSettings();
        // No test here passes an answer for a failed pack: the failures are expected as "E " lines
        // in the log.
        OperationSettings().SkipFileOpError = true;
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RECORD", Wide(record).c_str());
        ::CreateDirectoryW(Wide(local).c_str(), nullptr);
        ::CreateDirectoryW(Wide(local + "d").c_str(), nullptr);
        // The folders have to be there before this write, so the two CreateDirectoryW calls come
        // first.
        WriteFileBytes(local + "d\\e.txt", "e");
        WriteFileBytes(local + "f.txt", "f");
    }
    void TearDown() override
    {
        // A null value removes the variable. A result of "16" left behind would make the packs of
        // the next test fail too.
        for (const wchar_t* name :
             {L"RAVLEN_SCRIPTED_PACK_RECORD", L"RAVLEN_SCRIPTED_PACK_RESULT", L"RAVLEN_SCRIPTED_DONE_RESULT"})
            ::SetEnvironmentVariableW(name, nullptr);
        OperationSettings() = saved;
        ConfiguredPackerPlugins().Clear();
    }

    // `library`: the scripted packer, or a copy of it beside it (loaded afresh).
    IFileSourceRef Archive(const std::string& name, const std::string& script, int32_t capabilities = 0x5F,
                           const std::string& library = "scripted_extract.wcx64")
    {
        // The text of the script is the whole content of the archive file, so calling this again
        // under the same name puts the starting entries back.
        WriteFileBytes(folder / name, script);
        // The library path is handed over directly, so these tests need no row in
        // ConfiguredPackerPlugins.
        return IFileSourceRef(new TWcxArchiveFileSource(holder, folder / name,
                                                        ProgramFolder() + "testplugins\\" + library, capabilities));
    }
    std::unique_ptr<TFiles> Local(const std::vector<std::string>& names, const std::string& base = {})
    {
        auto files = std::make_unique<TFiles>(base.empty() ? local : base);
        for (const std::string& name : names)
            files->Add(FileFromDisk(files->GetPath() + name));
        return files;
    }
    // The callers pass a temporary list that is gone before the operation runs. An operation of
    // another type comes back as null.
    std::unique_ptr<TWcxArchiveCopyInOperation> Pack(const IFileSourceRef& archive, const TFiles& files,
                                                     const std::string& path)
    {
        std::unique_ptr<TFileSourceOperation> made = archive->CreateCopyInOperation(holder, files, path);
        return std::unique_ptr<TWcxArchiveCopyInOperation>(dynamic_cast<TWcxArchiveCopyInOperation*>(made.release()));
    }
    // Gives the answers in order and returns one element per question asked, each being the set of
    // responses that question offered.
    static std::vector<TFileSourceOperationUIResponses> Run(TFileSourceOperation& operation, Answers answers = {})
    {
        return archivestest::RunAnswering(operation, answers);
    }
    // The calls "PackFiles" got, one a line.
    std::vector<std::string> Calls()
    {
        // The record file is read and then deleted, so the result holds the calls made since the
        // previous use. No file means that the plug-in was not called.
        std::vector<std::string> calls;
        std::string text = Exists(record) ? ReadFileBytes(record) : std::string();
        // Every record ends in a line feed. For "a\nb\n" the ends found are 1 and 3, which gives
        // "a" and "b"; start is then 4, the size of the text, and no empty last line is added.
        for (size_t start = 0; start < text.size();)
        {
            const size_t end = text.find('\n', start);
            calls.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        ::DeleteFileW(Wide(record).c_str());
        return calls;
    }
    bool Logged(const std::string& start) { return log.Has(start); }

    // Declared ahead of local and record, because members are initialised in this order and both
    // paths are built from it.
    TestFolder folder;
    const std::string local = folder / "local\\";
    const std::string record = folder / "record.txt";
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

// Fields in a record are parted by tabs: archive, path inside it, source folder, add list, flags.
// In the list '|' follows each name and one more '|' closes it.
TEST_F(WcxCopyInTest, TheAddListNamesFoldersThenWhatIsBelowThem)
{
    const IFileSourceRef archive = Archive("a.scr", "entry 1 0 1 0 0 0 0 x.txt\n");
    // The path loses its outer backslashes on the way: "\sub\" reaches the plug-in as "sub", and
    // the root "\" in the second half as a null pointer.
    auto pack = Pack(archive, *Local({"d"}), "\\sub\\");
    ASSERT_TRUE(pack);
    Run(*pack);
    // Only d was chosen, yet the list also has d\e.txt, and a folder is told from a file by its
    // trailing backslash. The 2 is the value PackingFlags has when a test leaves it alone.
    EXPECT_EQ(Calls(), (std::vector<std::string>{folder / "a.scr" + "\tsub\t" + local + "\td\\|d\\e.txt||\t2"}));
    EXPECT_TRUE(Logged("S Done: Pack to file " + folder / "a.scr"));

    auto root = Pack(archive, *Local({"f.txt"}), "\\");
    Run(*root);
    EXPECT_EQ(Calls(), (std::vector<std::string>{folder / "a.scr" + "\t<null>\t" + local + "\tf.txt||\t2"}));
}

// Without path names two files of one name (letter case aside) would become two entries of one name:
// the user is asked first, and packs with the path names or not at all.
TEST_F(WcxCopyInTest, TwoFilesOfOneNameWithoutPathsAskToKeepThePaths)
{
    // Differs from d\e.txt in letter case alone, so the two clash once the folder part is dropped.
    WriteFileBytes(local + "E.txt", "E");
    const IFileSourceRef archive = Archive("a.scr", "entry 1 0 1 0 0 0 0 x.txt\n");
    // Yes packs with flags 2 although the test had set 0, so the path names are back. Cancel makes
    // no call. The last row has two different names, so it goes through with flags 0 and no
    // question.
    const struct
    {
        std::vector<std::string> files;
        Answers answers;
        size_t questions;
        std::vector<std::string> calls;
    } cases[] = {
        {{"d", "E.txt"}, {fsourYes}, 1, {folder / "a.scr" + "\t<null>\t" + local + "\tE.txt|d\\|d\\e.txt||\t2"}},
        {{"d", "E.txt"}, {fsourCancel}, 1, {}},
        {{"d", "f.txt"}, {}, 0, {folder / "a.scr" + "\t<null>\t" + local + "\tf.txt|d\\|d\\e.txt||\t0"}},
    };
    for (const auto& c : cases)
    {
        // The last row has no answers, so answers[0] may be read only after the check for empty.
        SCOPED_TRACE(c.files[1] + (c.answers.empty() ? "" : " answered " + std::to_string(c.answers[0])));
        auto pack = Pack(archive, *Local(c.files), "\\");
        // Takes away the default 2, which keeps path names; with it there would be no clash to ask
        // about.
        pack->PackingFlags = 0;
        EXPECT_EQ(Run(*pack, c.answers).size(), c.questions);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(WcxCopyInTest, EntriesThatExistAreAskedAboutOrLeftOut)
{
    // The entry is in capitals while the file on disk is d\e.txt, so a match shows that letter
    // case is ignored.
    const IFileSourceRef archive = Archive("a.scr", "entry 1 0 1 0 0 0 0 D\\E.TXT\n");
    // Skip: d\e.txt is left out, the lookup ignoring case; the plain files of a level come first.
    auto skip = Pack(archive, *Local({"d", "f.txt"}), "\\");
    skip->FileExistsOption = 1;
    EXPECT_TRUE(Run(*skip).empty());
    EXPECT_EQ(Calls(), (std::vector<std::string>{folder / "a.scr" + "\t<null>\t" + local + "\tf.txt|d\\||\t2"}));

    // Everything left out: the plug-in is not called.
    auto none = Pack(archive, *Local({"e.txt"}, local + "d\\"), "\\d\\");
    none->FileExistsOption = 1;
    Run(*none);
    EXPECT_TRUE(Calls().empty());

    // Overwrite all answers once for the rest of the list.
    const IFileSourceRef both = Archive("b.scr", "entry 1 0 1 0 0 0 0 D\\E.TXT\nentry 1 0 1 0 0 0 0 F.TXT\n");
    // Both files now meet an entry. With a single answer in the list, a second question would show
    // up in the count below.
    auto all = Pack(both, *Local({"d", "f.txt"}), "\\");
    const auto asked = Run(*all, {fsourOverwriteAll});
    // Stops the test here on any other count, since the next check reads asked[0].
    ASSERT_EQ(asked.size(), 1u);
    // Unlike the question asked when extracting, this one offers no renaming.
    EXPECT_EQ(asked[0], (TFileSourceOperationUIResponses{fsourOverwrite, fsourSkip, fsourOverwriteLarger,
                                                         fsourOverwriteAll, fsourSkipAll, fsourOverwriteSmaller,
                                                         fsourOverwriteOlder, fsouaCompare, fsourCancel}));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{folder / "b.scr" + "\t<null>\t" + local + "\tf.txt|d\\|d\\e.txt||\t2"}));
}

// A value from -1 to -100 is a percentage of the whole job, and one from -1000 to -1100 a
// percentage of the current file. A positive value is a number of bytes.
TEST_F(WcxCopyInTest, ProgressByBytesAndPercentages)
{
    TFileSourceCopyOperationStatistics statistics;
    statistics.TotalBytes = 1000;
    TWcxArchiveCopyInOperation::ApplyProgress(statistics, -50);
    // 50 percent of the 1000 bytes in total.
    EXPECT_EQ(statistics.DoneBytes, 500);
    TWcxArchiveCopyInOperation::ApplyProgress(statistics, -1050);
    // The total of -100 marks the pair as a percentage: -1050 is 50 past -1000, so 50 of 100 is
    // done.
    EXPECT_EQ(statistics.CurrentFileTotalBytes, -100);
    EXPECT_EQ(statistics.CurrentFileDoneBytes, 50);
    // Starts anew, so that the -100 of the step before can't be taken for a file size.
    statistics = {};
    statistics.TotalFiles = 1;
    statistics.TotalBytes = 10;
    TWcxArchiveCopyInOperation::ApplyProgress(statistics, 4);
    EXPECT_EQ(statistics.CurrentFileDoneBytes, 4);
    // With one file in the job its size is the total, so 10 is filled in without the plug-in
    // naming the file.
    EXPECT_EQ(statistics.CurrentFileTotalBytes, 10);
}

TEST_F(WcxCopyInTest, TwoPacksEachGetTheirOwnProgressInTurnOrTogether)
{
    // The sizes differ so that the same -50 gives two different results; progress that reached the
    // wrong operation would show.
    WriteFileBytes(local + "g.txt", std::string(400, 'g'));
    WriteFileBytes(local + "h.txt", std::string(1000, 'h'));
    for (const char* flags : {"0", "2"})
    {
        SCOPED_TRACE(flags);
        // A library copy of its own, so that its background flags are read afresh.
        const std::string library = std::string("scripted_extract_pack") + flags + ".wcx64";
        ::CopyFileW(Wide(ProgramFolder() + "testplugins\\scripted_extract.wcx64").c_str(),
                    Wide(ProgramFolder() + "testplugins\\" + library).c_str(), FALSE);
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_BACKGROUND", Wide(flags).c_str());
        // Without background flags a pack holds the library until it ends; with them two meet inside.
        const bool together = std::string(flags) == "2";
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_DELAY", together ? nullptr : L"300");
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_MEET", together ? L"2" : nullptr);
        // Both packs use the same library copy but an archive each, so what they share is the
        // plug-in and not the file.
        auto first = Pack(Archive("p.scr", "entry 1 0 1 0 0 0 0 x\n", 0x5F, library), *Local({"g.txt"}), "\\in\\");
        auto second = Pack(Archive("q.scr", "entry 1 0 1 0 0 0 0 x\n", 0x5F, library), *Local({"h.txt"}), "\\in\\");
        first->SkipTargetReload = second->SkipTargetReload = true;
        // Both threads raise it and the main thread reads it, hence the atomic.
        std::atomic<int> ended{0};
        std::thread one(
            [&]
            {
                first->Execute();
                ++ended;
            });
        std::thread two(
            [&]
            {
                second->Execute();
                ++ended;
            });
        // The main thread has to go on serving calls handed to it while the packs run. Joining at
        // once could leave a pack waiting for this thread while this thread waits for the pack.
        while (ended < 2)
            rtl::CheckSynchronize(std::chrono::milliseconds(5));
        one.join();
        two.join();
        // The plug-in's -50 reached each operation, whichever pair it was given.
        EXPECT_EQ(first->RetrieveStatistics().DoneBytes, 200);
        EXPECT_EQ(second->RetrieveStatistics().DoneBytes, 500);
        EXPECT_EQ(Calls().size(), 2u);
        // GetModuleHandleW finds a library that is already loaded and loads nothing itself, so the
        // probe comes from the very copy the two packs used.
        const auto probe = reinterpret_cast<scripted_packer::TScriptedProbe>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(Wide(library).c_str()), "ScriptedProbe")));
        ASSERT_TRUE(probe);
        // The highest number of packs that were inside at one time. The delay in the "0" round
        // keeps the first pack in there long enough for an overlap to be noticed.
        EXPECT_EQ(probe()->mostPacksInside, together ? 2 : 1);
    }
    for (const wchar_t* name :
         {L"RAVLEN_SCRIPTED_BACKGROUND", L"RAVLEN_SCRIPTED_PACK_DELAY", L"RAVLEN_SCRIPTED_PACK_MEET"})
        ::SetEnvironmentVariableW(name, nullptr);
}

TEST_F(WcxCopyInTest, TarFirstIntoAFileMovesTheSourcesOnlyAfterThePluginPacked)
{
    // The user's own x.tar beside the archive, and a folder of the name the first temporary one would
    // take: the tar is written elsewhere and neither is touched, whatever the outcome.
    WriteFileBytes(folder / "x.tar", "the user's own tar");
    ::CreateDirectoryW(Wide(folder / "x.tar.gz.1.tmp").c_str(), nullptr);
    WriteFileBytes(folder / "x.tar.gz.1.tmp\\x.tar", "someone else's");
    // The failing result has to come first: it leaves the sources in place for the second round,
    // which moves them away.
    for (const char* result : {"16", "0"})
    {
        SCOPED_TRACE(result);
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RESULT", Wide(result).c_str());
        // Without this the error line of the failed round would still be found in the second one.
        log.Clear();
        const IFileSourceRef archive = Archive("x.tar.gz", "entry 1 0 1 0 0 0 0 old.txt\n");
        auto pack = Pack(archive, *Local({"d", "f.txt"}), "\\");
        pack->SetTarBefore(true);
        // Adds the move flag to the default, so 2 becomes the 3 expected in the record.
        pack->PackingFlags |= wcx::kPackMoveFiles;
        Run(*pack);
        // The plug-in sees the temporary folder as the source and x.tar as the one name to add.
        // The folder is number 2 because number 1 is taken.
        EXPECT_EQ(Calls(), (std::vector<std::string>{folder / "x.tar.gz" + "\t<null>\t" + folder / "x.tar.gz.2.tmp\\" +
                                                     "\tx.tar||\t3"}));
        EXPECT_EQ(ReadFileBytes(folder / "x.tar"), "the user's own tar");
        EXPECT_EQ(ReadFileBytes(folder / "x.tar.gz.1.tmp\\x.tar"), "someone else's");
        EXPECT_FALSE(Exists(folder / "x.tar.gz.2.tmp")) << "the tar and its folder go afterwards";
        const bool packed = std::string(result) == "0";
        // The folder d goes together with its file, but only when the plug-in returned 0.
        EXPECT_EQ(Exists(local + "d\\e.txt"), !packed);
        EXPECT_EQ(Exists(local + "d"), !packed);
        EXPECT_EQ(Exists(local + "f.txt"), !packed);
        EXPECT_EQ(Logged("E Error: Pack to file"), !packed);
    }
}

// Our own packer under its default rows for one-file types (no memory packing): Alt+F5 on a folder
// with "tar first" gives a compressed tar of the files, and the user's tree.tar beside it stays.
TEST_F(WcxCopyInTest, TarFirstThroughOurPackerCompressesTheTarOfTheFiles)
{
    const std::string zipPacker = ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64";
    // A second handle on the packer reads the result back without going through the file source
    // under test.
    TWcxModule reader;
    ASSERT_TRUE(reader.LoadModule(zipPacker));
    WriteFileBytes(folder / "tree.tar", "the user's own tar");
    for (const auto& [name, flags] : std::vector<std::pair<std::string, int32_t>>{{"tree.tar.gz", 91},
                                                                                  {"tree.tar.bz2", 91},
                                                                                  {"tree.tar.xz", 91},
                                                                                  {"tree.tar.zst", 91},
                                                                                  {"tree.tar.lzma", 1}})
    {
        SCOPED_TRACE(name);
        // No file is written first, unlike in Archive(): the pack creates the archive.
        const IFileSourceRef archive(new TWcxArchiveFileSource(holder, folder / name, zipPacker, flags));
        auto pack = Pack(archive, *Local({"d", "f.txt"}), "\\");
        pack->SetTarBefore(true);
        pack->SkipTargetReload = true;
        Run(*pack);
        EXPECT_FALSE(Logged("E ")) << testing::PrintToString(log.Lines());
        int32_t result = -1;
        const wcx::THandle handle = reader.OpenArchive(folder / name, wcx::kOpenList, result);
        ASSERT_NE(handle, nullptr) << result;
        std::vector<std::string> names;
        std::unique_ptr<TWCXHeader> header;
        // A result other than 0 ends the list. The limit of 10 stops the loop should the reader
        // never report an end.
        while (names.size() < 10 && reader.ReadHeader(handle, header) == 0)
        {
            names.push_back(header->FileName);
            // Each header has to be followed by a ProcessFile call before the next one is read;
            // kSkip moves on without extracting.
            reader.ProcessFile(handle, wcx::kSkip, "", "");
        }
        reader.CloseArchive(handle);
        // Plain files of a level come ahead of its folders, as in the add lists above.
        EXPECT_EQ(names, (std::vector<std::string>{"f.txt", "d", "d\\e.txt"}));
        EXPECT_EQ(ReadFileBytes(folder / "tree.tar"), "the user's own tar");
    }
}

TEST_F(WcxCopyInTest, TarFromMemoryKeepsTheSourcesUnlessThePluginFinished)
{
    // Failure first again, since success removes the sources.
    for (const char* done : {"16", "0"})
    {
        SCOPED_TRACE(done);
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_DONE_RESULT", Wide(done).c_str());
        log.Clear();
        // The memory capability is what makes the operation hand over the tar in pieces instead of
        // writing it to disk.
        const IFileSourceRef archive = Archive("m.scr", "entry 1 0 1 0 0 0 0 old.txt\n", 0x5F | wcx::kCapsMemPack);
        auto pack = Pack(archive, *Local({"d", "f.txt"}), "\\");
        pack->SetTarBefore(true);
        pack->PackingFlags |= wcx::kPackMoveFiles;
        // The scripted packer can't list the tar it made.
        pack->SkipTargetReload = true;
        Run(*pack);
        EXPECT_TRUE(Calls().empty()) << "no PackFiles in memory mode";
        EXPECT_FALSE(Exists(folder / "m.tar")) << "no tar on disk";
        EXPECT_FALSE(Exists(folder / "m.scr.1.tmp")) << "nor the folder it was written in";
        const bool finished = std::string(done) == "0";
        EXPECT_EQ(Exists(local + "d\\e.txt"), !finished);
        EXPECT_EQ(Exists(local + "f.txt"), !finished);
        EXPECT_EQ(Logged("E Error: Pack to file " + folder / "m.scr"), !finished);
        if (finished)
        {
            const std::string tar = ReadFileBytes(folder / "m.scr");
            // A tar consists of blocks of 512 bytes, so a size that is no multiple of it means a
            // cut-off archive.
            EXPECT_EQ(tar.size() % 512, 0u);
            // A tar header begins with the name of its entry. The explicit length 6 keeps the zero
            // byte in the comparison, which shows that the name ends right there.
            EXPECT_EQ(tar.substr(0, 6), std::string("f.txt\0", 6));
        }
        else
            EXPECT_EQ(ReadFileBytes(folder / "m.scr"), "entry 1 0 1 0 0 0 0 old.txt\n")
                << "an archive the plug-in did not finish takes nothing from the file that was there";
    }
}

} // namespace
} // namespace filesources
