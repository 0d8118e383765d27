// Archives as file sources over packer plug-ins: our zip packer on archives Debian's zip made, and
// the scripted packer for the names and answers no real archive holds.
#include "ArchiveTestPaths.h"
#include "TestData.h"
#include "digests/FakePasswordStore.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Fixture;
using archivestest::ProgramFolder;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

std::string ZipPacker()
{
    return ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64";
}

// This packer reads the archive file itself as a script, so a test writes the entries it wants as
// lines of text.
std::string ScriptedPacker()
{
    return ProgramFolder() + "testplugins\\scripted_wide.wcx64";
}

// The least that can serve as the source an archive lies in; the tests pass it on and ask nothing
// of it.
class THolder : public TLocalFileSource
{
public:
    THolder()
        : TLocalFileSource("THolder")
    {
    }
};

// What the tests compare of a listed file. The defaulted equality lets whole listings be checked
// at once, order included.
struct Shown
{
    std::string name;
    std::string path;
    bool folder;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << shown.path << shown.name << (shown.folder ? "\\" : "");
}

class WcxArchiveFileSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The operations reload their sources on the main thread: the test's.
        rtl::SetMainThread();
        ConfiguredPackerPlugins().Clear();
    }
    void TearDown() override { ConfiguredPackerPlugins().Clear(); }

    // The new name may carry another extension, which is how a zip comes to be called x.dat.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    std::string CopyFixture(const std::string& name, const std::string& as)
    {
        const std::string target = folder / as;
        EXPECT_TRUE(::CopyFileW(Wide(Fixture(name)).c_str(), Wide(target).c_str(), FALSE));
        return target;
    }

    // Runs the list operation on the calling thread and keeps its order. The flat view has to be
    // set before Execute, and the files are taken out of the operation afterwards.
    static std::vector<Shown> List(const IArchiveFileSourceRef& source, const std::string& path, bool flat = false)
    {
        std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(path);
        auto& list = dynamic_cast<TFileSourceListOperation&>(*operation);
        list.SetFlatView(flat);
        list.Execute();
        const std::unique_ptr<TFiles> files = list.ReleaseFiles();
        std::vector<Shown> shown;
        for (int i = 0; i < files->GetCount(); ++i)
            shown.push_back({(*files)[i]->GetName(), (*files)[i]->GetPath(), (*files)[i]->IsDirectory()});
        return shown;
    }

    // The result points into the given list and is valid only while that list lives. It is the
    // first match, or null when there is none.
    static const TFile* Find(const TFiles& files, const std::string& name)
    {
        for (int i = 0; i < files.GetCount(); ++i)
            if (files[i]->GetName() == name)
                return files[i];
        return nullptr;
    }

    // What the file sources' error service was given while the object lives.
    struct TShownErrors
    {
        // The old handler is saved before it is replaced. Objects of this type may nest: the inner
        // one alone receives the errors, and its destructor hands the service back to the outer
        // one. The handler holds a pointer to this object, so the object must stay where it was
        // created.
        TShownErrors()
            : m_saved(FileSourceUtilServices().showError)
        {
            FileSourceUtilServices().showError = [this](const std::string& text) { texts.push_back(text); };
        }
        ~TShownErrors() { FileSourceUtilServices().showError = m_saved; }
        std::vector<std::string> texts;

    private:
        std::function<void(const std::string&)> m_saved;
    };

    TestFolder folder;
    IFileSourceRef holder{new THolder};
};

