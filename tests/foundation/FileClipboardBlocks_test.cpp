/*
 * Checks the byte formats behind copying and dragging files without touching the real clipboard.
 * Percent encoding is run in both directions over the same table. TDragDropInfo builds the blocks
 * and TFileDropTarget parses them, so a list must survive the round trip. Header and AppendWide
 * then build blocks by hand, to show how the parser treats input that TDragDropInfo does not
 * write: gaps, missing nulls and bad offsets.
 */
#include "foundation/DragDropBlocks.h"
#include "foundation/FileClipboard.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation
{
namespace
{

TEST(PercentEncoding, EncodesAndDecodes)
{
    struct Case
    {
        std::string plain;
        std::string encoded;
    };
    const Case cases[] = {
        {"C:\\My Files\\a.txt", "C:%5cMy%20Files%5ca.txt"},
        {"azAZ09!$&'()*+,-./:;=_~@", "azAZ09!$&'()*+,-./:;=_~@"},
        {"50%", "50%25"},
        {"\xC3\xA4", "%c3%a4"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PercentEncode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(PercentDecode(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(PercentDecode("%41%42"), "AB");
    EXPECT_EQ(PercentDecode("%4a%4A"), "JJ");
    EXPECT_EQ(PercentDecode("ab%4"), "ab%4") << "a % among the last two characters stays";
    EXPECT_EQ(PercentDecode("ab%"), "ab%");
    // The "%" stands before the last two characters here, so it has to start an escape, and a
    // digit that is not hexadecimal throws instead of being kept as text.
    EXPECT_THROW(PercentDecode("%G1x"), rtl::EConvertError);
    EXPECT_THROW(PercentDecode("a%1zb"), rtl::EConvertError);
}

// Makes a zeroed header with the list's offset in little-endian order at byte 0 and the wide flag
// at byte 16. Two bytes of the offset are written, so it can be at most 0xFFFF.
std::vector<uint8_t> Header(uint32_t offset, bool wide)
{
    std::vector<uint8_t> block(kDropFilesHeaderSize, 0);
    block[0] = static_cast<uint8_t>(offset);
    block[1] = static_cast<uint8_t>(offset >> 8);
    block[16] = wide ? 1 : 0;
    return block;
}

void AppendWide(std::vector<uint8_t>& block, std::u16string_view text)
{
    for (const char16_t unit : text)
    {
        block.push_back(static_cast<uint8_t>(unit));
        block.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

TEST(DragDropBlocks, FileListRoundTripsAndForeignListsAreReadWithinTheirBounds)
{
    TDragDropInfo info(kDropEffectMove);
    info.Add("C:\\one.txt");
    info.Add("C:\\f\xC3\xBCr\\two");
    const std::vector<uint8_t> block = info.MakeHDropBlock();
    EXPECT_EQ(block[0], 20);
    EXPECT_EQ(block[16], 1) << "wide";
    // Both names are 10 UTF-16 units, the two-byte "ü" counting as one, plus a null each: 20 + 22
    // + 22 + 2 for the closing null = 66 bytes.
    EXPECT_EQ(block.size(), 20u + 2 * (10 + 1) + 2 * (10 + 1) + 2);
    EXPECT_EQ(TFileDropTarget::FileNamesFromHDrop(block), info.Files());
    EXPECT_EQ(info.MakeDropEffectBlock(), (std::vector<uint8_t>{2, 0, 0, 0}));
    // This block holds a single name, 10 units and its null, although two were added.
    EXPECT_EQ(info.MakeFileNameWBlock().size(), 2u * 11);

    // An ANSI list of another writer, its offset past a gap, and the last name without its nulls.
    std::vector<uint8_t> ansi = Header(24, false);
    // Fills bytes 20 to 23 with junk, which would end up in the first name if the parser assumed
    // that the list follows the header directly.
    ansi.resize(24, 0xEE);
    for (const char c : std::string("a.txt"))
        ansi.push_back(static_cast<uint8_t>(c));
    ansi.push_back(0);
    for (const char c : std::string("b"))
        ansi.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(TFileDropTarget::FileNamesFromHDrop(ansi), (std::vector<std::string>{"a.txt", "b"}));

    std::vector<uint8_t> wide = Header(20, true);
    AppendWide(wide, u"x");
    wide.push_back('y'); // half a unit at the end
    EXPECT_EQ(TFileDropTarget::FileNamesFromHDrop(wide), (std::vector<std::string>{"x"}));

    EXPECT_TRUE(TFileDropTarget::FileNamesFromHDrop(Header(0xFFFF, true)).empty()) << "offset past the end";
    EXPECT_TRUE(TFileDropTarget::FileNamesFromHDrop(Header(20, true)).empty()) << "no list at all";
    const std::vector<uint8_t> shortBlock(10, 0);
    EXPECT_TRUE(TFileDropTarget::FileNamesFromHDrop(shortBlock).empty()) << "shorter than its header";
}

} // namespace
} // namespace foundation
