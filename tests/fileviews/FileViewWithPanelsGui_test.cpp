/*
 * Drives a file view with its header and footer bars inside a shown form, over a small folder tree
 * on disk. The fixture builds that tree, counts the header's history and hot-list calls through
 * hooks, and opens a view only after its first file list has arrived. Each test then acts on the
 * header, the fixed column header or the settings and reads back the path, the cursor name, the
 * sortings or the label texts. Listing and timer results arrive while PumpUntil runs, so a test
 * waits with it before it checks anything delayed.
 */
#include "FileViewsTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWithPanels.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SizeFormat.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

using namespace fileviewstest;

// The panels view with a cursor that is a name, as the ordered views will have it.
class TPanelsView : public TFileViewWithPanels
{
public:
    explicit TPanelsView(TFileViewFlags flags)
        : TFileViewWithPanels(flags)
    {
    }
    // Closing here, while the object is still a TPanelsView, lets virtual calls made during Close
    // reach the overrides below. In a base destructor they would resolve to the base versions.
    ~TPanelsView() override { Close(); }

    // Searches the current list by name at every call, so no pointer into a replaced list is kept.
    // The first match wins, and the result is null while `active` names no listed file.
    TDisplayFile* GetActiveDisplayFile() const override
    {
        for (TDisplayFile* file : Files().List())
            if (file->FSFile() && file->FSFile()->GetName() == active)
                return file;
        return nullptr;
    }
    using TFileView::MutableFiles;

    std::string active;
    // Raised after the base class has handled the new list, so a test that waits on this count
    // also sees the base's work done.
    int listsLoaded = 0;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void AfterMakeFileList() override
    {
        TFileViewWithPanels::AfterMakeFileList();
        ++listsLoaded;
    }
    // Stores the name without checking that such a file is listed, so the cursor can be set before
    // the list of the new folder is there.
    void SetActiveFile(std::string_view name) override { active = name; }
    // Touches only the history. A cursor name that a test expects after a change of path has to
    // come through SetActiveFile.
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

class FileViewWithPanelsGui : public TLocalViewGuiFixture
{
protected:
    FileViewWithPanelsGui()
        : TLocalViewGuiFixture("panels")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        TFileViewHeaderHooks hooks;
        // The hooks are global and capture this fixture, so TearDown has to replace them before
        // the fixture is gone.
        hooks.viewHistory = [this](TFileView&) { ++m_historyShown; };
        hooks.dirHotList = [this](TFileView&) { ++m_hotListShown; };
        SetFileViewHeaderHooks(hooks);

        std::filesystem::create_directories(m_root + "a\\b\\c");
        std::filesystem::create_directories(m_root + "empty");
        // The footer test depends on these contents: `a` holds one folder and two files of 5 and
        // 10 bytes, 15 together.
        std::ofstream(m_root + "a\\file.txt") << "12345";
        std::ofstream(m_root + "a\\other.txt") << "1234567890";
        m_form.SetClientSize(700, 300);
        m_form.Show();
    }
    void TearDown() override
    {
        m_form.Hide();
        SetFileViewHeaderHooks({});
        TLocalViewGuiFixture::TearDown();
    }

