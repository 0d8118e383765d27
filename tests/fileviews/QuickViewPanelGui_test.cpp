/*
 * Checks the quick view panel, which takes over a page of the right notebook and shows the file
 * under the cursor of a view in the left one. A test opens the followed view with LeftView,
 * attaches the panel with QuickViewShow, moves the cursor with MoveTo and reads from the viewer
 * what is shown. Local files are shown from their own path, files of a sealed source from a
 * temporary copy, and files with a converter from its output. The panel is global, so it has to be
 * closed before the notebooks are destroyed.
 */
#include "GridTestView.h"
#include "ListingTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/QuickViewPanel.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

// A red picture of 6 × 4 pixels.
const std::string kPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x06\x00\x00\x00"
                       "\x04\x08\x02\x00\x00\x00\x22\x66\xd9\x14\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38"
                       "\x21\x27\x87\x86\x18\xc8\x15\x02\x00\xae\xa9\x18\x61\x97\x62\xbc\x1e\x00\x00\x00\x00\x49"
                       "\x45\x4e\x44\xae\x42\x60\x82",
                       74);

// Writes "inside " and the name into the target for each file, so copied content can be told by
// its text. Each name is also recorded in a list that belongs to the source. The list is held by
// reference, so the source must outlive the operation.
class TCopyOutOperation : public TFileSourceCopyOutOperation
{
public:
    TCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target, std::unique_ptr<TFiles> files,
                      std::string_view path, std::vector<std::string>& copies)
        : TFileSourceCopyOutOperation(source, target, std::move(files), path)
        , m_copies(copies)
    {
    }
    const char* ClassName() const noexcept override { return "TCopyOutOperation"; }

protected:
    void MainExecute() override
    {
        for (int i = 0; i < SourceFiles().GetCount(); ++i)
        {
            const std::string& name = SourceFiles()[i]->GetName();
            m_copies.push_back(name);
            // Path and name are simply joined, so the target path has to end in a backslash. The
            // temporary stream closes at the end of the statement, so the file is complete before
            // the next one starts.
            std::ofstream(TargetPath() + name, std::ios::binary) << "inside " << name;
        }
    }

private:
    std::vector<std::string>& m_copies;
};

// A source whose files exist only inside it: no direct access, copied out on demand.
class TSealedSource : public TListingSource
{
public:
    // Listing and copying out are all it offers, so the panel can get at the content just by way
    // of a copy.
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList, fsoCopyOut}; }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view path) override
    {
        // The operation takes ownership of its file list, so it gets a clone and the caller keeps
        // its own.
        return std::make_unique<TCopyOutOperation>(IFileSourceRef(this), target, files.Clone(), path, copies);
    }
    std::vector<std::string> copies;
};

// Places two notebooks side by side in a form 800 wide: the left one takes 400 for the followed
// views, the right one fills the rest. The right page starts with its own view, which the panel
// hides while it shows and must bring back on closing.
class QuickViewPanelGui : public TLocalViewGuiFixture
{
protected:
    QuickViewPanelGui()
        : TLocalViewGuiFixture("quickview")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // Installed before the first page or view exists, and taken away again after the last one
        // is gone.
        TFileViewHooks hooks;
        AddFileViewPageHooks(hooks);
        SetFileViewHooks(std::move(hooks));
        TFileViewServices services;
        AddFileViewPageServices(services);
        SetFileViewServices(std::move(services));
        m_form.SetClientSize(800, 400);
        m_left = &m_form.Add<TFileViewNotebook>(m_form, 0);
        m_left->SetAlign(framework::Align::Left);
        m_left->SetWidth(400);
        m_right = &m_form.Add<TFileViewNotebook>(m_form, 1);
        m_right->SetAlign(framework::Align::Client);
        m_rightPage = &m_right->AddPage();
        m_rightView = &TFileView::CreateNew<TCellTestView>(*m_rightPage, Local(), m_root, {vfNoWatch});
    }
    void TearDown() override
    {
        // Comes first, while the borrowed page and the followed view still exist.
        QuickViewClose();
        // Drops the lookup that the converter test installs, so it cannot reach later tests.
        SetQuickViewServices({});
        m_form.Hide();
        m_form.DestroyComponent(*m_left);
        m_form.DestroyComponent(*m_right);
        SetFileViewHooks({});
        TLocalViewGuiFixture::TearDown();
    }

    static IFileSourceRef Local() { return filesources::TFileSystemFileSource::GetSharedInstance(); }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_root + name, std::ios::binary) << bytes;
    }
    // Adds a new page on each call, so a test can have several left views. The tests read the list
    // right after this returns, without waiting, so their files have to be written before.
    TCellTestView& LeftView(const IFileSourceRef& source, const std::string& path)
    {
        TFileViewPage& page = m_left->AddPage();
        TCellTestView& view = TFileView::CreateNew<TCellTestView>(page, source, path, {vfNoWatch});
        m_form.Show();
        m_form.RunLayout();
        return view;
    }
    // A missing name records a failure and gives -1, and the test carries on with it.
    static int IndexOf(const TFileView& view, const std::string& name)
    {
        for (int i = 0; i < view.Files().Count(); ++i)
            if (view.Files()[i]->FSFile()->GetName() == name)
                return i;
        ADD_FAILURE() << name << " is not listed";
        return -1;
    }
    static void MoveTo(TCellTestView& view, const std::string& name)
    {
        view.SetActiveFileIndex(IndexOf(view, name), true, -1);
    }
    // Needs an open panel. The checks are EXPECT because ASSERT works in functions returning void
    // alone.
    static TQuickViewStandIn& Viewer()
    {
        EXPECT_NE(QuickViewPanel(), nullptr);
        auto* viewer = dynamic_cast<TQuickViewStandIn*>(QuickViewPanel()->Viewer());
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    framework::Form m_form;
    TFileViewNotebook* m_left = nullptr;
    TFileViewNotebook* m_right = nullptr;
    TFileViewPage* m_rightPage = nullptr;
    TFileView* m_rightView = nullptr;
};

