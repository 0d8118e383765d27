/*
 * Drives the thumbnail view in a real window over files written to a test folder. A test writes
 * its files, calls Show, and pumps messages so that pending work is done before it looks at the
 * tiles. A file is tied to its thumbnail by its Tag, an index into the view's BitmapList that is
 * negative while there is none. The tests follow that link through path changes, reloads, new
 * sizes, clones and scrolling, with and without a listing thread, and also check how the grid lays
 * out its columns and moves its cursor.
 */
#include "ListingTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "config/ConfigPaths.h"
#include "fileviews/ThumbFileView.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/Utf8.h"
#include "viewer/ThumbnailProviders.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace
{

using namespace fileviews;
using namespace fileviewstest;

// A picture of `width` × `height` in a colour of its own, encoded.
std::string Picture(int width, int height, framework::PictureFormat format, framework::Color color)
{
    framework::Bitmap bitmap(width, height);
    bitmap.Clear(color);
    return framework::EncodePicture(bitmap, format);
}

// Gives each test a form, fixed sizes, an icon hook and a cache folder of its own. The hooks and
// config::ThumbnailCacheDir are global, so what SetUp changes there TearDown has to undo, or the
// next test would run with it.
class ThumbFileViewGui : public TLocalViewGuiFixture
{
protected:
    ThumbFileViewGui()
        : TLocalViewGuiFixture("thumbview")
    {
    }
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so that its folder and settings outlast
        // what this class builds on them.
        TLocalViewGuiFixture::SetUp();
        // Most expected numbers below follow from this 64 × 64 limit: a 200 × 100 picture is
        // scaled by 64 / 200 = 0.32 to 64 × 32, and a column is 64 + 4 = 68 wide.
        m_settings.thumbnailsWidth = 64;
        m_settings.thumbnailsHeight = 64;
        m_settings.iconsSize = 32;
        m_savedCacheDir = config::ThumbnailCacheDir;
        // Replaces the last character of m_root, its separator, so that "dir\" becomes
        // "dir-cache\". The cache lies beside the listed folder, not in it, where it would show up
        // as one more entry and upset the counts.
        m_cache = m_root.substr(0, m_root.size() - 1) + "-cache\\";
        config::ThumbnailCacheDir = m_cache;
        TThumbnailHooks hooks;
        // The file icon stands for every file the manager cannot picture: 16 × 16, grey.
        hooks.loadIconBitmap = [](const std::string&, framework::Color)
        {
            auto icon = std::make_unique<framework::Bitmap>(16, 16);
            icon->Clear(framework::Rgb(128, 128, 128));
            return icon;
        };
        SetThumbnailHooks(hooks);
        // 302 pixels: four columns of 68 take 272, and the 30 left over are too few for a fifth.
        m_form.SetClientSize(4 * 68 + 30, 600);
    }
    void TearDown() override
    {
        // The view is destroyed before the hooks and the cache folder are taken away, so it cannot
        // ask for them while they are half undone. A test that failed before Show has no view,
        // hence the check.
        m_form.Hide();
        if (m_view)
            m_form.DestroyComponent(*m_view);
        SetThumbnailHooks({});
        config::ThumbnailCacheDir = m_savedCacheDir;
        std::error_code ignored;
        // The overload with an error code does not throw, so a cache folder that was not created
        // or cannot be removed does not fail the test.
        std::filesystem::remove_all(m_cache, ignored);
        TLocalViewGuiFixture::TearDown();
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before a view reads it. Binary mode keeps line ends and zero bytes as given.
        std::ofstream(m_root + name, std::ios::binary) << bytes;
    }
    // Creates the main view, lays it out and pumps messages once. It also sets m_view, on which
    // File, Thumbnail and TearDown depend, so call it once per test and before those helpers.
    TThumbFileView& Show(const std::string& path)
    {
        m_view =
            &CreateThumbFileView(m_form, filesources::TFileSystemFileSource::GetSharedInstance(), path, {vfNoWatch});
        m_view->SetAlign(framework::Align::Client);
        m_form.Show();
        m_form.RunLayout();
        framework::Application::Instance().ProcessMessages();
        return *m_view;
    }
    // Finds a display file by name in the current list. A missing name throws, which fails the
    // test with that name in the message. Look files up again after a reload, since the list then
    // holds new objects.
    TDisplayFile& File(const std::string& name) const
    {
        for (TDisplayFile* file : m_view->Files().List())
            if (file->FSFile()->GetName() == name)
                return *file;
        throw std::runtime_error(name + " is not listed");
    }
    // Follows the file's Tag into the main view's list. The pointer is good only until that
    // thumbnail is dropped; the tests compare it later to tell a kept thumbnail from one made
    // again.
    framework::Bitmap* Thumbnail(const std::string& name) const
    {
        return m_view->BitmapList().Get(static_cast<int32_t>(File(name).Tag));
    }
    // Serves hand-overs until `done` or 20 s.
    template <class Done> bool Await(Done done)
    {
        // 2000 rounds of 10 ms make the 20 s. The condition is asked once more at the end to give
        // the result, so it must bear being called repeatedly.
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            framework::Application::Instance().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    framework::Form m_form;
    TThumbFileView* m_view = nullptr;
    std::string m_cache;
    std::string m_savedCacheDir;
};

TEST_F(ThumbFileViewGui, AFolderBecomesTilesOfScaledPicturesRenderedTextsAndIcons)
{
    using framework::PictureFormat;
    Write("wide.png", Picture(200, 100, PictureFormat::Png, framework::Rgb(200, 0, 0)));
    Write("tall.jpg", Picture(50, 100, PictureFormat::Jpeg, framework::Rgb(0, 0, 200)));
    Write("small.png", Picture(20, 10, PictureFormat::Png, framework::Rgb(0, 200, 0)));
    Write("notes.txt", "a line of text\r\nanother line\r\n");
    Write("data.bin", std::string("\x00\x01\x02\xff\x00\x7f", 6));
    std::filesystem::create_directories(m_root + "sub");
    // The view opens on an empty folder first, with ".." as its one entry, so that the thumbnails
    // below have to come from a change of path and not from the creation of the view.
    TThumbFileView& shown = Show(m_root + "sub\\");
    ASSERT_EQ(shown.Files().Count(), 1);
    shown.SetCurrentPath(m_root);
    framework::Application::Instance().ProcessMessages();

    // Four columns of 68 fit the width; the rows hold the rest.
    EXPECT_EQ(shown.ThumbGrid().ColCount(), 4);
    // Adding 3 before dividing by 4 rounds up: "..", "sub" and the five files are 7 entries, and
    // (7 + 3) / 4 gives 2 rows.
    EXPECT_EQ(shown.ThumbGrid().RowCount(), (shown.Files().Count() + 3) / 4);
    EXPECT_EQ(shown.ThumbGrid().DefaultColWidth(), 68);

    ASSERT_NE(Thumbnail("wide.png"), nullptr);
    EXPECT_EQ(Thumbnail("wide.png")->Width(), 64);
    EXPECT_EQ(Thumbnail("wide.png")->Height(), 32);
    ASSERT_NE(Thumbnail("tall.jpg"), nullptr);
    // 50 × 100 is limited by its height: 64 / 100 = 0.64 gives 32 × 64.
    EXPECT_EQ(Thumbnail("tall.jpg")->Width(), 32);
    EXPECT_EQ(Thumbnail("tall.jpg")->Height(), 64);
    ASSERT_NE(Thumbnail("small.png"), nullptr) << "a picture that fits is shown as it is";
    EXPECT_EQ(Thumbnail("small.png")->Width(), 20);
    ASSERT_NE(Thumbnail("notes.txt"), nullptr) << "a text is rendered";
    EXPECT_EQ(Thumbnail("notes.txt")->Width(), 64);
    EXPECT_EQ(Thumbnail("notes.txt")->Height(), 64);
    ASSERT_NE(Thumbnail("data.bin"), nullptr) << "an unknown type gets its icon";
    // 16 is the width of the bitmap that the hook in SetUp returns, which tells the icon from a
    // rendered text, 64 wide.
    EXPECT_EQ(Thumbnail("data.bin")->Width(), 16);
    EXPECT_LT(File("..").Tag, 0) << "the parent entry never gets a thumbnail";
    // Painting every kind of tile goes through.
    ::RedrawWindow(static_cast<HWND>(shown.ThumbGrid().Handle()), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    // A new path drops them all; the files of the new folder start without.
    shown.SetCurrentPath(m_root + "sub\\");
    framework::Application::Instance().ProcessMessages();
    EXPECT_EQ(shown.Files().Count(), 1);
    EXPECT_LT(File("..").Tag, 0);
}

// An SVG, a text by its bytes, gets a picture from the vector provider that start-up registers.
TEST_F(ThumbFileViewGui, AnSvgBecomesAPictureTileThroughItsProvider)
{
    // The provider list is shared by the whole program. Clearing it first leaves the SVG provider
    // as the only one, even if an earlier test ended at a failed ASSERT before its own clean-up.
    TThumbnailManager::ClearProviders();
    TThumbnailManager::RegisterProvider(&viewer::SvgThumbnailProvider);
    Write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                         "<rect width='100' height='50' fill='#00ff00'/></svg>");
    // Nearly the same markup under another extension, so a difference between the two tiles comes
    // from the provider's choice by extension.
    Write("drawing.txt", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'></svg>");
    TThumbFileView& shown = Show(m_root);
    framework::Application::Instance().ProcessMessages();
    const framework::Bitmap* svg = Thumbnail("drawing.svg");
    ASSERT_NE(svg, nullptr);
    // The tile is a full 64 × 64 although the drawing is twice as wide as high. Scaled by 0.64 it
    // is 64 × 32, which centred covers rows 16 to 47. Hence the pixel in row 32 is green and the
    // one in row 2 is empty; an index is row × 64 + column.
    EXPECT_EQ(svg->Width(), 64);
    EXPECT_EQ(svg->Height(), 64);
    EXPECT_EQ(svg->Pixels()[32 * 64 + 32], 0xFF00FF00u) << "drawn, not rendered as text";
    EXPECT_EQ(svg->Pixels()[2 * 64 + 32], 0u) << "fitted into the tile, its aspect kept";
    const framework::Bitmap* text = Thumbnail("drawing.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->Pixels()[32 * 64 + 32], 0xFF00FF00u) << "another extension stays a text";
    TThumbnailManager::ClearProviders();
    (void)shown;
}

// Start-up asks the system's shell first; under Wine it answers every file with one pixel, which must
// not stand for the picture: the tile is the picture, read by the program's own reader.
TEST_F(ThumbFileViewGui, ATileShowsThePictureWhenTheShellAnswersWithAPixel)
{
    TThumbnailManager::ClearProviders();
    TThumbnailManager::RegisterProvider(&viewer::ShellThumbnailProvider);
    Write("red.png", Picture(200, 100, framework::PictureFormat::Png, framework::Rgb(200, 0, 0)));
    TThumbFileView& shown = Show(m_root);
    framework::Application::Instance().ProcessMessages();
    const framework::Bitmap* tile = Thumbnail("red.png");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->Width(), 64);
    ASSERT_EQ(tile->Height(), 32);
    // A one-pixel bitmap of the same colour supplies the expected value, so the test need not know
    // how a colour is laid out in a pixel.
    framework::Bitmap red(1, 1);
    red.Clear(framework::Rgb(200, 0, 0));
    // The first pixel, one in the middle and the last (32 × 64 - 1 = 2047): a picture covering
    // only part of the tile would miss one of them.
    for (const int at : {0, 16 * 64 + 32, 32 * 64 - 1})
        EXPECT_EQ(tile->Pixels()[at], red.Pixels()[0]) << at;
    TThumbnailManager::ClearProviders();
    (void)shown;
}

// Goes through both reasons to make a thumbnail again: a new size in the settings, which concerns
// all files, and a change of one file, which must leave the others alone.
TEST_F(ThumbFileViewGui, ANewThumbnailSizeOrAChangedFileMakesThemAgain)
{
    using framework::PictureFormat;
    Write("wide.png", Picture(200, 100, PictureFormat::Png, framework::Rgb(200, 0, 0)));
    Write("other.png", Picture(100, 100, PictureFormat::Png, framework::Rgb(0, 200, 0)));
    TThumbFileView& view = Show(m_root);
    ASSERT_NE(Thumbnail("wide.png"), nullptr);
    ASSERT_EQ(Thumbnail("wide.png")->Width(), 64);
    const int rowHeight = view.ThumbGrid().DefaultRowHeight();

    // The options changed the size: the tiles grow and every thumbnail is made at the new size.
    m_settings.thumbnailsWidth = 96;
    m_settings.thumbnailsHeight = 96;
    view.UpdateView();
    framework::Application::Instance().ProcessMessages();
    // Only the thumbnail's share of the height changes, 96 - 64 = 32; the text line and the
    // margins stay. The column likewise becomes 96 + 4 = 100.
    EXPECT_EQ(view.ThumbGrid().DefaultRowHeight(), rowHeight + 32);
    EXPECT_EQ(view.ThumbGrid().DefaultColWidth(), 100);
    ASSERT_NE(Thumbnail("wide.png"), nullptr);
    EXPECT_EQ(Thumbnail("wide.png")->Width(), 96);
    EXPECT_EQ(Thumbnail("wide.png")->Height(), 48);
    ASSERT_NE(Thumbnail("other.png"), nullptr);
    EXPECT_EQ(Thumbnail("other.png")->Width(), 96);

    // A file whose size and time change drops its own thumbnail and gets the new picture's.
    framework::Bitmap* before = Thumbnail("other.png");
    // 100 × 300 is limited by its height: 96 / 300 = 0.32 gives 32 × 96, which cannot be confused
    // with the 96 × 48 of the old picture.
    Write("wide.png", Picture(100, 300, PictureFormat::Png, framework::Rgb(0, 0, 200)));
    // Opened for its attributes only, so that the time can be set without touching the contents.
    const HANDLE file = ::CreateFileW(rtl::Utf8ToWide(m_root + "wide.png").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME later{};
    ::GetSystemTimeAsFileTime(&later);
    // A FILETIME is two 32-bit halves. Joined in a 64-bit integer they can be added to, with the
    // carry going into the high half.
    ULARGE_INTEGER time{{later.dwLowDateTime, later.dwHighDateTime}};
    // The unit is 100 ns, so this is 600 s, ten minutes ahead. The time differs for certain even
    // if both writes fell within one tick of the clock.
    time.QuadPart += 600ull * 10000000ull;
    later = {time.LowPart, time.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &later);
    ::CloseHandle(file);
    view.UpdateFile("wide.png", m_root, {});
    framework::Application::Instance().ProcessMessages();
    ASSERT_NE(Thumbnail("wide.png"), nullptr);
    EXPECT_EQ(Thumbnail("wide.png")->Width(), 32);
    EXPECT_EQ(Thumbnail("wide.png")->Height(), 96);
    // The same pointer, not merely the same size: a thumbnail made again would look alike.
    EXPECT_EQ(Thumbnail("other.png"), before) << "the other file keeps its own";
}

TEST_F(ThumbFileViewGui, AClonesThumbnailsAreItsOwnAndASourceWithoutDirectAccessShowsIcons)
{
    Write("wide.png", Picture(200, 100, framework::PictureFormat::Png, framework::Rgb(200, 0, 0)));
    Write("notes.txt", "text");
    TThumbFileView& view = Show(m_root);
    ASSERT_NE(Thumbnail("wide.png"), nullptr);
    // Built from the other view, not from a path. The clone has a file list and a bitmap list of
    // its own, so its Tags must index its own list; copied ones would point at nothing there.
    TThumbFileView& clone = CreateThumbFileView(m_form, view, {vfNoWatch});
    clone.SetAlign(framework::Align::Right);
    clone.SetWidth(150);
    m_form.RunLayout();
    framework::Application::Instance().ProcessMessages();
    ASSERT_EQ(clone.Files().Count(), view.Files().Count());
    for (TDisplayFile* file : clone.Files().List())
    {
        // Leaves out "..", which gets no thumbnail; that is also the 1 taken off the count below.
        if (file->FSFile()->IsNameValid())
        {
            ASSERT_GE(file->Tag, 0) << file->FSFile()->GetName();
            EXPECT_NE(clone.BitmapList().Get(static_cast<int32_t>(file->Tag)), nullptr);
        }
    }
    EXPECT_EQ(clone.BitmapList().Count(), clone.Files().Count() - 1) << "made again, in the clone's own list";
    m_form.DestroyComponent(clone);

    // Files that only a source's own operations can reach are never opened for a picture.
    rtl::RefPtr<TListingSource> sealed(new TListingSource());
    sealed->SetNames({"a.png", "b.txt"}, "C:\\dir\\");
    TThumbFileView& other = CreateThumbFileView(m_form, IFileSourceRef(sealed.Get()), "C:\\dir\\", {vfNoWatch});
    other.SetAlign(framework::Align::Right);
    other.SetWidth(150);
    m_form.RunLayout();
    framework::Application::Instance().ProcessMessages();
    ASSERT_EQ(other.Files().Count(), 3);
    for (TDisplayFile* file : other.Files().List())
        EXPECT_LT(file->Tag, 0) << file->FSFile()->GetName();
    // No entry at all: the icon is not stored in the list as a bitmap either.
    EXPECT_EQ(other.BitmapList().Count(), 0);
    m_form.DestroyComponent(other);
}

// A reload replaces the display files, and their Tags with them. The thumbnails have to be handed
// to the new objects of unchanged files, and those of changed files let go.
TEST_F(ThumbFileViewGui, AReloadKeepsTheThumbnailsOfUnchangedFiles)
{
    using framework::PictureFormat;
    Write("wide.png", Picture(200, 100, PictureFormat::Png, framework::Rgb(200, 0, 0)));
    Write("tall.png", Picture(100, 200, PictureFormat::Png, framework::Rgb(0, 0, 200)));
    TThumbFileView& view = Show(m_root);
    framework::Bitmap* wide = Thumbnail("wide.png");
    ASSERT_NE(wide, nullptr);
    // The count after the first listing is the measure for the reloads: a list that kept old
    // entries and added new ones would grow with each of the three rounds.
    const int32_t made = view.BitmapList().Count();
    for (int i = 0; i < 3; ++i)
    {
        // A reload makes new display files of the same folder.
        view.Reload(false);
        framework::Application::Instance().ProcessMessages();
    }
    EXPECT_EQ(Thumbnail("wide.png"), wide) << "taken back, not made again";
    EXPECT_EQ(view.BitmapList().Count(), made) << "nothing piles up";

    // A file changed meanwhile gets a new one; the old one is freed.
    const int32_t oldTag = static_cast<int32_t>(File("tall.png").Tag);
    // Under the same name, the new 100 × 400 picture is limited by its height: 64 / 400 = 0.16
    // gives 16 × 64, where the old one was 32 wide.
    Write("tall.png", Picture(100, 400, PictureFormat::Png, framework::Rgb(0, 200, 0)));
    view.Reload(false);
    framework::Application::Instance().ProcessMessages();
    ASSERT_NE(Thumbnail("tall.png"), nullptr);
    EXPECT_EQ(Thumbnail("tall.png")->Height(), 64);
    EXPECT_EQ(Thumbnail("tall.png")->Width(), 16);
    // The old index now leads to nothing, so the new thumbnail has another index and the freed one
    // was not filled again.
    EXPECT_EQ(view.BitmapList().Get(oldTag), nullptr);
}

// A width below one column would divide into zero columns and leave no cell for a file. The grid
// must keep its columns until there is room for at least one, then lay itself out anew.
TEST_F(ThumbFileViewGui, APanelNarrowerThanAColumnKeepsItsLayout)
{
    for (int i = 0; i < 10; ++i)
        Write("f" + std::to_string(i) + ".dat", "x");
    TThumbFileView& view = Show(m_root);
    ASSERT_EQ(view.ThumbGrid().ColCount(), 4);
    const int rows = view.ThumbGrid().RowCount();
    // The form keeps a width of its own; the view alone becomes narrow.
    view.SetAlign(framework::Align::None);
    view.SetBounds(0, 0, 40, 500);
    m_form.RunLayout();
    framework::Application::Instance().ProcessMessages();
    ASSERT_LT(view.ThumbGrid().ClientWidth(), 68);
    EXPECT_EQ(view.ThumbGrid().ColCount(), 4);
    EXPECT_EQ(view.ThumbGrid().RowCount(), rows);
    // 166 pixels hold two columns of 68. With "..", the ten files make 11 entries, so (11 + 1) / 2
    // gives 6 rows.
    view.SetBounds(0, 0, 2 * 68 + 30, 500);
    m_form.RunLayout();
    framework::Application::Instance().ProcessMessages();
    EXPECT_EQ(view.ThumbGrid().ColCount(), 2);
    EXPECT_EQ(view.ThumbGrid().RowCount(), (view.Files().Count() + 1) / 2);
}

TEST_F(ThumbFileViewGui, CursorKeysWrapBetweenRowsThroughTheKeyRouting)
{
    // ".." and nine files: ten in rows of four (0-3, 4-7, 8-9).
    for (int i = 1; i <= 9; ++i)
        Write("f" + std::to_string(i) + ".dat", "x");
    TThumbFileView& view = Show(m_root);
    ASSERT_EQ(view.Files().Count(), 10);
    ASSERT_EQ(view.ThumbGrid().ColCount(), 4);
    view.SetFocus();
    // Posts the key to the grid's window instead of calling a handler, so it takes the way of a
    // real key press. Returns the index of the active file afterwards.
    const auto press = [&](WORD key)
    {
        const HWND grid = view.Grid().Handle();
        ::PostMessageW(grid, WM_KEYDOWN, key, 1);
        ::PostMessageW(grid, WM_KEYUP, key, 0xC0000001);
        // Several rounds, so that messages posted while the key is being handled are served too.
        for (int i = 0; i < 5; ++i)
            framework::Application::Instance().ProcessMessages();
        return view.GetActiveFileIndex();
    };
    struct Step
    {
        int from;
        WORD key;
        int to;
    };
    // From 7, Right wraps to 8 in the next row; from 6, Down would land on 10, which does not
    // exist, so it goes to the last file, 9. Moves such as 5 to 6 and 1 to 5 stay within the
    // grid's own handling and must still work.
    const Step steps[] = {
        {7, VK_RIGHT, 8}, {9, VK_RIGHT, 9}, {6, VK_DOWN, 9}, {4, VK_LEFT, 3},
        {5, VK_RIGHT, 6}, {2, VK_END, 9},   {9, VK_HOME, 0}, {1, VK_DOWN, 5},
    };
    for (const Step& step : steps)
    {
        // Each step sets its own start, so a wrong move does not spoil the ones after it.
        view.SetActiveFileIndex(step.from, true, -1);
        EXPECT_EQ(press(step.key), step.to) << "key " << step.key << " from " << step.from;
    }
}

TEST_F(ThumbFileViewGui, WithoutAListingThreadScrollingMakesTheNewRowsThumbnailsAtOnce)
{
    m_settings.listFilesInThread = false;
    for (int i = 0; i < 60; ++i)
        Write("p" + std::to_string(100 + i) + ".png", Picture(100, 100, framework::PictureFormat::Png, 0x336699));
    TThumbFileView& view = Show(m_root);
    const auto [first, last] = view.GetVisibleFilesIndexes();
    // The rest of the test means something only if files lie out of sight: 61 entries in four
    // columns are 16 rows, each over 64 pixels high, in a form 600 high.
    ASSERT_LT(last, view.Files().Count() - 1) << "the folder is longer than the panel";
    EXPECT_GE(view.Files()[last]->Tag, 0) << "the row below the visible ones too";
    // The last file has no thumbnail yet: they are made for the range in view, not for the whole
    // folder.
    EXPECT_LT(view.Files()[view.Files().Count() - 1]->Tag, 0);
    view.ThumbGrid().SetTopRow(view.ThumbGrid().RowCount() - 1);
    const auto [newFirst, newLast] = view.GetVisibleFilesIndexes();
    EXPECT_EQ(newLast, view.Files().Count() - 1);
    // No messages are pumped after SetTopRow, so these thumbnails must have been made before it
    // returned.
    for (int i = newFirst; i <= newLast; ++i)
        EXPECT_GE(view.Files()[i]->Tag, 0) << i;
}

TEST_F(ThumbFileViewGui, FastScrollingWhileTheRetrieverAppendsNeverSeesAHalfGrownList)
{
    m_settings.listFilesInThread = true;
    for (int i = 0; i < 120; ++i)
        Write("p" + std::to_string(100 + i) + ".png", Picture(120, 90, framework::PictureFormat::Png, 0x663399));
    TThumbFileView& view = Show(m_root);
    // With the thread the list comes later, so the test waits for it: 120 pictures and "..".
    ASSERT_TRUE(Await([&] { return !view.IsLoadingFileList() && view.Files().Count() == 121; }));
    TThumbDrawGrid& grid = view.ThumbGrid();
    // Jumps through all rows three times, pumping messages once per jump, so that requests pile up
    // while earlier thumbnails are still arriving.
    for (int pass = 0; pass < 3; ++pass)
        for (int row = 0; row < grid.RowCount(); ++row)
        {
            grid.SetTopRow(row);
            framework::Application::Instance().ProcessMessages();
            // No messages are served between reading the count and the checks, so the loops see
            // the list as one round of hand-overs left it: each index below the count has a
            // bitmap, and each Tag leads to one.
            const int32_t count = view.BitmapList().Count();
            for (int32_t i = 0; i < count; ++i)
                ASSERT_NE(view.BitmapList().Get(i), nullptr) << "entry " << i << " of " << count;
            for (TDisplayFile* file : view.Files().List())
            {
                if (file->Tag >= 0)
                {
                    ASSERT_NE(view.BitmapList().Get(static_cast<int32_t>(file->Tag)), nullptr);
                }
            }
        }
    // Every file got its thumbnail once the retrievers are through.
    ASSERT_TRUE(Await(
        [&]
        {
            // Starts at 1 to pass over "..", which would keep the wait from ever ending.
            for (int i = 1; i < view.Files().Count(); ++i)
                if (view.Files()[i]->Tag < 0)
                    return false;
            return true;
        }))
        << "some thumbnails never came";
    EXPECT_EQ(Thumbnail("p100.png")->Width(), 64);
    // 120 × 90 scaled by 64 / 120 gives 64 × 48.
    EXPECT_EQ(Thumbnail("p100.png")->Height(), 48);

    // Until the new folder's list comes, the old files stay on screen: none of them may point into
    // the emptied list, which the new folder's thumbnails fill again.
    std::filesystem::create_directories(m_root + "sub");
    view.SetCurrentPath(m_root + "sub\\");
    // No messages are pumped after the change of path, so this looks at the state right after the
    // call, before a new list can be handed over.
    for (TDisplayFile* file : view.Files().List())
        EXPECT_LT(file->Tag, 0) << file->FSFile()->GetName();
    EXPECT_EQ(view.BitmapList().Count(), 0);
}

} // namespace
