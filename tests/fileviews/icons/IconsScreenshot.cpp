// Draws the icon manager's pictures onto one sheet and writes it as a PNG, for the screenshots of the
// documentation: icons_screenshot.exe <png> <pixels per inch>.
#include "filesources/FileProperty.h"
#include "fileviews/icons/PixMapManager.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <wincodec.h>

#include <string>

using namespace fileviews::icons;

namespace
{

// Cuts the program's path at its last backslash, so callers add the separator themselves.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

// The display file takes ownership of the file; later changes, such as the link property of the
// broken link, go through FSFile().
std::unique_ptr<fileviews::TDisplayFile> MakeFile(const std::string& name, uint32_t attributes)
{
    auto file = std::make_unique<filesources::TFile>("C:\\");
    file->SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(attributes));
    file->SetName(name);
    return std::make_unique<fileviews::TDisplayFile>(std::move(file));
}

// True means that each step up to the encoder's commit succeeded. COM must be initialised on the
// calling thread first, which wmain does.
bool SavePng(const framework::Bitmap& bitmap, const std::wstring& fileName)
{
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool saved = false;
    // The chain stops at the first failure, so the pointers of later steps stay null and the
    // release loop below can tell what was created.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(fileName.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)))
    {
        // SetPixelFormat takes the format by address and writes back the one the encoder will use,
        // so it needs a variable.
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        const UINT w = static_cast<UINT>(bitmap.Width()), h = static_cast<UINT>(bitmap.Height());
        // Size and format must be set before the pixels, and the frame committed before the
        // encoder. Rows are w * 4 bytes with no padding: a sheet of 100 by 50 has a stride of 400
        // and 20000 bytes in all. The cast drops const because WritePixels takes a plain BYTE
        // pointer.
        saved = SUCCEEDED(frame->SetSize(w, h)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
                SUCCEEDED(frame->WritePixels(h, w * 4, w * h * 4,
                                             reinterpret_cast<BYTE*>(const_cast<uint32_t*>(bitmap.Pixels())))) &&
                SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    // Releases in the reverse order of creation, on success and failure alike.
    for (IUnknown* object : {static_cast<IUnknown*>(frame), static_cast<IUnknown*>(encoder),
                             static_cast<IUnknown*>(stream), static_cast<IUnknown*>(factory)})
        if (object)
            object->Release();
    return saved;
}

} // namespace

// Exit codes: 0 when the PNG was written, 1 when saving failed, 2 when an argument is missing.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int dpi = _wtoi(argv[2]);
    // Converts a length given for 96 pixels per inch: 32 becomes 48 at 144. MulDiv rounds to the
    // nearest whole pixel.
    auto scaled = [dpi](int size) { return MulDiv(size, dpi, 96); };

    TPixMapManagerSettings settings;
    settings.showMode = 2;
    settings.iconSize = scaled(32);
    settings.screenPpi = dpi;
    settings.monitorScale = 1.0; // sizes below are already in pixels of this density
    settings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    TPixMapManager manager(settings);
    manager.Load();

    const int sizes[] = {16, 24, 32, 48};
    const int cell = scaled(56);
    const int labelWidth = scaled(130);
    // Seven cells of height: five theme and shell rows, the row of links and the row of drives. At
    // 96 pixels per inch the sheet is 130 + 6 * 56 = 466 wide and 7 * 56 + 8 = 400 high.
    framework::Bitmap sheet(labelWidth + cell * 6, cell * 7 + scaled(8));
    sheet.Clear(framework::kColorWindow);
    framework::Canvas canvas(sheet.Dc(), dpi);
    // Keeps the labels from painting a box behind their text.
    canvas.SetBrushStyle(framework::BrushStyle::Clear);
    canvas.SetFont(framework::Font("Tahoma", 9));

    // Theme pictures by name at each size, and the shell's own icon of a text file (a system index,
    // stretched where the list has another size).
    struct Row
    {
        const char* label;
        const char* name;
    };
    const Row rows[] = {{"folder", "folder"},
                        {"up", "go-up"},
                        {"unknown", "unknown"},
                        {"exe", "application-x-executable"},
                        {"shell: .txt", nullptr}};
    auto text = MakeFile("notes.txt", FILE_ATTRIBUTE_NORMAL);
    int y = scaled(4);
    for (const auto& row : rows)
    {
        canvas.TextOut(scaled(4), y + scaled(18), row.label);
        for (int i = 0; i < 4; ++i)
        {
            const int size = scaled(sizes[i]);
            // A row without a name asks by file, and that index does not depend on the size. The
            // size passed to DrawBitmap below does the stretching.
            const intptr_t index = row.name ? manager.GetIconByName(row.name, size)
                                            : manager.GetIconByFile(text->FSFile(), false, true, 2);
            manager.DrawBitmap(index, canvas, labelWidth + i * cell, y, size, size);
        }
        y += cell;
    }

    // Links, a broken link and a hidden file at the default size.
    canvas.TextOut(scaled(4), y + scaled(18), "link, broken, hidden");
    auto link = MakeFile("link.txt", FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_REPARSE_POINT);
    auto broken = MakeFile("broken.txt", FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_REPARSE_POINT);
    auto property = std::make_unique<filesources::TFileLinkProperty>();
    property->SetIsValid(false);
    // The property is moved into the file, so it has to be marked invalid before this call.
    broken->FSFile()->SetLinkProperty(std::move(property));
    auto hidden = MakeFile("hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    int x = labelWidth;
    for (auto* file : {link.get(), broken.get()})
    {
        // Stored before drawing, since the calls below are given the display file and no index.
        file->IconID = manager.GetIconByFile(file->FSFile(), false, true, 2);
        manager.DrawBitmap(file, canvas, x, y);
        manager.DrawBitmapOverlay(file, false, canvas, x, y);
        x += cell;
    }
    // The picture is chosen by name here, so the row does not depend on the shell for it.
    hidden->IconID = manager.GetIconByName("text-x-generic");
    manager.DrawBitmapAlpha(hidden.get(), canvas, x, y);
    y += cell;

    canvas.TextOut(scaled(4), y + scaled(18), "drives");
    const foundation::TDriveType types[] = {foundation::dtHardDisk, foundation::dtFloppy, foundation::dtOptical,
                                            foundation::dtNetwork,  foundation::dtFlash,  foundation::dtRemovableUsb,
                                            foundation::dtVirtual};
    x = labelWidth;
    for (auto type : types)
    {
        foundation::TDrive drive;
        drive.DriveType = type;
        drive.Mounted = type != foundation::dtFlash; // shown at "DiskAlpha" opacity
        auto picture = manager.GetBuiltInDriveIcon(&drive, scaled(32));
        if (type == foundation::dtFlash && picture)
            ScaleBitmapAlpha(*picture, 0.5);
        if (picture)
            canvas.Draw(x, y, *picture);
        // Advances by the picture's real width plus a gap; a type without a picture takes no room.
        x += picture ? picture->Width() + scaled(6) : 0;
    }
    foundation::TDrive c;
    c.Path = "C:\\";
    c.DriveType = foundation::dtHardDisk;
    c.Mounted = true;
    if (auto shell = manager.GetDriveIcon(&c, scaled(32)))
        canvas.Draw(x + scaled(6), y, *shell);

    // GDI text output leaves the alpha byte of the pixels it touches at 0. Without this step the
    // labels would be transparent in the PNG, which keeps the alpha channel.
    sheet.MakeOpaque();
    return SavePng(sheet, argv[1]) ? 0 : 1;
}
