#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemCalcStatisticsOperation.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <map>

namespace
{

using namespace copyenginetest;
using testing_support::TestFolder;

constexpr uint32_t kReparse = 0x400;

// Links are files marked as reparse points whose chains the test resolves: Wine creates no links.
class TStatisticsWithLinks : public TFileSystemCalcStatisticsOperation
{
public:
    using TFileSystemCalcStatisticsOperation::TFileSystemCalcStatisticsOperation;
    std::map<std::string, std::string> targets; // link path -> final target; missing: broken

protected:
    std::unique_ptr<TFile> CreateFileFromSearchRec(const std::string& folder,
                                                   const foundation::TSearchRecEx& rec) override
    {
        std::unique_ptr<TFile> file = TFileSystemCalcStatisticsOperation::CreateFileFromSearchRec(folder, rec);
        if (targets.count(file->GetFullPath()))
            file->SetAttributes(file->GetAttributes() | kReparse);
        return file;
    }
    std::string ResolveLinkChain(const std::string& fullPath) override
    {
        const auto found = targets.find(fullPath);
        return found == targets.end() ? std::string() : found->second;
    }
};

std::unique_ptr<TFile> LinkTo(const std::string& path)
{
    std::unique_ptr<TFile> link = FileFromDisk(path);
    link->SetAttributes(link->GetAttributes() | kReparse);
    return link;
}

TFileSourceCalcStatisticsOperationStatistics Count(TFileSourceCalcStatisticsOperation& operation, TScriptedUI& ui)
{
    RunOperation(operation, ui);
    return operation.RetrieveStatistics();
}

std::unique_ptr<TStatisticsWithLinks> MakeStatistics(std::unique_ptr<TFiles> files)
{
    return std::make_unique<TStatisticsWithLinks>(rtl::MakeRef<TLocalTestSource>(), std::move(files));
}

TEST(FileSystemCalcStatistics, CountsTheTreeAndDatesItsFilesOnly)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "top\\sub"));
    ASSERT_TRUE(foundation::ForceDirectories(folder / "top\\empty"));
    ASSERT_TRUE(foundation::ForceDirectories(folder / "lonely"));
    WriteFileBytes(folder / "top\\a.txt", "0123456789");
    WriteFileBytes(folder / "top\\sub\\b.txt", "01234");
    SetFileTime(folder / "top\\a.txt", -1000);
    SetFileTime(folder / "top\\sub\\b.txt", -500);
    // Folders older and newer than every file: they must not move the dates.
    SetFileTime(folder / "top\\sub", -5000);
    SetFileTime(folder / "top\\empty", 5000);
    const rtl::TDateTime oldest = FileFromDisk(folder / "top\\a.txt")->GetModificationTime();
    const rtl::TDateTime newest = FileFromDisk(folder / "top\\sub\\b.txt")->GetModificationTime();

    TScriptedUI ui;
    auto tree = MakeStatistics(FilesOf(folder.Path(), {"top"}));
    const auto counted = Count(*tree, ui);
    EXPECT_EQ(counted.Directories, 3);
    EXPECT_EQ(counted.Files, 2);
    EXPECT_EQ(counted.Links, 0);
    EXPECT_EQ(counted.Size, 15);
    EXPECT_EQ(counted.OldestFile, oldest);
    EXPECT_EQ(counted.NewestFile, newest);

    auto single = MakeStatistics(FilesOf(folder.Path(), {"top\\a.txt"}));
    const auto one = Count(*single, ui);
    EXPECT_EQ(one.Files, 1);
    EXPECT_EQ(one.OldestFile, oldest);
    EXPECT_EQ(one.NewestFile, oldest);

    auto empty = MakeStatistics(FilesOf(folder.Path(), {"lonely"}));
    const auto none = Count(*empty, ui);
    EXPECT_EQ(none.Directories, 1);
    EXPECT_EQ(none.Files, 0);
    EXPECT_EQ(none.Size, 0);
    EXPECT_TRUE(ui.asked.empty());
}

std::string g_lockedFolder;

uint32_t FindFirstDenying(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
{
    if (pattern.substr(0, g_lockedFolder.size()) == g_lockedFolder)
        return 5; // access denied
    return DefaultFileSystemCalls().FindFirst(pattern, flags, rec);
}

TEST(FileSystemCalcStatistics, UnreadableFolderGivesUnknownSizeOnlyWhenNothingWasCounted)
{
    TRestoreCalls restore;
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "locked"));
    WriteFileBytes(folder / "locked\\hidden.txt", "never counted");
    WriteFileBytes(folder / "ten.txt", "0123456789");
    g_lockedFolder = folder / "locked\\";
    FileSystemCalls().FindFirst = FindFirstDenying;

    struct TCase
    {
        std::vector<std::string> selection;
        int64_t size;
    };
    for (const TCase& c : {TCase{{"locked"}, -4}, TCase{{"locked", "ten.txt"}, 10}})
    {
        TScriptedUI ui;
        auto operation = MakeStatistics(FilesOf(folder.Path(), c.selection));
        const auto counted = Count(*operation, ui);
        EXPECT_EQ(counted.Size, c.size) << c.selection.size();
        EXPECT_EQ(counted.Directories, 1);
    }
}

