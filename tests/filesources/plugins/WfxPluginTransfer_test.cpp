// Transfers into, out of and inside a file-system plug-in, on our folder-mirroring plug-in and its
// call log: the status operations, the names, the file-exists answers, the statistics and moves.
#include "../OperationTestSupport.h"
#include "MirrorWfxFixture.h"
#include "filesources/FileProperty.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "filesources/plugins/WfxPluginTransfer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#undef GetObject

namespace filesources
{
namespace
{

using testing_support::ReadFileBytes;
using testing_support::Wide;
using testing_support::WriteFileBytes;
using wfxtest::WfxSourceTest;

// Gives the transfers a concrete local source to name as their other side; it adds nothing to the
// base class but the name it is constructed with.
class THolder : public TLocalFileSource
{
public:
    THolder()
        : TLocalFileSource("THolder")
    {
    }
};

using Answers = std::vector<TFileSourceOperationUIResponse>;

// Each test works on two disk folders: `root`, which the plug-in shows as its own "\", and
// `local`, the other end of the transfers. Tests put files straight on the disk on both sides, so
// the log tells what the operation made the plug-in do, and the disk tells what came of it.
class WfxTransferTest : public WfxSourceTest
{
protected:
    void SetUp() override
    {
        WfxSourceTest::SetUp();
        ::CreateDirectoryW(Wide(local).c_str(), nullptr);
        // The whole settings object is kept, because the line below changes it in place and
        // TearDown has to hand the next test the values found here.
        saved = OperationSettings();
        // Several tests count the questions asked about failed files, so this is fixed here rather
        // than left to whatever value was in force before.
        OperationSettings().SkipFileOpError = false;
    }
    void TearDown() override
    {
        OperationSettings() = saved;
        WfxSourceTest::TearDown();
    }

