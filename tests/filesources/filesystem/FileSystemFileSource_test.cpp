/*
 * Runs the file system source against real files in a temporary folder and compares what it lists,
 * retrieves and creates with what was put there. The listing tests mostly go through List, which
 * creates a list operation, executes it in the calling thread and hands over the files; Names and
 * Find then look into them. The source tests call the source directly for single files,
 * properties, paths and folders, and for deciding which source carries out a copy. Listings need
 * the main thread set first, which the global environment sees to.
 */
#include "config/ConfigPaths.h"
#include "filesources/FileSourceListOperation.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemListOperation.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;

constexpr uint64_t kSomeFileTime = 130000000000000000; // 2012

// Operations tell their state listeners at once only in the main thread; the tests list in it.
class MainThreadEnvironment : public testing::Environment
{
public:
    void SetUp() override { rtl::SetMainThread(); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it.
const testing::Environment* const g_mainThread = testing::AddGlobalTestEnvironment(new MainThreadEnvironment);

// Sorted because the order in which a folder returns its entries isn't fixed; dots sort ahead of
// letters, so ".." comes first.
std::vector<std::string> Names(const TFiles& files)
{
    std::vector<std::string> names;
    for (const TFile* file : files)
        names.push_back(file->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// The result points into the list and lives no longer than it; null means no entry has exactly
// this name.
const TFile* Find(const TFiles& files, const std::string& name)
{
    for (const TFile* file : files)
        if (file->GetName() == name)
            return file;
    return nullptr;
}

// Ownership of the files passes to the caller, so they outlive the operation. An unreadable folder
// still has to end as fsorFinished, as the missing folder in the parent entry test does.
std::unique_ptr<TFiles> List(const std::string& path, bool flat = false)
{
    IFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
    auto operation = source->CreateListOperation(path);
    auto* list = dynamic_cast<TFileSourceListOperation*>(operation.get());
    EXPECT_NE(list, nullptr);
    list->SetFlatView(flat);
    list->Execute();
    EXPECT_EQ(list->GetResult(), fsorFinished);
    return list->ReleaseFiles();
}

TEST(FileSystemListing, FolderEntriesWithAttributesSizesAndTimes)
{
    TestFolder folder;
    WriteFileBytes(folder / "data.bin", std::string(1234, 'x'));
    WriteFileBytes(folder / "hidden.txt", "h");
    ASSERT_TRUE(foundation::FileSetAttr(folder / "hidden.txt", foundation::kAttrHidden | foundation::kAttrReadOnly));
    ASSERT_TRUE(foundation::FileSetTime(folder / "data.bin", kSomeFileTime, 0, 0));
    ASSERT_TRUE(foundation::CreateDirectory(folder / "sub"));

    const auto files = List(folder.Path());
    EXPECT_EQ(Names(*files), (std::vector<std::string>{"..", "data.bin", "hidden.txt", "sub"}));
    EXPECT_EQ(files->GetPath(), folder.Path());

    const TFile* data = Find(*files, "data.bin");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPath(), folder.Path());
    EXPECT_EQ(data->GetSize(), 1234);
    EXPECT_EQ(data->GetModificationTime(), TFileDateTimeProperty::FileTimeToValue(kSomeFileTime));
    // Creation and last access as the folder entry has them (Wine keeps no creation time it is given).
    WIN32_FIND_DATAW raw;
    const HANDLE find = ::FindFirstFileW(foundation::ToLongPathUtf16(folder / "data.bin").c_str(), &raw);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    ::FindClose(find);
    // Joins the two 32-bit halves. The cast comes before the shift because shifting a 32-bit value
    // by 32 is undefined.
    const auto fileTime = [](const FILETIME& time)
    { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
    EXPECT_EQ(data->GetCreationTime(), TFileDateTimeProperty::FileTimeToValue(fileTime(raw.ftCreationTime)));
    EXPECT_EQ(data->GetLastAccessTime(), TFileDateTimeProperty::FileTimeToValue(fileTime(raw.ftLastAccessTime)));
    ASSERT_NE(data->GetLinkProperty(), nullptr);
    EXPECT_FALSE(data->IsLink());

    const TFile* hidden = Find(*files, "hidden.txt");
    ASSERT_NE(hidden, nullptr);
    // The mask keeps read-only (1) and hidden (2) and drops other bits, such as the archive bit
    // the system may set on a new file.
    EXPECT_EQ(hidden->GetAttributes() & 0x3, foundation::kAttrHidden | foundation::kAttrReadOnly);
    EXPECT_TRUE(Find(*files, "sub")->IsDirectory());
    EXPECT_FALSE(Find(*files, "..")->IsNameValid());
    // Windows won't delete a read-only file, so the attributes are cleared before the test folder
    // goes away.
    ASSERT_TRUE(foundation::FileSetAttr(folder / "hidden.txt", 0));
}

TEST(FileSystemListing, ParentEntryRules)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::CreateDirectory(folder / "empty"));
    // An empty folder: the system's own "..".
    EXPECT_EQ(Names(*List(folder / "empty\\")), std::vector<std::string>{".."});

    // A folder that can't be read: one made-up "..", so the user can leave it.
    const auto unreadable = List(folder / "missing\\");
    // Exactly one entry is expected, and it carries the path of the missing folder itself, not of
    // its parent.
    ASSERT_EQ(unreadable->GetCount(), 1);
    EXPECT_EQ(unreadable->GetItem(0)->GetName(), "..");
    EXPECT_EQ(unreadable->GetItem(0)->GetAttributes(), foundation::kAttrDirectory);
    EXPECT_EQ(unreadable->GetItem(0)->GetPath(), folder / "missing\\");

    // A drive root has none, whether or not the system returns one.
    const auto root = List("C:\\");
    EXPECT_EQ(Find(*root, ".."), nullptr);
    EXPECT_EQ(Find(*root, "."), nullptr);
    // Guards the two checks above, which an empty listing would pass as well.
    EXPECT_GT(root->GetCount(), 0);
}

// Folders are walked but not listed, so the empty one leaves no trace. The paths are compared as a
// set because the order between siblings isn't fixed; grouping is checked separately.
TEST(FileSystemListing, FlatViewListsFilesOfTheWholeTree)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::CreateDirectory(folder / "a"));
    ASSERT_TRUE(foundation::CreateDirectory(folder / "a\\b"));
    ASSERT_TRUE(foundation::CreateDirectory(folder / "empty"));
    WriteFileBytes(folder / "top.txt", "");
    WriteFileBytes(folder / "a\\one.txt", "");
    WriteFileBytes(folder / "a\\b\\two.txt", "");

