/*
 * Checks a display file's starting state, what cloning carries over, and who frees the files and
 * pictures. The counted file and picture subclasses raise g_freedFiles and g_freedPictures in
 * their destructors, so a test sees a release as it happens. Both counters live for the whole test
 * run, so a test sets the one it reads to zero first. Decorated() supplies an item whose fields
 * differ from the starting values, which makes a dropped or wrongly copied field visible.
 */
#include "FileViewsTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviewstest;

int g_freedFiles = 0;
int g_freedPictures = 0;

class TCountedDisplayFile : public TDisplayFile
{
public:
    using TDisplayFile::TDisplayFile;
    ~TCountedDisplayFile() override { ++g_freedFiles; }
};

class TTestPicture : public TIconPicture
{
public:
    explicit TTestPicture(int id)
        : id(id)
    {
    }
    ~TTestPicture() override { ++g_freedPictures; }
    // The copy has the same id but its own address, so a test can tell a cloned picture from a
    // shared one. It also raises the counter when it is freed.
    std::unique_ptr<TIconPicture> Clone() const override { return std::make_unique<TTestPicture>(id); }
    int id;
};

std::unique_ptr<TDisplayFile> Decorated()
{
    auto file = MakeDisplayFile("a.txt", kArchive, 10);
    file->Tag = 7;
    file->Selected = true;
    file->DisplayItemFlags = dfPropertiesRequested;
    file->IconID = 3;
    file->IconOverlayID = 4;
    file->TextColor = 0x123456;
    file->RecentlyUpdatedPct = 100;
    file->DisplayStrings = {"a", "txt", "10"};
    file->SetIconBitmap(std::make_unique<TTestPicture>(9));
    return file;
}

TEST(DisplayFileTest, StartsWithTheNotComputedMarkers)
{
    TDisplayFile file(nullptr);
    EXPECT_EQ(file.Tag, -1);
    EXPECT_FALSE(file.Selected);
    EXPECT_EQ(file.DisplayItemFlags, 0u);
    EXPECT_EQ(file.IconBitmap(), nullptr);
    EXPECT_EQ(file.IconID, -1);
    EXPECT_EQ(file.IconOverlayID, -1);
    EXPECT_EQ(file.TextColor, 0x1FFFFFFFu);
    EXPECT_EQ(file.RecentlyUpdatedPct, 0);
    EXPECT_TRUE(file.DisplayStrings.empty());
}

TEST(DisplayFileTest, CloneCopiesTheDisplayStateButNotTheViewsOwnSlots)
{
    const auto original = Decorated();
    for (const bool withFile : {true, false})
    {
        SCOPED_TRACE(withFile);
        const auto clone = original->Clone(withFile);
        EXPECT_TRUE(clone->Selected);
        EXPECT_EQ(clone->IconID, 3);
        EXPECT_EQ(clone->IconOverlayID, 4);
        EXPECT_EQ(clone->TextColor, 0x123456u);
        ASSERT_NE(clone->IconBitmap(), nullptr);
        // A different address with the same id, 9, means the picture was cloned and not shared
        // between the two items.
        EXPECT_NE(clone->IconBitmap(), original->IconBitmap());
        EXPECT_EQ(static_cast<TTestPicture*>(clone->IconBitmap())->id, 9);
        // These three were 7, dfPropertiesRequested and 100 in the original, so the clone is back
        // at the starting values.
        EXPECT_EQ(clone->Tag, -1);
        EXPECT_EQ(clone->DisplayItemFlags, 0u);
        EXPECT_EQ(clone->RecentlyUpdatedPct, 0);
        if (withFile)
        {
            ASSERT_NE(clone->FSFile(), nullptr);
            EXPECT_NE(clone->FSFile(), original->FSFile());
            EXPECT_EQ(clone->FSFile()->GetName(), "a.txt");
            EXPECT_EQ(clone->DisplayStrings, original->DisplayStrings);
        }
        else
        {
            // The texts describe a file the clone doesn't have.
            EXPECT_EQ(clone->FSFile(), nullptr);
            EXPECT_TRUE(clone->DisplayStrings.empty());
        }
    }
}

