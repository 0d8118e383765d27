// Shows the viewer control for the screenshots (viewer-control-screenshots): "--mode=1" a hex dump with
// a selection, "--mode=4" a text in two book columns in the book colours, "--selection=1" a text
// selected with the caret at its end above the same bytes selected in hex; and the viewer window,
// "--window=1" on a text, "--window=2" on a folder with its size counted, "--window=3" on a picture,
// "--window=4" on an SVG drawing, "--window=5" on C++ in the code panel, "--window=6" on a text with a
// hit found and the find dialog open, "--window=7" on pictures with the strip of thumbnails beside them,
// "--window=8" on a picture with a highlighted rectangle and the edit tool bar.
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "config/MainConfig.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/PictureCodec.h"
#include "viewer/ViewerControl.h"
#include "viewer/ViewerImageEdit.h"
#include "viewer/ViewerWindow.h"
#include "viewer/images/RuntimeImageFormats.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Each paragraph is one long line, so the breaks seen in the columns are made by the control.
const char* const kBook =
    "Chapter One\n\n"
    "The river ran wide and slow past the old mill, and in the evenings the miller's daughter sat on the "
    "bank with a book she never opened, watching the barges go by. Each one carried a name painted on its "
    "bow, and she learned them all: the Patience, the Good Hope, the Little Wren.\n\n"
    "One autumn a barge came that had no name at all. Its sides were black with tar and its single sail "
    "was patched in seven colours. A boy stood at the tiller, no older than she was, and he waved to her "
    "as if they had known each other for years.\n\n"
    "\"Where are you going?\" she called across the water.\n\n"
    "\"Down to the sea,\" he answered, \"and then wherever the wind likes.\"\n\n"
    "She watched the patched sail until it was only a speck of colour against the grey hills, and that "
    "night, for the first time, she opened the book.\n\n"
    "Chapter Two\n\n"
    "The book was a map, or had been one once. Its pages were covered with rivers drawn in brown ink, "
    "with towns marked by tiny towers and forests by rows of careful trees. In the margins someone had "
    "written notes in a hand she did not know: good water here; beware the ferryman; the bridge is down.";

// Text with a tab and line ends, then bytes from the whole range, so the character column has
// printable and unprintable ones. 59 bytes of text and 160 values make 219.
std::string HexSample()
{
    std::string bytes = "Ravlen viewer\r\n\tHex dump: offsets, values and characters.\r\n";
    // 37 and 256 have no common factor, so the 160 values are all different: 0, 37, 74 and so on,
    // with 7 * 37 = 259 wrapping to 3.
    for (int value = 0; value < 160; ++value)
        bytes += static_cast<char>(value * 37 % 256);
    return bytes;
}

// Bytes of code page 1252, one to a character. The literal is split after \xE7 because the letters
// of "ade" are hex digits and would be read as part of the escape.
const char* const kSelectionText = "Ravlen viewer: caret and selection\r\n"
                                   "A drag selects from one character side to another;\r\n"
                                   "a double click selects a_word, a triple click the whole line.\r\n"
                                   "Caf\xE9 cr\xE8me, na\xEFve fa\xE7"
                                   "ade.\r\n";

// The text above and the hex dump below, the same bytes selected in both, the caret in the text.
void ShowSelection(framework::Form& form, const std::filesystem::path& file)
{
    using namespace framework;
    form.SetCaption("Viewer - selection");
    form.SetClientSize(760, 380);
    viewer::TViewerControl& hex = form.Add<viewer::TViewerControl>();
    hex.SetAlign(Align::Bottom);
    hex.SetHeight(form.Scale96(230));
    // The hex control holds the bottom edge, and the text fills what is left above it.
    viewer::TViewerControl& text = form.Add<viewer::TViewerControl>();
    text.SetAlign(Align::Client);
    for (viewer::TViewerControl* control : {&text, &hex})
    {
        control->SetFont(Font("Courier New", 11));
        control->SetColor(kColorWindow);
        // One byte is one character in this encoding, so a byte offset and a character position
        // mean the same in both controls.
        control->SetEncoding(viewer::TViewerEncoding::veCp1252);
    }
    text.SetViewerMode(viewer::TViewerControlMode::vcmText);
    hex.SetViewerMode(viewer::TViewerControlMode::vcmHex);
    text.SetFileName(file.string());
    hex.SetFileName(file.string());
    // From "selects" on line 2 to "double" on line 3.
    const std::string all(kSelectionText);
    // Offsets into the constant serve as offsets into the file, which holds the same bytes. The
    // first line takes 36 bytes with its line end and "A drag " 7 more, so the start is 43.
    const int64_t start = static_cast<int64_t>(all.find("selects"));
    // The 6 is the length of "double", which puts the end behind the word: it begins at 90, so the
    // end is 96.
    const int64_t end = static_cast<int64_t>(all.find("double") + 6);
    text.SelectText(start, end);
    hex.SelectText(start, end);
    text.SetShowCaret(true);
    // The caret stands where a drag from the start would have left it.
    text.SetCaretPos(end);
    form.Show();
    text.SetFocus();
}

