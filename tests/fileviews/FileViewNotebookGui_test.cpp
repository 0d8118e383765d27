/*
 * Tests the notebooks that hold file views in tabs, with a left and a right one on one form. Each
 * page owns its view, and the page's caption, hint and saved keys are derived from the view's
 * path, the lock state, the title and the tab options in the settings. The tests change those
 * inputs, call the notebook or send it real mouse messages, and then read back captions, indexes,
 * focus and which views were freed. The fixture installs settings, hooks and services before the
 * notebooks are made and removes them only after the notebooks are gone.
 */
#include "FileViewsTestSupport.h"
#include "ViewTestSupport.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <uxtheme.h>

#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;
using framework::Form;
using framework::Point;
using framework::Rect;

// A headless view that copies itself and tells when it goes.
class TPageTestView : public THeadlessView
{
public:
    // The optional flag is written by the destructor, so it must outlive the view. A flag local to
    // a test body needs its view freed before the body ends, since TearDown destroys the remaining
    // pages later.
    explicit TPageTestView(TFileViewFlags flags, bool* destroyed = nullptr)
        : THeadlessView(flags)
        , m_destroyed(destroyed)
    {
    }
    ~TPageTestView() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    // The copy gets the same flags but not m_destroyed, so the end of a copy never reports the end
    // of the original.
    TFileView& Clone(framework::Control& newParent) const override
    {
        return CreateClone<TPageTestView>(newParent, *this, ViewFlags());
    }

private:
    bool* m_destroyed;
};

// An archive source over a fake parent source, so that a tab can show an archive's file name
// without any archive being opened by the test.
class TTestArchiveSource : public filesources::TArchiveFileSource
{
public:
    explicit TTestArchiveSource(std::string_view archiveFileName)
        : TArchiveFileSource("TTestArchiveSource", IFileSourceRef(new TFakeFileSource()), archiveFileName)
    {
    }
    std::string GetArchiverName() const override { return "test"; }
};

Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Mouse messages carry the client position as two 16-bit halves, x in the low word and y in the
// high word.
LPARAM At(Point point)
{
    return MAKELPARAM(point.x, point.y);
}

class FileViewNotebookGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        SetFileViewSettings(&m_settings);
        TFileViewHooks hooks;
        // The pointers are read at each call, not when the hook is set. The null check covers the
        // time before the notebooks exist and after TearDown has cleared them, and pages without a
        // view are passed over.
        hooks.forEachView = [this](const std::function<void(TFileView&)>& visit)
        {
            for (TFileViewNotebook* notebook : {m_left, m_right})
                for (int i = 0; notebook && i < notebook->PageCount(); ++i)
                    if (TFileView* view = notebook->GetFileViewOnPage(i))
                        visit(*view);
        };
        // This adds to the same struct, so it has to run before the struct is moved away on the
        // next line.
        AddFileViewPageHooks(hooks);
        SetFileViewHooks(std::move(hooks));
        TFileViewServices services;
        AddFileViewPageServices(services);
        SetFileViewServices(std::move(services));
        m_form.SetClientSize(800, 300);
        m_left = &m_form.Add<TFileViewNotebook>(m_form, 0);
        m_left->SetAlign(framework::Align::Left);
        // The left notebook takes 400 of the 800 pixels and the right one fills the rest, so both
        // tab rows are visible for dragging.
        m_left->SetWidth(400);
        m_right = &m_form.Add<TFileViewNotebook>(m_form, 1);
        m_right->SetAlign(framework::Align::Client);
    }
    void TearDown() override
    {
        m_form.Hide();
        // The notebooks go while settings, hooks and services are still installed, so views and
        // pages can use them to the end. The settings pointer must be cleared before m_settings
        // itself is gone.
        m_form.DestroyComponent(*m_left);
        m_form.DestroyComponent(*m_right);
        m_left = m_right = nullptr;
        SetFileViewServices({});
        SetFileViewHooks({});
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }

    // A page at the end of `notebook` with a view at `path`.
    TFileViewPage& Tab(TFileViewNotebook& notebook, std::string_view path, const IFileSourceRef& source = MakeSource(),
                       bool* destroyed = nullptr)
    {
        TFileViewPage& page = notebook.AddPage();
        // Creating the view with the page as its parent is enough to make it the page's view; no
        // SetFileView is needed.
        TFileView::CreateNew<TPageTestView>(page, source, path, {vfNoWatch}, destroyed);
        return page;
    }
    // Tests that send mouse messages or set the active control call this first, because they need
    // window handles and laid-out tab rectangles.
    void Show()
    {
        m_form.Show();
        m_form.RunLayout();
    }
    // Joins the tab texts in page order, as in "a,b,c", so one comparison checks order, count and
    // captions together.
    static std::string Captions(const TFileViewNotebook& notebook)
    {
        std::string text;
        for (int i = 0; i < notebook.PageCount(); ++i)
            text += (i ? "," : "") + notebook.GetPage(i)->Text();
        return text;
    }

    config::TMainSettings m_settings;
    Form m_form;
    TFileViewNotebook* m_left = nullptr;
    TFileViewNotebook* m_right = nullptr;
};

