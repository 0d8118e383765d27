/*
 * Feeds stored ZIP fixtures to TZipArchive and checks lookup by name, listing by folder and the
 * refusal of damaged input. Where no fixture holds the damage, a case copies the good archive and
 * then cuts it or overwrites one field, and the constructor must throw. The last test checks the
 * string hash table by itself, without an archive.
 */
#include "TestData.h"
#include "fileviews/icons/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fileviews::icons;
using testing_support::ReadTestData;

namespace
{

std::string ItemText(const TZipItem* item)
{
    return item ? std::string(reinterpret_cast<const char*>(item->Data), item->Size) : "<none>";
}

// A map keeps one value per key, so a name listed twice shows up once here, with the data of its
// later item.
std::map<std::string, intptr_t> Listing(const TZipArchive& zip, std::string_view folder)
{
    std::map<std::string, intptr_t> result;
    auto list = zip.GetFileList(folder);
    for (int i = 0; i < list->Count(); ++i)
        result[list->Items(i).key] = reinterpret_cast<intptr_t>(list->Items(i).data);
    return result;
}

// Writes the low byte first, as ZIP stores its numbers, over existing bytes; the length stays the
// same, so the other offsets in the archive keep their meaning.
void Put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

void Put16(std::string& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

} // namespace

TEST(ZipArchive, FindsEntriesWrittenWithSlashesUnderBackslashesAndTheLaterOfTwoEqualNames)
{
    TZipArchive zip(ReadTestData("fileviews/icons/stored.zip"));
    EXPECT_EQ(ItemText(zip.Find("16\\folder.png")), "folder 16");
    EXPECT_EQ(ItemText(zip.Find("32\\folder.png")), "folder 32");
    // The query is not normalised: a name stored with a slash is found by its backslash form
    // alone.
    EXPECT_EQ(ItemText(zip.Find("16/folder.png")), "<none>");
    EXPECT_EQ(ItemText(zip.Find("16\\same.png")), "second");
    EXPECT_EQ(ItemText(zip.Find("16\\")), "<none>") << "directory entries are not indexed";
}

TEST(ZipArchive, ListsOnlyIconsDirectlyInTheSubFolder)
{
    TZipArchive zip(ReadTestData("fileviews/icons/stored.zip"));
    const std::map<std::string, intptr_t> sixteen{{"folder", 0}, {"same", 0}};
    EXPECT_EQ(Listing(zip, "16"), sixteen);
    EXPECT_EQ(Listing(zip, "16x16"), (std::map<std::string, intptr_t>{{"go-up", 0}}));
    EXPECT_EQ(Listing(zip, "16/deeper"), (std::map<std::string, intptr_t>{{"inner", 0}}));
    // "1" is a prefix of "16" and "16x16", so comparing prefixes without the separator would list
    // their icons here.
    EXPECT_TRUE(Listing(zip, "1").empty());
}

TEST(ZipArchive, RefusesDamagedOrUnsupportedArchivesWhole)
{
    const std::string good = ReadTestData("fileviews/icons/stored.zip");
    // The end record takes 22 bytes when no archive comment follows it.
    const size_t end = good.size() - 22;
    // Reads the low two of the offset's four bytes, which is enough while the directory starts
    // below 64 KiB; the casts keep bytes above 0x7F from being sign-extended.
    const uint32_t central = static_cast<uint8_t>(good[end + 16]) | static_cast<uint8_t>(good[end + 17]) << 8;
    struct Case
    {
        const char* what;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"deflated entry", [] { return ReadTestData("fileviews/icons/deflated.zip"); }},
        {"archive comment", [] { return ReadTestData("fileviews/icons/comment.zip"); }},
        {"shorter than the end record", [&] { return good.substr(good.size() - 21); }},
        {"central directory past the end",
         [&]
         {
             auto b = good;
             // The offset itself is inside the file, but only ten bytes follow it, too few for a
             // header.
             Put32(b, end + 16, static_cast<uint32_t>(b.size() - 10));
             return b;
         }},
        {"central directory at 4 GiB",
         [&]
         {
             auto b = good;
             // A 32-bit sum would wrap: 0xFFFFFFF0 plus a 46-byte header gives 0x1E, which looks
             // like a valid position.
             Put32(b, end + 16, 0xFFFFFFF0u);
             return b;
         }},
        {"more entries than headers",
         [&]
         {
             auto b = good;
             Put16(b, end + 8, 200);
             return b;
         }},
        {"central name past the end",
         [&]
         {
             auto b = good;
             Put16(b, central + 28, 0xFFFF);
             return b;
         }},
        {"local header past the end",
         [&]
         {
             auto b = good;
             // Four bytes leave room for the signature but not for the rest of the local header.
             Put32(b, central + 42, static_cast<uint32_t>(b.size() - 4));
             return b;
         }},
        {"local name past the end",
         [&]
         {
             auto b = good;
             Put16(b, 26, 0xFFFF);
             return b;
         }},
        {"data past the end",
         [&]
         {
             auto b = good;
             Put32(b, 22, 0xFFFFFFFFu);
             return b;
         }},
        {"bad local signature",
         [&]
         {
             auto b = good;
             b[0] = 'X';
             return b;
         }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(TZipArchive zip(c.bytes()), EInvalidContainer) << c.what;
}

TEST(RVStringHashTable, BucketsByTheRSHashAndFindsByExactName)
{
    // One byte: h = 'a'. Two: the multiplier has moved on to 63689 * 378551 (mod 2^32).
    const uint32_t second = 63689u * 378551u;
    EXPECT_EQ(RSHashBucket("a"), 97u);
    // With 8192 buckets the low 13 bits decide, so masking off the top bit does not change the
    // bucket.
    EXPECT_EQ(RSHashBucket("ab"), ((97u * second + 98u) & 0x7FFFFFFFu) % 8192u);
    TRVStringHashTable<int> table;
    table.Add("Name", std::make_unique<int>(1));
    table.Add("name", std::make_unique<int>(2));
    table.Add("Name", std::make_unique<int>(3));
    ASSERT_NE(table.Find("Name"), nullptr);
    EXPECT_EQ(*table.Find("Name")->Data, 3);
    EXPECT_EQ(*table.Find("name")->Data, 2);
    EXPECT_EQ(table.Find("NAME"), nullptr);
    // Adding an equal name keeps the earlier item: it stays reachable by index, while Find returns
    // the newest.
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(*table.Items(0).Data, 1);
}