    // `settings` is text for the plug-in, one "key=value" line each ended by CR LF, as in
    // "DecodeNames=1\r\n". The result can be null, so callers assert on it before use.
    IWfxPluginFileSourceRef Open(const std::string& settings = {})
    {
        Install("mirror", settings);
        return TWfxPluginFileSource::CreateByRootName(rootName);
    }
    // Builds the file set in the order of `names`, not of the listing; tests that script several
    // answers rely on that order. The entries are clones, because the listing is destroyed on
    // return, and they keep the name and size listed here even if the file is deleted from the
    // disk afterwards.
    static std::unique_ptr<TFiles> Pick(const IFileSourceRef& source, const std::string& folder,
                                        const std::vector<std::string>& names)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles(folder);
        auto picked = std::make_unique<TFiles>(folder);
        for (const std::string& name : names)
            for (int i = 0; listed && i < listed->GetCount(); ++i)
                if ((*listed)[i]->GetName() == name)
                    picked->Add((*listed)[i]->Clone());
        // A name the listing lacks, or a null listing, shows up here as a short count. It is
        // EXPECT because the ASSERT macros return without a value and so cannot be used in a
        // function that returns one.
        EXPECT_EQ(picked->GetCount(), static_cast<int>(names.size()));
        return picked;
    }
    // Runs the operation in this thread, answering its questions in order (none left: the first
    // offered answer); the questions asked.
    std::vector<TFileSourceOperationUIResponses> Run(TFileSourceOperation& operation, Answers answers = {})
    {
        std::vector<TFileSourceOperationUIResponses> asked;
        size_t next = 0;
        operationstest::TScriptedUI ui(
            [&](const TFileSourceOperationUIResponses& responses)
            {
                asked.push_back(responses);
                // With {fsourSkip} and two questions, the first gets skip and the second whatever
                // was offered first. A surplus question therefore does not stop the run, which is
                // why callers check the number of questions returned.
                return next < answers.size() ? answers[next++] : responses.front();
            });
        operation.AddUserInterface(&ui);
        operation.Execute();
        // `ui` is a local, while the operation belongs to the caller and outlives this call, so it
        // must not keep the pointer.
        operation.RemoveUserInterface(&ui);
        return asked;
    }
    bool Exists(const std::string& path) const
    {
        // True for files and folders alike.
        return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Built from the base class's `folder`, which is already constructed when this initializer
    // runs.
    const std::string local = folder / "local";
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
};

// Runs each kind of transfer against a fresh log and expects one status line at its start and one
// at its end. The last number of the line depends on the direction, on one file or several, and on
// whether it runs in the background.
TEST_F(WfxTransferTest, EachTransferTellsThePluginItsKind)
{
    const IWfxPluginFileSourceRef source = Open();
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    WriteFileBytes(root + "\\a.txt", "a");
    WriteFileBytes(root + "\\b.txt", "bb");
    WriteFileBytes(local + "\\u.txt", "u");
    WriteFileBytes(local + "\\v.txt", "v");
    // Describes the local files by hand instead of listing the folder. The size of 1 matches the
    // one-byte contents written above, so every name passed in must be one of those files.
    auto localFiles = [&](std::vector<std::string> names)
    {
        auto files = std::make_unique<TFiles>(local + "\\");
        for (const std::string& name : names)
        {
            auto file = TFileSource::CreateFile(local + "\\");
            file->SetName(name);
            file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(0x20));
            file->SetSizeProperty(std::make_unique<TFileSizeProperty>(1));
            files->Add(std::move(file));
        }
        return files;
    };
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<TFileSourceOperation>()> make;
        bool background;
        const char* status;
    } cases[] = {
        {"one download",
         [&] { return source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"a.txt"}), local + "\\1"); }, false,
         "FsStatusInfoW \\ 0 2"},
        {"downloads",
         [&] {
             return source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"a.txt", "b.txt"}), local + "\\2");
         },
         false, "FsStatusInfoW \\ 0 3"},
        {"a background download",
         [&] { return source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"a.txt"}), local + "\\3"); }, true,
         "FsStatusInfoW \\ 0 19"},
        {"one upload", [&] { return source->CreateCopyInOperation(holder, *localFiles({"u.txt"}), "\\up1\\"); }, false,
         "FsStatusInfoW \\up1 0 4"},
        {"uploads",
         [&] {
             return source->CreateCopyInOperation(holder, *localFiles({"u.txt", "v.txt"}), "\\up2\\");
         },
         false, "FsStatusInfoW \\up2 0 5"},
        {"a background upload",
         [&] { return source->CreateCopyInOperation(holder, *localFiles({"u.txt"}), "\\up3\\"); }, true,
         "FsStatusInfoW \\up3 0 20"},
        {"one copy inside", [&] { return source->CreateCopyOperation(*Pick(plugin, "\\", {"a.txt"}), "\\in1\\"); },
         false, "FsStatusInfoW \\ 0 6"},
        {"copies inside",
         [&] {
             return source->CreateCopyOperation(*Pick(plugin, "\\", {"a.txt", "b.txt"}), "\\in2\\");
         },
         false, "FsStatusInfoW \\ 0 7"},
    };
    for (const char* folderName : {"1", "2", "3"})
        ::CreateDirectoryW(Wide(local + "\\" + folderName).c_str(), nullptr);
    for (const char* folderName : {"up1", "up2", "up3", "in1", "in2"})
        ::CreateDirectoryW(Wide(root + "\\" + folderName).c_str(), nullptr);
    for (const auto& c : cases)
    {
        ::DeleteFileW(Wide(log).c_str());
        std::unique_ptr<TFileSourceOperation> operation = c.make();
        ASSERT_TRUE(operation) << c.what;
        if (c.background)
        {
            // The two classes have no common type with this setter in use here, so each is tried
            // and the cast that does not fit gives null. Clearing the option is what turns kind 2
            // into 19 for a download and 4 into 20 for an upload.
            if (auto* out = dynamic_cast<TWfxPluginCopyOutOperation*>(operation.get()))
                out->SetNeedsConnectionOption(false);
            if (auto* in = dynamic_cast<TWfxPluginCopyInOperation*>(operation.get()))
                in->SetNeedsConnectionOption(false);
        }
        // Each case has a target folder of its own, so no file is there already and no question
        // may come up.
        EXPECT_TRUE(Run(*operation).empty()) << c.what;
        EXPECT_EQ(operation->GetResult(), fsorFinished) << c.what;
        EXPECT_EQ(Count(c.status), 1) << c.what;
        std::string end = c.status;
        end.replace(end.rfind(" 0 "), 3, " 1 ");
        EXPECT_EQ(Count(end), 1) << c.what;
    }
    EXPECT_EQ(ReadFileBytes(local + "\\2\\b.txt"), "bb");
    EXPECT_EQ(ReadFileBytes(root + "\\up2\\v.txt"), "v");
    EXPECT_EQ(ReadFileBytes(root + "\\in2\\b.txt"), "bb");
}

