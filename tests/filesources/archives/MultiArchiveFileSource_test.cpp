// Archives as file sources over our console archiver (testarc.exe), configured in a "multiarc.ini" of
// the test, over zips Debian's zip made: the operations a set of templates offers, the listing and the
// folders it implies, the class functions, the expansion of a selection, statistics and execute.
// clang-format off
// Before <windows.h>, whose GetClassName macro it would meet.
#include "filesources/FileSourceUtil.h"
// clang-format on
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "MultiArcTestConfig.h"
#include "TestArchiver.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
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

using archivestest::Fixture;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// One listing line in the form the format reads.
std::string Line(const std::string& name, const std::string& date = "2024-03-05 06:07", int size = 7)
{
    char line[256];
    snprintf(line, sizeof line, "%-40s %12d %12d %s", name.c_str(), size, size, date.c_str());
    return line;
}

// "-out:" text of a listing with these lines after the start marker; without `end` the archiver's
// exit code counts (an end marker stops it, which is no failure).
std::string Listing(const std::vector<std::string>& lines, bool end = true)
{
    std::string text = "-----\\r\\n";
    for (const std::string& line : lines)
    {
        for (const char c : line)
            text += c == '\\' ? std::string("\\\\") : std::string(1, c);
        text += "\\r\\n";
    }
    return end ? text + "-----\\r\\n" : text;
}

// A local source as the file system's: archives open only from such a source.
class TDirectHolder : public TLocalFileSource
{
public:
    TDirectHolder()
        : TLocalFileSource("TDirectHolder")
    {
    }
    TFileSourceProperties GetProperties() const override { return {fspDirectAccess}; }
};

class MultiArchiveFileSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        ConfiguredArchivers.Clear();
    }
    void TearDown() override { ConfiguredArchivers.Clear(); }

    // Our archiver in the test's "multiarc.ini" with every template; `extra` overrides or adds keys.
    void Configure(const std::vector<std::string>& extra)
    {
        std::vector<std::string> keys = {"List=%P -nUTF8%OU -dirslash l -- %AQ", "Extract=%P x -- %AQ @%LQU",
                                         "Test=%P t -- %AQ @%LQU", "Delete=%P d -- %AQ @%LQU", "Add=%P a -- %AQ @%LQU"};
        keys.insert(keys.end(), extra.begin(), extra.end());
        archivestest::ConfigureTestArchiver(folder / "multiarc.ini", keys);
    }
    const TMultiArcItem& Item(int index = 0) { return *ConfiguredArchivers.GetItem(index); }
    // A copy of a fixture under `name` in the test's folder.
    std::string Copy(const std::string& fixture, const std::string& name)
    {
        WriteFileBytes(folder / name, ReadFileBytes(fixture));
        return folder / name;
    }
    IFileSourceRef Open(const std::string& archive)
    {
        return IFileSourceRef(new TMultiArchiveFileSource(holder, archive, Item()));
    }
    static std::vector<std::string> Names(const IFileSourceRef& source, const std::string& path)
    {
        std::vector<std::string> names;
        const std::unique_ptr<TFiles> files = source->GetFiles(path);
        for (int i = 0; files && i < files->GetCount(); ++i)
            names.push_back((*files)[i]->GetName() + ((*files)[i]->IsDirectory() ? "\\" : ""));
        return names;
    }
    static const TFile* Find(const TFiles& files, const std::string& name)
    {
        for (const TFile* file : files)
            if (file->GetName() == name)
                return file;
        return nullptr;
    }

    TestFolder folder;
    IFileSourceRef holder{new THolder};
};

TEST_F(MultiArchiveFileSourceTest, OperationsFollowTheTemplates)
{
    struct Case
    {
        std::vector<std::string> keys;
        std::vector<TFileSourceOperationType> offered;
        std::vector<TFileSourceOperationType> absent;
    };
    const std::vector<Case> cases = {
        {{"Test=", "Delete=", "Add="},
         {fsoList, fsoCalcStatistics, fsoCopyOut, fsoExecute},
         {fsoCopyIn, fsoDelete, fsoTestArchive}},
        {{}, {fsoList, fsoCopyIn, fsoCopyOut, fsoDelete, fsoTestArchive, fsoExecute}, {}},
        {{"List=", "Extract=", "Test=", "Delete=", "Add="},
         {fsoExecute},
         {fsoList, fsoCalcStatistics, fsoCopyOut, fsoCopyIn}},
        {{"List=", "Flags=1"}, {fsoList, fsoCalcStatistics, fsoExecute}, {}},
    };
    const std::string archive = Copy(Fixture("implied.zip"), "a.tza");
    for (const Case& c : cases)
    {
        Configure(c.keys);
        const TFileSourceOperationTypes types = Open(archive)->GetOperationsTypes();
        for (const TFileSourceOperationType type : c.offered)
            EXPECT_TRUE(types.Contains(type)) << c.keys.size() << " " << type;
        for (const TFileSourceOperationType type : c.absent)
            EXPECT_FALSE(types.Contains(type)) << c.keys.size() << " " << type;
    }
}

