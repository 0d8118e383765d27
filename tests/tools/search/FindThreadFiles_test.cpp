// The find thread over real folders and through our own packer over tars: the one made by Debian's
// tar for the packer's tests and one with hostile entry names (written by Python's tarfile, which
// stores names as given).
#include "TestData.h"
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/archives/WcxModuleList.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace search
{
namespace
{

using testing_support::ListFolder;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;
using Names = std::vector<std::string>;

// The directory of the running test program with its trailing backslash, so a plug-in's relative
// path can be appended as it is: "C:\bin\tests.exe" gives "C:\bin\". Were there no backslash, npos
// + 1 would wrap to 0 and the result would be empty.
std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1);
}

// Builds the path of a test data file and turns its slashes into backslashes. The names expected
// of an archive then hold a single forward slash, the one between archive and entry, as in
// "debian.tar/stored.txt".
std::string Fixture(const std::string& folder, const std::string& name)
{
    std::string path = std::string(testing_support::SourceDirectory()) + "/tests/data/" + folder + "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Gathers what a search delivers. Nothing is reset between searches, so a test that runs a second
// one clears names and finished itself.
class Collector : public TFindReceiver
{
public:
    Names names;
    int finished = 0;
    int headers = 0;

protected:
    // A search may deliver its results in several batches, so names are appended rather than
    // replaced.
    void AddResults(std::vector<TFindResult>& results) override
    {
        for (const TFindResult& result : results)
        {
            names.push_back(result.Name);
            // The comparison counts as 0 or 1, which leaves headers as the number of results that
            // carry an archive header.
            headers += result.Header != nullptr;
        }
    }
    void SearchFinished() override { ++finished; }
};

// The system's folders, with a stop requested when the first temporary folder is made.
class StoppingSystem final : public TFindFileSystem
{
public:
    // Null leaves the class a plain pass-through to the system's folders.
    TFindReceiver* stopOnTempFolder = nullptr;
    std::unique_ptr<TFindListing> List(const std::string& f) override { return SystemFindFileSystem().List(f); }
    bool GetEntry(const std::string& p, TFindEntry& e) override { return SystemFindFileSystem().GetEntry(p, e); }
    std::string ResolveLinkChain(const std::string& p) override { return SystemFindFileSystem().ResolveLinkChain(p); }
    std::string CreateTempFolder(const std::string& parent) override
    {
        // The stop is requested before the folder exists, yet the folder is still made below. The
        // search therefore holds a real temporary folder when it sees the stop and has to remove
        // it again.
        if (stopOnTempFolder != nullptr)
            stopOnTempFolder->StopSearch();
        return SystemFindFileSystem().CreateTempFolder(parent);
    }
    void RemoveFile(const std::string& p) override { SystemFindFileSystem().RemoveFile(p); }
    void RemoveFolder(const std::string& p) override { SystemFindFileSystem().RemoveFolder(p); }
};

// Each test gets its own folder, record and collector, and runs the search on them through Run.
class FindThreadFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes the test's thread the one that serves the search thread's calls; Run does so with
        // CheckSynchronize.
        rtl::SetMainThread();
        // ConfigDir is global, so the old value is kept here and put back in TearDown for the
        // tests that follow.
        m_configDir = config::ConfigDir;
        config::ConfigDir = folder.Path();
        ::CreateDirectoryW(Wide(folder / "temp").c_str(), nullptr);
        record.FilesMasks = "*";
        // -1 sets no limit on the depth of the folders entered.
        record.SearchDepth = -1;
    }
    void TearDown() override { config::ConfigDir = m_configDir; }

    // Searches with the current record and returns once the collector has been told of the end.
    // The archive module is for a start path that is itself an archive, the packer list for
    // archives met during the walk. Neither is owned here.
    Collector& Run(filesources::TWcxModule* archive = nullptr, filesources::TWCXModuleList* packers = nullptr)
    {
        TFindServices services;
        services.fileSystem = &system;
        services.contentFiles = &SystemContentFiles();
        services.packers = packers;
        services.tempFolder = folder / "temp";
        // The thread object frees itself, so it is not deleted here and not touched after Start.
        auto* thread = new TFindThread(record, services);
        thread->Archive = archive;
        // The receiver has to be set before Start: the loop below waits for its finished count and
        // would otherwise never end.
        thread->SetReceiver(collector);
        thread->Start();
        while (collector.finished == 0)
            rtl::CheckSynchronize(std::chrono::milliseconds(5));
        return collector;
    }

    // Loads the packer on first use, so tests without archives do not need the plug-in. A failed
    // load marks the test as failed but still returns the module.
    filesources::TWcxModule& Packer()
    {
        if (!m_packer.IsLoaded())
        {
            EXPECT_TRUE(m_packer.LoadModule(ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64"));
        }
        return m_packer;
    }

    TestFolder folder;
    TSearchTemplateRec record;
    StoppingSystem system;
    Collector collector;

private:
    std::string m_configDir;
    filesources::TWcxModule m_packer;
};

// The first search goes by name alone, so "*.log" leaves out c.txt. The second goes by content and
// finds "Needle" for "needle", because the record does not ask for matching case.
TEST_F(FindThreadFilesTest, WalksRealFoldersForNamesAndTexts)
{
    ::CreateDirectoryW(Wide(folder / "tree").c_str(), nullptr);
    ::CreateDirectoryW(Wide(folder / "tree\\sub").c_str(), nullptr);
    WriteFileBytes(folder / "tree\\a.log", "the needle\n");
    WriteFileBytes(folder / "tree\\sub\\b.log", "no hay\n");
    WriteFileBytes(folder / "tree\\sub\\c.txt", "Needle too\n");
    record.StartPath = folder / "tree\\";
    record.FilesMasks = "*.log";
    Names names = Run().names;
    // The system does not promise an order for the files of a folder, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{folder / "tree\\a.log", folder / "tree\\sub\\b.log"}));

    collector.names.clear();
    // With finished still at 1, Run would return before the second search had delivered anything.
    collector.finished = 0;
    record.FilesMasks = "*";
    record.IsFindText = true;
    record.FindText = "needle";
    record.TextEncoding = "UTF-8";
    names = Run().names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{folder / "tree\\a.log", folder / "tree\\sub\\c.txt"}));
}

