// The formats start-up adds: none without their libraries, HEIF only from a library with every entry
// point and new enough decoding options (each refusal in the debug log), JPEG through GDI+ while it is
// there, the system's further decoders without those the exclusion list names, our writers' files read
// back by the system's decoders, and the file readers the viewer and the thumbnails share.
#include "UniqueTempName.h"
#include "foundation/DebugLog.h"
#include "platform/framework/PictureCodec.h"
#include "viewer/images/GdiPlus.h"
#include "viewer/images/IconToBitmap.h"
#include "viewer/images/PictureWriters.h"
#include "viewer/images/ProgramFolder.h"
#include "viewer/images/RuntimeImageFormats.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <wincodec.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace viewer
{
namespace
{

namespace fs = std::filesystem;

using image_tests::ProgramFolder;

std::string FakeHeif(const char* set)
{
    return (ProgramFolder() / "fake-heif" / set / "libheif.dll").string();
}

// Gives each test a folder of its own for pictures and logs, and puts back the process-wide state,
// the logger's file and the GDI+ switch, that a test may have changed.
class RuntimeImageFormats : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / testing_support::UniqueTempName("formats");
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT has left the test early, so the resets belong
        // here: later tests must find GDI+ enabled and a logger that no longer names a file in the
        // folder being removed.
        foundation::TRVLogger::Instance().SetFileName("");
        SetGdiPlusDisabledForTests(false);
        // With an error code remove_all does not throw, so a file that is still held cannot fail a
        // test that passed.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return (m_folder / name).string();
    }
    // The debug log's lines written while `run` ran.
    template <class Run> std::string Logged(Run run)
    {
        // A new name for each call, log1.txt, then log2.txt, so the text returned holds nothing
        // from an earlier run in the same test.
        const fs::path log = m_folder / ("log" + std::to_string(++m_logs) + ".txt");
        foundation::TRVLogger::Instance().SetFileName(log.string());
        run();
        foundation::TRVLogger::Instance().SetFileName("");
        std::ifstream in(log, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path m_folder;
    int m_logs = 0;
};

TEST_F(RuntimeImageFormats, WithoutTheirLibrariesTheirFormatsAreAbsent)
{
    TPictureRegistry registry = PictureRegistry();
    const size_t before = registry.Formats().size();
    // Bare names go through the loader's own search, so this test expects a system on which none
    // of these libraries can be found.
    EXPECT_FALSE(RegisterHeif(registry, "libheif.dll"));
    EXPECT_FALSE(RegisterJxl(registry, "libjxl.dll", "libjxl_threads.dll"));
    EXPECT_FALSE(RegisterTurboJpeg(registry, "libturbojpeg.dll"));
    EXPECT_EQ(registry.Formats().size(), before);
    for (const char* name : {"a.heic", "a.heif", "a.avif", "a.jxl"})
        EXPECT_EQ(registry.FindByFileName(name), nullptr) << name;
    EXPECT_EQ(registry.FindByExtension("jpg")->decoder, TPictureDecoder::System);
}

TEST_F(RuntimeImageFormats, HeifRegistersOnlyFromACompleteAndNewEnoughLibrary)
{
    // Starts empty rather than from PictureRegistry(), so that the check after the two refusals
    // shows that neither left a half-made entry behind.
    TPictureRegistry registry;
    std::string log = Logged([&] { EXPECT_FALSE(RegisterHeif(registry, FakeHeif("incomplete"))); });
    EXPECT_NE(log.find("heif_decode_image"), std::string::npos) << log;
    log = Logged([&] { EXPECT_FALSE(RegisterHeif(registry, FakeHeif("old"))); });
    EXPECT_NE(log.find("HEIF: Old version"), std::string::npos) << log;
    EXPECT_TRUE(registry.Formats().empty());

    ASSERT_TRUE(RegisterHeif(registry, FakeHeif("complete")));
    // The upper-case name shows that the lookup ignores the case of the extension.
    for (const char* name : {"a.heic", "a.HEIF", "a.avif"})
    {
        ASSERT_NE(registry.FindByFileName(name), nullptr) << name;
        EXPECT_EQ(registry.FindByFileName(name)->description, "High Efficiency Image");
        EXPECT_EQ(registry.FindByFileName(name)->encoder, TPictureEncoder::None) << "no writer";
    }
    // Refers to an entry inside `registry`, which therefore has to stay alive and unchanged while
    // `heif` is in use.
    const TPictureFormatEntry& heif = *registry.FindByExtension("heic");
    // The fake's rows are wider than their pixels; its grey pixel has half alpha.
    const framework::TDecodedPicture picture = ReadRegisteredPicture(Write("a.heic", "FAKEHEIF"), heif);
    // The second row depends on the stride: if rows were taken as packed, pixel (0, 1) would be
    // read from the padding that ends row 0.
    const TPixels pixels = PixelsOf(picture.bitmap);
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    EXPECT_EQ(pixels.At(0, 0), PixelOf(255, 0, 0));
    EXPECT_EQ(pixels.At(2, 0), PixelOf(0, 0, 255));
    EXPECT_EQ(pixels.At(0, 1), PixelOf(128, 128, 128, 128)) << "premultiplied";
    EXPECT_EQ(pixels.At(2, 1), 0u);
    try
    {
        ReadRegisteredPicture(Write("b.heic", "not a picture"), heif);
        ADD_FAILURE() << "a file the library refuses raises";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Not a fake HEIF picture");
    }
}

TEST_F(RuntimeImageFormats, JpegGoesToGdiPlusWhileItIsThereElseToTheSystemDecoder)
{
    // One flat colour, 0xFF2050E0, survives JPEG compression almost unchanged, which allows the
    // narrow tolerances further down.
    framework::Bitmap bitmap(16, 8);
    for (int i = 0; i < 16 * 8; ++i)
        bitmap.Pixels()[i] = 0xFF2050E0;
    const std::string jpeg = Write("a.jpg", framework::EncodePicture(bitmap, framework::PictureFormat::Jpeg, 100));

    // The half with GDI+ switched off comes before the skip, so it runs on systems without GDI+
    // too. The switch is global and must be turned back before GdiPlusAvailable is asked.
    SetGdiPlusDisabledForTests(true);
    TPictureRegistry without = PictureRegistry();
    EXPECT_FALSE(RegisterGdiPlusJpeg(without));
    EXPECT_EQ(without.FindByExtension("jpg")->decoder, TPictureDecoder::System);
    SetGdiPlusDisabledForTests(false);

    if (!GdiPlusAvailable())
        GTEST_SKIP() << "no GDI+ on this system";
    TPictureRegistry registry = PictureRegistry();
    ASSERT_TRUE(RegisterGdiPlusJpeg(registry));
    for (const char* extension : {"jpg", "JPEG", "jpe", "jfif"})
    {
        EXPECT_EQ(registry.FindByExtension(extension)->decoder, TPictureDecoder::GdiPlus) << extension;
        // Taking over the reading must not lose the entry's encoder, or JPEG could no longer be
        // saved.
        EXPECT_EQ(registry.FindByExtension(extension)->encoder, TPictureEncoder::Jpeg) << "still written";
    }
    const TPixels pixels = PixelsOf(ReadRegisteredPicture(jpeg, *registry.FindByExtension("jpg")).bitmap);
    ASSERT_EQ(pixels.width, 16);
    ASSERT_EQ(pixels.height, 8);
    const uint32_t middle = pixels.At(8, 4);
    // Each channel has its own value, so swapped red and blue would show; the tolerance of 4
    // covers the loss of the compression.
    EXPECT_NEAR(Channel(middle, kRedShift), 0x20, 4);
    EXPECT_NEAR(Channel(middle, kGreenShift), 0x50, 4);
    EXPECT_NEAR(Channel(middle, kBlueShift), 0xE0, 4);
    try
    {
        ReadRegisteredPicture(Write("b.jpg", "no JPEG"), *registry.FindByExtension("jpg"));
        ADD_FAILURE() << "a damaged file raises";
    }
    catch (const std::exception& error)
    {
        // rfind with position 0 tests for a prefix. The number that follows the text is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Unknown error code: ", 0), 0u) << error.what();
    }
}

// libjpeg-turbo, started last, takes JPEG over from GDI+ and the system decoder alike.
TEST_F(RuntimeImageFormats, LibjpegTurboTakesJpegOverFromEveryEarlierReader)
{
    TPictureRegistry registry = PictureRegistry();
    // The result is ignored on purpose: whether or not GDI+ is there, the registration below must
    // end in the same state.
    RegisterGdiPlusJpeg(registry);
    ASSERT_TRUE(RegisterTurboJpeg(registry, (ProgramFolder() / "fake-turbojpeg" / "libturbojpeg.dll").string()));
    for (const char* extension : {"jpg", "jpeg", "jpe", "jfif"})
        EXPECT_EQ(registry.FindByExtension(extension)->decoder, TPictureDecoder::TurboJpeg) << extension;
    // Each comparison adds 0 or 1. FindByExtension gives a single entry, so a leftover JPEG entry
    // would go unnoticed without this count over the whole list.
    size_t served = 0;
    for (const TPictureFormatEntry& format : registry.Formats())
        served += format.description == "JPEG Files";
    EXPECT_EQ(served, 1u) << "every earlier JPEG reader is removed";
    const TPictureFormatEntry& jpeg = *registry.FindByExtension("jpg");
    EXPECT_EQ(jpeg.encoder, TPictureEncoder::Jpeg);
    const TPixels pixels = PixelsOf(ReadRegisteredPicture(Write("a.jpg", "FAKEJPEG"), jpeg).bitmap);
    ASSERT_EQ(pixels.width, 2);
    ASSERT_EQ(pixels.height, 1);
    EXPECT_EQ(pixels.At(0, 0), PixelOf(255, 0, 0));
    EXPECT_EQ(pixels.At(1, 0), PixelOf(0, 0, 255));
    try
    {
        ReadRegisteredPicture(Write("b.jpg", "damaged"), jpeg);
        ADD_FAILURE() << "a damaged file raises";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Not a JPEG file") << "the library's text";
    }
}

// One decoder as the system lists it: its class id in braces and upper case, and its file
// extensions as one string.
struct TReportedDecoder
{
    std::string clsid;
    std::string extensions;
};

// What the system's imaging component reports, asked here without the program's code.
std::vector<TReportedDecoder> ReportedDecoders()
{
    std::vector<TReportedDecoder> decoders;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // When the factory cannot be created the list stays empty, and the test that uses it stops at
    // its first ASSERT.
    IWICImagingFactory* factory = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return decoders;
    IEnumUnknown* components = nullptr;
    factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &components);
    IUnknown* component = nullptr;
    ULONG fetched = 0;
    // Asks for one component at a time; S_OK means one was delivered, anything else ends the loop.
    // `components` is still null if the enumerator could not be made. Each component comes with a
    // reference that the end of the loop body releases.
    while (components != nullptr && components->Next(1, &component, &fetched) == S_OK)
    {
        IWICBitmapCodecInfo* info = nullptr;
        if (SUCCEEDED(component->QueryInterface(IID_PPV_ARGS(&info))))
        {
            CLSID id{};
            info->GetCLSID(&id);
            // A GUID in braces has 38 characters, 39 with the closing zero, so it fits.
            wchar_t guid[40] = {};
            ::StringFromGUID2(id, guid, 40);
            wchar_t extensions[1024] = {};
            UINT length = 0;
            info->GetFileExtensions(1024, extensions, &length);
            TReportedDecoder decoder;
            // The ids are compared with the exclusion list by exact string equality, hence one
            // fixed case. Ids are plain ASCII, so narrowing each character loses nothing.
            for (const wchar_t* c = guid; *c != 0; ++c)
                decoder.clsid += static_cast<char>(::towupper(*c));
            for (const wchar_t* c = extensions; *c != 0; ++c)
                decoder.extensions += static_cast<char>(*c);
            decoders.push_back(decoder);
            info->Release();
        }
        component->Release();
    }
    if (components != nullptr)
        components->Release();
    // The last interface must be released before COM is shut down for the thread.
    factory->Release();
    ::CoUninitialize();
    return decoders;
}

TEST_F(RuntimeImageFormats, TheSystemsDecodersRegisterWithoutThoseOurReadersServe)
{
    const std::vector<TReportedDecoder> reported = ReportedDecoders();
    ASSERT_FALSE(reported.empty());
    TPictureRegistry registry = PictureRegistry();
    const bool registered = RegisterWicDecoders(registry);
    const std::string list = WicDecoderExtensions();
    const std::vector<std::string> excluded = WicExcludedDecoders(10, 0);
    // Built in the order the system reports its decoders, since it is compared with the program's
    // list as one string.
    std::string expected;
    std::ostringstream seen;
    for (const TReportedDecoder& decoder : reported)
    {
        seen << decoder.clsid << " " << decoder.extensions << "\n";
        if (std::find(excluded.begin(), excluded.end(), decoder.clsid) == excluded.end())
            expected += WicExtensionListPart(decoder.extensions);
    }
    EXPECT_EQ(list, expected) << seen.str();
    // The semicolon in front makes this a search for a whole extension: "apng;" contains "png;",
    // but ";apng;" does not contain ";png;".
    for (const char* served : {"png;", "bmp;", "jpg;", "gif;", "tif;", "ico;"})
        EXPECT_EQ((";" + list).find(std::string(";") + served), std::string::npos) << served << " in " << list;
    // Registration must report success exactly when at least one extension is left after the
    // exclusions. A system with none is valid, and the rest is then skipped.
    EXPECT_EQ(registered, !expected.empty());
    if (!registered)
        GTEST_SKIP() << "every decoder of this system is excluded:\n" << seen.str();
    // The text up to the first semicolon is one extension; looking it up shows that the listed
    // extensions really lead to the new entry.
    const std::string first = list.substr(0, list.find(';'));
    ASSERT_NE(registry.FindByExtension(first), nullptr);
    EXPECT_EQ(registry.FindByExtension(first)->decoder, TPictureDecoder::Wic);
    EXPECT_EQ(registry.FindByExtension(first)->description, "Windows Imaging Component");
    EXPECT_EQ(registry.FindByExtension("png")->decoder, TPictureDecoder::System) << "served before";
}

TEST_F(RuntimeImageFormats, OurWritersFilesReadBackThroughTheSystemDecoders)
{
    // Five pixels of three bytes are 15 bytes a row, which a BMP pads to 16, so a mistake in the
    // row padding would shift rows 1 and 2.
    TPixels pixels = TPixels::Blank(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.At(x, y) = PixelOf(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(80 * y), 200);
    // Decodes with the framework's decoder and not with a reader of ours, so that a mistake shared
    // by our writer and reader cannot hide.
    const auto decoded = [&](const std::string& bytes)
    { return PixelsOf(framework::DecodePicture(bytes.data(), bytes.size()).bitmap); };
    EXPECT_EQ(decoded(EncodeBmp(pixels)).data, pixels.data) << "24 bits";
    EXPECT_EQ(decoded(EncodeIco(pixels)).data, pixels.data) << "an icon";
    pixels.At(0, 0) = 0; // one clear pixel makes the bitmap 32 bits
    const TPixels transparentIcon = decoded(EncodeIco(pixels));
    // For the clear pixel alpha alone is compared, because the colour beneath it does not matter.
    EXPECT_EQ(transparentIcon.At(0, 0) >> 24, 0u);
    EXPECT_EQ(transparentIcon.At(4, 2), pixels.At(4, 2));
}

// An icon's images are read one at a time; the viewer steps through them.
TEST_F(RuntimeImageFormats, AnIconsImagesAreReadOneByOne)
{
    // In ascending order, so that a frame number is also the index of its expected width.
    const int sizes[] = {16, 32, 48};
    std::vector<TPixels> images;
    for (const int size : sizes)
        images.emplace_back(size, size, std::vector<uint32_t>(size * size, PixelOf(1, 2, 3)));
    const std::string file = Write("three.ico", EncodeIco(images));
    const TPictureFormatEntry& format = *PictureRegistry().FindByExtension("ico");
    for (unsigned frame = 0; frame < 3; ++frame)
    {
        TPictureReadOptions options;
        options.frame = frame;
        const framework::TDecodedPicture picture = ReadRegisteredPicture(file, format, options);
        EXPECT_EQ(picture.frameCount, 3u);
        EXPECT_EQ(picture.bitmap.Width(), sizes[frame]);
    }
    TPictureReadOptions beyond;
    // Frames count from 0, so 3 is the first that does not exist; it must raise an error and not
    // fall back to another image.
    beyond.frame = 3;
    EXPECT_THROW(ReadRegisteredPicture(file, format, beyond), framework::EPictureError);
    EXPECT_EQ(ReadPictureFile(file).bitmap.Width(), 48) << "without a frame, the largest";
}

} // namespace
} // namespace viewer
