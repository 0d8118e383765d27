// The viewer window: the panel each file of its list goes to, the status line, the folder count (and
// its end when the window closes mid-count), the forced mode, the panels' menus and actions, what the
// window keeps when it closes, and its hot keys.
#include "TestData.h"
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/HotkeysForDialogs.h"
#include "filesources/FileSourceOperationKinds.h"
#include "foundation/SafeSave.h"
#include "foundation/SizeFormat.h"
#include "foundation/TestFolder.h"
#include "main/commands/ViewerHook.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/PictureCodec.h"
#include "platform/framework/Wide.h"
#include "viewer/ViewerWindow.h"
#include "viewer/ViewerWindowGuiFixture.h"
#include "viewer/gif/GifViewer.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/PictureWriters.h"
#include "viewer/images/RuntimeImageFormats.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace viewer
{
namespace
{

using framework::testing_support::GuiTestFixture;
using ::testing_support::TestFolder;
using ::testing_support::WriteFileBytes;

// Turns a name below the viewer's test data into a full path and reads nothing itself. The tests
// here copy the file it names into their own folder before opening it, so the shared data is not
// what the window works on.
std::string Data(const char* name)
{
    return ::testing_support::TestDataPath(std::string("viewer/") + name);
}

// A folder count that runs until the test releases it or the count is stopped.
class TBlockingStatistics : public filesources::TFileSourceCalcStatisticsOperation
{
public:
    // The file list is cloned because the caller keeps its own, while the release flag is taken by
    // reference: a value set by the test after construction must still be seen by the loop in
    // MainExecute.
    TBlockingStatistics(const filesources::IFileSourceRef& source, const filesources::TFiles& files,
                        std::atomic<bool>& release)
        : TFileSourceCalcStatisticsOperation(source, files.Clone())
        , m_release(release)
    {
    }
    const char* ClassName() const noexcept override { return "TBlockingStatistics"; }
    // Set by the source right after construction and before the operation is handed out, so it is
    // settled before MainExecute reads it and needs no atomic.
    bool fail = false;

protected:
    // Ends in one of three ways: by throwing at once when fail is set, by returning once the flag
    // is raised, or by being stopped inside the loop. It reports no figures of its own, so a
    // viewer using it has nothing to show but its starting values.
    void MainExecute() override
    {
        if (fail)
            throw std::runtime_error("the count broke");
        while (!m_release)
        {
            // This call is where a stop gets through. Without it the loop would watch only the
            // flag, and closing the window could not end a count whose flag is still down.
            CheckOperationState();
            ::Sleep(5);
        }
    }

private:
    // The flag lives in TBlockingSource, so the source has to outlive the running loop. It is
    // atomic because the test's thread writes it while the count is reading it.
    std::atomic<bool>& m_release;
};

// A source whose only operation is a count under the test's control. Set fail or none before the
// viewer loads a folder, since they are looked at when the operation is created; release can be
// changed while a count runs.
class TBlockingSource : public filesources::TFileSource
{
public:
    TBlockingSource()
        : TFileSource("TBlockingSource")
    {
    }
    filesources::TFileSourceOperationTypes GetOperationsTypes() const override
    {
        // Statistics are the one kind offered, which tells the viewer that it may ask this source
        // for a folder count.
        return {filesources::fsoCalcStatistics};
    }
    filesources::TFileSourceProperties GetProperties() const override { return {}; }
    std::string GetRootDir(std::string_view) const override { return "C:\\"; }
    std::unique_ptr<filesources::TFileSourceOperation> CreateCalcStatisticsOperation(
        const filesources::TFiles& files) override
    {
        // Counted before the check of none, so a request that gets no operation is included as
        // well.
        ++counts;
        if (none)
            return nullptr;
        // The operation receives a reference to this source and to its release flag; fail is
        // copied in the next line, so changing it later does not reach an operation already made.
        auto operation = std::make_unique<TBlockingStatistics>(filesources::IFileSourceRef(this), files, release);
        operation->fail = fail;
        return operation;
    }
    std::atomic<bool> release{false};
    bool fail = false;
    bool none = false;
    std::atomic<int> counts{0};
};

// The usual course of a test: write files into the fixture's folder, change settings if needed,
// Open the list, drive the viewer through Run, then CloseAndWait. Settings are changed before Open
// where the first display depends on them.
class ViewerWindowGui : public testing_support::ViewerWindowGuiFixture
{
protected:
    std::string Picture(const std::string& name, int width, int height)
    {
        // Nothing is painted on the bitmap: callers tell these pictures apart by their size or
        // only need something that decodes as a picture.
        framework::Bitmap bitmap(width, height);
        return Write(name, framework::EncodePicture(bitmap, framework::PictureFormat::Png));
    }
    TViewerWindow& Open(const std::vector<std::string>& files, int mode = 0)
    {
        // The mode goes straight to ShowViewer; the default 0 forces nothing, while 3 opens the
        // first file as hex. Settle runs before the reference is returned, so callers begin with a
        // window that has handled its opening messages.
        TViewerWindow& window = ShowViewer(files, mode);
        Settle();
        return window;
    }
    static bool IsOpen(const TViewerWindow* window)
    {
        // Only the address is compared and the window is never dereferenced, so the question can
        // still be asked about a window that is already gone.
        const auto& forms = framework::Screen::Instance().Forms();
        return std::find(forms.begin(), forms.end(), window) != forms.end();
    }
    void CloseAndWait(TViewerWindow& window)
    {
        // Close by itself need not take the form off the screen's list, so messages are pumped
        // until it has left. Tests that look at stored settings, or open a second window, rely on
        // this having finished. The reference must not be used for anything else afterwards.
        window.Close();
        EXPECT_TRUE(PumpUntil([&] { return !IsOpen(&window); }));
    }
    // An 8 x 8 PNG, then a GIF animation.
    TViewerWindow& OpenPictureAndAnimation()
    {
        // The width of 8 matters to callers: it tells this picture from a screen shot, which is as
        // wide as the screen.
        framework::Bitmap bitmap(8, 8);
        const std::string png = Write("a.png", framework::EncodePicture(bitmap, framework::PictureFormat::Png));
        const std::string gif = folder / "b.gif";
        std::filesystem::copy_file(std::filesystem::u8path(Data("gif/optimised.gif")), std::filesystem::u8path(gif));
        return Open({png, gif});
    }
    // For commands without parameters. Commands that take one, such as cm_Zoom or
    // cm_ChangeEncoding, are given to ExecuteCommand directly by the tests.
    static void Run(TfrmViewer& viewer, const char* command) { viewer.Commands().ExecuteCommand(command, {}); }
};

TEST_F(ViewerWindowGui, EachFileGoesToItsPanelAndTheStatusLineFollows)
{
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, so \x9F and "e" together would be read as one number. In UTF-8 the text has 13
    // bytes: 8 up to the first line end, counting two each for the two accented letters, and 5 for
    // "zwei" with its line end.
    const std::string text = Write("a.txt", "Gr\xC3\xBC\xC3\x9F"
                                            "e\nzwei\n");
    const std::string many = folder / "many";
    std::filesystem::create_directory(std::filesystem::u8path(many));
    // 300 files of 10 bytes each give the 3000 bytes expected of the count further down.
    for (int i = 0; i < 300; ++i)
        WriteFileBytes(many + "\\f" + std::to_string(i), "0123456789");
    const std::string docx = folder / "b.docx";
    std::filesystem::copy_file(std::filesystem::u8path(Data("hello.docx")), std::filesystem::u8path(docx));
    // Never created: the list keeps the entry all the same, and it takes the fourth place in the
    // "4/5" below.
    const std::string missing = folder / "missing.txt";
    const std::string png = Picture("c.png", 8, 6);

    TViewerWindow& window = Open({text, many, docx, missing, png});
    TfrmViewer& viewer = window.Viewer();
    // Reads the panel anew at each call, so the same lambda serves after every change of file. As
    // used here, panel 0 holds the place in the list, 2 the size, 3 the encoding and 5 the path.
    const auto status = [&](size_t panel) { return viewer.Status->Panels()[panel].text; };

    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    EXPECT_EQ(viewer.ViewerControl->FileName(), text);
    EXPECT_EQ(status(0), "1/5");
    EXPECT_EQ(status(2), foundation::FormatFileSizeDefault(13) + " (100 %)");
    EXPECT_EQ(status(3), "Encoding: UTF-8");
    EXPECT_EQ(status(5), text);
    EXPECT_EQ(window.Caption(), text);

    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Folder);
    EXPECT_EQ(status(0), "2/5");
    // At least two, not exactly two: the third line belongs to the count, which may or may not
    // have written it by now.
    ASSERT_GE(viewer.memFolder->Lines().size(), 2u);
    EXPECT_EQ(viewer.memFolder->Lines()[0], "Directory: ");
    EXPECT_EQ(viewer.memFolder->Lines()[1], many);
    // The count runs beside the window, so its line can be compared only after it has ended.
    EXPECT_TRUE(PumpUntil([&] { return !viewer.FolderSizeRunning(); }, 20));
    const std::vector<std::string> lines = viewer.memFolder->Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The count's own figures: the folder itself is one of its directories.
    EXPECT_EQ(lines[2], "Files: 300, Dirs: 1, Size: " + foundation::FormatFileSizeDefault(3000) + " (" +
                            foundation::IntToStrGrouped(3000) + " bytes)");

    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    // The document's text is shown by the text panel, so the checked office item is what tells it
    // from a plain text file.
    EXPECT_TRUE(viewer.MenuItem("miOffice")->Checked());
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veUtf8);
    // Nine bytes: two line ends of two bytes each, then the five letters of "Hello". They are the
    // extracted text; the raw document would begin with "PK", as the test of the empty document
    // shows.
    EXPECT_EQ(viewer.ViewerControl->ReadBytes(0, 9), "\r\n\r\nHello");
    EXPECT_EQ(status(0), "3/5");

    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Folder);
    // A missing file uses the folder panel too, but with a single line in red instead of the
    // directory lines.
    EXPECT_EQ(viewer.memFolder->Lines(), std::vector<std::string>{"No files found"});
    EXPECT_EQ(viewer.memFolder->GetFont().GetColor(), framework::Rgb(255, 0, 0));
    EXPECT_EQ(status(0), "4/5");

    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Image);
    EXPECT_TRUE(viewer.ImageShown());
    EXPECT_FALSE(viewer.AnimationShown());
    EXPECT_EQ(status(0), "5/5");
    // Going on to a picture must also let go of the text control's file, not merely hide its
    // panel.
    EXPECT_FALSE(viewer.ViewerControl->IsFileOpen());

    // Index 4 is the last of five, so one step on gives 0, and one step back from 0 gives 4 again.
    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.FileIndex(), 0) << "past the last comes the first";
    Run(viewer, "cm_LoadPrevFile");
    EXPECT_EQ(viewer.FileIndex(), 4) << "before the first comes the last";
    CloseAndWait(window);
}

