/*
 * Exercises how a view loads its file list: on a builder thread or the main thread, with reloads
 * that are throttled, restarted, postponed or cancelled. The view under test records the handler
 * calls it gets, and the fixture gives it settings and a clock that moves only when a test moves
 * it. Where a listing has to hang at a known point, the test uses a source that can be blocked and
 * that counts its listings. Tests with a builder thread wait through PumpUntil or WaitLoaded
 * before they look at the list.
 */
#include "ListingTestSupport.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Notebook.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;
using framework::Form;

// The view clock in milliseconds. It is atomic so that a test can advance it while a builder
// thread is running and may read it.
std::atomic<uint64_t> g_now{0};

// A headless view: the loading of the base, with what the handlers saw.
class TLoadingView : public TFileView
{
public:
    explicit TLoadingView(TFileViewFlags flags)
        : TFileView(flags)
    {
    }
    // Closing here, while the object is still a TLoadingView, lets virtual calls made by Close
    // reach the overrides below; in the base destructor they would no longer be dispatched to this
    // class.
    ~TLoadingView() override { Close(); }

    TDisplayFile* GetActiveDisplayFile() const override { return nullptr; }

    using TFileView::GoToHistoryIndex;
    using TFileView::LoadingTimer;
    using TFileView::LoadingTimerFired;
    using TFileView::MutableHistory;
    using TFileView::QuickReloadCount;
    using TFileView::ReloadTimer;
    using TFileView::SetAllFiles;
    using TFileView::SetSorting;