// A start folder or a listed file reached through "..": found and searched through as the folder itself.
TEST_F(FindThreadFilesTest, PathsThroughDotDotAreSearchedAsTheirFolders)
{
    ::CreateDirectoryW(Wide(folder / "tree").c_str(), nullptr);
    ::CreateDirectoryW(Wide(folder / "other").c_str(), nullptr);
    WriteFileBytes(folder / "tree\\a.txt", "the needle\n");
    WriteFileBytes(folder / "tree\\b.txt", "no hay\n");
    // The folder "other" has to exist for this path, but the names expected below no longer
    // contain it or the "..".
    record.StartPath = folder / "other\\..\\tree\\";
    record.FilesMasks = "*";
    record.IsFindText = true;
    record.FindText = "needle";
    record.TextEncoding = "UTF-8";
    EXPECT_EQ(Run().names, (Names{folder / "tree\\a.txt"}));
}

// The first search matches entry names only. The second has to extract entries to read their text,
// which is what could leave files in the temporary folder.
TEST_F(FindThreadFilesTest, AnArchiveIsSearchedThroughItsPackerAndLeavesNoTemporaryFiles)
{
    record.StartPath = Fixture("filesources/archives", "debian.tar");
    record.FilesMasks = "*.txt";
    Run(&Packer());
    EXPECT_EQ(collector.names.size(), 2u);
    EXPECT_EQ(collector.names.at(0), record.StartPath + "/stored.txt");
    EXPECT_EQ(collector.headers, 2);

    collector.names.clear();
    collector.finished = 0;
    record.IsFindText = true;
    record.FindText = "stored bytes";
    record.TextEncoding = "UTF-8";
    EXPECT_EQ(Run(&Packer()).names, (Names{record.StartPath + "/stored.txt"}));
    EXPECT_EQ(ListFolder(folder / "temp\\"), Names{});
}

