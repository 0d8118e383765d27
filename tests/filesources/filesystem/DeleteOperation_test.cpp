#include "filesources/Description.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"

#include <windows.h>

#include <mutex>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

// What the injected calls saw and what they refuse.
struct TRecorded
{
    static inline std::mutex lock;
    static inline std::vector<std::string> removed;
    static inline std::vector<std::string> log;
    static inline std::string refused;
    static inline DWORD refusal = ERROR_SHARING_VIOLATION;

    static void Reset()
    {
        removed.clear();
        log.clear();
        refused.clear();
        refusal = ERROR_SHARING_VIOLATION;
    }
    static bool Refuses(std::string_view name)
    {
        std::lock_guard guard(lock);
        removed.emplace_back(name);
        if (!refused.empty() && std::string_view(name).find(refused) != std::string_view::npos)
        {
            ::SetLastError(refusal);
            return true;
        }
        return false;
    }
    static bool DeleteFile(std::string_view name)
    {
        return !Refuses(name) && DefaultFileSystemCalls().DeleteFile(name);
    }
    static bool RemoveDirectory(std::string_view name)
    {
        return !Refuses(name) && DefaultFileSystemCalls().RemoveDirectory(name);
    }
    static size_t LogCount(const std::string& text)
    {
        std::lock_guard guard(lock);
        size_t n = 0;
        for (const std::string& line : log)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

bool RecycleRefused(const std::string&)
{
    return false;
}

class DeleteOperation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TRecorded::Reset();
        // Wine keeps no recycle-bin settings for its volumes.
        VolumeHasRecycleBin = [](const std::string&) { return true; };
        FileSystemCalls().DeleteFile = &TRecorded::DeleteFile;
        FileSystemCalls().RemoveDirectory = &TRecorded::RemoveDirectory;
        SetOperationLogSink(
            [](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
            {
                std::lock_guard guard(TRecorded::lock);
                TRecorded::log.push_back((type == TLogMessageType::Error ? "E " : "S ") + text);
            });
        // d\a.txt, d\sub\b.txt, top.txt
        ASSERT_TRUE(foundation::ForceDirectories(src + "d\\sub"));
        WriteFileBytes(src + "d\\a.txt", "aa");
        WriteFileBytes(src + "d\\sub\\b.txt", "bbb");
        WriteFileBytes(src + "top.txt", "t");
    }
    void TearDown() override
    {
        SetOperationLogSink({});
        MoveToRecycleBin = &ShellMoveToRecycleBin;
        VolumeHasRecycleBin = &IsRecycleBinEnabled;
        OperationSettings() = settings;
        SetIsElevated(true);
        // Leave nothing read-only behind for the folder's removal.
        for (const char* name : {"d\\a.txt", "d\\sub\\b.txt", "top.txt"})
            foundation::FileSetReadOnly(src + name, false);
    }
    std::unique_ptr<TFileSystemDeleteOperation> MakeDelete(const std::vector<std::string>& names, bool recycle = false)
    {
        IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
        auto operation = std::make_unique<TFileSystemDeleteOperation>(source, FilesOf(src, names));
        operation->Recycle = recycle;
        return operation;
    }

    TRestoreCalls restore;
    TOperationSettings settings = OperationSettings();
    TestFolder folder;
    std::string src = folder / "src\\";
};

TEST_F(DeleteOperation, DeletesTheTreeContentsFirstAndCountsEveryItem)
{
    TScriptedUI ui;
    auto operation = MakeDelete({"d", "top.txt"});
    RunOperation(*operation, ui);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_TRUE(operation->AllItemsDone());
    EXPECT_TRUE(ListFolder(src).empty());
    const std::vector<std::string> order{src + "top.txt", src + "d\\sub\\b.txt", src + "d\\sub", src + "d\\a.txt",
                                         src + "d"};
    EXPECT_EQ(TRecorded::removed, order);
    const TFileSourceDeleteOperationStatistics statistics = operation->RetrieveStatistics();
    EXPECT_EQ(statistics.TotalFiles, 5);
    EXPECT_EQ(statistics.DoneFiles, 5);
    EXPECT_EQ(statistics.TotalBytes, 6);
    EXPECT_EQ(statistics.DoneBytes, 6);
    EXPECT_EQ(TRecorded::LogCount("S Done: Remove directory " + src + "d"), 2u);
    EXPECT_EQ(TRecorded::LogCount("S Done: Delete file " + src + "top.txt"), 1u);
}

struct TReadOnlyCase
{
    const char* name;
    TFileSourceOperationUIResponse answer;
    size_t questions;
    std::vector<std::string> left; // what stays of the tree
};

TEST_F(DeleteOperation, AsksAboutReadOnlyHiddenAndSystemFiles)
{
    const std::vector<TReadOnlyCase> cases{
        {"yes", fsourYes, 2, {}},
        {"all", fsourAll, 1, {}},
        {"skip", fsourSkip, 2, {"d\\a.txt", "top.txt"}},
        {"skip all", fsourSkipAll, 1, {"d\\a.txt", "top.txt"}},
    };
    for (const TReadOnlyCase& c : cases)
    {
        SetUp();
        ASSERT_TRUE(foundation::FileSetReadOnly(src + "d\\a.txt", true));
        ASSERT_TRUE(::SetFileAttributesW(testing_support::Wide(src + "top.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
        OperationSettings().SkipFileOpError = true; // the folder that keeps a skipped file
        TScriptedUI ui([&c](const TAsked&, const TFileSourceOperationUIActionHandler&) { return c.answer; });
        auto operation = MakeDelete({"d", "top.txt"});
        RunOperation(*operation, ui);
        EXPECT_EQ(ui.Count("is marked as read-only/hidden/system. Delete it?"), c.questions) << c.name;
        EXPECT_EQ(ui.asked.size(), c.questions) << c.name;
        for (const TAsked& asked : ui.asked)
            EXPECT_EQ(asked.responses,
                      (TFileSourceOperationUIResponses{fsourYes, fsourSkip, fsourAbort, fsourAll, fsourSkipAll}));
        EXPECT_EQ(operation->AllItemsDone(), c.left.empty()) << c.name;
        for (const std::string& name : c.left)
            EXPECT_NE(ReadFileBytes(src + name), "<missing>") << c.name << ": " << name;
        EXPECT_EQ(ReadFileBytes(src + "d\\sub\\b.txt"), "<missing>") << c.name;
        TearDown();
    }
}

TEST_F(DeleteOperation, AbortAtTheReadOnlyQuestionStopsBeforeAnythingElseGoes)
{
    ASSERT_TRUE(foundation::FileSetReadOnly(src + "top.txt", true));
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourAbort; });
    auto operation = MakeDelete({"d", "top.txt"});
    RunOperation(*operation, ui);
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_FALSE(operation->AllItemsDone());
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"d", "top.txt"}));
    EXPECT_EQ(ReadFileBytes(src + "d\\sub\\b.txt"), "bbb");
}

