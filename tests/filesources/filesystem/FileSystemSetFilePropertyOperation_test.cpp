/*
 * Runs TFileSystemSetFilePropertyOperation on files in a temporary folder and compares the disk
 * afterwards with the properties, templates and answers it was given. The usual path is that
 * FilesOf lists the files, MakeSet builds the operation around them, a TScriptedUI supplies
 * answers, RunOperation carries the work out, and contents, times or attributes are then read
 * back. The rename tests also count the entries in ui.asked, because a conflict asked about twice,
 * or not at all, is a failure even when the files end up right.
 */
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemSetFilePropertyOperation.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <windows.h>

#include <algorithm>

namespace
{

using namespace copyenginetest;
using testing_support::IsWine;
using testing_support::TestFolder;

// Sorted by byte value, so that a result can be compared with a literal list whatever order the
// file system returns. The call inside has to stay qualified, or the function would call itself.
std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names = testing_support::ListFolder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

constexpr uint32_t kReadOnly = FILE_ATTRIBUTE_READONLY;
constexpr uint32_t kHidden = FILE_ATTRIBUTE_HIDDEN;

// One call of OnSetFileProperty as the tests record it; the position in the vector is the order in
// which the operation reported.
struct TWrite
{
    std::string name;
    TFilePropertyType type;
    TSetFilePropertyResult result;
};

// Takes over the files and the properties and returns the operation before it has run, so a test
// can still set Recursive, IncludeAttributes or templates. With a non-null `writes`, each reported
// property is appended there; the callback keeps the bare pointer, so the vector has to outlive
// the run. Null means that the test does not look at single results.
std::unique_ptr<TFileSystemSetFilePropertyOperation> MakeSet(std::unique_ptr<TFiles> files, TFileProperties properties,
                                                             std::vector<TWrite>* writes)
{
    auto operation = std::make_unique<TFileSystemSetFilePropertyOperation>(rtl::MakeRef<TLocalTestSource>(),
                                                                           std::move(files), std::move(properties));
    operation->ReloadAfter = false;
    if (writes)
        operation->OnSetFileProperty = [writes](int, const TFile& file, const TFileProperty& property,
                                                TSetFilePropertyResult result) {
            writes->push_back({file.GetName(), property.GetID(), result});
        };
    return operation;
}

// 86,400 seconds times 10,000,000 units of 100 ns each.
constexpr uint64_t kDay = 864000000000ULL; // in file-time units

// Reads the times in the disk's own units, without the detour through a date-time value. A failed
// read is recorded but does not stop the calling test.
foundation::TFileAttributeDataEx RawTimes(const std::string& name)
{
    foundation::TFileAttributeDataEx data{};
    EXPECT_TRUE(foundation::FileGetAttrEx(name, data)) << name;
    return data;
}

// A date-time value holds milliseconds, not the 100 ns units of the disk.
uint64_t Milliseconds(uint64_t fileTime)
{
    // Adding half a millisecond first makes the division round to the nearest one: 14,999 units
    // give 1 and 15,000 give 2. Both sides of a comparison have to go through here.
    return (fileTime + 5000) / 10000;
}

// A whole second `days` away from the file time.
uint64_t DaysAway(uint64_t fileTime, int days)
{
    // The division drops the fraction of the second, so 25,000,001 becomes 20,000,000 before the
    // days are added. A negative `days` turns into a huge unsigned number, but the product and the
    // sum wrap around together, so -3 does move the time three days back.
    return fileTime / 10000000 * 10000000 + days * kDay;
}

// The date-time properties are built from local time, whereas the disk values compared later are
// raw file times; a wrong conversion in either direction would show up as a shift in the result.
rtl::TDateTime DateOf(uint64_t fileTime)
{
    return foundation::FileTimeToLocalDateTime(fileTime);
}

TEST(FileSystemSetFileProperty, AttributesAndTimesAreWrittenAndReadBack)
{
    TestFolder folder;
    WriteFileBytes(folder / "f.txt", "bytes");
    // The wanted times are derived from the file's own time and lie 30, 60 and 10 days back, all
    // different, so that a value written to the wrong field is noticed.
    const uint64_t now = RawTimes(folder / "f.txt").lastWriteTime;
    const uint64_t modification = DaysAway(now, -30);
    const uint64_t creation = DaysAway(now, -60);
    const uint64_t access = DaysAway(now, -10);

    TFileProperties properties;
    properties[fpAttributes] =
        std::make_unique<TNtfsFileAttributesProperty>(FILE_ATTRIBUTE_ARCHIVE | kReadOnly | kHidden);
    properties[fpModificationTime] = std::make_unique<TFileModificationDateTimeProperty>(DateOf(modification));
    properties[fpCreationTime] = std::make_unique<TFileCreationDateTimeProperty>(DateOf(creation));
    properties[fpLastAccessTime] = std::make_unique<TFileLastAccessDateTimeProperty>(DateOf(access));
    std::vector<TWrite> writes;
    auto operation = MakeSet(FilesOf(folder.Path(), {"f.txt"}), std::move(properties), &writes);
    TScriptedUI ui;
    RunOperation(*operation, ui);
    EXPECT_TRUE(ui.asked.empty());
    // One report for each of the four properties, whatever their order.
    EXPECT_EQ(writes.size(), 4u);
    for (const TWrite& w : writes)
        EXPECT_EQ(w.result, sfprSuccess) << static_cast<int>(w.type);

    const foundation::TFileAttributeDataEx after = RawTimes(folder / "f.txt");
    // Masked to the two bits of interest, so the archive bit does not affect the result.
    EXPECT_EQ(after.attributes & (kReadOnly | kHidden), kReadOnly | kHidden);
    EXPECT_EQ(Milliseconds(after.lastWriteTime), Milliseconds(modification));
    EXPECT_EQ(Milliseconds(after.lastAccessTime), Milliseconds(access));
    // Clears read-only again, since DeleteFileW would refuse the file, and does it before the skip
    // below can leave the test. The checks further down use `after`, which was read earlier, so
    // they are not affected.
    ASSERT_TRUE(foundation::FileSetAttr(folder / "f.txt", FILE_ATTRIBUTE_ARCHIVE));
    if (IsWine())
        GTEST_SKIP() << "Wine: SetFileTime ignores the creation time";
    EXPECT_EQ(Milliseconds(after.creationTime), Milliseconds(creation));
}

TEST(FileSystemSetFileProperty, OnlyTheGivenTimeChangesAndEqualValuesAreSkipped)
{
    TestFolder folder;
    WriteFileBytes(folder / "f.txt", "bytes");
    SetFileTime(folder / "f.txt", -5000);
    // The attributes and the access time handed to the operation below come from this object, so
    // they equal what the disk already has. Only the modification time asks for a real change.
    const std::unique_ptr<TFile> file = FileFromDisk(folder / "f.txt");
    const foundation::TFileAttributeDataEx before = RawTimes(folder / "f.txt");
    const uint64_t modification = DaysAway(before.lastWriteTime, -3);

    TFileProperties properties;
    properties[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(file->GetAttributes());
    properties[fpModificationTime] = std::make_unique<TFileModificationDateTimeProperty>(DateOf(modification));
    properties[fpLastAccessTime] = std::make_unique<TFileLastAccessDateTimeProperty>(file->GetLastAccessTime());
    std::vector<TWrite> writes;
    auto operation = MakeSet(FilesOf(folder.Path(), {"f.txt"}), std::move(properties), &writes);
    TScriptedUI ui;
    RunOperation(*operation, ui);
    // A fatal check, because the lines below index the vector: attributes first, then modification
    // time, then access time.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].result, sfprSkipped) << "the attributes it has";
    EXPECT_EQ(writes[1].result, sfprSuccess);
    EXPECT_EQ(writes[2].result, sfprSkipped) << "the access time it has";

    const foundation::TFileAttributeDataEx after = RawTimes(folder / "f.txt");
    EXPECT_EQ(Milliseconds(after.lastWriteTime), Milliseconds(modification));
    // Compared in raw units, not milliseconds: writing the same time back through a date-time
    // value would normally lose the digits below a millisecond, so equality here shows that the
    // field was left alone.
    EXPECT_EQ(after.lastAccessTime, before.lastAccessTime);
    if (IsWine())
        GTEST_SKIP() << "Wine: the creation time it reports follows an earlier modification time";
    EXPECT_EQ(after.creationTime, before.creationTime);
}

TEST(FileSystemSetFileProperty, RecursiveAttributesReachEveryItemBelow)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "top\\sub"));
    WriteFileBytes(folder / "top\\a.txt", "a");
    WriteFileBytes(folder / "top\\sub\\b.txt", "b");
    WriteFileBytes(folder / "outside.txt", "o");

    TFileProperties properties;
    // The property itself asks for no bits at all; the hidden bit checked below can come only from
    // IncludeAttributes.
    properties[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(0);
    auto operation = MakeSet(FilesOf(folder.Path(), {"top"}), std::move(properties), nullptr);
    operation->Recursive = true;
    operation->IncludeAttributes = kHidden;
    TScriptedUI ui;
    RunOperation(*operation, ui);
    for (const char* name : {"top", "top\\sub", "top\\a.txt", "top\\sub\\b.txt"})
    {
        EXPECT_TRUE(FileFromDisk(folder / name)->GetAttributes() & kHidden) << name;
        // A folder passes through its directory bit, while a file must still hold the single byte
        // written above.
        EXPECT_TRUE(FileFromDisk(folder / name)->GetAttributes() & FILE_ATTRIBUTE_DIRECTORY ||
                    ReadFileBytes(folder / name).size() == 1)
            << name << " kept its contents";
    }
    EXPECT_FALSE(FileFromDisk(folder / "outside.txt")->GetAttributes() & kHidden);
    // Two folders and two files: the listed folder counts as an item too, and outside.txt does not
    // because it was never listed.
    EXPECT_EQ(operation->RetrieveStatistics().DoneFiles, 4);
}