TEST_F(WfxTransferTest, NamesFollowTheMaskAndNeverLeaveTheTargetFolder)
{
    // With this setting the plug-in shows "a%3Ab" as "a:b" and "..%5Cevil" as "..\evil". Windows
    // allows neither a colon nor a backslash inside a file name, so the files below are stored
    // escaped.
    const IWfxPluginFileSourceRef source = Open("DecodeNames=1\r\n");
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    ::CreateDirectoryW(Wide(root + "\\dir").c_str(), nullptr);
    WriteFileBytes(root + "\\dir\\inner.txt", "i");
    WriteFileBytes(root + "\\a%3Ab", "colon");
    WriteFileBytes(root + "\\..%5Cevil", "evil");
    WriteFileBytes(root + "\\keep.txt", "k");

    const struct
    {
        const char* what;
        std::vector<std::string> names;
        const char* mask;
        std::vector<std::string> expected; // below the target, "-" first for what must not exist
    } cases[] = {
        {"the mask *.* keeps names", {"keep.txt", "dir"}, "*.*", {"keep.txt", "dir\\inner.txt"}},
        {"an empty mask keeps names", {"keep.txt"}, "", {"keep.txt"}},
        {"a mask renames files", {"keep.txt"}, "*.bak", {"keep.bak", "-keep.txt"}},
        {"one folder and a plain mask renames only it", {"dir"}, "renamed", {"renamed\\inner.txt", "-dir"}},
        {"a colon is escaped", {"a:b"}, "", {"a%3Ab"}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A new folder for each case (t0, t1, ...), so a file left by an earlier case can neither
        // satisfy a check nor break a "-" one.
        const std::string target = local + "\\t" + std::to_string(n++);
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        std::unique_ptr<TFileSourceOperation> operation =
            source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", c.names), target);
        // The mask belongs to the concrete operation class and has to be set before Execute.
        // "*.bak" makes "keep.bak" of "keep.txt"; "renamed" applies to the picked folder only, so
        // inner.txt keeps its name.
        static_cast<TWfxPluginCopyOutOperation&>(*operation).RenameMask = c.mask;
        EXPECT_TRUE(Run(*operation).empty()) << c.what;
        for (const std::string& expected : c.expected)
        {
            if (expected[0] == '-')
                EXPECT_FALSE(Exists(target + "\\" + expected.substr(1))) << c.what << ": " << expected;
            else
                EXPECT_TRUE(Exists(target + "\\" + expected)) << c.what << ": " << expected;
        }
    }

    // A name that climbs out fails with an error naming it; nothing appears outside.
    const std::string target = local + "\\deep";
    ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"..\\evil", "keep.txt"}), target);
    std::vector<std::string> messages;
    // Run is not used here, because its interface object is gone when it returns and this test
    // needs the last message.
    operationstest::TScriptedUI ui(
        [&](const TFileSourceOperationUIResponses& responses)
        {
            EXPECT_EQ(responses, (TFileSourceOperationUIResponses{fsourSkip, fsourAbort}));
            return fsourSkip;
        });
    operation->AddUserInterface(&ui);
    operation->Execute();
    // One question for two files: the bad name asks, keep.txt copies without one.
    EXPECT_EQ(ui.asked, 1);
    EXPECT_NE(ui.lastMessage.find("..\\evil"), std::string::npos) << ui.lastMessage;
    // This is where "..\evil" would land when joined to the target "local\deep".
    EXPECT_FALSE(Exists(local + "\\evil"));
    EXPECT_TRUE(Exists(target + "\\keep.txt")) << "the walk goes on";
    // The name is refused before the plug-in is asked for the file at all.
    EXPECT_EQ(Count("FsGetFileW \\..\\evil"), 0);
}

