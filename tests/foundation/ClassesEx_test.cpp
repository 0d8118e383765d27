/*
 * Exercises an owning list that threads share, a stream over a caller's memory block, and helpers
 * for session keys, stored sizes and editor shortcuts. The list tests measure ownership with a
 * global count that Item raises in its constructor and lowers in its destructor, so a leaked item
 * shows up as a wrong number. They hold the list's lock around direct access, either through Guard
 * or with a LockList and UnlockList pair.
 */
#include "foundation/ClassesEx.h"

#include <gtest/gtest.h>

#include <thread>

using namespace foundation;

namespace
{

// A plain int is enough even in the threaded test, because the threads create and destroy items
// only while they hold the list's Guard.
int s_liveItems = 0;

class Item : public TObjectEx
{
public:
    explicit Item(int value)
        : value(value)
    {
        ++s_liveItems;
    }
    ~Item() override { --s_liveItems; }
    // Builds from value instead of copying *this: the implicit copy constructor would skip the
    // increment and unbalance the count.
    std::unique_ptr<TObjectEx> Clone() const override { return std::make_unique<Item>(value); }
    int value;
};

// A descendant whose Clone forgets to override: it gives the base kind.
class Derived : public Item
{
public:
    using Item::Item;
};

} // namespace

TEST(ClassesEx, ThreadObjectListOwnsAndClonesItsItems)
{
    {
        TThreadObjectList<Item> list;
        EXPECT_TRUE(list.CloneItems().empty());
        {
            TThreadObjectList<Item>::Guard guard(list);
            for (int value : {3, 1, 2})
                list.Add(std::make_unique<Item>(value));
        }
        TThreadObjectList<Item>::List clones = list.CloneItems();
        ASSERT_EQ(clones.size(), 3u);
        EXPECT_EQ(s_liveItems, 6);
        std::vector<int> values;
        for (const auto& clone : clones)
            values.push_back(clone->value);
        EXPECT_EQ(values, (std::vector<int>{3, 1, 2}));
        // The clones are the caller's: the list's own items stay when they go.
        clones.clear();
        EXPECT_EQ(list.LockList().size(), 3u);
        list.UnlockList();
    }
    EXPECT_EQ(s_liveItems, 0);

    TThreadObjectList<Derived> wrongKind;
    wrongKind.LockList().push_back(std::make_unique<Derived>(1));
    wrongKind.UnlockList();
    EXPECT_THROW(wrongKind.CloneItems(), rtl::EInvalidCast);
    // The rejected clone has been freed; only the original in wrongKind is left.
    EXPECT_EQ(s_liveItems, 1);
}

TEST(ClassesEx, ThreadObjectListSharedByThreads)
{
    TThreadObjectList<> list;
    const auto add = [&list]
    {
        for (int i = 0; i < 500; ++i)
        {
            TThreadObjectList<>::Guard guard(list);
            list.Add(std::make_unique<Item>(i));
            if (i % 50 == 0)
                list.CloneItems(); // under the lock already: the lock is re-entrant
        }
    };
    std::thread first(add), second(add);
    first.join();
    second.join();
    // Two threads add 500 each; an Add lost to a race would make the sum smaller.
    EXPECT_EQ(list.CloneItems().size(), 1000u);
}

TEST(ClassesEx, BlobStreamReadsTheCallersBlock)
{
    const char block[] = "0123456789";
    // The length 10 leaves out the literal's terminating zero.
    TBlobStream stream(block, 10);
    EXPECT_EQ(stream.Memory(), block);
    EXPECT_EQ(stream.GetSize(), 10);
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // 10 - 2 = 8, so ReadRest yields the last two characters and leaves the position at the end,
    // where Read returns 0.
    EXPECT_EQ(stream.Seek(-2, rtl::SeekOrigin::End), 8);
    EXPECT_EQ(stream.ReadRest(), "89");
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    rtl::TStream& base = stream;
    EXPECT_EQ(base.Write("x", 1), 0u);
    EXPECT_EQ(block[8], '8');
}

TEST(ClassesEx, SessionKeysAndSizes)
{
    EXPECT_EQ(SessionKeyName("frmViewer2_Width", "frmViewer2", "TfrmViewer"), "TfrmViewer_Width");
    EXPECT_EQ(SessionKeyName("frmViewer_Width", "frmViewer", "TfrmViewer"), "TfrmViewer_Width");
    EXPECT_EQ(SessionKeyName("Screen_PixelsPerInch", "frmViewer", "TfrmViewer"), "Screen_PixelsPerInch");
    // An empty string is a prefix of every key, so an empty name needs its own case, or the class
    // name would be put in front of the key.
    EXPECT_EQ(SessionKeyName("Screen_PixelsPerInch", "", "TfrmViewer"), "Screen_PixelsPerInch");

    struct Case
    {
        const char* key;
        const char* value;
        int windowPpi, storedPpi;
        const char* result;
    };
    // A scaled result is value * windowPpi / storedPpi, rounded to the nearest integer: 1000 * 120
    // / 96 = 1250. Text that is not a number, and a stored density of 0, which cannot divide,
    // leave the value unchanged.
    const Case cases[] = {
        {"TfrmMain_Width", "1000", 96, 120, "800"}, // saved on a 120 dpi screen, designed at 96
        {"TfrmMain_Height", "601", 96, 120, "481"}, // 480.8
        {"TfrmMain_Height", "-7", 96, 120, "-6"},   // -5.6
        {"TfrmMain_Width", "1000", 120, 96, "1250"},  {"TfrmMain_Left", "1000", 96, 120, "1000"}, // positions stay
        {"TfrmMain_Width", "wide", 96, 120, "wide"},  {"TfrmMain_Width", "1000", 96, 96, "1000"},
        {"TfrmMain_Width", "1000", 96, 0, "1000"}, // a damaged density
        {"TfrmMain_WidthX", "1000", 96, 120, "1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RescaleSessionSize(c.key, c.value, c.windowPpi, c.storedPpi), c.result) << c.key << ' ' << c.value;
}

TEST(ClassesEx, CopyAndSelectAllKeys)
{
    TEditorKeyStrokes keys{{5, 'X', 0}};
    AddCopySelectAllKeys(keys);
    const TEditorKeyStrokes expected{
        {5, 'X', 0}, {ecCopy, 'C', framework::ShiftCtrl}, {ecSelectAll, 'A', framework::ShiftCtrl}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(ecCopy, 201);
    EXPECT_EQ(ecSelectAll, 199);
}
