// The tar writer's header blocks: number fields (octal, GNU base-256 from 8 GiB on), long-name
// groups and the fields of each entry kind, read back by our packer's tar reader.
#include "filesources/archives/TarHeader.h"
#include "filesources/archives/zipfamily/Tar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace filesources
{
namespace
{

std::string Field(const std::string& block, size_t offset, size_t width)
{
    return block.substr(offset, width);
}

TEST(TarHeader, SizeFieldsKeepEveryDigit)
{
    struct Case
    {
        uint64_t value;
        std::string expected;
    };
    const Case cases[] = {
        {0, std::string("00000000000\0", 12)},
        {5ull << 30, std::string("50000000000\0", 12)},
        {(1ull << 33) - 1, std::string("77777777777\0", 12)},
        {1ull << 33, std::string("\x80\0\0\0\0\0\0\x02\0\0\0\0", 12)},
        {0x0102030405060708ull, std::string("\x80\0\0\0\x01\x02\x03\x04\x05\x06\x07\x08", 12)},
    };
    for (const Case& c : cases)
    {
        unsigned char field[12];
        std::memset(field, 0xEE, sizeof(field));
        PutTarNumber(field, sizeof(field), c.value);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 12), c.expected) << c.value;
    }
}

// What our packer's reader makes of the blocks, with the data that follows.
zipfamily::TEntry ReadBack(const std::string& blocks)
{
    const std::string bytes = blocks + std::string(1024, '\0');
    zipfamily::TMemoryStream in(bytes.data(), bytes.size());
    zipfamily::TTarReader reader(in);
    zipfamily::TEntry entry;
    EXPECT_TRUE(reader.Next(entry));
    return entry;
}

TEST(TarHeader, EntriesCarryTheirKindNameAndLongNameGroups)
{
    std::string out;
    AppendTarHeader({"docs/", {}, 0, 1700000000, '5', true}, out);
    ASSERT_EQ(out.size(), 512u);
    EXPECT_EQ(Field(out, 0, 6), std::string("docs/\0", 6));
    EXPECT_EQ(Field(out, 100, 8), std::string("0000755\0", 8));
    EXPECT_EQ(Field(out, 124, 12), std::string("00000000000\0", 12));
    EXPECT_EQ(out[156], '5');
    EXPECT_EQ(Field(out, 257, 8), std::string("ustar  \0", 8));
    EXPECT_EQ(out[154], '\0');
    EXPECT_EQ(out[155], ' ');

    const std::string hundred(100, 'n');
    out.clear();
    AppendTarHeader({hundred, {}, 3, 0, '0', false}, out);
    EXPECT_EQ(out.size(), 512u) << "100 bytes fit the header";
    EXPECT_EQ(ReadBack(out).name, hundred);

    const std::string hundredOne(101, 'n');
    out.clear();
    AppendTarHeader({hundredOne, {}, 3, 0, '0', false}, out);
    ASSERT_EQ(out.size(), 3u * 512);
    EXPECT_EQ(out[156], 'L');
    EXPECT_EQ(Field(out, 124, 12), std::string("00000000146\0", 12));
    EXPECT_EQ(Field(out, 100, 8), std::string("0000000\0", 8));
    EXPECT_EQ(Field(out, 1024 + 100, 8), std::string("0000644\0", 8));
    EXPECT_EQ(ReadBack(out).name, hundredOne);

    const std::string long512(512, 'x');
    out.clear();
    AppendTarHeader({long512, {}, 0, 0, '0', false}, out);
    EXPECT_EQ(out.size(), 4u * 512) << "a group of three blocks, then the header";
    EXPECT_EQ(ReadBack(out).name, long512);

    const std::string target(150, 't');
    out.clear();
    AppendTarHeader({hundredOne + "/", target, 99, 0, '2', true}, out);
    ASSERT_EQ(out.size(), 5u * 512);
    EXPECT_EQ(out[156], 'K');
    EXPECT_EQ(out[2 * 512 + 156], 'L');
    EXPECT_EQ(out[4 * 512 + 156], '2');
    EXPECT_EQ(Field(out, 4 * 512 + 124, 12), std::string("00000000000\0", 12)) << "a link has no data";
    EXPECT_EQ(Field(out, 4 * 512 + 100, 8), std::string("0000755\0", 8));
    EXPECT_EQ(out.substr(512, target.size() + 1), target + '\0');
    EXPECT_EQ(ReadBack(out).name, hundredOne);
}

} // namespace
} // namespace filesources
