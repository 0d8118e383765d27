/*
 * Runs a file view inside a real form and checks how it hosts its quick search bar: typed
 * characters, the filter, the label showing the text, Escape, clones and the fetching of
 * properties for visible rows. Keys go through the message loop or straight to the view's
 * handlers. Lists load in a thread, so a test waits with PumpUntil before it trusts the names. The
 * block flag of the shared source holds a load open, which is how the Escape tests get a view that
 * is reliably still loading.
 */
#include "FileViewsTestSupport.h"
#include "ListingTestSupport.h"
#include "MainCtrlTestView.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

// Fetches the properties of the files on screen as the ordered views do.
class THostingView : public TMainCtrlTestView
{
public:
    using TFileView::NeededProperties;
    using TMainCtrlTestView::TMainCtrlTestView;
    // Names TOrderedFileView outright, so the call passes over whatever TMainCtrlTestView does
    // here. The last test reads the request flags this leaves on the files.
    void EnsureDisplayProperties() override { TOrderedFileView::EnsureDisplayProperties(); }
    using TOrderedFileView::SetActiveFile;
    std::string Names() const
    {
        // A blank follows every name, the last one too, so expected strings end in one: ".. banana
        // berry ".
        std::string names;
        for (const TDisplayFile* file : Files().List())
            names += file->FSFile()->GetName() + " ";
        return names;
    }
};

// Owners can be read, but reading them takes a worker.
class TOwnerSource : public TListingSource
{
public:
    TFilePropertiesTypes GetRetrievableFileProperties() const override { return {fpOwner}; }
    // Empty because the tests look at which files were asked for, not at an owner that arrives.
    void RetrieveProperties(TFile&, const TFilePropertiesTypes&, const std::vector<std::string>&) override {}
};

class QuickSearchHostingGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // Without the thread no test could catch a view in the middle of a load.
        m_settings.listFilesInThread = true;
        m_settings.keyTypingActions[config::ktmNone] = 2;
        // The address of m_settings goes into a global, so TearDown has to reset it before the
        // fixture is destroyed.
        SetFileViewSettings(&m_settings);
        // With ".." this makes 5 entries unfiltered and 3 under the filter "b", the counts the
        // tests wait for.
        m_source->SetNames({"apple", "banana", "berry", "cherry"});
        m_form.SetBounds(0, 0, 500, 400);
        m_form.Show();
    }
    void TearDown() override
    {
        // Lets go of a load that a test left waiting, for example after a failed ASSERT.
        m_source->block = false;
        m_form.Hide();
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }
    // Returns after the first listing has ended, since the tests read names and set the active
    // file at once. Sorting by name fixes the order that Names() gives. The caller ends the view
    // with m_form.DestroyComponent.
    THostingView& NewView()
    {
        THostingView& view = TFileView::CreateNew<THostingView>(m_form, m_sourceRef, "C:\\dir\\", {vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        // The counter is needed beside the flag: a view whose load has not begun is not loading
        // either.
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        view.SetFocus();
        return view;
    }
    // Through the message loop, as typed keys come.
    static void Post(framework::Control& control, UINT message, WPARAM key)
    {
        ::PostMessageW(control.Handle(), message, key, 0);
        // PostMessageW just queues the key. Pumping here means it has been handled when Post
        // returns, so a check can follow directly.
        framework::Application::Instance().ProcessMessages();
    }
    static void Escape(THostingView& view) { Post(view.Grid(), WM_KEYDOWN, VK_ESCAPE); }
    // A reload that waits in the source until released.
    void StartBlockedReload(THostingView& view)
    {
        // Must be set before the reload, or the worker could be done before the wait below sees it
        // running.
        m_source->block = true;
        view.Reload(true);
        // ASSERT leaves this helper alone, not the calling test, which goes on after a failure
        // here.
        ASSERT_TRUE(PumpUntil([&] { return view.IsLoadingFileList(); }));
    }

    config::TMainSettings m_settings;
    TListingSource* m_source = new TOwnerSource;
    // Built from m_source, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    IFileSourceRef m_sourceRef{m_source};
    framework::Form m_form;
};

TEST_F(QuickSearchHostingGui, TypingSearchesFromTheListAndEscapeClosesTheBar)
{
    THostingView& view = NewView();
    // Starting on "apple" makes sure that the later move to "banana" comes from the typed "b".
    view.SetActiveFile("apple");
    TfrmQuickSearch& frame = view.QuickSearchFrame();
    EXPECT_FALSE(frame.Visible());

    // "+" and "-" select by mask elsewhere: they never open the bar.
    Post(view.Grid(), WM_CHAR, '+');
    EXPECT_FALSE(frame.Visible());
    Post(view.Grid(), WM_CHAR, 'b');
    ASSERT_TRUE(frame.Visible());
    // The character that opened the bar is not lost but becomes the first one in the edit.
    // "banana" sorts before "berry", so the cursor stops there.
    EXPECT_EQ(frame.edtSearch().Text(), "b");
    EXPECT_TRUE(frame.edtSearch().Focused());
    EXPECT_EQ(view.ActiveName(), "banana");
    EXPECT_TRUE(view.FilterLabel().Visible());
    EXPECT_EQ(view.FilterLabel().Caption(), "(SEARCH: b)");

    // Typing goes on in the edit; a text that matches nothing leaves the cursor.
    frame.edtSearch().SetText("be");
    EXPECT_EQ(view.ActiveName(), "berry");
    frame.edtSearch().SetText("bex");
    EXPECT_EQ(view.ActiveName(), "berry");

    view.SetFocus();
    Escape(view);
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(view.FilterLabel().Visible());
    EXPECT_EQ(view.ActiveName(), "berry");
    m_form.DestroyComponent(view);
}

TEST_F(QuickSearchHostingGui, TheFilterHidesTheRestUntilEscapeAndTheLabelReopensIt)
{
    THostingView& view = NewView();
    view.cm_QuickFilter({});
    TfrmQuickSearch& frame = view.QuickSearchFrame();
    ASSERT_TRUE(frame.Visible());
    frame.edtSearch().SetText("b");
    // ".." stays listed although it does not contain the filter text.
    ASSERT_TRUE(PumpUntil([&] { return view.Names() == ".. banana berry "; })) << view.Names();
    EXPECT_EQ(view.FileFilter(), "b");
    EXPECT_TRUE(view.FilterLabel().Visible());
    EXPECT_EQ(view.FilterLabel().Caption(), "(FILTER: b)");

    // The bar stays while filtering; Escape in the list takes the filter away with it.
    view.SetFocus();
    Escape(view);
    EXPECT_FALSE(frame.Visible());
    EXPECT_TRUE(view.FileFilter().empty());
    EXPECT_FALSE(view.FilterLabel().Visible());
    ASSERT_TRUE(PumpUntil([&] { return view.Names() == ".. apple banana berry cherry "; })) << view.Names();

    ASSERT_TRUE(view.FilterLabel().onClick);
    view.FilterLabel().onClick(view.FilterLabel());
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(frame.tglFilter().Checked());

    // Another folder starts unfiltered.
    frame.edtSearch().SetText("b");
    // An ASSERT, because the checks after the folder change would prove nothing if no filter had
    // been set.
    ASSERT_EQ(view.FileFilter(), "b");
    view.SetCurrentPath("C:\\dir\\sub\\");
    EXPECT_TRUE(view.FileFilter().empty());
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(view.FilterLabel().Visible());
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList() && view.Files().Count() == 5; })) << view.Names();
    m_form.DestroyComponent(view);
}