TEST_F(DeleteOperation, AFailureIsAskedRetriedAndNeverCountedAsDone)
{
    TRecorded::refused = "b.txt";
    int retries = 0;
    TScriptedUI ui(
        [&retries](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
        {
            if (asked.message.find("b.txt") != std::string::npos && retries++ == 0)
                return fsourRetry;
            return fsourSkip;
        });
    auto operation = MakeDelete({"d", "top.txt"});
    RunOperation(*operation, ui);
    EXPECT_FALSE(operation->AllItemsDone());
    ASSERT_EQ(ui.asked.size(), 4u);
    EXPECT_EQ(ui.Count("Can not delete file " + src + "d\\sub\\b.txt"), 2u);
    EXPECT_EQ(ui.Count("Cannot delete directory " + src + "d\\sub"), 1u);
    EXPECT_EQ(ui.Count("Cannot delete directory " + src + "d\r\n"), 1u);
    // A sharing violation: nobody known holds it, so the system's text follows; unlocking is offered.
    EXPECT_EQ(ui.asked[0].responses,
              (TFileSourceOperationUIResponses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort, fsourUnlock}));
    EXPECT_EQ(ReadFileBytes(src + "d\\sub\\b.txt"), "bbb");
    EXPECT_EQ(ReadFileBytes(src + "d\\a.txt"), "<missing>");
    EXPECT_EQ(ReadFileBytes(src + "top.txt"), "<missing>");
    EXPECT_EQ(operation->RetrieveStatistics().DoneFiles, 5) << "skipped items still reach the end of the progress";
}

