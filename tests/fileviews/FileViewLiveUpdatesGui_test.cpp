#include "ViewTestSupport.h"
#include "filesources/DirectoryWatcher.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace
{

using namespace fileviewstest;

std::atomic<uint64_t> g_now{0};

class LiveUpdatesGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_settings.autoRefreshOptions = 3;
        m_settings.listFilesInThread = false;
        SetFileViewSettings(&m_settings);
        SetFileViewClock([] { return g_now.load(); });
        g_now = 1000000;
        m_form.SetClientSize(400, 300);
        for (const char* name : {"a", "c", "d_x"})
            m_disk->Put(name, name[0] == 'd' ? kDirectory : kArchive);
    }
    void TearDown() override
    {
        SetFileViewClock(nullptr);
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    THeadlessView& NewView()
    {
        THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, m_diskRef, "C:\\dir\\");
        view.SetSorting(Sorting({fsfName}, sdAscending));
        g_now += 5000;
        return view;
    }
    // As the watcher reports it: through the handler the view registered.
    void Deliver(TFSWatcherEventType type, const std::string& name, const std::string& newName = {})
    {
        TFSWatcherEventData event;
        event.Path = "C:\\dir";
        event.EventType = type;
        event.FileName = name;
        event.NewFileName = newName;
        ASSERT_EQ(m_disk->watcher.watches.size(), 1u);
        m_disk->watcher.watches.begin()->second(event);
    }

    config::TMainSettings m_settings;
    framework::Form m_form;
    TDiskSource* m_disk = new TDiskSource;
    IFileSourceRef m_diskRef{m_disk};
};

TEST_F(LiveUpdatesGui, FiveChangesOfABurstApplyAtOnceAndTheRestTogether)
{
    THeadlessView& view = NewView();
    for (int i = 0; i < 7; ++i)
    {
        m_disk->Put("n" + std::to_string(i));
        Deliver(fweCreated, "n" + std::to_string(i));
    }
    EXPECT_EQ(view.Files().Count(), 4 + 5);
    EXPECT_EQ(view.PendingChangesCount(), 2u);
    ASSERT_NE(view.PendingChangesTimer(), nullptr);
    EXPECT_TRUE(view.PendingChangesTimer()->Enabled());
    EXPECT_EQ(view.PendingChangesTimer()->Interval(), 500u);
    // A change 600 ms after the last one still waits for the queue that is on its way.
    g_now += 600;
    m_disk->Put("n7");
    Deliver(fweCreated, "n7");
    EXPECT_EQ(view.PendingChangesCount(), 3u);
    view.PendingChangesTimerFired();
    EXPECT_EQ(view.PendingChangesCount(), 0u);
    EXPECT_FALSE(view.PendingChangesTimer()->Enabled());
    EXPECT_EQ(Names(view.Files()),
              (std::vector<std::string>{"..", "d_x", "a", "c", "n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"}));
    // After a quiet half second the next five apply at once again.
    g_now += 600;
    m_disk->Put("n8");
    Deliver(fweCreated, "n8");
    EXPECT_NE(view.FindFileByName("n8"), nullptr);
    m_form.DestroyComponent(view);
}

TEST_F(LiveUpdatesGui, ALongQueueBecomesOneReload)
{
    struct Case
    {
        int files;  // on disk besides a, c and d_x
        int events; // after the five applied at once
        int reloads;
    } cases[] = {
        {0, 1, 0},                      // 4 listed with "..": a quarter is 1, a queue of 1 is not over it
        {0, 2, 0},                      // the second event finds 1 queued: not more than a quarter
        {0, 3, 1},                      // the third finds 2 queued: over a quarter
        {1000, 101, 0}, {1000, 102, 1}, // over 100 events
    };
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.files; ++i)
            m_disk->Put("f" + std::to_string(i));
        THeadlessView& view = NewView();
        for (int i = 0; i < 5; ++i)
            Deliver(fweChanged, "a");
        const int listings = m_disk->listings;
        for (int i = 0; i < c.events; ++i)
            Deliver(fweDeleted, "q" + std::to_string(i));
        EXPECT_EQ(m_disk->listings - listings, c.reloads) << c.files << " files, " << c.events << " events";
        m_form.DestroyComponent(view);
        for (int i = 0; i < c.files; ++i)
            m_disk->Drop("C:\\dir\\f" + std::to_string(i));
    }
}

