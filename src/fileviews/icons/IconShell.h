// The shell calls of the icon manager behind one interface, so that tests count them and answer for
// a shell they cannot make (Wine's image lists, stock icons, custom folder icons).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

namespace fileviews::icons
{

class IIconShell
{
public:
    virtual ~IIconShell() = default;
    // The system image number of `name` (SHGetFileInfoW with SHGFI_SYSICONINDEX, with the attributes
    // taken instead of the disk's when `useAttributes`); -1 on failure.
    virtual int FileIconIndex(const std::string& name, uint32_t attributes, bool useAttributes) = 0;
    // SHGetStockIconInfo with SHGSI_SYSICONINDEX; -1 on failure.
    virtual int StockIconIndex(uint32_t stockId) = 0;
    // SHGetImageList: 0 large, 1 small, 2 extra large; not owned by the caller.
    virtual HIMAGELIST SystemImageList(int which) = 0;
    // SHGetFileInfoW with SHGFI_ICON (and SHGFI_SMALLICON); the caller destroys the icon.
    virtual HICON FileIcon(const std::string& path, bool small) = 0;
    virtual HICON StockIcon(uint32_t stockId, bool small) = 0;
    // ExtractIconExW of one icon; true only when it gave both sizes.
    virtual bool ExtractIcons(const std::string& file, int index, HICON& large, HICON& small) = 0;
    // The system image number of the shell's overlay of `path` (its folder's icon-overlay interface);
    // -1 when it has none.
    virtual int OverlayIconIndex(const std::string& path) = 0;
    // The icon of a shell item by its parsing name; the caller destroys it.
    virtual HICON ItemIcon(const std::string& parsingName, bool small) = 0;
    virtual int SmallIconSize() = 0; // SM_CXSMICON
    virtual int LargeIconSize() = 0; // SM_CXICON
};

IIconShell& SystemIconShell();

} // namespace fileviews::icons