TEST_F(WcxArchiveFileSourceTest, FoldersTheNamesOnlyImplyAreShownWithTheArchiveDate)
{
    ConfiguredPackerPlugins().Add("zip", 0x5F, ZipPacker());
    // The archive is copied because the test later overwrites it.
    const std::string zip = CopyFixture("implied.zip", "implied.zip");
    const IArchiveFileSourceRef source = TWcxArchiveFileSource::CreateByArchiveName(holder, zip, false);
    ASSERT_TRUE(source);

    const std::vector<Shown> root = List(source, "\\");
    EXPECT_EQ(root.size(), 2u) << "a and dir, no \"..\" at the root";
    const std::unique_ptr<TFiles> files = source->GetFiles("\\");
    const TFile* a = Find(*files, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetAttributes(), 0x30u);
    const TFile* dir = Find(*files, "dir");
    ASSERT_NE(dir, nullptr);
    EXPECT_TRUE(dir->IsDirectory());
    // The made-up folder carries the archive file's own time.
    FILETIME written{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(Wide(zip).c_str(), GetFileExInfoStandard, &data));
    written = data.ftLastWriteTime;
    // FILETIME comes in two 32-bit halves, joined here into the 64-bit count that the header
    // takes.
    const uint64_t fileTime = (uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime;
    // The expected value goes through the header's own conversion, so the comparison is about
    // which time was used and not about rounding.
    TWCXHeader probe;
    probe.MfileTime = fileTime;
    EXPECT_DOUBLE_EQ(a->GetModificationTimeProperty()->GetValue(), probe.DateTime());

    // Below the root the listing starts with the parent entry, and the folder b appears though
    // only the name of c.txt implies it.
    EXPECT_EQ(List(source, "\\a\\"),
              (std::vector<Shown>{{"..", "\\a\\", true}, {"d.txt", "\\a\\", false}, {"b", "\\a\\", true}}));
    EXPECT_EQ(List(source, "\\a\\", true),
              (std::vector<Shown>{{"..", "\\a\\", true}, {"c.txt", "\\a\\b\\", false}, {"d.txt", "\\a\\", false}}));
    EXPECT_EQ(List(source, "\\a\\b\\"), (std::vector<Shown>{{"..", "\\a\\b\\", true}, {"c.txt", "\\a\\b\\", false}}));
    // An implied folder can be entered like a real one; a path that no entry implies is refused.
    EXPECT_TRUE(source->SetCurrentWorkingDirectory("\\dir\\"));
    EXPECT_FALSE(source->SetCurrentWorkingDirectory("\\nothing\\"));

    // Replaced on disk: the next listing reads the new archive.
    ASSERT_TRUE(::CopyFileW(Wide(Fixture("debian.zip")).c_str(), Wide(zip).c_str(), FALSE));
    // The same source object is asked again, without a reload call. stored.txt cannot come from
    // the old list, which had only a and dir at its root.
    const std::vector<Shown> replaced = List(source, "\\");
    EXPECT_NE(std::find(replaced.begin(), replaced.end(), Shown{"stored.txt", "\\", false}), replaced.end());
}

TEST_F(WcxArchiveFileSourceTest, HostileNamesNeverBecomeFoldersAndUnknownValuesStayInvalid)
{
    ConfiguredPackerPlugins().Add("txt", 0, ScriptedPacker());
    const std::string script = folder / "hostile.txt";
    // Three names climb with a ".." part and are refused. Of the others, .\x\\.\y.txt becomes
    // x\y.txt, \abs.txt becomes abs.txt and /x/z.txt becomes x\z.txt, while .\. leaves nothing to
    // show. unknown.bin gives 0xFFFFFFFF twice where known.bin gives 7 and 0.
    WriteFileBytes(script, "entry 1 0 5 0 1 0 0 ..\\evil.txt\n"
                           "entry 1 0 5 0 1 0 0 a\\..\\..\\b.txt\n"
                           "entry 1 0 5 0 1 0 0 .\\x\\\\.\\y.txt\n"
                           "entry 1 0 5 0 1 0 0 \\abs.txt\n"
                           "entry 1 0 5 0 1 0 0 /x/z.txt\n"
                           "entry 0 0 0 0 1 0 0 dir\\\n"
                           "entry 1 0 5 0 1 0 0 ..\n"
                           "entry 1 0 5 0 1 0 0 .\\.\n"
                           "entry 4 0 0xFFFFFFFF 0xFFFFFFFF 0 0 0 dir\\unknown.bin\n"
                           "entry 4 0 7 0 0 0 0 dir\\known.bin\n");
    // Must be in place before the archive is opened, since the refused names are reported during
    // opening.
    TShownErrors shown;
    const IArchiveFileSourceRef source = TWcxArchiveFileSource::CreateByArchiveName(holder, script, false);
    ASSERT_TRUE(source);
    // Each refused name is told, once; "." entries are the archive's own folder and lose nothing.
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], script + ": entries left out for names that would leave the target folder: "
                                       "\"..\\evil.txt\", \"a\\..\\..\\b.txt\", \"..\"");
    source->ReloadPath("\\");
    EXPECT_EQ(shown.texts.size(), 1u) << "a reload that finds the same stays quiet";
    // x stands once although two entries with different separators imply it, and dir once although
    // it has an entry of its own and two files below it.
    EXPECT_EQ(List(source, "\\"),
              (std::vector<Shown>{{"abs.txt", "\\", false}, {"dir", "\\", true}, {"x", "\\", true}}));
    EXPECT_EQ(List(source, "\\x\\"),
              (std::vector<Shown>{{"..", "\\x\\", true}, {"y.txt", "\\x\\", false}, {"z.txt", "\\x\\", false}}));
    // The flat view reaches entries at every depth, so a "..", a "." or an empty part left in some
    // path would turn up here.
    for (const Shown& shown : List(source, "\\", true))
    {
        EXPECT_EQ(shown.path.find("\\..\\"), std::string::npos) << shown;
        EXPECT_EQ(shown.path.find("\\.\\"), std::string::npos) << shown;
        EXPECT_EQ(shown.path.find("\\\\"), std::string::npos) << shown;
    }

    const std::unique_ptr<TFiles> files = source->GetFiles("\\dir\\");
    const TFile* unknown = Find(*files, "unknown.bin");
    ASSERT_NE(unknown, nullptr);
    // The size has to be marked as unknown; taken as a number it would be an enormous one and
    // spoil the sum below.
    EXPECT_FALSE(unknown->GetSizeProperty()->IsValid());
    EXPECT_FALSE(unknown->GetModificationTimeProperty()->IsValid());
    EXPECT_TRUE(Find(*files, "known.bin")->GetSizeProperty()->IsValid());

    // Statistics add only the known sizes.
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    // The selection holds only dir, so the files at the root and below x stay out of the count.
    TFiles dirOnly("\\");
    for (int i = 0; i < root->GetCount(); ++i)
        if ((*root)[i]->GetName() == "dir" && dirOnly.GetCount() == 0)
            dirOnly.Add((*root)[i]->Clone());
    std::unique_ptr<TFileSourceOperation> operation = source->CreateCalcStatisticsOperation(dirOnly);
    auto& statistics = dynamic_cast<TFileSourceCalcStatisticsOperation&>(*operation);
    statistics.Execute();
    const TFileSourceCalcStatisticsOperationStatistics counted = statistics.RetrieveStatistics();
    EXPECT_EQ(counted.Directories, 1);
    // unknown.bin counts as a file but adds nothing to the size, which stays at the 7 of
    // known.bin.
    EXPECT_EQ(counted.Files, 2);
    EXPECT_EQ(counted.Size, 7);
}