TEST_F(ViewerWindowGui, AFolderCountStopsWithItsWindow)
{
    // The test holds its own reference until the end, so the release flag still exists when the
    // operation looks at it, whatever the closing window lets go of.
    const auto source = rtl::MakeRef<TBlockingSource>();
    const std::string sub = folder / "sub";
    std::filesystem::create_directory(std::filesystem::u8path(sub));
    // The count starts while the window opens: the test's source only from the second entry on.
    TViewerWindow& window = Open({Write("a.txt", "a")});
    // The source has to be in place before the folder is loaded, because loading index 1 is what
    // asks it for the count.
    window.Viewer().SetFolderSizeSource(source);
    window.Viewer().SetFileList({folder / "a.txt", sub});
    window.Viewer().LoadFileByIndex(1);
    // One load asks for one count; a second request would leave another blocking operation behind.
    EXPECT_EQ(source->counts, 1);
    // Asserted, not just expected: with no count running, the closing below would show nothing
    // about stopping one.
    ASSERT_TRUE(window.Viewer().FolderSizeRunning());
    Settle();
    const int running = filesources::OperationsManager().GetOperationsCount();
    EXPECT_GE(running, 1);

    CloseAndWait(window);
    // The release flag is still down here, so the loop can have ended only by being stopped.
    EXPECT_TRUE(PumpUntil([] { return filesources::OperationsManager().GetOperationsCount() == 0; }))
        << "the stopped count leaves the manager without waiting for its release";
    // Raised after the check so that a count which was not stopped would still come to an end
    // instead of looping on past the test.
    source->release = true;
    Settle();
}

// A count that breaks, or a source that offers none, ends the line with "???" and no timer left.
TEST_F(ViewerWindowGui, AFailedFolderCountSaysItDoesNotKnow)
{
    const std::string sub = folder / "sub";
    std::filesystem::create_directory(std::filesystem::u8path(sub));
    // The first pass lets the operation throw from MainExecute, the second has the source return
    // no operation at all. Both must end in the same text, which is why each message carries the
    // value of none.
    for (const bool none : {false, true})
    {
        // A new source for each pass, so that the flags and the number of requests do not carry
        // over.
        const auto source = rtl::MakeRef<TBlockingSource>();
        source->fail = !none;
        source->none = none;
        TViewerWindow& window = Open({Write("a.txt", "a")});
        TfrmViewer& viewer = window.Viewer();
        viewer.SetFolderSizeSource(source);
        viewer.SetFileList({folder / "a.txt", sub});
        viewer.LoadFileByIndex(1);
        EXPECT_TRUE(PumpUntil([&] { return !viewer.FolderSizeRunning(); })) << none;
        // The timer redraws the line while a count runs; left on after a failure, it would go on
        // ticking for a count that no longer exists.
        EXPECT_FALSE(viewer.tmUpdateFolderSize->Enabled()) << none;
        ASSERT_EQ(viewer.memFolder->Lines().size(), 3u) << none;
        // The numbers of files and directories stay at their starting 0, while the size is shown
        // as unknown and not as 0, which would look like an empty folder.
        EXPECT_EQ(viewer.memFolder->Lines()[2], "Files: 0, Dirs: 0, Size: ??? (??? bytes)") << none;
        CloseAndWait(window);
    }
}

// Photoshop documents and anymaps are read by the program's own readers.
TEST_F(ViewerWindowGui, OwnPictureFormatsAreShownAsPictures)
{
    const std::string psd = folder / "a.psd";
    std::filesystem::copy_file(std::filesystem::u8path(::testing_support::TestDataPath("viewer/psd/rgb8-raw.psd")),
                               std::filesystem::u8path(psd));
    // The length is given because the pixel data contains zero bytes, at which a plain C string
    // would end. The header "P6 2 1 255" with its line end has 11 bytes, and two pixels of three
    // bytes make 17: one red, one green.
    const std::string ppm = Write("b.ppm", std::string("P6 2 1 255\n\xFF\0\0\0\xFF\0", 17));
    TViewerWindow& window = Open({psd, ppm});
    TfrmViewer& viewer = window.Viewer();
    // The loop variable only names the file in the messages; cm_LoadNextFile is what moves the
    // window along. After the second file it wraps to the first, which is harmless as the loop
    // ends there.
    for (const std::string& file : {psd, ppm})
    {
        EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Image) << file;
        EXPECT_TRUE(viewer.ImageShown()) << file;
        Run(viewer, "cm_LoadNextFile");
    }
    CloseAndWait(window);
}