TEST_F(QuickSearchHostingGui, AClonesBarTakesOverTheFilterAndItsEditTheFocus)
{
    THostingView& view = NewView();
    view.cm_QuickFilter({});
    view.QuickSearchFrame().edtSearch().SetText("b");
    ASSERT_TRUE(view.QuickSearchFrame().edtSearch().Focused());

    THostingView& clone = TFileView::CreateClone<THostingView>(m_form, view, {vfNoWatch});
    clone.SetAlign(framework::Align::Right);
    clone.SetWidth(200);
    ASSERT_TRUE(PumpUntil([&] { return !clone.IsLoadingFileList() && clone.Names() == ".. banana berry "; }))
        << clone.Names();
    TfrmQuickSearch& frame = clone.QuickSearchFrame();
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(frame.tglFilter().Checked());
    EXPECT_EQ(frame.edtSearch().Text(), "b");
    EXPECT_EQ(clone.FilterLabel().Caption(), "(FILTER: b)");
    EXPECT_TRUE(clone.FilterLabel().Visible());

    // Its first focusing goes on to the edit, later ones stay in the list.
    ASSERT_TRUE(clone.QuickSearchFocusPending());
    // The pending flag is used up here, so the second SetFocus ends in the grid.
    clone.SetFocus();
    EXPECT_FALSE(clone.QuickSearchFocusPending());
    EXPECT_TRUE(frame.edtSearch().Focused());
    clone.SetFocus();
    EXPECT_TRUE(clone.Grid().Focused());
    m_form.DestroyComponent(clone);
    m_form.DestroyComponent(view);
}