TEST_F(WfxTransferTest, ExistingTargetsAreAskedAboutAndTheAnswersHold)
{
    const IWfxPluginFileSourceRef source = Open("Resume=1\r\n");
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
        WriteFileBytes(root + "\\" + name, std::string("new ") + name);
        WriteFileBytes(local + "\\" + name, "old");
    }
    // An old time on the local files, to see that a skipped one keeps it.
    const FILETIME old{0x12345678, 0x01B00000};
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
        const HANDLE file = ::CreateFileW(Wide(local + "\\" + name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ::SetFileTime(file, nullptr, nullptr, &old);
        ::CloseHandle(file);
    }
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"a.txt", "b.txt", "c.txt"}), local);
    auto& copy = static_cast<TWfxPluginCopyOutOperation&>(*operation);
    // Without this the check of a.txt's time would prove little, since no times would be copied
    // for any file.
    copy.CopyPropertyFlags = cpfAllTimes;
    const std::vector<TFileSourceOperationUIResponses> asked = Run(copy, {fsourSkip, fsourResume, fsourOverwriteAll});
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], (TFileSourceOperationUIResponses{fsourOverwrite, fsourSkip, fsourResume, fsourOverwriteAll,
                                                         fsourSkipAll, fsourCancel}))
        << "resume is offered for result 7";
    // Skip leaves the target's bytes and time, and counts nothing done.
    EXPECT_EQ(ReadFileBytes(local + "\\a.txt"), "old");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(Wide(local + "\\a.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
    // The last number is the flags of the call. Every file is first tried with 0; a.txt stops
    // there on skip, b.txt is called again with 2 on resume, and c.txt again with 1 on
    // overwrite-all.
    EXPECT_EQ(Count("FsGetFileW \\a.txt 0"), 1);
    EXPECT_EQ(Count("FsGetFileW \\b.txt 2"), 1) << "resume repeats the call with FS_COPYFLAGS_RESUME";
    EXPECT_EQ(Count("FsGetFileW \\c.txt 1"), 1);
    EXPECT_EQ(ReadFileBytes(local + "\\c.txt"), "new c.txt");
    EXPECT_EQ(copy.RetrieveStatistics().DoneFiles, 2) << "the skipped file is not done";
    EXPECT_EQ(copy.FileExistsOption, 2) << "overwrite-all stays with the operation";

    // The operation's answer holds from the first call on: the plug-in gets FS_COPYFLAGS_OVERWRITE.
    ::DeleteFileW(Wide(log).c_str());
    std::unique_ptr<TFileSourceOperation> again =
        source->CreateCopyOutOperation(holder, *Pick(plugin, "\\", {"a.txt", "b.txt"}), local);
    static_cast<TWfxPluginCopyOutOperation&>(*again).FileExistsOption = 2;
    EXPECT_TRUE(Run(*again).empty());
    EXPECT_EQ(Count("FsGetFileW \\a.txt 1"), 1);
    EXPECT_EQ(Count("FsGetFileW \\b.txt 1"), 1);
}

// A skipped failure still moves the byte count on, so progress can reach its total, while the file
// count tells only what was copied.
TEST_F(WfxTransferTest, AFailedFileAdvancesTheBytesButNotTheFiles)
{
    const IWfxPluginFileSourceRef source = Open();
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    WriteFileBytes(root + "\\gone.txt", "12345");
    WriteFileBytes(root + "\\here.txt", "123");
    // Picked before the deletion below, so the set still holds gone.txt with its 5 bytes and the
    // get fails on a file the operation believes in.
    std::unique_ptr<TFiles> files = Pick(plugin, "\\", {"gone.txt", "here.txt"});
    ::DeleteFileW(Wide(root + "\\gone.txt").c_str());
    std::unique_ptr<TFileSourceOperation> operation = source->CreateCopyOutOperation(holder, *files, local);
    auto& copy = static_cast<TWfxPluginCopyOutOperation&>(*operation);
    const std::vector<TFileSourceOperationUIResponses> asked = Run(copy, {fsourSkip});
    ASSERT_EQ(asked.size(), 1u);
    const TFileSourceCopyOperationStatistics statistics = copy.RetrieveStatistics();
    EXPECT_EQ(statistics.DoneFiles, 1);
    // 5 bytes of the failed gone.txt plus 3 of here.txt, equal to the total.
    EXPECT_EQ(statistics.DoneBytes, 8);
    EXPECT_EQ(statistics.TotalBytes, 8);
}

// A plug-in that faults while it gets a file fails that file as any error does: the question names
// the plug-in, its call and the file, the log has the same line, and the other files still copy.
TEST_F(WfxTransferTest, AFaultInTheGetIsReportedWithThePluginAndTheFile)
{
    const IWfxPluginFileSourceRef source = Open();
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    WriteFileBytes(root + "\\fault.txt", "12345");
    WriteFileBytes(root + "\\good.txt", "123");
    std::vector<std::string> lines;
    // The sink is handed a thread with each line, so `lines` is guarded against calls from more
    // than one.
    std::mutex linesLock;
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
        {
            std::lock_guard guard(linesLock);
            // Other kinds of line are dropped, so the count of one further down is a count of
            // errors.
            if (type == TLogMessageType::Error)
                lines.push_back(text);
        });
    std::unique_ptr<TFiles> files = Pick(plugin, "\\", {"fault.txt", "good.txt"});
    std::unique_ptr<TFileSourceOperation> operation = source->CreateCopyOutOperation(holder, *files, local);
    std::string message;
    operationstest::TScriptedUI ui(
        [&](const TFileSourceOperationUIResponses& responses)
        {
            EXPECT_EQ(responses, (TFileSourceOperationUIResponses{fsourSkip, fsourAbort}));
            return fsourSkip;
        });
    operation->AddUserInterface(&ui);
    operation->Execute();
    operation->RemoveUserInterface(&ui);
    // The sink refers to `lines` and its lock, both locals; it is removed before they go and
    // before `lines` is read without the lock.
    SetOperationLogSink({});
    EXPECT_EQ(ui.asked.load(), 1);
    const std::string libraryName = library.substr(library.rfind('\\') + 1);
    // An empty log becomes an empty string, so a missing line fails the checks below instead of
    // reading the front of an empty vector.
    for (const std::string& text : {ui.lastMessage, lines.empty() ? std::string() : lines.front()})
    {
        EXPECT_NE(text.find("\\fault.txt"), std::string::npos) << text;
        EXPECT_NE(text.find(libraryName), std::string::npos) << text;
        EXPECT_NE(text.find("FsGetFileW"), std::string::npos) << text;
    }
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(Exists(local + "\\fault.txt"));
    EXPECT_EQ(ReadFileBytes(local + "\\good.txt"), "123");
}

