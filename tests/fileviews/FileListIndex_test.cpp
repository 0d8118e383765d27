/*
 * Checks an index that finds display files by name, or by full path in a flat view, and tells
 * whether a given file is still present. The list owns the files and the index only points at
 * them, so both have to be updated together: a file is added to the list and then to the index,
 * and must leave the index before it is freed. Build() replaces whatever the index held before.
 */
#include "FileViewsTestSupport.h"
#include "fileviews/FileListIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace
{

using namespace fileviewstest;

// Files go in by the order of the names, so files[i] in a test is the i-th name given.
void Fill(TDisplayFiles& files, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        files.Add(MakeDisplayFile(name));
}

TEST(FileListIndexTest, FindsByExactCaseSensitiveName)
{
    TDisplayFiles files(true);
    Fill(files, {"a.txt", "A.txt", "readme", ".."});
    files.Add(new TDisplayFile(nullptr));
    TFileListIndex index;
    index.Build(&files, false);
    // The list has five files but the last has no TFile and therefore no name to count.
    EXPECT_EQ(index.NameCount(), 4u);
    EXPECT_EQ(index.Find("a.txt"), files[0]);
    EXPECT_EQ(index.Find("A.txt"), files[1]);
    EXPECT_EQ(index.Find(".."), files[3]);
    for (const char* missing : {"A.TXT", "a.tx", "a.txt ", "", "C:\\dir\\a.txt"})
        EXPECT_EQ(index.Find(missing), nullptr) << missing;
    // A file without a TFile is known by identity alone.
    EXPECT_TRUE(index.Holds(files[4], files[4]->Serial()));
}

TEST(FileListIndexTest, FlatViewKeysAreFullPaths)
{
    TDisplayFiles files(true);
    files.Add(new TDisplayFile(MakeFile("a.txt", kArchive, 0, 45000.0, "C:\\dir\\")));
    // This path has no closing backslash, yet the key must still be "C:\dir\sub\a.txt". The
    // missing "C:\dira.txt" checks the reverse, that the separator is part of the key.
    files.Add(new TDisplayFile(MakeFile("a.txt", kArchive, 0, 45000.0, "C:\\dir\\sub")));
    TFileListIndex index;
    index.Build(&files, true);
    EXPECT_EQ(index.Find("C:\\dir\\a.txt"), files[0]);
    EXPECT_EQ(index.Find("C:\\dir\\sub\\a.txt"), files[1]);
    for (const char* missing : {"a.txt", "C:\\dira.txt", "C:\\dir\\sub\\a.tx", "C:\\DIR\\a.txt"})
        EXPECT_EQ(index.Find(missing), nullptr) << missing;
}

TEST(FileListIndexTest, HoldsOnlyTheSameFileWithTheSameSerial)
{
    TDisplayFiles files(true);
    Fill(files, {"a", "b"});
    TFileListIndex index;
    index.Build(&files, false);
    EXPECT_TRUE(index.Holds(files[0], files[0]->Serial()));
    // The right address with another serial must fail, as it would for a new file made where a
    // freed one was.
    EXPECT_FALSE(index.Holds(files[0], files[0]->Serial() + 1));
    EXPECT_FALSE(index.Holds(nullptr, 0));
    index.Remove(files[0]);
    EXPECT_FALSE(index.Holds(files[0], files[0]->Serial()));
    EXPECT_EQ(index.Find("a"), nullptr);
    EXPECT_EQ(index.Find("b"), files[1]);
    // Building from null empties the index, although the list and its files still exist.
    index.Build(nullptr, false);
    EXPECT_FALSE(index.Holds(files[1], files[1]->Serial()));
    EXPECT_EQ(index.Find("b"), nullptr);
}

TEST(FileListIndexTest, DuplicateNamesLeaveOneAtATime)
{
    TDisplayFiles files(true);
    Fill(files, {"same", "same", "other"});
    TFileListIndex index;
    index.Build(&files, false);
    TDisplayFile* first = index.Find("same");
    // Either of the two may come first, so the test fixes no order. Removing the one found must
    // bring up the other and not lose both.
    ASSERT_TRUE(first == files[0] || first == files[1]);
    index.Remove(first);
    TDisplayFile* second = index.Find("same");
    EXPECT_TRUE(second != first && (second == files[0] || second == files[1]));
    index.Remove(second);
    EXPECT_EQ(index.Find("same"), nullptr);
    EXPECT_EQ(index.Find("other"), files[2]);
}

TEST(FileListIndexTest, RenameMovesTheEntryAndAStaleNameStillLeaves)
{
    TDisplayFiles files(true);
    Fill(files, {"old", "kept"});
    TFileListIndex index;
    index.Build(&files, false);
    // Rename also changes the name in the file itself, so the caller doesn't set it separately.
    index.Rename(files[0], "new");
    EXPECT_EQ(files[0]->FSFile()->GetName(), "new");
    EXPECT_EQ(index.Find("old"), nullptr);
    EXPECT_EQ(index.Find("new"), files[0]);
    // Renamed behind the index's back: removing it must still drop its entry, or the index would
    // keep a file that is then freed.
    files[1]->FSFile()->SetName("changed");
    index.Remove(files[1]);
    EXPECT_EQ(index.NameCount(), 1u);
    EXPECT_FALSE(index.Holds(files[1], files[1]->Serial()));
}

// Growth from a small listing and removals in a random order (which move entries back into the
// holes left) keep every lookup right.
TEST(FileListIndexTest, ManyAddsAndRemovalsAgreeWithAMap)
{
    TDisplayFiles files(true);
    Fill(files, {"seed0", "seed1"});
    TFileListIndex index;
    index.Build(&files, false);
    for (int i = 0; i < 3000; ++i)
    {
        // With i % 2000 the names f0 to f999 come twice and f1000 to f1999 once, so the removals
        // below also meet duplicates.
        files.Add(MakeDisplayFile("f" + std::to_string(i % 2000)).release());
        index.Add(files[files.Count() - 1]);
    }
    // A copy of the pointers only; the list keeps the files alive, so their names can still be
    // read after they leave the index.
    std::vector<TDisplayFile*> order(files.List());
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    std::multimap<std::string, TDisplayFile*> left;
    for (TDisplayFile* file : order)
        left.emplace(file->FSFile()->GetName(), file);
    // Every second of the 3002 files goes, which leaves 1501 in the index and in the map.
    for (size_t i = 0; i < order.size(); i += 2)
    {
        index.Remove(order[i]);
        const auto [first, last] = left.equal_range(order[i]->FSFile()->GetName());
        // The map is searched by name and then by pointer so that the removed file goes and not
        // its namesake. The loop must stop after erase, which makes the iterator invalid.
        for (auto it = first; it != last; ++it)
            if (it->second == order[i])
            {
                left.erase(it);
                break;
            }
    }
    EXPECT_EQ(index.NameCount(), left.size());
    for (TDisplayFile* file : order)
    {
        const std::string& name = file->FSFile()->GetName();
        const auto [first, last] = left.equal_range(name);
        bool kept = false;
        for (auto it = first; it != last; ++it)
            kept = kept || it->second == file;
        EXPECT_EQ(index.Holds(file, file->Serial()), kept) << name;
        TDisplayFile* found = index.Find(name);
        // If one of two namesakes is left, the lookup has to find it. The test therefore asks for
        // a held file with the right name instead of this very file.
        if (first == last)
            EXPECT_EQ(found, nullptr) << name;
        else
            EXPECT_TRUE(found && found->FSFile()->GetName() == name && index.Holds(found, found->Serial())) << name;
    }
}

} // namespace