    // Opens a view on `path` and returns it once its first list is in. A wait that runs out only
    // records a failure; the view is returned all the same.
    TPanelsView& NewView(const std::string& path)
    {
        TPanelsView& view = TFileView::CreateNew<TPanelsView>(
            m_form, filesources::TFileSystemFileSource::GetSharedInstance(), path, {vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        // Both conditions are needed: before loading has begun, "not loading" can already be true,
        // and only the count proves that a list came in.
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        return view;
    }
    // Moves the mouse, as far as the label knows, to the middle of `part` of the shown path.
    static void HoverPart(TPathLabel& label, std::string_view part)
    {
        // Works on the text as displayed, which can be shorter than the real path. A part that
        // isn't found ends only this helper, not the calling test.
        const std::string text = label.Text();
        const size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos) << text;
        // The x position is the label's left spacing plus the width of the text before the part;
        // half the part's own width is then added to reach its middle.
        const int left = label.LeftSpacing + label.TextWidth(std::string_view(text).substr(0, at));
        label.MouseMovedTo(left + label.TextWidth(part) / 2);
    }
    static void Wait(int milliseconds)
    {
        // Waits through PumpUntil instead of sleeping, so a pending timer gets the chance to fire
        // in the meantime.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    framework::Form m_form;
    int m_historyShown = 0;
    int m_hotListShown = 0;
};

TEST_F(FileViewWithPanelsGui, AClickOnAPathPartGoesThereWithTheCursorOnTheWayBack)
{
    TPanelsView& view = NewView(m_root + "a\\b\\c\\");
    TFileViewHeader& header = view.Header();
    EXPECT_EQ(header.PathLabel().Text(), m_root + "a\\b\\c\\");
    EXPECT_EQ(header.HintText(), "") << "the whole path is shown";

    // The separators keep the search from stopping at an "a" inside a longer folder name, and the
    // middle of the three characters falls on the letter itself.
    HoverPart(header.PathLabel(), "\\a\\");
    EXPECT_EQ(header.PathLabel().Highlighted().text, "a");
    EXPECT_EQ(header.PathLabel().SelectedDir(), m_root + "a");
    header.PathLabelClick();
    EXPECT_EQ(view.GetCurrentPath(), m_root + "a\\");
    EXPECT_EQ(view.active, "b");
    EXPECT_EQ(header.PathLabel().Text(), m_root + "a\\");
    EXPECT_EQ(m_historyShown, 0);
}

TEST_F(FileViewWithPanelsGui, AClickOutsideThePartsOpensTheHistoryButADoubleClickNever)
{
    TPanelsView& view = NewView(m_root + "a\\");
    TFileViewHeader& header = view.Header();
    // A position left of the label lies on no path part, so the selected folder is empty and the
    // click is taken as one for the history.
    header.PathLabel().MouseMovedTo(-50);
    EXPECT_TRUE(header.PathLabel().SelectedDir().empty());
    header.PathLabelClick();
    // The click only starts the timer. The history opens when the 250 ms are over, which leaves
    // time for a second click to make it a double click.
    EXPECT_TRUE(header.HistoryTimer().Enabled());
    EXPECT_EQ(header.HistoryTimer().Interval(), 250u);
    EXPECT_TRUE(PumpUntil([&] { return m_historyShown == 1; }));
    EXPECT_FALSE(header.HistoryTimer().Enabled());

    header.PathLabelClick();
    header.PathLabelDblClick();
    // 400 ms is longer than the timer's 250, so a history call still pending from the click would
    // have come by now. The count staying at 1 shows that the double click cancelled it.
    Wait(400);
    EXPECT_EQ(m_historyShown, 1);
    EXPECT_EQ(m_hotListShown, 1);
    EXPECT_EQ(view.GetCurrentPath(), m_root + "a\\");
}

TEST_F(FileViewWithPanelsGui, EnterInThePathEditOpensTheFolderOfAFile)
{
    TPanelsView& view = NewView(m_root + "a\\b\\");
    TFileViewHeader& header = view.Header();
    header.ShowPathEdit();
    EXPECT_TRUE(header.PathEdit().Visible());
    EXPECT_EQ(header.PathEdit().Text(), m_root + "a\\b\\");

    // The blanks around the path are there to be trimmed. Since the path names a file, the view
    // goes to its folder and the cursor to the file.
    header.PathEdit().SetText("  " + m_root + "a\\file.txt ");
    EXPECT_TRUE(header.PathEditEnter());
    EXPECT_EQ(view.GetCurrentPath(), m_root + "a\\");
    EXPECT_EQ(view.active, "file.txt");
    EXPECT_FALSE(header.PathEdit().Visible());

    int errors = 0;
    TFileViewServices services;
    services.showError = [&errors](const std::string&, const std::string&) { ++errors; };
    SetFileViewServices(services);
    header.ShowPathEdit();
    header.PathEdit().SetText(m_root + "nowhere\\");
    EXPECT_FALSE(header.PathEditEnter());
    // After a failure the edit stays open with the text as typed, so it can be corrected.
    EXPECT_TRUE(header.PathEdit().Visible());
    EXPECT_EQ(header.PathEdit().Text(), m_root + "nowhere\\");
    // The error handler captures the local counter by reference, so it must be taken out before
    // the test returns.
    SetFileViewServices({});
}

TEST_F(FileViewWithPanelsGui, TheFooterCountsWhatIsShownAndSelected)
{
    TPanelsView& view = NewView(m_root + "a\\");
    // The expected sizes go through the same formatter as the footer, so the check doesn't depend
    // on how sizes are written.
    const std::string zero = foundation::FormatSizeForContext(0, foundation::SizeContext::Footer);
    const std::string all = foundation::FormatSizeForContext(15, foundation::SizeContext::Footer);
    EXPECT_EQ(view.FooterLabel().Text(), "Selected: " + zero + " of " + all + ", files: 0 of 2, folders: 0 of 1");

    view.MarkFile(view.FindFileByName("other.txt"), true);
    const std::string ten = foundation::FormatSizeForContext(10, foundation::SizeContext::Footer);
    EXPECT_EQ(view.FooterLabel().Text(), "Selected: " + ten + " of " + all + ", files: 1 of 2, folders: 0 of 1");
    EXPECT_EQ(view.SelectedCount(), 1);

    view.SetCurrentPath(m_root + "empty\\");
    // NewView has already seen the first list, so the count must pass 1 before the list of the new
    // folder is in. An empty folder then gives zeros, unlike the cleared lists below, which give
    // "No files".
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > 1 && !view.IsLoadingFileList(); }));
    EXPECT_EQ(view.FooterLabel().Text(), "Selected: " + zero + " of " + zero + ", files: 0 of 0, folders: 0 of 0");

    view.ClearFileLists();
    view.UpdateInfoPanel();
    EXPECT_EQ(view.FooterLabel().Text(), "No files");

    m_settings.listFilesInThread = true;
    view.Reload(true);
    // The thread may have finished already, so the loading text is checked only if loading is
    // still going on.
    if (view.IsLoadingFileList())
    {
        EXPECT_EQ(view.FooterLabel().Text(), "Loading file list...");
    }
    EXPECT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
    EXPECT_NE(view.FooterLabel().Text(), "Loading file list...");
}