TEST_F(DeleteOperation, SkipAllAndTheSettingTurnFailuresIntoErrorLines)
{
    for (const bool setting : {false, true})
    {
        SetUp();
        TRecorded::refused = ".txt";
        OperationSettings().SkipFileOpError = setting;
        TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkipAll; });
        auto operation = MakeDelete({"d", "top.txt"});
        RunOperation(*operation, ui);
        EXPECT_EQ(ui.asked.size(), setting ? 0u : 1u) << setting;
        EXPECT_EQ(TRecorded::LogCount("E Error: Delete file "), setting ? 3u : 2u) << setting;
        EXPECT_EQ(TRecorded::LogCount("E Error: Remove directory "), 2u) << setting;
        EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"d", "top.txt"})) << setting;
        TearDown();
    }
}

TEST_F(DeleteOperation, AccessDeniedOffersAdministratorRightsThatLastForTheOperation)
{
    SetIsElevated(false);
    TRecorded::refused = "top.txt";
    TRecorded::refusal = ERROR_ACCESS_DENIED;
    TScriptedUI ui(
        [](const TAsked&, const TFileSourceOperationUIActionHandler&)
        {
            TRecorded::refused.clear();
            return fsourRetryAdmin;
        });
    FileSystemCalls().DeleteFile = [](std::string_view name)
    {
        if (name.find("top.txt") != std::string_view::npos && ElevationState() == 1)
        {
            std::lock_guard guard(TRecorded::lock);
            TRecorded::log.push_back("elevated");
        }
        return TRecorded::DeleteFile(name);
    };
    auto operation = MakeDelete({"top.txt"});
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort,
                                                                      fsourRetryAdmin, fsourUnlock}));
    EXPECT_EQ(TRecorded::LogCount("elevated"), 1u);
    EXPECT_TRUE(operation->AllItemsDone());
    EXPECT_EQ(ReadFileBytes(src + "top.txt"), "<missing>");
}

bool OneHolder(const std::string&, TProcessInfoArray& processes)
{
    TProcessInfo holder;
    holder.ProcessId = 4242;
    holder.ApplicationName = "Text editor";
    holder.ExecutablePath = "C:\\Tools\\edit.exe";
    processes = {holder};
    return true;
}

TEST_F(DeleteOperation, AHeldFileNamesItsHolderAndUnlockingRetries)
{
    GetFileInUseProcesses = &OneHolder;
    static int unlocks = 0;
    unlocks = 0;
    ShowFileUnlock = [](const std::string&, uint32_t error, TProcessInfoArray& processes)
    {
        EXPECT_EQ(error, static_cast<uint32_t>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(processes.size(), 1u);
        ++unlocks;
        TRecorded::refused.clear();
        return true;
    };
    TRecorded::refused = "top.txt";
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourUnlock; });
    auto operation = MakeDelete({"top.txt"});
    RunOperation(*operation, ui);
    GetFileInUseProcesses = [](const std::string&, TProcessInfoArray&) { return false; };
    ShowFileUnlock = [](const std::string&, uint32_t, TProcessInfoArray&) { return false; };
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message,
              "Can not delete file " + src +
                  "top.txt\r\n\r\nThe action cannot be completed because the file is open in another program:\r\n"
                  "\r\nPID: 4242\r\nDescription: Text editor\r\nExecutable: C:\\Tools\\edit.exe\r\n");
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(operation->AllItemsDone());
}

