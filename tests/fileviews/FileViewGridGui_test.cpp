#include "FileViewsTestSupport.h"
#include "GridTestView.h"
#include "LocalViewGuiFixture.h"
#include "config/ColorThemes.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewHeaderLogic.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/OrderedFileView.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

constexpr int kFileCount = 10; // "..", "dir", a.txt to h.txt

struct TContextMenuCall
{
    framework::Point screenPoint;
    bool background = false;
};

class FileViewGridGui : public TLocalViewGuiFixture
{
protected:
    FileViewGridGui()
        : TLocalViewGuiFixture("grid")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // The table the file functions look their names up in; start-up fills it with the configuration.
        filesources::FillFileFunctionList();
        TFileViewServices viewServices = m_savedViewServices;
        viewServices.doContextMenu = [this](TFileView&, framework::Point point, bool background, bool) {
            m_menus.push_back({point, background});
        };
        SetFileViewServices(viewServices);
        std::filesystem::create_directories(m_root + "dir");
        std::ofstream(m_root + "dir\\inside.bin") << "123456";
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt"})
            std::ofstream(m_root + name) << name;
        m_form.SetClientSize(480, 300);
        m_form.Show();
    }
    void TearDown() override
    {
        m_form.Hide();
        TLocalViewGuiFixture::TearDown();
    }
    TCellTestView& NewView()
    {
        TCellTestView& view = TFileView::CreateNew<TCellTestView>(
            m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, {vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        view.SetActive(true);
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        m_form.Realign();
        PumpPending();
        return view;
    }
    static void PumpPending()
    {
        for (int i = 0; i < 5; ++i)
            framework::Application::Instance().ProcessMessages();
    }
    // A key as the window receives it, through the program's key routing.
    static void PressKey(TCellTestView& view, WORD key)
    {
        const HWND grid = view.Grid().Handle();
        ::PostMessageW(grid, WM_KEYDOWN, key, 1);
        ::PostMessageW(grid, WM_KEYUP, key, 0xC0000001);
        PumpPending();
    }
    static void Mouse(TCellTestView& view, UINT message, framework::Point point, WPARAM keys = 0)
    {
        ::PostMessageW(view.Grid().Handle(), message, keys, MAKELPARAM(point.x, point.y));
        PumpPending();
    }
    static void Wheel(TCellTestView& view, int delta)
    {
        const framework::Point screen = view.Grid().ClientToScreen({10, 10});
        ::SendMessageW(view.Grid().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                       MAKELPARAM(screen.x, screen.y));
    }
    static std::string Selected(const TCellTestView& view)
    {
        std::string text;
        for (const TDisplayFile* file : view.Files().List())
            text += file->Selected ? '+' : '-';
        return text;
    }
    int IndexOf(const TCellTestView& view, const std::string& name) const
    {
        for (int i = 0; i < view.Files().Count(); ++i)
            if (view.Files()[i]->FSFile()->GetName() == name)
                return i;
        return -1;
    }

    std::vector<TContextMenuCall> m_menus;
    framework::Form m_form;
};

TEST_F(FileViewGridGui, TheCellsFollowTheListAndAClickMovesTheActiveFile)
{
    TCellTestView& view = NewView();
    ASSERT_EQ(view.Files().Count(), kFileCount);
    // The grid's window made the drag source and drop target.
    EXPECT_NE(view.DragDropSource(), nullptr);
    EXPECT_NE(view.DragDropTarget(), nullptr);
    EXPECT_EQ(view.Grid().ColCount(), TCellTestGrid::kColumns);
    EXPECT_EQ(view.Grid().RowCount(), 3);
    EXPECT_EQ(view.GetActiveFileIndex(), 0);
    ASSERT_TRUE(PumpUntil([&] { return view.CellGrid().paintedCells > 0; }));

    const int c = IndexOf(view, "c.txt");
    Mouse(view, WM_LBUTTONDOWN, view.CellCentre(c), MK_LBUTTON);
    Mouse(view, WM_LBUTTONUP, view.CellCentre(c));
    EXPECT_EQ(view.GetActiveFileIndex(), c);
    EXPECT_EQ(view.LastActiveFileName(), m_root + "c.txt");
    const framework::GridCell cell = view.Grid().IndexToCell(c);
    EXPECT_EQ(view.Grid().Col(), cell.col);
    EXPECT_EQ(view.Grid().Row(), cell.row);

    // The view's cursor moves the grid's: by name, with scrolling and events.
    view.SetActiveFile("g.txt");
    EXPECT_EQ(view.ActiveName(), "g.txt");
    EXPECT_EQ(view.Grid().CellToIndex(view.Grid().Col(), view.Grid().Row()), IndexOf(view, "g.txt"));
    EXPECT_EQ(view.LastActiveFileName(), m_root + "g.txt");

    // A file asked for while the list loads gets the cursor when the list arrives.
    m_settings.listFilesInThread = true;
    view.Reload(true);
    ASSERT_TRUE(view.IsLoadingFileList());
    view.SetActiveFile("e.txt");
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > 1 && !view.IsLoadingFileList(); }));
    PumpPending();
    EXPECT_EQ(view.ActiveName(), "e.txt");
    EXPECT_TRUE(view.RequestedActiveFileName().empty());
}