TEST_F(LiveUpdatesGui, QueuedChangesOfOneNameCoalesce)
{
    // Enough files that a short queue stays a queue.
    for (int i = 0; i < 20; ++i)
        m_disk->Put("f" + std::to_string(i));
    THeadlessView& view = NewView();
    for (int i = 0; i < 5; ++i)
        Deliver(fweChanged, "c");
    // Created, then deleted before the batch: nothing remains, nothing is highlighted.
    m_disk->Put("t");
    Deliver(fweCreated, "t");
    m_disk->Drop("C:\\dir\\t");
    Deliver(fweDeleted, "t");
    EXPECT_EQ(view.PendingChangesCount(), 1u);
    // Two changes of one file apply once.
    Deliver(fweChanged, "a");
    Deliver(fweChanged, "a");
    EXPECT_EQ(view.PendingChangesCount(), 2u);
    m_disk->Put("a", kArchive, 77);
    view.PendingChangesTimerFired();
    EXPECT_EQ(view.FindFileByName("t"), nullptr);
    EXPECT_EQ(view.FindFileByName("a")->FSFile()->GetSize(), 77);
    ASSERT_NE(view.UpdatedFiles(), nullptr);
    EXPECT_EQ(Names(*view.UpdatedFiles()), (std::vector<std::string>{"a"}));

    // The same at once: the file comes and goes, its highlight with it.
    g_now += 1000;
    m_disk->Put("u");
    Deliver(fweCreated, "u");
    EXPECT_NE(view.FindFileByName("u"), nullptr);
    m_disk->Drop("C:\\dir\\u");
    Deliver(fweDeleted, "u");
    EXPECT_EQ(view.FindFileByName("u"), nullptr);
    EXPECT_EQ(Names(*view.UpdatedFiles()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(view.Files().Count(), 24);
    m_form.DestroyComponent(view);
}

TEST_F(LiveUpdatesGui, NewFilesGoWhereTheSettingSaysAndFoldersToTheirPlace)
{
    struct Case
    {
        int32_t position;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"..", "d_n", "b", "d_x", "a", "c"}},
        {1, {"..", "d_n", "d_x", "b", "a", "c"}},
        {2, {"..", "d_n", "d_x", "a", "b", "c"}},
        {3, {"..", "d_n", "d_x", "a", "c", "b"}},
        // A hand-edited value counts as the sorted position: the event still applies.
        {7, {"..", "d_n", "d_x", "a", "b", "c"}},
        {-1, {"..", "d_n", "d_x", "a", "b", "c"}},
    };
    m_disk->Put("b");
    m_disk->Put("d_n", kDirectory);
    for (const Case& c : cases)
    {
        m_settings.filesViewsSortingNewFilesPosition = c.position;
        m_settings.filesViewsSortingUpdatedFilesPosition = c.position;
        m_disk->Drop("C:\\dir\\b");
        m_disk->Drop("C:\\dir\\d_n");
        THeadlessView& view = NewView();
        m_disk->Put("b");
        m_disk->Put("d_n", kDirectory);
        Deliver(fweCreated, "b");
        Deliver(fweCreated, "d_n");
        EXPECT_EQ(Names(view.Files()), c.names) << c.position;
        // An update of a file that stays visible never raises either.
        m_disk->Put("b", kArchive, 5);
        EXPECT_NO_THROW(Deliver(fweChanged, "b"));
        EXPECT_EQ(view.FindFileByName("b")->FSFile()->GetSize(), 5);
        m_form.DestroyComponent(view);
    }
    // Called with a position out of range, the step itself still refuses it.
    THeadlessView& view = NewView();
    std::unique_ptr<TDisplayFile> file = MakeDisplayFile("z");
    TDisplayFiles list(false);
    EXPECT_THROW(view.InsertFile(file.get(), list, 4), rtl::Exception);
    // An update refused for its position keeps the file in both lists.
    m_disk->Put("c", kArchive, 9);
    EXPECT_THROW(view.UpdateFile("c", "C:\\dir\\", {4, 0}), rtl::Exception);
    m_disk->Put("c", kArchive, 10);
    EXPECT_THROW(view.UpdateFile("c", "C:\\dir\\", {2, 3}), rtl::Exception);
    EXPECT_GE(view.AllFiles()->Find(view.FindFileByName("c")), 0);
    EXPECT_GE(view.Files().Find(view.FindFileByName("c")), 0);
    m_form.DestroyComponent(view);
}

