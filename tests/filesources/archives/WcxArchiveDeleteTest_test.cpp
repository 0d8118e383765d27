// Deleting and testing inside packer-plug-in archives: the delete list and its progress on the
// scripted packer, one delete at a time, and testing a zip Debian's zip made whose entry the test
// damages, through our zip packer.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/WcxArchiveDeleteTestOperations.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <tuple>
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

// A delete whose registration the test holds.
class TDeleteProbe : public TWcxArchiveDeleteOperation
{
public:
    using TWcxArchiveDeleteOperation::Finalize;
    using TWcxArchiveDeleteOperation::Initialize;
    using TWcxArchiveDeleteOperation::TWcxArchiveDeleteOperation;
};

// The packer list and the operation settings are shared by the whole process, so the fixture
// resets them around each test. The log keeps growing until it is cleared, which is why tests that
// run several operations either look at its last line or call log.Clear() in between.
class WcxDeleteTestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        ConfiguredPackerPlugins().Clear();
        // The copy is taken before SkipFileOpError is changed, so TearDown puts back the value
        // that was found here.
        saved = OperationSettings();
        OperationSettings().SkipFileOpError = false;
    }
    // Runs after a failed ASSERT as well. Setting the variable to null removes it from the
    // process, so a later test does not inherit the record path.
    void TearDown() override
    {
        ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RECORD", nullptr);
        OperationSettings() = saved;
        ConfiguredPackerPlugins().Clear();
    }
    // The listing is destroyed when this returns, so the result holds clones. A name that is not
    // in the listing adds nothing, and a null listing gives an empty selection.
    static std::unique_ptr<TFiles> Pick(const IFileSourceRef& source, const std::string& path,
                                        const std::vector<std::string>& names)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles(path);
        auto picked = std::make_unique<TFiles>(path);
        // In the order named, all when none is.
        for (int i = 0; names.empty() && listed && i < listed->GetCount(); ++i)
            picked->Add((*listed)[i]->Clone());
        // The names form the outer loop, so the result follows their order and not that of the
        // listing. The expected delete list, docs before a.txt, depends on this.
        for (const std::string& name : names)
            for (int i = 0; listed && i < listed->GetCount(); ++i)
                if ((*listed)[i]->GetName() == name)
                    picked->Add((*listed)[i]->Clone());
        return picked;
    }
    static std::vector<TFileSourceOperationUIResponses> Run(TFileSourceOperation& operation, Answers answers = {})
    {
        return archivestest::RunAnswering(operation, answers);
    }
    std::vector<std::string> Lines() { return log.Lines(); }

    TestFolder folder;
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

TEST_F(WcxDeleteTestTest, DeleteNamesFoldersByTheirContentAndRunsOneAtATime)
{
    // The folder docs exists only through the name docs\x.txt. The two picked items hold 60 and 40
    // bytes, the 100 expected as TotalBytes below. b.txt is not picked, so a total of 107 would
    // mean that the whole archive had been counted.
    WriteFileBytes(folder / "a.scr",
                   "entry 1 0 60 0 0 0 0 docs\\x.txt\nentry 1 0 40 0 0 0 0 a.txt\nentry 1 0 7 0 0 0 0 b.txt\n");
    // Built directly from the plug-in path, so this test needs no entry in the packer list.
    const IFileSourceRef source(new TWcxArchiveFileSource(
        holder, folder / "a.scr", ProgramFolder() + "testplugins\\scripted_extract.wcx64", 0x5F));
    ASSERT_TRUE(source->GetOperationsTypes().Contains(fsoDelete));
    const std::unique_ptr<TFiles> files = Pick(source, "\\", {"docs", "a.txt"});
    // The length is given because the text holds NULs, at which a plain literal would stop: 9 for
    // docs\*.* with its NUL, 6 for a.txt with its NUL, and 1 for the NUL that ends the list make
    // 16.
    EXPECT_EQ(TWcxArchiveDeleteOperation::DeleteList(*files), std::string("docs\\*.*\0a.txt\0\0", 16));

    ::SetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RECORD", Wide(folder / "record.txt").c_str());
    TDeleteProbe first(source, files->Clone());
    // Initialize without Execute registers this delete and leaves it pending, which gives a second
    // one something to collide with on a single thread.
    first.Initialize();
    auto second = source->CreateDeleteOperation(*files);
    try
    {
        // Creating the second delete succeeds; the refusal comes only when it is executed.
        second->Execute();
        ADD_FAILURE() << "a second delete ran";
    }
    catch (const rtl::Exception& error)
    {
        EXPECT_EQ(error.Message(), "Another WCX delete operation is already running");
    }
    // Gives the registration back. Without this the delete below would be refused like the second
    // one.
    first.Finalize();

    auto deleting = source->CreateDeleteOperation(*files);
    Run(*deleting);
    const auto statistics = static_cast<TWcxArchiveDeleteOperation&>(*deleting).RetrieveStatistics();
    // The file counters carry a percentage here, 40 of 100, and not the number of items, while the
    // byte total is the real sum of the sizes.
    EXPECT_EQ(statistics.TotalFiles, 100) << "-40 shows on the file counters";
    EXPECT_EQ(statistics.DoneFiles, 40);
    EXPECT_EQ(statistics.TotalBytes, 100);
    // The record shows each NUL as a bar, so this is the same 16-character list as above, now as
    // the plug-in received it.
    EXPECT_NE(ReadFileBytes(folder / "record.txt").find("docs\\*.*|a.txt||"), std::string::npos);
    EXPECT_EQ(Lines().back(), "S Done: Delete file " + folder / "a.scr");
}