TEST_F(QuickViewPanelGui, FollowsTheCursorWithPicturesAndTextAndGivesThePageBackOnClose)
{
    Write("notes.txt", "first line\r\nsecond line\r\n");
    Write("red.png", kPng);
    // A folder below the root gives the view a ".." that leads to m_root.
    std::filesystem::create_directories(m_root + "sub");
    TCellTestView& view = LeftView(Local(), m_root + "sub\\");
    ASSERT_GT(view.Files().Count(), 0);
    framework::Action action;
    MoveTo(view, "..");
    QuickViewShow(*m_rightPage, view, &action);
    ASSERT_TRUE(IsQuickViewShown());
    EXPECT_TRUE(action.Checked());
    EXPECT_TRUE(action.Enabled());
    EXPECT_FALSE(m_rightView->Visible()) << "the page's own view hides";
    EXPECT_EQ(Viewer().What(), TQuickViewStandIn::Shows::Folder) << "\"..\" shows the parent folder";
    // m_root ends in a backslash and the viewer's name does not, so the last character is cut off:
    // "C:\t\" becomes "C:\t".
    EXPECT_EQ(Viewer().FileName(), m_root.substr(0, m_root.size() - 1));
    EXPECT_TRUE(Viewer().Visible());

    TCellTestView& files = LeftView(Local(), m_root);
    // Called while the panel is open already: it now follows the second view instead.
    QuickViewShow(*m_rightPage, files, &action);
    MoveTo(files, "notes.txt");
    EXPECT_EQ(Viewer().What(), TQuickViewStandIn::Shows::Text);
    // Neither part of the line break stays in the lines.
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"first line", "second line"}));
    MoveTo(files, "red.png");
    EXPECT_EQ(Viewer().What(), TQuickViewStandIn::Shows::Picture);
    // The width stored in the picture, which shows that it was really decoded.
    EXPECT_EQ(Viewer().Picture().Width(), 6);
    EXPECT_EQ(Viewer().FileName(), m_root + "red.png");

    uint16_t tab = VK_TAB;
    EXPECT_TRUE(QuickViewSwallowsKey(tab)) << "Tab does nothing while the quick view shows";
    // A swallowed key is also set to 0, so later handlers see none.
    EXPECT_EQ(tab, 0);
    uint16_t down = VK_DOWN;
    EXPECT_FALSE(QuickViewSwallowsKey(down));
    EXPECT_EQ(down, VK_DOWN);

    QuickViewClose();
    EXPECT_FALSE(IsQuickViewShown());
    EXPECT_FALSE(action.Checked());
    EXPECT_TRUE(m_rightView->Visible());
    EXPECT_EQ(m_rightPage->GetFileView(), m_rightView);
    // The earlier call left 0 here, so the key is set again before the closed panel is asked.
    tab = VK_TAB;
    EXPECT_FALSE(QuickViewSwallowsKey(tab));
    // The view no longer feeds a panel that is gone.
    MoveTo(files, "notes.txt");
}

TEST_F(QuickViewPanelGui, TheParentOfAFolderAtTheRootShowsTheRootAsText)
{
    // The process id keeps runs at the same time from sharing this folder. It has to lie directly
    // under the drive, so that ".." leads to the root.
    const std::string top = "C:\\ravlen-quickview-" + std::to_string(::GetCurrentProcessId()) + "\\";
    std::filesystem::create_directories(top);
    TCellTestView& view = LeftView(Local(), top);
    MoveTo(view, "..");
    QuickViewShow(*m_rightPage, view);
    EXPECT_EQ(QuickViewPanel()->Caption(), "Directory: C:\\");
    EXPECT_FALSE(Viewer().Visible());
    // Closed before the folder on display is removed.
    QuickViewClose();
    std::filesystem::remove_all(top);
}

