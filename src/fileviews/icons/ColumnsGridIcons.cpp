#include "fileviews/icons/ColumnsGridIcons.h"

#include "fileviews/ColumnsGrid.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/PixMapManager.h"

#include <memory>
#include <unordered_map>

namespace fileviews::icons
{

namespace
{

// The manager's own pictures as one paint of a grid draws them, one copy each: a page draws the same
// few pictures again and again, and the manager copies a picture under its lock for every drawing.
// Dropped when the next paint begins, so that no copy outlives a manager or a change of its
// pictures. GUI thread only.
class TGridPictures
{
public:
    const Bitmap* Picture(TPixMapManager& manager, intptr_t index)
    {
        if (&manager != m_manager)
        {
            m_pictures.clear();
            m_manager = &manager;
        }
        if (const auto it = m_pictures.find(index); it != m_pictures.end())
            return it->second.get();
        std::unique_ptr<Bitmap> picture = manager.GetBitmap(index);
        if (!picture)
            return nullptr;
        return m_pictures.emplace(index, std::move(picture)).first->second.get();
    }
    void Clear()
    {
        m_pictures.clear();
        m_manager = nullptr;
    }

private:
    TPixMapManager* m_manager = nullptr;
    std::unordered_map<intptr_t, std::unique_ptr<Bitmap>> m_pictures;
};

TGridPictures& GridPictures()
{
    static TGridPictures pictures;
    return pictures;
}

void DrawFileIcon(TPixMapManager& manager, const TDisplayFile& file, framework::Canvas& canvas, int x, int y, int size)
{
    // A picture of the file's own and the system image list: the manager draws them as they are.
    const intptr_t index = file.IconID >= 0 ? file.IconID : manager.GetDefaultIcon(file.FSFile());
    if (file.IconBitmap() || index < 0 || index >= SystemIconIndexStart)
    {
        manager.DrawBitmap(&file, canvas, x, y, size, size);
        return;
    }
    if (const Bitmap* picture = GridPictures().Picture(manager, index))
        canvas.StretchDraw({x, y, x + size, y + size}, *picture);
}

} // namespace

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
            DrawFileIcon(*manager, file, canvas, x, y, size);
    };
    hooks.drawOverlay = [](const TDisplayFile& file, bool directAccess, framework::Canvas& canvas, int x, int y)
    {
        if (TPixMapManager* manager = PixMapManager)
            manager->DrawBitmapOverlay(&file, directAccess, canvas, x, y);
    };
    hooks.drawSortArrow = [](TSortDirection direction, framework::Canvas& canvas, int x, int y)
    {
        if (TPixMapManager* manager = PixMapManager)
        {
            // The theme may have the arrow only in a larger size: it is drawn at the rows' icon size,
            // which the header's height is made for.
            const int size = FileViewSettings().iconsSize;
            manager->DrawBitmap(manager->GetIconBySortingDirection(direction), canvas, x, y, size, size);
        }
    };
    hooks.beginPaint = [] { GridPictures().Clear(); };
    SetColumnsGridIcons(std::move(hooks));
}

} // namespace fileviews::icons
