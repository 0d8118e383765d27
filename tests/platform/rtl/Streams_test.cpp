#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{

TEST(StreamsTest, MemoryStreamGrowsSeeksAndFillsGaps)
{
    rtl::TMemoryStream stream;
    stream.WriteString("abc");
    EXPECT_EQ(stream.GetSize(), 3);
    stream.Seek(2, rtl::SeekOrigin::Current); // beyond the end
    stream.WriteString("z");
    ASSERT_EQ(stream.GetSize(), 6);
    EXPECT_EQ(std::memcmp(stream.Memory(), "abc\0\0z", 6), 0);

    EXPECT_EQ(stream.Seek(-2, rtl::SeekOrigin::End), 4);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 2u);
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_THROW(stream.Seek(-1, rtl::SeekOrigin::Beginning), rtl::EStreamError);

    stream.SetSize(2);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadRest(), "ab");
}

TEST(StreamsTest, ReadBufferAndWriteBufferRaiseOnShortTransfers)
{
    rtl::TStringStream stream("xy");
    char buffer[4];
    EXPECT_THROW(stream.ReadBuffer(buffer, 3), rtl::EReadError);

    class FullStream : public rtl::TMemoryStream
    {
    public:
        size_t Write(const void*, size_t) override { return 0; }
    } full;
    EXPECT_THROW(full.WriteBuffer("a", 1), rtl::EWriteError);
}

TEST(StreamsTest, StringStreamOverwritesAndCopies)
{
    rtl::TStringStream text("hello");
    text.SetPosition(1);
    text.WriteString("EL");
    EXPECT_EQ(text.DataString(), "hELlo");

    rtl::TMemoryStream copy;
    text.SetPosition(3);
    EXPECT_EQ(copy.CopyFrom(text, 0), 5); // 0 copies all, from the start
    copy.SetPosition(0);
    EXPECT_EQ(copy.ReadRest(), "hELlo");

    rtl::TMemoryStream loaded;
    loaded.LoadFromStream(text);
    EXPECT_EQ(loaded.GetPosition(), 0);
    EXPECT_EQ(loaded.ReadRest(), "hELlo");
}

TEST(StreamsTest, FileStreamCreatesOpensAndReportsFailures)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "rtl_streams_test.bin";
    const std::string name = path.string();
    {
        auto stream = rtl::OpenFileStream(name, rtl::fmCreate);
        stream->WriteString("0123456789");
        stream->SetSize(4);
        EXPECT_EQ(stream->GetSize(), 4);
        EXPECT_EQ(stream->GetPosition(), 4);
    }
    {
        auto stream = rtl::OpenFileStream(name, rtl::fmOpenRead | rtl::fmShareDenyNone);
        EXPECT_EQ(stream->ReadRest(), "0123");
    }
    std::filesystem::remove(path);
    try
    {
        rtl::OpenFileStream(name, rtl::fmOpenRead);
        FAIL() << "opened a missing file";
    }
    catch (const rtl::EFOpenError& e)
    {
        EXPECT_EQ(e.Message().rfind("Unable to open file \"" + name + "\"\r\n", 0), 0u) << e.Message();
    }
    const std::string inMissingFolder = (path.parent_path() / "rtl-no-such-folder" / "x").string();
    EXPECT_THROW(rtl::OpenFileStream(inMissingFolder, rtl::fmCreate), rtl::EFCreateError);
}

} // namespace