TEST_F(QuickViewPanelGui, AFileOfASealedSourceIsCopiedOutOnceWhileItIsTheLastOne)
{
    // The test keeps a reference of its own, so it can read the copies throughout.
    rtl::RefPtr<TSealedSource> sealed(new TSealedSource());
    sealed->SetNames({"a.txt", "b.txt", "d_folder"}, "C:\\dir\\");
    TCellTestView& view = LeftView(IFileSourceRef(sealed.Get()), "C:\\dir\\");
    // The cursor is placed before the panel opens, so opening it makes the first copy.
    MoveTo(view, "a.txt");
    QuickViewShow(*m_rightPage, view);
    EXPECT_EQ(sealed->copies, (std::vector<std::string>{"a.txt"}));
    ASSERT_EQ(Viewer().What(), TQuickViewStandIn::Shows::Text);
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"inside a.txt"}));
    // The panel has gone over to a temporary source, which holds the copy.
    EXPECT_NE(dynamic_cast<filesources::ITempFileSystemFileSource*>(QuickViewPanel()->FileSource().Get()), nullptr);
    // Saved now, because the viewer's name changes with the next file.
    const std::string copied = Viewer().FileName();

    // The same file again is what the viewer shows already.
    QuickViewPanel()->FileViewChangeActiveFile(view, view.Files()[IndexOf(view, "a.txt")]->FSFile());
    EXPECT_EQ(sealed->copies.size(), 1u);
    MoveTo(view, "b.txt");
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"inside b.txt"}));
    // The file names differ, so the folders are compared.
    EXPECT_EQ(std::filesystem::path(Viewer().FileName()).parent_path(), std::filesystem::path(copied).parent_path())
        << "into the same temporary source";
    MoveTo(view, "a.txt");
    EXPECT_EQ(sealed->copies, (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}))
        << "no longer the last one: copied again";

    MoveTo(view, "d_folder");
    // A folder is not copied out: a message takes the viewer's place and the count stays at 3.
    EXPECT_EQ(QuickViewPanel()->Caption(), "Function not supported!");
    EXPECT_FALSE(Viewer().Visible());
    EXPECT_EQ(sealed->copies.size(), 3u);
    // An unsupported entry leaves no lasting mark: the next file brings the viewer back and clears
    // the message.
    MoveTo(view, "b.txt");
    EXPECT_TRUE(Viewer().Visible());
    EXPECT_EQ(QuickViewPanel()->Caption(), "");
}

TEST_F(QuickViewPanelGui, SwitchingTheFollowedViewsTypeKeepsFollowing)
{
    Write("one.txt", "one");
    Write("two.txt", "two");
    TCellTestView& view = LeftView(Local(), m_root);
    // The left notebook starts empty, so page 0 is the one that LeftView has just added.
    TFileViewPage& page = *m_left->GetPage(0);
    MoveTo(view, "one.txt");
    QuickViewShow(*m_rightPage, view);
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"one"}));

    // The page replaces its view by another one, as a change of view type does.
    TCellTestView& other = TFileView::CreateClone<TCellTestView>(page, view, {vfNoWatch});
    // The panel must change over to the new view here; the cursor move below happens in that one
    // alone.
    page.SetFileView(&other);
    m_form.RunLayout();
    MoveTo(other, "two.txt");
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"two"}));
    EXPECT_EQ(QuickViewPanel()->FileView(), &other);
}

TEST_F(QuickViewPanelGui, AConverterCommandGetsTheNameAsOneQuotedArgument)
{
    // Without quoting, cmd would end the command at "&" and run the rest as a second one.
    const std::string name = "x & echo INJECTED.txt";
    // "&" is allowed in Windows file names, so such a file can really exist.
    Write(name, "converted text");
    TQuickViewServices services;
    // Answers for txt files alone; returning false means that no action was found.
    services.findViewAction =
        [](const filesources::TFile& file, std::string& command, std::string& parameters, std::string& startPath)
    {
        if (file.GetExtension() != "txt")
            return false;
        command = "converter";
        // The markers make this a converter command: its output is shown, not the file itself.
        parameters = "<?type %p?>";
        startPath = "C:\\";
        return true;
    };
    SetQuickViewServices(services);
    TCellTestView& view = LeftView(Local(), m_root);
    MoveTo(view, name);
    QuickViewShow(*m_rightPage, view);
    ASSERT_EQ(Viewer().What(), TQuickViewStandIn::Shows::Text);
    EXPECT_NE(Viewer().FileName(), m_root + name) << "the output file is shown";
    // "type" prints the file unchanged, so its own text must appear. Split at "&", the output
    // would hold what echo prints instead.
    EXPECT_EQ(Viewer().Lines(), (std::vector<std::string>{"converted text"}));
}

} // namespace