// F8 in a zip and a tar.gz panel through our own packer under its default rows: the entries go and
// the archive lists the rest.
TEST_F(WcxDeleteTestTest, DeleteThroughOurPackerRewritesTheArchive)
{
    // Both rows use the same library; only the extension, the flags and the archive differ. The
    // delete works on a copy, since it rewrites the archive and the fixture must stay as it is.
    for (const auto& [name, extension, flags] : std::vector<std::tuple<std::string, std::string, int32_t>>{
             {"debian.zip", "zip", 735}, {"debian.tgz", "tgz", 95}})
    {
        SCOPED_TRACE(name);
        ConfiguredPackerPlugins().Clear();
        ConfiguredPackerPlugins().Add(extension, flags, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
        ::CopyFileW(Wide(Fixture(name)).c_str(), Wide(folder / name).c_str(), FALSE);
        const IArchiveFileSourceRef source = TWcxArchiveFileSource::CreateByArchiveName(holder, folder / name, false);
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->GetOperationsTypes().Contains(fsoDelete));
        const std::unique_ptr<TFiles> before = source->GetFiles("\\");
        // With a single item nothing would be left after the delete, and the last loop would
        // compare nothing.
        ASSERT_GE(before->GetCount(), 2);
        const std::string gone = (*before)[0]->GetName();
        auto deleting = source->CreateDeleteOperation(*Pick(source, "\\", {gone}));
        Run(*deleting);
        EXPECT_EQ(Lines().back(), "S Done: Delete file " + folder / name);
        // The archive is opened anew, so the list comes from the rewritten file and not from what
        // the first source had read.
        const std::unique_ptr<TFiles> after =
            TWcxArchiveFileSource::CreateByArchiveName(holder, folder / name, false)->GetFiles("\\");
        // One item fewer shows that nothing else was lost; the loop then shows that the missing
        // one is the one picked.
        ASSERT_EQ(after->GetCount(), before->GetCount() - 1);
        for (int i = 0; i < after->GetCount(); ++i)
            EXPECT_NE((*after)[i]->GetName(), gone);
    }
}

TEST_F(WcxDeleteTestTest, TestingReportsTheDamagedEntryAndStaysInTheSelection)
{
    ConfiguredPackerPlugins().Add("zip", 0x5F, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
    std::string bytes = ReadFileBytes(Fixture("extract.zip"));
    // The text can be found in the raw bytes only because this entry is stored uncompressed.
    const size_t data = bytes.find("first x\n");
    ASSERT_NE(data, std::string::npos);
    // One letter is replaced by another, so sizes and offsets in the zip stay right and only the
    // content is wrong.
    bytes[data] = 'F'; // a\x.txt no longer matches its CRC
    WriteFileBytes(folder / "damaged.zip", bytes);
    const IArchiveFileSourceRef source =
        TWcxArchiveFileSource::CreateByArchiveName(holder, folder / "damaged.zip", false);
    ASSERT_TRUE(source);

    auto all = source->CreateTestArchiveOperation(*Pick(source, "\\", {}));
    const auto asked = Run(*all);
    // One question for the whole run, offering skip and abort: the four good entries ask nothing.
    EXPECT_EQ(asked, (std::vector<TFileSourceOperationUIResponses>{{fsourSkip, fsourAbort}}));
    EXPECT_EQ(all->GetResult(), fsorFinished) << "skip goes on";
    std::vector<std::string> errors, tested;
    for (const std::string& line : Lines())
        (line[0] == 'E' ? errors : tested).push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a\\x.txt : "), std::string::npos) << errors[0];
    EXPECT_EQ(tested.size(), 4u) << "dir\\sub\\f.txt, dir\\g.txt, b\\x.txt, readme.txt";

    // The lines of the full test would otherwise be compared along with those of the folder.
    log.Clear();
    // The damaged entry lies under a, outside this selection, so no question may come up.
    auto folderOnly = source->CreateTestArchiveOperation(*Pick(source, "\\", {"dir"}));
    EXPECT_TRUE(Run(*folderOnly).empty());
    const std::string zip = folder / "damaged.zip";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"S Done: Test file integrity " + zip + "\\dir\\sub\\f.txt",
                                                 "S Done: Test file integrity " + zip + "\\dir\\g.txt"}));
}

