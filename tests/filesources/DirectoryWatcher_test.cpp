// The directory watcher on real folders: the order of changes, the thread's lifetime, handlers that
// remove watches, and stopping while the thread hands a change over.
#include "filesources/DirectoryWatcher.h"
#include "filesources/FileSourceSettings.h"
#include "filesources/FileSystemFileSourceWatcher.h"
#include "filesources/Services.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

using namespace filesources;
using namespace std::chrono_literals;

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

bool IsWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::mutex s_logLock;
std::vector<std::string> s_logLines;

void CaptureLog(std::string_view line)
{
    std::lock_guard lock(s_logLock);
    s_logLines.emplace_back(line);
}

struct TEvent
{
    TFSWatcherEventType type;
    std::string name;
    std::string newName;
    friend bool operator==(const TEvent&, const TEvent&) = default;
};

std::ostream& operator<<(std::ostream& out, const TEvent& e)
{
    return out << e.type << ":" << e.name << ">" << e.newName;
}

class TRecorder
{
public:
    void OnEvent(TFSWatcherEventData& data)
    {
        events.push_back({data.EventType, data.FileName, data.NewFileName});
        endedWatches += data.WatchEnded ? 1 : 0;
        lastUserData = data.UserData;
        lastPath = data.Path;
        if (onEvent)
            onEvent(data);
    }
    TFSWatcherEvent Handler() { return TFSWatcherEvent::Bind<&TRecorder::OnEvent>(this); }

    // Serves the main thread's calls until `count` events arrived or time is up.
    bool WaitForEvents(size_t count, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (events.size() < count && std::chrono::steady_clock::now() < end)
            rtl::CheckSynchronize(10ms);
        return events.size() >= count;
    }
    // The name changes only: closing a new file may add a change of its own.
    std::vector<TEvent> NameEvents() const
    {
        std::vector<TEvent> names;
        for (const TEvent& e : events)
            if (e.type != fweChanged)
                names.push_back(e);
        return names;
    }

    std::vector<TEvent> events;
    int endedWatches = 0;
    void* lastUserData = nullptr;
    std::string lastPath;
    std::function<void(TFSWatcherEventData&)> onEvent;
};

void CreateEmptyFile(const std::string& path)
{
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

// The first read starts in the watcher thread a moment after AddWatch returns, and the system records
// changes only from then on: files made at once could go unseen. Waits until a probe file is reported,
// then forgets the probe's events.
void WaitUntilWatching(TRecorder& recorder, const std::string& folder)
{
    for (int i = 0; i < 25 && recorder.events.empty(); ++i)
    {
        const std::string probe = folder + "probe" + std::to_string(i);
        CreateEmptyFile(probe);
        DeleteFileW(Wide(probe).c_str());
        recorder.WaitForEvents(1, 200ms);
    }
    ASSERT_FALSE(recorder.events.empty());
    recorder.WaitForEvents(100, 200ms);
    recorder.events.clear();
}

class DirectoryWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        g_fileSourceSettings = TFileSourceSettings();
        {
            std::lock_guard lock(s_logLock);
            s_logLines.clear();
        }
        SetDebugLogSink(&CaptureLog);
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const std::string& line : LogLines())
                std::cerr << "log: " << line << "\n";
        TFileSystemWatcher::Stop();
        rtl::CheckSynchronize();
        SetDebugLogSink(nullptr);
    }

    static std::vector<std::string> LogLines()
    {
        std::lock_guard lock(s_logLock);
        return s_logLines;
    }

    testing_support::TestFolder m_folder;
    TRecorder m_recorder;
};

