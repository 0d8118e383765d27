#include "foundation/PinyinMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace foundation;

namespace
{

class PinyinMatchTest : public testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove(m_fixture, ignored);
        LoadPinyinTable("pinyin.tbl");
    }

    // A table whose only entry is U+4E00 with the initials 'a' and 'q', `size` bytes long.
    std::string WriteFixture(size_t size)
    {
        std::string bytes(size, '\0');
        if (size >= 2)
        {
            const unsigned entry = 1 | (17 << 5);
            bytes[0] = static_cast<char>(entry & 0xFF);
            bytes[1] = static_cast<char>(entry >> 8);
        }
        std::ofstream(m_fixture, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return m_fixture.string();
    }

    // A name of its own: test processes of other builds share the temporary folder.
    std::filesystem::path m_fixture = std::filesystem::temp_directory_path() /
                                      ("ravlen-pinyin-fixture-" + std::to_string(std::random_device()()) + ".tbl");
};

TEST_F(PinyinMatchTest, ReadsTheShippedTable)
{
    ASSERT_TRUE(LoadPinyinTable("pinyin.tbl"));
    EXPECT_TRUE(PinyinMatch(u'一', u'y')); // yī
    EXPECT_TRUE(PinyinMatch(u'中', u'z')); // zhōng
    EXPECT_TRUE(PinyinMatch(u'行', u'x')); // xíng
    EXPECT_TRUE(PinyinMatch(u'行', u'h')); // háng
    EXPECT_FALSE(PinyinMatch(u'中', u'y'));
    EXPECT_FALSE(PinyinMatch(u'中', u'Z')); // the mask is lower-cased by the caller
    EXPECT_FALSE(PinyinMatch(u'\u9FA6', u'y'));
}

TEST_F(PinyinMatchTest, TakesTheFirstBytesOfALongerFile)
{
    ASSERT_TRUE(LoadPinyinTable(WriteFixture(41804 + 100)));
    EXPECT_TRUE(PinyinMatch(0x4E00, u'a'));
    EXPECT_TRUE(PinyinMatch(0x4E00, u'q'));
    EXPECT_FALSE(PinyinMatch(0x4E00, u'y'));
    EXPECT_FALSE(PinyinMatch(0x4E01, u'a'));
}

TEST_F(PinyinMatchTest, MissingOrShortTableLeavesPlainEquality)
{
    EXPECT_FALSE(LoadPinyinTable(WriteFixture(41803)));
    EXPECT_FALSE(IsPinyinTableLoaded());
    EXPECT_FALSE(PinyinMatch(0x4E00, u'a'));
    EXPECT_TRUE(PinyinMatch(0x4E00, 0x4E00));
    EXPECT_FALSE(LoadPinyinTable("no such folder/pinyin.tbl"));
    EXPECT_FALSE(PinyinMatch(u'中', u'z'));
    EXPECT_TRUE(PinyinMatch(u'q', u'q'));
}

} // namespace