    std::vector<std::string> events;
    // Counts lists since the view was made and is not set back, so the wait for a reload after a
    // first load asks for 2.
    int listsLoaded = 0;

protected:
    void EnsureDisplayProperties() override { events.push_back("visible properties"); }
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void UpdateColor() override {}
    void DisplayFileListChanged() override { events.push_back("display list"); }
    void AfterMakeFileList() override
    {
        TFileView::AfterMakeFileList();
        ++listsLoaded;
        events.push_back("list loaded");
    }
    void FileSourceListUpdated() override { events.push_back("list updated"); }
    void DoSelectionChanged() override { events.push_back("selection"); }
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

class FileLoadingGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        SetFileViewSettings(&m_settings);
        SetFileViewClock([] { return g_now.load(); });
        g_now = 100000;
        m_form.SetClientSize(400, 300);
    }
    void TearDown() override
    {
        SetFileViewClock(nullptr);
        // Hooks set by a test may capture its local variables by reference, and those are gone by
        // now, so none may stay installed.
        SetFileViewHooks({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    // A view that loads once it is told to: sorted by name.
    TLoadingView& NewView(const IFileSourceRef& source, const std::string& path)
    {
        // vfDelayLoad holds the first load back, which leaves time to set the order and a filter;
        // a test starts the load with SetFlags({vfNoWatch}), which drops that flag.
        TLoadingView& view = TFileView::CreateNew<TLoadingView>(m_form, source, path, {vfDelayLoad, vfNoWatch});
        view.SetSorting(Sorting({fsfName}, sdAscending));
        return view;
    }
    static bool WaitLoaded(TLoadingView& view, int lists)
    {
        // Both parts are needed: the count proves that the awaited list came, and the second part
        // that no further builder is at work.
        return PumpUntil([&] { return view.listsLoaded >= lists && !view.IsLoadingFileList(); });
    }

    config::TMainSettings m_settings;
    Form m_form;
};

// Gives an empty folder whose path ends in a backslash, so callers append file names directly. The
// process id keeps test programs that run at the same time out of each other's folder.
std::string MakeTempFolder(const std::string& name)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId()) + "\\";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Touch(const std::string& path)
{
    const HANDLE file = foundation::FileCreate(path, foundation::kOpenWrite);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    ::CloseHandle(file);
}

TEST_F(FileLoadingGui, AFolderArrivesFromTheViewsThreadAndAReloadKeepsWhatStayed)
{
    const std::string folder = MakeTempFolder("ravlen-load");
    // Created from the highest number down, so creation order is not the name order expected
    // below. Every fifth file is a .doc: 2500 files give 500 .doc and 2000 .txt. Starting at 10000
    // keeps the numbers at five digits, so text order equals numeric order.
    for (int i = 2499; i >= 0; --i)
        Touch(folder + "f" + std::to_string(10000 + i) + (i % 5 == 0 ? ".doc" : ".txt"));
    std::filesystem::create_directory(folder + "sub");

    TLoadingView& view = NewView(filesources::TFileSystemFileSource::GetSharedInstance(), folder);
    TSearchFilterOptions options;
    view.SetFileFilter("*.txt", options);
    view.SetFlags({vfNoWatch});
    EXPECT_TRUE(view.IsLoadingFileList());
    ASSERT_TRUE(WaitLoaded(view, 1));
    ASSERT_NE(view.AllFiles(), nullptr);
    EXPECT_EQ(view.AllFiles()->Count(), 2502); // with ".." and "sub"
    // "..", then the text files in name order ("sub" does not match).
    const std::vector<std::string> shown = Names(view.Files());
    // 2000 text files plus "..", which stays although "*.txt" does not match it. f10000 is a .doc,
    // so f10001.txt is the first file.
    ASSERT_EQ(shown.size(), 2001u);
    EXPECT_EQ(shown[0], "..");
    EXPECT_EQ(shown[1], "f10001.txt");
    EXPECT_TRUE(std::is_sorted(shown.begin() + 1, shown.end()));
    EXPECT_FALSE(view.LoadingTimer().Enabled());

    // Display state of a file that stays, one that goes, one that comes.
    TDisplayFile* kept = view.FindFileByName("f10001.txt");
    ASSERT_NE(kept, nullptr);
    kept->Selected = true;
    kept->IconID = 5;
    kept->TextColor = 0x00112233;
    kept->DisplayStrings = {"f10001", "txt"};
    // One file goes and one comes, so the count stays 2001, and the new name sorts into the slot
    // of the removed one: f10001, f10002a, f10003.
    std::filesystem::remove(folder + "f10002.txt");
    Touch(folder + "f10002a.txt");
    g_now += 5000;
    EXPECT_TRUE(view.Reload());
    ASSERT_TRUE(WaitLoaded(view, 2));
    const TDisplayFile* again = view.FindFileByName("f10001.txt");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Selected);
    EXPECT_EQ(again->IconID, 5);
    EXPECT_EQ(again->TextColor, 0x00112233u);
    EXPECT_EQ(again->DisplayStrings, (std::vector<std::string>{"f10001", "txt"}));
    EXPECT_EQ(view.FindFileByName("f10002.txt"), nullptr);
    const std::vector<std::string> reloaded = Names(view.Files());
    ASSERT_EQ(reloaded.size(), 2001u);
    EXPECT_EQ(reloaded[2], "f10002a.txt");
    EXPECT_TRUE(std::is_sorted(reloaded.begin() + 1, reloaded.end()));

    m_form.DestroyComponent(view);
    std::filesystem::remove_all(folder);
}

TEST_F(FileLoadingGui, AnOrderSetWhileTheListIsBuiltSortsTheListThatArrives)
{
    const std::string folder = MakeTempFolder("ravlen-load-order");
    for (int i = 0; i < 300; ++i)
        Touch(folder + "f" + std::to_string(10000 + i) + ".txt");

    TLoadingView& view = NewView(filesources::TFileSystemFileSource::GetSharedInstance(), folder);
    view.SetFlags({vfNoWatch});
    ASSERT_TRUE(view.IsLoadingFileList());
    // The builder started ascending; the header now says descending.
    view.SetSorting(Sorting({fsfName}, sdDescending));
    ASSERT_TRUE(WaitLoaded(view, 1));
    const std::vector<std::string> shown = Names(view.Files());
    ASSERT_EQ(shown.size(), 301u);
    EXPECT_EQ(shown[0], "..");
    EXPECT_EQ(shown[1], "f10299.txt");
    // Read backwards, a descending list is ascending; stopping one short of rend() leaves out
    // "..", which stands first in spite of the direction.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend() - 1));

    m_form.DestroyComponent(view);
    std::filesystem::remove_all(folder);
}

