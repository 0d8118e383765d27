/*
 * Tests the icon cache reader with the installed Adwaita cache, so these tests fail where that
 * theme is missing. One test reads known entries, one damages single fields of a copy and expects
 * each result to be refused, and one compares the cache's time with that of its folder. The last
 * uses files in memory, so it can choose the times.
 */
#include "IconTestFiles.h"
#include "fileviews/icons/IconCache.h"

#include <gtest/gtest.h>

#include <set>

using namespace fileviews::icons;

namespace
{

std::set<std::string> Names(const foundation::TStringHashListUtf8& list)
{
    std::set<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.insert(list.Items(i).key);
    return names;
}

} // namespace

TEST(IconCache, ReadsTheRealAdwaitaCache)
{
    auto& files = SystemIconThemeFiles();
#ifdef _WIN32
    const std::string theme = "Z:\\usr\\share\\icons\\Adwaita";
#else
    const std::string theme = "/usr/share/icons/Adwaita";
#endif
    std::string bytes;
    ASSERT_TRUE(files.ReadFile(theme + "\\icon-theme.cache", bytes)) << "adwaita-icon-theme is not installed";
    auto cache = TIconCache::FromBytes(bytes);
    ASSERT_NE(cache, nullptr);
    auto places = cache->GetDirectoryIcons("16x16/places", 2);
    ASSERT_NE(places, nullptr);
    EXPECT_TRUE(Names(*places).count("folder"));
    EXPECT_GE(places->IndexOf("FOLDER"), 0) << "cache listings ignore case";
    EXPECT_EQ(reinterpret_cast<intptr_t>(places->DataOf("folder")), 0) << "PNG";
    // A folder the cache does not know gives null, not an empty list.
    EXPECT_EQ(cache->GetDirectoryIcons("16x16/nowhere", 2), nullptr);
}

TEST(IconCache, RefusesEveryMalformedFileAndEndsEveryWalk)
{
    auto& files = SystemIconThemeFiles();
#ifdef _WIN32
    const std::string name = "Z:\\usr\\share\\icons\\Adwaita\\icon-theme.cache";
#else
    const std::string name = "/usr/share/icons/Adwaita/icon-theme.cache";
#endif
    std::string real;
    ASSERT_TRUE(files.ReadFile(name, real));
    // Numbers in the cache are big-endian: the bytes 00 00 01 02 give 258.
    auto be32 = [&](size_t at)
    {
        return uint32_t(uint8_t(real[at])) << 24 | uint32_t(uint8_t(real[at + 1])) << 16 |
               uint32_t(uint8_t(real[at + 2])) << 8 | uint8_t(real[at + 3]);
    };
    // Takes the bytes by value, so each case changes one number in a fresh copy and real stays
    // intact.
    auto put32 = [](std::string b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (24 - 8 * i));
        return b;
    };
    // The header has 12 bytes: two 16-bit version numbers, then the offsets of the hash table at 4
    // and of the directory list at 8.
    const uint32_t hash = be32(4);
    const uint32_t directories = be32(8);
    uint32_t firstIcon = 0xFFFFFFFF;
    // The buckets follow the table's 4-byte count, and 0xFFFFFFFF marks an empty one. The loop
    // stops at the first icon record, which holds the next record at 0, its name at 4 and its
    // image list at 8.
    for (uint32_t b = 0; firstIcon == 0xFFFFFFFF; ++b)
        firstIcon = be32(hash + 4 + b * 4);
    const uint32_t size = static_cast<uint32_t>(real.size());

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Most offsets are picked to fail just at the edge: 11 bytes is one short of the header, and a
    // list at size - 2 has room for half its count. In the last two cases the added "x" lies at
    // the old size, so a name placed there starts inside the file but never meets a NUL.
    const Case cases[] = {
        {"shorter than the header", real.substr(0, 11)},
        {"major version 2", put32(real, 0, 0x00020000)},
        {"directory list past the end", put32(real, 8, size - 2)},
        {"directory count past the end", put32(real, directories, 0x40000000)},
        {"directory name past the end", put32(real, directories + 4, size + 10)},
        {"hash table past the end", put32(real, 4, size)},
        {"bucket count past the end", put32(real, hash, 0x3FFFFFFF)},
        {"icon record past the end", put32(real, hash + 4, size - 4)},
        {"chain that points back to itself", put32(real, firstIcon, firstIcon)},
        {"icon name past the end", put32(real, firstIcon + 4, size + 1)},
        {"image count past the end", put32(real, be32(firstIcon + 8), 0x20000000)},
        {"directory name running to the end without its NUL", put32(real + "x", directories + 4, size)},
        {"icon name running to the end without its NUL", put32(real + "x", firstIcon + 4, size)},
    };
    // The chain that points to itself also has to end: a reader that followed it blindly would
    // hang here.
    for (const auto& c : cases)
        EXPECT_EQ(TIconCache::FromBytes(c.bytes), nullptr) << c.what;
}

TEST(IconCache, IsNotUsedWhenOlderThanItsFolder)
{
    icons_test::MemoryFiles files;
    auto& system = SystemIconThemeFiles();
    std::string real;
#ifdef _WIN32
    ASSERT_TRUE(system.ReadFile("Z:\\usr\\share\\icons\\Adwaita\\icon-theme.cache", real));
#else
    ASSERT_TRUE(system.ReadFile("/usr/share/icons/Adwaita/icon-theme.cache", real));
#endif
    files.Add("B\\t\\icon-theme.cache", real, 5);
    files.SetFolderTime("B\\t", 5);
    // Equal times are accepted; only a folder newer than its cache, 6 against 5, makes the cache
    // stale.
    EXPECT_NE(TIconCache::Load(files, "B\\t"), nullptr);
    files.SetFolderTime("B\\t", 6);
    EXPECT_EQ(TIconCache::Load(files, "B\\t"), nullptr);
    // No cache file was added for this folder, so loading gives null.
    EXPECT_EQ(TIconCache::Load(files, "B\\other"), nullptr);
}
