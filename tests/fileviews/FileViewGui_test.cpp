/*
 * Runs views inside a real form and checks how they are created, cloned, given commands, located,
 * activated, coloured and torn down. TTestFileView supplies the overrides a concrete view needs,
 * with empty drawing methods and public counters for the tests to read. TCommandFileView adds a
 * command table to it, and THandingWorker calls its Receive through hand-overs until told to stop.
 * The fixture installs the settings before a test creates views, and takes hooks and settings away
 * afterwards, because both are set through free functions and would outlast the test.
 */
#include "FileViewsTestSupport.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Notebook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{

using namespace fileviewstest;
using framework::Form;
using framework::Notebook;
using framework::NotebookPage;

// Set when a test view's teardown begins; a hand-over that reaches a view after it is a fault.
std::atomic<bool> g_teardownBegan{false};
// Receive raises this when g_teardownBegan is already set. The rounds of the teardown test do not
// reset it, so a late hand-over in one round also fails the rounds after it.
std::atomic<int> g_lateHandOvers{0};

class TTestFileView : public TFileView
{
public:
    explicit TTestFileView(TFileViewFlags flags)
        : TFileView(flags)
    {
    }
    // The flag goes up before Close, so a hand-over that runs while Close is still at work counts
    // as late. Close is called here rather than left to the base destructor because this class's
    // overrides and counters still exist at this point.
    ~TTestFileView() override
    {
        g_teardownBegan = true;
        Close();
    }

    // The clone starts with the flags the source view has now, not those it was created with. The
    // type is fixed to TTestFileView, so a derived view that wants its own type back has to go
    // through CreateClone itself.
    TFileView& Clone(framework::Control& newParent) const override
    {
        return CreateClone<TTestFileView>(newParent, *this, ViewFlags());
    }
    TDisplayFile* GetActiveDisplayFile() const override { return active; }

    // What a worker's hand-over brings.
    void Receive()
    {
        if (g_teardownBegan)
            ++g_lateHandOvers;
        ++received;
    }

    using TFileView::MutableFiles;
    using TFileView::SetAllFiles;
    using TFileView::SetSorting;

