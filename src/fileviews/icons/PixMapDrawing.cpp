// The drawing operations of the icon manager and the pictures of drives, folders and archives. GUI
// thread only; the lock is taken only to fetch an own picture and never held while drawing.
#include "filesources/FileProperty.h"
#include "fileviews/icons/PixMapManager.h"
#include "viewer/images/GdiPlus.h"

namespace fileviews::icons
{

// An index below SystemIconIndexStart is a position in m_pixmapList, one from there on an image of
// the system list. A width or height of 0 stands for the picture's own. Indices that name nothing,
// negative or past the own pictures, draw nothing and still give true; false is kept for a system
// image that could not be drawn.
bool TPixMapManager::DrawBitmap(intptr_t index, framework::Canvas& canvas, int x, int y, int width, int height)
{
    if (index >= 0 && index < SystemIconIndexStart)
    {
        std::unique_ptr<Bitmap> picture;
        {
            std::lock_guard<std::recursive_mutex> lock(m_pixmapsLock);
            if (index >= static_cast<intptr_t>(m_pixmapList.size()))
                return true;
            // A copy, so that drawing runs outside the lock while workers append.
            picture = CopyBitmap(*m_pixmapList[static_cast<size_t>(index)]);
        }
        if (width == 0)
            width = picture->Width();
        if (height == 0)
            height = picture->Height();
        canvas.StretchDraw(framework::Rect{x, y, x + width, y + height}, *picture);
        return true;
    }
    if (index < SystemIconIndexStart)
        return true;
    if (!m_sysImgList)
        return false;
    int cx = m_settings.iconSize, cy = m_settings.iconSize;
    if (!ImageList_GetIconSize(m_sysImgList, &cx, &cy))
        cx = cy = m_settings.iconSize;
    if (width == 0)
        width = cx;
    if (height == 0)
        height = cy;
    const int image = static_cast<int>(index - SystemIconIndexStart);
    // At its own size the image list draws the image directly, with its transparency; any other
    // size goes through an icon copy that is stretched and then destroyed.
    if (width == cx && height == cy)
        return ImageList_Draw(m_sysImgList, image, canvas.Handle(), x, y, ILD_TRANSPARENT) != FALSE;
    HICON icon = ImageList_GetIcon(m_sysImgList, image, ILD_NORMAL);
    if (!icon)
        return false;
    // GDI+ keeps the alpha channel of a stretched icon; without it the system draws it.
    const bool drawn =
        (viewer::GdiPlusAvailable() && viewer::GdiPlusStretchDraw(icon, canvas.Handle(), x, y, width, height)) ||
        DrawIconEx(canvas.Handle(), x, y, icon, width, height, 0, nullptr, DI_NORMAL) != FALSE;
    DestroyIcon(icon);
    return drawn;
}

bool TPixMapManager::DrawBitmap(const TDisplayFile* file, framework::Canvas& canvas, int x, int y, int width,
                                int height)
{
    // The configured icon size steps in when both are 0; a single 0 is passed on and later takes
    // the picture's own size.
    if (width == 0 && height == 0)
        width = height = m_settings.iconSize;
    if (auto* picture = dynamic_cast<const TBitmapPicture*>(file->IconBitmap()))
    {
        const Bitmap& bitmap = picture->Picture();
        canvas.StretchDraw(
            framework::Rect{x, y, x + (width ? width : bitmap.Width()), y + (height ? height : bitmap.Height())},
            bitmap);
        return true;
    }
    const intptr_t index = file->IconID >= 0 ? file->IconID : GetDefaultIcon(file->FSFile());
    return DrawBitmap(index, canvas, x, y, width, height);
}

bool TPixMapManager::DrawBitmapAlpha(const TDisplayFile* file, framework::Canvas& canvas, int x, int y)
{
    std::unique_ptr<Bitmap> picture;
    if (auto* own = dynamic_cast<const TBitmapPicture*>(file->IconBitmap()))
        picture = CopyBitmap(own->Picture());
    else
        picture = GetBitmap(file->IconID >= 0 ? file->IconID : GetDefaultIcon(file->FSFile()));
    if (!picture)
        return false;
    // Both branches above give a copy, so halving the alpha leaves the file's own picture and the
    // kept ones unchanged.
    ScaleBitmapAlpha(*picture, 0.5);
    const int size = m_settings.iconSize;
    canvas.StretchDraw(framework::Rect{x, y, x + size, y + size}, *picture);
    return true;
}

bool TPixMapManager::DrawBitmapOverlay(const TDisplayFile* file, bool directAccess, framework::Canvas& canvas, int x,
                                       int y)
{
    // Emblems fill a quarter of the icon: for size 32, `half` is 16, so the link emblem lies at
    // (x, y + 16) and the broken-link one at (x + 16, y + 16), both 16 by 16. Links return before
    // the overlay settings are looked at.
    const int half = m_settings.iconSize / 2;
    const TFile* fsFile = file->FSFile();
    bool result = false;
    if (fsFile && fsFile->IsLink())
    {
        result = DrawBitmap(m_dirLinkIconID, canvas, x, y + half, half, half);
        if (const auto* link = fsFile->GetLinkProperty(); link && !link->IsValid())
            result = DrawBitmap(m_dirLinkBrokenIconID, canvas, x + half, y + half, half, half);
        return result;
    }
    if (!m_settings.showOverlays || !directAccess)
        return false;
    // System overlays are drawn over the whole icon, own ones in the lower left quarter. An ID of
    // 0 means the shell had none and a negative one that none is known, so both draw nothing.
    if (file->IconOverlayID >= SystemIconIndexStart)
        return DrawBitmap(file->IconOverlayID, canvas, x, y, m_settings.iconSize, m_settings.iconSize);
    if (file->IconOverlayID > 0)
        return DrawBitmap(file->IconOverlayID, canvas, x, y + half, half, half);
    return false;
}

std::unique_ptr<Bitmap> TPixMapManager::GetBuiltInDriveIcon(const foundation::TDrive* drive, int32_t size)
{
    if (m_settings.bitsPerPixel < 15)
        return nullptr;
    // Sizes other than 16, 24 and 32 start from the picture of 32: size 48 on a monitor scale of
    // 1.5 loads it at 48 pixels and stretches it to 72.
    const bool ownSize = size == 16 || size == 24 || size == 32;
    std::unique_ptr<Bitmap> picture = BuiltInDrivePicture(drive->DriveType, ownSize ? size : 32);
    if (!picture || ownSize)
        return picture;
    return StretchBitmap(std::move(picture), ScaledSize(size));
}

std::unique_ptr<Bitmap> TPixMapManager::DimmedDriveIcon(std::unique_ptr<Bitmap> picture,
                                                        const foundation::TDrive* drive)
{
    // The setting is a percentage, so 50 halves the alpha of a drive that is not mounted. Values
    // outside 1 to 99 dim nothing.
    if (picture && m_settings.diskAlpha >= 1 && m_settings.diskAlpha <= 99 && !drive->Mounted)
        ScaleBitmapAlpha(*picture, m_settings.diskAlpha / 100.0);
    return picture;
}

// Virtual drives, colour depths of 15 or 16 bits and the custom drive icon setting lead to the
// theme's picture; fewer bits give null. The rest comes from the shell as an icon that is turned
// into a picture and destroyed. With `mayAskShell` false a network drive gets the stock icon
// first, which does not touch the network path.
std::unique_ptr<Bitmap> TPixMapManager::GetDriveIcon(const foundation::TDrive* drive, int32_t size, bool mayAskShell)
{
    if (drive->DriveType == foundation::dtVirtual)
        return GetBuiltInDriveIcon(drive, size);
    if (m_settings.bitsPerPixel < 15)
        return nullptr;
    if (m_settings.bitsPerPixel <= 16 || (m_settings.customIcons & kCustomDriveIcons))
        return DimmedDriveIcon(GetBuiltInDriveIcon(drive, size), drive);
    if (m_settings.windowsMajor < 6 && !mayAskShell && drive->DriveType == foundation::dtNetwork)
        return GetBuiltInDriveIcon(drive, size);

    // With a small size of 16 and a large one of 32, a request for 24 takes the large icon and
    // shrinks it, rather than enlarging the small one.
    const bool small = m_shell.SmallIconSize() >= size;
    HICON icon = nullptr;
    if (drive->DriveType == foundation::dtNetwork && !mayAskShell)
        icon = m_shell.StockIcon(kStockNetworkDriveIcon, small);
    if (!icon)
        icon = drive->DriveType == foundation::dtSpecial ? m_shell.ItemIcon(drive->SourceId, small)
                                                         : m_shell.FileIcon(drive->Path, small);
    if (!icon)
        return nullptr;
    const int iconSize = small ? m_shell.SmallIconSize() : m_shell.LargeIconSize();
    auto picture = std::make_unique<Bitmap>(Bitmap::FromIcon(icon, iconSize));
    DestroyIcon(icon);
    if (size != m_shell.SmallIconSize() && size != m_shell.LargeIconSize())
        picture = StretchBitmap(std::move(picture), size);
    return DimmedDriveIcon(std::move(picture), drive);
}

std::unique_ptr<Bitmap> TPixMapManager::GetDefaultDriveIcon(int32_t size)
{
    foundation::TDrive drive;
    drive.DriveType = foundation::dtHardDisk;
    return GetBuiltInDriveIcon(&drive, size);
}

std::unique_ptr<Bitmap> TPixMapManager::GetFolderIcon(int32_t size)
{
    // The folder index may name an own or a system picture; GetBitmap copes with both and returns
    // one that is free to be stretched.
    auto picture = GetBitmap(m_dirIconID);
    if (picture && size != m_settings.iconSize)
        picture = StretchBitmap(std::move(picture), ScaledSize(size));
    return picture;
}

std::unique_ptr<Bitmap> TPixMapManager::GetArchiveIcon(int32_t size)
{
    auto picture = GetBitmap(m_arcIconID);
    if (picture && size != m_settings.iconSize)
        picture = StretchBitmap(std::move(picture), ScaledSize(size));
    return picture;
}

} // namespace fileviews::icons