TEST_F(DirectoryWatcherTest, CreateRenameAndDeleteArriveInOrder)
{
    int tag = 0;
    TFileSystemFileSourceWatcher watcher;
    ASSERT_TRUE(watcher.AddWatch(m_folder.Path(), {fwfNameChanges}, m_recorder.Handler(), &tag));
    EXPECT_TRUE(TFileSystemWatcher::IsRunning());
    WaitUntilWatching(m_recorder, m_folder.Path());

    CreateEmptyFile(m_folder / "a.txt");
    ASSERT_TRUE(MoveFileW(Wide(m_folder / "a.txt").c_str(), Wide(m_folder / "b.txt").c_str()));
    ASSERT_TRUE(DeleteFileW(Wide(m_folder / "b.txt").c_str()));
    ASSERT_TRUE(m_recorder.WaitForEvents(3));
    m_recorder.WaitForEvents(100, 200ms); // nothing more should come
    EXPECT_EQ(
        m_recorder.NameEvents(),
        (std::vector<TEvent>{{fweCreated, "a.txt", ""}, {fweRenamed, "a.txt", "b.txt"}, {fweDeleted, "b.txt", ""}}));
    EXPECT_EQ(m_recorder.lastUserData, &tag);
    // The path as watched: without its trailing separator.
    EXPECT_EQ(m_recorder.lastPath + "\\", m_folder.Path());

    watcher.RemoveWatch(m_folder.Path(), m_recorder.Handler());
    EXPECT_FALSE(TFileSystemWatcher::IsRunning());
    // Closing the handle ends the pending read quietly.
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

TEST_F(DirectoryWatcherTest, TheLastWatchEndsTheThreadAndTheNextStartsOne)
{
    TRecorder other;
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, m_recorder.Handler(), nullptr));
    // The same handler twice is one observer; another handler is a second.
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, m_recorder.Handler(), nullptr));
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, other.Handler(), nullptr));
    WaitUntilWatching(m_recorder, m_folder.Path());
    other.events.clear();
    CreateEmptyFile(m_folder / "one");
    ASSERT_TRUE(m_recorder.WaitForEvents(1));
    ASSERT_TRUE(other.WaitForEvents(1));
    m_recorder.WaitForEvents(100, 200ms);
    EXPECT_EQ(m_recorder.NameEvents(), (std::vector<TEvent>{{fweCreated, "one", ""}}));

    TFileSystemWatcher::RemoveWatch(m_folder.Path(), m_recorder.Handler());
    EXPECT_TRUE(TFileSystemWatcher::IsRunning());
    CreateEmptyFile(m_folder / "two");
    ASSERT_TRUE(other.WaitForEvents(2));
    m_recorder.WaitForEvents(100, 200ms);
    EXPECT_EQ(m_recorder.NameEvents().size(), 1u);

    TFileSystemWatcher::RemoveWatch(m_folder.Path(), other.Handler());
    EXPECT_FALSE(TFileSystemWatcher::IsRunning());
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FileSystemWatcher thread finished"), lines.end());

    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, m_recorder.Handler(), nullptr));
    EXPECT_TRUE(TFileSystemWatcher::IsRunning());
    WaitUntilWatching(m_recorder, m_folder.Path());
}

TEST_F(DirectoryWatcherTest, PathsThatCannotBeWatched)
{
    EXPECT_FALSE(TFileSystemWatcher::AddWatch(m_folder / "missing", {fwfNameChanges}, m_recorder.Handler(), nullptr));
    EXPECT_FALSE(TFileSystemWatcher::AddWatch("\\\\server", {fwfNameChanges}, m_recorder.Handler(), nullptr));
    EXPECT_FALSE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, TFSWatcherEvent(), nullptr));
    const auto lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("FSWatcher: CreateFileW failed for ") &&
                                       line.find("missing: (") != std::string::npos;
                            }));

    EXPECT_TRUE(TFileSystemWatcher::CanWatch({}));
    EXPECT_TRUE(TFileSystemWatcher::CanWatch({m_folder.Path(), "C:\\"}));
    EXPECT_FALSE(TFileSystemWatcher::CanWatch({m_folder.Path(), "\\\\server\\share"}));
    TFileSystemFileSourceWatcher watcher;
    EXPECT_FALSE(watcher.CanWatch("\\\\server\\share\\dir"));
    EXPECT_FALSE(DefaultFileSourceWatcher().CanWatch(m_folder.Path()));
    EXPECT_TRUE(DefaultFileSourceWatcher().CanWatchAll({}));
}

TEST_F(DirectoryWatcherTest, AHandlerMayRemoveItsOwnLastWatch)
{
    const std::string path = m_folder.Path();
    m_recorder.onEvent = [&](TFSWatcherEventData&) { TFileSystemWatcher::RemoveWatch(path, m_recorder.Handler()); };
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(path, {fwfNameChanges}, m_recorder.Handler(), nullptr));
    // The probe's creation and deletion: the handler removes the watch at the first.
    for (int i = 0; i < 25 && m_recorder.events.empty(); ++i)
    {
        CreateEmptyFile(m_folder / ("a" + std::to_string(i)));
        m_recorder.WaitForEvents(1, 200ms);
    }
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // The stop waits for the handler's return; it follows as a queued call.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (TFileSystemWatcher::IsRunning() && std::chrono::steady_clock::now() < end)
        rtl::CheckSynchronize(10ms);
    EXPECT_FALSE(TFileSystemWatcher::IsRunning());
    EXPECT_EQ(m_recorder.events.size(), 1u);
}

TEST_F(DirectoryWatcherTest, StoppingWhileAChangeIsHandedOverDoesNotWait)
{
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, m_recorder.Handler(), nullptr));
    WaitUntilWatching(m_recorder, m_folder.Path());
    CreateEmptyFile(m_folder / "a");
    // Without serving the main thread's calls: the watcher thread now waits in its synchronised call.
    std::this_thread::sleep_for(300ms);
    TFileSystemWatcher::RemoveWatch(m_folder.Path(), m_recorder.Handler());
    EXPECT_FALSE(TFileSystemWatcher::IsRunning());
    EXPECT_TRUE(m_recorder.events.empty());
}

