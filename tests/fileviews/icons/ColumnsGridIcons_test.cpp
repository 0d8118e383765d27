/*
 * Checks that the icon hooks of the columns grid leave exactly the same pixels as the icon manager
 * itself. Both draw into equal bitmaps of one colour, and the pixel arrays are compared. The hooks
 * and the manager are global, so the fixture resets them after a test. The pictures come from the
 * "pixmaps" folder beside the test program.
 */
#include "filesources/FileProperty.h"
#include "fileviews/ColumnsGrid.h"
#include "fileviews/icons/ColumnsGridIcons.h"
#include "fileviews/icons/PixMapManager.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace fileviews;
using namespace fileviews::icons;

namespace
{

std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

TPixMapManagerSettings Settings(int32_t iconSize)
{
    TPixMapManagerSettings settings;
    settings.showMode = 1; // the theme's pictures only: no shell
    settings.iconSize = iconSize;
    settings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    return settings;
}

// The attributes decide whether the entry counts as a folder or a file; nothing has to exist on
// the real disk.
std::unique_ptr<TDisplayFile> MakeDisplayFile(const std::string& name, uint32_t attributes)
{
    auto file = std::make_unique<filesources::TFile>("C:\\data\\");
    file->SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(attributes));
    file->SetName(name);
    return std::make_unique<TDisplayFile>(std::move(file));
}

// The pixels a drawing leaves in a bitmap cleared to one colour.
std::vector<uint32_t> Drawn(const std::function<void(framework::Canvas&)>& draw)
{
    framework::Bitmap bitmap(40, 40);
    bitmap.Clear(framework::Rgb(20, 40, 60));
    {
        // The canvas ends with this block and GDI's queued calls are flushed before the pixels are
        // read; otherwise a drawing could still be pending.
        framework::Canvas canvas(bitmap.Dc(), 96);
        draw(canvas);
    }
    ::GdiFlush();
    // Copies all 1600 pixels, as the bitmap is gone once the function returns.
    return {bitmap.Pixels(), bitmap.Pixels() + 40 * 40};
}

class ColumnsGridIcons : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Also covers a test left early by a failed ASSERT, which skips its own
        // DestroyPixMapManager.
        SetColumnsGridIcons({});
        DestroyPixMapManager();
    }
};

// Within a paint the grid draws its own copies of the manager's pictures: what it draws must stay
// what the manager draws, also for a manager made anew.
TEST_F(ColumnsGridIcons, DrawWhatTheManagerDraws)
{
    InstallColumnsGridIcons();
    const TColumnsGridIcons& hooks = fileviews::ColumnsGridIcons();
    ASSERT_TRUE(hooks.drawFileIcon);
    const auto folder = MakeDisplayFile("docs", FILE_ATTRIBUTE_DIRECTORY);
    const auto text = MakeDisplayFile("readme.txt", FILE_ATTRIBUTE_NORMAL);
    // Without a manager nothing is drawn.
    const std::vector<uint32_t> empty = Drawn([](framework::Canvas&) {});
    EXPECT_EQ(Drawn([&](framework::Canvas& canvas) { hooks.drawFileIcon(*folder, canvas, 2, 3, 32, false); }), empty);

    // Two sizes mean two managers in turn: copies kept from the 32 pixel one would show up as a
    // difference at 16.
    for (const int32_t size : {32, 16})
    {
        CreatePixMapManager(Settings(size));
        PixMapManager->Load();
        for (TDisplayFile* file : {folder.get(), text.get()})
        {
            // Asked again in each round, because an icon index belongs to the manager that gave
            // it.
            file->IconID = PixMapManager->GetIconByFile(file->FSFile(), true, false, 1);
            ASSERT_GE(file->IconID, 0);
            // Indexes from SystemIconIndexStart on are outside the theme's pictures, which are
            // what this test compares.
            ASSERT_LT(file->IconID, SystemIconIndexStart);
            const std::vector<uint32_t> manager =
                Drawn([&](framework::Canvas& canvas) { PixMapManager->DrawBitmap(file, canvas, 2, 3, size, size); });
            // Without this check two empty drawings would pass as equal.
            EXPECT_NE(manager, empty);
            hooks.beginPaint();
            for (int i = 0; i < 2; ++i) // the second time from the paint's copy
                EXPECT_EQ(
                    Drawn([&](framework::Canvas& canvas) { hooks.drawFileIcon(*file, canvas, 2, 3, size, false); }),
                    manager)
                    << file->FSFile()->GetName() << " at " << size << ", drawing " << i;
        }
        DestroyPixMapManager();
    }
}

} // namespace