TEST_F(LiveUpdatesGui, HighlightsFadeOverTenTicksAndAccessTimesAloneAreNotHighlighted)
{
    THeadlessView& view = NewView();
    // Only the last access time changed.
    auto touched = MakeFile("a");
    touched->SetLastAccessTimeProperty(TFileLastAccessDateTimeProperty::CreateWithDateTime(46000.0));
    m_disk->Put(std::move(touched));
    Deliver(fweChanged, "a");
    EXPECT_TRUE(view.UpdatedFiles() == nullptr || view.UpdatedFiles()->Count() == 0);
    EXPECT_EQ(view.FindFileByName("a")->FSFile()->GetLastAccessTime(), 46000.0);

    m_disk->Put("c", kArchive, 10);
    Deliver(fweChanged, "c");
    TDisplayFile* c = view.FindFileByName("c");
    ASSERT_NE(view.UpdatedFiles(), nullptr);
    ASSERT_EQ(view.UpdatedFiles()->Count(), 1);
    EXPECT_EQ(c->RecentlyUpdatedPct, 100);
    ASSERT_NE(view.UpdatedFilesTimer(), nullptr);
    EXPECT_TRUE(view.UpdatedFilesTimer()->Enabled());
    EXPECT_EQ(view.UpdatedFilesTimer()->Interval(), 50u);
    view.redrawn.clear();
    for (int tick = 1; tick <= 10; ++tick)
    {
        view.UpdatedFilesTimerFired();
        EXPECT_EQ(c->RecentlyUpdatedPct, 100 - 10 * tick);
    }
    EXPECT_EQ(view.redrawn.size(), 10u);
    EXPECT_EQ(view.UpdatedFiles()->Count(), 1);
    view.UpdatedFilesTimerFired();
    EXPECT_EQ(view.UpdatedFiles()->Count(), 0);
    EXPECT_EQ(view.redrawn.size(), 10u);
    EXPECT_FALSE(view.UpdatedFilesTimer()->Enabled());
    m_form.DestroyComponent(view);
}

TEST_F(LiveUpdatesGui, ARenamedSelectedFileComesBackUnselectedWithTheCursorFollowing)
{
    THeadlessView& view = NewView();
    TDisplayFile* a = view.FindFileByName("a");
    a->Selected = true;
    view.active = "a";
    m_disk->Drop("C:\\dir\\a");
    m_disk->Put("z");
    Deliver(fweRenamed, "a", "z");
    EXPECT_EQ(view.FindFileByName("a"), nullptr);
    TDisplayFile* z = view.FindFileByName("z");
    ASSERT_EQ(z, a);
    EXPECT_FALSE(z->Selected);
    EXPECT_EQ(view.RequestedActiveFileName(), "C:\\dir\\z");
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "d_x", "c", "z"}));
    // A rename onto a name the list has: the old entry goes, the other is read again.
    m_disk->Drop("C:\\dir\\c");
    m_disk->Put("z", kArchive, 3);
    Deliver(fweRenamed, "c", "z");
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "d_x", "z"}));
    EXPECT_EQ(view.FindFileByName("z")->FSFile()->GetSize(), 3);
    m_form.DestroyComponent(view);
}