TEST(FileSystemSetFileProperty, IncludedAttributesLeaveTheTemplatesAsTheyWere)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "a");
    // The operation's own list is taken while the file is still writable. Only the template list
    // further down sees it as read-only.
    auto operation = MakeSet(FilesOf(folder.Path(), {"a.txt"}), {}, nullptr);
    ASSERT_TRUE(foundation::FileSetReadOnly(folder / "a.txt", true));
    auto templates = FilesOf(folder.Path(), {"a.txt"});
    // Taking read-only off again makes the template differ from the disk, so the test can tell the
    // template's attributes from the file's.
    ASSERT_TRUE(foundation::FileSetReadOnly(folder / "a.txt", false));
    // Has to be read before the list is moved into the operation.
    const uint32_t templateAttributes = templates->GetItem(0)->GetAttributes();
    operation->SetTemplateFiles(std::move(templates));
    operation->IncludeAttributes = kHidden;
    TScriptedUI ui;
    RunOperation(*operation, ui);
    EXPECT_TRUE(FileFromDisk(folder / "a.txt")->GetAttributes() & kHidden);
    // The hidden bit belongs on the disk only. Were it merged into the template object itself,
    // this value would have changed during the run.
    EXPECT_EQ(operation->TemplateFiles()->GetItem(0)->GetAttributes(), templateAttributes);
}