// The same tar is searched twice, once with a packer that lacks the text search flag and once with
// one that has it. Without the flag only the tar's own bytes are searched, so no entry inside it
// is reported.
TEST_F(FindThreadFilesTest, ArchivesInTheWalkUseOnlyPackersAllowedToSearchText)
{
    ::CreateDirectoryW(Wide(folder / "tree").c_str(), nullptr);
    ASSERT_TRUE(::CopyFileW(Wide(Fixture("filesources/archives", "debian.tar")).c_str(),
                            Wide(folder / "tree\\d.tar").c_str(), FALSE));
    record.StartPath = folder / "tree";
    record.FindInArchives = true;
    record.IsFindText = true;
    record.FindText = "stored bytes";
    record.TextEncoding = "UTF-8";
    const std::string packer = ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64";
    for (const int32_t flags : {0, kPackerSearchText})
    {
        SCOPED_TRACE(flags);
        collector.names.clear();
        collector.finished = 0;
        filesources::TWCXModuleList packers;
        // The extension is registered in capitals while the file is d.tar, so the second pass also
        // needs a match that ignores case.
        packers.Add("TAR", flags, packer);
        // The tar itself holds the text too; its inside comes first.
        const Names expected = flags != 0 ? Names{folder / "tree\\d.tar/stored.txt", folder / "tree\\d.tar"}
                                          : Names{folder / "tree\\d.tar"};
        EXPECT_EQ(Run(nullptr, &packers).names, expected);
    }
}

TEST_F(FindThreadFilesTest, HostileEntryNamesExtractNowhereButTheFreshFolder)
{
    const std::string archive = folder / "hostile.tar";
    // The archive is copied into the test folder so that an entry extracted beside it would change
    // that folder's listing.
    ASSERT_TRUE(::CopyFileW(Wide(Fixture("tools/search", "hostile.tar")).c_str(), Wide(archive).c_str(), FALSE));
    record.StartPath = archive;
    record.IsFindText = true;
    record.FindText = "needle";
    record.TextEncoding = "UTF-8";
    // Taken after the copy, so the archive itself is in both listings.
    const Names before = ListFolder(folder.Path());
    Run(&Packer());
    EXPECT_EQ(collector.names.size(), 4u) << "every entry holds the text, whatever its name";
    EXPECT_EQ(ListFolder(folder.Path()), before);
    EXPECT_TRUE(ListFolder(folder / "temp\\").empty());
}

TEST_F(FindThreadFilesTest, AStopAbortsTheExtractionThroughTheCallbacks)
{
    record.StartPath = Fixture("filesources/archives", "debian.tar");
    record.IsFindText = true;
    // No entry is to match this text, so a name among the results can only come from an entry that
    // was not extracted.
    record.FindText = "no such text";
    record.TextEncoding = "UTF-8";
    // The stop comes when the temporary folder is made, before the first entry is extracted into
    // it.
    system.stopOnTempFolder = &collector;
    Run(&Packer());
    // The first entry's extraction was aborted, and an entry that could not be extracted is reported.
    EXPECT_EQ(collector.names, (Names{record.StartPath + "/stored.txt"}));
    EXPECT_EQ(collector.CurrentDir(), "Finished");
    EXPECT_TRUE(ListFolder(folder / "temp\\").empty());
}

TEST_F(FindThreadFilesTest, TheProgramsServicesFollowTheInstalledSettings)
{
    config::TMainSettings settings;
    settings.fileOperationsBufferSize = 4096;
    settings.fileOperationsUseMmapInSearch = true;
    settings.logOptions = kLogErrors;
    // The address is kept, not a copy, which is why the change to logOptions further down shows in
    // the next services.
    SetFindSettings(&settings);
    TFindServices services = ProgramFindServices();
    EXPECT_EQ(services.content.BufferSize, 4096);
    EXPECT_TRUE(services.content.UseMmapInSearch);
    EXPECT_EQ(services.logOptions, kLogErrors);
    EXPECT_EQ(services.packers, &filesources::ConfiguredPackerPlugins());
    settings.logOptions = 0; // read as each search starts
    EXPECT_EQ(ProgramFindServices().logOptions, 0);
    // The settings are a local variable, so the global pointer has to be cleared before they go
    // out of scope.
    SetFindSettings(nullptr);
}

} // namespace
} // namespace search