TEST_F(FileViewWithPanelsGui, TheFixedHeaderSortsTheViewAndShowsItsArrows)
{
    // Starts from the current hooks so that the counters installed by SetUp stay in place.
    TFileViewHeaderHooks hooks = FileViewHeaderHooks();
    hooks.loadSortArrows = [](framework::ImageList& images, int size)
    {
        // The order of the images matters: index 0 is shown for ascending and 1 for descending,
        // while a section with -1 has no arrow.
        images.AddBitmap(framework::Bitmap(size, size));
        images.AddBitmap(framework::Bitmap(size, size));
    };
    SetFileViewHeaderHooks(hooks);
    TPanelsView& view = NewView(m_root + "a\\");
    TFileViewFixedHeader& fixed = view.Add<TFileViewFixedHeader>(view);
    fixed.UpdateSorting(view.Sortings());
    EXPECT_EQ(fixed.Section(0).imageIndex, 0); // sorted by the full name: the Name section
    EXPECT_EQ(fixed.Section(2).imageIndex, -1);

    // The first click on the size column sorts descending, a second one reverses it, and a click
    // with Shift appends a further sorting instead of replacing the first.
    fixed.SectionClick(2, 0);
    EXPECT_EQ(view.Sortings(), Sorting({fsfSize}, sdDescending));
    EXPECT_EQ(fixed.Section(2).imageIndex, 1);
    EXPECT_EQ(fixed.Section(0).imageIndex, -1);
    fixed.SectionClick(2, 0);
    EXPECT_EQ(view.Sortings(), Sorting({fsfSize}, sdAscending));
    fixed.SectionClick(0, framework::ShiftShift);
    // A click on the Name section sorts by name without extension, yet the section also shows its
    // arrow for a sorting by the full name, as at the start of the test.
    EXPECT_EQ(view.Sortings(), (TFileSortings{{{fsfSize}, sdAscending}, {{fsfNameNoExtension}, sdAscending}}));
    EXPECT_EQ(fixed.Section(0).imageIndex, 0);
    EXPECT_EQ(fixed.Section(2).imageIndex, 0);
    EXPECT_EQ(fixed.Section(0).text, "Name");
    EXPECT_EQ(fixed.Section(4).text, "Attr");
}

TEST_F(FileViewWithPanelsGui, TheBarsFollowTheActiveStateAndTheSettings)
{
    TPanelsView& view = NewView(m_root + "a\\");
    TPathLabel& label = view.Header().PathLabel();
    label.SetColor(0, 0x0000FF);
    label.SetColor(2, 0x00FF00);
    view.SetActive(true);
    EXPECT_TRUE(label.Active());
    EXPECT_TRUE(view.Header().AddressLabel().Active());
    view.SetActive(false);
    EXPECT_FALSE(label.Active());

    m_settings.layoutStatusBar = false;
    m_settings.layoutCurrentDirectory = false;
    // The changed settings reach the bars through this call.
    view.UpdateView();
    EXPECT_FALSE(view.FooterPanel().Visible());
    EXPECT_FALSE(view.Header().Visible());
    // Hidden, the footer is still kept up to date.
    view.MarkFile(view.FindFileByName("file.txt"), true);
    EXPECT_EQ(view.SelectedCount(), 1);
    // A path too long for its line is shortened, and the hint shows it whole.
    view.Header().PathLabel().SetBounds(0, 0, 60, view.Header().PathLabel().Height());
    // With only 60 pixels the path can't be shown whole, so the label text differs from the path
    // and the hint takes over the full one.
    view.Header().UpdatePathLabel();
    EXPECT_NE(view.Header().PathLabel().Text(), m_root + "a\\");
    EXPECT_EQ(view.Header().HintText(), m_root + "a\\");
    // A local folder shows no address line.
    EXPECT_FALSE(view.Header().AddressLabel().Visible());
}

} // namespace