TEST_F(DeleteOperation, ALinkToAFolderGoesAsTheLinkAndItsTargetStays)
{
    TestFolder outside;
    WriteFileBytes(outside / "keep.txt", "keep");
    std::string target = outside.Path();
    target.pop_back();
    if (!foundation::CreateSymbolicLink(target, src + "link") || foundation::ReadLinkTarget(src + "link").empty())
    {
        if (testing_support::IsWine())
            GTEST_SKIP() << "Wine: CreateSymbolicLinkW creates nothing";
        GTEST_SKIP() << "no right to create symbolic links here";
    }
    for (const bool recycle : {false, true})
    {
        if (recycle)
        {
            ASSERT_TRUE(foundation::CreateSymbolicLink(target, src + "link"));
            MoveToRecycleBin = &RecycleRefused;
        }
        TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourYes; });
        auto operation = MakeDelete({"link"}, recycle);
        RunOperation(*operation, ui);
        EXPECT_TRUE(operation->AllItemsDone()) << recycle;
        EXPECT_EQ(foundation::FileGetAttr(src + "link"), foundation::kInvalidFileAttributes) << recycle;
        EXPECT_EQ(ReadFileBytes(outside / "keep.txt"), "keep") << recycle;
    }
}

// A folder that the record and the attribute reads call a link: only the link itself may be removed,
// and a real folder refuses that, so nothing inside it may go. Wine creates no links to folders, so
// the record stands in.
TEST_F(DeleteOperation, ALinkToAFolderIsNeverEntered)
{
    FileSystemCalls().FileGetAttrEx = [](std::string_view name, foundation::TFileAttributeDataEx& data)
    {
        const bool ok = DefaultFileSystemCalls().FileGetAttrEx(name, data);
        if (ok && name.ends_with("\\d"))
            data.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return ok;
    };
    for (const bool recycle : {false, true})
    {
        MoveToRecycleBin = &RecycleRefused;
        auto files = FilesOf(src, {"d"});
        TFile& link = *(*files)[0];
        link.GetAttributesProperty()->SetAttributes(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
        auto linkProperty = std::make_unique<TFileLinkProperty>();
        linkProperty->SetIsLinkToDirectory(true);
        link.SetLinkProperty(std::move(linkProperty));
        TRecorded::removed.clear();
        TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourYes; });
        IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
        TFileSystemDeleteOperation operation(source, std::move(files));
        operation.Recycle = recycle;
        RunOperation(operation, ui);
        EXPECT_EQ(TRecorded::removed, (std::vector<std::string>{src + "d"})) << recycle;
        EXPECT_FALSE(operation.AllItemsDone()) << recycle;
        EXPECT_EQ(ReadFileBytes(src + "d\\sub\\b.txt"), "bbb") << recycle;
        EXPECT_EQ(ReadFileBytes(src + "d\\a.txt"), "aa") << recycle;
    }
}

TEST_F(DeleteOperation, ARefusedRecycleAsksAndDeletesAFolderDirectlyContentsFirst)
{
    MoveToRecycleBin = &RecycleRefused;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourYes; });
    auto operation = MakeDelete({"d"}, true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Can not delete \"" + src + "d\" to trash! Delete directly?");
    EXPECT_EQ(ui.asked[0].responses,
              (TFileSourceOperationUIResponses{fsourYes, fsourAll, fsourSkip, fsourSkipAll, fsourAbort}));
    EXPECT_TRUE(operation->AllItemsDone());
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"top.txt"}));
    EXPECT_EQ(TRecorded::removed,
              (std::vector<std::string>{src + "d\\sub\\b.txt", src + "d\\sub", src + "d\\a.txt", src + "d"}));
    const TFileSourceDeleteOperationStatistics statistics = operation->RetrieveStatistics();
    EXPECT_EQ(statistics.TotalFiles, 4);
    EXPECT_EQ(statistics.DoneFiles, 4);
    EXPECT_EQ(statistics.TotalBytes, 5);
}

TEST_F(DeleteOperation, RecycleFailuresSkippedOrVanishedAreNotAskedAgain)
{
    MoveToRecycleBin = &RecycleRefused;
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourSkipAll; });
    auto operation = MakeDelete({"d", "top.txt"}, true);
    RunOperation(*operation, ui);
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_FALSE(operation->AllItemsDone());
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"d", "top.txt"}));
    EXPECT_EQ(TRecorded::LogCount("E Error: "), 2u);
    EXPECT_TRUE(TRecorded::removed.empty());

    // An item that is gone by the time it is recycled counts as deleted.
    MoveToRecycleBin = [](const std::string& path)
    {
        foundation::DeleteFile(path);
        return false;
    };
    TScriptedUI quiet;
    auto vanished = MakeDelete({"top.txt"}, true);
    RunOperation(*vanished, quiet);
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_TRUE(vanished->AllItemsDone());
    EXPECT_EQ(TRecorded::LogCount("S Done: Delete file " + src + "top.txt"), 1u);
}

