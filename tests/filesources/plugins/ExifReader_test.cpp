/*
 * Checks the EXIF reader and the module on top of it against photos whose bytes the tests mostly
 * build themselves. ExifFile collects directory entries, Tiff lays them out with computed offsets,
 * Jpeg wraps the block in segments, and Load hands the result to the reader. Entries are written
 * in the order they were added, not sorted by tag, and several tests use that to see where reading
 * stopped. Damage is done by patching or cutting finished bytes at fixed positions, so a change to
 * the layout in Wrap or Tiff moves those positions too.
 */
#include "filesources/plugins/ExifReader.h"
#include "filesources/plugins/ExifWdx.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace filesources
{
namespace
{

// A JPEG with an EXIF block built field by field: the first directory, the EXIF sub-directory (its
// pointer added when it has entries) and the texts too long for an entry after them.
class ExifFile
{
public:
    // The byte order applies to the TIFF block only; the JPEG segment lengths are big-endian
    // either way.
    explicit ExifFile(bool bigEndian)
        : m_big(bigEndian)
    {
    }

    // `ifd` is 0 for the first directory and 1 for the EXIF sub-directory; it indexes m_items
    // directly, so no other number fits. Type 3 is TIFF's 16-bit value, type 4 its 32-bit one and
    // type 2 its text.
    void Short(int ifd, uint16_t tag, uint16_t value) { Add(ifd, tag, 3, 1, Bytes16(value), {}); }
    void Long(int ifd, uint16_t tag, uint32_t value) { Add(ifd, tag, 4, 1, Bytes32(value), {}); }
    // The count includes the NUL unless `count` says otherwise.
    void Text(int ifd, uint16_t tag, std::string text, int64_t count = -1)
    {
        // By default "EOS R5" gets a count of 7, its six characters and the NUL. An explicit 4 for
        // "Sony" declares a text without one.
        const uint32_t n = count < 0 ? static_cast<uint32_t>(text.size() + 1) : static_cast<uint32_t>(count);
        if (n <= 4)
        {
            // TIFF keeps a value of up to four bytes in the entry itself, where the offset would
            // be. The zero fill supplies the NUL and the padding: "A7" with count 3 becomes 'A',
            // '7', 0, 0.
            std::array<uint8_t, 4> raw{};
            std::copy(text.begin(), text.begin() + std::min<size_t>(text.size(), 4), raw.begin());
            Add(ifd, tag, 2, n, raw, {});
        }
        else
            Add(ifd, tag, 2, n, {}, text + '\0');
    }
    // An entry whose offset points wherever the test says.
    void Raw(int ifd, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        // With no data attached, Tiff writes `value` unchanged, so the entry can promise text that
        // lies nowhere in the block.
        Add(ifd, tag, type, count, Bytes32(value), {});
    }

    std::vector<uint8_t> Tiff() const
    {
        // Works on a copy because the pointer entry is added below; the collected items stay as
        // they were and the block can be built again.
        std::vector<Item> ifd0 = m_items[0];
        // Both directory sizes must be known before a byte is written, since entries hold offsets
        // from the start of the block. One entry plus the pointer gives 2 + 12 * 2 + 4 = 30, which
        // puts the sub-directory at 38, after the 8-byte header.
        const size_t ifd0Size = 2 + 12 * (ifd0.size() + (m_items[1].empty() ? 0 : 1)) + 4;
        const uint32_t exifOffset = static_cast<uint32_t>(8 + ifd0Size);
        if (!m_items[1].empty())
            ifd0.push_back({34665, 4, 1, Bytes32(exifOffset), {}});
        const size_t exifSize = m_items[1].empty() ? 0 : 2 + 12 * m_items[1].size() + 4;
        // Long texts start behind both directories. Without a sub-directory exifSize is 0 and they
        // follow the first directory directly.
        uint32_t dataOffset = static_cast<uint32_t>(exifOffset + exifSize);
        std::vector<uint8_t> out = {m_big ? uint8_t('M') : uint8_t('I'), m_big ? uint8_t('M') : uint8_t('I')};
        Append(out, Bytes16(42), 2);
        // The first directory sits right behind the 8-byte header, counted from the byte-order
        // mark and not from the start of the JPEG.
        Append(out, Bytes32(8), 4);
        std::vector<uint8_t> data;
        const std::vector<Item>* directories[] = {&ifd0, &m_items[1]};
        for (const std::vector<Item>* items : directories)
        {
            if (items->empty())
                continue;
            Append(out, Bytes16(static_cast<uint16_t>(items->size())), 2);
            for (const Item& item : *items)
            {
                Append(out, Bytes16(item.tag), 2);
                Append(out, Bytes16(item.type), 2);
                Append(out, Bytes32(item.count), 4);
                // Text stores long strings with a NUL appended, so their data is never empty;
                // empty data therefore means the value is in `raw`.
                if (item.data.empty())
                    Append(out, item.raw, 4);
                else
                {
                    // The offset has to be taken before the text is added to `data`. After "Canon
                    // Inc." with its 11 bytes, the next text lies 11 bytes further on, with no
                    // padding between them.
                    Append(out, Bytes32(dataOffset + static_cast<uint32_t>(data.size())), 4);
                    data.insert(data.end(), item.data.begin(), item.data.end());
                }
            }
            // A next-directory offset of zero ends the chain.
            Append(out, Bytes32(0), 4);
        }
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

    // SOI, an APP0 segment, the APP1 segment with the block, then end of image.
    std::vector<uint8_t> Jpeg() const { return Wrap(std::vector<uint8_t>{'E', 'x', 'i', 'f', 0, 0}, Tiff()); }

    // Ten bytes precede the APP1 marker, and marker and length take four more. The identifier thus
    // starts at byte 14 and, after the six bytes of "Exif\0\0", the TIFF block at byte 20.
    static std::vector<uint8_t> Wrap(std::vector<uint8_t> app1, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
        app1.insert(app1.end(), body.begin(), body.end());
        // A segment length counts its own two bytes but not the marker. It has 16 bits, so
        // identifier and body together may take at most 65533 bytes.
        const size_t length = app1.size() + 2;
        out.insert(out.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
        out.insert(out.end(), app1.begin(), app1.end());
        out.insert(out.end(), {0xFF, 0xD9});
        return out;
    }

private:
    // `count` is in units of the type, which for texts means bytes. `raw` is already in the file's
    // byte order and is written only when `data` is empty.
    struct Item
    {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        std::array<uint8_t, 4> raw;
        std::string data;
    };

    void Add(int ifd, uint16_t tag, uint16_t type, uint32_t count, std::array<uint8_t, 4> raw, std::string data)
    {
        m_items[static_cast<size_t>(ifd)].push_back({tag, type, count, raw, std::move(data)});
    }
    std::array<uint8_t, 4> Bytes16(uint16_t v) const
    {
        // The value stands at the front of the four bytes in both orders, as a 16-bit value does
        // in an entry: 640 gives 02 80 00 00 or 80 02 00 00. Callers that need only the number
        // append the first two bytes.
        return m_big ? std::array<uint8_t, 4>{uint8_t(v >> 8), uint8_t(v), 0, 0}
                     : std::array<uint8_t, 4>{uint8_t(v), uint8_t(v >> 8), 0, 0};
    }
    std::array<uint8_t, 4> Bytes32(uint32_t v) const
    {
        return m_big ? std::array<uint8_t, 4>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}
                     : std::array<uint8_t, 4>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    template <class Bytes> static void Append(std::vector<uint8_t>& out, const Bytes& bytes, size_t count)
    {
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    }
    static void Append(std::vector<uint8_t>& out, const std::array<uint8_t, 4>& bytes, size_t count)
    {
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    }

    bool m_big;
    std::array<std::vector<Item>, 2> m_items;
};

// The loop over cut files also comes through here with an empty vector, so the reader has to cope
// with a size of 0.
bool Load(TExifReader& reader, const std::vector<uint8_t>& bytes)
{
    return reader.LoadFromBytes(bytes.data(), bytes.size());
}

TEST(ExifReader, ReadsBothByteOrdersAndEveryValue)
{
    for (const bool big : {false, true})
    {
        ExifFile file(big);
        // Width goes in as a 16-bit value and height as a 32-bit one, so both widths are decoded
        // in each byte order.
        file.Short(0, 256, 640);
        file.Long(0, 257, 480);
        file.Text(0, 271, "Canon Inc.");
        file.Text(0, 272, "EOS R5");
        file.Short(0, 274, 6);
        file.Text(1, 36867, "2024:03:05 10:20:30");
        file.Long(1, 40962, 9999); // the first directory's width stays
        TExifReader reader;
        ASSERT_TRUE(Load(reader, file.Jpeg())) << big;
        EXPECT_EQ(reader.Width(), 640u);
        EXPECT_EQ(reader.Height(), 480u);
        EXPECT_EQ(reader.Maker(), "Canon Inc.");
        EXPECT_EQ(reader.Model(), "EOS R5");
        EXPECT_EQ(reader.Orientation(), 6);
        // A TDateTime counts days with the time of day as the fraction, so date and time are
        // simply added.
        EXPECT_DOUBLE_EQ(reader.DateTimeOriginal(), rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 20, 30, 0));
    }
}

// Photos as ImageMagick makes them and Debian's exiftool tags them, each orientation, none, and one whose
// block is cut short.
TEST(ExifReader, TheOrientationsExiftoolWrites)
{
    if (std::system("command -v exiftool >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) or ImageMagick is missing";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen-exif-orientation";
    std::filesystem::create_directories(folder);
    const std::string base = (folder / "base.jpg").string();
    ASSERT_EQ(std::system(("convert -size 8x4 xc:red '" + base + "'").c_str()), 0);
    // One reader serves all the files, so a value left over from an earlier load would show up in
    // the checks after a failed one.
    TExifReader reader;
    EXPECT_FALSE(reader.LoadFromFile(base)) << "no EXIF block";
    EXPECT_EQ(reader.Orientation(), 0);
    std::string six;
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const std::string file = (folder / ("o" + std::to_string(orientation) + ".jpg")).string();
        // Every copy starts from the untagged base. Overwriting matters when an earlier run ended
        // at an ASSERT and left the folder behind.
        std::filesystem::copy_file(base, file, std::filesystem::copy_options::overwrite_existing);
        // The # after the tag name makes exiftool take the number itself instead of a description
        // of the orientation.
        const std::string tag =
            "exiftool -q -overwrite_original -Orientation#=" + std::to_string(orientation) + " '" + file + "'";
        ASSERT_EQ(std::system(tag.c_str()), 0) << tag;
        ASSERT_TRUE(reader.LoadFromFile(file)) << orientation;
        EXPECT_EQ(reader.Orientation(), orientation);
        if (orientation == 6)
            six = file;
    }
    std::ifstream in(six, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The identifier is searched for because its position depends on the segments the tools wrote.
    // The cut keeps 14 bytes from there: six of identifier and eight of TIFF header.
    const size_t exif = bytes.find("Exif");
    ASSERT_NE(exif, std::string::npos);
    const std::string cut = (folder / "cut.jpg").string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, exif + 14); // the header without its entries
    EXPECT_FALSE(reader.LoadFromFile(cut));
    // The load before this one gave 8, so 0 shows that a failed load clears the old value.
    EXPECT_EQ(reader.Orientation(), 0);
    std::filesystem::remove_all(folder);
}

TEST(ExifReader, SizesAsThirtyTwoBitValuesAndFromTheExifDirectory)
{
    ExifFile wide(true);
    // 70000 is 0x11170; read as 16 bits it would come out as 4464.
    wide.Long(0, 256, 70000);
    wide.Long(0, 257, 4000);
    TExifReader reader;
    ASSERT_TRUE(Load(reader, wide.Jpeg()));
    EXPECT_EQ(reader.Width(), 70000u); // not its low 16 bits
    EXPECT_EQ(reader.Height(), 4000u);

    // The first directory has no size here, so the values of the sub-directory count, again one in
    // each width.
    ExifFile pixels(false);
    pixels.Short(0, 274, 1);
    pixels.Long(1, 40962, 3000);
    pixels.Short(1, 40963, 2000);
    ASSERT_TRUE(Load(reader, pixels.Jpeg()));
    EXPECT_EQ(reader.Width(), 3000u);
    EXPECT_EQ(reader.Height(), 2000u);
    EXPECT_TRUE(reader.Maker().empty());
}

TEST(ExifReader, ShortTextsLiveInTheEntry)
{
    ExifFile file(false);
    file.Text(0, 271, "Sony", 4); // four bytes, no NUL
    file.Text(0, 272, "A7", 3);
    TExifReader reader;
    ASSERT_TRUE(Load(reader, file.Jpeg()));
    EXPECT_EQ(reader.Maker(), "Sony");
    EXPECT_EQ(reader.Model(), "A7");
}

TEST(ExifReader, DamagedOrForeignInputGivesEmptyValuesOrKeepsWhatCameBefore)
{
    TExifReader reader;
    ExifFile good(false);
    good.Short(0, 256, 640);
    // This file has 48 bytes: the TIFF block starts at 20, its entry count at 28 and the only
    // entry at 30. The positions used below follow from that.
    const std::vector<uint8_t> jpeg = good.Jpeg();

    // Not a JPEG at all.
    std::vector<uint8_t> noStart(jpeg.begin() + 2, jpeg.end());
    EXPECT_FALSE(Load(reader, noStart));
    EXPECT_EQ(reader.Width(), 0u);
    // XMP in the first APP1 ends the search.
    const std::string xmpId = "http://ns.adobe.com/xap/1.0/";
    std::vector<uint8_t> xmp = ExifFile::Wrap(std::vector<uint8_t>(xmpId.begin(), xmpId.end()), {0});
    // The two calls drop the end-of-image marker, which would otherwise end the search before the
    // segment appended next.
    xmp.pop_back();
    xmp.pop_back();
    // Skipping ten bytes leaves out the start marker and APP0, so the appended part begins with
    // the APP1 marker.
    xmp.insert(xmp.end(), jpeg.begin() + 10, jpeg.end()); // a good EXIF segment after it
    EXPECT_FALSE(Load(reader, xmp));
    EXPECT_EQ(reader.Width(), 0u);
    // An unknown byte order, a wrong magic number, a cut file, a segment length below 2.
    std::vector<uint8_t> order = jpeg;
    // Byte 20 is the first letter of the byte-order mark; byte 22, changed below, is the low byte
    // of the number 42.
    order[20] = 'X';
    EXPECT_FALSE(Load(reader, order));
    std::vector<uint8_t> magic = jpeg;
    magic[22] = 43;
    EXPECT_FALSE(Load(reader, magic));
    // Runs over every length from 0 to 45, short of the end marker. From 42 on the width counts
    // although the segment is shorter than its length says.
    for (size_t size = 0; size < jpeg.size() - 2; ++size)
    {
        Load(reader, std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + size));
        EXPECT_EQ(reader.Width(), size >= 42 ? 640u : 0u) << size; // its entry ends at byte 42
    }
    const std::vector<uint8_t> zeroLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xE0, 0x00, 0x01};
    EXPECT_FALSE(Load(reader, zeroLength));
    // No APP1 before the end of the image.
    EXPECT_FALSE(Load(reader, {0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xE1}));

    // Offsets past the loaded bytes: the first directory, then a text after a value was read.
    ExifFile farText(true);
    // The order of the three entries is the point: the width before the bad text is kept, the
    // height after it is not read, and the load still succeeds.
    farText.Short(0, 256, 800);
    farText.Raw(0, 271, 2, 20, 0x7FFFFFF0);
    farText.Short(0, 257, 600);
    ASSERT_TRUE(Load(reader, farText.Jpeg()));
    EXPECT_EQ(reader.Width(), 800u);
    EXPECT_TRUE(reader.Maker().empty());
    EXPECT_EQ(reader.Height(), 0u);
    ExifFile farCount(false);
    // The offset 8 is valid, but 8 + 0xFFFFFFFF wraps to 7 in 32 bits, so a bounds check on such a
    // sum would let the entry pass.
    farCount.Raw(0, 272, 2, 0xFFFFFFFF, 8);
    EXPECT_TRUE(Load(reader, farCount.Jpeg()));
    EXPECT_TRUE(reader.Model().empty());
    ExifFile farDirectory(false);
    farDirectory.Short(0, 256, 1);
    farDirectory.Long(1, 40963, 5);
    // Tiff computes the pointer itself, so it can only be spoilt afterwards. The index adds up to
    // 50: the start and APP0, marker and length, identifier, TIFF header, entry count, the width's
    // entry, and eight bytes into the pointer's entry. Changing its lowest and highest byte turns
    // 38 into 0x7F0000F0.
    std::vector<uint8_t> bytes = farDirectory.Jpeg();
    // The sub-directory's offset is the last entry's value of the first directory.
    bytes[10 + 4 + 6 + 8 + 2 + 12 + 8] = 0xF0;
    bytes[10 + 4 + 6 + 8 + 2 + 12 + 11] = 0x7F;
    EXPECT_TRUE(Load(reader, bytes));
    EXPECT_EQ(reader.Width(), 1u);
    EXPECT_EQ(reader.Height(), 0u);
}

TEST(ExifReader, AnImpossibleDateIsLeftEmpty)
{
    ExifFile file(false);
    file.Text(0, 271, "Nikon");
    // The text has the right form and length, only month and day are out of range.
    file.Text(1, 36867, "2024:13:40 10:20:30");
    file.Long(1, 40963, 1200);
    TExifReader reader;
    EXPECT_TRUE(Load(reader, file.Jpeg()));
    EXPECT_EQ(reader.DateTimeOriginal(), 0);
    EXPECT_EQ(reader.Maker(), "Nikon");
    EXPECT_EQ(reader.Height(), 0u); // after the date: the reading ended there
    // One text without a time, one with the letter O for a zero, one with hour 25 and one with a
    // day February does not have.
    for (const char* text : {"2024:03:05", "2024:03:05 10:2O:30", "2024:03:05 25:00:00", "2024:02:30 10:00:00"})
    {
        ExifFile other(false);
        other.Text(1, 36867, text);
        other.Short(0, 274, 3);
        EXPECT_TRUE(Load(reader, other.Jpeg()));
        EXPECT_EQ(reader.DateTimeOriginal(), 0) << text;
    }
}

// Gives each test a folder named after it, so tests never meet each other's files.
class ExifFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("exif-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // does not fail the test.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. An existing file is replaced.
        std::ofstream(m_folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (m_folder / name).string();
    }
    std::filesystem::path m_folder;
};

TEST_F(ExifFiles, TheModuleReadsEachFileOnceAndNoFurtherThanItsCap)
{
    ExifFile file(false);
    file.Short(0, 256, 1024);
    file.Text(0, 272, "Pixel 8");
    file.Text(1, 36867, "2023:12:31 23:59:58");
    const std::string photo = Write("photo.jpg", file.Jpeg());
    TExifWdx exif;
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Width", "", 0), TVariant(int64_t{1024}));
    EXPECT_EQ(exif.CallContentGetValue(photo, "Width", "", 0), "1024");
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Camera model", "", 0), TVariant(std::string("Pixel 8")));
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Manufacturer", "", 0), TVariant());
    EXPECT_EQ(exif.CallContentGetValue(photo, "Manufacturer", "", 0), "");
    // The photo has no height entry; that must come out as an empty value, not as the number 0.
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Height", "", 0), TVariant());
    const rtl::TDateTime taken = rtl::EncodeDate(2023, 12, 31) + rtl::EncodeTime(23, 59, 58, 0);
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Date taken", "", 0), TVariant(TVariantDate{taken}));
    EXPECT_EQ(exif.CallContentGetValue(photo, "Date taken", "", 0), rtl::FormatDateTime("c", taken));
    // Same name: the values read before, even after the file changed.
    Write("photo.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
    EXPECT_EQ(exif.CallContentGetValueV(photo, "Width", "", 0), TVariant(int64_t{1024}));
    // A new name has to cause a new read, and the 1024 of the photo must not carry over. Asking
    // twice covers the repeated request for a file that gave nothing.
    const std::string other = Write("other.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
    EXPECT_EQ(exif.CallContentGetValueV(other, "Width", "", 0), TVariant());
    EXPECT_EQ(exif.CallContentGetValueV(other, "Width", "", 0), TVariant());

    // The block behind 196608 bytes of other segments is never reached.
    std::vector<uint8_t> padded = {0xFF, 0xD8};
    // Each segment takes 60004 bytes with its marker. Three would end at 180014, still within the
    // 196608 bytes; the fourth moves the block to 240018.
    for (int i = 0; i < 4; ++i)
    {
        padded.insert(padded.end(), {0xFF, 0xE2, 0xEA, 0x62}); // 60002 bytes
        padded.resize(padded.size() + 60000, 0);
    }
    const std::vector<uint8_t> jpeg = file.Jpeg();
    // The start marker is left out because `padded` already has its own.
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    TExifReader reader;
    EXPECT_FALSE(reader.LoadFromFile(Write("padded.jpg", padded)));
    EXPECT_EQ(reader.Width(), 0u);
    EXPECT_FALSE(reader.LoadFromFile((m_folder / "missing.jpg").string()));
}

} // namespace
} // namespace filesources
