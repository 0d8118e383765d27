// The picture formats by extension: any case, the first registration serving an extension, names
// with dots in folders or at their start, and the save filter of the formats that have a writer.
#include "viewer/images/PictureRegistry.h"

#include <gtest/gtest.h>

namespace viewer
{
namespace
{

TEST(PictureRegistry, FindsTheFirstFormatOfAnExtension)
{
    struct Case
    {
        const char* fileName;
        const char* description; // null: none
    };
    const Case cases[] = {
        {"C:\\a\\photo.JPG", "JPEG Files"},
        {"C:\\a\\photo.jpeg", "JPEG Files"},
        {"scan.Psd", "Photoshop Document"},
        {"drawing.SVGZ", "Scalable Vector Graphics"},
        {"x.ppm", "Portable Anymap"},
        {"anim.gif", "GIF Image"},
        {"C:\\dir.png\\readme", nullptr},
        {"C:\\a\\.png", nullptr},
        {"C:\\a\\noext", nullptr},
        {"C:\\a\\trailing.", nullptr},
        {"a.heic", nullptr},
        {"a.jp", nullptr},
    };
    for (const Case& c : cases)
    {
        const TPictureFormatEntry* format = PictureRegistry().FindByFileName(c.fileName);
        if (c.description == nullptr)
            EXPECT_EQ(format, nullptr) << c.fileName;
        else
        {
            ASSERT_NE(format, nullptr) << c.fileName;
            EXPECT_EQ(format->description, c.description) << c.fileName;
        }
    }

    TPictureRegistry registry;
    registry.Register({"jpg;jpeg", "first", TPictureDecoder::System, TPictureEncoder::None});
    registry.Register({"jpg", "second", TPictureDecoder::System, TPictureEncoder::Jpeg});
    EXPECT_EQ(registry.FindByExtension("JPG")->description, "first");
    EXPECT_EQ(registry.FindByExtension(""), nullptr);
}

TEST(PictureRegistry, OffersOnlyFormatsWithAWriterForSaving)
{
    EXPECT_EQ(PictureRegistry().SaveFilter(), "Portable Network Graphic|*.png|JPEG Files|*.jpg;*.jpeg;*.jpe;*.jfif");
    for (const TPictureFormatEntry& format : PictureRegistry().Formats())
        if (format.decoder != TPictureDecoder::System)
        {
            EXPECT_EQ(format.encoder, TPictureEncoder::None) << format.description;
        }
}

} // namespace
} // namespace viewer