TFileProperties NameProperty(const std::string& name)
{
    TFileProperties properties;
    properties[fpName] = std::make_unique<TFileNameProperty>(name);
    return properties;
}

// Goes through the possible answers to one conflict, a.txt renamed to the existing b.txt, each in
// a fresh folder. In no case may the source bytes disappear: they end up in b.txt or stay in
// a.txt.
TEST(FileSystemSetFileProperty, RenameOntoAnExistingNameAsksAndLosesNothing)
{
    struct TCase
    {
        const char* name;
        TFileSourceOperationUIResponse answer;
        bool renamed;
    };
    // The source has 12 bytes and the target 3, and the target's time is set back. So the target
    // counts as older and as smaller, which lets those two answers replace it, but not as larger,
    // which leaves it in place.
    const TCase cases[] = {
        {"overwrite", fsourOverwrite, true},
        {"overwrite all", fsourOverwriteAll, true},
        {"skip", fsourSkip, false},
        {"skip all", fsourSkipAll, false},
        {"abort", fsourAbort, false},
        // The source is newer and larger than the existing file.
        {"overwrite older", fsourOverwriteOlder, true},
        {"overwrite smaller", fsourOverwriteSmaller, true},
        {"overwrite larger", fsourOverwriteLarger, false},
    };
    for (const TCase& c : cases)
    {
        TestFolder folder;
        WriteFileBytes(folder / "a.txt", "source-bytes");
        WriteFileBytes(folder / "b.txt", "old");
        SetFileTime(folder / "b.txt", -5000);
        auto operation = MakeSet(FilesOf(folder.Path(), {"a.txt"}), NameProperty("b.txt"), nullptr);
        // Gives the same answer to whatever is asked, so an unexpected second question would not
        // hang the run but would show in the count below.
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&) { return c.answer; });
        RunOperation(*operation, ui);
        ASSERT_EQ(ui.asked.size(), 1u) << c.name;
        EXPECT_EQ(ui.asked[0].responses.back(), fsouaCompare) << c.name;
        // After a rename b.txt must be the only entry, which also rules out a leftover a.txt or
        // temporary file.
        if (c.renamed)
            EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"b.txt"})) << c.name;
        else
            EXPECT_EQ(ReadFileBytes(folder / "a.txt"), "source-bytes") << c.name;
        EXPECT_EQ(ReadFileBytes(folder / "b.txt"), c.renamed ? "source-bytes" : "old") << c.name;
    }
}