// An SVG is drawn at its own size by the vector reader start-up chose, then laid out and zoomed as any
// still picture.
TEST_F(ViewerWindowGui, AnSvgIsShownFittedAndZoomed)
{
    // The reader class is shared by the whole program, so the one found here is put back at the
    // end for the tests that follow.
    const auto saved = TVectorImage::ReaderClass();
    TVectorImage::RegisterReaderClass(std::make_shared<TRVReaderSVG>());
    const std::string svg = Write("wide.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='1000'>"
                                              "<rect width='2000' height='1000' fill='#0000ff'/>"
                                              "<circle cx='1000' cy='500' r='400' fill='#ff0000'/></svg>");
    // Stretching is limited to pictures larger than the view, which 2000 x 1000 is meant to be; a
    // small one would stay at its size, as the next test shows.
    settings.viewerImageStretch = true;
    settings.viewerImageStretchLargeOnly = true;
    settings.viewerImageCenter = true;
    TViewerWindow& window = Open({svg});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Image);
    Settle();
    // The decoded picture keeps the size from the file. Fitting changes only the bounds of the
    // control that shows it, checked further down.
    EXPECT_EQ(viewer.StillPicture().width, 2000);
    EXPECT_EQ(viewer.StillPicture().height, 1000);
    // Pixels are alpha, red, green, blue from the top byte down. The point (1000, 500) is the
    // middle of the red circle, and (10, 10) lies far outside its radius of 400 and so on the blue
    // ground.
    EXPECT_EQ(viewer.StillPicture().At(1000, 500), 0xFFFF0000u) << "the circle's centre";
    EXPECT_EQ(viewer.StillPicture().At(10, 10), 0xFF0000FFu);
    const framework::Rect shown = viewer.Image->BoundsRect();
    EXPECT_LE(shown.Width(), viewer.sboxImage->ClientWidth()) << "a large picture is fitted";
    // Fitting keeps the 2 to 1 shape exactly; filling the view in both directions would break
    // this.
    EXPECT_EQ(shown.Width(), shown.Height() * 2);
    // Panel 3 describes the picture itself, so it says 2000x1000 although a smaller size is on the
    // screen; panel 2 has the size shown.
    EXPECT_EQ(viewer.Status->Panels()[3].text, "2000x1000 (100 %)");
    Run(viewer, "cm_ZoomIn");
    Settle();
    // Compared with the fitted width rather than a fixed number, because that width depends on the
    // size of the window.
    EXPECT_GT(viewer.Image->BoundsRect().Width(), shown.Width()) << viewer.Status->Panels()[2].text;
    CloseAndWait(window);
    TVectorImage::RegisterReaderClass(saved);
}

// A still picture is laid out by the stretch and centre options, turned, mirrored and zoomed; a zoom
// factor that is no number is ignored.
TEST_F(ViewerWindowGui, APictureIsTurnedAndZoomed)
{
    framework::Bitmap bitmap(40, 20);
    // All 800 pixels opaque blue. One corner in another colour is then enough to follow every turn
    // and mirroring.
    for (int i = 0; i < 40 * 20; ++i)
        bitmap.Pixels()[i] = 0xFF0000FF;
    bitmap.Pixels()[0] = 0xFFFF0000; // the top left corner red
    const std::string png = Write("a.png", framework::EncodePicture(bitmap, framework::PictureFormat::Png));
    settings.viewerImageStretch = false;
    settings.viewerImageStretchLargeOnly = true;
    settings.viewerImageCenter = true;
    TViewerWindow& window = Open({png});
    TfrmViewer& viewer = window.Viewer();
    const auto status = [&](size_t panel) { return viewer.Status->Panels()[panel].text; };
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Image);
    Settle();
    EXPECT_EQ(status(2), "40x20 (100 %)") << "a small picture stays at its size";
    EXPECT_EQ(status(3), "40x20 (100 %)");
    const framework::Rect shown = viewer.Image->BoundsRect();
    EXPECT_EQ(shown.Width(), 40) << "pixel for pixel at 100 %";
    // Both sides use whole-number division, so an odd remainder is rounded the same way.
    EXPECT_EQ(shown.left, (viewer.sboxImage->ClientWidth() - shown.Width()) / 2) << "centred";
    // The window moved to a screen of 144 dpi, as the system tells it.
    const auto moveToDensity = [&](int dpi)
    {
        // The message carries the density in both halves of its first parameter and a proposed
        // window rectangle in the second. The present bounds are passed, so the window is told of
        // a new density without being asked to move or change size.
        RECT bounds{};
        ::GetWindowRect(window.Handle(), &bounds);
        ::SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&bounds));
        // Lays the picture out for the new density now, so that the bounds read next belong to it.
        viewer.AdjustImageSize();
    };
    moveToDensity(144);
    ASSERT_EQ(viewer.Dpi(), 144);
    EXPECT_EQ(viewer.Image->BoundsRect().Width(), 40) << "at 144 dpi too";
    // Back to 96 dpi for the turning and zooming below.
    moveToDensity(96);

    Run(viewer, "cm_Rotate90");
    // A quarter turn to the right makes 40 x 20 into 20 x 40, and the corner at (0, 0) moves to
    // (19, 0), the end of the first row. Mirroring then takes column 19 to 19 - 19 = 0.
    ASSERT_EQ(viewer.StillPicture().width, 20);
    ASSERT_EQ(viewer.StillPicture().height, 40);
    EXPECT_EQ(viewer.StillPicture().At(19, 0), 0xFFFF0000u) << "the corner turned to the top right";
    Run(viewer, "cm_MirrorHorz");
    EXPECT_EQ(viewer.StillPicture().At(0, 0), 0xFFFF0000u) << "and mirrored back to the left";
    EXPECT_EQ(status(2), "20x40 (100 %)");

    // The parameter is a factor, not a percentage: 1.5 becomes a zoom of 150, and the turned 20 x
    // 40 is shown as 30 x 60.
    viewer.Commands().ExecuteCommand("cm_Zoom", {"1.5"});
    EXPECT_EQ(viewer.ImageZoomState().zoom, 150);
    EXPECT_EQ(status(2), "30x60 (150 %)");
    // An empty text, a letter, a decimal comma and a negative number. Each must leave the 150 in
    // place; taking "1,5" as 1 would show up as 100.
    for (const char* bad : {"", "x", "1,5", "-2"})
        viewer.Commands().ExecuteCommand("cm_Zoom", {bad});
    EXPECT_EQ(viewer.ImageZoomState().zoom, 150) << "no number, no zoom";
    Run(viewer, "cm_ZoomIn");
    // One step adds a tenth of the present zoom: 150 x 1.1 = 165.
    EXPECT_EQ(viewer.ImageZoomState().zoom, 165);
    CloseAndWait(window);
}

// A JPEG whose EXIF block says "turned right" (orientation 6) behind the start of image.
std::string JpegWithOrientation(const framework::Bitmap& bitmap, uint16_t orientation)
{
    // Builds the EXIF segment by hand and puts it into an ordinary encoded JPEG, so the pixels
    // stay as encoded and only the note about the orientation is added.
    const std::string jpeg = framework::EncodePicture(bitmap, framework::PictureFormat::Jpeg);
    // A little-endian TIFF header of 8 bytes, then a directory with one entry: tag 0x0112 for the
    // orientation, type 3 for a 16-bit number, one value. That makes 18 bytes, given as a length
    // because of the zeros among them.
    std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    // The low byte of the value comes first. The high byte is among the zeros added next, so only
    // orientations below 256 can be written; those in use are 1 to 8.
    tiff += static_cast<char>(orientation);
    tiff += std::string(7, '\0'); // the rest of the value and no next directory
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment's length counts its own two bytes but not the marker. Here the body has 6 + 26 =
    // 32 bytes, so 34 is stored, high byte first, unlike the little-endian numbers inside the
    // block.
    const size_t length = body.size() + 2;
    // The first two bytes of a JPEG are its start marker. The segment goes directly behind them
    // and everything else follows unchanged.
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body +
           jpeg.substr(2);
}