// A hex dump with a selection, or two book columns.
void ShowDump(framework::Form& form, const std::filesystem::path& file, viewer::TViewerControlMode mode)
{
    using namespace framework;
    // Any mode but the book gets the layout and caption of the hex dump.
    const bool book = mode == viewer::TViewerControlMode::vcmBook;
    form.SetCaption(book ? "Viewer - book" : "Viewer - hex");
    form.SetClientSize(900, book ? 400 : 250);
    viewer::TViewerControl& control = form.Add<viewer::TViewerControl>();
    control.SetAlign(Align::Client);
    if (book)
    {
        // The book defaults of the viewer window: the message font at 16 points, bold, white on black.
        Font font("default", 16, FontBold);
        font.SetColor(Rgb(255, 255, 255));
        control.SetFont(font);
        control.SetColor(Rgb(0, 0, 0));
        control.SetColCount(2);
    }
    else
        control.SetFont(Font("Courier New", 14));
    control.SetViewerMode(mode);
    control.SetEncoding(viewer::TViewerEncoding::veCp1252);
    control.SetFileName(file.string());
    // Offsets from the start of HexSample: byte 18 is the x of "Hex" and byte 29 the s of
    // "offsets". The book is shown without a selection.
    if (!book)
        control.SetSelection(18, 29);
    form.Show();
}

// UTF-8, with a dash, German and Cyrillic letters to show that it is decoded. The literal is split
// after \x9F because the e that follows is a hex digit.
const char* const kWindowText = "Ravlen \xE2\x80\x94 the internal viewer\n"
                                "=====================================\n\n"
                                "F3 opens the selected files here, one at a time: N shows the next,\n"
                                "P the previous one and Esc closes the window.\n\n"
                                "Each file goes to the panel that suits it: a folder counts its size,\n"
                                "a picture is drawn, an office document shows its text, and any other\n"
                                "file is read as text, binary, hex, decimal or book pages in one of\n"
                                "thirty-four encodings (Gr\xC3\xBC\xC3\x9F"
                                "e, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82).\n\n"
                                "The status line shows the place in the list, the position, the size,\n"
                                "the encoding and the path.\n";

const char* const kCode = "// The sum of a list, and its mean.\n"
                          "#include <numeric>\n"
                          "#include <vector>\n\n"
                          "double Mean(const std::vector<double>& values)\n"
                          "{\n"
                          "    if (values.empty())\n"
                          "        return 0.0; // nothing to average\n"
                          "    const double sum = std::accumulate(values.begin(), values.end(), 0.0);\n"
                          "    return sum / static_cast<double>(values.size());\n"
                          "}\n";