TEST_F(FileViewNotebookGui, CaptionsFollowTheLocationTheTitleAndTheTabOptions)
{
    // The caption is the text on the tab, with ampersands doubled, prefixes added and the length
    // cut. The display title is the same name before any of that.
    struct Case
    {
        int32_t options;
        int32_t limit;
        const char* address; // an archive's file name, else a plain source
        const char* path;
        const char* ownTitle;
        TTabLockState lockState;
        const char* caption;
        const char* displayTitle;
    };
    // These bits cut the caption at the limit, mark locked tabs with an asterisk and put the drive
    // in front, as the cases below show.
    constexpr int32_t kLimit = 0x8;
    constexpr int32_t kAsterisk = 0x100;
    constexpr int32_t kDrive = 0x2000;
    // The cut comes after the prefixes: "*c:Windows" with limit 5 keeps "*c:Wi" and gets "..". It
    // counts characters, not bytes, so the non-ASCII title keeps five two-byte characters. A name
    // that fits exactly, such as "Music", gets no dots. A drive root is not prefixed with itself,
    // and a network path gives a backslash as its drive. The ampersand is doubled because a single
    // one would be taken as a shortcut mark.
    const Case cases[] = {
        {0, 32, "", "C:\\Work\\Project\\", "", tlsNormal, "Project", "Project"},
        {0, 32, "", "C:\\Work\\R&D\\", "", tlsNormal, "R&&D", "R&D"},
        {0, 32, "", "C:\\Work\\", "Build", tlsNormal, "Build", "Build"},
        {kDrive, 32, "", "C:\\Windows\\", "", tlsNormal, "c:Windows", "Windows"},
        {kDrive, 32, "", "C:\\", "", tlsNormal, "C:", "C:"},
        {kDrive, 32, "", "\\\\server\\share\\docs\\", "", tlsNormal, "\\:docs", "docs"},
        {kDrive, 32, "", "C:\\Windows\\", "Build", tlsNormal, "c:Build", "Build"},
        {kLimit, 5, "", "C:\\Documents\\", "", tlsNormal, "Docum..", "Documents"},
        {kLimit, 5, "", "C:\\Music\\", "", tlsNormal, "Music", "Music"},
        {kLimit, 5, "", "C:\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\", "", tlsNormal,
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5..", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {kLimit | kAsterisk | kDrive, 5, "", "C:\\Windows\\", "Windows", tlsPathLocked, "*c:Wi..", "Windows"},
        {kAsterisk, 32, "", "C:\\Work\\", "Work", tlsDirsInNewTab, "*Work", "Work"},
        {0, 32, "", "C:\\Work\\", "Work", tlsPathResets, "Work", "Work"},
        {0, 32, "C:\\a\\pack.zip", "\\", "", tlsNormal, "pack.zip", "pack.zip"},
        {0, 32, "C:\\a\\pack.zip", "\\sub\\", "", tlsNormal, "sub", "sub"},
        {kDrive, 32, "C:\\a\\pack.zip", "\\sub\\", "", tlsNormal, "c:sub", "sub"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.path << " options " << c.options << " title " << c.ownTitle);
        m_settings.tabsOptions = c.options;
        m_settings.tabsCharacterLimit = c.limit;
        const IFileSourceRef source =
            *c.address ? IFileSourceRef(new TTestArchiveSource(c.address)) : IFileSourceRef(MakeSource());
        TFileViewPage& page = Tab(*m_left, c.path, source);
        // The field is set directly because SetLockState would also fill in the lock path and a
        // title, and so disturb the case. RefreshCaption then has to be called by hand.
        page.LockState = c.lockState;
        page.SetOwnTitle(c.ownTitle);
        page.RefreshCaption();
        EXPECT_EQ(page.Text(), c.caption);
        EXPECT_EQ(page.DisplayTitle, c.displayTitle);
        // Each case starts again with an empty notebook.
        m_left->RemovePage(page.PageIndex());
    }
    // A page without a view keeps its caption.
    TFileViewPage& empty = m_left->AddPage();
    empty.SetOwnTitle("Build");
    // The title is stored, but the caption is only built when there is a view to build it from.
    EXPECT_EQ(empty.Text(), "");
    EXPECT_EQ(empty.OwnTitle, "Build");
}

TEST_F(FileViewNotebookGui, TheCaptionFollowsTheViewAndLockingNamesTheTabAfterItsFolder)
{
    m_settings.tabsOptions = 0x100;
    TFileViewPage& page = Tab(*m_left, "C:\\Work\\Project\\");
    TFileView& view = *page.GetFileView();
    EXPECT_EQ(view.GetNotebookPage(), &page);
    EXPECT_EQ(page.Text(), "Project");

    // Locking records the view's current path and, as the tab has no title yet, takes the folder
    // name as its title. That title is why the caption stays "*Project" when the view moves to
    // another folder below.
    page.SetLockState(tlsPathLocked);
    EXPECT_EQ(page.LockPath, "C:\\Work\\Project\\");
    EXPECT_EQ(page.OwnTitle, "Project");
    EXPECT_EQ(page.Text(), "*Project");
    // The same state again changes nothing, though the view has moved on.
    view.SetCurrentPath("C:\\Work\\Other\\");
    EXPECT_EQ(page.Text(), "*Project");
    page.SetLockState(tlsPathLocked);
    EXPECT_EQ(page.LockPath, "C:\\Work\\Project\\");
    // Unlocked, the tab shows the current folder again; with bit 16 the title stays.
    page.SetLockState(tlsNormal);
    EXPECT_EQ(page.LockPath, "");
    EXPECT_EQ(page.OwnTitle, "");
    EXPECT_EQ(page.Text(), "Other");
    m_settings.tabsOptions = 0x100 | 0x10000;
    // The lock gives the tab the title "Other". With the added bit, unlocking leaves that title in
    // place instead of clearing it.
    page.SetLockState(tlsPathResets);
    EXPECT_EQ(page.Text(), "*Other");
    page.SetLockState(tlsNormal);
    EXPECT_EQ(page.OwnTitle, "Other");
    EXPECT_EQ(page.Text(), "Other");

    // Locking a tab the user titled keeps the title; moving between locked states renames it.
    m_settings.tabsOptions = 0;
    page.SetOwnTitle("Build");
    page.SetLockState(tlsPathLocked);
    EXPECT_EQ(page.OwnTitle, "Build");
    EXPECT_EQ(page.Text(), "Build");
    // Going from one locked state to another takes path and title afresh from the view, so "Build"
    // is lost here although it survived the first lock.
    page.SetLockState(tlsDirsInNewTab);
    EXPECT_EQ(page.OwnTitle, "Other");
    EXPECT_EQ(page.LockPath, "C:\\Work\\Other\\");
    EXPECT_EQ(page.Text(), "Other");
}

TEST_F(FileViewNotebookGui, ThePageKeysAreWrittenOnlyWhenTheyHoldSomething)
{
    TFileViewPage& page = Tab(*m_left, "C:\\Work\\");
    foundation::TXmlConfig config;
    xml::Element* plain = config.AppendNode(config.GetRootNode(), "Plain");
    page.SaveConfiguration(config, plain);
    // A normal, untitled page adds none of its three keys, and loading has to read their absence
    // as the defaults.
    EXPECT_EQ(config.LocateNode(plain, "Options", false), nullptr);
    EXPECT_EQ(config.LocateNode(plain, "LockPath", false), nullptr);
    EXPECT_EQ(config.LocateNode(plain, "Title", false), nullptr);

    page.SetLockState(tlsPathResets);
    page.SetOwnTitle("R&D");
    xml::Element* locked = config.AppendNode(config.GetRootNode(), "Locked");
    page.SaveConfiguration(config, locked);
    // The state is stored as its number. The default of -1 is no state at all, so a missing key
    // could not pass for a value.
    EXPECT_EQ(config.ReadInteger(locked, "Options", -1), 2);
    EXPECT_EQ(config.ReadString(locked, "LockPath", ""), "C:\\Work\\");
    // The title is saved as typed, without the doubled ampersand of the caption.
    EXPECT_EQ(config.ReadString(locked, "Title", ""), "R&D");

    TFileViewPage& loaded = m_right->AddPage();
    loaded.LoadConfiguration(config, locked);
    EXPECT_EQ(loaded.LockState, tlsPathResets);
    EXPECT_EQ(loaded.LockPath, "C:\\Work\\");
    EXPECT_EQ(loaded.OwnTitle, "R&D");
    // Loading into a page that already has a lock and a title must reset all three values, not
    // merely skip the missing keys.
    loaded.LoadConfiguration(config, plain);
    EXPECT_EQ(loaded.LockState, tlsNormal);
    EXPECT_EQ(loaded.LockPath, "");
    EXPECT_EQ(loaded.OwnTitle, "");
    // A hand-edited state outside the four makes a normal tab.
    config.WriteInteger(plain, "Options", 7);
    loaded.LoadConfiguration(config, plain);
    EXPECT_EQ(loaded.LockState, tlsNormal);
}

TEST_F(FileViewNotebookGui, TheTabRowShowsForTwoPagesOrWhenAskedAndOnlyWithDirectoryTabs)
{
    struct Case
    {
        int32_t options;
        bool directoryTabs;
        bool oneTab;
        bool twoTabs;
    };
    // Bit 0x1 shows the row for a single page as well. With directory tabs off the row stays
    // hidden whatever the bit or the page count says.
    for (const Case c : {Case{0, true, false, true}, Case{0x1, true, true, true}, Case{0x1, false, false, false},
                         Case{0, false, false, false}})
    {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " directory tabs " << c.directoryTabs);
        m_settings.tabsOptions = c.options;
        m_settings.layoutDirectoryTabs = c.directoryTabs;
        Tab(*m_left, "C:\\");
        EXPECT_EQ(m_left->ShowTabs(), c.oneTab);
        Tab(*m_left, "C:\\Work\\");
        EXPECT_EQ(m_left->ShowTabs(), c.twoTabs);
        // Back at one page the row must follow again, so the rule is checked on removal as well as
        // on adding.
        m_left->RemovePage(1);
        EXPECT_EQ(m_left->ShowTabs(), c.oneTab);
        m_left->RemovePage(0);
    }
}

