/*
 * Asks Windows for icons and image numbers, turning UTF-8 names into UTF-16 where it calls the
 * system directly. The one shared object keeps no state, and a failed call comes back as -1, null
 * or false. Icon handles belong to the caller, who frees them with DestroyIcon, while the numbers
 * are positions in the image lists that SystemImageList hands out.
 */
#include "filesources/shell/ShellUtil.h"
#include "fileviews/icons/IconShell.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Utf8.h"

#include <shellapi.h>
#include <shlobj.h>

namespace fileviews::icons
{
namespace
{

class SystemShell final : public IIconShell
{
public:
    int FileIconIndex(const std::string& name, uint32_t attributes, bool useAttributes) override
    {
        SHFILEINFOW info{};
        UINT flags = SHGFI_SYSICONINDEX | (useAttributes ? SHGFI_USEFILEATTRIBUTES : 0);
        // Without SHGFI_USEFILEATTRIBUTES the shell looks at the real file and ignores
        // `attributes`; with it the name need not exist, so "a.exe" is enough to ask for the icon
        // of a type.
        if (!SHGetFileInfoW(rtl::Utf8ToWide(name).c_str(), attributes, &info, sizeof(info), flags))
            return -1;
        return info.iIcon;
    }

    int StockIconIndex(uint32_t stockId) override
    {
        SHSTOCKICONINFO info{};
        if (!filesources::shell::GetStockIconInfo(static_cast<SHSTOCKICONID>(stockId), SHGSI_SYSICONINDEX, info))
            return -1;
        return info.iSysImageIndex;
    }

    HIMAGELIST SystemImageList(int which) override { return filesources::shell::GetSystemImageList(which); }

    HICON FileIcon(const std::string& path, bool small) override
    {
        SHFILEINFOW info{};
        UINT flags = SHGFI_ICON | (small ? SHGFI_SMALLICON : 0);
        if (!SHGetFileInfoW(rtl::Utf8ToWide(path).c_str(), 0, &info, sizeof(info), flags))
            return nullptr;
        return info.hIcon;
    }

    HICON StockIcon(uint32_t stockId, bool small) override
    {
        SHSTOCKICONINFO info{};
        if (!filesources::shell::GetStockIconInfo(static_cast<SHSTOCKICONID>(stockId),
                                                  SHGSI_ICON | (small ? SHGSI_SMALLICON : 0), info))
            return nullptr;
        return info.hIcon;
    }

    bool ExtractIcons(const std::string& file, int index, HICON& large, HICON& small) override
    {
        large = small = nullptr;
        const UINT count = ExtractIconExW(rtl::Utf8ToWide(file).c_str(), index, &large, &small, 1);
        // Both sizes count, so 2 with two handles is the full answer. A lone handle is destroyed
        // below, which leaves the caller nothing to free when the result is false.
        if (count == 2 && large && small)
            return true;
        if (large)
            DestroyIcon(large);
        if (small)
            DestroyIcon(small);
        large = small = nullptr;
        return false;
    }

    int OverlayIconIndex(const std::string& path) override
    {
        return filesources::shell::GetShellOverlayIconIndex(foundation::ExtractDirPart(path),
                                                            foundation::ExtractNamePart(path));
    }

    HICON ItemIcon(const std::string& parsingName, bool small) override
    {
        PIDLIST_ABSOLUTE item = nullptr;
        if (FAILED(SHParseDisplayName(rtl::Utf8ToWide(parsingName).c_str(), nullptr, &item, 0, nullptr)))
            return nullptr;
        SHFILEINFOW info{};
        const UINT flags = SHGFI_PIDL | SHGFI_ICON | (small ? SHGFI_SMALLICON : 0);
        const bool got = SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &info, sizeof(info), flags) != 0;
        // The item list was allocated by SHParseDisplayName and has to be freed whether or not the
        // icon was found, but not before SHGetFileInfoW has read it.
        CoTaskMemFree(item);
        return got ? info.hIcon : nullptr;
    }

    int SmallIconSize() override { return GetSystemMetrics(SM_CXSMICON); }
    int LargeIconSize() override { return GetSystemMetrics(SM_CXICON); }
};

} // namespace

IIconShell& SystemIconShell()
{
    static SystemShell shell;
    return shell;
}

} // namespace fileviews::icons
