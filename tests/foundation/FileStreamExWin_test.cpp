/*
 * Checks the file stream on real files, each test in a folder of its own: names, error reports,
 * preallocation and timed flushing, plus the check for executables. The mode word given to the
 * constructor either creates the file (kOpenCreate) or opens an existing one, and then its lowest
 * hex digit sets the access: 0 reads, 1 writes, 2 does both.
 */
#include "foundation/FileStreamEx.h"
#include "foundation/FileTypes.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

TEST(FileStreamExTest, WritesAndReadsByUtf8Name)
{
    TestFolder folder;
    const std::string name = folder / "данные.bin";
    {
        // The inner block closes this stream before the file is opened again for reading.
        foundation::TFileStreamEx stream(name, foundation::kOpenCreate);
        stream.WriteBuffer("hello", 5);
        EXPECT_EQ(stream.FileName(), name);
    }
    foundation::TFileStreamEx stream(name, 0x40);
    char buffer[8] = {};
    // Asking for 8 bytes near the end of the file returns the 5 there are, without raising.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

TEST(FileStreamExTest, OpenAndCreateFailuresNameTheFileAndTheCause)
{
    TestFolder folder;
    const std::string missing = folder / "missing.txt";
    try
    {
        foundation::TFileStreamEx stream(missing, 0x40);
        FAIL() << "opened a missing file";
    }
    catch (const rtl::EFOpenError& error)
    {
        const std::string prefix = "Unable to open file \"" + missing + "\"\r\n";
        EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix);
        // The text after the line break is the system's reason, which varies with the system, so
        // only its presence is checked.
        EXPECT_GT(std::string(error.what()).size(), prefix.size());
    }
    const std::string inMissingFolder = folder / "no\\such.txt";
    EXPECT_THROW(foundation::TFileStreamEx(inMissingFolder, foundation::kOpenCreate), rtl::EFCreateError);
}

TEST(FileStreamExTest, ReadOnAWriteOnlyStreamRaises)
{
    TestFolder folder;
    const std::string name = folder / "w.bin";
    WriteFileBytes(name, "abc");
    foundation::TFileStreamEx stream(name, 0x21);
    char buffer[4];
    // A failed read raises; it is not reported as 0 bytes, which would look like the end of the
    // file.
    EXPECT_THROW(stream.Read(buffer, sizeof buffer), rtl::EReadError);
}

TEST(FileStreamExTest, PreallocateSetsTheLengthAndLeavesThePositionThere)
{
    TestFolder folder;
    const std::string name = folder / "p.bin";
    WriteFileBytes(name, "0123456789");
    foundation::TFileStreamEx stream(name, 0x22);
    stream.Preallocate(4096);
    EXPECT_EQ(stream.GetSize(), 4096);
    EXPECT_EQ(stream.GetPosition(), 4096);
    // Preallocate also shrinks, cutting off data beyond the new length. As the position ends up at
    // the new end, a caller who wants to fill the file from the start must seek back first.
    stream.Preallocate(4);
    EXPECT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(stream.GetPosition(), 4);
}

TEST(FileStreamExTest, AutoFlushAdaptsTheThresholdOnceItIsReached)
{
    TestFolder folder;
    foundation::TFileStreamEx stream(folder / "f.bin", foundation::kOpenCreate);
    stream.SetAutoFlush(true);
    stream.SetFlushThreshold(1000000);
    // One byte short of the threshold, so this write must not flush yet.
    const std::string block(999999, 'x');
    stream.WriteBuffer(block.data(), block.size());
    EXPECT_EQ(stream.FlushThreshold(), 1000000) << "flushed before the threshold";
    // Brings the total to exactly 1000000, which is enough to flush. The quick flush raises the
    // threshold by 1.3 to 1300000, rounded down to a multiple of 4096: 317 * 4096 = 1298432.
    stream.WriteBuffer("y", 1);
    // A megabyte flushes well within 900 ms, so the threshold grows.
    EXPECT_EQ(stream.FlushThreshold(), 1298432);
}

TEST(FileStreamExTest, PortableExecutableNeedsTheMzSignature)
{
    TestFolder folder;
    const struct
    {
        const char* name;
        const char* bytes;
        bool expected;
    } cases[] = {{"a.exe", "MZ\x90", true}, {"b.exe", "MZ", true}, {"c.exe", "M", false}, {"d.exe", "ZM", false}};
    for (const auto& c : cases)
    {
        WriteFileBytes(folder / c.name, c.bytes);
        EXPECT_EQ(foundation::IsPortableExecutable(folder / c.name), c.expected) << c.name;
    }
    // A file that cannot be opened gives false and no exception.
    EXPECT_FALSE(foundation::IsPortableExecutable(folder / "missing.exe"));
}

} // namespace
