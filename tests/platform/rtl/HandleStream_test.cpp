#include "platform/rtl/HandleStream.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class HandleStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A name of its own for each test: ctest runs them side by side in one temporary folder.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_path = std::filesystem::temp_directory_path() /
                 (L"rtl_handle_\u00E9\u20AC_" + std::wstring(test.begin(), test.end()) + L".bin");
        // The name as UTF-8, which is what the stream takes.
        const std::u8string name = m_path.u8string();
        m_name.assign(name.begin(), name.end());
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    std::filesystem::path m_path;
    std::string m_name;
};

TEST_F(HandleStreamTest, OpensByUtf8NameAndHonoursSharing)
{
    {
        rtl::TFileStream created(m_name, rtl::fmCreate | rtl::fmShareDenyWrite);
        created.WriteString("content");
        EXPECT_EQ(created.FileName(), m_name);
        // Deny-write sharing keeps a second writer out but lets a reader in.
        EXPECT_THROW(rtl::TFileStream(m_name, rtl::fmOpenWrite | rtl::fmShareDenyNone), rtl::EFOpenError);
        rtl::TFileStream reader(m_name, rtl::fmOpenRead | rtl::fmShareDenyNone);
        EXPECT_EQ(reader.ReadRest(), "content");
    }
    EXPECT_TRUE(std::filesystem::exists(m_path));
}

TEST_F(HandleStreamTest, SetSizeExtendsAndCutsAndKeepsThePosition)
{
    rtl::TFileStream stream(m_name, rtl::fmCreate);
    stream.WriteString("abcdef");
    stream.SetPosition(2);
    stream.SetSize(100);
    EXPECT_EQ(stream.GetSize(), 100);
    EXPECT_EQ(stream.GetPosition(), 2);
    stream.SetSize(1);
    EXPECT_EQ(stream.GetPosition(), 1);
    EXPECT_EQ(std::filesystem::file_size(m_path), 1u);
}

TEST_F(HandleStreamTest, FailedReadReturnsZeroAndKeepsTheError)
{
    {
        rtl::TFileStream created(m_name, rtl::fmCreate);
    }
    rtl::TFileStream writeOnly(m_name, rtl::fmOpenWrite);
    char buffer[4];
    ::SetLastError(0);
    EXPECT_EQ(writeOnly.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(rtl::SysErrorMessage(ERROR_ACCESS_DENIED).empty());
}

} // namespace