TEST(FileSystemCalcStatistics, LinksFollowTheAnswers)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "target\\deep"));
    WriteFileBytes(folder / "target\\deep\\t.txt", "0123456");
    WriteFileBytes(folder / "file.txt", "abc");
    WriteFileBytes(folder / "other.txt", "abcd");

    struct TCase
    {
        const char* name;
        TFileSourceOperationUIResponse answer;
        int64_t links, files, directories, size;
        size_t questions;
    };
    // Two links: one to the folder "target", one to file.txt; the files themselves are not selected.
    const TCase cases[] = {
        {"no", fsourNo, 2, 0, 0, 0, 2},
        {"skip all", fsourSkipAll, 2, 0, 0, 0, 1},
        {"yes", fsourYes, 2, 2, 2, 10, 2},
        {"all", fsourAll, 2, 2, 2, 10, 1},
    };
    for (const TCase& c : cases)
    {
        auto files = std::make_unique<TFiles>(folder.Path());
        files->Add(LinkTo(folder / "target"));
        files->Add(LinkTo(folder / "other.txt"));
        auto operation = MakeStatistics(std::move(files));
        operation->targets = {{folder / "target", folder / "target"}, {folder / "other.txt", folder / "file.txt"}};
        TScriptedUI ui(
            [&](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
            {
                EXPECT_EQ(asked.responses,
                          (TFileSourceOperationUIResponses{fsourYes, fsourAll, fsourNo, fsourSkipAll}));
                return c.answer;
            });
        const auto counted = Count(*operation, ui);
        EXPECT_EQ(counted.Links, c.links) << c.name;
        EXPECT_EQ(counted.Files, c.files) << c.name;
        EXPECT_EQ(counted.Directories, c.directories) << c.name;
        EXPECT_EQ(counted.Size, c.size) << c.name;
        EXPECT_EQ(ui.Count("Follow symlink \"target\"?"), 1u) << c.name;
        EXPECT_EQ(ui.asked.size(), c.questions) << c.name;
    }
}

TEST(FileSystemCalcStatistics, FollowedLinkBackIntoTheWalkIsNotEnteredAgain)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "top\\inner\\up"));
    WriteFileBytes(folder / "top\\inner\\f.txt", "abc");
    // "up" stands for a link to its grandparent.
    auto operation = MakeStatistics(FilesOf(folder.Path(), {"top"}));
    operation->targets = {{folder / "top\\inner\\up", folder / "top"}};
    operation->SymLinkOption = sloFollow;
    TScriptedUI ui;
    const auto counted = Count(*operation, ui);
    EXPECT_EQ(counted.Links, 1);
    EXPECT_EQ(counted.Directories, 2);
    EXPECT_EQ(counted.Files, 1);
    EXPECT_EQ(counted.Size, 3);
}

TEST(FileSystemCalcStatistics, ALinkWhoseTargetVanishesMidWalkIsSkippedWithALogLine)
{
    TestFolder folder;
    ASSERT_TRUE(foundation::ForceDirectories(folder / "top\\link"));
    WriteFileBytes(folder / "top\\f.txt", "abcd");
    std::vector<std::string> lines;
    SetOperationLogSink([&](rtl::TThread*, const std::string& text, TLogMessageType, bool, bool)
                        { lines.push_back(text); });
    auto operation = MakeStatistics(FilesOf(folder.Path(), {"top"}));
    // Resolved, then gone before it is read.
    operation->targets = {{folder / "top\\link", folder / "vanished"}};
    operation->SymLinkOption = sloFollow;
    TScriptedUI ui;
    const auto counted = Count(*operation, ui);
    SetOperationLogSink(nullptr);
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_EQ(counted.Links, 1);
    EXPECT_EQ(counted.Files, 1);
    EXPECT_EQ(counted.Size, 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(folder / "top\\link"), std::string::npos) << lines[0];
}

TEST(FileSystemCalcStatistics, BrokenLinkIsLoggedWhenErrorsAreLogged)
{
    TestFolder folder;
    WriteFileBytes(folder / "gone.txt", "x");
    std::vector<std::string> lines;
    SetOperationLogSink([&](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
                        { lines.push_back(text + (type == TLogMessageType::Error ? " (error)" : "")); });
    for (const uint32_t options : {0x3FFu, 0x3FFu & ~kLogErrors})
    {
        const uint32_t saved = OperationSettings().LogOptions;
        OperationSettings().LogOptions = options;
        lines.clear();
        auto files = std::make_unique<TFiles>(folder.Path());
        files->Add(LinkTo(folder / "gone.txt"));
        auto operation = MakeStatistics(std::move(files));
        operation->SymLinkOption = sloFollow;
        TScriptedUI ui;
        const auto counted = Count(*operation, ui);
        OperationSettings().LogOptions = saved;
        EXPECT_EQ(counted.Links, 1);
        EXPECT_EQ(counted.Files, 0);
        if (options & kLogErrors)
            EXPECT_EQ(lines, (std::vector<std::string>{"Invalid link: " + folder / "gone.txt" + " -> " + " (error)"}));
        else
            EXPECT_TRUE(lines.empty());
    }
    SetOperationLogSink(nullptr);
}

} // namespace