TEST_F(WcxArchiveFileSourceTest, ReadingStopsAtTheFirstFailingAnswer)
{
    ConfiguredPackerPlugins().Add("txt", 0, ScriptedPacker());
    const std::string script = folder / "broken.txt";
    // The code line stands between the entries, so first.txt is kept and second.txt is never read.
    WriteFileBytes(script, "entry 1 0 5 0 1 0 0 first.txt\ncode 12\nentry 1 0 5 0 1 0 0 second.txt\n");
    // Any code but 0 ends the list, the end code and errors alike; an error says that the list is short.
    TShownErrors shown;
    const IArchiveFileSourceRef source = TWcxArchiveFileSource::CreateByArchiveName(holder, script, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(List(source, "\\"), (std::vector<Shown>{{"first.txt", "\\", false}}));
    // The archive still opens with its short list; the message is what tells it apart from a
    // complete one.
    EXPECT_EQ(shown.texts,
              (std::vector<std::string>{script + ": the list of entries ends early with an error: Data is bad"}));
    WriteFileBytes(script, "entry 1 0 5 0 1 0 0 first.txt\n");
    // Takes the error service over from shown, so what the second opening reports lands here
    // alone.
    TShownErrors quiet;
    ASSERT_TRUE(TWcxArchiveFileSource::CreateByArchiveName(holder, script, false));
    EXPECT_TRUE(quiet.texts.empty()) << "the end code is no error";
}

TEST_F(WcxArchiveFileSourceTest, AListThatNeverEndsStopsAtTheCapWithTheArchiveNamed)
{
    ConfiguredPackerPlugins().Add("txt", 0, ScriptedPacker());
    // The cap applies to the whole process and the call returns the former one, which is put back
    // at the end. 1000 keeps the endless list short enough for a test.
    const size_t saved = SetMaxWcxArchiveEntries(1000);
    // Rejected names count too: they take no memory, but would keep the reader going for ever.
    for (const char* name : {"same.txt", "..\\evil.txt"})
    {
        const std::string script = folder / "endless.txt";
        // The last line makes the packer hand out entries without end, so only the cap can stop
        // the reading.
        WriteFileBytes(script, std::string("entry 1 0 5 0 1 0 0 ") + name + "\nforever\n");
        try
        {
            // The list is read while the source is being created, so the error comes from this
            // call and no source is returned.
            TWcxArchiveFileSource::CreateByArchiveName(holder, script, false);
            ADD_FAILURE() << name << ": no error";
        }
        catch (const EFileSourceException& error)
        {
            EXPECT_NE(error.Message().find(script), std::string::npos) << error.Message();
        }
    }
    // The checks in the loop do not leave the test when they fail, so the old cap is restored in
    // those cases too.
    SetMaxWcxArchiveEntries(saved);
}

TEST_F(WcxArchiveFileSourceTest, ChoosingAPacker)
{
    const std::string zip = CopyFixture("implied.zip", "x.zip");
    // The same zip under an extension that no row configures: its name leads to no packer, only a
    // given type or the content can.
    const std::string dat = CopyFixture("implied.zip", "x.dat");
    const std::string broken = folder / "broken.zip";
    WriteFileBytes(broken, "not a zip at all");
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> entries; // extension, flags; "-" a disabled zip
        const char* how;                                      // name, type, hidden type, content
        std::string archive;
        bool found;
    };
    // Neighbouring rows differ in one thing, so a failure points to one rule. With 256 an entry is
    // passed over by name and by type unless hidden ones are asked for; with 64 it may be tried by
    // content, and without it x.dat is not recognised.
    const std::vector<Case> cases = {
        {"by name", {{"zip", 0}}, "name", zip, true},
        {"no entry for the extension", {{"rar", 0}}, "name", zip, false},
        {"disabled entries are skipped", {{"-", 0}}, "name", zip, false},
        {"by type", {{"zip", 0}}, "type", dat, true},
        {"hidden by type", {{"zip", 256}}, "type", dat, false},
        {"hidden by type when asked", {{"zip", 256}}, "hidden type", dat, true},
        {"hidden by name", {{"zip", 256}}, "name", zip, false},
        {"by content", {{"zip", 64}}, "content", dat, true},
        {"not by content without the flag", {{"zip", 0}}, "content", dat, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConfiguredPackerPlugins().Clear();
        for (const auto& [extension, flags] : c.entries)
        {
            // The disabled entry is still registered under zip, so that row tests the switch and
            // not a missing extension.
            const bool disabled = std::string(extension) == "-";
            ConfiguredPackerPlugins().Add(disabled ? "zip" : extension, flags, !disabled, ZipPacker());
        }
        const std::string how = c.how;
        IArchiveFileSourceRef source;
        // One call asks for "ZIP" while the entry says "zip": the type is matched without regard
        // to case.
        if (how == "name")
            source = TWcxArchiveFileSource::CreateByArchiveName(holder, c.archive, false);
        else if (how == "type")
            source = TWcxArchiveFileSource::CreateByArchiveType(holder, c.archive, "ZIP", false);
        else if (how == "hidden type")
            source = TWcxArchiveFileSource::CreateByArchiveType(holder, c.archive, "zip", true);
        else
            source = TWcxArchiveFileSource::CreateByArchiveContent(holder, c.archive);
        // When no packer applies the result is a null source, not an exception.
        EXPECT_EQ(static_cast<bool>(source), c.found);
        if (source)
        {
            // A source that was found must also be readable: the fixture shows a and dir at its
            // root, under either file name.
            EXPECT_EQ(List(source, "\\").size(), 2u);
        }
    }

    // A matched name that fails to open is not asked by content again; when no other packer takes it,
    // the user hears why it could not be read, with the archive's name.
    ConfiguredPackerPlugins().Clear();
    // This entry fits broken.zip by name and also allows detection by content, so both ways could
    // claim the file.
    ConfiguredPackerPlugins().Add("zip", 64, ZipPacker());
    try
    {
        TWcxArchiveFileSource::CreateByArchiveContent(holder, broken);
        ADD_FAILURE() << "an unreadable archive says nothing";
    }
    catch (const EWcxModuleException& error)
    {
        EXPECT_EQ(error.Message(), broken + ": Archive format unknown");
    }
    // The same entry is still configured, so the missing file alone makes the difference between
    // the exception and a null result.
    EXPECT_FALSE(TWcxArchiveFileSource::CreateByArchiveContent(holder, folder / "none.zip")) << "no file, no error";

    ConfiguredPackerPlugins().Clear();
    // The entry matches the archive's extension, but its library does not exist. That is raised as
    // an error of its own and is not treated as if no packer had been found.
    ConfiguredPackerPlugins().Add("zip", 0, folder / "missing.wcx64");
    try
    {
        TWcxArchiveFileSource::CreateByArchiveName(holder, zip, false);
        ADD_FAILURE() << "a missing library loads";
    }
    catch (const EModuleNotLoadedException& error)
    {
        EXPECT_EQ(error.Message(), "Cannot load WCX module " + (folder / "missing.wcx64"));
    }
}

// An archive that exists and cannot be read is reported where the user chose it, by name and
// content alike, with its name and the packer's reason; nothing is opened.
TEST_F(WcxArchiveFileSourceTest, AnArchiveThatCannotBeReadIsReportedThroughTheErrorService)
{
    ConfiguredPackerPlugins().Add("zip", 0x5F, ZipPacker());
    // GetArchiveFileSourceForPath reaches the packers through the registered back ends, which is
    // why they are cleared again at the end of the test.
    RegisterWcxArchiveBackEnd();
    const IFileSourceRef fileSystem(TFileSystemFileSource::GetSharedInstance());
    const std::string whole = CopyFixture("implied.zip", "whole.zip");
    const std::string bytes = testing_support::ReadFileBytes(whole);
    const std::string cut = folder / "cut.zip";
    // A zip keeps its directory of entries at the end of the file, so the first half starts like a
    // zip but has lost the list.
    WriteFileBytes(cut, bytes.substr(0, bytes.size() / 2));
    for (const bool byContent : {false, true})
    {
        SCOPED_TRACE(byContent ? "by content" : "by name");
        TShownErrors shown;
        EXPECT_FALSE(GetArchiveFileSourceForPath(fileSystem, cut, {}, byContent, false));
        EXPECT_EQ(shown.texts, std::vector<std::string>{cut + ": Archive format unknown"});
        // From here on errors go to this object, so the whole archive is judged apart from the cut
        // one.
        TShownErrors quiet;
        EXPECT_TRUE(GetArchiveFileSourceForPath(fileSystem, whole, {}, byContent, false));
        EXPECT_TRUE(quiet.texts.empty());
    }
    ClearArchiveBackEnds();
}

TEST_F(WcxArchiveFileSourceTest, ExecuteRunsMaskedNamesUnpackedAndAsksForTheRest)
{
    ConfiguredPackerPlugins().Add("txt", 0, ScriptedPacker());
    const std::string script = folder / "setup.txt";
    WriteFileBytes(script, "entry 1 0 5 0 1 0 0 setup.exe\nentry 1 0 5 0 1 0 0 readme.txt\n");
    const IArchiveFileSourceRef source = TWcxArchiveFileSource::CreateByArchiveName(holder, script, false);
    ASSERT_TRUE(source);
    const std::string mask = "*.exe";
    // The mask is handed over as a pointer. The null at the end takes it off again while the
    // string is still alive.
    SetAutoExtractOpenMask(&mask);
    int shown = 0;
    // The handler counts its calls through a reference to a local variable, so it has to be
    // removed before the test returns. Its answer, fseorNotRun, becomes the result of the
    // operation, as the checks below show.
    SetShowPackInfo(
        [&shown](const IFileSourceRef&, const TFile&)
        {
            ++shown;
            return fseorNotRun;
        });
    const std::unique_ptr<TFiles> files = source->GetFiles("\\");
    // Makes a new execute operation for each call, so one result cannot carry over into the next.
    const auto run = [&](const char* name, const char* verb)
    {
        std::unique_ptr<TFileSourceOperation> made = source->CreateExecuteOperation(*Find(*files, name), "\\", verb);
        auto& execute = dynamic_cast<TFileSourceExecuteOperation&>(*made);
        execute.Execute();
        return execute.ExecuteResult;
    };
    // setup.exe fits the mask and is opened, so it is sent to be unpacked and run without the
    // handler being asked.
    EXPECT_EQ(run("setup.exe", "open"), fseorCopyOutAndRun);
    EXPECT_EQ(shown, 0);
    // readme.txt does not fit the mask, so the same verb goes to the handler.
    EXPECT_EQ(run("readme.txt", "open"), fseorNotRun);
    EXPECT_EQ(shown, 1);
    // The mask counts only for opening: with another verb even setup.exe goes to the handler.
    EXPECT_EQ(run("setup.exe", "properties"), fseorNotRun);
    EXPECT_EQ(shown, 2);
    SetShowPackInfo({});
    SetAutoExtractOpenMask(nullptr);
}

// A test operation that holds its connection until the test lets it go.
class THeldTest : public TFileSourceTestArchiveOperation
{
public:
    // The file list is empty, because only holding the connection matters. The flag is kept by
    // reference and must outlive the operation.
    THeldTest(const IFileSourceRef& source, std::atomic<bool>& release)
        : TFileSourceTestArchiveOperation(source, std::make_unique<TFiles>("\\"))
        , m_release(release)
    {
    }
    const char* ClassName() const noexcept override { return "THeldTest"; }
    // Set on the worker thread and read by the test, hence atomic.
    std::atomic<bool> ran{false};

protected:
    // Once this runs the operation has its connection, so ran also tells the test that the
    // connection is taken.
    void MainExecute() override
    {
        ran = true;
        while (!m_release)
            ::Sleep(1);
    }

private:
    std::atomic<bool>& m_release;
};

TEST_F(WcxArchiveFileSourceTest, OneOperationOfASharedKindAtATimeWhileListingNeverWaits)
{
    ConfiguredPackerPlugins().Add("zip", 0x5F, ZipPacker());
    ConfiguredPackerPlugins().Add("txt", 0, ScriptedPacker());
    const std::string script = folder / "other.txt";
    WriteFileBytes(script, "entry 1 0 5 0 1 0 0 one.txt\n");
    const IArchiveFileSourceRef zip =
        TWcxArchiveFileSource::CreateByArchiveName(holder, CopyFixture("implied.zip", "x.zip"), false);
    const IArchiveFileSourceRef other = TWcxArchiveFileSource::CreateByArchiveName(holder, script, false);
    ASSERT_TRUE(zip && other);

    // Only the first operation is held. The second may finish as soon as it gets the connection,
    // so its waiting can have no other cause.
    std::atomic<bool> releaseFirst{false}, releaseSecond{true};
    THeldTest first(zip, releaseFirst);
    THeldTest second(other, releaseSecond);
    std::atomic<int> ended{0};
    std::thread firstThread(
        [&]
        {
            first.Execute();
            ++ended;
        });
    // The second thread starts only after the first holds the connection; otherwise the two would
    // race for it and the second might win.
    while (!first.ran)
        ::Sleep(1);
    std::thread secondThread(
        [&]
        {
            second.Execute();
            ++ended;
        });
    // The second test waits for the shared connection, whatever archive and packer it is for.
    while (second.GetState() != fsosWaitingForConnection)
        ::Sleep(1);
    // Being in the waiting state is not enough: its work must not have begun either.
    EXPECT_FALSE(second.ran);
    // Listing either archive meanwhile gets a connection of its own.
    EXPECT_EQ(List(other, "\\"), (std::vector<Shown>{{"one.txt", "\\", false}}));
    // Both listings run while the first test is still held, so if they needed the shared
    // connection the test would hang here.
    EXPECT_EQ(List(zip, "\\").size(), 2u);
    releaseFirst = true;
    // The operations end with a call on the main thread, this one.
    while (ended < 2)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    // Joining earlier would lock up: the workers would wait for their call on this thread while
    // this thread waited for them.
    firstThread.join();
    secondThread.join();
    EXPECT_TRUE(second.ran);
    EXPECT_EQ(second.GetResult(), fsorFinished);
}

TEST(WcxCryptProc, PasswordsGoThroughTheStoreAndFitTheBuffer)
{
    digeststest::Fixture saved;
    // Costs that the next run reads back as they were written: the lowest the dialog offers.
    saved.ui->costs = {digests::kArgon2id, 65536, 1, 2};
    // The store is a global that the crypt functions use, so it is installed before the first call
    // and reset at the end. The fixture's ui stays within reach for the counts.
    digests::PasswordStore = std::move(saved.store);
    std::u16string wideName = u"C:\\x\\a.zip";
    std::u16string wide = u"0123456789abcdefghij";
    // The length takes in the terminator: 20 characters and the NUL make 21.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptSavePassword, wideName.data(), wide.data(), 21), 0)
        << testing::PrintToString(saved.ui->errors);
    EXPECT_EQ(saved.ui->created, 1) << "the first save makes the master key";

    char16_t wideBuffer[16];
    // The filler makes each write visible, both past the given length and where nothing should be
    // written.
    std::fill(std::begin(wideBuffer), std::end(wideBuffer), u'#');
    // A length of 10 leaves room for 9 characters and the terminator, so the password is cut after
    // 8 and index 10 keeps its filler.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptLoadPassword, wideName.data(), wideBuffer, 10), 0);
    EXPECT_EQ(std::u16string(wideBuffer), u"012345678");
    EXPECT_EQ(wideBuffer[10], u'#') << "nothing beyond the buffer";
    std::string ansiName = "C:\\x\\a.zip";
    char ansiBuffer[16];
    std::fill(std::begin(ansiBuffer), std::end(ansiBuffer), '#');
    // The ANSI call finds the password that the wide call saved, so both work on one store, and it
    // cuts at the same place.
    EXPECT_EQ(WcxCryptProc(0, digests::kCryptLoadPassword, ansiName.data(), ansiBuffer, 10), 0);
    EXPECT_EQ(std::string(ansiBuffer), "012345678");
    std::fill(std::begin(ansiBuffer), std::end(ansiBuffer), '#');
    // With no room even for a terminator the first character has to stay untouched.
    for (const int32_t length : {0, -5})
    {
        WcxCryptProc(0, digests::kCryptLoadPassword, ansiName.data(), ansiBuffer, length);
        EXPECT_EQ(ansiBuffer[0], '#') << "a buffer of " << length << " gets nothing";
    }

    // A new run: the key is stored, its password not entered yet. Mode 3 does not ask.
    digeststest::Fixture later(saved.file->bytes);
    digests::PasswordStore = std::move(later.store);
    // The password exists but is still locked. That gives kNoFiles, not the kERead that a missing
    // password gives further down.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptLoadPasswordNoUi, wideName.data(), wideBuffer, 16), wcx::kNoFiles);
    EXPECT_EQ(later.ui->asked, 0);

    // Mode 2 asks for the master password once, then serves the copy, move and delete modes.
    later.ui->answers = {"master"};
    std::fill(std::begin(wideBuffer), std::end(wideBuffer), u'#');
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptLoadPassword, wideName.data(), wideBuffer, 16), 0);
    // A length of 16 gives 15 characters and the terminator.
    EXPECT_EQ(std::u16string(wideBuffer), u"0123456789abcde");
    EXPECT_EQ(later.ui->asked, 1);
    std::u16string copyName = u"C:\\x\\b.zip";
    // When copying and moving, the second text is not a password but the name of the archive that
    // receives it.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptCopyPassword, wideName.data(), copyName.data(), 64), 0);
    std::u16string moveName = u"C:\\x\\c.zip";
    // Moves the copy on from b.zip to c.zip, so the checks that follow can look for it under both
    // names.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptMovePassword, copyName.data(), moveName.data(), 64), 0);
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptLoadPasswordNoUi, moveName.data(), wideBuffer, 16), 0);
    EXPECT_EQ(std::u16string(wideBuffer), u"0123456789abcde");
    EXPECT_NE(WcxCryptProcW(0, digests::kCryptLoadPasswordNoUi, copyName.data(), wideBuffer, 16), 0)
        << "a moved password is gone from its old name";
    // Deleting needs only the archive name, so it is called without a buffer.
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptDeletePassword, moveName.data(), nullptr, 0), 0);
    EXPECT_EQ(WcxCryptProcW(0, digests::kCryptLoadPasswordNoUi, moveName.data(), wideBuffer, 16), wcx::kERead)
        << "deleted";
    // Still one question since the new run began: the master password entered for the first load
    // served the later calls too.
    EXPECT_EQ(later.ui->asked, 1);
    digests::PasswordStore.reset();
}

TEST(CleanArchiveEntryName, OneRuleForEveryName)
{
    const struct
    {
        const char* name;
        bool kept;
        const char* cleaned;
    } cases[] = {
        {"a\\b\\c.txt", true, "a\\b\\c.txt"},
        {"a/b/c.txt", true, "a\\b\\c.txt"},
        {"\\a\\\\b\\", true, "a\\b"},
        {".\\a\\.\\b", true, "a\\b"},
        {"..", false, ""},
        {"a\\..\\b", false, ""},
        {"a\\..", false, ""},
        {"...\\a", true, "...\\a"},
        {".", false, ""},
        {"", false, ""},
        {"\\\\", false, ""},
        {"..a\\b..", true, "..a\\b.."},
    };
    for (const auto& c : cases)
    {
        // Filled beforehand, so the rows that give false also prove that the output is emptied and
        // not left as it was.
        std::string cleaned = "junk";
        EXPECT_EQ(CleanArchiveEntryName(c.name, cleaned), c.kept) << c.name;
        EXPECT_EQ(cleaned, c.cleaned) << c.name;
    }
}

} // namespace
} // namespace filesources