// Two conflicts in one run and a single question: the answer to the first has to settle the second
// as well. With "overwrite older", x.txt is older than a.txt and is replaced, while y.txt is newer
// than b.txt and stays, without being asked about.
TEST(FileSystemSetFileProperty, RememberedAnswersDecideLaterConflicts)
{
    struct TCase
    {
        const char* name;
        TFileSourceOperationUIResponse answer;
        std::string x, y; // afterwards
    };
    // a.txt -> x.txt (x older than a), b.txt -> y.txt (y newer than b).
    const TCase cases[] = {
        {"overwrite all", fsourOverwriteAll, "a", "b"},
        {"overwrite older", fsourOverwriteOlder, "a", "old-y"},
        {"skip all", fsourSkipAll, "old-x", "old-y"},
    };
    for (const TCase& c : cases)
    {
        TestFolder folder;
        WriteFileBytes(folder / "a.txt", "a");
        WriteFileBytes(folder / "b.txt", "b");
        WriteFileBytes(folder / "x.txt", "old-x");
        WriteFileBytes(folder / "y.txt", "old-y");
        SetFileTime(folder / "x.txt", -5000);
        SetFileTime(folder / "b.txt", -5000);
        auto operation = MakeSet(FilesOf(folder.Path(), {"a.txt", "b.txt"}), {}, nullptr);
        auto templates = FilesOf(folder.Path(), {"a.txt", "b.txt"});
        // Templates are matched to the files by position, which gives each file its own new name;
        // a single name property could not do that.
        templates->GetItem(0)->SetName("x.txt");
        templates->GetItem(1)->SetName("y.txt");
        operation->SetTemplateFiles(std::move(templates));
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&) { return c.answer; });
        RunOperation(*operation, ui);
        // The second conflict must be decided from the remembered answer, hence one question and
        // not two.
        EXPECT_EQ(ui.asked.size(), 1u) << c.name;
        EXPECT_EQ(ReadFileBytes(folder / "x.txt"), c.x) << c.name;
        EXPECT_EQ(ReadFileBytes(folder / "y.txt"), c.y) << c.name;
        // Whatever was not renamed is still there.
        EXPECT_EQ(ReadFileBytes(folder / "a.txt"), c.x == "a" ? "<missing>" : "a") << c.name;
        // ReadFileBytes gives "<missing>" for a file that is not there, so this also checks that a
        // renamed source is gone.
        EXPECT_EQ(ReadFileBytes(folder / "b.txt"), c.y == "b" ? "<missing>" : "b") << c.name;
    }
}