// The viewer window with the program's default settings on a text, a folder or a picture.
// Gradients, strokes with joins and dashes, opacity and a transform.
constexpr char kDrawing[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='480' height='300' viewBox='0 0 480 300'><defs>"
    "<linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#1e5799'/>"
    "<stop offset='1' stop-color='#7db9e8'/></linearGradient><radialGradient id='sun' cx='0.4' cy='0.4' r='0.6'>"
    "<stop offset='0' stop-color='#fff6a0'/><stop offset='1' stop-color='#f0a000'/></radialGradient></defs>"
    "<rect width='480' height='300' fill='url(#sky)'/><circle cx='380' cy='80' r='50' fill='url(#sun)'/>"
    "<path d='M0 300 L0 210 Q120 150 240 210 T480 200 L480 300 Z' fill='#2e7d32'/>"
    "<polyline points='40,250 90,170 140,240 190,160' fill='none' stroke='#5d4037' stroke-width='10' "
    "stroke-linejoin='round' stroke-linecap='round'/><line x1='20' y1='285' x2='460' y2='285' stroke='#ffffff' "
    "stroke-width='4' stroke-dasharray='18 10'/><g transform='rotate(-12 300 200)' opacity='0.8'>"
    "<rect x='250' y='170' width='120' height='60' rx='12' fill='#c62828' stroke='#3e2723' stroke-width='3'/>"
    "</g></svg>";

// Prepares the files and settings for one numbered picture of the viewer window, shows it, and
// then drives it as a user would. The settings, readers and highlighters a picture needs are set
// up before ShowViewer; commands and mouse events follow it. The function returns with the window
// open, and wmain runs the messages.
void ShowWindow(const std::filesystem::path& file, bool folder, bool picture, bool svg, int window)
{
    // Static because the viewer gets a pointer to it and the window is still in use after this
    // function returns.
    static config::TMainSettings settings;
    config::SetDefaultOptions(settings);
    viewer::SetViewerSettings(&settings);
    // A folder of its own beside the demo file. wmain builds the same name with "-window" to
    // delete it at the end.
    const std::filesystem::path shown = file.string() + "-window";
    std::filesystem::create_directories(shown / "sub");
    // The text is the default; the branches below replace the list with what their picture shows.
    // The readme stays in the folder all the same.
    std::vector<std::string> files{(shown / "readme.txt").string()};
    std::ofstream(files[0], std::ios::binary) << kWindowText;
    if (picture)
    {
        // The image tool bar's icons: the program's theme beside the executable.
        wchar_t module[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, module, MAX_PATH);
        // Ends in a backslash, as do the other folders passed to the icon settings.
        const std::string programFolder = std::filesystem::path(module).parent_path().string() + "\\";
        fileviews::SetFileViewSettings(&settings);
        fileviews::icons::CreatePixMapManager(fileviews::icons::PixMapManagerSettingsFrom(
            settings, programFolder, shown.string() + "\\", true, shown.string() + "\\"));
        datamodules::CreateComData();
        // Red grows from left to right and green from top to bottom, over a constant blue of 0x60.
        // The divisors are the last column and row, so both reach 255 at the far edge. At x 150
        // and y 100, 38250 / 299 gives 0x7F and 25500 / 199 gives 0x80, so the pixel is
        // 0xFF7F8060.
        framework::Bitmap bitmap(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                bitmap.Pixels()[y * 300 + x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / 299) << 16 |
                                               static_cast<uint32_t>(y * 255 / 199) << 8 | 0x60;
        files = {(shown / "gradient.png").string()};
        std::ofstream(files[0], std::ios::binary) << framework::EncodePicture(bitmap, framework::PictureFormat::Png);
        if (window == 3)
        {
            // A photo larger than the window, fitted, read as start-up has the formats (JPEG through GDI+).
            viewer::RegisterRuntimeImageFormats(viewer::EditPictureRegistry());
            constexpr int kWidth = 2400, kHeight = 1600;
            framework::Bitmap photo(kWidth, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    // Distance from the sun's centre at 1600, 533. Comparing squares with 200 *
                    // 200 avoids a root.
                    const int dx = x - kWidth * 2 / 3, dy = y - kHeight / 3;
                    const bool sun = dx * dx + dy * dy < 200 * 200;
                    // The horizon lies at row 960. Above it the blue part rises by at most 35,
                    // from 0xC0 to 0xE3, so it does not carry into the green; below it the pattern
                    // adds at most 0x1F to 0x20.
                    const uint32_t sky = y < kHeight * 3 / 5 ? 0xFF4080C0u + static_cast<uint32_t>(y * 60 / kHeight)
                                                             : 0xFF306020u + static_cast<uint32_t>((x ^ y) & 0x1F);
                    photo.Pixels()[static_cast<size_t>(y) * kWidth + x] = sun ? 0xFFFFD040u : sky;
                }
            // The photo takes the gradient's place in the list, though the gradient's file stays
            // in the folder.
            files = {(shown / "photo.jpg").string()};
            std::ofstream(files[0], std::ios::binary)
                << framework::EncodePicture(photo, framework::PictureFormat::Jpeg);
        }
        if (window == 7)
        {
            // More pictures for the strip: the gradient turned to other colours.
            for (int i = 1; i < 12; ++i)
            {
                framework::Bitmap other(300, 200);
                for (int k = 0; k < 300 * 200; ++k)
                {
                    const uint32_t pixel = bitmap.Pixels()[k];
                    const uint32_t turned = ((pixel << (8 * (i % 3))) | (pixel >> (24 - 8 * (i % 3)))) & 0xFFFFFF;
                    other.Pixels()[k] = 0xFF000000u | (turned ^ (i * 0x0B1733u & 0x7F7F7F));
                }
                files.push_back((shown / ("picture" + std::to_string(i) + ".png")).string());
                std::ofstream(files.back(), std::ios::binary)
                    << framework::EncodePicture(other, framework::PictureFormat::Png);
            }
            // Changed before the window is made, like the stretch setting below.
            settings.viewerPreviewVisible = true;
        }
        if (window == 8)
            settings.viewerImageStretch = false;
        if (svg)
        {
            // The reader is registered before ShowViewer opens the drawing.
            viewer::TVectorImage::RegisterReaderClass(std::make_shared<viewer::TRVReaderSVG>());
            files = {(shown / "landscape.svg").string()};
            std::ofstream(files[0], std::ios::binary) << kDrawing;
        }
    }
    if (folder)
    {
        // Sizes run from 0 to 39,000 bytes and add up to 780,000; the readme comes on top of that
        // in the size counted. The first file is empty.
        for (int i = 0; i < 40; ++i)
            std::ofstream(shown / ("file" + std::to_string(i) + ".txt"), std::ios::binary)
                << std::string(1000 * i, 'x');
        // The folder itself is the one item to show.
        files = {shown.string()};
    }
    if (window == 5)
    {
        // Created before cm_ShowCode below, so the highlighters exist when the code panel is asked
        // for.
        editor::manager::dmHighl = std::make_unique<editor::manager::TdmHighl>();
        files = {(shown / "mean.cpp").string()};
        std::ofstream(files[0], std::ios::binary) << kCode;
    }
    viewer::TViewerWindow& shownWindow = viewer::ShowViewer(files);
    shownWindow.SetBounds(40, 40, shownWindow.Scale96(820), shownWindow.Scale96(440));
    viewer::TfrmViewer& viewer = shownWindow.Viewer();
    if (window == 5)
        viewer.cm_ShowCode({});
    if (window == 8)
    {
        // A rectangle highlighted as the mouse does it: pressed, dragged, released.
        viewer::TViewerImageEdit& edit = viewer.ImageEdit();
        // The click chooses the tool before the mouse events that are to use it.
        edit.btnHightlight->Click();
        framework::MouseEvent press;
        press.point = {60, 40};
        edit.MouseDown(press);
        // Two moves with the left button held, the last ending where the release follows. The drag
        // spans 170 by 110 pixels, from 60, 40 to 230, 150.
        edit.MouseMove(framework::ShiftLeft, {150, 100});
        edit.MouseMove(framework::ShiftLeft, {230, 150});
        framework::MouseEvent release;
        release.point = {230, 150};
        edit.MouseUp(release);
    }
    if (window == 6)
    {
        // A search repeated from the history selects the hit; then the dialog asks again.
        static config::THistories histories;
        // The word stands once in kWindowText, after "thirty-four".
        histories[config::HistoryKind::SearchText] = {{"encodings", 0}};
        viewer::SetViewerHistories(&histories);
        editor::search::FirstTextSearch = false;
        viewer.cm_FindNext({});
        // Queued, so that this function can return and wmain reach its message loop before the
        // dialog opens. The capture refers to the viewer object itself and not to a local of this
        // function.
        framework::Application::Instance().QueueAsyncCall([&viewer] { viewer.cm_Find({}); });
    }
}

} // namespace

// Writes the sample file, shows what the options ask for and runs messages until the application
// ends. A window number other than 0 comes before the other options; without one, the selection
// comes before the mode.
int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);
    const auto mode = static_cast<viewer::TViewerControlMode>(demo::Option(argc, argv, L"mode", 1));
    const bool book = mode == viewer::TViewerControlMode::vcmBook;
    const bool selection = demo::Option(argc, argv, L"selection", 0) != 0;
    const int window = demo::Option(argc, argv, L"window", 0);

    // The process number in the name keeps demos that run at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("viewer-control-demo-" + std::to_string(::GetCurrentProcessId()));
    {
        const std::string bytes = selection ? std::string(kSelectionText) : book ? std::string(kBook) : HexSample();
        // Binary, because text mode would write each \n as \r\n: the file would differ from the
        // constants and the offsets of ShowSelection would miss their words. The temporary stream
        // is closed at the end of the statement, before a control opens the file.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    if (window != 0)
    {
        // Window 4 counts as a picture too, since the drawing is set up inside the picture branch
        // and needs the same icons. Windows 1, 5 and 6 set no flag; the number alone tells them
        // apart.
        ShowWindow(file, window == 2, window == 3 || window == 4 || window == 7 || window == 8, window == 4, window);
        while (!application.Terminated())
            application.HandleMessage();
        std::error_code error;
        // With an error code the call does not throw, so a file still held open cannot end the
        // demo with an exception.
        std::filesystem::remove_all(file.string() + "-window", error);
        return 0;
    }
    Form& form = application.Make<Form>();
    if (selection)
    {
        // A steady caret: the photograph may be taken at any moment of a blink.
        ::SetCaretBlinkTime(INFINITE);
        // Reads kSelectionText again for its offsets, so it relies on the file having been written
        // from that constant above.
        ShowSelection(form, file);
    }
    else
        ShowDump(form, file, mode);

    while (!application.Terminated())
        application.HandleMessage();
    std::error_code error;
    // Removed only after the message loop, as the control shows the file until then.
    std::filesystem::remove(file, error);
    return 0;
}