    const auto files = List(folder.Path(), true);
    std::set<std::string> paths;
    for (const TFile* file : *files)
    {
        EXPECT_FALSE(file->IsDirectory()) << file->GetFullPath();
        paths.insert(file->GetFullPath());
    }
    EXPECT_EQ(paths, (std::set<std::string>{folder / "top.txt", folder / "a\\one.txt", folder / "a\\b\\two.txt"}));
    EXPECT_TRUE(files->GetFlat());
    // Depth first: a sub-folder's files come together.
    const auto at = [&](const std::string& path)
    {
        for (int i = 0; i < files->GetCount(); ++i)
            if (files->GetItem(i)->GetFullPath() == path)
                return i;
        return -1;
    };
    // In the order top.txt, one.txt, two.txt the positions are 1 and 2 and the difference is 1;
    // top.txt between the other two would make it 2. The absolute value lets either of them come
    // first.
    EXPECT_EQ(std::abs(at(folder / "a\\one.txt") - at(folder / "a\\b\\two.txt")), 1);
}

TEST(FileSystemListing, FlatViewListsALinkToAnAncestorWithoutEnteringIt)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::CreateDirectory(folder / "a"));
    WriteFileBytes(folder / "a\\file.txt", "");
    // Creation can report success without leaving a usable link, so the target is read back as
    // well before the test relies on it.
    if (!foundation::CreateJunction(foundation::ToLongPathUtf16(folder.Path()),
                                    foundation::ToLongPathUtf16(folder / "a\\back")) ||
        foundation::ReadLinkTarget(folder / "a\\back").empty())
        GTEST_SKIP() << "Wine: creates no junctions (no reparse points)";

    const auto files = List(folder.Path(), true);
    std::set<std::string> paths;
    for (const TFile* file : *files)
        paths.insert(file->GetFullPath());
    // The link appears as an entry of its own. Had it been entered, the same file would show up
    // again as a\back\a\file.txt.
    EXPECT_EQ(paths, (std::set<std::string>{folder / "a\\file.txt", folder / "a\\back"}));
}

// A source whose root test stops the listing that asks it, as a stop request arriving meanwhile.
class TStoppingFileSource : public TFileSystemFileSource
{
public:
    // The stop comes from inside Execute, at a moment the test can repeat, and not from a second
    // thread. The real answer is still returned, so the stop is all that changes the listing.
    bool IsPathAtRoot(std::string_view path) const override
    {
        if (operation)
            operation->Stop();
        return TFileSystemFileSource::IsPathAtRoot(path);
    }
    TFileSourceOperation* operation = nullptr;
};

TEST(FileSystemListing, StopRequestEndsTheListingAtTheNextEntry)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "");
    rtl::RefPtr<TStoppingFileSource> source(new TStoppingFileSource());
    auto operation = source->CreateListOperation(folder.Path());
    source->operation = operation.get();
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    // An aborted operation still hands over a list, which is empty because the stop took effect
    // before an entry was added.
    EXPECT_EQ(dynamic_cast<TFileSourceListOperation&>(*operation).ReleaseFiles()->GetCount(), 0);
}