TEST_F(ViewerWindowGui, AJpegIsTurnedAsItsCameraSays)
{
    // Twice as wide as high, so the width alone tells whether the picture was turned: 40 as
    // stored, 20 after a quarter turn.
    framework::Bitmap bitmap(40, 20);
    for (int i = 0; i < 40 * 20; ++i)
        bitmap.Pixels()[i] = 0xFFFFFFFF;
    const std::string turned = JpegWithOrientation(bitmap, 6);
    struct Case
    {
        const char* name;
        bool exifRotate;
        int width;
    };
    // The same bytes under three names. With the option on, a.jpg is turned to a width of 20; with
    // it off, b.jpg stays at 40. The name c.jpeg stays at 40 even with the option on, so the
    // turning goes by the extension jpg.
    for (const Case& c : {Case{"a.jpg", true, 20}, Case{"b.jpg", false, 40}, Case{"c.jpeg", true, 40}})
    {
        // Set before the window opens, because the picture is turned while it is loaded.
        settings.viewerImageExifRotate = c.exifRotate;
        TViewerWindow& window = Open({Write(c.name, turned)});
        ASSERT_EQ(window.Viewer().ShownPanel(), TViewerPanel::Image) << c.name;
        EXPECT_EQ(window.Viewer().StillPicture().width, c.width) << c.name << " " << c.exifRotate;
        CloseAndWait(window);
    }
}

// Saving writes beside the picture and replaces it only when the new file is whole; formats without
// a writer are never offered for saving over.
TEST_F(ViewerWindowGui, SavingKeepsTheOriginalUntilTheNewPictureIsWhole)
{
    framework::Bitmap bitmap(4, 2);
    for (int i = 0; i < 8; ++i)
        bitmap.Pixels()[i] = 0xFF0000FF;
    bitmap.Pixels()[0] = 0xFFFF0000;
    const std::string png = Write("a.png", framework::EncodePicture(bitmap, framework::PictureFormat::Png));
    // Taken before anything is saved, to compare byte by byte after the failed write.
    const std::string original = ::testing_support::ReadFileBytes(png);
    const std::string psd = folder / "b.psd";
    std::filesystem::copy_file(std::filesystem::u8path(::testing_support::TestDataPath("viewer/psd/rgb8-raw.psd")),
                               std::filesystem::u8path(psd));
    TViewerWindow& window = Open({png, psd});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_TRUE(viewer.Action("actSave")->Enabled());
    Run(viewer, "cm_Rotate90");

    // Makes the save fail at the step that writes the temporary file, before the original would be
    // replaced.
    foundation::SetSafeSaveFault([](foundation::SafeSaveStep step)
                                 { return step == foundation::SafeSaveStep::WriteTemporary; });
    Run(viewer, "cm_Save");
    // Cleared at once: the setting is not bound to one save, and the second cm_Save below has to
    // succeed.
    foundation::SetSafeSaveFault({});
    EXPECT_EQ(::testing_support::ReadFileBytes(png), original) << "a failed write leaves the original as it was";
    // The comparison is with the whole content of the folder, so any file left behind would show.
    // This works because the configuration has a folder of its own.
    EXPECT_EQ(::testing_support::ListFolder(folder.Path()), (std::vector<std::string>{"a.png", "b.psd"}))
        << "and no temporary file";

    Run(viewer, "cm_Save");
    // Read back from the disk rather than from the viewer. The 4 x 2 picture turned is 2 x 4, so
    // index 1 is the right end of the first row.
    const framework::TDecodedPicture saved = framework::DecodePictureFile(png);
    ASSERT_EQ(saved.sourceSize.width, 2);
    ASSERT_EQ(saved.sourceSize.height, 4);
    EXPECT_EQ(saved.bitmap.Pixels()[1], 0xFFFF0000u) << "the corner turned to the top right";
    // The refusal must come before any file is created, as the next line checks.
    EXPECT_FALSE(viewer.SaveImage(folder / "c.tif")) << "no writer";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(folder / "c.tif")));

    Run(viewer, "cm_LoadNextFile");
    ASSERT_TRUE(viewer.ImageShown());
    // Saving over a file needs a writer for its own format, but saving under another name can pick
    // one that has a writer, so the two actions differ here.
    EXPECT_FALSE(viewer.Action("actSave")->Enabled()) << "no writer for Photoshop documents";
    EXPECT_TRUE(viewer.Action("actSaveAs")->Enabled());
    const std::string psdBytes = ::testing_support::ReadFileBytes(psd);
    // The command is run by name although its action is disabled, so the command itself has to
    // leave the file alone.
    Run(viewer, "cm_Save");
    EXPECT_EQ(::testing_support::ReadFileBytes(psd), psdBytes);
    CloseAndWait(window);
}

// A turned picture saved as a bitmap, an icon and the anymaps reads back turned; a bitmap shown can be saved
// over itself.
TEST_F(ViewerWindowGui, OurWritersSaveTheTurnedPicture)
{
    framework::Bitmap bitmap(4, 2);
    for (int i = 0; i < 8; ++i)
        bitmap.Pixels()[i] = 0xFF0000FF;
    // White on blue suits all five formats: white stays white in colour, in grey and in black and
    // white, while blue turns into something darker. One check therefore does for every target.
    bitmap.Pixels()[0] = 0xFFFFFFFF;
    const std::string png = Write("a.png", framework::EncodePicture(bitmap, framework::PictureFormat::Png));
    TViewerWindow& window = Open({png});
    TfrmViewer& viewer = window.Viewer();
    Run(viewer, "cm_Rotate90");
    // The extension of the target chooses the writer. The open file stays a.png throughout, so
    // every pass saves the same turned picture.
    for (const char* name : {"c.bmp", "c.ico", "c.ppm", "c.pgm", "c.pbm"})
    {
        const std::string target = folder / name;
        ASSERT_TRUE(viewer.SaveImage(target)) << name;
        const TPixels saved = PixelsOf(ReadPictureFile(target).bitmap);
        ASSERT_EQ(saved.width, 2) << name;
        ASSERT_EQ(saved.height, 4) << name;
        EXPECT_EQ(saved.At(1, 0), 0xFFFFFFFFu) << name << ": the white corner turned to the top right";
        EXPECT_NE(saved.At(0, 1), 0xFFFFFFFFu) << name;
    }
    CloseAndWait(window);
    // The bitmap just written serves as the input here, in a new window.
    TViewerWindow& bmpWindow = Open({folder / "c.bmp"});
    EXPECT_TRUE(bmpWindow.Viewer().Action("actSave")->Enabled()) << "bitmaps have a writer";
    CloseAndWait(bmpWindow);
}