TEST_F(FileLoadingGui, NotificationsOfABatchArriveOnceEachInPriorityOrder)
{
    TLoadingView& view = NewView(MakeSource(), "C:\\");
    view.events.clear();
    view.BeginUpdate();
    view.BeginUpdate();
    for (const uint32_t notification : {vnSelectionChanged, vnVisiblePropertiesChanged, vnDisplayListChanged,
                                        vnListUpdated, vnListLoaded, vnSelectionChanged})
        view.Notify(notification);
    // Ends only the inner of the two nested updates, so the batch is still held; the outer
    // EndUpdate releases it.
    view.EndUpdate();
    EXPECT_TRUE(view.events.empty());
    view.EndUpdate();
    EXPECT_EQ(view.events, (std::vector<std::string>{"list loaded", "list updated", "display list",
                                                     "visible properties", "selection"}));
    m_form.DestroyComponent(view);
}

class ThrottlingGui : public FileLoadingGui
{
protected:
    // The raw pointer gives access to the block and count controls of the source. It has to be
    // declared before m_sourceRef, as members are initialised in order of declaration.
    TListingSource* m_source = new TListingSource;
    IFileSourceRef m_sourceRef{m_source};
};

TEST_F(ThrottlingGui, BurstsOfReloadsOnTheMainThreadAreThrottled)
{
    // Listing on the main thread makes a load finish inside the call, so the counter can be read
    // right after it without pumping.
    m_settings.listFilesInThread = false;
    m_source->SetNames({"a", "b"});
    TLoadingView& view = NewView(m_sourceRef, "C:\\dir\\");
    view.SetFlags({vfNoWatch});
    ASSERT_EQ(m_source->listings.load(), 1);
    for (int i = 0; i < 4; ++i)
    {
        g_now += 100;
        EXPECT_TRUE(view.Reload());
    }
    EXPECT_EQ(m_source->listings.load(), 5);
    EXPECT_FALSE(view.ReloadTimer().Enabled());
    g_now += 100;
    // The fifth quick reload is accepted, hence true, but only starts the 1000 ms timer; a further
    // one finds the timer running and adds nothing.
    EXPECT_TRUE(view.Reload());
    EXPECT_EQ(m_source->listings.load(), 5);
    EXPECT_TRUE(view.ReloadTimer().Enabled());
    EXPECT_EQ(view.ReloadTimer().Interval(), 1000u);
    EXPECT_TRUE(view.Reload());
    EXPECT_EQ(m_source->listings.load(), 5);
    // Paths that don't hold the current one change nothing.
    EXPECT_FALSE(view.Reload("C:\\other\\"));
    // A move ends the throttling and loads the new path at once.
    view.MutableHistory().AddPath("C:\\dir\\sub\\");
    view.GoToHistoryIndex(0, view.GetCurrentPathIndex());
    EXPECT_EQ(m_source->listings.load(), 6);
    EXPECT_FALSE(view.ReloadTimer().Enabled());
    EXPECT_EQ(view.QuickReloadCount(), 0);
    m_form.DestroyComponent(view);
}