TEST(FileSystemSetFileProperty, RenamesWithoutQuestionsOrRefuses)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "dir"));
    ASSERT_TRUE(foundation::ForceDirectories(folder / "other"));
    WriteFileBytes(folder / "a.txt", "a");
    WriteFileBytes(folder / "t.txt", "t");
    WriteFileBytes(folder / "dir\\keep.txt", "k");

    // Shared by the three operations below, so its list of questions keeps growing until it is
    // cleared.
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    // Trailing blanks and dots of a relative name are trimmed; the attributes follow the new name.
    TFileProperties renameAndHide = NameProperty("trimmed.txt. ");
    renameAndHide[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(FILE_ATTRIBUTE_ARCHIVE | kHidden);
    // The operation is a temporary that lives until the end of the statement, so it is still there
    // for the whole run.
    RunOperation(*MakeSet(FilesOf(folder.Path(), {"t.txt"}), std::move(renameAndHide), nullptr), ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ReadFileBytes(folder / "trimmed.txt"), "t");
    EXPECT_TRUE(FileFromDisk(folder / "trimmed.txt")->GetAttributes() & kHidden);

    // A file onto a folder is an error, without the existing-target question.
    RunOperation(*MakeSet(FilesOf(folder.Path(), {"a.txt"}), NameProperty("dir"), nullptr), ui);
    // The first operation asked nothing, so this one question belongs to the second.
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Cannot rename file " + folder / "a.txt" + " to dir");
    EXPECT_EQ(ui.asked[0].responses, RetrySkipAbortResponses());

    // A folder onto a folder is asked about and never merged.
    ui.asked.clear();
    RunOperation(*MakeSet(FilesOf(folder.Path(), {"other"}), NameProperty("dir"), nullptr), ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Directory " + folder / "dir" + " exists!");
    // No overwrite answer is offered, so no reply could lead to a merge of the two folders.
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourSkip, fsourSkipAll, fsourAbort}));

    // Only t.txt has a new name; both refused items are still where they were.
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"a.txt", "dir", "other", "trimmed.txt"}));
    EXPECT_EQ(ReadFileBytes(folder / "dir\\keep.txt"), "k");
    EXPECT_EQ(ReadFileBytes(folder / "a.txt"), "a");
}

std::string g_appearing; // the name a file appears under right after it was found free

// Stands in for the attribute lookup and imitates another program creating the file between the
// check and the rename. The caller is still told "not found", although the file exists by the time
// this returns. It goes to the default calls, because the entry in FileSystemCalls() is this very
// function and would recurse.
bool GetAttrExThenAppear(std::string_view name, foundation::TFileAttributeDataEx& data)
{
    const bool found = DefaultFileSystemCalls().FileGetAttrEx(name, data);
    if (!found && name == g_appearing)
        WriteFileBytes(g_appearing, "appeared");
    return found;
}

TEST(FileSystemSetFileProperty, ATargetThatAppearsAfterTheCheckIsNotReplaced)
{
    TRestoreCalls restore;
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "a");
    // Set before the replacement goes in, and as a full path, since the lookup compares the whole
    // name exactly.
    g_appearing = folder / "b.txt";
    FileSystemCalls().FileGetAttrEx = &GetAttrExThenAppear;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    RunOperation(*MakeSet(FilesOf(folder.Path(), {"a.txt"}), NameProperty("b.txt"), nullptr), ui);
    // The late file turns the rename into an error. A move that was allowed to replace its target
    // would have succeeded silently and destroyed "appeared".
    EXPECT_EQ(ui.Count("Cannot rename file " + folder / "a.txt" + " to b.txt"), 1u);
    EXPECT_EQ(ReadFileBytes(folder / "b.txt"), "appeared");
    EXPECT_EQ(ReadFileBytes(folder / "a.txt"), "a");
}

// Where names ignore letter case, looking up A.TXT finds a.txt itself. The operation must not take
// the file for a conflict with its own new name.
TEST(FileSystemSetFileProperty, ChangingOnlyTheLetterCaseAsksNothing)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "a");
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkip; });
    std::vector<TWrite> writes;
    RunOperation(*MakeSet(FilesOf(folder.Path(), {"a.txt"}), NameProperty("A.TXT"), &writes), ui);
    EXPECT_TRUE(ui.asked.empty());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].result, sfprSuccess);
    // Read through the old spelling, which works because Windows file names ignore case by
    // default; the spelling on disk is compared further down.
    EXPECT_EQ(ReadFileBytes(folder / "a.txt"), "a");
    if (IsWine())
        GTEST_SKIP() << "Wine: MoveFileExW to a name that differs only in letter case succeeds and keeps the old case";
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"A.TXT"}));
}

} // namespace