TEST_F(MultiArchiveFileSourceTest, HiddenArchiveIsOneEntryWithoutAListing)
{
    Configure({"List=", "Flags=1", "Extension=gz"});
    const std::string archive = Copy(Fixture("multiarc\\data.gz"), "data.gz");
    const IFileSourceRef source = Open(archive);
    const std::unique_ptr<TFiles> files = source->GetFiles("\\");
    ASSERT_EQ(files->GetCount(), 1);
    const TFile& data = *(*files)[0];
    EXPECT_EQ(data.GetName(), "data");
    EXPECT_FALSE(data.GetSizeProperty()->IsValid());
    EXPECT_EQ(data.GetCompressedSize(), static_cast<int64_t>(ReadFileBytes(archive).size()));
}

TEST_F(MultiArchiveFileSourceTest, ListingImpliesFoldersAndNamesFollowTheReadRule)
{
    Configure({});
    const std::string archive = Copy(Fixture("implied.zip"), "implied.tza");
    const IFileSourceRef source = Open(archive);
    EXPECT_EQ(Names(source, "\\"), (std::vector<std::string>{"dir\\", "a\\"}));
    EXPECT_EQ(Names(source, "\\a\\"), (std::vector<std::string>{"..\\", "d.txt", "b\\"}));
    EXPECT_EQ(Names(source, "\\a\\b\\"), (std::vector<std::string>{"..\\", "c.txt"}));

    // The implied folders carry the archive's own time.
    TArchiveFileRecord record;
    ASSERT_TRUE(ReadArchiveFileRecord(archive, record));
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    const TFile* a = Find(*root, "a");
    ASSERT_TRUE(a);
    const rtl::TDateTime archiveTime = foundation::FileTimeToDateTime(record.lastWriteTime);
    EXPECT_NEAR(a->GetModificationTime(), archiveTime, 1.0 / 86400);

    for (const auto& [path, expected] : std::vector<std::pair<std::string, bool>>{{"\\", true},
                                                                                  {"\\a\\", true},
                                                                                  {"\\a\\b", true},
                                                                                  {"\\dir\\", true},
                                                                                  {"\\A\\", false},
                                                                                  {"\\a\\d.txt\\", false},
                                                                                  {"\\x\\", false},
                                                                                  {"", false}})
        EXPECT_EQ(source->SetCurrentWorkingDirectory(path), expected) << path;

    // A listing that names ".." or "." parts: the first never reaches the panel, the second is dropped.
    Configure({"List=%P \"-out:" +
               Listing({Line("..\\evil.txt"), Line("a\\..\\..\\x.txt"), Line(".\\b\\.\\c.txt"), Line("dir\\")}) +
               "\" l -- %AQ"});
    const IFileSourceRef lying = Open(archive);
    EXPECT_EQ(Names(lying, "\\"), (std::vector<std::string>{"dir\\", "b\\"}));
    EXPECT_EQ(Names(lying, "\\b\\"), (std::vector<std::string>{"..\\", "c.txt"}));
}

TEST_F(MultiArchiveFileSourceTest, ImpossibleDatesAndFailedListings)
{
    const std::string archive = Copy(Fixture("implied.zip"), "x.tza");
    Configure({"List=%P \"-out:" +
               Listing({Line("bad.txt", "2024-13-40 06:07"), Line("zero.txt", "2024-00-05 06:07")}, false) +
               "\" -e2 l -- %AQ"});
    {
        const IFileSourceRef source = Open(archive);
        const std::unique_ptr<TFiles> files = source->GetFiles("\\");
        ASSERT_EQ(files->GetCount(), 2) << "a failed listing with entries keeps them";
        for (const TFile* file : *files)
            EXPECT_FALSE(file->GetModificationTimeProperty()->IsValid()) << file->GetName();
    }
    for (const std::string& list : {std::string("%P \"-out:" + Listing({}, false) + "\" -e2 l -- %AQ"),
                                    std::string("%P -crash \"-out:" + Listing({}, false) + "\" l -- %AQ")})
    {
        Configure({"List=" + list});
        try
        {
            Open(archive);
            ADD_FAILURE() << list;
        }
        catch (const EFileSourceException& error)
        {
            EXPECT_EQ(error.Message(), "Cannot open existing file");
        }
    }
}