TEST_F(FileViewGridGui, TheFixedHeaderShowsTheSortingAndSharesTheWidth)
{
    TCellTestView& view = NewView();
    TFileViewFixedHeader& header = view.FixedHeader();
    EXPECT_TRUE(header.Visible());
    EXPECT_EQ(header.Directions()[0], sdAscending);
    view.SetSorting(Sorting({fsfSize}, sdDescending));
    EXPECT_EQ(header.Directions()[0], sdNone);
    EXPECT_EQ(header.Directions()[2], sdDescending);
    // The height holds the larger of the text and the icons, plus the edges.
    EXPECT_EQ(header.Height(), m_settings.iconsSize + 2);
    m_form.SetClientSize(500, 300);
    m_form.Realign();
    PumpPending();
    for (int i = 0; i < header.SectionCount(); ++i)
        EXPECT_EQ(header.Sections()[static_cast<size_t>(i)].width, view.Width() / header.SectionCount()) << i;

    m_settings.layoutTabHeader = false;
    view.UpdateView();
    EXPECT_FALSE(header.Visible());
}

TEST_F(FileViewGridGui, CellsArePaintedInTheThemesColours)
{
    // The built-in light theme has one background for both rows: this one tells them apart.
    config::TColorThemes themes;
    themes.FilePanelColors().BackColor2 = framework::Rgb(230, 240, 250);
    const TFileViewObjects savedObjects = FileViewObjects();
    TFileViewObjects objects = savedObjects;
    objects.colorThemes = &themes;
    SetFileViewObjects(objects);
    TCellTestView& view = NewView();
    view.SetActiveFile("c.txt");
    view.MarkFile(view.Files()[IndexOf(view, "a.txt")], true);
    ::UpdateWindow(view.Grid().Handle());
    PumpPending();
    const config::TFilePanelColors& colors = CurrentFilePanelColors();
    const auto pixel = [&](int index)
    {
        const framework::Rect rect = view.GetFileRect(index);
        framework::WindowDc dc(view.Grid().Handle());
        // The far corner of the cell, away from the name.
        return ::GetPixel(dc.Get(), rect.right - 2, rect.bottom - 2);
    };
    const auto rgb = [&](framework::Color color) { return framework::ColorToRgb(view.AdjustColor(color)); };
    // Row 0 is an even row and takes the second background; row 1 the first.
    EXPECT_EQ(pixel(IndexOf(view, "dir")), rgb(colors.BackColor2));
    EXPECT_EQ(pixel(IndexOf(view, "e.txt")), rgb(colors.BackColor));
    EXPECT_EQ(pixel(IndexOf(view, "c.txt")), rgb(colors.CursorColor));
    // A selected file keeps its row's background; its name takes the mark colour.
    EXPECT_EQ(pixel(IndexOf(view, "a.txt")), rgb(colors.BackColor2));

    // The frame cursor: the cell keeps its row's background inside a frame in the cursor colour;
    // a drop target is framed in the text colour.
    m_settings.colorsUseFrameCursor = true;
    view.SetDropFileIndex(IndexOf(view, "e.txt"));
    view.Grid().Invalidate();
    ::UpdateWindow(view.Grid().Handle());
    PumpPending();
    const auto edge = [&](int index)
    {
        const framework::Rect rect = view.GetFileRect(index);
        framework::WindowDc dc(view.Grid().Handle());
        return ::GetPixel(dc.Get(), rect.left, (rect.top + rect.bottom) / 2);
    };
    EXPECT_EQ(pixel(IndexOf(view, "c.txt")), rgb(colors.BackColor));
    EXPECT_EQ(edge(IndexOf(view, "c.txt")), rgb(colors.CursorColor));
    EXPECT_EQ(edge(IndexOf(view, "e.txt")), rgb(colors.ForeColor));
    EXPECT_EQ(edge(IndexOf(view, "d.txt")), rgb(colors.BackColor));
    SetFileViewObjects(savedObjects);
}

