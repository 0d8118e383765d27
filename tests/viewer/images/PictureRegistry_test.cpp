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
    // Only what follows the last dot of the last path part counts, and it must match as a whole:
    // jp does not find jpg. A dot in a folder name, or one that starts or ends the file name,
    // gives no extension.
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
    // Both entries claim jpg; the earlier one is found, though only this later one has a writer.
    registry.Register({"jpg", "second", TPictureDecoder::System, TPictureEncoder::Jpeg});
    EXPECT_EQ(registry.FindByExtension("JPG")->description, "first");
    EXPECT_EQ(registry.FindByExtension(""), nullptr);
}

TEST(PictureRegistry, OffersOnlyFormatsWithAWriterForSaving)
{
    EXPECT_EQ(PictureRegistry().SaveFilter(),
              "Portable Network Graphic|*.png|Bitmaps|*.bmp;*.dib|JPEG Files|*.jpg;*.jpeg;"
              "*.jpe;*.jfif|Icon|*.ico|Portable Anymap|*.pbm;*.pgm;*.ppm;*.pnm");
    // These formats are registered, yet have no encoder, so none of them appears in the filter
    // above.
    for (const char* unwritable : {"a.psd", "a.svg", "a.gif", "a.tif"})
        EXPECT_EQ(PictureRegistry().FindByFileName(unwritable)->encoder, TPictureEncoder::None) << unwritable;
}

// A later reader takes an extension over only once the formats serving it are removed.
TEST(PictureRegistry, AFormatTakesAnExtensionOverWhenTheOldOneIsRemoved)
{
    TPictureRegistry registry;
    registry.Register({"jpg;jpeg", "JPEG Files", TPictureDecoder::System, TPictureEncoder::Jpeg});
    registry.Register({"png", "PNG", TPictureDecoder::System, TPictureEncoder::Png});
    // Naming one extension removes the whole entry, jpeg included. Were only jpg struck out, the
    // old System entry would still come first for jpeg, and three formats would remain instead of
    // two.
    registry.UnregisterExtension("JPG");
    registry.Register({"jpg;jpeg", "JPEG Files", TPictureDecoder::GdiPlus, TPictureEncoder::Jpeg});
    EXPECT_EQ(registry.FindByExtension("jpeg")->decoder, TPictureDecoder::GdiPlus);
    EXPECT_EQ(registry.FindByExtension("png")->decoder, TPictureDecoder::System);
    EXPECT_EQ(registry.Formats().size(), 2u);
}

TEST(PictureRegistry, TheSystemDecodersListAndWhatItLeavesOut)
{
    // Dots go, letters become lower case, and each extension ends in a semicolon, the last one
    // too.
    EXPECT_EQ(WicExtensionListPart(".jxr,.wdp"), "jxr;wdp;");
    EXPECT_EQ(WicExtensionListPart(".DDS"), "dds;");
    // Wine's decoders separate their extensions by semicolons.
    EXPECT_EQ(WicExtensionListPart(".jxr;.hdp;.wdp"), "jxr;hdp;wdp;");
    const std::string heif = "{E9A4A80A-44FE-4DE4-8971-7150B10A5199}";
    const std::string null = "{00000000-0000-0000-0000-000000000000}";
    struct Case
    {
        unsigned major;
        unsigned build;
        // A reference, so it must name a string that outlives the loop, as heif and null do.
        const std::string& last;
    };
    // The last entry changes at build 26100 of version 10: 26099 still gets heif, 26100 gets null.
    // Version 11 with build 0 gets null too, so the build alone does not decide.
    for (const Case& c : {Case{6, 9600, heif}, Case{10, 26099, heif}, Case{10, 26100, null}, Case{11, 0, null}})
    {
        const std::vector<std::string> excluded = WicExcludedDecoders(c.major, c.build);
        // The list has ten entries on either side of that change, so index 9 is valid; another
        // length ends the test before it is read.
        ASSERT_EQ(excluded.size(), 10u);
        EXPECT_EQ(excluded[0], "{389EA17B-5078-4CDE-B6EF-25C15175C751}");
        EXPECT_EQ(excluded[5], "{9456A480-E88B-43EA-9E73-0B2D9B71B1CA}") << "JPEG";
        EXPECT_EQ(excluded[9], c.last) << c.major << "." << c.build;
    }
}

} // namespace
} // namespace viewer