// An icon of three images steps through them with the frame buttons, wrapping at both ends.
TEST_F(ViewerWindowGui, AnIconsImagesStepOneByOne)
{
    std::vector<TPixels> images;
    // The three sizes differ so that the width of the picture shown tells which image it is.
    for (const int size : {16, 32, 48})
        images.emplace_back(size, size, std::vector<uint32_t>(size * size, PixelOf(200, 20, 20)));
    const std::string icon = Write("three.ico", EncodeIco(images));
    TViewerWindow& window = Open({icon, Picture("b.png", 8, 8)});
    TfrmViewer& viewer = window.Viewer();
    ASSERT_TRUE(viewer.ImageShown());
    // Panel 1 counts the images inside one file, apart from panel 0, which counts the files of the
    // list.
    const auto status = [&] { return viewer.Status->Panels()[1].text; };
    EXPECT_EQ(status(), "1/3");
    EXPECT_EQ(viewer.StillPicture().width, 16);
    EXPECT_TRUE(viewer.btnNextGifFrame->Visible());
    EXPECT_TRUE(viewer.btnPrevGifFrame->Visible());
    // The stepping buttons are usable at once here. For an animation they stay disabled until it
    // is paused.
    EXPECT_TRUE(viewer.btnNextGifFrame->Enabled());
    EXPECT_FALSE(viewer.btnGifMove->Visible()) << "no animation";
    // True steps forward and false steps back. Images of an icon wrap at the ends, unlike the
    // frames of an animation, where the buttons are disabled there.
    viewer.GifFrameClick(true);
    EXPECT_EQ(status(), "2/3");
    EXPECT_EQ(viewer.StillPicture().width, 32);
    viewer.GifFrameClick(true);
    EXPECT_EQ(status(), "3/3");
    EXPECT_EQ(viewer.Status->Panels()[3].text, "48x48 (100 %)");
    viewer.GifFrameClick(true);
    EXPECT_EQ(status(), "1/3") << "wraps at the end";
    viewer.GifFrameClick(false);
    EXPECT_EQ(status(), "3/3") << "and at the start";
    Run(viewer, "cm_LoadNextFile");
    EXPECT_FALSE(viewer.btnNextGifFrame->Visible()) << "a picture of one image";
    CloseAndWait(window);
}

// In full screen the slide-show button shows, and while it is down the timer's ticks load the next file
// every value x 60 of them.
TEST_F(ViewerWindowGui, TheSlideShowMovesOnWhileItsButtonIsDown)
{
    // The widths 8, 9 and 10 tell which file is on show.
    TViewerWindow& window = Open({Picture("a.png", 8, 8), Picture("b.png", 9, 9), Picture("c.png", 10, 10)});
    TfrmViewer& viewer = window.Viewer();
    EXPECT_FALSE(viewer.btnSlideShow->Visible());
    Run(viewer, "cm_Fullscreen");
    EXPECT_TRUE(viewer.TimerViewer->Enabled());
    // With the real timer off, only the calls below count, so the test depends on no clock.
    viewer.TimerViewer->SetEnabled(false); // the test gives the ticks
    Settle();
    EXPECT_TRUE(viewer.btnSlideShow->Visible());
    EXPECT_FALSE(viewer.Button("btnReload")->Visible());
    // The second entry of the menu stands for the value 2, which makes the period 2 x 60 = 120
    // ticks.
    viewer.pmTimeShow->Items().Items()[1]->Click();
    EXPECT_EQ(viewer.SlideShowValue(), 2);
    EXPECT_EQ(viewer.btnSlideShow->Caption(), "2");
    viewer.btnSlideShow->Click();
    ASSERT_TRUE(viewer.btnSlideShow->Down());
    const auto width = [&] { return viewer.StillPicture().width; };
    // Runs from 1 to 119, one tick short of the period, so the file must still be the first. The
    // single tick after the loop is the 120th.
    for (int tick = 1; tick < 120; ++tick)
        viewer.FullScreenTimerTick();
    EXPECT_EQ(width(), 8) << "not before 120 ticks";
    viewer.FullScreenTimerTick();
    EXPECT_EQ(width(), 9);
    // A second click lets the button up. The 240 ticks that follow are two full periods and would
    // have moved two files on.
    viewer.btnSlideShow->Click();
    for (int tick = 0; tick < 240; ++tick)
        viewer.FullScreenTimerTick();
    EXPECT_EQ(width(), 9) << "the button is up";
    Run(viewer, "cm_Fullscreen");
    Settle();
    EXPECT_FALSE(viewer.btnSlideShow->Visible());
    EXPECT_FALSE(viewer.TimerViewer->Enabled());
    EXPECT_TRUE(viewer.Button("btnReload")->Visible());
    CloseAndWait(window);
}