TEST_F(ThrottlingGui, AReloadAskedWhileBuildersRunWaitsHalfTheListingTime)
{
    // The wait is half the listing time, with a lower bound: 3000 gives 1500, while 1000 would
    // give 500 and comes out as 1000.
    struct Case
    {
        uint64_t listingMs;
        unsigned interval;
    } cases[] = {{3000, 1500}, {1000, 1000}};
    for (const Case& c : cases)
    {
        m_source->SetNames({"a", "b"});
        m_source->block = true;
        m_source->listings = 0;
        TLoadingView& view = NewView(m_sourceRef, "C:\\dir\\");
        view.SetFlags({vfNoWatch});
        ASSERT_TRUE(PumpUntil([&] { return m_source->listings.load() == 1; }));
        // Each of the first two calls stops the running builder and starts another. The third
        // leaves the builder alone and only marks the reload as pending, so repeated requests
        // can't keep a list from ever arriving.
        EXPECT_FALSE(view.Reload());
        EXPECT_FALSE(view.Reload());
        EXPECT_FALSE(view.ReloadPending());
        EXPECT_FALSE(view.Reload()); // the third time while a builder runs
        EXPECT_TRUE(view.ReloadPending());
        // The first listing gives up; the second builder is stopped before it lists; the last one
        // starts now and ends `listingMs` later.
        ASSERT_TRUE(PumpUntil([&] { return m_source->listings.load() == 2; }));
        // The clock moves while the last listing is still blocked, so the time measured for it is
        // listingMs.
        g_now += c.listingMs;
        m_source->block = false;
        ASSERT_TRUE(WaitLoaded(view, 1));
        EXPECT_EQ(view.listsLoaded, 1);
        // The builder's end comes after its list.
        ASSERT_TRUE(PumpUntil([&] { return view.ReloadTimer().Enabled(); }));
        EXPECT_EQ(view.ReloadTimer().Interval(), c.interval);
        m_form.DestroyComponent(view);
    }
}

TEST_F(ThrottlingGui, AReloadRestartedWhileTheFolderIsReadKeepsTheDisplayState)
{
    m_source->SetNames({"a", "b", "c"});
    TLoadingView& view = NewView(m_sourceRef, "C:\\dir\\");
    view.SetFlags({vfNoWatch});
    ASSERT_TRUE(WaitLoaded(view, 1));
    view.FindFileByName("b")->Selected = true;
    view.FindFileByName("c")->IconID = 7;
    m_source->block = true;
    m_source->listings = 0;
    g_now += 5000;
    view.Reload();
    ASSERT_TRUE(PumpUntil([&] { return m_source->listings.load() == 1; }));
    // Asked again while the first builder still reads: it stops, the next one takes its reuse list.
    EXPECT_FALSE(view.Reload());
    EXPECT_FALSE(view.Reload());
    m_source->block = false;
    ASSERT_TRUE(WaitLoaded(view, 2));
    // One list from the first load and one from the last builder; the two builders stopped in
    // between deliver none.
    EXPECT_EQ(view.listsLoaded, 2);
    EXPECT_TRUE(view.FindFileByName("b")->Selected);
    EXPECT_FALSE(view.FindFileByName("a")->Selected);
    EXPECT_EQ(view.FindFileByName("c")->IconID, 7);
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "a", "b", "c"}));
    m_form.DestroyComponent(view);
}