TEST_F(LiveUpdatesGui, TheShownFolderDeletedMovesUpAndANewFolderInFlatViewReloads)
{
    THeadlessView& view = NewView();
    // Nothing of C:\dir exists on the disk of the test machine: the nearest existing parent is C:\.
    ASSERT_FALSE(foundation::DirectoryExists("C:\\dir\\"));
    Deliver(fweWatchedFolderDeleted, "");
    EXPECT_EQ(view.GetCurrentPath(), "C:\\");
    m_form.DestroyComponent(view);

    THeadlessView& flat = NewView();
    flat.SetFlatView(true);
    flat.Reload(true);
    EXPECT_NE(flat.FindFileByName("C:\\dir\\a"), nullptr);
    g_now += 5000;
    const int listings = m_disk->listings;
    m_disk->Put("d_new", kDirectory);
    Deliver(fweCreated, "d_new");
    EXPECT_EQ(m_disk->listings, listings + 1);
    m_disk->Put("e");
    g_now += 5000;
    Deliver(fweCreated, "e");
    EXPECT_NE(flat.FindFileByName("C:\\dir\\e"), nullptr);
    EXPECT_EQ(m_disk->listings, listings + 1);
    m_form.DestroyComponent(flat);
}

// A folder of the temporary folder shown in a view on the real file system, once the watcher is heard.
class WatchedFolderGui : public LiveUpdatesGui
{
protected:
    void SetUp() override
    {
        LiveUpdatesGui::SetUp();
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "ravlen-live-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SetFileViewClock(nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        LiveUpdatesGui::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        const HANDLE file = foundation::FileCreate(folder + name, foundation::kOpenWrite);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    // The view of the folder, with "keep.txt" in it, once the watcher reports to it.
    THeadlessView& WatchingView()
    {
        Write("keep.txt", "1");
        THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, local, folder);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        EXPECT_TRUE(view.IsWatching());
        EXPECT_NE(view.FindFileByName("keep.txt"), nullptr);
        // The watcher's first read starts a moment after the watch is added, and the system reports only
        // what comes after it: a probe file shows when the view hears.
        bool hears = false;
        for (int i = 0; i < 25 && !hears; ++i)
        {
            Write("probe" + std::to_string(i), "");
            hears = PumpUntil([&] { return view.FindFileByName("probe" + std::to_string(i)) != nullptr; }, 1);
            ::DeleteFileA((folder + "probe" + std::to_string(i)).c_str());
        }
        EXPECT_TRUE(hears);
        EXPECT_TRUE(PumpUntil([&] { return view.Files().Count() == 2 && view.PendingChangesCount() == 0; }));
        // The probe's late events may find it gone, which asks for a reload: let them pass first.
        PumpUntil([] { return false; }, 1);
        return view;
    }

    std::string folder;
    const IFileSourceRef local{filesources::TFileSystemFileSource::GetSharedInstance().Get()};
};

// The real watcher: changes made on disk reach the shown list in place, without a reload.
TEST_F(WatchedFolderGui, ChangesInAWatchedFolderReachTheListInPlace)
{
    THeadlessView& view = WatchingView();
    const int loaded = view.listsLoaded;
    const auto write = [this](const std::string& name, const std::string& text) { Write(name, text); };

    write("new.txt", "");
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("new.txt") != nullptr; }));
    EXPECT_EQ(view.listsLoaded, loaded) << "created";
    write("new.txt", "12345");
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const TDisplayFile* file = view.FindFileByName("new.txt");
            return file && file->FSFile()->GetSize() == 5;
        }));
    // The write's last change events may come late: a rename before them would leave them a name
    // that is gone, and a change of an unknown file that cannot be read asks for a reload.
    PumpUntil([] { return false; }, 1);
    EXPECT_EQ(view.listsLoaded, loaded) << "changed";
    ASSERT_TRUE(::MoveFileA((folder + "new.txt").c_str(), (folder + "renamed.txt").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("renamed.txt") != nullptr; }));
    EXPECT_EQ(view.FindFileByName("new.txt"), nullptr);
    EXPECT_EQ(view.listsLoaded, loaded) << "renamed";
    ASSERT_TRUE(::DeleteFileA((folder + "keep.txt").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("keep.txt") == nullptr; }));
    EXPECT_EQ(view.listsLoaded, loaded);
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "renamed.txt"}));
    m_form.DestroyComponent(view);
    EXPECT_FALSE(filesources::TFileSystemWatcher::IsRunning());
}

