// A network drive's icon is asked of the icon function on the loader's own thread and reaches its
// receiver on the main thread only, with the loader's copy of the drive record.
#include "filesources/shell/NetworkDriveLoader.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace filesources::shell
{
namespace
{

class NetworkDriveLoaderGui : public framework::testing_support::GuiTestFixture
{
};

TEST_F(NetworkDriveLoaderGui, TheIconReachesTheMainThreadOnly)
{
    const DWORD mainThread = ::GetCurrentThreadId();
    std::atomic<DWORD> loadedOn{0};
    DWORD receivedOn = 0;
    std::unique_ptr<TDriveIcon> received;
    {
        foundation::TDrive drive;
        drive.Path = "N:\\";
        drive.DriveType = foundation::dtNetwork;
        drive.VolumeLabel = "\\\\SERVER\\share";
        StartNetworkDriveLoader(
            drive, 16, framework::kColorBtnFace,
            [&loadedOn](const foundation::TDrive& asked, int size, framework::Color)
            {
                loadedOn = ::GetCurrentThreadId();
                EXPECT_EQ(asked.Path, "N:\\");
                return std::make_unique<framework::Bitmap>(size, size);
            },
            [&](std::unique_ptr<TDriveIcon> icon)
            {
                receivedOn = ::GetCurrentThreadId();
                received = std::move(icon);
            },
            this);
    }
    ASSERT_TRUE(PumpUntil([&] { return received != nullptr; }));
    EXPECT_EQ(receivedOn, mainThread);
    EXPECT_NE(loadedOn.load(), mainThread);
    EXPECT_EQ(received->drive.VolumeLabel, "\\\\SERVER\\share");
    ASSERT_NE(received->icon, nullptr);
    EXPECT_EQ(received->icon->Width(), 16);
}

} // namespace
} // namespace filesources::shell