TEST_F(ThrottlingGui, AHiddenTabOnlyMarksTheReloadAndLoadsOnceWhenShown)
{
    framework::Notebook& notebook = m_form.Add<framework::Notebook>();
    framework::NotebookPage& shown = notebook.AddPage("shown");
    framework::NotebookPage& hidden = notebook.AddPage("hidden");
    std::function<void()> onActivate;
    // The first hook is left empty. The second gives the page that a view's owner is, or null when
    // it is none. The third keeps the handler instead of running it, so the test decides when the
    // tab counts as activated.
    SetFileViewHooks(
        {{},
         [](framework::Component* owner) { return dynamic_cast<framework::NotebookPage*>(owner); },
         [&onActivate, &hidden](framework::NotebookPage& page, const TFileView&, std::function<void()> handler)
         {
             if (&page == &hidden)
                 onActivate = std::move(handler);
         }});
    notebook.SetActivePage(&shown);
    m_settings.listFilesInThread = false;
    m_source->SetNames({"a"});
    TLoadingView& view = TFileView::CreateNew<TLoadingView>(hidden, m_sourceRef, "C:\\dir\\", {vfNoWatch});
    EXPECT_TRUE(view.IsLoadingSuspended());
    EXPECT_FALSE(view.Reload());
    EXPECT_FALSE(view.Reload());
    // However many reloads are asked for meanwhile, one flag remembers them, which is why a single
    // listing follows.
    EXPECT_TRUE(view.ReloadPending());
    EXPECT_EQ(m_source->listings.load(), 0);
    notebook.SetActivePage(&hidden);
    ASSERT_TRUE(onActivate);
    onActivate();
    EXPECT_EQ(m_source->listings.load(), 1);
    EXPECT_FALSE(view.ReloadPending());
    // The page owns this view, not the form, so the page has to destroy it.
    hidden.DestroyComponent(view);
}

TEST_F(ThrottlingGui, EscapeDuringASlowLoadReturnsToTheListShownBefore)
{
    m_source->SetNames({"a", "b"});
    TLoadingView& view = NewView(m_sourceRef, "C:\\dir\\");
    view.SetFlags({vfNoWatch});
    ASSERT_TRUE(WaitLoaded(view, 1));
    const std::vector<std::string> before = Names(view.Files());
    m_source->block = true;
    view.MutableHistory().AddPath("C:\\dir\\slow\\");
    g_now += 5000;
    view.Reload();
    ASSERT_TRUE(view.IsLoadingFileList());
    // At the 2-second mark the view shows that the load takes long.
    EXPECT_TRUE(view.LoadingTimer().Enabled());
    EXPECT_EQ(view.LoadingTimer().Interval(), 2000u);
    view.LoadingTimerFired();
    EXPECT_TRUE(view.LoadingTakesLong());
    // What Escape does in the view.
    view.StopWorkers();
    EXPECT_FALSE(view.LoadingTakesLong());
    EXPECT_FALSE(view.LoadingTimer().Enabled());
    view.GoBackAfterCancelledLoad();
    m_source->block = false;
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    EXPECT_EQ(Names(view.Files()), before);
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
    // Still 1: the cancelled load delivered nothing, and going back brought the old list without
    // loading it again.
    EXPECT_EQ(view.listsLoaded, 1);
    m_form.DestroyComponent(view);
}

TEST_F(FileLoadingGui, AFileMadeWhereAFreedOneLayIsNotTakenForIt)
{
    TLoadingView& view = NewView(MakeSource(), "C:\\");
    // A fixed buffer with placement new gives both files the same address for certain, which an
    // allocator would only do by chance.
    alignas(TDisplayFile) unsigned char storage[sizeof(TDisplayFile)];
    auto* old = new (storage) TDisplayFile(MakeFile("old"));
    auto list = std::make_unique<TDisplayFiles>(false);
    list->Add(old);
    view.SetAllFiles(std::move(list));
    // Taken while the file lives. The reference has to tell the two files apart by more than their
    // address, since that is equal for both.
    const TDisplayFileRef held(old); // what a worker carries
    EXPECT_TRUE(view.IsReferenceValid(held));
    // A reload frees the file; the allocator gives the next one the same address.
    view.SetAllFiles(std::make_unique<TDisplayFiles>(false));
    old->~TDisplayFile();
    auto* reborn = new (storage) TDisplayFile(MakeFile("new"));
    list = std::make_unique<TDisplayFiles>(false);
    list->Add(reborn);
    view.SetAllFiles(std::move(list));
    EXPECT_FALSE(view.IsReferenceValid(held));
    EXPECT_TRUE(view.IsReferenceValid(TDisplayFileRef(reborn)));
    view.SetAllFiles(nullptr);
    reborn->~TDisplayFile();
    m_form.DestroyComponent(view);
}

} // namespace