TEST_F(FileViewGridGui, InsertAndSpaceInvertTheCursorFile)
{
    TCellTestView& view = NewView();
    ASSERT_EQ(view.ActiveName(), "..");
    // ".." is not selected, but the cursor moves on.
    PressKey(view, VK_INSERT);
    EXPECT_EQ(Selected(view), "----------");
    EXPECT_EQ(view.ActiveName(), "dir");
    // Space on a folder selects it and starts its size; the cursor stays.
    PressKey(view, VK_SPACE);
    EXPECT_EQ(Selected(view), "-+--------");
    EXPECT_EQ(view.ActiveName(), "dir");
    ASSERT_TRUE(PumpUntil([&] { return view.Files()[1]->FSFile()->GetSize() == 6; }));
    PressKey(view, VK_SPACE);
    EXPECT_EQ(Selected(view), "----------");

    // Insert selects and moves on; on the last file it selects and the cursor stays.
    PressKey(view, VK_INSERT);
    EXPECT_EQ(Selected(view), "-+--------");
    EXPECT_EQ(view.ActiveName(), "a.txt");
    view.SetActiveFile("h.txt");
    PressKey(view, VK_INSERT);
    EXPECT_EQ(Selected(view), "-+-------+");
    EXPECT_EQ(view.ActiveName(), "h.txt");

    // Space with Ctrl is not this layer's: it reaches the ordered view as it came.
    uint16_t key = VK_SPACE;
    view.HandleKeyDown(key, foundation::ssCtrl);
    EXPECT_EQ(key, VK_SPACE);
    EXPECT_EQ(Selected(view), "-+-------+");

    // "SpaceMovesDown" moves on as Insert does.
    m_settings.miscellaneousSpaceMovesDown = true;
    view.SetActiveFile("c.txt");
    PressKey(view, VK_SPACE);
    EXPECT_EQ(Selected(view), "-+--+----+");
    EXPECT_EQ(view.ActiveName(), "d.txt");
}

TEST_F(FileViewGridGui, WhenTheListShrinksBelowTheCursorItLandsOnTheLastFile)
{
    TCellTestView& view = NewView();
    // A reload keeps the cursor on its file.
    view.SetActiveFile("c.txt");
    view.Reload(true);
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > 1 && !view.IsLoadingFileList(); }));
    EXPECT_EQ(view.ActiveName(), "c.txt");

    view.SetActiveFile("h.txt");
    ASSERT_EQ(view.GetActiveFileIndex(), kFileCount - 1);
    TSearchFilterOptions options;
    view.SetFileFilter("a;b", options);
    ASSERT_TRUE(PumpUntil([&] { return view.Files().Count() < kFileCount; }));
    const int last = view.Files().Count() - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(view.GetActiveFileIndex(), last);
    EXPECT_EQ(view.Grid().RowCount(), (view.Files().Count() + TCellTestGrid::kColumns - 1) / TCellTestGrid::kColumns);
    const framework::GridCell cell = view.Grid().IndexToCell(last);
    EXPECT_EQ(view.Grid().Col(), cell.col);
    EXPECT_EQ(view.Grid().Row(), cell.row);
}

