// Exported icons made by the program's icon manager, written to disk and read back by the system.
#include "fileviews/icons/PixMapManager.h"
#include "foundation/TestFolder.h"
#include "main/toolbar/ToolBarExchange.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace toolbar
{
namespace
{

using testing_support::TestFolder;
using testing_support::Wide;

// Cuts at the last backslash and drops it: "C:\out\t.exe" gives "C:\out", so callers add their own
// separator.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

// The icon manager is a global. Tying it to a scope removes it even when an assertion leaves the
// test early, so the next test starts without one.
struct ManagerScope
{
    ManagerScope()
    {
        fileviews::icons::TPixMapManagerSettings settings;
        settings.iconSize = 32;
        settings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
        fileviews::icons::CreatePixMapManager(settings);
    }
    ~ManagerScope() { fileviews::icons::DestroyPixMapManager(); }
};

TEST(ToolBarExchangeIcons, TwoIconsOfOneNameBecomeTwoIconFilesThatLoadBack)
{
    TestFolder folder;
    ::CreateDirectoryW(Wide(folder / "Bars").c_str(), nullptr);
    testing_support::WriteFileBytes(folder / "qz.exe", "");
    // The manager is given real files here, since the system has to read the exported icons from
    // disk.
    testing_support::WriteFileBytes(folder / "qz.ini", "[Buttonbar]\r\nButtonheight=37\r\n");
    config::TForeignManager manager(config::SystemConfigFiles(),
                                    {folder / "qz.exe", folder / "qz.ini", folder / "Bars"}, folder / "Rv\\",
                                    folder / "Rv\\");
    manager.FindForeignMainBarFile();
    // Created before the exchange and therefore destroyed after it, so the loader has a manager
    // for as long as the exchange lives.
    ManagerScope icons;
    TToolBarExchange exchange(manager, PixMapExchangeIconLoader());

    // Neither file exists: the manager stands in its "unknown" picture, which the other manager
    // could not name, so both are converted.
    const std::string first = exchange.ExportIconFile(folder / "one\\name.png");
    // Same file name in another folder: name.ico is already taken by the first, so a number is
    // added instead of overwriting it.
    const std::string second = exchange.ExportIconFile(folder / "two\\name.png");
    EXPECT_EQ(first, folder / "Bars\\name.ico");
    EXPECT_EQ(second, folder / "Bars\\name1.ico");
    EXPECT_FALSE(exchange.WriteFailed());

    for (const std::string& file : {first, second})
    {
        // Zero sizes with LR_DEFAULTSIZE let the system choose its standard icon size.
        HICON icon = static_cast<HICON>(
            ::LoadImageW(nullptr, Wide(file).c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
        ASSERT_NE(icon, nullptr) << file;
        ICONINFO info{};
        // Hands out two new bitmaps, the colours and the mask, which must be deleted besides the
        // icon.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, 32) << file;
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);

        int source = 0;
        const auto picture = fileviews::icons::PixMapManager->LoadIconBitmap(file, 32, true, &source);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(source, kIconSourcePicture) << "read back as the picture file it is";
        // Exporting a result again changes nothing, so no further copies pile up.
        EXPECT_EQ(exchange.ExportIconFile(file), file) << "an icon file is shown as it is";
    }
}

TEST(ToolBarExchangeIcons, WithoutTheIconManagerReferencesStayAsTheyAre)
{
    TExchangeIcon icon;
    // No ManagerScope here: the loader finds no global manager and answers false instead of
    // failing, and the exchange then leaves the reference alone.
    EXPECT_FALSE(PixMapExchangeIconLoader()("cm_copy", 32, icon));
}

} // namespace
} // namespace toolbar
