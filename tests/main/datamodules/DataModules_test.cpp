/*
 * Checks the pixel sizes computed for a screen's ppi and ties sample icon names to their index,
 * because the lists are drawn by number and a moved name would show the wrong picture.
 */
#include "main/datamodules/ComData.h"

#include <gtest/gtest.h>

namespace datamodules
{
namespace
{

TEST(DataModulesTest, ImageListsRegisterTheirSizesForTheScreen)
{
    EXPECT_EQ(ButtonListResolution(16, 96), 16);
    EXPECT_EQ(ButtonListResolution(16, 144), 24);
    EXPECT_EQ(ButtonListResolution(16, 120), 20);
    EXPECT_EQ(ToolListResolutions(24, 96), (std::vector<int>{16, 24, 32}));
    EXPECT_EQ(ToolListResolutions(24, 144), (std::vector<int>{24, 36, 48}));
    // A size outside 16, 24 and 32 is added in its sorted place; below, 40 at 144 ppi becomes 60.
    EXPECT_EQ(ToolListResolutions(20, 96), (std::vector<int>{16, 20, 24, 32}));
    EXPECT_EQ(ToolListResolutions(40, 144), (std::vector<int>{24, 36, 48, 60}));
}

TEST(DataModulesTest, TheIconNamesKeepTheirPlaces)
{
    EXPECT_EQ(kButtonIconNames.front(), "list-add");
    EXPECT_EQ(kButtonIconNames.back(), "choose-hotkey");
    EXPECT_EQ(kViewerIconNames[11], "media-playback-pause");
    EXPECT_EQ(kViewerIconNames.back(), "camera-photo");
    EXPECT_EQ(kEditorIconNames[18], "mr-config");
    EXPECT_EQ(kEditorIconNames.back(), "choose-encoding");
}

} // namespace
} // namespace datamodules