// Full screen takes the menu and the status line away and gives the window its bounds back; a screen
// shot, at once or after a delay, becomes the picture; an animation plays.
TEST_F(ViewerWindowGui, FullScreenScreenShotAndAnimation)
{
    TViewerWindow& window = OpenPictureAndAnimation();
    TfrmViewer& viewer = window.Viewer();
    window.SetBounds(50, 60, 500, 400);
    Settle();
    // Read back after settling, so the later comparison is with the bounds the window really took,
    // not with the numbers asked for.
    const framework::Rect bounds = window.BoundsRect();

    Run(viewer, "cm_Fullscreen");
    Settle();
    EXPECT_EQ(window.GetWindowState(), framework::WindowState::FullScreen);
    EXPECT_EQ(window.Menu(), nullptr);
    EXPECT_FALSE(viewer.Status->Visible());
    EXPECT_TRUE(viewer.Action("actStretchImage")->Checked()) << "the picture fills the screen";
    Run(viewer, "cm_Fullscreen");
    Settle();
    EXPECT_EQ(window.GetWindowState(), framework::WindowState::Normal);
    // The same menu object is attached again: it was taken off the window for full screen, not
    // destroyed.
    EXPECT_EQ(window.Menu(), viewer.MainMenu);
    EXPECT_TRUE(viewer.Status->Visible());
    EXPECT_EQ(window.BoundsRect(), bounds);

    viewer.Commands().ExecuteCommand("cm_ScreenshotWithDelay", {"1"});
    // The delay has to leave the old picture in place; the width of 8 shows that nothing was taken
    // yet.
    EXPECT_EQ(viewer.StillPicture().width, 8) << "not yet";
    // The bitmap becoming as wide as the primary screen is the sign that the shot was taken.
    EXPECT_TRUE(PumpUntil([&] { return viewer.Image->GetBitmap().Width() == ::GetSystemMetrics(SM_CXSCREEN); }));
    EXPECT_FALSE(viewer.TimerScreenshot->Enabled()) << "once";
    Run(viewer, "cm_Screenshot");
    EXPECT_EQ(viewer.StillPicture().width, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(viewer.StillPicture().height, ::GetSystemMetrics(SM_CYSCREEN));
    // The window is out of the way while the screen is copied, so its return has to be checked.
    EXPECT_TRUE(window.Visible()) << "the window comes back";

    // A screen shot replaces the picture but not the place in the list, so the next file is still
    // the animation.
    Run(viewer, "cm_LoadNextFile");
    EXPECT_TRUE(viewer.AnimationShown());
    EXPECT_FALSE(viewer.ImageShown());
    EXPECT_TRUE(viewer.GifAnim->Playing());
    EXPECT_FALSE(viewer.Action("actSave")->Enabled());
    CloseAndWait(window);
}

// Behind a transparent picture the checkerboard shows while the setting is on.
TEST_F(ViewerWindowGui, TransparencyShowsTheCheckerboard)
{
    // Left unpainted and therefore transparent, so every pixel of the control shows what is drawn
    // behind the picture.
    framework::Bitmap clear(64, 64);
    const std::string png = Write("a.png", framework::EncodePicture(clear, framework::PictureFormat::Png));
    settings.viewerImageShowTransparency = false;
    TViewerWindow& window = Open({png});
    TfrmViewer& viewer = window.Viewer();
    Settle();
    const auto pixel = [&](int x, int y)
    {
        // The repaint is forced before the pixel is read. Otherwise the screen could still hold
        // what was drawn before the setting changed.
        viewer.Image->Invalidate();
        ::UpdateWindow(viewer.Image->Handle());
        HDC dc = ::GetDC(viewer.Image->Handle());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(viewer.Image->Handle(), dc);
        return color;
    };
    // The two points lie 8 pixels apart, which is one square of the board, so they differ only
    // when the board is drawn.
    EXPECT_EQ(pixel(0, 0), pixel(8, 0)) << "one colour without the setting";
    Run(viewer, "cm_ShowTransparency");
    // The command writes to the settings object given by the fixture as well as to the window, so
    // the choice outlasts the window.
    EXPECT_TRUE(settings.viewerImageShowTransparency);
    EXPECT_TRUE(viewer.Action("actShowTransparency")->Checked());
    // The squares of column and row 0 from -8 on: (0, 0) plain, (8, 0) filled, (8, 8) plain.
    EXPECT_NE(pixel(0, 0), pixel(8, 0));
    // One square right and one down comes back to the same colour. Stripes would pass the check
    // before this one but not this one.
    EXPECT_EQ(pixel(0, 0), pixel(8, 8));
    Run(viewer, "cm_ShowTransparency");
    EXPECT_EQ(pixel(0, 0), pixel(8, 0));
    CloseAndWait(window);
}

// The image tool bar: still pictures get the zoom and turn buttons, animations pause, step both
// ways (only while paused, and not past either end) and give their frame to the picture control.
TEST_F(ViewerWindowGui, TheToolBarPausesAndStepsAnAnimation)
{
    TViewerWindow& window = OpenPictureAndAnimation();
    TfrmViewer& viewer = window.Viewer();
    EXPECT_TRUE(viewer.ToolBar1->Visible());
    EXPECT_TRUE(viewer.Button("btnZoomIn")->Visible());
    EXPECT_FALSE(viewer.btnGifMove->Visible());

    Run(viewer, "cm_LoadNextFile");
    ASSERT_TRUE(viewer.AnimationShown());
    EXPECT_FALSE(viewer.Button("btnZoomIn")->Visible());
    EXPECT_TRUE(viewer.btnGifMove->Visible());
    // The button's picture is the state visible to the user: 11 while the animation plays and 12
    // while it is paused.
    EXPECT_EQ(viewer.btnGifMove->ImageIndex(), 11) << "playing";
    EXPECT_FALSE(viewer.btnNextGifFrame->Enabled()) << "no steps while it plays";
    viewer.GifMoveClick();
    EXPECT_EQ(viewer.btnGifMove->ImageIndex(), 12) << "paused";
    const int frames = viewer.GifAnim->GetFrameCount();
    ASSERT_GT(frames, 1);
    // The loop ends because the button is disabled on the last frame. The count checked above
    // makes sure that there is at least one step to take.
    while (viewer.btnNextGifFrame->Enabled())
        viewer.GifFrameClick(true);
    EXPECT_EQ(viewer.GifAnim->CurrentFrame(), frames - 1);
    EXPECT_TRUE(viewer.btnPrevGifFrame->Enabled());
    while (viewer.btnPrevGifFrame->Enabled())
        viewer.GifFrameClick(false);
    EXPECT_EQ(viewer.GifAnim->CurrentFrame(), 0);
    // Hands the current frame to the picture control, as wide as the whole animation and not just
    // the part that this frame redraws.
    viewer.CopyFrameToPicture();
    EXPECT_EQ(viewer.Image->GetBitmap().Width(), viewer.GifAnim->Loader().ScreenWidth());
    viewer.GifMoveClick();
    EXPECT_FALSE(viewer.GifAnim->Paused());
    CloseAndWait(window);
}

TEST_F(ViewerWindowGui, AForcedModeShowsOnlyTheFirstFile)
{
    const std::string text = Write("a.txt", "abc\n");
    const std::string png = Picture("b.png", 4, 4);
    settings.viewerViewerMode = 0;
    // Mode 3 is hex, the same number the window stores for it when it closes.
    TViewerWindow& window = Open({text, png}, 3);
    TfrmViewer& viewer = window.Viewer();
    EXPECT_EQ(viewer.ViewerControl->Mode(), TViewerControlMode::vcmHex);
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    EXPECT_TRUE(viewer.MenuItem("miHex")->Checked());
    // The forced mode is used up by the first load. Kept any longer, it would show the picture
    // that comes next as hex too.
    EXPECT_EQ(viewer.ForcedMode(), 0);
    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Image) << "the next file goes through the whole choice";
    CloseAndWait(window);
}

TEST_F(ViewerWindowGui, MovingAndDeletingNeedAListOfSeveral)
{
    const std::string a = Write("a.txt", "a");
    const std::string b = Write("b.txt", "b");
    // Both files are in the folder in either pass; only the list given to the window differs, so
    // it is the list's length that decides.
    for (const auto& [files, enabled] :
         {std::pair{std::vector<std::string>{a}, false}, std::pair{std::vector<std::string>{a, b}, true}})
    {
        TViewerWindow& window = Open(files);
        EXPECT_EQ(window.Viewer().Action("actMoveFile")->Enabled(), enabled) << files.size();
        EXPECT_EQ(window.Viewer().Action("actDeleteFile")->Enabled(), enabled) << files.size();
        CloseAndWait(window);
    }
}

// An office document without text and a picture that does not decode are shown as their bytes.
TEST_F(ViewerWindowGui, WhatNoOtherPanelShowsGoesToTheTextControl)
{
    const std::string docx = folder / "empty.docx";
    std::filesystem::copy_file(std::filesystem::u8path(Data("empty.docx")), std::filesystem::u8path(docx));
    const std::string png = Write("bad.png", "\x89PNG not a picture");
    // The start expected is that of the raw file: a docx is a zip archive and begins with "PK",
    // while the broken picture begins with its own byte 0x89 and "P".
    for (const auto& [file, start] : {std::pair{docx, std::string("PK")}, std::pair{png, std::string("\x89P")}})
    {
        TViewerWindow& window = Open({file});
        TfrmViewer& viewer = window.Viewer();
        EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text) << file;
        EXPECT_FALSE(viewer.MenuItem("miOffice")->Checked()) << file;
        EXPECT_FALSE(viewer.ImageShown()) << file;
        EXPECT_EQ(viewer.ViewerControl->FileName(), file);
        EXPECT_EQ(viewer.ViewerControl->ReadBytes(0, 2), start) << file;
        CloseAndWait(window);
    }
}