TEST_F(FileViewNotebookGui, TabsAreTurnedCyclicallyAndByIndexAndTheirViewsFocused)
{
    Tab(*m_left, "C:\\a\\");
    Tab(*m_left, "C:\\b\\");
    // A view made for a page not shown yet loads once its page is turned to.
    TFileViewPage& third = m_left->AddPage();
    TFileView::CreateNew<TPageTestView>(third, MakeSource(), "C:\\c\\", {vfNoWatch, vfDelayLoad});
    // A view in the other notebook gets the focus before every turn, which shows whether the turn
    // moved the focus or left it alone.
    TFileView& elsewhere = *Tab(*m_right, "D:\\").GetFileView();
    Show();
    // Showing the form does not load this view, because its page is not the active one.
    EXPECT_TRUE(m_left->GetFileViewOnPage(2)->ViewFlags().Contains(vfDelayLoad));
    struct Case
    {
        int from;
        int step; // -1 previous, +1 next, 0 by index
        int index;
        int to;
    };
    // With three pages, next from 2 wraps to 0 and previous from 0 wraps to 2. Index -1 means the
    // last page, while 3 and -2 are out of range and change nothing.
    const Case cases[] = {
        {2, +1, 0, 0}, {0, -1, 0, 2}, {1, +1, 0, 2}, {1, -1, 0, 0}, {0, 0, -1, 2},
        {1, 0, 0, 0},  {0, 0, 2, 2},  {1, 0, 3, 1},  {1, 0, -2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " step " << c.step << " index " << c.index);
        m_left->SetActivePageIndex(c.from);
        m_form.SetActiveControl(&elsewhere);
        if (c.step < 0)
            m_left->ActivatePrevTab();
        else if (c.step > 0)
            m_left->ActivateNextTab();
        else
            m_left->ActivateTabByIndex(c.index);
        EXPECT_EQ(m_left->ActivePageIndex(), c.to);
        // Only a real change of page takes the focus to the notebook's view. A refused index must
        // leave it where it was.
        if (c.to != c.from)
            EXPECT_EQ(m_form.ActiveControl(), m_left->GetActiveView());
        else
            EXPECT_EQ(m_form.ActiveControl(), &elsewhere);
    }
    EXPECT_FALSE(m_left->GetFileViewOnPage(2)->ViewFlags().Contains(vfDelayLoad));

    // A view made on its page to replace the page's view keeps the handler that loads it.
    TFileViewPage& fourth = *m_left->GetPage(1);
    TFileView& replacement =
        TFileView::CreateNew<TPageTestView>(fourth, MakeSource(), "C:\\d\\", {vfNoWatch, vfDelayLoad});
    fourth.SetFileView(&replacement);
    // Moving away first makes the next call a real change of page, which is what triggers the
    // delayed load.
    m_left->SetActivePageIndex(0);
    m_left->ActivateTabByIndex(1);
    EXPECT_EQ(m_left->GetFileViewOnPage(1), &replacement);
    EXPECT_FALSE(replacement.ViewFlags().Contains(vfDelayLoad));
}

