#include "fileviews/icons/ColumnsGridIcons.h"

#include "fileviews/ColumnsGrid.h"
#include "fileviews/icons/PixMapManager.h"

namespace fileviews::icons
{

void InstallColumnsGridIcons()
{
    TColumnsGridIcons hooks;
    hooks.drawFileIcon = [](const TDisplayFile& file, framework::Canvas& canvas, int x, int y, int size, bool dimmed)
    {
        TPixMapManager* manager = PixMapManager;
        if (!manager)
            return;
        if (dimmed)
            manager->DrawBitmapAlpha(&file, canvas, x, y);
        else
            manager->DrawBitmap(&file, canvas, x, y, size, size);
    };
    hooks.drawOverlay = [](const TDisplayFile& file, bool directAccess, framework::Canvas& canvas, int x, int y)
    {
        if (TPixMapManager* manager = PixMapManager)
            manager->DrawBitmapOverlay(&file, directAccess, canvas, x, y);
    };
    hooks.drawSortArrow = [](TSortDirection direction, framework::Canvas& canvas, int x, int y)
    {
        if (TPixMapManager* manager = PixMapManager)
            manager->DrawBitmap(manager->GetIconBySortingDirection(direction), canvas, x, y);
    };
    SetColumnsGridIcons(std::move(hooks));
}

} // namespace fileviews::icons
