// The common-data module: the shared open and save dialogs, the image lists of themed icons that the
// editor, the viewer and the dialog buttons use, and the program's icon for image controls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "platform/framework/Dialogs.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"
#endif

namespace datamodules
{

extern const std::array<std::string_view, 9> kButtonIconNames;
extern const std::array<std::string_view, 27> kViewerIconNames;
extern const std::array<std::string_view, 45> kEditorIconNames;

// The one resolution of the button list: its width, scaled above 96 pixels per inch.
int ButtonListResolution(int width, int pixelsPerInch);
// 16, 24 and 32 with the tool-bar size added when it is none of them, ascending, each scaled above 96
// pixels per inch.
std::vector<int> ToolListResolutions(int toolSize, int pixelsPerInch);

#ifdef _WIN32

// A theme picture by name and size; an empty bitmap when the theme has none.
using TThemeIconLoader = std::function<framework::Bitmap(std::string_view name, int size)>;

class TdmComData
{
public:
    // The lists stay empty without a loader (no icon manager).
    TdmComData(int pixelsPerInch, int toolSize, const TThemeIconLoader& loadIcon);

    framework::OpenDialog OpenDialog;
    framework::SaveDialog SaveDialog;
    framework::ImageList ilEditorImages{16, 16};
    framework::ImageList ilViewerImages{16, 16};
    framework::ImageList ilButtons{16, 16};

    // The program's icon in `image`, at its width and `control`'s scale.
    static void LoadProgramIcon(const framework::Control& control, framework::Image& image);
};

// The program's module; null until start-up creates it.
TdmComData* ComData();
// Start-up, after the main window: with the icon manager's theme pictures when it exists.
void CreateComData();
void DestroyComData();
// The editor pictures of the module, null while it has none (no module or no icon theme).
framework::ImageList* EditorImages();
// Asks for a file to open or save (filter "*") through the module's dialog, or a dialog of its own
// before the module exists: `fileName` the name it starts at in, the chosen one out.
bool AskFileName(bool save, std::string& fileName, framework::Control* owner);

#endif

} // namespace datamodules