    // GetActiveDisplayFile returns this as it is. Null stands for no active file, which the tests
    // expect to give an empty name, an invalid active item and no clone of the file.
    TDisplayFile* active = nullptr;
    // Counts changes in both directions: activating and then deactivating a view adds two.
    int activeChanges = 0;
    int received = 0;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void UpdateColor() override {}
    void DoActiveChanged() override { ++activeChanges; }
    // The ordered view's part: the path becomes the current one.
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

class FileViewGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        SetFileViewSettings(&m_settings);
        // The destructor of any earlier test view leaves this set, and Receive would then count
        // every hand-over as late.
        g_teardownBegan = false;
        g_lateHandOvers = 0;
        m_form.SetClientSize(400, 300);
    }
    void TearDown() override
    {
        // Hooks installed by a test capture locals of its body by reference, and those are gone by
        // now. Empty hooks keep later view code from calling into them.
        SetFileViewHooks({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    // Declared before m_form and therefore destroyed after it, so views still on the form do not
    // outlive the settings they were given.
    config::TMainSettings m_settings;
    Form m_form;
};

TEST_F(FileViewGui, ANewViewStandsAtItsSourceAndPath)
{
    const IFileSourceRef source = MakeSource();
    // The baseline for the check after the block: a count that comes back to it shows that the
    // destroyed view kept no reference.
    const long references = source->GetRefCount();
    {
        TTestFileView& view = TFileView::CreateNew<TTestFileView>(m_form, source, "C:\\dir", {vfNoWatch});
        EXPECT_EQ(view.GetFileSource().Get(), source.Get());
        // The path was given without its trailing delimiter and comes back with it. The location
        // is the same text because this source has no address.
        EXPECT_EQ(view.GetCurrentPath(), "C:\\dir\\");
        EXPECT_EQ(view.GetCurrentLocation(), "C:\\dir\\");
        EXPECT_EQ(view.ViewFlags(), TFileViewFlags{vfNoWatch});
        EXPECT_EQ(view.Parent(), &m_form);
        EXPECT_TRUE(view.IsEmpty());
        EXPECT_EQ(view.AllFiles(), nullptr);
        EXPECT_EQ(view.GetActiveFileName(), "");
        EXPECT_FALSE(view.IsActiveItemValid());
        EXPECT_EQ(view.CloneActiveFile(), nullptr);
        EXPECT_EQ(view.ExecuteCommand("cm_Unknown", {}), commands::cerNotFound);
        EXPECT_EQ(view.LastMarkMask(), "*");
        // The base class leaves cloning to the concrete views.
        EXPECT_THROW(view.TFileView::Clone(m_form), EAbstractError);
        // Reload events of the source reach the view while it lives.
        source->Reload({"C:\\dir\\"});
        m_form.DestroyComponent(view);
    }
    // The view let go of its source and its listener: events go nowhere.
    EXPECT_EQ(source->GetRefCount(), references);
    // A listener left behind by the destroyed view would be called here.
    source->Reload({"C:\\dir\\"});
}

TEST_F(FileViewGui, AClonedViewHasItsOwnCopies)
{
    const IFileSourceRef local = MakeSource();
    const IFileSourceRef archive = MakeSource("C:\\dir\\pack.zip");
    TTestFileView& view = TFileView::CreateNew<TTestFileView>(m_form, local, "C:\\dir");
    view.AddToHistory(archive, "\\sub");
    view.AddToHistory(archive, "\\sub\\deeper");
    view.SetSorting(Sorting({fsfSize}, sdDescending));
    int activations = 0;
    view.OnActivate = [&activations](TFileView&) { ++activations; };
    auto all = std::make_unique<TDisplayFiles>(true);
    for (const char* name : {"a", "b", "c"})
        all->Add(MakeDisplayFile(name));
    (*all)[1]->Selected = true;
    // Taken before the move, which empties the unique_ptr but leaves the list and its files at
    // their addresses.
    TDisplayFile* shown = (*all)[1];
    view.SetAllFiles(std::move(all));
    // Only "b" is shown, one file of three. The clone is later expected to show all three, which a
    // copied shown list could not give.
    view.MutableFiles().Add(shown);
    EXPECT_TRUE(view.HasSelectedFiles());

    TFileView& clone = view.Clone(m_form);
    ASSERT_NE(dynamic_cast<TTestFileView*>(&clone), nullptr);
    EXPECT_EQ(clone.GetFileSourcesCount(), 2);
    EXPECT_EQ(clone.GetFileSource().Get(), archive.Get());
    EXPECT_EQ(clone.GetCurrentPath(), "\\sub\\deeper\\");
    EXPECT_EQ(clone.GetPath(0, 0), "C:\\dir\\");
    EXPECT_EQ(clone.Sortings(), Sorting({fsfSize}, sdDescending));
    ASSERT_NE(clone.AllFiles(), nullptr);
    ASSERT_EQ(clone.AllFiles()->Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Both levels have to differ, the display file and the file it wraps, or a change in one
        // view would show in the other. A reference is valid only in the view whose list holds the
        // file.
        EXPECT_NE((*clone.AllFiles())[i], (*view.AllFiles())[i]);
        EXPECT_NE((*clone.AllFiles())[i]->FSFile(), (*view.AllFiles())[i]->FSFile());
        EXPECT_TRUE(clone.IsReferenceValid(TDisplayFileRef((*clone.AllFiles())[i])));
        EXPECT_FALSE(clone.IsReferenceValid(TDisplayFileRef((*view.AllFiles())[i])));
    }
    EXPECT_TRUE((*clone.AllFiles())[1]->Selected);
    EXPECT_NE(clone.FindFileByName("b"), nullptr);
    // The clone rebuilds its shown list from its own files.
    ASSERT_EQ(clone.Files().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clone.Files()[i], (*clone.AllFiles())[i]);
    // The handler was set on the source view alone, so a count of 1 shows that cloning carries
    // OnActivate over.
    clone.SetActive(true);
    EXPECT_EQ(activations, 1);

    // What happens to one view afterwards leaves the other alone.
    m_form.DestroyComponent(view);
    EXPECT_EQ(clone.GetFileSourcesCount(), 2);
    EXPECT_EQ(clone.AllFiles()->Count(), 3);
    EXPECT_EQ(clone.GetCurrentLocation(), "C:\\dir\\pack.zip/sub/deeper/");
}

// A view class that publishes a command of its own.
class TCommandFileView
    : public TTestFileView
    , public commands::ICommandPublisher
{
public:
    using TTestFileView::TTestFileView;
    const commands::TCommandClass& CommandClass() const override
    {
        // Static, because the method returns a reference and the class entry is built from this
        // table. Both are initialised on the first call, the table first.
        static const commands::TCommandMethodEntry s_methods[] = {
            {"cm_Probe", commands::CommandMethod<&TCommandFileView::cm_Probe>}};
        static const commands::TCommandClass s_class{"TCommandFileView", nullptr, s_methods};
        return s_class;
    }
    void cm_Probe(const commands::TCommandParams& params) { probed = params; }
    commands::TCommandParams probed;
};

TEST_F(FileViewGui, TheCommandTableHasTheCommandsOfTheConcreteView)
{
    auto& view = TFileView::CreateNew<TCommandFileView>(m_form, MakeSource(), "C:\\");
    EXPECT_EQ(view.ExecuteCommand("cm_Probe", {"x=1"}), commands::cerSuccess);
    EXPECT_EQ(view.probed, (commands::TCommandParams{"x=1"}));
    EXPECT_EQ(view.ExecuteCommand("cm_Other", {}), commands::cerNotFound);
    // Asks for the concrete type directly; the inherited Clone would make a plain TTestFileView,
    // which publishes no cm_Probe.
    auto& clone = TFileView::CreateClone<TCommandFileView>(m_form, view);
    EXPECT_EQ(clone.ExecuteCommand("cm_Probe", {}), commands::cerSuccess);
}

TEST_F(FileViewGui, AViewFromAnEmptyConfigurationShowsNothing)
{
    foundation::TXmlConfig config;
    TTestFileView& view = TFileView::CreateFromConfig<TTestFileView>(m_form, config, nullptr);
    // With no source at all, index 0 is already out of range, and the getters answer null, zero or
    // an empty string instead of failing.
    EXPECT_EQ(view.GetFileSourcesCount(), 0);
    EXPECT_EQ(view.GetFileSource().Get(), nullptr);
    EXPECT_EQ(view.GetCurrentLocation(), "");
    EXPECT_EQ(view.GetCurrentAddress(), "");
    EXPECT_EQ(view.GetPathsCount(0), 0);
    EXPECT_EQ(view.GetPath(0, 0), "");
}

TEST_F(FileViewGui, TheLocationOfASourceWithAnAddressUsesSlashes)
{
    struct Case
    {
        const char* address;
        const char* path;
        const char* location;
    };
    // Without an address the path keeps its backslashes and gains a closing one. With an address,
    // the two are joined and the path's backslashes become slashes: "C:\a\pack.zip" and "\dir\sub"
    // give "C:\a\pack.zip/dir/sub/". A path that already ends in a delimiter, like "/pub/", gets
    // no second one.
    for (const Case& c :
         {Case{"", "C:\\dir\\sub", "C:\\dir\\sub\\"}, Case{"C:\\a\\pack.zip", "\\dir\\sub", "C:\\a\\pack.zip/dir/sub/"},
          Case{"ftp://host", "/pub/", "ftp://host/pub/"}})
    {
        TTestFileView& view = TFileView::CreateNew<TTestFileView>(m_form, MakeSource(c.address), c.path);
        EXPECT_EQ(view.GetCurrentLocation(), c.location);
        EXPECT_EQ(view.GetCurrentAddress(), c.address);
        m_form.DestroyComponent(view);
    }
}

TEST_F(FileViewGui, ShowingItsPageClearsTheDelayedLoad)
{
    Notebook& notebook = m_form.Add<Notebook>();
    NotebookPage& page = notebook.AddPage("tab");
    std::function<void()> onActivate;
    // The second hook tells the view which page it sits on, and the third receives the handler to
    // run when that page is shown. Storing the handler lets the test decide when that happens.
    SetFileViewHooks({{},
                      [](framework::Component* owner) { return dynamic_cast<NotebookPage*>(owner); },
                      [&onActivate](NotebookPage&, const TFileView&, std::function<void()> handler)
                      { onActivate = std::move(handler); }});
    TTestFileView& view = TFileView::CreateNew<TTestFileView>(page, MakeSource(), "C:\\", {vfDelayLoad, vfNoWatch});
    EXPECT_EQ(view.GetNotebookPage(), &page);
    ASSERT_TRUE(onActivate);
    onActivate();
    // The handler takes away vfDelayLoad and nothing else, whereas SetFlags below replaces the
    // whole set.
    EXPECT_EQ(view.ViewFlags(), TFileViewFlags{vfNoWatch});
    view.SetFlags({});
    EXPECT_EQ(view.ViewFlags(), TFileViewFlags{});
}

TEST_F(FileViewGui, ActivatingAViewActivatesItsNotebookAndDeactivatesTheOther)
{
    Notebook& left = m_form.Add<Notebook>();
    Notebook& right = m_form.Add<Notebook>();
    std::vector<TTestFileView*> views;
    // The list is captured by reference, so views pushed after the hooks are installed are visited
    // too.
    SetFileViewHooks({[&views](const std::function<void(TFileView&)>& visit)
                      {
                          for (TTestFileView* view : views)
                              visit(*view);
                      },
                      [](framework::Component* owner) { return dynamic_cast<NotebookPage*>(owner); },
                      {}});
    // Each view gets a page of its own: views 0 and 1 are on the left notebook, 2 and 3 on the
    // right.
    for (Notebook* notebook : {&left, &left, &right, &right})
        views.push_back(&TFileView::CreateNew<TTestFileView>(notebook->AddPage(), MakeSource(), "C:\\"));
    int activations = 0;
    views[2]->OnActivate = [&activations](TFileView&) { ++activations; };

    views[2]->SetActive(true);
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(views[0]->IsActive());
    EXPECT_FALSE(views[1]->IsActive());
    EXPECT_TRUE(views[2]->IsActive());
    EXPECT_TRUE(views[3]->IsActive());
    views[0]->SetActive(true);
    EXPECT_TRUE(views[1]->IsActive());
    EXPECT_FALSE(views[2]->IsActive());
    EXPECT_FALSE(views[3]->IsActive());
    EXPECT_EQ(activations, 1);
    // One change came with the activation of view 2 on the same notebook, the other when view 0
    // activated the left side. Losing the active state does not call OnActivate, so that count
    // stays at 1.
    EXPECT_EQ(views[3]->activeChanges, 2);
    // Without notification only the view itself changes.
    views[2]->SetActive(true, false);
    EXPECT_FALSE(views[3]->IsActive());
    EXPECT_EQ(activations, 1);
}

TEST_F(FileViewGui, ColoursDimOnTheInactivePanelAndDarkenWhileLoadingTakesLong)
{
    const framework::Color color = framework::Rgb(200, 100, 50);
    struct Case
    {
        int brightness;
        bool active;
        bool loadingLong;
        framework::Color expected;
    };
    // An inactive view dims by the brightness setting: at 50, 200 becomes 100. Long loading
    // darkens to three quarters, so 200, 100 and 50 become 150, 75 and 38, the last rounded up
    // from 37.5. The two do not add up: a view already dimmed is not darkened again, but at
    // brightness 100 there is no dimming and loading darkens the inactive view as well.
    for (const Case& c :
         {Case{50, false, false, framework::Rgb(100, 50, 25)}, Case{50, false, true, framework::Rgb(100, 50, 25)},
          Case{100, false, false, color}, Case{50, true, false, color},
          Case{50, true, true, framework::Rgb(150, 75, 38)}, Case{100, false, true, framework::Rgb(150, 75, 38)}})
    {
        m_settings.colorsInactivePanelBrightness = c.brightness;
        TTestFileView& view = TFileView::CreateNew<TTestFileView>(m_form, MakeSource(), "C:\\");
        view.SetActive(c.active, false);
        view.SetLoadingFileListLongTime(c.loadingLong);
        EXPECT_EQ(view.AdjustColor(color), c.expected)
            << c.brightness << " active " << c.active << " loading " << c.loadingLong;
        m_form.DestroyComponent(view);
    }
}

// A worker on the view's thread that keeps handing results over, and a few more once it is told to
// stop, as a listing that was already under way would.
class THandingWorker : public TFileViewWorker
{
public:
    THandingWorker(rtl::TThread* thread, TTestFileView& view)
        : TFileViewWorker(thread)
        , m_view(view)
    {
    }

protected:
    // The loop ends only through an abort, so the view's teardown has to abort its workers.
    // Aborted is asked after each hand-over; once it answers true, two more hand-overs follow
    // before the count reaches 3.
    void Execute() override
    {
        int afterAbort = 0;
        while (afterAbort < 3)
        {
            HandOver([this] { m_view.Receive(); });
            if (Aborted())
                ++afterAbort;
        }
    }

private:
    TTestFileView& m_view;
};

TEST_F(FileViewGui, NothingReachesAViewOnceItsTeardownBegan)
{
    for (int round = 0; round < 3; ++round)
    {
        // The view destroyed in the previous round left the flag set.
        g_teardownBegan = false;
        TTestFileView& view = TFileView::CreateNew<TTestFileView>(m_form, MakeSource(), "C:\\");
        TFunctionThread& thread = view.GetWorkersThread();
        for (int i = 0; i < 2; ++i)
        {
            // The view takes ownership of the worker. The returned reference is what the queued
            // function uses to start it on the thread.
            TFileViewWorker& worker = view.AddWorker(std::make_unique<THandingWorker>(&thread, view));
            thread.QueueFunction([&worker] { worker.Start(); });
        }
        // Twenty hand-overs show that a worker is running and delivering. Without this wait the
        // view could be destroyed before any work began, and the check below would prove nothing.
        ASSERT_TRUE(PumpUntil([&view] { return view.received >= 20; }));
        m_form.DestroyComponent(view);
        EXPECT_EQ(g_lateHandOvers.load(), 0);
    }
}

} // namespace