// What each panel brings of the menus and actions.
TEST_F(ViewerWindowGui, EachPanelBringsItsMenusAndActions)
{
    // One row for each panel with what it shows and enables. The flag save also stands for the
    // other items found only with pictures, such as turning, zooming and screen shots.
    struct Row
    {
        TViewerPanel panel;
        bool encoding, autoReload, image, save, gotoLine, caret, wrap, edit, find, formatted;
        int encodingsEnabled; // -1: left as the panel before left them
    };
    std::vector<std::string> encodings;
    TViewerControl::GetSupportedEncodings(encodings);
    // Taken from the control, so the table stays right when encodings are added, as long as the
    // Code panel still leaves out five and a plugin still allows three.
    const int all = static_cast<int>(encodings.size());
    const Row rows[] = {
        // panel                encoding reload image save  goto   caret  wrap   edit   find   formatted
        {TViewerPanel::Text, true, true, false, false, false, true, true, true, true, true, all},
        {TViewerPanel::Code, true, false, false, false, true, true, false, true, true, false, all - 5},
        {TViewerPanel::Image, false, false, true, true, false, false, false, false, false, false, -1},
        {TViewerPanel::Folder, false, false, false, false, false, false, false, false, false, false, -1},
        {TViewerPanel::Plugin, false, false, false, false, false, false, false, false, false, false, 3},
    };
    // A picture with a writer: saving over it is offered on the image panel.
    framework::Bitmap bitmap(4, 4);
    TViewerWindow& window = Open({Write("a.png", framework::EncodePicture(bitmap, framework::PictureFormat::Png))});
    TfrmViewer& viewer = window.Viewer();
    // The order of the rows matters: Image and Folder leave the encodings as Code set them, so
    // their number is not compared. Panels are activated directly and no file is loaded, so a.png
    // stays the current file throughout.
    for (const Row& row : rows)
    {
        const int panel = static_cast<int>(row.panel);
        viewer.ActivatePanel(row.panel);
        EXPECT_EQ(viewer.ShownPanel(), row.panel);
        EXPECT_EQ(viewer.MenuItem("miEncoding")->Visible(), row.encoding) << panel;
        EXPECT_EQ(viewer.MenuItem("miAutoReload")->Visible(), row.autoReload) << panel;
        EXPECT_EQ(viewer.MenuItem("miImage")->Visible(), row.image) << panel;
        for (const char* name : {"miRotate", "miZoomIn", "miZoomOut", "miSave", "miSaveAs", "miShowTransparency",
                                 "miFullScreen", "miScreenshot"})
            EXPECT_EQ(viewer.MenuItem(name)->Visible(), row.save) << panel << " " << name;
        EXPECT_EQ(viewer.Action("actSave")->Enabled(), row.save) << panel;
        EXPECT_EQ(viewer.Action("actSaveAs")->Enabled(), row.save) << panel;
        EXPECT_EQ(viewer.Action("actGotoLine")->Enabled(), row.gotoLine) << panel;
        EXPECT_EQ(viewer.MenuItem("miGotoLine")->Visible(), row.gotoLine) << panel;
        EXPECT_EQ(viewer.Action("actShowCaret")->Enabled(), row.caret) << panel;
        EXPECT_EQ(viewer.Action("actWrapText")->Enabled(), row.wrap) << panel;
        for (const char* name : {"actSelectAll", "actCopyToClipboard"})
        {
            EXPECT_EQ(viewer.Action(name)->Enabled(), row.edit) << panel << " " << name;
            EXPECT_EQ(viewer.Action(name)->Visible(), row.edit) << panel << " " << name;
        }
        for (const char* name : {"actFind", "actFindNext", "actFindPrev"})
            EXPECT_EQ(viewer.Action(name)->Visible(), row.find) << panel << " " << name;
        EXPECT_EQ(viewer.MenuItem("pmiSelectAll")->Visible(), row.edit) << panel;
        EXPECT_EQ(viewer.MenuItem("pmiCopyFormatted")->Visible(), row.formatted) << panel;
        // The separator stands between the editing and the finding items, so it is needed only
        // when both groups show; the menu itself is needed when either does.
        EXPECT_EQ(viewer.MenuItem("miDiv3")->Visible(), row.edit && row.find) << panel;
        EXPECT_EQ(viewer.MenuItem("miEdit")->Visible(), row.edit || row.find) << panel;
        EXPECT_EQ(viewer.MenuItem("miPlugins")->Checked(), row.panel == TViewerPanel::Plugin) << panel;
        // Counts the enabled entries rather than the visible ones: an encoding that a panel cannot
        // use stays in the menu but is disabled.
        int enabled = 0;
        for (const framework::MenuItem* item : viewer.MenuItem("miEncoding")->Items())
            enabled += item->Enabled() ? 1 : 0;
        if (row.encodingsEnabled >= 0)
        {
            EXPECT_EQ(enabled, row.encodingsEnabled) << panel;
        }
    }
    viewer.ActivatePanel(TViewerPanel::Image);
    EXPECT_TRUE(viewer.MenuItem("miGraphics")->Checked());
    viewer.ActivatePanel(TViewerPanel::Code);
    EXPECT_TRUE(viewer.MenuItem("miCode")->Checked());
    // Wrapping is for the text modes only.
    Run(viewer, "cm_ShowAsHex");
    EXPECT_FALSE(viewer.Action("actWrapText")->Enabled());
    EXPECT_TRUE(viewer.MenuItem("miHex")->Checked());
    CloseAndWait(window);
}

// The mode is kept for the next window (book mode keeps its position instead), and so are the bounds.
TEST_F(ViewerWindowGui, ClosingKeepsTheModeAndTheBounds)
{
    std::string lines;
    // Far more lines than a window shows, so that PageDown has somewhere to go.
    for (int i = 0; i < 2000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const std::string text = Write("a.txt", lines);
    struct Case
    {
        const char* command;
        int storedMode;
        bool positionKept;
    };
    for (const Case& c :
         {Case{"cm_ShowAsHex", 3, false}, Case{"cm_ShowAsBin", 2, false}, Case{"cm_ShowAsDec", 6, false},
          Case{"cm_ShowAsWrapText", 1, false}, Case{"cm_ShowAsBook", 7, true}})
    {
        // Every pass starts from stored book mode at position 0. For the first four commands the
        // expected number therefore differs from the one set here, and only the closing window can
        // have written it.
        settings.viewerViewerMode = 7;
        settings.viewerTextPosition = 0;
        TViewerWindow& window = Open({text});
        Run(window.Viewer(), c.command);
        window.Viewer().ViewerControl->PageDown();
        // Read before closing, as the control goes with its window.
        const int64_t position = window.Viewer().ViewerControl->Position();
        CloseAndWait(window);
        EXPECT_EQ(settings.viewerViewerMode, c.storedMode) << c.command;
        // Only book mode stores where the reader was. For the other modes the 0 set above must
        // remain, although the page was turned there too.
        EXPECT_EQ(settings.viewerTextPosition, c.positionKept ? position : 0) << c.command;
        if (c.positionKept)
        {
            // Guards the comparison above: had the page not moved, 0 would equal 0 and show
            // nothing.
            EXPECT_GT(position, 0);
        }
    }

    // Book mode is still stored from the last pass, so it is reset before the half about the
    // bounds.
    settings.viewerViewerMode = 0;
    TViewerWindow& first = Open({text});
    first.SetBounds(123, 77, 520, 410);
    Settle();
    const framework::Rect bounds = first.BoundsRect();
    CloseAndWait(first);
    TViewerWindow& second = Open({text});
    EXPECT_EQ(second.BoundsRect(), bounds);
    CloseAndWait(second);
}

TEST_F(ViewerWindowGui, TheWindowsHotKeysRunItsCommands)
{
    // The default hot keys stay installed for as long as this object lives, so it has to last for
    // the whole test.
    controls::testing_support::DefaultHotkeysInstalled hotkeys;
    // Sets the quick viewer factory and the hook that shows the viewer, both of which the
    // fixture's TearDown clears again.
    InstallViewerWindow();
    EXPECT_TRUE(fileviews::QuickViewerFactoryInstalled());
    EXPECT_TRUE(commands::ShowViewerHook());
    const std::string a = Write("a.txt", "a");
    const std::string b = Write("b.txt", "b");
    TViewerWindow& window = Open({a, b});
    // The hot key manager must know this very window and the panels in it. The names checked below
    // are the ones under which the keys are grouped.
    const hotkeys::THMForm* form = hotkeys.manager.Forms().FindByForm(&window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name, "Viewer");
    EXPECT_NE(form->Controls.FindByControl(window.Viewer().pnlText), nullptr);
    EXPECT_EQ(form->Controls.FindByControl(window.Viewer().pnlText)->Name, "Text files");
    EXPECT_EQ(form->Controls.FindByControl(window.Viewer().pnlImage)->Name, "Image files");
    ASSERT_NE(commands::GetCommandsForm("Viewer"), nullptr) << "start-up registers the category";

    // The keys go to the focus of the foreground window, which the system hands over in its own time.
    TViewerControl& control = *window.Viewer().ViewerControl;
    // Both conditions are tried again on every round, because Windows may refuse or delay the
    // change of foreground window. The focus is set only once the window is in front.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            if (::GetForegroundWindow() != window.Handle())
                ::SetForegroundWindow(window.Handle());
            else if (::GetFocus() != control.Handle())
                control.SetFocus();
            return ::GetForegroundWindow() == window.Handle() && ::GetFocus() == control.Handle();
        }));
    const auto press = [](WORD key)
    {
        // Two events, the key going down and coming up. They enter the system's own input and not
        // a particular window, which is why the wait above has to succeed first.
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, inputs, sizeof(INPUT));
    };
    // For letters the virtual key code equals the capital letter's character code.
    press('N');
    EXPECT_TRUE(PumpUntil([&] { return window.Viewer().FileIndex() == 1; }));
    // Waits as CloseAndWait does, but here the key does the closing.
    press(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !IsOpen(&window); }));
}

