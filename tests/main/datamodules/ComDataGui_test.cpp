/*
 * Builds the image-list module with a recording icon loader and checks which pictures it asks for,
 * at which pixel sizes and at what moment. The loader notes each request as name@size and hands
 * back a blank square bitmap, so both tests read their answers from the asked vector and not from
 * pixels. Application is initialized before a module is built.
 */
#include "main/datamodules/ComData.h"
#include "platform/framework/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datamodules
{
namespace
{

TEST(ComDataGui, TheImageListsHoldEveryNameAtTheScreensSizes)
{
    framework::Application::Instance().Initialize();
    for (const int ppi : {96, 144})
    {
        std::vector<std::string> asked;
        const TThemeIconLoader loader = [&](std::string_view name, int size)
        {
            asked.push_back(std::string(name) + "@" + std::to_string(size));
            return framework::Bitmap(size, size);
        };
        TdmComData data(ppi, 24, loader);
        // The tool sizes grow with the screen: 16, 24 and 32 times 144 / 96 give 24, 36 and 48.
        // The 24 passed to the constructor is already among them.
        const std::vector<int> tools = ppi == 96 ? std::vector<int>{16, 24, 32} : std::vector<int>{24, 36, 48};
        EXPECT_EQ(data.ilButtons.Count(), 9);
        EXPECT_EQ(data.ilViewerImages.Count(), 27);
        EXPECT_EQ(data.ilEditorImages.Count(), 45);
        const std::vector<int> buttons = data.ilButtons.Resolutions();
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), ppi == 96 ? 16 : 24), buttons.end()) << ppi;
        for (int size : tools)
        {
            const std::vector<int> viewer = data.ilViewerImages.Resolutions();
            EXPECT_NE(std::find(viewer.begin(), viewer.end(), size), viewer.end()) << ppi << " " << size;
        }
        EXPECT_EQ(asked.front(), "list-add@" + std::to_string(ppi == 96 ? 16 : 24));
    }
    // Without the icon manager the lists stay empty.
    TdmComData none(96, 24, {});
    EXPECT_EQ(none.ilButtons.Count(), 0);
}

// The start shows no window of the viewer or the editor: their pictures wait until one is drawn.
TEST(ComDataGui, TheViewerAndEditorPicturesAreDecodedWhenDrawn)
{
    framework::Application::Instance().Initialize();
    std::vector<std::string> asked;
    const TThemeIconLoader loader = [&](std::string_view name, int size)
    {
        asked.push_back(std::string(name) + "@" + std::to_string(size));
        return framework::Bitmap(size, size);
    };
    TdmComData data(96, 24, loader);
    // The constructor has already loaded the buttons' pictures; without this the list could not
    // show that Count loads nothing.
    asked.clear(); // the dialog buttons' pictures
    EXPECT_EQ(data.ilEditorImages.Count(), 45);
    EXPECT_TRUE(asked.empty());

    framework::Bitmap target(16, 16);
    {
        framework::Canvas canvas(target.Dc(), 96);
        data.ilEditorImages.Draw(canvas, 1, 0, 0);
        data.ilEditorImages.Draw(canvas, 1, 0, 0);
    }
    // Two draws of index 1 leave one request, so a decoded picture is kept.
    EXPECT_EQ(asked, std::vector<std::string>{"document-open@32"});
    // A handle needs the whole list: one request for each viewer name, on top of the single editor
    // one.
    data.ilViewerImages.Handle(16);
    EXPECT_EQ(asked.size(), 1u + kViewerIconNames.size());
}

} // namespace
} // namespace datamodules
