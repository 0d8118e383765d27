/*
 * Builds and owns the common-data module on Windows and supplies the system functions the help
 * module runs on. Creation wraps the icon manager in a loader, and the module's constructor fills
 * the button list at once but defers the viewer and editor pictures until they are drawn. Other
 * code reaches the module through a pointer that is null before creation and after destruction.
 * The help part fills in just those environment members the caller left empty, then hands the
 * finished manager over for installation.
 */
#include "config/ConfigPaths.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SystemText.h"
#include "main/datamodules/ComData.h"
#include "main/datamodules/HelpManager.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace datamodules
{

// Defined in HelpManager.cpp and absent from the header, so both signatures must be kept in step
// by hand.
void InstallHelpManager(std::unique_ptr<TdmHelpManager> manager);

namespace
{

// Sole owner of the module; pointers handed out below are borrowed and end when it is reset or
// replaced.
std::unique_ptr<TdmComData> s_comData;

// The list keeps its logical width while the pictures are loaded at the scaled resolution: width
// 16 at 144 pixels per inch loads 24-pixel pictures.
void FillSingle(framework::ImageList& list, const std::vector<std::string_view>& names, int width, int resolution,
                const TThemeIconLoader& loadIcon)
{
    list.Clear();
    list.SetSize(width, width);
    list.RegisterResolution(resolution);
    for (std::string_view name : names)
        list.AddBitmap(loadIcon(name, resolution));
}

// With a tool size of 48 at 144 pixels per inch, the registered resolutions are 24, 36, 48 and 72,
// while each picture is requested at 48. The deferred loaders copy the callback and the name,
// because the caller's loader and name vector are gone by the time a picture is drawn.
void FillMulti(framework::ImageList& list, const std::vector<std::string_view>& names, int toolSize, int pixelsPerInch,
               const TThemeIconLoader& loadIcon)
{
    list.Clear();
    list.SetSize(16, 16);
    for (int resolution : ToolListResolutions(toolSize, pixelsPerInch))
        list.RegisterResolution(resolution);
    const std::vector<int> unscaled = ToolListResolutions(toolSize, 96);
    const int largest = unscaled.back();
    for (std::string_view name : names)
    {
        // The largest picture, scaled to the others by the list: one image a name keeps the indexes.
        // Decoded when first drawn: no window at the start shows these lists.
        list.AddDeferred([loadIcon, name, largest] { return loadIcon(name, largest); });
    }
}

} // namespace

TdmComData::TdmComData(int pixelsPerInch, int toolSize, const TThemeIconLoader& loadIcon)
{
    if (!loadIcon)
        return;
    FillSingle(ilButtons, {kButtonIconNames.begin(), kButtonIconNames.end()}, ilButtons.Width(),
               ButtonListResolution(ilButtons.Width(), pixelsPerInch), loadIcon);
    FillMulti(ilViewerImages, {kViewerIconNames.begin(), kViewerIconNames.end()}, toolSize, pixelsPerInch, loadIcon);
    FillMulti(ilEditorImages, {kEditorIconNames.begin(), kEditorIconNames.end()}, toolSize, pixelsPerInch, loadIcon);
}

// A 32-pixel image at 144 pixels per inch asks for a 48-pixel icon. The lower bound of 1 covers a
// zero width, and an icon that cannot be loaded leaves the image as it was.
void TdmComData::LoadProgramIcon(const framework::Control& control, framework::Image& image)
{
    // "MAINICON" at every scale until a vector-image reader exists.
    const int size = std::max(1, ::MulDiv(image.Width(), control.Dpi(), 96));
    framework::Icon icon = framework::Icon::FromResource(::GetModuleHandleW(nullptr), L"MAINICON", {size});
    if (icon.IsEmpty())
        return;
    image.SetIcon(std::move(icon), size);
}

TdmComData* ComData()
{
    return s_comData.get();
}

// Whether icons exist is decided here: without an icon manager the loader stays empty, the lists
// get no entries and EditorImages returns null. Creating the manager later does not fill them.
void CreateComData()
{
    TThemeIconLoader loader;
    if (fileviews::icons::PixMapManager != nullptr)
        loader = [](std::string_view name, int size)
        {
            // Asked for when first drawn, which may come after the icon manager has gone.
            if (fileviews::icons::PixMapManager == nullptr)
                return framework::Bitmap(size, size);
            std::unique_ptr<framework::Bitmap> bitmap =
                fileviews::icons::PixMapManager->GetThemeIcon(std::string(name), size);
            // A missing theme picture still yields a bitmap of the requested size, so its entry
            // keeps its place in the list.
            return bitmap ? std::move(*bitmap) : framework::Bitmap(size, size);
        };
    s_comData = std::make_unique<TdmComData>(static_cast<int>(::GetDpiForSystem()),
                                             fileviews::FileViewSettings().iconsToolSize, loader);
}

framework::ImageList* EditorImages()
{
    TdmComData* data = ComData();
    return data != nullptr && data->ilEditorImages.Count() > 0 ? &data->ilEditorImages : nullptr;
}

// Cancelling returns false and leaves the caller's name untouched. The shared dialogs persist
// between calls, so the name and filter are set again each time.
bool AskFileName(bool save, std::string& fileName, framework::Control* owner)
{
    framework::OpenDialog openDialog;
    framework::SaveDialog saveDialog;
    framework::FileDialog* dialog = save ? static_cast<framework::FileDialog*>(&saveDialog) : &openDialog;
    if (TdmComData* data = ComData())
        dialog = save ? static_cast<framework::FileDialog*>(&data->SaveDialog) : &data->OpenDialog;
    dialog->fileName = fileName;
    dialog->filter = "*|*";
    if (!dialog->Execute(owner))
        return false;
    fileName = dialog->fileName;
    return true;
}

void DestroyComData()
{
    s_comData.reset();
}

void CreateHelpManager(THelpEnvironment environment)
{
    if (environment.tempDir.empty())
    {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
        // The path returned by Windows already ends in a backslash, so the folder name is appended
        // directly.
        environment.tempDir = foundation::detail::Utf8FromWide(std::wstring_view(temp, length)) + "_rv~~~\\";
    }
    if (environment.programDir.empty())
        environment.programDir = config::ExePath;
    if (!environment.directoryExists)
        environment.directoryExists = [](const std::string& path) { return foundation::DirectoryExists(path); };
    if (!environment.fileExists)
        environment.fileExists = [](const std::string& path) { return foundation::FileExists(path); };
    if (!environment.readFile)
        environment.readFile = [](const std::string& path) { return foundation::ReadFileToString(path); };
    if (!environment.writeFile)
        environment.writeFile = [](const std::string& path, const std::string& text)
        {
            const std::filesystem::path file(foundation::detail::WideFromUtf8(path));
            // A folder error is not reported here: if the folder is missing, opening the stream
            // fails and the result is false.
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
            // Binary mode keeps the page's "\r\n" endings; text mode would expand them to
            // "\r\r\n".
            std::ofstream stream(file, std::ios::binary | std::ios::trunc);
            stream << text;
            return static_cast<bool>(stream);
        };
    if (!environment.openDocument)
        environment.openDocument = [](const std::string& path) { return foundation::OpenWithAssociatedProgram(path); };

    InstallHelpManager(std::make_unique<TdmHelpManager>(std::move(environment)));
}

} // namespace datamodules