// A file operation reloads the folders it changed when it ends: a folder the watcher covers takes the
// watcher's reports of the same changes instead, and is not listed again; a folder above it still is.
TEST_F(WatchedFolderGui, AFileOperationInAWatchedFolderUpdatesTheViewWithoutAReload)
{
    THeadlessView& view = WatchingView();
    const int loaded = view.listsLoaded;
    const std::unique_ptr<filesources::TFileSourceOperation> makeFolder =
        local->CreateCreateDirectoryOperation(folder, "made");
    ASSERT_NE(makeFolder, nullptr);
    makeFolder->Execute();
    ASSERT_EQ(makeFolder->GetResult(), filesources::fsorFinished);
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("made") != nullptr; }));

    filesources::TFiles doomed(folder);
    doomed.Add(filesources::TFileSystemFileSource::CreateFileFromDisk(folder + "keep.txt"));
    const std::unique_ptr<filesources::TFileSourceOperation> remove = local->CreateDeleteOperation(doomed);
    ASSERT_NE(remove, nullptr);
    remove->Execute();
    ASSERT_EQ(remove->GetResult(), filesources::fsorFinished);
    ASSERT_TRUE(PumpUntil([&] { return view.FindFileByName("keep.txt") == nullptr; }));
    PumpUntil([] { return false; }, 1);
    EXPECT_EQ(view.listsLoaded, loaded);
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "made"}));

    // What the watcher does not see still reloads: a folder above the shown one.
    std::string parent = folder.substr(0, folder.size() - 1);
    parent = parent.substr(0, parent.find_last_of('\\') + 1);
    const int listedBefore = view.listsLoaded;
    local->Reload({parent});
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded == listedBefore + 1; }));
    // Nor does it see the folders below, which a flat view shows.
    view.SetFlatView(true);
    const int flatBefore = view.listsLoaded;
    local->Reload({folder});
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded == flatBefore + 1; }));
    m_form.DestroyComponent(view);
}

// The system stopping the watch's reads (a lost handle, a failing read) does not leave the view
// believing it is watched: it reads the folder again, and the operations that change the folder from
// then on reload it themselves.
TEST_F(WatchedFolderGui, AViewWhoseWatchEndsReloadsAndFileOperationsReloadItFromThen)
{
    THeadlessView& view = WatchingView();
    filesources::TFileSystemWatcher::SetReadFailureForTests([] { return 1450u; });
    const int loaded = view.listsLoaded;
    Write("last.txt", "");
    ASSERT_TRUE(PumpUntil([&] { return !view.IsWatching(); }));
    filesources::TFileSystemWatcher::SetReadFailureForTests({});
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > loaded && view.FindFileByName("last.txt"); }));

    const std::unique_ptr<filesources::TFileSourceOperation> makeFolder =
        local->CreateCreateDirectoryOperation(folder, "made");
    ASSERT_NE(makeFolder, nullptr);
    makeFolder->Execute();
    ASSERT_EQ(makeFolder->GetResult(), filesources::fsorFinished);
    EXPECT_TRUE(PumpUntil([&] { return view.FindFileByName("made") != nullptr; }));
    m_form.DestroyComponent(view);
}

} // namespace