TEST_F(FileViewNotebookGui, NewPagesGoNextToTheActiveOneOrAtTheEnd)
{
    for (const char* path : {"C:\\a\\", "C:\\b\\", "C:\\c\\", "C:\\d\\"})
        Tab(*m_left, path);
    // With 0x80 the page goes right after active page 1, at index 2. The second round starts with
    // five pages, so the end is index 5.
    for (const auto& [options, index] : {std::pair{0x80, 2}, std::pair{0, 5}})
    {
        m_settings.tabsOptions = options;
        m_left->SetActivePageIndex(1);
        TFileViewPage& page = m_left->NewEmptyPage();
        EXPECT_EQ(page.PageIndex(), index);
        EXPECT_EQ(page.GetFileView(), nullptr);
        EXPECT_EQ(page.Text(), "");
        EXPECT_EQ(m_left->ActivePageIndex(), 1);
    }
    // A new page for a view holds a copy of it and is not turned to.
    m_settings.tabsOptions = 0;
    // No page is added for a null view: the next new page gets index 6, straight after the six
    // that exist.
    EXPECT_EQ(m_left->NewPage(nullptr), nullptr);
    TFileView& original = *m_left->GetActiveView();
    TFileViewPage* page = m_left->NewPage(&original);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PageIndex(), 6);
    ASSERT_NE(page->GetFileView(), nullptr);
    EXPECT_NE(page->GetFileView(), &original);
    // The copy is made through the view's own Clone, so it keeps the derived type.
    EXPECT_NE(dynamic_cast<TPageTestView*>(page->GetFileView()), nullptr);
    EXPECT_EQ(page->GetFileView()->GetCurrentPath(), "C:\\b\\");
    EXPECT_EQ(page->GetFileView()->GetNotebookPage(), page);
    EXPECT_EQ(page->Text(), "b");
    EXPECT_EQ(m_left->ActivePageIndex(), 1);
}

