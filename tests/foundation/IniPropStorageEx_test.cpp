#include "foundation/IniPropStorageEx.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Application.h"

#include <gtest/gtest.h>

using namespace foundation;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

namespace
{

class IniPropStorageExGui : public ::testing::Test
{
protected:
    void SetUp() override { framework::Application::Instance().Initialize(); }
};

} // namespace

// Saved on a 120 dpi screen by the second instance of a window class: the first instance, designed at
// 96 dpi, reads the same keys, its sizes in design units and its position unchanged, and a minimised
// window comes back normal.
TEST_F(IniPropStorageExGui, RestoresSharedKeysInDesignUnits)
{
    TestFolder folder;
    const std::string file = folder / "session.ini";
    WriteFileBytes(file, "[TfrmSample(1920x1080)]\r\nScreen_PixelsPerInch=120\r\nTfrmSample_Left=200\r\n"
                         "TfrmSample_Top=100\r\nTfrmSample_Width=500\r\nTfrmSample_Height=250\r\n"
                         "TfrmSample_WindowState=1\r\nfrmSample_Width=999\r\n");
    framework::Form form;
    form.SetName("frmSample");
    TIniPropStorageEx& storage = form.Make<TIniPropStorageEx>(form, "TfrmSample");
    storage.SetIniFileName(file);
    storage.SetIniSection("TfrmSample(1920x1080)");
    storage.RestoreProperties();
    EXPECT_EQ(storage.StoredPixelsPerInch(), 120);
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Height(), 200);
    EXPECT_EQ(form.Left(), 200);
    EXPECT_EQ(form.Top(), 100);
    EXPECT_EQ(form.GetWindowState(), framework::WindowState::Normal);
}

TEST_F(IniPropStorageExGui, SavesUnderTheClassNameWithTheDensity)
{
    TestFolder folder;
    const std::string file = folder / "session.ini";
    {
        framework::Form form;
        form.SetName("frmSample2");
        form.SetBounds(150, 120, 320, 240);
        TIniPropStorageEx& storage = form.Make<TIniPropStorageEx>(form, "TfrmSample");
        storage.SetIniFileName(file);
        storage.SetIniSection("TfrmSample");
        form.HandleNeeded(); // not shown: Wine takes seconds to take a shown window down
        EXPECT_TRUE(storage.SaveProperties());
    }
    const int dpi = framework::Screen::Instance().PixelsPerInch();
    TIniFileEx ini(file);
    EXPECT_EQ(ini.ReadString("TfrmSample", "TfrmSample_Left", ""), "150");
    EXPECT_EQ(ini.ReadString("TfrmSample", "TfrmSample_Width", ""), "320");
    EXPECT_EQ(ini.ReadString("TfrmSample", "TfrmSample_WindowState", ""), "0");
    EXPECT_EQ(ini.ReadString("TfrmSample", "Screen_PixelsPerInch", ""), std::to_string(dpi));
    EXPECT_FALSE(ini.ValueExists("TfrmSample", "frmSample2_Width"));

    // Read back by another instance before its window exists: the size in design units, the same place.
    framework::Form other;
    other.SetName("frmSample");
    TIniPropStorageEx& storage = other.Make<TIniPropStorageEx>(other, "TfrmSample");
    storage.SetIniFileName(file);
    storage.SetIniSection("TfrmSample");
    storage.RestoreProperties();
    EXPECT_EQ(other.Width(), (320 * 96 + dpi / 2) / dpi);
    EXPECT_EQ(other.Left(), 150);
}
