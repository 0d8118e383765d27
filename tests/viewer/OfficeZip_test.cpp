/*
 * Drives TZipReader with archives from the test data and with byte strings built or damaged here.
 * The path is the same throughout: Open reads the list of entries, Find picks one by name, and
 * Read inflates that entry into a string. A fault may show at Open, which then fails, or not until
 * Read, which returns false and leaves the string empty. Where a size in the archive is false, the
 * largest single allocation during Read is measured as well, so a refusal that came after a huge
 * buffer was taken would still fail the test.
 */
#include "TestData.h"
#include "viewer/AllocationHook.h"
#include "viewer/OfficeZip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace viewer
{
namespace
{

using testing_support::ReadTestData;
using testing_support::TestDataPath;

std::string Data(const char* name)
{
    return TestDataPath(std::string("viewer/") + name);
}

// Opens an archive held in memory. The stream owns the moved bytes and the reader is handed the
// stream, so nothing here has to outlive the call.
bool OpenBytes(TZipReader& zip, std::string bytes)
{
    return zip.Open(std::make_unique<rtl::TStringStream>(std::move(bytes)));
}

TEST(OfficeZipTest, ReadsDeflatedEntriesByNameWithoutCase)
{
    TZipReader zip;
    ASSERT_TRUE(zip.Open(Data("hello.docx")));
    ASSERT_EQ(zip.Entries().size(), 2u);
    // Asked for in another case than the archive uses; the entry keeps the spelling of the
    // archive, which the comparison of its name below checks.
    const TZipEntry* entry = zip.Find("WORD/Document.xml");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "word/document.xml");
    // Method 8 is deflate in the ZIP format, so the Read below has to inflate and not merely copy.
    EXPECT_EQ(entry->method, 8);
    std::string data;
    ASSERT_TRUE(zip.Read(*entry, data));
    EXPECT_NE(data.find("<w:t>Hello</w:t>"), std::string::npos);
    EXPECT_EQ(zip.Find("word/missing.xml"), nullptr);
}

// Data descriptors leave the local header's sizes zero; ZIP64 fields carry every size and offset.
TEST(OfficeZipTest, ReadsDataDescriptorsAndZip64Sizes)
{
    for (const char* name : {"descriptor.docx", "zip64.docx"})
    {
        TZipReader zip;
        ASSERT_TRUE(zip.Open(Data(name))) << name;
        const TZipEntry* entry = zip.Find("word/document.xml");
        ASSERT_NE(entry, nullptr) << name;
        std::string data;
        EXPECT_TRUE(zip.Read(*entry, data)) << name;
        // The size comes from the entry and the data from inflating, so a size taken from the
        // zeroed local header would not match.
        EXPECT_EQ(data.size(), entry->uncompressedSize) << name;
    }
}

TEST(OfficeZipTest, RefusesWhatIsNoArchive)
{
    for (const char* name : {"truncated.docx", "notzip.docx", "missing.docx"})
    {
        TZipReader zip;
        EXPECT_FALSE(zip.Open(Data(name))) << name;
        EXPECT_TRUE(zip.Entries().empty()) << name;
    }
    TZipReader zip;
    // No bytes at all: there is no end record to find.
    EXPECT_FALSE(OpenBytes(zip, ""));
    // The end-of-directory record has 22 bytes, the 4 of its signature and 18 more. With 17 it is
    // one byte short and is refused; the same zeros with 18 make a complete record that counts no
    // entries.
    EXPECT_FALSE(OpenBytes(zip, std::string("PK\x05\x06", 4) + std::string(17, '\0')));
    // An empty archive is one, with nothing in it.
    EXPECT_TRUE(OpenBytes(zip, std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    EXPECT_TRUE(zip.Entries().empty());
}

// 1 GiB of zeros in 1 MB: over the cap, so the entry is refused before anything is inflated.
TEST(OfficeZipTest, ABombTakesNoMemoryAboveTheCap)
{
    TZipReader zip;
    ASSERT_TRUE(zip.Open(Data("bomb.docx")));
    const TZipEntry* entry = zip.Find("word/document.xml");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->uncompressedSize, uint64_t{1} << 30);
    // Constructed after Open, so that the measurement is about Read alone.
    viewer_test::LargestAllocation largest;
    std::string data;
    EXPECT_FALSE(zip.Read(*entry, data));
    EXPECT_TRUE(data.empty());
    EXPECT_LT(largest.Bytes(), kMaxZipEntrySize);
}

// 64 MiB of zeros that say they are 4 KiB: inflating stops at the declared size and the entry is
// refused; an entry of 10 KB that says it is 4 GiB takes none of that.
TEST(OfficeZipTest, LyingSizesGiveNoEntry)
{
    {
        TZipReader zip;
        ASSERT_TRUE(zip.Open(Data("underdeclared.docx")));
        const TZipEntry* entry = zip.Find("word/document.xml");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->uncompressedSize, 4096u);
        viewer_test::LargestAllocation largest;
        std::string data;
        EXPECT_FALSE(zip.Read(*entry, data));
        EXPECT_TRUE(data.empty());
        // The bound of 1 MiB lies far above the declared 4 KiB and far below the real 64 MiB, so
        // it leaves room for working buffers but not for the whole output.
        EXPECT_LT(largest.Bytes(), 1024u * 1024u);
    }
    {
        TZipReader zip;
        ASSERT_TRUE(zip.Open(Data("overdeclared.docx")));
        const TZipEntry* entry = zip.Find("word/document.xml");
        ASSERT_NE(entry, nullptr);
        viewer_test::LargestAllocation largest;
        std::string data;
        EXPECT_FALSE(zip.Read(*entry, data));
        EXPECT_LT(largest.Bytes(), 1024u * 1024u);
    }
    // Below the cap, but more than deflate can expand 200 bytes to.
    TZipReader zip;
    ASSERT_TRUE(zip.Open(Data("overdeclared.docx")));
    // A copy, because Find gives a pointer to const. Only the declared size changes; the method,
    // the compressed size and the offset stay those of the archive.
    TZipEntry entry = *zip.Find("word/document.xml");
    // 32 MiB is 33,554,432 bytes. Deflate expands at most about 1032 to 1, so that much output
    // needs some 32 KB of input.
    entry.uncompressedSize = 32 * 1024 * 1024;
    viewer_test::LargestAllocation largest;
    std::string data;
    EXPECT_FALSE(zip.Read(entry, data));
    EXPECT_LT(largest.Bytes(), 1024u * 1024u);
}

// Reads a number as ZIP stores it, low byte first, which is also the order of the processor here.
// memcpy is used because the position need not be aligned; four bytes must exist from it on.
uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites four bytes in place. The string never grows, so offsets worked out beforehand stay
// valid.
void Put32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Damage at each place that the reader checks: it refuses the archive or the entry, never reads
// outside the file.
TEST(OfficeZipTest, DamagedHeadersAreRefused)
{
    const std::string original = ReadTestData("viewer/hello.docx");
    // Searched from the back, since the end record closes the archive.
    const size_t end = original.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    // Offset 16 of the end record holds the start of the central directory.
    const size_t directory = Get32(original, end + 16);
    // The directory begins with the first entry's header, so searching from one byte further on
    // finds the second.
    const size_t entry = original.find(std::string("PK\x01\x02", 4), directory + 1); // word/document.xml
    ASSERT_NE(entry, std::string::npos);
    // Offset 42 of a central header holds the position of the entry's local header.
    const size_t local = Get32(original, entry + 42);

    struct Damage
    {
        const char* what;
        // False where Open itself must fail; true where the archive opens and Read of the entry
        // must fail.
        bool archiveOpens;
        void (*apply)(std::string&, size_t end, size_t entry, size_t local);
    };
    // Offsets follow the ZIP format. In the end record, 10 is the entry count, 12 the directory's
    // size and 16 its start. In the central header, 8 is the flags, whose bit 0 means encrypted,
    // 10 the method, 16 the checksum, 20 the compressed size and 29 the high byte of the name
    // length: 0x7F there turns 17 into 0x7F11, or 32529. In the local header, 29 is the high byte
    // of the extra length.
    const Damage damages[] = {
        {"directory past the end", false,
         [](std::string& b, size_t e, size_t, size_t) { Put32(b, e + 16, static_cast<uint32_t>(b.size())); }},
        {"directory size too large", false,
         [](std::string& b, size_t e, size_t, size_t) { Put32(b, e + 12, 0x7FFFFFFF); }},
        {"more entries than the directory holds", false,
         [](std::string& b, size_t e, size_t, size_t) { b[e + 10] = 9; }},
        {"name length past the directory", false, [](std::string& b, size_t, size_t c, size_t) { b[c + 29] = '\x7F'; }},
        {"local header past the data", true,
         [](std::string& b, size_t, size_t c, size_t) { Put32(b, c + 42, 0xFFFFFF00); }},
        {"local extra past the data", true, [](std::string& b, size_t, size_t, size_t l) { b[l + 29] = '\x7F'; }},
        {"compressed size past the data", true,
         [](std::string& b, size_t, size_t c, size_t) { Put32(b, c + 20, 0x00FFFFFF); }},
        {"wrong checksum", true, [](std::string& b, size_t, size_t c, size_t) { b[c + 16] ^= 1; }},
        {"encrypted", true, [](std::string& b, size_t, size_t c, size_t) { b[c + 8] |= 1; }},
        {"unknown method", true, [](std::string& b, size_t, size_t c, size_t) { b[c + 10] = 12; }},
        {"stored with two sizes", true, [](std::string& b, size_t, size_t c, size_t) { b[c + 10] = 0; }},
        {"bad local signature", true, [](std::string& b, size_t, size_t, size_t l) { b[l] = 'X'; }},
    };
    for (const Damage& damage : damages)
    {
        // Each damage gets a fresh copy, so exactly one thing is wrong at a time.
        std::string bytes = original;
        damage.apply(bytes, end, entry, local);
        TZipReader zip;
        ASSERT_EQ(OpenBytes(zip, bytes), damage.archiveOpens) << damage.what;
        if (!damage.archiveOpens)
            continue;
        // The entry is still listed although it cannot be read; the refusal has to come from Read.
        const TZipEntry* found = zip.Find("word/document.xml");
        ASSERT_NE(found, nullptr) << damage.what;
        std::string data;
        EXPECT_FALSE(zip.Read(*found, data)) << damage.what;
        EXPECT_TRUE(data.empty()) << damage.what;
    }
}

} // namespace
} // namespace viewer
