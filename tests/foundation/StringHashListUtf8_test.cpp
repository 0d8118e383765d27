/*
 * Tests a list of string keys, each with a data pointer, that is kept in order of a 32-bit hash
 * and searched through it. Small tests fix case folding, duplicates, keys whose hashes collide and
 * indices out of range. Two random runs then mix adds and removes, one checking order and lookup,
 * the other comparing every place with a simple sorted vector. Their seeds are fixed, so a failure
 * repeats. The last test covers the value Add returns, which stands for the record and not for a
 * fixed number.
 */
#include "foundation/StringHashListUtf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

using foundation::TStringHashListUtf8;

// Only the addresses of these two are used, as distinct data pointers; their values are never
// read.
int g_a;
int g_b;

TEST(StringHashListTest, IgnoresCaseButKeepsTheKey)
{
    // false makes lookups ignore case and true makes them exact, as the second list below shows.
    TStringHashListUtf8 list(false);
    list.Add("Readme.TXT", &g_a);
    // Folding must reach beyond ASCII: each Cyrillic letter here is two bytes, and the lookup
    // below uses the opposite case for every one.
    list.Add("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", &g_b); // Привет
    EXPECT_EQ(list.DataOf("README.txt"), &g_a);
    EXPECT_EQ(list.DataOf("\xD0\xBF\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"), &g_b); // пРИВЕТ
    // Folding serves the comparison only. The record returns the key in the spelling it was added
    // with.
    EXPECT_EQ(list.Items(list.IndexOf("readme.txt")).key, "Readme.TXT");
    EXPECT_EQ(list.DataOf("Readme.TX"), nullptr);

    TStringHashListUtf8 exact(true);
    exact.Add("Readme.TXT", &g_a);
    EXPECT_EQ(exact.IndexOf("README.txt"), -1);
    EXPECT_EQ(exact.DataOf("Readme.TXT"), &g_a);
}