// N and P detect every file's encoding anew: a UTF-16 file with its byte-order mark after a KOI8-R one is
// UTF-16, not the KOI8-R of the file before. An encoding the user chose in the window holds for the next.
TEST_F(ViewerWindowGui, EveryLoadedFileIsDetectedUnlessTheUserChoseAnEncoding)
{
    const std::string koi8 = folder / "russian.txt";
    std::filesystem::copy_file(std::filesystem::u8path(Data("russian-koi8r.txt")), std::filesystem::u8path(koi8));
    // The byte-order mark for big-endian UTF-16. Each letter added below is a zero byte followed
    // by its ASCII code, the high byte first.
    std::string utf16 = "\xFE\xFF";
    for (const char c : std::string("Plain text in UTF-16, big-endian, with its mark.\n"))
        utf16 += std::string{'\0', c};
    const std::string bom = Write("utf16.txt", utf16);
    TViewerWindow& window = Open({koi8, bom});
    TfrmViewer& viewer = window.Viewer();
    // This file has no mark, so its encoding must come from looking at the text itself.
    ASSERT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veKoi8r);
    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veUtf16be);
    Run(viewer, "cm_LoadPrevFile");
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veKoi8r);

    // From here on the choice is the user's. The next file carries a clear UTF-16 mark, yet it
    // must open as CP1251.
    viewer.Commands().ExecuteCommand("cm_ChangeEncoding", {"CP1251"});
    ASSERT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veCp1251);
    Run(viewer, "cm_LoadNextFile");
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veCp1251) << "the user's choice holds";
    CloseAndWait(window);
}

// The system's message boxes of the test's thread while `body` runs, closed as they show so that the
// test goes on; their texts.
std::vector<std::wstring> MessageBoxesDuring(const std::function<void()>& body)
{
    struct Watch
    {
        // Filled in on the calling thread, before the watcher starts. Asked for inside the
        // watcher, it would name the watcher's own thread, which owns none of the windows sought.
        DWORD thread = ::GetCurrentThreadId();
        std::atomic<bool> done{false};
        std::mutex lock;
        std::vector<std::wstring> texts;
    } watch;
    // A message box holds its thread until it is answered, so the closing has to come from a
    // second thread.
    std::thread watcher(
        [&watch]
        {
            while (!watch.done)
            {
                ::EnumThreadWindows(
                    watch.thread,
                    [](HWND window, LPARAM parameter)
                    {
                        wchar_t name[16] = {};
                        ::GetClassNameW(window, name, 16);
                        // System dialogs have the class #32770. Returning TRUE for other windows
                        // carries the search on to the next one.
                        if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window))
                            return TRUE;
                        // A callback for Windows cannot capture anything, so the shared state
                        // comes in through the parameter.
                        auto& found = *reinterpret_cast<Watch*>(parameter);
                        // The text of a message box sits in the control 0xFFFF. Anything beyond
                        // 511 characters is cut off.
                        wchar_t text[512] = {};
                        ::GetDlgItemTextW(window, 0xFFFF, text, 512);
                        {
                            std::lock_guard guard(found.lock);
                            // Noted before the box is told to close. A box still showing at the
                            // next look, 20 ms later, is noted again, so the list tells which
                            // texts appeared and not how often.
                            found.texts.push_back(text);
                        }
                        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&watch));
                ::Sleep(20);
            }
        });
    // Runs on the calling thread, because the windows it opens must belong to the thread being
    // watched.
    body();
    // The flag ends the watcher's loop, and the join makes sure it has finished, so the texts can
    // be read below without the lock.
    watch.done = true;
    watcher.join();
    return watch.texts;
}

// F3 on an animated GIF plays it at once (the control had no window yet when it was given the file), and
// leaving it for another file asks for no file without a name.
TEST_F(ViewerWindowGui, AnAnimationOpenedFirstPlaysAndLeavingItShowsNoMessage)
{
    const std::string gif = folder / "moving.gif";
    std::filesystem::copy_file(std::filesystem::u8path(Data("gif/optimised.gif")), std::filesystem::u8path(gif));
    const std::string text = Write("after.txt", "text after the animation\n");
    // Set inside the body and used after it. An ASSERT that fails in the lambda leaves only the
    // lambda, so the window can still be closed at the end.
    TViewerWindow* window = nullptr;
    const std::vector<std::wstring> boxes = MessageBoxesDuring(
        [&]
        {
            window = &Open({gif, text, gif});
            TfrmViewer& viewer = window->Viewer();
            ASSERT_TRUE(viewer.AnimationShown());
            ASSERT_GT(viewer.GifAnim->GetFrameCount(), 1);
            EXPECT_TRUE(viewer.GifAnim->Playing());
            EXPECT_FALSE(viewer.GifAnim->Paused());
            EXPECT_EQ(viewer.btnGifMove->ImageIndex(), 11) << "playing";
            const int first = viewer.GifAnim->CurrentFrame();
            // Playing() only reports a state; a changed frame shows that the animation is really
            // moving.
            EXPECT_TRUE(PumpUntil([&] { return viewer.GifAnim->CurrentFrame() != first; })) << "it moves on";
            Run(viewer, "cm_LoadNextFile");
            EXPECT_FALSE(viewer.AnimationShown());
            // Leaving the animation clears the control's file name, and that must not be taken as
            // a request to load a file with an empty name.
            EXPECT_TRUE(viewer.GifAnim->FileName().empty());
            // The animation is listed twice so that it is also loaded into a control that has been
            // used and emptied, and then left once more.
            Run(viewer, "cm_LoadNextFile");
            EXPECT_TRUE(viewer.AnimationShown());
            EXPECT_TRUE(viewer.GifAnim->Playing());
            Run(viewer, "cm_LoadPrevFile");
            Settle();
        });
    // The message after << is built only when the check fails, and then there is at least one text
    // for front() to return.
    EXPECT_TRUE(boxes.empty()) << framework::Narrow(boxes.front());
    if (window != nullptr)
        CloseAndWait(*window);
}

// A file reached through ".." (typed, or a link resolved to it) opens as the file itself.
TEST_F(ViewerWindowGui, AFileReachedThroughDotDotOpens)
{
    const std::string content = "text reached through a parent step\n";
    const std::string file = Write("a.txt", content);
    ::CreateDirectoryW(framework::Widen(folder / "sub").c_str(), nullptr);
    // The path goes into sub and straight out again, so it means the a.txt written above.
    TViewerWindow& window = Open({folder / "sub\\..\\a.txt"});
    TfrmViewer& viewer = window.Viewer();
    EXPECT_TRUE(viewer.ViewerControl->IsFileOpen());
    EXPECT_EQ(viewer.ViewerControl->FileSize(), static_cast<int64_t>(content.size()));
    // The name kept is the plain path without the detour, so whatever compares or shows names sees
    // one file under one name.
    EXPECT_EQ(viewer.ViewerControl->FileName(), file);
    CloseAndWait(window);
}

} // namespace
} // namespace viewer