TEST(DisplayFileTest, CloneToNullDoesNothingAndAPictureIsReplacedWhole)
{
    const auto original = Decorated();
    // No expectation follows: the step passes if a null target is simply ignored.
    original->CloneTo(nullptr);
    g_freedPictures = 0;
    auto target = MakeDisplayFile("b");
    target->SetIconBitmap(std::make_unique<TTestPicture>(1));
    original->CloneTo(target.get());
    // The target's picture 1 goes when a clone of picture 9 takes its place. Copying from plain,
    // which has no picture, then frees that clone too and brings the count to 2.
    EXPECT_EQ(g_freedPictures, 1);
    TDisplayFile plain(nullptr);
    plain.CloneTo(target.get());
    EXPECT_EQ(target->IconBitmap(), nullptr);
    EXPECT_EQ(g_freedPictures, 2);
}

TEST(DisplayFilesTest, OnlyAnOwningListFreesItsFiles)
{
    for (const bool owns : {true, false})
    {
        SCOPED_TRACE(owns);
        // Declared outside the inner block so that, when the list doesn't own, the files outlive
        // it and the count after the block is still 0.
        std::vector<std::unique_ptr<TDisplayFile>> keep;
        g_freedFiles = 0;
        {
            TDisplayFiles list(owns);
            TDisplayFile* files[5];
            for (int i = 0; i < 5; ++i)
            {
                files[i] = new TCountedDisplayFile(MakeFile("f" + std::to_string(i)));
                if (!owns)
                    keep.emplace_back(files[i]);
                EXPECT_EQ(list.Add(files[i]), i);
            }
            EXPECT_EQ(list.Find(files[3]), 3);
            list.Delete(0);
            list.Remove(files[1]);
            TDisplayFile absent(nullptr);
            // This file is on the stack and not in the list, so an owning list must neither free
            // it nor drop another item for it.
            list.Remove(&absent);
            EXPECT_EQ(list.Count(), 3);
            EXPECT_EQ(list.Find(files[1]), -1);
            // Delete and Remove free one file each, Clear the other three, and the list's
            // destructor the one added after Clear: 2, 5, then 6 when owning, and 0 throughout
            // when not.
            EXPECT_EQ(g_freedFiles, owns ? 2 : 0);
            list.Clear();
            EXPECT_EQ(g_freedFiles, owns ? 5 : 0);
            list.Add(new TCountedDisplayFile(nullptr));
            if (!owns)
                keep.emplace_back(list[0]);
        }
        EXPECT_EQ(g_freedFiles, owns ? 6 : 0);
        keep.clear();
    }
}

TEST(DisplayFilesTest, ACloneOwnsItsClonesWhateverTheSourceList)
{
    for (const bool owns : {true, false})
    {
        SCOPED_TRACE(owns);
        std::vector<std::unique_ptr<TDisplayFile>> keep;
        TDisplayFiles list(owns);
        for (const char* name : {"b", "a", "c"})
        {
            auto file = MakeDisplayFile(name);
            // The list takes a raw pointer, so exactly one side may keep ownership: release()
            // leaves the file to an owning list, while keep frees it for a referring one.
            list.Add(file.get());
            if (owns)
                (void)file.release();
            else
                keep.push_back(std::move(file));
        }
        const auto clone = list.Clone(true);
        EXPECT_TRUE(clone->OwnsObjects());
        EXPECT_EQ(Names(*clone), (std::vector<std::string>{"b", "a", "c"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE((*clone)[i], list[i]);
        const auto bare = list.Clone(false);
        EXPECT_EQ(Names(*bare), (std::vector<std::string>{"<none>", "<none>", "<none>"}));
        // Clones in a list that only refers to its items would belong to nobody.
        TDisplayFiles referring(false);
        EXPECT_THROW(list.CloneTo(referring, true), std::invalid_argument);
        EXPECT_EQ(referring.Count(), 0);
    }
}

} // namespace