TEST(StringHashListTest, DuplicatesAreSeparateRecords)
{
    TStringHashListUtf8 list(true);
    list.Add("a", &g_a);
    list.Add("a", &g_b);
    EXPECT_EQ(list.Count(), 2);
    ASSERT_GE(list.IndexOf("a"), 0);
    // Each Remove takes out one record, even when several have the same key. The third call finds
    // none and returns -1.
    EXPECT_GE(list.Remove("a"), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_GE(list.IndexOf("a"), 0);
    EXPECT_GE(list.Remove("a"), 0);
    EXPECT_EQ(list.Remove("a"), -1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringHashListTest, KeysWithEqualHashesAreAllFound)
{
    // The hash of "\x02\x00" is 2 + (0 << 1) + 2, that of "\x00\x01" is 2 + (1 << 1) + 0.
    const std::string first("\x02\x00", 2);
    // The explicit length is needed because the literal starts with a NUL, which would otherwise
    // end the string at once. Both hashes come to 4.
    const std::string second("\x00\x01", 2);
    ASSERT_EQ(TStringHashListUtf8::HashOf(first), TStringHashListUtf8::HashOf(second));
    TStringHashListUtf8 list(true);
    list.Add("x", nullptr);
    list.Add(first, &g_a);
    list.Add("y", nullptr);
    list.Add(second, &g_b);
    // Finding the hash is not enough here: the lookup has to compare keys among the records that
    // share it.
    EXPECT_EQ(list.DataOf(first), &g_a);
    EXPECT_EQ(list.DataOf(second), &g_b);
    int low = 0;
    int high = 0;
    // Both bounds are inclusive, so the two records with equal hashes give a difference of 1.
    list.HashRange(list.IndexOf(second), low, high);
    EXPECT_EQ(high - low, 1);
    // Count() is one past the last record; an index outside the list sets both bounds to -1.
    list.HashRange(list.Count(), low, high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
}

TEST(StringHashListTest, EmptyKeyAndIndicesOutside)
{
    EXPECT_EQ(TStringHashListUtf8::HashOf(""), 0u);
    TStringHashListUtf8 list(false);
    list.AddKey("");
    list.AddKey("b");
    EXPECT_EQ(list.IndexOf(""), 0);
    // Delete ignores an index outside the list, both -1 and one past the end, so the count stays
    // 2.
    list.Delete(-1);
    list.Delete(list.Count());
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(StringHashListTest, StaysSortedAndFindsEveryKeyOfALargeList)
{
    // A fixed seed makes std::mt19937 give the same keys on every run.
    std::mt19937 random(7);
    TStringHashListUtf8 list(true);
    for (int i = 0; i < 5000; ++i)
    {
        std::string key;
        // Up to five letters out of four allow 1365 different keys, so 5000 adds are certain to
        // produce many duplicates.
        for (size_t n = random() % 6; n > 0; --n)
            key += static_cast<char>('a' + random() % 4);
        list.AddKey(key);
        if (i % 7 == 0)
        {
            // Removes a record with the key just added, so the call must always find one.
            ASSERT_GE(list.Remove(key), 0);
        }
    }
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LE(list.Items(i - 1).hash, list.Items(i).hash);
    for (int i = 0; i < list.Count(); ++i)
    {
        const std::string& key = list.Items(i).key;
        const int found = list.IndexOf(key);
        ASSERT_GE(found, 0) << key;
        // Compares the key and not the index, because with duplicates the record found need not be
        // the one at i.
        EXPECT_EQ(list.Items(found).key, key);
    }
}

// The index beside the records must leave the order of inserting each record at the first place of its
// hash, which a plain sorted vector (the model) shows: the same records in the same places, the same
// index for every key and for every Add, through duplicates, removes and deletes by index.
TEST(StringHashListTest, KeepsTheOrderOfInsertingByHashThroughAddsAndDeletes)
{
    struct ModelRecord
    {
        uint32_t hash;
        std::string key;
        void* data;
    };
    std::vector<ModelRecord> model;
    // Returns the first match in list order, or -1. Folding only ASCII is enough, since the keys
    // below consist of a, b, A and B. The hash is taken from the folded key, so that spellings
    // differing in case land together.
    const auto modelIndexOf = [&](const std::string& key)
    {
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
        const uint32_t hash = TStringHashListUtf8::HashOf(lower);
        for (size_t i = 0; i < model.size(); ++i)
        {
            std::string stored = model[i].key;
            std::transform(stored.begin(), stored.end(), stored.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
            if (model[i].hash == hash && stored == lower)
                return static_cast<int>(i);
        }
        return -1;
    };

    std::mt19937 random(11);
    TStringHashListUtf8 list(false);
    for (int step = 0; step < 4000; ++step)
    {
        std::string key;
        // Zero to three letters that fold to a or b leave 15 different keys, so nearly every step
        // meets duplicates.
        for (size_t n = random() % 4; n > 0; --n)
            key += "aBbA"[random() % 4];
        // Six in ten steps add, two remove by key and two delete by index, so the list grows on
        // the whole while records keep leaving it.
        const unsigned what = random() % 10;
        if (what < 6)
        {
            // One more than the step, so the pointer is never null and is different for each
            // record. It is only compared, never followed.
            void* data = reinterpret_cast<void*>(static_cast<intptr_t>(step + 1));
            std::string lower = key;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
            const uint32_t hash = TStringHashListUtf8::HashOf(lower);
            // lower_bound finds the first record whose hash is not smaller, so a new record goes
            // in front of those with the same hash.
            const auto place = std::lower_bound(model.begin(), model.end(), hash,
                                                [](const ModelRecord& r, uint32_t h) { return r.hash < h; });
            // Worked out before the insert, which may invalidate the iterator.
            const int expected = static_cast<int>(place - model.begin());
            model.insert(place, ModelRecord{hash, key, data});
            // auto keeps the returned object as it is; converting it to int is what asks for the
            // index. Only every third one is read, so adds whose index nobody asks for are covered
            // too.
            const auto added = list.Add(key, data);
            if (step % 3 == 0)
            {
                ASSERT_EQ(static_cast<int>(added), expected) << step;
            }
        }
        else if (what < 8)
        {
            const int expected = modelIndexOf(key);
            // Remove must return the place the record had, and with duplicates it must take the
            // first one.
            ASSERT_EQ(list.Remove(key), expected) << step;
            if (expected >= 0)
                model.erase(model.begin() + expected);
        }
        else if (!model.empty())
        {
            const int index = static_cast<int>(random() % model.size());
            list.Delete(index);
            model.erase(model.begin() + index);
        }
        // The full comparison runs every 50 steps and after the last one, so many changes can pile
        // up between two checks.
        if (step % 50 == 0 || step == 3999)
        {
            ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
            for (int i = 0; i < list.Count(); ++i)
            {
                ASSERT_EQ(list.Items(i).key, model[static_cast<size_t>(i)].key) << step << " at " << i;
                ASSERT_EQ(list.Items(i).data, model[static_cast<size_t>(i)].data) << step << " at " << i;
            }
            const int expected = modelIndexOf(key);
            ASSERT_EQ(list.IndexOf(key), expected) << step;
            ASSERT_EQ(list.DataOf(key), expected < 0 ? nullptr : model[static_cast<size_t>(expected)].data);
        }
    }
}

// An index asked for after the record went is -1, and one asked for late is the record's place then.
TEST(StringHashListTest, AnAddedIndexIsTheRecordsPlaceWhenRead)
{
    TStringHashListUtf8 list(true);
    // Kept as the returned object, not as an int: the later Add may move this record, and Items(b)
    // must still reach it.
    const auto b = list.Add("b", &g_b);
    const auto a = list.Add("a", &g_a);
    EXPECT_EQ(list.Items(a).key, "a");
    EXPECT_EQ(list.Items(b).key, "b");
    list.Delete(a);
    EXPECT_EQ(static_cast<int>(a), -1);
    EXPECT_EQ(list.Items(b).key, "b");
}

} // namespace