TEST_F(DirectoryWatcherTest, DeletingTheWatchedFolderEndsItsWatchQuietly)
{
    const std::string sub = m_folder / "sub";
    ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
    TRecorder parent;
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(sub, {fwfNameChanges}, m_recorder.Handler(), nullptr));
    ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, parent.Handler(), nullptr));
    WaitUntilWatching(parent, m_folder.Path());
    ASSERT_TRUE(RemoveDirectoryW(Wide(sub).c_str()));
    if (!parent.WaitForEvents(1) && IsWine())
        GTEST_SKIP() << "Wine: a watched folder that is deleted stays until the watch closes its handle, and the "
                        "watch's read does not complete before that";
    ASSERT_FALSE(parent.events.empty());
    EXPECT_EQ(parent.NameEvents(), (std::vector<TEvent>{{fweDeleted, "sub", ""}}));
    rtl::CheckSynchronize(200ms);
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

// A watch whose reads the system stops is not left to end unseen: its folder is opened again, and the
// observer hears of a change it may have missed; a folder that cannot be watched any more tells the
// observer that the watch ended, so that it reads the folder itself.
TEST_F(DirectoryWatcherTest, AWatchWhoseReadsFailIsOpenedAgainOrEndsToldToItsObserver)
{
    struct TCase
    {
        int failures; // of the reads started from the first change on
        bool ended;
    };
    for (const TCase& test : {TCase{1, false}, TCase{1000, true}})
    {
        SCOPED_TRACE(test.failures);
        TRecorder recorder;
        ASSERT_TRUE(TFileSystemWatcher::AddWatch(m_folder.Path(), {fwfNameChanges}, recorder.Handler(), nullptr));
        WaitUntilWatching(recorder, m_folder.Path());
        auto left = std::make_shared<std::atomic<int>>(test.failures);
        TFileSystemWatcher::SetReadFailureForTests([left] { return left->fetch_sub(1) > 0 ? 1450u : 0u; });
        const std::string first = m_folder / ("first" + std::to_string(test.failures));
        CreateEmptyFile(first);
        ASSERT_TRUE(recorder.WaitForEvents(2));
        recorder.WaitForEvents(100, 300ms);
        EXPECT_EQ(recorder.events.front(), (TEvent{fweCreated, "first" + std::to_string(test.failures), ""}));
        EXPECT_EQ(recorder.events.back().type, fweUnknownChange);
        EXPECT_EQ(recorder.endedWatches, test.ended ? 1 : 0);
        TFileSystemWatcher::SetReadFailureForTests({});

        // Reopened, the watch goes on; ended, it is gone with the thread that had nothing else to watch.
        recorder.events.clear();
        CreateEmptyFile(first + ".later");
        const bool seen = recorder.WaitForEvents(1, test.ended ? 500ms : 5000ms);
        EXPECT_EQ(seen, !test.ended);
        rtl::CheckSynchronize(100ms);
        EXPECT_EQ(TFileSystemWatcher::IsRunning(), !test.ended);
        TFileSystemWatcher::RemoveWatch(m_folder.Path(), recorder.Handler());
        rtl::CheckSynchronize(100ms);
    }
}

// A watched folder renamed keeps its handle reading it under the new name: the watch finds that its
// path names another folder, or none, and opens the path again or ends, told to its observer.
TEST_F(DirectoryWatcherTest, AWatchedFolderRenamedAndMadeAgainIsWatchedAgainAndOneRenamedAwayEnds)
{
    for (const bool madeAgain : {true, false})
    {
        SCOPED_TRACE(madeAgain);
        const std::string sub = m_folder / (madeAgain ? "again" : "away");
        ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
        TRecorder recorder;
        ASSERT_TRUE(TFileSystemWatcher::AddWatch(sub, {fwfNameChanges}, recorder.Handler(), nullptr));
        WaitUntilWatching(recorder, sub + "\\");
        ASSERT_TRUE(MoveFileW(Wide(sub).c_str(), Wide(sub + ".old").c_str()));
        if (madeAgain)
        {
            ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
        }
        // Found within the check's interval.
        ASSERT_TRUE(recorder.WaitForEvents(1, 10000ms));
        EXPECT_EQ(recorder.events.back().type, fweUnknownChange);
        EXPECT_EQ(recorder.endedWatches, madeAgain ? 0 : 1);
        recorder.events.clear();
        if (madeAgain)
        {
            CreateEmptyFile(sub + "\\new.txt");
            ASSERT_TRUE(recorder.WaitForEvents(1));
            EXPECT_EQ(recorder.NameEvents().front(), (TEvent{fweCreated, "new.txt", ""}));
        }
        TFileSystemWatcher::RemoveWatch(sub, recorder.Handler());
        rtl::CheckSynchronize(100ms);
    }
}

} // namespace