TEST_F(FileViewGridGui, TheFooterDetailsShowTheCursorFileUnlessFilesAreSelected)
{
    TCellTestView& view = NewView();
    view.SetActiveFile("a.txt");
    filesources::TFile& file = *view.GetActiveDisplayFile()->FSFile();
    filesources::IFileSource& source = *view.GetFileSource();
    std::string expected = "txt";
    for (const char* reference : {"RV().GETFILESIZE{}", "RV().GETFILETIME{}", "RV().GETFILEATTR{}"})
    {
        const std::string value = filesources::FormatFileFunction(reference, file, source, false);
        EXPECT_FALSE(value.empty()) << reference;
        expected += "  " + value;
    }
    EXPECT_EQ(view.FooterDetailLabel().Text(), expected);
    EXPECT_EQ(view.FooterLabel().Text(), "a");

    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt"})
        view.MarkFile(view.Files()[IndexOf(view, name)], true);
    PumpPending();
    EXPECT_EQ(view.FooterDetailLabel().Text(), "");
    view.MarkFiles(false);
    PumpPending();
    EXPECT_EQ(view.FooterDetailLabel().Text(), expected);

    // While a list loads the footer says so; the old list's details are gone.
    m_settings.listFilesInThread = true;
    view.Reload(true);
    ASSERT_TRUE(view.IsLoadingFileList());
    EXPECT_EQ(view.FooterLabel().Text(), rsMsgLoadingFileList.Str());
    EXPECT_EQ(view.FooterDetailLabel().Text(), "");
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > 1 && !view.IsLoadingFileList(); }));
}

// A view whose files are not laid out in cells: its texts are those of several columns.
class TListOnlyView : public TOrderedFileView
{
public:
    explicit TListOnlyView(TFileViewFlags flags)
        : TOrderedFileView(flags)
    {
    }
    ~TListOnlyView() override { Close(); }
    int GetActiveFileIndex() const override { return Files().Count() > 0 ? 0 : -1; }
    framework::Rect GetFileRect(int) const override { return {}; }
    std::pair<int, int> GetVisibleFilesIndexes() const override { return {0, Files().Count() - 1}; }
    void RedrawFileAt(int) override {}
    void SetActiveFileIndex(int, bool, int64_t) override {}
    int listsLoaded = 0;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void AfterMakeFileList() override
    {
        TOrderedFileView::AfterMakeFileList();
        ++listsLoaded;
    }
};

TEST_F(FileViewGridGui, AGridCloneTakesTheSortingAndMakesItsOwnCellTexts)
{
    TListOnlyView& list = TFileView::CreateNew<TListOnlyView>(
        m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, {vfNoWatch});
    list.SetSorting(Sorting({fsfSize}, sdDescending));
    ASSERT_TRUE(PumpUntil([&] { return list.listsLoaded > 0 && !list.IsLoadingFileList(); }));
    for (TDisplayFile* file : list.AllFiles()->List())
        file->DisplayStrings = {"name column", "size column"};

    TCellTestView& fromList = TFileViewWithGrid::CreateClone<TCellTestView>(m_form, list);
    PumpPending();
    ASSERT_EQ(fromList.Files().Count(), kFileCount);
    // One text a cell: the name as the source shows it (folders in brackets).
    for (const TDisplayFile* file : fromList.Files().List())
    {
        const std::string& name = file->FSFile()->GetName();
        ASSERT_EQ(file->DisplayStrings.size(), 1u) << name;
        if (file->FSFile()->IsDirectory())
            EXPECT_EQ(file->DisplayStrings[0], "[" + name + "]");
        else
            EXPECT_EQ(file->DisplayStrings[0], name);
    }
    EXPECT_EQ(fromList.FixedHeader().Directions()[2], sdDescending);

    // From another grid view the texts are already a cell's.
    fromList.SetSorting(Sorting({fsfName}, sdAscending));
    for (TDisplayFile* file : fromList.AllFiles()->List())
        file->DisplayStrings = {"kept"};
    TCellTestView& fromGrid = TFileViewWithGrid::CreateClone<TCellTestView>(m_form, fromList);
    PumpPending();
    ASSERT_EQ(fromGrid.Files().Count(), kFileCount);
    EXPECT_EQ(fromGrid.Files()[0]->DisplayStrings, std::vector<std::string>{"kept"});
    EXPECT_EQ(fromGrid.FixedHeader().Directions()[0], sdAscending);
}

