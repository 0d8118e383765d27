/*
 * Feeds hand-made reparse buffers to the parser and the classifier and checks the junction builder
 * against fixed bytes. The Put helpers write single fields, SymlinkBuffer and WslBuffer assemble
 * whole buffers from them, and most damaged cases are such a buffer with a field changed or its
 * end cut off.
 */
#include "foundation/ReparseBuffer.h"

#include <gtest/gtest.h>

namespace
{

using foundation::ParseReparseBuffer;
using foundation::ReparseTarget;

// Little-endian store that first grows the buffer with zeros if needed. It doesn't shrink
// anything, so the same call appends a field or patches one in the middle, as Changed does.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    Put16(b, at, static_cast<uint16_t>(v));
    Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// A symbolic-link buffer: header, offsets, flags, then the substitute and print names.
std::vector<uint8_t> SymlinkBuffer(std::u16string_view substitute, std::u16string_view print)
{
    std::vector<uint8_t> b;
    Put32(b, 0, foundation::kReparseTagSymlink);
    const size_t names = 2 * (substitute.size() + print.size());
    // The data length counts from byte 8: four 16-bit name fields and the 32-bit flags make 12
    // bytes, then come the names.
    Put16(b, 4, static_cast<uint16_t>(12 + names));
    Put16(b, 6, 0);
    // The print name lies first, so the substitute name starts at its byte length, not at 0. A
    // parser that ignored the offset would read the print name instead.
    Put16(b, 8, static_cast<uint16_t>(2 * print.size()));
    Put16(b, 10, static_cast<uint16_t>(2 * substitute.size()));
    Put16(b, 12, 0);
    Put16(b, 14, static_cast<uint16_t>(2 * print.size()));
    Put32(b, 16, 1);
    size_t at = 20;
    for (char16_t c : print)
        Put16(b, (at += 2) - 2, c);
    for (char16_t c : substitute)
        Put16(b, (at += 2) - 2, c);
    return b;
}

// `dataLength` is given apart from the target so that a case can state a wrong one. It fits when
// it is 4, for the value at byte 8, plus the bytes of the target.
std::vector<uint8_t> WslBuffer(std::string_view target, uint16_t dataLength)
{
    std::vector<uint8_t> b;
    Put32(b, 0, foundation::kReparseTagWslSymlink);
    Put16(b, 4, dataLength);
    Put16(b, 6, 0);
    Put32(b, 8, 2);
    b.insert(b.end(), target.begin(), target.end());
    return b;
}

TEST(ReparseBuffer, JunctionBufferHasTheSystemLayoutAndParsesBack)
{
    const std::vector<uint8_t> buffer = foundation::BuildJunctionBuffer(u"\\\\?\\C:\\Data");
    const std::u16string substitute = u"\\??\\C:\\Data";
    const size_t n = substitute.size();
    // For 11 characters: 8 bytes of header, 8 of name fields, 22 of name and two 16-bit
    // terminators make 42, and the data length in the header is 42 - 8 = 34.
    ASSERT_EQ(buffer.size(), 2 * n + 20);
    const uint8_t header[] = {0x03,
                              0x00,
                              0x00,
                              0xA0,
                              static_cast<uint8_t>(2 * n + 12),
                              0,
                              0,
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(2 * n),
                              0,
                              static_cast<uint8_t>(2 * n + 2),
                              0,
                              0,
                              0};
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), buffer.begin()));
    EXPECT_EQ(buffer[16], '\\');
    EXPECT_EQ(buffer[18], '?');
    EXPECT_EQ(buffer[buffer.size() - 4], 0);

    ReparseTarget target;
    ASSERT_TRUE(ParseReparseBuffer(buffer.data(), buffer.size(), target));
    EXPECT_EQ(target.tag, foundation::kReparseTagMountPoint);
    EXPECT_EQ(target.name, substitute);
    EXPECT_EQ(foundation::StripNtPrefix(target.name), u"C:\\Data");

    EXPECT_TRUE(foundation::BuildJunctionBuffer(std::u16string(8200, u'a')).empty()) << "beyond 16 KiB";
}

TEST(ReparseBuffer, SymlinkAndWslTargets)
{
    const std::vector<uint8_t> symlink = SymlinkBuffer(u"\\??\\UNC\\server\\share", u"\\\\server\\share");
    ReparseTarget target;
    ASSERT_TRUE(ParseReparseBuffer(symlink.data(), symlink.size(), target));
    EXPECT_EQ(target.name, u"\\??\\UNC\\server\\share");
    EXPECT_EQ(foundation::StripNtPrefix(target.name), u"\\\\server\\share");

    const std::vector<uint8_t> wsl = WslBuffer("/mnt/c/x", 4 + 8);
    ASSERT_TRUE(ParseReparseBuffer(wsl.data(), wsl.size(), target));
    EXPECT_EQ(target.utf8Name, "/mnt/c/x");

    // A tag without a known name layout still parses. `target` holds the WSL name from the call
    // before, so this also checks that old names are cleared.
    std::vector<uint8_t> other(8, 0);
    Put32(other, 0, 0x8000001B);
    ASSERT_TRUE(ParseReparseBuffer(other.data(), other.size(), target));
    EXPECT_TRUE(target.name.empty() && target.utf8Name.empty());
}