TEST(FileSystemFileSource, FilesFromDisk)
{
    TestFolder folder;
    WriteFileBytes(folder / "one.txt", "12345");
    const auto file = TFileSystemFileSource::CreateFileFromDisk(folder / "one.txt");
    EXPECT_EQ(file->GetPath(), folder.Path());
    EXPECT_EQ(file->GetName(), "one.txt");
    EXPECT_EQ(file->GetSize(), 5);
    EXPECT_THROW(TFileSystemFileSource::CreateFileFromDisk(folder / "none.txt"), EFileNotFound);

    // The second path is the folder without its closing backslash, the form in which a folder is
    // named as an entry.
    const std::vector<std::string> paths{folder / "one.txt", folder.Path().substr(0, folder.Path().size() - 1)};
    const auto files = TFileSystemFileSource::CreateFilesFromDisk(folder.Path(), &paths);
    ASSERT_EQ(files->GetCount(), 2);
    EXPECT_TRUE(files->GetItem(1)->IsDirectory());
    // No paths at all gives an empty list, not a null one.
    EXPECT_EQ(TFileSystemFileSource::CreateFilesFromDisk(folder.Path(), nullptr)->GetCount(), 0);
}

TEST(FileSystemFileSource, RetrievesOnlyWhatIsMissing)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "abc");
    // A line of this file holds a name, a space and the comment; the part after the name is what
    // fpComment returns below.
    WriteFileBytes(folder / "descript.ion", "a.txt The first file\r\n");
    const IFileSourceRef source = TFileSystemFileSource::GetSharedInstance();

    // A bare file: asking for the size brings every find-record property along.
    TFile bare(folder.Path());
    bare.SetName("a.txt");
    source->RetrieveProperties(bare, {fpSize}, {});
    EXPECT_EQ(bare.GetSize(), 3);
    EXPECT_NE(bare.GetAttributesProperty(), nullptr);
    EXPECT_NE(bare.GetModificationTimeProperty(), nullptr);
    EXPECT_NE(bare.GetCreationTimeProperty(), nullptr);
    EXPECT_NE(bare.GetLastAccessTimeProperty(), nullptr);

    // Assigned properties are left alone.
    bare.SetSize(99);
    // The size is asked for again together with properties not there yet. 99 differs from the 3
    // bytes on disk, so reading it again would show.
    source->RetrieveProperties(bare, {fpSize, fpComment, fpType, fpChangeTime, fpCompressedSize}, {});
    EXPECT_EQ(bare.GetSize(), 99);
    EXPECT_EQ(bare.GetCommentProperty()->GetValue(), "The first file");
    ASSERT_NE(bare.GetTypeProperty(), nullptr);
    ASSERT_NE(bare.GetChangeTimeProperty(), nullptr);
    EXPECT_NE(bare.GetCompressedSizeProperty(), nullptr);

    // Variant columns by index into the names: beyond them nothing.
    source->RetrieveProperties(bare, {static_cast<TFilePropertyType>(128), static_cast<TFilePropertyType>(130)},
                               {"first", "second"});
    // Variant properties are numbered from 128, so 128 is name 0, "first". 130 would be name 2,
    // but the two names end at index 1, and the file gets no property for it.
    ASSERT_NE(bare.GetProperty(static_cast<TFilePropertyType>(128)), nullptr);
    EXPECT_EQ(static_cast<TFileVariantProperty*>(bare.GetProperty(static_cast<TFilePropertyType>(128)))->GetName(),
              "first");
    EXPECT_EQ(bare.GetProperty(static_cast<TFilePropertyType>(130)), nullptr);

    TFile gone(folder.Path());
    gone.SetName("gone.txt");
    EXPECT_THROW(source->RetrieveProperties(gone, {fpAttributes}, {}), EFileNotFound);
    // Owner and type never raise.
    source->RetrieveProperties(gone, {fpOwner, fpType}, {});
    EXPECT_NE(gone.GetOwnerProperty(), nullptr);
}