TEST_F(FileViewGridGui, ARightReleaseOffTheFilesOpensTheBackgroundMenu)
{
    TCellTestView& view = NewView();
    // Row 2 holds two files; the rest of it is no file's.
    const framework::Rect lastRow = view.Grid().CellRect(3, 2);
    ASSERT_FALSE(lastRow.IsEmpty());
    const framework::Point empty{(lastRow.left + lastRow.right) / 2, (lastRow.top + lastRow.bottom) / 2};
    ASSERT_FALSE(view.Grid().MouseOnGrid(empty));
    Mouse(view, WM_RBUTTONDOWN, empty, MK_RBUTTON);
    Mouse(view, WM_RBUTTONUP, empty);
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_TRUE(m_menus[0].background);
    EXPECT_EQ(m_menus[0].screenPoint, view.Grid().ClientToScreen(empty));

    const framework::Point onFile = view.CellCentre(IndexOf(view, "b.txt"));
    Mouse(view, WM_RBUTTONDOWN, onFile, MK_RBUTTON);
    Mouse(view, WM_RBUTTONUP, onFile);
    ASSERT_EQ(m_menus.size(), 2u);
    EXPECT_FALSE(m_menus[1].background);

    // With the right button selecting, a release stops the long-press menu and opens none.
    m_settings.mouseSelectionButton = 1;
    m_menus.clear();
    for (const framework::Point point : {empty, onFile})
    {
        Mouse(view, WM_RBUTTONDOWN, point, MK_RBUTTON);
        Mouse(view, WM_RBUTTONUP, point);
    }
    EXPECT_FALSE(view.ContextMenuTimer().Enabled());
    ::Sleep(700);
    PumpPending();
    EXPECT_TRUE(m_menus.empty());
}

TEST_F(FileViewGridGui, AMiddleClickOnAFileOpensItInANewTab)
{
    int opened = 0;
    TFileViewServices services = FileViewServices();
    services.openDirInNewTab = [&opened] { ++opened; };
    SetFileViewServices(services);
    TCellTestView& view = NewView();
    const framework::Rect lastRow = view.Grid().CellRect(3, 2);
    const framework::Point empty{(lastRow.left + lastRow.right) / 2, (lastRow.top + lastRow.bottom) / 2};
    Mouse(view, WM_MBUTTONDOWN, empty, MK_MBUTTON);
    Mouse(view, WM_MBUTTONUP, empty);
    EXPECT_EQ(opened, 0);
    const framework::Point onDir = view.CellCentre(IndexOf(view, "dir"));
    Mouse(view, WM_MBUTTONDOWN, onDir, MK_MBUTTON);
    Mouse(view, WM_MBUTTONUP, onDir);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(view.ActiveName(), "dir");
}

TEST_F(FileViewGridGui, TheWheelScrollsByWholeNotchesOfAFineWheel)
{
    // Enough files for the grid to scroll by many rows.
    for (int i = 0; i < 200; ++i)
        std::ofstream(m_root + "n" + std::to_string(1000 + i) + ".dat") << i;
    TCellTestView& view = NewView();
    const framework::DrawGrid& grid = view.Grid();
    ASSERT_GT(grid.RowCount(), 40);
    // Down: two deltas of 40 gather, the third scrolls.
    Wheel(view, -40);
    Wheel(view, -40);
    EXPECT_EQ(grid.TopRow(), 0);
    Wheel(view, -40);
    const int notch = grid.TopRow();
    ASSERT_GT(notch, 0);
    // Two more down, then up: the reversal drops the two, and up needs three of its own.
    Wheel(view, -40);
    Wheel(view, -40);
    Wheel(view, 40);
    Wheel(view, 40);
    EXPECT_EQ(grid.TopRow(), notch);
    Wheel(view, 40);
    EXPECT_EQ(grid.TopRow(), 0);
    // 240 at once: one notch now, the other with the next event.
    Wheel(view, -240);
    EXPECT_EQ(grid.TopRow(), notch);
    Wheel(view, -1);
    EXPECT_EQ(grid.TopRow(), 2 * notch);
}

} // namespace