// A test that could not reach every entry says so: an entry left out for its name, a list that
// breaks off. Neither may look like a whole test.
TEST_F(WcxDeleteTestTest, WhatTheTestCannotReachIsAnErrorLine)
{
    ConfiguredPackerPlugins().Add("tar", 0x5F, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
    zipfamily::TStringSink tar;
    {
        zipfamily::TTarWriter writer(tar);
        // The refused name stands in the middle, so that after.txt proves the test goes on behind
        // it.
        for (const char* name : {"ok.txt", "../escape.txt", "after.txt"})
        {
            zipfamily::TMemoryStream in("data", 4);
            writer.AddFile(name, 1700000000, 4, in);
        }
        writer.Finish();
    }
    WriteFileBytes(folder / "unsafe.tar", tar.bytes);
    // The same tar with the second header damaged: the list ends after the first entry.
    std::string damaged = tar.bytes;
    // A tar entry is a 512-byte header followed by its data padded to 512, so the second header
    // starts at 1024. The flip turns the first character of its name from 0x2E into 0x0E, and the
    // header checksum no longer fits.
    damaged[1024] ^= 0x20;
    WriteFileBytes(folder / "damaged.tar", damaged);
    const struct
    {
        const char* archive;
        const char* error; // the one error line's end
        size_t tested;
    } cases[] = {
        {"unsafe.tar", "..\\escape.txt : not tested: its name would leave the target folder", 2},
        {"damaged.tar", "damaged.tar : the list of entries ends early: Data is bad", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.archive);
        log.Clear();
        const IArchiveFileSourceRef source =
            TWcxArchiveFileSource::CreateByArchiveName(holder, folder / c.archive, false);
        ASSERT_TRUE(source);
        auto test = source->CreateTestArchiveOperation(*Pick(source, "\\", {}));
        const auto asked = Run(*test);
        EXPECT_EQ(asked, (std::vector<TFileSourceOperationUIResponses>{{fsourSkip, fsourAbort}}));
        std::vector<std::string> errors, tested;
        for (const std::string& line : Lines())
            (line[0] == 'E' ? errors : tested).push_back(line);
        ASSERT_EQ(errors.size(), 1u);
        // Only the end of the line is compared, because its beginning holds the path of the test
        // folder.
        EXPECT_EQ(errors[0].substr(errors[0].size() - std::string(c.error).size()), c.error) << errors[0];
        // The unsafe tar still tests ok.txt and after.txt; the damaged one gets no further than
        // ok.txt.
        EXPECT_EQ(tested.size(), c.tested);
    }
}

TEST_F(WcxDeleteTestTest, AnAbortInsideThePluginEndsTheTestQuietly)
{
    // The answer line follows one.txt and applies to it, so the plug-in ends the run before
    // two.txt is reached.
    WriteFileBytes(folder / "t.scr", "entry 1 0 1 0 0 0 0 one.txt\nanswer 21\nentry 1 0 1 0 0 0 0 two.txt\n");
    const IFileSourceRef source(new TWcxArchiveFileSource(
        holder, folder / "t.scr", ProgramFolder() + "testplugins\\scripted_extract.wcx64", 0x5F));
    auto test = source->CreateTestArchiveOperation(*Pick(source, "\\", {}));
    // Unlike a damaged entry, an abort that comes from the plug-in asks no question.
    EXPECT_TRUE(Run(*test).empty());
    EXPECT_TRUE(Lines().empty()) << "no line for one.txt, two.txt never tested";
}

} // namespace
} // namespace filesources