TEST(FileSystemFileSource, PathsRootsAndParents)
{
    TestFolder folder;
    const IFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
    EXPECT_TRUE(source->IsPathAtRoot("C:\\"));
    EXPECT_FALSE(source->IsPathAtRoot(folder.Path()));
    EXPECT_TRUE(source->IsPathAtRoot("\\\\server\\share\\"));
    EXPECT_EQ(source->GetRootDir(folder.Path()), folder.Path().substr(0, 3));
    EXPECT_EQ(source->GetPathType("C:\\x"), ptAbsolute);
    EXPECT_EQ(source->GetPathType("x\\y"), ptRelative);
    // The parent of folders that are gone is the nearest one that exists.
    EXPECT_EQ(source->GetParentDir(folder / "gone\\deeper\\"), folder.Path());
    // With no folder left at all: the program's folder.
    const std::string exePath = config::ExePath;
    // This is a global, so it is put back right after the check to keep other tests from seeing
    // this path.
    config::ExePath = "C:\\program\\";
    EXPECT_EQ(source->GetParentDir("Q:\\gone\\deeper\\"), "C:\\program\\");
    config::ExePath = exePath;

    // The sink keeps a reference to this local list and has to be removed before the list goes out
    // of scope.
    std::vector<std::string> logged;
    SetOperationLogSink([&](rtl::TThread*, const std::string& text, TLogMessageType, bool, bool)
                        { logged.push_back(text); });
    EXPECT_TRUE(source->CreateDirectory(folder / "made"));
    // Fails because the parent "no" doesn't exist: one level is created, not a whole path. The
    // failure is returned and logged, not thrown.
    EXPECT_FALSE(source->CreateDirectory(folder / "no\\made"));
    SetOperationLogSink(nullptr);
    EXPECT_EQ(logged, (std::vector<std::string>{"Done: Create directory " + folder / "made",
                                                "Error: Create directory " + folder / "no\\made"}));
    EXPECT_TRUE(source->FileSystemEntryExists(folder / "made"));
    int64_t freeBytes = 0;
    int64_t totalBytes = 0;
    EXPECT_TRUE(source->GetFreeSpace(folder.Path(), freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
}

TEST(FileSystemFileSource, SharedInstanceIsReusedWhileHeld)
{
    const IFileSystemFileSourceRef first = TFileSystemFileSource::GetSharedInstance();
    const IFileSystemFileSourceRef second = TFileSystemFileSource::GetSharedInstance();
    EXPECT_TRUE(first->Equals(second.Get()));
    EXPECT_TRUE(first->IsInterface<IFileSystemFileSource>());
    EXPECT_TRUE(first->GetOperationsTypes().Contains(fsoList));
    EXPECT_FALSE(first->GetOperationsTypes().Contains(fsoTestArchive));
}

// A source that copies in and out, for the consult.
class TPartnerFileSource : public TFileSource
{
public:
    explicit TPartnerFileSource(TFileSourceOperationTypes types)
        : TFileSource("TPartnerFileSource")
        , m_types(types)
    {
    }
    // The consult goes by these types, so a partner made with just fsoCopyOut is turned down as a
    // target to copy into.
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_types; }

private:
    TFileSourceOperationTypes m_types;
};

TEST(FileSystemFileSource, CopyConsultToAndFromOtherSources)
{
    const IFileSourceRef fileSystem = TFileSystemFileSource::GetSharedInstance();
    const IFileSourceRef copiesIn(new TPartnerFileSource({fsoCopyIn, fsoCopyOut}));
    const IFileSourceRef copiesOutOnly(new TPartnerFileSource({fsoCopyOut}));

    TFileSourceConsultParams toCopyIn;
    toCopyIn.SourceFileSource = fileSystem;
    toCopyIn.TargetFileSource = copiesIn;
    FileSourceManager()->ConsultBeforeOperate(toCopyIn);
    EXPECT_EQ(toCopyIn.Result, fcrSupported);
    EXPECT_EQ(toCopyIn.ResultOperationType, fsoCopyIn);
    EXPECT_TRUE(toCopyIn.ResultFileSource.Get() == copiesIn.Get());

    TFileSourceConsultParams toNoCopyIn;
    toNoCopyIn.SourceFileSource = fileSystem;
    toNoCopyIn.TargetFileSource = copiesOutOnly;
    FileSourceManager()->ConsultBeforeOperate(toNoCopyIn);
    EXPECT_EQ(toNoCopyIn.Result, fcrUnsupported);

    // Into the file system: the other source copies out.
    TFileSourceConsultParams fromOther;
    fromOther.SourceFileSource = copiesOutOnly;
    fromOther.TargetFileSource = fileSystem;
    // The processor is called directly here, so the fields that describe who is asked are filled
    // in by hand: side 1, with the target as the asked source.
    fromOther.Side = 1;
    fromOther.AskedFileSource = fileSystem;
    // Starts from the opposite answer, so fcrSupported must have been written by the processor.
    fromOther.Result = fcrUnsupported;
    fileSystem->GetProcessor()->ConsultBeforeOperate(fromOther);
    EXPECT_EQ(fromOther.Result, fcrSupported);
    EXPECT_EQ(fromOther.ResultOperationType, fsoCopyOut);
    EXPECT_FALSE(fromOther.ThroughTemporaryCopy);
}

} // namespace
} // namespace filesources
