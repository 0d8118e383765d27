/*
 * Holds the icon name tables and works out the pixel sizes at which their image lists are
 * registered. A list is filled by walking one table from front to back, so a name's position
 * becomes its image index. Both size functions depend on their arguments alone and treat 96 pixels
 * per inch as unscaled, so passing 96 yields the base sizes.
 */
#include "main/datamodules/ComData.h"

#include <algorithm>
#include <cmath>

namespace datamodules
{

// "media-playback-start" has index 6 here but 12 in the viewer table. Inserting or reordering
// shifts the picture behind each later index. An initializer shorter than the declared length
// still compiles and leaves empty names at the end.
const std::array<std::string_view, 9> kButtonIconNames = {
    "list-add",        "list-remove",         "auto-complete",        "choose-filter",
    "choose-variable", "open-picture-dialog", "media-playback-start", "input-keyboard",
    "choose-hotkey"};

// The views point at string literals, which last for the whole run. The viewer and editor lists
// rely on that, because they load a picture at first draw from a captured view.
const std::array<std::string_view, 27> kViewerIconNames = {"view-refresh",
                                                           "go-previous",
                                                           "go-next",
                                                           "edit-copy",
                                                           "edit-cut",
                                                           "edit-delete",
                                                           "zoom-in",
                                                           "zoom-out",
                                                           "object-rotate-left",
                                                           "object-rotate-right",
                                                           "object-flip-horizontal",
                                                           "media-playback-pause",
                                                           "media-playback-start",
                                                           "media-skip-backward",
                                                           "media-skip-forward",
                                                           "image-crop",
                                                           "image-red-eye",
                                                           "draw-freehand",
                                                           "draw-rectangle",
                                                           "draw-ellipse",
                                                           "edit-undo",
                                                           "document-edit",
                                                           "view-fullscreen",
                                                           "draw-path",
                                                           "document-page-setup",
                                                           "view-restore",
                                                           "camera-photo"};

// An index must be used with the list filled from its own table: "view-refresh" is 17 here and 0
// among the viewer names. Adding at the end keeps existing indexes; the array size then changes
// here and in the header.
const std::array<std::string_view, 45> kEditorIconNames = {"document-new",
                                                           "document-open",
                                                           "document-save",
                                                           "document-save-as",
                                                           "document-properties",
                                                           "edit-cut",
                                                           "edit-copy",
                                                           "edit-paste",
                                                           "edit-undo",
                                                           "edit-redo",
                                                           "edit-find",
                                                           "edit-find-replace",
                                                           "application-exit",
                                                           "help-about",
                                                           "edit-delete",
                                                           "edit-select-all",
                                                           "go-jump",
                                                           "view-refresh",
                                                           "mr-config",
                                                           "mr-editor",
                                                           "mr-filename",
                                                           "mr-extension",
                                                           "mr-counter",
                                                           "mr-date",
                                                           "mr-time",
                                                           "mr-plugin",
                                                           "view-file",
                                                           "mr-pathtools",
                                                           "mr-rename",
                                                           "mr-clearfield",
                                                           "mr-presets",
                                                           "mr-savepreset",
                                                           "mr-deletepreset",
                                                           "mr-droppresets",
                                                           "document-save-alt",
                                                           "document-save-as-alt",
                                                           "go-next",
                                                           "go-bottom",
                                                           "go-down",
                                                           "go-up",
                                                           "go-top",
                                                           "process-stop",
                                                           "copy-right-to-left",
                                                           "copy-left-to-right",
                                                           "choose-encoding"};

// Rounds to the nearest pixel: a width of 16 gives 24 at 144 pixels per inch, and 18 at 110, from
// 18.33.
int ButtonListResolution(int width, int pixelsPerInch)
{
    // Lower densities, zero included, leave the width as it is.
    if (pixelsPerInch <= 96)
        return width;
    // Converting to double first keeps the fraction and avoids integer overflow in the product.
    return static_cast<int>(std::lround(static_cast<double>(width) * pixelsPerInch / 96.0));
}

// The result holds at least three sizes, so back() can be taken as the largest without an empty
// test. A tool size of 20 at 144 pixels per inch gives 16, 20, 24, 32, scaled to 24, 30, 36, 48.
std::vector<int> ToolListResolutions(int toolSize, int pixelsPerInch)
{
    std::vector<int> sizes = {16, 24, 32};
    // A size already present is not added twice; a zero or negative setting is ignored.
    if (std::find(sizes.begin(), sizes.end(), toolSize) == sizes.end() && toolSize > 0)
    {
        sizes.push_back(toolSize);
        // Without sorting, an added size of 20 would stand last and pass for the largest.
        std::sort(sizes.begin(), sizes.end());
    }
    // The factor is above 1 here, so distinct sizes stay distinct and ascending after rounding.
    if (pixelsPerInch > 96)
        for (int& size : sizes)
            size = static_cast<int>(std::lround(static_cast<double>(size) * pixelsPerInch / 96.0));
    return sizes;
}

} // namespace datamodules