TEST_F(FileViewNotebookGui, RemovingPagesFreesTheirViewsAndFocusesThePageTurnedTo)
{
    // The views write to this array when they go. All three flagged ones are freed before the test
    // body ends.
    bool destroyed[3] = {false, false, false};
    Tab(*m_left, "C:\\a\\", MakeSource(), &destroyed[0]);
    Tab(*m_left, "C:\\b\\", MakeSource(), &destroyed[1]);
    TFileViewPage* last = &Tab(*m_left, "C:\\c\\", MakeSource(), &destroyed[2]);
    Show();
    TFileView& elsewhere = *Tab(*m_right, "D:\\").GetFileView();
    m_left->SetActivePageIndex(1);
    // The focus starts in the other notebook, so finding it on the left afterwards proves that the
    // removal moved it.
    m_form.SetActiveControl(&elsewhere);
    m_left->RemovePage(1);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_EQ(m_left->GetActiveView()->GetCurrentPath(), "C:\\c\\");
    EXPECT_EQ(m_form.ActiveControl(), m_left->GetActiveView());
    // This overload takes the caller's pointer by reference and sets it to null, so no dangling
    // page pointer is left behind.
    m_left->RemovePage(last);
    EXPECT_EQ(last, nullptr);
    EXPECT_TRUE(destroyed[2]);

    // All pages go, the active one last: no other page is turned to on the way.
    for (const char* path : {"C:\\d\\", "C:\\e\\", "C:\\f\\"})
        Tab(*m_left, path);
    // Four pages exist now and the third is active, so there are pages on both sides that could be
    // turned to by mistake.
    m_left->SetActivePageIndex(2);
    std::vector<int> changes;
    m_left->onChange = [&changes](framework::Notebook& notebook) { changes.push_back(notebook.ActivePageIndex()); };
    m_left->DestroyAllPages();
    EXPECT_EQ(m_left->PageCount(), 0);
    EXPECT_TRUE(destroyed[0]);
    // The single change goes straight to -1, no page. Freeing the active page earlier would have
    // turned to a neighbour and recorded its index.
    EXPECT_EQ(changes, std::vector<int>{-1});
}

TEST_F(FileViewNotebookGui, APageReplacesItsViewAndOwnsTheNewOne)
{
    bool oldDestroyed = false;
    TFileViewPage& page = Tab(*m_left, "C:\\a\\", MakeSource(), &oldDestroyed);
    TFileViewPage& other = m_left->AddPage();
    std::vector<TFileView*> changed;
    page.OnChangeFileView = [&changed](TFileView& view) { changed.push_back(&view); };
    page.AutoSwitchMark = "ftp";
    // A view made elsewhere comes over to the page.
    TPageTestView& replacement = TFileView::CreateNew<TPageTestView>(m_form, MakeSource(), "C:\\c\\", {vfNoWatch});
    // The page frees its old view, becomes owner and parent of the new one, clears its switch mark
    // and calls its handler once with the new view.
    page.SetFileView(&replacement);
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(page.GetFileView(), &replacement);
    EXPECT_EQ(replacement.Owner(), &page);
    EXPECT_EQ(replacement.Parent(), &page);
    EXPECT_EQ(page.AutoSwitchMark, "");
    EXPECT_EQ(changed, std::vector<TFileView*>{&replacement});

    // Without a view the page forgets the old one's activation: turning to it reaches nothing freed.
    bool replacementDestroyed = false;
    TFileView::CreateNew<TPageTestView>(other, MakeSource(), "C:\\d\\", {vfNoWatch}, &replacementDestroyed);
    other.SetFileView(nullptr);
    EXPECT_TRUE(replacementDestroyed);
    EXPECT_EQ(other.GetFileView(), nullptr);
    // The handler belonged to the freed view, so it has to be emptied along with it. Turning to
    // the page two lines below would otherwise call into freed memory.
    EXPECT_FALSE(other.OnActivate);
    m_left->SetActivePageIndex(1);
    EXPECT_EQ(changed.size(), 1u);

    // A page on some other control is refused.
    framework::Control& panel = m_form.Add<framework::Control>();
    TFileViewPage& stray = panel.Make<TFileViewPage>();
    stray.SetParent(&panel);
    EXPECT_THROW(stray.GetNotebook(), rtl::EInvalidCast);
    // A page that has no parent yet gives null, unlike one on a wrong parent, which throws.
    EXPECT_EQ(m_form.Make<TFileViewPage>().GetNotebook(), nullptr);
    EXPECT_EQ(m_left->GetPage(0)->GetNotebook(), m_left);
}

