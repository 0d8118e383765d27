// Shows a thumbnails view of a folder of pictures and texts for the screenshots (thumbnails-screenshots):
// the demo makes the folder itself (photographs stand-ins as coloured gradients of several shapes, a
// text file, an unknown file and a subfolder), the tiles' texts and icons sized for the screen's density
// and the cursor on a picture.
//   thumbnails_demo.exe [--close-after=<ms>]
#include "config/ConfigPaths.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/ThumbFileView.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace fileviews;

// Returns the executable's folder in UTF-8 without a trailing backslash, so callers add their own
// separator.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

// Falls back to 96, the density at which nothing is scaled, when the device reports no usable
// value.
int ScreenDpi()
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// A picture with a diagonal gradient between two colours and a disc in a third.
std::string Gradient(int width, int height, framework::Color from, framework::Color to, framework::Color disc,
                     framework::PictureFormat format)
{
    framework::Bitmap bitmap(width, height);
    std::uint32_t* pixels = bitmap.Pixels();
    // The disc sits two thirds across and one third down, with a quarter of the shorter side as
    // radius: an 800 by 533 picture gets its centre at (533, 177) and radius 133.
    const int cx = width * 2 / 3, cy = height / 3, radius = std::min(width, height) / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Grows from 0 at the top left corner and stays below 255, since x + y is at most
            // width + height - 2; in a 40 by 40 picture it ends at 78 * 255 / 80 = 248. So 255 - t
            // cannot go negative in the unsigned mix.
            const int t = (x + y) * 255 / (width + height);
            const auto mix = [t](unsigned a, unsigned b) { return (a * (255 - t) + b * t) / 255; };
            framework::Color c = framework::Rgb(mix(framework::RedOf(from), framework::RedOf(to)),
                                                mix(framework::GreenOf(from), framework::GreenOf(to)),
                                                mix(framework::BlueOf(from), framework::BlueOf(to)));
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius)
                c = disc;
            // Premultiplied BGRA, opaque.
            pixels[y * width + x] =
                0xFF000000u | (framework::RedOf(c) << 16) | (framework::GreenOf(c) << 8) | framework::BlueOf(c);
        }
    return framework::EncodePicture(bitmap, format);
}

// The name is UTF-8 and goes through a wide path, so it does not depend on the ANSI code page.
// Binary mode keeps the picture bytes intact and stops "\r\n" from becoming "\r\r\n".
void Write(const std::string& name, const std::string& bytes)
{
    std::ofstream(std::filesystem::path(rtl::Utf8ToWide(name)), std::ios::binary) << bytes;
}

// Rebuilds the folder on each run and returns its path with a trailing backslash, so file names
// can be appended directly.
std::string MakeFolder()
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "ravlen-thumbnails-demo\\";
    // With an error code the removal reports failure without throwing, so a file held open by
    // another program does not end the demo; the pictures are then written over the old ones.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Creates the demo folder as well, as the parent of the subfolder. It has to come before the
    // writes, because an output stream does not create missing folders.
    std::filesystem::create_directories(folder + "Holidays");
    using framework::PictureFormat;
    using framework::Rgb;
    Write(folder + "beach.jpg",
          Gradient(800, 533, Rgb(250, 220, 150), Rgb(40, 120, 200), Rgb(255, 250, 210), PictureFormat::Jpeg));
    Write(folder + "forest.jpg",
          Gradient(640, 480, Rgb(30, 90, 40), Rgb(150, 200, 90), Rgb(240, 240, 200), PictureFormat::Jpeg));
    Write(folder + "tower.png",
          Gradient(300, 600, Rgb(120, 160, 230), Rgb(250, 250, 255), Rgb(90, 60, 50), PictureFormat::Png));
    Write(folder + "sunset.jpg",
          Gradient(1024, 576, Rgb(250, 120, 40), Rgb(60, 20, 90), Rgb(255, 210, 80), PictureFormat::Jpeg));
    Write(folder + "panorama.png",
          Gradient(1200, 300, Rgb(200, 230, 250), Rgb(90, 110, 130), Rgb(250, 250, 250), PictureFormat::Png));
    Write(folder + "badge.png",
          Gradient(40, 40, Rgb(220, 40, 40), Rgb(120, 0, 0), Rgb(255, 255, 255), PictureFormat::Png));
    Write(folder + "readme.txt", "Holiday pictures\r\n\r\nbeach.jpg - the bay\r\nforest.jpg - a walk\r\n"
                                 "tower.png - the old town\r\nsunset.jpg - the last evening\r\n");
    // The explicit length is needed because the first byte is zero: built from the bare literal,
    // the string would be empty.
    Write(folder + "archive.dat", std::string("\x00\x01\x02\x03\xff\xfe", 6));
    return folder;
}

} // namespace

// Settings, file source services and the icon manager are set up before the view is created, and
// the folder is filled before the view is asked to list it.
int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);
    const int dpi = ScreenDpi();

    // Its address is handed over below, so static storage keeps it valid for the rest of the run.
    static config::TMainSettings settings;
    settings.listFilesInThread = true;
    settings.thumbnailsSave = false;
    // Scales 32 pixels at 96 dpi to the screen: 144 dpi gives 48.
    settings.iconsSize = ::MulDiv(32, dpi, 96);
    settings.iconsShowMode = 3;
    SetFileViewSettings(&settings);
    filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
    // Hands out the same shared instance that the view receives as its source further down.
    services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
    filesources::FillFileFunctionList();

    icons::TPixMapManagerSettings iconSettings;
    // Mode and size are copied from the view's settings, so the icon manager and the view agree on
    // them.
    iconSettings.showMode = settings.iconsShowMode;
    iconSettings.iconSize = settings.iconsSize;
    iconSettings.screenPpi = dpi;
    // The icon themes are looked for in a "pixmaps" folder beside the executable, whatever the
    // current directory is.
    iconSettings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    icons::CreatePixMapManager(iconSettings);
    icons::InstallFileViewIcons();
    icons::InstallColumnsGridIcons();

    const std::string folder = MakeFolder();
    const filesources::IFileSourceRef source = filesources::TFileSystemFileSource::GetSharedInstance();

    Form& form = application.Make<Form>();
    form.SetCaption("Thumbnails view");
    // Gives a client area of 700 by 420 pixels; unlike the icon size, it is not scaled by the
    // density.
    form.SetClientSize(5 * 132 + 40, 420);
    TThumbFileView& view = CreateThumbFileView(form, source, folder);
    view.SetAlign(Align::Client);
    view.SetActive(true);
    form.Show();
    view.UpdateView();
    // The list comes from the listing thread: the cursor goes there when it arrives.
    static_cast<TFileView&>(view).SetActiveFile("beach.jpg");
    view.SetFocus();
    application.Run();
    // Comes after Run has returned, so the manager exists for as long as the message loop can
    // paint icons.
    icons::DestroyPixMapManager();
    return 0;
}