TEST_F(QuickSearchHostingGui, EscapeWithAFilterDuringAReloadAsksWhichToCancel)
{
    THostingView& view = NewView();
    view.cm_QuickFilter({});
    view.QuickSearchFrame().edtSearch().SetText("b");
    ASSERT_TRUE(PumpUntil([&] { return view.Files().Count() == 3; }));
    StartBlockedReload(view);

    std::vector<std::pair<std::string, intptr_t>> items;
    // A popup menu runs its own modal loop, so HandleKeyDown would not return by itself. The timer
    // fires inside that loop after 50 ms, removes itself and closes the menu with nothing chosen.
    view.EscapeMenu().onPopup = [&items](framework::PopupMenu& menu)
    {
        for (size_t i = 0; i < menu.Items().Count(); ++i)
            items.emplace_back(menu.Items().Items()[i]->Caption(), menu.Items().Items()[i]->Tag());
        ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) { ::KillTimer(nullptr, timer), ::EndMenu(); });
    };
    uint16_t key = VK_ESCAPE;
    view.HandleKeyDown(key, 0);
    // A key set to 0 counts as handled.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, intptr_t>>{{"Cancel Quick Filter", 0},
                                                                    {"Cancel Current Operation", 1}}));
    // Nothing chosen: both go on.
    EXPECT_TRUE(view.IsLoadingFileList());
    EXPECT_EQ(view.FileFilter(), "b");

    // The source still blocks, so this load can end just by being cancelled, and the filter has to
    // survive that.
    view.EscapeMenu().Items().Items()[1]->Click();
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
    EXPECT_EQ(view.FileFilter(), "b");
    StartBlockedReload(view);
    // The first call left 0 in the variable, so the key is set anew.
    key = VK_ESCAPE;
    view.HandleKeyDown(key, 0);
    // The opposite choice: the filter goes and the load keeps running.
    view.EscapeMenu().Items().Items()[0]->Click();
    EXPECT_TRUE(view.FileFilter().empty());
    EXPECT_TRUE(view.IsLoadingFileList());
    // The handler holds a reference to the local items, so it must not outlast the test.
    view.EscapeMenu().onPopup = nullptr;
    m_source->block = false;
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList() && view.Files().Count() == 5; }))
        << view.Names() << view.IsLoadingFileList();
    m_form.DestroyComponent(view);
}

TEST_F(QuickSearchHostingGui, EscapeWithoutAFilterStopsTheLoadAndGoesBack)
{
    THostingView& view = NewView();
    bool menuShown = false;
    view.EscapeMenu().onPopup = [&menuShown](framework::PopupMenu&) { menuShown = true; };
    StartBlockedReload(view);
    // Nothing typed opens the bar while the list loads.
    Post(view.Grid(), WM_CHAR, 'b');
    EXPECT_FALSE(view.QuickSearchFrame().Visible());
    uint16_t key = VK_ESCAPE;
    view.HandleKeyDown(key, 0);
    // With no filter there is a single thing to cancel, hence no question.
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));

    // A new folder stopped while it loads: the folder still shown is the current one again.
    m_source->block = true;
    view.SetCurrentPath("C:\\dir\\sub\\");
    ASSERT_TRUE(PumpUntil([&] { return view.IsLoadingFileList(); }));
    key = VK_ESCAPE;
    view.HandleKeyDownWhenLoading(key, 0);
    EXPECT_EQ(key, 0);
    // The path is back at once, before the load has been seen to end.
    EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
    EXPECT_EQ(view.Names(), ".. apple banana berry cherry ");
    m_form.DestroyComponent(view);
}

TEST_F(QuickSearchHostingGui, OnlyTheFilesOnScreenAreAskedForTheirProperties)
{
    // f1000 to f1199 are equally long, so name order is number order and index 1 is f1000.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("f" + std::to_string(1000 + i));
    m_source->SetNames(names);
    THostingView& view = NewView();
    // ".." and the 200.
    ASSERT_EQ(view.Files().Count(), 201);
    view.NeededProperties() = {fpOwner};
    view.EnsureDisplayProperties();
    const auto requested = [&view](int index)
    { return (view.Files()[index]->DisplayItemFlags & dfPropertiesRequested) != 0; };
    const auto [first, last] = view.GetVisibleFilesIndexes();
    // These bounds give the loop below rows of both kinds. If all 201 entries fitted on screen, no
    // row could show that the rest is left alone.
    ASSERT_EQ(first, 0);
    ASSERT_GT(last, 5);
    ASSERT_LT(last, 100);
    EXPECT_FALSE(requested(0)) << "..";
    for (int i = 1; i < 201; ++i)
        EXPECT_EQ(requested(i), i <= last) << i;

    view.cm_GoToLastEntry({});
    view.EnsureDisplayProperties();
    const auto [newFirst, newLast] = view.GetVisibleFilesIndexes();
    EXPECT_EQ(newLast, 200);
    // Rows up to last keep their flag from the first pass and are skipped. With last at 20 and
    // newFirst at 181, rows 21 to 180 must still be unrequested.
    for (int i = last + 1; i < 201; ++i)
        EXPECT_EQ(requested(i), i >= newFirst) << i;
    m_form.DestroyComponent(view);
}

} // namespace
