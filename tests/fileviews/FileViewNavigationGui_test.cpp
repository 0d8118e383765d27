/*
 * Drives a headless file view on a form through moves between folders, file sources and history
 * entries, and checks what each move leaves behind. A view reads its entries from a fake disk or
 * an archive-like source, and both fakes count listeners, listings and watches, so the tests
 * compare counters before and after a step. The fixture installs the global settings before a view
 * is made and clears them again after the test. Each test destroys its own views through the form
 * before that happens.
 */
#include "ViewTestSupport.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/Keyboard.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviewstest;

// HandleKeyDown takes the key by reference and sets it to 0 when it has used it. The tests
// therefore pass a variable and load it again before the next press.
constexpr uint16_t kBack = 0x08;
constexpr uint16_t kReturn = 0x0D;

class FileViewNavigationGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_settings.autoRefreshOptions = 3;
        m_settings.listFilesInThread = false;
        // The global settings point into this fixture, so TearDown has to reset them before the
        // fixture goes.
        SetFileViewSettings(&m_settings);
        m_form.SetClientSize(400, 300);
        // The prefix d_ decides the attribute: d_sub becomes a folder, a.txt and "x y.exe" become
        // plain files.
        for (const char* name : {"a.txt", "d_sub", "x y.exe"})
            m_disk->Put(name, std::string_view(name).starts_with("d_") ? kDirectory : kArchive);
        m_disk->Put("b.txt", kArchive, 0, 45000.0, "C:\\dir\\d_sub\\");
    }
    void TearDown() override
    {
        // The services may still hold a lambda that captured a local variable of the test body by
        // reference, so they are dropped here.
        SetFileViewServices({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    // The form holds the view, so the caller gets a reference and ends it with DestroyComponent.
    // Sorting is fixed to name ascending to give listings a known order.
    THeadlessView& NewView(const std::string& path = "C:\\dir\\")
    {
        THeadlessView& view = TFileView::CreateNew<THeadlessView>(m_form, m_diskRef, path);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        return view;
    }

    // Exactly one listener and one watch, both on what the view shows.
    void ExpectRegisteredOnCurrent(const THeadlessView& view, const char* step)
    {
        SCOPED_TRACE(step);
        const bool onDisk = view.GetFileSource().Get() == m_diskRef.Get();
        EXPECT_EQ(m_disk->listeners, onDisk ? 1 : 0);
        EXPECT_EQ(m_archive->listeners, onDisk ? 0 : 1);
        // This has to be an ASSERT: with no watch, the begin() below would be dereferenced on an
        // empty container. It leaves only this helper, not the calling test.
        ASSERT_EQ(m_disk->watcher.watches.size(), onDisk ? 1u : 0u);
        if (onDisk)
        {
            EXPECT_EQ(m_disk->watcher.watches.begin()->first, view.GetCurrentPath());
        }
        EXPECT_EQ(m_disk->watcher.strayRemovals, 0);
    }

    config::TMainSettings m_settings;
    framework::Form m_form;
    TDiskSource* m_disk = new TDiskSource;
    // The ref is what holds the source, while the raw pointer beside it only gives the tests
    // access to the fake's counters. The pointer must be declared first, because the ref is
    // initialised from it.
    IFileSourceRef m_diskRef{m_disk};
    TArchiveLikeSource* m_archive = new TArchiveLikeSource("C:\\dir\\pack.zip");
    IFileSourceRef m_archiveRef{m_archive};
};

TEST_F(FileViewNavigationGui, EveryMoveLeavesOneListenerAndOneWatchOnWhatIsShown)
{
    THeadlessView& view = NewView();
    ExpectRegisteredOnCurrent(view, "new");
    view.SetCurrentPath("C:\\dir\\d_sub\\");
    ExpectRegisteredOnCurrent(view, "path");
    ASSERT_TRUE(view.AddFileSource(m_archiveRef, "\\"));
    ExpectRegisteredOnCurrent(view, "into the archive");
    view.GoToPrevHistory();
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\d_sub\\");
    ExpectRegisteredOnCurrent(view, "back");
    view.GoToNextHistory();
    EXPECT_EQ(view.GetFileSource().Get(), m_archiveRef.Get());
    ExpectRegisteredOnCurrent(view, "forward");
    // At the archive's root the parent is the folder that holds it, with the cursor on the archive.
    view.ChangePathToParent(true);
    EXPECT_EQ(view.GetFileSource().Get(), m_diskRef.Get());
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\d_sub\\");
    EXPECT_EQ(view.focused.back(), "pack.zip");
    ExpectRegisteredOnCurrent(view, "out of the archive");

    // This view starts on the archive and is then emptied, so that the assignment below copies
    // from a view without sources. The target must then give up its own listener and watch too.
    THeadlessView& other = TFileView::CreateNew<THeadlessView>(m_form, m_archiveRef, "\\inner\\");
    m_archive->listeners.Reset();
    other.RemoveAllFileSources();
    view.AssignFileSources(other);
    EXPECT_EQ(view.GetFileSourcesCount(), 0);
    EXPECT_EQ(m_disk->listeners, 0);
    EXPECT_TRUE(m_disk->watcher.watches.empty());
    m_form.DestroyComponent(other);
    m_form.DestroyComponent(view);
    EXPECT_TRUE(m_disk->watcher.watches.empty());
}

TEST_F(FileViewNavigationGui, EdgesOfMovingChangeNothing)
{
    THeadlessView& view = NewView();
    const int listings = m_disk->listings;
    // The same path does not load again.
    view.SetCurrentPath("C:\\dir\\");
    EXPECT_EQ(m_disk->listings, listings);
    // No entry before the first.
    view.GoToPrevHistory();
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    EXPECT_EQ(m_disk->listings, listings);
    // An empty path is refused before the handler is asked.
    int asked = 0;
    view.OnBeforeChangePath = [&asked](TFileView&, const IFileSourceRef&, TChangePathReason, const std::string&)
    {
        ++asked;
        return true;
    };
    // Called directly, so the result shows the refusal while the counter shows that the handler
    // was not reached.
    EXPECT_FALSE(view.BeforeChangePath(m_diskRef, cpChangePath, ""));
    EXPECT_EQ(asked, 0);
    // A refused working directory leaves path and history alone.
    m_disk->refusedPaths.insert("C:\\gone\\");
    view.SetCurrentPath("C:\\gone\\");
    // The handler was asked once and agreed, so the refusal came from the source after it.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    EXPECT_EQ(view.GetPathsCount(0), 1);
    // The handler's veto.
    view.OnBeforeChangePath = [](TFileView&, const IFileSourceRef&, TChangePathReason, const std::string&)
    { return false; };
    view.SetCurrentPath("C:\\dir\\d_sub\\");
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    // Without this the veto would also stop the move to the drive root below.
    view.OnBeforeChangePath = nullptr;
    EXPECT_EQ(m_disk->listings, listings);

    // The parent of a drive root: nothing, also by Backspace.
    view.SetCurrentPath("C:\\");
    const int atRoot = m_disk->listings;
    uint16_t key = kBack;
    view.HandleKeyDown(key, 0);
    // The key counts as used although there is no parent to go to.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\");
    EXPECT_EQ(m_disk->listings, atRoot);

    // Leaving the only source empties the history and loads nothing.
    EXPECT_TRUE(view.RemoveCurrentFileSource());
    EXPECT_EQ(view.GetFileSourcesCount(), 0);
    EXPECT_EQ(m_disk->listings, atRoot);
    EXPECT_EQ(m_disk->listeners, 0);
    EXPECT_TRUE(m_disk->watcher.watches.empty());
    m_form.DestroyComponent(view);
}

TEST_F(FileViewNavigationGui, EnterAndBackspaceWalkTheFolders)
{
    THeadlessView& view = NewView();
    uint16_t key = kReturn;
    // The headless view keeps the name under the cursor in this field, so setting it stands in for
    // moving the cursor.
    view.active = "d_sub";
    view.HandleKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\d_sub\\");
    EXPECT_EQ(Names(view.Files()), (std::vector<std::string>{"..", "b.txt"}));
    // Enter on ".." goes up with the cursor on the folder left.
    view.active = "..";
    key = kReturn;
    view.HandleKeyDown(key, 0);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    EXPECT_EQ(view.active, "d_sub");
    key = kBack;
    view.HandleKeyDownWhenLoading(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\");
    // The history remembers the cursor of each path left.
    view.GoToHistoryIndex(0, 1);
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\d_sub\\");
    EXPECT_EQ(view.active, "..");
    m_form.DestroyComponent(view);

    // Enter on an empty list is not taken.
    THeadlessView& empty = NewView("C:\\nothing\\");
    empty.ClearFileLists();
    key = kReturn;
    empty.HandleKeyDown(key, 0);
    // An unused key keeps its value, which lets the caller pass it on.
    EXPECT_EQ(key, kReturn);
    m_form.DestroyComponent(empty);
}

TEST_F(FileViewNavigationGui, ShiftEnterRunsTheWholeNameQuotedInItsFolder)
{
    struct Run
    {
        std::string command, parameters, folder;
    };
    std::vector<Run> runs;
    TFileViewServices services;
    services.runExternalCommand =
        [&runs](const std::string& command, const std::string& parameters, const std::string& folder)
    {
        runs.push_back({command, parameters, folder});
        return true;
    };
    SetFileViewServices(services);
    // Both folder and file name contain a space, so the command only stays one piece when the
    // whole path is quoted.
    m_disk->Put("x y.exe", kArchive, 0, 45000.0, "C:\\Program Files\\");
    THeadlessView& view = NewView("C:\\Program Files\\");
    view.active = "x y.exe";
    uint16_t key = kReturn;
    view.HandleKeyDown(key, foundation::ssShift);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, "\"C:\\Program Files\\x y.exe\"");
    EXPECT_EQ(runs[0].parameters, "");
    EXPECT_EQ(runs[0].folder, "C:\\Program Files\\");
    // On ".." nothing runs; other modifiers leave the key alone.
    view.active = "..";
    key = kReturn;
    view.HandleKeyDown(key, foundation::ssShift);
    view.active = "x y.exe";
    view.HandleKeyDown(key, foundation::ssCtrl);
    // The key was not loaded again between the two presses. Had Shift+Enter on ".." used it, it
    // would be 0 here, so this checks both presses.
    EXPECT_EQ(key, kReturn);
    EXPECT_EQ(runs.size(), 1u);
    m_form.DestroyComponent(view);
}

} // namespace