struct DamagedCase
{
    const char* name;
    std::vector<uint8_t> buffer;
};

class ReparseBufferDamaged : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(ReparseBufferDamaged, IsRejected)
{
    const std::vector<uint8_t>& b = GetParam().buffer;
    ReparseTarget target;
    EXPECT_FALSE(ParseReparseBuffer(b.data(), b.size(), target));
}

std::vector<uint8_t> Changed(std::vector<uint8_t> b, size_t at, uint16_t value)
{
    Put16(b, at, value);
    return b;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> b, size_t size)
{
    b.resize(size);
    return b;
}

// Must stay above kDamagedCases: these objects are initialised in the order they are written, and
// the table copies this buffer while it is being built.
const std::vector<uint8_t> kSymlink = SymlinkBuffer(u"\\??\\C:\\t", u"C:\\t");

// In SymlinkWithoutFlags the cut to 16 bytes and the data length of 8 agree, so just the flags are
// missing. kSymlink has 24 bytes of names, well below the 200 and 400 used here.
const DamagedCase kDamagedCases[] = {
    {"Empty", {}},
    {"ShortHeader", Truncated(kSymlink, 7)},
    {"DataLengthBeyondBuffer", Truncated(kSymlink, kSymlink.size() - 1)},
    {"NameOffsetBeyondData", Changed(kSymlink, 8, 200)},
    {"NameLengthBeyondData", Changed(kSymlink, 10, 400)},
    {"OddNameLength", Changed(kSymlink, 10, 3)},
    {"SymlinkWithoutFlags", Changed(Truncated(kSymlink, 16), 4, 8)},
    {"WslLengthBelowVersion", WslBuffer("", 2)},
    {"WslLengthBeyondBuffer", WslBuffer("/x", 100)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReparseBufferDamaged, testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bit 0x20000000 marks a tag as a name surrogate: 0xA0000099 has it, 0x9000001A and 0x80000013
// don't. Without it the file counts as plain even when its length lies; with it, data that yields
// no name is damaged.
TEST(ReparseBuffer, OnlyNameSurrogatesAreLinksToFollow)
{
    using foundation::ClassifyReparseBuffer;
    using foundation::ReparseKind;
    const auto withTag = [](uint32_t tag, size_t dataLength)
    {
        std::vector<uint8_t> b(8 + dataLength, 0x5A);
        Put32(b, 0, tag);
        Put16(b, 4, static_cast<uint16_t>(dataLength));
        Put16(b, 6, 0);
        return b;
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> buffer;
        ReparseKind kind;
    } const cases[] = {
        {"Symlink", kSymlink, ReparseKind::Link},
        {"Junction", foundation::BuildJunctionBuffer(u"C:\\target"), ReparseKind::Link},
        {"Wsl", WslBuffer("/mnt/c/x", 4 + 8), ReparseKind::Link},
        {"CloudPlaceholder", withTag(0x9000001A, 40), ReparseKind::PlainFile},
        {"Deduplicated", withTag(0x80000013, 24), ReparseKind::PlainFile},
        {"CloudWithLyingLength", Truncated(withTag(0x9000101A, 40), 20), ReparseKind::PlainFile},
        {"DamagedSymlink", Changed(kSymlink, 10, 400), ReparseKind::Damaged},
        {"SurrogateWithoutName", withTag(0xA0000099, 0), ReparseKind::Damaged},
        {"ShortHeader", Truncated(kSymlink, 7), ReparseKind::Damaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyReparseBuffer(c.buffer.data(), c.buffer.size()), c.kind) << c.name;
    EXPECT_EQ(ClassifyReparseBuffer(nullptr, 0), ReparseKind::Damaged);
}

// 0x400 is the reparse-point bit and 0x10 the directory bit. -1, the value of
// INVALID_FILE_ATTRIBUTES, has both set and so needs its own refusal.
TEST(ReparseBuffer, FolderLinkAttributeNeedsBothBits)
{
    EXPECT_TRUE(foundation::IsFolderLinkAttr(0x410));
    EXPECT_FALSE(foundation::IsFolderLinkAttr(0x400));
    EXPECT_FALSE(foundation::IsFolderLinkAttr(0x10));
    EXPECT_FALSE(foundation::IsFolderLinkAttr(-1));
}

} // namespace