TEST_F(WfxTransferTest, AMovedFolderStaysWhenAFileInItWasSkipped)
{
    const IWfxPluginFileSourceRef source = Open();
    ASSERT_TRUE(source);
    const IFileSourceRef plugin(source.Get());
    ::CreateDirectoryW(Wide(root + "\\d").c_str(), nullptr);
    ::CreateDirectoryW(Wide(root + "\\t").c_str(), nullptr);
    ::CreateDirectoryW(Wide(root + "\\t\\d").c_str(), nullptr);
    // The target "\t\d" exists and holds its own a.txt, so moving "d" merges two folders: a.txt
    // collides and b.txt does not.
    WriteFileBytes(root + "\\d\\a.txt", "a");
    WriteFileBytes(root + "\\d\\b.txt", "b");
    WriteFileBytes(root + "\\t\\d\\a.txt", "there");
    std::unique_ptr<TFileSourceOperation> operation = source->CreateMoveOperation(*Pick(plugin, "\\", {"d"}), "\\t\\");
    EXPECT_EQ(Run(*operation, {fsourSkip}).size(), 1u);
    EXPECT_TRUE(Exists(root + "\\d\\a.txt")) << "the skipped file stays";
    EXPECT_FALSE(Exists(root + "\\d\\b.txt"));
    EXPECT_TRUE(Exists(root + "\\t\\d\\b.txt"));
    EXPECT_EQ(ReadFileBytes(root + "\\t\\d\\a.txt"), "there");
    EXPECT_EQ(Count("FsRemoveDirW \\d"), 0) << "a folder that still holds something is not removed";
    EXPECT_EQ(Count("FsRenMovFileW \\d\\b.txt \\t\\d\\b.txt -1 0"), 1);

    // Everything moved: the folder goes.
    std::unique_ptr<TFileSourceOperation> rest = source->CreateMoveOperation(*Pick(plugin, "\\", {"d"}), "\\t\\");
    // After the first pass "d" holds only a.txt, so one question comes again; overwriting empties
    // the folder and it can be removed.
    EXPECT_EQ(Run(*rest, {fsourOverwrite}).size(), 1u);
    EXPECT_FALSE(Exists(root + "\\d"));
    EXPECT_EQ(ReadFileBytes(root + "\\t\\d\\a.txt"), "a");
}

// The percentage is held to 0..100 before it is applied: 250 of 1000 gives 1000 and -5 gives 0.
// Fractions are cut, so 33 percent of 10 is 3, and the 2^40 case needs 64-bit arithmetic to come
// out exact.
TEST(WfxProgressBytes, APercentageOutsideItsRangeNeverPassesTheFileOrGoesBack)
{
    const struct
    {
        int32_t percent;
        int64_t total;
        int64_t done;
    } cases[] = {{0, 1000, 0},
                 {50, 1000, 500},
                 {100, 1000, 1000},
                 {250, 1000, 1000},
                 {-5, 1000, 0},
                 {33, 10, 3},
                 {100, int64_t{1} << 40, int64_t{1} << 40}};
    for (const auto& c : cases)
        EXPECT_EQ(WfxProgressBytes(c.percent, c.total), c.done) << c.percent << " of " << c.total;
}

} // namespace
} // namespace filesources