TEST_F(FileViewNotebookGui, TwoPressesOnOneTabMakeADoubleClick)
{
    for (const char* path : {"C:\\Documents\\", "C:\\Pictures\\", "C:\\Downloads\\"})
        Tab(*m_left, path);
    Show();
    std::vector<int> doubleClicks;
    m_left->OnDblClick = [&doubleClicks](TFileViewNotebook& notebook)
    { doubleClicks.push_back(notebook.DblClickPageIndex); };
    const Rect lastTab = m_left->TabRect(2);
    const Point besideTabs{lastTab.right + 20, Centre(lastTab).y};
    ASSERT_EQ(m_left->IndexOfPageAt(besideTabs), -1);
    const auto press = [&](int tab)
    {
        // Each press lands somewhere else on its tab: the pairing is by tab, not by spot.
        static int shift = 0;
        // The shift runs through 7, 14 and 0, so consecutive presses are at least 7 pixels apart
        // while staying near the tab's left edge.
        shift = (shift + 7) % 21;
        const Point point = tab < 0 ? besideTabs : Point{m_left->TabRect(tab).left + 4 + shift, Centre(lastTab).y};
        ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(point));
        ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At(point));
    };
    struct Case
    {
        std::vector<int> presses;
        std::vector<int> doubleClicks;
    };
    // A press on another tab neither pairs nor replaces the remembered one: 0, 1, 0 still pairs on
    // 0, and 0, 1, 1 pairs nothing. A completed pair is used up, so three presses give one double
    // click and four give two. Beside the tabs counts as place -1 and pairs with itself.
    const Case cases[] = {
        {{1, 1}, {1}},   {{1, 1, 1}, {1}}, {{1, 1, 1, 1}, {1, 1}}, {{0, 1}, {}},           {{0, 1, 0}, {0}},
        {{0, 1, 1}, {}}, {{-1, -1}, {-1}}, {{2, -1}, {}},          {{2, 2, 0, 0}, {2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "presses " << testing::PrintToString(c.presses));
        // Zero means that no press is pending. The cases run within the double-click time, so the
        // last press of one would otherwise pair with the next.
        m_left->LastMouseDownTime = 0;
        doubleClicks.clear();
        for (const int tab : c.presses)
            press(tab);
        EXPECT_EQ(doubleClicks, c.doubleClicks);
    }
    // A second press later than the double-click time starts over.
    doubleClicks.clear();
    m_left->LastMouseDownTime = 0;
    press(1);
    EXPECT_EQ(m_left->DblClickPageIndex, 1);
    // The time is counted in days, hence milliseconds divided by 1000 and 86400. With a
    // double-click time of 500 ms the press is moved back by one second, twice what is allowed.
    m_left->LastMouseDownTime -= 2 * ::GetDoubleClickTime() / 1000.0 / 86400.0;
    press(1);
    EXPECT_TRUE(doubleClicks.empty());
    press(1);
    EXPECT_EQ(doubleClicks, std::vector<int>{1});
    // A completed double click clears both the remembered tab and its time.
    EXPECT_EQ(m_left->DblClickPageIndex, -1);
    EXPECT_EQ(m_left->LastMouseDownTime, 0);
}

TEST_F(FileViewNotebookGui, APressArmsATabDragThatAMoveStartsAndADoubleClickDisarms)
{
    Tab(*m_left, "C:\\a\\");
    Tab(*m_left, "C:\\b\\");
    Show();
    const Point onTab = Centre(m_left->TabRect(1));
    ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(onTab));
    EXPECT_TRUE(m_left->StartDrag);
    // The press only remembers the tab. Dragging begins with the move that follows, which also
    // takes the armed state back.
    EXPECT_EQ(m_left->DraggedPageIndex, 1);
    ::SendMessageW(m_left->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At({onTab.x + 20, onTab.y}));
    EXPECT_FALSE(m_left->StartDrag);
    EXPECT_TRUE(m_left->PageDragging());
    ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At({onTab.x + 20, onTab.y}));
    EXPECT_FALSE(m_left->PageDragging());

    // The press that completes a double click starts no drag.
    m_left->OnDblClick = [](TFileViewNotebook&) {};
    // The press that started the drag above was on this same tab and may be recent enough to pair
    // with the next one, so it is forgotten here.
    m_left->LastMouseDownTime = 0;
    ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At({onTab.x - 5, onTab.y}));
    ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At({onTab.x - 5, onTab.y}));
    ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At({onTab.x + 5, onTab.y}));
    EXPECT_FALSE(m_left->StartDrag);
    ::SendMessageW(m_left->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At({onTab.x + 40, onTab.y}));
    EXPECT_FALSE(m_left->PageDragging());
    ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At({onTab.x + 40, onTab.y}));
    // A press beside the tabs arms nothing.
    ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(m_left->LayoutClientRect())));
    EXPECT_FALSE(m_left->StartDrag);
    EXPECT_EQ(m_left->DraggedPageIndex, -1);
    ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At(Centre(m_left->LayoutClientRect())));
}