std::vector<std::string> g_recycled;
std::vector<std::string> g_volumesAsked;

TEST_F(DeleteOperation, AnItemWhoseVolumeHasNoRecycleBinIsAskedAboutNeverRecycled)
{
    g_recycled.clear();
    g_volumesAsked.clear();
    MoveToRecycleBin = [](const std::string& path)
    {
        g_recycled.push_back(path);
        return foundation::DeleteFile(path);
    };
    VolumeHasRecycleBin = [](const std::string& root)
    {
        g_volumesAsked.push_back(root);
        return false;
    };
    struct Case
    {
        TFileSourceOperationUIResponse answer;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{fsourSkip, {"d", "top.txt"}}, Case{fsourYes, {"d"}}})
    {
        TRecorded::Reset();
        g_volumesAsked.clear();
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&) { return c.answer; });
        auto operation = MakeDelete({"top.txt"}, true);
        RunOperation(*operation, ui);
        ASSERT_EQ(ui.asked.size(), 1u) << c.answer;
        EXPECT_EQ(ui.asked[0].message, "Can not delete \"" + src + "top.txt\" to trash! Delete directly?");
        EXPECT_EQ(ListFolder(src), c.left) << c.answer;
        EXPECT_EQ(operation->AllItemsDone(), c.answer == fsourYes);
        EXPECT_EQ(TRecorded::LogCount("E Error: "), c.answer == fsourYes ? 0u : 1u);
        EXPECT_EQ(g_volumesAsked, (std::vector<std::string>{foundation::DriveRootOf(src)}))
            << "the item's own volume, not its folder";
    }
    EXPECT_TRUE(g_recycled.empty()) << "the shell would have deleted for good";
}

TEST_F(DeleteOperation, DescriptionsOfDeletedFilesGoAndADeletedDescriptionFileStaysGone)
{
    g_copyEngineSettings.ProcessComments = true;
    WriteFileBytes(src + "other.txt", "o");
    {
        TDescription description(false);
        description.WriteDescription(src + "top.txt", "top");
        description.WriteDescription(src + "d", "folder");
        description.WriteDescription(src + "other.txt", "other");
        ASSERT_TRUE(description.SaveDescription());
    }
    TScriptedUI ui;
    auto first = MakeDelete({"top.txt"});
    RunOperation(*first, ui);
    first.reset();
    TDescription reread(false);
    EXPECT_EQ(reread.ReadDescription(src + "top.txt"), "");
    EXPECT_EQ(reread.ReadDescription(src + "d"), "folder");
    EXPECT_EQ(reread.ReadDescription(src + "other.txt"), "other");

    // The folder goes first and changes the cached descriptions; then their file itself goes.
    auto second = MakeDelete({"descript.ion", "d"});
    RunOperation(*second, ui);
    second.reset();
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"other.txt"}))
        << "the deleted descript.ion is not written back";
}

TEST(RecycleBin, TheShellIsNotAskedForNamesItWouldChange)
{
    TestFolder folder;
    for (const std::string& name :
         {folder / "blank ", folder / "dot.", folder / "*.txt", std::string("relative.txt"), std::string()})
        EXPECT_FALSE(ShellMoveToRecycleBin(name)) << name;
    EXPECT_FALSE(IsRecycleBinEnabled(folder / "missing"));
    WriteFileBytes(folder / "file.txt", "x");
    EXPECT_FALSE(IsRecycleBinEnabled(folder / "file.txt"));
}

TEST(RecycleBin, TheShellMovesOneItemAway)
{
    TestFolder folder;
    WriteFileBytes(folder / "one.txt", "1");
    WriteFileBytes(folder / "two.txt", "2");
    const bool moved = ShellMoveToRecycleBin(folder / "one.txt");
    if (!moved && testing_support::IsWine())
        GTEST_SKIP() << "Wine: the shell has no recycle bin for this folder";
    EXPECT_TRUE(moved);
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"two.txt"}));
}

} // namespace