TEST_F(MultiArchiveFileSourceTest, AnArchiveThatExistsButDoesNotOpenIsNoEmptyArchive)
{
    Configure({});
    const std::string archive = Copy(Fixture("implied.zip"), "locked.tza");
    const HANDLE locked = ::CreateFileW(Wide(archive).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_THROW(Open(archive), EFileSourceException);
    ::CloseHandle(locked);
    // A missing archive is one being made: empty, no error.
    const IFileSourceRef fresh = Open(folder / "new.tza");
    EXPECT_TRUE(Names(fresh, "\\").empty());
}

TEST_F(MultiArchiveFileSourceTest, ClassFunctionsFindTheArchiver)
{
    const std::string log = folder / "debug.log";
    foundation::TRVLogger& logger = foundation::TRVLogger::Instance();
    const std::string previousLog = logger.FileName();
    ASSERT_TRUE(logger.SetFileName(log));
    Configure({"ID=50 4B 03 04", "IDPos=0"});
    const std::string blob = Copy(Fixture("implied.zip"), "blob.bin");
    EXPECT_FALSE(TMultiArchiveFileSource::CheckAddonByName(blob));
    const IArchiveFileSourceRef byContent = TMultiArchiveFileSource::CreateByArchiveContent(holder, blob);
    ASSERT_TRUE(byContent);
    EXPECT_EQ(Names(byContent, "\\").size(), 2u);
    EXPECT_TRUE(TMultiArchiveFileSource::CreateByArchiveType(holder, blob, "tza", false));
    EXPECT_FALSE(TMultiArchiveFileSource::CreateByArchiveType(holder, blob, "zip", false));
    logger.SetFileName(previousLog);
    EXPECT_NE(ReadFileBytes(log).find("Found registered addon \"Test archiver\" for archive " + blob),
              std::string::npos);

    // Shown as normal files: found by name, opened by name only when hidden ones are asked for.
    Configure({"Flags=2"});
    const std::string named = Copy(Fixture("implied.zip"), "named.tza");
    EXPECT_TRUE(TMultiArchiveFileSource::CheckAddonByName(named));
    EXPECT_FALSE(TMultiArchiveFileSource::CreateByArchiveName(holder, named, false));
    EXPECT_TRUE(TMultiArchiveFileSource::CreateByArchiveName(holder, named, true));
    EXPECT_TRUE(TMultiArchiveFileSource::CreateByArchiveContent(holder, named));
    // Disabled: never.
    Configure({"Enabled=0"});
    EXPECT_FALSE(TMultiArchiveFileSource::CheckAddonByName(named));
    EXPECT_FALSE(TMultiArchiveFileSource::CreateByArchiveName(holder, named, true));
}

TEST_F(MultiArchiveFileSourceTest, PackerPluginsComeFirst)
{
    Configure({"Extension=zip"});
    ConfiguredPackerPlugins().Clear();
    ConfiguredPackerPlugins().Add("zip", 0x5F, archivestest::ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
    ClearArchiveBackEnds();
    RegisterWcxArchiveBackEnd();
    RegisterMultiArchiveBackEnd();
    const std::string zip = Copy(Fixture("implied.zip"), "both.zip");
    const std::string tza = Copy(Fixture("implied.zip"), "ours.tza");
    const IFileSourceRef local(new TDirectHolder);
    const IArchiveFileSourceRef plugin = GetArchiveFileSourceForPath(local, zip, "", false, false);
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->IsClass(TFileSourceClass::Of<TWcxArchiveFileSource>()));
    Configure({});
    const IArchiveFileSourceRef ours = GetArchiveFileSourceForPath(local, tza, "", false, false);
    ASSERT_TRUE(ours);
    EXPECT_TRUE(ours->IsClass(TFileSourceClass::Of<TMultiArchiveFileSource>()));
    ClearArchiveBackEnds();
    ConfiguredPackerPlugins().Clear();
}

TEST_F(MultiArchiveFileSourceTest, FillAndCountExpandsASelection)
{
    Configure({});
    const std::string archive = Copy(Fixture("multiarc\\masks.zip"), "masks.tza");
    const IFileSourceRef source = Open(archive);
    auto& multi = dynamic_cast<TMultiArchiveFileSource&>(*source.Get());
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    TFiles selection("\\");
    selection.Add(Find(*root, "a")->Clone());
    selection.Add(Find(*root, "top.txt")->Clone());

    const auto names = [](const TFiles& files)
    {
        std::vector<std::string> list;
        for (const TFile* file : files)
            list.push_back(file->GetFullPath());
        return list;
    };
    std::unique_ptr<TFiles> expanded;
    int64_t count = 0, size = 0;
    multi.FillAndCount("*.txt", selection, false, expanded, count, size);
    EXPECT_EQ(names(*expanded), (std::vector<std::string>{"a\\b\\c.txt", "a\\e.txt", "top.txt"}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(size, 7 + 7 + 4);
    EXPECT_EQ(expanded->GetPath(), "\\");

    multi.FillAndCount("*.*", selection, true, expanded, count, size);
    EXPECT_EQ(names(*expanded),
              (std::vector<std::string>{"a\\b\\c.txt", "a\\b\\d.doc", "a\\e.txt", "top.txt", "a\\b", "a"}));
    EXPECT_EQ(count, 6) << "folders counted, the selected one too";
    multi.FillAndCount("*", selection, false, expanded, count, size);
    EXPECT_EQ(count, 4);
}

TEST_F(MultiArchiveFileSourceTest, StatisticsCountUndatedEntriesWithoutWideningTheTimes)
{
    const std::string archive = Copy(Fixture("implied.zip"), "s.tza");
    Configure({"List=%P \"-out:" +
               Listing({Line("f\\old.txt", "2020-01-02 03:04", 10), Line("f\\undated.txt", "0000-00-00 00:00", 5),
                        Line("f\\new.txt", "2022-01-02 03:04", 1), Line("f\\g\\", "2021-01-01 00:00", 0)}) +
               "\" l -- %AQ"});
    const IFileSourceRef source = Open(archive);
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    auto operation = source->CreateCalcStatisticsOperation(*root);
    archivestest::RunAnswering(*operation);
    const auto statistics = static_cast<TMultiArchiveCalcStatisticsOperation&>(*operation).RetrieveStatistics();
    EXPECT_EQ(statistics.Files, 3);
    EXPECT_EQ(statistics.Directories, 2);
    EXPECT_EQ(statistics.Size, 16);
    EXPECT_DOUBLE_EQ(statistics.OldestFile, rtl::EncodeDate(2020, 1, 2) + (3 * 60 + 4) / 1440.0);
    EXPECT_DOUBLE_EQ(statistics.NewestFile, rtl::EncodeDate(2022, 1, 2) + (3 * 60 + 4) / 1440.0);
}

TEST_F(MultiArchiveFileSourceTest, ExecuteAnswersByMaskOrByTheEntryDialog)
{
    Configure({});
    const std::string archive = Copy(Fixture("implied.zip"), "e.tza");
    const IFileSourceRef source = Open(archive);
    const std::string masks = "*.exe;*.com";
    SetAutoExtractOpenMask(&masks);
    std::vector<std::string> shown;
    SetShowPackInfo(
        [&shown](const IFileSourceRef&, const TFile& file)
        {
            shown.push_back(file.GetName());
            return fseorNotRun; // what Escape answers
        });
    TFile setup("\\");
    setup.SetName("setup.exe");
    const auto run = [&](const char* verb)
    {
        auto operation = source->CreateExecuteOperation(setup, "\\", verb);
        archivestest::RunAnswering(*operation);
        return static_cast<TFileSourceExecuteOperation&>(*operation).ExecuteResult;
    };
    EXPECT_EQ(run(""), fseorCopyOutAndRun);
    EXPECT_TRUE(shown.empty()) << "unasked";
    EXPECT_EQ(run("properties"), fseorNotRun);
    EXPECT_EQ(shown, std::vector<std::string>{"setup.exe"});
    SetShowPackInfo({});
    SetAutoExtractOpenMask(nullptr);
}

} // namespace
} // namespace filesources