TEST_F(FileViewNotebookGui, TabsDraggedWithinANotebookMoveAndToTheOtherAreCopied)
{
    for (const char* path : {"C:\\a\\", "C:\\b\\", "C:\\c\\"})
        Tab(*m_left, path);
    Tab(*m_right, "D:\\x\\");
    Show();
    struct Over
    {
        TFileViewNotebook* target;
        int sourceIndex;
        int targetIndex;
        bool accepted;
    };
    // Within one notebook a tab can only go onto a different tab, not onto itself or beside the
    // row. The other notebook accepts any of these, with -1 standing for a place outside its tabs.
    for (const Over& c : {Over{m_left, 0, 0, false}, Over{m_left, 0, -1, false}, Over{m_left, 0, 2, true},
                          Over{m_right, 0, -1, true}, Over{m_right, 2, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << "to the " << (c.target == m_left ? "same" : "other") << " notebook, "
                                        << c.sourceIndex << " onto " << c.targetIndex);
        EXPECT_EQ(c.target->PageDragOver(*m_left, c.sourceIndex, c.targetIndex), c.accepted);
    }

    // Tab 0 onto tab 2: the same page and view become the third.
    TFileViewPage* first = m_left->GetPage(0);
    TFileView* firstView = first->GetFileView();
    m_left->PageDrop(*m_left, 0, -1, 0);
    // A drop that the check above refuses must also do nothing when it is made.
    EXPECT_EQ(Captions(*m_left), "a,b,c");
    m_left->PageDrop(*m_left, 0, 2, 0);
    EXPECT_EQ(Captions(*m_left), "b,c,a");
    EXPECT_EQ(m_left->GetPage(2), first);
    EXPECT_EQ(first->GetFileView(), firstView);

    // To the other notebook: a copy with the tab's data and its own view, turned to.
    TFileViewPage& source = *m_left->GetPage(1);
    // The order matters: locking names the tab after its folder, and the title set next replaces
    // that name.
    source.SetLockState(tlsPathLocked);
    source.SetOwnTitle("Sea");
    m_right->PageDrop(*m_left, 1, 0, 0);
    // The asterisk comes from the default tab options, which this test does not set. A changed
    // default would alter these captions.
    EXPECT_EQ(Captions(*m_left), "b,*Sea,a");
    EXPECT_EQ(Captions(*m_right), "*Sea,x");
    TFileViewPage& copy = *m_right->GetPage(0);
    EXPECT_EQ(m_right->ActivePage(), &copy);
    EXPECT_EQ(copy.LockState, tlsPathLocked);
    EXPECT_EQ(copy.LockPath, "C:\\c\\");
    EXPECT_EQ(copy.OwnTitle, "Sea");
    ASSERT_NE(copy.GetFileView(), nullptr);
    EXPECT_NE(copy.GetFileView(), source.GetFileView());
    EXPECT_EQ(copy.GetFileView()->GetCurrentPath(), "C:\\c\\");
    EXPECT_EQ(copy.GetFileView()->GetNotebookPage(), &copy);

    // With Shift the tab moves, except the last one of its notebook; outside the tabs it goes last.
    m_right->PageDrop(*m_left, 0, -1, framework::ShiftShift);
    // The moved tab "b" left its notebook, while "*Sea" in the right one is the copy made before.
    EXPECT_EQ(Captions(*m_left), "*Sea,a");
    EXPECT_EQ(Captions(*m_right), "*Sea,x,b");
    EXPECT_EQ(m_right->ActivePageIndex(), 2);
    // The higher index goes first, so that index 0 still means the same page. Only "x" remains,
    // which makes it the last tab for the next drop.
    m_right->RemovePage(2);
    m_right->RemovePage(0);
    m_left->PageDrop(*m_right, 0, 1, framework::ShiftShift);
    // Even with Shift the last tab is copied, so its notebook never ends up empty by a drag.
    EXPECT_EQ(Captions(*m_right), "x");
    EXPECT_EQ(Captions(*m_left), "*Sea,x,a");
    // A tab that went meanwhile is not dropped.
    m_left->PageDrop(*m_right, 1, -1, 0);
    EXPECT_EQ(m_left->PageCount(), 3);

    // Dragged with the mouse, the tab is copied as well.
    const Point start = Centre(m_left->TabRect(2));
    // All messages go to the notebook where the press began, so the point in the other one is
    // converted by way of the screen into the left one's coordinates.
    const Point end = m_left->ScreenToClient(m_right->ClientToScreen(Centre(m_right->LayoutClientRect())));
    ::SendMessageW(m_left->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(start));
    ::SendMessageW(m_left->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At({start.x + 20, start.y}));
    ::SendMessageW(m_left->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(end));
    ::SendMessageW(m_left->Handle(), WM_LBUTTONUP, 0, At(end));
    EXPECT_EQ(Captions(*m_left), "*Sea,x,a");
    // The release was over the page area, not over a tab, so the copy went to the end and was
    // turned to.
    EXPECT_EQ(Captions(*m_right), "x,a");
    EXPECT_EQ(m_right->ActivePageIndex(), 1);
}

TEST_F(FileViewNotebookGui, TabHintsShowThePathOrTheLockedPath)
{
    TFileViewPage& active = Tab(*m_left, "C:\\Work\\");
    TFileViewPage& locked = Tab(*m_left, "D:\\Data\\");
    Tab(*m_left, "E:\\Plain\\");
    locked.SetLockState(tlsPathLocked);
    // The view leaves the locked folder, so the current path and the locked path differ and the
    // hint shows which one was used.
    locked.GetFileView()->SetCurrentPath("D:\\Data\\Sub\\");
    active.SetLockState(tlsPathLocked);
    active.SetHint("page hint");
    struct Case
    {
        int activeIndex;
        int index;
        const char* hint;
    };
    for (const Case c : {Case{0, 1, "* D:\\Data\\"}, Case{0, 0, "C:\\Work\\"}, Case{0, 2, "E:\\Plain\\"},
                         Case{1, 1, "D:\\Data\\Sub\\"}, Case{0, -1, ""}, Case{0, 3, ""}})
    {
        SCOPED_TRACE(testing::Message() << "active " << c.activeIndex << ", tab " << c.index);
        m_left->SetActivePageIndex(c.activeIndex);
        EXPECT_EQ(m_left->TabHintText(c.index), c.hint);
    }
    // The notebook's hint event tells the same, whatever the page's own hint holds.
    m_left->SetActivePageIndex(1);
    std::string hint = "page hint";
    ASSERT_TRUE(m_left->onTabHint);
    m_left->onTabHint(*m_left, 0, hint);
    // Tab 0 is locked and no longer active, so the event replaces the text passed in with the
    // locked path.
    EXPECT_EQ(hint, "* C:\\Work\\");
}

TEST_F(FileViewNotebookGui, TheNotebookTakesNoFocusAndThePageErasesNothing)
{
    TFileViewPage& page = Tab(*m_left, "C:\\");
    Show();
    EXPECT_FALSE(m_left->CanFocus());
    EXPECT_FALSE(m_left->TabStop());
    EXPECT_EQ(m_left->NotebookSide, 0);
    EXPECT_EQ(m_right->NotebookSide, 1);
    EXPECT_EQ(m_left->Parent(), &m_form);
    ASSERT_NE(page.Handle(), nullptr);
    HDC dc = ::GetDC(page.Handle());
    // A result of 1 tells Windows that the background is dealt with, so it is not filled before
    // the view paints over it.
    EXPECT_EQ(::SendMessageW(page.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ::ReleaseDC(page.Handle(), dc);
    // The page becoming active tells its handler.
    Tab(*m_left, "C:\\b\\");
    int activations = 0;
    m_left->GetPage(1)->OnActivate = [&activations](TFileViewPage&) { ++activations; };
    m_left->GetPage(1)->MakeActive();
    EXPECT_EQ(activations, 1);
}

TEST_F(FileViewNotebookGui, TheActiveTabCarriesAnAccentBarOnWindows10)
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion reports the real system version, whereas GetVersionEx can return a lower one
    // for a program whose manifest does not name the running system.
    const auto query = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    if (!query || query(&version) != 0 || version.dwMajorVersion < 10)
        GTEST_SKIP() << "the bar is drawn from Windows 10 on";
    if (!::IsThemeActive())
        GTEST_SKIP() << "Wine: no visual style is active, so there is no toolbar theme to draw the bar with";
    // The same tabs on a plain notebook show what the tab control paints by itself.
    framework::Notebook& plain = m_form.Add<framework::Notebook>();
    plain.SetAlign(framework::Align::Top);
    plain.SetHeight(100);
    for (const char* caption : {"Documents", "Pictures"})
        plain.AddPage(caption);
    Tab(*m_left, "C:\\Documents\\");
    Tab(*m_left, "C:\\Pictures\\");
    Show();
    ::UpdateWindow(m_form.Handle());
    // Reads one pixel just below the top edge of tab 0, which is the active tab in both notebooks.
    // The pixel comes from the window itself, so the form must be shown and painted before this is
    // called.
    const auto pixel = [](framework::Notebook& notebook)
    {
        const Rect tab = notebook.TabRect(0);
        HDC dc = ::GetDC(notebook.Handle());
        const COLORREF color = ::GetPixel(dc, Centre(tab).x, tab.top + 1);
        ::ReleaseDC(notebook.Handle(), dc);
        return color;
    };
    // Both tabs have the same caption and state, so a difference at that spot comes from what the
    // file view notebook draws on top.
    EXPECT_NE(pixel(*m_left), pixel(plain));
}

} // namespace
